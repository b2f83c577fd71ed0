// Tests of the video platform under SDL's dummy driver: display, window events, draw list, read-back.
#include "platform/video.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/png_codec.h"
#include "video_fixture.h"

namespace platform {
namespace {

TEST(VideoDisplay, OpensEachModeAndClosesUnderTheDummyDriver) {
    VideoFixtureEnvironment();
    Video video;
    ASSERT_TRUE(InitVideo(video));
    const Size desktop = DesktopSize(video);
    if (std::string(std::getenv("SDL_VIDEODRIVER")) == "dummy") {
        EXPECT_EQ(desktop.width, 1024);  // SDL's dummy desktop
        EXPECT_EQ(desktop.height, 768);
    }
    EXPECT_EQ(DesktopScaleX(video), 1.0);
    struct Case {
        int mode;
        int width, height;
    };
    for (const Case c :
         {Case{ScreenWindowed, 640, 360}, Case{ScreenBorderless, desktop.width, desktop.height},
          Case{ScreenFullscreen, desktop.width, desktop.height}, Case{ScreenWindowed, 320, 200}}) {
        ASSERT_TRUE(OpenScreen(video, c.mode, c.width, c.height, "Skirmora test")) << c.mode;
        EXPECT_TRUE(ScreenOpen(video));
        EXPECT_EQ(ScreenSize(video).width, c.width);
        EXPECT_EQ(ScreenSize(video).height, c.height);
        ASSERT_TRUE(CreateSprite(video, 3, 4, 4, true));
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(ReadFramePixels(video, pixels));
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u);  // a new display starts black
    }
    // Reopening freed the sprites of the earlier display along with it.
    ASSERT_TRUE(OpenScreen(video, ScreenWindowed, 100, 100, "again"));
    EXPECT_FALSE(SpriteExists(video, 3));
    CloseScreen(video);
    EXPECT_FALSE(ScreenOpen(video));
    EXPECT_EQ(ScreenSize(video).width, 0);
    // On a desktop scaled by 1.5 the client area is still exactly the asked size in pixels.
    OverrideDesktopScale(video, 1.5, 1.5);
    ASSERT_TRUE(OpenScreen(video, ScreenWindowed, 1280, 720, "scaled"));
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(CreateSprite(video, 1, 2, 2, false));
    ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, 2, 2}, Colour{255, 255, 255, 255}));
    DrawSpriteOpaque(video, 1, 1278, 718);
    ASSERT_TRUE(ReadFramePixels(video, pixels));
    EXPECT_EQ(pixels.back() & 0xFFFFFFu, 0xFFFFFFu);
    ASSERT_TRUE(GrabFrame(video, 0, Rect{0, 0, 1280, 720}));
    EXPECT_EQ(SpriteWidth(video, 0), 1280);
    EXPECT_EQ(SpriteHeight(video, 0), 720);
    EXPECT_FALSE(OpenScreen(video, 3, 100, 100, "no such mode"));
    EXPECT_FALSE(OpenScreen(video, ScreenWindowed, 0, 100, "no size"));
    EXPECT_FALSE(CreateSprite(video, 1, 4, 4, true));  // sprites need a display
    QuitVideo(video);
    QuitVideo(video);
}

TEST_F(VideoFixture, WindowEventsArriveInOrderAndDriveTheActiveTest) {
    EXPECT_FALSE(IsScreenActive(video));  // windows open hidden
    ShowAndActivateWindow(video);
    EXPECT_TRUE(IsScreenActive(video));
    PollWindowEvents(video);  // whatever the desktop sent on showing

    InjectWindowEvent(video, WindowEvent::Deactivated);
    InjectWindowEvent(video, WindowEvent::Minimised);
    const std::vector<WindowEvent> lost = PollWindowEvents(video);
    EXPECT_EQ(lost, (std::vector<WindowEvent>{WindowEvent::Deactivated, WindowEvent::Minimised}));
    EXPECT_FALSE(IsScreenActive(video));

    InjectWindowEvent(video, WindowEvent::Restored);
    EXPECT_EQ(PollWindowEvents(video), std::vector<WindowEvent>{WindowEvent::Restored});
    EXPECT_FALSE(IsScreenActive(video));  // restored but not yet in front
    InjectWindowEvent(video, WindowEvent::Activated);
    InjectWindowEvent(video, WindowEvent::Repaint);
    InjectWindowEvent(video, WindowEvent::Close);
    EXPECT_EQ(PollWindowEvents(video),
              (std::vector<WindowEvent>{WindowEvent::Activated, WindowEvent::Repaint, WindowEvent::Close}));
    EXPECT_TRUE(IsScreenActive(video));
    EXPECT_TRUE(PollWindowEvents(video).empty());
}

