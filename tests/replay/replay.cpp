// Golden replays: the script and expectation files, the per-frame summary, playing and checking.
#include "replay.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/frame_loop.h"
#include "core/game.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "duel/pilot_choice.h"
#include "duel/round_world.h"
#include "presentation/music.h"

namespace replay {

namespace {

// These must match the first line of a file exactly, or ParseScript and Expectation::Parse refuse
// it.
constexpr const char* ScriptMagic = "skirmora-replay 1";
constexpr const char* ExpectationMagic = "skirmora-expect 1";
// This only shapes the written file: ParseScript appends the numbers of every random line, however
// many a line holds.
constexpr int RandomPerLine = 64;

// Where the game's gamepad readings live on a virtual game controller: SDL's controller buttons for
// game buttons 1 to 11 (A, B, X, Y, left and right shoulder, back, start, left and right stick, guide),
// its direction pad buttons, and its axes for sticks 0 and 1.
constexpr std::array<int, PadButtons + 1> ControllerButtonOf{-1, 0, 1, 2, 3, 9, 10, 4, 6, 7, 8, 5};
constexpr int DpadUp = 11;
constexpr int DpadDown = 12;
constexpr int DpadLeft = 13;
constexpr int DpadRight = 14;
// A virtual device has six axes, but ApplyPads drives only axes 0 to 3, two for each of sticks 0
// and 1.
constexpr int ControllerAxes = 6;
constexpr int ControllerButtonCount = 15;
// The third stick of a PadState, axes 4 and 5, has no axis on the controller. ApplyPads turns it
// into presses of the direction pad.
constexpr int DpadStick = 2;

std::string Join(const std::vector<std::string>& parts, const char* separator = " ") {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) out += separator;
        out += parts[i];
    }
    return out;
}

// Splits at runs of white space, so doubled spaces give no empty words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The events that turn `before` into `after`, as the script writes them.
std::vector<std::string> Changes(const FrameInput& before, const FrameInput& after) {
    // The order is fixed: clock step, keys, then pads. A step going from 16 to 17 while key 5 goes
    // down and pad 0's axis 1 moves to -300 gives "t17", "+5" and "p0a1=-300".
    std::vector<std::string> events;
    if (after.clockStepMs != before.clockStepMs) events.push_back("t" + std::to_string(after.clockStepMs));
    for (int key = 0; key < platform::KeyCount; ++key) {
        const auto k = static_cast<std::size_t>(key);
        if (after.keys[k] != before.keys[k])
            events.push_back((after.keys[k] ? "+" : "-") + std::to_string(key));
    }
    for (int pad = 0; pad < MaxPads; ++pad) {
        const PadState& was = before.pads[static_cast<std::size_t>(pad)];
        const PadState& now = after.pads[static_cast<std::size_t>(pad)];
        const std::string name = "p" + std::to_string(pad);
        if (now.attached != was.attached) events.push_back(name + (now.attached ? "+" : "-"));
        // A pad that has gone needs only its "-" event, because ApplyEvent then resets its axes
        // and buttons as well.
        if (!now.attached) continue;
        for (std::size_t a = 0; a < now.axes.size(); ++a) {
            if (now.axes[a] != was.axes[a])
                events.push_back(name + "a" + std::to_string(a) + "=" + std::to_string(now.axes[a]));
        }
        for (std::size_t b = 1; b < now.buttons.size(); ++b) {
            if (now.buttons[b] != was.buttons[b])
                events.push_back(name + "b" + std::to_string(b) + "=" + (now.buttons[b] ? "1" : "0"));
        }
    }
    return events;
}

