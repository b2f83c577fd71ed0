// A sprite stretched over the whole screen and drawn faded (the pause's shade) is drawn a band of rows at a
// time instead of from a screen-sized view: its pixels are those of the renderer's own stretch, drawn whole
// or in part.
#include <gtest/gtest.h>

#include <random>

#include "video_fixture.h"

namespace platform {
namespace {

struct StretchCase {
    const char* name;
    int width, height;  // the picture
    Rect shown;         // its shown rectangle
    int drawnWidth, drawnHeight;
    int x, y;
    unsigned options;
    int intensity;  // 255: drawn transparent
    bool inBands;   // at full strength it is copied or blended from its view
};

// The screen is 320 x 200. Up- and downscaled, uneven factors, shown parts of a sheet, hanging over the
// screen's edges, an opaque picture drawn faded; at full strength from a view.
constexpr StretchCase kCases[] = {
    {"shade", 64, 36, {0, 0, 64, 36}, 320, 200, 0, 0, SpriteAlpha, 128, true},
    {"uneven", 7, 5, {0, 0, 7, 5}, 331, 203, -5, -2, SpriteAlpha, 254, true},
    {"sheet_frame", 40, 10, {20, 0, 10, 10}, 320, 211, 0, -7, SpriteAlpha, 77, true},
    {"downscaled", 500, 301, {0, 0, 500, 301}, 320, 200, 0, 0, SpriteAlpha, 200, true},
    {"one_pixel_wide_opaque", 1, 9, {0, 0, 1, 9}, 320, 200, 0, 0, 0, 90, true},
    {"wider_than_the_screen", 16, 16, {0, 0, 16, 16}, 700, 200, -190, 0, SpriteAlpha, 1, true},
    {"full_strength", 7, 5, {0, 0, 7, 5}, 320, 200, 0, 0, SpriteAlpha, 255, false},
};

class StretchBands : public VideoFixture, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchBands, DrawLikeTheRenderersStretch) {
    const StretchCase& c = GetParam();
    Picture picture{c.width, c.height, {}};
    std::mt19937 random(5);
    for (int i = 0; i < c.width * c.height; ++i)
        picture.pixels.push_back(static_cast<std::uint32_t>(random()));
    ASSERT_TRUE(LoadPicture(3, picture, c.options));
    ClipSprite(video, 3, c.shown);
    ZoomSprite(video, 3, c.drawnWidth, c.drawnHeight);
    ASSERT_TRUE(LoadPicture(4, SolidPicture(9, 9, 0xFF30C050u), 0));
    ASSERT_TRUE(CreateSprite(video, 1, 320, 200, false));
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, 320, 200}, Colour{40, 80, 120, 255}));
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{100, 50, 60, 90}, Colour{250, 10, 200, 255}));
    RecordFrames(video, true, true);
    // The background, the stretched sprite, and a small sprite over it at `at`; read before the present it
    // is drawn whole, after it as the present drew it (only the rectangles that changed, when it could).
    auto frame = [&](bool views, int at, bool whole) {
        UseScaledViews(video, views);
        DrawSpriteOpaque(video, 1, 0, 0);
        if (c.intensity == 255) {
            DrawSpriteTransparent(video, 3, c.x, c.y);
        } else {
            DrawSpriteIntensity(video, 3, c.x, c.y, c.intensity);
        }
        DrawSpriteOpaque(video, 4, at, 60);
        std::vector<std::uint32_t> pixels;
        if (whole) {
            EXPECT_TRUE(ReadFramePixels(video, pixels));
        }
        PresentFrame(video);
        return whole ? pixels : PresentedPixels(video);
    };
    for (int at : {10, 13, 200}) {
        const std::vector<std::uint32_t> stretched = frame(false, at, true);
        const int bands = StretchBandsDrawn(video);
        const std::vector<std::uint32_t> whole = frame(true, at, true);
        EXPECT_EQ(StretchBandsDrawn(video) > bands, c.inBands);
        EXPECT_TRUE(whole == stretched) << "drawn whole, the small sprite at " << at;
        // The same frame after one with the small sprite elsewhere: only the changed rectangles are drawn
        // again, the stretched sprite's bands within them.
        frame(true, at + 31, false);
        const int redrawnInPart = FramesRedrawnInPart(video);
        const std::vector<std::uint32_t> inPart = frame(true, at, false);
        EXPECT_EQ(FramesRedrawnInPart(video), redrawnInPart + 1);
        EXPECT_TRUE(inPart == stretched) << "drawn in part, the small sprite at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchBands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StretchCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A picture kept as its PNG bytes and scaled up is decoded straight into its view and stretched there (no
// texture made for it): the view draws as the renderer stretches the picture, opaque or with alpha.
struct BytesCase {
    const char* name;
    int width, height, drawnWidth, drawnHeight;
    unsigned options;
    bool opaquePixels;  // every pixel at alpha 255
    int intensity;      // 255: drawn transparent
};

constexpr BytesCase kBytesCases[] = {
    {"with_alpha", 30, 12, 41, 29, SpriteAlpha, false, 255},
    {"faded", 30, 12, 41, 29, SpriteAlpha, false, 99},
    {"same_height", 30, 12, 77, 12, SpriteAlpha, false, 255},
    {"without_alpha", 16, 9, 320, 180, 0, false, 255},
    {"opaque_pixels_with_alpha", 16, 9, 37, 33, SpriteAlpha, true, 255},
};

class ViewsFromBytes : public VideoFixture, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(ViewsFromBytes, DrawLikeTheRenderersStretch) {
    const BytesCase& c = GetParam();
    Picture picture{c.width, c.height, {}};
    std::mt19937 random(9);
    for (int i = 0; i < c.width * c.height; ++i) {
        picture.pixels.push_back(static_cast<std::uint32_t>(random()) | (c.opaquePixels ? 0xFF000000u : 0u));
    }
    const std::vector<std::uint8_t> png = EncodePng(picture);
    PreparedSprite prepared;
    ASSERT_TRUE(PrepareSprite(png.data(), png.size(), c.options, prepared));
    KeepPictureSource(prepared, png.data(), png.size());
    ASSERT_TRUE(LoadPreparedSprite(video, 5, prepared));
    ZoomSprite(video, 5, c.drawnWidth, c.drawnHeight);
    ASSERT_TRUE(CreateSprite(video, 1, 320, 200, false));
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, 320, 200}, Colour{40, 80, 120, 255}));
    auto frame = [&](bool views) {
        UseScaledViews(video, views);
        DrawSpriteOpaque(video, 1, 0, 0);
        if (c.intensity == 255) {
            DrawSpriteTransparent(video, 5, 3, 4);
        } else {
            DrawSpriteIntensity(video, 5, 3, 4, c.intensity);
        }
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(ReadFramePixels(video, pixels));
        PresentFrame(video);
        return pixels;
    };
    const int made = TexturesMade(video);
    const std::vector<std::uint32_t> viewed = frame(true);
    EXPECT_EQ(TexturesMade(video), made + 1) << "more than the view made";
    EXPECT_TRUE(viewed == frame(false));
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewsFromBytes, ::testing::ValuesIn(kBytesCases),
                         [](const ::testing::TestParamInfo<BytesCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
