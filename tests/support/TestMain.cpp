/*
 * Makes unexpected log warnings and errors fail the running test. main installs OnLog as the log
 * sink before the tests run; an ExpectedError keeps its fragment in a shared map for its lifetime,
 * and OnLog counts a matching error there instead of failing. Mutex guards the map, so errors may
 * be logged from other threads.
 */
#include "LogCapture.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace testsupport {
namespace {
std::mutex Mutex;
std::map<std::string, int> Expected; // fragment -> times seen

// Warnings a test expects are taken by its WarningCapture before they reach this sink.
void OnLog(engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Info) return;
    if (level == engine::LogLevel::Warning) {
        ADD_FAILURE() << "unexpected warning (expect it with a WarningCapture): " << message;
        return;
    }
    {
        std::lock_guard lock(Mutex);
        for (auto& [fragment, seen] : Expected)
            if (message.find(fragment) != std::string::npos) {
                ++seen;
                // One message counts for one fragment only, the first match in the map's sorted
                // order.
                return;
            }
    }
    ADD_FAILURE() << "unexpected error message: " << message;
}
} // namespace

ExpectedError::ExpectedError(std::string fragment) : Fragment(std::move(fragment)) {
    std::lock_guard lock(Mutex);
    Expected[Fragment] = 0;
}

ExpectedError::~ExpectedError() {
    std::lock_guard lock(Mutex);
    Expected.erase(Fragment);
}

int ExpectedError::Count() const {
    std::lock_guard lock(Mutex);
    return Expected.at(Fragment);
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetSink(testsupport::OnLog);
    return RUN_ALL_TESTS();
}
