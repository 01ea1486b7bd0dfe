#pragma once
// Reads the drawn frame back and writes pictures as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// The RGBA pixels of the current read framebuffer, top row first.
std::vector<std::uint8_t> ReadFramePixels(int width, int height);
// Writes RGBA pixels (top row first) as a PNG, whole or not at all: the picture goes to a file
// beside `path` that replaces it once written, flushed and closed. False when that fails (a
// full disk, a missing folder, a place that takes no files), with the reason in `error` when
// given; no file, partial or old-named, is left behind then.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

} // namespace engine::gl