TEST_F(VideoFixture, MinimisingIsCountedAndMakesTheScreenInactiveUnderEveryDriver) {
    EXPECT_EQ(MinimiseCount(video), 0);
    ShowAndActivateWindow(video);
    PollWindowEvents(video);
    EXPECT_EQ(ShowAndActivateCount(video), 1);
    ASSERT_TRUE(IsScreenActive(video));

    // Each way back: a focus gain, a restore (the focus was kept), showing and activating it again.
    for (const WindowEvent back : {WindowEvent::Activated, WindowEvent::Restored}) {
        MinimiseWindow(video);
        EXPECT_FALSE(IsScreenActive(video));
        PollWindowEvents(video);  // what the desktop sent back, if anything, does not undo it
        EXPECT_FALSE(IsScreenActive(video));
        InjectWindowEvent(video, back);
        PollWindowEvents(video);
        EXPECT_TRUE(IsScreenActive(video));
    }
    MinimiseWindow(video);
    ShowAndActivateWindow(video);
    EXPECT_TRUE(IsScreenActive(video));
    EXPECT_EQ(MinimiseCount(video), 3);
    EXPECT_EQ(ShowAndActivateCount(video), 2);

    // Only actions on an open display count; the counts outlive closing and reopening it.
    CloseScreen(video);
    MinimiseWindow(video);
    ShowAndActivateWindow(video);
    ASSERT_TRUE(OpenScreen(video, ScreenBorderless, 1024, 768, "again"));
    EXPECT_EQ(MinimiseCount(video), 3);
    EXPECT_EQ(ShowAndActivateCount(video), 2);
    EXPECT_EQ(MinimiseCount(Video{}), 0);
}

TEST(VideoDisplay, FullScreenTakenOverIsInactiveUntilItIsBack) {
    VideoFixtureEnvironment();
    Video video;
    ASSERT_TRUE(InitVideo(video));
    ASSERT_TRUE(OpenScreen(video, ScreenFullscreen, 1024, 768, "full"));
    SetFrameCap(video, false);
    EXPECT_TRUE(IsScreenActive(video));
    // The game reads no window events in full screen; presenting keeps the active test current.
    InjectWindowEvent(video, WindowEvent::Deactivated);
    InjectWindowEvent(video, WindowEvent::Minimised);
    PresentFrame(video);
    EXPECT_FALSE(IsScreenActive(video));
    InjectWindowEvent(video, WindowEvent::Restored);
    InjectWindowEvent(video, WindowEvent::Activated);
    PresentFrame(video);
    EXPECT_TRUE(IsScreenActive(video));
}

