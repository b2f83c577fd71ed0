// Music tracks and sound effects on the platform mixer.
#include "presentation/music.h"

#include <algorithm>

namespace presentation {

namespace {

// The remembered channel may since have passed to another sound, so the track is checked along
// with it; the functions below use this before they touch the channel.
bool TrackOnMusicChannel(const platform::Audio& audio, const MusicState& music, int track) {
    return platform::IsSoundOnChannel(audio, music.musicChannel, track);
}

}  // namespace

// Overwrites the remembered channel without stopping what plays there. Stop or fade the old track
// first, since afterwards it can't be reached through `music`.
void PlayMusic(platform::Audio& audio, MusicState& music, int musicVolume, int track) {
    music.musicChannel = platform::PlaySound(audio, track, true, musicVolume);
}

void FadeOutAndStop(platform::Audio& audio, const MusicState& music, int musicVolume, int track) {
    if (!TrackOnMusicChannel(audio, music, track)) return;
    // The volume read from the preferences is unchecked; the mixer's scale ends at 100 anyway.
    for (int volume = std::clamp(musicVolume, 0, 100); volume >= 0; --volume) {
        platform::SetChannelVolume(audio, music.musicChannel, volume);
    }
    // Runs even when the volume was already 0, as the loop still makes one pass then.
    platform::StopChannel(audio, music.musicChannel);
}

void StopMusic(platform::Audio& audio, const MusicState& music, int track) {
    if (TrackOnMusicChannel(audio, music, track)) platform::StopChannel(audio, music.musicChannel);
}

platform::Channel PlayEffect(platform::Audio& audio, int soundEffectsOn, int sound, int volume) {
    // Any value other than exactly 1 counts as off and yields a default Channel.
    if (soundEffectsOn != 1) return {};
    return platform::PlaySound(audio, sound, false, volume);
}

bool PauseTrackIfPlaying(platform::Audio& audio, const MusicState& music, int track) {
    if (!TrackOnMusicChannel(audio, music, track) ||
        platform::GetChannelStatus(audio, music.musicChannel) != platform::ChannelStatus::Playing) {
        // False tells the caller that nothing was paused here, for instance because the track was
        // paused already.
        return false;
    }
    platform::PauseChannel(audio, music.musicChannel);
    return true;
}

void ResumeTrackIfPaused(platform::Audio& audio, const MusicState& music, int track) {
    if (TrackOnMusicChannel(audio, music, track) &&
        platform::GetChannelStatus(audio, music.musicChannel) == platform::ChannelStatus::Paused) {
        platform::ResumeChannel(audio, music.musicChannel);
    }
}

}  // namespace presentation
