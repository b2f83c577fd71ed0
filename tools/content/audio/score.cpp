// Reading text scores: instruments, phrase definitions, sections of parts, and the section order.
//
// A part is a list of items: a note ("c4", "f#3", "bb2", a drum name such as "kick", or "n36"), a chord of
// notes joined by '+', a rest "r", or a phrase "@name" optionally transposed ("@name+5", "@name-12"). An item
// may carry a length in beats (":0.5", ":1/3"; otherwise the last length holds) and a repeat count ("*8").
// "v90" sets the velocity of the notes that follow; "|" marks a bar line and must fall on one.
#include "score.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>

#include "pcm.h"
#include "source_text.h"

namespace content_audio {
namespace {

// Turns a text score into a flat list of notes timed in beats from the start of the piece.
// ReadScore first stores the whole file and then walks the order, so phrases, sections and
// settings may come in any sequence, while an instrument must precede a section that uses it. Each
// part played gets a fresh PartReader, whose methods recurse through phrases and share one running
// position, length and velocity. Problems travel up as text beside a false result until ReadScore
// adds path and line. Epsilon absorbs the rounding of lengths such as 1/3.
constexpr double Epsilon = 1e-6;
// A part's own items are depth 0, so eight phrases may nest. The limit also stops a phrase that
// names itself, directly or through another.
constexpr int MaxPhraseDepth = 8;

struct DrumName {
    std::string_view name;
    int key;
};

// General MIDI percussion keys by short names.
constexpr DrumName DrumNames[] = {
    {"kick", 36},   {"kick2", 35},  {"side", 37},  {"snare", 38},  {"clap", 39}, {"snare2", 40},
    {"tom3", 41},   {"hat", 42},    {"tom2", 45},  {"pedal", 44},  {"ohat", 46}, {"tom1", 48},
    {"crash", 49},  {"tomhi", 50},  {"ride", 51},  {"china", 52},  {"bell", 53}, {"tamb", 54},
    {"splash", 55}, {"crash2", 57}, {"ride2", 59}, {"timbale", 65}};

// Drum names are tried first because some begin with a note letter, such as "crash" and "bell".
// For a note, "c4" gives (4 + 1) * 12 + 0 = 60. The key may be written even when the result is
// false, so test the result first.
bool ParseNote(const std::string& word, int& key) {
    for (const DrumName& drum : DrumNames) {
        if (drum.name == word) {
            key = drum.key;
            return true;
        }
    }
    if (word.size() >= 2 && word[0] == 'n')
        return ParseInteger(word.substr(1), key) && key >= 0 && key <= 127;
    const std::string letters = "cdefgab";
    // Semitones above C, in the same sequence as letters, so an index into one serves the other.
    const int steps[] = {0, 2, 4, 5, 7, 9, 11};
    if (word.empty()) return false;
    const auto letter = letters.find(word[0]);
    if (letter == std::string::npos) return false;
    std::size_t at = 1;
    int shift = 0;
    // Only the second character can be an accidental: "b3" is plain B, while "bb2" is B flat, (2 +
    // 1) * 12 + 11 - 1 = 46.
    if (at < word.size() && word[at] == '#') {
        shift = 1;
        ++at;
    } else if (at + 1 < word.size() && word[at] == 'b') {
        shift = -1;
        ++at;
    }
    int octave = 0;
    if (!ParseInteger(word.substr(at), octave) || octave < -1 || octave > 9) return false;
    key = (octave + 1) * 12 + steps[letter] + shift;
    // The octave check alone is not enough: "g#9" gives 120 + 7 + 1 = 128 and "cb-1" gives -1.
    return key >= 0 && key <= 127;
}

// One section as written, its items not yet expanded. The items carry no line numbers, so errors
// in a part are reported at the section's own line.
struct Section {
    int bars = 0;
    std::map<int, std::vector<std::string>> parts;  // instrument index -> items
    int line = 0;
};

// Expands items into notes, keeping the running length, velocity and position.
class PartReader {
  public:
    PartReader(const std::map<std::string, std::vector<std::string>>& phrases, int meter, int instrument,
               int velocity)
        : phrases_(phrases), meter_(meter), instrument_(instrument), velocity_(velocity) {}

    // Works through a part at depth 0 and, called back from ReadPhrase, through a phrase one level
    // deeper. transpose is the sum of the shifts around these items. On failure, notes still holds
    // what came before the bad item.
    bool Read(const std::vector<std::string>& items, int transpose, int depth, std::vector<NoteEvent>& notes,
              std::string& problem) {
        if (depth > MaxPhraseDepth) {
            problem = "phrases nest too deeply";
            return false;
        }
        for (const std::string& item : items) {
            if (!ReadItem(item, transpose, depth, notes, problem)) {
                // The innermost item puts itself in quotes and the outer levels then leave the
                // text alone, so a fault inside "@riff" names the faulty item and not "@riff".
                if (problem.find('\'') == std::string::npos) problem = "'" + item + "': " + problem;
                return false;
            }
        }
        return true;
    }

