// The soak: the real program headless for hundreds of thousands of frames of random keys, gamepads, window
// events and clock steps across every screen, settings applies and display reopens included, with the
// program's invariants checked after every frame.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_loop.h"
#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "harness.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {

// Frames per shard. The full run's shards each reach every screen, apply settings and reopen the display;
// under the sanitizers, which run every frame many times slower, fewer frames are played. The environment
// variable SKIRMORA_SOAK_FRAMES sets another count.
constexpr long FullFrames = 100000;
constexpr long DefaultFrames = harness::UnderAddressSanitizer() ? 15000 : FullFrames;

long FramesPerShard() {
    const char* text = std::getenv("SKIRMORA_SOAK_FRAMES");
    if (text != nullptr && std::atol(text) > 0) return std::atol(text);
    return DefaultFrames;
}

constexpr int KeyW = 17;
constexpr int KeyS = 31;
constexpr int KeyA = 30;
constexpr int KeyD = 32;
constexpr int KeyC = 46;
constexpr int KeyTab = 15;
constexpr int KeyRightCtrl = 157;
constexpr int MaxPads = 3;
constexpr int StateCount = 23;

// The keys the monkey plays: the menu keys, the round keys and the global keys.
constexpr std::array<int, 17> PlayedKeys{core::KeyUp,
                                         core::KeyDown,
                                         core::KeyLeft,
                                         core::KeyRight,
                                         core::KeyEnter,
                                         core::KeyPadEnter,
                                         core::KeyEscape,
                                         core::KeyM,
                                         core::KeyN,
                                         core::KeyPadPlus,
                                         core::KeyPadMinus,
                                         KeyW,
                                         KeyS,
                                         KeyA,
                                         KeyD,
                                         KeyC,
                                         KeyRightCtrl};

// What went wrong in this frame, empty when every invariant holds.
std::string CheckInvariants(core::Game& game) {
    std::ostringstream out;
    const core::Navigation& nav = game.navigation;
    const duel::RoundState& round = game.round;
    const int state = game.loop.screenState;
    auto range = [&out](const char* name, int value, int low, int high) {
        if (value < low || value > high)
            out << name << " = " << value << " outside " << low << ".." << high << "; ";
    };
    range("ScreenState", state, 0, StateCount - 1);
    range("MainMenuIndex", nav.mainMenuIndex, 0, 4);
    range("GridColumn", nav.gridColumn, 0, 4);
    range("GridRow", nav.gridRow, 0, 2);
    range("RoundLengthIndex", nav.roundLengthIndex, 0, 4);
    range("RoundCountIndex", nav.roundCountIndex, 0, 4);
    range("QuitChoice", nav.quitChoice, 0, 1);
    range("PauseChoice", round.pauseChoice, 0, 1);
    range("DebriefChoice", round.debriefChoice, 0, 1);
    range("SettingsIndex", nav.settingsIndex, 0, settings::ControlsEntry);
    range("ControlsRow", game.controls.row, 0, settings::ControlsFootRow);
    range("ControlsColumn", game.controls.column, 0, 1);
    range("ControlsCapturing", game.controls.capturing, -1, settings::ControlsPadFireRow);
    range("OnlineChoice", game.onlineMenu.choice, 0, 3);
    range("WatchRow", game.watch.row, 0, static_cast<int>(game.watch.entries.size()));
    if (game.watch.playing && state != core::RoundPlaying && state != core::DebriefingScreen &&
        state != core::MatchOverScreen)
        out << "a saved match is watched in state " << state << "; ";
    range("OnlineJoinRow", game.onlineMenu.joinRow, 0, core::OnlineBackRow);
    if (game.online.phase != core::OnlinePhase::Off && state != core::OnlineHostPage &&
        state != core::OnlineJoinPage)
        out << "an online match runs in state " << state << "; ";
    if (game.onlineMenu.listener != nullptr && state != core::OnlineJoinPage)
        out << "the local network is listened to in state " << state << "; ";
    range("SplashCounter", game.loop.splashCounter, 0, 100);
    range("MusicVolume", game.preferences.musicVolume, 0, 100);
    range("RoundNumber", round.roundNumber, 0, 9);  // BACK from the round count sets 0
    range("AlarmStage", game.sim.clock.alarmStage, 0, 3);
    range("RoundResult", round.roundResult, 0, 3);
    for (const core::PadNavigation& pad : nav.pads)
        range("PadRepeatCountdown", pad.padRepeatCountdown, 0, 10);
    const bool roundScreen = state >= core::RoundPlaying && state <= core::RoundQuitConfirm;
    if (game.sim.clock.roundRunning != 0 && !roundScreen) out << "a round runs in state " << state << "; ";
    if (game.sim.clock.roundRunning == 0 && roundScreen)
        out << "state " << state << " without a running round; ";
    if (game.end.ended) return out.str();
    platform::Video& video = game.platform.video;
    for (int number : platform::TakeEmptySpriteDraws(video))
        out << "drew sprite " << number << ", which holds nothing; ";
    const platform::Size screen = platform::ScreenSize(video);
    for (const platform::DrawRecord& draw : platform::FrameDrawList(video)) {
        const platform::Size image = platform::SpriteImageSize(video, draw.sprite);
        const platform::Rect shown = platform::SpriteShownRect(video, draw.sprite);
        const bool shownInside = shown.x >= 0 && shown.y >= 0 && shown.width > 0 && shown.height > 0 &&
                                 shown.x + shown.width <= image.width &&
                                 shown.y + shown.height <= image.height;
        // Things in flight (bullets, obstacles, the debris of a hit) may be drawn as they leave the screen,
        // but never further off than a screen's size: anything there has been left behind.
        const bool onScreen = draw.x >= -screen.width && draw.y >= -screen.height &&
                              draw.x <= 2 * screen.width && draw.y <= 2 * screen.height;
        if (draw.width <= 0 || draw.height <= 0 || !shownInside || !onScreen || draw.intensity < 0 ||
            draw.intensity > 255) {
            out << "sprite " << draw.sprite << " drawn " << draw.width << "x" << draw.height << " at "
                << draw.x << "," << draw.y << " showing " << shown.x << "," << shown.y << " " << shown.width
                << "x" << shown.height << " of " << image.width << "x" << image.height << " intensity "
                << draw.intensity << "; ";
        }
    }
    return out.str();
}

