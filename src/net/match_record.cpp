// The match record's text: one "name value" line per field, then each round's frame count and both sides'
// inputs as hexadecimal digits, one line per side.
#include "net/match_record.h"

#include <charconv>
#include <sstream>

#include "net/rollback.h"
#include "simulation/computer_pilot.h"
#include "simulation/step.h"

namespace net {

namespace {

// 2: the computer pilots' choices are in the inputs, so every side plays from its inputs.
constexpr const char* kFirstLine = "Skirmora online match 2";
constexpr char kDigits[] = "0123456789abcdef";

// Takes lower case only, the form kDigits writes. The -1 for any other character lets the caller
// test both halves of a byte before it shifts them together.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes the next two words, so a field is known by its name and place, not by its line break. The
// end check refuses a number with a tail: "12x" parses as 12 but stops before the x. A value too
// large for 64 bits comes back as a problem and is refused too.
bool ReadNumber(std::istringstream& in, const char* name, std::uint64_t& value, int base = 10) {
    std::string word;
    std::string digits;
    if (!(in >> word >> digits) || word != name) return false;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return problem == std::errc{} && end == digits.data() + digits.size();
}

}  // namespace

std::string WriteMatchRecord(const MatchRecord& record) {
    std::string text = std::string(kFirstLine) + "\n";
    // The seed is the one field written in hexadecimal, so the reader must pass base 16 for it.
    text += "seed " + ChecksumText(record.seed) + "\n";
    text += "rounds " + std::to_string(record.rounds) + "\n";
    text += "minutes " + std::to_string(record.minutes) + "\n";
    text += "pilots " + std::to_string(record.pilots[0]) + " " + std::to_string(record.pilots[1]) + "\n";
    text += "kinds " + std::to_string(record.kinds[0]) + " " + std::to_string(record.kinds[1]) + "\n";
    for (const RoundRecord& round : record.played) {
        // The count is the left side's, and the reader holds both sides to it. The two input lists
        // of a round must therefore be equally long, or the text written here will not read back.
        text += "frames " + std::to_string(round.inputs[0].size()) + "\n";
        for (const std::vector<PackedInput>& side : round.inputs) {
            for (PackedInput input : side) {
                // High half first: input 0x2B becomes "2b". A side without frames leaves an empty
                // line.
                text += kDigits[input >> 4];
                text += kDigits[input & 15];
            }
            text += "\n";
        }
    }
    return text;
}

// Everything is read into a local record and moved out only at the end, so `record` keeps its old
// content whenever this returns false.
bool ReadMatchRecord(const std::string& text, MatchRecord& record) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return false;
    MatchRecord read;
    std::uint64_t rounds = 0;
    std::uint64_t minutes = 0;
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    std::uint64_t leftKind = 0;
    std::uint64_t rightKind = 0;
    std::string word;
    // The order of the tests is the order of the lines. Pilots and kinds carry two numbers after
    // their name, which ReadNumber does not handle, so they are read straight from the stream.
    if (!ReadNumber(in, "seed", read.seed, 16) || !ReadNumber(in, "rounds", rounds) ||
        !ReadNumber(in, "minutes", minutes) || !(in >> word >> left >> right) || word != "pilots" ||
        !(in >> word >> leftKind >> rightKind) || word != "kinds")
        return false;
    if (!ValidRounds(static_cast<int>(rounds)) || !ValidMinutes(static_cast<int>(minutes)) || left < 1 ||
        left > 10 || right < 1 || right > 10 || leftKind >= simulation::PilotKindCount ||
        rightKind >= simulation::PilotKindCount)
        return false;
    read.rounds = static_cast<int>(rounds);
    read.minutes = static_cast<int>(minutes);
    // The casts lose nothing because the ranges were tested on the 64-bit values: a pilot of 257
    // is refused above and cannot turn into 1 here.
    read.pilots = {static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right)};
    read.kinds = {static_cast<std::uint8_t>(leftKind), static_cast<std::uint8_t>(rightKind)};
    std::uint64_t frames = 0;
    // Round after round to the text's end; anything else there refuses the whole record.
    while (!(in >> std::ws).eof()) {
        if (!ReadNumber(in, "frames", frames)) return false;
        // Tested before any digits are read. In a match of 3 rounds a fourth "frames" line is
        // refused, while fewer rounds, even none, are accepted.
        if (read.played.size() >= static_cast<std::size_t>(read.rounds) || frames > MaxRecordFramesPerRound)
            return false;
        RoundRecord round;
        for (std::vector<PackedInput>& side : round.inputs) {
            std::string digits;
            // With 0 frames the side's line is empty, and reading a word would skip it and swallow
            // the next round's "frames". Nothing is read then, and the empty `digits` passes the
            // length test.
            if (frames > 0 && !(in >> digits)) return false;
            // The exact length also makes it even, which keeps digits[i + 1] inside the text
            // below.
            if (digits.size() != 2 * frames) return false;
            for (std::size_t i = 0; i < digits.size(); i += 2) {
                const int high = DigitValue(digits[i]);
                const int low = DigitValue(digits[i + 1]);
                // "3f" is the highest byte that passes; "40" sets bit 6, outside PackedInputMask.
                // The sign tests come first so that a -1 is never shifted.
                if (high < 0 || low < 0 || ((high << 4 | low) & ~PackedInputMask) != 0) return false;
                side.push_back(static_cast<PackedInput>(high << 4 | low));
            }
        }
        read.played.push_back(std::move(round));
    }
    record = std::move(read);
    return true;
}

std::uint64_t PlayMatchRecord(
    const MatchRecord& record, simulation::RoundSimulation& sim,
    const std::function<simulation::RoundGeometry(const simulation::RoundWorld&)>& geometryOf) {
    simulation::StartMatch(sim, record.seed);
    simulation::StepEvents events;
    for (std::size_t r = 0; r < record.played.size(); ++r) {
        const RoundRecord& round = record.played[r];
        // The record's own kinds are not used for playing: a side marked as a computer here would
        // choose for itself instead of following its recorded inputs.
        sim.computer.kinds = {simulation::PilotKind::Human, simulation::PilotKind::Human};
        // The planes must be in the world before geometryOf is called, since the shapes depend on
        // them.
        sim.world.left.pilot = record.pilots[0];
        sim.world.right.pilot = record.pilots[1];
        const simulation::RoundGeometry geometry = geometryOf(sim.world);
        // Rounds count from 1, and the length goes in as milliseconds: 3 minutes give 180000.
        simulation::StartRound(sim, geometry, static_cast<std::int32_t>(r + 1),
                               static_cast<std::int64_t>(record.minutes) * 60000, 0, events);
        // The left side's count drives the loop and also indexes the right side, so the right must
        // have at least as many inputs. ReadMatchRecord ensures this.
        for (std::size_t frame = 0; frame < round.inputs[0].size(); ++frame) {
            simulation::FrameInput input;
            input.sides = {UnpackInput(round.inputs[0][frame]), UnpackInput(round.inputs[1][frame])};
            // The clock comes from the frame's number, which starts at 0 in each round, and not
            // from real time, so a replay does not depend on how fast it runs.
            input.clockMs = FrameClockMs(static_cast<std::int64_t>(frame));
            simulation::Step(sim, geometry, input, events);
        }
    }
    std::vector<std::uint8_t> bytes;
    // The same `sim` runs through all the rounds, so a difference that remains in its saved state
    // from an early round still shows in this checksum. With no rounds it covers the state
    // StartMatch left.
    simulation::SaveState(sim, bytes);
    return simulation::Checksum(bytes);
}

}  // namespace net
