#!/usr/bin/env python3
"""Writes the scene pictures of Skirmora as SVG files: six round backgrounds, the title picture,
the studio logo and the colonel portrait of the briefing.

Run from anywhere: python3 make_scenes.py [output folder]; the default is this script's folder.
Only the Python standard library is used and the output is deterministic, so the SVGs are
committed and the content build needs only them. Lettering comes from bebas_glyphs.json (Bebas
Neue outlines, written by extract_glyphs.py); the two planes of the title are drawn by the craft
generator (../craft/make_craft.py), so they are the game's own planes.

Backgrounds sit behind the whole round (planes at the edges, the block grid in the middle, the
HUD along the top), so they keep low contrast: their outlines are a darker tone of the shape's
own colour instead of ink, and no strong feature sits where blocks and bullets are.
"""

import json
import math
import os
import sys

W, H = 1920, 1080
INK = "#14141f"
PANEL = "#272736"
HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------------------------------------
# Numbers, colours, paths.

def fmt(v):
    s = "%.1f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(ra[i] + (rb[i] - ra[i]) * t)))) for i in range(3))


class Rand:
    """A small linear congruential generator, so scattered details are the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def smooth(points, closed=True):
    """A smooth path through the points (Catmull-Rom as cubic Beziers); (x, y, 's') is a corner."""
    pts = [(p[0], p[1], len(p) > 2) for p in points]
    n = len(pts)

    def tangent(i):
        if pts[i][2]:
            return (0.0, 0.0)
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        return ((b[0] - a[0]) / 6.0, (b[1] - a[1]) / 6.0)

    out = ["M%s,%s" % (fmt(pts[0][0]), fmt(pts[0][1]))]
    for i in range(n if closed else n - 1):
        p1, p2 = pts[i], pts[(i + 1) % n]
        t1, t2 = tangent(i), tangent((i + 1) % n)
        out.append("C%s,%s %s,%s %s,%s" % (fmt(p1[0] + t1[0]), fmt(p1[1] + t1[1]), fmt(p2[0] - t2[0]),
                                            fmt(p2[1] - t2[1]), fmt(p2[0]), fmt(p2[1])))
    return "".join(out) + ("Z" if closed else "")


def poly(points, closed=True):
    return "M" + " L".join("%s,%s" % (fmt(p[0]), fmt(p[1])) for p in points) + ("Z" if closed else "")


def ridge(x0, x1, base, heights, rand, jitter=0.0):
    """A closed landscape outline: the skyline through the (x, y) heights, down to the base line."""
    pts = [(x0, base, "s")]
    for x, y in heights:
        pts.append((x, y + (rand.uniform(-jitter, jitter) if jitter else 0.0)))
    pts.append((x1, base, "s"))
    return pts


class Doc:
    """One SVG document: definitions and body elements."""

    def __init__(self, width, height, prefix):
        self.width, self.height, self.prefix = width, height, prefix
        self.defs, self.body, self.count = [], [], 0

    def new_id(self):
        self.count += 1
        return "%s%d" % (self.prefix, self.count)

    def add(self, text):
        self.body.append(text)

    def linear(self, stops, x1, y1, x2, y2):
        gid = self.new_id()
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), stop_list(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx, cy, r):
        gid = self.new_id()
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s'
                         '</radialGradient>' % (gid, fmt(cx), fmt(cy), fmt(r), stop_list(stops)))
        return "url(#%s)" % gid

    def clip(self, inner):
        cid = self.new_id()
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (self.width, self.height, self.width, self.height,
                                                        "\n".join(self.defs), "\n".join(self.body)))


def stop_list(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = '' if len(stop) < 3 else ' stop-opacity="%s"' % fmt(stop[2])
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (fmt(offset), colour, opacity))
    return "".join(out)


def path(doc, d, fill, stroke=None, width=6.0, opacity=None, extra=""):
    st = '' if stroke is None else ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(width))
    op = '' if opacity is None else ' opacity="%s"' % fmt(opacity)
    doc.add('<path d="%s" fill="%s"%s%s%s/>' % (d, fill, st, op, extra))


def sky(doc, stops, top=0, bottom=H):
    doc.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (doc.width, doc.height,
                                                                     doc.linear(stops, 0, top, 0, bottom)))


def shaded_shape(doc, d, base, shade, light, line, shift=(10, 14), hi=(8, 10), width=6.0):
    """A cel-shaded shape: the shade tone, the base tone moved up-left by shift (so the shade shows
    along the lower-right rim), the light tone along the rim that hi (down-right) uncovers, the outline."""
    cid = doc.clip('<path d="%s"/>' % d)
    parts = ['<g clip-path="%s"><path d="%s" fill="%s"/>' % (cid, d, shade),
             '<path d="%s" fill="%s"/>' % (translate_d(d, -shift[0], -shift[1]), base)]
    if light:
        parts.append('<path fill-rule="evenodd" fill="%s" d="%s%s"/>' % (light, d, translate_d(d, hi[0], hi[1])))
    parts.append('</g>')
    doc.add("".join(parts))
    if line:
        path(doc, d, "none", line, width)


def translate_d(d, dx, dy):
    """The path d moved by (dx, dy); understands the absolute M, L, C, Z paths written here."""
    out, number, numbers = [], "", []

    def flush():
        nonlocal number
        if number:
            numbers.append(float(number))
            number = ""

    tokens = []
    for ch in d:
        if ch.isalpha():
            flush()
            tokens.append(("n", numbers[:]))
            numbers.clear()
            tokens.append(("c", ch))
        elif ch in ", ":
            flush()
        elif ch == "-" and number and number[-1] != "e":
            flush()
            number = ch
        else:
            number += ch
    flush()
    tokens.append(("n", numbers[:]))
    for kind, value in tokens:
        if kind == "c":
            out.append(value)
        elif value:
            moved = [v + (dx if i % 2 == 0 else dy) for i, v in enumerate(value)]
            out.append(" ".join(fmt(v) for v in moved))
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Clouds, made of overlapping puffs: an outline ring, the shade tone, the base tone shifted up-left
# inside the union, and a light tone on the upper puffs.

def cloud_puffs(cx, cy, width, height, rand, count=None):
    """Circles (x, y, r) that build one cumulus: a row of base puffs and a taller crown."""
    count = count or max(4, int(width / (height * 0.55)))
    puffs = []
    for i in range(count):
        t = (i + 0.5) / count
        x = cx - width / 2 + t * width
        bulge = math.sin(t * math.pi)
        r = height * (0.28 + 0.30 * bulge) * rand.uniform(0.85, 1.12)
        y = cy + height / 2 - r * 0.95 - bulge * height * 0.18
        puffs.append((x, y, r))
    return puffs


def circles(puffs, grow=0.0, dx=0.0, dy=0.0):
    return "".join('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(x + dx), fmt(y + dy), fmt(r + grow))
                   for x, y, r in puffs)


def cloud(doc, puffs, base, shade, line, width=6.0, flat_base=None, shift=(14, 16)):
    """Draws one cloud from its puffs; flat_base cuts it off straight at that y."""
    ink = '<g fill="%s">%s</g>' % (line, circles(puffs, width))
    body_clip = doc.clip(circles(puffs))
    layers = [ink,
              '<g fill="%s">%s</g>' % (shade, circles(puffs)),
              '<g clip-path="%s"><g fill="%s">%s</g></g>' % (body_clip, base, circles(puffs, 0, -shift[0], -shift[1]))]
    group = "".join(layers)
    if flat_base is not None:
        xs = [x for x, _, _ in puffs]
        rs = max(r for _, _, r in puffs)
        left, right = min(xs) - rs - width * 2, max(xs) + rs + width * 2
        cut = doc.clip('<rect x="%s" y="-2000" width="%s" height="%s"/>' % (fmt(left), fmt(right - left),
                                                                           fmt(flat_base + 2000)))
        group = '<g clip-path="%s">%s</g>' % (cut, group)
        # The straight underside gets its own outline.
        doc.add(group)
        under = [(x, y, r) for x, y, r in puffs if y + r > flat_base]
        if under:
            x0 = min(x - math.sqrt(max(0.0, r * r - (flat_base - y) ** 2)) for x, y, r in under)
            x1 = max(x + math.sqrt(max(0.0, r * r - (flat_base - y) ** 2)) for x, y, r in under)
            doc.add('<path d="M%s,%s H%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                fmt(x0 + width * 0.5), fmt(flat_base), fmt(x1 - width * 0.5), line, fmt(width)))
        return
    doc.add(group)


def cumulus(doc, cx, cy, width, height, seed, colours, flat=True, line_width=6.0):
    rand = Rand(seed)
    puffs = cloud_puffs(cx, cy, width, height, rand)
    # A second, higher row of puffs makes the crown.
    crown = []
    for x, y, r in puffs[1:-1]:
        crown.append((x + rand.uniform(-0.2, 0.2) * r, y - r * rand.uniform(0.45, 0.7), r * rand.uniform(0.7, 0.9)))
    base, shade, line = colours
    cloud(doc, puffs + crown, base, shade, line, width=line_width, flat_base=cy + height / 2 if flat else None)


def streak(doc, x, y, length, thick, fill, line=None, width=4.0, opacity=None, bumps=None):
    """A long stratus cloud: a scalloped top, a nearly flat underside and tapering ends."""
    bumps = bumps or max(2, int(length / (thick * 4.5)))
    rand = Rand(int(x * 7 + y * 13 + length))
    pts = [(x, y + thick * 0.1)]
    for i in range(bumps):
        t0 = 0.12 + 0.76 * i / bumps
        t1 = 0.12 + 0.76 * (i + 0.5) / bumps
        rise = 0.55 + 0.45 * math.sin(math.pi * (i + 0.5) / bumps)
        if i:
            pts.append((x + length * t0, y - thick * 0.3 * rise))
        pts.append((x + length * t1, y - thick * rise * rand.uniform(0.85, 1.15)))
    pts += [(x + length, y + thick * 0.12), (x + length * 0.82, y + thick * 0.42),
            (x + length * 0.18, y + thick * 0.42)]
    path(doc, smooth(pts), fill, line, width, opacity)


def ripple(doc, x, y, length, thick, fill, opacity=None):
    """A flat glint on water: a thin lens with pointed ends."""
    d = smooth([(x, y), (x + length * 0.2, y - thick * 0.5), (x + length * 0.8, y - thick * 0.5),
                (x + length, y), (x + length * 0.8, y + thick * 0.5), (x + length * 0.2, y + thick * 0.5)])
    path(doc, d, fill, opacity=opacity)


def rays(doc, cx, cy, count, radius, colour, opacity, start=0.0, spread=0.5):
    """Alternating light wedges around a centre (a sunburst)."""
    step = 2 * math.pi / count
    parts = []
    for i in range(count):
        a0 = start + i * step
        a1 = a0 + step * spread
        parts.append(poly([(cx, cy), (cx + math.cos(a0) * radius, cy + math.sin(a0) * radius),
                           (cx + math.cos(a1) * radius, cy + math.sin(a1) * radius)]))
    doc.add('<path d="%s" fill="%s" opacity="%s"/>' % ("".join(parts), colour, fmt(opacity)))


def snow_caps(doc, d, peaks, depth, fill, line, width=5.0, reach=260.0):
    """Snow on the given peaks of the mountain outline d: a jagged band below each peak, clipped to
    the mountain; only the jagged lower edge gets a line, then the mountain's outline is drawn again."""
    shapes, edges = [], []
    for i, (px, py) in enumerate(peaks):
        # Each cap ends halfway to the next peak, where the saddle lies well below its snow line.
        near = [abs(qx - px) for j, (qx, _) in enumerate(peaks) if j != i]
        span = min([reach] + [n * 0.5 for n in near])
        zig = []
        for k in range(17):
            x = px - span + 2 * span * k / 16.0
            fall = abs(x - px) / span
            zig.append((x, py + depth * (1.0 + 0.15 * fall) * (0.7 if k % 2 else 1.0)))
        shapes.append(poly([(px - span, py - 300)] + zig + [(px + span, py - 300)]))
        edges.append(poly(zig, closed=False))
    cid = doc.clip('<path d="%s"/>' % d)
    doc.add('<g clip-path="%s"><path d="%s" fill="%s"/><path d="%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round"/></g>' % (cid, "".join(shapes), fill, "".join(edges), line, fmt(width * 0.8)))
    path(doc, d, "none", line, width)


