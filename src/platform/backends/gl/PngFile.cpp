/*
 * Copies the framebuffer into RGBA bytes and saves such bytes as a PNG. ReadFramePixels returns
 * the row order and layout that WritePng takes. WritePng encodes the whole picture in memory
 * before WriteFileWhole touches the disk, so an encoding failure creates no file.
 */
#include "platform/backends/gl/PngFile.h"

#include "platform/backends/gl/GlApi.h"
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine::gl {
namespace {

// Returns false in every case, so a caller can report and leave in one statement.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part: if 4096 of 10000 bytes go, the next starts at 4096 with 5904
        // left.
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes the bytes to a new file beside `path` and renames it over `path` once it is whole on
// disk; on any failure the new file is removed and `path` is left as it was.
bool WriteFileWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    // O_EXCL fails on an existing file instead of writing into it; the process id keeps two
    // processes' names apart.
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, std::string("cannot create a file there: ") + std::strerror(errno));
    // The sync comes before the rename, so path never names data still waiting to reach the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and unlink may change errno.
    int why = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && ::rename(partial.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (ok) return true;
    ::unlink(partial.c_str());
    return Fail(error, std::strerror(why));
}

} // namespace

std::vector<std::uint8_t> ReadFramePixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must be unpadded to fit the buffer; an alignment of 8 would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    // Swaps rows inwards from both ends: with height 5, 0 and 4, then 1 and 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, line.data(), row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // the window is opaque
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    // Signs are tested first, as a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return Fail(error, "no picture of that size");
    std::vector<std::uint8_t> png;
    // Capturing nothing lets the lambda convert to stb's function pointer; the vector arrives
    // through context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0 || png.empty())
        return Fail(error, "the picture could not be encoded");
    return WriteFileWhole(path, png, error);
}

} // namespace engine::gl
