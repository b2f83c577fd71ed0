// Platform sound: Ogg Vorbis sounds decoded to PCM at load, kept by number, played on mixer channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

struct Mix_Chunk;  // SDL_mixer's sample, opaque outside audio.cpp

namespace platform {

// Decoded sound: interleaved signed 16-bit samples (frames × channels values).
struct Pcm {
    int channels = 0;
    int rate = 0;  // frames per second
    std::vector<std::int16_t> samples;
};

// Decodes a complete Ogg Vorbis stream held in memory. Needs no SDL, so content tests can use it.
// False (and `pcm` left empty) when the bytes are not a decodable Ogg Vorbis stream.
bool DecodeOggVorbis(const void* data, std::size_t size, Pcm& pcm);

// What decoding a whole Ogg Vorbis stream (without keeping its samples) found: whether every part
// decodes, within the length DecodeOggVorbis accepts, and its layout. With `whole` false only the headers
// are read (and `decodes` tells whether they are sound). Needs no SDL (worker threads).
struct OggCheck {
    bool decodes = false;
    int channels = 0;
    int rate = 0;
    int links = 0;  // chained streams
};
OggCheck CheckOggVorbis(const void* data, std::size_t size, bool whole = true);

enum class ChannelStatus { Stopped, Playing, Paused };

// A channel handle: the mixer channel a play was started on, the sound it plays and which play it was.
// Once the mixer reuses the channel for another play, the old handle reads Stopped and every operation
// on it does nothing, so "is sound X playing on this handle" has an exact answer.
struct Channel {
    int channel = -1;
    int sound = -1;
    std::uint64_t play = 0;
};

// One loaded sound: the converted PCM bytes (owned here) and the mixer's view of them. A streamed sound
// keeps its Ogg bytes instead, and its chunk is a short silence the mixer loops while the channel's
// decoder writes the music over it.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const std::vector<std::uint8_t>> ogg;  // set for a streamed sound
    std::shared_future<OggCheck> check;                    // a streamed sound's whole stream, decoded once
};

struct MixCapture;

// The sound mixer. Volumes are 0 (silent) to 100 (full); values outside are clamped.
struct Audio {
    bool open = false;
    std::vector<Sound> sounds;                // by sound number; a free number has no chunk
    std::vector<std::uint64_t> channelPlays;  // per mixer channel, the play last started on it
    std::uint64_t nextPlay = 1;
    // Seam: while set, the number of every sound a play starts is appended to `startedSounds` (replays).
    bool recordStarts = false;
    std::vector<int> startedSounds;
    std::shared_ptr<MixCapture> capture;  // test seam: the mixer's output, while captured

    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();  // frees every sound and closes the mixer
};

// Starts SDL's audio subsystem and opens the mixer (44.1 kHz stereo). True when it is open.
bool InitAudio(Audio& audio);
// Stops every channel, frees every sound and closes the mixer.
void QuitAudio(Audio& audio);

// Decodes an Ogg Vorbis stream completely and keeps it as sound number `sound` (0 to 4095), replacing any
// sound of that number. The sound's own volume is full. False when the mixer is closed or the bytes do not
// decode.
bool LoadSound(Audio& audio, int sound, const void* data, std::size_t size);
// The same from a sound already decoded (for example by DecodeOggVorbis on another thread).
bool LoadSoundFromPcm(Audio& audio, int sound, const Pcm& pcm);
// Keeps an Ogg Vorbis stream (the bytes are copied) as sound number `sound`, to be decoded as it plays
// (music): each looped play starts at its first sample, runs on from its last sample into its first, and
// a pause and resume continue where it was, exactly as the decoded sound would. Only looped plays: a play
// once of it does not start. A stream whose layout is not the mixer's is decoded whole instead. False when
// the mixer is closed or the headers are not Ogg Vorbis. The whole stream is decoded once on a thread of
// its own, to check it; StreamedSoundDecodes waits for that check.
bool LoadStreamedSound(Audio& audio, int sound, const void* data, std::size_t size);
// False when sound `sound` is streamed and its stream turned out not to decode to its end (true for any
// other sound number). Waits for the check when it is still running.
bool StreamedSoundDecodes(const Audio& audio, int sound);
// Test seam: the bytes the sound keeps (PCM, or the Ogg bytes of a streamed sound); 0 for no sound.
std::size_t SoundBytes(const Audio& audio, int sound);
bool IsSound(const Audio& audio, int sound);
// Frees one sound; channels playing it are stopped first.
void FreeSound(Audio& audio, int sound);

// Plays a sound once or looped on a new channel (the mixer grows when every channel is busy) at `volume`,
// or at the sound's own volume when `volume` is negative. A handle with channel -1 when it cannot play.
Channel PlaySound(Audio& audio, int sound, bool looped, int volume = -1);

ChannelStatus GetChannelStatus(const Audio& audio, const Channel& channel);
// True when this handle's play of `sound` is playing or paused.
bool IsSoundOnChannel(const Audio& audio, const Channel& channel, int sound);
void PauseChannel(Audio& audio, const Channel& channel);
// Continues a paused channel where it was paused.
void ResumeChannel(Audio& audio, const Channel& channel);
void StopChannel(Audio& audio, const Channel& channel);
void SetChannelVolume(Audio& audio, const Channel& channel, int volume);
// The channel's volume 0..100 (also after the play ended), or -1 once the channel serves another play.
int ChannelVolume(const Audio& audio, const Channel& channel);
// Test seam: the sound numbers of the plays started since play number `mark` (see Audio::nextPlay) whose
// channels still hold them, in the order they were started.
std::vector<int> SoundsPlayedSince(const Audio& audio, std::uint64_t mark);

// Test seam: while on, every sample the mixer puts out (interleaved 16-bit, after mixing) is kept;
// CapturedMix gives what was kept so far. Switching it on starts afresh.
void CaptureMix(Audio& audio, bool on);
std::vector<std::int16_t> CapturedMix(const Audio& audio);

// Sets the volume of every channel, playing or not. Sounds started later still play at their own volume
// or at the volume they are started with.
void SetEveryVolume(Audio& audio, int volume);

}  // namespace platform
