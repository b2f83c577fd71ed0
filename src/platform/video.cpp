// Platform video on SDL2 and SDL2_ttf: the display, sprites and fonts by number, and the draw list.
#include "platform/video.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/png_codec.h"
#include "platform/sprite_mask.h"

namespace platform {

namespace {

// Sprite and font numbers are small; the bound keeps a stray number from growing the tables without end.
constexpr int MaxObjectId = 1 << 16;
// Every texture and CPU-side picture is 0xAARRGGBB words.
constexpr Uint32 PixelFormat = SDL_PIXELFORMAT_ARGB8888;
// The kept frame has no alpha channel, as a window's back buffer has none; ARGB serves where a
// renderer cannot draw into that format.
constexpr Uint32 FrameFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;
// A sprite that keeps being zoomed to new sizes must not collect masks without end.
constexpr std::size_t MaxFrameMasks = 64;
// What the read-back functions give for a moved-from video record.
const std::vector<DrawRecord> NoDraws;
const std::vector<std::uint32_t> NoPixels;

// Views of a sprite scaled once to their drawn sizes may hold up to this many screens' worth of pixels
// together; beyond it the view drawn longest ago goes (and is made again when it is drawn again).
constexpr std::int64_t ViewBudgetScreens = 4;
// A sheet shows this many frames at most (the planes' animations), each one view.
constexpr std::size_t MaxViewsPerSprite = 16;

// The shown rectangle of a sprite scaled once to a drawn size, by the renderer's own bilinear filter, so
// that drawing it copies pixels 1:1 instead of filtering the whole picture in every frame.
struct ScaledView {
    SDL_Rect shown{};
    int drawnWidth = 0;
    int drawnHeight = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastDrawn = 0;  // present count when last drawn
    bool stale = false;           // the sprite's pixels changed since it was made: scaled again when drawn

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

}  // namespace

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
    Uint64 presentDeadline = 0;  // performance-counter time before which the next present may not end

    std::vector<std::unique_ptr<SpriteRecord>> sprites;
    std::vector<std::unique_ptr<FontRecord>> fonts;
    std::vector<WindowEvent> events;

    bool scaledViews = true;  // test seam: off, every zoomed draw is filtered by the renderer again
    std::int64_t viewBytes = 0;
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
    int framesSkipped = 0;              // test seam

    bool recording = false;
    bool recordingPixels = false;
    bool skipRasterising = false;  // test seam: draws and presents leave the pixels alone
    std::vector<int> emptyDraws;   // numbers asked to be drawn that held no sprite (kept while recording)
    std::vector<DrawRecord> drawList;
    std::vector<DrawRecord> presentedList;
    std::vector<std::uint32_t> presentedPixels;
};

Video::Video() : state(std::make_unique<VideoState>()) {}
Video::~Video() {
    QuitVideo(*this);
}
Video::Video(Video&&) noexcept = default;
Video& Video::operator=(Video&& other) noexcept {
    if (this != &other) {
        QuitVideo(*this);
        state = std::move(other.state);
    }
    return *this;
}

namespace {

bool ValidId(int id) {
    return id >= 0 && id < MaxObjectId;
}

SpriteRecord* FindSprite(const Video& video, int id) {
    if (!video.state || !ValidId(id) || static_cast<std::size_t>(id) >= video.state->sprites.size()) {
        return nullptr;
    }
    return video.state->sprites[static_cast<std::size_t>(id)].get();
}

FontRecord* FindFont(const Video& video, int id) {
    if (!video.state || !ValidId(id) || static_cast<std::size_t>(id) >= video.state->fonts.size()) {
        return nullptr;
    }
    return video.state->fonts[static_cast<std::size_t>(id)].get();
}

template <typename Record>
void Store(std::vector<std::unique_ptr<Record>>& table, int id, std::unique_ptr<Record> record) {
    if (static_cast<std::size_t>(id) >= table.size()) table.resize(static_cast<std::size_t>(id) + 1);
    table[static_cast<std::size_t>(id)] = std::move(record);
}

void FlushDraws(VideoState& state);

// Stores a sprite under its number; draws asked for before, of the sprite it replaces, are made first.
void StoreSprite(VideoState& state, int id, std::unique_ptr<SpriteRecord> sprite) {
    if (static_cast<std::size_t>(id) < state.sprites.size() && state.sprites[static_cast<std::size_t>(id)]) {
        FlushDraws(state);
    }
    Store<SpriteRecord>(state.sprites, id, std::move(sprite));
}

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide;
}

void ForceOpaque(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& p : pixels) p |= OpaqueAlpha;
}

// A sprite record around the given pixels, with its texture filled from them.
std::unique_ptr<SpriteRecord> MakeSprite(VideoState& state, int width, int height, bool alpha,
                                         const std::vector<std::uint32_t>& pixels) {
    if (state.renderer == nullptr || !ValidSize(width, height)) return nullptr;
    auto sprite = std::make_unique<SpriteRecord>();
    sprite->texture = SDL_CreateTexture(state.renderer, PixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (sprite->texture == nullptr) return nullptr;
    ++state.texturesMade;
    SDL_SetTextureScaleMode(sprite->texture, SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(sprite->texture, nullptr, pixels.data(), width * 4) != 0) return nullptr;
    sprite->width = width;
    sprite->height = height;
    sprite->alpha = alpha;
    sprite->shown = SDL_Rect{0, 0, width, height};
    sprite->drawnWidth = width;
    sprite->drawnHeight = height;
    sprite->viewBytes = &state.viewBytes;
    sprite->serial = ++state.serials;
    return sprite;
}

// The sprite's whole picture: its CPU-side pixels when it has them, otherwise read back from its
// texture through a render target.
// The pixels of a sprite kept as its PNG bytes, decoded as they were loaded.
bool DecodeSource(const SpriteRecord& sprite, std::vector<std::uint32_t>& out) {
    Picture picture;
    if (!sprite.source || !DecodePng(sprite.source->data(), sprite.source->size(), picture)) return false;
    // A picture made at another size than its bytes' (a screen picture) is resized as it was made.
    if (picture.width != sprite.width || picture.height != sprite.height) {
        picture = ResizePicture(picture, sprite.width, sprite.height);
        if (picture.pixels.empty()) return false;
    }
    if (!sprite.alpha) ForceOpaque(picture.pixels);
    out = std::move(picture.pixels);
    return true;
}

bool PictureOf(VideoState& state, const SpriteRecord& sprite, std::vector<std::uint32_t>& out) {
    if (!sprite.pixels.empty()) {
        out = sprite.pixels;
        return true;
    }
    if (sprite.texture == nullptr) return DecodeSource(sprite, out);
    if (state.renderer == nullptr) return false;
    SDL_Texture* target =
        SDL_CreateTexture(state.renderer, PixelFormat, SDL_TEXTUREACCESS_TARGET, sprite.width, sprite.height);
    if (target == nullptr) return false;
    out.assign(static_cast<std::size_t>(sprite.width) * sprite.height, 0);
    bool ok = SDL_SetRenderTarget(state.renderer, target) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 0);
        SDL_RenderClear(state.renderer);
        SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(sprite.texture, 255);
        ok = SDL_RenderCopy(state.renderer, sprite.texture, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(state.renderer, nullptr, PixelFormat, out.data(), sprite.width * 4) == 0;
    }
    SDL_SetRenderTarget(state.renderer, state.frame);
    SDL_DestroyTexture(target);
    return ok;
}

