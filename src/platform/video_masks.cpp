// Collision masks of sprites as drawn, and the pixel-exact overlap test.
#include "platform/video_state.h"

namespace platform {

// Keeps collision masks matched to how each sprite is drawn, and answers overlap and single-pixel
// queries from them. Masks are built lazily into a per-sprite list, with a pointer to the one in
// use now. Whatever changes the shown rectangle or drawn size must clear that pointer here, since
// queries trust it unchecked; the built masks stay listed for reuse.
void ForgetMasks(SpriteRecord& sprite) {
    sprite.currentMask = nullptr;
}

namespace {

// The collision mask of the sprite as drawn now, built on first use and kept for later tests.
const SolidMask& CurrentMask(SpriteRecord& sprite) {
    if (sprite.currentMask != nullptr) return *sprite.currentMask;
    // An animation coming back to an earlier frame at the same size finds its mask here instead of
    // scaling it again.
    for (const auto& frame : sprite.frameMasks) {
        if (frame->shown.x == sprite.shown.x && frame->shown.y == sprite.shown.y &&
            frame->shown.w == sprite.shown.w && frame->shown.h == sprite.shown.h &&
            frame->drawnWidth == sprite.drawnWidth && frame->drawnHeight == sprite.drawnHeight) {
            sprite.currentMask = &frame->mask;
            return *sprite.currentMask;
        }
    }
    // The whole list goes at the limit. No pointer dangles, because currentMask is null whenever
    // this point is reached.
    if (sprite.frameMasks.size() >= MaxFrameMasks) sprite.frameMasks.clear();
    auto frame = std::make_unique<FrameMask>();
    frame->shown = sprite.shown;
    frame->drawnWidth = sprite.drawnWidth;
    frame->drawnHeight = sprite.drawnHeight;
    // A sprite without a solid mask counts as solid over its whole drawn box.
    frame->mask = sprite.solid ? ScaleMask(*sprite.solid, sprite.shown.x, sprite.shown.y, sprite.shown.w,
                                           sprite.shown.h, sprite.drawnWidth, sprite.drawnHeight)
                               : FullMask(sprite.drawnWidth, sprite.drawnHeight);
    // The mask lives on the heap, so its address survives the move below and later growth of the
    // list.
    sprite.currentMask = &frame->mask;
    sprite.frameMasks.push_back(std::move(frame));
    return *sprite.currentMask;
}

}  // namespace

// Boxes that only touch do not collide: with ax 10, a drawn width of 5 and bx 15, the test 15 >=
// 15 returns false. The 64-bit sums keep positions near the int limits from overflowing.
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

SolidMask SpriteCollisionMask(Video& video, int id) {
    SpriteRecord* sprite = FindSprite(video, id);
    return sprite != nullptr ? CurrentMask(*sprite) : EmptyMask(0, 0);
}

// Unlike SpriteCollisionMask, this ignores clipping and zoom and covers the full picture at its
// stored size.
SolidMask SpritePictureMask(const Video& video, int id) {
    const SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr) return EmptyMask(0, 0);
    return sprite->solid ? *sprite->solid : FullMask(sprite->width, sprite->height);
}

// Here x and y count from the top left of the drawn box, after scaling.
bool SpriteMaskSolid(Video& video, int id, int x, int y) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || x < 0 || y < 0 || x >= sprite->drawnWidth || y >= sprite->drawnHeight)
        return false;
    return CurrentMask(*sprite).Solid(x, y);
}

}  // namespace platform
