// The frame loop on the real program: splash timing, Esc on the splashes, window events, the inactive
// display and the quit request.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "core/frame_loop.h"
#include "core/screen_state.h"
#include "harness.h"
#include "presentation/music.h"

namespace {

#define REQUIRE_CONTENT() \
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built"

constexpr int kEscape = 1;

// The sprite a frame drew first: 4 on the studio logo, 3 on the title, 49 (the background) in the menus.
int FirstSprite(harness::Run& run) {
    const auto& draws = run.LastFrameDraws();
    return draws.empty() ? -1 : draws.front().sprite;
}

class FrameLoop : public ::testing::Test {
protected:
    void Start(const std::string& preferences = "Language = en_GB\r\nGameScreen = 1\r\nResolution = 1\r\n") {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(), preferences);
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
    }
    core::Game& Game() { return run_->Game(); }
    bool MusicPlaying(int track) {
        return platform::IsSoundOnChannel(Game().platform.audio, Game().music.musicChannel, track) &&
               platform::GetChannelStatus(Game().platform.audio, Game().music.musicChannel) ==
                   platform::ChannelStatus::Playing;
    }
    bool MusicPaused() {
        return platform::GetChannelStatus(Game().platform.audio, Game().music.musicChannel) ==
               platform::ChannelStatus::Paused;
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

TEST_F(FrameLoop, SplashesLast101And100FramesAndTheMenuComesInFrame202) {
    Start();
    std::vector<int> first;
    for (int frame = 1; frame <= 202; ++frame) {
        ASSERT_TRUE(run_->Frame());
        first.push_back(FirstSprite(*run_));
    }
    EXPECT_EQ(std::count(first.begin(), first.begin() + 101, 4), 101);
    EXPECT_EQ(std::count(first.begin() + 101, first.begin() + 201, 3), 100);
    EXPECT_EQ(first[201], 49);
    EXPECT_EQ(Game().loop.screenState, core::MainMenu);
}

TEST_F(FrameLoop, EscapeCutsEachSplashShort) {
    Start();
    run_->Frames(10);
    run_->Hold(kEscape, true);
    run_->Frame();
    run_->Hold(kEscape, false);
    run_->Frame();  // released: the title follows, its counter restarted
    EXPECT_EQ(Game().loop.screenState, core::TitleSplash);
    int titleFrames = 0;
    while (run_->Frame() && FirstSprite(*run_) == 3) ++titleFrames;
    EXPECT_EQ(titleFrames, 101);
    EXPECT_EQ(FirstSprite(*run_), 49);

    harness::ProgramFolder other;
    other.InstallBuiltContent();
    other.WritePreferences(other.Program(), "GameScreen = 1\r\n");
    harness::Run second(other);
    ASSERT_TRUE(second.Start());
    second.Frames(150);
    ASSERT_EQ(second.Game().loop.screenState, core::TitleSplash);
    second.Tap(kEscape);  // released in the second frame, after it drew
    second.Frame();
    EXPECT_EQ(FirstSprite(second), 49);
}

TEST_F(FrameLoop, MainMenuDrawsBackgroundPanelAndPlateAtTheirPoints) {
    Start("Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\n");
    run_->Frames(202);
    const auto& draws = run_->LastFrameDraws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].sprite, 49);
    EXPECT_EQ(draws[0].mode, platform::DrawMode::Opaque);
    EXPECT_EQ(draws[0].width, 1920);
    EXPECT_EQ(draws[0].height, 1080);
    EXPECT_EQ(draws[1].sprite, 73);
    EXPECT_EQ(draws[1].mode, platform::DrawMode::Transparent);
    EXPECT_EQ(draws[1].x, 715);
    EXPECT_EQ(draws[1].y, 197);
    EXPECT_EQ(draws[1].width, 98 * 5);
    EXPECT_EQ(draws[1].height, 98 * 7);
}

