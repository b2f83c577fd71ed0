// Level measurement, gain, peak limiting and loop cutting for the content build's sample buffers.
#include "pcm.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace content_audio {

double ToDb(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

Levels MeasureLevels(const Pcm& pcm) {
    return MeasureLevels(pcm, 0, pcm.Frames());
}

Levels MeasureLevels(const Pcm& pcm, std::size_t firstFrame, std::size_t frameCount) {
    const auto channels = static_cast<std::size_t>(pcm.channels);
    const std::size_t from = std::min(firstFrame, pcm.Frames()) * channels;
    const std::size_t to = std::min(firstFrame + frameCount, pcm.Frames()) * channels;
    double peak = 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double s = pcm.samples[i];
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
    }
    Levels levels;
    levels.peakDb = ToDb(peak);
    if (to > from) levels.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(to - from)));
    return levels;
}

void ApplyGain(Pcm& pcm, double gain) {
    for (float& s : pcm.samples) s = static_cast<float>(s * gain);
}

double LimitPeaks(Pcm& pcm, double ceiling, double lookaheadSeconds, double releaseSeconds) {
    const std::size_t frames = pcm.Frames();
    const auto channels = static_cast<std::size_t>(pcm.channels);
    const auto lookahead = std::max<std::size_t>(1, static_cast<std::size_t>(lookaheadSeconds * SampleRate));
    // Gain each frame needs on its own.
    std::vector<double> need(frames, 1.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double peak = 0.0;
        for (std::size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(double(pcm.samples[f * channels + c])));
        if (peak > ceiling) need[f] = ceiling / peak;
    }
    // Minimum over the coming look-ahead window, then a release that recovers slowly.
    std::vector<double> held(frames, 1.0);
    std::deque<std::size_t> window;
    const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * SampleRate));
    double gain = 1.0;
    for (std::size_t f = 0; f < frames + lookahead; ++f) {
        if (f < frames) {
            while (!window.empty() && need[window.back()] >= need[f]) window.pop_back();
            window.push_back(f);
        }
        if (f < lookahead) continue;
        const std::size_t at = f - lookahead;
        while (window.front() < at) window.pop_front();
        gain = std::min(need[window.front()], gain + (1.0 - gain) * release);
        held[at] = gain;
    }
    // A moving average over the look-ahead length smooths the attack; since every held value in the window
    // before a peak is already at or below the peak's need, the average is too.
    double deepest = 1.0;
    double sum = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        sum += held[f];
        if (f >= lookahead) sum -= held[f - lookahead];
        const double count = static_cast<double>(std::min(f + 1, lookahead));
        const double smooth = std::min(sum / count, 1.0);
        const double applied = std::min(smooth, need[f]);
        deepest = std::min(deepest, applied);
        for (std::size_t c = 0; c < channels; ++c) {
            float& s = pcm.samples[f * channels + c];
            s = static_cast<float>(s * applied);
        }
    }
    return ToDb(deepest);
}

bool CutLoop(const Pcm& render, std::size_t loopFrames, std::size_t fadeFrames, Pcm& loop) {
    if (fadeFrames > loopFrames || render.Frames() < 2 * loopFrames + fadeFrames) return false;
    const auto channels = static_cast<std::size_t>(render.channels);
    loop.channels = render.channels;
    loop.samples.assign(render.samples.begin() + static_cast<std::ptrdiff_t>(loopFrames * channels),
                        render.samples.begin() + static_cast<std::ptrdiff_t>(2 * loopFrames * channels));
    // The head starts as the real continuation of the loop's end (the third cycle) and turns into the second
    // cycle; the two are nearly the same signal, so equal-amplitude weights keep the level steady.
    for (std::size_t f = 0; f < fadeFrames; ++f) {
        const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(f) + 0.5) /
                                              static_cast<double>(fadeFrames));
        for (std::size_t c = 0; c < channels; ++c) {
            const double next = render.samples[(2 * loopFrames + f) * channels + c];
            float& s = loop.samples[f * channels + c];
            s = static_cast<float>((1.0 - w) * next + w * s);
        }
    }
    return true;
}

}  // namespace content_audio
