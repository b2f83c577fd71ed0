// Fuzzes the sound decoder as the game loads a sound: decode the whole Ogg Vorbis stream within its cap and
// hand it to the mixer, which converts it to the output format.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/audio.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The mixer stays open for the whole run, as in the game: opening it for each input would cost more than the
// decoding.
std::unique_ptr<platform::Audio> mixer;

// The longest sound accepted, in 16-bit samples: an hour of 44.1 kHz stereo.
constexpr std::size_t kMaxSamples = std::size_t{44100} * 2 * 3600;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = std::make_unique<platform::Audio>();
    if (!platform::InitAudio(*mixer)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Pcm pcm;
    if (!platform::DecodeOggVorbis(data, size, pcm)) {
        Require(pcm.samples.empty() && pcm.channels == 0);
        return 0;
    }
    Require(pcm.channels > 0 && pcm.rate > 0);
    Require(pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0);
    Require(pcm.samples.size() <= kMaxSamples);
    if (platform::LoadSoundFromPcm(*mixer, 1, pcm)) Require(platform::IsSound(*mixer, 1));
    platform::FreeSound(*mixer, 1);
    Require(!platform::IsSound(*mixer, 1));
    return 0;
}
