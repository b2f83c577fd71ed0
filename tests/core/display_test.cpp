// The display and the pictures on the real program: what the first frames draw at 1920 x 1080, that a
// reopened display resizes every picture, and the fatal ends of a broken data pack.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/data_pack.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "harness.h"
#include "presentation/catalogue.h"
#include "presentation/display.h"
#include "presentation/display_modes.h"
#include "presentation/layout.h"

namespace {

using presentation::LayoutMetrics;

// One draw a frame should make, compared field by field with a platform::DrawRecord. The tests
// fill it positionally, so a field added or moved here shifts the meaning of each literal list
// below.
struct Expected {
    int sprite;
    int x;
    int y;
    int width;
    int height;
    platform::DrawMode mode;
};

// Compares a frame's draws with the expected ones by position, so the drawing order is tested as
// well as the contents: a background drawn after its buttons fails even when both are right. The
// text in what names the frame in each message.
void ExpectDraws(const std::vector<platform::DrawRecord>& draws, const std::vector<Expected>& expected,
                 const std::string& what) {
    // Equal counts are required before the loop, which indexes both lists with the same i. ASSERT
    // leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(draws.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const platform::DrawRecord& d = draws[i];
        const Expected& e = expected[i];
        EXPECT_EQ(d.sprite, e.sprite) << what << " draw " << i;
        EXPECT_EQ(d.x, e.x) << what << " sprite " << e.sprite;
        EXPECT_EQ(d.y, e.y) << what << " sprite " << e.sprite;
        EXPECT_EQ(d.width, e.width) << what << " sprite " << e.sprite;
        EXPECT_EQ(d.height, e.height) << what << " sprite " << e.sprite;
        EXPECT_EQ(d.mode, e.mode) << what << " sprite " << e.sprite;
    }
}

// Every catalogued picture and copy has the drawn size its rule gives for the current layout.
void ExpectEveryDrawnSize(core::Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& layout = game.display.layout;
    for (const presentation::PictureEntry& picture : presentation::PictureCatalogue()) {
        // The rule is applied to the picture's shown rectangle and not to its present drawn width,
        // which is the value under test.
        const platform::Rect shown = platform::SpriteShownRect(video, picture.sprite);
        const presentation::Size expected =
            presentation::DrawnSize(picture.size, layout, {shown.width, shown.height});
        EXPECT_EQ(platform::SpriteWidth(video, picture.sprite), expected.width) << picture.entry;
        EXPECT_EQ(platform::SpriteHeight(video, picture.sprite), expected.height) << picture.entry;
        // For a picture with a plane number the shown part must be as wide as a single frame of
        // that plane; zero means the picture has no such check.
        if (picture.plane != 0) {
            EXPECT_EQ(shown.width, presentation::PlaneFrameSize(picture.plane).width) << picture.entry;
        }
    }
    // A copy is measured from its source sprite's current drawn size, not from the source's shown
    // rectangle. The expected size therefore already contains the source's own scaling.
    for (const presentation::SpriteCopy& copy : presentation::SpriteCopies()) {
        const presentation::Size expected = presentation::DrawnSize(
            copy.size, layout,
            {platform::SpriteWidth(video, copy.source), platform::SpriteHeight(video, copy.source)});
        EXPECT_EQ(platform::SpriteWidth(video, copy.target), expected.width) << copy.target;
        EXPECT_EQ(platform::SpriteHeight(video, copy.target), expected.height) << copy.target;
    }
    const int w = game.display.screenWidth;
    const int h = game.display.screenHeight;
    // The shade and the menu background must cover the display in both directions.
    for (int sprite : {presentation::ShadeSprite, presentation::MenuBackgroundSprite}) {
        EXPECT_EQ(platform::SpriteWidth(video, sprite), w) << sprite;
        EXPECT_EQ(platform::SpriteHeight(video, sprite), h) << sprite;
    }
    // For these two only the width is tied to the display. ScreenPictureSize, used further down,
    // likewise takes the picture's own size and the display's width, but no display height.
    for (int sprite : {presentation::TitleSprite, presentation::StudioLogoSprite}) {
        EXPECT_EQ(platform::SpriteWidth(video, sprite), w) << sprite;
    }
}

