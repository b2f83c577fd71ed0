// Tests of sprites by number: PNG loading, sizes, copies, drawing into pixels, grabs, BMP files, overlap.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "video_fixture.h"

namespace platform {
namespace {

TEST_F(VideoFixture, PngLoadsWithOrWithoutItsAlpha) {
    Picture picture = SolidPicture(3, 2, 0xFF102030u);
    picture.pixels[1] = 0x80405060u;
    picture.pixels[5] = 0x00708090u;
    ASSERT_TRUE(LoadPicture(1, picture, SpriteAlpha));
    ASSERT_TRUE(LoadPicture(2, picture, 0));
    EXPECT_EQ(SpritePixels(1), picture.pixels);
    const std::vector<std::uint32_t> opaque = SpritePixels(2);
    ASSERT_EQ(opaque.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(opaque[i], picture.pixels[i] | 0xFF000000u) << i;
    EXPECT_EQ(SpriteImageSize(video, 1).width, 3);
    EXPECT_EQ(SpriteHeight(video, 2), 2);

    // Loading under a number in use replaces the sprite.
    ASSERT_TRUE(LoadPicture(1, SolidPicture(5, 7, 0xFFFFFFFFu), SpriteAlpha));
    EXPECT_EQ(SpriteWidth(video, 1), 5);
}

TEST_F(VideoFixture, BadPngBytesFailAndLeaveTheNumberAsItWas) {
    ASSERT_TRUE(LoadPicture(4, SolidPicture(2, 2, 0xFFFFFFFFu), SpriteAlpha));
    const std::vector<std::uint8_t> good = EncodePng(SolidPicture(9, 9, 0xFF000000u));
    const std::vector<std::uint8_t> truncated(good.begin(),
                                              good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> corrupt = good;
    for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    const std::vector<std::uint8_t> garbage(300, 0x42);
    const std::vector<std::uint8_t>& broken = corrupt;
    for (const std::vector<std::uint8_t>* bytes : {&truncated, &broken, &garbage}) {
        EXPECT_FALSE(LoadSprite(video, 4, bytes->data(), bytes->size(), SpriteAlpha | SpriteMask));
        EXPECT_EQ(SpriteWidth(video, 4), 2);
    }
    EXPECT_FALSE(LoadSprite(video, 4, good.data(), 0, 0));
    EXPECT_FALSE(LoadSprite(video, 4, nullptr, 10, 0));
    EXPECT_FALSE(LoadSprite(video, -1, good.data(), good.size(), 0));
}

TEST(PictureResize, ShrinkingAveragesEverySourcePixelOnPremultipliedAlpha) {
    // Every third column white: a two-tap sampler would alias to stripes; a smooth resize gives grey.
    Picture stripes = SolidPicture(60, 2, 0xFF000000u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 60; x += 3) stripes.pixels[static_cast<std::size_t>(y) * 60 + x] = 0xFFFFFFFFu;
    }
    const Picture grey = ResizePicture(stripes, 20, 1);
    ASSERT_EQ(grey.pixels.size(), 20u);
    for (int x = 1; x < 19; ++x) {
        const int level = static_cast<int>(grey.pixels[static_cast<std::size_t>(x)] & 255);
        EXPECT_NEAR(level, 85, 3) << x;
        EXPECT_EQ(grey.pixels[static_cast<std::size_t>(x)] >> 24, 255u);
    }
    // A transparent red pixel lends no colour to its opaque blue neighbour.
    const Picture mixed = ResizePicture(Picture{2, 1, {0x00FF0000u, 0xFF0000FFu}}, 1, 1);
    EXPECT_EQ(mixed.pixels[0] & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_NEAR(static_cast<int>(mixed.pixels[0] >> 24), 128, 1);
    // Flat pictures stay flat at any size, and the size is exact.
    const Picture flat = ResizePicture(SolidPicture(1920, 3, 0x80336699u), 1024, 7);
    EXPECT_EQ(flat.width, 1024);
    EXPECT_EQ(flat.height, 7);
    for (std::uint32_t p : flat.pixels) ASSERT_EQ(p, 0x80336699u);
    EXPECT_TRUE(ResizePicture(flat, 0, 5).pixels.empty());
}

TEST(PictureResize, RefusesASizeBeyondThePictureCaps) {
    const Picture dot = SolidPicture(1, 2, 0xFF336699u);
    EXPECT_TRUE(ResizePicture(dot, 1, MaxPictureSide + 1).pixels.empty());
    EXPECT_TRUE(ResizePicture(dot, MaxPictureSide + 1, 1).pixels.empty());
    const int most = static_cast<int>(MaxPicturePixels / MaxPictureSide);
    EXPECT_TRUE(ResizePicture(dot, MaxPictureSide, most + 1).pixels.empty());
    EXPECT_EQ(ResizePicture(dot, MaxPictureSide, most).height, most);
}

TEST_F(VideoFixture, PictureLoadsResizedToTheScreenWidth) {
    const std::vector<std::uint8_t> png = EncodePng(SolidPicture(32, 18, 0xFF204060u));
    ASSERT_TRUE(LoadSpriteAtSize(video, 3, png.data(), png.size(), 0, 320, 180));
    EXPECT_EQ(SpriteImageSize(video, 3).width, 320);
    EXPECT_EQ(SpriteImageSize(video, 3).height, 180);
    EXPECT_EQ(SpriteWidth(video, 3), 320);
    EXPECT_EQ(SpritePixels(3)[179 * 320 + 319], 0xFF204060u);
    EXPECT_FALSE(LoadSpriteAtSize(video, 3, png.data(), png.size() / 2, 0, 320, 180));
    EXPECT_FALSE(LoadSpriteAtSize(video, 3, png.data(), png.size(), 0, 0, 180));
    EXPECT_EQ(SpriteWidth(video, 3), 320);
}

TEST_F(VideoFixture, ClipFrameAndZoomSetTheDrawnSize) {
    ASSERT_TRUE(LoadPicture(7, SolidPicture(70, 20, 0xFFFFFFFFu), SpriteAlpha | SpriteMask));
    ClipSprite(video, 7, Rect{0, 0, 10, 20});  // one frame of a sheet of seven
    EXPECT_EQ(SpriteWidth(video, 7), 10);
    EXPECT_EQ(SpriteHeight(video, 7), 20);
    ZoomSprite(video, 7, 32, 64);
    ShowSpriteFrame(video, 7, 30, 0);  // the next frame keeps the zoom
    EXPECT_EQ(SpriteWidth(video, 7), 32);
    EXPECT_EQ(SpriteHeight(video, 7), 64);
    EXPECT_EQ(SpriteShownRect(video, 7).x, 30);
    ShowSpriteFrame(video, 7, 65, 3);  // kept inside the picture
    EXPECT_EQ(SpriteShownRect(video, 7).x, 60);
    EXPECT_EQ(SpriteShownRect(video, 7).y, 0);
    ClipSprite(video, 7, Rect{65, -5, 20, 10});  // clamped to the picture
    EXPECT_EQ(SpriteWidth(video, 7), 5);
    EXPECT_EQ(SpriteHeight(video, 7), 5);
    ZoomSprite(video, 7, 0, 9);  // ignored
    EXPECT_EQ(SpriteWidth(video, 7), 5);
    EXPECT_EQ(SpriteImageSize(video, 7).width, 70);
    EXPECT_EQ(SpriteWidth(video, 99), 0);  // missing sprites are 0 x 0
    EXPECT_EQ(SpriteHeight(video, 99), 0);
}

TEST_F(VideoFixture, CopiesKeepSizeAndChooseTheirAlpha) {
    Picture picture = SolidPicture(6, 4, 0x7F0000FFu);
    ASSERT_TRUE(LoadPicture(10, picture, SpriteAlpha));
    ZoomSprite(video, 10, 12, 8);
    ASSERT_TRUE(CopySprite(video, 11, 10, true));
    ASSERT_TRUE(CopySprite(video, 12, 10, false));
    EXPECT_EQ(SpriteWidth(video, 11), 12);
    EXPECT_EQ(SpriteHeight(video, 12), 8);
    EXPECT_EQ(SpritePixels(11), picture.pixels);
    EXPECT_EQ(SpritePixels(12)[0], 0xFF0000FFu);
    // Drawing into a copy leaves the source alone; a copy onto itself works.
    ASSERT_TRUE(FillSpriteBox(video, 11, Rect{0, 0, 1, 1}, Colour{255, 0, 0, 255}));
    EXPECT_EQ(SpritePixels(11)[0], 0xFFFF0000u);
    EXPECT_EQ(SpritePixels(10)[0], 0x7F0000FFu);
    ASSERT_TRUE(CopySprite(video, 11, 11, false));
    EXPECT_EQ(SpritePixels(11)[1], 0xFF0000FFu);
    EXPECT_FALSE(CopySprite(video, 13, 50, true));
    EXPECT_FALSE(SpriteExists(video, 13));
    FreeSprite(video, 11);
    EXPECT_FALSE(SpriteExists(video, 11));
}

TEST_F(VideoFixture, BoxesAndPicturesDrawIntoPixels) {
    ASSERT_TRUE(CreateSprite(video, 1, 8, 8, true));
    EXPECT_EQ(SpritePixels(1)[0], 0u);  // empty with alpha: transparent black
    ASSERT_TRUE(CreateSprite(video, 2, 8, 8, false));
    EXPECT_EQ(SpritePixels(2)[0], 0xFF000000u);
    // A box cut at the edges; on a sprite without alpha the colour stays opaque.
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{-2, 6, 4, 10}, Colour{1, 2, 3, 100}));
    ASSERT_TRUE(FillSpriteBox(video, 2, Rect{7, 7, 5, 5}, Colour{1, 2, 3, 100}));
    const std::vector<std::uint32_t> one = SpritePixels(1);
    EXPECT_EQ(one[6 * 8 + 1], 0x64010203u);
    EXPECT_EQ(one[6 * 8 + 2], 0u);
    EXPECT_EQ(one[5 * 8 + 1], 0u);
    EXPECT_EQ(SpritePixels(2)[63], 0xFF010203u);

    // A 2 x 2 picture zoomed to 4 x 4, drawn into the 8 x 8 sprite: replaced, then blended.
    Picture small = SolidPicture(2, 2, 0x80FFFFFFu);
    ASSERT_TRUE(LoadPicture(3, small, SpriteAlpha));
    ZoomSprite(video, 3, 4, 4);
    ASSERT_TRUE(FillSpriteBox(video, 2, Rect{0, 0, 8, 8}, Colour{0, 0, 0, 255}));
    ASSERT_TRUE(DrawSpriteIntoSprite(video, 2, 3, 2, 2, false));
    std::vector<std::uint32_t> two = SpritePixels(2);
    EXPECT_EQ(two[2 * 8 + 2], 0xFFFFFFFFu);  // alpha dropped: the target has none
    EXPECT_EQ(two[5 * 8 + 5], 0xFFFFFFFFu);
    EXPECT_EQ(two[6 * 8 + 6], 0xFF000000u);
    EXPECT_EQ(two[1 * 8 + 1], 0xFF000000u);
    ASSERT_TRUE(FillSpriteBox(video, 2, Rect{0, 0, 8, 8}, Colour{0, 0, 0, 255}));
    ASSERT_TRUE(DrawSpriteIntoSprite(video, 2, 3, 6, -1, true));
    two = SpritePixels(2);
    EXPECT_EQ(two[0 * 8 + 6], 0xFF808080u);  // half white over black
    EXPECT_EQ(two[2 * 8 + 7], 0xFF808080u);
    EXPECT_EQ(two[3 * 8 + 7], 0xFF000000u);
    // The sprite shows what was drawn into it.
    DrawSpriteOpaque(video, 2, 0, 0);
    std::vector<std::uint32_t> frame;
    ASSERT_TRUE(ReadFramePixels(video, frame));
    EXPECT_EQ(frame[6] & 0xFFFFFFu, 0x808080u);
}

// A BMP file's width, height, bits per pixel and the pixel at (x, y) from the top, as 0xRRGGBB.
struct Bitmap {
    std::int32_t width = 0, height = 0;
    int bits = 0;
    std::vector<std::uint8_t> bytes;
    std::uint32_t Le(std::size_t at, int n) const {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
        return v;
    }
    std::uint32_t Rgb(int x, int y) const {
        const std::size_t offset = Le(10, 4);
        const std::size_t rowBytes = (static_cast<std::size_t>(width) * (bits / 8) + 3) / 4 * 4;
        const std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * rowBytes + x * (bits / 8);
        return Le(at, 3) & 0xFFFFFFu;
    }
};

Bitmap ReadBitmap(const std::filesystem::path& path) {
    Bitmap bmp;
    bmp.bytes = ReadFile(path);
    if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return bmp;
    bmp.width = static_cast<std::int32_t>(bmp.Le(18, 4));
    bmp.height = static_cast<std::int32_t>(bmp.Le(22, 4));
    bmp.bits = static_cast<int>(bmp.Le(28, 2));
    return bmp;
}

TEST_F(VideoFixture, GrabbedFrameSavesAsBmp) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    Picture picture = SolidPicture(3, 2, 0xFF112233u);
    picture.pixels[5] = 0xFFAABBCCu;
    ASSERT_TRUE(LoadPicture(1, picture, 0));
    DrawSpriteOpaque(video, 1, 317, 198);  // the bottom-right corner of the frame
    ASSERT_TRUE(GrabFrame(video, 0, Rect{0, 0, 320, 200}));
    EXPECT_EQ(SpriteWidth(video, 0), 320);
    const auto path = folder.path() / "Skirmora 05-03-2025 14-07-09.bmp";
    ASSERT_TRUE(SaveSpriteBmp(video, 0, path.string()));
    const Bitmap bmp = ReadBitmap(path);
    ASSERT_EQ(bmp.width, 320);
    ASSERT_EQ(bmp.height, 200);
    ASSERT_EQ(bmp.bits, 24);
    EXPECT_EQ(bmp.Rgb(317, 198), 0x112233u);
    EXPECT_EQ(bmp.Rgb(319, 199), 0xAABBCCu);
    EXPECT_EQ(bmp.Rgb(0, 0), 0u);

