#!/usr/bin/env python3
"""Writes skirmora.svg, the desktop icon: the first frame of the scarlet biplane (../craft/plane_01.svg)
climbing across a sky badge, with two tracer shots ahead of it. Standard library only; run it after
changing the biplane or this script, and commit both (the content build reads only the SVG)."""
import os
import re
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 512


def first_frame(path):
    """The first frame's drawing of a plane sheet and the definitions it refers to."""
    root = ET.parse(path).getroot()
    defs = root.find("{%s}defs" % SVG)
    frame = root.find("{%s}g" % SVG)
    width = int(root.get("width")) // 14
    height = int(root.get("height"))
    text = ET.tostring(frame, encoding="unicode")
    wanted = set(re.findall(r"url\(#([^)]+)\)", text))
    # Definitions may refer to others (a gradient to its stops' template); follow them to the end.
    by_id = {d.get("id"): d for d in defs}
    pending = list(wanted)
    while pending:
        ident = pending.pop()
        if ident not in by_id:
            continue
        inner = ET.tostring(by_id[ident], encoding="unicode")
        for ref in re.findall(r"url\(#([^)]+)\)|href=\"#([^\"]+)\"", inner):
            name = ref[0] or ref[1]
            if name not in wanted:
                wanted.add(name)
                pending.append(name)
    used = [d for d in defs if d.get("id") in wanted]
    return frame, used, width, height


def main():
    frame, used, width, height = first_frame(os.path.join(HERE, "..", "craft", "plane_01.svg"))
    root = ET.Element("{%s}svg" % SVG, width=str(SIZE), height=str(SIZE), viewBox="0 0 %d %d" % (SIZE, SIZE))
    root.append(ET.Comment(" Skirmora desktop icon, written by make_icon.py from craft/plane_01.svg "))
    defs = ET.SubElement(root, "{%s}defs" % SVG)
    sky = ET.SubElement(defs, "{%s}linearGradient" % SVG, id="iconSky", x1="0", y1="0", x2="0", y2="1")
    ET.SubElement(sky, "{%s}stop" % SVG, offset="0", **{"stop-color": "#3FA9F5"})
    ET.SubElement(sky, "{%s}stop" % SVG, offset="1", **{"stop-color": "#1D6FB8"})
    for d in used:
        defs.append(d)
    # The badge: ink rim, panel-rim light edge, sky inside; light from the top left.
    ET.SubElement(root, "{%s}rect" % SVG, x="16", y="16", width="480", height="480", rx="96",
                  fill="#14141F")
    ET.SubElement(root, "{%s}rect" % SVG, x="28", y="28", width="456", height="456", rx="86",
                  fill="url(#iconSky)", stroke="#86CCF8", **{"stroke-width": "6"})
    # Two clouds, bold and simple, behind the plane.
    for cx, cy, s in ((140, 130, 0.8), (380, 400, 1.0)):
        cloud = ET.SubElement(root, "{%s}g" % SVG, transform="translate(%g,%g) scale(%g)" % (cx, cy, s),
                              fill="#F4FAFF", stroke="#14141F", **{"stroke-width": "5",
                                                                    "stroke-linejoin": "round"})
        ET.SubElement(cloud, "{%s}path" % SVG,
                      d="M-80,20 C-100,20 -100,-10 -74,-12 C-72,-40 -30,-46 -18,-24 C-6,-50 44,-48 46,-16 "
                        "C76,-20 88,20 60,20 Z")
    # Two tracer shots ahead of the nose.
    for x, y in ((378, 186), (434, 156)):
        shot = ET.SubElement(root, "{%s}g" % SVG, transform="translate(%d,%d) rotate(-28) scale(0.85)" % (x, y))
        ET.SubElement(shot, "{%s}path" % SVG, d="M-30,0 Q-30,-10 -20,-10 L16,-10 Q30,-10 38,0 Q30,10 16,10 "
                                                 "L-20,10 Q-30,10 -30,0 Z",
                      fill="#FF8A2A", stroke="#14141F", **{"stroke-width": "4", "stroke-linejoin": "round"})
        ET.SubElement(shot, "{%s}path" % SVG, d="M-16,0 Q-16,-4 -12,-4 L16,-4 Q22,-4 26,0 Q22,4 16,4 "
                                                 "L-12,4 Q-16,4 -16,0 Z", fill="#FFE9A0")
    # The biplane, nose to the upper right, as large as the badge allows.
    scale = 330.0 / max(width, height)
    plane = ET.SubElement(root, "{%s}g" % SVG, transform="translate(206,296) rotate(-28) scale(%.4f) "
                                                         "translate(%g,%g)" % (scale, -width / 2, -height / 2))
    plane.append(frame)
    ET.indent(root, space=" ")
    ET.ElementTree(root).write(os.path.join(HERE, "skirmora.svg"), encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
