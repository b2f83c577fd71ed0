// Frame capture and what a frame drew: grabs, BMP files, recorded draw lists and read-back pixels.
#include "platform/video_state.h"

#include "platform/system.h"

namespace platform {

namespace {

// What the read-back functions give for a moved-from video record.
const std::vector<DrawRecord> NoDraws;
// They live as long as the program because the functions below return references; a local empty
// list would dangle.
const std::vector<std::uint32_t> NoPixels;

}  // namespace

// Works from the drawing area's pixels to a new sprite under `id`. StoreSprite comes last, so a
// failed step returns before anything is stored there.
bool GrabFrame(Video& video, int id, Rect rect) {
    if (!ScreenOpen(video) || !ValidId(id)) return false;
    VideoState& state = *video.state;
    // Draws are queued until a flush or a present; without this the picture would lack those
    // issued since.
    FlushDraws(state);
    const int x0 = std::clamp(rect.x, 0, state.width), y0 = std::clamp(rect.y, 0, state.height);
    // Summed in 64 bits, since x + width can overflow an int. On a 640 wide area, x = 600 with
    // width 100 gives 600 to 640, so the sprite is 40 wide, not 100.
    const int x1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.x} + rect.width, 0, state.width));
    const int y1 =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.y} + rect.height, 0, state.height));
    // Catches a rectangle wholly off the area as well as a zero or negative size.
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
    // Moved only now, because MakeSprite reads the pixels above.
    sprite->pixels = std::move(pixels);
    StoreSprite(state, id, std::move(sprite));
    return true;
}

bool SaveSpriteBmp(Video& video, int id, const std::string& path) {
    SpriteRecord* sprite = FindSprite(video, id);
    std::vector<std::uint32_t> pixels;
    if (sprite == nullptr || path.empty() || !PictureOf(*video.state, *sprite, pixels)) return false;
    // The surface borrows `pixels` rather than copying them, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), sprite->width, sprite->height,
                                                              32, sprite->width * 4, PixelFormat);
    if (surface == nullptr) return false;
    // Without alpha the file gets 24 bits a pixel. With alpha, `file` is `surface` itself, which
    // is why the release below compares the two before freeing.
    SDL_Surface* file = sprite->alpha ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0);
    // Encoded in memory first (a 32-bit picture and its headers fit), then written as one file that
    // replaces nothing until it is whole: a full disk leaves no partial picture behind.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sprite->width) * sprite->height * 4 + 1024);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    bool ok = false;
    if (file != nullptr && memory != nullptr) {
        ok = SDL_SaveBMP_RW(file, memory, 1) == 0;  // closes the stream
    } else if (memory != nullptr) {
        SDL_RWclose(memory);
    }
    if (file != nullptr && file != surface) SDL_FreeSurface(file);
    SDL_FreeSurface(surface);
    // The bitmap's header holds its length.
    const std::size_t length = ok ? (std::size_t{bytes[2]} | std::size_t{bytes[3]} << 8 |
                                     std::size_t{bytes[4]} << 16 | std::size_t{bytes[5]} << 24)
                                  : 0;
    // The length is stored low byte first: 54, 16, 0, 0 give 54 + 16 * 256 = 4150. It must exceed
    // the 14-byte file header and stay within the buffer, which is usually larger than the picture
    // written.
    return ok && length > 14 && length <= bytes.size() && ReplaceFile(path, bytes.data(), length);
}

// ---- Test seams ----

void UseReferenceDrawing(Video& video, bool on) {
    // OpenScreen also reads this when it picks the opaque format, so a change on an open screen
    // leaves that format as it was.
    if (video.state) video.state->referenceDrawing = on;
}

void UseScaledViews(Video& video, bool on) {
    // While off, Present does not redraw only the changed rectangles.
    if (video.state) video.state->scaledViews = on;
}

int TexturesMade(const Video& video) {
    return video.state ? video.state->texturesMade : 0;
}

int StretchBandsDrawn(const Video& video) {
    return video.state ? video.state->bandsDrawn : 0;
}

void RecordFrames(Video& video, bool on, bool withPixels) {
    if (!video.state) return;
    video.state->recording = on;
    // Pixels are never recorded without the lists, whatever `withPixels` says.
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
    // The swap empties the kept list, so each call gives only the numbers added since the last.
    numbers.swap(video.state->emptyDraws);
    return numbers;
}

// Refers to the live list: Present swaps it away and clears it, so copy what must outlast the
// frame.
const std::vector<DrawRecord>& FrameDrawList(const Video& video) {
    return video.state ? video.state->drawList : NoDraws;
}

const std::vector<DrawRecord>& PresentedDrawList(const Video& video) {
    return video.state ? video.state->presentedList : NoDraws;
}

// Present calls this before it copies the kept frame to the window, while that frame is still the
// render target. `pixels` is resized before the read, so its size alone does not show success.
bool ReadFramePixels(Video& video, std::vector<std::uint32_t>& pixels) {
    if (!ScreenOpen(video)) return false;
    VideoState& state = *video.state;
    FlushDraws(state);
    pixels.resize(static_cast<std::size_t>(state.width) * state.height);
    // A 640 x 480 area centred in an 800 x 600 window is read from 80, 60; a kept frame is read
    // from 0, 0.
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