class Monkey {
  public:
    explicit Monkey(unsigned seed) : random_(seed) {}

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string Preferences() {
        std::ostringstream out;
        out << "Language = " << std::array<const char*, 3>{"en_GB", "de_DE", "fr_FR"}[Pick(3)] << "\r\n"
            << "GameScreen = " << Pick(3) << "\r\nResolution = " << (Chance(0.8) ? Pick(3) : Pick(10))
            << "\r\nMusic = " << Pick(2) << "\r\nSoundFX = " << Pick(2) << "\r\nMusicVolume = " << Pick(101)
            << "\r\nGamepadLeft = " << Pick(2) << "\r\nGamepadRight = " << Pick(3)
            << "\r\nPadLeft = " << Pick(3) << "\r\nPadRight = " << Pick(3)
            << "\r\nButtonLeft = " << 1 + Pick(3) << "\r\nFireLeft = "
            << 1 + Pick(3)
            // A port of each shard's own, so the shards' hosts do not take each other's, and no
            // announcements, so they do not join each other (neither draws on the monkey's numbers).
            << "\r\nOnlinePort = " << 20000 + getpid() % 20000 << "\r\nLanDiscovery = 0\r\n";
        return out.str();
    }

    // Queues a walk from the main menu into the settings, changes on a few random rows and OK (or Cancel).
    void QueueSettings() {
        for (int i = 0; i < 4; ++i) Tap(core::KeyUp);
        Tap(core::KeyDown);
        Tap(core::KeyEnter);
        for (int changes = 1 + Pick(3); changes > 0; --changes) {
            for (int i = 0; i < 6; ++i) Tap(core::KeyUp);
            for (int row = Pick(5); row > 0; --row) Tap(core::KeyDown);
            for (int i = 1 + Pick(2); i > 0; --i) Tap(Chance(0.5) ? core::KeyLeft : core::KeyRight);
        }
        for (int i = 0; i < 6; ++i) Tap(core::KeyDown);
        if (!Chance(0.2)) Tap(core::KeyUp);  // OK rather than Cancel
        Tap(core::KeyEnter);
    }
    // Queues a walk from the main menu through the match set-up into a round.
    // A short match (one-minute rounds, three of them) when it is to be played through.
    void QueueMatch(bool shortMatch) {
        for (int i = 0; i < 4; ++i) Tap(core::KeyUp);
        Tap(core::KeyEnter);
        for (int side = 0; side < 2; ++side) {
            for (int i = Pick(5); i > 0; --i) Tap(core::KeyRight);
            Tap(core::KeyEnter);
        }
        for (int screen = 0; screen < 2; ++screen) {
            for (int i = shortMatch ? 0 : Pick(4); i > 0; --i) Tap(core::KeyDown);
            Tap(core::KeyEnter);
        }
        Tap(core::KeyEnter);
    }
    bool Busy() const { return !queue_.empty(); }
    // While steady, a match is played through: the round keys in a round, elsewhere Enter alone.
    bool steady = false;
    // The keys of the next queued frame.
    void PlayQueued(std::array<std::uint8_t, platform::KeyCount>& keys) {
        keys.fill(0);
        const int key = queue_.front();
        queue_.pop_front();
        if (key > 0) keys[static_cast<std::size_t>(key)] = 1;
    }

