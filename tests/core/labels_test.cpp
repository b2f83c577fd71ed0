// Label sprites on the real program: sizes, centred captions, the pages and the menus that show them,
// and every shipped language's text pages laid out with the real font at every window size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/data_pack.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/pilot_choice.h"
#include "duel/screen_extras.h"
#include "harness.h"
#include "localisation/language.h"
#include "presentation/catalogue.h"
#include "presentation/credits_lines.h"
#include "presentation/display_modes.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"
#include "presentation/layout.h"
#include "presentation/online_overlay.h"
#include "settings/key_names.h"
#include "settings/preferences.h"

namespace {

using presentation::LabelEntry;
using presentation::LayoutMetrics;

// Packs a colour with alpha in the top byte, then red, green and blue, the order the pixels from
// ReadSpritePixels are compared in: alpha 255 with 1, 2, 3 gives 0xFF010203. Widening to unsigned
// 32 bits before the shift keeps an alpha of 128 or more out of an int's sign bit.
constexpr std::uint32_t Argb(platform::Colour c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Every label of the four builders, in build order.
std::vector<LabelEntry> EveryLabel() {
    std::vector<LabelEntry> labels;
    // The order counts: the language test pairs entry i of this list with entry i of its own
    // sprite list.
    for (auto table : {presentation::MainMenuLabels(), presentation::QuitLabels(),
                       presentation::CreditsLabels(), presentation::HelpLabels()}) {
        labels.insert(labels.end(), table.begin(), table.end());
    }
    return labels;
}

// The columns where a label's pixels differ from its base picture's: where the caption was drawn.
struct Columns {
    // Both stay -1 when no pixel differs, so a negative first column stands for "no caption".
    int first = -1;
    int last = -1;
};
// Compares the two pictures pixel by pixel in the base image's own pixels, not in the size the
// label is drawn at. A failed read gives the same empty result as an unchanged picture, so a
// caller that expects no caption needs a second check that the sprite is there.
Columns ChangedColumns(platform::Video& video, int label, int base) {
    std::vector<std::uint32_t> drawn;
    std::vector<std::uint32_t> plain;
    const platform::Size size = platform::SpriteImageSize(video, base);
    // One index walks both buffers below, so they must hold the same number of pixels.
    if (!platform::ReadSpritePixels(video, label, drawn) || !platform::ReadSpritePixels(video, base, plain) ||
        drawn.size() != plain.size()) {
        return {};
    }
    Columns columns;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Pixels lie row by row: in a picture 414 wide, x 5 of row 2 is index 833.
            const std::size_t i = static_cast<std::size_t>(y * size.width + x);
            if (drawn[i] == plain[i]) continue;
            // A lower row can begin further left than the rows above it, so the first hit is not
            // final: a change at column 12 in row 0 and at 9 in row 1 gives 9.
            if (columns.first < 0 || x < columns.first) columns.first = x;
            columns.last = std::max(columns.last, x);
        }
    }
    return columns;
}

// Counts exact matches of all four channels, so blended pixels at a letter's edge are not counted.
// A failed read gives -1 and not 0, which makes both kinds of check below fail: "more than none"
// and "exactly none".
int CountPixels(platform::Video& video, int sprite, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels;
    if (!platform::ReadSpritePixels(video, sprite, pixels)) return -1;
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), argb));
}

// True if at least one record has this sprite, corner and size. The draw order, the draw mode and
// what is drawn over it later play no part.
bool Drawn(const std::vector<platform::DrawRecord>& draws, int sprite, presentation::Point at, int width,
           int height) {
    return std::any_of(draws.begin(), draws.end(), [&](const platform::DrawRecord& d) {
        return d.sprite == sprite && d.x == at.x && d.y == at.y && d.width == width && d.height == height;
    });
}

// Each test gets its own program folder with the built content. The preferences are left to the
// tests, which must write them before they start a run.
class Labels : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests can take the
        // content for granted.
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
    }
    harness::ProgramFolder folder_;
};