// Makes sure the sprite holds CPU-side pixels, because the program is about to draw into them.
bool EnsurePixels(VideoState& state, SpriteRecord& sprite) {
    if (!sprite.pixels.empty()) return true;
    std::vector<std::uint32_t> pixels;
    if (!PictureOf(state, sprite, pixels)) return false;
    sprite.pixels = std::move(pixels);
    return true;
}

// Gives a sprite kept as its PNG bytes a texture again, until the end of the frame.
bool MakeTextureFrom(VideoState& state, SpriteRecord& sprite, const std::vector<std::uint32_t>& pixels) {
    sprite.texture =
        SDL_CreateTexture(state.renderer, PixelFormat, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    if (sprite.texture == nullptr) return false;
    ++state.texturesMade;
    SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
    SDL_UpdateTexture(sprite.texture, nullptr, pixels.data(), sprite.width * 4);
    return true;
}

bool EnsureTexture(VideoState& state, SpriteRecord& sprite) {
    if (sprite.texture != nullptr) return true;
    std::vector<std::uint32_t> pixels;
    if (!(sprite.pixels.empty() ? DecodeSource(sprite, pixels) : (pixels = sprite.pixels, true)))
        return false;
    return MakeTextureFrom(state, sprite, pixels);
}

void UploadIfChanged(VideoState& state, SpriteRecord& sprite) {
    if (!sprite.dirty) return;
    FlushDraws(state);      // draws asked for before show the old pixels
    sprite.source.reset();  // drawn into: its own pixels from now on
    if (!EnsureTexture(state, sprite)) return;
    SDL_UpdateTexture(sprite.texture, nullptr, sprite.pixels.data(), sprite.width * 4);
    sprite.serial = ++state.serials;
    for (auto& view : sprite.views) view->stale = true;  // they show the old pixels
    sprite.dirty = false;
    // The texture holds the pixels now; drawing into the sprite again reads them back from it.
    std::vector<std::uint32_t>().swap(sprite.pixels);
}

// Sends every sprite drawn into since up to its texture, which then holds the only copy of its pixels: done
// at each present and before a new sprite is made, so the pictures being built are held twice only while
// they are being drawn into.
void SettleDrawnSprites(VideoState& state) {
    for (const auto& sprite : state.sprites) {
        if (sprite && sprite->dirty) UploadIfChanged(state, *sprite);
    }
}

// Straight-alpha "source over destination" for one 0xAARRGGBB pixel.
std::uint32_t BlendOver(std::uint32_t destination, std::uint32_t source) {
    const std::uint32_t sa = source >> 24;
    if (sa == 255) return source;
    if (sa == 0) return destination;
    const std::uint32_t da = destination >> 24;
    const std::uint32_t destWeight = da * (255 - sa);   // destination alpha left, times 255
    const std::uint32_t total = sa * 255 + destWeight;  // result alpha times 255
    std::uint32_t result = ((total + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (source >> shift) & 255, dc = (destination >> shift) & 255;
        result |= ((sc * sa * 255 + dc * destWeight + total / 2) / total) << shift;
    }
    return result;
}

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

std::uint32_t Pack(Colour c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

void ForgetMasks(SpriteRecord& sprite) {
    sprite.currentMask = nullptr;
}

// The collision mask of the sprite as drawn now, built on first use and kept for later tests.
const SolidMask& CurrentMask(SpriteRecord& sprite) {
    if (sprite.currentMask != nullptr) return *sprite.currentMask;
    for (const auto& frame : sprite.frameMasks) {
        if (frame->shown.x == sprite.shown.x && frame->shown.y == sprite.shown.y &&
            frame->shown.w == sprite.shown.w && frame->shown.h == sprite.shown.h &&
            frame->drawnWidth == sprite.drawnWidth && frame->drawnHeight == sprite.drawnHeight) {
            sprite.currentMask = &frame->mask;
            return *sprite.currentMask;
        }
    }
    if (sprite.frameMasks.size() >= MaxFrameMasks) sprite.frameMasks.clear();
    auto frame = std::make_unique<FrameMask>();
    frame->shown = sprite.shown;
    frame->drawnWidth = sprite.drawnWidth;
    frame->drawnHeight = sprite.drawnHeight;
    frame->mask = sprite.solid ? ScaleMask(*sprite.solid, sprite.shown.x, sprite.shown.y, sprite.shown.w,
                                           sprite.shown.h, sprite.drawnWidth, sprite.drawnHeight)
                               : FullMask(sprite.drawnWidth, sprite.drawnHeight);
    sprite.currentMask = &frame->mask;
    sprite.frameMasks.push_back(std::move(frame));
    return *sprite.currentMask;
}

// Frees the view drawn longest ago, of any sprite, that was not drawn in the frame being drawn now.
bool EvictOldestView(VideoState& state) {
    SpriteRecord* owner = nullptr;
    std::size_t index = 0;
    std::uint64_t oldest = state.presentCount;
    for (const auto& sprite : state.sprites) {
        if (!sprite) continue;
        for (std::size_t i = 0; i < sprite->views.size(); ++i) {
            if (sprite->views[i]->lastDrawn < oldest) {
                oldest = sprite->views[i]->lastDrawn;
                owner = sprite.get();
                index = i;
            }
        }
    }
    if (owner == nullptr) return false;
    state.viewBytes -= owner->views[index]->Bytes();
    owner->views.erase(owner->views.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Scales the sprite's shown rectangle into the view's texture: the renderer draws it stretched (with its
// bilinear filter, unblended), which is exactly what drawing it stretched would put on the screen.
bool ScaleIntoView(VideoState& state, SpriteRecord& sprite, ScaledView& view) {
    bool ok = EnsureTexture(state, sprite) && SDL_SetRenderTarget(state.renderer, view.texture) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(sprite.texture, 255);
        ok = SDL_RenderCopy(state.renderer, sprite.texture, &view.shown, nullptr) == 0;
    }
    SDL_SetRenderTarget(state.renderer, state.frame);
    view.stale = !ok;
    return ok;
}

// The sprite's shown rectangle scaled to its drawn size: the view made before (scaled again into the same
// texture when the pixels changed since), or one made now. Null when the renderer cannot make one; the
// sprite is then drawn stretched.
const ScaledView* ViewOf(VideoState& state, SpriteRecord& sprite, const SDL_Rect& shown, int drawnWidth,
                         int drawnHeight) {
    for (const auto& view : sprite.views) {
        if (view->drawnWidth == drawnWidth && view->drawnHeight == drawnHeight &&
            SDL_RectEquals(&view->shown, &shown)) {
            if (view->stale && !ScaleIntoView(state, sprite, *view)) return nullptr;
            view->lastDrawn = state.presentCount;
            return view.get();
        }
    }
    if (state.frame == nullptr && !SDL_RenderTargetSupported(state.renderer)) return nullptr;
    auto view = std::make_unique<ScaledView>();
    view->shown = shown;
    view->drawnWidth = drawnWidth;
    view->drawnHeight = drawnHeight;
    view->lastDrawn = state.presentCount;
    const std::int64_t budget = ViewBudgetScreens * state.width * state.height * 4;
    while (state.viewBytes + view->Bytes() > budget && EvictOldestView(state)) {
    }
    if (sprite.views.size() >= MaxViewsPerSprite) sprite.DropViews();
    view->texture = SDL_CreateTexture(state.renderer, PixelFormat, SDL_TEXTUREACCESS_TARGET, view->drawnWidth,
                                      view->drawnHeight);
    if (view->texture == nullptr) return nullptr;
    ++state.texturesMade;
    SDL_SetTextureScaleMode(view->texture, SDL_ScaleModeNearest);
    if (!ScaleIntoView(state, sprite, *view)) return nullptr;
    state.viewBytes += view->Bytes();
    sprite.views.push_back(std::move(view));
    return sprite.views.back().get();
}

// Hands one collected draw to the renderer.
void Issue(VideoState& state, const PendingDraw& draw) {
    if (draw.sprite < 0 || static_cast<std::size_t>(draw.sprite) >= state.sprites.size()) return;
    SpriteRecord* sprite = state.sprites[static_cast<std::size_t>(draw.sprite)].get();
    if (sprite == nullptr) return;
    SDL_Texture* texture = nullptr;
    const SDL_Rect shown{draw.shownX, draw.shownY, draw.shownWidth, draw.shownHeight};
    const SDL_Rect* source = &shown;
    if (state.scaledViews && (shown.w != draw.drawnWidth || shown.h != draw.drawnHeight)) {
        if (const ScaledView* view = ViewOf(state, *sprite, shown, draw.drawnWidth, draw.drawnHeight)) {
            texture = view->texture;
            source = nullptr;
        }
    }
    if (texture == nullptr) {
        if (!EnsureTexture(state, *sprite)) return;
        texture = sprite->texture;
    }
    SDL_SetTextureBlendMode(texture,
                            draw.mode == DrawMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(draw.intensity));
    const SDL_Rect target{draw.x, draw.y, draw.drawnWidth, draw.drawnHeight};
    SDL_RenderCopy(state.renderer, texture, source, &target);
}

// Hands every collected draw to the renderer, in order; called before anything that must see them or
// changes what they show (a texture's new pixels, a freed sprite, reading the frame back).
void FlushDraws(VideoState& state) {
    if (state.pending.empty()) return;
    if (!state.issuedThisFrame) state.onScreen.clear();
    state.issuedThisFrame = true;
    if (state.frame == nullptr && (state.areaX != 0 || state.areaY != 0)) {
        // Drawn straight into a letterboxed window: into the area (SDL resets the viewport on resizes).
        const SDL_Rect area{state.areaX, state.areaY, state.width, state.height};
        SDL_RenderSetViewport(state.renderer, &area);
    }
    state.frameOnScreenValid = false;
    for (const PendingDraw& draw : state.pending) Issue(state, draw);
    state.onScreen.insert(state.onScreen.end(), state.pending.begin(), state.pending.end());
    state.pending.clear();
}

void Draw(Video& video, int id, int x, int y, DrawMode mode, int intensity) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) {
        if (video.state && video.state->recording) video.state->emptyDraws.push_back(id);
        return;
    }
    VideoState& state = *video.state;
    if (state.skipRasterising) {
        if (state.recording) {
            state.drawList.push_back(
                DrawRecord{id, x, y, sprite->drawnWidth, sprite->drawnHeight, mode, intensity});
        }
        return;
    }
    UploadIfChanged(state, *sprite);
    state.pending.push_back(PendingDraw{id, sprite->serial, sprite->shown.x, sprite->shown.y, sprite->shown.w,
                                        sprite->shown.h, sprite->drawnWidth, sprite->drawnHeight, x, y, mode,
                                        intensity});
    if (state.recording) {
        state.drawList.push_back(
            DrawRecord{id, x, y, sprite->drawnWidth, sprite->drawnHeight, mode, intensity});
    }
}

// True when an OpenGL renderer runs on a rasteriser in software (Mesa's), by the GL renderer's name.
bool RunsOnSoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
    return name != nullptr && IsSoftwareRasteriser(name);
}

// Reads the X server's extensions through a connection of its own (libX11 as SDL loads it, so no X
// headers are needed) and tells whether OpenGL there can only run in software. False off X11 or when the
// server cannot be asked: the OpenGL renderer's name decides then.
bool OpenGlKnownSoftware() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver != nullptr && std::string_view(driver) == "x11";
    bool dri3 = false, dri2 = false, nvidiaGlx = false;
    bool asked = false;
    if (x11) {
        if (void* library = SDL_LoadObject("libX11.so.6")) {
            using Open = void* (*)(const char*);
            using Close = int (*)(void*);
            using Query = int (*)(void*, const char*, int*, int*, int*);
            const auto open = reinterpret_cast<Open>(SDL_LoadFunction(library, "XOpenDisplay"));
            const auto close = reinterpret_cast<Close>(SDL_LoadFunction(library, "XCloseDisplay"));
            const auto query = reinterpret_cast<Query>(SDL_LoadFunction(library, "XQueryExtension"));
            void* display = open != nullptr && close != nullptr && query != nullptr ? open(nullptr) : nullptr;
            if (display != nullptr) {
                int opcode = 0, event = 0, error = 0;
                dri3 = query(display, "DRI3", &opcode, &event, &error) != 0;
                dri2 = query(display, "DRI2", &opcode, &event, &error) != 0;
                nvidiaGlx = query(display, "NV-GLX", &opcode, &event, &error) != 0;
                close(display);
                asked = true;
            }
            SDL_UnloadObject(library);
        }
    }
    return OpenGlOnlyInSoftware(std::getenv("LIBGL_ALWAYS_SOFTWARE"), asked, dri3, dri2, nvidiaGlx);
}

// Prefers an accelerated, retrace-synchronised renderer; SDL's software renderer serves otherwise (and
// under the dummy video driver). Render targets are needed to read sprites back. OpenGL on a software
// rasteriser costs several cores for what SDL's own software renderer draws on a fraction of one, so
// there (unless the user named a renderer) no renderer is made and `softwareRasteriser` is set: the
// caller makes the software renderer on a fresh window, so the OpenGL driver is let go again.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool& softwareRasteriser) {
    // Where OpenGL is known to run in software without trying it, its driver is never loaded: it would
    // leave its threads and memory in the process.
    if (!softwareRasteriser && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && OpenGlKnownSoftware()) {
        softwareRasteriser = true;
    }
    if (softwareRasteriser) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    const Uint32 attempts[] = {SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                               SDL_RENDERER_TARGETTEXTURE, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer == nullptr) continue;
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && RunsOnSoftwareRasteriser(renderer)) {
            SDL_DestroyRenderer(renderer);
            softwareRasteriser = true;
            return nullptr;
        }
        return renderer;
    }
    return nullptr;
}

