// The player's settings and the "Skirmora.prefs" file that keeps them between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace settings {

// The planes' keyboard actions, in the order of a side's bindings.
enum KeyAction : int { UpAction = 0, DownAction = 1, FireAction = 2 };
inline constexpr int KeyActionCount = 3;

// A side's keys by action: DirectInput key numbers.
using SideKeys = std::array<int, KeyActionCount>;
using KeyBindings = std::array<SideKeys, 2>;  // the left side's, then the right side's

// W, S and C for the left plane; Up, Down and right Ctrl for the right one.
inline constexpr KeyBindings DefaultKeyBindings = {{{17, 31, 46}, {200, 208, 157}}};

struct Preferences {
    std::string language;  // code of the active language pack, e.g. "en_GB"; may be empty
    int music = 1;         // 1 on, 0 off
    int soundFx = 1;       // 1 on, 0 off
    int gameScreen = 2;    // 0 full screen, 1 window, 2 borderless window
    int resolution = 1;    // index into the resolution list, used in window mode
    int gamepadLeft = 0;
    int padLeft = 0;
    int buttonLeft = 1;
    int fireLeft = 2;
    int gamepadRight = 1;
    int padRight = 0;
    int buttonRight = 1;
    int fireRight = 2;
    int musicVolume = 100;  // 0 to 100
    // Kept under keys of their own that are written only when they differ from the default, so a file
    // of a player who changed none of them is the same as before they existed.
    KeyBindings keys = DefaultKeyBindings;
    int rumble = 1;  // 1: a hit gives a short rumble on the pad of a player who uses one
    int onlinePort = 7777;  // the UDP port an online match is hosted on, and joined on when none is typed
    int lanDiscovery = 1;   // 1: a host announces itself on the local network, the JOIN page listens
};

// The game's own keys, which no plane may take: Esc, Tab, F2, M, N and the volume keys.
bool IsGameKey(int key);
// A key a plane may be given: a key of the keyboard table that is not one of the game's own.
bool IsBindableKey(int key);
// The side and action that hold `key` in `keys`, as side * KeyActionCount + action; -1 for none.
int BindingOfKey(const KeyBindings& keys, int key);

inline constexpr const char* kPreferencesFileName = "Skirmora.prefs";

// What start-up learned of the file it read, for the save at quit.
struct PreferencesOrigin {
    bool tooLarge = false;  // the file was too large to be read; it is kept as it is, never replaced
    Preferences asRead;     // the values read at start-up (brought into range), before this run changed any
};

// What to save at quit when another instance may have saved the file since start-up: the file's values as
// they are now, with every value this run changed (`current` differing from `asRead`) put over them, so
// neither instance loses a change of the other.
Preferences MergeChanges(const Preferences& current, const Preferences& asRead, const Preferences& onDisk);

// The largest preferences file that is read; the program writes well under 1 KiB.
inline constexpr std::int64_t kLargestPreferencesFile = 64 * 1024;

// Reads folder + "Skirmora.prefs" (folder ends with "/"). False, leaving the record untouched, when no
// readable file is there; otherwise every field comes from the file, missing keys giving their default.
// A file larger than kLargestPreferencesFile counts as found but is not read (the record is untouched).
bool ReadPreferences(Preferences& preferences, const std::string& folder);
// Whether folder + "Skirmora.prefs" is too large to be read.
bool PreferencesFileTooLarge(const std::string& folder);

// Brings the switches and the volume into their ranges so that every screen can show and change them:
// "Music" and "SoundFX" other than 1 mean off, "MusicVolume" is held to 0-100, a "Resolution" outside the
// list means entry 1. "GameScreen" is left to the display choice; the gamepad keys are kept as read.
void KeepInRange(Preferences& preferences);

// Creates or replaces folder + "Skirmora.prefs" with the record's values; false when it cannot be written.
bool WritePreferences(const Preferences& preferences, const std::string& folder);

// The file's bytes for the record, as WritePreferences writes them.
std::string FormatPreferences(const Preferences& preferences);

}  // namespace settings
