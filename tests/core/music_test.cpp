// Music tracks and effects on the real mixer: which track is on `MusicChannel`, fades and effect volumes.
#include <gtest/gtest.h>

#include "harness.h"
#include "presentation/music.h"

namespace {

// Each test starts the real program with a music volume of 70 and the menu track already playing.
// Tests then call the presentation functions directly, passing in the game's own audio, music
// state and preferences, and read the result back from the mixer channels. No test runs a frame in
// between, so every effect checked must be complete when the call returns.
class Music : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so `Game()` is never
    // reached with `run_` still null.
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nMusicVolume = 70\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
    }
    core::Game& Game() { return run_->Game(); }
    platform::Audio& Audio() { return Game().platform.audio; }

    // Declared before `run_` so that it is destroyed after it: the run is built on this folder.
    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

TEST_F(Music, TheMenuTrackStartsLoopedAtTheMusicVolume) {
    const platform::Channel channel = Game().music.musicChannel;
    EXPECT_TRUE(platform::IsSoundOnChannel(Audio(), channel, presentation::MenuMusic));
    EXPECT_EQ(platform::ChannelVolume(Audio(), channel), 70);
}

TEST_F(Music, FadeOutStopsOnlyTheTrackOnTheMusicChannel) {
    // A copy, so the checks after the fade still look at the menu track's channel whatever
    // `musicChannel` holds by then.
    const platform::Channel menu = Game().music.musicChannel;
    presentation::FadeOutAndStop(Game().platform.audio, Game().music, Game().preferences.musicVolume,
                                 presentation::RoundMusic);  // not playing there: nothing happens
    EXPECT_EQ(platform::GetChannelStatus(Audio(), menu), platform::ChannelStatus::Playing);
    presentation::FadeOutAndStop(Game().platform.audio, Game().music, Game().preferences.musicVolume,
                                 presentation::MenuMusic);
    EXPECT_EQ(platform::GetChannelStatus(Audio(), menu), platform::ChannelStatus::Stopped);
    EXPECT_EQ(platform::ChannelVolume(Audio(), menu), 0);
    presentation::PlayMusic(Game().platform.audio, Game().music, Game().preferences.musicVolume,
                            presentation::RoundMusic);
    // `musicChannel` is read afresh, as the new track need not be on the channel held in `menu`.
    EXPECT_TRUE(platform::IsSoundOnChannel(Audio(), Game().music.musicChannel, presentation::RoundMusic));
}

TEST_F(Music, EffectsKeepTheirOwnVolumesAndFollowTheSwitch) {
    const platform::Channel shot = presentation::PlayEffect(Game().platform.audio, Game().preferences.soundFx,
                                                            presentation::LeftShot, 50);
    EXPECT_EQ(platform::ChannelVolume(Audio(), shot), 50);
    const platform::Channel click = presentation::PlayEffect(
        Game().platform.audio, Game().preferences.soundFx, presentation::NavigationClick);
    // With no volume given an effect plays at 100, not at the music's 70.
    EXPECT_EQ(platform::ChannelVolume(Audio(), click), 100);
    Game().preferences.soundFx = 0;
    EXPECT_EQ(presentation::PlayEffect(Game().platform.audio, Game().preferences.soundFx,
                                       presentation::ConfirmationClick)
                  .channel,
              -1);
}

TEST_F(Music, AnUncheckedMusicVolumeStillFadesAtOnce) {
    // Fits a 32-bit int, but doubling it would overflow, and a fade taking one step per unit would
    // need two billion steps.
    Game().preferences.musicVolume = 2000000000;
    presentation::FadeOutAndStop(Game().platform.audio, Game().music, Game().preferences.musicVolume,
                                 presentation::MenuMusic);
    EXPECT_EQ(platform::GetChannelStatus(Audio(), Game().music.musicChannel), platform::ChannelStatus::Stopped);
}

}  // namespace