// Googletest builds a new fixture for each test, so each one works in its own program folder and
// can break the data pack or write preferences without touching the others. Preferences have to be
// written before the Run starts, because the display opens with them.
class Display : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the bodies can rely on the
        // installed content.
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
    }
    harness::ProgramFolder folder_;
};

// Full screen on the dummy 4:3 desktop (1024 x 768): a 1024 x 576 area with the layout of a 16:9 display
// of that size, drawing the very pixels a 1024 x 576 window draws, and screenshots of the area alone.
TEST_F(Display, FullScreenOnADesktopOfAnotherShapeIsTheLargest16By9AreaLetterboxed) {
    // Declared outside the loop because the windowed pass fills it and the full-screen pass reads
    // it.
    std::vector<std::uint32_t> windowPixels;
    // Mode 1 is the window and mode 0 full screen. The window has to come first, or there would be
    // no pixels to compare with.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = " +
                                                        std::to_string(mode) + "\r\nResolution = 0\r\n");
        harness::Run run(folder_);
        ASSERT_TRUE(run.Start());
        core::Game& game = run.Game();
        EXPECT_EQ(game.preferences.gameScreen, mode);
        // The width of the 1024 x 768 desktop is the limit: 1024 / 16 * 9 = 576, which leaves 768
        // - 576 = 192 rows outside the drawn area.
        ASSERT_EQ(game.display.screenWidth, 1024);
        ASSERT_EQ(game.display.screenHeight, 576);
        EXPECT_EQ(platform::ScreenSize(game.platform.video).width, 1024);
        EXPECT_EQ(platform::ScreenSize(game.platform.video).height, 576);
        presentation::LayoutMetrics expected = presentation::ComputeLayout(1024, 576);
        // The comparison below covers the whole layout, so the one part ComputeLayout is not
        // expected to match is taken over from the running game.
        expected.SettingsSlots =
            game.display.layout.SettingsSlots;  // their sprites are the settings screen's
        EXPECT_TRUE(game.display.layout == expected);
        // 202 frames carry the program through both splash screens to the menu, where buttons,
        // panels and text give a fuller picture to compare than a splash would.
        run.Frames(202);
        ASSERT_EQ(game.loop.screenState, core::MainMenu);
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(platform::ReadFramePixels(game.platform.video, pixels));
        // The count proves that the pixels read back hold the area alone: with the bars it would
        // be 1024 * 768.
        ASSERT_EQ(pixels.size(), 1024u * 576u);
        if (mode == 1) {
            windowPixels = pixels;
        } else {
            EXPECT_TRUE(pixels == windowPixels) << "the letterboxed area differs from the window";
            // Sprite 9000 receives the screenshot. Its size is checked because a grab in desktop
            // coordinates could include the bars or be scaled.
            ASSERT_TRUE(platform::GrabFrame(game.platform.video, 9000, {0, 0, 1024, 576}));
            EXPECT_EQ(platform::SpriteWidth(game.platform.video, 9000), 1024);
            EXPECT_EQ(platform::SpriteHeight(game.platform.video, 9000), 576);
        }
    }
}