// The inverse of Changes for one event. Indexes are checked before anything is written, and a
// number that std::stoi cannot read throws and ends as false, so a bad event never reaches outside
// the arrays.
bool ApplyEvent(const std::string& event, FrameInput& input) {
    try {
        if (event.empty()) return false;
        if (event[0] == 't') {
            input.clockStepMs = std::stoi(event.substr(1));
            return true;
        }
        if (event[0] == '+' || event[0] == '-') {
            const int key = std::stoi(event.substr(1));
            if (key < 0 || key >= platform::KeyCount) return false;
            input.keys[static_cast<std::size_t>(key)] = event[0] == '+' ? 1 : 0;
            return true;
        }
        if (event[0] != 'p' || event.size() < 3) return false;
        std::size_t used = 0;
        // The count of characters used by the pad number shows where the rest begins. For
        // "p0a3=-300" it is 1, which leaves "a3=-300": axis 3, value -300.
        const int pad = std::stoi(event.substr(1), &used);
        if (pad < 0 || pad >= MaxPads) return false;
        PadState& state = input.pads[static_cast<std::size_t>(pad)];
        const std::string rest = event.substr(1 + used);
        if (rest == "+") {
            state.attached = true;
        } else if (rest == "-") {
            // The whole state is cleared, so a pad attached again later starts without the old
            // readings.
            state = PadState{};
        } else if (rest.size() > 2 && (rest[0] == 'a' || rest[0] == 'b')) {
            const std::size_t equals = rest.find('=');
            if (equals == std::string::npos) return false;
            const int index = std::stoi(rest.substr(1, equals - 1));
            const int value = std::stoi(rest.substr(equals + 1));
            if (rest[0] == 'a') {
                if (index < 0 || index >= static_cast<int>(state.axes.size())) return false;
                state.axes[static_cast<std::size_t>(index)] = value;
            } else {
                // Button 0 is refused, as game buttons run from 1 to PadButtons.
                if (index < 1 || index > PadButtons) return false;
                state.buttons[static_cast<std::size_t>(index)] = value != 0;
            }
        } else {
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string Position(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// An expectation holds one value per line, so a line break inside a value would be read as the
// start of another entry.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '/');
    return text;
}

std::string StatusWord(platform::ChannelStatus status) {
    switch (status) {
        case platform::ChannelStatus::Playing:
            return "playing";
        case platform::ChannelStatus::Paused:
            return "paused";
        case platform::ChannelStatus::Stopped:
            break;
    }
    return "stopped";
}

// A player as several values, so a plane flying on does not restate its score.
void PutPlayer(Summary& summary, const std::string& side, const duel::Player& player) {
    // Moves matches ".at" and "cooldown", so these two are predicted to go on as they were going,
    // while score and intensity are predicted to stay.
    summary[side + ".at"] = Position(player.x, player.y);
    summary[side + ".score"] = "pilot " + std::to_string(player.pilot) + " hits " +
                               std::to_string(player.roundHits) + " rounds " +
                               std::to_string(player.roundsWon);
    summary[side + ".intensity"] = std::to_string(player.intensity);
    summary[side + ".cooldown"] = std::to_string(player.fireCooldown);
}

// A side's bullets by the height they fly at (each keeps its height for life), in list order: a shot fired
// or gone changes one line only.
void PutBullets(Summary& summary, const std::string& prefix, const std::vector<duel::Bullet>& bullets) {
    for (const duel::Bullet& bullet : bullets) {
        // Bullets at one height share a value: two at height 200 with x of 100 and 340 give
        // "bulletL@200" the text "100 340". A height without bullets has no key at all.
        std::string& lane = summary[prefix + std::to_string(bullet.y)];
        lane += (lane.empty() ? "" : " ") + std::to_string(bullet.x);
    }
}

// A 64-bit FNV-1a hash of the round's records, field by field in a fixed order, so the summary sees a
// change of any value of the round (sizes, speeds and spawn points included) however its records are kept.
class RecordHash {
  public:
    void Add(std::int64_t value) {
        // The bytes are taken by shifting, lowest first, so the hash does not depend on the byte
        // order of the machine.
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= static_cast<std::uint64_t>(value >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(double value) {
        // The bit pattern is hashed rather than a rounded number, so the smallest change of a
        // speed shows.
        std::int64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    std::string Text() const {
        char text[20];
        // Always 16 hexadecimal digits, padded with zeros, which with the closing null fits the 20
        // characters.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashPlayer(RecordHash& h, const duel::Player& p) {
    // The order of the fields is part of the result. Adding, dropping or moving one changes the
    // checksum, and stored expectations then no longer match.
    for (std::int64_t value :
         {std::int64_t{p.pilot}, std::int64_t{p.x}, std::int64_t{p.y}, std::int64_t{p.planeSprite},
          std::int64_t{p.frameWidth}, std::int64_t{p.frameHeight}, std::int64_t{p.animationFrame},
          std::int64_t{p.animationDelay}, std::int64_t{p.portraitSprite}, std::int64_t{p.portraitX},
          std::int64_t{p.roundHits}, std::int64_t{p.roundsWon}, std::int64_t{p.intensity},
          std::int64_t{p.bulletSpeed}, std::int64_t{p.fireCooldown}, std::int64_t{p.bulletSprite},
          std::int64_t{p.bulletSpawnX}}) {
        h.Add(value);
    }
    h.Add(p.speed);
    // The length goes in ahead of the bullets, so the end of one list cannot be mistaken for the
    // start of the next values.
    h.Add(static_cast<std::int64_t>(p.bullets.size()));
    for (const duel::Bullet& bullet : p.bullets) {
        h.Add(std::int64_t{bullet.x});
        h.Add(std::int64_t{bullet.y});
    }
}

// The round's rules state: both players, the grid, the obstacles and the clock.
std::string RoundChecksum(const core::Game& game) {
    const duel::RoundWorld& world = game.sim.world;
    RecordHash h;
    HashPlayer(h, world.left);
    HashPlayer(h, world.right);
    // Every cell counts here, destroyed ones too, whereas the readable summary lists only blocks
    // with hit points left.
    for (const auto& column : world.blocks) {
        for (const duel::BlockCell& cell : column) {
            for (std::int64_t value : {std::int64_t{cell.sprite}, std::int64_t{cell.hitPoints},
                                       std::int64_t{cell.x}, std::int64_t{cell.y}, std::int64_t{cell.alpha}})
                h.Add(value);
        }
    }
    h.Add(static_cast<std::int64_t>(world.asteroids.size()));
    for (const duel::Asteroid& asteroid : world.asteroids) {
        h.Add(std::int64_t{asteroid.x});
        h.Add(std::int64_t{asteroid.y});
    }
    h.Add(static_cast<std::int64_t>(world.enemyCraft.size()));
    for (const duel::EnemyCraft& craft : world.enemyCraft) {
        h.Add(std::int64_t{craft.x});
        h.Add(std::int64_t{craft.y});
        h.Add(std::int64_t{craft.movingUp});
    }
    for (std::int64_t value : {std::int64_t{world.asteroidsEnabled}, std::int64_t{world.enemyCraftEnabled},
                               std::int64_t{world.asteroidCountdown}, std::int64_t{world.roundBackground},
                               std::int64_t{game.sim.clock.roundRunning}, game.sim.clock.roundStartTime,
                               game.sim.clock.remainingTime, std::int64_t{game.sim.clock.alarmStage}})
        h.Add(value);
    return h.Text();
}

// The effects in flight: kind, place in whole pixels and age, oldest first, and the clock glow's pulse.
std::string EffectsText(const duel::RoundEffects& effects) {
    // Positions are divided by 64 and cut to whole numbers, so 130 gives 2, and a move that stays
    // within the same pixel leaves the text unchanged.
    std::string text = "glow " + std::to_string(effects.glowFrames);
    for (const duel::Effect& effect : effects.effects) {
        text += " " + std::to_string(static_cast<int>(effect.kind)) + ":" + std::to_string(effect.x / 64) +
                "," + std::to_string(effect.y / 64) + "/" + std::to_string(effect.age);
    }
    return text;
}

// What a computer pilot has decided so far: its frame, the newest shot it looked at, the lane it opens and
// its aim's error.
std::string PilotText(const simulation::ComputerPilot& pilot) {
    return "frame " + std::to_string(pilot.frame) + " shot " + std::to_string(pilot.lastShotSeen) + " lane " +
           std::to_string(pilot.digLane) + " aim " + std::to_string(pilot.aimError);
}

// Puts a value that is empty by nature (no bullets, no sounds) only when it holds something.
void PutUnlessEmpty(Summary& summary, const std::string& key, const std::string& value) {
    // A key left out is recorded as a "-key" line when it was predicted, so the end of a sound or
    // of the last asteroid still shows in the expectation.
    if (!value.empty()) summary[key] = value;
}

// Frames are counted from 1 in reports, as they are in the script and expectation files.
std::string FrameName(std::size_t index) {
    return "frame " + std::to_string(index + 1);
}

}  // namespace

// ---- Files ----

std::string FormatScript(const Script& script) {
    // Writes the start conditions first, then only the frames whose input differs from the one
    // before. ParseScript fills the gaps, so a key held for 100 frames costs one event when it
    // goes down and one when it comes up.
    std::ostringstream out;
    out << ScriptMagic << "\n";
    std::istringstream preferences(script.preferences);
    for (std::string line; std::getline(preferences, line);) {
        // Line ends are taken off and empty lines dropped. ParseScript puts "\r\n" after each
        // preference, so the text may come back with other line ends than it had.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out << "preference " << line << "\n";
    }
    for (const std::string& parameter : script.parameters) out << "parameter " << parameter << "\n";
    for (int pad = 0; pad < MaxPads; ++pad) {
        if (script.padsAtStart[static_cast<std::size_t>(pad)].attached) out << "startpad " << pad << "\n";
    }
    for (std::size_t i = 0; i < script.random.size(); i += RandomPerLine) {
        out << "random";
        for (std::size_t j = i; j < std::min(script.random.size(), i + RandomPerLine); ++j)
            out << " " << script.random[j];
        out << "\n";
    }
    out << "frames " << script.frames.size() << "\n";
    FrameInput before;
    // The first frame is compared with the pads present at the start, so a pad already named by a
    // startpad line gets no second attach event.
    for (const PadState& pad : script.padsAtStart) before.pads[&pad - script.padsAtStart.data()] = pad;
    for (std::size_t i = 0; i < script.frames.size(); ++i) {
        const std::vector<std::string> events = Changes(before, script.frames[i]);
        if (!events.empty()) out << "@" << i + 1 << " " << Join(events) << "\n";
        before = script.frames[i];
    }
    return out.str();
}

// Reads line by line, keeping the input in force in current. Each "@" line applies its events to
// it and stores the result as that frame. Frames after the last "@" line repeat the last input
// until the announced count is reached.
bool ParseScript(const std::string& text, Script& script, std::string& error) {
    script = Script{};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != ScriptMagic) {
        error = "not a replay script (first line)";
        return false;
    }
    // This stays 0 until the frames line is read, so an "@" line placed before it is refused as
    // out of order.
    std::size_t frames = 0;
    FrameInput current;
    std::size_t lineNumber = 1;
    // The line number is captured by reference, so the message names the line being read when it
    // fails. Returning false lets callers report and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        try {
            if (word == "preference") {
                script.preferences += rest + "\r\n";
            } else if (word == "parameter") {
                script.parameters.push_back(rest);
            } else if (word == "startpad") {
                const int pad = std::stoi(rest);
                if (pad < 0 || pad >= MaxPads) return fail("no such pad");
                script.padsAtStart[static_cast<std::size_t>(pad)].attached = true;
                // The pad is set in both places: padsAtStart attaches it before the program
                // starts, and current keeps it attached in the frames that follow.
                current.pads[static_cast<std::size_t>(pad)].attached = true;
            } else if (word == "random") {
                for (const std::string& value : Words(rest)) script.random.push_back(std::stoi(value));
            } else if (word == "frames") {
                frames = std::stoul(rest);
                script.frames.reserve(frames);
            } else if (word[0] == '@') {
                const std::size_t frame = std::stoul(word.substr(1));
                // Frame numbers must rise and stay within the count. With 1 frame stored, "@4"
                // first stores frames 2 and 3 as copies of the current input. That has to happen
                // before the events are applied, or they would take effect too early.
                if (frame < script.frames.size() + 1 || frame > frames) return fail("frame out of order");
                while (script.frames.size() + 1 < frame) script.frames.push_back(current);
                for (const std::string& event : Words(rest)) {
                    if (!ApplyEvent(event, current)) return fail("bad event " + event);
                }
                script.frames.push_back(current);
            } else {
                return fail("unknown line");
            }
        } catch (const std::exception&) {
            // Every failed number conversion in the lines above ends up here, as std::stoi and
            // std::stoul throw on text that is no number or is out of range.
            return fail("bad number");
        }
    }
    while (script.frames.size() < frames) script.frames.push_back(current);
    return true;
}

namespace {

// Either a number with its value, or a stretch of text. Only the field that number selects is
// filled.
struct Token {
    bool number = false;
    long long value = 0;
    std::string text;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits a value into numbers and the text between them. A number is a run of digits without a leading
// zero (so "00:59" stays text), with its minus sign when the sign does not follow a digit or a letter.
std::vector<Token> Tokens(const std::string& value) {
    // "pilot 3 hits 12" becomes the text "pilot ", the number 3, the text " hits " and the number
    // 12. Neighbouring pieces of text are joined, so two text tokens never follow each other.
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < value.size()) {
        std::size_t start = i;
        // In "100,-5" the minus follows a comma and belongs to the number, giving -5. In "10-5" it
        // follows a digit and is text between 10 and 5.
        const bool sign = value[i] == '-' && i + 1 < value.size() && IsDigit(value[i + 1]) &&
                          (i == 0 || !std::isalnum(static_cast<unsigned char>(value[i - 1])));
        if (sign || IsDigit(value[i])) {
            std::size_t digits = sign ? i + 1 : i;
            std::size_t end = digits;
            while (end < value.size() && IsDigit(value[end])) ++end;
            const bool leadingZero = value[digits] == '0' && end - digits > 1;
            // Runs of 16 digits or more stay text. With at most 15, neither std::stoll nor the
            // doubling in PredictValue can overflow.
            if (!leadingZero && end - digits < 16) {
                tokens.push_back({true, std::stoll(value.substr(start, end - start)), {}});
                i = end;
                continue;
            }
            i = end;
        } else {
            while (i < value.size() && !IsDigit(value[i]) && value[i] != '-') ++i;
            // A minus that starts no number stops the loop above at once. It is taken as one
            // character of text here, or the outer loop would never move on.
            if (i == start) ++i;
        }
        if (!tokens.empty() && !tokens.back().number) {
            tokens.back().text += value.substr(start, i - start);
        } else {
            tokens.push_back({false, 0, value.substr(start, i - start)});
        }
    }
    return tokens;
}

// The values that move steadily from frame to frame (positions, bullets, obstacles, timers); the others
// change in steps and are predicted to stay as they are.
bool Moves(const std::string& key) {
    // The names are looked for anywhere in the key, so "bullet" covers the bullet lanes of both
    // sides. A new summary key that contains one of them is predicted as moving too.
    for (const char* moving :
         {".at", "cooldown", "countdown", "bullet", "asteroids", "craft", "round", "state", "animation"}) {
        if (key.find(moving) != std::string::npos) return true;
    }
    return false;
}

// Carries each number on by its last change: "100,40" followed by "104,40" predicts "108,40".
// Without an earlier value, or when the value stood still, the last one is repeated.
std::string PredictValue(const std::string* before, const std::string& last) {
    if (before == nullptr || *before == last) return last;
    const std::vector<Token> was = Tokens(*before);
    const std::vector<Token> now = Tokens(last);
    // Values built differently, such as a lane that gained a bullet, cannot be matched number by
    // number, so the last value stands.
    if (was.size() != now.size()) return last;
    std::string out;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].number != now[i].number || (!now[i].number && was[i].text != now[i].text)) return last;
        out += now[i].number ? std::to_string(2 * now[i].value - was[i].value) : now[i].text;
    }
    return out;
}

}  // namespace

