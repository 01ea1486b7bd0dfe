#pragma once
// App services that open nothing: they record the links the game asked to open and the buzzes
// it asked for, and answer a request for the tilt sensor as told (headless runs and tests).

#include "platform/app/AppServices.h"

#include <vector>

namespace engine {

class RecordingAppServices : public AppServices {
public:
    explicit RecordingAppServices(std::string applicationIdentifier = "com.example.cargotruck")
        : AppServices(std::move(applicationIdentifier)) {}

    // Accepted links, in the order they were opened.
    const std::vector<std::string>& OpenedUrls() const { return Opened; }
    // Buzzes asked for, in milliseconds, in order.
    const std::vector<int>& Vibrations() const { return Buzzes; }
    void Vibrate(int milliseconds) override { Buzzes.push_back(milliseconds); }
    // The answer a request for the tilt sensor gets.
    bool TiltSensorAvailable = true;
    int TiltRequests = 0;
    void RequestTiltSensor(std::function<void(bool available)> answer) override {
        ++TiltRequests;
        answer(TiltSensorAvailable);
    }

protected:
    bool Launch(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> Opened;
    std::vector<int> Buzzes;
};

} // namespace engine
