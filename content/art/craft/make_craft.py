#!/usr/bin/env python3
"""Writes the ten plane sheets and the ten pilot portraits of Skirmora as SVG files.

Run from anywhere: python3 make_craft.py [output folder]; the default output folder is the
folder of this script. Only the Python standard library is used, and the output is fully
deterministic, so the generated SVGs are committed and the content build needs only them.

Every plane sheet holds 14 frames side by side, one frame per step of a seamless loop
(propellers turn, exhaust flames flicker, scarves flutter). The sheets face right; the
right player's sheets are the same SVGs mirrored by the picture pipeline.
"""

import math
import os
import sys

# ---------------------------------------------------------------------------------------------
# Shared look: outline colour and weights, shading offsets (light from the top left).

OUTLINE = "#14141f"      # ink
PLANE_LINE = 5.0       # outer outline of plane parts, frame pixels
PLANE_DETAIL = 2.6     # panel lines and small parts
PORTRAIT_LINE = 4.0    # outer outline of portrait parts (256 px picture)
PORTRAIT_DETAIL = 2.0
FRAMES = 14
PANEL = "#272736"      # the panel colour (39, 39, 54)


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return rgbhex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.38):
    return mix(c, "#ffffff", t)


def dark(c, t=0.32):
    return mix(c, "#231c3a", t)


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


# ---------------------------------------------------------------------------------------------
# Geometry: smooth closed outlines through points (Catmull-Rom turned into cubic Beziers).
# A point (x, y, "s") is a sharp corner.

def smooth_path(points, closed=True, dx=0.0, dy=0.0):
    pts = [(p[0] + dx, p[1] + dy, len(p) > 2 and p[2] == "s") for p in points]
    n = len(pts)
    if n < 3:
        raise ValueError("a shape needs three points")

    def tangent(i):
        if pts[i][2]:
            return (0.0, 0.0)
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        return ((b[0] - a[0]) / 6.0, (b[1] - a[1]) / 6.0)

    out = ["M%s,%s" % (fmt(pts[0][0]), fmt(pts[0][1]))]
    last = n if closed else n - 1
    for i in range(last):
        p1, p2 = pts[i], pts[(i + 1) % n]
        t1, t2 = tangent(i), tangent((i + 1) % n)
        out.append("C%s,%s %s,%s %s,%s" % (
            fmt(p1[0] + t1[0]), fmt(p1[1] + t1[1]),
            fmt(p2[0] - t2[0]), fmt(p2[1] - t2[1]),
            fmt(p2[0]), fmt(p2[1])))
    if closed:
        out.append("Z")
    return "".join(out)


def ellipse_pts(cx, cy, rx, ry, n=16, rot=0.0):
    c, s = math.cos(rot), math.sin(rot)
    res = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        res.append((cx + x * c - y * s, cy + x * s + y * c))
    return res


def poly_path(points, dx=0.0, dy=0.0):
    return "M" + " L".join("%s,%s" % (fmt(p[0] + dx), fmt(p[1] + dy)) for p in points) + "Z"


class Svg:
    """Collects the elements and the clip paths of one SVG document."""

    def __init__(self, width, height, prefix):
        self.width, self.height, self.prefix = width, height, prefix
        self.defs, self.body, self.count = [], [], 0
        self.soft = set()

    def new_id(self):
        self.count += 1
        return "%s%d" % (self.prefix, self.count)

    def add(self, text, soft=False):
        """Adds an element; a soft one (a blur) stays out of the solid underlay of a plane."""
        if soft:
            self.soft.add(len(self.body))
        self.body.append(text)

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (
                    self.width, self.height, self.width, self.height,
                    "\n".join(self.defs), "\n".join(self.body)))


def shaded(svg, points, base, lw=PLANE_LINE, shadow=(3.0, 7.0), glint=(2.0, 4.0),
           smooth=True, hi=None, lo=None, outline=True, opacity=None):
    """A flat-shaded part: base colour, a light rim at the top left and a dark rim at the
    bottom right made from offset copies of its own outline, then the outline on top."""
    make = smooth_path if smooth else poly_path
    d = make(points)
    cid = svg.new_id()
    svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    hi = hi or light(base)
    lo = lo or dark(base)
    op = '' if opacity is None else ' opacity="%s"' % fmt(opacity)
    parts = ['<g%s>' % op, '<g clip-path="url(#%s)">' % cid,
             '<path d="%s" fill="%s"/>' % (d, hi),
             '<path d="%s" fill="%s"/>' % (make(points, glint[0], glint[1]), base)]
    if shadow:
        parts.append('<path fill-rule="evenodd" fill="%s" d="M-999,-999H9999V9999H-999Z%s"/>' % (
            lo, make(points, -shadow[0], -shadow[1])))
    parts.append('</g>')
    if outline:
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linejoin="round"/>' % (d, OUTLINE, fmt(lw)))
    parts.append('</g>')
    svg.add("".join(parts))
    return d


def flat(svg, points, fill, lw=PLANE_LINE, smooth=True, opacity=None, outline=True):
    make = smooth_path if smooth else poly_path
    d = make(points)
    op = '' if opacity is None else ' fill-opacity="%s"' % fmt(opacity)
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (OUTLINE, fmt(lw)) if outline else ''
    svg.add('<path d="%s" fill="%s"%s%s/>' % (d, fill, op, st))
    return d


def line(svg, points, width=PLANE_DETAIL, colour=OUTLINE, smooth=False, opacity=None, cap="round"):
    if smooth:
        d = smooth_path(points, closed=False)
    else:
        d = "M" + " L".join("%s,%s" % (fmt(p[0]), fmt(p[1])) for p in points)
    op = '' if opacity is None else ' stroke-opacity="%s"' % fmt(opacity)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"%s/>' % (d, colour, fmt(width), cap, op))


def circle(svg, cx, cy, r, fill, lw=PLANE_DETAIL, outline=True, opacity=None):
    st = ' stroke="%s" stroke-width="%s"' % (OUTLINE, fmt(lw)) if outline else ''
    op = '' if opacity is None else ' fill-opacity="%s"' % fmt(opacity)
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (fmt(cx), fmt(cy), fmt(r), fill, st, op))


# ---------------------------------------------------------------------------------------------
# Plane parts.

def phase(k):
    return 2 * math.pi * k / FRAMES


def propeller(svg, x, y, radius, blades, k, blade_col, tip_col, spin_col, spinner=9.0):
    """A propeller seen from the side, its disc nearly edge-on: a thin pale blur ring (semi-
    transparent and narrower than a collision rim, so a shot through the disc is a miss) and
    the blades at this frame's angle. One loop of 14 frames turns it by one blade spacing."""
    rx = radius * 0.2
    disc = ellipse_pts(x, y, rx, radius, 24)
    svg.add('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>' % (
        smooth_path(disc)), soft=True)
    base = phase(k) / blades
    for b in range(blades):
        a = base + 2 * math.pi * b / blades
        ty = y - radius * math.cos(a)
        tx = x + rx * math.sin(a)
        face = 3.0 + 4.5 * abs(math.sin(a))
        # blade as a tapered shape from hub to tip
        nx, ny = 1.0, 0.0
        px, py = x + (tx - x) * 0.25, y + (ty - y) * 0.25
        pts = [(x - face * 0.5 * nx, y), (px - face * nx, py), (tx - face * 0.7 * nx, ty),
               (tx + face * 0.7 * nx, ty), (px + face * nx, py), (x + face * 0.5 * nx, y)]
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (
            poly_path(pts), blade_col, OUTLINE))
        # coloured tip
        mx, my = x + (tx - x) * 0.82, y + (ty - y) * 0.82
        tip = [(mx - face * 0.75, my), (tx - face * 0.7, ty), (tx + face * 0.7, ty), (mx + face * 0.75, my)]
        svg.add('<path d="%s" fill="%s"/>' % (poly_path(tip), tip_col))
    shaded(svg, [(x - spinner * 0.6, y - spinner), (x + spinner * 1.1, y - spinner * 0.55),
                 (x + spinner * 1.6, y, "s"), (x + spinner * 1.1, y + spinner * 0.55),
                 (x - spinner * 0.6, y + spinner)], spin_col, lw=PLANE_DETAIL, shadow=(1, 3), glint=(1, 2))


def flame(svg, x, y, half, length, k, seed=0.0, diamonds=False):
    """Exhaust flame pointing left from (x, y), cartoon-flat and outlined; flickers with a
    period of 14 frames. It lies level with the fuselage, so it never changes what a shot hits."""
    t = phase(k)
    f = 1.0 + 0.16 * math.sin(t + seed) + 0.09 * math.sin(3 * t + 1.3 + seed) + 0.05 * math.sin(5 * t + seed)
    w = 1.0 + 0.08 * math.sin(2 * t + 0.7 + seed)
    layers = [("#ff8a2a", 1.0, 1.0), ("#ffd34d", 0.72, 0.72), ("#fff6d8", 0.42, 0.42)]
    for i, (col, lf, hf) in enumerate(layers):
        L = length * f * lf
        h = half * w * hf
        pts = [(x + 2, y - h, "s"), (x - L * 0.35, y - h * 0.95), (x - L * 0.75, y - h * 0.55),
               (x - L, y, "s"), (x - L * 0.75, y + h * 0.55), (x - L * 0.35, y + h * 0.95), (x + 2, y + h, "s")]
        stroke = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (OUTLINE, fmt(PLANE_DETAIL)) if i == 0 else ""
        svg.add('<path d="%s" fill="%s"%s/>' % (smooth_path(pts), col, stroke))
    if diamonds:
        for i in range(3):
            cx = x - length * f * (0.22 + 0.2 * i)
            r = half * 0.35 * (1 - 0.2 * i)
            svg.add('<path d="%s" fill="#ffffff"/>' % poly_path(
                [(cx - r * 1.4, y), (cx, y - r), (cx + r * 1.4, y), (cx, y + r)]))


