// libFuzzer target: a recorded drive as a file on disk may hold it. A tape the reader accepts
// writes back to the same text's meaning: read again, it gives the same tape.

#include "platform/replay/DrivingTape.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::DrivingTape> tape = engine::DrivingTape::Parse(text, error);
    if (tape.has_value() == !error.empty()) __builtin_trap(); // a tape or a reason
    if (error.size() > 600) __builtin_trap();
    if (!tape) return 0;
    const std::string written = tape->ToText();
    std::optional<engine::DrivingTape> again = engine::DrivingTape::Parse(written, error);
    if (!again || again->ToText() != written) __builtin_trap();
    return 0;
}
