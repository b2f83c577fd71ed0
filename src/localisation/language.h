// Language packs: discovery, loading into the text table, and the list the settings screen offers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace localisation {

struct LanguageInfo {
    std::string name;  // "tLangFileNAME", the display name
    std::string code;  // pack name without ".language", e.g. "en_GB"
    std::string version;
    std::string date;
    std::string author;
    std::string languageId;
    std::string software;
};

struct LanguageListEntry {
    std::string code;
    std::string name;
};

struct Localisation {
    std::unordered_map<std::string, std::string> textTable;     // key -> text of the loaded language
    std::map<std::string, LanguageInfo> languageCatalogue;      // display name -> pack
    std::vector<LanguageListEntry> languageList;                // in catalogue order
    int languageListCursor = -1;                                // -1: no current entry
};

inline constexpr const char* kLanguageSourceName = "Skirmora.languages";
inline constexpr const char* kDefaultLanguage = "en_GB";

// The text for a key; empty when the key is absent. Keys compare exactly.
std::string LookupText(const Localisation& localisation, std::string_view key);

// A locale name such as "de-DE" or "de_DE.UTF-8" turned into the "de_DE" form; may be empty.
std::string SystemLanguageCode(std::string_view localeName);

// Fills the catalogue and rebuilds the list from a folder of packs or a data pack archive.
// False when the source is neither a folder nor a non-empty file.
bool DiscoverLanguages(Localisation& localisation, const std::string& sourcePath);

// Loads code + ".language" from the source into the text table (overwriting only the keys it has).
bool LoadLanguage(Localisation& localisation, const std::string& sourcePath, const std::string& code);

// Puts the list cursor on the first entry with this code, else on the last entry.
void PointListAtLanguage(Localisation& localisation, std::string_view code);

}  // namespace localisation
