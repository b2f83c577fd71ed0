// The shipped language packs against the table of text keys: format, completeness, placeholders, layout
// codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/text_keys.h"
#include "presentation/credits_lines.h"

namespace {

namespace fs = std::filesystem;
using localisation::TextForm;

// Parses the language packs in the source folder with a small reader of its own and holds the
// result against the table of text keys. The parameterised fixture parses the pack afresh before
// each of its tests, once per shipped language, and the tests then look at the raw bytes, the
// groups or the merged text table. The two fault finders return a description that is empty for a
// sound text, so a failed comparison prints the reason; they are tried on small samples further
// down. The remaining tests compare the folders and check the key lookup and the credits lines.
struct KeyLine {
    std::string key;
    std::string value;
};

// Keys stay in a list in file order, repeats included; a map would hide a key that is defined
// twice.
struct Group {
    std::string name;
    std::vector<KeyLine> keys;
};

// A pack as the text reader sees it: groups in file order, and key lines that stand before any group.
struct Pack {
    // The untouched file, with its mark and line ends, which the groups no longer show but the
    // format test needs.
    std::string bytes;
    std::vector<KeyLine> ungrouped;
    std::vector<Group> groups;
};

// Binary mode lets the line ends reach the tests unchanged on every platform. A file that cannot
// be opened reads as an empty string, so callers check beforehand that it exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strips spaces and tabs only. In " a b\t" the first kept index is 1 and the last is 3, so three
// characters, "a b", remain.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// Splits the text as the preferences reader does: lines end at any run of CR and LF, blank lines are
// skipped, ";" starts a comment, "[" a group, anything else is a key line.
Pack ParsePack(std::string bytes) {
    Pack pack;
    // The bytes move into the pack first, because `text` is only a view and needs an owner that
    // outlives the loop. Keys and values are copied out of it as strings.
    pack.bytes = std::move(bytes);
    std::string_view text = pack.bytes;
    // Left in place, the mark would sit before the first "[" and that group line would be taken
    // for a key line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        // Without a line end the search gives npos, and min turns that into the end of the text,
        // so an unterminated last line still counts.
        const auto end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string line = Trim(text.substr(0, end));
        text.remove_prefix(end);
        // Skips the whole run of CR and LF, so CR LF counts as one end. When nothing follows, min
        // empties the view and the loop ends.
        text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[Texts]" the bracket is found at 6, so five characters from index 1 are taken.
            // With no closing bracket the count becomes huge and substr cuts it to the rest of the
            // line.
            pack.groups.push_back({line.substr(1, line.find(']') - 1), {}});
            continue;
        }
        // The first "=" divides the line, so a value may contain more of them. A line without one
        // becomes a key with an empty value.
        const auto equals = line.find('=');
        KeyLine keyLine{Trim(line.substr(0, equals)),
                        equals == std::string::npos ? "" : Trim(line.substr(equals + 1))};
        (pack.groups.empty() ? pack.ungrouped : pack.groups.back().keys).push_back(std::move(keyLine));
    }
    return pack;
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces. It is -1 for bytes that cannot
        // start a character, such as a continuation byte standing alone.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // The second condition catches a character cut off by the end of the text, before the loop
        // below would read past it.
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. For C3 A7 this gives 3, and the loop makes it (3 << 6) | 0x27 =
        // 0xE7, the ç.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by `extra`. It rejects overlong
        // forms: C0 80 decodes to 0, below 0x80. Surrogates and values above 0x10FFFF are refused
        // as well.
        static constexpr char32_t MinimumOf[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MinimumOf[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Every key of every group, group by group, as loading the pack fills the text table.
std::map<std::string, std::string> TextTableOf(const Pack& pack) {
    std::map<std::string, std::string> table;
    // A later key overwrites an earlier one of the same name, even across groups. Ungrouped keys
    // are left out.
    for (const auto& group : pack.groups)
        for (const auto& keyLine : group.keys) table[keyLine.key] = keyLine.value;
    return table;
}

// What would go wrong if the text were laid out as a page: empty when the codes are well formed.
// A line-break word is n{digits}; highlights open with c{ and close with }, never nest, never span a line
// break, and are closed by the end.
// Codes that the layout would print as plain characters count as faults too.
std::string PageCodeFault(std::string_view text) {
    if (text.empty()) return "empty page";
    // Carried from word to word, because a highlight may cover several, as in "c{shoot straight}".
    bool highlighted = false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing space yields one last empty word,
    // reported below. After a normal last word `start` is one past the size and the loop stops.
    while (start <= text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        const std::string shown = "word '" + std::string(word) + "': ";
        if (word.empty()) return "empty word (double, leading or trailing space)";
        // The shortest match, "n{}", has three characters, so the subtraction cannot go below
        // zero; it leaves no digits and is reported. "n{2}" leaves "2".
        if (word.starts_with("n{") && word.ends_with("}")) {
            const auto digits = word.substr(2, word.size() - 3);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
                return shown + "line break without a number";
            if (highlighted) return shown + "line break inside a highlight";
            continue;
        }
        // Reached when the code has something attached, such as the comma in "n{2},".
        if (word.find("n{") != std::string_view::npos) return shown + "n{ that is not a whole word";
        std::string_view rest = word;
        // The view moves past the opening code, so the search for a closing brace looks only at
        // what follows it and "c{fast}" can open and close within one word.
        if (const auto open = rest.find("c{"); open != std::string_view::npos) {
            if (highlighted) return shown + "highlight opened twice";
            highlighted = true;
            rest.remove_prefix(open + 2);
            if (rest.find("c{") != std::string_view::npos) return shown + "second c{ in one word";
        }
        if (const auto close = rest.find('}'); close != std::string_view::npos) {
            if (!highlighted) return shown + "} without c{";
            highlighted = false;
            rest.remove_prefix(close + 1);
        }
        // One opening and one closing have been consumed by now, so a brace still left belongs to
        // no code.
        if (rest.find_first_of("{}") != std::string_view::npos) return shown + "stray brace";
    }
    return highlighted ? "highlight not closed" : "";
}

// One-line texts may carry no layout codes at all, and a RoundLine must also hold the "#" that
// stands for the number.
std::string LineFault(std::string_view text, TextForm form) {
    if (text.empty()) return "empty text";
    if (text.find_first_of("{}") != std::string_view::npos) return "layout code in a one-line text";
    if (form == TextForm::RoundLine && text.find('#') == std::string_view::npos)
        return "no # for the round number";
    return "";
}

struct Language {
    const char* code;
    // The value the pack itself must give under tLangFileNAME; `code` is the stem of its file
    // name.
    const char* name;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.code;
}

constexpr Language ShippedLanguages[] = {{"en_GB", "English"},
                                         {"de_DE", "Deutsch"},
                                         {"fr_FR",
                                          "Fran\xC3\xA7"
                                          "ais"}};

fs::path SourcePack(const Language& language) {
    return fs::path(SKIRMORA_LANGUAGE_SOURCE_DIR) / (std::string(language.code) + ".language");
}

class LanguagePack : public testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // as such and not as an empty pack.
        ASSERT_TRUE(fs::is_regular_file(SourcePack(GetParam()))) << SourcePack(GetParam());
        pack = ParsePack(ReadFile(SourcePack(GetParam())));
    }
    Pack pack;
};

