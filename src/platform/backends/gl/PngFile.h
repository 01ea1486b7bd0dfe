#pragma once
// Reads the drawn frame back and writes pictures as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// The RGBA pixels of the current read framebuffer, top row first.
std::vector<std::uint8_t> ReadFramePixels(int width, int height);
// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine::gl
