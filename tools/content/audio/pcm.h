// Floating-point sample buffers and the level tools the content build uses on them.
#pragma once

#include <cstddef>
#include <vector>

namespace content_audio {

constexpr int SampleRate = 44100;

// Interleaved samples at SampleRate, full scale = 1.0.
struct Pcm {
    int channels = 1;
    std::vector<float> samples;

    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// Levels in dBFS (full-scale sine peak = 0 dB peak; RMS of full-scale square = 0 dB).
struct Levels {
    double peakDb = -200.0;
    double rmsDb = -200.0;
};

double ToDb(double amplitude);
double FromDb(double db);

Levels MeasureLevels(const Pcm& pcm);

// Levels of the frames [firstFrame, firstFrame + frameCount) only.
Levels MeasureLevels(const Pcm& pcm, std::size_t firstFrame, std::size_t frameCount);

void ApplyGain(Pcm& pcm, double gain);

// Keeps every sample within ceiling: a look-ahead peak limiter with smooth gain changes.
// Returns the deepest gain reduction it applied, in dB (0 when nothing was touched).
double LimitPeaks(Pcm& pcm, double ceiling, double lookaheadSeconds, double releaseSeconds);

// Cuts one seamless loop of loopFrames out of a render that holds at least two cycles plus fadeFrames:
// the loop is the second cycle, with the start of the third crossfaded into its head so the last frame of
// the loop leads straight into its first.
bool CutLoop(const Pcm& render, std::size_t loopFrames, std::size_t fadeFrames, Pcm& loop);

}  // namespace content_audio