TEST_P(LanguagePack, IsUtf8WithByteOrderMarkAndCrLfLineEnds) {
    const std::string& bytes = pack.bytes;
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(ValidUtf8(bytes));
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // Both directions are checked: each CR needs an LF after it and each LF a CR before it. The
    // ASSERT stops at the first offender instead of reporting every line of a wrongly saved file.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        ASSERT_FALSE((bytes[i] == '\r' && !crlf) || loneLf) << "line end other than CR LF at byte " << i;
    }
    EXPECT_TRUE(pack.ungrouped.empty()) << "keys before the first group are never loaded";
}

TEST_P(LanguagePack, DescribesItselfInTheLanguageFileGroup) {
    const auto group = std::find_if(pack.groups.begin(), pack.groups.end(),
                                    [](const Group& g) { return g.name == localisation::LanguageFileGroup; });
    // The iterator is dereferenced next, so a pack without the group has to end the test here.
    ASSERT_NE(group, pack.groups.end());
    std::map<std::string, std::string> described;
    for (const auto& keyLine : group->keys) {
        EXPECT_TRUE(localisation::IsDescriptiveKey(keyLine.key))
            << keyLine.key << " in the descriptive group";
        described[keyLine.key] = keyLine.value;
    }
    // Indexing the map adds an empty string for an absent key, so a missing key and an empty value
    // fail alike.
    for (const auto key : localisation::DescriptiveKeys)
        EXPECT_FALSE(described[std::string(key)].empty()) << key;
    EXPECT_EQ(described["tLangFileNAME"], GetParam().name);
}

TEST_P(LanguagePack, CarriesExactlyTheKeysTheProgramAsksFor) {
    // Shared by all groups, so a key that appears in two different groups counts as defined twice.
    std::set<std::string> seen;
    for (const auto& group : pack.groups) {
        if (group.name == localisation::LanguageFileGroup) continue;
        for (const auto& keyLine : group.keys) {
            EXPECT_TRUE(localisation::FindTextKey(keyLine.key)) << "unknown key " << keyLine.key;
            EXPECT_TRUE(seen.insert(keyLine.key).second) << keyLine.key << " defined twice";
        }
    }
    // The loop above refuses keys the table lacks; this one finds table keys the pack lacks.
    // Together they make the two sets equal.
    for (const auto& textKey : localisation::TextKeys)
        EXPECT_TRUE(seen.contains(std::string(textKey.key))) << "missing " << textKey.key;
}

