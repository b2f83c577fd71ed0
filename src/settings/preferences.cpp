// Reading and writing of the preferences file.
#include "settings/preferences.h"

#include <algorithm>
#include <vector>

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
    return true;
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
    return merged;
}

std::string FormatPreferences(const Preferences& preferences) {
    std::string text = "\xEF\xBB\xBF\r\n; Skirmora Preferences\r\n[Settings]\r\n";
    text += "Language = " + preferences.language + "\r\n";
    for (const IntegerKey& key : kIntegerKeys) {
        text += std::string(key.writeName) + " = " + std::to_string(preferences.*key.field) + "\r\n";
    }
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
