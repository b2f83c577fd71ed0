// Ogg Vorbis encoding of sample buffers with libvorbisenc, deterministic for a given serial number.
#pragma once

#include <string>

#include "pcm.h"

namespace content_audio {

// Encodes pcm (1 or 2 channels) at the given VBR quality (-0.1 to 1.0) and writes it to path through a
// temporary file beside it. The stream decodes to exactly pcm.Frames() frames. False (with error) on failure.
bool WriteOggVorbis(const std::string& path, const Pcm& pcm, float quality, int serial, std::string& error);

}  // namespace content_audio
