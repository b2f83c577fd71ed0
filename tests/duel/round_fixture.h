// A round of the real program at 1920 × 1080, started as Enter in the briefing starts it, with frames
// that end in the round controls as the input step runs them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/round.h"
#include "duel/round_world.h"
#include "harness.h"

namespace duel_test {

class RoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(
            folder_.Program(),
            "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\n" + ExtraPreferences());
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Layout().ScreenWidth, 1920);
        ASSERT_EQ(Layout().ScreenHeight, 1080);
    }

    // Preference lines a test adds, each ending in CR LF.
    virtual std::string ExtraPreferences() const { return {}; }

    core::Game& Game() { return run_->Game(); }
    duel::RoundState& Round() { return Game().round; }
    duel::Player& Left() { return Game().sim.world.left; }
    duel::Player& Right() { return Game().sim.world.right; }
    platform::Video& Video() { return Game().platform.video; }
    const presentation::LayoutMetrics& Layout() { return Game().display.layout; }
    std::int64_t Now() { return platform::Milliseconds(Game().platform.system); }
    // Every sound started so far counts one play.
    std::uint64_t Plays() { return Game().platform.audio.nextPlay; }

    // Enter in the briefing of round r of a match with rounds of `duration` milliseconds.
    void Begin(std::int64_t duration = 60000, int r = 1) {
        Round().roundDuration = duration;
        Round().roundNumber = r;
        Game().loop.screenState = core::BriefingScreen;
        core::StartRound(Game());
    }

    // One frame 16 ms after the last; its input step reads the round controls.
    void PlayFrame() { ASSERT_TRUE(run_->Frame()); }
    // One frame at the given clock reading.
    void FrameAt(std::int64_t ms) {
        Game().platform.system.scriptedMs = ms;
        ASSERT_TRUE(core::RunFrame(Game()));
    }

    // The frames a briefing, debriefing or match result ignores presses for after it opened.
    void WaitOutLockout() { run_->Frames(core::ScreenLockoutFrames); }

    void Hold(int key, bool held) { platform::SetScriptedKey(Game().platform.input, key, held); }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

}  // namespace duel_test
