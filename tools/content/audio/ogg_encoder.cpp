// Ogg Vorbis encoding with libvorbisenc.
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <vector>

namespace content_audio {
namespace {

// Owns the libvorbis and libogg encoder state for one stream.
class VorbisStream {
  public:
    VorbisStream() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisStream() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool Encode(const Pcm& pcm, float quality, int serial, std::vector<unsigned char>& out) {
        if (vorbis_encode_init_vbr(&info_, pcm.channels, SampleRate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment_, "ENCODER", "Skirmora content build");
        if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
        dspReady_ = true;
        if (vorbis_block_init(&dsp_, &block_) != 0) return false;
        blockReady_ = true;
        if (ogg_stream_init(&stream_, serial) != 0) return false;
        streamReady_ = true;

        ogg_packet header, commentHeader, codeHeader;
        if (vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader) != 0)
            return false;
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        // The audio starts on a fresh page, as the Vorbis mapping into Ogg requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);

        const std::size_t frames = pcm.Frames();
        const auto channels = static_cast<std::size_t>(pcm.channels);
        constexpr std::size_t Chunk = 4096;
        for (std::size_t at = 0; at < frames; at += Chunk) {
            const std::size_t count = std::min(Chunk, frames - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (std::size_t f = 0; f < count; ++f)
                for (std::size_t c = 0; c < channels; ++c)
                    buffer[c][f] = pcm.samples[(at + f) * channels + c];
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain(out);
        }
        // End of stream: libvorbis marks the last packet with the exact final sample position, so a decoder
        // trims the padding of the last block and returns exactly the frames written.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain(out);
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);
        return true;
    }

  private:
    static void Append(const ogg_page& page, std::vector<unsigned char>& out) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    void Drain(std::vector<unsigned char>& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page, out);
            }
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool dspReady_ = false;
    bool blockReady_ = false;
    bool streamReady_ = false;
};

// Reads a stream held in memory for libvorbisfile.
struct MemorySource {
    const std::vector<unsigned char>* bytes = nullptr;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto* memory = static_cast<MemorySource*>(source);
    const std::size_t wanted = size * count;
    const std::size_t left = memory->bytes->size() - memory->at;
    const std::size_t n = std::min(wanted, left);
    std::memcpy(into, memory->bytes->data() + memory->at, n);
    memory->at += n;
    return size > 0 ? n / size : 0;
}

}  // namespace

bool EncodeOggVorbis(const Pcm& pcm, float quality, int serial, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if ((pcm.channels != 1 && pcm.channels != 2) || pcm.Frames() == 0) return false;
    VorbisStream stream;
    return stream.Encode(pcm, quality, serial, bytes);
}

bool DecodeOggVorbis(const std::vector<unsigned char>& bytes, Pcm& pcm) {
    MemorySource source{&bytes, 0};
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    pcm.channels = info != nullptr ? info->channels : 0;
    pcm.samples.clear();
    bool ok = info != nullptr && info->rate == SampleRate;
    while (ok) {
        float** channels = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &channels, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) {
            ok = false;
            break;
        }
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(channels[c][f]);
    }
    ov_clear(&file);
    return ok;
}

bool WriteOggVorbis(const std::string& path, const Pcm& pcm, float quality, int serial, double peakDb,
                    bool onlyDown, Pcm& decoded, std::string& error) {
    // Lossy coding moves the peak by up to about half a decibel, and not smoothly with the gain: one
    // correction from the first measurement, then a fixed sweep of small offsets around it, taking the
    // first whose decoded peak lands in the window. The window never reaches above the target, so a
    // level chosen for headroom holds in the decoded sound.
    constexpr double Window = 0.5;
    constexpr double Sweep[] = {0.0,   -0.1, 0.1,  -0.2, 0.05,  -0.05, -0.3, 0.15, -0.15, -0.25, 0.2,
                                -0.35, 0.25, -0.4, 0.3,  -0.45, 0.35,  -0.5, 0.4,  -0.6,  0.5,   -0.7};
    std::vector<unsigned char> bytes;
    double correctionDb = 0.0;
    for (std::size_t attempt = 0;; ++attempt) {
        Pcm scaled = pcm;
        if (attempt > 0) ApplyGain(scaled, FromDb(correctionDb + Sweep[attempt - 1]));
        if (!EncodeOggVorbis(scaled, quality, serial, bytes)) {
            error = "the Vorbis encoder refused " + path;
            return false;
        }
        if (!DecodeOggVorbis(bytes, decoded) || decoded.channels != pcm.channels) {
            error = "the encoded stream for " + path + " does not decode";
            return false;
        }
        if (decoded.Frames() != pcm.Frames()) {
            error = "the encoded stream for " + path + " decodes to " + std::to_string(decoded.Frames()) +
                    " frames instead of " + std::to_string(pcm.Frames());
            return false;
        }
        const double off = MeasureLevels(decoded).peakDb - peakDb;
        const bool fine = off <= 0.0 && (onlyDown || off >= -Window);
        if (fine) break;
        if (attempt == std::size(Sweep)) {
            error = "the decoded peak of " + path + " stays " + std::to_string(off) + " dB off its target";
            return false;
        }
        // Aim at the middle of the window.
        if (attempt == 0) correctionDb = -off - (onlyDown ? 0.05 : Window / 2);
    }
    // Written beside the target and renamed, so an interrupted build never leaves a truncated entry.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = "cannot rename " + temporary + " to " + path + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace content_audio