TEST_F(FrameLoop, EscapeInTheMainMenuQuitsAndSaves) {
    Start("Language = en_GB\r\nGameScreen = 1\r\nMusicVolume = 37\r\n");
    run_->Frames(202);
    run_->Hold(kEscape, true);
    EXPECT_TRUE(run_->Frame());
    run_->Hold(kEscape, false);
    EXPECT_FALSE(run_->Frame());
    EXPECT_TRUE(run_->Ended());
    EXPECT_EQ(Game().end.exitCode, 0);
    EXPECT_NE(folder_.ReadFile("Skirmora.prefs").find("MusicVolume = 37\r\n"), std::string::npos);
}

TEST_F(FrameLoop, ClosingTheWindowEndsTheProgramFromAnyState) {
    for (int state : {core::StudioSplash, core::MainMenu, core::RoundPlaying, core::MatchOverScreen}) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "GameScreen = 2\r\nMusic = 0\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start());
        run.Frames(3);
        run.Game().loop.screenState = state;
        platform::InjectWindowEvent(run.Game().platform.video, platform::WindowEvent::Close);
        EXPECT_FALSE(run.Frame()) << state;
        EXPECT_TRUE(run.Ended());
        EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Music = 0\r\n"), std::string::npos) << state;
    }
}

TEST_F(FrameLoop, LosingFocusInTheWindowPausesTheRoundButNotTheMusic) {
    Start();
    run_->Frames(3);
    Game().loop.screenState = core::RoundPlaying;
    presentation::StopMusic(Game().platform.audio, Game().music, presentation::MenuMusic);
    presentation::PlayMusic(Game().platform.audio, Game().music, Game().preferences.musicVolume,
                            presentation::RoundMusic);
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Deactivated);
    run_->Frame();
    EXPECT_EQ(Game().loop.screenState, core::RoundPaused);
    EXPECT_TRUE(MusicPlaying(presentation::RoundMusic));
    // Minimising the window pauses the track; restoring continues it.
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Minimised);
    run_->Frame();
    EXPECT_TRUE(MusicPaused());
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Restored);
    run_->Frame();
    EXPECT_TRUE(MusicPlaying(presentation::RoundMusic));
}

TEST_F(FrameLoop, LosingFocusBorderlessPausesMusicAndMinimisesExceptRightAfterAReopen) {
    Start();
    run_->Frames(3);
    // The dummy desktop is not 16:9, so start-up keeps to a window; the loop only looks at the mode.
    Game().preferences.gameScreen = 2;
    Game().loop.displayReopened = 1;
    const int minimised = platform::MinimiseCount(Game().platform.video);
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Deactivated);
    run_->Frame();
    EXPECT_TRUE(MusicPaused());
    EXPECT_EQ(Game().loop.displayReopened, 0);
    EXPECT_EQ(platform::MinimiseCount(Game().platform.video), minimised);  // the first loss after a reopen
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Activated);
    run_->Frame();
    EXPECT_TRUE(MusicPlaying(presentation::MenuMusic));
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Deactivated);
    run_->Frame();
    EXPECT_TRUE(MusicPaused());
    EXPECT_EQ(platform::MinimiseCount(Game().platform.video), minimised + 1);
    EXPECT_FALSE(platform::IsScreenActive(Game().platform.video));
}

TEST_F(FrameLoop, AnInactiveDisplayDrawsNothingAndIdles100Milliseconds) {
    Start();
    run_->Frames(5);
    const int counter = Game().loop.splashCounter;
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Deactivated);
    const std::int64_t before = platform::Milliseconds(Game().platform.system);
    run_->Frame();
    EXPECT_TRUE(run_->LastFrameDraws().empty());
    EXPECT_EQ(Game().loop.splashCounter, counter);
    EXPECT_GE(platform::Milliseconds(Game().platform.system) - before, 100);
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Activated);
    run_->Frame();
    EXPECT_EQ(Game().loop.splashCounter, counter + 1);
}

