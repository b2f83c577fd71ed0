// Sound on SDL_mixer: Ogg Vorbis decoded with libvorbisfile, converted to the mixer's format, played by channel.
#include "platform/audio.h"

namespace platform {

Audio::~Audio() = default;

}  // namespace platform
