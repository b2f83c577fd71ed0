// Tests of the collision masks: scaling against true bilinear filtering, overlap against pixel-by-pixel.
#include "platform/sprite_mask.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    bool Solid(int x, int y) const { return (argb[static_cast<std::size_t>(y) * width + x] >> 24) == 255; }
};

// A picture of random blobs: alpha 255 inside, random lower alphas elsewhere, so edges are varied.
Pixels RandomPicture(std::mt19937& random, int width, int height, int solidPercent) {
    Pixels picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    std::uniform_int_distribution<int> percent(0, 99), lowAlpha(0, 254);
    for (auto& p : picture.argb) {
        const std::uint32_t alpha =
            percent(random) < solidPercent ? 255u : static_cast<std::uint32_t>(lowAlpha(random));
        p = (alpha << 24) | 0x336699u;
    }
    return picture;
}

// The alpha of drawn pixel (i, j) when the rectangle (x, y, w, h) is drawn at dw x dh with bilinear
// filtering, computed in floating point with explicit weights (the independent reference).
double FilteredAlpha(const Pixels& p, int x, int y, int w, int h, int dw, int dh, int i, int j) {
    auto axis = [](int drawn, int source, int length, int& lo, int& hi, double& frac) {
        double u = (drawn + 0.5) * source / length - 0.5;
        if (u < 0) u = 0;
        lo = static_cast<int>(u);
        frac = u - lo;
        hi = std::min(lo + 1, source - 1);
    };
    int c0, c1, r0, r1;
    double fx, fy;
    axis(i, w, dw, c0, c1, fx);
    axis(j, h, dh, r0, r1, fy);
    auto alpha = [&](int c, int r) {
        return (p.argb[static_cast<std::size_t>(y + r) * p.width + x + c] >> 24) * 1.0;
    };
    return (1 - fy) * ((1 - fx) * alpha(c0, r0) + fx * alpha(c1, r0)) +
           fy * ((1 - fx) * alpha(c0, r1) + fx * alpha(c1, r1));
}

TEST(SpriteMask, ScaledMaskIsSolidExactlyWhereFilteredAlphaIs255) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 40);
    for (int round = 0; round < 300; ++round) {
        const Pixels picture = RandomPicture(random, side(random) + 10, side(random) + 10, 85);
        const SolidMask whole =
            MaskFromAlpha(picture.argb.data(), picture.width, picture.height, picture.width);
        std::uniform_int_distribution<int> rx(0, picture.width - 1), ry(0, picture.height - 1);
        const int x = rx(random), y = ry(random);
        const int w = std::uniform_int_distribution<int>(1, picture.width - x)(random);
        const int h = std::uniform_int_distribution<int>(1, picture.height - y)(random);
        const int dw = side(random) * (round % 3 + 1), dh = side(random);
        const SolidMask drawn = ScaleMask(whole, x, y, w, h, dw, dh);
        ASSERT_EQ(drawn.width, dw);
        ASSERT_EQ(drawn.height, dh);
        for (int j = 0; j < dh; ++j) {
            for (int i = 0; i < dw; ++i) {
                const bool expected = FilteredAlpha(picture, x, y, w, h, dw, dh, i, j) > 255 - 1e-6;
                ASSERT_EQ(drawn.Solid(i, j), expected)
                    << "round " << round << " rect " << x << "," << y << " " << w << "x" << h << " drawn "
                    << dw << "x" << dh << " at " << i << "," << j;
            }
        }
    }
}

TEST(SpriteMask, UnscaledMaskIsTheAlpha255Pixels) {
    std::mt19937 random(3);
    const Pixels picture = RandomPicture(random, 70, 9, 50);
    const SolidMask mask = MaskFromAlpha(picture.argb.data(), 70, 9, 70);
    const SolidMask same = ScaleMask(mask, 0, 0, 70, 9, 70, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 70; ++x) {
            EXPECT_EQ(mask.Solid(x, y), picture.Solid(x, y));
            EXPECT_EQ(same.Solid(x, y), picture.Solid(x, y));
        }
    }
}

