// Frames pushed to a real X window as their changed rectangles: what the X server shows is the frame drawn,
// also where a sprite moved away. Runs under a private Xvfb (skipped without one), through SDL's X11 driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "platform/video.h"
#include "video_fixture.h"

namespace platform {
namespace {

constexpr int Width = 320;
constexpr int Height = 200;

// An Xvfb of the window's size on a free display, stopped at the end.
class PrivateXServer {
  public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string size = std::to_string(Width);
        size += 'x';
        size += std::to_string(Height);
        size += "x24";
        const std::string fd = std::to_string(fds[1]);  // made before the fork: the child only execs
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // It tries display numbers in turn and says so for each one taken.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char text[16] = {};
        const ssize_t got = pid_ > 0 ? read(fds[0], text, sizeof(text) - 1) : 0;
        close(fds[0]);
        char* end = text;
        const long number = got > 0 ? std::strtol(text, &end, 10) : -1;
        if (end != text && number >= 0) display_ = std::to_string(number).insert(0, 1, ':');
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }
    // Two servers starting at once can both be given one number: the one that then loses its lock on it
    // ends at once, after it has said the number.
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The X server's screen as 0xAARRGGBB pixels, through ImageMagick's import (another client, so it sees
// only what reached the server).
bool ScreenOfServer(const std::string& display, const std::filesystem::path& file, Picture& picture) {
    const std::string command =
        "import -display " + display + " -window root png:" + file.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    const std::vector<std::uint8_t> png = ReadFile(file);
    return !png.empty() && DecodePng(png.data(), png.size(), picture);
}

bool LoadPicture(Video& video, int id, const Picture& picture, unsigned options) {
    const std::vector<std::uint8_t> png = EncodePng(picture);
    return !png.empty() && LoadSprite(video, id, png.data(), png.size(), options);
}

// Another window mapped over part of the game's and taken away again: the X server keeps nothing of what it
// covered, so the game must push those pixels once more.
void CoverAndUncover(const std::string& display) {
    // ImageMagick's display shows a white picture as a window of its own for a moment.
    const std::string command =
        "timeout 1.5 display -display " + display + " -size 120x90 -geometry +40+30 xc:white >/dev/null 2>&1";
    ASSERT_NE(std::system(command.c_str()), -1);
}

// Draws 12 frames of a box moving over a detailed picture and a soft box moving across it into a drawing
// area of `width` x `height`, at (areaX, areaY) of the server's screen, and compares what the server shows
// with the frame drawn; outside the area it shows black. With `cover`, another window comes and goes over
// it before the last frames.
void PushFramesAndCompare(int mode, int width, int height, int areaX, int areaY, bool cover = false) {
    if (std::system("command -v Xvfb >/dev/null && command -v import >/dev/null && command -v display "
                    ">/dev/null") != 0) {
        GTEST_SKIP() << "needs Xvfb and ImageMagick's import and display";
    }
    std::unique_ptr<PrivateXServer> server;
    Video video;
    // A server that has just said its number may still refuse the first connection on a loaded machine:
    // SDL is let try again for a few seconds, and a server that ended meanwhile is replaced.
    bool started = false;
    for (int serverAttempt = 0; serverAttempt < 3 && !started; ++serverAttempt) {
        server = std::make_unique<PrivateXServer>();
        ASSERT_FALSE(server->Display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        for (int attempt = 0; attempt < 50 && !started && server->Running(); ++attempt) {
            started = InitVideo(video);
            if (!started) {
                QuitVideo(video);
                usleep(100000);
            }
        }
    }
    ASSERT_TRUE(started) << "SDL's X11 driver did not reach the private X server " << server->Display();
    TempFolder folder;
    ASSERT_TRUE(OpenScreen(video, mode, width, height, "Skirmora push test",
                           mode == ScreenFullscreen ? Width : 0, mode == ScreenFullscreen ? Height : 0));
    if (mode != ScreenFullscreen) ShowAndActivateWindow(video);
    SetFrameCap(video, false);
    // A picture with detail everywhere, an opaque box, and a box with soft alpha that moves across it.
    Picture background{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            background.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 7) & 255) << 16 |
                                        static_cast<std::uint32_t>((y * 5) & 255) << 8 |
                                        static_cast<std::uint32_t>((x + y) & 255));
        }
    }
    ASSERT_TRUE(LoadPicture(video, 1, background, 0));
    ASSERT_TRUE(LoadPicture(video, 2, SolidPicture(24, 16, 0xFFE02020u), 0));
    ASSERT_TRUE(LoadPicture(video, 3, SolidPicture(30, 30, 0x8020E020u), SpriteAlpha));
    RecordFrames(video, true);  // keeps each presented frame's pixels, as drawn
    const int partBefore = FramesRedrawnInPart(video);
    for (int frame = 0; frame < 12; ++frame) {
        if (cover && frame == 9) CoverAndUncover(server->Display());
        DrawSpriteOpaque(video, 1, 0, 0);
        DrawSpriteOpaque(video, 2, 20 + frame * 9, 40);
        DrawSpriteIntensity(video, 3, 200 - frame * 11, 100 + frame * 3, 200);
        PresentFrame(video);
    }
    EXPECT_GT(FramesRedrawnInPart(video) - partBefore, 8) << "the frames were not pushed in part";
    Picture shown;
    ASSERT_TRUE(ScreenOfServer(server->Display(), folder.path() / "screen.png", shown));
    ASSERT_EQ(shown.width, Width);
    ASSERT_EQ(shown.height, Height);
    const std::vector<std::uint32_t>& drawn = PresentedPixels(video);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int differing = 0;
    int barsLit = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t seen = shown.pixels[static_cast<std::size_t>(y * Width + x)] & 0xFFFFFFu;
            const int ax = x - areaX, ay = y - areaY;
            if (ax < 0 || ay < 0 || ax >= width || ay >= height) {
                barsLit += seen != 0;
            } else if ((drawn[static_cast<std::size_t>(ay * width + ax)] & 0xFFFFFFu) != seen) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels the X server shows otherwise than the frame drawn";
    EXPECT_EQ(barsLit, 0) << "pixels of the bars around the drawing area that are not black";
    QuitVideo(video);
}

TEST(WindowPush, TheXServerShowsEachFrameAlsoWhereOnlyItsChangesWerePushed) {
    PushFramesAndCompare(ScreenWindowed, Width, Height, 0, 0);
}

// Full screen on a screen of another shape: the 16:9 area centred with black bars, its changed rectangles
// pushed at the area's place.
TEST(WindowPush, ALetterboxedFullScreenIsPushedAtTheAreasPlace) {
    PushFramesAndCompare(ScreenFullscreen, Width, Width * 9 / 16, 0, (Height - Width * 9 / 16) / 2);
}

// Full screen reads no window events for the game, yet what another window uncovers is pushed again.
TEST(WindowPush, WhatAnotherWindowUncoversInFullScreenIsPushedAgain) {
    PushFramesAndCompare(ScreenFullscreen, Width, Width * 9 / 16, 0, (Height - Width * 9 / 16) / 2, true);
}

}  // namespace
}  // namespace platform
