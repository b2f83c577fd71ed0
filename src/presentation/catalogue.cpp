// The asset catalogue as tables, and the drawn sizes of its sprites as functions of the layout.
#include "presentation/catalogue.h"

#include <algorithm>
#include <cmath>

namespace presentation {

namespace {

// The rows stand in SoundId order, 0 to 6, which is also the order SoundCatalogue hands them out.
// A sound moved here loads at a different time but keeps its number, because each row carries its
// own id.
constexpr auto Sounds = std::to_array<SoundEntry>({
    {MenuMusic, "music1.ogg"},
    {RoundMusic, "music2.ogg"},
    {NavigationClick, "ui_menu_button_click_24.ogg"},
    {ConfirmationClick, "ui_button_simple_click_01.ogg"},
    {Alarm, "alarm_siren_loop_04.ogg"},
    {LeftShot, "sci-fi_weapon_laser_small_01.ogg"},
    {RightShot, "sci-fi_weapon_laser_small_02.ogg"},
});

// After the sprite and its archive entry come three names: one for a memory error, one for an
// image error and one for the log. These two sprites are absent from Pictures, so FindPicture
// returns nullptr for them and SpriteDrawnSize has to name them itself.
constexpr auto Screens = std::to_array<ScreenPicture>({
    {TitleSprite, "title_16x9.png", "memory - title", "image - title", "title"},
    {StudioLogoSprite, "vtl_16x9.png", "memory - vtl", "image - vtl", "vtl"},
});

// Load order: plane sheets, portraits, then the rest as the loader expects them.
constexpr auto Pictures = std::to_array<PictureEntry>({
    {5, "plane_01_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 1},
    {6, "plane_01_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 1},
    {7, "plane_02_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 2},
    {8, "plane_02_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 2},
    {9, "plane_03_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 3},
    {10, "plane_03_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 3},
    {11, "plane_04_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 4},
    {12, "plane_04_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 4},
    {13, "plane_05_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 5},
    {14, "plane_05_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 5},
    {15, "plane_06_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 6},
    {16, "plane_06_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 6},
    {17, "plane_07_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 7},
    {18, "plane_07_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 7},
    {19, "plane_08_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 8},
    {20, "plane_08_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 8},
    {21, "plane_09_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 9},
    {22, "plane_09_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 9},
    {23, "plane_10_left.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 10},
    {24, "plane_10_right.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 10},
    {25, "pilot_01_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {26, "pilot_01_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {27, "pilot_02_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {28, "pilot_02_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {29, "pilot_03_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {30, "pilot_03_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {31, "pilot_04_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {32, "pilot_04_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {33, "pilot_05_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {34, "pilot_05_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {35, "pilot_06_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {36, "pilot_06_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {37, "pilot_07_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {38, "pilot_07_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {39, "pilot_08_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {40, "pilot_08_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {41, "pilot_09_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {42, "pilot_09_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {43, "pilot_10_left.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {44, "pilot_10_right.png", PictureBufferSize, true, false, SizeRule::ArenaSquare, 0},
    {45, "bullet_left.png", PictureBufferSize, true, true, SizeRule::Bullet, 0},
    {46, "bullet_right.png", PictureBufferSize, true, true, SizeRule::Bullet, 0},
    {1, "shadow.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {56, "score.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {58, "object_01.png", PictureBufferSize, true, true, SizeRule::Block, 0},
    {204, "asteroid_01.png", PictureBufferSize, true, true, SizeRule::ArenaSquare, 0},
    {203, "enemy_02.png", SheetBufferSize, true, true, SizeRule::ArenaHeight, 0},
    {48, "background_01.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {49, "background_02.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {50, "background_03.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {51, "background_04.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {52, "background_05.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {53, "background_06.png", BackgroundBufferSize, false, false, SizeRule::Screen, 0},
    {81, "quit_back.png", PictureBufferSize, true, false, SizeRule::QuitPanel, 0},
    {73, "menu_back.png", PictureBufferSize, true, false, SizeRule::MenuPanel, 0},
    {87, "help_back.png", PictureBufferSize, true, false, SizeRule::HelpPanel, 0},
    {127, "select_back.png", PictureBufferSize, true, false, SizeRule::SelectPanel, 0},
    {90, "settings_back.png", PictureBufferSize, true, false, SizeRule::SettingsPanel, 0},
    {75, "menu_header.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {60, "button_red_big.png", PictureBufferSize, false, false, SizeRule::Own, 0},
    {59, "button_green_big.png", PictureBufferSize, false, false, SizeRule::Own, 0},
    {62, "button_red_small.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {61, "button_green_small.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {122, "pilots_box.png", PictureBufferSize, true, false, SizeRule::PilotBox, 0},
    {177, "colonel.png", PictureBufferSize, false, false, SizeRule::Colonel, 0},
    {197, "medal.png", PictureBufferSize, false, false, SizeRule::ArenaSquare, 0},
    {198, "medal_small.png", PictureBufferSize, false, false, SizeRule::SmallMedal, 0},
});

// Sprite numbers from 300 on belong to the effects and the screens' additions.
constexpr auto EffectPictures = std::to_array<PictureEntry>({
    {300, "spark.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {301, "puff.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {302, "debris.png", PictureBufferSize, true, false, SizeRule::Own, 0},
    {303, "clock_glow.png", PictureBufferSize, true, false, SizeRule::ClockGlow, 0},
    {304, "plane_marker.png", PictureBufferSize, true, false, SizeRule::PlaneMarker, 0},
    {305, "winner_ribbon.png", PictureBufferSize, true, false, SizeRule::WideButton, 0},
});

// Grouped by source in the order the sources are loaded; copies of 56, 75, 61 and 62 keep alpha.
constexpr auto Copies = std::to_array<SpriteCopy>({
    {56, 54, true, SizeRule::Own},          {56, 55, true, SizeRule::Own},
    {56, 57, true, SizeRule::Own},          {75, 74, true, SizeRule::TitlePlate},
    {75, 76, true, SizeRule::TitlePlate},   {75, 84, true, SizeRule::TitlePlate},
    {75, 88, true, SizeRule::TitlePlate},   {75, 91, true, SizeRule::TitlePlate},
    {75, 117, true, SizeRule::TitlePlate},  {75, 125, true, SizeRule::TitlePlate},
    {75, 126, true, SizeRule::TitlePlate},  {75, 142, true, SizeRule::TitlePlate},
    {75, 154, true, SizeRule::TitlePlate},  {75, 166, true, SizeRule::TitlePlate},
    {75, 179, true, SizeRule::TitlePlate},  {75, 200, true, SizeRule::TitlePlate},
    {60, 63, false, SizeRule::WideButton},  {60, 64, false, SizeRule::WideButton},
    {60, 65, false, SizeRule::WideButton},  {60, 66, false, SizeRule::WideButton},
    {60, 67, false, SizeRule::WideButton},  {60, 77, false, SizeRule::WideButton},
    {60, 79, false, SizeRule::WideButton},  {60, 92, false, SizeRule::WideButton},
    {60, 94, false, SizeRule::WideButton},  {60, 118, false, SizeRule::WideButton},
    {60, 120, false, SizeRule::WideButton}, {60, 128, false, SizeRule::WideButton},
    {60, 132, false, SizeRule::WideButton}, {60, 133, false, SizeRule::WideButton},
    {60, 134, false, SizeRule::WideButton}, {60, 135, false, SizeRule::WideButton},
    {60, 136, false, SizeRule::WideButton}, {60, 144, false, SizeRule::WideButton},
    {60, 145, false, SizeRule::WideButton}, {60, 146, false, SizeRule::WideButton},
    {60, 147, false, SizeRule::WideButton}, {60, 148, false, SizeRule::WideButton},
    {60, 180, false, SizeRule::WideButton}, {60, 182, false, SizeRule::WideButton},
    {59, 68, false, SizeRule::WideButton},  {59, 69, false, SizeRule::WideButton},
    {59, 70, false, SizeRule::WideButton},  {59, 71, false, SizeRule::WideButton},
    {59, 72, false, SizeRule::WideButton},  {59, 78, false, SizeRule::WideButton},
    {59, 80, false, SizeRule::WideButton},  {59, 85, false, SizeRule::WideButton},
    {59, 89, false, SizeRule::WideButton},  {59, 93, false, SizeRule::WideButton},
    {59, 95, false, SizeRule::WideButton},  {59, 119, false, SizeRule::WideButton},
    {59, 121, false, SizeRule::WideButton}, {59, 129, false, SizeRule::WideButton},
    {59, 137, false, SizeRule::WideButton}, {59, 138, false, SizeRule::WideButton},
    {59, 139, false, SizeRule::WideButton}, {59, 140, false, SizeRule::WideButton},
    {59, 141, false, SizeRule::WideButton}, {59, 149, false, SizeRule::WideButton},
    {59, 150, false, SizeRule::WideButton}, {59, 151, false, SizeRule::WideButton},
    {59, 152, false, SizeRule::WideButton}, {59, 153, false, SizeRule::WideButton},
    {59, 167, false, SizeRule::WideButton}, {59, 181, false, SizeRule::WideButton},
    {59, 183, false, SizeRule::WideButton}, {59, 201, false, SizeRule::WideButton},
    {62, 130, true, SizeRule::SmallButton}, {61, 131, true, SizeRule::SmallButton},
});

// Each row sets either points or the divisor and leaves the other at 0. FontPointSize tests the
// divisor first, so a row with both set would ignore its points.
constexpr auto Fonts = std::to_array<FontEntry>({
    {0, 45, 0},  // wide button labels
    {1, 60, 0},  // score and clock boxes
    {2, 30, 0},  // title plates
    {4, 0, 3},   // small labels
    {5, 0, 5},   // text pages
    {6, 0, 4},   // the pilot screens' hint under the choice of who flies
});

// The table is filled by a lambda run at compile time, so it exists before any start-up code and
// its offsets cannot drift from PlaneFrameSizes. Index 0 is plane 1.
constexpr std::array<PlaneFrameRow, PlaneCount> PlaneOffsets = [] {
    std::array<PlaneFrameRow, PlaneCount> table{};
    for (std::size_t plane = 0; plane < table.size(); ++plane) {
        for (std::size_t frame = 0; frame < table[plane].size(); ++frame) {
            // Frames lie side by side without gaps, so an offset is the frame index times the
            // frame width. For plane 1, 247 wide, frame 0 starts at 0, frame 1 at 247 and the
            // last, frame 13, at 3211.
            table[plane][frame] = static_cast<std::int32_t>(frame) * PlaneFrameSizes[plane].width;
        }
    }
    return table;
}();

// The width that keeps shown's ratio at the given height, multiplication first.
std::int32_t RatioWidth(std::int32_t height, Size shown) {
    // Dividing first would truncate the ratio to a whole number: 247 / 267 is 0, while 120 * 247 /
    // 267 gives 111. The test for zero height prevents a division by zero. The product is formed
    // in 32 bits, so height times shown width has to stay below 2^31.
    return shown.height == 0 ? 0 : height * shown.width / shown.height;
}

// Both sides are multiples of the button height, not of the button width, so a panel keeps its
// proportions whatever the buttons' shape. With a button height of 60, 5 columns by 7 rows make
// 300 x 420.
Size Units(const LayoutMetrics& layout, std::int32_t columns, std::int32_t rows) {
    return Size{layout.ButtonHeight * columns, layout.ButtonHeight * rows};
}

}  // namespace

// The span views a constant table with static storage, so callers may keep it for the whole run
// and have nothing to free. The same holds for the other table accessors below.
std::span<const SoundEntry> SoundCatalogue() {
    return Sounds;
}

std::span<const ScreenPicture> ScreenPictures() {
    return Screens;
}

std::span<const PictureEntry> PictureCatalogue() {
    return Pictures;
}

std::span<const PictureEntry> EffectPictureCatalogue() {
    return EffectPictures;
}

// Searches the main pictures first, then the effect pictures. The pointer goes straight into one
// of the constant tables, so it stays valid and must not be deleted. Copies, the shade and the
// screen pictures have no row in either table and give nullptr, which callers have to test for.
const PictureEntry* FindPicture(SpriteId sprite) {
    const auto matches = [sprite](const PictureEntry& entry) { return entry.sprite == sprite; };
    const auto found = std::find_if(Pictures.begin(), Pictures.end(), matches);
    if (found != Pictures.end()) return &*found;
    const auto effect = std::find_if(EffectPictures.begin(), EffectPictures.end(), matches);
    return effect == EffectPictures.end() ? nullptr : &*effect;
}

// Returns one unbroken run of rows, which works only while all rows of a source stand together in
// Copies. A row added away from its group would be missing from this result, though SpriteCopies
// would still list it.
std::span<const SpriteCopy> CopiesOf(SpriteId source) {
    const auto first = std::find_if(Copies.begin(), Copies.end(),
                                    [source](const SpriteCopy& copy) { return copy.source == source; });
    // The search for the end of the run starts at its first row and stops at the first row of
    // another source: for 56 it yields targets 54, 55 and 57 and stops at 75. When the source has
    // no copies, first is already the end, so the span is empty.
    const auto last =
        std::find_if(first, Copies.end(), [source](const SpriteCopy& copy) { return copy.source != source; });
    return {first, last};
}

std::span<const SpriteCopy> SpriteCopies() {
    return Copies;
}

std::span<const FontEntry> FontCatalogue() {
    return Fonts;
}

// The desktop enlarges a point size by its scale factor, so dividing by that factor here cancels
// it out. A 45 point font at scale 1.5 is requested as 30 points.
std::int32_t FontPointSize(const FontEntry& font, const LayoutMetrics& layout, double scaleY) {
    // A NaN fails the first comparison, and isfinite turns away infinity, which would otherwise
    // shrink the font to 0 points. Either one falls back to 1, as zero and negative factors do.
    const double scale = (scaleY > 0.0 && std::isfinite(scaleY)) ? scaleY : 1.0;
    // This is a whole-number division, so the fraction is dropped before the scale is applied: a
    // button height of 100 with divisor 3 gives 33, and at scale 1.25 the 26.4 that results
    // becomes 26.
    const std::int32_t points =
        font.buttonHeightDivisor != 0 ? layout.ButtonHeight / font.buttonHeightDivisor : font.points;
    return NearestInteger(points / scale);
}

// Depends only on its arguments, so the same layout and shown size give the same answer. Fractions
// of the arena unit are whole-number divisions that round down: an ArenaUnit of 50 makes the small
// medal 16 x 16.
Size DrawnSize(SizeRule rule, const LayoutMetrics& layout, Size shown) {
    const std::int32_t AU = layout.ArenaUnit;
    switch (rule) {
        case SizeRule::Own:
            return shown;
        case SizeRule::Screen:
            return {layout.ScreenWidth, layout.ScreenHeight};
        // Only the width is forced. The height is taken as it stands, so the ratio is right only
        // if the picture was already made at the size ScreenPictureSize gives.
        case SizeRule::ScreenWidth:
            return {layout.ScreenWidth, shown.height};
        case SizeRule::ArenaHeight:
            return {RatioWidth(AU, shown), AU};
        case SizeRule::ArenaSquare:
            return {AU, AU};
        case SizeRule::Bullet:
            return {RatioWidth(layout.BulletHeight, shown), layout.BulletHeight};
        case SizeRule::Block:
            return {AU / 2, AU / 2};
        case SizeRule::WideButton:
            return {layout.ButtonWidth, layout.ButtonHeight};
        case SizeRule::SmallButton:
            return {layout.SmallButtonWidth, layout.SmallButtonHeight};
        case SizeRule::TitlePlate:
            return {layout.PlateWidth, layout.PlateHeight};
        case SizeRule::PilotBox:
            return {layout.PilotBoxWidth, layout.PilotBoxHeight};
        case SizeRule::MenuPanel:
            return Units(layout, 5, 7);
        case SizeRule::QuitPanel:
            return Units(layout, 5, 4);
        case SizeRule::HelpPanel:
            return Units(layout, 10, 9);
        case SizeRule::SettingsPanel:
            return Units(layout, 8, 9);
        case SizeRule::SelectPanel:
            return Units(layout, 10, 8);
        case SizeRule::Colonel: {
            // Since the factor is 2.5, an even button height gives an exact side (60 gives 150),
            // and an odd one lands on a half that NearestInteger settles. One rounded value serves
            // both sides, so the result stays square.
            const std::int32_t side = NearestInteger(layout.ButtonHeight * 2.5);
            return {side, side};
        }
        case SizeRule::SmallMedal:
            return {AU / 3, AU / 3};
        case SizeRule::ClockGlow:
            // The glow is half an arena unit larger than the score box in each direction, so with
            // an ArenaUnit of 100 it gains 50 pixels in width and in height.
            return {layout.ScoreBoxWidth + AU / 2, layout.ScoreBoxHeight + AU / 2};
        case SizeRule::PlaneMarker:
            return {AU / 4, AU};
    }
    // Every enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration. With no default case, a compiler can still warn when a new rule is left out.
    return shown;
}

// Finds the rule for a sprite, then leaves the arithmetic to DrawnSize. The fixed sprites are
// tested first, then the loaded pictures, then the copies. No sprite number is in more than one of
// these groups, so each has a single rule.
Size SpriteDrawnSize(SpriteId sprite, const LayoutMetrics& layout, Size shown) {
    if (sprite == ScreenshotSprite || sprite == ShadeSprite)
        return DrawnSize(SizeRule::Screen, layout, shown);
    if (sprite == TitleSprite || sprite == StudioLogoSprite) {
        return DrawnSize(SizeRule::ScreenWidth, layout, shown);
    }
    if (const PictureEntry* picture = FindPicture(sprite)) {
        // A plane sheet holds 14 frames in a row, so the ratio of the whole sheet would make the
        // craft far too wide. The frame size replaces shown: plane 1 at an ArenaUnit of 120 is
        // drawn 111 x 120. The enemy craft shares the ArenaHeight rule but has plane 0, so it uses
        // shown.
        if (picture->plane != 0) {
            const Size frame = PlaneFrameSize(picture->plane);
            return DrawnSize(picture->size, layout, frame);
        }
        return DrawnSize(picture->size, layout, shown);
    }
    // The search goes by target, because a copy has its own rule that may differ from its
    // source's: 75 keeps its own size, while its copy 74 takes the title plate's.
    const auto copy = std::find_if(Copies.begin(), Copies.end(),
                                   [sprite](const SpriteCopy& entry) { return entry.target == sprite; });
    if (copy != Copies.end()) return DrawnSize(copy->size, layout, shown);
    return shown;
}

Size ScreenPictureSize(Size image, std::int32_t screenWidth) {
    // A picture already at the display's width keeps its exact height, untouched by rounding. A
    // width of 0 takes the same way out, which avoids dividing by zero below.
    if (image.width == screenWidth || image.width == 0) return {screenWidth, image.height};
    // The ratio is formed first, in floating point, so it is not truncated. A 1920 x 1080 picture
    // on a 1366 wide display gives 0.5625 * 1366 = 768.375, rounded to 768.
    const float height =
        static_cast<float>(image.height) / static_cast<float>(image.width) * static_cast<float>(screenWidth);
    return {screenWidth, NearestInteger(height)};
}

Size PlaneFrameSize(std::int32_t plane) {
    // Plane numbers start at 1 and the array at 0, so the range is checked before 1 is subtracted.
    // The empty size returned otherwise has height 0, which RatioWidth turns into width 0.
    if (plane < 1 || plane > PlaneCount) return {};
    return PlaneFrameSizes[static_cast<std::size_t>(plane - 1)];
}

const std::array<PlaneFrameRow, PlaneCount>& PlaneFrameTable() {
    return PlaneOffsets;
}

// Left and right sheets alternate from sprite 5, so each plane takes two numbers: plane 3 on the
// right is 5 + 4 + 1 = 10. The number is not checked, and plane 11 would give 25, the first
// portrait. The formula and the rows of Pictures have to change together.
SpriteId PlaneSprite(std::int32_t plane, bool rightPlayer) {
    return 5 + 2 * (plane - 1) + (rightPlayer ? 1 : 0);
}

// The same pairing starting at 25: pilot 10 on the right is 25 + 18 + 1 = 44, the last portrait.
// The caller has to keep pilot within 1 to 10, since 11 would run on into the bullet sprites at
// 45.
SpriteId PortraitSprite(std::int32_t pilot, bool rightPlayer) {
    return 25 + 2 * (pilot - 1) + (rightPlayer ? 1 : 0);
}

std::string LoadAssetLabel(std::string_view name) {
    // The view is copied into a string first because the concatenation needs a std::string
    // operand. For "title" the label is "Load asset (title):".
    return "Load asset (" + std::string(name) + "):";
}

}  // namespace presentation