def head_in_cockpit(svg, x, y, r, skin, helmet, goggle="#8fd3ff", scarf=None, k=0, scarf_len=40.0):
    """The pilot's head and shoulders seen in an open cockpit, facing right."""
    if scarf:
        t = phase(k)
        pts = [(x - r * 0.5, y + r * 0.75, "s")]
        n = 6
        for i in range(1, n + 1):
            u = i / n
            pts.append((x - r * 0.5 - scarf_len * u, y + r * 0.6 + 7 * u * math.sin(t + u * 4.0) - 4 * u))
        for i in range(n, 0, -1):
            u = i / n
            pts.append((x - r * 0.5 - scarf_len * u, y + r * 0.6 + 7 * u * math.sin(t + u * 4.0) - 4 * u + 9 - 4 * u))
        pts.append((x - r * 0.2, y + r * 1.2, "s"))
        flat(svg, pts, scarf, lw=PLANE_DETAIL)
    shaded(svg, ellipse_pts(x, y, r, r * 1.05), skin, lw=PLANE_DETAIL, shadow=(2, 3), glint=(1, 2))
    cap = [(x - r * 1.05, y + r * 0.3), (x - r * 0.95, y - r * 0.6), (x - r * 0.2, y - r * 1.12),
           (x + r * 0.75, y - r * 0.8), (x + r * 0.95, y - r * 0.25, "s"), (x + r * 0.1, y - r * 0.2),
           (x - r * 0.3, y + r * 0.45), (x - r * 0.7, y + r * 0.8, "s")]
    shaded(svg, cap, helmet, lw=PLANE_DETAIL, shadow=(1, 3), glint=(1, 2))
    circle(svg, x + r * 0.55, y - r * 0.2, r * 0.36, goggle, lw=PLANE_DETAIL)


def canopy(svg, pts, head=None, glass="#9fe3ff"):
    """A glazed canopy: opaque pale glass with a glint, framed; head = (x, y, r, helmet colour)
    puts the pilot's helmeted head behind the glass, tinted by it."""
    d = shaded(svg, pts, glass, lw=PLANE_LINE, shadow=(2, 5), glint=(3, 4), hi="#effbff", lo="#5aa9d6",
               outline=False)
    cid = svg.new_id()
    svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    inner = []
    if head:
        x, y, r, col = head
        tint = mix(col, "#3d7fb0", 0.45)
        inner.append('<path d="%s" fill="%s"/>' % (smooth_path(
            [(x - r * 2.2, y + r * 3, "s"), (x - r * 1.6, y + r * 1.1), (x + r * 1.4, y + r * 1.1),
             (x + r * 1.8, y + r * 3, "s")]), mix(tint, "#2a4a6a", 0.3)))
        inner.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x), fmt(y), fmt(r), tint))
        inner.append('<path d="%s" fill="%s"/>' % (smooth_path(
            [(x + r * 0.1, y - r * 0.35, "s"), (x + r * 1.05, y - r * 0.3), (x + r * 0.95, y + r * 0.3, "s"),
             (x + r * 0.1, y + r * 0.3, "s")]), "#1f3550"))
    a, b = pts[1], pts[2]
    inner.append('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#ffffff" stroke-width="3" '
                 'stroke-linecap="round"/>' % (fmt(a[0] + 3), fmt(a[1] + 6), fmt(a[0] + 5), fmt(a[1] + 1),
                                               fmt((a[0] + b[0]) / 2 + 2), fmt((a[1] + b[1]) / 2 + 4)))
    svg.add('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(inner)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        d, OUTLINE, fmt(PLANE_LINE)))
    return d


def wheel(svg, x, y, r, tyre="#2b2838", hub="#c9ccd6"):
    circle(svg, x, y, r, tyre, lw=PLANE_LINE)
    circle(svg, x, y, r * 0.45, hub, lw=PLANE_DETAIL)


def strut(svg, a, b, col="#3a3550", w=4.5):
    line(svg, [a, b], width=w + 2.4, colour=OUTLINE)
    line(svg, [a, b], width=w, colour=col)


def roundel(svg, x, y, r, outer, inner, centre):
    circle(svg, x, y, r, outer, lw=PLANE_DETAIL)
    circle(svg, x, y, r * 0.64, inner, outline=False)
    circle(svg, x, y, r * 0.3, centre, outline=False)


def ellipse_roundel(svg, x, y, rx, ry, cols):
    for i, c in enumerate(cols):
        f = 1.0 - i * 0.34
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
            fmt(x), fmt(y), fmt(rx * f), fmt(ry * f), c,
            ' stroke="%s" stroke-width="%s"' % (OUTLINE, fmt(PLANE_DETAIL)) if i == 0 else ""))


# ---------------------------------------------------------------------------------------------
# The ten planes. Each draws one frame (k = 0..13) in its own frame pixels, nose to the right.

def plane_biplane(svg, k):
    """Plane 1: scarlet biplane with cream wings, open cockpit and a fluttering scarf."""
    red, cream, wood = "#e5393a", "#f3e3bf", "#8a5a35"
    # lower wing, far half peeks out behind the fuselage
    shaded(svg, [(86, 163), (180, 160), (186, 167), (90, 171)], dark(cream, 0.2), smooth=False, shadow=None)
    # tail: fin and rudder
    shaded(svg, [(22, 138, "s"), (20, 104), (30, 86), (46, 84), (60, 112), (66, 138, "s")], red, shadow=(2, 4))
    line(svg, [(40, 86), (46, 136)])
    # far tailplane
    shaded(svg, [(16, 138), (58, 134), (62, 142), (20, 144)], dark(cream, 0.15), smooth=False, shadow=None)
    # struts behind the fuselage (cabane), drawn first
    strut(svg, (120, 76), (132, 118))
    strut(svg, (150, 76), (146, 118))
    # fuselage
    fus = [(24, 132, "s"), (70, 120), (118, 110), (166, 104), (196, 104, "s"), (204, 116),
           (204, 156), (196, 168, "s"), (160, 170), (110, 164), (64, 152), (24, 144, "s")]
    head_in_cockpit(svg, 118, 96, 13, "#f1c6a0", "#7b4a2a", scarf="#ffffff", k=k, scarf_len=44)
    shaded(svg, fus, red, shadow=(3, 9), glint=(2, 5))
    # cowl ring around the engine
    shaded(svg, [(190, 102, "s"), (206, 104), (212, 132), (206, 166), (190, 170, "s"), (194, 136)], cream,
           shadow=(2, 5), glint=(1, 3))
    # windscreen
    flat(svg, [(136, 108, "s"), (140, 92, "s"), (148, 96, "s"), (148, 107, "s")], "#cdefff", lw=PLANE_DETAIL,
         smooth=False)
    # fuselage stripe and panel lines
    flat(svg, [(74, 121, "s"), (86, 118, "s"), (86, 157, "s"), (74, 153, "s")], cream, lw=PLANE_DETAIL, smooth=False)
    line(svg, [(102, 112), (98, 162)])
    line(svg, [(172, 104), (172, 168)])
    # upper wing
    shaded(svg, [(68, 64, "s"), (176, 58), (198, 62, "s"), (200, 72, "s"), (182, 80), (72, 84, "s"), (62, 76)],
           cream, shadow=(2, 6), glint=(2, 4))
    line(svg, [(84, 66), (86, 82)], width=2)
    line(svg, [(184, 62), (186, 78)], width=2)
    roundel(svg, 130, 71, 8, "#2c4fa3", "#ffffff", red)
    # interplane struts in front
    strut(svg, (88, 82), (98, 170))
    strut(svg, (176, 80), (176, 170))
    line(svg, [(92, 84), (126, 108)], width=1.6)
    line(svg, [(172, 82), (140, 104)], width=1.6)
    # near lower wing
    shaded(svg, [(80, 166, "s"), (182, 166), (196, 170, "s"), (192, 182, "s"), (86, 186, "s"), (74, 178)], cream,
           shadow=(2, 6), glint=(2, 4))
    roundel(svg, 132, 176, 7, "#2c4fa3", "#ffffff", red)
    # undercarriage
    strut(svg, (150, 168), (164, 218), col=wood)
    strut(svg, (186, 168), (166, 218), col=wood)
    wheel(svg, 165, 220, 20)
    strut(svg, (30, 142), (22, 160), col=wood, w=3.5)
    # propeller
    propeller(svg, 214, 134, 56, 2, k, wood, "#f7c948", red, spinner=8)


