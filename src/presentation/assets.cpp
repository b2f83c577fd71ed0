// Loading the sounds, the pictures and the fonts, each entry through its own buffer freed right after.
#include "presentation/assets.h"

#include <functional>
#include <future>
#include <memory>
#include <new>
#include <system_error>

#include "archive/data_pack.h"
#include "platform/png_codec.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "presentation/catalogue.h"
#include "presentation/ordered_jobs.h"

namespace presentation {

namespace {

// An uninitialised buffer; null when the memory cannot be had.
std::unique_ptr<std::uint8_t[]> AllocateBuffer(std::int32_t size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
}

platform::Size ShownSize(const platform::Video& video, SpriteId sprite) {
    return {platform::SpriteWidth(video, sprite), platform::SpriteHeight(video, sprite)};
}

// What loading the pictures touches, and where a failure's name goes.
struct Loading {
    platform::Video& video;
    Display& display;
    diagnostics::RunLog& runLog;
    std::string& failedEntry;
    // The title's resize, started once every picture is loaded: the studio splash comes first, and the
    // pictures' decoding wants the cores meanwhile.
    std::function<platform::Picture()>& titleResize;
};

void ZoomByRule(platform::Video& video, const LayoutMetrics& layout, SpriteId sprite, SizeRule rule) {
    const platform::Size shown = ShownSize(video, sprite);
    const Size drawn = DrawnSize(rule, layout, {shown.width, shown.height});
    platform::ZoomSprite(video, sprite, drawn.width, drawn.height);
}

// A failed load: the pack is closed and the name kept for the asset exit.
bool Fail(std::string& failedEntry, archive::DataPack& pack, std::string_view name) {
    archive::CloseDataPack(pack);
    failedEntry = std::string(name);
    return false;
}

// Whether a screen picture is made at the display's width after the pictures load: the title, which the
// first screen does not draw. Its decoding still checks it while the pictures load.
bool ResizedLater(const ScreenPicture& picture) {
    return picture.sprite == TitleSprite;
}

bool WithinPictureCaps(Size size) {
    return size.width > 0 && size.height > 0 && size.width <= platform::MaxPictureSide &&
           size.height <= platform::MaxPictureSide &&
           static_cast<long long>(size.width) * size.height <= platform::MaxPicturePixels;
}

// The rectangle (0, 0, from.width x from.height) of a picture, resized smoothly to `to`.
platform::Picture FirstFrameAt(const platform::Picture& picture, Size from, Size to) {
    if (from.width <= 0 || from.height <= 0 || from.width > picture.width || from.height > picture.height) {
        return {};
    }
    platform::Picture frame{from.width, from.height, {}};
    frame.pixels.reserve(static_cast<std::size_t>(from.width) * from.height);
    for (std::int32_t row = 0; row < from.height; ++row) {
        const auto begin = picture.pixels.begin() + static_cast<std::ptrdiff_t>(row) * picture.width;
        frame.pixels.insert(frame.pixels.end(), begin, begin + from.width);
    }
    return platform::ResizePicture(frame, to.width, to.height);
}

// Unpacks an entry into a buffer of its catalogue capacity and returns the work that decodes it. With a
// screen width the picture is resized smoothly to that width (a screen picture) before it is prepared;
// with `resizeLater` it is kept as decoded instead, and only its size at that width is prepared.
// With a frame size (a plane sheet) its first frame is also resized to `frameDrawn`, for the plane's badge.
auto ReadForDecoding(archive::DataPack& pack, std::string_view entry, std::int32_t capacity, unsigned options,
                     std::int32_t screenWidth, Size frame = {}, Size frameDrawn = {},
                     bool resizeLater = false) {
    auto buffer = std::shared_ptr<std::uint8_t[]>(AllocateBuffer(capacity).release());
    const std::uint64_t size =
        buffer ? archive::ReadEntry(pack, entry, buffer.get(), static_cast<std::uint64_t>(capacity)) : 0;
    return [buffer, size, options, screenWidth, frame, frameDrawn, resizeLater] {
        DecodedPicture decoded;
        decoded.allocated = buffer != nullptr;
        decoded.read = size != 0;
        decoded.png = buffer;
        decoded.pngSize = size;
        platform::Picture picture;
        if (!decoded.read || !platform::DecodePng(buffer.get(), static_cast<std::size_t>(size), picture))
            return decoded;
        if (screenWidth > 0) {
            const Size made = ScreenPictureSize({picture.width, picture.height}, screenWidth);
            if (resizeLater && (made.width != picture.width || made.height != picture.height)) {
                if (!WithinPictureCaps(made)) return decoded;
                decoded.native = std::move(picture);
                decoded.prepared.picture = platform::Picture{made.width, made.height, {}};
                decoded.prepared.alpha = (options & platform::SpriteAlpha) != 0;
                decoded.prepared.ready = true;
                return decoded;
            }
            if (made.width != picture.width || made.height != picture.height) {
                picture = platform::ResizePicture(picture, made.width, made.height);
            }
        }
        platform::PreparePicture(std::move(picture), options, decoded.prepared);
        if (frame.width > 0 && decoded.prepared.ready) {
            decoded.firstFrame = FirstFrameAt(decoded.prepared.picture, frame, frameDrawn);
            if (!decoded.prepared.alpha) {
                for (std::uint32_t& pixel : decoded.firstFrame.pixels) pixel |= 0xFF000000u;
            }
        }
        return decoded;
    };
}

bool FinishScreenPicture(const Loading& load, archive::DataPack& pack, const ScreenPicture& picture,
                         DecodedPicture& decoded) {
    platform::Video& video = load.video;
    if (!decoded.allocated) return Fail(load.failedEntry, pack, picture.memoryErrorName);
    diagnostics::WriteLogLine(load.runLog, ScreenPictureLogLine);
    if (!decoded.read) return Fail(load.failedEntry, pack, picture.entry);
    // Only the splash screens draw it: its PNG bytes stay with it, so its pixels can go after them.
    const bool resizedLater = !decoded.native.pixels.empty();
    if (decoded.prepared.ready) {
        platform::KeepPictureSource(decoded.prepared, decoded.png.get(),
                                    static_cast<std::size_t>(decoded.pngSize));
        // Left to resize, the sprite has no texture until its pixels are handed over (HandOverTitle);
        // drawn before that, it is made from its bytes.
        decoded.prepared.textureUntilReleased = !resizedLater;
    }
    decoded.png.reset();
    if (!platform::LoadPreparedSprite(video, picture.sprite, decoded.prepared)) {
        return Fail(load.failedEntry, pack, picture.imageErrorName);
    }
    diagnostics::LogEntry(load.runLog, LoadAssetLabel(picture.logName), "OK");
    if (resizedLater) {
        const platform::Size made = ShownSize(video, picture.sprite);
        load.titleResize = [native = std::move(decoded.native), made] {
            platform::PreparedSprite prepared;
            platform::PreparePicture(platform::ResizePicture(native, made.width, made.height), 0, prepared);
            return std::move(prepared.picture);
        };
    }
    return true;
}

// A picture whose buffer cannot be had, or that does not decode, is fatal like one that cannot be read:
// every later screen expects each catalogued sprite to exist at its drawn size.
bool FinishPicture(const Loading& load, archive::DataPack& pack, const PictureEntry& picture,
                   DecodedPicture& decoded) {
    platform::Video& video = load.video;
    // A picture only ever drawn at another size than its own, that nothing copies, keeps its PNG bytes
    // instead of a texture of its own pixels: the frames draw its scaled views.
    if (decoded.prepared.ready && CopiesOf(picture.sprite).empty() && picture.sprite != ShadeCopy.source) {
        const platform::Picture& image = decoded.prepared.picture;
        const Size own = picture.plane != 0 ? PlaneFrameSize(picture.plane) : Size{image.width, image.height};
        const Size drawn = DrawnSize(picture.size, load.display.layout, own);
        if (drawn.width != own.width || drawn.height != own.height) {
            platform::KeepPictureSource(decoded.prepared, decoded.png.get(),
                                        static_cast<std::size_t>(decoded.pngSize));
        }
    }
    decoded.png.reset();
    if (!decoded.allocated || !decoded.read || !platform::LoadPreparedSprite(video, picture.sprite, decoded.prepared)) {
        return Fail(load.failedEntry, pack, picture.entry);
    }
    diagnostics::LogEntry(load.runLog, LoadAssetLabel(picture.entry), "OK");
    if (picture.plane != 0) {
        const Size frame = PlaneFrameSize(picture.plane);
        platform::ClipSprite(video, picture.sprite, {0, 0, frame.width, frame.height});
    }
    ZoomByRule(video, load.display.layout, picture.sprite, picture.size);
    if (picture.plane != 0 && !decoded.firstFrame.pixels.empty()) {
        const bool right = PlaneSprite(picture.plane, true) == picture.sprite;
        load.display.planeFirstFrames[PlaneFrameIndex(picture.plane, right)] = std::move(decoded.firstFrame);
    }
    for (const SpriteCopy& copy : CopiesOf(picture.sprite)) {
        platform::CopySprite(video, copy.target, copy.source, copy.alpha);
        ZoomByRule(video, load.display.layout, copy.target, copy.size);
    }
    return true;
}

unsigned SpriteOptions(const PictureEntry& picture) {
    return (picture.alpha ? platform::SpriteAlpha : 0u) | (picture.mask ? platform::SpriteMask : 0u);
}

// Waits for the title being resized, if any, and returns its pixels (empty when it failed).
platform::Picture WaitForTitle(Display& display) {
    if (!display.titlePicture.valid()) return {};
    try {
        return display.titlePicture.get();
    } catch (...) {
        return {};  // no memory for it: the sprite is made from its bytes when drawn
    }
}

}  // namespace

void HandOverTitle(platform::Video& video, Display& display) {
    if (!display.titlePicture.valid()) return;
    const platform::Picture picture = WaitForTitle(display);
    platform::GiveSpritePixels(video, TitleSprite, picture);
}

bool LoadSounds(platform::Audio& audio, const std::string& programFolder, diagnostics::RunLog& runLog,
                std::string& failedEntry) {
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, programFolder + std::string(DataPackFileName))) {
        failedEntry = std::string(SoundPackErrorName);
        return false;
    }
    // Each sound is unpacked here, decoded on a worker, and handed to the mixer here in catalogue order.
    // The music is kept as its Ogg bytes and decoded as it plays; its check, decoding it once without
    // keeping samples, runs on while the display opens (ConfirmStreamedSounds).
    struct Decoded {
        bool read = false;
        bool decoded = false;
        platform::Pcm pcm;
        std::shared_ptr<std::uint8_t[]> ogg;
        std::uint64_t size = 0;
    };
    const std::span<const SoundEntry> sounds = SoundCatalogue();
    auto streamed = [](SoundId sound) { return sound == MenuMusic || sound == RoundMusic; };
    auto start = [&](std::size_t i) {
        auto buffer = std::shared_ptr<std::uint8_t[]>(AllocateBuffer(ExtractionBufferSize).release());
        const std::uint64_t size =
            buffer ? archive::ReadEntry(pack, sounds[i].entry, buffer.get(), ExtractionBufferSize) : 0;
        return [buffer, size, music = streamed(sounds[i].sound)] {
            Decoded decoded;
            decoded.read = size != 0;
            if (!decoded.read) return decoded;
            if (music) {
                decoded.decoded = true;
                decoded.ogg = buffer;
                decoded.size = size;
            } else {
                decoded.decoded = platform::DecodeOggVorbis(buffer.get(), size, decoded.pcm);
            }
            return decoded;
        };
    };
    auto finish = [&](std::size_t i, Decoded decoded) {
        const bool loaded = decoded.decoded &&
                            (decoded.ogg ? platform::LoadStreamedSound(audio, sounds[i].sound,
                                                                       decoded.ogg.get(), decoded.size)
                                         : platform::LoadSoundFromPcm(audio, sounds[i].sound, decoded.pcm));
        if (!loaded) return Fail(failedEntry, pack, sounds[i].entry);
        diagnostics::LogEntry(runLog, LoadAssetLabel(sounds[i].entry), "OK");
        return true;
    };
    if (!RunOrderedJobs<Decoded>(sounds.size(), DecodeLookahead(), start, finish)) return false;
    archive::CloseDataPack(pack);
    return true;
}

