// Platform video: the display, sprites by number, fonts by number and the frame's draw list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png_codec.h"
#include "platform/sprite_mask.h"

namespace platform {

// Everything SDL-side (window, renderer, sprite and font tables) lives behind this pointer.
struct VideoState;

// The video record of the platform. Default-constructed it holds nothing; InitVideo fills it.
struct Video {
    Video();
    ~Video();
    Video(Video&&) noexcept;
    Video& operator=(Video&&) noexcept;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    std::unique_ptr<VideoState> state;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A colour with straight (not premultiplied) alpha.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// ---- Subsystem and desktop ----

// Starts SDL's video subsystem and the font engine. False when either cannot start.
bool InitVideo(Video& video);
// Closes the display, frees every sprite and font, and stops the subsystems. Safe to call twice.
void QuitVideo(Video& video);

// The primary desktop's size in pixels (zero before InitVideo).
Size DesktopSize(const Video& video);
// The number of displays attached to the desktop; 0 when it cannot be told.
int DesktopCount();
// The desktop's horizontal and vertical scale factors (dots per inch / 96). SDL 2 drives Linux windows
// in pixels and knows no desktop scaling, so these are 1.0 unless OverrideDesktopScale set others
// (tests, or a caller that knows better). They scale font sizes; windows are always sized in pixels.
double DesktopScaleX(const Video& video);
double DesktopScaleY(const Video& video);
void OverrideDesktopScale(Video& video, double scaleX, double scaleY);

// ---- Display ----

// Display modes, as the game's `GameScreen` numbers them.
inline constexpr int ScreenFullscreen = 0;  // exclusive full screen at width x height, 32 bits per pixel
inline constexpr int ScreenWindowed = 1;    // centred window with a title bar, no resize border
inline constexpr int ScreenBorderless = 2;  // borderless window covering the desktop, pointer hidden

// Whether an OpenGL renderer name (GL_RENDERER) is that of a rasteriser running in software: Mesa's
// llvmpipe, softpipe or swrast. On those the display takes SDL's software renderer instead.
bool IsSoftwareRasteriser(std::string_view glRenderer);
// Whether OpenGL can only run in software, known without loading the OpenGL driver: Mesa is told to
// render in software (LIBGL_ALWAYS_SOFTWARE true: 1, true, y or yes), or the X server offers no direct
// rendering (neither DRI3 nor DRI2, nor NVIDIA's own GLX). `libglAlwaysSoftware` may be null; `x11` says
// the display is an X server whose extensions were read.
bool OpenGlOnlyInSoftware(const char* libglAlwaysSoftware, bool x11, bool dri3, bool dri2, bool nvidiaGlx);

// Opens the display in the given mode with a drawing area of exactly width x height pixels, presenting
// synchronised to the retrace. Windows (modes 1 and 2) are created hidden; ShowAndActivateWindow shows
// them. Mode 2 hides the pointer; showing it again is the caller's (ShowPointer). An open display is
// closed first (every sprite goes with it). False on failure or an unknown mode. A full screen larger
// than the drawing area (windowWidth x windowHeight) shows the area centred with black bars around it;
// drawing, reading the frame and screenshots stay in the area's own pixels.
bool OpenScreen(Video& video, int mode, int width, int height, std::string_view caption, int windowWidth = 0,
                int windowHeight = 0);
// Closes the display and its window and frees every sprite (their textures belong to the display).
void CloseScreen(Video& video);
bool ScreenOpen(const Video& video);
// Test seam: while set, OpenScreen fails as a display that cannot be opened does.
void RefuseScreenOpens(Video& video, bool refuse);
// The drawing area's size in pixels (zero when closed).
Size ScreenSize(const Video& video);

// Presents the frame drawn since the last present, then holds back so that at most 60 frames pass per
// second (unless the cap is off). Ends the frame's draw list (see PresentedDrawList). Draws go into a
// kept frame of the drawing area's size that each present copies to the window, so the next frame is
// drawn over the last one, and a present with nothing drawn since shows that frame again, exactly, and
// keeps its draw list.
void PresentFrame(Video& video);
// A frame whose draws are exactly those of the frame on screen (the same sprites with the same pixels, at
// the same places and sizes, in the same modes) is neither drawn nor presented again: the screen already
// shows it. Drawing is collected until the present, or until something must see it or changes what it
// shows, so the picture is exactly as if every draw had gone to the renderer at once.
// On the software renderer, whose window surface keeps the frame on screen, a frame is drawn again only
// within the rectangles where its draws differ from the last frame's, and only those are pushed to the
// window; the whole frame when most of it changed, or when what the surface holds is not known.
// RepaintFrame presents as PresentFrame does, but always presents, also a frame unchanged.
void RepaintFrame(Video& video);
// Test seam: how many presents found their frame unchanged.
int FramesSkipped(const Video& video);
// Test seam: how many presents drew only the rectangles that changed.
int FramesRedrawnInPart(const Video& video);
// Switches the 60-per-second hold-back on or off (tests run frames back to back). On by default.
void SetFrameCap(Video& video, bool on);

// True while the display can be drawn: while the window (in full screen, the display) has the focus and
// is neither minimised nor hidden. In full screen, where the game reads no window events, PresentFrame
// takes them to keep this current: another application taking the display over makes it inactive.
bool IsScreenActive(const Video& video);

// The window events of the game's own window, in the order the desktop sent them.
enum class WindowEvent { Activated, Deactivated, Minimised, Restored, Repaint, Close };

// Fetches every pending window event (non-blocking) and returns them; the list is reused, so it stays
// valid until the next call. Also keeps the focus state IsScreenActive reports. Every other queued
// event except user events is dropped: keyboard and gamepads are read as state, and an undrained queue
// would fill and lose window events.
const std::vector<WindowEvent>& PollWindowEvents(Video& video);
// Test seam: queues a window event for the game's window as the desktop would send it.
void InjectWindowEvent(Video& video, WindowEvent event);

// Minimises the window. The display is inactive from then on, under every driver (also one that
// ignores the request), until the window is restored or gains the focus (a Restored or Activated event)
// or ShowAndActivateWindow is called.
void MinimiseWindow(Video& video);
// Shows the window, raises it and asks for the focus; the display counts as active.
void ShowAndActivateWindow(Video& video);
// Test seam: how often MinimiseWindow and ShowAndActivateWindow acted on an open display over the
// video record's life (0 for a record that never opened one). SDL's dummy driver ignores both actions.
int MinimiseCount(const Video& video);
int ShowAndActivateCount(const Video& video);
void ShowPointer(Video& video, bool shown);

// ---- Sprites by number ----
// A number that holds no sprite is ignored by drawing and changing operations and gives 0 as its sizes.
// Creating under a number in use replaces the old sprite once the new one is made; on failure the old
// one stays. Sprites exist only while a display is open.

inline constexpr unsigned SpriteAlpha = 1;  // keep the picture's alpha channel (else fully opaque)
inline constexpr unsigned SpriteMask = 2;   // build the collision mask (pixels with alpha 255 are solid)

// Decodes a PNG picture held in memory into sprite `id`. The bytes may be freed afterwards.
bool LoadSprite(Video& video, int id, const void* png, std::size_t size, unsigned options);
// Decodes a PNG picture and resizes it smoothly to width x height, which becomes the sprite's own
// pixel size (for screen pictures made to the display's width). Options as for LoadSprite.
bool LoadSpriteAtSize(Video& video, int id, const void* png, std::size_t size, unsigned options, int width,
                      int height);
// A picture decoded (and its collision mask built) ahead of loading. The Prepare functions touch no
// display state, so pictures can be prepared on worker threads; LoadPreparedSprite then makes the sprite
// on the thread that owns the display, consuming the prepared picture.
struct PreparedSprite {
    Picture picture;
    std::shared_ptr<const SolidMask> solid;
    bool alpha = false;
    bool ready = false;
    // With its PNG bytes kept (KeepPictureSource), the sprite holds no texture of its own pixels: a picture
    // only drawn zoomed is drawn from its scaled views, which are made from these bytes when needed.
    std::shared_ptr<const std::vector<std::uint8_t>> source;
    // With the bytes kept and this set, the sprite keeps a texture of its pixels as well, until
    // KeepSpriteTexture lets it go (a picture drawn at its own size only for a while).
    bool textureUntilReleased = false;
};
// Keeps the picture's PNG bytes (copied) with the prepared sprite; for pictures that are only drawn at
// another size than their own and that nothing copies or draws into.
void KeepPictureSource(PreparedSprite& prepared, const void* png, std::size_t size);
bool PrepareSprite(const void* png, std::size_t size, unsigned options, PreparedSprite& prepared);
// The same from pixels already decoded (and perhaps resized).
bool PreparePicture(Picture&& picture, unsigned options, PreparedSprite& prepared);
bool LoadPreparedSprite(Video& video, int id, PreparedSprite& prepared);

// For a sprite that keeps its PNG bytes: with keep false its texture goes (the pixels are made again from
// the bytes, at the sprite's size, whenever it is drawn); with keep true it is made again and kept.
void KeepSpriteTexture(Video& video, int id, bool keep);
// For a sprite that keeps its PNG bytes and has no texture: makes its texture from `picture`, pixels made
// elsewhere from those bytes at the sprite's size, and keeps it as KeepSpriteTexture(true) does. Nothing
// happens when the sizes differ.
void GiveSpritePixels(Video& video, int id, const Picture& picture);

// An empty sprite of width x height: transparent black with alpha, opaque black without.
bool CreateSprite(Video& video, int id, int width, int height, bool alpha);
// Makes `target` a copy of `source`: pixels, shown rectangle, drawn size and mask; with alpha the copy
// keeps the source's alpha channel, without it the copy is opaque. target may equal source.
bool CopySprite(Video& video, int target, int source, bool withAlpha);
void FreeSprite(Video& video, int id);
bool SpriteExists(const Video& video, int id);

// Shows only `rect` of the picture (clamped to it); the drawn size becomes the rectangle's size.
void ClipSprite(Video& video, int id, Rect rect);
// Moves the shown rectangle to (x, y) keeping its size and the drawn size: the next animation frame.
void ShowSpriteFrame(Video& video, int id, int x, int y);
// Sets the drawn size; the shown rectangle is scaled to it with bilinear filtering when drawn.
void ZoomSprite(Video& video, int id, int width, int height);

// Scales the frames of a sheet to the drawn size ahead of drawing them: `count` frames side by side from
// x = 0, each as wide and high as the shown rectangle, at the shown rectangle's y.
void PrepareFrameViews(Video& video, int id, int count);

// Drawn ("displayed") size: the size at which the sprite is drawn.
int SpriteWidth(const Video& video, int id);
int SpriteHeight(const Video& video, int id);
// The picture's own pixel size and the shown rectangle within it.
Size SpriteImageSize(const Video& video, int id);
Rect SpriteShownRect(const Video& video, int id);

// Draws the sprite's shown rectangle at its drawn size with its top-left corner at (x, y):
// opaque writes every pixel of the rectangle; transparent blends with the sprite's alpha;
// intensity blends with the alpha scaled by intensity / 255 (clamped to 0..255).
void DrawSpriteOpaque(Video& video, int id, int x, int y);
void DrawSpriteTransparent(Video& video, int id, int x, int y);
void DrawSpriteIntensity(Video& video, int id, int x, int y, int intensity);

// True when sprites a and b, each as drawn now (shown frame, drawn size) at the given positions, have a
// pair of overlapping solid pixels. A sprite loaded without the mask option counts as solid all over;
// a missing sprite never collides. Masks at each drawn frame size are built once and kept.
bool PixelCollision(Video& video, int a, int ax, int ay, int b, int bx, int by);
// The collision mask of the sprite as drawn now (shown frame, drawn size), as PixelCollision tests it: solid
// all over for a sprite loaded without the mask option, 0 x 0 for a number that holds no sprite.
SolidMask SpriteCollisionMask(Video& video, int id);
// The collision mask of the sprite's whole picture at the picture's own size, from which the mask of any
// frame at any drawn size is scaled (ScaleMask): solid all over without the mask option, 0 x 0 for none.
SolidMask SpritePictureMask(const Video& video, int id);
// Test seam: the texts drawn into the sprite's pixels (DrawTextIntoSprite) since it was made, one per line;
// a copy starts with its source's. Empty for a sprite without text or a number that holds none.
std::string SpriteText(const Video& video, int id);
// Test seam: whether pixel (x, y) of the sprite as drawn now is solid in its collision mask.
bool SpriteMaskSolid(Video& video, int id, int x, int y);

// ---- Drawing into a sprite's pixels (coordinates in the picture's own pixels) ----
// The sprite then keeps its pixels CPU-side; its collision mask stays that of the loaded picture.

// Fills the rectangle (clipped to the picture) with the colour, alpha included, without blending.
bool FillSpriteBox(Video& video, int id, Rect rect, Colour colour);
// Draws `source` (its shown rectangle at its drawn size, resized smoothly) into `target` at (x, y); with
// blend the source's alpha blends over the target's pixels, without it the pixels are replaced.
bool DrawSpriteIntoSprite(Video& video, int target, int source, int x, int y, bool blend);

struct TextStyle {
    Colour colour{255, 255, 255, 255};
    bool transparentBackground = true;  // else the text's box is filled with `background`
    Colour background{0, 0, 0, 255};
    bool alphaBlend = true;  // anti-aliased glyphs blended over the pixels; else hard-edged glyphs
};

// Draws UTF-8 text with font `font` into sprite `target`, its box's top-left at (x, y). The text is cut
// at the picture's edges. Empty text draws nothing and succeeds.
bool DrawTextIntoSprite(Video& video, int target, int font, int x, int y, std::string_view text,
                        const TextStyle& style);

// Copies `rect` of the frame drawn so far (not yet presented) into sprite `id` (opaque).
bool GrabFrame(Video& video, int id, Rect rect);
// Writes the sprite's whole picture as a BMP file: 24 bits per pixel, or 32 when it has alpha. The file
// is written whole beside its name and renamed into place (ReplaceFile), so a failure leaves no file.
bool SaveSpriteBmp(Video& video, int id, const std::string& path);

// ---- Fonts by number ----

// Opens a TrueType font from memory (the bytes are copied) at a size in points, converted to pixels as
// Windows does: 96 dots per inch times the desktop scale factor. Replaces the font under `id`.
bool LoadFont(Video& video, int id, const void* ttf, std::size_t size, int points);
void FreeFont(Video& video, int id);
bool FontExists(const Video& video, int id);
// Width and height of the text's box in the font (zero for a missing font; height of a line for "").
Size MeasureText(Video& video, int font, std::string_view text);

// ---- Test seams: what a frame drew ----

enum class DrawMode { Opaque, Transparent, Intensity };

struct DrawRecord {
    int sprite = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // drawn size
    int height = 0;
    DrawMode mode = DrawMode::Opaque;
    int intensity = 255;  // 255 unless mode is Intensity
};

// Zoomed sprites are drawn from views scaled once to their drawn size (made on first draw and kept while
// the pixels stay the same). Test seam: off, the renderer filters every zoomed draw again, as a reference.
void UseScaledViews(Video& video, bool on);
// Test seam: on, every frame is drawn whole, a picture stretched over the whole screen is drawn from its
// screen-sized view, and every texture keeps an alpha channel (opaque pictures are not kept in the window's
// format), as a reference for the pictures the shortcuts draw. The textures' formats follow it for displays
// opened from then on, the drawing from the next draw on.
void UseReferenceDrawing(Video& video, bool on);
// Test seam: how many textures (sprites and their views) the displays of this record have made.
int TexturesMade(const Video& video);
// Test seam: how many bands of rows of sprites stretched over the whole screen have been drawn (such a
// sprite is stretched a band at a time instead of from a screen-sized view).
int StretchBandsDrawn(const Video& video);

// Switches recording on or off: while on, every draw to the display is recorded and PresentFrame also
// keeps a copy of the presented pixels (unless `withPixels` is false).
void RecordFrames(Video& video, bool on, bool withPixels = true);
// Test seam for long headless runs that look at what is drawn rather than how it looks: while set, draws
// to the display are recorded (when recording) but not rasterised, and presents show nothing new. Drawing
// into sprites, grabs and everything else work as ever.
void SkipRasterising(Video& video, bool skip);
// The numbers asked to be drawn while recording that held no sprite (such draws do nothing), since the
// last call; the list starts again empty.
std::vector<int> TakeEmptySpriteDraws(Video& video);
// Draws since the last present.
const std::vector<DrawRecord>& FrameDrawList(const Video& video);
// Draws of the frame the last PresentFrame showed.
const std::vector<DrawRecord>& PresentedDrawList(const Video& video);
// Reads the frame drawn so far as 0xAARRGGBB pixels, row by row. False when no display is open.
bool ReadFramePixels(Video& video, std::vector<std::uint32_t>& pixels);
// Reads a sprite's whole picture as 0xAARRGGBB pixels, row by row (image width x height).
bool ReadSpritePixels(Video& video, int id, std::vector<std::uint32_t>& pixels);
// The pixels of the frame the last PresentFrame showed (kept only while recording), 0xAARRGGBB.
const std::vector<std::uint32_t>& PresentedPixels(const Video& video);

}  // namespace platform