TEST_F(FrameLoop, KeysReleasedWhileInactiveDoNotAct) {
    Start();
    run_->Frames(202);
    ASSERT_EQ(Game().loop.screenState, core::MainMenu);
    run_->Hold(kEscape, true);
    run_->Frame();
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Deactivated);
    run_->Frame();
    run_->Hold(kEscape, false);
    run_->Frame();
    platform::InjectWindowEvent(Game().platform.video, platform::WindowEvent::Activated);
    EXPECT_TRUE(run_->Frame());
    EXPECT_TRUE(run_->Frame());
    EXPECT_FALSE(run_->Ended());
    EXPECT_EQ(Game().loop.screenState, core::MainMenu);
}

// The keyboard read through SDL's own event queue: key and focus events posted as SDL posts them. When
// the focus goes, SDL lets every held key go and then posts the focus loss, and that may happen inside
// the input step's own read of the keyboard, before the frame loop has seen the focus event.
class FocusAndKeys : public FrameLoop {
  protected:
    void StartInMainMenu() {
        Start();
        if (IsSkipped()) return;
        run_->Frames(202);
        ASSERT_EQ(Game().loop.screenState, core::MainMenu);
        platform::UseScriptedKeyboard(Game().platform.input, false);
    }
    void Key(int key, bool down) { ASSERT_TRUE(platform::PostKeyEvent(key, down)); }
    void Focus(bool gained) {
        const auto event = gained ? platform::WindowEvent::Activated : platform::WindowEvent::Deactivated;
        platform::InjectWindowEvent(Game().platform.video, event);
    }
    // SDL clears the held keys and the focus goes while the input step reads the keyboard; the frame
    // loop sees the focus event in the next frame.
    void FocusLostDuringTheInputStep(std::initializer_list<int> held) {
        for (int key : held) Key(key, false);
        Focus(false);
        core::RunInputStep(Game());
        run_->Frames(3);
    }
    void FocusBack(std::initializer_list<int> stillHeld) {
        Focus(true);
        for (int key : stillHeld) Key(key, true);  // the system reports keys held on coming back
        run_->Frames(3);
    }
    int MenuIndex() { return Game().navigation.mainMenuIndex; }
};

TEST_F(FocusAndKeys, AKeyHeldWhenTheFocusGoesIsNotReleased) {
    StartInMainMenu();
    Key(core::KeyDown, true);
    Key(core::KeyEscape, true);
    run_->Frames(2);
    FocusLostDuringTheInputStep({core::KeyDown, core::KeyEscape});
    EXPECT_FALSE(run_->Ended());
    EXPECT_EQ(Game().loop.quitRequested, 0);
    EXPECT_EQ(MenuIndex(), 0);
    FocusBack({});
    EXPECT_EQ(MenuIndex(), 0);
    // A key that goes down and up with the focus here acts as before.
    Key(core::KeyDown, true);
    run_->Frame();
    Key(core::KeyDown, false);
    run_->Frame();
    EXPECT_EQ(MenuIndex(), 1);
}

TEST_F(FocusAndKeys, AKeyHeldAcrossTheFocusGoingAndComingBackNeverActs) {
    StartInMainMenu();
    Key(core::KeyDown, true);
    run_->Frames(2);
    FocusLostDuringTheInputStep({core::KeyDown});
    FocusBack({core::KeyDown});
    Key(core::KeyDown, false);
    run_->Frames(2);
    EXPECT_EQ(MenuIndex(), 0);
    // Pressed while another window had the focus, let go after it came back: no move either.
    Focus(false);
    run_->Frame();
    Key(core::KeyDown, true);
    run_->Frame();
    FocusBack({});
    Key(core::KeyDown, false);
    run_->Frames(2);
    EXPECT_EQ(MenuIndex(), 0);
    // Let go while another window has the focus: nothing either.
    Key(core::KeyDown, true);
    run_->Frame();
    Focus(false);
    run_->Frame();
    Key(core::KeyDown, false);
    run_->Frame();
    FocusBack({});
    EXPECT_EQ(MenuIndex(), 0);
    Key(core::KeyDown, true);
    run_->Frame();
    Key(core::KeyDown, false);
    run_->Frame();
    EXPECT_EQ(MenuIndex(), 1);
}

}  // namespace
