// Build check of a language pack: UTF-8 with byte-order mark, CR LF line ends only, the descriptive group and
// every text key the program asks for. Prints each fault and exits non-zero when there is one.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "localisation/text_keys.h"

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The offset of the first byte that breaks UTF-8, or npos when the whole text is valid.
std::size_t FirstInvalidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return i;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (next & 0x3F);
        }
        constexpr char32_t MinimumOf[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MinimumOf[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return std::string_view::npos;
}

class Checker {
  public:
    explicit Checker(const char* path) : path_(path) {}

    bool Run() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return Fault("cannot be read");
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string_view text = bytes;
        if (!text.starts_with("\xEF\xBB\xBF")) Fault("does not begin with the UTF-8 byte-order mark");
        if (const auto bad = FirstInvalidUtf8(text); bad != std::string_view::npos)
            Fault("is not valid UTF-8 at byte " + std::to_string(bad));
        CheckLineEnds(text);
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        ReadKeys(text);
        if (!sawDescriptiveGroup_)
            Fault("has no group [" + std::string(localisation::LanguageFileGroup) + "]");
        for (const auto key : localisation::DescriptiveKeys)
            if (!descriptive_.contains(std::string(key)))
                Fault("lacks the descriptive key " + std::string(key));
        for (const auto& textKey : localisation::TextKeys)
            if (!texts_.contains(std::string(textKey.key)))
                Fault("lacks the text key " + std::string(textKey.key));
        return faults_ == 0;
    }

  private:
    bool Fault(const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", path_, what.c_str());
        ++faults_;
        return false;
    }

    void CheckLineEnds(std::string_view text) {
        int line = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            const bool loneLf = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
            if ((text[i] == '\r' && !crlf) || loneLf) {
                Fault("line " + std::to_string(line) + " does not end with CR LF");
                return;
            }
            if (text[i] == '\n') ++line;
        }
        if (!text.empty() && !text.ends_with("\r\n")) Fault("last line does not end with CR LF");
    }

    // Group and key lines as the text reader splits them; keys before the first group are never loaded.
    void ReadKeys(std::string_view text) {
        bool inGroup = false;
        bool inDescriptive = false;
        while (!text.empty()) {
            const auto end = std::min(text.find_first_of("\r\n"), text.size());
            const std::string_view line = Trim(text.substr(0, end));
            text.remove_prefix(end);
            text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                const std::string_view name = line.substr(1, line.find(']') - 1);
                inGroup = true;
                inDescriptive = name == localisation::LanguageFileGroup;
                sawDescriptiveGroup_ = sawDescriptiveGroup_ || inDescriptive;
                continue;
            }
            const std::string key(Trim(line.substr(0, line.find('='))));
            if (!inGroup) {
                Fault("key " + key + " stands before the first group and is never loaded");
                continue;
            }
            (inDescriptive ? descriptive_ : texts_).insert(key);
        }
    }

    const char* path_;
    int faults_ = 0;
    bool sawDescriptiveGroup_ = false;
    std::set<std::string> descriptive_;
    std::set<std::string> texts_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACK.language...\n", argv[0]);
        return 2;
    }
    bool sound = true;
    for (int i = 1; i < argc; ++i) sound = Checker(argv[i]).Run() && sound;
    return sound ? 0 : 1;
}
