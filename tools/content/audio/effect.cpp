// Reading effect definitions and synthesising them: band-limited oscillators, noise, envelopes, SVF filters.
#include "effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "source_text.h"

namespace content_audio {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Parses the words of a line from index first on as numbers; false unless all are and their count fits.
bool Numbers(const SourceLine& line, std::size_t first, std::vector<double>& values, std::size_t minCount,
             std::size_t maxCount) {
    // Emptied first so that a caller can reuse its vector. On failure it may hold the numbers read
    // before the bad word.
    values.clear();
    for (std::size_t i = first; i < line.words.size(); ++i) {
        double v = 0.0;
        if (!ParseNumber(line.words[i], v)) return false;
        values.push_back(v);
    }
    return values.size() >= minCount && values.size() <= maxCount;
}

// Stores one setting of an open layer, chosen by the line's first word, which must exist. A
// setting given twice keeps the later value. On false, problem holds only the reason, and
// ReadEffect adds the path and line number.
bool ParseLayerLine(const SourceLine& line, EffectLayer& layer, std::string& problem) {
    const std::string& key = line.words[0];
    std::vector<double> v;
    if (key == "wave") {
        const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                {"triangle", Wave::Triangle},
                                                {"saw", Wave::Saw},
                                                {"square", Wave::Square},
                                                {"noise", Wave::Noise}};
        if (line.words.size() < 2 || !waves.contains(line.words[1])) {
            problem = "wave needs sine, triangle, saw, square or noise";
            return false;
        }
        layer.wave = waves.at(line.words[1]);
        // The duty is accepted after any shape, though only the square wave reads it. Both ends
        // are excluded because a duty of 0 or 1 would leave no second half to the wave.
        if (line.words.size() == 4 && line.words[2] == "duty") {
            if (!ParseNumber(line.words[3], layer.duty) || layer.duty <= 0.0 || layer.duty >= 1.0) {
                problem = "duty must lie between 0 and 1";
                return false;
            }
        } else if (line.words.size() != 2) {
            problem = "wave takes a shape and an optional 'duty D'";
            return false;
        }
        return true;
    }
    if (key == "filter") {
        const std::map<std::string, FilterKind> kinds{{"lowpass", FilterKind::Lowpass},
                                                      {"highpass", FilterKind::Highpass},
                                                      {"bandpass", FilterKind::Bandpass}};
        if (line.words.size() < 3 || !kinds.contains(line.words[1])) {
            problem = "filter needs lowpass, highpass or bandpass and a cutoff";
            return false;
        }
        layer.filter = kinds.at(line.words[1]);
        std::vector<std::string> rest(line.words.begin() + 2, line.words.end());
        // The optional q pair is taken off the tail first, so that only the cutoff numbers remain
        // to be counted. "filter lowpass 800 200 0.3 q 2" sets the resonance to 2 and leaves 800,
        // 200 and 0.3.
        if (rest.size() >= 2 && rest[rest.size() - 2] == "q") {
            if (!ParseNumber(rest.back(), layer.resonance) || layer.resonance <= 0.1) {
                problem = "q must be above 0.1";
                return false;
            }
            rest.resize(rest.size() - 2);
        }
        SourceLine numbers{line.number, rest};
        // Two numbers are refused because a sweep target without a time is ambiguous.
        if (!Numbers(numbers, 0, v, 1, 3) || v.size() == 2) {
            problem = "filter cutoff is 'HZ' or 'HZ HZ SECONDS'";
            return false;
        }
        layer.cutoffFrom = layer.cutoffTo = v[0];
        if (v.size() == 3) {
            layer.cutoffTo = v[1];
            layer.cutoffGlide = v[2];
        }
        return true;
    }
    if (key == "pitch") {
        // Glide works on the ratio of the two frequencies, so a start of 0 would divide by zero
        // and a target of 0 has no exponential path.
        if (!Numbers(line, 1, v, 1, 3) || v.size() == 2 || v[0] <= 0.0 || (v.size() == 3 && v[1] <= 0.0)) {
            problem = "pitch is 'HZ' or 'HZ HZ SECONDS', frequencies above 0";
            return false;
        }
        // Setting both ends alike gives a constant pitch even if an earlier line left a glide time
        // behind.
        layer.pitchFrom = layer.pitchTo = v[0];
        if (v.size() == 3) {
            layer.pitchTo = v[1];
            layer.pitchGlide = v[2];
        }
        return true;
    }
    // Keywords with a fixed list of numbers.
    struct Fixed {
        const char* name;
        std::vector<double*> targets;
    };
    const Fixed fixed[] = {
        {"start", {&layer.start}},
        {"vibrato", {&layer.vibratoRate, &layer.vibratoDepth}},
        {"envelope", {&layer.attack, &layer.hold, &layer.decay}},
        {"tremolo", {&layer.tremoloRate, &layer.tremoloDepth}},
        {"gain", {&layer.gainDb}},
    };
    // The number of targets is also the exact number of values required, and the values are stored
    // in the listed order: "envelope 0.01 0.1 0.5" sets attack, hold and decay. Signs are not
    // tested here; ReadEffect checks those of start and the envelope once the whole file is read.
    for (const Fixed& f : fixed) {
        if (key != f.name) continue;
        if (!Numbers(line, 1, v, f.targets.size(), f.targets.size())) {
            problem = key + " takes " + std::to_string(f.targets.size()) + " number(s)";
            return false;
        }
        for (std::size_t i = 0; i < v.size(); ++i) *f.targets[i] = v[i];
        return true;
    }
    problem = "unknown layer setting '" + key + "'";
    return false;
}

