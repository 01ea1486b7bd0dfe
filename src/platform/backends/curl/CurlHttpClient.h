#pragma once
// The HTTP client on libcurl: one worker thread runs every transfer at once through a curl
// multi handle, so a stalled server holds up nothing else. Completions go through the world's
// main-thread queue. TLS peers and host names are verified; each kind of request has its time-
// outs and size cap, and a body over the cap aborts the transfer; redirects stay on http and
// https. Pictures are decoded on the worker, PNG and JPEG only. Destroying the client stops at
// once, abandoning what is in flight; a worker stuck past a second is left to end on its own.

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

#include <memory>

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient(std::shared_ptr<MainThreadQueue> queue, HttpClientSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url, HttpBody kind) override;
    const HttpClientSettings& Settings() const { return Config; }

private:
    struct Worker;
    void Fail(const std::shared_ptr<HttpRequest>& request);

    std::shared_ptr<MainThreadQueue> Queue;
    HttpClientSettings Config;
    std::shared_ptr<Worker> Work;
};

} // namespace engine