TEST_F(Display, FirstFramesAt1920x1080ShowLogoTitleThenMenu) {
    folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.Game().display.screenWidth, 1920);
    ASSERT_EQ(run.Game().display.screenHeight, 1080);
    // A reference into the running game, so the values read below are those of the layout the
    // frames were drawn with.
    const LayoutMetrics& l = run.Game().display.layout;
    const auto opaque = platform::DrawMode::Opaque;
    const auto transparent = platform::DrawMode::Transparent;

    ASSERT_TRUE(run.Frame());
    ExpectDraws(run.LastFrameDraws(), {{4, 0, 0, 1920, 1080, opaque}}, "frame 1");
    // One frame has been drawn, so 101 more make frame 102, and the next 100 make frame 202. The
    // title must have replaced the studio logo by the first and the menu the title by the second.
    run.Frames(101);
    ExpectDraws(run.LastFrameDraws(), {{3, 0, 0, 1920, 1080, opaque}}, "frame 102");
    run.Frames(100);
    // The panel's numbers follow from the height in whole pixels: 1080 / 11 = 98, five of these
    // give the width 490 and seven the height 686. Centred, it starts at 1920 / 2 - 490 / 2 = 715.
    std::vector<Expected> menu = {{49, 0, 0, 1920, 1080, opaque},
                                  {73, 715, 197, 490, 686, transparent},
                                  {74, l.MenuPlate.x, l.MenuPlate.y, l.PlateWidth, l.PlateHeight, transparent}};
    for (const presentation::ButtonSlot& slot : l.MenuSlots) {
        menu.push_back({slot.sprite, slot.x, slot.y, 316, 98, opaque});
    }
    // The ONLINE button on its small panel beside the menu's, level with CREDITS.
    menu.push_back({2413, 1230, 467, 365, 147, transparent});
    // The button is centred in its panel with halves dropped: (365 - 316) / 2 = 24 gives x = 1230
    // + 24 = 1254, and (147 - 98) / 2 = 24 gives y = 467 + 24 = 491.
    menu.push_back({2400, 1254, 491, 316, 98, opaque});
    ExpectDraws(run.LastFrameDraws(), menu, "frame 202");
    // The expected menu draws took their positions from the layout itself, so a wrong layout would
    // agree with them. These fixed numbers pin it: 715 + (490 - 316) / 2 = 802.
    EXPECT_EQ(l.MenuSlots[0].x, 802);
    EXPECT_EQ(l.MenuSlots[0].y, 247);
    ExpectEveryDrawnSize(run.Game());
}

TEST_F(Display, ReopeningAtAnotherSizeResizesEveryPicture) {
    folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Frames(3);
    // The run began in resolution 4, so each of the three passes changes the size, going both down
    // and up.
    for (int resolution : {0, 9, 1}) {
        ASSERT_TRUE(core::OpenDisplay(run.Game(), 1, resolution));
        const presentation::Size size = presentation::ResolutionSize(resolution);
        EXPECT_EQ(run.Game().display.screenWidth, size.width);
        EXPECT_EQ(run.Game().display.layout.ArenaUnit, size.width / 15);
        ExpectEveryDrawnSize(run.Game());
        // The state is set directly so that the next frame draws the menu without waiting for the
        // splash screens.
        run.Game().loop.screenState = core::MainMenu;
        run.Frame();
        ASSERT_FALSE(run.LastFrameDraws().empty());
        EXPECT_EQ(run.LastFrameDraws()[0].width, size.width);
        // The second draw is the menu panel, centred with the same whole-number steps as at 1920 x
        // 1080. At 1024 x 576: 576 / 11 = 52, times 5 is 260, half of it 130, so x = 512 - 130 =
        // 382. Reordering the divisions would change the rounding.
        EXPECT_EQ(run.LastFrameDraws()[1].x, size.width / 2 - size.height / 11 * 5 / 2);
    }
    run.Game().loop.quitRequested = 1;
    run.Frame();
    // The reopening wrote its own log lines: "Joystick: " with a trailing blank, then the pictures again.
    const auto lines = harness::ReadLogLines(harness::LogFiles(folder_.Program()).at(0));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Joystick: \t\t0"), 3);
    // Four loads are one at start-up and one for each of the three reopenings. The large width in
    // the next check belongs to just one of the sizes used, so it is logged once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Load asset (medal_small.png):\t\tOK"), 4);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Screenwidth:\t\t3840"), 1);
}

TEST_F(Display, UnopenableDataPackAtAReopenIsFatal) {
    folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Frames(2);
    // The pack goes only after a good start, so the failure comes from the reopening, which has to
    // open the pack again to load the pictures.
    std::filesystem::remove(folder_.Program() + "Skirmora.data");
    EXPECT_FALSE(core::OpenDisplay(run.Game(), 1, 2));
    // A fatal end is seen in three ways: the reopening reports failure, the run counts as ended
    // and no further frame is made. A single message box shows that the error is not reported
    // again by that last call.
    EXPECT_TRUE(run.Ended());
    EXPECT_FALSE(run.Frame());
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.MessageBoxes()[0].text, run.Game().localisation.textTable["tErrorASSET"]);
    const auto lines = harness::ReadLogLines(harness::LogFiles(folder_.Program()).at(0));
    // The name in the brackets is empty because the pack itself failed, before any picture's turn
    // came.
    EXPECT_EQ(lines.back(), "Load asset ():\t\tFAILED");
}