def plane_triplane(svg, k):
    """Plane 2: purple triplane with gold wings and a rotary engine."""
    purple, gold, wood = "#7b4fc8", "#ffc62a", "#7a4b2a"
    shaded(svg, [(24, 152, "s"), (18, 112), (28, 92), (44, 90), (58, 118), (62, 152, "s")], purple, shadow=(2, 4))
    line(svg, [(40, 92), (44, 150)])
    shaded(svg, [(14, 150), (58, 146), (62, 154), (16, 156)], dark(gold, 0.2), smooth=False, shadow=None)
    strut(svg, (124, 66), (128, 112))
    strut(svg, (160, 66), (160, 112))
    head_in_cockpit(svg, 118, 108, 13, "#8d5a3b", "#4a2f6e", goggle="#ffd970", k=k)
    fus = [(24, 146, "s"), (70, 128), (118, 118), (170, 114), (200, 114, "s"), (206, 128),
           (206, 168), (198, 180, "s"), (160, 182), (110, 178), (62, 166), (24, 156, "s")]
    shaded(svg, fus, purple, shadow=(3, 9), glint=(2, 5))
    # rotary engine cowl
    shaded(svg, [(192, 112, "s"), (210, 116), (218, 146), (210, 178), (192, 182, "s"), (198, 148)], gold,
           shadow=(2, 5), glint=(1, 3))
    for yy in (126, 146, 166):
        line(svg, [(202, yy), (210, yy)], width=2)
    flat(svg, [(138, 118, "s"), (142, 102, "s"), (150, 106, "s"), (150, 117, "s")], "#cdefff",
         lw=PLANE_DETAIL, smooth=False)
    # fuselage band and insignia
    flat(svg, [(106, 121, "s"), (116, 120, "s"), (116, 177, "s"), (106, 176, "s")], gold, lw=PLANE_DETAIL,
         smooth=False)
    roundel(svg, 76, 148, 11, gold, "#ffffff", purple)
    # three wings
    wings = [(52, 60), (112, 112), (176, 178)]
    for i, (top, _) in enumerate(wings):
        x0 = 84 - i * 2
        x1 = 196 - i * 4
        pts = [(x0, top + 4, "s"), (x1 - 10, top), (x1 + 4, top + 4, "s"), (x1 + 4, top + 13, "s"),
               (x1 - 14, top + 18), (x0 + 2, top + 20, "s"), (x0 - 6, top + 12)]
        if i == 1:
            continue
        shaded(svg, pts, gold, shadow=(2, 5), glint=(2, 4))
        line(svg, [(x1 - 22, top + 2), (x1 - 22, top + 18)], width=2)
    # middle wing crosses the fuselage at the cockpit
    shaded(svg, [(80, 118, "s"), (186, 112), (198, 116, "s"), (198, 126, "s"), (176, 130), (84, 134, "s"),
                 (74, 126)], gold, shadow=(2, 5), glint=(2, 4))
    # interplane struts
    strut(svg, (94, 74), (94, 190))
    strut(svg, (180, 72), (178, 188))
    line(svg, [(96, 76), (134, 112)], width=1.6)
    line(svg, [(178, 76), (140, 112)], width=1.6)
    # axle wing and wheels
    strut(svg, (150, 180), (162, 226), col=wood)
    strut(svg, (188, 180), (166, 226), col=wood)
    shaded(svg, [(140, 222, "s"), (188, 220), (192, 228, "s"), (144, 230)], gold, smooth=False, shadow=None,
           lw=PLANE_DETAIL)
    wheel(svg, 164, 232, 19)
    strut(svg, (30, 154), (22, 172), col=wood, w=3.5)
    propeller(svg, 226, 146, 58, 2, k, wood, "#ffffff", purple, spinner=8)


def plane_fighter(svg, k):
    """Plane 3: blue-and-white prop fighter with a bubble canopy and a three-blade propeller."""
    blue, white, yellow = "#2f7fe2", "#f2f5fa", "#ffd23f"
    # far wing and far tailplane, rising up behind the fuselage
    shaded(svg, [(112, 104, "s"), (128, 68), (140, 52), (152, 50), (158, 58), (168, 102, "s")], dark(blue, 0.25),
           shadow=(2, 5))
    shaded(svg, [(28, 100), (34, 80), (46, 76), (56, 100)], dark(blue, 0.2), shadow=(1, 3))
    # fin
    shaded(svg, [(20, 118, "s"), (16, 84), (22, 58), (36, 54), (50, 76), (66, 112, "s")], blue, shadow=(2, 5))
    line(svg, [(36, 58), (44, 112)])
    canopy(svg, [(132, 100, "s"), (140, 80), (158, 72), (178, 78), (190, 98, "s")], head=(162, 84, 9, "#1f4f9c"))
    line(svg, [(160, 73), (164, 98)], width=2.4)
    fus = [(18, 122, "s"), (60, 112), (110, 100), (172, 98), (222, 100), (240, 108, "s"),
           (240, 138, "s"), (214, 146), (168, 150), (150, 156), (120, 156), (100, 146), (56, 134), (18, 128, "s")]
    shaded(svg, fus, blue, shadow=(3, 10), glint=(2, 5))
    # white belly and chin scoop
    flat(svg, [(56, 131, "s"), (100, 140), (124, 150), (150, 150), (168, 144), (214, 140), (238, 134, "s"),
               (238, 138, "s"), (214, 146), (168, 150), (150, 156), (120, 156), (100, 146), (56, 134, "s")],
         white, lw=0.1, outline=False)
    shaded(svg, [(120, 152, "s"), (126, 162), (162, 164), (170, 152, "s")], white, shadow=(1, 3), glint=(1, 2))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        smooth_path(fus), OUTLINE, fmt(PLANE_LINE)))
    # yellow nose band and exhaust stubs
    flat(svg, [(222, 100, "s"), (240, 108, "s"), (240, 138, "s"), (222, 143, "s")], yellow, lw=PLANE_DETAIL,
         smooth=False)
    for i in range(3):
        flat(svg, [(194 + i * 9, 109, "s"), (200 + i * 9, 108, "s"), (200 + i * 9, 114, "s"), (194 + i * 9, 115, "s")],
             "#4a4458", lw=1.5, smooth=False)
    line(svg, [(108, 102), (106, 150)])
    roundel(svg, 84, 124, 10, "#ffffff", blue, "#e5393a")
    # near tailplane
    shaded(svg, [(14, 124, "s"), (56, 120), (66, 128), (50, 148), (32, 152), (20, 140)], white, shadow=(2, 5))
    # near wing, elliptical, reaching down towards the viewer
    wing = [(100, 134, "s"), (180, 132, "s"), (176, 160), (162, 196), (148, 210), (132, 212), (122, 200),
            (110, 164)]
    shaded(svg, wing, blue, shadow=(3, 7), glint=(2, 4))
    flat(svg, [(160, 198, "s"), (150, 210), (134, 212), (122, 200, "s")], white, lw=PLANE_DETAIL, smooth=True)
    line(svg, [(158, 136), (156, 150)], width=2)
    ellipse_roundel(svg, 146, 172, 12, 14, ["#ffffff", "#2c4fa3", "#e5393a"])
    propeller(svg, 250, 122, 60, 3, k, "#3a3550", yellow, blue, spinner=10)


def plane_jet(svg, k):
    """Plane 4: silver swept-wing jet with navy trim and a flickering afterburner."""
    silver, navy, red = "#d9e1ea", "#25407c", "#e5393a"
    flame(svg, 52, 116, 11, 34, k)
    # far wing and tailplane
    shaded(svg, [(150, 106), (112, 62), (98, 50), (116, 50), (202, 104)], dark(silver, 0.25), shadow=(2, 5))
    shaded(svg, [(66, 102), (40, 80), (52, 78), (92, 102)], dark(silver, 0.25), shadow=(1, 3))
    # swept fin
    shaded(svg, [(54, 108, "s"), (34, 50), (40, 42, "s"), (60, 44), (104, 100, "s")], silver, shadow=(2, 5))
    flat(svg, [(40, 44, "s"), (60, 44), (70, 60, "s"), (44, 58, "s")], navy, lw=PLANE_DETAIL)
    canopy(svg, [(200, 100, "s"), (212, 84), (232, 78), (254, 86), (270, 102, "s")], head=(228, 88, 9, "#e3e8ef"))
    line(svg, [(232, 80), (236, 100)], width=2.4)
    fus = [(50, 106, "s"), (110, 98), (180, 96), (240, 96), (280, 104), (304, 114, "s"), (280, 124),
           (230, 134), (170, 138), (100, 132), (50, 126, "s")]
    shaded(svg, fus, silver, shadow=(3, 9), glint=(2, 4))
    # intake
    shaded(svg, [(178, 116, "s"), (206, 112), (214, 126), (206, 136), (182, 138, "s")], navy, shadow=(1, 3),
           glint=(1, 2))
    flat(svg, [(208, 114, "s"), (214, 124), (208, 134, "s")], "#14141e", lw=1.5)
    # navy cheat line and nose tip
    flat(svg, [(70, 110, "s"), (280, 108), (292, 112, "s"), (270, 114), (70, 116, "s")], navy, lw=1.2)
    flat(svg, [(286, 106, "s"), (304, 114, "s"), (286, 122, "s")], navy, lw=PLANE_DETAIL)
    # exhaust nozzle
    shaded(svg, [(46, 104, "s"), (58, 104), (58, 128), (46, 128, "s")], "#5b5d6e", smooth=False, shadow=(1, 3),
           glint=(1, 2))
    line(svg, [(124, 98), (120, 134)])
    # near tailplane
    shaded(svg, [(62, 122, "s"), (96, 122), (80, 140), (58, 150, "s"), (52, 144)], silver, shadow=(2, 4))
    # near swept wing
    wing = [(138, 124, "s"), (208, 122, "s"), (160, 160), (122, 182, "s"), (100, 184, "s"), (106, 172)]
    shaded(svg, wing, silver, shadow=(3, 7), glint=(2, 4))
    flat(svg, [(120, 178, "s"), (132, 172, "s"), (124, 182, "s"), (102, 184, "s")], red, lw=PLANE_DETAIL,
         smooth=False)
    line(svg, [(150, 126), (118, 176)], width=2)
    # star insignia
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 12 if i % 2 == 0 else 5
        star.append((156 + r * math.cos(a), 146 + r * 0.85 * math.sin(a)))
    flat(svg, star, navy, lw=1.6, smooth=False)
    # blinking wingtip light
    if k % 7 < 2:
        circle(svg, 110, 182, 5, "#ff5e5e", lw=1.5)


