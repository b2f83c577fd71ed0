// Sound on SDL_mixer: Ogg Vorbis decoded with libvorbisfile, converted to the mixer's format, played by
// channel.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/threads.h"

namespace platform {

// Loads Ogg Vorbis sounds into numbered slots and plays them on SDL_mixer channels. A sound is
// either decoded and converted in full at load, or kept as Ogg bytes behind a short silent chunk
// that a channel effect overwrites with music as it loops. InitAudio has to succeed before
// anything loads or plays, and QuitAudio undoes it. Each play gets a fresh number, stored per
// channel in channelPlays and in the returned handle, and comparing the two tells whether the
// handle still owns its channel. FillFromStream and KeepMixed are called while the mixer mixes, so
// what they touch must outlive their registration.
struct MixCapture {
    std::mutex lock;
    std::vector<std::int16_t> samples;
};

namespace {

// The most 16-bit samples one sound may decode to: an hour of 44.1 kHz stereo.
constexpr std::size_t kMaxSamples = std::size_t{44100} * 2 * 3600;


// Sounds are stored in a vector indexed by number, so this bound also caps that table at 4096
// entries.
constexpr int MaxSoundNumber = 4095;
// Also the smallest count PlaySound asks for when it grows the mixer.
constexpr int InitialChannels = 16;

// The Ogg bytes being decoded and the read position, behind libvorbisfile's callbacks.
struct MemoryStream {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

// Works like fread: copies whole items only and returns how many. With 10 bytes left, size 4 and
// count 5, it copies 2 items (8 bytes) and leaves the last 2 bytes unread. At the end it returns
// 0.
std::size_t ReadMemory(void* buffer, std::size_t size, std::size_t count, void* source) {
    MemoryStream& stream = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    std::size_t items = std::min(count, (stream.size - stream.position) / size);
    std::memcpy(buffer, stream.data + stream.position, items * size);
    stream.position += items * size;
    return items;
}

// Works like fseek: 0 on success, -1 with the position unchanged when the target lies outside the
// stream. The exact end is allowed. Keeping position within 0 to size is what stops the
// subtraction in ReadMemory from wrapping.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    MemoryStream& stream = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream.position)
                                            : static_cast<ogg_int64_t>(stream.size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(stream.size)) return -1;
    stream.position = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

// 0..100 onto SDL_mixer's 0..128, rounded so the way back (MixerToVolume) gives the same number.
int VolumeToMixer(int volume) {
    volume = std::clamp(volume, 0, 100);
    // Adding 50 rounds to the nearest step: 33 gives 4274 / 100 = 42, and MixerToVolume turns 42
    // into 4264 / 128 = 33 again. Plain truncation of both divisions would let volumes drift down.
    return (volume * MIX_MAX_VOLUME + 50) / 100;
}

int MixerToVolume(int mixer) {
    return (mixer * 100 + MIX_MAX_VOLUME / 2) / MIX_MAX_VOLUME;
}

// A handle is current while its play number is still the last one recorded for its channel.
// Numbers start at 1, so 0 marks both an empty handle and a channel nothing was played on. It
// stays current after the sound has ended, until the channel is given to another play.
bool HandleIsCurrent(const Audio& audio, const Channel& channel) {
    return audio.open && channel.channel >= 0 &&
           static_cast<std::size_t>(channel.channel) < audio.channelPlays.size() && channel.play != 0 &&
           audio.channelPlays[static_cast<std::size_t>(channel.channel)] == channel.play;
}

// Converts decoded PCM into the mixer's output format.
bool ConvertForMixer(const Pcm& pcm, std::vector<std::uint8_t>& bytes) {
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate, format,
                          static_cast<Uint8>(channels), rate) < 0) {
        return false;
    }
    std::size_t sourceBytes = pcm.samples.size() * sizeof(std::int16_t);
    // SDL holds lengths as int and the buffer is len times len_mult bytes, so the source must be
    // small enough for that product to fit as well.
    if (sourceBytes > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) return false;
    cvt.len = static_cast<int>(sourceBytes);
    // SDL converts in place, and its intermediate steps can need more room than the source or the
    // result, hence len_mult.
    bytes.assign(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult), 0);
    if (sourceBytes > 0) std::memcpy(bytes.data(), pcm.samples.data(), sourceBytes);
    cvt.buf = bytes.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    // Cuts the working room off, leaving just the converted length; the chunk built from these
    // bytes would otherwise play the leftovers as sound.
    bytes.resize(cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : sourceBytes);
    return true;
}

