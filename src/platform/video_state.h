// What the video files share: the display's state, the sprite and font records, and their helpers.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_pacing.h"
#include "platform/png_codec.h"
#include "platform/sprite_mask.h"
#include "platform/video.h"

namespace platform {

// Sprite and font numbers are small; the bound keeps a stray number from growing the tables without end.
constexpr int MaxObjectId = 1 << 16;
// Every texture and CPU-side picture is 0xAARRGGBB words.
constexpr Uint32 PixelFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;
// A sprite that keeps being zoomed to new sizes must not collect masks without end.
constexpr std::size_t MaxFrameMasks = 64;

// Views of a sprite scaled once to their drawn sizes may hold up to this many quarters of a screen's pixels
// together; beyond it the view drawn longest ago goes (and is made again when it is drawn again). Ten
// quarters hold a round's background with the round's smaller views, or the menus' background with their
// panels; a screen's worth more would only keep the last screen's background.
constexpr std::int64_t ViewBudgetQuarterScreens = 10;
// A sheet shows this many frames at most (the planes' animations), each one view.
constexpr std::size_t MaxViewsPerSprite = 16;

// The shown rectangle of a sprite scaled once to a drawn size, by the renderer's own bilinear filter, so
// that drawing it copies pixels 1:1 instead of filtering the whole picture in every frame.
// A sprite stretched to cover the whole screen (the pause's shade) gets no view on the software renderer:
// it is stretched a band of this many rows at a time, with SDL's own filter, and each band drawn as a
// view's rows would be. A view would be one more screen-sized buffer.
constexpr int StretchBandRows = 32;

// How SDL's bilinear stretch rounds here: its SIMD filters (SSE2, NEON) keep the vertical step's fraction,
// its plain one drops it. Found once by stretching a probe both ways; Unmatched keeps the views.
enum class StretchRounding { Unknown, Wide, Narrow, Unmatched };

// A picture's shown rectangle (pixels, pitch in pixels) and the size it is stretched to.
struct StretchSource {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int drawnWidth = 0;
    int drawnHeight = 0;
};

// The part `part` (in the drawn picture's pixels) of the source stretched as SDL stretches it, into
// `out` with `outPitch` pixels a row.
void StretchRows(const StretchSource& source, StretchRounding rounding, const SDL_Rect& part,
                 std::uint32_t* out, int outPitch);
// A width x height picture at the top left of rows of `pitch` pixels stretched up (or kept) to drawnWidth x
// drawnHeight over the same rows, as SDL stretches it.
void StretchInPlace(std::uint32_t* pixels, int pitch, int width, int height, int drawnWidth, int drawnHeight,
                    StretchRounding rounding);
StretchRounding FindStretchRounding();

struct ScaledView {
    SDL_Rect shown{};
    int drawnWidth = 0;
    int drawnHeight = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastDrawn = 0;  // present count when last drawn
    bool stale = false;           // the sprite's pixels changed since it was made: scaled again when drawn
    bool target = true;           // a render target; otherwise made from the picture's bytes (streaming)

    ScaledView() = default;
    ScaledView(const ScaledView&) = delete;
    ScaledView& operator=(const ScaledView&) = delete;
    ~ScaledView() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    std::int64_t Bytes() const { return std::int64_t{drawnWidth} * drawnHeight * 4; }
};

// One draw of a frame as asked for: what a frame shows is its list of these, so a frame whose list equals
// the one on screen (same sprites with the same pixels, at the same places) need not be drawn again.
struct PendingDraw {
    int sprite = 0;
    std::uint64_t serial = 0;  // the sprite's pixels as they were when drawn
    int shownX = 0, shownY = 0, shownWidth = 0, shownHeight = 0;
    int drawnWidth = 0, drawnHeight = 0;
    int x = 0, y = 0;
    DrawMode mode = DrawMode::Opaque;
    int intensity = 255;
    bool operator==(const PendingDraw&) const = default;
};

// The collision mask of one shown rectangle at one drawn size.
struct FrameMask {
    SDL_Rect shown{};
    int drawnWidth = 0;
    int drawnHeight = 0;
    SolidMask mask;
};

struct SpriteRecord {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool alpha = false;
    // The texture (and its views) holds the pixels in the display's opaque format: the pixels are all opaque,
    // so drawing them is a copy (see VideoState::opaqueFormat).
    bool opaqueTexture = false;
    bool drawnFaded = false;   // drawn once with an intensity below 255: its texture blends from then on
    std::uint64_t serial = 0;  // changes with every new content of the texture
    // CPU-side pixels, kept only for sprites the program draws into or made as copies or grabs.
    std::vector<std::uint32_t> pixels;
    bool dirty = false;  // pixels changed since the texture was last updated
    SDL_Rect shown{};
    int drawnWidth = 0;
    int drawnHeight = 0;
    // The solid pixels of the whole picture (null without the mask option); copies share it.
    std::shared_ptr<const SolidMask> solid;
    std::vector<std::unique_ptr<FrameMask>> frameMasks;
    const SolidMask* currentMask = nullptr;  // mask of the shown rectangle at the drawn size, once found
    // The PNG bytes of a picture kept without a texture between uses (see PreparedSprite::source).
    std::shared_ptr<const std::vector<std::uint8_t>> source;
    bool holdsTexture = false;  // with a source: the texture stays between frames
    // Scaled views of the picture as it is drawn (shown rectangle at drawn size); they go with its pixels.
    std::vector<std::unique_ptr<ScaledView>> views;
    // The whole picture as its texture holds it, for stretching in bands; `stretchSerial` is the serial
    // it was read at.
    std::vector<std::uint32_t> stretchPixels;
    std::uint64_t stretchSerial = 0;
    std::int64_t* viewBytes = nullptr;  // the display's count of view bytes, kept as views come and go

