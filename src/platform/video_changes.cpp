// What changed between two frames' draw lists: the screen rectangles that must be drawn again.
#include "platform/video_state.h"

namespace platform {

namespace {

// Beyond this many rectangles they are merged into their bounding box; beyond this share of the screen the
// whole frame is drawn (clipping many draws costs more than drawing them once).
constexpr std::size_t MaxChangedRects = 48;
constexpr std::int64_t WholeFramePercent = 50;

std::int64_t Area(const SDL_Rect& rect) {
    return std::int64_t{rect.w} * rect.h;
}

// Adds a draw's rectangle (cut to the screen), merging it into a rectangle it touches when their bounding
// box wastes little; the list stays short and the rectangles apart.
void AddRect(std::vector<SDL_Rect>& rects, const PendingDraw& draw, const SDL_Rect& screen) {
    const SDL_Rect drawn{draw.x, draw.y, draw.drawnWidth, draw.drawnHeight};
    SDL_Rect rect;
    if (!SDL_IntersectRect(&drawn, &screen, &rect)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SDL_Rect both;
            SDL_UnionRect(&rects[i], &rect, &both);
            SDL_Rect common;
            const std::int64_t shared = SDL_IntersectRect(&rects[i], &rect, &common) ? Area(common) : 0;
            if (Area(both) <= Area(rects[i]) + Area(rect) - shared + Area(rect) / 2 + 64 * 64) {
                rect = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(rect);
}

}  // namespace

// Each pixel shows what the draws that cover it left, in order. Draws alike at the start and at the end of
// both lists are the same draws; between them, lists of one length are compared draw by draw, others
// differ as wholes. A pixel that no differing draw (before or now) covers is therefore covered by the same
// draws in the same order in both frames, and keeps its value: only the differing draws' rectangles change.
bool ChangedRectangles(const std::vector<PendingDraw>& before, const std::vector<PendingDraw>& now, int width,
                       int height, std::vector<SDL_Rect>& rects) {
    rects.clear();
    const SDL_Rect screen{0, 0, width, height};
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t beforeEnd = before.size() - tail, nowEnd = now.size() - tail;
    if (beforeEnd - head == nowEnd - head) {
        for (std::size_t i = head; i < nowEnd; ++i) {
            if (before[i] == now[i]) continue;
            AddRect(rects, before[i], screen);
            AddRect(rects, now[i], screen);
        }
    } else {
        for (std::size_t i = head; i < beforeEnd; ++i) AddRect(rects, before[i], screen);
        for (std::size_t i = head; i < nowEnd; ++i) AddRect(rects, now[i], screen);
    }
    if (rects.size() > MaxChangedRects) {
        SDL_Rect box = rects.front();
        for (const SDL_Rect& rect : rects) SDL_UnionRect(&box, &rect, &box);
        rects.assign(1, box);
    }
    std::int64_t changed = 0;
    for (const SDL_Rect& rect : rects) changed += Area(rect);
    return changed * 100 <= Area(screen) * WholeFramePercent;
}

}  // namespace platform