// Passed to ov_read so that samples come out in the machine's own byte order, matching
// std::int16_t and AUDIO_S16SYS.
constexpr int BigEndian = std::endian::native == std::endian::big ? 1 : 0;
// The silence a streamed sound's chunk holds: the mixer asks for the music in pieces up to this long.
constexpr std::size_t StreamChunkBytes = 4096;

// One play of a streamed sound: its own decoder over the sound's Ogg bytes, run on the mixer's thread.
struct StreamedPlay {
    // Shared with the Sound slot, so the decoder's bytes stay alive for as long as this play does.
    std::shared_ptr<const std::vector<std::uint8_t>> ogg;
    // libvorbisfile keeps the address of this member once the file is opened, so an opened
    // StreamedPlay must not be moved or copied. PlaySound keeps it on the heap for that reason.
    MemoryStream stream{nullptr, 0, 0};
    OggVorbis_File file{};
    bool open = false;

    ~StreamedPlay() {
        if (open) ov_clear(&file);
    }
    // Starts the decoder afresh at the first sample, as a new play does.
    bool Restart() {
        if (open) ov_clear(&file);
        stream = MemoryStream{ogg->data(), ogg->size(), 0};
        // There is no close callback, because the stream only points at bytes owned by ogg;
        // ov_clear then releases nothing but the decoder's own state.
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        open = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) == 0;
        return open;
    }
};

// Mixer effect: writes the next `length` bytes of the music over the channel's silence; at the end of the
// stream it goes on from the first sample, so the loop is the decoded sound's loop.
void FillFromStream(int, void* out, int length, void* data) {
    StreamedPlay& play = *static_cast<StreamedPlay*>(data);
    char* to = static_cast<char*>(out);
    int left = length;
    bool restarted = false;
    // ov_read usually returns less than was asked for, so one piece takes several reads. If a
    // restart fails, open is false and the loop ends.
    while (left > 0 && play.open) {
        int section = 0;
        const long got = ov_read(&play.file, to, left, BigEndian, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got <= 0) {
            // The end (or a fault): from the start again, unless the stream gives nothing even there.
            if (restarted || !play.Restart()) break;
            // Cleared again by the next read that yields samples, so a stream shorter than one
            // piece can wrap several times within it, while a stream that yields nothing stops
            // after a single restart instead of spinning on the mixer's thread.
            restarted = true;
            continue;
        }
        restarted = false;
        to += got;
        left -= static_cast<int>(got);
    }
    // Whatever the decoder could not supply becomes silence, which is zero in signed 16-bit
    // samples.
    if (left > 0) std::memset(to, 0, static_cast<std::size_t>(left));
}

// SDL_mixer calls this when the effect is removed from its channel, whether by unregistering it or
// because the channel ended. From PlaySound's release onwards it is the one place that frees the
// play.
void EndStreamedPlay(int, void* data) {
    delete static_cast<StreamedPlay*>(data);
}

// Whether a checked stream decodes in the mixer's own layout (16-bit at its rate and channel count), so
// its samples can go to the mixer as they are.
bool StreamsAsMixed(const OggCheck& check) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) return false;
    // A single link is required because a later link may have another rate or channel count, while
    // the check holds the layout of only one, and FillFromStream copies samples without converting
    // them.
    return check.decodes && check.links == 1 && check.channels == channels && check.rate == rate;
}

}  // namespace

