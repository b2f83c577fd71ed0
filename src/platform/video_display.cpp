// The display: the video subsystem, the window and its renderer, presenting and pacing frames, window events.
#include "platform/page.h"
#include "platform/video_state.h"

#include <SDL_opengl.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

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

// The kept frame has no alpha channel, as a window's back buffer has none; ARGB serves where a
// renderer cannot draw into that format.
constexpr Uint32 FrameFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};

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
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        return nullptr;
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

// Copies the kept frame to the window's back buffer where the drawing area sits (its top left, or the
// letterboxed area's place).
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
                // Unreported (full screen), the next frame is drawn and pushed whole: what another
                // window uncovered is gone from the window system's copy, and pushing only the changes
                // would leave it so.
                if (!report) state.frameOnScreenValid = false;
                take(WindowEvent::Repaint);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window's surface is made anew: the frame on screen is gone from it.
                state.frameOnScreenValid = false;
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
        // Without a window system SDL falls back to its offscreen driver, whose screen nobody sees: that
        // is no display unless it was asked for.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
            (asked == nullptr || SDL_strcasecmp(asked, "offscreen") != 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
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
    // A page's desktop is the page: its borderless display covers the page, not the screen.
    if (int width = 0, height = 0; PageAreaSize(width, height)) return Size{width, height};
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
            // In a page, a canvas the page's size (DesktopSize): the browser's own full screen is left
            // to the full-screen mode.
            flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                    (InBrowserPage ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
    state.pacing = FramePacing{};
    state.frame = MakeFrame(state.renderer, width, height);
    SDL_RendererInfo info{};
    state.keepsFrame = state.frame != nullptr || (SDL_GetRendererInfo(state.renderer, &info) == 0 &&
                                                  (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    state.opaqueFormat = PixelFormat;
    if (state.frame == nullptr && state.keepsFrame && !state.referenceDrawing) {
        // The software renderer draws into the window's surface: opaque pictures in its format are copied
        // row by row with memcpy instead of converted pixel by pixel.
        const SDL_Surface* surface = SDL_GetWindowSurface(state.window);
        if (surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888) {
            state.opaqueFormat = SDL_PIXELFORMAT_RGB888;
        }
    }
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
        state.band = nullptr;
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
    if (state.band != nullptr) SDL_DestroyTexture(state.band);
    state.band = nullptr;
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
    // A frame drawn exactly as the one on screen is neither drawn nor presented again; a repaint
    // presents all the same. Without rasterising nothing reaches the window.
    const bool unchanged =
        state.skipRasterising || (!state.issuedThisFrame && !state.pending.empty() &&
                                  state.frameOnScreenValid && state.pending == state.onScreen);
    // Where the window's surface still shows the last frame and nothing of this one was drawn yet, only
    // the rectangles whose draws changed are drawn again and pushed to the window.
    bool onlyChanges = false;
    if (state.skipRasterising) {
        state.pending.clear();
        repaint = false;
    } else if (unchanged) {
        state.pending.clear();
        ++state.framesSkipped;
    } else if (!state.referenceDrawing && state.frame == nullptr && state.keepsFrame && state.scaledViews &&
               !state.issuedThisFrame && state.frameOnScreenValid && !state.pending.empty() &&
               ChangedRectangles(state.onScreen, state.pending, state.width, state.height,
                                 state.changedRects)) {
        RedrawWithin(state, state.changedRects);
        ++state.framesRedrawnInPart;
        onlyChanges = !repaint;
    } else {
        FlushDraws(state);
    }
    if (state.recording && state.recordingPixels) ReadFramePixels(video, state.presentedPixels);
    if (onlyChanges) {
        SDL_RenderFlush(state.renderer);
        if (!state.changedRects.empty()) {
            // The rectangles are the drawing area's; the window's surface is pushed in its own pixels.
            for (SDL_Rect& rect : state.changedRects) {
                rect.x += state.areaX;
                rect.y += state.areaY;
            }
            SDL_UpdateWindowSurfaceRects(state.window, state.changedRects.data(),
                                         static_cast<int>(state.changedRects.size()));
        }
    } else if (!unchanged || repaint) {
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
    // In a browser page the page's animation frames hold the loop back (RunFrames): a sleep here would spin.
    if (state.frameCap && !InBrowserPage) {
        if (const std::int64_t deadline = PaceFrame(state.pacing, SteadyNanoseconds())) SleepUntil(deadline);
    }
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

int FramesRedrawnInPart(const Video& video) {
    return video.state ? video.state->framesRedrawnInPart : 0;
}

void SetFrameCap(Video& video, bool on) {
    if (!video.state) return;
    video.state->frameCap = on;
    video.state->pacing = FramePacing{};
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

}  // namespace platform