// The kept frame of a width x height drawing area, cleared to black and made the render target; null
// (and the window the target) when the renderer cannot make target textures.
SDL_Texture* MakeFrame(SDL_Renderer* renderer, int width, int height) {
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    // The software renderer draws into the window's own surface, which keeps its pixels between
    // presents: a kept frame would only add a full-screen copy to every frame.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) return nullptr;
    for (Uint32 format : FrameFormats) {
        SDL_Texture* frame = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
        if (frame == nullptr) continue;
        if (SDL_SetRenderTarget(renderer, frame) == 0) {
            SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
            return frame;
        }
        SDL_DestroyTexture(frame);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    return nullptr;
}

// Copies the kept frame to the window's back buffer, at the top left as the drawing area sits.
void CopyFrameToWindow(VideoState& state) {
    SDL_SetRenderTarget(state.renderer, nullptr);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight);
    if (outputWidth > state.width || outputHeight > state.height) {
        // The back buffer holds anything outside the drawing area: show black there.
        SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
        SDL_RenderClear(state.renderer);
    }
    const SDL_Rect area{state.areaX, state.areaY, state.width, state.height};
    SDL_RenderCopy(state.renderer, state.frame, nullptr, &area);
}

Uint8 SdlWindowEvent(WindowEvent event) {
    switch (event) {
        case WindowEvent::Activated:
            return SDL_WINDOWEVENT_FOCUS_GAINED;
        case WindowEvent::Deactivated:
            return SDL_WINDOWEVENT_FOCUS_LOST;
        case WindowEvent::Minimised:
            return SDL_WINDOWEVENT_MINIMIZED;
        case WindowEvent::Restored:
            return SDL_WINDOWEVENT_RESTORED;
        case WindowEvent::Repaint:
            return SDL_WINDOWEVENT_EXPOSED;
        case WindowEvent::Close:
            return SDL_WINDOWEVENT_CLOSE;
    }
    return SDL_WINDOWEVENT_NONE;
}

