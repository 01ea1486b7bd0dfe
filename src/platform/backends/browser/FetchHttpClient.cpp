/*
 * Answers each Get with a request object at once and delivers its outcome later through Queue. Web
 * addresses go to the page's fetch under an id kept in InFlight, and cargo_http_done brings the
 * answer back to Finished through Current. Refused addresses and bundled files skip that trip, but
 * all paths meet in Complete, which decodes pictures and posts the result.
 */
#include "platform/backends/browser/FetchHttpClient.h"

#include "platform/backends/stb/StbPicture.h"
#include "platform/data/AssetFiles.h"

#include <emscripten.h>

extern "C" {
// The page's fetch (BrowserLibrary.js); its end calls cargo_http_done below.
void cargo_fetch(int id, const char* address, int connectMs, int totalMs, double maxBytes);
}

namespace engine {
namespace {

FetchHttpClient* Current = nullptr; // the client the page's fetches report to

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 && (url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0);
}

// 2.5 s gives 2500; zero or a negative time gives 1 ms, not 0.
int Milliseconds(float seconds) {
    return seconds > 0 ? static_cast<int>(seconds * 1000.0f) : 1;
}

} // namespace

FetchHttpClient::FetchHttpClient(std::shared_ptr<MainThreadQueue> queue, HttpClientSettings settings)
    : Queue(std::move(queue)), Config(std::move(settings)) {
    Current = this;
}

FetchHttpClient::~FetchHttpClient() {
    if (Current == this) Current = nullptr; // late answers find nobody and are dropped
}

std::shared_ptr<HttpRequest> FetchHttpClient::Get(const std::string& url, HttpBody kind) {
    auto request = std::make_shared<HttpRequest>(url, kind);
    if (!IsFetchableUrl(url, Config.FileRoot)) {
        Complete(request, false, 0, {});
    } else if (IsFileUrl(url)) {
        ReadBundledFile(request);
    } else {
        const HttpLimits& limits = kind == HttpBody::Picture ? Config.Picture : Config.Text;
        int id = NextId++;
        // Entered before the fetch starts, so an answer finds its request however soon it comes.
        // The entry is weak: only the caller keeps the request alive.
        InFlight[id] = request;
        cargo_fetch(id, url.c_str(), Milliseconds(limits.ConnectTimeoutSeconds),
                    Milliseconds(limits.TotalTimeoutSeconds), static_cast<double>(limits.MaxBytes));
    }
    return request;
}

void FetchHttpClient::ReadBundledFile(const std::shared_ptr<HttpRequest>& request) {
    const HttpLimits& limits = request->Kind() == HttpBody::Picture ? Config.Picture : Config.Text;
    std::string body;
    bool read = AssetFiles::ReadWhole(request->Url().substr(7), body) == AssetFiles::ReadResult::Read &&
                body.size() <= limits.MaxBytes;
    Complete(request, read, 0, read ? std::move(body) : std::string());
}

void FetchHttpClient::Finished(int id, bool succeeded, int status, std::string body) {
    auto found = InFlight.find(id);
    if (found == InFlight.end()) return;
    std::shared_ptr<HttpRequest> request = found->second.lock();
    // Erased before completing, so a second answer with the same id is ignored.
    InFlight.erase(found);
    if (!request) return; // released meanwhile: nobody waits for the outcome
    // Only 200 to 299 succeed: a 404 that arrived intact is a failure, though its status is still
    // passed on.
    Complete(request, succeeded && status >= 200 && status < 300, status, std::move(body));
}

void FetchHttpClient::Complete(const std::shared_ptr<HttpRequest>& request, bool succeeded, int status,
                               std::string body) {
    std::shared_ptr<Texture> picture;
    if (succeeded && request->Kind() == HttpBody::Picture) {
        picture = DecodePicture(body, Config.MaxPictureSide);
        // Bytes that don't decode turn a good transfer into a failure that keeps its status, such
        // as 200.
        succeeded = picture != nullptr;
        body.clear();
    }
    // The queued outcome holds the request weakly, so one released before the queue runs is
    // dropped. The lambda is mutable so that it can move the body out.
    std::weak_ptr<HttpRequest> weak = request;
    Queue->Post([weak, succeeded, status, body = std::move(body), picture]() mutable {
        if (std::shared_ptr<HttpRequest> live = weak.lock())
            live->Complete(succeeded, status, std::move(body), picture);
    });
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void cargo_http_done(int id, int succeeded, int status, const char* data,
                                                     int size) {
    if (!engine::Current) return;
    // The explicit size keeps zero bytes inside picture data; null data becomes an empty body
    // whatever the size.
    engine::Current->Finished(id, succeeded != 0, status,
                              std::string(data ? data : "", data ? static_cast<size_t>(size) : 0));
}