bool ConfirmStreamedSounds(platform::Audio& audio, std::string& failedEntry) {
    for (const SoundEntry& sound : SoundCatalogue()) {
        if (!platform::StreamedSoundDecodes(audio, sound.sound)) {
            failedEntry = std::string(sound.entry);
            return false;
        }
    }
    return true;
}

bool LoadDisplayAssets(platform::Video& video, Display& display, const std::string& programFolder,
                       diagnostics::RunLog& runLog, std::string& failedEntry) {
    // A title still being resized for the display closed before belongs to no sprite now.
    WaitForTitle(display);
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, programFolder + std::string(DataPackFileName))) {
        failedEntry.clear();
        return false;
    }
    std::function<platform::Picture()> titleResize;
    const Loading load{video, display, runLog, failedEntry, titleResize};
    // The two screen pictures, then the catalogue, in load order: unpacked here, decoded on workers,
    // made into sprites here in the same order, so sprites and log lines come as if loaded one by one.
    const std::span<const ScreenPicture> screens = ScreenPictures();
    const std::span<const PictureEntry> pictures = PictureCatalogue();
    // Screen pictures started ahead for this width are waited for on a worker like any other job.
    std::vector<std::future<DecodedPicture>> ahead = std::move(display.screenPicturesAhead);
    display.screenPicturesAhead.clear();
    if (display.screenPicturesWidth != display.screenWidth) ahead.clear();
    auto start = [&](std::size_t i) -> std::function<DecodedPicture()> {
        if (i < ahead.size() && ahead[i].valid()) {
            return [decoding = std::make_shared<std::future<DecodedPicture>>(std::move(ahead[i]))] {
                return decoding->get();
            };
        }
        if (i < screens.size()) {
            return ReadForDecoding(pack, screens[i].entry, ScreenPictureBufferSize, 0, display.screenWidth,
                                   {}, {}, ResizedLater(screens[i]));
        }
        const PictureEntry& picture = pictures[i - screens.size()];
        if (picture.plane != 0) {
            const Size frame = PlaneFrameSize(picture.plane);
            return ReadForDecoding(pack, picture.entry, picture.bufferSize, SpriteOptions(picture), 0, frame,
                                   DrawnSize(picture.size, display.layout, frame));
        }
        return ReadForDecoding(pack, picture.entry, picture.bufferSize, SpriteOptions(picture), 0);
    };
    auto finish = [&](std::size_t i, DecodedPicture decoded) {
        if (i < screens.size()) return FinishScreenPicture(load, pack, screens[i], decoded);
        return FinishPicture(load, pack, pictures[i - screens.size()], decoded);
    };
    if (!RunOrderedJobs<DecodedPicture>(screens.size() + pictures.size(), DecodeLookahead(), start, finish)) {
        return false;
    }
    // The effect pictures after the rest, so every earlier sprite and log line keeps its place.
    const std::span<const PictureEntry> effects = EffectPictureCatalogue();
    auto startEffect = [&](std::size_t i) {
        return ReadForDecoding(pack, effects[i].entry, effects[i].bufferSize, SpriteOptions(effects[i]), 0);
    };
    auto finishEffect = [&](std::size_t i, DecodedPicture decoded) {
        return FinishPicture(load, pack, effects[i], decoded);
    };
    if (!RunOrderedJobs<DecodedPicture>(effects.size(), DecodeLookahead(), startEffect, finishEffect)) {
        return false;
    }
    archive::CloseDataPack(pack);
    if (titleResize) {
        try {
            display.titlePicture = std::async(platform::BackgroundLaunch, std::move(titleResize));
        } catch (const std::system_error&) {
            // No thread to be had: the sprite is made from its bytes when first drawn.
        }
    }
    platform::CopySprite(video, ShadeCopy.target, ShadeCopy.source, ShadeCopy.alpha);
    ZoomByRule(video, display.layout, ShadeCopy.target, ShadeCopy.size);
    platform::ReturnFreeMemory();
    return true;
}

