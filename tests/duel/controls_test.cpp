// The players' controls on the real program: plane steps, firing and its cooldown, the in-round keys and
// the gamepads through SDL's virtual devices.
#include <gtest/gtest.h>

#include <vector>

#include "core/round_flow.h"
#include "round_fixture.h"

namespace {

using duel::LeftSide;
using duel::RightSide;

constexpr int KeyW = 17, KeyS = 31, KeyUp = 200, KeyDown = 208, KeyC = 46, KeyRightCtrl = 157;

class Controls : public duel_test::RoundFixture {};

TEST_F(Controls, StepsAtFullHdFollowTheFourteenPixelLadder) {
    Begin();
    ASSERT_EQ(Left().speed, 13.5);
    for (int side : {LeftSide, RightSide}) {
        duel::Player& plane = side == LeftSide ? Left() : Right();
        ASSERT_EQ(plane.y, 128);
        simulation::MovePlaneUp(
            plane, Game().geometry);  // 114.5 is above the playfield: no move, no stop at 128 either
        EXPECT_EQ(plane.y, 128);
        std::vector<int> ladder{plane.y};
        for (int step = 0; step < 100; ++step) {
            simulation::MovePlaneDown(plane, Game().geometry);
            if (plane.y == ladder.back()) break;
            ladder.push_back(plane.y);
        }
        ASSERT_EQ(ladder.size(), 59u);  // 128, 142 (141.5 to even), 156, ... 940
        for (std::size_t i = 0; i < ladder.size(); ++i) EXPECT_EQ(ladder[i], 128 + 14 * static_cast<int>(i));
        EXPECT_EQ(plane.y, 940);  // 953.5 is not below 1080 - 128
        plane.y = 142;
        simulation::MovePlaneUp(plane, Game().geometry);  // 128.5 rounds to the even 128
        EXPECT_EQ(plane.y, 128);
        plane.y = 939;  // 952.5 is not below 952: refused, not stopped short
        simulation::MovePlaneDown(plane, Game().geometry);
        EXPECT_EQ(plane.y, 939);
    }
}

TEST_F(Controls, KeysActOnlyWhileTheRoundIsPlaying) {
    Begin();
    Left().fireCooldown = 0;
    Right().fireCooldown = 0;
    Left().y = Right().y = 500;
    struct Case {
        int state;
        int running;
        bool acts;
    };
    for (Case c : {Case{core::BriefingScreen, 1, false}, Case{core::RoundPaused, 1, false},
                   Case{core::RoundQuitConfirm, 1, false}, Case{core::DebriefingScreen, 0, false},
                   Case{core::RoundPlaying, 0, false}, Case{core::RoundPlaying, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " running " << c.running);
        Game().loop.screenState = c.state;
        Game().sim.clock.roundRunning = c.running;
        for (int key : {KeyS, KeyUp, KeyC, KeyRightCtrl}) Hold(key, true);
        platform::ExamineKeyboard(Game().platform.input);
        const std::uint64_t plays = Plays();
        core::UpdateRound(Game());
        EXPECT_EQ(Left().y, c.acts ? 514 : 500);   // S: left down
        EXPECT_EQ(Right().y, c.acts ? 486 : 500);  // Up arrow: right up
        EXPECT_EQ(Left().bullets.size(), c.acts ? 1u : 0u);
        EXPECT_EQ(Right().bullets.size(), c.acts ? 1u : 0u);
        EXPECT_EQ(Plays() - plays, c.acts ? 2u : 0u);  // the two shot sounds
    }
    // The bullet's top edge lies on the plane's middle line, at the spawn point.
    EXPECT_EQ(Left().bullets[0].x, Left().bulletSpawnX);
    EXPECT_EQ(Left().bullets[0].y, 514 + 64);
    EXPECT_EQ(Right().bullets[0].x, Right().bulletSpawnX);
    EXPECT_EQ(Right().bullets[0].y, 486 + 64);
    EXPECT_EQ(Left().fireCooldown, 10);

    // W with S moves up, then down; Down arrow moves the right plane down.
    for (int key : {KeyS, KeyUp, KeyC, KeyRightCtrl}) Hold(key, false);
    Left().y = 142;
    for (int key : {KeyW, KeyS, KeyDown}) Hold(key, true);
    platform::ExamineKeyboard(Game().platform.input);
    core::UpdateRound(Game());
    EXPECT_EQ(Left().y, 142);  // 128, then 141.5 to 142
    EXPECT_EQ(Right().y, 500);
}

TEST_F(Controls, HeldFireShootsInTheTenthFrameThenSixTimesASecond) {
    Game().preferences.soundFx = 0;  // silent shots are otherwise the same
    Begin();
    Hold(KeyC, true);
    std::vector<int> shotFrames;
    const std::uint64_t plays = Plays();
    for (int frame = 1; frame <= 60; ++frame) {
        PlayFrame();
        const auto& bullets = Left().bullets;
        if (!bullets.empty() && bullets.back().x == Left().bulletSpawnX) shotFrames.push_back(frame);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(Plays(), plays);
}

// A virtual game controller (or several), found when the round starts.
class PadControls : public Controls {
  protected:
    void TearDown() override {
        run_.reset();
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
    }
    void Attach(int count) {
        pads_.resize(static_cast<std::size_t>(count));
        for (platform::VirtualGamepad& pad : pads_)
            ASSERT_TRUE(platform::AttachVirtualGamepad(pad, true, 6, 15, 0));
    }
    std::vector<platform::VirtualGamepad> pads_;
};

// Controller buttons in SDL's order: A 0, B 1; the direction pad's up 11 and down 12. Left stick Y is axis
// 1, right stick Y axis 3.
constexpr int ButtonA = 0, ButtonB = 1, PadUp = 11, PadDown = 12;

TEST_F(PadControls, TheChosenStickMovesEveryFrameAndTheFireButtonShoots) {
    Attach(1);
    struct Case {
        int stick;
        int axis;  // -1: the direction pad's buttons
    };
    for (Case c : {Case{0, 1}, Case{1, 3}, Case{2, -1}}) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick);
        Game().preferences.padLeft = c.stick;
        Begin();
        ASSERT_EQ(Game().display.padCount, 1);
        auto push = [&](int direction) {
            if (c.axis >= 0) {
                platform::SetVirtualAxis(pads_[0], c.axis, direction * 1000);
            } else {
                platform::SetVirtualButton(pads_[0], PadUp, direction < 0);
                platform::SetVirtualButton(pads_[0], PadDown, direction > 0);
            }
        };
        push(1);
        for (int frame = 0; frame < 3; ++frame) PlayFrame();
        EXPECT_EQ(Left().y, 128 + 3 * 14);  // no repeat delay in a round
        EXPECT_EQ(Right().y, 128);
        push(-1);
        PlayFrame();
        EXPECT_EQ(Left().y, 156);
        push(0);
        PlayFrame();
        EXPECT_EQ(Left().y, 156);
    }
    // Button 2 (B) fires; button 1 (A) is the Enter button and does not.
    Left().fireCooldown = 0;
    platform::SetVirtualButton(pads_[0], ButtonB, true);
    PlayFrame();
    EXPECT_EQ(Left().bullets.size(), 1u);
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
}

TEST_F(PadControls, TheEnterButtonPausesOncePerPress) {
    Attach(1);
    Begin();
    platform::SetVirtualButton(pads_[0], ButtonA, true);
    PlayFrame();
    ASSERT_EQ(Game().loop.screenState, core::RoundPaused);
    EXPECT_EQ(Round().pauseStartTime, Now());
    EXPECT_EQ(Game().display.layout.PauseSlots[0].sprite, 119);  // RESUME highlighted
    // Resumed while the button is still held: the used press does not pause again.
    core::ResumeRound(Game(), false);
    for (int frame = 0; frame < 5; ++frame) PlayFrame();
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
    platform::SetVirtualButton(pads_[0], ButtonA, false);
    PlayFrame();
    platform::SetVirtualButton(pads_[0], ButtonA, true);
    PlayFrame();
    EXPECT_EQ(Game().loop.screenState, core::RoundPaused);
    // Fire held in the pause does nothing.
    Left().fireCooldown = 0;
    platform::SetVirtualButton(pads_[0], ButtonB, true);
    PlayFrame();
    EXPECT_TRUE(Left().bullets.empty());
}

TEST_F(PadControls, WhichPadsAreReadDependsOnHowManyWereFound) {
    struct Case {
        int pads;
        int gamepadLeft;
        bool leftMoves;
        bool rightMoves;
    };
    // Two pads: both; one or three: only the left; a left pad number that was not found: neither.
    for (Case c : {Case{1, 0, true, false}, Case{2, 0, true, true}, Case{3, 0, true, false},
                   Case{2, 5, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.pads << " pads, left pad " << c.gamepadLeft);
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
        Attach(c.pads);
        Game().preferences.gamepadLeft = c.gamepadLeft;
        Game().preferences.gamepadRight = 1;
        Begin();
        ASSERT_EQ(Game().display.padCount, c.pads);
        for (platform::VirtualGamepad& pad : pads_) platform::SetVirtualAxis(pad, 1, 1000);
        Hold(KeyS, true);  // the keyboard works alongside, one step more
        PlayFrame();
        Hold(KeyS, false);
        EXPECT_EQ(Left().y, c.leftMoves ? 156 : 142);
        EXPECT_EQ(Right().y, c.rightMoves ? 142 : 128);
    }
}

}  // namespace