TEST_F(VideoFixture, DrawListRecordsEachDrawAndPresentHandsItOver) {
    ASSERT_TRUE(LoadPicture(5, SolidPicture(8, 6, 0xFF00FF00u), SpriteAlpha));
    ZoomSprite(video, 5, 16, 3);
    RecordFrames(video, true);
    DrawSpriteOpaque(video, 5, 1, 2);
    DrawSpriteTransparent(video, 5, -4, 7);
    DrawSpriteIntensity(video, 5, 30, 40, 300);  // clamped to 255
    DrawSpriteIntensity(video, 5, 30, 41, 128);
    DrawSpriteOpaque(video, 77, 0, 0);  // no such sprite: nothing drawn, nothing recorded
    const std::vector<DrawRecord> expected{
        {5, 1, 2, 16, 3, DrawMode::Opaque, 255},
        {5, -4, 7, 16, 3, DrawMode::Transparent, 255},
        {5, 30, 40, 16, 3, DrawMode::Intensity, 255},
        {5, 30, 41, 16, 3, DrawMode::Intensity, 128},
    };
    auto same = [](const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].sprite != b[i].sprite || a[i].x != b[i].x || a[i].y != b[i].y ||
                a[i].width != b[i].width || a[i].height != b[i].height || a[i].mode != b[i].mode ||
                a[i].intensity != b[i].intensity) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(FrameDrawList(video), expected));
    std::vector<std::uint32_t> drawn;
    ASSERT_TRUE(ReadFramePixels(video, drawn));
    PresentFrame(video);
    EXPECT_TRUE(FrameDrawList(video).empty());
    EXPECT_TRUE(same(PresentedDrawList(video), expected));
    EXPECT_EQ(PresentedPixels(video), drawn);
    EXPECT_EQ(drawn[2 * 320 + 1] & 0xFFFFFFu, 0x00FF00u);   // the opaque draw's corner
    EXPECT_EQ(drawn[4 * 320 + 16] & 0xFFFFFFu, 0x00FF00u);  // its far corner at the zoomed size
    EXPECT_EQ(drawn[4 * 320 + 17] & 0xFFFFFFu, 0x000000u);  // just past it
    EXPECT_EQ(drawn[5 * 320 + 16] & 0xFFFFFFu, 0x000000u);
    PresentFrame(video);  // nothing drawn: the same frame is shown again
    EXPECT_TRUE(same(PresentedDrawList(video), expected));
    DrawSpriteOpaque(video, 5, 9, 9);
    PresentFrame(video);
    EXPECT_EQ(PresentedDrawList(video).size(), 1u);
}

// Presenting again with nothing drawn (a repaint, an idle inactive frame) must show exactly the last
// frame: on GPU drivers the window's back buffer is undefined after a present, so the frame is kept.
TEST(VideoDisplay, PresentingAgainShowsTheKeptFrameInEveryMode) {
    VideoFixtureEnvironment();
    Video video;
    ASSERT_TRUE(InitVideo(video));
    const Size desktop = DesktopSize(video);
    struct Case {
        int mode;
        int width, height;
    };
    for (const Case c :
         {Case{ScreenWindowed, 320, 200}, Case{ScreenBorderless, desktop.width, desktop.height},
          Case{ScreenFullscreen, desktop.width, desktop.height}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(OpenScreen(video, c.mode, c.width, c.height, "Skirmora test"));
        SetFrameCap(video, false);
        RecordFrames(video, true);
        ASSERT_TRUE(CreateSprite(video, 1, c.width, c.height, false));
        ASSERT_TRUE(FillSpriteBox(video, 1, Rect{0, 0, c.width, c.height}, Colour{0, 0, 255, 255}));
        ASSERT_TRUE(FillSpriteBox(video, 1, Rect{c.width / 2, 0, c.width, c.height}, Colour{255, 0, 0, 255}));
        ASSERT_TRUE(CreateSprite(video, 2, 4, 4, false));
        ASSERT_TRUE(FillSpriteBox(video, 2, Rect{0, 0, 4, 4}, Colour{0, 255, 0, 255}));

        DrawSpriteOpaque(video, 1, 0, 0);
        PresentFrame(video);
        const std::vector<std::uint32_t> shown = PresentedPixels(video);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.width) * c.height);
        EXPECT_EQ(shown[0], 0xFF0000FFu);
        EXPECT_EQ(shown.back(), 0xFFFF0000u);
        for (int again = 0; again < 3; ++again) PresentFrame(video);
        EXPECT_EQ(PresentedPixels(video), shown);
        std::vector<std::uint32_t> frame;
        ASSERT_TRUE(ReadFramePixels(video, frame));
        EXPECT_EQ(frame, shown);
        // A grab after the present copies the kept frame.
        ASSERT_TRUE(GrabFrame(video, 3, Rect{c.width / 2 - 1, 0, 2, 1}));
        std::vector<std::uint32_t> grabbed;
        ASSERT_TRUE(ReadSpritePixels(video, 3, grabbed));
        EXPECT_EQ(grabbed, (std::vector<std::uint32_t>{0xFF0000FFu, 0xFFFF0000u}));

        // The next frame is drawn over the kept one.
        DrawSpriteOpaque(video, 2, 0, 0);
        PresentFrame(video);
        std::vector<std::uint32_t> expected = shown;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) expected[static_cast<std::size_t>(y) * c.width + x] = 0xFF00FF00u;
        }
        EXPECT_EQ(PresentedPixels(video), expected);
    }
    CloseScreen(video);
    // A reopened display starts from a black frame again.
    ASSERT_TRUE(OpenScreen(video, ScreenWindowed, 64, 48, "again"));
    SetFrameCap(video, false);
    RecordFrames(video, true);
    PresentFrame(video);
    PresentFrame(video);
    EXPECT_EQ(PresentedPixels(video), std::vector<std::uint32_t>(64 * 48, 0xFF000000u));
}