def plane_seaplane(svg, k):
    """Plane 5: orange high-wing seaplane on a big float."""
    orange, navy, white = "#f57c1f", "#24335f", "#f4f1ea"
    # far float strut and far wing half
    shaded(svg, [(22, 112, "s"), (18, 84), (28, 66), (44, 64), (58, 92), (64, 112, "s")], orange, shadow=(2, 5))
    line(svg, [(40, 66), (46, 110)])
    shaded(svg, [(14, 112), (56, 108), (60, 116), (18, 118)], dark(white, 0.2), smooth=False, shadow=None)
    fus = [(22, 108, "s"), (70, 96), (120, 84), (168, 80), (210, 84, "s"), (222, 96), (222, 132),
           (212, 140, "s"), (160, 144), (110, 140), (62, 126), (22, 118, "s")]
    shaded(svg, fus, orange, shadow=(3, 9), glint=(2, 5))
    # cabin windows
    flat(svg, [(132, 88, "s"), (186, 84, "s"), (190, 106, "s"), (134, 108, "s")], "#bfeaff", lw=PLANE_DETAIL,
         smooth=False)
    line(svg, [(160, 86), (162, 108)], width=3)
    # navy band and nose
    flat(svg, [(62, 120, "s"), (110, 132), (160, 134), (214, 128, "s"), (214, 136, "s"), (160, 144), (110, 140),
               (62, 126, "s")], navy, lw=0.1, outline=False)
    shaded(svg, [(206, 84, "s"), (222, 88), (228, 114), (222, 138), (206, 140, "s")], navy, shadow=(2, 4),
           glint=(1, 3))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (smooth_path(fus), OUTLINE,
                                                                           fmt(PLANE_LINE)))
    # high wing on top of the cabin
    shaded(svg, [(76, 70, "s"), (200, 64), (222, 68, "s"), (222, 78, "s"), (200, 84), (80, 88, "s"), (68, 80)],
           white, shadow=(2, 6), glint=(2, 4))
    flat(svg, [(200, 64), (222, 68, "s"), (222, 78, "s"), (200, 84, "s")], orange, lw=PLANE_DETAIL)
    # wing strut and float struts
    strut(svg, (112, 84), (150, 138))
    strut(svg, (120, 142), (108, 186))
    strut(svg, (176, 142), (188, 186))
    strut(svg, (124, 144), (186, 184), w=3)
    # float
    flo = [(52, 188, "s"), (110, 184), (190, 182), (232, 184), (252, 192), (246, 200), (186, 208),
           (150, 210, "s"), (146, 204, "s"), (100, 204), (60, 198)]
    shaded(svg, flo, white, shadow=(2, 6), glint=(2, 3))
    flat(svg, [(150, 210, "s"), (146, 204, "s"), (100, 204), (60, 198), (52, 188, "s"), (62, 194), (100, 198),
               (150, 200)], navy, lw=PLANE_DETAIL)
    line(svg, [(86, 188), (240, 188)], width=2, colour=orange)
    # tailplane near
    shaded(svg, [(14, 114, "s"), (54, 112), (62, 118), (44, 132), (26, 134), (18, 126)], white, shadow=(2, 4))
    propeller(svg, 234, 110, 52, 2, k, "#3a3550", white, orange, spinner=8)


def plane_bomber(svg, k):
    """Plane 6: olive twin-engine bomber with a glazed nose, a dorsal turret and big engines."""
    olive, sand, glass = "#6f8c3c", "#dcc68c", "#a6e4ff"
    # far wing rising behind the fuselage (its engine is hidden by the fuselage)
    shaded(svg, [(104, 100, "s"), (124, 70), (140, 54), (156, 52), (164, 60), (178, 100, "s")], dark(olive, 0.3),
           shadow=(2, 5))
    # far tailplane and fin
    shaded(svg, [(22, 104), (30, 84), (44, 80), (54, 104)], dark(olive, 0.3), shadow=(1, 3))
    shaded(svg, [(18, 116, "s"), (14, 74), (22, 50), (38, 46), (50, 68), (72, 110, "s")], olive, shadow=(2, 5))
    line(svg, [(36, 50), (44, 110)])
    flat(svg, [(18, 60, "s"), (46, 60, "s"), (49, 70, "s"), (17, 70, "s")], sand, lw=PLANE_DETAIL, smooth=False)
    canopy(svg, [(198, 100, "s"), (206, 86), (222, 82), (238, 100, "s")], head=(218, 90, 7, "#55702c"))
    fus = [(14, 114, "s"), (60, 104), (120, 96), (190, 96), (238, 100), (262, 110), (278, 128), (262, 144),
           (236, 152), (180, 156), (110, 150), (56, 134), (14, 124, "s")]
    shaded(svg, fus, olive, shadow=(3, 10), glint=(2, 5))
    flat(svg, [(56, 131, "s"), (110, 144), (180, 150), (236, 146), (262, 139, "s"), (262, 144), (236, 152),
               (180, 156), (110, 150), (56, 134, "s")], sand, outline=False)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (smooth_path(fus), OUTLINE,
                                                                           fmt(PLANE_LINE)))
    # glazed nose
    shaded(svg, [(242, 102, "s"), (262, 110), (278, 128), (262, 144), (244, 148, "s"), (236, 124)], glass,
           shadow=(2, 4), glint=(2, 3), hi="#effbff", lo="#5aa9d6")
    line(svg, [(254, 106), (252, 146)], width=2)
    line(svg, [(240, 126), (276, 128)], width=2)
    # dorsal turret, waist window, panel lines
    shaded(svg, [(118, 100, "s"), (124, 84), (138, 78), (150, 84), (154, 98, "s")], glass, shadow=(1, 3),
           glint=(1, 2), hi="#effbff", lo="#5aa9d6")
    line(svg, [(134, 80), (136, 98)], width=3)
    flat(svg, [(76, 110, "s"), (92, 108, "s"), (92, 118, "s"), (76, 120, "s")], glass, lw=PLANE_DETAIL,
         smooth=False)
    line(svg, [(108, 98), (106, 150)])
    line(svg, [(190, 96), (190, 156)])
    # near tailplane
    shaded(svg, [(10, 122, "s"), (52, 120), (64, 128), (48, 146), (28, 150), (16, 138)], olive, shadow=(2, 5))
    # near wing, tapering down towards the viewer
    wing = [(96, 136, "s"), (188, 136, "s"), (182, 176), (168, 218), (156, 228, "s"), (130, 228, "s"),
            (116, 196)]
    shaded(svg, wing, olive, shadow=(3, 8), glint=(2, 4))
    flat(svg, [(168, 218), (156, 228, "s"), (130, 228, "s"), (126, 214, "s")], sand, lw=PLANE_DETAIL)
    ellipse_roundel(svg, 134, 198, 11, 11, ["#ffffff", "#2c4fa3", "#ffffff"])
    # near engine nacelle, reaching forward of the wing
    shaded(svg, [(112, 160, "s"), (170, 152), (204, 156), (214, 168), (204, 180), (170, 184), (114, 178, "s")],
           olive, shadow=(2, 6), glint=(2, 3))
    flat(svg, [(194, 154, "s"), (204, 156), (214, 168), (204, 180), (194, 182, "s")], sand, lw=PLANE_DETAIL)
    for i in range(3):
        flat(svg, [(150 + i * 10, 160, "s"), (156 + i * 10, 159, "s"), (156 + i * 10, 165, "s"),
                   (150 + i * 10, 166, "s")], "#4a4458", lw=1.5, smooth=False)
    propeller(svg, 220, 168, 46, 3, k, "#3a3550", sand, sand, spinner=9)


def plane_racer(svg, k):
    """Plane 7: yellow stubby racer with a huge radial cowl and black checkers."""
    yellow, black, white = "#ffcc29", "#2a2733", "#ffffff"
    # tiny far wing
    shaded(svg, [(112, 100), (118, 76), (130, 70), (142, 74), (148, 100)], dark(yellow, 0.3), shadow=(1, 4))
    # fin
    shaded(svg, [(24, 102, "s"), (20, 70), (28, 52), (42, 50), (52, 72), (62, 98, "s")], yellow, shadow=(2, 4))
    flat(svg, [(22, 66, "s"), (50, 66, "s"), (54, 76, "s"), (21, 76, "s")], black, lw=PLANE_DETAIL, smooth=False)
    canopy(svg, [(66, 84, "s"), (72, 70), (86, 66), (100, 76, "s")], head=(84, 74, 7, "#d2562a"))
    fus = [(20, 100, "s"), (60, 86), (110, 68), (150, 58), (176, 60, "s"), (184, 74), (184, 124),
           (176, 138, "s"), (146, 140), (104, 130), (58, 114), (20, 108, "s")]
    shaded(svg, fus, yellow, shadow=(3, 9), glint=(2, 5))
    # checker band behind the cowl
    cid = svg.new_id()
    svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, smooth_path(fus)))
    sq = 9
    cells = []
    for row in range(10):
        for col in range(2):
            if (row + col) % 2 == 0:
                x = 140 + col * sq
                y = 52 + row * sq
                cells.append('<rect x="%d" y="%d" width="%d" height="%d"/>' % (x, y, sq, sq))
    svg.add('<g clip-path="url(#%s)" fill="%s">%s</g>' % (cid, black, "".join(cells)))
    line(svg, [(140, 60), (140, 136)], width=PLANE_DETAIL)
    line(svg, [(158, 58), (158, 140)], width=PLANE_DETAIL)
    # cowl lip
    shaded(svg, [(168, 58, "s"), (186, 60), (194, 98), (186, 138), (168, 140, "s"), (176, 98)], black,
           shadow=(1, 4), glint=(1, 3), hi="#5a566a")
    # black flash along the side
    flat(svg, [(24, 104, "s"), (70, 96), (120, 92, "s"), (74, 106), (24, 108, "s")], black, lw=1.2)
    # spatted wheel
    strut(svg, (136, 132), (142, 154), col=black, w=5)
    shaded(svg, [(114, 154, "s"), (140, 142), (162, 144), (170, 156), (160, 170), (128, 170), (110, 160)], yellow,
           shadow=(2, 5))
    circle(svg, 146, 162, 5, black, lw=1.5)
    # near wing, short and low
    shaded(svg, [(96, 118, "s"), (152, 124, "s"), (142, 146), (132, 164), (122, 168, "s"), (112, 164), (106, 144)],
           yellow, shadow=(2, 6), glint=(2, 3))
    flat(svg, [(132, 164), (122, 168, "s"), (112, 164, "s"), (114, 156, "s"), (136, 156, "s")], black,
         lw=PLANE_DETAIL, smooth=False)
    strut(svg, (30, 106), (26, 120), col=black, w=3)
    propeller(svg, 196, 98, 56, 2, k, black, "#e5393a", "#e5393a", spinner=10)


