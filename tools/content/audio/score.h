// Music as data: a text score of instruments (General MIDI programs), phrases, sections and their order.
#pragma once

#include <string>
#include <vector>

namespace content_audio {

struct Instrument {
    std::string name;
    int channel = 0;  // MIDI channel; percussion always plays on channel 9
    int bank = 0;
    int program = 0;  // General MIDI program number, 0 to 127
    bool percussion = false;
    int volume = 100;    // controller 7
    int pan = 64;        // controller 10
    int reverb = 40;     // controller 91, the reverb send
    double gate = 0.95;  // share of each note's length that sounds before the note is released
    int velocity = 90;   // velocity until the part sets another
};

// One note of the whole piece, in beats from the start of the piece.
struct NoteEvent {
    double beat = 0.0;
    double length = 0.0;
    int instrument = 0;
    int key = 60;
    int velocity = 90;
};

struct Score {
    double tempo = 120.0;      // beats per minute
    int meter = 4;             // beats per bar
    double lengthBeats = 0.0;  // one cycle of the loop: the sections of the order, end to end
    int bars = 0;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> notes;
    // Rendering and mastering settings.
    double reverbRoom = 0.6;
    double reverbDamp = 0.4;
    double reverbWidth = 0.8;
    double reverbLevel = 0.6;
    double rmsDb = -16.0;     // loudness the loop is brought to
    double peakDb = -3.0;     // ceiling no sample may pass
    double crossfade = 0.05;  // seconds of the seam crossfade
    float quality = 0.3f;     // Vorbis VBR quality
    int humanise = 0;         // velocities vary by up to this much either way (fixed seed)
};

// Reads a score file; false with a message naming the file and line on any error, including a part whose
// length does not fill its section or a bar line '|' that falls inside a bar.
bool ReadScore(const std::string& path, Score& score, std::string& error);

// The frame at which a beat begins.
long long BeatToFrame(const Score& score, double beat);

}  // namespace content_audio