TEST_F(VideoFixture, DrawModesBlendAsTheirNamesSay) {
    // Left half alpha 255, right half alpha 0, all white; drawn over a blue background.
    Picture half = SolidPicture(4, 1, 0xFFFFFFFFu);
    half.pixels[2] = half.pixels[3] = 0x00FFFFFFu;
    ASSERT_TRUE(LoadPicture(1, SolidPicture(4, 4, 0xFF0000FFu), 0));
    ASSERT_TRUE(LoadPicture(2, half, SpriteAlpha));
    DrawSpriteOpaque(video, 1, 0, 0);
    DrawSpriteOpaque(video, 2, 0, 0);
    DrawSpriteTransparent(video, 2, 0, 1);
    DrawSpriteIntensity(video, 2, 0, 2, 128);
    std::vector<std::uint32_t> frame;
    ASSERT_TRUE(ReadFramePixels(video, frame));
    auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 320 + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(3, 0), 0xFFFFFFu);  // opaque ignores alpha
    EXPECT_EQ(at(0, 1), 0xFFFFFFu);
    EXPECT_EQ(at(3, 1), 0x0000FFu);  // transparent shows the background
    const std::uint32_t mixed = at(0, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 2);  // half white over blue
    EXPECT_NEAR(static_cast<int>(mixed & 255), 255, 1);
    EXPECT_EQ(at(3, 2), 0x0000FFu);
}

TEST_F(VideoFixture, FrameCapHoldsPresentsToSixtyPerSecond) {
    // The one timing-dependent check here: twelve capped presents cannot take less than 11 periods.
    SetFrameCap(video, true);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 12; ++i) PresentFrame(video);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 11.0 / 60.0 - 0.002);
}

}  // namespace
// OpenGL renderer names of Mesa's rasterisers in software, which give way to SDL's software renderer,
// against names of real graphics hardware.
TEST(SoftwareRasteriser, MesaSoftwareNamesAreKnown) {
    const std::pair<const char*, bool> names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : names) EXPECT_EQ(IsSoftwareRasteriser(name), software) << name;
}

// OpenGL known to run in software before its driver is loaded: Mesa told so, or an X server without direct
// rendering (as Xvfb); any way to the hardware (DRI3, DRI2, NVIDIA's GLX) or no X server read leaves it to
// the renderer's name.
TEST(SoftwareRasteriser, KnownWithoutOpenGlFromTheEnvironmentAndTheXServer) {
    struct Case {
        const char* libglAlwaysSoftware;
        bool x11, dri3, dri2, nvidiaGlx;
        bool software;
    };
    const Case cases[] = {
        {nullptr, true, false, false, false, true},    // Xvfb: GLX only
        {nullptr, true, true, false, false, false},    // Mesa on a DRI3 server
        {nullptr, true, false, true, false, false},    // DRI2 only
        {nullptr, true, false, false, true, false},    // NVIDIA's driver
        {nullptr, false, false, false, false, false},  // not X11, or the server not asked
        {"1", true, true, true, false, true},         {"TRUE", false, false, false, false, true},
        {"yes", true, true, false, false, true},      {"0", true, true, false, false, false},
        {"false", true, true, false, false, false},   {"", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenGlOnlyInSoftware(c.libglAlwaysSoftware, c.x11, c.dri3, c.dri2, c.nvidiaGlx), c.software)
            << (c.libglAlwaysSoftware ? c.libglAlwaysSoftware : "unset") << " x11 " << c.x11 << " dri3 "
            << c.dri3 << " dri2 " << c.dri2 << " nv " << c.nvidiaGlx;
    }
}

}  // namespace platform
