// Build check of a language pack: UTF-8 with byte-order mark, CR LF line ends only, the descriptive group and
// every text key the program asks for. Prints each fault and exits non-zero when there is one.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "localisation/text_keys.h"
#include "settings/text_format.h"

namespace {

// Checks each language pack named on the command line and carries on after most faults, so one run
// shows as many as it can. main makes a fresh Checker per file, since the fault count and key sets
// build up inside it. Run tests the raw bytes first, then has ReadKeys gather the key names and
// compares them with those the program requires. Fault prints and counts, and a pack passes when
// the count is zero.
class Checker {
  public:
    explicit Checker(const char* path) : path_(path) {}

    bool Run() {
        // Binary mode keeps the line ends as stored; text mode could turn CR LF into LF before the
        // check.
        std::ifstream in(path_, std::ios::binary);
        if (!in) return Fault("cannot be read");
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string_view text = bytes;
        if (!text.starts_with("\xEF\xBB\xBF")) Fault("does not begin with the UTF-8 byte-order mark");
        if (const auto bad = settings::FirstInvalidUtf8(text); bad != std::string_view::npos)
            Fault("is not valid UTF-8 at byte " + std::to_string(bad));
        CheckLineEnds(text);
        ReadKeys(bytes);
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
    // Returns false so that Run can report and leave in one statement.
    bool Fault(const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", path_, what.c_str());
        ++faults_;
        return false;
    }

    // Stops at the first wrong line end, so a file with LF throughout gives one message. In
    // "a\r\nb\n" the first pair passes and raises line to 2, then the lone LF is reported there.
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
        // Catches a last line with no line end at all, which the loop cannot see.
        if (!text.empty() && !text.ends_with("\r\n")) Fault("last line does not end with CR LF");
    }

    // Groups and keys as the game's reader sees them; keys before the first group are never loaded.
    void ReadKeys(std::string_view bytes) {
        const settings::TextDocument document = settings::ParseTextDocument(bytes);
        for (const settings::TextKey& key : document.ungrouped) {
            Fault("key " + key.name + " stands before the first group and is never loaded");
        }
        for (const settings::TextGroup& group : document.groups) {
            const bool descriptive = group.name == localisation::LanguageFileGroup;
            sawDescriptiveGroup_ = sawDescriptiveGroup_ || descriptive;
            // Groups other than the descriptive one share a single set, so a text key counts
            // whichever of them holds it.
            for (const settings::TextKey& key : group.keys) (descriptive ? descriptive_ : texts_).insert(key.name);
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
    // Run stands left of && so that later packs are still checked after one has failed.
    for (int i = 1; i < argc; ++i) sound = Checker(argv[i]).Run() && sound;
    return sound ? 0 : 1;
}
