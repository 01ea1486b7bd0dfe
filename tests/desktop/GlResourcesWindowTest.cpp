// GPU copies of pictures in a real GL context under the virtual display: a downloaded picture
// goes up a band of rows a frame, within the frame's budget, and reads back whole; the game's own
// art goes up at once.
#include "platform/backends/gl/GlResources.h"
#include "platform/backends/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using engine::Texture;
using engine::gl::GlResources;

std::shared_ptr<Texture> Picture(int width, int height, bool sliced) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    auto picture = std::make_shared<Texture>(width, height, std::move(rgba), "picture");
    picture->UploadInSlices = sliced;
    return picture;
}

std::vector<std::uint8_t> ReadBack(GLuint id, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class GlResourcesWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        engine::sdl::WindowSettings settings;
        settings.Width = 64;
        settings.Height = 64;
        settings.Vsync = false;
        ASSERT_TRUE(Window.Open(settings));
    }

    engine::sdl::SdlWindow Window;
};

TEST_F(GlResourcesWindowTest, ADownloadedPictureGoesUpABandAFrameAndIsDrawnOnlyWhole) {
    GlResources gpu;
    // The largest picture a download may be: 9 MB, five frames' budget.
    std::shared_ptr<Texture> download = Picture(2048, 1152, true);
    const std::vector<std::uint8_t> pixels = download->Pixels;
    const size_t bytes = pixels.size();
    const size_t frames = (bytes + GlResources::SliceBytesPerFrame - 1) / GlResources::SliceBytesPerFrame;
    GLuint id = 0;
    size_t frame = 0;
    for (; frame < 2 * frames && !id; ++frame) {
        id = gpu.TextureFor(download, false);
        EXPECT_EQ(gpu.TextureFor(download, false), id) << "a second draw in a frame uploads nothing more";
        gpu.Collect(); // the frame ends
    }
    EXPECT_EQ(frame, frames) << "up over " << frames << " frames, none of them holding it all";
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ReadBack(id, 2048, 1152), pixels);
    EXPECT_EQ(gpu.TextureFor(download, false), id);
}

TEST_F(GlResourcesWindowTest, ADownloadBringsItsSmallerSizesInsteadOfMipmapsMadeOnTheGpu) {
    GlResources gpu;
    std::shared_ptr<Texture> download = Picture(300, 200, true);
    download->MakeSmallerLevels();
    ASSERT_EQ(download->SmallerLevels.size(), 8u) << "150x100, 75x50, 37x25, 18x12, 9x6, 4x3, 2x1, 1x1";
    // Level 1 marked, so a level the GPU made itself would read differently.
    std::fill(download->SmallerLevels[0].begin(), download->SmallerLevels[0].end(), std::uint8_t{77});
    const GLuint id = gpu.TextureFor(download, true);
    ASSERT_NE(id, 0u);
    std::vector<std::uint8_t> level(150u * 100 * 4);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    EXPECT_EQ(level, download->SmallerLevels[0]);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(gpu.TextureFor(download, true), id);
}

TEST_F(GlResourcesWindowTest, SmallDownloadsAndTheGamesOwnArtGoUpAtOnce) {
    GlResources gpu;
    std::shared_ptr<Texture> icon = Picture(220, 220, true);
    std::shared_ptr<Texture> art = Picture(2048, 1024, false); // made when a scene is built
    GLuint iconId = gpu.TextureFor(icon, false);
    GLuint artId = gpu.TextureFor(art, true);
    ASSERT_NE(iconId, 0u);
    ASSERT_NE(artId, 0u);
    EXPECT_EQ(ReadBack(iconId, 220, 220), icon->Pixels);
    EXPECT_EQ(ReadBack(artId, 2048, 1024), art->Pixels);
}

} // namespace
