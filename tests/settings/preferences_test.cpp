// The preferences file: reading odd files, the location-independent defaults, and the exact written form.
#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/text_format.h"

namespace {

namespace fs = std::filesystem;

class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("skirmora-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return folder_.string() + "/"; }
    void Write(const std::string& bytes) const {
        std::ofstream(folder_ / "Skirmora.prefs", std::ios::binary) << bytes;
    }
    std::string Read() const {
        std::ifstream file(folder_ / "Skirmora.prefs", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

TEST_F(PreferencesFile, MissingFileLeavesTheRecordUntouched) {
    settings::Preferences preferences;
    preferences.gameScreen = 7;
    EXPECT_FALSE(settings::ReadPreferences(preferences, Folder()));
    EXPECT_EQ(preferences.gameScreen, 7);
}

TEST_F(PreferencesFile, EmptyFileCountsAsFoundAndGivesDefaults) {
    Write("");
    settings::Preferences preferences;
    preferences.music = 0;
    preferences.language = "de_DE";
    EXPECT_TRUE(settings::ReadPreferences(preferences, Folder()));
    EXPECT_EQ(preferences.music, 1);
    EXPECT_EQ(preferences.language, "");
}

TEST_F(PreferencesFile, ReadsLooseSpellingsAndOddValues) {
    // Lower-case group, "soundfx" without blanks, letters as a number, a value holding "=" and ";",
    // a Latin-1 byte without byte-order mark, keys of another group not mixed in.
    Write("; comment\n\n  [settings] trailing\r\nsoundfx=0\r\nMusic = on\r\nLanguage = caf\xE9=;x  \r\n"
          "Resolution=  -3x\r\n[Other]\r\nGameScreen = 0\r\n");
    settings::Preferences preferences;
    ASSERT_TRUE(settings::ReadPreferences(preferences, Folder()));
    EXPECT_EQ(preferences.soundFx, 0);
    EXPECT_EQ(preferences.music, 0);
    EXPECT_EQ(preferences.language, "caf\xC3\xA9=;x");
    EXPECT_EQ(preferences.resolution, -3);
    EXPECT_EQ(preferences.gameScreen, 2);
}

TEST_F(PreferencesFile, WithoutTheSettingsGroupEveryKeyIsDefault) {
    Write("Music = 0\r\n[Setting]\r\nMusic = 0\r\n");
    settings::Preferences preferences;
    preferences.musicVolume = 3;
    ASSERT_TRUE(settings::ReadPreferences(preferences, Folder()));
    EXPECT_EQ(preferences.music, 1);
    EXPECT_EQ(preferences.musicVolume, 100);
}

TEST_F(PreferencesFile, WritesExactlySeventeenLinesAndReadsThemBack) {
    Write("\xEF\xBB\xBF[Settings]\r\nExtra = 1\r\n; old comment\r\n");
    settings::Preferences preferences;
    preferences.language = "fr_FR";
    preferences.soundFx = 0;
    preferences.fireRight = -12;
    ASSERT_TRUE(settings::WritePreferences(preferences, Folder()));
    EXPECT_EQ(Read(),
              "\xEF\xBB\xBF\r\n; Skirmora Preferences\r\n[Settings]\r\nLanguage = fr_FR\r\nMusic = 1\r\n"
              "SoundFX = 0\r\nGameScreen = 2\r\nResolution = 1\r\nGamepadLeft = 0\r\nPadLeft = 0\r\n"
              "ButtonLeft = 1\r\nFireLeft = 2\r\nGamepadRight = 1\r\nPadRight = 0\r\nButtonRight = 1\r\n"
              "FireRight = -12\r\nMusicVolume = 100\r\n");
    settings::Preferences back;
    ASSERT_TRUE(settings::ReadPreferences(back, Folder()));
    EXPECT_EQ(back.language, "fr_FR");
    EXPECT_EQ(back.soundFx, 0);
    EXPECT_EQ(back.fireRight, -12);
}

TEST_F(PreferencesFile, EmptyLanguageIsWrittenWithItsTrailingBlank) {
    settings::Preferences preferences;
    EXPECT_NE(settings::FormatPreferences(preferences).find("\r\nLanguage = \r\n"), std::string::npos);
}

TEST_F(PreferencesFile, UnwritableFolderFails) {
    settings::Preferences preferences;
    EXPECT_FALSE(settings::WritePreferences(preferences, Folder() + "missing/"));
}

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool NoPartialFileLeft(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".new") return false;
    }
    return true;
}

TEST_F(PreferencesFile, ALinkedFileIsReplacedWhereItLiesAndTheLinkStays) {
    settings::Preferences preferences;
    preferences.language = "de_DE";
    const std::string written = settings::FormatPreferences(preferences);
    const fs::path elsewhere = folder_ / "elsewhere";
    struct Case {
        const char* what;
        fs::path link;    // what "Skirmora.prefs" points at
        fs::path target;  // the file that must hold the preferences afterwards
        bool chained;     // through a second link in the other folder
    };
    const Case cases[] = {
        {"relative", "elsewhere/real.prefs", elsewhere / "real.prefs", false},
        {"absolute", elsewhere / "real.prefs", elsewhere / "real.prefs", false},
        {"through a second link", "elsewhere/hop.prefs", elsewhere / "real.prefs", true},
        {"to a file not there yet", "elsewhere/new.prefs", elsewhere / "new.prefs", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "real.prefs", std::ios::binary) << "old";
        if (c.chained) fs::create_symlink("real.prefs", elsewhere / "hop.prefs");
        fs::remove(folder_ / "Skirmora.prefs");
        fs::create_symlink(c.link, folder_ / "Skirmora.prefs");
        ASSERT_TRUE(settings::WritePreferences(preferences, Folder())) << c.what;
        EXPECT_TRUE(fs::is_symlink(folder_ / "Skirmora.prefs")) << c.what;
        EXPECT_EQ(fs::read_symlink(folder_ / "Skirmora.prefs"), c.link) << c.what;
        EXPECT_EQ(FileText(c.target), written) << c.what;
        if (c.chained) {
            EXPECT_TRUE(fs::is_symlink(elsewhere / "hop.prefs"));
        }
        EXPECT_TRUE(NoPartialFileLeft(folder_) && NoPartialFileLeft(elsewhere)) << c.what;
    }
}

TEST_F(PreferencesFile, TheFileKeepsItsModeAndAReadOnlyFileStaysAsItIs) {
    settings::Preferences preferences;
    preferences.musicVolume = 12;
    struct Case {
        mode_t mode;
        bool replaced;
    };
    // A file without any write bit is read-only for everyone, root included.
    const Case cases[] = {{0600, true},  {0640, true},  {0664, true},
                          {0444, false}, {0400, false}, {0555, false}};
    for (const Case& c : cases) {
        Write("old");
        ASSERT_EQ(chmod((folder_ / "Skirmora.prefs").c_str(), c.mode), 0);
        EXPECT_EQ(settings::WritePreferences(preferences, Folder()), c.replaced) << std::oct << c.mode;
        EXPECT_EQ(Read() == "old", !c.replaced) << std::oct << c.mode;
        struct stat info {};
        ASSERT_EQ(stat((folder_ / "Skirmora.prefs").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_TRUE(NoPartialFileLeft(folder_));
        chmod((folder_ / "Skirmora.prefs").c_str(), 0600);
    }
    // Through a link, the target's own mode decides.
    fs::remove(folder_ / "Skirmora.prefs");
    std::ofstream(folder_ / "target.prefs", std::ios::binary) << "old";
    ASSERT_EQ(chmod((folder_ / "target.prefs").c_str(), 0444), 0);
    fs::create_symlink("target.prefs", folder_ / "Skirmora.prefs");
    EXPECT_FALSE(settings::WritePreferences(preferences, Folder()));
    EXPECT_EQ(FileText(folder_ / "target.prefs"), "old");
    EXPECT_TRUE(fs::is_symlink(folder_ / "Skirmora.prefs"));
}

// The plane keys and the rumble switch: each value that is broken, names no key, names one of the game's
// own keys or a key an earlier action holds falls back to its own default alone; written back, only the
// values that differ from the default appear, after the keys of before.
TEST_F(PreferencesFile, PlaneKeysFallBackPerActionAndOnlyChangedOnesAreWritten) {
    using Keys = settings::KeyBindings;
    struct Case {
        const char* lines;
        Keys keys;
        int rumble;
    };
    const Case cases[] = {
        {"", settings::DefaultKeyBindings, 1},
        {"keyupleft = 18\r\nKeyFireRight =  57 \r\nRumble = 0\r\n", {{{18, 31, 46}, {200, 208, 57}}}, 0},
        // Letters, a fraction, Esc, M, an unmapped number, one beyond the keys, an empty value.
        {"KeyUpLeft = E\r\nKeyDownLeft = 18.5\r\nKeyFireLeft = 1\r\nKeyUpRight = 50\r\n"
         "KeyDownRight = 84\r\nKeyFireRight = 999\r\nRumble = 2\r\n",
         settings::DefaultKeyBindings, 1},
        {"KeyDownLeft = -31\r\nKeyFireLeft =\r\nRumble = on\r\n", settings::DefaultKeyBindings, 1},
        // The later of two actions on one key falls back...
        {"KeyUpLeft = 18\r\nKeyUpRight = 18\r\n", {{{18, 31, 46}, {200, 208, 157}}}, 1},
        // ...or the earlier, when the later holds its own default: S stays down, up gets W again.
        {"KeyUpLeft = 31\r\n", settings::DefaultKeyBindings, 1},
        // A swap is two changed keys, both kept.
        {"KeyUpRight = 208\r\nKeyDownRight = 200\r\n", {{{17, 31, 46}, {208, 200, 157}}}, 1},
        // A key that is another action's default is free once that action has moved away.
        {"KeyFireLeft = 57\r\nKeyFireRight = 46\r\n", {{{17, 31, 57}, {200, 208, 46}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Write(std::string("[Settings]\r\n") + c.lines);
        settings::Preferences preferences;
        ASSERT_TRUE(settings::ReadPreferences(preferences, Folder()));
        EXPECT_EQ(preferences.keys, c.keys);
        EXPECT_EQ(preferences.rumble, c.rumble);
    }

    settings::Preferences changed;
    changed.keys[0][settings::UpAction] = 18;
    changed.keys[1][settings::FireAction] = 57;
    changed.rumble = 0;
    const std::string text = settings::FormatPreferences(changed);
    const std::string before = settings::FormatPreferences(settings::Preferences{});
    ASSERT_EQ(text.substr(0, before.size()), before);  // the file of before, then the new keys alone
    EXPECT_EQ(text.substr(before.size()), "KeyUpLeft = 18\r\nKeyFireRight = 57\r\nRumble = 0\r\n");
    ASSERT_TRUE(settings::WritePreferences(changed, Folder()));
    settings::Preferences back;
    ASSERT_TRUE(settings::ReadPreferences(back, Folder()));
    EXPECT_EQ(back.keys, changed.keys);
    EXPECT_EQ(back.rumble, 0);
}

// The online port and the LAN announcements: a file without them, or with a value out of range, keeps
// 7777 and 1; only changed values are written, after everything of before, and merged like the others.
TEST_F(PreferencesFile, TheOnlinePortAndTheLanSwitchAreKeptOnlyInRange) {
    const struct {
        const char* lines;
        int port;
        int lan = 1;
    } cases[] = {
        {"", 7777},
        {"LanDiscovery = 0\r\n", 7777, 0},
        {"LanDiscovery = 2\r\nOnlinePort = 7001\r\n", 7001, 1},
        {"OnlinePort = 7800\r\n", 7800},
        {"onlineport =  1 \r\n", 1},
        {"OnlinePort = 65535\r\n", 65535},
        {"OnlinePort = 0\r\n", 7777},
        {"OnlinePort = 65536\r\n", 7777},
        {"OnlinePort = -7777\r\n", 7777},
        {"OnlinePort = 77x\r\n", 7777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Write(std::string("[Settings]\r\n") + c.lines);
        settings::Preferences preferences;
        ASSERT_TRUE(settings::ReadPreferences(preferences, Folder()));
        EXPECT_EQ(preferences.onlinePort, c.port);
        EXPECT_EQ(preferences.lanDiscovery, c.lan);
    }
    settings::Preferences changed;
    changed.onlinePort = 7800;
    changed.lanDiscovery = 0;
    const std::string before = settings::FormatPreferences(settings::Preferences{});
    const std::string text = settings::FormatPreferences(changed);
    ASSERT_EQ(text.substr(0, before.size()), before);
    EXPECT_EQ(text.substr(before.size()), "OnlinePort = 7800\r\nLanDiscovery = 0\r\n");
    const settings::Preferences asRead;
    EXPECT_EQ(settings::MergeChanges(changed, asRead, asRead).onlinePort, 7800);
    settings::Preferences onDisk;
    onDisk.onlinePort = 7900;
    EXPECT_EQ(settings::MergeChanges(asRead, asRead, onDisk).onlinePort, 7900);
}

TEST(Preferences, TheGamesOwnKeysAndUnmappedNumbersCannotBeBound) {
    for (int key : {1, 15, 60, 50, 49, 78, 74, 13, 12, 0, 84, 256, -1})
        EXPECT_FALSE(settings::IsBindableKey(key)) << key;
    for (int key : {17, 31, 46, 200, 208, 157, 57, 28, 156, 18})
        EXPECT_TRUE(settings::IsBindableKey(key)) << key;
}

TEST(TextFormat, IntegersReadAsTheGameReadsThem) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"42", 42},    {"  -7", -7},   {"+5abc", 5}, {"abc", 0},
                          {"", 0},       {"- 3", 0},     {"12 34", 12}, {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(settings::ParseInteger(c.text), c.value) << c.text;
}

TEST(Preferences, KeepInRangeMakesEverySwitchUsable) {
    settings::Preferences preferences;
    preferences.music = 2;
    preferences.soundFx = -1;
    preferences.musicVolume = 300;
    preferences.resolution = 42;
    preferences.fireLeft = 77;  // gamepad keys round-trip as read
    settings::KeepInRange(preferences);
    EXPECT_EQ(preferences.music, 0);
    EXPECT_EQ(preferences.soundFx, 0);
    EXPECT_EQ(preferences.musicVolume, 100);
    EXPECT_EQ(preferences.resolution, 1);
    EXPECT_EQ(preferences.fireLeft, 77);
    preferences.musicVolume = -5;
    preferences.resolution = 9;
    settings::KeepInRange(preferences);
    EXPECT_EQ(preferences.musicVolume, 0);
    EXPECT_EQ(preferences.resolution, 9);
}

// At quit the keys and the rumble switch are merged one by one like the other settings: what this run
// changed wins, what another instance saved meanwhile stays, and a key then held twice is settled.
TEST(PreferencesMerge, TheKeysAndTheRumbleSwitchAreMergedOneByOne) {
    const settings::Preferences asRead;
    settings::Preferences current = asRead;
    current.keys[0][settings::UpAction] = 18;  // E
    current.rumble = 0;
    settings::Preferences onDisk = asRead;
    onDisk.keys[1][settings::FireAction] = 57;  // space, set by the other instance
    settings::Preferences merged = settings::MergeChanges(current, asRead, onDisk);
    EXPECT_EQ(merged.keys[0][settings::UpAction], 18);
    EXPECT_EQ(merged.keys[1][settings::FireAction], 57);
    EXPECT_EQ(merged.keys[0][settings::DownAction], settings::DefaultKeyBindings[0][settings::DownAction]);
    EXPECT_EQ(merged.rumble, 0);

    // Both took E: this run's choice for the left side's up stays, the other falls back to its default.
    onDisk.keys[1][settings::FireAction] = 18;
    merged = settings::MergeChanges(current, asRead, onDisk);
    EXPECT_EQ(merged.keys[0][settings::UpAction], 18);
    EXPECT_EQ(merged.keys[1][settings::FireAction], settings::DefaultKeyBindings[1][settings::FireAction]);
}

}  // namespace