// Waits until the performance counter reaches `deadline`: sleeps most of the way, then yields.
void WaitUntil(Uint64 deadline) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const Uint64 milliseconds = (deadline - now) * 1000 / frequency;
    if (milliseconds > 1) SDL_Delay(static_cast<Uint32>(milliseconds - 1));
    while (SDL_GetPerformanceCounter() < deadline) SDL_Delay(0);
}

// Holds the present back to at most 60 per second. The deadline advances by one period per frame so
// that the rate averages 60 exactly; a frame later than a whole period starts the count afresh.
void HoldBackPresent(VideoState& state) {
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (state.presentDeadline != 0 && now < state.presentDeadline) {
        WaitUntil(state.presentDeadline);
        now = state.presentDeadline;
    }
    if (state.presentDeadline != 0 && now - state.presentDeadline < period) {
        state.presentDeadline += period;
    } else {
        state.presentDeadline = now + period;
    }
}

// Makes sprite `id` from a decoded picture with the load options; only the texture keeps the pixels.
// Takes the game window's pending events, keeping the focus state; with `report` they are listed in
// state.events (a quit request as a close). Without it (full screen, where the game reads no window
// events) they only keep the focus state current.
void ReadWindowEvents(VideoState& state, bool report) {
    SDL_PumpEvents();
    const Uint32 windowId = SDL_GetWindowID(state.window);
    bool closed = false;
    auto take = [&](WindowEvent event) {
        if (report) state.events.push_back(event);
    };
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        if (event.window.windowID != windowId) continue;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A window holding the focus is on the desktop, whatever minimised it before.
                state.focused = true;
                state.minimised = false;
                take(WindowEvent::Activated);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                state.focused = false;
                take(WindowEvent::Deactivated);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                state.minimised = true;
                take(WindowEvent::Minimised);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                state.minimised = false;
                take(WindowEvent::Restored);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                take(WindowEvent::Repaint);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                closed = true;
                take(WindowEvent::Close);
                break;
            default:
                break;
        }
    }
    // Closing the last window (or an interrupt) also posts a quit event: one close request is enough.
    // Unreported, it stays queued for the next window that reads its events.
    while (report && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) {
        if (!closed) take(WindowEvent::Close);
        closed = true;
    }
    // Keyboard and gamepads are read as state, so nothing reads their queued events; drop them (and
    // the other device and system notices) so the queue never fills and starts losing window events.
    SDL_FlushEvents(SDL_APP_TERMINATING, SDL_LOCALECHANGED);
    SDL_FlushEvent(SDL_DISPLAYEVENT);
    SDL_FlushEvent(SDL_SYSWMEVENT);
    SDL_FlushEvents(SDL_KEYDOWN, SDL_USEREVENT - 1);
}

// The next code point of UTF-8 text at `at`, which moves past it; U+FFFD for a byte that starts no valid
// sequence (as SDL_ttf draws it).
Uint32 NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) return 0xFFFD;
    Uint32 code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    return code;
}

// How far the text's glyphs reach above the font's ascent. SDL_ttf grows the rendered surface upwards by
// that much, which would push such a piece (an umlaut's dots over a capital, unhinted) below its
// neighbours; drawing it that much higher keeps every piece on one baseline.
int RiseAboveAscent(TTF_Font* font, std::string_view text) {
    const int ascent = TTF_FontAscent(font);
    int top = ascent;
    for (std::size_t at = 0; at < text.size();) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, NextCodePoint(text, at), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            top = std::max(top, maxY);
        }
    }
    return top - ascent;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

bool OpenGlOnlyInSoftware(const char* libglAlwaysSoftware, bool x11, bool dri3, bool dri2, bool nvidiaGlx) {
    if (libglAlwaysSoftware != nullptr) {
        std::string value(libglAlwaysSoftware);
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (value == "1" || value == "true" || value == "y" || value == "yes") return true;
    }
    return x11 && !dri3 && !dri2 && !nvidiaGlx;
}

// ---- Subsystem and desktop ----

bool InitVideo(Video& video) {
    if (!video.state) video.state = std::make_unique<VideoState>();
    VideoState& state = *video.state;
    if (!state.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        state.videoStarted = true;
    }
    if (!state.fontsStarted) {
        if (TTF_Init() != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            state.videoStarted = false;
            return false;
        }
        state.fontsStarted = true;
    }
    // Dropped files would come as allocated names that nobody reads or frees.
    for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_DISABLE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's software renderer shows its frames through the window system's own framebuffer, not through
    // an OpenGL texture (which on a software rasteriser costs more than the drawing).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    return true;
}