    std::string text;  // the texts drawn into the pixels, one per line (test seam)

    SpriteRecord() = default;
    SpriteRecord(const SpriteRecord&) = delete;
    SpriteRecord& operator=(const SpriteRecord&) = delete;
    ~SpriteRecord() {
        DropViews();
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    void DropViews() {
        if (viewBytes != nullptr) {
            for (const auto& view : views) *viewBytes -= view->Bytes();
        }
        views.clear();
    }
};

struct FontRecord {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here for the font's whole life
    TTF_Font* font = nullptr;

    FontRecord() = default;
    FontRecord(const FontRecord&) = delete;
    FontRecord& operator=(const FontRecord&) = delete;
    ~FontRecord() {
        if (font != nullptr) TTF_CloseFont(font);
    }
};

struct VideoState {
    bool videoStarted = false;
    bool refuseScreenOpens = false;  // test seam
    bool fontsStarted = false;
    double scaleX = 1.0;
    double scaleY = 1.0;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The kept frame: every draw goes into this render target, and each present copies it to the
    // window, because SDL leaves the window's back buffer undefined after a present. Null when the
    // renderer cannot make target textures; drawing then goes straight to the window.
    SDL_Texture* frame = nullptr;
    // The format of textures whose pixels are all opaque: the drawing surface's own format where its pixel
    // words are those of PixelFormat without the alpha (so the same words fill either), else PixelFormat. A
    // copy between textures and a surface of one format is a memory copy; SDL converts every pixel between
    // two formats.
    Uint32 opaqueFormat = PixelFormat;
    int mode = -1;
    int areaX = 0;  // the drawing area's place in a letterboxed full screen
    int areaY = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
    bool minimised = false;
    // Window actions asked for while a display was open (test seam).
    int minimiseCount = 0;
    int showAndActivateCount = 0;

    bool frameCap = true;
    FramePacing pacing;

    std::vector<std::unique_ptr<SpriteRecord>> sprites;
    std::vector<std::unique_ptr<FontRecord>> fonts;
    std::vector<WindowEvent> events;

    bool scaledViews = true;  // test seam: off, every zoomed draw is filtered by the renderer again
    std::int64_t viewBytes = 0;
    StretchRounding stretchRounding = StretchRounding::Unknown;
    SDL_Texture* band = nullptr;  // a streaming texture of StretchBandRows rows of the screen's width
    Uint32 bandFormat = 0;
    int bandsDrawn = 0;  // test seam
    std::uint64_t presentCount = 0;
    int texturesMade = 0;  // test seam
    std::uint64_t serials = 0;
    // Draws are collected and handed to the renderer at the present (or before anything that must see
    // them): a frame equal to the one on screen is then neither drawn nor presented again.
    std::vector<PendingDraw> pending;
    bool issuedThisFrame = false;       // part of this frame went to the renderer already
    std::vector<PendingDraw> onScreen;  // the draws of the frame last presented
    bool frameOnScreenValid = false;    // the back buffer (or kept frame) holds that frame
    bool keepsFrame = false;            // drawing goes into pixels that survive a present
    bool softwareRasteriser = false;    // OpenGL was found to run in software: SDL's software renderer
    // Test seam: every frame drawn whole and every texture with alpha, as a reference for the pictures.
    bool referenceDrawing = false;
    std::vector<SDL_Rect> changedRects;  // where the frame being presented differs from the last one
    int framesSkipped = 0;               // test seam
    int framesRedrawnInPart = 0;         // test seam