// Shares its reading loop with DecodeOggVorbis but drops the samples. It counts chained links
// without comparing their layouts; StreamsAsMixed uses the count to turn chained streams away.
OggCheck CheckOggVorbis(const void* data, std::size_t size, bool whole) {
    OggCheck check;
    if (data == nullptr || size == 0) return check;
    MemoryStream stream{static_cast<const unsigned char*>(data), size, 0};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return check;
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info != nullptr && info->channels > 0 && info->rate > 0;
    if (ok) {
        check.channels = info->channels;
        check.rate = static_cast<int>(info->rate);
        check.links = static_cast<int>(ov_streams(&file));
    }
    if (!whole) {
        ov_clear(&file);
        check.decodes = ok;
        return check;
    }
    std::int16_t buffer[4096];
    std::size_t samples = 0;
    int section = 0;
    while (ok) {
        const long got =
            ov_read(&file, reinterpret_cast<char*>(buffer), sizeof buffer, BigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;
        samples += static_cast<std::size_t>(got / 2);
        // A negative result is an error and ends the loop here; the sample count it has just
        // spoiled is not read again.
        ok = got > 0 && samples <= kMaxSamples;
    }
    ov_clear(&file);
    check.decodes = ok;
    return check;
}

bool DecodeOggVorbis(const void* data, std::size_t size, Pcm& pcm) {
    pcm = Pcm{};
    if (data == nullptr || size == 0) return false;
    MemoryStream stream{static_cast<const unsigned char*>(data), size, 0};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&file, -1);
    bool ok = info != nullptr && info->channels > 0 && info->rate > 0;
    if (ok) {
        pcm.channels = info->channels;
        pcm.rate = static_cast<int>(info->rate);
        // The announced length comes from the file: trusted only up to the largest sound accepted.
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        // The total counts frames, so the limit is divided by the channel count: for stereo
        // 317520000 / 2 = 158760000 frames. Comparing before multiplying keeps the reserve below
        // within range. A negative total is an error code and just skips the reserve.
        if (total > 0 && total < static_cast<ogg_int64_t>(kMaxSamples / static_cast<std::size_t>(pcm.channels))) {
            try {
                pcm.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(pcm.channels));
            } catch (const std::exception&) {
                // A failed allocation becomes an ordinary false result, as it does for the insert
                // further down.
                ok = false;
            }
        }
    }
    constexpr int bigEndian = BigEndian;
    std::int16_t buffer[4096];
    int section = 0;
    while (ok) {
        long got = ov_read(&file, reinterpret_cast<char*>(buffer), sizeof buffer, bigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data: decoding carries on after it
        if (got < 0) {
            ok = false;
            break;
        }
        // A chained stream whose links differ in layout cannot become one PCM buffer.
        vorbis_info* link = ov_info(&file, section);
        if (link == nullptr || link->channels != pcm.channels || link->rate != pcm.rate) {
            ok = false;
            break;
        }
        // got counts bytes, two to a sample. The test comes before the insert, so the buffer never
        // grows past the limit whatever length the file announced.
        if (pcm.samples.size() + static_cast<std::size_t>(got / 2) > kMaxSamples) {
            ok = false;  // far longer than any sound of the game: a stream made to exhaust memory
            break;
        }
        try {
            pcm.samples.insert(pcm.samples.end(), buffer, buffer + got / 2);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    ov_clear(&file);
    // Samples decoded before a failure are thrown away, so the caller gets either the whole sound
    // or an empty Pcm.
    if (!ok) pcm = Pcm{};
    return ok;
}

Audio::~Audio() {
    QuitAudio(*this);
}

bool InitAudio(Audio& audio) {
    if (audio.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Balances the SDL_InitSubSystem above, so a failed start leaves no reference to the
        // subsystem and can be tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = Mix_AllocateChannels(InitialChannels);
    // One entry per mixer channel, 0 meaning no play yet; PlaySound keeps the size in step when it
    // adds channels.
    audio.channelPlays.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
    audio.open = true;
    return true;
}

void QuitAudio(Audio& audio) {
    if (!audio.open) return;
    // The order matters: capturing stops while the mixer is still open, then halting the channels
    // ends streamed plays and their decoders, and chunks are freed before their bytes and before
    // the mixer closes.
    CaptureMix(audio, false);
    Mix_HaltChannel(-1);
    for (Sound& sound : audio.sounds) {
        if (sound.chunk != nullptr) Mix_FreeChunk(sound.chunk);
    }
    audio.sounds.clear();
    // nextPlay is deliberately left alone here: its numbers carry on after a reopening, so a
    // handle from before cannot match a later play.
    audio.channelPlays.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.open = false;
}

bool LoadSound(Audio& audio, int sound, const void* data, std::size_t size) {
    if (!audio.open || sound < 0 || sound > MaxSoundNumber) return false;
    Pcm pcm;
    // Decoding needs no mixer, but the checks above come first to spare that work when the result
    // could not be kept.
    if (!DecodeOggVorbis(data, size, pcm)) return false;
    return LoadSoundFromPcm(audio, sound, pcm);
}

bool LoadSoundFromPcm(Audio& audio, int sound, const Pcm& pcm) {
    if (!audio.open || sound < 0 || sound > MaxSoundNumber) return false;
    std::vector<std::uint8_t> bytes;
    if (!ConvertForMixer(pcm, bytes) || bytes.empty()) return false;
    // QuickLoad keeps a pointer to our bytes; they live in the Sound as long as the chunk does.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes.data(), static_cast<Uint32>(bytes.size()));
    if (chunk == nullptr) return false;
    // The old sound goes only once its replacement is ready, so a failed load leaves the slot as
    // it was.
    FreeSound(audio, sound);
    // Growing the table moves the Sound entries, but a moved vector keeps its heap buffer, so
    // existing chunks still point at their samples.
    if (audio.sounds.size() <= static_cast<std::size_t>(sound))
        audio.sounds.resize(static_cast<std::size_t>(sound) + 1);
    Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    // This must be a move: the chunk points into this buffer, and a copy would leave it pointing
    // at memory freed on return.
    slot.bytes = std::move(bytes);
    slot.chunk = chunk;
    return true;
}

bool LoadStreamedSound(Audio& audio, int sound, const void* data, std::size_t size) {
    if (!audio.open || sound < 0 || sound > MaxSoundNumber || data == nullptr || size == 0) return false;
    const OggCheck headers = CheckOggVorbis(data, size, false);
    if (!headers.decodes) return false;
    // Nothing converts a stream while it plays, so any other layout takes the full decode and
    // conversion, and the slot then has no ogg and no check.
    if (!StreamsAsMixed(headers)) return LoadSound(audio, sound, data, size);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    auto ogg = std::make_shared<const std::vector<std::uint8_t>>(begin, begin + size);
    // The task captures the shared pointer by value, so the bytes survive even if the sound is
    // freed while the check runs. Sharing the future lets StreamedSoundDecodes ask for the result
    // repeatedly.
    std::shared_future<OggCheck> check =
        std::async(BackgroundLaunch, [ogg] { return CheckOggVorbis(ogg->data(), ogg->size()); }).share();
    std::vector<std::uint8_t> silence(StreamChunkBytes, 0);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    if (chunk == nullptr) return false;
    FreeSound(audio, sound);
    if (audio.sounds.size() <= static_cast<std::size_t>(sound))
        audio.sounds.resize(static_cast<std::size_t>(sound) + 1);
    Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    slot.bytes = std::move(silence);
    slot.ogg = std::move(ogg);
    slot.check = std::move(check);
    slot.chunk = chunk;
    return true;
}

bool StreamedSoundDecodes(const Audio& audio, int sound) {
    if (!IsSound(audio, sound)) return true;
    const Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    // A sound decoded at load has no check and counts as good, since its load already succeeded.
    // Otherwise get blocks until the background decode is done.
    return !slot.check.valid() || slot.check.get().decodes;
}

std::size_t SoundBytes(const Audio& audio, int sound) {
    if (!IsSound(audio, sound)) return 0;
    const Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    return slot.ogg ? slot.ogg->size() : slot.bytes.size();
}

bool IsSound(const Audio& audio, int sound) {
    return sound >= 0 && static_cast<std::size_t>(sound) < audio.sounds.size() &&
           audio.sounds[static_cast<std::size_t>(sound)].chunk != nullptr;
}

void FreeSound(Audio& audio, int sound) {
    if (!IsSound(audio, sound)) return;
    Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    Mix_FreeChunk(slot.chunk);  // halts every channel playing it first
    slot.chunk = nullptr;
    // A quick-loaded chunk does not own its samples, so they are released here, after the chunk's
    // channels have been halted and can no longer read them.
    slot.bytes = {};
    slot.ogg.reset();
    slot.check = {};
}

Channel PlaySound(Audio& audio, int sound, bool looped, int volume) {
    if (!audio.open || !IsSound(audio, sound)) return {};
    const Sound& slot = audio.sounds[static_cast<std::size_t>(sound)];
    // The chunk of a streamed sound is only 4096 bytes, that is 1024 stereo frames or about 23 ms,
    // so an unlooped play would end almost at once.
    if (slot.ogg && !looped) return {};
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // An argument of -1 only asks for the current count. With 16 channels all busy the next
        // call makes 32, and the new entries in channelPlays start at 0.
        int count = Mix_AllocateChannels(-1);
        count = Mix_AllocateChannels(std::max(count * 2, InitialChannels));
        audio.channelPlays.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
        channel = Mix_GroupAvailable(-1);
        if (channel < 0) return {};
    }
    // The volume is set before the play starts, so no sample is mixed at the channel's old volume.
    Mix_Volume(channel, volume < 0 ? MIX_MAX_VOLUME : VolumeToMixer(volume));
    Mix_Chunk* chunk = slot.chunk;
    if (slot.ogg) {
        // The decoder goes onto the channel before the play starts, so the first piece mixed is music.
        auto play = std::make_unique<StreamedPlay>();
        play->ogg = slot.ogg;
        if (!play->Restart()) return {};
        // A result of 0 means the effect was not registered; the unique_ptr still owns the decoder
        // then and frees it on return.
        if (Mix_RegisterEffect(channel, FillFromStream, EndStreamedPlay, play.get()) == 0) return {};
        StreamedPlay* registered = play.release();  // the effect's end frees it
        if (Mix_PlayChannel(channel, chunk, -1) != channel) {
            // Unregistering runs EndStreamedPlay, which deletes the decoder; deleting it here too
            // would free it twice.
            Mix_UnregisterEffect(channel, FillFromStream);
            (void)registered;
            return {};
        }
    } else if (Mix_PlayChannel(channel, chunk, looped ? -1 : 0) != channel) {
        return {};
    }
    // Numbers only rise and are not reused. Storing this one makes every older handle to the
    // channel stale, and SoundsPlayedSince sorts by it.
    std::uint64_t play = audio.nextPlay++;
    audio.channelPlays[static_cast<std::size_t>(channel)] = play;
    if (audio.recordStarts) audio.startedSounds.push_back(sound);
    return {channel, sound, play};
}

ChannelStatus GetChannelStatus(const Audio& audio, const Channel& channel) {
    // Mix_Playing also counts a paused channel as playing, so the paused state has to be asked for
    // separately.
    if (!HandleIsCurrent(audio, channel) || Mix_Playing(channel.channel) == 0) return ChannelStatus::Stopped;
    return Mix_Paused(channel.channel) != 0 ? ChannelStatus::Paused : ChannelStatus::Playing;
}

bool IsSoundOnChannel(const Audio& audio, const Channel& channel, int sound) {
    return channel.sound == sound && GetChannelStatus(audio, channel) != ChannelStatus::Stopped;
}

void PauseChannel(Audio& audio, const Channel& channel) {
    if (HandleIsCurrent(audio, channel)) Mix_Pause(channel.channel);
}

void ResumeChannel(Audio& audio, const Channel& channel) {
    if (HandleIsCurrent(audio, channel)) Mix_Resume(channel.channel);
}

void StopChannel(Audio& audio, const Channel& channel) {
    // The play number stays recorded, so the handle then reads Stopped but ChannelVolume still
    // answers for it.
    if (HandleIsCurrent(audio, channel)) Mix_HaltChannel(channel.channel);
}

void SetChannelVolume(Audio& audio, const Channel& channel, int volume) {
    if (HandleIsCurrent(audio, channel)) Mix_Volume(channel.channel, VolumeToMixer(volume));
}

int ChannelVolume(const Audio& audio, const Channel& channel) {
    if (!HandleIsCurrent(audio, channel)) return -1;
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    return MixerToVolume(Mix_Volume(channel.channel, -1));
}

void SetEveryVolume(Audio& audio, int volume) {
    if (audio.open) Mix_Volume(-1, VolumeToMixer(volume));
}

namespace {

// Called by SDL_mixer after each piece is mixed, with its length in bytes. It appends under the
// lock because CapturedMix may be copying the samples from another thread at that moment.
void KeepMixed(void* data, Uint8* stream, int length) {
    MixCapture& capture = *static_cast<MixCapture*>(data);
    const std::lock_guard<std::mutex> hold(capture.lock);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    const std::size_t at = capture.samples.size();
    capture.samples.resize(at + count);
    std::memcpy(capture.samples.data() + at, stream, count * sizeof(std::int16_t));
}

}  // namespace

void CaptureMix(Audio& audio, bool on) {
    if (!audio.open) return;
    Mix_SetPostMix(nullptr, nullptr);  // waits for the mixer, so the old capture is no longer written
    audio.capture.reset();
    if (!on) return;
    audio.capture = std::make_shared<MixCapture>();
    // The mixer holds only a raw pointer, so audio.capture must keep the object alive until the
    // hook is removed.
    Mix_SetPostMix(KeepMixed, audio.capture.get());
}

std::vector<std::int16_t> CapturedMix(const Audio& audio) {
    if (!audio.capture) return {};
    const std::lock_guard<std::mutex> hold(audio.capture->lock);
    // The copy is made while the lock is held, so the caller gets a consistent snapshot that later
    // mixing does not alter.
    return audio.capture->samples;
}

std::vector<int> SoundsPlayedSince(const Audio& audio, std::uint64_t mark) {
    std::vector<std::pair<std::uint64_t, int>> plays;
    for (std::size_t channel = 0; channel < audio.channelPlays.size(); ++channel) {
        // Only the last play of each channel is recorded, so an earlier one whose channel was
        // reused no longer shows up.
        if (audio.channelPlays[channel] < mark) continue;
        Mix_Chunk* chunk = Mix_GetChunk(static_cast<int>(channel));
        for (std::size_t sound = 0; sound < audio.sounds.size(); ++sound) {
            // The channel table holds no sound number, so the sound is found by looking for the
            // slot that owns the channel's chunk.
            if (chunk != nullptr && audio.sounds[sound].chunk == chunk) {
                plays.emplace_back(audio.channelPlays[channel], static_cast<int>(sound));
            }
        }
    }
    // Pairs sort by play number first, which turns channel order into start order: play 7 on
    // channel 0 and play 5 on channel 1 come out as 5, then 7.
    std::sort(plays.begin(), plays.end());
    std::vector<int> sounds;
    for (const auto& play : plays) sounds.push_back(play.second);
    return sounds;
}

}  // namespace platform
