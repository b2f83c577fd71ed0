// Sprites by number: loading, copying, frames and drawn sizes, scaled views, and the draws of a frame.
#include "platform/video_state.h"

#include <cstdlib>

namespace platform {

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

// Stores a sprite under its number; draws asked for before, of the sprite it replaces, are made first.
void StoreSprite(VideoState& state, int id, std::unique_ptr<SpriteRecord> sprite) {
    if (static_cast<std::size_t>(id) < state.sprites.size() && state.sprites[static_cast<std::size_t>(id)]) {
        FlushDrawsOf(state, state.sprites[static_cast<std::size_t>(id)].get());
    }
    Store<SpriteRecord>(state.sprites, id, std::move(sprite));
}

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide;
}

void ForceOpaque(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& p : pixels) p |= OpaqueAlpha;
}

bool AllOpaque(const std::vector<std::uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >= OpaqueAlpha; });
}

namespace {

// The format a texture of these pixels takes: opaque pixels in the display's opaque format, unless the
// sprite has been drawn faded (blending wants the alpha channel).
bool OpaqueTextureFor(const SpriteRecord& sprite, const std::vector<std::uint32_t>& pixels) {
    return !sprite.drawnFaded && (!sprite.alpha || AllOpaque(pixels));
}

SDL_Texture* MakeTexture(VideoState& state, SpriteRecord& sprite, const std::vector<std::uint32_t>& pixels) {
    sprite.opaqueTexture = OpaqueTextureFor(sprite, pixels);
    SDL_Texture* texture =
        SDL_CreateTexture(state.renderer, sprite.opaqueTexture ? state.opaqueFormat : PixelFormat,
                          SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    if (texture == nullptr) return nullptr;
    ++state.texturesMade;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(texture, nullptr, pixels.data(), sprite.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

// A sprite record around the given pixels, with its texture filled from them.
std::unique_ptr<SpriteRecord> MakeSprite(VideoState& state, int width, int height, bool alpha,
                                         const std::vector<std::uint32_t>& pixels) {
    if (state.renderer == nullptr || !ValidSize(width, height)) return nullptr;
    auto sprite = std::make_unique<SpriteRecord>();
    sprite->width = width;
    sprite->height = height;
    sprite->alpha = alpha;
    sprite->texture = MakeTexture(state, *sprite, pixels);
    if (sprite->texture == nullptr) return nullptr;
    sprite->shown = SDL_Rect{0, 0, width, height};
    sprite->drawnWidth = width;
    sprite->drawnHeight = height;
    sprite->viewBytes = &state.viewBytes;
    sprite->serial = ++state.serials;
    return sprite;
}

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
    sprite.texture = MakeTexture(state, sprite, pixels);
    return sprite.texture != nullptr;
}

namespace {

// Makes the texture again from the pixels, in the format they want now; its views go with the old one. The
// pixels are read back from the old texture when only it holds them, and not kept.
bool RemakeTexture(VideoState& state, SpriteRecord& sprite) {
    if (sprite.texture == nullptr) return true;
    std::vector<std::uint32_t> readBack;
    if (sprite.pixels.empty() && !PictureOf(state, sprite, readBack)) return false;
    sprite.DropViews();
    SDL_DestroyTexture(sprite.texture);
    sprite.texture = nullptr;
    return MakeTextureFrom(state, sprite, sprite.pixels.empty() ? readBack : sprite.pixels);
}

}  // namespace

bool EnsureTexture(VideoState& state, SpriteRecord& sprite) {
    if (sprite.texture != nullptr) return true;
    std::vector<std::uint32_t> pixels;
    if (!(sprite.pixels.empty() ? DecodeSource(sprite, pixels) : (pixels = sprite.pixels, true)))
        return false;
    return MakeTextureFrom(state, sprite, pixels);
}

void UploadIfChanged(VideoState& state, SpriteRecord& sprite) {
    if (!sprite.dirty) return;
    FlushDrawsOf(state, &sprite);  // draws asked for before show the old pixels
    sprite.source.reset();         // drawn into: its own pixels from now on
    // Pixels that became transparent (or all opaque) want a texture of the other format.
    if (sprite.texture != nullptr && sprite.opaqueTexture != OpaqueTextureFor(sprite, sprite.pixels)) {
        sprite.DropViews();
        SDL_DestroyTexture(sprite.texture);
        sprite.texture = nullptr;
    }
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

namespace {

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

// Whether a view of the sprite is made straight from its PNG bytes: on the software renderer, for a
// picture kept as its bytes without a texture, shown whole and scaled up (or kept) on both axes, once the
// way SDL rounds is known. The picture is decoded into the view's own pixels and stretched there, so
// neither its pixels nor a texture are held beside the view.
bool ViewFromBytes(VideoState& state, const SpriteRecord& sprite, const SDL_Rect& shown, int drawnWidth,
                   int drawnHeight) {
    if (state.referenceDrawing || state.frame != nullptr || !state.keepsFrame || sprite.texture != nullptr ||
        !sprite.source || shown.x != 0 || shown.y != 0 || shown.w != sprite.width ||
        shown.h != sprite.height || drawnWidth < sprite.width || drawnHeight < sprite.height) {
        return false;
    }
    if (state.stretchRounding == StretchRounding::Unknown) state.stretchRounding = FindStretchRounding();
    return state.stretchRounding != StretchRounding::Unmatched;
}

// Fills a streaming view with the picture of the sprite's PNG bytes stretched to the view's size.
bool FillViewFromBytes(VideoState& state, const SpriteRecord& sprite, ScaledView& view) {
    void* locked = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(view.texture, nullptr, &locked, &pitchBytes) != 0) return false;
    auto* pixels = static_cast<std::uint32_t*>(locked);
    const int pitch = pitchBytes / 4;
    const bool ok = DecodePngInto(sprite.source->data(), sprite.source->size(), sprite.width, sprite.height,
                                  pixels, pitch);
    if (ok) {
        if (!sprite.alpha) {
            for (int y = 0; y < sprite.height; ++y) {
                std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
                for (int x = 0; x < sprite.width; ++x) row[x] |= OpaqueAlpha;
            }
        }
        StretchInPlace(pixels, pitch, sprite.width, sprite.height, view.drawnWidth, view.drawnHeight,
                       state.stretchRounding);
    }
    SDL_UnlockTexture(view.texture);
    return ok;
}

}  // namespace

// The sprite's shown rectangle scaled to its drawn size: the view made before (scaled again into the same
// texture when the pixels changed since), or one made now. Null when the renderer cannot make one; the
// sprite is then drawn stretched.
const ScaledView* ViewOf(VideoState& state, SpriteRecord& sprite, const SDL_Rect& shown, int drawnWidth,
                         int drawnHeight) {
    for (auto it = sprite.views.begin(); it != sprite.views.end(); ++it) {
        ScaledView& view = **it;
        if (view.drawnWidth == drawnWidth && view.drawnHeight == drawnHeight &&
            SDL_RectEquals(&view.shown, &shown)) {
            if (view.stale && !view.target) {
                // Made from the bytes, it cannot be drawn into: made again below.
                state.viewBytes -= view.Bytes();
                sprite.views.erase(it);
                break;
            }
            if (view.stale && !ScaleIntoView(state, sprite, view)) return nullptr;
            view.lastDrawn = state.presentCount;
            return &view;
        }
    }
    if (state.frame == nullptr && !SDL_RenderTargetSupported(state.renderer)) return nullptr;
    auto view = std::make_unique<ScaledView>();
    view->shown = shown;
    view->drawnWidth = drawnWidth;
    view->drawnHeight = drawnHeight;
    view->lastDrawn = state.presentCount;
    const std::int64_t budget = ViewBudgetQuarterScreens * state.width * state.height;
    const bool fromBytes = ViewFromBytes(state, sprite, shown, drawnWidth, drawnHeight);
    while (state.viewBytes + view->Bytes() > budget && EvictOldestView(state)) {
    }
    if (sprite.views.size() >= MaxViewsPerSprite) sprite.DropViews();
    if (fromBytes) {
        view->texture =
            SDL_CreateTexture(state.renderer, sprite.opaqueTexture ? state.opaqueFormat : PixelFormat,
                              SDL_TEXTUREACCESS_STREAMING, view->drawnWidth, view->drawnHeight);
        if (view->texture != nullptr) {
            ++state.texturesMade;
            SDL_SetTextureScaleMode(view->texture, SDL_ScaleModeNearest);
            view->target = false;
            if (FillViewFromBytes(state, sprite, *view)) {
                state.viewBytes += view->Bytes();
                sprite.views.push_back(std::move(view));
                return sprite.views.back().get();
            }
            SDL_DestroyTexture(view->texture);
            view->texture = nullptr;
            view->target = true;
        }
    }
    if (!EnsureTexture(state, sprite)) return nullptr;
    view->texture = SDL_CreateTexture(state.renderer, sprite.opaqueTexture ? state.opaqueFormat : PixelFormat,
                                      SDL_TEXTUREACCESS_TARGET, view->drawnWidth, view->drawnHeight);
    if (view->texture == nullptr) return nullptr;
    ++state.texturesMade;
    SDL_SetTextureScaleMode(view->texture, SDL_ScaleModeNearest);
    if (!ScaleIntoView(state, sprite, *view)) return nullptr;
    state.viewBytes += view->Bytes();
    sprite.views.push_back(std::move(view));
    return sprite.views.back().get();
}

namespace {

// Whether the draw is stretched in bands rather than from a view: a faded stretch that covers the whole
// screen (the pause's shade), on the software renderer (which draws into the window's surface, where SDL's
// own stretch makes the views), once the way SDL rounds is known. Blending every pixel costs more than
// stretching it again; an opaque picture is copied from its view, several times faster than stretching
// it, so it keeps the view. A reference drawing keeps the view too.
bool StretchedInBands(VideoState& state, const PendingDraw& draw) {
    if (draw.intensity == 255 || state.referenceDrawing || state.frame != nullptr || !state.keepsFrame ||
        std::int64_t{draw.drawnWidth} * draw.drawnHeight < std::int64_t{state.width} * state.height) {
        return false;
    }
    if (state.stretchRounding == StretchRounding::Unknown) state.stretchRounding = FindStretchRounding();
    return state.stretchRounding != StretchRounding::Unmatched;
}

// Draws the sprite's shown rectangle stretched to the draw's size, within `clip` (or the screen), a band
// of rows at a time: each band is stretched into a small streaming texture and drawn 1:1 with the draw's
// blending, as the same rows of a view would be. False when it cannot be drawn so.
bool DrawInBands(VideoState& state, SpriteRecord& sprite, const PendingDraw& draw, bool copy,
                 const SDL_Rect* clip) {
    if (sprite.stretchPixels.empty() || sprite.stretchSerial != sprite.serial) {
        if (!PictureOf(state, sprite, sprite.stretchPixels)) return false;
        sprite.stretchSerial = sprite.serial;
    }
    const SDL_Rect target{draw.x, draw.y, draw.drawnWidth, draw.drawnHeight};
    SDL_Rect region{0, 0, state.width, state.height};
    if (!SDL_IntersectRect(&region, &target, &region)) return true;
    if (clip != nullptr && !SDL_IntersectRect(&region, clip, &region)) return true;
    const Uint32 format = sprite.opaqueTexture ? state.opaqueFormat : PixelFormat;
    if (state.band != nullptr && state.bandFormat != format) {
        SDL_DestroyTexture(state.band);
        state.band = nullptr;
    }
    if (state.band == nullptr) {
        state.band = SDL_CreateTexture(state.renderer, format, SDL_TEXTUREACCESS_STREAMING, state.width,
                                       StretchBandRows);
        if (state.band == nullptr) return false;
        state.bandFormat = format;
    }
    SDL_SetTextureBlendMode(state.band, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(state.band, static_cast<Uint8>(draw.intensity));
    SDL_RenderSetClipRect(state.renderer, clip);
    const StretchSource source{
        sprite.stretchPixels.data() + static_cast<std::ptrdiff_t>(draw.shownY) * sprite.width + draw.shownX,
        draw.shownWidth,
        draw.shownHeight,
        sprite.width,
        draw.drawnWidth,
        draw.drawnHeight};
    for (int y = region.y; y < region.y + region.h; y += StretchBandRows) {
        const SDL_Rect rows{0, 0, region.w, std::min(StretchBandRows, region.y + region.h - y)};
        void* pixels = nullptr;
        int pitch = 0;
        // Locking waits for the draws of the band before to be done: they read the same texture.
        if (SDL_LockTexture(state.band, &rows, &pixels, &pitch) != 0) return false;
        StretchRows(source, state.stretchRounding, SDL_Rect{region.x - draw.x, y - draw.y, rows.w, rows.h},
                    static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(state.band);
        const SDL_Rect placed{region.x, y, rows.w, rows.h};
        SDL_RenderCopy(state.renderer, state.band, &rows, &placed);
        ++state.bandsDrawn;
    }
    return true;
}

// Hands one collected draw to the renderer; with `clip`, only its part within that rectangle.
void Issue(VideoState& state, const PendingDraw& draw, const SDL_Rect* clip = nullptr) {
    if (draw.sprite < 0 || static_cast<std::size_t>(draw.sprite) >= state.sprites.size()) return;
    SpriteRecord* sprite = state.sprites[static_cast<std::size_t>(draw.sprite)].get();
    if (sprite == nullptr) return;
    // Opaque pixels at full strength are copied whatever the mode (blending them would give the same
    // pixels); faded, they blend, from a texture with alpha.
    if (sprite->opaqueTexture && draw.intensity < 255) {
        sprite->drawnFaded = true;
        if (!RemakeTexture(state, *sprite)) return;
    }
    const bool copy = draw.mode == DrawMode::Opaque || (sprite->opaqueTexture && draw.intensity == 255);
    SDL_Texture* texture = nullptr;
    const SDL_Rect shown{draw.shownX, draw.shownY, draw.shownWidth, draw.shownHeight};
    const SDL_Rect* source = &shown;
    if (state.scaledViews && (shown.w != draw.drawnWidth || shown.h != draw.drawnHeight)) {
        if (StretchedInBands(state, draw) && DrawInBands(state, *sprite, draw, copy, clip)) return;
        if (const ScaledView* view = ViewOf(state, *sprite, shown, draw.drawnWidth, draw.drawnHeight)) {
            texture = view->texture;
            source = nullptr;
        }
    }
    if (texture == nullptr) {
        if (!EnsureTexture(state, *sprite)) return;
        texture = sprite->texture;
    }
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(draw.intensity));
    const SDL_Rect target{draw.x, draw.y, draw.drawnWidth, draw.drawnHeight};
    // Set here, after any view was made: making one switches the render target, which drops the clip.
    if (clip != nullptr) SDL_RenderSetClipRect(state.renderer, clip);
    SDL_RenderCopy(state.renderer, texture, source, &target);
}

}  // namespace

void UseDrawingArea(VideoState& state) {
    if (state.frame == nullptr && (state.areaX != 0 || state.areaY != 0)) {
        // Drawn straight into a letterboxed window: into the area (SDL resets the viewport on resizes).
        const SDL_Rect area{state.areaX, state.areaY, state.width, state.height};
        SDL_RenderSetViewport(state.renderer, &area);
    }
}

void FlushDraws(VideoState& state) {
    if (state.pending.empty()) return;
    if (!state.issuedThisFrame) state.onScreen.clear();
    state.issuedThisFrame = true;
    UseDrawingArea(state);
    state.frameOnScreenValid = false;
    for (const PendingDraw& draw : state.pending) Issue(state, draw);
    state.onScreen.insert(state.onScreen.end(), state.pending.begin(), state.pending.end());
    state.pending.clear();
}

void FlushDrawsOf(VideoState& state, const SpriteRecord* sprite) {
    for (const PendingDraw& draw : state.pending) {
        if (static_cast<std::size_t>(draw.sprite) < state.sprites.size() &&
            state.sprites[static_cast<std::size_t>(draw.sprite)].get() == sprite) {
            FlushDraws(state);
            return;
        }
    }
}

void RedrawWithin(VideoState& state, const std::vector<SDL_Rect>& rects) {
    UseDrawingArea(state);  // the clip rectangles are the area's, as the viewport makes them
    for (const SDL_Rect& rect : rects) {
        for (const PendingDraw& draw : state.pending) {
            const SDL_Rect drawn{draw.x, draw.y, draw.drawnWidth, draw.drawnHeight};
            if (!SDL_HasIntersection(&drawn, &rect)) continue;
            Issue(state, draw, &rect);
        }
    }
    SDL_RenderSetClipRect(state.renderer, nullptr);
    state.onScreen.swap(state.pending);
    state.pending.clear();
    state.issuedThisFrame = true;
    state.frameOnScreenValid = false;
}

namespace {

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

}  // namespace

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
        // The format its texture will take, known now for views made from the bytes without one.
        sprite->opaqueTexture = OpaqueTextureFor(*sprite, picture.pixels);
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
    FlushDrawsOf(*video.state, sprite);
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
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) return;
    FlushDrawsOf(*video.state, sprite);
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

}  // namespace platform
