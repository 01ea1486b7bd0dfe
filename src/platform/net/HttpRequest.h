#pragma once
// One GET in flight: it reads as not done until its client completes it on the main thread,
// then tells whether it succeeded and holds the body as text or as a decoded picture.
// Releasing the last handle before it is done cancels the transfer.

#include "platform/picture/Texture.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine {

// What a request fetches, which decides its size cap and what it yields.
enum class HttpBody { Text, Picture };

class HttpRequest {
public:
    HttpRequest(std::string url, HttpBody kind);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return Address; }
    HttpBody Kind() const { return BodyKind; }
    // True once the transfer has ended, whatever its outcome.
    bool IsDone() const { return Done; }
    // True when done with a 2xx status (or a bundled file read whole) within the size cap.
    bool Succeeded() const { return Success; }
    // The HTTP status; 0 when no response arrived (refused, timed out, not a web address).
    int Status() const { return StatusCode; }
    // The body of a successful text request; empty otherwise.
    const std::string& Text() const { return Body; }
    // The picture of a successful picture request; nullptr when it was not a PNG or JPEG (by its
    // first bytes and its Content-Type) or larger than the client takes.
    const std::shared_ptr<Texture>& Picture() const { return Decoded; }

    // Clients: ends the request. Main thread only; a second call is ignored.
    void Complete(bool succeeded, int status, std::string body, std::shared_ptr<Texture> picture);
    // Clients: set once the request is released, so the transfer can stop. Any thread.
    const std::shared_ptr<std::atomic<bool>>& CancelFlag() const { return Cancelled; }

private:
    std::string Address;
    HttpBody BodyKind;
    bool Done = false;
    bool Success = false;
    int StatusCode = 0;
    std::string Body;
    std::shared_ptr<Texture> Decoded;
    std::shared_ptr<std::atomic<bool>> Cancelled = std::make_shared<std::atomic<bool>>(false);
};

} // namespace engine
