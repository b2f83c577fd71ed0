// Reading and writing of the preferences file.
#include "settings/preferences.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/system.h"
#include "presentation/display_modes.h"

#include "settings/text_format.h"

namespace settings {

namespace {

struct IntegerKey {
    const char* readName;   // the name looked up (case does not matter)
    const char* writeName;  // the name written
    int Preferences::*field;
};

// In file order. The sound-effects key is looked up as "Soundfx" and written as "SoundFX": the same key.
constexpr IntegerKey kIntegerKeys[] = {
    {"Music", "Music", &Preferences::music},
    {"Soundfx", "SoundFX", &Preferences::soundFx},
    {"GameScreen", "GameScreen", &Preferences::gameScreen},
    {"Resolution", "Resolution", &Preferences::resolution},
    {"GamepadLeft", "GamepadLeft", &Preferences::gamepadLeft},
    {"PadLeft", "PadLeft", &Preferences::padLeft},
    {"ButtonLeft", "ButtonLeft", &Preferences::buttonLeft},
    {"FireLeft", "FireLeft", &Preferences::fireLeft},
    {"GamepadRight", "GamepadRight", &Preferences::gamepadRight},
    {"PadRight", "PadRight", &Preferences::padRight},
    {"ButtonRight", "ButtonRight", &Preferences::buttonRight},
    {"FireRight", "FireRight", &Preferences::fireRight},
    {"MusicVolume", "MusicVolume", &Preferences::musicVolume},
};

constexpr const char* kGroupName = "Settings";

// The keys of the planes by side and action, and the rumble switch; written after the others.
constexpr std::array<std::array<const char*, KeyActionCount>, 2> kKeyNames = {{
    {"KeyUpLeft", "KeyDownLeft", "KeyFireLeft"},
    {"KeyUpRight", "KeyDownRight", "KeyFireRight"},
}};
constexpr const char* kRumbleName = "Rumble";
constexpr const char* kOnlinePortName = "OnlinePort";
constexpr const char* kLanDiscoveryName = "LanDiscovery";

// Esc, Tab, F2, M, N, keypad +, keypad -, "=" and "-": the game's own keys (DirectInput numbers).
constexpr int kGameKeys[] = {1, 15, 60, 50, 49, 78, 74, 13, 12};

// A whole decimal number and nothing else (blanks around it aside); false for anything else.
bool ParseWholeNumber(std::string_view text, int& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    value = ParseInteger(text);
    return true;
}

// Two actions on one key: the later falls back to its default, or the earlier when the later has its
// own already (defaults never share a key, so this ends with every key held once).
void SettleDuplicateKeys(KeyBindings& keys) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int j = 0; j < 2 * KeyActionCount && !changed; ++j) {
            for (int i = 0; i < j && !changed; ++i) {
                int& earlier = keys[static_cast<std::size_t>(i / KeyActionCount)]
                                   [static_cast<std::size_t>(i % KeyActionCount)];
                int& later = keys[static_cast<std::size_t>(j / KeyActionCount)]
                                 [static_cast<std::size_t>(j % KeyActionCount)];
                if (earlier != later) continue;
                const int laterDefault = DefaultKeyBindings[static_cast<std::size_t>(j / KeyActionCount)]
                                                           [static_cast<std::size_t>(j % KeyActionCount)];
                if (later != laterDefault) {
                    later = laterDefault;
                } else {
                    earlier = DefaultKeyBindings[static_cast<std::size_t>(i / KeyActionCount)]
                                                [static_cast<std::size_t>(i % KeyActionCount)];
                }
                changed = true;
            }
        }
    }
}

void ReadKeyBindings(Preferences& preferences, const TextGroup* group) {
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t action = 0; action < KeyActionCount; ++action) {
            int& key = preferences.keys[side][action];
            key = DefaultKeyBindings[side][action];
            const TextKey* found = group ? FindKey(*group, kKeyNames[side][action]) : nullptr;
            int value = 0;
            if (found && ParseWholeNumber(found->value, value) && IsBindableKey(value)) key = value;
        }
    }
    SettleDuplicateKeys(preferences.keys);
    const TextKey* rumble = group ? FindKey(*group, kRumbleName) : nullptr;
    int value = 0;
    preferences.rumble = rumble && ParseWholeNumber(rumble->value, value) && (value == 0 || value == 1)
                             ? value
                             : Preferences{}.rumble;
    const TextKey* port = group ? FindKey(*group, kOnlinePortName) : nullptr;
    preferences.onlinePort = port && ParseWholeNumber(port->value, value) && value >= 1 && value <= 65535
                                 ? value
                                 : Preferences{}.onlinePort;
    const TextKey* lan = group ? FindKey(*group, kLanDiscoveryName) : nullptr;
    preferences.lanDiscovery = lan && ParseWholeNumber(lan->value, value) && (value == 0 || value == 1)
                                   ? value
                                   : Preferences{}.lanDiscovery;
}

}  // namespace