// Guesses the next frame from the last two, for the keys of the last one. Expectation::Add and
// Reader::Next must both guess alike: a stored expectation holds only the departures from this
// guess, so changing the rule changes what existing files mean.
Summary Predict(const Summary& before, const Summary& last) {
    Summary next;
    for (const auto& [key, value] : last) {
        auto was = before.find(key);
        next.emplace_hint(
            next.end(), key,
            Moves(key) ? PredictValue(was == before.end() ? nullptr : &was->second, value) : value);
    }
    return next;
}

// Stores only what Predict got wrong. If a position is "100,40", "104,40" and "108,40" in the
// first three frames, frames 1 and 2 write it out, as there is no movement to go on yet, and frame
// 3 writes nothing for it.
void Expectation::Add(const Summary& frame) {
    ++frames_;
    const Summary predicted = Predict(before_, last_);
    std::string changes;
    for (const auto& [key, value] : frame) {
        auto guess = predicted.find(key);
        if (guess == predicted.end() || guess->second != value) changes += key + " " + value + "\n";
    }
    // A key that was predicted but is absent needs a removal line, or the reader would keep the
    // guessed value.
    for (const auto& [key, value] : predicted) {
        if (frame.count(key) == 0) changes += "-" + key + "\n";
    }
    // A frame guessed right in full leaves no trace in the body. It still counts in frames_, which
    // tells the reader that it exists.
    if (!changes.empty()) body_ += "@" + std::to_string(frames_) + "\n" + changes;
    // The last summary has to move back before the new one takes its place, since the next guess
    // needs both.
    before_ = std::move(last_);
    last_ = frame;
}