bool ParseEffectLine(const SourceLine& line, Effect& effect, std::string& problem) {
    const std::string& key = line.words[0];
    double value = 0.0;
    if (line.words.size() != 2 || !ParseNumber(line.words[1], value)) {
        problem = "'" + key + "' takes one number";
        return false;
    }
    // Each range is part of its branch condition, so a known key with a bad value falls through to
    // the same message as an unknown key. "length 12" ends there because 12 is above 10.
    if (key == "length" && value > 0.0 && value <= 10.0) {
        effect.length = value;
    } else if (key == "peak" && value < 0.0) {
        effect.peakDb = value;
    } else if (key == "drive" && value >= 0.0 && value <= 30.0) {
        effect.driveDb = value;
    } else if (key == "fade" && value >= 0.0) {
        effect.fadeOut = value;
    } else if (key == "seed" && value >= 1.0) {
        // A fractional seed is cut down to a whole number, so 2.7 acts as 2.
        effect.seed = static_cast<int>(value);
    } else if (key == "quality" && value >= -0.1 && value <= 1.0) {
        effect.quality = static_cast<float>(value);
    } else {
        problem = "unknown setting or value out of range: '" + key + "'";
        return false;
    }
    return true;
}

// Correction of a naive step for band-limited saw and square waves (PolyBLEP).
double Blep(double phase, double step) {
    // Covers the first sample interval after the step, rising from -1 at the step to 0. With step
    // 0.1 and phase 0.05, t is 0.5 and the result is -0.25. Phase must be in [0, 1) and step below
    // 0.5, or the two zones would overlap.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // The mirror image before the wrap, where phase 0.95 gives t = -0.5 and a result of 0.25. A
    // saw then reads 0.9 - 0.25 = 0.65 just before the wrap and -0.65 just after it, instead of
    // jumping from 0.9 to -0.9.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Glide(double from, double to, double glide, double t) {
    // Without a glide time the start value holds for the whole layer; after a glide has finished,
    // the target holds.
    if (glide <= 0.0 || t >= glide) return glide > 0.0 ? to : from;
    // Moves by equal ratios in equal times, which the ear hears as an even slide: 400 to 100 over
    // 1 second passes 200 at half a second.
    return from * std::pow(to / from, t / glide);
}

// A state-variable filter in the trapezoidal form, stable under fast cutoff sweeps.
class StateVariableFilter {
  public:
    double Process(double input, double cutoff, double q, FilterKind kind) {
        // The tangent grows without bound as the cutoff nears half the sample rate, so the cutoff
        // is held to 0.45 of the rate at most. Coefficients are worked out anew on each call,
        // which lets the cutoff move from sample to sample.
        const double g =
            std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, 0.45 * SampleRate) / SampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = input - ic2_;
        // v1 is the bandpass output and v2 the lowpass; the highpass is what remains of the input
        // after both are taken away.
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The state carries over to the next sample, so a signal needs its own filter object and
        // exactly one call per sample, in order.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind) {
            case FilterKind::Lowpass:
                return v2;
            case FilterKind::Highpass:
                return input - k * v1 - v2;
            case FilterKind::Bandpass:
                return v1;
            case FilterKind::None:
                break;
        }
        return input;
    }

  private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// xorshift32: a tiny generator whose sequence is fixed by the seed on every platform.
