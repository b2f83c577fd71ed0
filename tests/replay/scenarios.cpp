// The scripted sessions the golden replays are recorded from. Menus are walked with the arrows, Enter and Esc
// (or a pad's stick and buttons) only; round keys are let go before a round ends, so no key of a round is
// still held when a menu comes up.
#include <string>

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "replay.h"

namespace replay {

namespace {

constexpr int KeyW = 17;
constexpr int KeyS = 31;
constexpr int KeyC = 46;
constexpr int KeyRightCtrl = 157;
constexpr int PadConfirm = 1;            // the pads' default Enter button
constexpr int PadFire = 2;               // and fire button
constexpr int PadHeldFrames = 12;        // a stick held this long moves a menu selection once
constexpr int RoundLimit = 5 * 60 * 60;  // frames; more than any round lasts
constexpr int MenuLimit = 600;

const std::string WindowedEnglish = "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n";

// The session's steps, each checked against the state it should reach; the first miss ends the recording.
class Play {
  public:
    Play(Recorder& recorder, std::string& error) : r_(recorder), error_(error) {}

    int State() { return r_.Game().loop.screenState; }
    bool Expect(int state, const char* step) {
        if (State() == state) return true;
        if (error_.empty())
            error_ =
                std::string(step) + ": state " + std::to_string(State()) + ", not " + std::to_string(state);
        return false;
    }
    bool Tap(int key, int state, const char* step) {
        r_.Tap(key);
        r_.Frames(3);
        return Expect(state, step);
    }
    bool Press(int pad, int state, const char* step) {
        r_.Button(pad, PadConfirm, true);
        r_.Frame();
        r_.Button(pad, PadConfirm, false);
        r_.Frames(4);
        return Expect(state, step);
    }
    // Holds the pad's first stick in one direction long enough for one menu step.
    void Push(int pad, int axis, int value) {
        r_.Stick(pad, 0, axis, value);
        r_.Frames(PadHeldFrames);
        r_.Stick(pad, 0, axis, 0);
        r_.Frames(2);
    }
    bool Splashes() {
        r_.Frames(40);
        r_.Tap(core::KeyEscape);
        r_.Frames(25);
        r_.Tap(core::KeyEscape);
        r_.Frames(5);
        return Expect(core::MainMenu, "past the splashes");
    }
    // Main menu to the briefing: left pilot, right pilot, one-minute rounds, `countSteps` down the counts.
    bool SetUpMatchByKeys(int leftSteps, int rightSteps, int countSteps) {
        if (!Tap(core::KeyEnter, core::PilotSelectLeft, "START")) return false;
        for (int i = 0; i < leftSteps; ++i) r_.Tap(core::KeyRight);
        if (!Tap(core::KeyEnter, core::PilotSelectRight, "left pilot")) return false;
        r_.Tap(core::KeyDown);
        for (int i = 0; i < rightSteps; ++i) r_.Tap(core::KeyRight);
        if (!Tap(core::KeyEnter, core::MatchTimeSelect, "right pilot")) return false;
        if (!Tap(core::KeyEnter, core::RoundCountSelect, "one-minute rounds")) return false;
        for (int i = 0; i < countSteps; ++i) r_.Tap(core::KeyDown);
        return Tap(core::KeyEnter, core::BriefingScreen, "round count");
    }
    // Runs frames until the round is within `ms` of its end.
    bool UntilNearlyOver(int ms, const std::function<void(int)>& everyFrame) {
        int frame = 0;
        return r_.FramesUntil(
            [&] {
                everyFrame(frame++);
                return r_.Game().sim.clock.remainingTime > 0 && r_.Game().sim.clock.remainingTime < ms &&
                       State() == core::RoundPlaying;
            },
            RoundLimit);
    }
    bool UntilState(int state, const char* step, int limit = RoundLimit) {
        r_.FramesUntil([&] { return State() == state; }, limit);
        return Expect(state, step);
    }

