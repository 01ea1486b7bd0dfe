#pragma once
// Engine log: messages go to a replaceable sink, so tests can fail on unexpected errors.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    // Messages longer than 2,000 characters are cut, saying how long they were.
    static void Write(LogLevel level, const std::string& message);
    // Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

} // namespace engine

// A programming mistake: stops with a message that says what to fix.
#define ENGINE_ASSERT(cond, message)                                                                         \
    do {                                                                                                     \
        if (!(cond)) ::engine::detail::AssertFailed(#cond, message, __FILE__, __LINE__);                     \
    } while (false)

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}