std::string Expectation::Text() const {
    return std::string(ExpectationMagic) + "\nframes " + std::to_string(frames_) + "\n" + body_;
}

// Only the heading and the frame count are read here. The body is kept as text, and Reader decodes
// it one frame at a time.
bool Expectation::Parse(const std::string& text, std::string& error) {
    *this = Expectation{};
    const std::string head = std::string(ExpectationMagic) + "\nframes ";
    if (text.rfind(head, 0) != 0) {
        error = "not a replay expectation (first line)";
        return false;
    }
    const std::size_t end = text.find('\n', head.size());
    try {
        // If no line end follows the count, the length is far larger than the text, and substr
        // simply takes all that is left.
        frames_ = std::stoul(text.substr(head.size(), end - head.size()));
    } catch (const std::exception&) {
        error = "no frame count";
        return false;
    }
    body_ = end == std::string::npos ? "" : text.substr(end + 1);
    return true;
}

// Undoes Expectation::Add: makes the same guess from the two frames before, then applies the
// stored corrections. Frames come out strictly in order, since each depends on the ones before it.
bool Expectation::Reader::Next(Summary& frame, std::string& error) {
    if (frame_ >= expectation_.frames_) {
        error = "no frame " + std::to_string(frame_ + 1) + " in the expectation";
        return false;
    }
    ++frame_;
    frame = Predict(before_, last_);
    const std::string& body = expectation_.body_;
    const std::string header = "@" + std::to_string(frame_) + "\n";
    if (body.compare(position_, header.size(), header) == 0) {
        position_ += header.size();
        // A frame's entries run up to the next line that begins with "@". A key may contain "@",
        // as the bullet lanes do, but must not begin with "@" or "-".
        while (position_ < body.size() && body[position_] != '@') {
            std::size_t end = body.find('\n', position_);
            if (end == std::string::npos) end = body.size();
            const std::string line = body.substr(position_, end - position_);
            position_ = end + 1;
            if (line.empty()) continue;
            if (line[0] == '-') {
                frame.erase(line.substr(1));
            } else {
                // The first space ends the key, so keys cannot hold spaces, while values can.
                const std::size_t space = line.find(' ');
                frame[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
            }
        }
    } else if (position_ < body.size() && body[position_] != '@') {
        error = "broken expectation near frame " + std::to_string(frame_);
        return false;
    }
    // The corrected summary, not the guess, is kept for the next prediction, just as Add keeps the
    // real frame.
    before_ = std::move(last_);
    last_ = frame;
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // Binary mode keeps the line ends as stored, without the translation that text mode does on
    // Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // buffer. A file that could not be opened also gives false.
    return static_cast<bool>(file.flush());
}

bool ReadGzipFile(const std::string& path, std::string& text) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    text.clear();
    std::vector<char> chunk(1 << 16);
    int got = 0;
    while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        text.append(chunk.data(), static_cast<std::size_t>(got));
    // gzread gives 0 at the end of the data and a negative number on an error. After an error the
    // text may hold the part read so far.
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

bool WriteGzipFile(const std::string& path, const std::string& text) {
    gzFile file = gzopen(path.c_str(), "wb9");
    if (file == nullptr) return false;
    // Empty text skips the write, as a result of 0 from gzwrite would not tell an error from
    // nothing written.
    const bool ok = text.empty() || gzwrite(file, text.data(), static_cast<unsigned>(text.size())) ==
                                        static_cast<int>(text.size());
    // gzclose stands first so that the file is closed even after a failed write. It also writes
    // out what is still buffered, so its result counts as well.
    return gzclose(file) == Z_OK && ok;
}

// ---- The summary ----

Summary SummariseGame(core::Game& game, const std::vector<int>& soundsStarted) {
    // Turns the game's state into named lines of text that can be compared and read in a report.
    // The key names matter beyond this function, because Moves decides by them how each value is
    // predicted.
    Summary s;
    const core::Navigation& nav = game.navigation;
    const duel::RoundState& round = game.round;
    const duel::RoundWorld& world = game.sim.world;
    const settings::Preferences& prefs = game.preferences;
    s["state"] = std::to_string(game.loop.screenState) + " splash " + std::to_string(game.loop.splashCounter);
    s["menu"] = "main " + std::to_string(nav.mainMenuIndex) + " grid " + std::to_string(nav.gridColumn) +
                "," + std::to_string(nav.gridRow) + " length " + std::to_string(nav.roundLengthIndex) +
                " count " + std::to_string(nav.roundCountIndex) + " quit " + std::to_string(nav.quitChoice) +
                " pause " + std::to_string(round.pauseChoice) + " debrief " +
                std::to_string(round.debriefChoice) + " settings " + std::to_string(nav.settingsIndex);
    s["pads"] = "count " + std::to_string(game.display.padCount) + " armed " +
                std::to_string(round.padButtonArmed[0]) + std::to_string(round.padButtonArmed[1]) +
                " countdown " + std::to_string(nav.pads[0].padRepeatCountdown) + "," +
                std::to_string(nav.pads[1].padRepeatCountdown);
    s["settings"] = prefs.language + " music " + std::to_string(prefs.music) + " effects " +
                    std::to_string(prefs.soundFx) + " screen " + std::to_string(prefs.gameScreen) + " size " +
                    std::to_string(prefs.resolution) + " volume " + std::to_string(prefs.musicVolume);
    // The key exists only on the settings screen, so other screens carry no leftover choices.
    if (game.loop.screenState == core::SettingsScreen) {
        const settings::PendingSettings& pending = game.pendingSettings;
        s["pending"] = pending.language + " music " + std::to_string(pending.music) + " effects " +
                       std::to_string(pending.soundEffects) + " screen " +
                       std::to_string(pending.gameScreen) + " size " + std::to_string(pending.resolution);
    }
    s["display"] = std::to_string(game.display.screenWidth) + "x" + std::to_string(game.display.screenHeight);
    s["match"] = "length " + std::to_string(round.roundDuration) + " rounds " +
                 std::to_string(round.roundsInMatch) + " round " + std::to_string(round.roundNumber) +
                 " result " + std::to_string(round.roundResult);
    const simulation::RoundClock& clock = game.sim.clock;
    s["round"] = "running " + std::to_string(clock.roundRunning) + " left " +
                 std::to_string(clock.remainingTime) + " alarm " + std::to_string(clock.alarmStage);
    PutPlayer(s, "left", world.left);
    PutPlayer(s, "right", world.right);
    // Both planes show the same picture: its number times five plus the frames since it was shown, which
    // counts on steadily through the 70 frames of the loop.
    s["animation"] = std::to_string(world.left.animationFrame * (duel::AnimationDelayFrames + 1) +
                                    duel::AnimationDelayFrames - world.left.animationDelay);
    // The right plane is added only when it departs from the left, so the usual case stays one
    // steadily rising number.
    if (world.right.animationFrame != world.left.animationFrame ||
        world.right.animationDelay != world.left.animationDelay) {
        s["animation"] += " right " + std::to_string(world.right.animationFrame) + "," +
                          std::to_string(world.right.animationDelay);
    }
    // Every live block by column and row, with its hit points and drawing alpha.
    for (int column = 0; column < duel::GridColumns; ++column) {
        for (int row = 0; row < duel::GridRows; ++row) {
            const duel::BlockCell& cell =
                world.blocks[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            // A destroyed block loses its key, which costs a single removal line in the
            // expectation.
            if (cell.hitPoints < 1) continue;
            char key[16];
            // Column 3, row 7 gives "block03.07", ten characters and the closing null, which fit
            // the 16.
            std::snprintf(key, sizeof key, "block%02d.%02d", column, row);
            s[key] = std::to_string(cell.hitPoints) + " alpha " + std::to_string(cell.alpha);
        }
    }
    PutBullets(s, "bulletL@", world.left.bullets);
    PutBullets(s, "bulletR@", world.right.bullets);
    std::vector<std::string> obstacles;
    for (const duel::Asteroid& asteroid : world.asteroids)
        obstacles.push_back(Position(asteroid.x, asteroid.y));
    PutUnlessEmpty(s, "asteroids", Join(obstacles));
    // The list is used again for the craft, so the asteroids must be taken out first.
    obstacles.clear();
    for (const duel::EnemyCraft& craft : world.enemyCraft)
        obstacles.push_back(Position(craft.x, craft.y) + (craft.movingUp ? "^" : "v"));
    PutUnlessEmpty(s, "craft", Join(obstacles));
    s["arena"] = "asteroids " + std::to_string(world.asteroidsEnabled) + " craft " +
                 std::to_string(world.enemyCraftEnabled) + " background " +
                 std::to_string(world.roundBackground);
    s["asteroid.countdown"] = std::to_string(world.asteroidCountdown);
    // This catches changes in values that have no line of their own, such as speeds and frame
    // sizes, though it cannot say which one changed.
    s["checksum"] = RoundChecksum(game);
    if (!game.effects.effects.empty() || game.effects.glowFrames != 0)
        s["effects"] = EffectsText(game.effects);
    for (int side : {duel::LeftSide, duel::RightSide}) {
        // A side flown by a person has no pilot line, so its unused pilot data cannot make a
        // replay differ.
        if (!duel::IsComputerSide(game.sim, side)) continue;
        s[side == duel::LeftSide ? "pilot.left" : "pilot.right"] =
            PilotText(game.sim.computer.pilots[static_cast<std::size_t>(side)]);
    }
    const platform::Video& video = game.platform.video;
    s["hud"] = OneLine(platform::SpriteText(video, duel::LeftScoreSprite)) + " | " +
               OneLine(platform::SpriteText(video, duel::ClockSprite)) + " | " +
               OneLine(platform::SpriteText(video, duel::RightScoreSprite));
    std::vector<std::string> sounds;
    for (int sound : soundsStarted) sounds.push_back(std::to_string(sound));
    PutUnlessEmpty(s, "sounds", Join(sounds));
    const platform::Channel& music = game.music.musicChannel;
    s["music"] = std::to_string(music.sound) + " " +
                 StatusWord(platform::GetChannelStatus(game.platform.audio, music));
    if (game.end.ended) s["ended"] = "exit " + std::to_string(game.end.exitCode);
    return s;
}

// ---- Session ----

Session::Session(const harness::ProgramFolder& folder)
    : folder_(&folder), run_(std::make_unique<harness::Run>(folder)) {
    // Only the address of the folder is kept, so the folder must outlive the session. The content
    // goes in here, ahead of Start.
    folder.InstallBuiltContent();
}

Session::~Session() {
    // The run is ended by hand so that the game goes while its virtual pads are still attached.
    // Left to the members' own destruction, it would go after the loop below.
    run_.reset();
    for (platform::VirtualGamepad& device : devices_) platform::DetachVirtualGamepad(device);
}

// Preferences, recording flags, pads and scripted draws are all set before the program starts,
// because start-up may already use them. False means that start-up ended the program.
bool Session::Start(const Script& script) {
    folder_->WritePreferences(folder_->Program(), script.preferences);
    core::Game& game = run_->Game();
    game.platform.system.recordRandom = true;
    game.platform.audio.recordStarts = true;
    ApplyPads(script.padsAtStart);
    // A recording has no draws yet and leaves the generator in charge. A replay hands out the
    // recorded numbers instead.
    if (!script.random.empty()) platform::UseScriptedRandom(game.platform.system, script.random);
    if (!run_->Start(script.parameters)) return false;
    // The summary reads the game's state, not the frame's pixels: the frames need not be rasterised.
    platform::RecordFrames(game.platform.video, false);
    platform::SkipRasterising(game.platform.video, true);
    // The generator is seeded from the machine at start-up; a recording draws from a fixed seed instead.
    platform::SeedRandom(game.platform.system, 0x5eed5eedULL);
    return true;
}

// Call this after Start: Start turns rasterising off, and it attaches the script's pads only while
// live_ is still false.
void Session::UseLiveInput() {
    live_ = true;
    platform::UseScriptedKeyboard(run_->Game().platform.input, false);
    platform::SetFrameCap(run_->Game().platform.video, true);
    platform::SkipRasterising(run_->Game().platform.video, false);
}

void Session::ApplyPads(const std::array<PadState, MaxPads>& pads) {
    // In a live session the real controllers are read, so no virtual ones are attached or moved.
    if (live_) return;
    for (std::size_t i = 0; i < pads.size(); ++i) {
        const PadState& want = pads[i];
        PadState& have = pads_[i];
        platform::VirtualGamepad& device = devices_[i];
        if (want.attached != have.attached) {
            if (want.attached) {
                platform::AttachVirtualGamepad(device, true, ControllerAxes, ControllerButtonCount, 0);
            } else {
                platform::DetachVirtualGamepad(device);
            }
            // The record of what was sent is cleared along with the device, so the comparisons
            // below send again every reading that is not at its default.
            have = PadState{};
            have.attached = want.attached;
        }
        if (!want.attached) continue;
        for (std::size_t a = 0; a < PadSticks * 2; ++a) {
            // Axes 4 and 5 belong to the direction pad stick and are sent as buttons below. Other
            // axes are sent only when they change.
            if (want.axes[a] == have.axes[a] || a / 2 == DpadStick) continue;
            platform::SetVirtualAxis(device, static_cast<int>(a), want.axes[a]);
        }
        // Each axis is reduced to a direction, and all four buttons are set each time. A negative
        // second axis presses up and releases down, and a centred one releases both.
        const int dx = platform::DigitalAxis(want.axes[DpadStick * 2]);
        const int dy = platform::DigitalAxis(want.axes[DpadStick * 2 + 1]);
        platform::SetVirtualButton(device, DpadLeft, dx < 0);
        platform::SetVirtualButton(device, DpadRight, dx > 0);
        platform::SetVirtualButton(device, DpadUp, dy < 0);
        platform::SetVirtualButton(device, DpadDown, dy > 0);
        for (int b = 1; b <= PadButtons; ++b) {
            const auto k = static_cast<std::size_t>(b);
            // The table turns the game's numbering into SDL's, so game button 8, start, becomes
            // controller button 6.
            if (want.buttons[k] != have.buttons[k])
                platform::SetVirtualButton(device, ControllerButtonOf[k], want.buttons[k]);
        }
        have = want;
    }
}

// Sets pads, keys and clock, runs one frame and summarises it. Once the game has ended nothing
// runs, and LastSummary keeps giving the last frame's state.
bool Session::Frame(const FrameInput& input) {
    core::Game& game = run_->Game();
    if (game.end.ended) return false;
    ApplyPads(input.pads);
    game.platform.input.scriptedKeys = input.keys;
    platform::AdvanceScriptedClock(game.platform.system, input.clockStepMs);
    // The list is emptied before each frame, so the summary names only the sounds that this frame
    // started.
    game.platform.audio.startedSounds.clear();
    const bool more = core::RunFrame(game);
    summary_ = SummariseGame(game, game.platform.audio.startedSounds);
    return more;
}

const std::vector<int>& Session::RandomDrawn() const {
    return run_->Game().platform.system.randomDrawn;
}

bool PlayScript(const Script& script, Expectation& result, std::string& error) {
    harness::ProgramFolder folder;
    Session session(folder);
    result = Expectation{};
    if (!session.Start(script)) {
        error = "start-up ended the program";
        return false;
    }
    for (const FrameInput& input : script.frames) {
        // The result is ignored on purpose: if the program ends early, the remaining frames repeat
        // the last summary, and the expectation keeps one entry per script frame.
        session.Frame(input);
        result.Add(session.LastSummary());
    }
    return true;
}

// Plays the script and stops at the first frame whose summary differs, since later frames would
// mostly repeat the same difference. The report names that frame, its input and the values. With
// syncFramesBack above 0, the rollbacks of the sync test must also have taken place and agreed.
bool CheckReplay(const Script& script, const Expectation& expected, std::string& report, int syncFramesBack) {
    harness::ProgramFolder folder;
    Session session(folder);
    if (!session.Start(script)) {
        report = "start-up ended the program";
        return false;
    }
    simulation::StartSyncTest(session.Game().syncTest, syncFramesBack);
    if (script.frames.size() != expected.Frames()) {
        report = "the script has " + std::to_string(script.frames.size()) + " frames, the expectation " +
                 std::to_string(expected.Frames());
        return false;
    }
    // Kept only so that the report can name the input events of the frame that differs.
    FrameInput before;
    before.pads = script.padsAtStart;
    Expectation::Reader reader(expected);
    Summary want;
    for (std::size_t i = 0; i < script.frames.size(); ++i) {
        session.Frame(script.frames[i]);
        const Summary& got = session.LastSummary();
        if (!reader.Next(want, report)) return false;
        if (got != want) {
            const std::vector<std::string> events = Changes(before, script.frames[i]);
            std::ostringstream out;
            out << FrameName(i) << " of " << script.frames.size()
                << " differs (expected state: " << (want.count("state") ? want.at("state") : "?")
                << "; input this frame: " << (events.empty() ? "none" : Join(events)) << ")\n";
            // The keys of the expectation come first, then those found only in the game, so a
            // value missing on either side is reported as "(nothing)".
            std::vector<std::string> keys;
            for (const auto& [key, value] : want) keys.push_back(key);
            for (const auto& [key, value] : got) {
                if (want.count(key) == 0) keys.push_back(key);
            }
            constexpr int Shown = 12;  // differing values shown in full; the rest are counted
            int differing = 0;
            for (const std::string& key : keys) {
                auto w = want.find(key);
                auto g = got.find(key);
                const std::string wanted = w == want.end() ? "(nothing)" : w->second;
                const std::string came = g == got.end() ? "(nothing)" : g->second;
                // Equal values leave the test before the count rises. With 15 differing values, 12
                // are shown and the line after the loop says that 3 more differ.
                if (wanted == came || ++differing > Shown) continue;
                out << "  " << key << ": expected [" << wanted << "]\n"
                    << std::string(key.size() + 4, ' ') << "got      [" << came << "]\n";
            }
            if (differing > Shown) out << "  and " << differing - Shown << " more values\n";
            report = out.str();
            return false;
        }
        before = script.frames[i];
    }
    const simulation::SyncTest& sync = session.Game().syncTest;
    if (syncFramesBack > 0 && sync.rollbacks == 0) {
        report = "the sync test rolled nothing back\n";
        return false;
    }
    if (sync.mismatches != 0) {
        report = std::to_string(sync.mismatches) + " of " + std::to_string(sync.rollbacks) +
                 " rollbacks reached another state, the first in frame " +
                 std::to_string(sync.firstMismatchFrame) + " of a round\n";
        return false;
    }
    return true;
}

// ---- Recorder ----

Recorder::Recorder(const harness::ProgramFolder& folder, std::string preferences,
                   std::array<PadState, MaxPads> padsAtStart)
    : session_(folder) {
    script_.preferences = std::move(preferences);
    script_.padsAtStart = padsAtStart;
    // The first recorded frame starts from the same pads that Start attaches, so it does not
    // detach them again.
    input_.pads = padsAtStart;
}

bool Recorder::Start() {
    return session_.Start(script_);
}

// Changes only the input to come: the game sees it at the next Frame, and it stays until set
// again. Stick 2, axis 1 is entry 5. The numbers are used as indexes directly, so they must be in
// range.
void Recorder::Stick(int pad, int stick, int axis, int value) {
    input_.pads[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(stick * 2 + axis)] = value;
}

void Recorder::Button(int pad, int button, bool down) {
    input_.pads[static_cast<std::size_t>(pad)].buttons[static_cast<std::size_t>(button)] = down;
}

bool Recorder::Frame() {
    // Checked before the input is stored, so the script never gains a frame without a summary.
    // CheckReplay insists on equal counts.
    if (session_.Ended()) return false;
    script_.frames.push_back(input_);
    const bool more = session_.Frame(input_);
    summaries_.Add(session_.LastSummary());
    return more;
}

void Recorder::Frames(int n) {
    for (int i = 0; i < n && Frame(); ++i) {
    }
}

// Takes two frames, one with the key down and one with it up, so the next tap of the same key is a
// new press.
void Recorder::Tap(int key) {
    Hold(key, true);
    Frame();
    Hold(key, false);
    Frame();
}

// The condition is tested before each frame and once more after the last, so a limit of 0 only
// tests it. If the program ends on the way, the result is false without another test.
bool Recorder::FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (!Frame()) return false;
    }
    return done();
}

const Script& Recorder::Recorded() {
    // The draws are fetched on request, so ask after the last frame; a script taken earlier lacks
    // the later ones.
    script_.random = session_.RandomDrawn();
    return script_;
}

}  // namespace replay