def plane_delta(svg, k):
    """Plane 8: magenta delta-wing jet with a tall fin and charcoal trim."""
    magenta, charcoal, white = "#d6348a", "#3b3f4d", "#ffffff"
    flame(svg, 44, 142, 11, 28, k, seed=1.0)
    # far wing half above
    shaded(svg, [(98, 132), (70, 96), (60, 86), (72, 84), (200, 132)], dark(magenta, 0.3), shadow=(2, 5))
    # tall fin
    shaded(svg, [(46, 136, "s"), (40, 40), (48, 28, "s"), (60, 30), (118, 130, "s")], magenta, shadow=(2, 6))
    flat(svg, [(44, 62, "s"), (74, 62, "s"), (80, 72, "s"), (44, 72, "s")], white, lw=PLANE_DETAIL, smooth=False)
    line(svg, [(50, 34), (90, 130)], width=2)
    canopy(svg, [(170, 130, "s"), (180, 114), (198, 108), (218, 114), (232, 130, "s")], head=(196, 118, 8, "#d6348a"))
    line(svg, [(198, 110), (202, 130)], width=2.4)
    fus = [(42, 132, "s"), (100, 126), (170, 124), (220, 126), (250, 138, "s"), (220, 148), (170, 154),
           (100, 154), (42, 152, "s")]
    shaded(svg, fus, magenta, shadow=(3, 8), glint=(2, 4))
    flat(svg, [(220, 126), (250, 138, "s"), (220, 148), (214, 142, "s"), (214, 132, "s")], charcoal,
         lw=PLANE_DETAIL)
    shaded(svg, [(38, 130, "s"), (52, 130), (52, 154), (38, 154, "s")], "#5b5d6e", smooth=False, shadow=(1, 3),
           glint=(1, 2))
    # near delta wing: a big triangle reaching down and back
    wing = [(70, 150, "s"), (196, 146, "s"), (112, 196), (74, 220, "s"), (56, 220, "s"), (58, 196)]
    shaded(svg, wing, magenta, shadow=(3, 8), glint=(2, 4))
    flat(svg, [(196, 146, "s"), (112, 196), (74, 220, "s"), (84, 206, "s"), (150, 164, "s")], charcoal,
         lw=PLANE_DETAIL, smooth=False)
    flat(svg, [(74, 176, "s"), (110, 170, "s"), (96, 184, "s"), (68, 190, "s")], white, lw=PLANE_DETAIL, smooth=False)
    line(svg, [(120, 152), (66, 214)], width=2)
    # pitot probe
    line(svg, [(248, 138), (251, 138)], width=3)
    if k % 7 < 2:
        circle(svg, 62, 216, 5, "#8dff7a", lw=1.5)


def plane_twinboom(svg, k):
    """Plane 9: teal twin-boom pusher with twin fins and a bubble cockpit pod."""
    teal, white, coral = "#14a5a0", "#f4f8f7", "#ff7a59"
    # far boom and fin (behind)
    shaded(svg, [(24, 90, "s"), (22, 62), (30, 48), (42, 48), (52, 70), (56, 90, "s")], dark(teal, 0.25),
           shadow=(1, 4))
    shaded(svg, [(26, 88, "s"), (90, 82), (130, 80, "s"), (130, 90, "s"), (90, 92), (26, 96, "s")], dark(teal, 0.25),
           shadow=(1, 3))
    # far wing
    shaded(svg, [(128, 94), (140, 56), (154, 48), (168, 52), (182, 94)], dark(teal, 0.3), shadow=(2, 4))
    # tailplane linking the fins
    shaded(svg, [(20, 96, "s"), (56, 88), (62, 94), (60, 112), (24, 118, "s")], white, shadow=(1, 4))
    # pusher propeller between the booms, behind the pod
    propeller(svg, 110, 104, 46, 3, k, "#3a3550", coral, teal, spinner=0.1)
    # pod
    canopy(svg, [(160, 96, "s"), (170, 74), (192, 66), (214, 72), (226, 94, "s")], head=(190, 80, 9, "#e3b48a"))
    line(svg, [(192, 68), (196, 94)], width=2.4)
    pod = [(116, 94, "s"), (150, 86), (200, 88), (236, 94), (258, 106, "s"), (240, 120), (200, 128), (150, 126),
           (116, 116, "s")]
    shaded(svg, pod, teal, shadow=(3, 8), glint=(2, 4))
    flat(svg, [(236, 94), (258, 106, "s"), (240, 120), (232, 114, "s"), (232, 98, "s")], coral, lw=PLANE_DETAIL)
    shaded(svg, [(112, 92, "s"), (122, 92), (122, 118), (112, 118, "s")], "#5b5d6e", smooth=False, shadow=(1, 2),
           glint=(1, 1))
    # near boom and fin (in front)
    shaded(svg, [(16, 124, "s"), (12, 92), (20, 72), (34, 70), (46, 96), (50, 124, "s")], teal, shadow=(2, 5))
    flat(svg, [(16, 88, "s"), (46, 88, "s"), (48, 98, "s"), (15, 98, "s")], coral, lw=PLANE_DETAIL, smooth=False)
    shaded(svg, [(16, 120, "s"), (80, 116), (150, 112), (184, 116), (190, 126), (180, 136), (150, 136), (80, 132),
                 (16, 132, "s")], teal, shadow=(2, 5), glint=(2, 3))
    # near wing
    wing = [(130, 124, "s"), (190, 122, "s"), (184, 150), (174, 180), (160, 190, "s"), (146, 190, "s"),
            (140, 160)]
    shaded(svg, wing, teal, shadow=(3, 7), glint=(2, 4))
    flat(svg, [(178, 168, "s"), (174, 180), (160, 190, "s"), (146, 190, "s"), (144, 170, "s")], white,
         lw=PLANE_DETAIL, smooth=False)
    ellipse_roundel(svg, 162, 148, 9, 11, [coral, white, teal])


def plane_rocket(svg, k):
    """Plane 10: gunmetal rocket plane with lime trim and a shock-diamond exhaust."""
    gun, lime, white = "#444a5e", "#a3e048", "#eef2f4"
    flame(svg, 48, 114, 14, 30, k, seed=2.0, diamonds=True)
    # far wing (thin, straight)
    shaded(svg, [(140, 104), (150, 70), (164, 64), (176, 70), (176, 104)], dark(gun, 0.35), shadow=(1, 3))
    # fin
    shaded(svg, [(52, 104, "s"), (46, 64), (54, 50, "s"), (70, 52), (96, 100, "s")], gun, shadow=(2, 5))
    flat(svg, [(48, 70, "s"), (78, 70, "s"), (84, 80, "s"), (48, 80, "s")], lime, lw=PLANE_DETAIL, smooth=False)
    fus = [(46, 100, "s"), (100, 92), (170, 90), (226, 94), (262, 104), (282, 114, "s"), (262, 124),
           (226, 134), (170, 138), (100, 136), (46, 128, "s")]
    shaded(svg, fus, gun, shadow=(3, 9), glint=(2, 5), hi="#7c849c")
    # lime lightning stripe along the side
    flat(svg, [(70, 110, "s"), (150, 104, "s"), (162, 112, "s"), (250, 108, "s"), (170, 120, "s"), (156, 114, "s"),
               (70, 118, "s")], lime, lw=1.6, smooth=False)
    # nose cone
    flat(svg, [(250, 100, "s"), (262, 104), (282, 114, "s"), (262, 124), (250, 128, "s"), (246, 114)], white,
         lw=PLANE_DETAIL)
    # flush cockpit windows
    flat(svg, [(206, 96, "s"), (236, 98, "s"), (232, 106, "s"), (206, 104, "s")], "#9fe3ff", lw=PLANE_DETAIL,
         smooth=False)
    line(svg, [(220, 97), (219, 105)], width=2)
    # rocket nozzles
    for yy in (104, 120):
        shaded(svg, [(40, yy - 7, "s"), (54, yy - 6), (54, yy + 6), (40, yy + 7, "s")], "#5b5d6e", smooth=False,
               shadow=(1, 2), glint=(1, 1))
    line(svg, [(120, 92), (118, 136)])
    # near tailplane and wing
    shaded(svg, [(60, 122, "s"), (96, 122), (86, 138), (66, 146, "s"), (58, 140)], gun, shadow=(2, 4), hi="#7c849c")
    wing = [(136, 124, "s"), (184, 124, "s"), (182, 150), (178, 180, "s"), (150, 180, "s"), (142, 150)]
    shaded(svg, wing, gun, shadow=(2, 6), glint=(2, 4), hi="#7c849c")
    flat(svg, [(182, 158), (178, 180, "s"), (150, 180, "s"), (148, 164, "s")], lime, lw=PLANE_DETAIL, smooth=False)
    line(svg, [(160, 126), (162, 178)], width=2)
    # blinking beacon on the spine
    if k % 7 < 3:
        circle(svg, 150, 89, 4.5, "#ff5e5e", lw=1.5)