  private:
    Recorder& r_;
    std::string& error_;
};

// Both pilots fly sweeps of different lengths across the whole height and fire in bursts, so their shots
// cross every part of the grid, wear blocks down, meet the obstacles and hit the other plane.
void FlyByKeys(Recorder& r, int frame, int round) {
    const int leftPeriod = 150 + 10 * round;
    const int rightPeriod = 118 + 6 * round;
    const bool leftDown = frame % leftPeriod < leftPeriod / 2;
    const bool rightDown = frame % rightPeriod >= rightPeriod / 3;
    r.Hold(KeyS, leftDown);
    r.Hold(KeyW, !leftDown && frame % 7 != 0);
    r.Hold(core::KeyDown, rightDown);
    r.Hold(core::KeyUp, !rightDown);
    r.Hold(KeyC, frame % 90 < 70);
    r.Hold(KeyRightCtrl, (frame + 45) % 80 < 60);
}

void FlyByPad(Recorder& r, int pad, int frame, int period, int offset) {
    const int phase = (frame + offset) % period;
    r.Stick(pad, 0, 1, phase < period / 2 ? 1000 : (phase < period - 8 ? -1000 : -200));
    r.Button(pad, PadFire, (frame + offset) % 75 < 55);
}

bool KeyboardMatch(const harness::ProgramFolder& folder, Script& script, Expectation& summaries,
                   std::string& error) {
    Recorder r(folder, WindowedEnglish);
    if (!r.Start()) {
        error = "start-up failed";
        return false;
    }
    Play play(r, error);
    bool ok = play.Splashes() && play.SetUpMatchByKeys(2, 3, 3);
    for (int round = 1; ok && round <= 9; ++round) {
        r.Frames(core::ScreenLockoutFrames);  // the briefing takes presses from then on
        ok = play.Tap(core::KeyEnter, core::RoundPlaying, "briefing");
        ok = ok && play.UntilNearlyOver(1500, [&](int frame) { FlyByKeys(r, frame, round); });
        r.ReleaseAllKeys();
        ok = ok && play.UntilState(core::DebriefingScreen, "the round's end");
        r.Frames(30);
        ok = ok && play.Tap(core::KeyEnter, round < 9 ? core::BriefingScreen : core::MatchOverScreen, "NEXT");
    }
    r.Frames(30);
    ok = ok && play.Tap(core::KeyEnter, core::MainMenu, "MENU");
    r.Frames(10);
    r.Tap(core::KeyEscape);
    if (ok && !r.Ended()) error = "Esc in the main menu did not end the program";
    script = r.Recorded();
    summaries = r.Summaries();
    return ok && r.Ended();
}

bool GamepadMatch(const harness::ProgramFolder& folder, Script& script, Expectation& summaries,
                  std::string& error) {
    std::array<PadState, MaxPads> pads{};
    pads[0].attached = true;
    Recorder r(folder, WindowedEnglish, pads);
    if (!r.Start()) {
        error = "start-up failed";
        return false;
    }
    Play play(r, error);
    r.Frames(205);  // the splashes run out by themselves
    bool ok = play.Expect(core::MainMenu, "splashes");
    ok = ok && play.Press(0, core::PilotSelectLeft, "START by pad");
    play.Push(0, 0, 1000);
    ok = ok && play.Press(0, core::PilotSelectRight, "left pilot by pad");
    play.Push(0, 1, 1000);
    play.Push(0, 0, 1000);
    play.Push(0, 0, 1000);
    ok = ok && play.Press(0, core::MatchTimeSelect, "right pilot by pad");
    ok = ok && play.Press(0, core::RoundCountSelect, "one-minute rounds by pad");
    ok = ok && play.Press(0, core::BriefingScreen, "three rounds by pad");
    for (int round = 1; ok && round <= 3; ++round) {
        r.Frames(core::ScreenLockoutFrames);
        ok = play.Press(0, core::RoundPlaying, "briefing by pad");
        auto fly = [&](int frame) {
            FlyByPad(r, 0, frame, 140 + 8 * round, 0);
            FlyByPad(r, 1, frame, 104 + 4 * round, 37);
        };
        if (ok && round == 1) {
            // Half-way through the first round the left pad pauses; the right pad is plugged in during
            // the pause and is read from the resume on.
            ok = play.UntilNearlyOver(30000, [&](int frame) { FlyByPad(r, 0, frame, 140, 0); });
            r.Stick(0, 0, 1, 0);
            r.Button(0, PadFire, false);
            r.Frames(2);
            ok = ok && play.Press(0, core::RoundPaused, "pause by pad");
            r.Frames(40);
            r.Attach(1);
            r.Frames(40);
            ok = ok && play.Expect(core::RoundPaused, "pad plugged in") &&
                 play.Press(0, core::RoundPlaying, "RESUME by pad");
            if (ok && r.Game().display.padCount != 2)
                error = "the pad plugged in during the pause was not found";
            ok = ok && error.empty();
        }
        ok = ok && play.UntilNearlyOver(1500, fly);
        for (int pad = 0; pad < 2; ++pad) {
            r.Stick(pad, 0, 1, 0);
            r.Button(pad, PadFire, false);
        }
        ok = ok && play.UntilState(core::DebriefingScreen, "the round's end");
        r.Frames(30);
        ok = ok && play.Press(0, round < 3 ? core::BriefingScreen : core::MatchOverScreen, "NEXT by pad");
    }
    r.Frames(30);
    ok = ok && play.Press(0, core::MainMenu, "MENU by pad");
    r.Frames(10);
    r.Tap(core::KeyEscape);
    script = r.Recorded();
    summaries = r.Summaries();
    return ok && r.Ended();
}

bool SettingsSession(const harness::ProgramFolder& folder, Script& script, Expectation& summaries,
                     std::string& error) {
    Recorder r(folder, WindowedEnglish);
    if (!r.Start()) {
        error = "start-up failed";
        return false;
    }
    Play play(r, error);
    bool ok = play.Splashes();
    r.Tap(core::KeyDown);
    ok = ok && play.Tap(core::KeyEnter, core::SettingsScreen, "SETTINGS");
    r.Tap(core::KeyLeft);  // the language before English in the list
    r.Tap(core::KeyDown);
    r.Tap(core::KeyRight);  // music off
    r.Tap(core::KeyDown);
    r.Tap(core::KeyRight);  // effects off
    r.Tap(core::KeyDown);
    r.Tap(core::KeyDown);
    r.Tap(core::KeyRight);  // the next window size
    r.Tap(core::KeyDown);
    r.Frames(10);
    ok = ok && play.Tap(core::KeyEnter, core::MainMenu, "OK");
    if (ok && (r.Game().display.screenWidth != 1280 || r.Game().preferences.language == "en_GB" ||
               r.Game().preferences.music != 0 || r.Game().preferences.soundFx != 0)) {
        error = "the settings were not applied";
        ok = false;
    }
    r.Frames(20);
    r.Tap(core::KeyUp);
    ok = ok && play.SetUpMatchByKeys(1, 4, 0);
    r.Frames(core::ScreenLockoutFrames);
    ok = ok && play.Tap(core::KeyEnter, core::RoundPlaying, "briefing");
    for (int frame = 0; ok && frame < 900; ++frame) {
        FlyByKeys(r, frame, 1);
        r.Frame();
    }
    r.ReleaseAllKeys();
    r.Frames(5);
    ok = ok && play.Tap(core::KeyEscape, core::RoundPaused, "Esc pauses");
    r.Tap(core::KeyDown);
    ok = ok && play.Tap(core::KeyEnter, core::RoundQuitConfirm, "QUIT");
    ok = ok && play.Tap(core::KeyEnter, core::MainMenu, "YES");
    r.Frames(10);
    r.Tap(core::KeyEscape);
    script = r.Recorded();
    summaries = r.Summaries();
    return ok && r.Ended();
}

// Both sides flown by the computer: Tab on each pilot screen steps who flies it, `rounds` one-minute
// rounds, and the match plays itself from the briefing to the result, which Enter leaves.
bool ComputerMatch(const harness::ProgramFolder& folder, const std::string& preferences, int leftKindSteps,
                   int rightKindSteps, int countSteps, Script& script, Expectation& summaries,
                   std::string& error) {
    Recorder r(folder, preferences);
    if (!r.Start()) {
        error = "start-up failed";
        return false;
    }
    Play play(r, error);
    bool ok = play.Splashes() && play.Tap(core::KeyEnter, core::PilotSelectLeft, "START");
    for (int i = 0; i < leftKindSteps; ++i) r.Tap(core::KeyTab);
    for (int i = 0; i < 3; ++i) r.Tap(core::KeyRight);
    ok = ok && play.Tap(core::KeyEnter, core::PilotSelectRight, "left pilot");
    for (int i = 0; i < rightKindSteps; ++i) r.Tap(core::KeyTab);
    r.Tap(core::KeyDown);
    r.Tap(core::KeyRight);
    ok = ok && play.Tap(core::KeyEnter, core::MatchTimeSelect, "right pilot");
    ok = ok && play.Tap(core::KeyEnter, core::RoundCountSelect, "one-minute rounds");
    for (int i = 0; i < countSteps; ++i) r.Tap(core::KeyDown);
    ok = ok && play.Tap(core::KeyEnter, core::BriefingScreen, "round count");
    ok = ok && play.UntilState(core::MatchOverScreen, "the match plays itself", 9 * RoundLimit);
    r.Frames(30);
    ok = ok && play.Tap(core::KeyEnter, core::MainMenu, "MENU");
    r.Frames(10);
    r.Tap(core::KeyEscape);
    script = r.Recorded();
    summaries = r.Summaries();
    return ok && r.Ended();
}

}  // namespace

std::vector<Scenario> Scenarios() {
    return {
        {"keyboard_match", "a 9-round match on the keyboard, both pilots flying and firing", KeyboardMatch},
        {"gamepad_match", "a 3-round match on two pads, the second plugged in during a pause", GamepadMatch},
        {"settings_session", "language, music, effects and window size changed, then a round",
         SettingsSession},
        {"computer_match", "a 9-round match of an ace against a veteran, every arena",
         [](const harness::ProgramFolder& folder, Script& script, Expectation& summaries,
            std::string& error) {
             return ComputerMatch(folder, WindowedEnglish, 4, 3, 3, script, summaries, error);
         }},
        {"computer_match_1080", "a 5-round match of a cadet against an ace in a 1920x1080 window",
         [](const harness::ProgramFolder& folder, Script& script, Expectation& summaries,
            std::string& error) {
             return ComputerMatch(folder, "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\n", 2, 4, 2,
                                  script, summaries, error);
         }},
    };
}

}  // namespace replay