// Runs the program at two window sizes and checks in two stages: first the label and page sprites
// as built, then the draw records of each menu screen against the layout's points and sizes.
TEST_F(Labels, EveryLabelHasItsSizeAndTheScreensDrawThem) {
    for (int resolution : {4, 0}) {
        // The file is written anew on each pass, before the run that is to start with it.
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                        std::to_string(resolution) + "\r\n");
        harness::Run run(folder_);
        ASSERT_TRUE(run.Start());
        core::Game& game = run.Game();
        platform::Video& video = game.platform.video;
        const LayoutMetrics& l = game.display.layout;
        const std::string at =
            std::to_string(game.display.screenWidth) + "x" + std::to_string(game.display.screenHeight);
        const presentation::Size screen{game.display.screenWidth, game.display.screenHeight};
        // Makes sure the wanted size took effect. Without this the rest could pass at some other
        // size.
        ASSERT_EQ(screen, presentation::ResolutionSize(resolution));

        for (const LabelEntry& label : EveryLabel()) {
            const std::string what = at + " label " + std::to_string(label.sprite);
            ASSERT_TRUE(platform::SpriteExists(video, label.sprite)) << what;
            const presentation::Size size = presentation::LabelDisplaySize(label.base, l);
            // A sprite has two sizes: the one it is drawn at, which follows the layout, and that
            // of its image, which has to stay the base picture's. Equal image sizes are also what
            // lets ChangedColumns compare the two.
            EXPECT_EQ(platform::SpriteWidth(video, label.sprite), size.width) << what;
            EXPECT_EQ(platform::SpriteHeight(video, label.sprite), size.height) << what;
            const platform::Size image = platform::SpriteImageSize(video, label.sprite);
            const platform::Size baseImage = platform::SpriteImageSize(video, label.base);
            EXPECT_EQ(image.width, baseImage.width) << what;
            EXPECT_EQ(image.height, baseImage.height) << what;
            // The caption is drawn, centred on the base's centre point (its box's width truncated by half).
            const Columns columns = ChangedColumns(video, label.sprite, label.base);
            // Stops here when no caption was found, as the midpoint of -1 and -1 would mean
            // nothing.
            ASSERT_GE(columns.first, 0) << what << ": no caption drawn";
            const int centre = presentation::FindLabelBase(label.base)->centre.x;
            // Dividing by 2.0 keeps the half: columns 100 to 301 have their middle at 200.5. The
            // three pixels of tolerance take up rounding and letters whose ink does not fill their
            // box evenly.
            EXPECT_NEAR((columns.first + columns.last) / 2.0, centre, 3.0) << what;
        }
        // The order of the whole-number divisions matters. For a button height of 98, 98 * 414 /
        // 128 is cut to 316, a third of that to 105, and the plate is 210 wide.
        EXPECT_EQ(l.PlateWidth, 2 * ((l.ButtonHeight * 414 / 128) / 3)) << at;

        const int unit = l.ButtonHeight;
        const struct {
            int sprite;
            int width;
        } pages[] = {{presentation::CreditsPageSprite, unit * 6}, {presentation::HelpPageSprite, unit * 8}};
        // Both pages are seven button heights tall and differ in width: with a height of 98,
        // credits is 588 by 686 and help 784 by 686.
        for (const auto& page : pages) {
            EXPECT_EQ(platform::SpriteWidth(video, page.sprite), page.width) << at << " page " << page.sprite;
            EXPECT_EQ(platform::SpriteHeight(video, page.sprite), unit * 7) << at << " page " << page.sprite;
            // Panel pixels show that the background was filled, text pixels that something was
            // written on it.
            EXPECT_GT(CountPixels(video, page.sprite, Argb(presentation::PanelColour)), 0) << at;
            EXPECT_GT(CountPixels(video, page.sprite, Argb(presentation::TextColour)), 0) << at;
        }
        // The help text marks words: its page carries the highlight colour, the credits page does not.
        EXPECT_GT(CountPixels(video, presentation::HelpPageSprite, Argb(presentation::HighlightColour)), 0)
            << at;
        // Zero here is a real count, since a page that could not be read would give -1.
        EXPECT_EQ(CountPixels(video, presentation::CreditsPageSprite, Argb(presentation::HighlightColour)), 0)
            << at;

        const int bw = l.ButtonWidth;
        const int bh = l.ButtonHeight;
        // Setting the state directly goes past the splashes and the menu's own navigation; the
        // next frame then draws the chosen screen. The same step is repeated below for the other
        // screens.
        game.loop.screenState = core::MainMenu;
        ASSERT_TRUE(run.Frame());
        // A copy of the records, which has to be taken again after each frame.
        auto draws = run.LastFrameDraws();
        EXPECT_TRUE(Drawn(draws, 74, l.MenuPlate, l.PlateWidth, l.PlateHeight)) << at;
        for (const presentation::ButtonSlot& slot : l.MenuSlots) {
            EXPECT_TRUE(Drawn(draws, slot.sprite, {slot.x, slot.y}, bw, bh)) << at << " slot " << slot.sprite;
        }
        // The loop above takes its sprite numbers from the layout itself and would follow any
        // change there. This pins the first slot to a fixed number.
        EXPECT_EQ(l.MenuSlots[0].sprite, 68);

        game.loop.screenState = core::CreditsScreen;
        ASSERT_TRUE(run.Frame());
        draws = run.LastFrameDraws();
        EXPECT_TRUE(Drawn(draws, 84, l.CreditsPlate, l.PlateWidth, l.PlateHeight)) << at;
        // The page is expected at the size its sprite was found to have above, so it is drawn
        // without further scaling.
        EXPECT_TRUE(Drawn(draws, 82, l.CreditsText, unit * 6, unit * 7)) << at;
        EXPECT_TRUE(Drawn(draws, 85, l.CreditsButton, bw, bh)) << at;

        game.loop.screenState = core::HelpScreen;
        ASSERT_TRUE(run.Frame());
        draws = run.LastFrameDraws();
        EXPECT_TRUE(Drawn(draws, 88, l.HelpPlate, l.PlateWidth, l.PlateHeight)) << at;
        EXPECT_TRUE(Drawn(draws, 86, l.HelpText, unit * 8, unit * 7)) << at;
        EXPECT_TRUE(Drawn(draws, 89, l.HelpButton, bw, bh)) << at;

        game.loop.screenState = core::QuitConfirm;
        ASSERT_TRUE(run.Frame());
        draws = run.LastFrameDraws();
        EXPECT_TRUE(Drawn(draws, 76, l.QuitPlate, l.PlateWidth, l.PlateHeight)) << at;
        for (const presentation::ButtonSlot& slot : l.QuitSlots) {
            EXPECT_TRUE(Drawn(draws, slot.sprite, {slot.x, slot.y}, bw, bh)) << at << " slot " << slot.sprite;
        }
    }
}

