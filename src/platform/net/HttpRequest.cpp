/*
 * Settles a request once, ignoring later completions, and signals cancellation through a shared
 * flag on destruction.
 */
#include "platform/net/HttpRequest.h"

namespace engine {

HttpRequest::HttpRequest(std::string url, HttpBody kind) : Address(std::move(url)), BodyKind(kind) {}

HttpRequest::~HttpRequest() {
    // A client's copy of the pointer keeps the flag readable afterwards.
    Cancelled->store(true);
}

void HttpRequest::Complete(bool succeeded, int status, std::string body, std::shared_ptr<Texture> picture) {
    if (Done) return;
    Done = true;
    Success = succeeded;
    StatusCode = status;
    if (succeeded) {
        Body = std::move(body);
        Decoded = std::move(picture);
    }
}

} // namespace engine
