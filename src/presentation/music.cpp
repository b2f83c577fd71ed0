// Music tracks and sound effects on the platform mixer.
#include "presentation/music.h"

#include <algorithm>

#include "core/game.h"

namespace presentation {

namespace {

bool TrackOnMusicChannel(const core::Game& game, int track) {
    return platform::IsSoundOnChannel(game.platform.audio, game.music.musicChannel, track);
}

}  // namespace

void PlayMusic(core::Game& game, int track) {
    game.music.musicChannel = platform::PlaySound(game.platform.audio, track, true, game.preferences.musicVolume);
}

void FadeOutAndStop(core::Game& game, int track) {
    if (!TrackOnMusicChannel(game, track)) return;
    // The volume read from the preferences is unchecked; the mixer's scale ends at 100 anyway.
    for (int volume = std::clamp(game.preferences.musicVolume, 0, 100); volume >= 0; --volume) {
        platform::SetChannelVolume(game.platform.audio, game.music.musicChannel, volume);
    }
    platform::StopChannel(game.platform.audio, game.music.musicChannel);
}

void StopMusic(core::Game& game, int track) {
    if (TrackOnMusicChannel(game, track)) platform::StopChannel(game.platform.audio, game.music.musicChannel);
}

platform::Channel PlayEffect(core::Game& game, int sound, int volume) {
    if (game.preferences.soundFx != 1) return {};
    return platform::PlaySound(game.platform.audio, sound, false, volume);
}

bool PauseTrackIfPlaying(core::Game& game, int track) {
    if (!TrackOnMusicChannel(game, track) ||
        platform::GetChannelStatus(game.platform.audio, game.music.musicChannel) != platform::ChannelStatus::Playing) {
        return false;
    }
    platform::PauseChannel(game.platform.audio, game.music.musicChannel);
    return true;
}

void ResumeTrackIfPaused(core::Game& game, int track) {
    if (TrackOnMusicChannel(game, track) &&
        platform::GetChannelStatus(game.platform.audio, game.music.musicChannel) ==
            platform::ChannelStatus::Paused) {
        platform::ResumeChannel(game.platform.audio, game.music.musicChannel);
    }
}

}  // namespace presentation