    // A grab of part of the frame, cut to the frame; and saves that cannot succeed.
    ASSERT_TRUE(GrabFrame(video, 6, Rect{310, 190, 50, 50}));
    EXPECT_EQ(SpriteWidth(video, 6), 10);
    EXPECT_EQ(SpritePixels(6)[9 * 10 + 9], 0xFFAABBCCu);
    EXPECT_FALSE(GrabFrame(video, 6, Rect{400, 0, 10, 10}));
    EXPECT_FALSE(SaveSpriteBmp(video, 0, (folder.path() / "missing" / "x.bmp").string()));
    EXPECT_FALSE(SaveSpriteBmp(video, 42, (folder.path() / "y.bmp").string()));
}

// ---- The overlap test through the sprite table, against a pixel-by-pixel reference ----

// Whether drawn pixel (i, j) of `picture` shown through `rect` at drawn size dw x dh is solid: its
// bilinear-filtered alpha is 255 (computed in floating point with explicit weights).
bool DrawnSolid(const Picture& p, Rect rect, int dw, int dh, int i, int j) {
    auto axis = [](int drawn, int source, int length, int& lo, int& hi, double& frac) {
        double u = std::max((drawn + 0.5) * source / length - 0.5, 0.0);
        lo = static_cast<int>(u);
        frac = u - lo;
        hi = std::min(lo + 1, source - 1);
    };
    int c0, c1, r0, r1;
    double fx, fy;
    axis(i, rect.width, dw, c0, c1, fx);
    axis(j, rect.height, dh, r0, r1, fy);
    auto a = [&](int c, int r) {
        return (p.pixels[static_cast<std::size_t>(rect.y + r) * p.width + rect.x + c] >> 24) * 1.0;
    };
    const double alpha =
        (1 - fy) * ((1 - fx) * a(c0, r0) + fx * a(c1, r0)) + fy * ((1 - fx) * a(c0, r1) + fx * a(c1, r1));
    return alpha > 255 - 1e-6;
}

struct Drawn {
    const Picture* picture;
    Rect rect;
    int width, height, x, y;
    bool Solid(int px, int py) const {
        const int i = px - x, j = py - y;
        return i >= 0 && j >= 0 && i < width && j < height && DrawnSolid(*picture, rect, width, height, i, j);
    }
};

bool Reference(const Drawn& a, const Drawn& b) {
    for (int py = a.y; py < a.y + a.height; ++py) {
        for (int px = a.x; px < a.x + a.width; ++px) {
            if (a.Solid(px, py) && b.Solid(px, py)) return true;
        }
    }
    return false;
}

Picture Blobs(std::mt19937& random, int width, int height) {
    // Solid discs on a faint background, so shapes have real edges and holes.
    Picture p = SolidPicture(width, height, 0x20FFFFFFu);
    std::uniform_int_distribution<int> cx(0, width - 1), cy(0, height - 1), radius(1, 6);
    for (int n = 0; n < 6; ++n) {
        const int x0 = cx(random), y0 = cy(random), r = radius(random);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((x - x0) * (x - x0) + (y - y0) * (y - y0) <= r * r)
                    p.pixels[static_cast<std::size_t>(y) * width + x] = 0xFFFFFFFFu;
            }
        }
    }
    return p;
}

