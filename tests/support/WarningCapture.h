#pragma once
// Collects the warnings logged while it is in scope, so a test can check that a fallback was
// reported; other messages go on to the sink it replaced. Outside a capture a warning fails the
// test, as an unexpected error does.

#include "platform/engine/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class WarningCapture {
public:
    WarningCapture() {
        Previous = engine::Log::SetSink([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Warning)
                Warnings.push_back(message);
            else if (Previous)
                Previous(level, message);
        });
    }
    ~WarningCapture() { engine::Log::SetSink(Previous); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // Whether any warning so far contains the fragment.
    bool Saw(const std::string& fragment) const {
        return std::any_of(Warnings.begin(), Warnings.end(),
                           [&](const std::string& w) { return w.find(fragment) != std::string::npos; });
    }

    std::vector<std::string> Warnings;

private:
    engine::Log::Sink Previous;
};

} // namespace testsupport
