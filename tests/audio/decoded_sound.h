// Test helper: reads a sound entry's bytes and decodes them with the game's own decoder; libvorbisfile
// alone reads the length the stream's granule positions announce.
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace audio_test {

struct DecodedSound {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long long declaredFrames = 0;          // what the stream's granule positions announce
    std::vector<std::vector<float>> data;  // one array per channel
    long long Frames() const { return data.empty() ? 0 : static_cast<long long>(data[0].size()); }
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Memory {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

inline std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const std::size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(into, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

// The length in frames that the stream's last granule position announces; -1 when it does not open.
inline long long DeclaredFrames(const std::vector<unsigned char>& bytes) {
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, ov_callbacks{ReadMemory, nullptr, nullptr, nullptr}) != 0)
        return -1;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n <= 0) break;
    }
    const long long frames = ov_pcm_tell(&file);
    ov_clear(&file);
    return frames;
}

// Decodes as the game does (platform::DecodeOggVorbis, 16-bit), one float array per channel.
inline DecodedSound Decode(const std::vector<unsigned char>& bytes) {
    DecodedSound sound;
    platform::Pcm pcm;
    if (!platform::DecodeOggVorbis(bytes.data(), bytes.size(), pcm) || pcm.channels <= 0) return sound;
    sound.channels = pcm.channels;
    sound.rate = pcm.rate;
    sound.data.assign(static_cast<std::size_t>(pcm.channels), {});
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    for (auto& channel : sound.data) channel.reserve(frames);
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(pcm.channels); ++i) {
        sound.data[i % static_cast<std::size_t>(pcm.channels)].push_back(static_cast<float>(pcm.samples[i]) / 32768.0f);
    }
    sound.declaredFrames = DeclaredFrames(bytes);
    sound.ok = true;
    return sound;
}

}  // namespace audio_test
