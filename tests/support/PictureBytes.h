#pragma once
// Encoded pictures for tests: a PNG or JPEG of a given size, as a server would send it.

#include <string>

namespace testsupport {

// A PNG of this size, every pixel the same colour.
std::string PngBytes(int width, int height, unsigned char red = 200);
std::string JpegBytes(int width, int height, unsigned char red = 200);
// A Radiance HDR picture cut short inside its first scan line: the kind of damage a decoder
// that reads past the end without failing loops on for ever.
std::string TruncatedHdrBytes();

} // namespace testsupport
