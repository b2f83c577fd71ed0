// The place the program runs in: a process of its own, or a browser page (the frame loop's driver, whether
// the program can end, and the page's storage of the user's files).
#pragma once

#include <functional>
#include <string>

namespace platform {

#if defined(__EMSCRIPTEN__)
inline constexpr bool InBrowserPage = true;
#else
inline constexpr bool InBrowserPage = false;
#endif

// False in a browser page, which cannot close itself: there the quit goes back to the title instead of
// ending. The browser build's programs run under node (its tests) end as any process does.
bool ProgramCanEnd();

// Calls `frame` once per displayed frame until it returns false. In a process of its own this is a plain
// loop (each frame's present waits for its turn) that returns when the frame does. In a browser page the
// page's animation frames call it, at most 60 a second, and this returns at once: the page goes on
// running after main has returned.
void RunFrames(std::function<bool()> frame);

// The size of the page's area in CSS pixels, which the browser build takes for its desktop; false outside a
// page.
bool PageAreaSize(int& width, int& height);

// Leaves a named number where the page's scripts can read it (Module.shown[name]): what screen the program
// shows, for the page's tests. Nothing outside a page.
void TellPage(const char* name, int value);

// Has the page call `hiding` each time it is hidden (another tab, the browser minimised) and when it is
// unloaded (the tab closed, a reload): the last moments its program is sure to run, since a page can be
// closed without any quit. Nothing outside a page.
void WhenPageHides(std::function<void()> hiding);

// Makes the file just written at `path` last beyond the page: the browser keeps the user's folder in its own
// storage, which gets this file at once (the page may be closing) and the rest of the folder's changes in
// the background. Nothing where files go straight to the disk.
void KeepWrittenFile(const std::string& path);

}  // namespace platform
