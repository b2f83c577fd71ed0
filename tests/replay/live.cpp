// Recording a live session: the real program in a real window, read back after every frame.
#include <chrono>
#include <cstdlib>

#include "core/game.h"
#include "replay.h"

namespace replay {

namespace {

// What the game read from its gamepads in the frame that just ran.
std::array<PadState, MaxPads> ReadPads(core::Game& game) {
    // Slots past the connected pads keep the defaults of PadState, so an absent pad compares equal
    // from frame to frame.
    std::array<PadState, MaxPads> pads{};
    platform::Input& input = game.platform.input;
    // Pads beyond MaxPads are left out, as the script has no slot for them.
    const int count = std::min(platform::GamepadCount(input), MaxPads);
    for (int pad = 0; pad < count; ++pad) {
        PadState& state = pads[static_cast<std::size_t>(pad)];
        state.attached = true;
        for (int stick = 0; stick < PadSticks; ++stick) {
            for (int axis = 0; axis < 2; ++axis) {
                state.axes[static_cast<std::size_t>(stick * 2 + axis)] =
                    platform::GamepadAxisValue(input, pad, stick, axis);
            }
        }
        // Buttons count from 1, as in the script's events, so entry 0 is never filled.
        for (int button = 1; button <= PadButtons; ++button) {
            state.buttons[static_cast<std::size_t>(button)] = platform::GamepadButton(input, pad, button);
        }
    }
    return pads;
}

}  // namespace

// Plays until a frame reports the end, storing one FrameInput and one summary per frame. On false,
// error holds the reason.
bool RecordLive(const std::string& preferences, Script& script, Expectation& summaries, std::string& error) {
#ifndef _WIN32  // Windows has one video driver, SDL's default
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        if (std::getenv("DISPLAY") != nullptr) {
            setenv("SDL_VIDEODRIVER", "x11", 1);
        } else if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
            setenv("SDL_VIDEODRIVER", "wayland", 1);
        } else {
            error = "no display to play on (DISPLAY and WAYLAND_DISPLAY are not set)";
            return false;
        }
    }
#endif
    harness::ProgramFolder folder;
    Session session(folder);
    script = Script{};
    summaries = Expectation{};
    script.preferences = preferences;
    if (!session.Start(script)) {
        error = "start-up ended the program";
        return false;
    }
    // This comes after Start, which turns rasterising off for scripted runs.
    session.UseLiveInput();
    script.padsAtStart = ReadPads(session.Game());
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    FrameInput input;
    input.pads = script.padsAtStart;
    bool more = true;
    while (more) {
        const Clock::time_point now = Clock::now();
        // The step goes into the scripted clock and into the script as the same whole number of
        // milliseconds, so a replay sees the time this run saw.
        input.clockStepMs =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
        more = session.Frame(input);
        core::Game& game = session.Game();
        // Keys and pads are read back after the frame has run, so the script holds what the game
        // itself read in that frame. The ending frame is stored too.
        input.keys = game.platform.input.keysNow;
        input.pads = ReadPads(game);
        script.frames.push_back(input);
        summaries.Add(session.LastSummary());
    }
    // The draws are complete only once the last frame has run.
    script.random = session.RandomDrawn();
    return true;
}

}  // namespace replay