void QuitVideo(Video& video) {
    if (!video.state) return;
    VideoState& state = *video.state;
    CloseScreen(video);
    state.fonts.clear();
    if (state.fontsStarted) TTF_Quit();
    if (state.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.fontsStarted = false;
    state.videoStarted = false;
}

Size DesktopSize(const Video& video) {
    if (!video.state || !video.state->videoStarted) return {};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return Size{mode.w, mode.h};
}

int DesktopCount() {
    // Also asked before the game starts its video subsystem (for the run log), so it starts it briefly.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    const int count = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return count > 0 ? count : 0;
}

double DesktopScaleX(const Video& video) {
    return video.state ? video.state->scaleX : 1.0;
}
double DesktopScaleY(const Video& video) {
    return video.state ? video.state->scaleY : 1.0;
}

void OverrideDesktopScale(Video& video, double scaleX, double scaleY) {
    if (!video.state || !(scaleX > 0.0) || !(scaleY > 0.0)) return;
    video.state->scaleX = scaleX;
    video.state->scaleY = scaleY;
}

// ---- Display ----

bool OpenScreen(Video& video, int mode, int width, int height, std::string_view caption, int windowWidth,
                int windowHeight) {
    if (!video.state) return false;
    CloseScreen(video);
    VideoState& state = *video.state;
    if (!state.videoStarted || state.refuseScreenOpens || !ValidSize(width, height)) return false;
    const bool letterbox = mode == ScreenFullscreen && windowWidth >= width && windowHeight >= height &&
                           (windowWidth > width || windowHeight > height);
    state.areaX = letterbox ? (windowWidth - width) / 2 : 0;
    state.areaY = letterbox ? (windowHeight - height) / 2 : 0;
    const int outerWidth = letterbox ? windowWidth : width;
    const int outerHeight = letterbox ? windowHeight : height;
    const std::string title(caption);
    Uint32 flags = 0;
    switch (mode) {
        case ScreenFullscreen:
            flags = SDL_WINDOW_FULLSCREEN;
            break;
        case ScreenWindowed:
            flags = SDL_WINDOW_HIDDEN;
            break;
        case ScreenBorderless:
            flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
            break;
        default:
            return false;
    }
    // SDL sizes windows in pixels here (no high-DPI mode), so the client area is exactly width x height.
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, outerWidth,
                                    outerHeight, flags);
    if (state.window == nullptr) return false;
    const bool knownSoftware = state.softwareRasteriser;
    state.renderer = MakeRenderer(state.window, state.softwareRasteriser);
    if (state.renderer == nullptr && state.softwareRasteriser && !knownSoftware) {
        SDL_DestroyWindow(state.window);
        state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        outerWidth, outerHeight, flags);
        if (state.window == nullptr) return false;
        state.renderer = MakeRenderer(state.window, state.softwareRasteriser);
    }
    if (state.renderer == nullptr) {
        if (mode == ScreenBorderless) SDL_ShowCursor(SDL_DISABLE);
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        return false;
    }
    state.mode = mode;
    state.width = width;
    state.height = height;
    state.focused = mode == ScreenFullscreen;
    state.minimised = false;
    state.presentDeadline = 0;
    state.frame = MakeFrame(state.renderer, width, height);
    SDL_RendererInfo info{};
    state.keepsFrame = state.frame != nullptr || (SDL_GetRendererInfo(state.renderer, &info) == 0 &&
                                                  (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    if (mode == ScreenBorderless) SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void CloseScreen(Video& video) {
    if (!video.state) return;
    VideoState& state = *video.state;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // SDL was shut down under us and has freed the window, renderer and textures already.
        for (auto& sprite : state.sprites) {
            if (!sprite) continue;
            sprite->texture = nullptr;
            for (auto& view : sprite->views) view->texture = nullptr;
        }
        state.frame = nullptr;
        state.renderer = nullptr;
        state.window = nullptr;
    }
    state.pending.clear();
    state.onScreen.clear();
    state.issuedThisFrame = state.frameOnScreenValid = false;
    state.sprites.clear();  // their textures belong to the renderer
    state.viewBytes = 0;
    if (state.frame != nullptr) SDL_DestroyTexture(state.frame);
    state.frame = nullptr;
    if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.renderer = nullptr;
    state.window = nullptr;
    state.mode = -1;
    state.width = state.height = 0;
    state.focused = state.minimised = false;
    state.drawList.clear();
    state.presentedList.clear();
    state.presentedPixels.clear();
}

void RefuseScreenOpens(Video& video, bool refuse) {
    if (video.state) video.state->refuseScreenOpens = refuse;
}

bool ScreenOpen(const Video& video) {
    return video.state && video.state->renderer != nullptr;
}

Size ScreenSize(const Video& video) {
    if (!ScreenOpen(video)) return {};
    return Size{video.state->width, video.state->height};
}

namespace {

void Present(Video& video, bool repaint) {
    if (!ScreenOpen(video)) return;
    VideoState& state = *video.state;
    if (state.recording && state.recordingPixels) ReadFramePixels(video, state.presentedPixels);
    // A frame drawn exactly as the one on screen is neither drawn nor presented again; a repaint
    // presents all the same. Without rasterising nothing reaches the window.
    const bool unchanged =
        state.skipRasterising || (!state.issuedThisFrame && !state.pending.empty() &&
                                  state.frameOnScreenValid && state.pending == state.onScreen);
    if (state.skipRasterising) {
        state.pending.clear();
        repaint = false;
    } else if (unchanged) {
        state.pending.clear();
        ++state.framesSkipped;
    } else {
        FlushDraws(state);
    }
    if (!unchanged || repaint) {
        if (state.frame != nullptr) {
            CopyFrameToWindow(state);
            SDL_RenderPresent(state.renderer);
            SDL_SetRenderTarget(state.renderer, state.frame);  // the next frame is drawn over this one
        } else {
            SDL_RenderPresent(state.renderer);
        }
    }
    state.issuedThisFrame = false;
    state.frameOnScreenValid = state.keepsFrame;
    ++state.presentCount;
    // A present with nothing drawn since the last one (a repaint, an idle frame) shows the same frame
    // again, so it keeps that frame's draw list.
    if (!state.drawList.empty()) {
        std::swap(state.drawList, state.presentedList);
        state.drawList.clear();
    }
    SettleDrawnSprites(state);
    // Pictures kept as their PNG bytes let go of the textures they were given during the frame.
    for (const auto& sprite : state.sprites) {
        if (sprite && sprite->source && sprite->texture != nullptr && !sprite->holdsTexture) {
            SDL_DestroyTexture(sprite->texture);
            sprite->texture = nullptr;
        }
    }
    if (state.mode == ScreenFullscreen) ReadWindowEvents(state, false);
    if (state.frameCap) HoldBackPresent(state);
}

}  // namespace

void PresentFrame(Video& video) {
    Present(video, false);
}

void RepaintFrame(Video& video) {
    Present(video, true);
}

int FramesSkipped(const Video& video) {
    return video.state ? video.state->framesSkipped : 0;
}

void SetFrameCap(Video& video, bool on) {
    if (!video.state) return;
    video.state->frameCap = on;
    video.state->presentDeadline = 0;
}

bool IsScreenActive(const Video& video) {
    if (!ScreenOpen(video)) return false;
    const VideoState& state = *video.state;
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    if (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return false;
    return state.focused && !state.minimised;
}

const std::vector<WindowEvent>& PollWindowEvents(Video& video) {
    if (!video.state) video.state = std::make_unique<VideoState>();
    VideoState& state = *video.state;
    state.events.clear();
    if (state.window != nullptr) ReadWindowEvents(state, true);
    return state.events;
}

void InjectWindowEvent(Video& video, WindowEvent event) {
    if (!ScreenOpen(video)) return;
    SDL_Event sdlEvent{};
    sdlEvent.type = SDL_WINDOWEVENT;
    sdlEvent.window.timestamp = SDL_GetTicks();
    sdlEvent.window.windowID = SDL_GetWindowID(video.state->window);
    sdlEvent.window.event = SdlWindowEvent(event);
    SDL_PushEvent(&sdlEvent);
}

void MinimiseWindow(Video& video) {
    if (!ScreenOpen(video)) return;
    SDL_MinimizeWindow(video.state->window);
    // Inactive from now on, also where the driver ignores the request or reports it only later; a
    // restore or a focus gain ends it. The desktop reports the loss of focus itself.
    video.state->minimised = true;
    ++video.state->minimiseCount;
}

int MinimiseCount(const Video& video) {
    return video.state ? video.state->minimiseCount : 0;
}

void ShowAndActivateWindow(Video& video) {
    if (!ScreenOpen(video)) return;
    ++video.state->showAndActivateCount;
    SDL_ShowWindow(video.state->window);
    SDL_RaiseWindow(video.state->window);
    video.state->focused = true;
    video.state->minimised = false;
}

int ShowAndActivateCount(const Video& video) {
    return video.state ? video.state->showAndActivateCount : 0;
}

void ShowPointer(Video& video, bool shown) {
    if (video.state && video.state->videoStarted) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// ---- Sprites ----

bool PreparePicture(Picture&& picture, unsigned options, PreparedSprite& prepared) {
    prepared = PreparedSprite{};
    if (picture.pixels.empty()) return false;
    prepared.picture = std::move(picture);
    Picture& pixels = prepared.picture;
    if (options & SpriteMask) {
        prepared.solid = std::make_shared<SolidMask>(
            MaskFromAlpha(pixels.pixels.data(), pixels.width, pixels.height, pixels.width));
    }
    prepared.alpha = (options & SpriteAlpha) != 0;
    if (!prepared.alpha) ForceOpaque(pixels.pixels);
    prepared.ready = true;
    return true;
}

bool PrepareSprite(const void* png, std::size_t size, unsigned options, PreparedSprite& prepared) {
    Picture picture;
    if (!DecodePng(png, size, picture)) {
        prepared = PreparedSprite{};
        return false;
    }
    return PreparePicture(std::move(picture), options, prepared);
}

void KeepPictureSource(PreparedSprite& prepared, const void* png, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(png);
    prepared.source = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + size);
}

bool LoadPreparedSprite(Video& video, int id, PreparedSprite& prepared) {
    if (!ScreenOpen(video) || !ValidId(id) || !prepared.ready) return false;
    const Picture& picture = prepared.picture;
    if (prepared.source && !prepared.textureUntilReleased) {
        if (!ValidSize(picture.width, picture.height)) return false;
        auto sprite = std::make_unique<SpriteRecord>();
        sprite->width = picture.width;
        sprite->height = picture.height;
        sprite->alpha = prepared.alpha;
        sprite->shown = SDL_Rect{0, 0, picture.width, picture.height};
        sprite->drawnWidth = picture.width;
        sprite->drawnHeight = picture.height;
        sprite->viewBytes = &video.state->viewBytes;
        sprite->serial = ++video.state->serials;
        sprite->solid = std::move(prepared.solid);
        sprite->source = std::move(prepared.source);
        StoreSprite(*video.state, id, std::move(sprite));
        prepared = PreparedSprite{};  // the bytes stand for the pixels now
        return true;
    }
    auto sprite = MakeSprite(*video.state, picture.width, picture.height, prepared.alpha, picture.pixels);
    if (!sprite) return false;
    sprite->solid = std::move(prepared.solid);
    sprite->source = std::move(prepared.source);
    sprite->holdsTexture = sprite->source != nullptr;
    StoreSprite(*video.state, id, std::move(sprite));
    prepared = PreparedSprite{};  // the texture holds the pixels now
    return true;
}

void KeepSpriteTexture(Video& video, int id, bool keep) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !sprite->source || sprite->holdsTexture == keep) return;
    if (keep) {
        sprite->holdsTexture = EnsureTexture(*video.state, *sprite);
        return;
    }
    FlushDraws(*video.state);
    sprite->holdsTexture = false;
    if (sprite->texture != nullptr) SDL_DestroyTexture(sprite->texture);
    sprite->texture = nullptr;
}

