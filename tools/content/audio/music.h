// Rendering a score with FluidSynth into a seamless, level-matched loop.
#pragma once

#include <string>

#include "pcm.h"
#include "score.h"

namespace content_audio {

struct LoopReport {
    double rawPeakDb = 0.0;  // the synthesiser's own level, before mastering
    double rawRmsDb = 0.0;
    double limitedDb = 0.0;  // the deepest gain reduction of the peak limiter
};

// Renders the score as a stereo loop of exactly one cycle (score.lengthBeats): the piece is played three
// times and the second cycle is kept, so the reverb and the notes still sounding from the end ring into the
// start; the seam is crossfaded with the real continuation. The loop is brought to the score's RMS level with
// its peaks held under the score's ceiling. False (with error) when the soundfont or synthesiser fails.
bool RenderLoop(const Score& score, const std::string& soundfont, Pcm& loop, LoopReport& report,
                std::string& error);

}  // namespace content_audio
