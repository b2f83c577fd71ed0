// Tests of the file platform: the program's folders, folder creation and listing, safe file creation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/system.h"

namespace platform {
namespace {

// A fresh folder per test under the system's temporary folder, removed afterwards.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` replaces the six X's in place, so it needs the string's own writable buffer.
        std::string templ = std::filesystem::temp_directory_path().string() + "/skirmora-files-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        // The trailing slash lets the tests append names directly.
        root = templ + "/";
    }
    // Also runs after a failed assertion, so a broken test leaves no folder behind.
    void TearDown() override { std::filesystem::remove_all(root); }
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    void Touch(const std::string& name, std::string_view text = "x") {
        ASSERT_TRUE(WriteWholeFile(root + name, text.data(), text.size()));
    }
    std::string root;
};

TEST_F(Files, CreateFolderPathMakesEveryMissingParent) {
    // Paths are accepted with and without a trailing slash, here and in `FolderExists`.
    EXPECT_TRUE(CreateFolderPath(root + "a/b/c/"));
    EXPECT_TRUE(FolderExists(root + "a/b/c"));
    EXPECT_TRUE(CreateFolderPath(root + "a/b/c"));  // already there
    EXPECT_TRUE(CreateFolderPath(root + "a/x/y"));  // a sibling below an existing parent
    EXPECT_TRUE(FolderExists(root + "a/x/y/"));
    Touch("file");
    EXPECT_FALSE(CreateFolderPath(root + "file/below"));  // a file stands in the way
    // An existing folder counts as success, but an existing file of that name does not.
    EXPECT_FALSE(CreateFolderPath(root + "file"));
    EXPECT_FALSE(CreateFolderPath(""));
}

TEST_F(Files, SizesAndExistence) {
    Touch("five", "12345");
    Touch("empty", "");
    CreateFolderPath(root + "folder");
    // The negative results keep the cases apart: -1 for nothing there, -2 for a folder. Zero is
    // left to mean a file that is really empty.
    EXPECT_EQ(FileSize(root + "five"), 5);
    EXPECT_EQ(FileSize(root + "empty"), 0);
    EXPECT_EQ(FileSize(root + "folder"), -2);
    EXPECT_EQ(FileSize(root + "missing"), -1);
    EXPECT_TRUE(FileExists(root + "empty"));
    EXPECT_FALSE(FileExists(root + "folder"));
    EXPECT_FALSE(FolderExists(root + "five"));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(root + "five", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
    EXPECT_FALSE(ReadWholeFile(root + "folder", bytes));
    EXPECT_FALSE(ReadWholeFile(root + "missing", bytes));
}

TEST_F(Files, ListFolderByPattern) {
    // The names are created out of order, so the sorted result below cannot come from creation
    // order.
    for (const char* name :
         {"en_GB.language", "de_DE.language", "notes.txt", "en_GB.language.bak", ".language"}) {
        Touch(name);
    }
    CreateFolderPath(root + "old.language");
    // The star also matches nothing, which lets `.language` in, and the pattern must cover the
    // whole name, which keeps the `.bak` file out. Folders are listed along with files.
    std::vector<FolderEntry> entries = ListFolder(root, "*.language");
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) names.push_back(entry.name + (entry.isFolder ? "/" : ""));
    EXPECT_EQ(names,
              (std::vector<std::string>{".language", "de_DE.language", "en_GB.language", "old.language/"}));
    // Five files and one folder make six, so the entries `.` and `..` are not reported.
    EXPECT_EQ(ListFolder(root, "*").size(), 6u);
    // Each question mark stands for exactly one character, so `old.language` and `.language` do
    // not fit.
    EXPECT_EQ(ListFolder(root, "??_??.language").size(), 2u);
    EXPECT_TRUE(ListFolder(root, "*.LANGUAGE").empty());
    EXPECT_TRUE(ListFolder(root + "missing", "*").empty());
}

TEST_F(Files, ReplaceAndPrivateCreation) {
    File file;
    ASSERT_TRUE(CreateNewFile(file, root + "log"));
    EXPECT_TRUE(WriteToFile(file, "first line\r\n"));
    EXPECT_TRUE(CloseFile(file));
    EXPECT_FALSE(IsFileOpen(file));
    EXPECT_FALSE(WriteToFile(file, "after close"));
    // The log held 12 bytes, so a size of 2 shows that the old content is gone.
    ASSERT_TRUE(WriteWholeFile(root + "log", "ab", 2));  // replaces, not appends
    EXPECT_EQ(FileSize(root + "log"), 2);

    // Private creation refuses anything already there, a link above all, and keeps the file to the user.
    EXPECT_FALSE(WriteWholeFile(root + "log", "x", 1, CreateMode::Private));
    // The link points at a file that does not exist. A creation that followed it would make
    // `target`, which the check after the attempt would find.
    ASSERT_EQ(symlink((root + "target").c_str(), (root + "link").c_str()), 0);
    EXPECT_FALSE(WriteWholeFile(root + "link", "x", 1, CreateMode::Private));
    EXPECT_FALSE(FileExists(root + "target"));
    ASSERT_TRUE(WriteWholeFile(root + "private", "secret", 6, CreateMode::Private));
    struct stat info {};
    ASSERT_EQ(stat((root + "private").c_str(), &info), 0);
    // The mask leaves just the permission bits, without the file type: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(DeleteFilePath(root + "private"));
    EXPECT_FALSE(FileExists(root + "private"));
    EXPECT_FALSE(DeleteFilePath(root + "private"));
    CreateFolderPath(root + "folder");
    // Folders are refused, even empty ones like this.
    EXPECT_FALSE(DeleteFilePath(root + "folder"));
    // A missing parent is not created on the way; that takes `CreateFolderPath`.
    EXPECT_FALSE(CreateNewFile(file, root + "missing/file"));
}

TEST_F(Files, ProgramAndUserFolders) {
    System system;
    std::string program = ProgramFolder(system);
    EXPECT_EQ(program.back(), '/');
    // The test program looks for itself, so its executable has to be named `platform_tests`.
    EXPECT_TRUE(FileExists(program + "platform_tests"));
    // This override has no trailing slash while the home one below has; the results contain
    // exactly one either way.
    system.programFolderOverride = root + "game";
    EXPECT_EQ(ProgramFolder(system), root + "game/");

    system.applicationDataFolderOverride = root + "data";
    EXPECT_EQ(UserFolder(system), root + "data/Vantrel/Skirmora/");
    EXPECT_FALSE(FolderExists(UserFolder(system)));  // naming it does not create it
    // This override has to be cleared first, or it would hide the environment variable and the
    // home folder.
    system.applicationDataFolderOverride.clear();
    system.homeFolderOverride = root + "home/";
    const char* saved = std::getenv("XDG_DATA_HOME");
    // `setenv` may invalidate the pointer from `getenv`, so the text is copied now. Afterwards
    // `saved` is only compared with null.
    std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "relative/data", 1);  // relative: ignored
    EXPECT_EQ(UserFolder(system), root + "home/.local/share/Vantrel/Skirmora/");
    setenv("XDG_DATA_HOME", (root + "xdg").c_str(), 1);
    EXPECT_EQ(UserFolder(system), root + "xdg/Vantrel/Skirmora/");
    // The environment belongs to the whole process, so later tests would see the change. The
    // checks above use EXPECT, so a failure does not skip this step. A variable that was not set
    // is removed again rather than left empty.
    if (saved != nullptr)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace platform
