// The text file format shared by the preferences and the language packs: groups of key = value lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct TextKey {
    std::string name;   // UTF-8, as written
    std::string value;  // UTF-8, trimmed of blanks and tabs
};

struct TextGroup {
    std::string name;  // UTF-8, as written between "[" and "]"
    std::vector<TextKey> keys;
};

// A parsed text file. Keys before the first group line are kept in `ungrouped`.
struct TextDocument {
    std::vector<TextKey> ungrouped;
    std::vector<TextGroup> groups;
};

// Decodes the file's bytes: UTF-8 after a byte-order mark, ISO 8859-1 otherwise.
std::string DecodeText(std::string_view bytes);

// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values beyond U+10FFFF
// included), or npos when the whole text is valid.
std::size_t FirstInvalidUtf8(std::string_view text);

// Parses a whole file (raw bytes, before decoding).
TextDocument ParseTextDocument(std::string_view bytes);

// ASCII case-insensitive equality, used for group and key names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The first group whose name matches without regard to ASCII case, or null.
const TextGroup* FindGroup(const TextDocument& document, std::string_view name);

// The first key of the group whose name matches without regard to ASCII case, or null.
const TextKey* FindKey(const TextGroup& group, std::string_view name);

// Reads a decimal integer: optional leading blanks and sign, digits up to the first non-digit.
// A text without digits reads as 0; values beyond 32 bits saturate.
int ParseInteger(std::string_view text);

}  // namespace settings
