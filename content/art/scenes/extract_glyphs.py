#!/usr/bin/python3
"""Writes bebas_glyphs.json: the outlines of the Bebas Neue letters (Regular and Bold) the scene pictures letter.

Needs python3-fontforge and fonts-bebas-neue (Debian). Run it only to change the letter set;
make_scenes.py reads the JSON with the standard library alone. Coordinates are font units
(y up, baseline 0); each contour is a list of segments ["M"|"L", x, y] or ["C", x1, y1, x2, y2, x, y].
"""

import json
import os
import sys

import fontforge

FONTS = {
    "regular": "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
    "bold": "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
}
LETTERS = "SKIRMOAVNTEL"


def contour_segments(contour):
    """A fontforge contour as M/L/C segments (cubic outlines from the CFF font)."""
    points = list(contour)
    # Rotate so that the list starts on an on-curve point.
    start = next(i for i, p in enumerate(points) if p.on_curve)
    points = points[start:] + points[:start]
    segs = [["M", points[0].x, points[0].y]]
    i = 1
    n = len(points)
    while i <= n:
        p = points[i % n]
        if p.on_curve:
            segs.append(["L", p.x, p.y])
            i += 1
        else:
            c1, c2, end = points[i % n], points[(i + 1) % n], points[(i + 2) % n]
            segs.append(["C", c1.x, c1.y, c2.x, c2.y, end.x, end.y])
            i += 3
    # The closing segment back to the start is implied by Z.
    if segs[-1][0] == "L" and segs[-1][1:] == segs[0][1:]:
        segs.pop()
    return segs


def main():
    out = {}
    for weight, file in sorted(FONTS.items()):
        font = fontforge.open(file)
        glyphs = {}
        for ch in LETTERS:
            glyph = font[ord(ch)]
            glyphs[ch] = {"advance": glyph.width, "contours": [contour_segments(c) for c in glyph.foreground]}
        out[weight] = {"unitsPerEm": font.em, "capHeight": font.capHeight, "glyphs": glyphs}
        font.close()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bebas_glyphs.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(out, f, separators=(",", ":"), sort_keys=True)
        f.write("\n")
    print("wrote", path, file=sys.stderr)


if __name__ == "__main__":
    main()