// Keeps the pixels of every label and both pages in English, rebuilds them in German and compares.
// Then it reuses sprite 63 for two edge cases: a caption too wide for its button and a caption
// whose key is gone.
TEST_F(Labels, ALanguageChangeReachesEveryLabelAndAMissingKeyLeavesTheBarePicture) {
    folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start());
    core::Game& game = run.Game();
    platform::Video& video = game.platform.video;
    const std::vector<LabelEntry> labels = EveryLabel();
    std::vector<int> sprites;
    for (const LabelEntry& label : labels) sprites.push_back(label.sprite);
    // The pages go after the labels, so an index below labels.size() belongs to a label and the
    // last two to the pages.
    sprites.push_back(presentation::CreditsPageSprite);
    sprites.push_back(presentation::HelpPageSprite);
    // This must be a copy, because loading the next language changes the game's own table.
    const auto englishTexts = game.localisation.textTable;
    std::vector<std::vector<std::uint32_t>> english(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i)
        platform::ReadSpritePixels(video, sprites[i], english[i]);

    // The captions are pixels inside the sprites, so the new texts reach the screen only through
    // the rebuild that follows.
    ASSERT_TRUE(
        localisation::LoadLanguage(game.localisation, folder_.Program() + "Skirmora.languages", "de_DE"));
    core::BuildEveryLabel(game);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        std::vector<std::uint32_t> german;
        ASSERT_TRUE(platform::ReadSpritePixels(video, sprites[i], german));
        // Words that are the same in both languages may give the same picture, so those labels are
        // left out. The pages have no entry in labels; for them the first condition is false and
        // they always have to differ. A label key without an English text makes at() throw and
        // fails the test.
        const bool sameText = i < labels.size() && game.localisation.textTable[std::string(labels[i].key)] ==
                                                       englishTexts.at(std::string(labels[i].key));
        if (!sameText) {
            EXPECT_NE(german, english[i]) << "sprite " << sprites[i] << " kept its English text";
        }
    }

    // A caption wider than its button is centred all the same and cut at both edges.
    const presentation::Size wide = presentation::LabelDisplaySize(60, game.display.layout);
    // Forty wide letters overflow the button on purpose. The text is drawn on base picture 60 into
    // sprite 63, replacing the label built there before.
    ASSERT_TRUE(presentation::MakeLabelSprite(game.platform.video, 63, 60, presentation::ButtonFont,
                                              std::string(40, 'M'), wide));
    const Columns cut = ChangedColumns(video, 63, 60);
    // Ink in the first and the last column shows the caption running off both sides: for a picture
    // 414 wide, columns 0 and 413.
    EXPECT_EQ(cut.first, 0);
    EXPECT_EQ(cut.last, platform::SpriteImageSize(video, 60).width - 1);
    // The overlong text must not widen the sprite.
    EXPECT_EQ(platform::SpriteWidth(video, 63), wide.width);

    // With the key gone, the rebuild has to replace the row of letters left in sprite 63 by the
    // plain base picture, so no column differs any more. The width check after it shows that the
    // sprite still exists, which -1 alone would not.
    game.localisation.textTable.erase("tMenuSTART");
    presentation::BuildMainMenuLabels(game.platform.video, game.localisation, game.display.layout);
    EXPECT_EQ(ChangedColumns(video, 63, 60).first, -1);
    EXPECT_EQ(platform::SpriteWidth(video, 63), game.display.layout.ButtonWidth);
}

