#pragma once
// App services that open nothing: they record the links the game asked to open (headless runs
// and tests).

#include "platform/app/AppServices.h"

#include <vector>

namespace engine {

class RecordingAppServices : public AppServices {
public:
    explicit RecordingAppServices(std::string applicationIdentifier = "com.example.cargotruck")
        : AppServices(std::move(applicationIdentifier)) {}

    // Accepted links, in the order they were opened.
    const std::vector<std::string>& OpenedUrls() const { return Opened; }

protected:
    bool Launch(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> Opened;
};

} // namespace engine
