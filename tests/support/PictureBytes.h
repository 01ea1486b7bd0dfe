#pragma once
// Encoded pictures for tests: a PNG of a given size, as a server would send it.

#include <string>

namespace testsupport {

// A PNG of this size, every pixel the same colour.
std::string PngBytes(int width, int height, unsigned char red = 200);

} // namespace testsupport