void StartScreenPictures(Display& display, const std::string& programFolder) {
    display.screenPicturesAhead.clear();
    display.screenPicturesWidth = display.screenWidth;
    archive::DataPack pack;
    if (display.screenWidth <= 0 ||
        !archive::OpenDataPack(pack, programFolder + std::string(DataPackFileName))) {
        return;  // the loading reads them itself, and reports what fails
    }
    for (const ScreenPicture& picture : ScreenPictures()) {
        auto work = ReadForDecoding(pack, picture.entry, ScreenPictureBufferSize, 0, display.screenWidth, {},
                                    {}, ResizedLater(picture));
        try {
            display.screenPicturesAhead.push_back(std::async(platform::BackgroundLaunch, std::move(work)));
        } catch (const std::system_error&) {
            display.screenPicturesAhead.push_back(std::async(std::launch::deferred, std::move(work)));
        }
    }
    archive::CloseDataPack(pack);
}

void KeepScreenPicturesFor(platform::Video& video, Display& display, bool studioSplash, bool titleSplash) {
    // Each splash keeps only its own picture's texture: the studio logo's goes before the title's pixels are
    // handed over, so two screens' pictures are not held at once.
    for (const ScreenPicture& picture : ScreenPictures()) {
        if (!ResizedLater(picture)) platform::KeepSpriteTexture(video, picture.sprite, studioSplash);
    }
    if (!studioSplash) HandOverTitle(video, display);
    for (const ScreenPicture& picture : ScreenPictures()) {
        // The studio splash does not draw the title: its pixels are still being made.
        if (display.titlePicture.valid() || !ResizedLater(picture)) continue;
        platform::KeepSpriteTexture(video, picture.sprite, titleSplash);
    }
}

void LoadFonts(platform::Video& video, const LayoutMetrics& layout,
               const std::vector<std::uint8_t>& fontBytes) {
    const double scaleY = platform::DesktopScaleY(video);
    for (const FontEntry& font : FontCatalogue()) {
        platform::LoadFont(video, font.font, fontBytes.data(), fontBytes.size(),
                           FontPointSize(font, layout, scaleY));
    }
}

}  // namespace presentation
