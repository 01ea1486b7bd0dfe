#pragma once
// The HTTP client of the browser, on the page's fetch(): no thread, the browser runs every
// transfer at once and the outcome goes through the world's main-thread queue, as the desktop's
// does. The same limits hold: the address check before any transfer, a connect time-out (until
// the response headers), a total time-out, and the size cap counted while the body streams in
// (a body over it aborts the transfer); redirects are the browser's own (http and https only).
// No cookies or referrer go out. file:// reads the bundled files below the client's root, from
// the page's preloaded files.

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

#include <map>
#include <memory>

namespace engine {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient(std::shared_ptr<MainThreadQueue> queue, HttpClientSettings settings = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url, HttpBody kind) override;
    const HttpClientSettings& Settings() const { return Config; }

    // The page's fetch ended (called from JavaScript): hands the outcome to the main-thread queue.
    void Finished(int id, bool succeeded, int status, std::string body);

private:
    void Complete(const std::shared_ptr<HttpRequest>& request, bool succeeded, int status, std::string body);
    void ReadBundledFile(const std::shared_ptr<HttpRequest>& request);

    std::shared_ptr<MainThreadQueue> Queue;
    HttpClientSettings Config;
    std::map<int, std::weak_ptr<HttpRequest>> InFlight;
    int NextId = 1;
};

} // namespace engine