# ---------------------------------------------------------------------------------------------
# Round backgrounds.

def background_01():
    """Morning sky with cumulus over green hills."""
    doc = Doc(W, H, "b1c")
    sky(doc, [(0, "#3f9fe8"), (0.55, "#86c9f4"), (0.85, "#c9ebfb"), (1, "#def4fc")])
    rays(doc, 140, 60, 18, 1100, "#ffffff", 0.035, start=0.05)
    white = ("#f4f7fb", "#cfe0ef", "#9fbfdb")
    far = ("#e8f4fb", "#cde4f3", "#b1d1e9")
    # Distant cloud bank along the horizon.
    cumulus(doc, 420, 880, 900, 150, 11, far)
    cumulus(doc, 1450, 890, 1100, 170, 12, far)
    # Cumuli at the sides, away from the centre of the grid.
    cumulus(doc, 260, 640, 520, 200, 13, white)
    cumulus(doc, 1660, 330, 460, 170, 14, white)
    cumulus(doc, 330, 300, 300, 110, 15, white)
    cumulus(doc, 1560, 720, 330, 120, 16, white)
    cumulus(doc, 960, 210, 260, 70, 17, ("#f0f6fb", "#d8e8f4", "#b8d3ea"))
    rand = Rand(18)
    far_hills = ridge(-20, W + 20, H + 20, [(x, 905 + 30 * math.sin(x / 210.0 + 1.0)) for x in range(0, W + 1, 160)],
                      rand, 12)
    shaded_shape(doc, smooth(far_hills), "#a6d08a", "#8fbd74", "#bfe0a5", "#86b06d", shift=(0, 10), hi=(0, 10))
    near = ridge(-20, W + 20, H + 20, [(x, 985 + 40 * math.sin(x / 170.0 + 2.6)) for x in range(-40, W + 81, 150)],
                 rand, 10)
    shaded_shape(doc, smooth(near), "#7dbb5c", "#66a248", "#98cf78", "#5b9141", shift=(0, 12), hi=(0, 12))
    # Round trees on the near hills at both ends.
    for x, s in ((70, 1.0), (150, 0.8), (1790, 0.95), (1860, 0.75), (1710, 0.7)):
        y = 985 + 40 * math.sin(x / 170.0 + 2.6) - 8
        trunk = poly([(x - 6 * s, y + 10), (x + 6 * s, y + 10), (x + 5 * s, y - 40 * s), (x - 5 * s, y - 40 * s)])
        path(doc, trunk, "#8a6a4e", "#5b9141", 5)
        crown = smooth([(x + 46 * s * math.cos(a), y - 70 * s + 40 * s * math.sin(a))
                        for a in [i * math.pi / 4 for i in range(8)]])
        shaded_shape(doc, crown, "#5fa444", "#4b8a34", "#7cc05c", "#3f7a2c", shift=(6, 8), hi=(5, 6), width=5)
    return doc.text()