class Noise {
  public:
    // A state of 0 would stay 0 through every shift and xor, so a zero seed is replaced by a fixed
    // non-zero value.
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the non-zero 32-bit state to between -1 and 1, with 2147483648 landing on 0.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Adds one layer to out without clearing it, so layers sum. The attack and decay must be above 0,
// because both are divisors here, and start must not be negative, because it becomes an unsigned
// index. ReadEffect enforces these.
void RenderLayer(const EffectLayer& layer, std::uint32_t seed, std::vector<double>& out) {
    const double duration = layer.attack + layer.hold + layer.decay;
    const auto first = static_cast<std::size_t>(std::lround(layer.start * SampleRate));
    const auto count = static_cast<std::size_t>(std::lround(duration * SampleRate));
    const double gain = FromDb(layer.gainDb);
    Noise noise(seed);
    StateVariableFilter filter;
    double phase = 0.0;
    // A layer that runs past the end of the effect is cut off there, and one that starts after the
    // end adds nothing.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double envelope = 1.0;
        if (t < layer.attack) {
            envelope = t / layer.attack;
        } else if (t >= layer.attack + layer.hold) {
            // Exponential fall to -60 dB, shaped to reach exact silence at the end of the decay.
            const double x = std::min(1.0, (t - layer.attack - layer.hold) / layer.decay);
            // The factor 1 - x removes the small step that the exponential alone would leave at
            // the end. Halfway through the decay the level is about 0.032 * 0.5 = 0.016.
            envelope = std::exp(-6.9 * x) * (1.0 - x);
        }
        // The tremolo starts at full level and dips to 1 - depth half a cycle later, so a depth of
        // 0.4 swings between 1 and 0.6.
        if (layer.tremoloDepth > 0.0)
            envelope *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(TwoPi * layer.tremoloRate * t));

        double frequency = Glide(layer.pitchFrom, layer.pitchTo, layer.pitchGlide, t);
        // The depth is in semitones either side of the pitch: 12 would double the frequency at the
        // crest and halve it at the trough.
        if (layer.vibratoDepth != 0.0)
            frequency *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(TwoPi * layer.vibratoRate * t));
        // The cap keeps the step under half a cycle, which Blep needs, and lets a single
        // subtraction wrap the phase below.
        const double step = std::min(frequency / SampleRate, 0.45);
        double value = 0.0;
        switch (layer.wave) {
            case Wave::Sine:
                value = std::sin(TwoPi * phase);
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs
                // no Blep correction.
                value = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Saw:
                value = 2.0 * phase - 1.0 - Blep(phase, step);
                break;
            case Wave::Square: {
                value = phase < layer.duty ? 1.0 : -1.0;
                // The square jumps up at phase 0 and down at the duty point, so it needs two
                // corrections of opposite sign. The second shifts the phase so that the duty point
                // becomes 0: with duty 0.25, phase 0.3 turns into 0.05.
                value += Blep(phase, step);
                value -= Blep(std::fmod(phase + 1.0 - layer.duty, 1.0), step);
                break;
            }
            case Wave::Noise:
                value = noise.Next();
                break;
        }
        // Phase is accumulated rather than computed from time, so a gliding or wavering pitch
        // changes speed without a jump in the waveform.
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        if (layer.filter != FilterKind::None) {
            // The sweep runs on the layer's own time, so it begins when the layer does, not when
            // the effect does.
            const double cutoff = Glide(layer.cutoffFrom, layer.cutoffTo, layer.cutoffGlide, t);
            value = filter.Process(value, cutoff, layer.resonance, layer.filter);
        }
        out[first + i] += value * envelope * gain;
    }
}

}  // namespace

