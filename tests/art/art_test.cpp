// Checks every built picture and the font as the game will find them: decodable, sized, within the
// buffer limits and alpha rules of their entries; the font a TrueType Bebas Neue.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art_rules.h"
#include "png_io.h"

#ifdef SKIRMORA_DATA_PACK
#include "archive/data_pack.h"
#endif

namespace {

// Collects the entries of all manifests, fetches each entry's bytes through EntrySource and sends
// them through the decoder and the pixel rules; the font takes the same way into FreeType.
// Manifest list, picture folder, font path and data pack are macros set by the build, and whether
// SKIRMORA_DATA_PACK is defined decides at compile time where the bytes come from. Each test that
// needs bytes opens its own source and must check Opened before reading. The font may take up to
// this constant, 15 * 1024 * 1024 bytes.
constexpr uint64_t kFontBuffer = 15728640;

// Splits the build's list at each '|'. Empty pieces are dropped, so a leading, doubled or trailing
// separator adds no path.
std::vector<std::string> ManifestPaths() {
    std::vector<std::string> paths;
    std::stringstream list(SKIRMORA_ART_MANIFESTS);
    std::string path;
    while (std::getline(list, path, '|')) {
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

std::vector<art::ManifestEntry> ManifestEntries() {
    std::vector<art::ManifestEntry> entries;
    // One vector goes through all the calls, so this relies on ReadManifest adding to it. A
    // manifest that fails is recorded, and the loop goes on to the next one.
    for (const std::string& path : ManifestPaths()) {
        std::string error;
        EXPECT_TRUE(art::ReadManifest(path, entries, error)) << error;
    }
    return entries;
}

// The bytes of one entry as the game gets them: out of the data pack into a buffer of the entry's
// capacity, or, before the pack exists, from the content build's loose file.
class EntrySource {
  public:
    EntrySource() {
#ifdef SKIRMORA_DATA_PACK
        opened_ = archive::OpenDataPack(pack_, SKIRMORA_DATA_PACK);
#endif
    }
    ~EntrySource() {
#ifdef SKIRMORA_DATA_PACK
        archive::CloseDataPack(pack_);
#endif
    }
    // The destructor closes the pack, so a copy would lead to closing the same pack twice.
    EntrySource(const EntrySource&) = delete;
    EntrySource& operator=(const EntrySource&) = delete;

    bool Opened() const {
        return opened_;
    }

    // True means that bytes holds a non-empty entry that fits the capacity. Both builds apply the
    // same rule, so a picture too big for the game's buffer fails with loose files as well.
    bool Read(const std::string& entry, const std::string& looseFile, uint64_t capacity,
              std::vector<uint8_t>& bytes) {
#ifdef SKIRMORA_DATA_PACK
        (void)looseFile;
        bytes.assign(capacity, 0);
        const uint64_t size = archive::ReadEntry(pack_, entry, bytes.data(), capacity);
        // The buffer was sized to the full capacity, so it is cut back to the bytes read;
        // otherwise the decoder would also get the zero filling. A size of 0 is taken as failure.
        bytes.resize(size);
        return size > 0;
#else
        (void)entry;
        return art::ReadFile(looseFile, bytes) && !bytes.empty() && bytes.size() <= capacity;
#endif
    }

  private:
#ifdef SKIRMORA_DATA_PACK
    archive::DataPack pack_;
    bool opened_ = false;
#else
    // Loose files need no opening, so the source is ready at once.
    bool opened_ = true;
#endif
};

TEST(ArtPictures, EveryManifestPictureDecodesWithinItsLimitAndRules) {
    const std::vector<art::ManifestEntry> entries = ManifestEntries();
    // Without this, an empty list would skip the loop and the test would pass without looking at a
    // picture.
    ASSERT_FALSE(entries.empty()) << "no manifest lists a picture";
    EntrySource source;
    ASSERT_TRUE(source.Opened()) << "the data pack does not open";
    for (const art::ManifestEntry& entry : entries) {
        SCOPED_TRACE(entry.where + " " + entry.entry);
        EXPECT_EQ(art::CheckManifestEntry(entry), "");
        const int64_t limit = art::EffectiveLimit(entry);
        // A limit of 0 stands for a name without a picture buffer. It has to be positive before
        // the cast to an unsigned capacity below.
        ASSERT_GT(limit, 0);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(source.Read(entry.entry, std::string(SKIRMORA_PICTURE_DIR) + "/" + entry.entry,
                                static_cast<uint64_t>(limit), bytes))
            << "missing, or larger than its limit of " << limit << " bytes";
        EXPECT_LE(static_cast<int64_t>(bytes.size()), limit);
        art::Image image;
        std::string error;
        ASSERT_TRUE(art::DecodePng(bytes, image, error)) << error;
        // Passes the decoded size rather than the manifest's, so a picture built at the wrong size
        // is caught here.
        EXPECT_EQ(art::CheckPixels(entry, image.rgba.data(), image.width, image.height), "");
    }
}

// Once every manifest of the art set is there, the game must find each picture it reads.
TEST(ArtPictures, EveryPictureTheGameReadsIsListed) {
    std::set<std::string> manifests;
    // Keeps only the file name, because the check for the whole set below compares bare names such
    // as "ui.tsv".
    for (const std::string& path : ManifestPaths()) manifests.insert(std::filesystem::path(path).filename());
    std::set<std::string> listed;
    for (const art::ManifestEntry& entry : ManifestEntries()) listed.insert(entry.entry);
    std::string missing;
    for (const std::string& name : art::GamePictureEntries()) {
        if (!listed.count(name)) missing += " " + name;
    }
    const bool wholeSet = manifests.count("ui.tsv") && manifests.count("objects.tsv") &&
                          manifests.count("craft.tsv") && manifests.count("scenes.tsv");
    // While one of the four manifests is absent, gaps are expected: the test is skipped and prints
    // them. With all four present, the same gaps are a failure.
    if (!wholeSet) GTEST_SKIP() << "art set incomplete so far; not yet listed:" << missing;
    EXPECT_EQ(missing, "") << "pictures the game reads but no manifest lists";
}

TEST(ArtFont, LoadsWithFreeTypeAsBebasNeue) {
    EntrySource source;
    ASSERT_TRUE(source.Opened());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(source.Read("BebasNeue-Regular.ttf", SKIRMORA_FONT_FILE, kFontBuffer, bytes));
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so bytes has to stay alive and unchanged
    // until the face is released.
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    EXPECT_STREQ(face->family_name, "Bebas Neue");
    EXPECT_TRUE(FT_IS_SFNT(face));
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // A caption in the game's languages renders: every letter has an outline with ink.
    for (char32_t letter : std::u32string(U"SKIRMORAÄÖÜßÉÇŒ0123")) {
        SCOPED_TRACE(static_cast<unsigned>(letter));
        const FT_UInt glyph = FT_Get_Char_Index(face, letter);
        // Index 0 is the "missing glyph" box. It would render with ink, so it has to be ruled out
        // before the bitmap is checked.
        ASSERT_NE(glyph, 0u);
        // A width of 0 means "same as the height", so letters are rendered at 60 pixels.
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 60), 0);
        ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER), 0);
        EXPECT_GT(face->glyph->bitmap.rows, 0u);
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
