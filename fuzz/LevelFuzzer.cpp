// libFuzzer target: a level file as a user's asset folder may hold it, through the reader and
// every check the game makes before it builds the level.

#include "DataFuzzCheck.h"

#include "level/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzcheck::QuietCheckedLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::LevelFile::Result result = game::LevelFile::Parse(text, "levels/hill01.json");
    if (result.Level.has_value() == !result.Error.empty()) __builtin_trap(); // a level or a reason
    if (result.Error.size() > 101 * 600) __builtin_trap();
    return 0;
}