def background_02():
    """High above a sea of clouds, peaks breaking through at the sides: the menu background too,
    so its middle, where every menu panel stands, is only the calm gradient of the sky."""
    doc = Doc(W, H, "b2c")
    sky(doc, [(0, "#1d6fb8"), (0.4, "#3a97dd"), (0.72, "#80c6f0"), (0.9, "#bfe4f8")])
    # High stratus at the sides.
    streak(doc, -80, 300, 520, 34, "#cfe6f7", "#a9cbe6", 5)
    streak(doc, 60, 380, 300, 24, "#cfe6f7", "#a9cbe6", 5)
    streak(doc, 1500, 250, 500, 32, "#d7ebf9", "#afcfe8", 5)
    streak(doc, 1580, 330, 320, 22, "#d7ebf9", "#afcfe8", 5)
    # Peaks breaking through the cloud sea at both sides.
    for peaks in (((-60, 900, "s"), (40, 700), (140, 520, "s"), (235, 670), (320, 575, "s"), (420, 700),
                   (560, 920, "s")),
                  ((1360, 920, "s"), (1500, 740), (1610, 590, "s"), (1695, 700), (1790, 510, "s"), (1900, 640),
                   (1990, 860, "s"))):
        pts = [(p[0], p[1]) for p in peaks]
        d = poly(pts)
        shaded_shape(doc, d, "#8ea6cb", "#738cb6", "#b0c3e0", "#6a82ab", shift=(18, 0), hi=(12, 0))
        snow_caps(doc, d, [pts[i] for i in range(2, len(pts) - 1, 2)], 55, "#eef4fb", "#6a82ab", 6)
    sea = [("#d6e9f8", "#bcd6ee", "#9fbfde"), ("#e6f1fb", "#cadff1", "#a9c7e3"),
           ("#f2f7fd", "#d6e6f5", "#b4cee8"), ("#f8fbfe", "#e0ecf8", "#bfd5ec")]
    rows = ((905, 90, 31), (960, 100, 32), (1020, 110, 33), (1085, 120, 34))
    for (y, h, seed), colours in zip(rows, sea):
        rand = Rand(seed)
        x = -140 + rand.uniform(0, 140)
        while x < W + 200:
            w = rand.uniform(260, 420)
            cumulus(doc, x + w / 2, y, w, h * rand.uniform(0.85, 1.1), seed * 100 + int(x), colours, flat=False)
            x += w * 0.7
    return doc.text()


def background_03():
    """Sunset over the sea."""
    doc = Doc(W, H, "b3c")
    horizon = 790
    sky(doc, [(0, "#3e4a96"), (0.35, "#8a5aa6"), (0.6, "#de7f8e"), (0.8, "#f9ae7c"), (1, "#ffd59a")],
        0, horizon)
    sun_x = 1430
    doc.add('<circle cx="%d" cy="%d" r="330" fill="#ffe3a6" opacity="0.18"/>' % (sun_x, horizon))
    doc.add('<circle cx="%d" cy="%d" r="230" fill="#ffe8b0" opacity="0.22"/>' % (sun_x, horizon))
    clip = doc.clip('<rect x="0" y="0" width="%d" height="%d"/>' % (W, horizon))
    doc.add('<g clip-path="%s"><circle cx="%d" cy="%d" r="150" fill="#ffeab5" stroke="#f7b77a" '
            'stroke-width="6"/></g>' % (clip, sun_x, horizon + 30))
    # Long violet and rose streaks of cloud, stronger near the top, none across the middle.
    rand = Rand(41)
    for y, x, length, thick, colour, line in (
            (190, -60, 760, 46, "#6d5aa8", "#5a4a94"), (250, 1180, 820, 40, "#7a5fae", "#66509c"),
            (330, 140, 520, 30, "#9a6bb0", "#865aa0"), (620, -40, 560, 30, "#e99a9a", "#d88288"),
            (690, 1560, 420, 26, "#fbb896", "#eea082"), (560, 1640, 330, 22, "#eda0a2", "#dc8a8e")):
        streak(doc, x, y, length, thick, colour, line, 5)
    # The sea.
    doc.add('<rect x="0" y="%d" width="%d" height="%d" fill="%s"/>' % (
        horizon, W, H - horizon, doc.linear([(0, "#b9708f"), (0.25, "#7e5a92"), (1, "#3d4a86")], 0, horizon, 0, H)))
    doc.add('<path d="M0,%d H%d" stroke="#9a5f88" stroke-width="5"/>' % (horizon, W))
    # The sun's path on the water and a few calm wave lines.
    for i in range(8):
        y = horizon + 14 + i * 30 + i * i * 1.6
        half = 150 - i * 9 + rand.uniform(-20, 20)
        ripple(doc, sun_x - half + rand.uniform(-30, 30), y, half * 2, 8 + i * 0.9, "#ffcf9a", 0.75 - i * 0.05)
    for i in range(14):
        y = horizon + 40 + rand.uniform(0, H - horizon - 60)
        x = rand.uniform(-100, W)
        if abs(x + 100 - sun_x) < 320:
            continue
        ripple(doc, x, y, rand.uniform(120, 260), 6, "#9a78b0", 0.45)
    # A headland with a lighthouse far left on the horizon.
    land = smooth([(-20, horizon + 6, "s"), (-20, horizon - 60), (80, horizon - 78), (190, horizon - 52),
                   (290, horizon - 20), (360, horizon + 6, "s")])
    path(doc, land, "#5c4a86", "#4a3a74", 5)
    path(doc, poly([(132, horizon - 72), (156, horizon - 72), (151, horizon - 150), (137, horizon - 150)]),
         "#e9d8e6", "#4a3a74", 4)
    path(doc, poly([(131, horizon - 150), (157, horizon - 150), (144, horizon - 172)]), "#c35b6e", "#4a3a74", 4)
    doc.add('<circle cx="144" cy="%d" r="9" fill="#ffe9a6"/>' % (horizon - 138))
    return doc.text()


