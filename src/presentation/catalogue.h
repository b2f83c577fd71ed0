// The asset catalogue: which data pack entry becomes which sprite, sound and font, with which options,
// buffer and drawn size. The loaders walk these tables in order; the drawn sizes are pure functions of the
// layout so the loaders and the tests share them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "presentation/layout.h"

namespace presentation {

using SpriteId = std::int32_t;
using SoundId = std::int32_t;
using FontId = std::int32_t;

// Unpacking buffer sizes in bytes; an entry larger than its buffer cannot be unpacked.
inline constexpr std::int32_t ExtractionBufferSize = 15'728'640;  // sounds and the font file
inline constexpr std::int32_t ScreenPictureBufferSize = 4'194'304;
inline constexpr std::int32_t BackgroundBufferSize = 1'024'000;
inline constexpr std::int32_t SheetBufferSize = 614'400;  // plane sheets and the enemy craft
inline constexpr std::int32_t PictureBufferSize = 204'800;

// Error name when the data pack cannot be opened for the sounds.
inline constexpr std::string_view SoundPackErrorName = "music and sfx";
// The fixed log line written before each screen picture (two blanks, no TABs).
inline constexpr std::string_view ScreenPictureLogLine = "AspectRatio:  16:9";

inline constexpr std::string_view FontFamily = "Bebas Neue";
inline constexpr std::string_view FontFileName = "BebasNeue-Regular.ttf";
// The data pack in the program folder.
inline constexpr std::string_view DataPackFileName = "Skirmora.data";

inline constexpr SoundId MenuMusic = 0;
inline constexpr SoundId RoundMusic = 1;
inline constexpr SoundId NavigationClick = 2;
inline constexpr SoundId ConfirmationClick = 3;
inline constexpr SoundId Alarm = 4;
inline constexpr SoundId LeftShot = 5;
inline constexpr SoundId RightShot = 6;

inline constexpr SpriteId ScreenshotSprite = 0;
inline constexpr SpriteId ShadowSprite = 1;
inline constexpr SpriteId ShadeSprite = 2;
inline constexpr SpriteId TitleSprite = 3;
inline constexpr SpriteId StudioLogoSprite = 4;
inline constexpr SpriteId MenuBackgroundSprite = 49;

// How a sprite's drawn size follows the layout.
enum class SizeRule : std::uint8_t {
    Own,            // its displayed size as loaded (or as its user sets it later)
    Screen,         // W x H
    ScreenWidth,    // W x its own height
    ArenaHeight,    // height ArenaUnit, width by the shown ratio (plane sheets, enemy craft)
    ArenaSquare,    // ArenaUnit x ArenaUnit
    Bullet,         // height BulletHeight, width by the shown ratio
    Block,          // ArenaUnit / 2 square
    WideButton,     // ButtonWidth x ButtonHeight
    SmallButton,    // SmallButtonWidth x SmallButtonHeight
    TitlePlate,     // PlateWidth x PlateHeight
    PilotBox,       // PilotBoxWidth x PilotBoxHeight
    MenuPanel,      // BH x 5 by BH x 7
    QuitPanel,      // BH x 5 by BH x 4
    HelpPanel,      // BH x 10 by BH x 9
    SettingsPanel,  // BH x 8 by BH x 9
    SelectPanel,    // BH x 10 by BH x 8
    Colonel,        // R x R, R the nearest integer to BH x 2.5
    SmallMedal,     // ArenaUnit / 3 square
    ClockGlow,      // ScoreBoxWidth + ArenaUnit / 2 by ScoreBoxHeight + ArenaUnit / 2
    PlaneMarker,    // ArenaUnit / 4 by ArenaUnit
};

// A picture loaded from the data pack, in the load order of LoadDisplayAssets.
struct PictureEntry {
    SpriteId sprite;
    std::string_view entry;  // archive entry, also the name logged and reported on failure
    std::int32_t bufferSize;
    bool alpha;  // without alpha the sprite is opaque and drawn as a full rectangle
    bool mask;   // build a collision mask
    SizeRule size;
    std::int32_t plane;  // 1 to 10 for a plane sheet, clipped to its first frame; 0 otherwise
};

// A sprite made as a copy of a loaded one, then zoomed to its own drawn size.
struct SpriteCopy {
    SpriteId source;
    SpriteId target;
    bool alpha;
    SizeRule size;
};

// One of the two screen pictures made at the display's width.
struct ScreenPicture {
    SpriteId sprite;
    std::string_view entry;
    std::string_view memoryErrorName;
    std::string_view imageErrorName;
    std::string_view logName;
};

struct SoundEntry {
    SoundId sound;
    std::string_view entry;
};

// A font of the Bebas Neue family: a fixed point size, or ButtonHeight / divisor when divisor is set.
struct FontEntry {
    FontId font;
    std::int32_t points;
    std::int32_t buttonHeightDivisor;
};

// The seven sounds, in load order.
std::span<const SoundEntry> SoundCatalogue();

// The title picture, then the studio logo.
std::span<const ScreenPicture> ScreenPictures();

// Every other picture of the data pack, in load order.
std::span<const PictureEntry> PictureCatalogue();

// The round's effect pictures and the match result's ribbon, loaded after every picture above. The
// effect sheets (frames side by side) load at their own size; the round effects clip and size them.
std::span<const PictureEntry> EffectPictureCatalogue();

// The catalogue entry of a loaded picture; nullptr for a sprite not loaded from the data pack.
const PictureEntry* FindPicture(SpriteId sprite);

// The copies made right after a picture is loaded, in order; empty for most pictures.
std::span<const SpriteCopy> CopiesOf(SpriteId source);

// Every copy made while loading, grouped by source in load order.
std::span<const SpriteCopy> SpriteCopies();

// The full-screen shade, made from the shadow once every picture is loaded.
inline constexpr SpriteCopy ShadeCopy{ShadowSprite, ShadeSprite, true, SizeRule::Screen};

// The five fonts, in creation order.
std::span<const FontEntry> FontCatalogue();

// A font's point size on a desktop whose vertical scale factor is scaleY (dots per inch / 96), so its
// glyphs have the same pixel size at every desktop scale. A factor that is not positive counts as 1.
std::int32_t FontPointSize(const FontEntry& font, const LayoutMetrics& layout, double scaleY);

// The drawn size by a rule; shown is the sprite's displayed size before zooming (for a plane sheet its
// frame size), used by Own, ScreenWidth and the ratio rules. A zero shown height gives a zero width.
Size DrawnSize(SizeRule rule, const LayoutMetrics& layout, Size shown);

// The drawn size of any sprite the loaders make: pictures, copies, the shade, the screen pictures and the
// screenshot. Sprites sized elsewhere (labels, pages) keep shown.
Size SpriteDrawnSize(SpriteId sprite, const LayoutMetrics& layout, Size shown);

// The size a screen picture is made at: the display's width, and the picture's height scaled by the same
// factor (computed in single precision, rounded to nearest) unless its width already is the display's.
Size ScreenPictureSize(Size image, std::int32_t screenWidth);

// Plane sheets: 14 frames side by side.
inline constexpr std::int32_t PlaneCount = 10;
inline constexpr std::int32_t PlaneFrameCount = 14;
using PlaneFrameRow = std::array<std::int32_t, PlaneFrameCount>;

// Frame width and height of planes 1 to 10 in their sheets' own pixels (also checked by the content build).
inline constexpr std::array<Size, PlaneCount> PlaneFrameSizes{{
    {247, 267}, {265, 273}, {282, 250}, {315, 211}, {283, 239},
    {291, 252}, {228, 186}, {258, 249}, {270, 208}, {288, 222},
}};

// Frame size of plane 1 to 10 in its sheet's own pixels; 0 x 0 for any other number.
Size PlaneFrameSize(std::int32_t plane);

// PlaneFrameTable()[plane - 1][k] is the x offset of frame k in plane's sheets.
const std::array<PlaneFrameRow, PlaneCount>& PlaneFrameTable();

// Sprite numbers of a plane's sheet and a pilot's portrait (1 to 10), for the left or the right player.
SpriteId PlaneSprite(std::int32_t plane, bool rightPlayer);
SpriteId PortraitSprite(std::int32_t pilot, bool rightPlayer);

// The run log label of a loaded asset: "Load asset (" + name + "):".
std::string LoadAssetLabel(std::string_view name);

}  // namespace presentation
