// Fuzzes the reader of the preferences and language packs: the text format itself, the preferences read from
// and written back to a file, and a language pack discovered and loaded from a folder and from an archive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/data_pack.h"
#include "localisation/language.h"
#include "settings/preferences.h"
#include "settings/text_format.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void Require(bool condition) {
    if (!condition) std::abort();
}

bool HasLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// What every parsed name and value must look like, whatever the bytes were.
void CheckDocument(std::string_view bytes, const settings::TextDocument& document) {
    const bool utf8 = bytes.substr(0, 3) == kByteOrderMark;
    auto checkText = [&](std::string_view text) {
        Require(!HasLineEnd(text));
        // Without the mark every byte became one character: the result is always valid UTF-8.
        if (!utf8) Require(settings::FirstInvalidUtf8(text) == std::string_view::npos);
    };
    auto checkKeys = [&](const std::vector<settings::TextKey>& keys) {
        for (const settings::TextKey& key : keys) {
            checkText(key.name);
            checkText(key.value);
            Require(key.name.empty() || !IsBlank(key.name.back()));
            Require(key.name.empty() || (key.name.front() != ';' && key.name.front() != '['));
            Require(key.name.find('=') == std::string::npos);
            Require(key.value.empty() || (!IsBlank(key.value.front()) && !IsBlank(key.value.back())));
        }
    };
    checkKeys(document.ungrouped);
    for (const settings::TextGroup& group : document.groups) {
        checkText(group.name);
        Require(group.name.find(']') == std::string::npos);
        checkKeys(group.keys);
        // Look-ups ignore ASCII case and find the first match.
        std::string upper = group.name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const settings::TextGroup* found = settings::FindGroup(document, upper);
        Require(found != nullptr && settings::SameNameIgnoringCase(found->name, group.name));
        for (const settings::TextKey& key : group.keys) {
            const settings::TextKey* first = settings::FindKey(group, key.name);
            Require(first != nullptr && first <= &key);
        }
    }
}

void CheckDecoding(std::string_view bytes) {
    const std::string text = settings::DecodeText(bytes);
    if (bytes.substr(0, 3) == kByteOrderMark) {
        Require(text == bytes.substr(3));
        return;
    }
    std::size_t high = 0;
    for (const char c : bytes) high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    Require(text.size() == bytes.size() + high);
    Require(settings::FirstInvalidUtf8(text) == std::string_view::npos);
}

bool SamePreferences(const settings::Preferences& a, const settings::Preferences& b) {
    return a.language == b.language && a.music == b.music && a.soundFx == b.soundFx &&
           a.gameScreen == b.gameScreen && a.resolution == b.resolution && a.gamepadLeft == b.gamepadLeft &&
           a.padLeft == b.padLeft && a.buttonLeft == b.buttonLeft && a.fireLeft == b.fireLeft &&
           a.gamepadRight == b.gamepadRight && a.padRight == b.padRight && a.buttonRight == b.buttonRight &&
           a.fireRight == b.fireRight && a.musicVolume == b.musicVolume;
}

// The preferences as the game reads them at start-up, then written and read again: the same record.
void CheckPreferences(const std::uint8_t* data, std::size_t size) {
    const fuzz_support::TempFolder folder("fuzz-prefs");
    folder.Write(settings::kPreferencesFileName, data, size);
    settings::Preferences read;
    Require(settings::ReadPreferences(read, folder.Path()));
    settings::KeepInRange(read);
    Require(settings::WritePreferences(read, folder.Path()));
    settings::Preferences again;
    Require(settings::ReadPreferences(again, folder.Path()));
    Require(SamePreferences(read, again));
}

// The text table a pack must give: every key of every group, the later of two equal keys winning.
std::unordered_map<std::string, std::string> ExpectedTable(const settings::TextDocument& document) {
    std::unordered_map<std::string, std::string> table;
    for (const settings::TextGroup& group : document.groups)
        for (const settings::TextKey& key : group.keys) table[key.name] = key.value;
    return table;
}

void CheckLoaded(const std::string& source, const std::unordered_map<std::string, std::string>& expected) {
    localisation::Localisation localisation;
    Require(localisation::DiscoverLanguages(localisation, source));
    Require(localisation.languageList.size() == 1 && localisation.languageList[0].code == "xx_XX");
    localisation::PointListAtLanguage(localisation, "xx_XX");
    Require(localisation.languageListCursor == 0);
    Require(localisation::LoadLanguage(localisation, source, "xx_XX"));
    Require(localisation.textTable == expected);
}

// A language pack found and loaded from a folder of packs and from an archive holding it.
void CheckLanguagePack(const std::uint8_t* data, std::size_t size, const settings::TextDocument& document) {
    const std::unordered_map<std::string, std::string> expected = ExpectedTable(document);
    const fuzz_support::TempFolder folder("fuzz-language");
    const std::string packs = folder.Path() + "packs";
    std::error_code ec;
    std::filesystem::create_directory(packs, ec);
    folder.Write("packs/xx_XX.language", data, size);
    CheckLoaded(packs, expected);

    // An empty entry is not a pack the archive can give; the folder reads it as a pack without keys.
    if (size == 0) return;
    const std::vector<archive::PackInput> inputs = {{"xx_XX.language", {data, size}}};
    std::vector<std::uint8_t> bytes;
    Require(archive::BuildDataPack(inputs, archive::PackSettings{2, 0}, bytes));
    CheckLoaded(folder.Write(localisation::kLanguageSourceName, bytes.data(), bytes.size()), expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDecoding(bytes);
    const settings::TextDocument document = settings::ParseTextDocument(bytes);
    CheckDocument(bytes, document);
    for (const settings::TextGroup& group : document.groups)
        for (const settings::TextKey& key : group.keys) static_cast<void>(settings::ParseInteger(key.value));
    CheckPreferences(data, size);
    CheckLanguagePack(data, size, document);
    return 0;
}
