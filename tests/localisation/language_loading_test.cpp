// Discovering and loading language packs from a folder or an archive, and the locale-name rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "archive/data_pack.h"
#include "localisation/language.h"

namespace {

namespace fs = std::filesystem;

// Each fixture test writes tiny packs into its own temporary folder, hands that folder or an
// archive built inside it to the localisation functions, and checks the list, catalogue, cursor
// and texts left in one Localisation object. Folder and object last for a single test, so the
// order of calls inside a test matters: discovery fills the list that the cursor then points into,
// and a later load lands on top of the texts of an earlier one. The locale-name rule needs neither
// and runs from a plain table.
constexpr const char* kBom = "\xEF\xBB\xBF";

// The leading mark makes the reader take the bytes as UTF-8. `texts` goes in as it stands, so each
// of its lines has to bring its own CR LF.
std::string Pack(const std::string& name, const std::string& texts) {
    return std::string(kBom) + "[LANGUAGE FILE]\r\ntLangFileNAME = " + name + "\r\n[Texts]\r\n" + texts;
}

class LanguageSource : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("skirmora-languages-" + std::to_string(device()));
        fs::create_directories(folder_);
    }
    // GoogleTest calls this even when an ASSERT ended the test body early, so a failed test leaves
    // no folder behind.
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the next call reads them. Binary mode keeps CR LF as written.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string Folder() const { return folder_.string(); }

    fs::path folder_;
    localisation::Localisation localisation_;
};

TEST_F(LanguageSource, FolderPacksMakeTheListAndCursor) {
    Write("en_GB.language", Pack("English", "tMenuSTART = START\r\n"));
    Write("de_DE.language", Pack("Deutsch", "tMenuSTART = STARTEN\r\n"));
    Write("notes.txt", "not a pack");
    fs::create_directories(folder_ / "fr_FR.language");  // a folder, not a pack
    ASSERT_TRUE(localisation::DiscoverLanguages(localisation_, Folder()));
    ASSERT_EQ(localisation_.languageList.size(), 2u);
    localisation::PointListAtLanguage(localisation_, "en_GB");
    // The cursor can be -1, which the cast below would turn into a huge index, so the test has to
    // stop here in that case.
    ASSERT_GE(localisation_.languageListCursor, 0);
    EXPECT_EQ(localisation_.languageList[static_cast<std::size_t>(localisation_.languageListCursor)].code, "en_GB");
    localisation::PointListAtLanguage(localisation_, "xx_XX");
    EXPECT_EQ(localisation_.languageListCursor, 1);  // no match: the last entry
}

TEST_F(LanguageSource, CatalogueIsKeyedByDisplayName) {
    Write("a_A.language", Pack("Same", ""));
    Write("b_B.language", Pack("Same", ""));
    Write("c_C.language", std::string(kBom) + "[Texts]\r\ntMenuSTART = X\r\n");  // no descriptive group
    ASSERT_TRUE(localisation::DiscoverLanguages(localisation_, Folder()));
    // Three packs give two entries: a_A and b_B share the name "Same", and c_C, which has no name,
    // is filed under the empty one.
    ASSERT_EQ(localisation_.languageList.size(), 2u);
    EXPECT_EQ(localisation_.languageCatalogue.at("Same").code, "b_B");  // the pack read last
    EXPECT_EQ(localisation_.languageCatalogue.at("").code, "c_C");
}

TEST_F(LanguageSource, NoSourceGivesNothing) {
    EXPECT_FALSE(localisation::DiscoverLanguages(localisation_, Folder() + "/missing"));
    EXPECT_TRUE(localisation_.languageList.empty());
    localisation::PointListAtLanguage(localisation_, "en_GB");
    // With an empty list there is no last entry to fall back on, so the cursor stands at -1.
    EXPECT_EQ(localisation_.languageListCursor, -1);
    EXPECT_FALSE(localisation::LoadLanguage(localisation_, Folder() + "/missing", "en_GB"));
}

