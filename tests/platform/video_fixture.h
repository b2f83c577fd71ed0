// Shared set-up of the video tests: a 320 x 200 window under SDL's dummy driver, PNG pictures, temp folders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "platform/video.h"

namespace platform {

// Runs headless also when the test program is started by hand.
inline void VideoFixtureEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
}

inline Picture SolidPicture(int width, int height, std::uint32_t argb) {
    return Picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb)};
}

// A fresh folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirmora-video-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class VideoFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        VideoFixtureEnvironment();
        ASSERT_TRUE(InitVideo(video));
        ASSERT_TRUE(OpenScreen(video, ScreenWindowed, 320, 200, "Skirmora test"));
        SetFrameCap(video, false);
    }

    bool LoadPicture(int id, const Picture& picture, unsigned options) {
        const std::vector<std::uint8_t> png = EncodePng(picture);
        return !png.empty() && LoadSprite(video, id, png.data(), png.size(), options);
    }

    std::vector<std::uint32_t> SpritePixels(int id) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(ReadSpritePixels(video, id, pixels));
        return pixels;
    }

    Video video;
};

}  // namespace platform
