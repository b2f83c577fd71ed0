// Look-ups in the table of text keys.
#include "localisation/text_keys.h"

#include <algorithm>

namespace localisation {

namespace {

// The briefing pages in round order, so that round r maps to one entry of the table.
constexpr std::array<std::string_view, 9> BriefingTextKeys = {
    "tBriefingTEXT1", "tBriefingTEXT2", "tBriefingTEXT3", "tBriefingTEXT4", "tBriefingTEXT5",
    "tBriefingTEXT6", "tBriefingTEXT7", "tBriefingTEXT8", "tBriefingTEXT9",
};

// Usable in constant expressions, which lets the assertion below stop the build when a briefing
// page names a key that TextKeys lacks or spells differently.
constexpr bool InTable(std::string_view key) {
    return std::any_of(TextKeys.begin(), TextKeys.end(), [key](const TextKey& k) { return k.key == key; });
}

static_assert(std::all_of(BriefingTextKeys.begin(), BriefingTextKeys.end(), InTable));

// Compares each pair once, since j starts at i + 1. With a repeated key, FindTextKey would stop at
// the first entry and hide the form of the second.
constexpr bool KeysUnique() {
    for (std::size_t i = 0; i < TextKeys.size(); ++i)
        for (std::size_t j = i + 1; j < TextKeys.size(); ++j)
            if (TextKeys[i].key == TextKeys[j].key) return false;
    return true;
}

static_assert(KeysUnique());

}  // namespace

// Descriptive keys are not in TextKeys, so they give nullopt here.
std::optional<TextKey> FindTextKey(std::string_view key) {
    const auto found =
        std::find_if(TextKeys.begin(), TextKeys.end(), [key](const TextKey& k) { return k.key == key; });
    if (found == TextKeys.end()) return std::nullopt;
    return *found;
}

bool IsDescriptiveKey(std::string_view key) {
    return std::find(DescriptiveKeys.begin(), DescriptiveKeys.end(), key) != DescriptiveKeys.end();
}

std::string_view BriefingTextKey(int round) {
    // The range test must precede the cast, which would turn round 0 into a huge index. Round 9
    // reads index 8.
    if (round < 1 || round > static_cast<int>(BriefingTextKeys.size())) return {};
    return BriefingTextKeys[static_cast<std::size_t>(round - 1)];
}

}  // namespace localisation