def background_04():
    """A mountain range under a clear sky."""
    doc = Doc(W, H, "b4c")
    sky(doc, [(0, "#3d9ae6"), (0.5, "#7fc3f2"), (0.8, "#c2e4f8"), (1, "#e2f2fb")], 0, 900)
    streak(doc, 60, 230, 520, 22, "#e6f3fc", opacity=0.8)
    streak(doc, 1360, 190, 480, 20, "#e6f3fc", opacity=0.8)
    streak(doc, 1500, 260, 300, 14, "#e6f3fc", opacity=0.6)
    cumulus(doc, 1700, 520, 300, 100, 51, ("#f4f7fb", "#d6e5f2", "#a9c6df"))
    cumulus(doc, 210, 470, 260, 90, 52, ("#f4f7fb", "#d6e5f2", "#a9c6df"))
    rand = Rand(53)

    def range_layer(peaks, base, colours, snow, seed, depth):
        r = Rand(seed)
        pts = [(-30, base, "s")]
        prev = None
        for x, y in peaks:
            if prev:
                sx = (prev[0] + x) / 2 + r.uniform(-40, 40)
                sy = max(prev[1], y) + r.uniform(90, 170)
                # A shoulder on the way down from the higher peak.
                hx = (prev[0] + sx) / 2 if prev[1] < y else (sx + x) / 2
                hy = (max(prev[1], y) + sy) / 2 - r.uniform(0, 30)
                pts += sorted([(sx, sy), (hx, hy)])
            pts.append((x, y))
            prev = (x, y)
        pts.append((W + 30, base, "s"))
        d = poly([(p[0], p[1]) for p in pts])
        shaded_shape(doc, d, colours[0], colours[1], colours[2], colours[3], shift=(22, 0), hi=(12, 0))
        if snow:
            snow_caps(doc, d, peaks, depth, snow, colours[3], 6)

    range_layer([(-60, 600), (200, 500), (470, 610), (740, 520), (1000, 600), (1250, 490), (1510, 590),
                 (1760, 510), (2000, 600)], 1100, ("#b2c0dc", "#9cadcf", "#c8d4ea", "#93a4c6"), "#eef2fa", 54, 100)
    range_layer([(60, 730), (360, 660), (660, 750), (930, 690), (1200, 760), (1460, 670), (1730, 740),
                 (2000, 680)], 1100, ("#8ea6c8", "#7a93ba", "#a9bdd9", "#7189b0"), "#e6edf8", 55, 62)
    # Pine forest on the nearest slopes.
    hills = ridge(-20, W + 20, H + 20, [(x, 930 + 40 * math.sin(x / 230.0 + 0.4)) for x in range(0, W + 1, 160)],
                  rand, 8)
    shaded_shape(doc, smooth(hills), "#5c9a6a", "#4a8558", "#73b07f", "#3f7450", shift=(0, 12), hi=(0, 10))
    trees = []
    for i in range(46):
        x = -10 + i * 43 + rand.uniform(-8, 8)
        if 520 < x < 1400 and rand.next() < 0.7:
            continue
        y = 930 + 40 * math.sin(x / 230.0 + 0.4) + rand.uniform(10, 40)
        h = rand.uniform(60, 95)
        trees.append(poly([(x, y - h), (x + h * 0.18, y - h * 0.55), (x + h * 0.1, y - h * 0.55),
                           (x + h * 0.3, y), (x - h * 0.3, y), (x - h * 0.1, y - h * 0.55),
                           (x - h * 0.18, y - h * 0.55)]))
    doc.add('<path d="%s" fill="#3f7d52" stroke="#2f6340" stroke-width="4" stroke-linejoin="round"/>' %
            "".join(trees))
    return doc.text()


def background_05():
    """A desert canyon of red rock under a hazy sky."""
    doc = Doc(W, H, "b5c")
    horizon = 700
    sky(doc, [(0, "#5bb7e6"), (0.55, "#a8d8ec"), (0.85, "#f1e2bf"), (1, "#f6e6c2")], 0, horizon)
    doc.add('<circle cx="300" cy="250" r="200" fill="#fff6d8" opacity="0.10"/>')
    doc.add('<circle cx="300" cy="250" r="135" fill="#fff6d8" opacity="0.14"/>')
    doc.add('<circle cx="300" cy="250" r="80" fill="#fff4cc" stroke="#f3d99a" stroke-width="6"/>')
    streak(doc, 1250, 220, 520, 22, "#f4f0e4", opacity=0.7)
    streak(doc, 1450, 290, 340, 16, "#f4f0e4", opacity=0.55)
    # Distant mesas on the horizon.
    far = poly([(-20, horizon + 40), (-20, 610), (150, 610), (175, 640), (330, 640), (360, 680), (560, 682),
                (600, 640), (760, 640), (790, 672), (1100, 675), (1130, 625), (1320, 622), (1350, 660),
                (1500, 662), (1530, 600), (1760, 598), (1800, 650), (1940, 652), (1940, horizon + 40)])
    shaded_shape(doc, far, "#e7bc94", "#d9a982", "#f1cfac", "#cf9f7a", shift=(14, 0), hi=(8, 0))
    # The canyon floor.
    doc.add('<rect x="0" y="%d" width="%d" height="%d" fill="%s"/>' % (
        horizon, W, H - horizon, doc.linear([(0, "#f0cc9c"), (1, "#e6b47f")], 0, horizon, 0, H)))
    # A dry river bed winding towards the horizon.
    bed = smooth([(930, horizon + 4, "s"), (950, horizon + 4, "s"), (990, 740), (960, 790), (1040, 860),
                  (1150, 960), (1160, 1090, "s"), (860, 1090, "s"), (900, 980), (850, 870), (900, 790), (935, 740)])
    path(doc, bed, "#ecd1a9", "#dcb084", 5)
    # Buttes framing the sides, striped with rock layers.
    for side in (0, 1):
        if side == 0:
            pts = [(-30, 1100), (-30, 430), (140, 430), (170, 470), (240, 470), (270, 560), (330, 600),
                   (360, 720), (430, 760), (470, 900), (560, 960), (600, 1100)]
        else:
            pts = [(1950, 1100), (1950, 470), (1790, 470), (1760, 520), (1690, 520), (1660, 620), (1600, 660),
                   (1570, 780), (1500, 820), (1460, 940), (1380, 990), (1340, 1100)]
        d = poly(pts)
        shaded_shape(doc, d, "#dd9a70", "#c47f58", "#ecb08a", "#b0704e", shift=(18, 0),
                     hi=(0, 10) if side == 0 else (12, 10))
        cid = doc.clip('<path d="%s"/>' % d)
        bands = []
        for y in (560, 650, 740, 830, 920, 1010):
            bands.append("M-40,%d C500,%d 1400,%d 1960,%d L1960,%d C1400,%d 500,%d -40,%dZ" % (
                y, y + 10, y - 10, y, y + 18, y + 8, y + 28, y + 18))
        doc.add('<g clip-path="%s"><path d="%s" fill="#c98660" opacity="0.7"/></g>' % (cid, "".join(bands)))
        path(doc, d, "none", "#b0704e", 6)
    # Two saguaros on the floor, drawn as round-capped strokes: rim, body, a light stripe.
    for x, y, sc in ((560, 1020, 1.0), (1345, 1040, 0.85)):
        d = "M%s,%s V%s M%s,%s h%s v%s M%s,%s h%s v%s" % (
            fmt(x), fmt(y), fmt(y - 130 * sc), fmt(x), fmt(y - 55 * sc), fmt(-34 * sc), fmt(-40 * sc),
            fmt(x), fmt(y - 75 * sc), fmt(30 * sc), fmt(-34 * sc))
        for colour, width in (("#3f6f45", 32), ("#5f9c62", 22)):
            doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                    'stroke-linejoin="round"/>' % (d, colour, fmt(width * sc)))
        doc.add('<path d="M%s,%s V%s" stroke="#86c086" stroke-width="%s" stroke-linecap="round"/>' % (
            fmt(x - 5 * sc), fmt(y - 20 * sc), fmt(y - 120 * sc), fmt(5 * sc)))
    return doc.text()


