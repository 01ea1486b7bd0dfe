#pragma once
// An HTTP client that hands every request on to another and keeps them, so a test can run
// frames until every request made so far has ended (instead of waiting for a quiet time).

#include "platform/net/HttpClient.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class TrackingHttpClient : public engine::HttpClient {
public:
    explicit TrackingHttpClient(std::shared_ptr<engine::HttpClient> inner) : Inner(std::move(inner)) {}

    std::shared_ptr<engine::HttpRequest> Get(const std::string& url, engine::HttpBody kind) override {
        std::shared_ptr<engine::HttpRequest> request = Inner->Get(url, kind);
        Requests.push_back(request);
        return request;
    }
    // Requests made so far, ended or not.
    size_t Count() const { return Requests.size(); }
    bool AllDone() const {
        return std::all_of(Requests.begin(), Requests.end(),
                           [](const std::shared_ptr<engine::HttpRequest>& r) { return r->IsDone(); });
    }

private:
    std::shared_ptr<engine::HttpClient> Inner;
    std::vector<std::shared_ptr<engine::HttpRequest>> Requests;
};

} // namespace testsupport
