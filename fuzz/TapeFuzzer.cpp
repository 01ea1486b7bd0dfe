// libFuzzer target: a recorded drive as a file on disk may hold it. A tape the reader accepts
// writes back to the same text's meaning: read again, it gives the same tape.

#include "replay/DrivingTape.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<game::DrivingTape> tape = game::DrivingTape::Parse(text, error);
    if (tape.has_value() == !error.empty()) __builtin_trap(); // a tape or a reason
    if (error.size() > 600) __builtin_trap();
    if (!tape) return 0;
    const std::string written = tape->ToText();
    std::optional<game::DrivingTape> again = game::DrivingTape::Parse(written, error);
    if (!again || again->ToText() != written) __builtin_trap();
    return 0;
}