// The widest line of a page against its box, over every window size.
struct Fit {
    // The width and its box belong to the same measurement, the one named in where. A box of 0
    // means nothing has been recorded yet.
    int worstWidth = 0;
    int box = 0;
    // A second pair, kept apart from the first: the lowest bottom may come from another text or
    // window size than the widest line.
    int worstBottom = 0;
    int boxHeight = 0;
    std::string where;
};

// The real font out of the built data pack, the video layer to measure with and the shipped languages.
class LanguageFit : public ::testing::Test {
  protected:
    // Reads the font into memory, starts the video layer and finds the languages. Each step is
    // asserted, because the tests load fonts and walk the language list without asking again.
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        const std::string game = harness::BuiltGameFolder();
        archive::DataPack pack;
        ASSERT_TRUE(archive::OpenDataPack(pack, game + "/Skirmora.data"));
        font.resize(presentation::ExtractionBufferSize);
        // ReadEntry runs before the resize it is an argument of, so it writes into the full-sized
        // buffer, which is then cut to the bytes read. A result of 0 leaves the buffer empty and
        // fails the assertion below.
        font.resize(archive::ReadEntry(pack, presentation::FontFileName, font.data(), font.size()));
        // Closed before that assertion, which would otherwise leave SetUp with the pack still
        // open.
        archive::CloseDataPack(pack);
        ASSERT_FALSE(font.empty());
        ASSERT_TRUE(platform::InitVideo(video));
        languages = game + "/" + localisation::kLanguageSourceName;
        ASSERT_TRUE(localisation::DiscoverLanguages(catalogue, languages));
        // An empty list would let the loops over the languages pass without checking anything.
        ASSERT_GE(catalogue.languageList.size(), 3u);
    }
    // googletest calls TearDown after a skipped or failed SetUp too, so this also runs when the
    // video layer was never started.
    void TearDown() override { platform::QuitVideo(video); }

    // The id has to be in the catalogue, as the search result is used directly. The two ends come
    // from separate calls, so FontCatalogue has to give the same range each time.
    static presentation::FontEntry fontEntry(presentation::FontId id) {
        return *std::find_if(presentation::FontCatalogue().begin(), presentation::FontCatalogue().end(),
                             [id](const presentation::FontEntry& f) { return f.font == id; });
    }

    // The font file's bytes stay for the whole test, because each window size loads its fonts from
    // them again.
    std::vector<std::uint8_t> font;
    platform::Video video;
    std::string languages;
    localisation::Localisation catalogue;
};

