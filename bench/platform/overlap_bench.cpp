// Speed of the pixel-exact overlap test at 3840 x 2160, of presenting an empty frame (dummy driver)
// and of resizing a screen picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/png_codec.h"
#include "platform/video.h"

namespace {

using namespace platform;

constexpr int Width = 3840, Height = 2160;
constexpr int ArenaUnit = Width / 15;                            // 256: the plane height
constexpr int BulletHeight = ArenaUnit / 8 - ArenaUnit / 8 / 4;  // 24
constexpr int PlaneSprite = 5, BulletSprite = 45;
constexpr int FrameWidth = 315, FrameHeight = 211, Frames = 14;  // plane 4's sheet

// A sheet of 14 plane-like frames (a solid ellipse with a cut-out cockpit) and a bullet (a solid
// capsule), with soft alpha at their edges as drawn art has.
Picture PlaneSheet() {
    Picture p{FrameWidth * Frames, FrameHeight,
              std::vector<std::uint32_t>(std::size_t{FrameWidth} * Frames * FrameHeight)};
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth * Frames; ++x) {
            const double u = (x % FrameWidth - FrameWidth / 2.0) / (FrameWidth / 2.0);
            const double v = (y - FrameHeight / 2.0) / (FrameHeight / 2.2);
            const double r = u * u + v * v;
            const bool cockpit = (u - 0.3) * (u - 0.3) + v * v * 4 < 0.02;
            const std::uint32_t alpha = r < 0.9 && !cockpit ? 255u : r < 1.0 ? 128u : 0u;
            p.pixels[std::size_t{static_cast<std::size_t>(y)} * p.width + x] = (alpha << 24) | 0x808080u;
        }
    }
    return p;
}

Picture Bullet() {
    Picture p{64, 16, std::vector<std::uint32_t>(64 * 16)};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = y >= 3 && y < 13 && x >= 2 && x < 62;
            p.pixels[static_cast<std::size_t>(y) * 64 + x] = (inside ? 0xFF000000u : 0x00000000u) | 0xFFFF00u;
        }
    }
    return p;
}

// A display of 3840 x 2160 with the plane sheet and the bullet loaded and zoomed as the game does.
struct Scene {
    Video video;
    bool ready = false;

    Scene() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!InitVideo(video) || !OpenScreen(video, ScreenWindowed, Width, Height, "bench")) return;
        SetFrameCap(video, false);
        const auto sheet = EncodePng(PlaneSheet());
        const auto bullet = EncodePng(Bullet());
        if (!LoadSprite(video, PlaneSprite, sheet.data(), sheet.size(), SpriteAlpha | SpriteMask) ||
            !LoadSprite(video, BulletSprite, bullet.data(), bullet.size(), SpriteAlpha | SpriteMask)) {
            return;
        }
        ClipSprite(video, PlaneSprite, Rect{0, 0, FrameWidth, FrameHeight});
        ZoomSprite(video, PlaneSprite, ArenaUnit * FrameWidth / FrameHeight, ArenaUnit);
        ZoomSprite(video, BulletSprite, BulletHeight * 64 / 16, BulletHeight);
        ready = true;
    }
};

void OverlapMiss(benchmark::State& state) {
    Scene scene;
    if (!scene.ready) return state.SkipWithError("no display");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            PixelCollision(scene.video, BulletSprite, 3000, 1000, PlaneSprite, 128, 256));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OverlapMiss);

// Bullet and plane whose drawn boxes meet, in three places: a hit in the body; a near miss by the
// plane's rounded top-left edge, where the solid boxes meet but the shapes do not (every row of the
// overlap is scanned); and a bullet in the plane's transparent margin (the solid boxes do not meet).
void OverlapFullTest(benchmark::State& state) {
    Scene scene;
    if (!scene.ready) return state.SkipWithError("no display");
    const int planeX = 128, planeY = 256;
    const int planeW = SpriteWidth(scene.video, PlaneSprite);
    struct Placement {
        int x, y;
    };
    const Placement places[] = {
        {planeX + planeW / 2 - 48, planeY + 116}, {planeX + 5, planeY + 5}, {planeX - 40, planeY - 10}};
    const Placement at = places[state.range(0)];
    bool hit = false;
    for (auto _ : state) {
        hit = PixelCollision(scene.video, BulletSprite, at.x, at.y, PlaneSprite, planeX, planeY);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit ? "hit" : "miss");
}
BENCHMARK(OverlapFullTest)->Arg(0)->Arg(1)->Arg(2);

// The first test of a new animation frame builds that frame's mask at the drawn size (once per frame).
void BuildFrameMask(benchmark::State& state) {
    Scene scene;
    if (!scene.ready) return state.SkipWithError("no display");
    int step = 0;
    for (auto _ : state) {
        // Cycling through more sizes than a sprite keeps masks for, so that each test builds one.
        const int size = ArenaUnit - 50 + step++ % 100;
        ZoomSprite(scene.video, PlaneSprite, size * FrameWidth / FrameHeight, size);
        benchmark::DoNotOptimize(PixelCollision(scene.video, PlaneSprite, 0, 0, PlaneSprite, 10, 10));
    }
}
BENCHMARK(BuildFrameMask)->Unit(benchmark::kMicrosecond);

void PresentEmptyFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.ready) return state.SkipWithError("no display");
    for (auto _ : state) PresentFrame(scene.video);
}
BENCHMARK(PresentEmptyFrame)->Unit(benchmark::kMicrosecond);

// The title picture made to the display's width at load time: 1920 x 1080 up to 3840 x 2160.
void ResizeTitlePicture(benchmark::State& state) {
    Picture title{1920, 1080, std::vector<std::uint32_t>(std::size_t{1920} * 1080, 0xFF336699u)};
    for (std::size_t i = 0; i < title.pixels.size(); i += 7) title.pixels[i] = 0xFFFFFFFFu;
    for (auto _ : state) benchmark::DoNotOptimize(ResizePicture(title, Width, Height).pixels.data());
}
BENCHMARK(ResizeTitlePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