TEST_F(VideoFixture, PixelCollisionFollowsFramesZoomsAndOffsets) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> frames(1, 4), side(6, 30), zoom(4, 45);
    int hits = 0, misses = 0;
    for (int round = 0; round < 60; ++round) {
        // A sheet of frames side by side for sprite 1, a single picture for sprite 2.
        const int frameCount = frames(random), fw = side(random), fh = side(random);
        const Picture sheet = Blobs(random, fw * frameCount, fh);
        const Picture other = Blobs(random, side(random), side(random));
        ASSERT_TRUE(LoadPicture(1, sheet, SpriteAlpha | SpriteMask));
        ASSERT_TRUE(LoadPicture(2, other, SpriteAlpha | SpriteMask));
        ClipSprite(video, 1, Rect{0, 0, fw, fh});
        ZoomSprite(video, 1, zoom(random), zoom(random));
        if (round % 3 != 0) ZoomSprite(video, 2, zoom(random), zoom(random));
        for (int frame = 0; frame < frameCount; ++frame) {
            ShowSpriteFrame(video, 1, frame * fw, 0);
            const Drawn a{
                &sheet, Rect{frame * fw, 0, fw, fh}, SpriteWidth(video, 1), SpriteHeight(video, 1), 50, 60};
            for (int k = 0; k < 25; ++k) {
                const int bx =
                    std::uniform_int_distribution<int>(a.x - SpriteWidth(video, 2), a.x + a.width)(random);
                const int by =
                    std::uniform_int_distribution<int>(a.y - SpriteHeight(video, 2), a.y + a.height)(random);
                const Drawn b{&other,
                              Rect{0, 0, other.width, other.height},
                              SpriteWidth(video, 2),
                              SpriteHeight(video, 2),
                              bx,
                              by};
                const bool expected = Reference(a, b);
                ASSERT_EQ(PixelCollision(video, 1, a.x, a.y, 2, bx, by), expected)
                    << "round " << round << " frame " << frame << " at " << bx << "," << by;
                ASSERT_EQ(PixelCollision(video, 2, bx, by, 1, a.x, a.y), expected);
                (expected ? hits : misses) += 1;
            }
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
}

TEST_F(VideoFixture, PixelCollisionAtTouchingEdgesAndSinglePixels) {
    // A 3 x 3 picture with only its centre solid, against a solid 4 x 2 bar.
    Picture dot = SolidPicture(3, 3, 0xFEFFFFFFu);
    dot.pixels[4] = 0xFFFFFFFFu;
    ASSERT_TRUE(LoadPicture(1, dot, SpriteAlpha | SpriteMask));
    ASSERT_TRUE(LoadPicture(2, SolidPicture(4, 2, 0xFFFFFFFFu), SpriteAlpha | SpriteMask));
    ASSERT_TRUE(LoadPicture(3, SolidPicture(4, 2, 0xFFFFFFFFu), SpriteAlpha));  // no mask: solid box
    struct Case {
        int bx, by;
        bool hit;
    };
    // The dot's solid pixel is at (11, 21) when the dot is placed at (10, 20).
    for (const Case c : {Case{11, 21, true}, Case{8, 20, true}, Case{12, 21, false}, Case{7, 21, false},
                         Case{8, 22, false}, Case{8, 19, false}, Case{10, 22, false}, Case{13, 20, false}}) {
        EXPECT_EQ(PixelCollision(video, 1, 10, 20, 2, c.bx, c.by), c.hit) << c.bx << "," << c.by;
        EXPECT_EQ(PixelCollision(video, 1, 10, 20, 3, c.bx, c.by), c.hit) << c.bx << "," << c.by;
    }
    // Boxes that only touch along an edge, or a corner, never collide; one shared pixel does.
    EXPECT_FALSE(PixelCollision(video, 2, 0, 0, 2, 4, 0));
    EXPECT_FALSE(PixelCollision(video, 2, 0, 0, 2, 0, 2));
    EXPECT_FALSE(PixelCollision(video, 2, 0, 0, 2, 4, 2));
    EXPECT_TRUE(PixelCollision(video, 2, 0, 0, 2, 3, 1));
    EXPECT_TRUE(PixelCollision(video, 2, 0, 0, 2, -3, -1));
    // Zoomed up 10 times, a solid 2 x 2 centre of a 4 x 4 picture covers drawn pixels 15 to 24: those
    // whose bilinear samples fall between solid pixels only.
    Picture centre = SolidPicture(4, 4, 0x00000000u);
    for (int i : {5, 6, 9, 10}) centre.pixels[static_cast<std::size_t>(i)] = 0xFFFFFFFFu;
    ASSERT_TRUE(LoadPicture(4, centre, SpriteAlpha | SpriteMask));
    ZoomSprite(video, 4, 40, 40);
    EXPECT_TRUE(SpriteMaskSolid(video, 4, 15, 24));
    EXPECT_FALSE(SpriteMaskSolid(video, 4, 14, 20));
    EXPECT_FALSE(SpriteMaskSolid(video, 4, 20, 25));
    EXPECT_TRUE(PixelCollision(video, 4, 0, 0, 2, 21, 24));
    EXPECT_FALSE(PixelCollision(video, 4, 0, 0, 2, 25, 24));
    EXPECT_FALSE(PixelCollision(video, 4, 0, 0, 2, 11, 14));
    EXPECT_FALSE(PixelCollision(video, 1, 0, 0, 77, 0, 0));  // missing sprites never collide
}

// A zoomed sprite drawn from its scaled view shows what the renderer's own stretching shows, also after
// its pixels change, after it moves to another frame of its sheet, and when it is drawn with intensity.
TEST_F(VideoFixture, ScaledViewsDrawAsTheRendererStretches) {
    Picture sheet{40, 10, {}};
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) sheet.pixels.push_back(static_cast<std::uint32_t>(random()));
    ASSERT_TRUE(LoadPicture(3, sheet, SpriteAlpha));
    ClipSprite(video, 3, Rect{0, 0, 10, 10});
    ZoomSprite(video, 3, 37, 23);
    std::vector<std::uint32_t> stretched, viewed;
    auto draw = [&](bool views, std::vector<std::uint32_t>& frame) {
        UseScaledViews(video, views);
        FillSpriteBox(video, 1, Rect{0, 0, 320, 200}, Colour{40, 80, 120, 255});
        DrawSpriteOpaque(video, 1, 0, 0);
        DrawSpriteTransparent(video, 3, 5, 7);
        DrawSpriteIntensity(video, 3, 150, 90, 128);
        DrawSpriteOpaque(video, 3, 300, 190);  // cut at the screen's edge
        ASSERT_TRUE(ReadFramePixels(video, frame));
        PresentFrame(video);
    };
    ASSERT_TRUE(CreateSprite(video, 1, 320, 200, false));
    for (int step = 0; step < 3; ++step) {
        if (step == 1) ShowSpriteFrame(video, 3, 20, 0);
        if (step == 2) {
            ASSERT_TRUE(FillSpriteBox(video, 3, Rect{20, 2, 5, 5}, Colour{255, 0, 0, 200}));
        }
        draw(true, viewed);
        draw(false, stretched);
        EXPECT_EQ(viewed, stretched) << "step " << step;
    }
}