// Every text page of every shipped language, laid out with the real page font at every window size of
// the list, stays inside its box: no line passes the right edge and the last line ends above the bottom
// and clear of the button drawn under the page.
TEST_F(LanguageFit, EveryTextPageFitsItsBoxAtEveryWindowSize) {
    const auto pageFont =
        std::find_if(presentation::FontCatalogue().begin(), presentation::FontCatalogue().end(),
                     [](const presentation::FontEntry& f) { return f.font == presentation::PageFont; });
    ASSERT_NE(pageFont, presentation::FontCatalogue().end());

    for (const localisation::LanguageListEntry& language : catalogue.languageList) {
        // A new object for each language, so that a text left from the one before cannot stand in
        // for a missing key.
        localisation::Localisation texts;
        ASSERT_TRUE(localisation::LoadLanguage(texts, languages, language.code)) << language.code;
        Fit help;
        Fit briefing;
        Fit credits;
        // LastResolutionIndex is itself a valid index, hence the inclusive end.
        for (int resolution = 0; resolution <= presentation::LastResolutionIndex; ++resolution) {
            const presentation::Size size = presentation::ResolutionSize(resolution);
            const LayoutMetrics l = presentation::ComputeLayout(size.width, size.height);
            // The point size follows the layout, so the font is loaded again for each window size,
            // and before anything is measured with it.
            ASSERT_TRUE(platform::LoadFont(video, presentation::PageFont, font.data(), font.size(),
                                           presentation::FontPointSize(*pageFont, l, 1.0)));
            // Measures with whatever size the page font was last loaded at. The layout function
            // breaks its lines with this same measure, so breaking and checking agree.
            const auto width = [&](std::string_view text) {
                return platform::MeasureText(video, presentation::PageFont, text).width;
            };
            // An empty text has no width but still the height of a line.
            const int lineBox = platform::MeasureText(video, presentation::PageFont, "").height;
            const int unit = l.ButtonHeight;
            const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);

            // A page's button is drawn over the lowest part of its box: the last line's box (the letters
            // and the room under them) has to end above the button's top.
            const auto clearOf = [](presentation::Point text, presentation::Point button) {
                // The room from the page's top to its button: a text at y 200 above a button at y
                // 860 has 660. Where the page box is 686 tall, the smaller 660 becomes the limit.
                return button.y - text.y;
            };
            // Lays one text out from the point 0, 0, so each piece's x and the last line's y are
            // already distances inside the box. It checks both edges and records the tightest case
            // in fit for the report.
            const auto check = [&](Fit& fit, const std::string& key, int boxWidth, int boxHeight) {
                // As shown: the help page's key marks filled with the default keys' names.
                const std::string text = settings::FillKeyNames(texts, settings::Preferences{},
                                                                localisation::LookupText(texts, key));
                EXPECT_FALSE(text.empty()) << language.code << " " << key;
                const presentation::TextLayout laid = presentation::LayOutFormattedText(
                    0, 0, boxWidth, presentation::PageLineHeight(l), text, width);
                for (const presentation::TextPiece& piece : laid.pieces) {
                    // Spaces at the end of a piece cannot be seen, so they are taken off before
                    // its right edge is measured.
                    std::string shown = piece.text;
                    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                    const int right = piece.x + width(shown);
                    EXPECT_LE(right, boxWidth)
                        << language.code << " " << key << " at " << at << ": " << shown;
                    // Compares the shares of two boxes without dividing. 700 of 784 beats 500 of
                    // 588, because 700 * 588 = 411600 is more than 500 * 784 = 392000. With no box
                    // recorded both products are 0, so the first piece needs the extra condition.
                    if (right * fit.box > fit.worstWidth * boxWidth || fit.box == 0) {
                        fit.worstWidth = right;
                        fit.box = boxWidth;
                        fit.where = key + " at " + at;
                    }
                }
                // lastY is the top of the last line, so a whole line box is added to reach its
                // bottom.
                const int bottom = laid.lastY + lineBox;
                EXPECT_LE(bottom, boxHeight) << language.code << " " << key << " at " << at;
                if (bottom * fit.boxHeight >= fit.worstBottom * boxHeight || fit.boxHeight == 0) {
                    fit.worstBottom = bottom;
                    fit.boxHeight = boxHeight;
                }
            };
            check(help, "tHelpTEXT", unit * 8, std::min(unit * 7, clearOf(l.HelpText, l.HelpButton)));

            // The pilot screens' choice and hint: each line within its box, both between the title
            // plate and the grid.
            std::int32_t linesHeight = 0;
            // Adds up the line heights of the two fonts, each loaded at this window's size first.
            // They have ids of their own, so the page font stays loaded for the checks that
            // follow.
            for (presentation::FontId id : {duel::ChoiceFont, duel::HintFont}) {
                ASSERT_TRUE(platform::LoadFont(video, id, font.data(), font.size(),
                                               presentation::FontPointSize(fontEntry(id), l, 1.0)));
                linesHeight += platform::MeasureText(video, id, "").height;
            }
            // The hint's box starts in the choice's empty bottom.
            linesHeight -= duel::ChoiceDescent(platform::MeasureText(video, duel::ChoiceFont, "").height);
            for (const duel::ChoiceText& choice : duel::PilotChoiceTexts) {
                const std::string text = localisation::LookupText(texts, choice.key);
                EXPECT_FALSE(text.empty()) << language.code << " " << choice.key;
                EXPECT_LE(platform::MeasureText(video, choice.font, text).width, duel::PilotChoiceWidth(l))
                    << language.code << " " << choice.key << " at " << at;
            }
            // The lines rest on the grid; their boxes' empty tops may reach a quarter into the plate.
            EXPECT_GE(l.PilotGridTop - linesHeight, l.SelectPlate.y + l.PlateHeight * 3 / 4) << at;
            // Nine rounds, each with a text of its own, its key ending in the round's number.
            for (int round = 1; round <= 9; ++round)
                check(briefing, "tBriefingTEXT" + std::to_string(round), unit * 5,
                      std::min(unit * 7, clearOf(l.BriefingText, l.BriefingStartButton)));

            for (const presentation::CreditsLine& line : presentation::CreditsLines()) {
                // A line without a key carries its own fixed text; the others are looked up in the
                // language.
                const std::string text =
                    line.key.empty() ? std::string(line.text) : localisation::LookupText(texts, line.key);
                const int w = width(text);
                EXPECT_LE(w, unit * 6) << language.code << " credits line " << line.line << " at " << at;
                EXPECT_LE(l.ButtonGap * line.line + lineBox,
                          std::min(unit * 7, clearOf(l.CreditsText, l.CreditsButton)))
                    << "credits line " << line.line << " at " << at;
                if (w * credits.box > credits.worstWidth * unit * 6 || credits.box == 0) {
                    // Only the width is recorded here. The box height stays 0, which makes the
                    // report below leave out the lowest bottom for the credits.
                    credits = {w, unit * 6, 0, 0, "line " + std::to_string(line.line) + " at " + at};
                }
            }
        }
        for (const auto& [name, fit] : {std::pair<const char*, const Fit&>{"help", help},
                                        {"briefings", briefing},
                                        {"credits", credits}}) {
            std::printf("%s %s: widest line %d of %d (%s)", language.code.c_str(), name, fit.worstWidth,
                        fit.box, fit.where.c_str());
            if (fit.boxHeight > 0) std::printf(", lowest bottom %d of %d", fit.worstBottom, fit.boxHeight);
            std::printf("\n");
        }
    }
}

