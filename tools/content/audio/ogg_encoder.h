// Ogg Vorbis encoding of sample buffers with libvorbisenc, deterministic for a given serial number.
#pragma once

#include <string>
#include <vector>

#include "pcm.h"

namespace content_audio {

// Encodes pcm (1 or 2 channels) at the given VBR quality (-0.1 to 1.0) into an Ogg Vorbis stream.
bool EncodeOggVorbis(const Pcm& pcm, float quality, int serial, std::vector<unsigned char>& bytes);

// Decodes a whole Ogg Vorbis stream held in memory with libvorbisfile, as the game does.
bool DecodeOggVorbis(const std::vector<unsigned char>& bytes, Pcm& pcm);

// Encodes pcm and checks the result by decoding it: the decoded frame count must equal pcm.Frames(), and the
// decoded peak is brought to at most peakDb and no more than 0.5 dB under it (with onlyDown, merely kept at
// or under it) by re-encoding at corrected gains, since lossy coding moves peaks. Writes the stream to path
// through a temporary file. Reports the decoded result in decoded. False (with error) on failure.
bool WriteOggVorbis(const std::string& path, const Pcm& pcm, float quality, int serial, double peakDb,
                    bool onlyDown, Pcm& decoded, std::string& error);

}  // namespace content_audio
