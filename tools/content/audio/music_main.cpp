// skirmora-music: renders a score with FluidSynth into a seamless Ogg Vorbis loop.
#include <cstdio>
#include <string>

#include "music.h"
#include "ogg_encoder.h"

// Exits with 2 on wrong usage and 1 when reading, rendering or writing fails; each step runs only
// if the one before succeeded.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: skirmora-music SCORE SOUNDFONT OUTPUT.ogg\n");
        return 2;
    }
    content_audio::Score score;
    std::string error;
    if (!content_audio::ReadScore(argv[1], score, error)) {
        std::fprintf(stderr, "skirmora-music: %s\n", error.c_str());
        return 1;
    }
    content_audio::Pcm loop;
    content_audio::LoopReport report;
    if (!content_audio::RenderLoop(score, argv[2], loop, report, error)) {
        std::fprintf(stderr, "skirmora-music: %s\n", error.c_str());
        return 1;
    }
    // The serial number is fixed: the same samples then always give the same bytes.
    content_audio::Pcm decoded;
    // The loop's loudness is already set by its RMS level, so the peak is only lowered, never
    // raised to the ceiling. With a ceiling of -1 dB and a decoded peak of -0.6, the next try is
    // 0.45 dB quieter.
    if (!content_audio::WriteOggVorbis(argv[3], loop, static_cast<float>(score.quality), 0x534B524D,
                                       score.peakDb, true, decoded, error)) {
        std::fprintf(stderr, "skirmora-music: %s\n", error.c_str());
        return 1;
    }
    // Measured on the decoded stream, so the printed output levels include what the lossy coding
    // changed.
    const content_audio::Levels levels = content_audio::MeasureLevels(decoded);
    std::printf(
        "skirmora-music: %s: %d bars, %.2f s; synth peak %.1f RMS %.1f dBFS; out peak %.1f RMS %.1f dBFS; "
        "limiter %.1f dB\n",
        argv[3], score.bars, static_cast<double>(loop.Frames()) / content_audio::SampleRate, report.rawPeakDb,
        report.rawRmsDb, levels.peakDb, levels.rmsDb, report.limitedDb);
    return 0;
}
