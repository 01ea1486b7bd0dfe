#pragma once
// The stand-in HTTP client for tests: answers from a script of addresses, completes each request
// on the main thread at the next drain of the queue, and records every address asked for.

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptedHttpClient : public HttpClient {
public:
    // The answer to one address. An address without one fails with status 404.
    struct Reply {
        int Status = 200;                 // 2xx succeeds
        std::string Body;                 // text requests
        std::shared_ptr<Texture> Picture; // picture requests; nullptr: not an image
        bool Stalls = false;              // never completes
    };

    explicit ScriptedHttpClient(std::shared_ptr<MainThreadQueue> queue);

    void Script(const std::string& url, Reply reply) { Replies[url] = std::move(reply); }
    void ScriptText(const std::string& url, std::string body) {
        Script(url, {200, std::move(body), nullptr, false});
    }
    void ScriptPicture(const std::string& url, std::shared_ptr<Texture> picture) {
        Script(url, {200, {}, std::move(picture), false});
    }
    // Requests are answered through this queue (the world's main-thread queue).
    void SetQueue(std::shared_ptr<MainThreadQueue> queue) { Queue = std::move(queue); }

    std::shared_ptr<HttpRequest> Get(const std::string& url, HttpBody kind) override;

    // Every address asked for, in order.
    const std::vector<std::string>& Requests() const { return Asked; }
    int RequestCount(const std::string& url) const;

private:
    std::shared_ptr<MainThreadQueue> Queue;
    std::map<std::string, Reply> Replies;
    std::vector<std::string> Asked;
};

} // namespace engine
