// The credits page's lines as data, read by the credits builder in one loop.
#include "presentation/credits_lines.h"

#include <array>

namespace presentation {

namespace {

// Lines 0 to 20 follow the page's fixed plan. The instruments of the music are credited with their
// authors and addresses below the font (lines 22 to 24), since one 6U line cannot hold them; the OK button
// stands over the page from line 26 on, so they end at line 24.
constexpr std::array<CreditsLine, 18> Lines = {{
    {0, {}, "Skirmora 1.1.0.0"},
    {2, "tCreditsCODEDESIGN", {}},
    {3, {}, "The Vantrel team"},
    {5, {}, "\u00A9 2026 Vantrel"},
    {6, {}, "Vantrel"},
    {7, {}, "Quellmark"},
    {8, {}, "www.vantrel.example"},
    {10, "tCreditsGFX", {}},
    {11, {}, "Drawn in SVG by the Skirmora content build"},
    {13, "tCreditsMUSIC", {}},
    {14, {}, "Vantrel, played by FluidSynth with FluidR3 GM"},
    {16, "tCreditsSNDFX", {}},
    {17, {}, "Synthesised by the Skirmora content build"},
    {19, "tCreditsFONT", {}},
    {20, {}, "Bebas Neue by Ryoichi Tsunekawa \u00B7 dharmatype.com"},
    {22, {}, "FluidSynth: Peter Hanappe and others"},
    {23, {}, "github.com/FluidSynth/fluidsynth"},
    {24, {}, "FluidR3 GM soundfont: Frank Wen \u00B7 musescore.org"},
}};

}  // namespace

std::span<const CreditsLine> CreditsLines() {
    return Lines;
}

}  // namespace presentation