bool PreferencesFileTooLarge(const std::string& folder) {
    return platform::FileSize(folder + kPreferencesFileName) > kLargestPreferencesFile;
}

bool ReadPreferences(Preferences& preferences, const std::string& folder) {
    // A file far larger than any the program writes is not read at all: reading and parsing it would
    // cost memory and time in proportion to whatever was put there.
    if (PreferencesFileTooLarge(folder)) return true;
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(folder + kPreferencesFileName, bytes)) return false;

    const TextDocument document =
        ParseTextDocument(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const TextGroup* group = FindGroup(document, kGroupName);
    const Preferences defaults;
    const TextKey* language = group ? FindKey(*group, "Language") : nullptr;
    preferences.language = language ? language->value : defaults.language;
    for (const IntegerKey& key : kIntegerKeys) {
        const TextKey* found = group ? FindKey(*group, key.readName) : nullptr;
        preferences.*key.field = found ? ParseInteger(found->value) : defaults.*key.field;
    }
    ReadKeyBindings(preferences, group);
    return true;
}

bool IsGameKey(int key) {
    return std::find(std::begin(kGameKeys), std::end(kGameKeys), key) != std::end(kGameKeys);
}

bool IsBindableKey(int key) {
    return key > 0 && key < platform::KeyCount && platform::ScancodeOfKey(key) != 0 && !IsGameKey(key);
}

int BindingOfKey(const KeyBindings& keys, int key) {
    for (std::size_t side = 0; side < keys.size(); ++side) {
        for (std::size_t action = 0; action < KeyActionCount; ++action) {
            if (keys[side][action] == key) return static_cast<int>(side * KeyActionCount + action);
        }
    }
    return -1;
}

void KeepInRange(Preferences& preferences) {
    preferences.music = preferences.music == 1 ? 1 : 0;
    preferences.soundFx = preferences.soundFx == 1 ? 1 : 0;
    preferences.musicVolume = std::clamp(preferences.musicVolume, 0, 100);
    preferences.resolution = presentation::ValidResolution(preferences.resolution);
}

Preferences MergeChanges(const Preferences& current, const Preferences& asRead, const Preferences& onDisk) {
    Preferences merged = onDisk;
    if (current.language != asRead.language) merged.language = current.language;
    for (const IntegerKey& key : kIntegerKeys) {
        if (current.*key.field != asRead.*key.field) merged.*key.field = current.*key.field;
    }
    // The keys one by one, as their own settings; a key then held twice is settled as on reading.
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t action = 0; action < KeyActionCount; ++action) {
            if (current.keys[side][action] != asRead.keys[side][action])
                merged.keys[side][action] = current.keys[side][action];
        }
    }
    SettleDuplicateKeys(merged.keys);
    if (current.rumble != asRead.rumble) merged.rumble = current.rumble;
    if (current.onlinePort != asRead.onlinePort) merged.onlinePort = current.onlinePort;
    if (current.lanDiscovery != asRead.lanDiscovery) merged.lanDiscovery = current.lanDiscovery;
    return merged;
}

std::string FormatPreferences(const Preferences& preferences) {
    std::string text = "\xEF\xBB\xBF\r\n; Skirmora Preferences\r\n[Settings]\r\n";
    text += "Language = " + preferences.language + "\r\n";
    for (const IntegerKey& key : kIntegerKeys) {
        text += std::string(key.writeName) + " = " + std::to_string(preferences.*key.field) + "\r\n";
    }
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t action = 0; action < KeyActionCount; ++action) {
            const int key = preferences.keys[side][action];
            if (key != DefaultKeyBindings[side][action])
                text += std::string(kKeyNames[side][action]) + " = " + std::to_string(key) + "\r\n";
        }
    }
    if (preferences.rumble != Preferences{}.rumble)
        text += std::string(kRumbleName) + " = " + std::to_string(preferences.rumble) + "\r\n";
    if (preferences.onlinePort != Preferences{}.onlinePort)
        text += std::string(kOnlinePortName) + " = " + std::to_string(preferences.onlinePort) + "\r\n";
    if (preferences.lanDiscovery != Preferences{}.lanDiscovery)
        text += std::string(kLanDiscoveryName) + " = " + std::to_string(preferences.lanDiscovery) + "\r\n";
    return text;
}

bool WritePreferences(const Preferences& preferences, const std::string& folder) {
    // Written beside the file and then renamed over it, so a full disk or a crash mid-write leaves the
    // previous preferences intact rather than an empty file; a linked file is replaced where it lies, and
    // a read-only one is left alone.
    const std::string text = FormatPreferences(preferences);
    return platform::ReplaceFile(folder + kPreferencesFileName, text.data(), text.size());
}

}  // namespace settings