# Frame width and height, the drawing, and the shift that centres the drawing in its frame.
PLANES = [
    (247, 267, plane_biplane, 0, -15),
    (265, 273, plane_triplane, 5, -15),
    (282, 250, plane_fighter, 0, -6),
    (315, 211, plane_jet, 3, -6),
    (283, 239, plane_seaplane, 7, -15),
    (291, 252, plane_bomber, 0, -10),
    (228, 186, plane_racer, 0, -14),
    (258, 249, plane_delta, 0, 3),
    (270, 208, plane_twinboom, 0, -14),
    (288, 222, plane_rocket, -1, -3),
]


# The solid underlay of a plane: its silhouette closed over gaps narrower than 4 px and cut at half
# coverage, in ink. Drawn under the plane, it turns the anti-aliased seams where parts meet into
# solid pixels, so that only the outer rim and the propeller blur are soft (collisions test alpha 255).
SOLIDIFY = ('<filter id="solidify" x="-10%%" y="-10%%" width="120%%" height="120%%" '
            'color-interpolation-filters="sRGB">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="2" result="grown"/>'
            '<feMorphology in="grown" operator="erode" radius="2" result="closed"/>'
            '<feComponentTransfer in="closed" result="cut"><feFuncA type="discrete" tableValues="0 1"/>'
            '</feComponentTransfer>'
            '<feFlood flood-color="%s"/><feComposite in2="cut" operator="in"/></filter>' % OUTLINE)


def plane_sheet(n):
    w, h, draw, dx, dy = PLANES[n - 1]
    svg = Svg(w * FRAMES, h, "p%dc" % n)
    svg.defs.append(SOLIDIFY)
    for k in range(FRAMES):
        fid = svg.new_id()
        svg.defs.append('<clipPath id="%s"><rect x="0" y="0" width="%d" height="%d"/></clipPath>' % (fid, w, h))
        svg.add('<g transform="translate(%d,0)"><g clip-path="url(#%s)"><g transform="translate(%d,%d)">' % (
            k * w, fid, dx, dy))
        start = len(svg.body)
        draw(svg, k)
        parts = svg.body[start:]
        hard = [t for i, t in enumerate(parts) if start + i not in svg.soft]
        svg.body[start:] = ['<g filter="url(#solidify)">%s</g>' % "".join(hard)] + parts
        svg.soft = set()
        svg.add('</g></g></g>')
    return svg.text()


# ---------------------------------------------------------------------------------------------
# Pilot portraits: 256 x 256, a framed badge in the plane's colours, the pilot in three-quarter
# view facing right. Outside the rounded badge the picture is transparent.

SIZE = 256

PILOTS = [
    # 1: veteran with a moustache, leather helmet and goggles up, red scarf
    dict(bg="#e5393a", bg2="#f3e3bf", skin="#f0c39c", hair="#8e8a86", head="leather", gear="#7b4a2a",
         jacket="#6b4328", collar="#c89a6a", scarf="#ffffff", goggles="up", lens="#8fd3ff", moustache=True,
         age=1, brow="#8e8a86", nose=1.2),
    # 2: young woman, deep brown skin, purple flight cap over curls, gold goggles
    dict(bg="#7b4fc8", bg2="#ffc62a", skin="#8a5636", hair="#1e1410", head="leathercurls", gear="#4a2f6e",
         jacket="#3f2a5c", collar="#ffc62a", scarf="#ffc62a", goggles="up", lens="#ffd970", lips="#6e3424",
         fem=True, brow="#1e1410"),
    # 3: young man, garrison cap, blue and white
    dict(bg="#2f7fe2", bg2="#f2f5fa", skin="#f2cfa6", hair="#1b1a22", head="garrison", gear="#1f4f9c",
         jacket="#2a3b62", collar="#f2f5fa", scarf="#ffd23f", goggles=None, brow="#1b1a22", narrow=True),
    # 4: woman in a silver jet helmet, visor up
    dict(bg="#25407c", bg2="#d9e1ea", skin="#c98f62", hair="#3a2418", head="jet", gear="#e3e8ef",
         jacket="#5a6a7c", collar="#25407c", scarf=None, stripe="#e5393a", visor="#f2a93b", lips="#8a4a3a",
         fem=True, brow="#3a2418"),
    # 5: grey-haired woman, orange headscarf, aviator sunglasses
    dict(bg="#f57c1f", bg2="#24335f", skin="#d9a273", hair="#d8d4d0", head="bandana", gear="#f57c1f",
         jacket="#24335f", collar="#f4f1ea", scarf=None, goggles="shades", lips="#9a5a48", fem=True, age=1,
         brow="#bdb8b2"),
    # 6: big bearded man, dark skin, olive side cap and headset
    dict(bg="#6f8c3c", bg2="#dcc68c", skin="#6b4227", hair="#141011", head="sidecap", gear="#55702c",
         jacket="#4b5a2c", collar="#dcc68c", scarf=None, beard=True, headset=True, brow="#141011", wide=True,
         nose=1.15),
    # 7: freckled red-haired youngster, racing goggles down, checkered scarf
    dict(bg="#ffcc29", bg2="#2a2733", skin="#f6d2b8", hair="#d2562a", head="messy", gear="#2a2733",
         jacket="#2a2733", collar="#ffcc29", scarf="checker", goggles="down", lens="#ff9d5c", freckles=True,
         brow="#b0431e", nose=0.8),
    # 8: woman with a magenta undercut and a headset
    dict(bg="#d6348a", bg2="#3b3f4d", skin="#b87a55", hair="#d6348a", head="undercut", gear="#3b3f4d",
         jacket="#3b3f4d", collar="#d6348a", scarf=None, headset=True, lips="#7a3a40", fem=True, brow="#2a1a18",
         earring=True),
    # 9: elderly bald man, round glasses, white moustache and headset
    dict(bg="#14a5a0", bg2="#f4f8f7", skin="#e3b48a", hair="#eeeeea", head="bald", gear="#0f6f6b",
         jacket="#0f6f6b", collar="#f4f8f7", scarf="#ff7a59", glasses=True, moustache=True, headset=True, age=1,
         brow="#eeeeea", nose=1.25),
    # 10: rocket pilot in a bubble helmet, platinum bob
    dict(bg="#444a5e", bg2="#a3e048", skin="#f5d6c4", hair="#f2c94c", head="bubble", gear="#a3e048",
         jacket="#eef2f4", collar="#a3e048", scarf=None, lips="#c0606a", fem=True, brow="#c9c0a2"),
]


def portrait(n):
    p = PILOTS[n - 1]
    svg = Svg(SIZE, SIZE, "q%dc" % n)
    # badge: rounded square with a sky disc and a sun burst in the plane's colours
    m, r = 6, 34
    badge = ('M%d,%dH%dA%d,%d 0 0 1 %d,%dV%dA%d,%d 0 0 1 %d,%dH%dA%d,%d 0 0 1 %d,%dV%dA%d,%d 0 0 1 %d,%dZ' % (
        m + r, m, SIZE - m - r, r, r, SIZE - m, m + r, SIZE - m - r, r, r, SIZE - m - r, SIZE - m, m + r, r, r, m,
        SIZE - m - r, m + r, r, r, m + r, m))
    bid = svg.new_id()
    svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (bid, badge))
    gid = svg.new_id()
    svg.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0.35" y2="1">'
                    '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (
                        gid, light(p["bg"], 0.2), dark(p["bg"], 0.25)))
    svg.add('<path d="%s" fill="%s"/>' % (badge, PANEL))
    svg.add('<g clip-path="url(#%s)">' % bid)
    svg.add('<path d="%s" fill="url(#%s)"/>' % (badge, gid))
    # rays from the upper left, where the light comes from
    rays = []
    for i in range(7):
        a0 = math.radians(-8 + i * 16)
        a1 = a0 + math.radians(7)
        cx, cy = 30, 30
        rays.append(poly_path([(cx, cy), (cx + 400 * math.cos(a0), cy + 400 * math.sin(a0)),
                               (cx + 400 * math.cos(a1), cy + 400 * math.sin(a1))]))
    svg.add('<path d="%s" fill="#ffffff" fill-opacity="0.10"/>' % "".join(rays))
    # a stripe of the second colour behind the shoulders
    svg.add('<path d="M0,196 L256,170 L256,200 L0,226Z" fill="%s" fill-opacity="0.85"/>' % p["bg2"])
    draw_pilot(svg, p)
    svg.add('</g>')
    # frame: dark outer ring and a light inner line in the second colour
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="7"/>' % (badge, OUTLINE))
    inner = 'M%d,%dH%dA%d,%d 0 0 1 %d,%dV%dA%d,%d 0 0 1 %d,%dH%dA%d,%d 0 0 1 %d,%dV%dA%d,%d 0 0 1 %d,%dZ' % (
        m + r, m + 6, SIZE - m - r, r - 6, r - 6, SIZE - m - 6, m + r, SIZE - m - r, r - 6, r - 6, SIZE - m - r,
        SIZE - m - 6, m + r, r - 6, r - 6, m + 6, SIZE - m - r, m + r, r - 6, r - 6, m + r, m + 6)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.9"/>' % (inner, p["bg2"]))
    return svg.text()