TEST_F(LanguageSource, LoadingOverwritesOnlyTheKeysAPackHas) {
    // tMenuQUIT stands twice to show which value wins, and tSettingsWINDOWED differs from the key
    // looked up below only in its first letter, to show that case counts.
    Write("en_GB.language", Pack("English", "tMenuSTART = START\r\ntMenuQUIT = QUIT\r\ntMenuQUIT = EXIT\r\n"
                                            "tSettingsWINDOWED = lower case\r\n"));
    Write("de_DE.language", Pack("Deutsch", "tMenuSTART = STARTEN\r\n"));
    // The literal is split after \xA7 because the "a" of "ais" would otherwise be read as a
    // further hex digit.
    Write("fr_FR.language", "[LANGUAGE FILE]\r\ntLangFileNAME = Fran\xC3\xA7" "ais\r\n");  // UTF-8, no mark
    ASSERT_TRUE(localisation::LoadLanguage(localisation_, Folder(), "en_GB"));
    EXPECT_EQ(localisation::LookupText(localisation_, "tMenuQUIT"), "EXIT");  // the later value
    EXPECT_EQ(localisation::LookupText(localisation_, "TSettingsWINDOWED"), "");
    ASSERT_TRUE(localisation::LoadLanguage(localisation_, Folder(), "de_DE"));
    EXPECT_EQ(localisation::LookupText(localisation_, "tMenuSTART"), "STARTEN");
    EXPECT_EQ(localisation::LookupText(localisation_, "tMenuQUIT"), "EXIT");  // kept from English
    // The two bytes of the ç are read as two characters: C3 becomes U+00C3, stored as C3 83, and
    // A7 becomes U+00A7, stored as C2 A7.
    ASSERT_TRUE(localisation::LoadLanguage(localisation_, Folder(), "fr_FR"));
    // Without a byte-order mark every byte is one ISO 8859-1 character.
    EXPECT_EQ(localisation::LookupText(localisation_, "tLangFileNAME"), "Fran\xC3\x83\xC2\xA7" "ais");
    EXPECT_FALSE(localisation::LoadLanguage(localisation_, Folder(), "it_IT"));
}

TEST_F(LanguageSource, AnArchiveServesAsWell) {
    const std::string english = Pack("English", "tMenuSTART = START\r\n");
    const std::string german = Pack("Deutsch", "tMenuSTART = STARTEN\r\n");
    const std::vector<std::uint8_t> en(english.begin(), english.end());
    const std::vector<std::uint8_t> de(german.begin(), german.end());
    const std::vector<std::uint8_t> other{'x'};
    const archive::PackInput inputs[] = {{"en_GB.language", en}, {"readme.txt", other}, {"de_DE.language", de}};
    // The archive lies inside the test's folder, so TearDown removes it as well.
    const std::string path = Folder() + "/Skirmora.languages";
    ASSERT_TRUE(archive::WriteDataPack(path, inputs, archive::PackSettings{}));
    ASSERT_TRUE(localisation::DiscoverLanguages(localisation_, path));
    EXPECT_EQ(localisation_.languageList.size(), 2u);
    ASSERT_TRUE(localisation::LoadLanguage(localisation_, path, "de_DE"));
    EXPECT_EQ(localisation::LookupText(localisation_, "tMenuSTART"), "STARTEN");
    EXPECT_FALSE(localisation::LoadLanguage(localisation_, path, "fr_FR"));
}

TEST(SystemLanguageCode, FollowsTheLocaleName) {
    // Hyphens become underscores, an encoding after the dot is dropped, and "C" or an empty name
    // gives no code at all.
    const std::pair<const char*, const char*> cases[] = {
        {"de-DE", "de_DE"}, {"de_DE.UTF-8", "de_DE"}, {"sr-Latn-RS", "sr_Latn_RS"},
        {"en", "en"},       {"C", ""},                {"", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(localisation::SystemLanguageCode(locale), code) << locale;
}

}  // namespace
