// skirmora-sfx: synthesises one sound effect from its definition and writes it as Ogg Vorbis.
#include <cstdio>
#include <string>

#include "effect.h"
#include "ogg_encoder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skirmora-sfx DEFINITION OUTPUT.ogg\n");
        return 2;
    }
    content_audio::Effect effect;
    std::string error;
    if (!content_audio::ReadEffect(argv[1], effect, error)) {
        std::fprintf(stderr, "skirmora-sfx: %s\n", error.c_str());
        return 1;
    }
    const content_audio::Pcm pcm = content_audio::SynthesiseEffect(effect);
    // The serial number is fixed: the same samples then always give the same bytes.
    content_audio::Pcm decoded;
    if (!content_audio::WriteOggVorbis(argv[2], pcm, effect.quality, 0x534B5246, effect.peakDb, false,
                                       decoded, error)) {
        std::fprintf(stderr, "skirmora-sfx: %s\n", error.c_str());
        return 1;
    }
    const content_audio::Levels levels = content_audio::MeasureLevels(decoded);
    std::printf("skirmora-sfx: %s: %zu frames, peak %.1f dBFS, RMS %.1f dBFS\n", argv[2], decoded.Frames(),
                levels.peakDb, levels.rmsDb);
    return 0;
}
