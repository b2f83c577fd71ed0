// Parsing of the group/key text format of the preferences and language packs.
#include "settings/text_format.h"

#include <climits>

namespace settings {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only the view shrinks and nothing is copied, so the result stays valid only as long as the text
// behind it. A text made of blanks alone ends as an empty view.
std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The mark itself is dropped and the rest copied as it stands. Without the mark each byte counts
// as one character, so a UTF-8 file needs it to keep its non-ASCII letters.
std::string DecodeText(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, 3) == kByteOrderMark) return std::string(bytes.substr(3));
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text.push_back(byte);
        } else {
            // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes
            // 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

std::size_t FirstInvalidUtf8(std::string_view text) {
    // Indexed by the number of continuation bytes; a smaller code in a form of that length is
    // overlong, as with C0 80, which decodes to 0.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // The negative case must be tested first, because the cast would turn -1 into a huge
        // count. A sequence cut off by the end of the text fails here, before its missing bytes
        // are read.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return i;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return i;
            code = (code << 6) | (next & 0x3F);
        }
        // The offset returned is that of the lead byte, even when a later byte of the sequence is
        // the bad one.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return std::string_view::npos;
}

TextDocument ParseTextDocument(std::string_view bytes) {
    const std::string text = DecodeText(bytes);
    TextDocument document;
    std::vector<TextKey>* keys = &document.ungrouped;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = TrimLeft(std::string_view(text).substr(pos, end - pos));
        // A run of line-end characters is skipped as one, so CR LF pairs and blank lines yield no
        // keys.
        pos = text.find_first_not_of("\r\n", end);
        if (pos == std::string::npos) pos = text.size();

        // A semicolon starts a comment only at the front of a line; after a value it stays part of
        // the value.
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::string_view rest = line.substr(1);
            document.groups.push_back({std::string(rest.substr(0, rest.find(']'))), {}});
            // Adding a group can move the earlier ones in memory, so the pointer is taken again
            // after every push.
            keys = &document.groups.back().keys;
            continue;
        }
        const std::size_t equals = line.find('=');
        TextKey key;
        // Without an equals sign the whole line becomes a name with an empty value. Only the first
        // sign splits: "a = b=c" gives "a" and "b=c".
        key.name = std::string(TrimRight(line.substr(0, equals)));
        if (equals != std::string_view::npos) key.value = std::string(TrimRight(TrimLeft(line.substr(equals + 1))));
        keys->push_back(std::move(key));
    }
    return document;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

const TextGroup* FindGroup(const TextDocument& document, std::string_view name) {
    for (const TextGroup& group : document.groups) {
        if (SameNameIgnoringCase(group.name, name)) return &group;
    }
    return nullptr;
}

const TextKey* FindKey(const TextGroup& group, std::string_view name) {
    for (const TextKey& key : group.keys) {
        if (SameNameIgnoringCase(key.name, name)) return &key;
    }
    return nullptr;
}

int ParseInteger(std::string_view text) {
    text = TrimLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Capping at each digit keeps the next multiplication from overflowing. The cap is one
        // above INT_MAX so that -2147483648 can still be reached; a positive value is brought down
        // to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

}  // namespace settings