def background_06():
    """A night sky with an aurora and the moon, still light enough to read every sprite on it."""
    doc = Doc(W, H, "b6c")
    sky(doc, [(0, "#141f47"), (0.45, "#223a73"), (0.8, "#33568f"), (1, "#3d6298")])
    rand = Rand(61)
    # The aurora: soft curtains whose lower edge glows green and whose top fades to violet.
    for i, (y0, amp, phase, opacity) in enumerate(((300, 70, 0.4, 0.34), (420, 55, 2.1, 0.26), (250, 50, 4.0, 0.2))):
        top = [(x, y0 - 170 + amp * 0.6 * math.sin(x / 260.0 + phase + 1)) for x in range(-100, W + 201, 150)]
        bottom = [(x, y0 + amp * math.sin(x / 300.0 + phase)) for x in range(W + 200, -101, -150)]
        d = smooth(top + bottom)
        fill = doc.linear([(0, "#8c6bd6", 0), (0.5, "#57d6b0", 0.55), (0.92, "#8ff2b4", 1), (1, "#8ff2b4", 0.2)],
                          0, y0 - 200, 0, y0 + amp)
        path(doc, d, fill, opacity=opacity + 0.25)
        # Vertical rays inside the curtain.
        cid = doc.clip('<path d="%s"/>' % d)
        strips = []
        for k in range(40):
            x = -60 + k * 52 + rand.uniform(-10, 10)
            strips.append("M%s,0 h%s V%d h-%sZ" % (fmt(x), fmt(rand.uniform(8, 20)), H, fmt(10)))
        doc.add('<g clip-path="%s"><path d="%s" fill="#c9ffe0" opacity="0.07"/></g>' % (cid, "".join(strips)))
    # Stars, kept off the moon.
    moon = (1560, 270)
    stars = []
    for _ in range(150):
        x, y = rand.uniform(20, W - 20), rand.uniform(20, 820)
        if math.hypot(x - moon[0], y - moon[1]) < 150:
            continue
        r = rand.uniform(1.6, 3.4)
        stars.append('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(x), fmt(y), fmt(r)))
    doc.add('<g fill="#e8efff" opacity="0.85">%s</g>' % "".join(stars))
    for x, y in ((420, 180), (1180, 140), (760, 620), (1790, 560), (260, 520)):
        doc.add('<path d="M%d,%d l6,-18 l6,18 l18,6 l-18,6 l-6,18 l-6,-18 l-18,-6Z" fill="#f4f7ff"/>' % (x - 6, y - 6))
    # The moon with its halo.
    doc.add('<circle cx="%d" cy="%d" r="150" fill="#dfe8ff" opacity="0.08"/>' % moon)
    doc.add('<circle cx="%d" cy="%d" r="105" fill="#dfe8ff" opacity="0.10"/>' % moon)
    mclip = doc.clip('<circle cx="%d" cy="%d" r="72"/>' % moon)
    doc.add('<circle cx="%d" cy="%d" r="72" fill="#f1eed8"/>' % moon)
    doc.add('<g clip-path="%s"><circle cx="%d" cy="%d" r="72" fill="#d3cfb4"/>'
            '<circle cx="%d" cy="%d" r="72" fill="#f6f3de"/></g>' % (mclip, moon[0], moon[1], moon[0] - 10,
                                                                     moon[1] - 12))
    for dx, dy, r in ((-22, -10, 14), (18, 20, 10), (24, -24, 7), (-8, 30, 8)):
        doc.add('<circle cx="%d" cy="%d" r="%d" fill="#dcd7bb"/>' % (moon[0] + dx, moon[1] + dy, r))
    doc.add('<circle cx="%d" cy="%d" r="72" fill="none" stroke="#b8b59c" stroke-width="6"/>' % moon)
    # Snowy hills and dark pines at the bottom.
    far = ridge(-20, W + 20, H + 20, [(x, 900 + 35 * math.sin(x / 190.0 + 0.8)) for x in range(0, W + 1, 160)],
                rand, 10)
    shaded_shape(doc, smooth(far), "#4c6799", "#3f5887", "#6682b4", "#2f4574", shift=(0, 10), hi=(0, 8))
    near = ridge(-20, W + 20, H + 20, [(x, 990 + 35 * math.sin(x / 160.0 + 2.2)) for x in range(-40, W + 81, 150)],
                 rand, 8)
    shaded_shape(doc, smooth(near), "#b9c9e6", "#97abd2", "#dae4f4", "#6f86b5", shift=(0, 12), hi=(0, 10))
    trees = []
    for i in range(40):
        x = -10 + i * 50 + rand.uniform(-10, 10)
        if 480 < x < 1440 and rand.next() < 0.8:
            continue
        y = 900 + 35 * math.sin(x / 190.0 + 0.8) + rand.uniform(10, 30)
        h = rand.uniform(55, 90)
        trees.append(poly([(x, y - h), (x + h * 0.18, y - h * 0.55), (x + h * 0.1, y - h * 0.55),
                           (x + h * 0.3, y), (x - h * 0.3, y), (x - h * 0.1, y - h * 0.55),
                           (x - h * 0.18, y - h * 0.55)]))
    doc.add('<path d="%s" fill="#223866" stroke="#182a52" stroke-width="4" stroke-linejoin="round"/>' %
            "".join(trees))
    return doc.text()


# ---------------------------------------------------------------------------------------------
# Lettering from the Bebas Neue outlines.

GLYPHS = None


def glyphs(weight):
    global GLYPHS  # loaded once per run of the generator
    if GLYPHS is None:
        with open(os.path.join(HERE, "bebas_glyphs.json"), encoding="utf-8") as f:
            GLYPHS = json.load(f)
    return GLYPHS[weight]


def word_path(word, weight, x, baseline, cap_height, spacing=0.0, kern=None, skew=0.0):
    """The outline of a word as one path: letters placed from x, scaled to the cap height,
    slanted by skew (x offset per unit of height). Returns (d, width)."""
    font = glyphs(weight)
    scale = cap_height / font["capHeight"]
    kern = kern or {}
    pen = 0.0
    parts = []
    for i, ch in enumerate(word):
        g = font["glyphs"][ch]
        for contour in g["contours"]:
            segs = []
            for seg in contour:
                coords = seg[1:]
                pts = []
                for j in range(0, len(coords), 2):
                    gx, gy = coords[j], coords[j + 1]
                    px = x + (pen + gx) * scale + gy * scale * skew
                    py = baseline - gy * scale
                    pts.append("%s,%s" % (fmt(px), fmt(py)))
                segs.append(seg[0] + " ".join(pts))
            parts.append("".join(segs) + "Z")
        pen += g["advance"] + spacing / scale
        if i + 1 < len(word):
            pen += kern.get(ch + word[i + 1], 0)
    return "".join(parts), pen * scale - spacing


def word_width(word, weight, cap_height, spacing=0.0, kern=None):
    return word_path(word, weight, 0, 0, cap_height, spacing, kern)[1]


# ---------------------------------------------------------------------------------------------
# The title picture: SKIRMORA over a bright sky, two of the game's planes duelling.

def craft_plane(doc, number, frame, x, y, scale, angle, mirror=False):
    """Plane n of the craft generator, frame k, its frame centre placed at (x, y)."""
    sys.path.insert(0, os.path.join(HERE, "..", "craft"))
    import make_craft  # the game's plane drawings
    width, height, draw = make_craft.PLANES[number - 1]
    svg = make_craft.Svg(width, height, "%st%d_" % (doc.prefix, number))
    draw(svg, frame)
    doc.defs.extend(svg.defs)
    flip = " scale(-1,1)" if mirror else ""
    doc.add('<g transform="translate(%s,%s) rotate(%s) scale(%s)%s translate(%s,%s)">%s</g>' % (
        fmt(x), fmt(y), fmt(angle), fmt(scale), flip, fmt(-width / 2), fmt(-height / 2), "".join(svg.body)))


def tracer(doc, x, y, angle, length=70, thick=14):
    a = math.radians(angle)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    doc.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(x - dx), fmt(y - dy), fmt(x + dx), fmt(y + dy), INK, fmt(thick + 8)))
    doc.add('<path d="M%s,%s L%s,%s" stroke="#ff8a2a" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(x - dx), fmt(y - dy), fmt(x + dx), fmt(y + dy), fmt(thick)))
    doc.add('<path d="M%s,%s L%s,%s" stroke="#ffd34d" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(x - dx * 0.2), fmt(y - dy * 0.2), fmt(x + dx * 0.8), fmt(y + dy * 0.8), fmt(thick * 0.45)))


def contrail(doc, points, width, edge):
    """A white smoke trail with a tinted rim, narrowing towards its far end."""
    d = smooth(points, closed=False)
    doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, edge, fmt(width + 10)))
    doc.add('<path d="%s" fill="none" stroke="#ffffff" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, fmt(width)))


def title():
    doc = Doc(W, H, "tc")
    sky(doc, [(0, "#1f7fd6"), (0.5, "#4fb0f2"), (1, "#b9e4fb")])
    centre = (960, 420)
    rays(doc, centre[0], centre[1], 24, 1500, "#ffffff", 0.10, start=0.1)
    doc.add('<circle cx="%d" cy="%d" r="420" fill="%s"/>' % (
        centre[0], centre[1], doc.radial([(0, "#ffffff", 0.45), (1, "#ffffff", 0)], centre[0], centre[1], 420)))
    white = ("#f4f7fb", "#c9dcee", "#6f93b8")
    cumulus(doc, 200, 300, 380, 130, 71, white, flat=True)
    cumulus(doc, 1720, 250, 340, 110, 72, white, flat=True)
    # The cloud sea along the bottom.
    for (y, h, seed), colours in zip(((950, 170, 73), (1040, 190, 74)),
                                     (("#e4f0fa", "#bcd4ea", "#6f93b8"), white)):
        rand = Rand(seed)
        x = -150 + rand.uniform(0, 80)
        while x < W + 200:
            w = rand.uniform(300, 480)
            cumulus(doc, x + w / 2, y, w, h * rand.uniform(0.85, 1.1), seed * 97 + int(x), colours, flat=False)
            x += w * 0.7
    # Contrails of the two planes, curving up from the lower corners.
    contrail(doc, [(-60, 1000), (120, 930), (260, 880), (380, 850)], 40, "#9cc9ec")
    contrail(doc, [(1980, 980), (1820, 900), (1690, 860), (1560, 850)], 40, "#9cc9ec")
    # The name.
    cap = 270
    kern = {"RA": -8, "AV": -30, "VA": -30}
    spacing = 16
    weight = "bold"
    skew = 0.12
    width = word_width("SKIRMORA", weight, cap, spacing, kern)
    x0 = centre[0] - width / 2 - cap * skew / 2
    baseline = 560
    d, _ = word_path("SKIRMORA", weight, x0, baseline, cap, spacing, kern, skew)
    depth = 9
    # Drop shadow, extrusion, ink outline, fill with a light-to-dark gold, a highlight band.
    doc.add('<path d="%s" fill="#0f3f77" opacity="0.35" transform="translate(26,34)" stroke="#0f3f77" '
            'stroke-width="30" stroke-linejoin="round"/>' % d)
    for i in range(depth, 0, -1):
        doc.add('<path d="%s" fill="%s" stroke="%s" stroke-width="28" stroke-linejoin="round" '
                'transform="translate(%s,%s)"/>' % (d, INK, INK, fmt(i * 1.6), fmt(i * 2.2)))
    for i in range(depth, 0, -1):
        doc.add('<path d="%s" fill="#b8282c" transform="translate(%s,%s)"/>' % (d, fmt(i * 1.6), fmt(i * 2.2)))
    doc.add('<path d="%s" fill="%s" stroke="%s" stroke-width="16" stroke-linejoin="round" paint-order="stroke"/>'
            % (d, doc.linear([(0, "#fff3b0"), (0.45, "#ffd34d"), (0.75, "#f5b82e"), (1, "#ff8a2a")],
                             0, baseline - cap, 0, baseline), INK))
    cid = doc.clip('<path d="%s"/>' % d)
    doc.add('<g clip-path="%s"><rect x="0" y="%s" width="%d" height="%s" fill="#ffffff" opacity="0.55"/>'
            '<rect x="0" y="%s" width="%d" height="%s" fill="#e0631f" opacity="0.35"/></g>' % (
                cid, fmt(baseline - cap), W, fmt(cap * 0.16), fmt(baseline - cap * 0.2), W, fmt(cap * 0.2)))
    doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % (d, INK))
    # Two planes of the game meeting head on, firing; each burst passes above the other's.
    craft_plane(doc, 1, 3, 560, 800, 1.9, -8)
    craft_plane(doc, 3, 3, 1370, 820, 1.85, 6, mirror=True)
    for k in range(3):
        x = 860 + k * 78
        tracer(doc, x, 752 - (x - 800) * math.tan(math.radians(8)), -8, 46, 13)
    for k in range(3):
        x = 1050 - k * 78
        tracer(doc, x, 792 - (1110 - x) * math.tan(math.radians(6)), 186, 46, 13)
    return doc.text()