// The captions the screens' additions draw, in every shipped language at every window size: the button
// and ribbon captions (the winner's banner for every pilot and side) inside their base pictures, NO HITS and
// DRAW inside their boxes, and each pilot screen's hint line in the strip under the grid, drawn at least
// three quarters of its full size.
TEST_F(LanguageFit, EveryAddedCaptionFitsItsBoxAtEveryWindowSize) {
    // Has to be the id the drawing code uses for these texts, or the test measures with the wrong
    // font.
    constexpr presentation::FontId SmallFont = 4;
    // Text areas in the base pictures' own pixels: the wide button's 414 less a margin, the ribbon's body.
    constexpr int ButtonTextWidth = 414 - 2 * 24;
    // The limits come to 366 pixels for a button and 528 for the ribbon, and are the same at every
    // window size.
    constexpr int RibbonTextWidth = 560 - 2 * 16;
    const settings::Preferences prefs;

    for (const localisation::LanguageListEntry& language : catalogue.languageList) {
        localisation::Localisation texts;
        ASSERT_TRUE(localisation::LoadLanguage(texts, languages, language.code)) << language.code;
        // Reports an empty text but still returns it, so a missing key shows up here and not as a
        // caption that fits easily.
        const auto text = [&](std::string_view key) {
            const std::string value = localisation::LookupText(texts, key);
            EXPECT_FALSE(value.empty()) << language.code << " " << key;
            return value;
        };
        // Starts at full size, the highest value a hint can reach, and only goes down.
        int smallestHint = 1000;  // per mille of the hint's full size, the worst of all sizes
        std::pair<int, std::string> widestBanner{0, {}};
        for (int resolution = 0; resolution <= presentation::LastResolutionIndex; ++resolution) {
            const presentation::Size size = presentation::ResolutionSize(resolution);
            const LayoutMetrics l = presentation::ComputeLayout(size.width, size.height);
            const std::string at =
                language.code + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            for (const presentation::FontId id : {presentation::ButtonFont, SmallFont}) {
                ASSERT_TRUE(platform::LoadFont(video, id, font.data(), font.size(),
                                               presentation::FontPointSize(fontEntry(id), l, 1.0)));
            }
            const auto width = [&](presentation::FontId id, std::string_view value) {
                return platform::MeasureText(video, id, value).width;
            };
            EXPECT_LE(width(presentation::ButtonFont, text("tMatchOverREMATCH")), ButtonTextWidth) << at;
            // The winner's banner for every pilot on either side.
            for (int pilot = 1; pilot <= presentation::PlaneCount; ++pilot) {
                for (const bool rightWins : {false, true}) {
                    // A new world on each pass, so no win is left over from the side tried before.
                    // Both sides fly the same pilot, so only the side's own word in the banner can
                    // tell which of them won.
                    simulation::RoundWorld world;
                    world.left.pilot = world.right.pilot = pilot;
                    (rightWins ? world.right : world.left).roundsWon = 1;
                    EXPECT_FALSE(duel::PilotName(texts, pilot).empty()) << at << ": pilot " << pilot;
                    const std::string banner = duel::WinnerBannerText(texts, world);
                    // A percent sign still in the banner would be a mark that was not filled in.
                    EXPECT_EQ(banner.find('%'), std::string::npos) << at << ": " << banner;
                    EXPECT_NE(banner.find(duel::PilotName(texts, pilot)), std::string::npos)
                        << at << ": " << banner;
                    EXPECT_NE(banner.find(text(rightWins ? "tMatchOverRIGHT" : "tMatchOverLEFT")),
                              std::string::npos)
                        << at << ": " << banner;
                    EXPECT_LE(width(presentation::ButtonFont, banner), RibbonTextWidth)
                        << at << ": " << banner;
                    if (width(presentation::ButtonFont, banner) > widestBanner.first)
                        widestBanner = {width(presentation::ButtonFont, banner), banner};
                }
            }
            EXPECT_LE(width(presentation::ButtonFont, text("tMatchOverDRAW")), RibbonTextWidth) << at;
            // The WATCH button, and its page's lines seven buttons' heights wide: the caption on one line,
            // the message on two at most (broken at the space nearest its middle).
            EXPECT_LE(width(presentation::ButtonFont, text("tOnlineWATCH")), ButtonTextWidth) << at;
            for (const std::string_view key : {"tOnlineRECORDS", "tOnlineNORECORDS"})
                EXPECT_LE(width(SmallFont, text(key)), l.ButtonHeight * 7) << at << ": " << key;
            const std::string note = text("tOnlineUNREADABLE");
            // Starts at half the bytes and moves on to the next space: "ab cd ef" starts at 4,
            // stops at 5 and gives "ab cd" and "ef". Cutting at a space cannot split a character
            // of several bytes.
            std::size_t middle = note.size() / 2;
            while (middle < note.size() && note[middle] != ' ') ++middle;
            // Without a space after the middle, the first part is the whole message. The min then
            // keeps the second start at the text's end, since substr throws for a position beyond
            // it.
            for (const std::string& half :
                 {note.substr(0, middle), note.substr(std::min(middle + 1, note.size()))})
                EXPECT_LE(width(SmallFont, half), l.ButtonHeight * 7) << at << ": " << half;
            EXPECT_LE(width(SmallFont, text("tDebriefingNOHITS")), l.ArenaUnit * 2) << at;
            EXPECT_LE(width(SmallFont, text("tDebriefingDRAW")), l.ButtonWidth) << at;
            const duel::HintStrip strip = duel::PilotHintStrip(l);
            // The hint's height is worked out from this strip, so an empty strip ends the test
            // before the divisions below.
            ASSERT_GT(strip.height, 0) << at;
            for (const bool right : {false, true}) {
                for (const bool pad : {false, true}) {
                    const std::string hint = duel::KeysHintText(texts, prefs, right, pad);
                    const platform::Size box = platform::MeasureText(video, SmallFont, hint);
                    // The hint is shrunk to the strip's line height but never enlarged, then
                    // shrunk again if it is still too wide. A text of 900 by 30 in a line of 24
                    // becomes 720 wide; a strip of 600 then keeps 600 * 1000 / 720 = 833 per
                    // mille, above the limit of 750.
                    const int height = std::min(duel::HintLineHeight(strip), box.height);
                    const int full = box.width * height / box.height;
                    const int kept = full <= strip.width ? 1000 : strip.width * 1000 / full;
                    EXPECT_GE(kept, 750) << at << ": " << hint;
                    smallestHint = std::min(smallestHint, kept);
                }
            }
        }
        std::printf("%s hint lines: drawn at %d per mille of their size or more\n", language.code.c_str(),
                    smallestHint);
        std::printf("%s widest winner's banner: %d of %d (%s)\n", language.code.c_str(), widestBanner.first,
                    RibbonTextWidth, widestBanner.second.c_str());
    }
}

