// Golden replays: a recorded input script (per frame the keyboard and gamepad states, the clock and the
// random numbers the game asked for) played through the real program headless, with a per-frame summary
// of what the game did compared against a stored expectation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/input.h"

namespace replay {

// A gamepad as the game reads it: three sticks of two axes (-1000..+1000) and buttons 1 to 11.
inline constexpr int PadSticks = 3;
inline constexpr int PadButtons = 11;
struct PadState {
    bool attached = false;
    std::array<int, PadSticks * 2> axes{};       // stick s: horizontal at 2s, vertical at 2s + 1
    std::array<bool, PadButtons + 1> buttons{};  // by button number; [0] unused
    bool operator==(const PadState&) const = default;
};
inline constexpr int MaxPads = 4;

// Everything the game reads from outside in one frame.
struct FrameInput {
    std::array<std::uint8_t, platform::KeyCount> keys{};  // held keys by key number
    std::array<PadState, MaxPads> pads{};
    int clockStepMs = 16;  // the clock moves on by this much before the frame
    bool operator==(const FrameInput&) const = default;
};

// A whole recording: how the program was started and the input of every frame, run-length encoded on disk
// (a line only for the frames where something changes).
struct Script {
    std::string preferences;              // lines of the "Settings" group beside the program ("Key = value")
    std::vector<std::string> parameters;  // program parameters
    std::array<PadState, MaxPads> padsAtStart{};
    std::vector<FrameInput> frames;  // frame 1 first
    std::vector<int> random;         // every random number the game drew, in order
};

std::string FormatScript(const Script& script);
// False with `error` set when the text is not a script.
bool ParseScript(const std::string& text, Script& script, std::string& error);

// One frame's summary: named values, each a short text.
using Summary = std::map<std::string, std::string>;

// The expectation: every frame's summary, stored as the values that differ from what the two frames before
// predict (each number carried on by its last step, everything else kept), so steady motion costs nothing
// and a frame that changes nothing is not written at all.
class Expectation {
  public:
    void Add(const Summary& frame);
    std::size_t Frames() const { return frames_; }
    std::string Text() const;  // the stored form
    // False with `error` when the text is not an expectation.
    bool Parse(const std::string& text, std::string& error);

    // Reads the frames back one by one, from the first.
    class Reader {
      public:
        explicit Reader(const Expectation& expectation) : expectation_(expectation) {}
        // The next frame's summary; false with `error` set when the stored text is broken.
        bool Next(Summary& frame, std::string& error);

      private:
        const Expectation& expectation_;
        std::size_t position_ = 0;
        std::size_t frame_ = 0;
        Summary before_;
        Summary last_;
    };

  private:
    std::size_t frames_ = 0;
    std::string body_;  // "@frame" lines, each followed by "key value" and "-key" lines
    Summary before_;    // the frame before the last one added
    Summary last_;
};

// What the two frames before predict for the next one: each value of `last` with every number moved on by
// its step from `before`, when the value had the same shape there; otherwise the value as it was.
Summary Predict(const Summary& before, const Summary& last);

// Whole files; the expectation is stored gzip-compressed.
bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, const std::string& text);
bool ReadGzipFile(const std::string& path, std::string& text);
bool WriteGzipFile(const std::string& path, const std::string& text);

// The program under a recorder or a replayer: starts it in its own folder with the script's preferences,
// runs frames with the given input and summarises each.
class Session {
  public:
    explicit Session(const harness::ProgramFolder& folder);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the program with the pads of `padsAtStart` attached. False when start-up ended the program.
    bool Start(const Script& script);
    // From now on the keyboard and the gamepads are the machine's own and frames keep to 60 a second:
    // a live session, which the recorder reads back after every frame.
    void UseLiveInput();
    // Runs one frame with this input; false once the program has ended (the frame still counts).
    bool Frame(const FrameInput& input);
    // The summary of the frame that ran last.
    const Summary& LastSummary() const { return summary_; }
    // The random numbers drawn so far (start-up included).
    const std::vector<int>& RandomDrawn() const;
    core::Game& Game() { return run_->Game(); }
    bool Ended() const { return run_->Ended(); }

  private:
    void ApplyPads(const std::array<PadState, MaxPads>& pads);
    void Summarise();

    const harness::ProgramFolder* folder_;
    std::unique_ptr<harness::Run> run_;
    std::array<PadState, MaxPads> pads_{};
    std::array<platform::VirtualGamepad, MaxPads> devices_{};
    Summary summary_;
    bool live_ = false;
};

// The summary of the game as it is after a frame (sounds: those started during the frame).
Summary SummariseGame(core::Game& game, const std::vector<int>& soundsStarted);

// Plays a script and returns every frame's summary; `error` set when start-up failed.
bool PlayScript(const Script& script, Expectation& result, std::string& error);

// Plays a script against its expectation. True when every frame matches; otherwise `report` names the
// first frame that differs, its input, and each value that differs with what was expected and what came.
// With `syncFramesBack` above 0 the game plays under the rules' sync test (every frame stepped again from
// 1 to that many frames back), which must find no difference and leave every frame's summary as stored.
bool CheckReplay(const Script& script, const Expectation& expected, std::string& report,
                 int syncFramesBack = 0);

// A scripted player: sets the input for the frames to come, runs them and records the script as it goes.
class Recorder {
  public:
    Recorder(const harness::ProgramFolder& folder, std::string preferences,
             std::array<PadState, MaxPads> padsAtStart = {});
    bool Start();

    core::Game& Game() { return session_.Game(); }
    bool Ended() const { return session_.Ended(); }

    // Input for the following frames (it stays until changed).
    void Hold(int key, bool held) { input_.keys[static_cast<std::size_t>(key)] = held ? 1 : 0; }
    void ReleaseAllKeys() { input_.keys.fill(0); }
    void Attach(int pad) { input_.pads[static_cast<std::size_t>(pad)].attached = true; }
    void Detach(int pad) { input_.pads[static_cast<std::size_t>(pad)] = PadState{}; }
    void Stick(int pad, int stick, int axis, int value);
    void Button(int pad, int button, bool down);
    void ClockStep(int ms) { input_.clockStepMs = ms; }

    // Runs one frame with the current input; false once the program has ended.
    bool Frame();
    // Runs n frames, or until the program ends.
    void Frames(int n);
    // Holds the key for one frame and releases it for one (menu keys act on release).
    void Tap(int key);
    // Runs frames until `done` holds or `limit` frames have run; false at the limit or the program's end.
    bool FramesUntil(const std::function<bool()>& done, int limit);

    const Script& Recorded();
    const Expectation& Summaries() const { return summaries_; }

  private:
    Session session_;
    Script script_;
    FrameInput input_;
    Expectation summaries_;
};

// The scripted sessions, by name: each plays a whole session through a Recorder.
struct Scenario {
    std::string name;
    std::string description;
    std::function<bool(const harness::ProgramFolder&, Script&, Expectation&, std::string&)> record;
};
std::vector<Scenario> Scenarios();

// Records a session played live in a real window from the real keyboard and gamepads, until the program
// ends. False with `error` when it cannot start.
bool RecordLive(const std::string& preferences, Script& script, Expectation& summaries, std::string& error);

}  // namespace replay
