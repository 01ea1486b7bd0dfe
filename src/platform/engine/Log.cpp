#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {
std::mutex SinkMutex;
Log::Sink CurrentSink;

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
// A message is cut to this many characters: names and values taken from damaged files or
// servers can be megabytes long, and a log must stay readable and small.
constexpr std::size_t MaxMessage = 2000;

std::string Bounded(const std::string& message) {
    if (message.size() <= MaxMessage) return message;
    return message.substr(0, MaxMessage) + "... (" + std::to_string(message.size()) + " characters)";
}
} // namespace

void Log::Write(LogLevel level, const std::string& whole) {
    const std::string message = Bounded(whole);
    Sink sink;
    {
        std::lock_guard lock(SinkMutex);
        sink = CurrentSink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex);
    // Returned so the caller can put it back later; an empty sink restores stderr.
    Sink previous = std::move(CurrentSink);
    CurrentSink = std::move(sink);
    return previous;
}

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", file, line, condition, message);
    std::abort();
}
} // namespace detail

} // namespace engine
