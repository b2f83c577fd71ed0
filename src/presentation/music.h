// Music and sound effects: the two looped tracks on `MusicChannel` and the one-shot effects.
#pragma once

#include "platform/audio.h"
#include "presentation/catalogue.h"

namespace presentation {

// The sound numbers (MenuMusic, RoundMusic, the clicks, the alarm, the shots) are in the catalogue.

// `MusicOn`, `SoundEffectsOn` and `MusicVolume` are the preferences "Music", "SoundFX" and "MusicVolume".
struct MusicState {
    platform::Channel musicChannel;  // the channel the current track was last started on
};

// Starts the track looped on a new channel at `MusicVolume` and remembers the channel.
void PlayMusic(platform::Audio& audio, MusicState& music, int musicVolume, int track);
// Steps the track's channel volume from `MusicVolume` down to 0, then stops it; nothing when the track is
// not on `MusicChannel`.
void FadeOutAndStop(platform::Audio& audio, const MusicState& music, int musicVolume, int track);
// Stops the track at once when it is on `MusicChannel`.
void StopMusic(platform::Audio& audio, const MusicState& music, int track);
// Plays an effect once on a new channel when effects are on (`SoundEffectsOn` is 1); a negative volume
// means the sound's own. The channel it plays on (channel -1 when it does not play).
platform::Channel PlayEffect(platform::Audio& audio, int soundEffectsOn, int sound, int volume = -1);
// Pauses the track if it is playing on `MusicChannel` (true when it did); resumes it if it is paused there.
bool PauseTrackIfPlaying(platform::Audio& audio, const MusicState& music, int track);
void ResumeTrackIfPaused(platform::Audio& audio, const MusicState& music, int track);

}  // namespace presentation
