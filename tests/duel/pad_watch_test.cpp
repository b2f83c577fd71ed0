// Gamepads plugged in and unplugged while the program runs, through SDL's virtual joysticks and the device
// events SDL posts for them: found at once, and a round paused when a player's pad goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "duel/pad_watch.h"
#include "round_fixture.h"

namespace {

using duel::LeftSide;
using duel::RightSide;

constexpr int KeyC = 46, KeyRightCtrl = 157;
constexpr int ButtonB = 1;  // the default fire button, 2
constexpr int LeftStickY = 1;

class PadWatch : public duel_test::RoundFixture {
  protected:
    void TearDown() override {
        run_.reset();
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
    }
    platform::VirtualGamepad& Plug(std::size_t slot) {
        if (pads_.size() <= slot) pads_.resize(slot + 1);
        EXPECT_TRUE(platform::AttachVirtualGamepad(pads_[slot], true, 6, 15, 0));
        return pads_[slot];
    }
    void Unplug(std::size_t slot) { platform::DetachVirtualGamepad(pads_[slot]); }
    bool Drew(int sprite) {
        const auto& draws = platform::FrameDrawList(Video());
        return std::any_of(draws.begin(), draws.end(),
                           [sprite](const platform::DrawRecord& d) { return d.sprite == sprite; });
    }
    int State() { return Game().loop.screenState; }
    duel::PadWatch& Watch() { return Game().padWatch; }
    std::vector<platform::VirtualGamepad> pads_;
};

TEST_F(PadWatch, APadPluggedInIsFoundAtOnceInTheMenusAndInTheRound) {
    Game().loop.screenState = core::MainMenu;
    PlayFrame();
    ASSERT_EQ(Game().display.padCount, 0);
    Plug(0);
    PlayFrame();
    EXPECT_EQ(Game().display.padCount, 1);

    Begin();
    ASSERT_EQ(Game().display.padCount, 1);
    Left().y = Right().y = 500;
    platform::VirtualGamepad& right = Plug(1);
    ASSERT_TRUE(platform::SetVirtualAxis(right, LeftStickY, 1000));
    PlayFrame();  // found in this frame and read in it: the right plane moves at once
    EXPECT_EQ(Game().display.padCount, 2);
    EXPECT_EQ(Right().y, 514);
    EXPECT_EQ(State(), core::RoundPlaying);
}

TEST_F(PadWatch, AnUnpluggedPadPausesTheRoundWithAMessageUntilFireGoesOn) {
    Plug(0);
    Plug(1);
    Begin();
    ASSERT_EQ(Game().display.padCount, 2);
    PlayFrame();
    ASSERT_EQ(State(), core::RoundPlaying);

    // The right pad goes: the round pauses in that very frame, the message names the right pilot, and the
    // left pad keeps its number.
    Unplug(1);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPaused);
    EXPECT_EQ(Watch().lostSide, RightSide);
    EXPECT_FALSE(Watch().back);
    EXPECT_EQ(platform::SpriteText(Video(), duel::PadLostSprite), "RIGHT PILOT: THE GAMEPAD WAS UNPLUGGED");
    PlayFrame();
    EXPECT_TRUE(Drew(duel::PadLostSprite));
    EXPECT_TRUE(Drew(duel::PadLostHintSprite));
    EXPECT_EQ(Game().display.padCount, 1);
    EXPECT_EQ(platform::GamepadInstance(Game().platform.input, 0), pads_[0].instanceId);

    // Plugged back: the message offers to go on, and the pad's fire button resumes when let go, without
    // a shot from that press.
    platform::VirtualGamepad& back = Plug(1);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPaused);
    EXPECT_TRUE(Watch().back);
    EXPECT_EQ(Game().display.padCount, 2);
    EXPECT_EQ(platform::SpriteText(Video(), duel::PadLostSprite), "RIGHT PILOT: THE GAMEPAD IS BACK");
    Right().fireCooldown = 0;
    ASSERT_TRUE(platform::SetVirtualButton(back, ButtonB, true));
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPaused);
    ASSERT_TRUE(platform::SetVirtualButton(back, ButtonB, false));
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPlaying);
    EXPECT_EQ(Watch().lostSide, -1);
    PlayFrame();
    EXPECT_TRUE(Right().bullets.empty());
}

TEST_F(PadWatch, WithoutThePadTheSidesFireKeyGoesOnAndOnlyAPlayersPadPauses) {
    Plug(0);
    Begin();
    PlayFrame();
    Unplug(0);
    PlayFrame();
    ASSERT_EQ(State(), core::RoundPaused);
    ASSERT_EQ(Watch().lostSide, LeftSide);
    // The other side's fire key does nothing; the left's C goes on when let go.
    Hold(KeyRightCtrl, true);
    PlayFrame();
    Hold(KeyRightCtrl, false);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPaused);
    Hold(KeyC, true);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPaused);
    Hold(KeyC, false);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPlaying);

    // A pad unplugged from a side the computer flies, or outside a round, pauses nothing.
    Plug(0);
    PlayFrame();
    Game().sim.computer.kinds[LeftSide] = simulation::PilotKind::Cadet;
    Unplug(0);
    PlayFrame();
    EXPECT_EQ(State(), core::RoundPlaying);
    EXPECT_EQ(Watch().lostSide, -1);
}

// A hit gives the pad of the player hit a short rumble, while the setting is on.
TEST_F(PadWatch, AHitRumblesThePadOfThePlayerHit) {
    pads_.resize(2);
    ASSERT_TRUE(platform::AttachVirtualGamepad(pads_[0], true, 6, 15, 0, true));
    ASSERT_TRUE(platform::AttachVirtualGamepad(pads_[1], true, 6, 15, 0, true));
    for (const int rumble : {1, 0}) {
        SCOPED_TRACE(rumble);
        Game().preferences.rumble = rumble;
        Begin();
        ASSERT_EQ(Game().display.padCount, 2);
        const int before = (*pads_[0].rumbles)[0];
        const int hits = Right().roundHits;
        // A right shot just short of the left plane's middle.
        Right().bullets.push_back({Left().x + Layout().PlaneHeight / 2, Left().y + Layout().PlaneHeight / 2});
        for (int frame = 0; frame < 3; ++frame) PlayFrame();
        ASSERT_EQ(Right().roundHits, hits + 1);
        EXPECT_EQ((*pads_[0].rumbles)[0] - before, rumble);
        EXPECT_EQ((*pads_[1].rumbles)[0], 0);  // the shooter's pad stays still
    }
}

}  // namespace