// Lines between "layer" and "end" go to the newest layer and the others to the effect itself.
// Reading stops at the first bad line, and effect may then be partly filled, so callers must not
// use it after false.
bool ReadEffect(const std::string& path, Effect& effect, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    effect = Effect{};
    bool inLayer = false;
    for (const SourceLine& line : lines) {
        std::string problem;
        bool ok = true;
        // Layers cannot nest: a "layer" line inside an open layer reaches ParseLayerLine and is
        // refused as an unknown setting. An "end" outside a layer fails in ParseEffectLine.
        if (line.words[0] == "layer" && line.words.size() == 1 && !inLayer) {
            effect.layers.emplace_back();
            inLayer = true;
        } else if (line.words[0] == "end" && line.words.size() == 1 && inLayer) {
            inLayer = false;
        } else if (inLayer) {
            ok = ParseLayerLine(line, effect.layers.back(), problem);
        } else {
            ok = ParseEffectLine(line, effect, problem);
        }
        if (!ok) {
            error = path + ":" + std::to_string(line.number) + ": " + problem;
            return false;
        }
    }
    if (inLayer || effect.layers.empty()) {
        error = path + ": every effect needs at least one layer, each closed by 'end'";
        return false;
    }
    // Checked after the whole file because the settings of a layer may come in any order, and a
    // layer without an envelope line keeps its defaults.
    for (const EffectLayer& layer : effect.layers) {
        if (layer.attack <= 0.0 || layer.decay <= 0.0 || layer.hold < 0.0 || layer.start < 0.0) {
            error = path + ": envelope attack and decay must be above 0, hold and start not below 0";
            return false;
        }
    }
    return true;
}

// The order of the stages matters: the layers are summed, then freed of DC, driven, faded and last
// of all scaled to the requested peak. The same effect always gives the same noise.
Pcm SynthesiseEffect(const Effect& effect) {
    const auto frames = static_cast<std::size_t>(std::lround(effect.length * SampleRate));
    std::vector<double> mix(frames, 0.0);
    // Each layer gets its own noise seed, so two noise layers do not simply double each other.
    // Seed 3 gives 23757 for the first layer and 23758 for the second. Reordering layers changes
    // their noise.
    for (std::size_t i = 0; i < effect.layers.size(); ++i)
        RenderLayer(effect.layers[i],
                    static_cast<std::uint32_t>(effect.seed) * 7919u + static_cast<std::uint32_t>(i), mix);

    // A gentle DC blocker (about 10 Hz), then the end fade.
    const double pole = std::exp(-TwoPi * 10.0 / SampleRate);
    double lastIn = 0.0;
    double lastOut = 0.0;
    for (double& s : mix) {
        // Passes changes in the input but lets a constant level die away by the factor pole per
        // sample. The input must be saved in lastIn before s is overwritten.
        const double out = s - lastIn + pole * lastOut;
        lastIn = s;
        lastOut = out;
        s = out;
    }
    if (effect.driveDb > 0.0) {
        // tanh saturation at a drive relative to the mix's own peak, so the setting means the same for any
        // mix.
        double peak = 0.0;
        for (const double s : mix) peak = std::max(peak, std::fabs(s));
        // A mix that peaks at 0.25 with a drive factor of 2 is multiplied by 8, so its peak enters
        // tanh at 2 and leaves at about 0.96. A silent mix divides by 1 instead of 0.
        const double drive = FromDb(effect.driveDb) / (peak > 0.0 ? peak : 1.0);
        for (double& s : mix) s = std::tanh(drive * s);
    }
    const auto fadeFrames =
        std::min(frames, static_cast<std::size_t>(std::lround(effect.fadeOut * SampleRate)));
    // Clamping the fade to the effect's length keeps the start index from going below zero. Using
    // i + 1 makes the last sample exactly the end of the cosine: four frames get about 0.85, 0.5,
    // 0.15 and 0.
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const double x = static_cast<double>(i + 1) / static_cast<double>(fadeFrames);
        mix[frames - fadeFrames + i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * x);
    }

    double peak = 0.0;
    // The peak is measured again because the drive and the fade both change it. A silent mix gets
    // a gain of 0 and stays silent.
    for (const double s : mix) peak = std::max(peak, std::fabs(s));
    const double gain = peak > 0.0 ? FromDb(effect.peakDb) / peak : 0.0;
    Pcm pcm;
    pcm.channels = 1;
    pcm.samples.reserve(frames);
    for (const double s : mix) pcm.samples.push_back(static_cast<float>(s * gain));
    return pcm;
}

}  // namespace content_audio
