// Test helper: reads a sound entry's bytes and decodes them from memory with libvorbisfile, as the game does.
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

inline DecodedSound Decode(const std::vector<unsigned char>& bytes) {
    DecodedSound sound;
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, ov_callbacks{ReadMemory, nullptr, nullptr, nullptr}) !=
        0)
        return sound;
    const vorbis_info* info = ov_info(&file, -1);
    sound.channels = info->channels;
    sound.rate = info->rate;
    sound.data.resize(static_cast<std::size_t>(sound.channels));
    // Unseekable from memory without callbacks, so the declared length is the last granule position read.
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return sound;
        }
        if (n == 0) break;
        for (int c = 0; c < sound.channels; ++c)
            sound.data[c].insert(sound.data[c].end(), pcm[c], pcm[c] + n);
    }
    sound.declaredFrames = ov_pcm_tell(&file);
    ov_clear(&file);
    sound.ok = true;
    return sound;
}

}  // namespace audio_test
