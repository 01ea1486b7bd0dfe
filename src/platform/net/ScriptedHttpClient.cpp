/*
 * Picks the scripted reply at the moment of asking, then posts its delivery to the queue.
 */
#include "platform/net/ScriptedHttpClient.h"

#include <algorithm>

namespace engine {

ScriptedHttpClient::ScriptedHttpClient(std::shared_ptr<MainThreadQueue> queue) : Queue(std::move(queue)) {}

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(const std::string& url, HttpBody kind) {
    Asked.push_back(url);
    auto request = std::make_shared<HttpRequest>(url, kind);
    auto found = Replies.find(url);
    // Copied, so scripting the address again leaves this pending answer unchanged.
    Reply reply = found == Replies.end() ? Reply{404, {}, nullptr, false} : found->second;
    if (reply.Stalls) return request;
    // A strong capture would keep a released request alive inside the queue.
    std::weak_ptr<HttpRequest> weak = request;
    Queue->Post([weak, reply] {
        std::shared_ptr<HttpRequest> live = weak.lock();
        if (!live) return;
        bool ok = reply.Status >= 200 && reply.Status < 300;
        live->Complete(ok, reply.Status, reply.Body,
                       live->Kind() == HttpBody::Picture ? reply.Picture : nullptr);
    });
    return request;
}

int ScriptedHttpClient::RequestCount(const std::string& url) const {
    // Unscripted and stalled requests count too, since Get records the address first.
    return static_cast<int>(std::count(Asked.begin(), Asked.end(), url));
}

} // namespace engine