    bool recording = false;
    bool recordingPixels = false;
    bool skipRasterising = false;  // test seam: draws and presents leave the pixels alone
    std::vector<int> emptyDraws;   // numbers asked to be drawn that held no sprite (kept while recording)
    std::vector<DrawRecord> drawList;
    std::vector<DrawRecord> presentedList;
    std::vector<std::uint32_t> presentedPixels;
};

bool ValidId(int id);
bool ValidSize(int width, int height);
SpriteRecord* FindSprite(const Video& video, int id);
FontRecord* FindFont(const Video& video, int id);

template <typename Record>
void Store(std::vector<std::unique_ptr<Record>>& table, int id, std::unique_ptr<Record> record) {
    if (static_cast<std::size_t>(id) >= table.size()) table.resize(static_cast<std::size_t>(id) + 1);
    table[static_cast<std::size_t>(id)] = std::move(record);
}

// Stores a sprite under its number; draws asked for before, of the sprite it replaces, are made first.
void StoreSprite(VideoState& state, int id, std::unique_ptr<SpriteRecord> sprite);
void ForceOpaque(std::vector<std::uint32_t>& pixels);
// A sprite record around the given pixels, with its texture filled from them.
std::unique_ptr<SpriteRecord> MakeSprite(VideoState& state, int width, int height, bool alpha,
                                         const std::vector<std::uint32_t>& pixels);
// The sprite's whole picture: its CPU-side pixels when it has them, otherwise read back from its texture
// (or decoded again from its PNG bytes).
bool PictureOf(VideoState& state, const SpriteRecord& sprite, std::vector<std::uint32_t>& out);
// Makes sure the sprite holds CPU-side pixels, because the program is about to draw into them.
bool EnsurePixels(VideoState& state, SpriteRecord& sprite);
bool EnsureTexture(VideoState& state, SpriteRecord& sprite);
// Whether every pixel has alpha 255.
bool AllOpaque(const std::vector<std::uint32_t>& pixels);
// Sends every sprite drawn into since up to its texture.
void SettleDrawnSprites(VideoState& state);
// Hands every collected draw to the renderer, in order; called before anything that must see them or
// changes what they show (a texture's new pixels, a freed sprite, reading the frame back).
void FlushDraws(VideoState& state);
// Draws straight into a letterboxed window go into the drawing area: the renderer's viewport set on it.
void UseDrawingArea(VideoState& state);
// The same, only when one of them draws `sprite` (which is about to change or go).
void FlushDrawsOf(VideoState& state, const SpriteRecord* sprite);
// Draws the collected draws again only within `rects` of the frame on screen, which then shows what
// drawing them all over it would show; the draws become the frame's.
void RedrawWithin(VideoState& state, const std::vector<SDL_Rect>& rects);
// The rectangles of the screen (width x height) where the frame drawn by `now` can differ from the one
// drawn by `before` over the same pixels. False when they cover so much that drawing the whole frame is
// cheaper.
bool ChangedRectangles(const std::vector<PendingDraw>& before, const std::vector<PendingDraw>& now, int width,
                       int height, std::vector<SDL_Rect>& rects);
// The shown rectangle of the sprite scaled to a drawn size, made now or before; null when the renderer
// cannot make one.
const ScaledView* ViewOf(VideoState& state, SpriteRecord& sprite, const SDL_Rect& shown, int drawnWidth,
                         int drawnHeight);
// The mask is looked for again at the next collision test (the shown frame or drawn size changed).
void ForgetMasks(SpriteRecord& sprite);

// Straight-alpha "source over destination" for one 0xAARRGGBB pixel.
std::uint32_t BlendOver(std::uint32_t destination, std::uint32_t source);
std::uint32_t Pack(Colour c);

// Visits every pixel of a w x h block placed at (x, y) in the sprite that falls inside the picture;
// put(destination, blockX, blockY) returns the new destination pixel.
template <typename Put>
void PutBlock(SpriteRecord& sprite, int x, int y, int w, int h, Put put) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + w, sprite.width));
    const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + h, sprite.height));
    const std::uint32_t keepOpaque = sprite.alpha ? 0u : OpaqueAlpha;
    for (int py = y0; py < y1; ++py) {
        std::uint32_t* row = sprite.pixels.data() + static_cast<std::size_t>(py) * sprite.width;
        for (int px = x0; px < x1; ++px) row[px] = put(row[px], px - x, py - y) | keepOpaque;
    }
    if (x0 < x1 && y0 < y1) sprite.dirty = true;
}

}  // namespace platform