# ---------------------------------------------------------------------------------------------
# The studio logo: the Vantrel mark (a winged V in a gold ring) and the word.

def studio():
    doc = Doc(W, H, "vc")
    sky(doc, [(0, "#1c3478"), (1, "#0f1a44")])
    doc.add('<circle cx="960" cy="430" r="620" fill="%s"/>' % doc.radial(
        [(0, "#4a7fd6", 0.5), (1, "#4a7fd6", 0)], 960, 430, 620))
    cx, cy, r = 960, 400, 150
    # Wings spreading from the ring, three rows of feathers each, the light tone on top.
    for s in (-1, 1):
        for row, (length, drop, thick, tone) in enumerate(((330, 0, 62, "#f4f7fb"), (280, 58, 54, "#dde6f1"),
                                                          (220, 108, 46, "#c3d1e4"))):
            y0 = cy - 66 + drop
            root = cx + s * (r - 30)
            tip = root + s * length
            pts = [(root, y0 - thick * 0.5, "s"), (root + s * length * 0.55, y0 - thick * 0.62 - 18 + row * 4),
                   (tip, y0 - thick * 0.95 - 26 + row * 14, "s"), (tip - s * 40, y0 + thick * 0.1),
                   (root + s * length * 0.45, y0 + thick * 0.5), (root, y0 + thick * 0.55, "s")]
            wing = smooth(pts)
            doc.add('<path d="%s" fill="%s"/>' % (wing, tone))
            # Feather cuts rising from the lower edge, kept inside the wing.
            cuts = []
            for k in range(1, 5):
                fx = root + s * length * (0.12 + 0.2 * k)
                fy = y0 + thick * 0.6
                cuts.append("M%s,%s l%s,%s" % (fmt(fx), fmt(fy), fmt(-s * 14), fmt(-thick * 0.5)))
            doc.add('<g clip-path="%s"><path d="%s" stroke="%s" stroke-width="5" stroke-linecap="round"/></g>' % (
                doc.clip('<path d="%s"/>' % wing), "".join(cuts), INK))
            doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="9" stroke-linejoin="round"/>' % (wing, INK))
    # The ring: ink, gold with its shade, an inner disc of deep sky.
    doc.add('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (cx, cy, r + 8, INK))
    doc.add('<circle cx="%d" cy="%d" r="%d" fill="#b07a12"/>' % (cx, cy, r))
    gclip = doc.clip('<circle cx="%d" cy="%d" r="%d"/>' % (cx, cy, r))
    doc.add('<g clip-path="%s"><circle cx="%d" cy="%d" r="%d" fill="#f5b82e"/>'
            '<circle cx="%d" cy="%d" r="%d" fill="#ffd978"/></g>' % (gclip, cx - 8, cy - 10, r, cx - 24, cy - 30, r))
    doc.add('<circle cx="%d" cy="%d" r="%d" fill="%s" stroke="%s" stroke-width="8"/>' % (
        cx, cy, r - 30, doc.linear([(0, "#3fa9f5"), (1, "#1d6fb8")], 0, cy - r, 0, cy + r), INK))
    # A bold V in the disc, Bebas Neue with an ink rim and a drop shadow.
    cap = 180
    width = word_width("V", "bold", cap)
    d, _ = word_path("V", "bold", cx - width / 2, cy + cap / 2, cap)
    doc.add('<path d="%s" fill="%s" transform="translate(6,8)"/>' % (d, "#0f3f77"))
    doc.add('<path d="%s" fill="#f4f7fb" stroke="%s" stroke-width="10" stroke-linejoin="round" '
            'paint-order="stroke"/>' % (d, INK))
    # The word.
    cap = 150
    spacing = 30
    kern = {"VA": -34}
    width = word_width("VANTREL", "bold", cap, spacing, kern)
    base = 790
    d, _ = word_path("VANTREL", "bold", 960 - width / 2, base, cap, spacing, kern)
    doc.add('<path d="%s" fill="%s" transform="translate(8,10)"/>' % (d, INK))
    doc.add('<path d="%s" fill="#f4f7fb" stroke="%s" stroke-width="12" stroke-linejoin="round" '
            'paint-order="stroke"/>' % (d, INK))
    # Gold rules either side of the word.
    for x0, x1 in ((960 - width / 2 - 170, 960 - width / 2 - 50), (960 + width / 2 + 50, 960 + width / 2 + 170)):
        doc.add('<path d="M%s,%d H%s" stroke="%s" stroke-width="18" stroke-linecap="round"/>'
                '<path d="M%s,%d H%s" stroke="#f5b82e" stroke-width="8" stroke-linecap="round"/>' % (
                    fmt(x0), base - cap // 2, fmt(x1), INK, fmt(x0), base - cap // 2, fmt(x1)))
    return doc.text()


# ---------------------------------------------------------------------------------------------
# The colonel portrait: 400 x 400, opaque; outside its rounded badge it is the panel colour.

def colonel():
    S = 400
    doc = Doc(S, S, "kc")
    line, detail = 7.0, 4.0
    doc.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (S, S, PANEL))
    badge = "M64,10H336A54,54 0 0 1 390,64V336A54,54 0 0 1 336,390H64A54,54 0 0 1 10,336V64A54,54 0 0 1 64,10Z"
    inner = "M66,20H334A46,46 0 0 1 380,66V334A46,46 0 0 1 334,380H66A46,46 0 0 1 20,334V66A46,46 0 0 1 66,20Z"
    doc.add('<path d="%s" fill="%s"/>' % (badge, INK))
    bclip = doc.clip('<path d="%s"/>' % inner)
    body = ['<g clip-path="%s">' % bclip]
    doc.add("".join(body))
    doc.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (S, S, doc.linear(
        [(0, "#c8473f"), (1, "#7e2228")], 0, 20, 100, 380)))
    rays(doc, 120, 90, 20, 600, "#ffffff", 0.09, start=0.2)
    # Shoulders and jacket (navy), lapels, collar, tie.
    jacket = smooth([(20, 410, "s"), (28, 330), (70, 300), (140, 282), (200, 290), (260, 282), (330, 300),
                     (372, 330), (380, 410, "s")])
    shaded_shape(doc, jacket, "#2f4a7a", "#203559", "#4a6aa3", INK, shift=(10, 12), hi=(8, 8), width=line)
    # Gold epaulettes.
    for s in (-1, 1):
        ep = smooth([(200 + s * 112, 292), (200 + s * 168, 305), (200 + s * 176, 322), (200 + s * 120, 318)])
        path(doc, ep, "#f5b82e", INK, detail + 1)
        for k in range(4):
            x = 200 + s * (124 + k * 13)
            doc.add('<path d="M%s,316 l0,12" stroke="#b07a12" stroke-width="4" stroke-linecap="round"/>' % fmt(x))
    # Shirt and tie in the V of the jacket.
    shirt = poly([(162, 284), (238, 284), (200, 372)])
    path(doc, shirt, "#f1ede0", INK, detail)
    tie = poly([(190, 300), (210, 300), (216, 352), (200, 372), (184, 352)])
    path(doc, tie, "#7e2228", INK, detail)
    for s in (-1, 1):
        lapel = poly([(200 + s * 40, 278), (200 + s * 6, 376), (200 + s * 66, 318), (200 + s * 60, 300)])
        shaded_shape(doc, lapel, "#355490", "#253d69", None, INK, shift=(6, 6), hi=(0, 0), width=detail + 1)
        collar = poly([(200 + s * 44, 268), (200 + s * 8, 300), (200 + s * 40, 312), (200 + s * 58, 290)])
        path(doc, collar, "#f1ede0", INK, detail)
    # Ribbon bar and medals on his left breast (the viewer's right).
    ribbons = [("#c8393a", "#f4f7fb"), ("#1d6fb8", "#f5b82e"), ("#60a83e", "#f4f7fb"), ("#f5b82e", "#c8393a"),
               ("#8e2226", "#f5b82e"), ("#3fa9f5", "#f4f7fb")]
    for i, (a, b) in enumerate(ribbons):
        col, row = i % 3, i // 3
        x, y = 262 + col * 26, 322 + row * 15
        doc.add('<rect x="%d" y="%d" width="26" height="15" fill="%s" stroke="%s" stroke-width="3"/>'
                '<rect x="%d" y="%d" width="6" height="15" fill="%s"/>' % (x, y, a, INK, x + 10, y, b))
    for x, colour in ((110, "#c8393a"), (146, "#1d6fb8")):
        doc.add('<path d="M%d,320 h22 l-4,30 h-14Z" fill="%s" stroke="%s" stroke-width="4" '
                'stroke-linejoin="round"/>' % (x - 11, colour, INK))
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 17 if i % 2 == 0 else 8
        star.append((110 + math.cos(a) * rr, 364 + math.sin(a) * rr))
    path(doc, poly(star), "#f5b82e", INK, detail)
    doc.add('<circle cx="146" cy="364" r="14" fill="#f5b82e" stroke="%s" stroke-width="4"/>'
            '<circle cx="143" cy="361" r="6" fill="#ffe08a"/>' % INK)
    # Neck and head.
    neck = poly([(172, 230), (228, 230), (232, 290), (168, 290)])
    path(doc, neck, "#d89a76", INK, line)
    for s in (-1, 1):
        ear = smooth([(200 + s * 78, 158), (200 + s * 96, 150), (200 + s * 100, 178), (200 + s * 86, 206),
                      (200 + s * 72, 204)])
        path(doc, ear, "#e3a883", INK, line)
        path(doc, "M%s,166 q%s,10 %s,28" % (fmt(200 + s * 88), fmt(s * 2), fmt(-s * 6)), "none", "#b9765a", 4)
    face = smooth([(120, 140), (134, 108), (200, 96), (266, 108), (280, 140), (282, 192), (270, 232), (236, 258),
                   (200, 266), (164, 258), (130, 232), (118, 192)])
    shaded_shape(doc, face, "#eab48d", "#cf9170", "#f6cfae", INK, shift=(12, 10), hi=(6, 6), width=line)
    # Grey side hair under the cap.
    for s in (-1, 1):
        hair = smooth([(200 + s * 76, 118), (200 + s * 84, 150), (200 + s * 80, 176), (200 + s * 72, 164),
                       (200 + s * 70, 134)])
        path(doc, hair, "#d5d9e2", INK, detail)
    # Brows, eyes (glancing towards the briefing text on his left), wrinkles, nose.
    for s in (-1, 1):
        brow = smooth([(200 + s * 16, 158), (200 + s * 30, 145), (200 + s * 60, 144), (200 + s * 70, 156),
                       (200 + s * 42, 154)])
        path(doc, brow, "#f1f1f4", INK, detail)
        ex = 200 + s * 40
        eye = doc.clip('<ellipse cx="%d" cy="168" rx="13" ry="9"/>' % ex)
        doc.add('<ellipse cx="%d" cy="168" rx="13" ry="9" fill="#ffffff"/>'
                '<g clip-path="%s"><circle cx="%d" cy="170" r="6.5" fill="%s"/>'
                '<rect x="%d" y="152" width="30" height="13" fill="#e2a583"/>'
                '<path d="M%d,165 H%d" stroke="%s" stroke-width="4"/></g>'
                '<ellipse cx="%d" cy="168" rx="13" ry="9" fill="none" stroke="%s" stroke-width="4"/>' % (
                    ex, eye, ex + 3, INK, ex - 15, ex - 15, ex + 15, INK, ex, INK))
        path(doc, "M%s,180 q%s,6 %s,0" % (fmt(ex - 12), fmt(12), fmt(24)), "none", "#b9765a", 3.5)
        path(doc, "M%s,162 l%s,-4 M%s,170 l%s,2" % (fmt(200 + s * 58), fmt(s * 12), fmt(200 + s * 58),
                                                    fmt(s * 12)), "none", "#b9765a", 3)
    nose = smooth([(194, 160), (206, 160), (214, 200), (220, 212), (200, 218), (180, 212), (186, 200)])
    shaded_shape(doc, nose, "#e6a580", "#c98466", None, INK, shift=(6, 4), hi=(0, 0), width=detail + 1)
    # The handlebar moustache and a firm mouth below it.
    path(doc, "M182,242 q18,8 36,0", "none", INK, 4.5, extra=' stroke-linecap="round"')
    for s in (-1, 1):
        m = smooth([(200, 214, "s"), (200 + s * 30, 212), (200 + s * 58, 222), (200 + s * 80, 206),
                    (200 + s * 86, 190, "s"), (200 + s * 90, 214), (200 + s * 74, 238), (200 + s * 48, 240),
                    (200 + s * 22, 234), (200, 232, "s")])
        shaded_shape(doc, m, "#f4f5f8", "#c4c9d6", None, INK, shift=(4, 6), hi=(0, 0), width=detail + 1)
    # The peaked cap: crown, band, gold badge, glossy visor with gold braid.
    crown = smooth([(104, 112), (92, 80), (120, 50), (200, 36), (280, 50), (308, 80), (296, 112)])
    shaded_shape(doc, crown, "#2f4a7a", "#203559", "#4a6aa3", INK, shift=(12, 8), hi=(6, 6), width=line)
    band = poly([(108, 100), (292, 100), (290, 126), (110, 126)])
    path(doc, band, "#16213b", INK, line)
    path(doc, "M116,112 H284", "none", "#f5b82e", 5)
    visor = smooth([(104, 122, "s"), (296, 122, "s"), (284, 136), (200, 144), (116, 136)])
    shaded_shape(doc, visor, "#1b1b2a", "#0e0e18", "#44445e", INK, shift=(0, 6), hi=(4, 4), width=line)
    for k in range(6):
        x = 138 + k * 25
        doc.add('<path d="M%d,134 q6,-8 14,0" fill="none" stroke="#f5b82e" stroke-width="4" '
                'stroke-linecap="round"/>' % x)
    # Cap badge: gold wings with a red centre.
    for s in (-1, 1):
        wing = smooth([(200, 84, "s"), (200 + s * 26, 70), (200 + s * 46, 66, "s"), (200 + s * 34, 84),
                       (200 + s * 14, 92, "s")])
        path(doc, wing, "#f5b82e", INK, detail)
    doc.add('<circle cx="200" cy="82" r="11" fill="#c8393a" stroke="%s" stroke-width="4"/>' % INK)
    doc.add('</g>')
    # The badge rim: a light inner ring inside the ink.
    doc.add('<path d="%s" fill="none" stroke="#5c5c80" stroke-width="5"/>' % inner)
    doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (badge, INK))
    return doc.text()


PICTURES = [
    ("background_01.svg", background_01),
    ("background_02.svg", background_02),
    ("background_03.svg", background_03),
    ("background_04.svg", background_04),
    ("background_05.svg", background_05),
    ("background_06.svg", background_06),
    ("title_16x9.svg", title),
    ("vtl_16x9.svg", studio),
    ("colonel.svg", colonel),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    only = sys.argv[2:]
    for name, make in PICTURES:
        if only and name not in only:
            continue
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(make())


if __name__ == "__main__":
    main()
