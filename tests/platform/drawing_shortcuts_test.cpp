// The drawing's shortcuts (opaque pictures in the window's format, frames drawn again only where they
// changed) give the pixels of the reference drawing, frame by frame: opaque pictures at full strength,
// faded, zoomed, moving, and a picture with alpha whose pixels are all opaque.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/png_codec.h"
#include "platform/video.h"
#include "video_fixture.h"

namespace platform {
namespace {

bool Load(Video& video, int id, const Picture& picture, unsigned options) {
    const std::vector<std::uint8_t> png = EncodePng(picture);
    return !png.empty() && LoadSprite(video, id, png.data(), png.size(), options);
}

Picture Gradient(int width, int height, int seed) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 7 + seed) & 255) << 16 |
                                     static_cast<std::uint32_t>((y * 5 + seed) & 255) << 8 |
                                     static_cast<std::uint32_t>((x + y) & 255));
        }
    }
    return picture;
}

// The same frames drawn into one display: each frame's presented pixels.
std::vector<std::vector<std::uint32_t>> DrawFrames(bool reference) {
    std::vector<std::vector<std::uint32_t>> frames;
    Video video;
    UseReferenceDrawing(video, reference);
    if (!InitVideo(video) || !OpenScreen(video, ScreenWindowed, 320, 200, "Skirmora test")) return frames;
    SetFrameCap(video, false);
    RecordFrames(video, true);
    Load(video, 1, Gradient(320, 200, 0), 0);           // the background
    Load(video, 2, Gradient(40, 30, 90), 0);            // opaque
    Load(video, 3, Gradient(16, 16, 40), SpriteAlpha);  // with alpha, every pixel opaque
    Load(video, 4, SolidPicture(20, 20, 0x80FF8000u), SpriteAlpha);
    ZoomSprite(video, 3, 37, 23);
    for (int frame = 0; frame < 10; ++frame) {
        DrawSpriteOpaque(video, 1, 0, 0);
        DrawSpriteTransparent(video, 2, 10 + frame * 13, 20);
        // Faded from the fourth frame on: its texture blends from then on.
        DrawSpriteIntensity(video, 2, 200 - frame * 7, 120, frame < 3 ? 255 : 40 + frame * 20);
        DrawSpriteTransparent(video, 3, 150, 10 + frame * 9);
        DrawSpriteIntensity(video, 3, 60, 150 - frame * 5, frame % 2 == 0 ? 255 : 100);
        if (frame % 3 != 2) DrawSpriteTransparent(video, 4, 100 + frame, 100);
        PresentFrame(video);
        frames.push_back(PresentedPixels(video));
    }
    if (!reference && FramesRedrawnInPart(video) < 5) frames.clear();  // the shortcut was not taken
    return frames;
}

TEST(DrawingShortcuts, EveryFrameHasTheReferencePixels) {
    VideoFixtureEnvironment();
    const auto drawn = DrawFrames(false);
    const auto reference = DrawFrames(true);
    ASSERT_EQ(drawn.size(), 10u) << "no display, or frames not drawn in part";
    ASSERT_EQ(reference.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(drawn[i].size(), reference[i].size());
        std::size_t differing = 0;
        for (std::size_t p = 0; p < drawn[i].size(); ++p)
            differing += (drawn[i][p] != reference[i][p]) ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "frame " << i + 1;
    }
}

}  // namespace
}  // namespace platform