bool BruteOverlap(const SolidMask& a, int ax, int ay, const SolidMask& b, int bx, int by) {
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const int u = ax + x - bx, v = ay + y - by;
            if (a.Solid(x, y) && u >= 0 && v >= 0 && u < b.width && v < b.height && b.Solid(u, v))
                return true;
        }
    }
    return false;
}

TEST(SpriteMask, OverlapMatchesPixelByPixelOverRandomMasksAndOffsets) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> side(1, 150), density(1, 60);
    int hits = 0, total = 0;
    for (int round = 0; round < 400; ++round) {
        const Pixels pa = RandomPicture(random, side(random), side(random) % 40 + 1, density(random));
        const Pixels pb = RandomPicture(random, side(random), side(random) % 40 + 1, density(random));
        const SolidMask a = MaskFromAlpha(pa.argb.data(), pa.width, pa.height, pa.width);
        const SolidMask b = MaskFromAlpha(pb.argb.data(), pb.width, pb.height, pb.width);
        for (int k = 0; k < 40; ++k) {
            const int bx = std::uniform_int_distribution<int>(-b.width - 2, a.width + 2)(random) + 1000;
            const int by = std::uniform_int_distribution<int>(-b.height - 2, a.height + 2)(random) - 1000;
            const bool expected = BruteOverlap(a, 1000, -1000, b, bx, by);
            ASSERT_EQ(MasksOverlap(a, 1000, -1000, b, bx, by), expected) << round << "/" << k;
            ASSERT_EQ(MasksOverlap(b, bx, by, a, 1000, -1000), expected);
            hits += expected;
            ++total;
        }
    }
    EXPECT_GT(hits, total / 10);  // both outcomes are well represented
    EXPECT_LT(hits, total * 9 / 10);
}

TEST(SpriteMask, TouchingEdgesDoNotOverlapAndOnePixelDoes) {
    // Two fully solid boxes and two single solid pixels placed at every word boundary of interest.
    const SolidMask box = FullMask(130, 5);
    for (int x : {0, 1, 63, 64, 65, 127, 128, 129}) {
        SolidMask dot = EmptyMask(130, 5);
        dot.words[static_cast<std::size_t>(2) * dot.stride + (x >> 6)] |= std::uint64_t{1} << (x & 63);
        dot.minX = x, dot.maxX = x + 1, dot.minY = 2, dot.maxY = 3;
        // The dot at (x, 2) of a mask placed at (px, py) lands on (px + x, py + 2).
        EXPECT_TRUE(MasksOverlap(box, 0, 0, dot, 0, 0)) << x;
        EXPECT_TRUE(MasksOverlap(box, 0, 0, dot, 129 - x, 2)) << x;   // the box's last pixel (129, 4)
        EXPECT_FALSE(MasksOverlap(box, 0, 0, dot, 130 - x, 2)) << x;  // just right of it
        EXPECT_FALSE(MasksOverlap(box, 0, 0, dot, 129 - x, 3)) << x;  // just below it
        EXPECT_TRUE(MasksOverlap(dot, -x, -2, box, 0, 0)) << x;       // on the box's first pixel
        EXPECT_FALSE(MasksOverlap(dot, -x - 1, -2, box, 0, 0)) << x;  // left of it
        EXPECT_FALSE(MasksOverlap(dot, -x, -3, box, 0, 0)) << x;      // above it
    }
    // Boxes sharing an edge line only, then one pixel in the corner.
    EXPECT_FALSE(MasksOverlap(box, 0, 0, box, 130, 0));
    EXPECT_FALSE(MasksOverlap(box, 0, 0, box, 0, 5));
    EXPECT_TRUE(MasksOverlap(box, 0, 0, box, 129, 4));
    EXPECT_FALSE(MasksOverlap(EmptyMask(10, 10), 0, 0, box, 0, 0));
}

}  // namespace
}  // namespace platform
