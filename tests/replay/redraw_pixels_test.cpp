// Every frame of the stored golden replays (up to a few minutes of each), drawn as the game draws it (only
// what changed, opaque pictures in the window's format) and drawn whole as a reference, has the same
// pixels; at two display sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"
#include "replay.h"

namespace {

namespace fs = std::filesystem;

// Frames played of each replay, from its start: its menus, its first round and more. Every frame is drawn
// twice, whole and in part, and rasterised, so under the sanitizers fewer are played.
constexpr std::size_t MostFrames = harness::UnderAddressSanitizer() ? 2500 : 6000;

std::vector<std::string> StoredReplays() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SKIRMORA_REPLAY_DIR, error)) {
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The replay in a window of the resolution list's entry `resolution`.
std::string AtResolution(std::string preferences, int resolution) {
    preferences = std::regex_replace(preferences, std::regex("(^|\n)Resolution *=[^\r\n]*\r?\n?"), "$1");
    preferences = std::regex_replace(preferences, std::regex("(^|\n)GameScreen *=[^\r\n]*\r?\n?"), "$1");
    return preferences + "GameScreen = 1\r\nResolution = " + std::to_string(resolution) + "\r\n";
}

// A hash of the pixels in four independent lanes (FNV-1a steps), so it keeps up with the frames.
std::uint64_t HashPixels(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t lanes[4] = {1469598103934665603ull, 2, 3, 4};
    const std::size_t whole = pixels.size() / 4 * 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) lanes[k] = (lanes[k] ^ pixels[i + k]) * 1099511628211ull;
    }
    for (std::size_t i = whole; i < pixels.size(); ++i) lanes[0] = (lanes[0] ^ pixels[i]) * 1099511628211ull;
    return lanes[0] ^ (lanes[1] * 3) ^ (lanes[2] * 5) ^ (lanes[3] * 7);
}

struct Played {
    std::vector<std::uint64_t> frames;  // a hash of each presented frame's pixels
    platform::Size size;
    int redrawnInPart = 0;
};

// Plays the script with every frame rasterised and its presented pixels hashed.
bool Play(const replay::Script& script, bool reference, Played& played) {
    harness::ProgramFolder folder;
    replay::Session session(folder);
    platform::Video& video = session.Game().platform.video;
    platform::UseReferenceDrawing(video, reference);
    if (!session.Start(script)) return false;
    platform::SkipRasterising(video, false);
    platform::RecordFrames(video, true, true);
    played.size = platform::ScreenSize(video);
    for (const replay::FrameInput& input : script.frames) {
        const int skipped = platform::FramesSkipped(video);
        if (!session.Frame(input)) break;
        // A frame found unchanged was not drawn: the window shows the last one's pixels.
        const bool same = platform::FramesSkipped(video) != skipped && !played.frames.empty();
        played.frames.push_back(same ? played.frames.back() : HashPixels(platform::PresentedPixels(video)));
    }
    played.redrawnInPart = platform::FramesRedrawnInPart(video);
    return true;
}

struct Case {
    std::string replay;
    int resolution;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.replay << " at resolution " << c.resolution;
}

class RedrawPixels : public ::testing::TestWithParam<Case> {};

TEST_P(RedrawPixels, EveryFrameAsDrawnWhole) {
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
    std::string text;
    std::string error;
    replay::Script script;
    ASSERT_TRUE(
        replay::ReadTextFile(std::string(SKIRMORA_REPLAY_DIR) + "/" + GetParam().replay + ".replay", text));
    ASSERT_TRUE(replay::ParseScript(text, script, error)) << error;
    script.preferences = AtResolution(script.preferences, GetParam().resolution);
    if (script.frames.size() > MostFrames) script.frames.resize(MostFrames);
    Played drawn, whole;
    ASSERT_TRUE(Play(script, false, drawn));
    ASSERT_TRUE(Play(script, true, whole));
    ASSERT_EQ(drawn.size.width, whole.size.width);
    ASSERT_EQ(drawn.size.height, whole.size.height);
    EXPECT_EQ(whole.redrawnInPart, 0);
    // Most frames of a session change a little: the test is worth something only when they were drawn so.
    EXPECT_GT(drawn.redrawnInPart, static_cast<int>(drawn.frames.size() / 4))
        << "of " << drawn.frames.size() << " frames";
    ASSERT_EQ(drawn.frames.size(), whole.frames.size());
    for (std::size_t i = 0; i < drawn.frames.size(); ++i) {
        ASSERT_EQ(drawn.frames[i], whole.frames[i])
            << "frame " << i + 1 << " of " << drawn.frames.size() << " at " << drawn.size.width << " x "
            << drawn.size.height;
    }
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // 1024 x 576, and 1366 x 768, whose sizes divide unevenly.
    for (const std::string& name : StoredReplays()) {
        for (int resolution : {0, 2}) cases.push_back(Case{name, resolution});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stored, RedrawPixels, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return param.param.replay + "_" + std::to_string(param.param.resolution);
                         });

}  // namespace