void GiveSpritePixels(Video& video, int id, const Picture& picture) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !sprite->source || sprite->texture != nullptr ||
        picture.width != sprite->width || picture.height != sprite->height ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return;
    }
    sprite->holdsTexture = MakeTextureFrom(*video.state, *sprite, picture.pixels);
}

bool LoadSprite(Video& video, int id, const void* png, std::size_t size, unsigned options) {
    if (!ScreenOpen(video) || !ValidId(id)) return false;
    PreparedSprite prepared;  // the decoded picture is freed on return
    return PrepareSprite(png, size, options, prepared) && LoadPreparedSprite(video, id, prepared);
}

bool LoadSpriteAtSize(Video& video, int id, const void* png, std::size_t size, unsigned options, int width,
                      int height) {
    if (!ScreenOpen(video) || !ValidId(id) || !ValidSize(width, height)) return false;
    Picture decoded;
    if (!DecodePng(png, size, decoded)) return false;
    Picture picture = ResizePicture(decoded, width, height);
    decoded = Picture{};
    PreparedSprite prepared;
    return PreparePicture(std::move(picture), options, prepared) && LoadPreparedSprite(video, id, prepared);
}

bool CreateSprite(Video& video, int id, int width, int height, bool alpha) {
    if (!ScreenOpen(video) || !ValidId(id) || !ValidSize(width, height)) return false;
    SettleDrawnSprites(*video.state);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, alpha ? 0u : OpaqueAlpha);
    auto sprite = MakeSprite(*video.state, width, height, alpha, pixels);
    if (!sprite) return false;
    sprite->pixels = std::move(pixels);
    StoreSprite(*video.state, id, std::move(sprite));
    return true;
}

bool CopySprite(Video& video, int target, int source, bool withAlpha) {
    SpriteRecord* original = FindSprite(video, source);
    if (original == nullptr || !ValidId(target)) return false;
    // The source keeps its pixels CPU-side from its first copy on: bases are copied again and again.
    if (!EnsurePixels(*video.state, *original)) return false;
    std::vector<std::uint32_t> pixels = original->pixels;
    const bool alpha = withAlpha && original->alpha;
    if (!alpha) ForceOpaque(pixels);
    SpriteRecord* existing = FindSprite(video, target);
    if (existing != nullptr && existing->width == original->width && existing->height == original->height) {
        // A sprite remade at the same size keeps its texture: the new pixels go up at its next draw, so
        // no texture is freed and made again inside a frame.
        existing->pixels = std::move(pixels);
        existing->dirty = true;
        existing->alpha = alpha;
        existing->shown = original->shown;
        existing->drawnWidth = original->drawnWidth;
        existing->drawnHeight = original->drawnHeight;
        existing->solid = original->solid;
        existing->text = original->text;
        existing->frameMasks.clear();
        existing->currentMask = nullptr;
        return true;
    }
    SettleDrawnSprites(*video.state);
    auto copy = MakeSprite(*video.state, original->width, original->height, alpha, pixels);
    if (!copy) return false;
    copy->pixels = std::move(pixels);
    copy->shown = original->shown;
    copy->drawnWidth = original->drawnWidth;
    copy->drawnHeight = original->drawnHeight;
    copy->solid = original->solid;
    copy->text = original->text;
    StoreSprite(*video.state, target, std::move(copy));
    return true;
}

