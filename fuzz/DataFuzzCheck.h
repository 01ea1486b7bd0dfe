#pragma once
// What every data fuzzer checks of a file it read: however damaged the input, its issues stay a
// short list of short, printable lines. Warnings go to a sink that checks the same of them.

#include "platform/data/DataFile.h"
#include "platform/engine/Log.h"

#include <string>

namespace fuzzcheck {

inline void CheckLine(const std::string& line) {
    if (line.size() > 2100) __builtin_trap(); // an issue or warning that grew with the input
    for (char c : line)
        if (c == '\n' || c == '\r') __builtin_trap(); // a line break would fake another log line
}

inline void CheckIssues(const engine::DataFile& file) {
    if (file.Issues().size() > 101) __builtin_trap();
    for (const std::string& issue : file.Issues()) {
        if (issue.size() > 600) __builtin_trap();
        CheckLine(issue);
    }
}

// Warnings are checked and dropped: printing them would slow the fuzzer to a crawl.
inline void QuietCheckedLog() {
    engine::Log::SetSink([](engine::LogLevel, const std::string& message) { CheckLine(message); });
}

} // namespace fuzzcheck