TEST_F(Display, BrokenPicturesAreFatalWithTheirNames) {
    struct Case {
        std::string entry;
        std::string bytes;
        std::string failedName;
    };
    const Case cases[] = {
        {"medal.png", std::string(204801, 'x'), "medal.png"},               // over its buffer limit
        {"plane_03_right.png", "not a picture", "plane_03_right.png"},      // does not decode
        {"title_16x9.png", "\x89PNG broken", "image - title"},              // the screen pictures' own name
    };
    for (const Case& c : cases) {
        // A folder for each case, separate from the fixture's, so that one case's broken entry is
        // not still in the pack when the next is tried. Otherwise the earlier picture could fail
        // first and give the wrong name.
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        ASSERT_TRUE(folder.RewriteDataPack({}, {{c.entry, c.bytes}}));
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
        harness::Run run(folder);
        EXPECT_FALSE(run.Start({"/LOG"})) << c.entry;
        ASSERT_EQ(run.MessageBoxes().size(), 1u) << c.entry;
        const auto lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
        // The failed picture has to be the last line, which shows that loading stopped there
        // instead of going on to later pictures.
        EXPECT_EQ(lines.back(), "Load asset (" + c.failedName + "):\t\tFAILED");
    }
}

TEST_F(Display, ADisplayThatCannotOpenAtAReopenIsFatal) {
    folder_.WritePreferences(folder_.Program(), "Language = de_DE\r\nGameScreen = 1\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Frames(2);
    // Refused only now, since start-up has to open the screen normally for there to be something
    // to reopen.
    platform::RefuseScreenOpens(run.Game().platform.video, true);
    EXPECT_FALSE(core::OpenDisplay(run.Game(), 1, 3));
    EXPECT_FALSE(run.Frame());
    EXPECT_EQ(run.Game().end.exitCode, 1);
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    auto& text = run.Game().localisation.textTable;
    EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::" + text["tErrorERROR"]);
    EXPECT_EQ(run.MessageBoxes()[0].text, text["tErrorSCREEN"]);
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_FALSE(text["tErrorSCREEN"].empty());
    const auto lines = harness::ReadLogLines(harness::LogFiles(folder_.Program()).at(0));
    EXPECT_EQ(lines.back(), "Opening screen (Windowed):\t\tFAILED");
    // The preferences are not saved after a fatal exit.
    EXPECT_EQ(folder_.ReadFile("Skirmora.prefs").find("Resolution = 3"), std::string::npos);
}

// The title and studio pictures let their pixels go after the splash screens; made again from their bytes
// at the display's size, they are the pictures loaded, and a splash shown again draws them as before.
TEST_F(Display, SplashPicturesMadeAgainAfterTheMenuAreThePicturesLoaded) {
    folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n");
    harness::Run run(folder_);
    ASSERT_TRUE(run.Start());
    platform::Video& video = run.Game().platform.video;
    const int sprites[] = {presentation::TitleSprite, presentation::StudioLogoSprite};
    std::vector<std::uint32_t> loaded[2];
    // Read before the first frame, while the pixels are still those made at start-up; they are the
    // reference for the pictures made again later.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(platform::ReadSpritePixels(video, sprites[i], loaded[i]));
    ASSERT_TRUE(run.Frame());
    std::vector<std::uint32_t> splash;
    ASSERT_TRUE(platform::ReadFramePixels(video, splash));
    // Going to the menu is what lets the pixels go, so this frame must run before the sprites are
    // read again, or the test would compare the loaded pictures with themselves.
    run.Game().loop.screenState = core::MainMenu;
    ASSERT_TRUE(run.Frame());
    for (int i = 0; i < 2; ++i) {
        std::vector<std::uint32_t> again;
        ASSERT_TRUE(platform::ReadSpritePixels(video, sprites[i], again));
        EXPECT_TRUE(again == loaded[i]) << sprites[i];
        EXPECT_EQ(platform::SpriteWidth(video, sprites[i]), 1024) << sprites[i];
    }
    // Back from the menu to the splash, whose frame must match the first one pixel for pixel, with
    // nothing of the menu left in it.
    run.Game().loop.screenState = core::StudioSplash;
    ASSERT_TRUE(run.Frame());
    std::vector<std::uint32_t> shownAgain;
    ASSERT_TRUE(platform::ReadFramePixels(video, shownAgain));
    EXPECT_TRUE(shownAgain == splash);
}

// The title is resized to the display's width on a worker after start-up and handed to its sprite when the
// title splash comes: what it draws is the picture a full load makes, also after a reopen before that.
TEST_F(Display, TheTitleResizedAfterStartUpIsThePictureAFullLoadMakes) {
    archive::DataPack pack;
    ASSERT_TRUE(archive::OpenDataPack(pack, harness::BuiltGameFolder() + "/Skirmora.data"));
    // The buffer starts at its full capacity and is then cut to the number of bytes ReadEntry
    // returns, so the decoder gets the entry alone without the unused tail.
    std::vector<std::uint8_t> png(presentation::ScreenPictureBufferSize);
    png.resize(archive::ReadEntry(pack, "title_16x9.png", png.data(), png.size()));
    archive::CloseDataPack(pack);
    platform::Picture native;
    // The picture at its own size is the source for the expected result, which the test resizes
    // itself for each case.
    ASSERT_TRUE(platform::DecodePng(png.data(), png.size(), native));
    struct Case {
        const char* what;
        int reopenedAt;  // a resolution to reopen the display in before the title splash; -1 for none
    };
    for (const Case& c : {Case{"at start-up", -1}, Case{"reopened", 2}}) {
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n");
        harness::Run run(folder_);
        ASSERT_TRUE(run.Start()) << c.what;
        ASSERT_TRUE(run.Frame()) << c.what;
        // Still valid after the first frame means the worker's result has not been collected, so
        // the studio splash did not use it up or wait for it.
        EXPECT_TRUE(run.Game().display.titlePicture.valid()) << c.what << ": the studio splash waited for it";
        if (c.reopenedAt >= 0) {
            // The reopening changes the display's width while the title is still pending, so a
            // result made for the old width would fail the size check below.
            ASSERT_TRUE(core::OpenDisplay(run.Game(), 1, c.reopenedAt)) << c.what;
        }
        run.Game().loop.screenState = core::TitleSplash;
        ASSERT_TRUE(run.Frame()) << c.what;
        // No longer valid: the title splash's frame has taken the result and given it to the
        // sprite.
        EXPECT_FALSE(run.Game().display.titlePicture.valid()) << c.what;
        platform::Video& video = run.Game().platform.video;
        // Computed from the display's present width, so after a reopening the expected size is the
        // new one and not that of start-up.
        const presentation::Size made =
            presentation::ScreenPictureSize({native.width, native.height}, run.Game().display.screenWidth);
        // If the two widths were equal no resizing would be needed, and the pixel comparison would
        // say nothing about the worker's resizing.
        EXPECT_NE(made.width, native.width) << c.what << ": a title made at another size";
        ASSERT_EQ(platform::SpriteWidth(video, presentation::TitleSprite), made.width) << c.what;
        platform::Picture expected = platform::ResizePicture(native, made.width, made.height);
        // The sprite's pixels are expected fully opaque, so the top byte is set in the reference
        // before the exact comparison; the colour bits stay as the resizing left them.
        for (std::uint32_t& pixel : expected.pixels) pixel |= 0xFF000000u;
        std::vector<std::uint32_t> drawn;
        ASSERT_TRUE(platform::ReadSpritePixels(video, presentation::TitleSprite, drawn)) << c.what;
        EXPECT_TRUE(drawn == expected.pixels) << c.what;
    }
}

}  // namespace