    double Position() const { return position_; }

  private:
    // Takes an item apart from its end: repeat count, then length, then notes. The length must
    // therefore stand before the count: "c4+e4:0.5*8" adds sixteen notes over 4 beats, while
    // "c4*8:0.5" fails because "8:0.5" is no whole number.
    bool ReadItem(const std::string& item, int transpose, int depth, std::vector<NoteEvent>& notes,
                  std::string& problem) {
        if (item == "|") {
            // Counted from the start of the part, even inside a phrase. With meter 4, beat 8 gives
            // 2.0 and passes, beat 6 gives 1.5 and fails.
            const double bars = position_ / meter_;
            if (std::fabs(bars - std::round(bars)) > Epsilon) {
                problem = "bar line inside a bar, at beat " + std::to_string(position_);
                return false;
            }
            return true;
        }
        if (item.size() > 1 && item[0] == 'v' && std::isdigit(static_cast<unsigned char>(item[1]))) {
            // Sets the running velocity itself, so a change made inside a phrase still holds after
            // the phrase ends.
            if (!ParseInteger(item.substr(1), velocity_) || velocity_ < 1 || velocity_ > 127) {
                problem = "velocity must be 1 to 127";
                return false;
            }
            return true;
        }
        std::string body = item;
        int repeat = 1;
        if (const auto star = body.rfind('*'); star != std::string::npos) {
            if (!ParseInteger(body.substr(star + 1), repeat) || repeat < 1) {
                problem = "repeat count must be a whole number from 1";
                return false;
            }
            body.erase(star);
        }
        // Phrases branch off before lengths are read: a phrase takes no length of its own, and its
        // items set theirs.
        if (body[0] == '@') return ReadPhrase(body.substr(1), transpose, depth, repeat, notes, problem);

        if (const auto colon = body.find(':'); colon != std::string::npos) {
            if (!ParseNumber(body.substr(colon + 1), length_) || length_ <= 0.0) {
                problem = "length must be a positive number of beats";
                return false;
            }
            body.erase(colon);
        }
        std::vector<int> keys;
        if (body != "r") {
            std::size_t from = 0;
            // The bound includes the end of the text, so the empty name after the '+' in "c4+"
            // still reaches ParseNote and is refused.
            while (from <= body.size()) {
                const auto plus = body.find('+', from);
                const std::string name =
                    body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                int key = 0;
                // The range is tested again after transposing: key 120 with a shift of 12 would be
                // 132.
                if (!ParseNote(name, key) || key + transpose < 0 || key + transpose > 127) {
                    problem = "not a note, drum, rest or phrase";
                    return false;
                }
                keys.push_back(key + transpose);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // The notes of a chord share one start, and the position moves once per repeat. A rest has
        // no keys and only moves the position.
        for (int r = 0; r < repeat; ++r) {
            for (const int key : keys) notes.push_back({position_, length_, instrument_, key, velocity_});
            position_ += length_;
        }
        return true;
    }

    // Adds its own shift to the one around it: "@b-12" inside a phrase played as "@a+5" sounds 7
    // semitones lower than written.
    bool ReadPhrase(const std::string& text, int transpose, int depth, int repeat,
                    std::vector<NoteEvent>& notes, std::string& problem) {
        std::string name = text;
        int shift = 0;
        // The first sign ends the name, so phrase names must not contain '+' or '-'.
        if (const auto sign = name.find_first_of("+-"); sign != std::string::npos) {
            // ParseInteger accepts a leading '-' but no '+', so the plus is skipped and the minus
            // kept.
            if (!ParseInteger(name.substr(sign + (name[sign] == '+' ? 1 : 0)), shift)) {
                problem = "transposition must be a whole number of semitones";
                return false;
            }
            name.erase(sign);
        }
        const auto phrase = phrases_.find(name);
        if (phrase == phrases_.end()) {
            problem = "no phrase named '" + name + "'";
            return false;
        }
        for (int r = 0; r < repeat; ++r)
            if (!Read(phrase->second, transpose + shift, depth + 1, notes, problem)) return false;
        return true;
    }

    const std::map<std::string, std::vector<std::string>>& phrases_;
    int meter_;
    int instrument_;
    int velocity_;
    double position_ = 0.0;
    double length_ = 1.0;
};

// Fills a local instrument and appends it only when the whole line is accepted, so a bad line adds
// nothing to the score.
bool ParseInstrument(const SourceLine& line, Score& score, std::string& problem) {
    if (line.words.size() < 2) {
        problem = "instrument needs a name";
        return false;
    }
    Instrument instrument;
    instrument.name = line.words[1];
    for (const Instrument& other : score.instruments) {
        if (other.name == instrument.name) {
            problem = "instrument '" + instrument.name + "' is defined twice";
            return false;
        }
    }
    struct IntSetting {
        const char* name;
        int* target;
        int low;
        int high;
    };
    const IntSetting settings[] = {
        {"program", &instrument.program, 0, 127}, {"bank", &instrument.bank, 0, 128},
        {"volume", &instrument.volume, 0, 127},   {"pan", &instrument.pan, 0, 127},
        {"reverb", &instrument.reverb, 0, 127},   {"velocity", &instrument.velocity, 1, 127}};
    for (std::size_t i = 2; i < line.words.size(); ++i) {
        const std::string& key = line.words[i];
        if (key == "percussion") {
            instrument.percussion = true;
            continue;
        }
        if (i + 1 >= line.words.size()) {
            problem = "'" + key + "' needs a value";
            return false;
        }
        // Steps onto the value, so the loop's own increment lands on the next setting name.
        const std::string& value = line.words[++i];
        if (key == "gate") {
            if (!ParseNumber(value, instrument.gate) || instrument.gate <= 0.0 || instrument.gate > 1.0) {
                problem = "gate must lie above 0 and at most 1";
                return false;
            }
            continue;
        }
        bool known = false;
        for (const IntSetting& s : settings) {
            if (key != s.name) continue;
            known = true;
            if (!ParseInteger(value, *s.target) || *s.target < s.low || *s.target > s.high) {
                problem = key + " must be " + std::to_string(s.low) + " to " + std::to_string(s.high);
                return false;
            }
        }
        if (!known) {
            problem = "unknown instrument setting '" + key + "'";
            return false;
        }
    }
    // Melodic instruments take the channels in order, stepping over the percussion channel 9.
    int melodic = 0;
    for (const Instrument& other : score.instruments)
        if (!other.percussion) ++melodic;
    // The 9th melodic instrument gets channel 8, the 10th gets 10 and the 15th gets 15; a 16th
    // would need 16 and is refused. Percussion instruments all share channel 9.
    instrument.channel = instrument.percussion ? 9 : (melodic < 9 ? melodic : melodic + 1);
    if (instrument.channel > 15) {
        problem = "too many melodic instruments (15 at most)";
        return false;
    }
    score.instruments.push_back(instrument);
    return true;
}

bool ParseSetting(const SourceLine& line, Score& score, std::string& problem) {
    struct Setting {
        const char* name;
        double* target;
        double low;
        double high;
    };
    // The table needs pointers to double, but these fields are float or int, so they pass through
    // locals. They start from the current values because a match copies all three back, whichever
    // setting was read.
    double quality = score.quality;
    double humanise = score.humanise;
    double meter = score.meter;
    const Setting settings[] = {
        {"tempo", &score.tempo, 20.0, 300.0},      {"meter", &meter, 1.0, 16.0},
        {"rms", &score.rmsDb, -40.0, -6.0},        {"peak", &score.peakDb, -20.0, -0.1},
        {"crossfade", &score.crossfade, 0.0, 1.0}, {"quality", &quality, -0.1, 1.0},
        {"humanise", &humanise, 0.0, 30.0}};
    const std::string& key = line.words[0];
    if (key == "reverb") {
        double* targets[] = {&score.reverbRoom, &score.reverbDamp, &score.reverbWidth, &score.reverbLevel};
        if (line.words.size() != 5) {
            problem = "reverb takes room size, damping, width and level";
            return false;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (!ParseNumber(line.words[i + 1], *targets[i]) || *targets[i] < 0.0 || *targets[i] > 100.0) {
                problem = "reverb values must be numbers from 0";
                return false;
            }
        }
        return true;
    }
    for (const Setting& s : settings) {
        if (key != s.name) continue;
        if (line.words.size() != 2 || !ParseNumber(line.words[1], *s.target) || *s.target < s.low ||
            *s.target > s.high) {
            problem =
                key + " takes one number from " + std::to_string(s.low) + " to " + std::to_string(s.high);
            return false;
        }
        score.quality = static_cast<float>(quality);
        score.humanise = static_cast<int>(humanise);
        score.meter = static_cast<int>(meter);
        return true;
    }
    problem = "unknown setting '" + key + "'";
    return false;
}

// Spreads velocities by a fixed pseudo-random amount, so repeated notes do not sound mechanical.
void Humanise(Score& score) {
    // Xorshift needs a non-zero start, since zero would stay zero. A note's offset depends on its
    // place in the list, so inserting a note changes the offsets after it.
    std::uint32_t state = 0x2545F491u;
    for (NoteEvent& note : score.notes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int spread = 2 * score.humanise + 1;
        // With humanise at 4, spread is 9, the remainder runs from 0 to 8 and the offset from -4
        // to 4.
        note.velocity += static_cast<int>(state % static_cast<std::uint32_t>(spread)) - score.humanise;
        // The floor is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        note.velocity = note.velocity < 1 ? 1 : (note.velocity > 127 ? 127 : note.velocity);
    }
}

}  // namespace

// Rounds from the absolute beat, so rounding errors do not add up along the piece. At tempo 120,
// beat 3 is 3 * 60 / 120 * 44100 = 66150.
long long BeatToFrame(const Score& score, double beat) {
    return std::llround(beat * 60.0 / score.tempo * SampleRate);
}

// An unreadable file leaves score untouched, while a later failure leaves it partly filled, so use
// it only after true.
bool ReadScore(const std::string& path, Score& score, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    score = Score{};
    std::map<std::string, std::vector<std::string>> phrases;
    std::map<std::string, Section> sections;
    std::vector<std::string> order;
    Section* open = nullptr;
    int orderLine = 0;

    auto fail = [&](int number, const std::string& problem) {
        error = path + ":" + std::to_string(number) + ": " + problem;
        return false;
    };
    for (const SourceLine& line : lines) {
        const std::string& key = line.words[0];
        std::string problem;
        // Until "end", each line is a part whose first word must name an instrument, even if that
        // word is a keyword elsewhere.
        if (open != nullptr) {
            if (key == "end" && line.words.size() == 1) {
                open = nullptr;
                continue;
            }
            int index = -1;
            for (std::size_t i = 0; i < score.instruments.size(); ++i)
                if (score.instruments[i].name == key) index = static_cast<int>(i);
            if (index < 0) return fail(line.number, "no instrument named '" + key + "' (or a missing 'end')");
            // Created on first use and appended to afterwards, so a long part may be split over
            // several lines.
            auto& items = open->parts[index];
            items.insert(items.end(), line.words.begin() + 1, line.words.end());
        } else if (key == "instrument") {
            if (!ParseInstrument(line, score, problem)) return fail(line.number, problem);
        } else if (key == "define") {
            // The items are stored unread: a phrase may use one defined further down, and a wrong
            // item shows only when a played part reaches it.
            if (line.words.size() < 3 || phrases.contains(line.words[1]))
                return fail(line.number, "define needs a new name and at least one item");
            phrases[line.words[1]] = std::vector<std::string>(line.words.begin() + 2, line.words.end());
        } else if (key == "section") {
            int bars = 0;
            if (line.words.size() != 4 || line.words[2] != "bars" || !ParseInteger(line.words[3], bars) ||
                bars < 1 || sections.contains(line.words[1]))
                return fail(line.number, "section takes a new name, 'bars' and a count");
            // Elements of a std::map stay in place when others are added, so this pointer holds
            // until "end".
            open = &sections[line.words[1]];
            open->bars = bars;
            open->line = line.number;
        } else if (key == "order") {
            order.assign(line.words.begin() + 1, line.words.end());
            orderLine = line.number;
        } else if (!ParseSetting(line, score, problem)) {
            return fail(line.number, problem);
        }
    }
    if (open != nullptr) return fail(open->line, "section without 'end'");
    if (order.empty()) return fail(lines.empty() ? 0 : lines.back().number, "the score needs an 'order'");

    double start = 0.0;
    for (const std::string& name : order) {
        const auto found = sections.find(name);
        if (found == sections.end()) return fail(orderLine, "no section named '" + name + "'");
        const Section& section = found->second;
        const double beats = static_cast<double>(section.bars) * score.meter;
        for (const auto& [instrument, items] : section.parts) {
            // A new reader for every playing of a part, so a repeated section starts again at beat
            // 0, length 1 and the instrument's own velocity.
            PartReader reader(phrases, score.meter, instrument, score.instruments[instrument].velocity);
            std::vector<NoteEvent> notes;
            std::string problem;
            const std::string where =
                "section '" + name + "', part '" + score.instruments[instrument].name + "': ";
            if (!reader.Read(items, 0, 0, notes, problem)) return fail(section.line, where + problem);
            // Rests must fill any silence: 4 bars at meter 4 need exactly 16 beats from each part
            // listed.
            if (std::fabs(reader.Position() - beats) > Epsilon)
                return fail(section.line, where + "lasts " + std::to_string(reader.Position()) +
                                              " beats instead of " + std::to_string(beats));
            for (NoteEvent& note : notes) {
                // The reader counts from the section's start, so the note moves to its place in
                // the piece. The list ends up grouped by section and instrument, not sorted by
                // time.
                note.beat += start;
                score.notes.push_back(note);
            }
        }
        start += beats;
        score.bars += section.bars;
    }
    score.lengthBeats = start;
    if (score.humanise > 0) Humanise(score);
    return true;
}

}  // namespace content_audio