TEST_P(LanguagePack, TextsSuitTheirForm) {
    // Holds the last value of a repeated key, so the text checked is the one that loading would
    // leave in place.
    const auto table = TextTableOf(pack);
    for (const auto& textKey : localisation::TextKeys) {
        const auto found = table.find(std::string(textKey.key));
        if (found == table.end()) continue;  // reported by the completeness test
        const std::string fault = textKey.form == TextForm::Page ? PageCodeFault(found->second)
                                                                 : LineFault(found->second, textKey.form);
        EXPECT_EQ(fault, "") << textKey.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguagePack, testing::ValuesIn(ShippedLanguages),
                         [](const testing::TestParamInfo<Language>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which codes such as en_GB satisfy and en-GB would not.
                             return std::string(param.param.code);
                         });

TEST(LanguagePacks, TheSourceFolderHoldsExactlyTheShippedPacks) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(SKIRMORA_LANGUAGE_SOURCE_DIR))
        files.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const auto& language : ShippedLanguages) expected.insert(std::string(language.code) + ".language");
    // Comparing whole sets catches a stray file as well as a missing pack, whatever order the
    // directory is listed in. A new language therefore needs its entry in ShippedLanguages too.
    EXPECT_EQ(files, expected);
}

TEST(LanguagePacks, TheGameFolderHoldsCopiesOfThePacks) {
    const fs::path gameDir = SKIRMORA_LANGUAGE_GAME_DIR;
    if (!fs::is_directory(gameDir)) GTEST_SKIP() << "the content build is off: no " << gameDir;
    for (const auto& language : ShippedLanguages) {
        const auto copy = gameDir / SourcePack(language).filename();
        ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
        // ReadFile works in binary, so a copy that differs only in its line ends also counts as
        // stale.
        EXPECT_EQ(ReadFile(copy), ReadFile(SourcePack(language))) << copy << " is stale";
    }
}

TEST(TextKeys, AreMatchedExactly) {
    EXPECT_TRUE(localisation::FindTextKey("TSettingsWINDOWED"));
    EXPECT_FALSE(localisation::FindTextKey("tSettingsWINDOWED"));
    EXPECT_FALSE(localisation::FindTextKey("tmenustart"));
    EXPECT_FALSE(localisation::IsDescriptiveKey("tlangfilename"));
    EXPECT_EQ(localisation::FindTextKey("tBriefingROUND")->form, TextForm::RoundLine);
}

TEST(TextKeys, NameTheBriefingPageOfEachRound) {
    for (int round = 1; round <= 9; ++round) {
        const auto key = localisation::BriefingTextKey(round);
        EXPECT_EQ(key, "tBriefingTEXT" + std::to_string(round));
        // Has to be fatal, since the next line dereferences the result.
        ASSERT_TRUE(localisation::FindTextKey(key));
        EXPECT_EQ(localisation::FindTextKey(key)->form, TextForm::Page);
    }
    // Rounds run from 1 to 9; the numbers just outside on either side give an empty key.
    EXPECT_TRUE(localisation::BriefingTextKey(0).empty());
    EXPECT_TRUE(localisation::BriefingTextKey(10).empty());
}

TEST(PageCodes, FaultsAreFound) {
    const struct {
        const char* text;
        bool sound;
    } cases[] = {
        {"Fly c{fast} and n{2} c{shoot straight}, pilot.", true},
        {"(c{word}), n{0} ok", true},
        {"open c{never closed", false},
        {"closed} never opened", false},
        {"c{nested c{twice}}", false},
        {"break n{} without number", false},
        {"break n{x}", false},
        {"glued n{2}, break", false},
        {"double  space", false},
        {"trailing space ", false},
        {"c{break n{1} inside}", false},
    };
    // Only the presence of a fault is compared, not its wording. The nested sample, for example,
    // already fails at its second "c{", before the doubled brace is looked at.
    for (const auto& c : cases) EXPECT_EQ(PageCodeFault(c.text).empty(), c.sound) << c.text;
    EXPECT_FALSE(LineFault("ROUND", TextForm::RoundLine).empty());
    EXPECT_FALSE(LineFault("c{OK}", TextForm::Line).empty());
    EXPECT_TRUE(LineFault("ROUND #", TextForm::RoundLine).empty());
}

TEST(CreditsLines, HeadingsAreTextKeysAndLinesStayOnThePage) {
    int previous = -1;
    for (const auto& line : presentation::CreditsLines()) {
        EXPECT_GT(line.line, previous) << "lines top to bottom, each once";
        // Because the numbers strictly rise, this ends up as the lowest line on the page, which
        // the limit after the loop relies on.
        previous = line.line;
        // Two booleans that must differ: exactly one of key and text is filled, so an entry with
        // both or with neither fails.
        EXPECT_NE(line.key.empty(), line.text.empty())
            << "line " << line.line << ": a heading or a fixed text";
        if (!line.key.empty()) {
            EXPECT_TRUE(localisation::FindTextKey(line.key)) << line.key;
        } else {
            EXPECT_TRUE(ValidUtf8(line.text)) << "line " << line.line;
        }
    }
    // The page is 7U high and a line advances by U / 4: line 26 is the last that leaves room for its glyphs.
    EXPECT_LE(previous, 26);
    EXPECT_EQ(presentation::CreditsLines().front().text, "Skirmora 1.1.0.0");
}

}  // namespace