// A frame drawn as the one on screen is not drawn again and the screen keeps showing it; any change of a
// sprite's pixels, place, frame, size or mode draws the frame anew.
TEST_F(VideoFixture, AnUnchangedFrameIsNotDrawnAgain) {
    Picture sheet{40, 10, {}};
    std::mt19937 random(11);
    for (int i = 0; i < 400; ++i) sheet.pixels.push_back(static_cast<std::uint32_t>(random()));
    ASSERT_TRUE(LoadPicture(3, sheet, SpriteAlpha));
    ASSERT_TRUE(CreateSprite(video, 1, 320, 200, false));
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, 320, 200}, Colour{40, 80, 120, 255}));
    ClipSprite(video, 3, Rect{0, 0, 20, 10});
    ZoomSprite(video, 3, 77, 31);
    int x = 5;
    auto frame = [&] {
        DrawSpriteOpaque(video, 1, 0, 0);
        DrawSpriteTransparent(video, 3, x, 7);
        PresentFrame(video);
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(ReadFramePixels(video, pixels));
        return pixels;
    };
    const std::vector<std::uint32_t> first = frame();
    const int skipped = FramesSkipped(video);
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(FramesSkipped(video), skipped + 1);
    const std::function<void()> changes[] = {
        [&] { x = 6; },
        [&] { ShowSpriteFrame(video, 3, 20, 0); },
        [&] { ZoomSprite(video, 3, 70, 30); },
        [&] {
            ASSERT_TRUE(FillSpriteBox(video, 3, Rect{0, 0, 40, 3}, Colour{255, 0, 0, 255}));
        },
        [&] {
            ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, 320, 200}, Colour{90, 80, 70, 255}));
        },
    };
    std::vector<std::uint32_t> before = first;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const int count = FramesSkipped(video);
        const std::vector<std::uint32_t> changed = frame();
        EXPECT_EQ(FramesSkipped(video), count) << "change " << i;
        EXPECT_NE(changed, before) << "change " << i;
        // The same picture as drawing it into a cleared frame with nothing skipped.
        const Colour corner{static_cast<std::uint8_t>(changed[0] >> 16),
                            static_cast<std::uint8_t>(changed[0] >> 8), static_cast<std::uint8_t>(changed[0]),
                            255};
        FillSpriteBox(video, 1, Rect{0, 0, 1, 1}, Colour{1, 2, 3, 255});
        frame();
        FillSpriteBox(video, 1, Rect{0, 0, 1, 1}, corner);
        EXPECT_EQ(frame(), changed) << "change " << i;
        before = changed;
    }
}