    std::mt19937 random_;

  private:
    void Tap(int key) {
        queue_.push_back(key);
        queue_.push_back(0);
    }
    std::deque<int> queue_;
};

struct SoakCounts {
    long frames = 0;
    int starts = 0;
    int applies = 0;
    int reopens = 0;
    std::set<int> states;
};

class Soak : public ::testing::TestWithParam<unsigned> {
  protected:
    void TearDown() override {
        run_.reset();
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
    }

    bool Start(Monkey& monkey) {
        run_.reset();
        folder_.WritePreferences(folder_.Program(), monkey.Preferences());
        run_ = std::make_unique<harness::Run>(folder_);
        if (!run_->Start()) return false;
        platform::Video& video = run_->Game().platform.video;
        platform::RecordFrames(video, true, false);
        platform::SkipRasterising(video, true);
        platform::SeedRandom(run_->Game().platform.system, monkey.random_());
        ++counts_.starts;
        return true;
    }

    void PlayPads(Monkey& monkey) {
        for (platform::VirtualGamepad& pad : pads_) {
            if (pad.instanceId < 0) {
                if (monkey.Chance(0.0005)) platform::AttachVirtualGamepad(pad, monkey.Chance(0.8), 6, 15, 0);
                continue;
            }
            if (monkey.Chance(0.0003)) {
                platform::DetachVirtualGamepad(pad);
                continue;
            }
            if (monkey.steady) {  // the pads rest while a match is played through
                for (int axis = 0; axis < 4; ++axis) platform::SetVirtualAxis(pad, axis, 0);
                for (int button = 0; button < 15; ++button) platform::SetVirtualButton(pad, button, false);
                continue;
            }
            constexpr std::array<int, 7> Values{-1000, -600, -499, 0, 499, 600, 1000};
            if (monkey.Chance(0.04)) platform::SetVirtualAxis(pad, monkey.Pick(4), Values[monkey.Pick(7)]);
            if (monkey.Chance(0.05)) platform::SetVirtualButton(pad, monkey.Pick(15), monkey.Chance(0.5));
        }
    }

    void PlayKeys(Monkey& monkey, core::Game& game) {
        std::array<std::uint8_t, platform::KeyCount>& keys = game.platform.input.scriptedKeys;
        const int state = game.loop.screenState;
        if (monkey.Busy()) {
            monkey.PlayQueued(keys);
            return;
        }
        // A walk starts from the main menu with Enter, C and Esc up, so the keys it lets go act on nothing.
        const bool calm = keys[core::KeyEnter] == 0 && keys[core::KeyPadEnter] == 0 &&
                          keys[core::KeyEscape] == 0 && keys[KeyC] == 0;
        if (state == core::MainMenu && calm && monkey.Chance(0.01)) {
            if (monkey.Chance(0.5)) {
                monkey.QueueSettings();
            } else {
                monkey.steady = monkey.Chance(0.8);
                monkey.QueueMatch(monkey.steady);
            }
            return;
        }
        if (state == core::MainMenu) monkey.steady = false;
        const bool inRound = state == core::RoundPlaying;
        const std::array<std::uint8_t, platform::KeyCount> before = keys;
        for (int key : PlayedKeys) {
            std::uint8_t& held = keys[static_cast<std::size_t>(key)];
            const bool roundKey = key == KeyW || key == KeyS || key == KeyC || key == KeyRightCtrl ||
                                  ((key == core::KeyUp || key == core::KeyDown) && inRound);
            double toggle = roundKey && inRound ? 0.1 : (key == core::KeyEscape ? 0.005 : 0.04);
            if (monkey.steady && !(roundKey && inRound) && !(key == core::KeyEnter && !inRound)) toggle = 0.0;
            const bool confirm = key == core::KeyEnter || key == core::KeyPadEnter || key == KeyC;
            if (state == core::MainMenu && confirm && held == 0) toggle /= 4;
            if (monkey.Chance(toggle)) held = held ? 0 : 1;
        }
        // Quitting ends the run, which then starts again; keep it rare so the frames go to the screens: the
        // keys that would quit here (Esc in the main menu, Enter on YES) mostly keep their state.
        const bool quitting =
            state == core::MainMenu || (state == core::QuitConfirm && game.navigation.quitChoice == 0);
        if (quitting && !monkey.Chance(0.03)) {
            for (int key : {core::KeyEscape, core::KeyEnter, core::KeyPadEnter, KeyC}) {
                if (state == core::MainMenu && key != core::KeyEscape) continue;
                keys[static_cast<std::size_t>(key)] = before[static_cast<std::size_t>(key)];
            }
        }
        // A match played through lets the round keys go before the round ends, so the arrows' release
        // does not move the debriefing's choice.
        if (monkey.steady && inRound && game.sim.clock.remainingTime < 2000) {
            for (int key : {KeyW, KeyS, KeyC, KeyRightCtrl, core::KeyUp, core::KeyDown})
                keys[static_cast<std::size_t>(key)] = 0;
        }
        keys[KeyTab] = 0;
        keys[60] = monkey.Chance(0.0005) ? 1 : 0;  // F2, now and then: a screenshot
    }

