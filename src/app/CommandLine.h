#pragma once
// What both programs check on their command line: numbers that must be finite and in range,
// sizes, names that must not be empty. A refused value ends the program with a message and
// exit code 2, before anything starts.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace app {

class CommandLine {
public:
    // Exit code of a refused command line.
    static constexpr int RefusedExitCode = 2;
    // The longest time an option may ask for, in seconds: one day.
    static constexpr double MaxSeconds = 86400;

    // Seconds from 0 to MaxSeconds; refuses negative, not-a-number and infinite values.
    static CLI::Validator Seconds();
    // A finite number from low to high.
    static CLI::Validator FiniteRange(double low, double high);
    // A text that is not empty; `what` says what it names ("a folder").
    static CLI::Validator NotEmpty(const std::string& what);
    // WIDTHxHEIGHT in pixels, digits only, at least 320x240 and at most 16384 either way.
    static CLI::Validator WindowSize();
    // Reads a size the WindowSize check has passed; nullopt for anything else.
    static std::optional<std::pair<int, int>> ParseSize(const std::string& text);

    // Parses the arguments. nullopt: go on. A value: the program ends with this exit code (0 after
    // --help, RefusedExitCode after a refused argument, with the message on standard error).
    static std::optional<int> Parse(CLI::App& cli, int argc, char** argv);
};

} // namespace app
