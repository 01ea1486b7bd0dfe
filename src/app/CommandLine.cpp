/*
 * Supplies the option checks for CLI11 and turns the outcome of parsing into an exit code. A check
 * returns an empty text to accept a value and a message to refuse it. WindowSize() tests with
 * ParseSize() itself, so a size that passes the check can also be read afterwards.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

constexpr int MinWidth = 320, MinHeight = 240, MaxSide = 16384;

// The whole text as a number; nullopt for anything else ("5s", "", "0x10").
std::optional<double> Number(const std::string& text) {
    // strtod reads nothing from an empty text and leaves `end` at its start, which is also its
    // end, so the test below would accept it as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::string Format(double value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals: 86400 becomes "86400.000000", then "86400.", then
    // "86400". The decimal point stops the erasing before the zeros of the whole part.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Digits only, within 1 to 5 of them.
std::optional<int> Side(std::string_view digits) {
    // Five characters give at most 99999, which fits an int.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace

CLI::Validator CommandLine::FiniteRange(double low, double high) {
    std::string wanted = "a number from " + Format(low) + " to " + Format(high);
    return CLI::Validator(
        [low, high, wanted](std::string& text) -> std::string {
            std::optional<double> value = Number(text);
            // strtod also reads "inf" and "nan". A NaN compares false with both limits, so the
            // range test alone would let it through.
            if (!value || !std::isfinite(*value) || *value < low || *value > high)
                return "'" + text + "' is not " + wanted;
            return "";
        },
        "NUMBER in [" + Format(low) + " - " + Format(high) + "]");
}

CLI::Validator CommandLine::Seconds() {
    return FiniteRange(0, MaxSeconds);
}

CLI::Validator CommandLine::NotEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string { return text.empty() ? "must name " + what : ""; }, "TEXT");
}

std::optional<std::pair<int, int>> CommandLine::ParseSize(const std::string& text) {
    // Splits at the first x; in "1280x720x2" the second part is "720x2", which Side() refuses.
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    std::optional<int> width = Side(std::string_view(text).substr(0, x));
    std::optional<int> height = Side(std::string_view(text).substr(x + 1));
    if (!width || !height) return std::nullopt;
    if (*width < MinWidth || *height < MinHeight || *width > MaxSide || *height > MaxSide)
        return std::nullopt;
    return std::make_pair(*width, *height);
}

CLI::Validator CommandLine::WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (ParseSize(text)) return "";
            return "'" + text + "' is not WIDTHxHEIGHT from " + std::to_string(MinWidth) + "x" +
                   std::to_string(MinHeight) + " to " + std::to_string(MaxSide) + "x" +
                   std::to_string(MaxSide) + ", for example 1280x720";
        },
        "WIDTHxHEIGHT");
}

std::optional<int> CommandLine::Parse(CLI::App& cli, int argc, char** argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) { // --help
        // Success derives from ParseError, so it has to be caught first, or --help would end with
        // the refusal code.
        return cli.exit(done);
    } catch (const CLI::ParseError& error) {
        // Called to print the message; the exit code it returns gives way to RefusedExitCode.
        cli.exit(error);
        return RefusedExitCode;
    }
    return std::nullopt;
}

} // namespace app
