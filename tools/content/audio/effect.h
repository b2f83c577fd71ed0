// Sound effects as data: layers of oscillators or noise, each with pitch glide, envelope, tremolo and filter.
#pragma once

#include <string>
#include <vector>

#include "pcm.h"

namespace content_audio {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// One voice of an effect; times in seconds from the layer's start, frequencies in Hz.
struct EffectLayer {
    Wave wave = Wave::Sine;
    double duty = 0.5;         // square waves: share of the period spent high
    double start = 0.0;        // delay from the start of the effect
    double pitchFrom = 440.0;  // pitch glides exponentially from pitchFrom to pitchTo over pitchGlide
    double pitchTo = 440.0;
    double pitchGlide = 0.0;
    double vibratoRate = 0.0;  // sine pitch modulation: rate in Hz, depth in semitones either way
    double vibratoDepth = 0.0;
    double attack = 0.001;     // linear rise
    double hold = 0.0;         // full level
    double decay = 0.1;        // exponential fall that reaches silence at its end
    double tremoloRate = 0.0;  // amplitude dips by up to tremoloDepth (0 to 1) at tremoloRate
    double tremoloDepth = 0.0;
    FilterKind filter = FilterKind::None;
    double cutoffFrom = 1000.0;  // cutoff glides exponentially like the pitch
    double cutoffTo = 1000.0;
    double cutoffGlide = 0.0;
    double resonance = 0.707;  // filter Q
    double gainDb = 0.0;
};

struct Effect {
    double length = 0.1;     // seconds; the output has exactly this many frames (rounded)
    double peakDb = -2.0;    // the loudest sample after normalising
    double driveDb = 0.0;    // soft saturation of the mix: raises the body's level against the peak
    double fadeOut = 0.005;  // a short fade at the very end, so nothing is cut off with a click
    int seed = 1;            // noise seed, fixed so builds are repeatable
    float quality = 0.5f;    // Vorbis VBR quality
    std::vector<EffectLayer> layers;
};

// Reads an effect definition; false with a message naming the file and line on any error.
bool ReadEffect(const std::string& path, Effect& effect, std::string& error);

// Renders the effect as mono samples, normalised to its peak level.
Pcm SynthesiseEffect(const Effect& effect);

}  // namespace content_audio