def draw_pilot(svg, p):
    skin, hair, gear = p["skin"], p["hair"], p["gear"]
    wide = p.get("wide", False)
    L = PORTRAIT_LINE
    sh = (4, 8)
    gl = (3, 5)
    # shoulders and jacket
    sw = 18 if wide else 0
    body = [(16 - sw, 262, "s"), (30 - sw, 212), (70 - sw // 2, 188), (128, 180), (190 + sw // 2, 190),
            (232 + sw, 218), (244 + sw, 262, "s")]
    shaded(svg, body, p["jacket"], lw=L, shadow=(5, 10), glint=gl)
    # collar
    shaded(svg, [(78, 196, "s"), (100, 182), (126, 200), (150, 236, "s"), (112, 240), (86, 222)], p["collar"],
           lw=PORTRAIT_DETAIL, shadow=(2, 5), glint=(2, 3))
    shaded(svg, [(200, 196, "s"), (180, 182), (158, 200), (150, 236, "s"), (184, 236), (204, 220)], p["collar"],
           lw=PORTRAIT_DETAIL, shadow=(2, 5), glint=(2, 3))
    # neck
    shaded(svg, [(108, 150), (156, 150), (160, 196), (136, 210), (110, 196)], skin, lw=L, shadow=(6, 4), glint=gl,
           lo=dark(skin, 0.35))
    # scarf
    if p.get("scarf") == "checker":
        scarf_pts = [(94, 184, "s"), (128, 196), (170, 184, "s"), (176, 204), (132, 218), (90, 204)]
        d = shaded(svg, scarf_pts, "#ffffff", lw=L, shadow=(2, 4), glint=(1, 2))
        cid = svg.new_id()
        svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        cells = "".join('<rect x="%d" y="%d" width="10" height="10"/>' % (80 + c * 10, 180 + rr * 10)
                        for rr in range(5) for c in range(11) if (rr + c) % 2 == 0)
        svg.add('<g clip-path="url(#%s)" fill="#2a2733">%s</g>' % (cid, cells))
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, OUTLINE, fmt(L)))
        shaded(svg, [(96, 198, "s"), (80, 226), (70, 256, "s"), (96, 258, "s"), (106, 216)], "#ffcc29", lw=L,
               shadow=(2, 4))
    elif p.get("scarf"):
        shaded(svg, [(94, 184, "s"), (128, 196), (170, 184, "s"), (176, 204), (132, 218), (90, 204)], p["scarf"],
               lw=L, shadow=(2, 5), glint=(1, 2))
        shaded(svg, [(96, 198, "s"), (78, 226), (64, 256, "s"), (92, 258, "s"), (108, 214)], p["scarf"], lw=L,
               shadow=(2, 5), glint=(1, 2))
    # back hair (long styles) behind the head
    head = p["head"]
    if head == "bubble":
        svg.add('<path d="%s" fill="%s"/>' % (smooth_path(ellipse_pts(132, 112, 84, 86, 24)), "#6d7f96"))
    if head in ("bandana",):
        shaded(svg, [(84, 110), (70, 140), (80, 168), (104, 160), (100, 120)], hair, lw=L, shadow=(2, 4))
    if head == "leathercurls":
        for (cx, cy, rr) in [(82, 150, 16), (76, 128, 15), (90, 168, 14), (102, 176, 12)]:
            shaded(svg, ellipse_pts(cx, cy, rr, rr, 12), hair, lw=L, shadow=(2, 3), glint=(1, 2), hi=light(hair, 0.2))
    if head == "bubble":
        shaded(svg, [(82, 100), (74, 140), (84, 164), (110, 160), (104, 104)], hair, lw=L, shadow=(2, 4))
    # face shape, three-quarter view to the right
    jaw = 8 if wide else 0
    soft_chin = -4 if p.get("fem") else 0
    face = [(126, 50), (168, 58), (186, 86), (190, 112), (194, 132), (188, 154),
            (178 + jaw // 2 + soft_chin, 176 + soft_chin // 2), (156 + soft_chin, 190 + jaw + soft_chin),
            (130, 186 + jaw + soft_chin), (106, 168), (90, 140), (86, 104), (98, 70)]
    shaded(svg, face, skin, lw=L, shadow=(7, 6), glint=(3, 4), lo=dark(skin, 0.28))
    # ear (hidden under helmets with flaps)
    if head not in ("leather", "leathercurls", "jet", "bubble") and not p.get("headset"):
        shaded(svg, [(100, 120), (110, 118), (111, 140), (103, 146), (95, 134)], skin, lw=PORTRAIT_DETAIL,
               shadow=(2, 3), glint=(1, 2), lo=dark(skin, 0.3))
    # beard
    if p.get("beard"):
        shaded(svg, [(100, 140, "s"), (112, 160), (140, 166), (170, 160), (190, 150, "s"), (186, 172), (170, 196),
                     (140, 208), (114, 196), (100, 172)], hair, lw=L, shadow=(3, 5), glint=(2, 3), hi=light(hair, 0.25))
    # eyes: near eye larger, both looking right
    eyes = [(146, 118, 12, 7.5), (178, 116, 8, 7)]
    if p.get("narrow"):
        eyes = [(146, 119, 12, 5.5), (178, 117, 8, 5)]
    for (ex, ey, rx, ry) in eyes:
        svg.add('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="2.6"/>' % (
            smooth_path([(ex - rx, ey, "s"), (ex, ey - ry), (ex + rx, ey, "s"), (ex, ey + ry * 0.7)]), OUTLINE))
        circle(svg, ex + rx * 0.35, ey, ry * 0.75, "#2a2030", outline=False)
        circle(svg, ex + rx * 0.35 + 1.5, ey - 1.5, 1.6, "#ffffff", outline=False)
        if p.get("fem"):
            line(svg, [(ex - rx - 1, ey - 1), (ex, ey - ry - 1), (ex + rx + 3, ey - 3)], width=3.2, smooth=True)
    # brows
    by = -12 if not p.get("age") else -13
    for (ex, ey, rx, ry) in eyes:
        line(svg, [(ex - rx, ey + by + 2), (ex, ey + by - 2), (ex + rx, ey + by)], width=5 if not p.get("fem") else 3.5,
             colour=p["brow"], smooth=True)
    # nose
    ns = p.get("nose", 0.85 if p.get("fem") else 1.0)
    nose = [(176, 112), (192, 140, "s"), (184, 148), (172, 146, "s"), (178, 138)]
    nose = [(176 + (q[0] - 176) * ns, 112 + (q[1] - 112) * ns) + tuple(q[2:]) for q in nose]
    shaded(svg, nose, skin, lw=PORTRAIT_DETAIL,
           shadow=(3, 3), glint=(1, 1), lo=dark(skin, 0.3))
    # age lines
    if p.get("age"):
        line(svg, [(160, 140), (164, 156)], width=2.2, colour=dark(skin, 0.45), smooth=False)
        line(svg, [(126, 128), (132, 132)], width=2, colour=dark(skin, 0.45))
    if p.get("freckles"):
        for (fx, fy) in [(150, 134), (158, 138), (144, 140), (170, 132), (182, 130), (164, 132)]:
            circle(svg, fx, fy, 1.8, "#c9835a", outline=False)
    # mouth
    if p.get("moustache"):
        shaded(svg, [(150, 156, "s"), (170, 150), (188, 156, "s"), (184, 164), (170, 160), (154, 164)], hair,
               lw=PORTRAIT_DETAIL, shadow=(1, 2), glint=(1, 1), hi=light(hair, 0.3))
    elif not p.get("beard"):
        lips = p.get("lips")
        if lips:
            svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="2.4"/>' % (
                smooth_path([(156, 164, "s"), (172, 158), (186, 162, "s"), (172, 170)]), lips, OUTLINE))
        else:
            line(svg, [(156, 164), (172, 166), (186, 160)], width=3, smooth=True)
    else:
        line(svg, [(160, 172), (184, 166)], width=3)
    # hair and headgear
    draw_headgear(svg, p)
    if p.get("glasses"):
        for (ex, ey, rr) in [(146, 118, 15), (180, 116, 11)]:
            svg.add('<circle cx="%s" cy="%s" r="%s" fill="#cfefff" fill-opacity="0.25" stroke="%s" stroke-width="4"/>' % (
                ex, ey, rr, OUTLINE))
        line(svg, [(161, 117), (169, 116)], width=4)
        line(svg, [(131, 116), (108, 120)], width=4)
    if p.get("goggles") == "shades":
        for (ex, ey, rx, ry) in [(146, 120, 17, 12), (180, 118, 11, 11)]:
            shaded(svg, [(ex - rx, ey - ry * 0.7, "s"), (ex + rx, ey - ry * 0.8, "s"), (ex + rx * 0.8, ey + ry * 0.5),
                         (ex, ey + ry), (ex - rx * 0.8, ey + ry * 0.4)], "#3a2a30", lw=3, shadow=(2, 3), glint=(2, 2),
                   hi="#c98a5a")
        line(svg, [(163, 116), (169, 116)], width=4)
        line(svg, [(129, 116), (104, 120)], width=4)
    if p.get("goggles") == "down":
        line(svg, [(94, 116), (132, 118)], width=9, colour=OUTLINE)
        line(svg, [(94, 116), (132, 118)], width=5, colour="#6b4328")
        for (ex, ey, rr) in [(148, 118, 19), (182, 116, 13)]:
            circle(svg, ex, ey, rr, "#c9ccd6", lw=4)
            circle(svg, ex, ey, rr * 0.72, p["lens"], lw=2.4)
            svg.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="#ffffff" stroke-width="3" '
                    'stroke-linecap="round"/>' % (fmt(ex - rr * 0.45), fmt(ey - rr * 0.1), fmt(rr * 0.5),
                                                  fmt(rr * 0.5), fmt(ex), fmt(ey - rr * 0.5)))
        line(svg, [(167, 117), (169, 117)], width=6)
    if p.get("headset"):
        line(svg, [(100, 100), (118, 44), (170, 40)], width=10, colour=OUTLINE, smooth=True)
        line(svg, [(100, 100), (118, 44), (170, 40)], width=5, colour="#5a5a66", smooth=True)
        shaded(svg, ellipse_pts(102, 132, 16, 22, 14), "#4a4a56", lw=L, shadow=(2, 4), glint=(2, 3), hi="#8a8a98")
        circle(svg, 102, 132, 8, p["bg"], lw=2.4)
        line(svg, [(110, 150), (134, 178), (160, 178)], width=6, colour=OUTLINE, smooth=True)
        line(svg, [(110, 150), (134, 178), (160, 178)], width=2.6, colour="#5a5a66", smooth=True)
        circle(svg, 162, 178, 5, "#2a2733", lw=2)
    if p.get("earring"):
        circle(svg, 104, 158, 4, "#ffd23f", lw=2)