// The online match's message, at the most seconds it counts, the result screen's line of REMATCH, and the
// network panel with figures as wide as they come, in every shipped language at every window size: the
// message and the line stay clear of the screen's sides, the panel in the lower part of the screen below
// the message, and its lines tall enough to read.
TEST_F(LanguageFit, TheOnlineMessageAndNetworkPanelFitAtEveryWindowSize) {
    constexpr presentation::FontId MessageFont = 4;
    constexpr presentation::FontId PanelFont = 6;
    presentation::NetworkFigures widest;
    // Figures with many digits, as the panel's width depends on how many there are.
    widest.roundTripMs = 9999;
    widest.lastRollback = widest.largestRollback = widest.framesAhead = 8;
    widest.lossPerHundred = 100;
    widest.bytesInPerSecond = widest.bytesOutPerSecond = 99999;
    for (const localisation::LanguageListEntry& language : catalogue.languageList) {
        localisation::Localisation texts;
        ASSERT_TRUE(localisation::LoadLanguage(texts, languages, language.code)) << language.code;
        // 10999 has to show as 10: the part of a second is dropped, not rounded up. The message is
        // then measured with two digits.
        const std::string waiting = presentation::WaitingText(texts, 10999);
        ASSERT_NE(waiting.find("10"), std::string::npos) << language.code << ": " << waiting;
        // The words do not depend on the window, so they are built once per language and only
        // measured at each size.
        const std::vector<std::string> lines = presentation::NetworkPanelLines(texts, widest);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find('%'), std::string::npos) << language.code << ": " << line;
            // A line this short would hold little more than its figure, so it counts as having
            // lost its words.
            EXPECT_GT(line.size(), 6u) << language.code << ": " << line;
        }
        int widestPanel = 0;
        for (int resolution = 0; resolution <= presentation::LastResolutionIndex; ++resolution) {
            const presentation::Size size = presentation::ResolutionSize(resolution);
            const LayoutMetrics l = presentation::ComputeLayout(size.width, size.height);
            const std::string at =
                language.code + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            for (const presentation::FontId id : {MessageFont, PanelFont}) {
                ASSERT_TRUE(platform::LoadFont(video, id, font.data(), font.size(),
                                               presentation::FontPointSize(fontEntry(id), l, 1.0)));
            }
            const platform::Size message = platform::MeasureText(video, MessageFont, waiting);
            // The message has a gap on either side and leaves an arena unit free at both screen
            // edges. On a screen 1920 wide with a unit of 100 and a gap of 20, the text may take
            // 1680.
            EXPECT_LE(message.width + 2 * l.ButtonGap, l.ScreenWidth - 2 * l.ArenaUnit) << at;
            for (const presentation::RematchNote note : presentation::RematchNotes) {
                const std::string rematch = presentation::RematchText(texts, note);
                EXPECT_GT(rematch.size(), 6u) << at << ": " << rematch;
                EXPECT_LE(platform::MeasureText(video, MessageFont, rematch).width + 2 * l.ButtonGap,
                          l.ScreenWidth - 2 * l.ArenaUnit)
                    << at << ": " << rematch;
            }
            int width = 0;
            // The border above and below is counted once, while the one at the sides is added to
            // each line because only the widest counts. Two lines of 300 and 340 by 20 with a gap
            // of 10 need a panel of 360 by 60.
            int height = 2 * l.ButtonGap;
            for (const std::string& line : lines) {
                const platform::Size box = platform::MeasureText(video, PanelFont, line);
                width = std::max(width, box.width + 2 * l.ButtonGap);
                height += box.height;
                EXPECT_GE(box.height, 12) << at << ": " << line;
            }
            EXPECT_LE(width, l.ScreenWidth / 2) << at;
            // The panel has the lower half less the message and one gap: 1080 high with a message
            // of 40 and a gap of 20 leaves 480.
            EXPECT_LE(height, l.ScreenHeight / 2 - message.height - l.ButtonGap) << at;
            // Taken as a share of the screen so that window sizes can be compared: 576 of 1920 is
            // 300 per mille.
            widestPanel = std::max(widestPanel, width * 1000 / l.ScreenWidth);
        }
        std::printf("%s network panel: at most %d per mille of the screen's width\n", language.code.c_str(),
                    widestPanel);
    }
}

}  // namespace