    void PlayWindow(Monkey& monkey, core::Game& game) {
        if (!monkey.Chance(0.002)) return;
        constexpr std::array<platform::WindowEvent, 6> Events{
            platform::WindowEvent::Deactivated, platform::WindowEvent::Activated,
            platform::WindowEvent::Minimised,   platform::WindowEvent::Restored,
            platform::WindowEvent::Repaint,     platform::WindowEvent::Close};
        const platform::WindowEvent event =
            Events[static_cast<std::size_t>(monkey.Pick(monkey.Chance(0.05) ? 6 : 5))];
        platform::InjectWindowEvent(game.platform.video, event);
        // The dummy driver ignores minimising; bring the window back so the frames go on being played.
        if (event == platform::WindowEvent::Deactivated || event == platform::WindowEvent::Minimised) {
            platform::InjectWindowEvent(game.platform.video, platform::WindowEvent::Activated);
        }
    }

    harness::ProgramFolder folder_;
    std::array<platform::VirtualGamepad, MaxPads> pads_{};
    std::unique_ptr<harness::Run> run_;
    SoakCounts counts_;
};

TEST_P(Soak, RandomInputAcrossEveryScreenKeepsEveryInvariant) {
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
    folder_.InstallBuiltContent();
    Monkey monkey(GetParam());
    const long frames = FramesPerShard();
    ASSERT_TRUE(Start(monkey));
    while (counts_.frames < frames) {
        core::Game& game = run_->Game();
        PlayPads(monkey);
        PlayKeys(monkey, game);
        PlayWindow(monkey, game);
        const int stepMs = monkey.Chance(0.8) ? 16 : monkey.Pick(400);
        platform::AdvanceScriptedClock(game.platform.system, stepMs);
        const int width = game.display.screenWidth;
        const int height = game.display.screenHeight;
        const int reopenedBefore = game.loop.displayReopened;
        const int stateBefore = game.loop.screenState;
        const bool more = core::RunFrame(game);
        ++counts_.frames;
        const std::string broken = CheckInvariants(game);
        ASSERT_TRUE(broken.empty()) << "seed " << GetParam() << ", frame " << counts_.frames << " (state "
                                    << stateBefore << " -> " << game.loop.screenState << "): " << broken;
        counts_.states.insert(game.loop.screenState);
        if (stateBefore == core::SettingsScreen && game.loop.screenState == core::MainMenu) ++counts_.applies;
        if (game.display.screenWidth != width || game.display.screenHeight != height ||
            (game.loop.displayReopened == 1 && reopenedBefore == 0)) {
            ++counts_.reopens;
        }
        if (!more) {
            ASSERT_FALSE(game.end.exitCode != 0 && game.loop.quitRequested == 1)
                << "a normal quit with an error status";
            ASSERT_TRUE(Start(monkey)) << "the program could not start again after frame " << counts_.frames;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ostringstream states;
    for (int state : counts_.states) states << state << " ";
    std::cout << "soak seed " << GetParam() << ": " << counts_.frames << " frames, " << counts_.starts
              << " starts, " << counts_.applies << " settings left to the main menu, " << counts_.reopens
              << " display changes, states seen: " << states.str() << "; peak memory "
              << usage.ru_maxrss / 1024 << " MiB\n";
    RecordProperty("frames", std::to_string(counts_.frames));
    RecordProperty("peak_memory_kib", std::to_string(usage.ru_maxrss));
    if (frames >= FullFrames) {
        EXPECT_EQ(counts_.states.size(), static_cast<std::size_t>(StateCount))
            << "states seen: " << states.str();
        EXPECT_GT(counts_.applies, 0);
        EXPECT_GT(counts_.reopens, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Values(11u, 23u, 37u, 41u));

}  // namespace
