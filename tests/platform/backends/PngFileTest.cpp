/*
 * Checks that writing a PNG either gives a whole file or fails with a reason and leaves the folder
 * as it was. Each test works in its own temporary folder and counts the entries there, which would
 * reveal a leftover working file. Failures are brought about with paths that cannot be written and
 * with a file-size limit that stops the write midway.
 */
#include "platform/backends/gl/PngFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart; the first removal clears
    // what an earlier process with the same id left behind.
    PngFileTest() : Dir(fs::temp_directory_path() / ("png-file-test-" + std::to_string(::getpid()))) {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    ~PngFileTest() override { fs::remove_all(Dir); }

    // A picture that does not compress to nothing, so it is larger than a small file limit.
    static std::vector<std::uint8_t> Noise(int width, int height) {
        std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4));
        // The fixed seed gives the same picture on each run. The top byte of the state is used
        // because the low bits of such a generator repeat after short cycles.
        std::uint32_t state = 12345;
        for (std::uint8_t& byte : rgba)
            byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
        return rgba;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Dir), {})); }

    fs::path Dir;
};

TEST_F(PngFileTest, WritesAWholePngAndReplacesAnOldFile) {
    fs::path file = Dir / "shot.png";
    std::ofstream(file) << "old";
    std::string error;
    ASSERT_TRUE(engine::gl::WritePng(file.string(), 64, 32, Noise(64, 32), &error)) << error;
    std::string png = Read(file);
    // The signature, chunk length and chunk type take 16 bytes, then come width and height of 4
    // bytes each, highest byte first. So the width's lowest byte is at 19, and 64 fits in it.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 64u); // the width in the header
    EXPECT_EQ(Entries(), 1u);                            // nothing beside it
}

TEST_F(PngFileTest, AFailedWriteSaysWhyAndLeavesNoFile) {
    struct Case {
        std::string path;
    };
    const Case cases[] = {{(Dir / "missing" / "shot.png").string()}, {"/proc/version"}, {Dir.string()}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::gl::WritePng(c.path, 64, 32, Noise(64, 32), &error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        EXPECT_EQ(Entries(), 0u) << c.path;
    }
    EXPECT_NE(Read("/proc/version").substr(0, 5), std::string("\x89PNG", 4));
}

// A disk that fills up in the middle of the picture: the soft file-size limit plays the full
// disk (writes past it fail), so no mount is needed.
TEST_F(PngFileTest, ADiskThatFillsUpLeavesNoPartialFileAndKeepsTheOldOne) {
    fs::path file = Dir / "shot.png";
    std::ofstream(file) << "old";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit tiny = before;
    tiny.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error, so it must be set before the limit.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    std::string error;
    bool written = engine::gl::WritePng(file.string(), 256, 256, Noise(256, 256), &error);
    // The limit holds for the whole process, test output to a file included, so it is lifted
    // before any check can report. Only the soft limit was lowered, which is why it can be raised
    // again.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Entries(), 1u);
}

} // namespace