void FreeSprite(Video& video, int id) {
    if (FindSprite(video, id) == nullptr) return;
    FlushDraws(*video.state);
    video.state->sprites[static_cast<std::size_t>(id)].reset();
}

std::string SpriteText(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    return sprite == nullptr ? std::string() : sprite->text;
}

bool SpriteExists(const Video& video, int id) {
    return FindSprite(video, id) != nullptr;
}

void ClipSprite(Video& video, int id, Rect rect) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) return;
    const int x0 = std::clamp(rect.x, 0, sprite->width), y0 = std::clamp(rect.y, 0, sprite->height);
    const int x1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.x} + rect.width, 0, sprite->width));
    const int y1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.y} + rect.height, 0, sprite->height));
    if (x1 <= x0 || y1 <= y0) return;
    sprite->shown = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    sprite->drawnWidth = x1 - x0;
    sprite->drawnHeight = y1 - y0;
    ForgetMasks(*sprite);
}

void ShowSpriteFrame(Video& video, int id, int x, int y) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) return;
    sprite->shown.x = std::clamp(x, 0, sprite->width - sprite->shown.w);
    sprite->shown.y = std::clamp(y, 0, sprite->height - sprite->shown.h);
    ForgetMasks(*sprite);
}

void ZoomSprite(Video& video, int id, int width, int height) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !ValidSize(width, height)) return;
    sprite->drawnWidth = width;
    sprite->drawnHeight = height;
    ForgetMasks(*sprite);
}

void PrepareFrameViews(Video& video, int id, int count) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !video.state->scaledViews ||
        (sprite->shown.w == sprite->drawnWidth && sprite->shown.h == sprite->drawnHeight)) {
        return;
    }
    const SDL_Rect shown = sprite->shown;
    for (int frame = 0; frame < count; ++frame) {
        SDL_Rect view = shown;
        view.x = std::clamp(frame * shown.w, 0, sprite->width - shown.w);
        ViewOf(*video.state, *sprite, view, sprite->drawnWidth, sprite->drawnHeight);
    }
}

int SpriteWidth(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    return sprite ? sprite->drawnWidth : 0;
}

int SpriteHeight(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    return sprite ? sprite->drawnHeight : 0;
}

Size SpriteImageSize(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    return sprite ? Size{sprite->width, sprite->height} : Size{};
}

Rect SpriteShownRect(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    return sprite ? Rect{sprite->shown.x, sprite->shown.y, sprite->shown.w, sprite->shown.h} : Rect{};
}

void DrawSpriteOpaque(Video& video, int id, int x, int y) {
    Draw(video, id, x, y, DrawMode::Opaque, 255);
}

void DrawSpriteTransparent(Video& video, int id, int x, int y) {
    Draw(video, id, x, y, DrawMode::Transparent, 255);
}

void DrawSpriteIntensity(Video& video, int id, int x, int y, int intensity) {
    Draw(video, id, x, y, DrawMode::Intensity, std::clamp(intensity, 0, 255));
}

bool PixelCollision(Video& video, int a, int ax, int ay, int b, int bx, int by) {
    SpriteRecord* first = FindSprite(video, a);
    SpriteRecord* second = FindSprite(video, b);
    if (first == nullptr || second == nullptr) return false;
    // Drawn boxes apart: the common case, decided before any mask is looked at.
    if (std::int64_t{ax} >= std::int64_t{bx} + second->drawnWidth ||
        std::int64_t{bx} >= std::int64_t{ax} + first->drawnWidth ||
        std::int64_t{ay} >= std::int64_t{by} + second->drawnHeight ||
        std::int64_t{by} >= std::int64_t{ay} + first->drawnHeight) {
        return false;
    }
    const SolidMask& maskA = CurrentMask(*first);
    const SolidMask& maskB = CurrentMask(*second);
    return MasksOverlap(maskA, ax, ay, maskB, bx, by);
}

bool SpriteMaskSolid(Video& video, int id, int x, int y) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || x < 0 || y < 0 || x >= sprite->drawnWidth || y >= sprite->drawnHeight)
        return false;
    return CurrentMask(*sprite).Solid(x, y);
}

// ---- Drawing into sprites ----

bool FillSpriteBox(Video& video, int id, Rect rect, Colour colour) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !EnsurePixels(*video.state, *sprite)) return false;
    const std::uint32_t pixel = Pack(colour);
    PutBlock(*sprite, rect.x, rect.y, rect.width, rect.height,
             [pixel](std::uint32_t, int, int) { return pixel; });
    return true;
}

bool DrawSpriteIntoSprite(Video& video, int target, int source, int x, int y, bool blend) {
    SpriteRecord* into = FindSprite(video, target);
    SpriteRecord* from = FindSprite(video, source);
    if (into == nullptr || from == nullptr) return false;
    std::vector<std::uint32_t> picture;
    if (!PictureOf(*video.state, *from, picture) || !EnsurePixels(*video.state, *into)) return false;

    // The source as it is drawn: its shown rectangle, resized smoothly to its drawn size.
    const SDL_Rect area = from->shown;
    Picture shown{area.w, area.h, {}};
    shown.pixels.reserve(static_cast<std::size_t>(area.w) * area.h);
    for (int row = area.y; row < area.y + area.h; ++row) {
        const auto begin = picture.begin() + static_cast<std::ptrdiff_t>(row) * from->width + area.x;
        shown.pixels.insert(shown.pixels.end(), begin, begin + area.w);
    }
    const int w = from->drawnWidth, h = from->drawnHeight;
    const Picture drawn = ResizePicture(shown, w, h);
    if (drawn.pixels.empty()) return false;
    const std::uint32_t opaque = from->alpha ? 0u : OpaqueAlpha;
    PutBlock(*into, x, y, w, h, [&](std::uint32_t under, int px, int py) {
        const std::uint32_t over = drawn.pixels[static_cast<std::size_t>(py) * w + px] | opaque;
        return blend ? BlendOver(under, over) : over;
    });
    return true;
}

bool DrawTextIntoSprite(Video& video, int target, int font, int x, int y, std::string_view text,
                        const TextStyle& style) {
    SpriteRecord* sprite = FindSprite(video, target);
    FontRecord* face = FindFont(video, font);
    if (sprite == nullptr || face == nullptr || !EnsurePixels(*video.state, *sprite)) return false;
    if (text.empty()) return true;
    const std::string line(text);
    sprite->text += sprite->text.empty() ? line : "\n" + line;
    const SDL_Color colour{style.colour.r, style.colour.g, style.colour.b, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face->font, line.c_str(), colour);
    if (rendered == nullptr) return false;
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, PixelFormat, 0);
    SDL_FreeSurface(rendered);
    if (glyphs == nullptr) return false;
    y -= RiseAboveAscent(face->font, text);
    if (!style.transparentBackground) {
        const std::uint32_t background = Pack(style.background);
        PutBlock(*sprite, x, y, glyphs->w, glyphs->h,
                 [background](std::uint32_t, int, int) { return background; });
    }
    // The rendered alpha is the glyph coverage; the text colour's own alpha scales it.
    const std::uint32_t rgb = Pack(style.colour) & 0x00FFFFFFu;
    const std::uint32_t textAlpha = style.colour.a;
    SDL_LockSurface(glyphs);
    const auto* base = static_cast<const std::uint8_t*>(glyphs->pixels);
    const int pitch = glyphs->pitch;
    PutBlock(*sprite, x, y, glyphs->w, glyphs->h, [&](std::uint32_t under, int px, int py) {
        const std::uint32_t coverage =
            reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(py) * pitch)[px] >> 24;
        if (style.alphaBlend) {
            return BlendOver(under, rgb | (((coverage * textAlpha + 127) / 255) << 24));
        }
        return coverage >= 128 ? (rgb | (textAlpha << 24)) : under;
    });
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return true;
}