def draw_headgear(svg, p):
    head, hair, gear = p["head"], p["hair"], p["gear"]
    L = PORTRAIT_LINE
    if head in ("leather", "leathercurls"):
        cap = [(86, 150), (80, 104), (94, 60), (130, 40), (172, 50), (192, 80, "s"), (176, 92), (140, 92),
               (122, 106), (118, 140), (122, 176), (104, 182)]
        shaded(svg, cap, gear, lw=L, shadow=(4, 6), glint=(3, 4))
        line(svg, [(112, 56), (104, 96), (102, 150)], width=2.4, colour=dark(gear, 0.4), smooth=True)
        # chin strap
        line(svg, [(118, 170), (150, 188)], width=7, colour=OUTLINE)
        line(svg, [(118, 170), (150, 188)], width=3.5, colour=dark(gear, 0.2))
        circle(svg, 114, 162, 6, "#c9ccd6", lw=2.2)
        if p.get("goggles") == "up":
            line(svg, [(92, 86), (196, 70)], width=10, colour=OUTLINE)
            line(svg, [(92, 86), (196, 70)], width=6, colour="#3a2a22")
            for (ex, ey, rr) in [(142, 76, 17), (176, 70, 13)]:
                circle(svg, ex, ey, rr, "#c9ccd6", lw=4)
                circle(svg, ex, ey, rr * 0.68, p["lens"], lw=2.4)
                svg.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="#ffffff" stroke-width="3" '
                        'stroke-linecap="round"/>' % (fmt(ex - rr * 0.4), fmt(ey - rr * 0.05), fmt(rr * 0.45),
                                                      fmt(rr * 0.45), fmt(ex), fmt(ey - rr * 0.42)))
        if head == "leathercurls":
            for (cx, cy, rr) in [(172, 94, 9), (186, 98, 7)]:
                shaded(svg, ellipse_pts(cx, cy, rr, rr, 10), hair, lw=PORTRAIT_DETAIL, shadow=(1, 2), glint=(1, 1),
                       hi=light(hair, 0.25))
    elif head == "garrison":
        shaded(svg, [(96, 96), (94, 64), (120, 46), (160, 48), (186, 70), (190, 96, "s"), (172, 84), (130, 84),
                     (110, 110)], hair, lw=L, shadow=(3, 4), glint=(2, 3), hi=light(hair, 0.25))
        shaded(svg, [(88, 74, "s"), (120, 30), (164, 26), (192, 48, "s"), (184, 62), (120, 72)], gear, lw=L,
               shadow=(3, 6), glint=(2, 3))
        line(svg, [(104, 60), (176, 44)], width=2.6, colour=dark(gear, 0.4))
        flat(svg, [(156, 38, "s"), (170, 34, "s"), (172, 44, "s"), (158, 46, "s")], p["scarf"], lw=2, smooth=False)
        # sideburn
        shaded(svg, [(100, 104), (110, 104), (110, 124), (100, 120)], hair, lw=PORTRAIT_DETAIL, shadow=None)
    elif head == "jet":
        helm = [(82, 150), (74, 100), (88, 52), (130, 26), (180, 34), (204, 70, "s"), (186, 86), (150, 86),
                (128, 100), (124, 150), (130, 176), (96, 178)]
        shaded(svg, helm, gear, lw=L, shadow=(4, 7), glint=(3, 4), lo="#8a96aa")
        flat(svg, [(104, 42, "s"), (122, 32, "s"), (104, 150, "s"), (88, 150, "s")], p["stripe"], lw=PORTRAIT_DETAIL,
             smooth=False)
        # raised visor
        shaded(svg, [(118, 40, "s"), (170, 30), (208, 52), (212, 70, "s"), (190, 62), (150, 54)], p["visor"],
               lw=L, shadow=(2, 4), glint=(2, 3), hi="#ffe3a8")
        # hair fringe under the helmet
        shaded(svg, [(140, 86), (186, 84), (184, 98), (160, 94), (142, 100)], hair, lw=PORTRAIT_DETAIL,
               shadow=None)
        circle(svg, 112, 128, 10, "#9aa6b8", lw=3)
    elif head == "bandana":
        shaded(svg, [(86, 110), (82, 76), (108, 46), (150, 40), (184, 56), (196, 82, "s"), (178, 76), (140, 72),
                     (110, 84), (100, 110)], gear, lw=L, shadow=(3, 6), glint=(2, 3))
        # polka dots
        for (cx, cy) in [(120, 58), (150, 52), (172, 62), (104, 78), (134, 66)]:
            circle(svg, cx, cy, 4, "#f4f1ea", outline=False)
        # knot at the back
        shaded(svg, [(86, 88, "s"), (62, 76), (58, 94), (66, 108), (88, 100, "s")], gear, lw=L, shadow=(2, 3))
        shaded(svg, [(84, 100, "s"), (66, 118), (74, 126), (90, 108, "s")], gear, lw=L, shadow=(2, 3))
        # grey fringe
        shaded(svg, [(140, 74), (190, 80), (186, 94), (166, 88), (144, 96)], hair, lw=PORTRAIT_DETAIL, shadow=None,
               hi="#ffffff")
    elif head == "sidecap":
        shaded(svg, [(94, 100), (92, 66), (124, 48), (166, 50), (188, 72), (190, 94, "s"), (172, 84), (130, 84),
                     (110, 110)], hair, lw=L, shadow=(3, 4), glint=(2, 3), hi=light(hair, 0.3))
        shaded(svg, [(92, 74, "s"), (110, 38), (170, 32), (194, 58, "s"), (178, 68), (116, 74)], gear, lw=L,
               shadow=(3, 6), glint=(2, 3))
        circle(svg, 172, 52, 6, "#dcc68c", lw=2.2)
    elif head == "messy":
        spikes = [(88, 120), (80, 90), (88, 70), (96, 48), (112, 56), (124, 30), (138, 48), (156, 28), (164, 50),
                  (186, 40), (180, 62), (200, 70), (186, 84, "s"), (168, 78), (150, 90, "s"), (140, 80), (118, 92),
                  (104, 116)]
        shaded(svg, spikes, hair, lw=L, shadow=(3, 5), glint=(2, 3), hi=light(hair, 0.3))
    elif head == "undercut":
        # shaved side
        svg.add('<path d="%s" fill="%s" fill-opacity="0.55"/>' % (
            smooth_path([(92, 110), (90, 80), (110, 70), (118, 110), (108, 128)]), dark(p["skin"], 0.45)))
        shaded(svg, [(96, 74), (112, 40), (150, 26), (194, 40), (212, 70), (200, 92, "s"), (184, 76), (160, 70),
                     (128, 70), (108, 80, "s")], hair, lw=L, shadow=(3, 5), glint=(2, 4), hi=light(hair, 0.35))
        shaded(svg, [(196, 60), (212, 70), (214, 104), (202, 118, "s"), (196, 92)], hair, lw=L, shadow=(2, 4),
               glint=(1, 2), hi=light(hair, 0.35))
        for strand in ([(112, 62), (150, 36), (196, 44)], [(122, 70), (160, 48), (204, 62)],
                       [(140, 70), (176, 60), (206, 80)]):
            line(svg, strand, width=2.4, colour=dark(hair, 0.45), smooth=True)
    elif head == "bald":
        shaded(svg, [(90, 118), (86, 100), (96, 96), (104, 110)], hair, lw=PORTRAIT_DETAIL, shadow=None)
        # shine on the scalp
        svg.add('<path d="%s" fill="#ffffff" fill-opacity="0.35"/>' % smooth_path(ellipse_pts(128, 64, 20, 8, 12, -0.3)))
    elif head == "bubble":
        shaded(svg, [(96, 84), (110, 52), (150, 44), (184, 58), (196, 86, "s"), (176, 80), (150, 78), (128, 84),
                     (112, 100), (104, 150), (92, 150)], hair, lw=L, shadow=(3, 5), glint=(2, 3), hi="#ffffff")
        # glass bubble: tinted, semi-transparent, with glints
        bub = ellipse_pts(132, 112, 84, 86, 24)
        svg.add('<path d="%s" fill="%s" fill-opacity="0.08" stroke="%s" stroke-width="%s"/>' % (
            smooth_path(bub), "#bff4ff", OUTLINE, fmt(L)))
        svg.add('<path d="M78,66 A74,76 0 0 1 150,32" fill="none" stroke="#ffffff" stroke-width="8" '
                'stroke-linecap="round" stroke-opacity="0.8"/>')
        svg.add('<path d="M70,96 A74,76 0 0 1 74,84" fill="none" stroke="#ffffff" stroke-width="6" '
                'stroke-linecap="round" stroke-opacity="0.7"/>')
        # collar ring
        shaded(svg, [(56, 186, "s"), (130, 176), (208, 186, "s"), (210, 204, "s"), (130, 196), (54, 204, "s")],
               p["gear"], lw=L, shadow=(2, 4), glint=(2, 3))
        # lime shoulder patch
        circle(svg, 210, 226, 12, p["gear"], lw=3)
        circle(svg, 210, 226, 5, "#444a5e", outline=False)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    written = 0
    for n in range(1, 11):
        for name, text in (("plane_%02d.svg" % n, plane_sheet(n)), ("pilot_%02d.svg" % n, portrait(n))):
            with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            written += 1
    print("wrote %d SVG files to %s" % (written, out))


if __name__ == "__main__":
    main()