// A picture kept as its PNG bytes holds no texture: it reads back as loaded and draws zoomed as the
// renderer stretches it, in every frame, from views made from its bytes when needed.
TEST_F(VideoFixture, APictureKeptAsItsBytesDrawsAndReadsAsLoaded) {
    Picture picture{30, 12, {}};
    std::mt19937 random(5);
    for (int i = 0; i < 360; ++i) picture.pixels.push_back(static_cast<std::uint32_t>(random()));
    const std::vector<std::uint8_t> png = EncodePng(picture);
    ASSERT_TRUE(LoadPicture(4, picture, SpriteAlpha));  // the same picture with a texture, for reference
    PreparedSprite prepared;
    ASSERT_TRUE(PrepareSprite(png.data(), png.size(), SpriteAlpha | SpriteMask, prepared));
    KeepPictureSource(prepared, png.data(), png.size());
    const int made = TexturesMade(video);
    ASSERT_TRUE(LoadPreparedSprite(video, 5, prepared));
    EXPECT_EQ(TexturesMade(video), made);
    EXPECT_EQ(SpritePixels(5), SpritePixels(4));
    EXPECT_TRUE(SpriteMaskSolid(video, 5, 0, 0) == ((picture.pixels[0] >> 24) == 255));
    for (int id : {4, 5}) {
        ClipSprite(video, id, Rect{10, 0, 10, 12});
        ZoomSprite(video, id, 41, 29);
    }
    auto frameOf = [&](int id, bool views) {
        UseScaledViews(video, views);
        DrawSpriteOpaque(video, 1, 0, 0);
        DrawSpriteTransparent(video, id, 3, 4);
        DrawSpriteIntensity(video, id, 100, 50, 77);
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(ReadFramePixels(video, pixels));
        PresentFrame(video);
        return pixels;
    };
    ASSERT_TRUE(CreateSprite(video, 1, 320, 200, false));
    const std::vector<std::uint32_t> reference = frameOf(4, false);
    EXPECT_EQ(frameOf(5, false), reference);
    EXPECT_EQ(frameOf(5, true), reference);
    EXPECT_EQ(frameOf(5, true), reference);  // its texture let go, the view drawn again
}

}  // namespace
}  // namespace platform