bool GrabFrame(Video& video, int id, Rect rect) {
    if (!ScreenOpen(video) || !ValidId(id)) return false;
    VideoState& state = *video.state;
    FlushDraws(state);
    const int x0 = std::clamp(rect.x, 0, state.width), y0 = std::clamp(rect.y, 0, state.height);
    const int x1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.x} + rect.width, 0, state.width));
    const int y1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.y} + rect.height, 0, state.height));
    if (x1 <= x0 || y1 <= y0) return false;
    // The window itself is read in its own pixels: a letterboxed area lies off its corner.
    const int dx = state.frame == nullptr ? state.areaX : 0, dy = state.frame == nullptr ? state.areaY : 0;
    const SDL_Rect area{x0 + dx, y0 + dy, x1 - x0, y1 - y0};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * area.h);
    if (SDL_RenderReadPixels(state.renderer, &area, PixelFormat, pixels.data(), area.w * 4) != 0)
        return false;
    ForceOpaque(pixels);
    auto sprite = MakeSprite(state, area.w, area.h, false, pixels);
    if (!sprite) return false;
    sprite->pixels = std::move(pixels);
    StoreSprite(state, id, std::move(sprite));
    return true;
}

bool SaveSpriteBmp(Video& video, int id, const std::string& path) {
    SpriteRecord* sprite = FindSprite(video, id);
    std::vector<std::uint32_t> pixels;
    if (sprite == nullptr || path.empty() || !PictureOf(*video.state, *sprite, pixels)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), sprite->width, sprite->height,
                                                              32, sprite->width * 4, PixelFormat);
    if (surface == nullptr) return false;
    SDL_Surface* file = sprite->alpha ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0);
    const bool ok = file != nullptr && SDL_SaveBMP(file, path.c_str()) == 0;
    if (file != nullptr && file != surface) SDL_FreeSurface(file);
    SDL_FreeSurface(surface);
    return ok;
}

// ---- Fonts ----

// Fonts smaller than this many pixels get light hinting.
constexpr int LightHintingBelowPixels = 24;

bool LoadFont(Video& video, int id, const void* ttf, std::size_t size, int points) {
    if (!video.state || !video.state->fontsStarted || !ValidId(id) || ttf == nullptr || size == 0 ||
        size > static_cast<std::size_t>(INT32_MAX) || points <= 0) {
        return false;
    }
    VideoState& state = *video.state;
    auto record = std::make_unique<FontRecord>();
    const auto* bytes = static_cast<const std::uint8_t*>(ttf);
    record->bytes.assign(bytes, bytes + size);
    SDL_RWops* stream = SDL_RWFromConstMem(record->bytes.data(), static_cast<int>(record->bytes.size()));
    if (stream == nullptr) return false;
    // Points to pixels as Windows does: 96 dots per inch, times the desktop's scale factor.
    const auto dpiX = static_cast<unsigned>(std::lround(96.0 * state.scaleX));
    const auto dpiY = static_cast<unsigned>(std::lround(96.0 * state.scaleY));
    record->font = TTF_OpenFontDPIRW(stream, 1, points, dpiX, dpiY);
    if (record->font == nullptr) return false;
    // Full hinting fits each small glyph's width to whole pixels on its own, so the gaps between letters
    // vary ("LETZ TEN"); light hinting fits only heights and keeps the font's spacing.
    if (static_cast<long long>(points) * dpiY < static_cast<long long>(LightHintingBelowPixels) * 72) {
        TTF_SetFontHinting(record->font, TTF_HINTING_LIGHT);
    }
    Store(state.fonts, id, std::move(record));
    return true;
}

void FreeFont(Video& video, int id) {
    if (FindFont(video, id) != nullptr) video.state->fonts[static_cast<std::size_t>(id)].reset();
}

bool FontExists(const Video& video, int id) {
    return FindFont(video, id) != nullptr;
}

Size MeasureText(Video& video, int font, std::string_view text) {
    FontRecord* face = FindFont(video, font);
    if (face == nullptr) return {};
    if (text.empty()) return Size{0, TTF_FontHeight(face->font)};
    const std::string line(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face->font, line.c_str(), &w, &h) != 0) return {};
    return Size{w, h};
}

// ---- Test seams ----

void UseScaledViews(Video& video, bool on) {
    if (video.state) video.state->scaledViews = on;
}

int TexturesMade(const Video& video) {
    return video.state ? video.state->texturesMade : 0;
}

void RecordFrames(Video& video, bool on, bool withPixels) {
    if (!video.state) return;
    video.state->recording = on;
    video.state->recordingPixels = on && withPixels;
    if (!on) {
        video.state->emptyDraws.clear();
        video.state->drawList.clear();
        video.state->presentedList.clear();
        video.state->presentedPixels.clear();
    }
}

void SkipRasterising(Video& video, bool skip) {
    if (video.state) video.state->skipRasterising = skip;
}

std::vector<int> TakeEmptySpriteDraws(Video& video) {
    if (!video.state) return {};
    std::vector<int> numbers;
    numbers.swap(video.state->emptyDraws);
    return numbers;
}

const std::vector<DrawRecord>& FrameDrawList(const Video& video) {
    return video.state ? video.state->drawList : NoDraws;
}

const std::vector<DrawRecord>& PresentedDrawList(const Video& video) {
    return video.state ? video.state->presentedList : NoDraws;
}

bool ReadFramePixels(Video& video, std::vector<std::uint32_t>& pixels) {
    if (!ScreenOpen(video)) return false;
    VideoState& state = *video.state;
    FlushDraws(state);
    pixels.resize(static_cast<std::size_t>(state.width) * state.height);
    const int dx = state.frame == nullptr ? state.areaX : 0, dy = state.frame == nullptr ? state.areaY : 0;
    const SDL_Rect area{dx, dy, state.width, state.height};
    return SDL_RenderReadPixels(state.renderer, &area, PixelFormat, pixels.data(), state.width * 4) == 0;
}

bool ReadSpritePixels(Video& video, int id, std::vector<std::uint32_t>& pixels) {
    const SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) return false;
    return PictureOf(*video.state, *sprite, pixels);
}

const std::vector<std::uint32_t>& PresentedPixels(const Video& video) {
    return video.state ? video.state->presentedPixels : NoPixels;
}

}  // namespace platform
