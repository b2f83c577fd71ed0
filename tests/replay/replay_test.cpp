// Every stored golden replay, played through the real program headless against its expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "replay.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> StoredReplays() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SKIRMORA_REPLAY_DIR, error)) {
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A stored replay's script and expectation, played through the real program headless, the rules under the
// sync test when `syncFramesBack` is above 0.
class GoldenReplay : public ::testing::TestWithParam<std::string> {
  protected:
    void Check(int syncFramesBack) {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        const std::string base = std::string(SKIRMORA_REPLAY_DIR) + "/" + GetParam();
        std::string text;
        std::string error;
        replay::Script script;
        ASSERT_TRUE(replay::ReadTextFile(base + ".replay", text));
        ASSERT_TRUE(replay::ParseScript(text, script, error)) << error;
        replay::Expectation expectation;
        ASSERT_TRUE(replay::ReadGzipFile(base + ".expect.gz", text))
            << "no expectation; make bless-replays writes it";
        ASSERT_TRUE(expectation.Parse(text, error)) << error;
        std::string report;
        EXPECT_TRUE(replay::CheckReplay(script, expectation, report, syncFramesBack))
            << GetParam() << ": " << report
            << "(after an intended change of the game, `make bless-replays` stores what it does now)";
    }
};

TEST_P(GoldenReplay, PlaysAsRecorded) {
    Check(0);
}

// The same replays with every frame of play also stepped again from 1 to 8 frames back: the states the
// rollbacks reach are those of the first steps, and the sounds and effects of a frame stepped again are
// not played or shown twice, so every frame's summary stays as stored.
TEST_P(GoldenReplay, PlaysAsRecordedUnderTheSyncTest) {
    Check(8);
}

INSTANTIATE_TEST_SUITE_P(Stored, GoldenReplay, ::testing::ValuesIn(StoredReplays()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The file formats keep every frame's input and summary exactly.
TEST(ReplayFiles, ScriptAndExpectationSurviveTheirTextForm) {
    replay::Script script;
    script.preferences = "Language = en_GB\r\nGameScreen = 1\r\n";
    script.padsAtStart[1].attached = true;
    script.random = {3, 0, 2};
    script.frames.resize(5);
    for (auto& frame : script.frames) frame.pads[1].attached = true;
    script.frames[1].keys[46] = 1;
    script.frames[2].keys[46] = 1;
    script.frames[2].clockStepMs = 17;
    script.frames[3].pads[1].axes[1] = -1000;
    script.frames[3].pads[1].buttons[2] = true;
    script.frames[4].pads[1] = replay::PadState{};
    script.frames[4].pads[0].attached = true;
    replay::Script read;
    std::string error;
    ASSERT_TRUE(replay::ParseScript(replay::FormatScript(script), read, error)) << error;
    EXPECT_EQ(read.preferences, script.preferences);
    EXPECT_EQ(read.random, script.random);
    EXPECT_EQ(read.padsAtStart, script.padsAtStart);
    EXPECT_TRUE(read.frames == script.frames);

    // Steady motion is predicted, a jump, a new value and a value gone are stored.
    const std::vector<replay::Summary> frames{
        {{"state", "0"}, {"left.at", "34,159"}, {"hud", "00001 | 00:59"}},
        {{"state", "0"}, {"left.at", "34,152"}, {"hud", "00001 | 00:59"}},
        {{"state", "0"}, {"left.at", "34,145"}, {"hud", "00001 | 00:58"}},
        {{"state", "0"}, {"left.at", "34,138"}, {"hud", "00001 | 00:58"}, {"bullets", "-3,7"}},
        {{"state", "2"}, {"left.at", "34,131"}},
        {{"state", "2"}, {"left.at", "34,131"}},
    };
    replay::Expectation expectation;
    for (const replay::Summary& frame : frames) expectation.Add(frame);
    replay::Expectation back;
    ASSERT_TRUE(back.Parse(expectation.Text(), error)) << error;
    ASSERT_EQ(back.Frames(), frames.size());
    replay::Expectation::Reader reader(back);
    for (const replay::Summary& frame : frames) {
        replay::Summary read_frame;
        ASSERT_TRUE(reader.Next(read_frame, error)) << error;
        EXPECT_EQ(read_frame, frame);
    }
    EXPECT_EQ(expectation.Text().find("34,145"), std::string::npos) << expectation.Text();
}

}  // namespace
