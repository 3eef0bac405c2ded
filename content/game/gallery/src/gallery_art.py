#!/usr/bin/env python3
"""Draws the gallery of saved looks (content/game/gallery/gallery.svg) and writes its block of
content/game/library.json: the symbols named gl* and GalleryButton, one a line, before
"GameRoot". The backdrop reaches 480 px beyond the 800 x 600 design area on every side; every
control is at least 56 px across and none stands in the banner's band. Run from anywhere:
    python3 content/game/gallery/src/gallery_art.py
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
LIBRARY = os.path.join(os.path.dirname(OUT), "library.json")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(OUT), "src"))
from timeline import HIGHLIGHT, INK, SHADOW, clip, span, with_block_before_root  # noqa: E402
MINE = re.compile(r'^    "(gl[A-Z]|GalleryButton)[A-Za-z0-9]*":')
# The design area's (0, 0) in the drawing, which reaches BEYOND px past it on every side.
BEYOND = 480
WIDTH, HEIGHT = 800 + 2 * BEYOND, 600 + 2 * BEYOND

symbols = {}
body = ""


def sym(name, value):
    symbols[name] = value


def at(x, y):
    """A design-area point in the drawing's coordinates."""
    return x + BEYOND, y + BEYOND


def gradient(name, top, bottom):
    """A top-to-bottom gradient of two colours."""
    return (f'    <linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">\n'
            f'      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>\n'
            f'    </linearGradient>\n')


DEFS = ("""    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#EBDDFB"/><stop offset="0.6" stop-color="#F6ECFD"/><stop offset="1" stop-color="#FFF6EC"/>
    </linearGradient>
""" + gradient("floor", "#F2B98A", "#D98E5F") + gradient("pink", "#FFD1E3", "#F48FB1")
        + gradient("violet", "#C3A8F4", "#9B7BD6") + gradient("rose", "#F48FB1", "#C2306F")
        + gradient("mint", "#C9F2E2", "#4FBF97"))

# ---------------------------------------------------------------- the backdrop
x0, y0 = at(0, 0)
floor_y = at(0, 560)[1]
backdrop = (f'<rect x="0" y="0" width="{WIDTH}" height="{HEIGHT}" fill="url(#wall)"/>'
            f'<rect x="0" y="{floor_y}" width="{WIDTH}" height="{HEIGHT - floor_y}" fill="url(#floor)"/>'
            f'<path d="M0,{floor_y} L{WIDTH},{floor_y}" stroke="#C97C4F" stroke-width="4"/>')
for i in range(-8, 17):
    bx = x0 + i * 100
    backdrop += (f'<path d="M{bx},{floor_y + 4} L{bx - 60},{HEIGHT}" stroke="#C97C4F" '
                 f'stroke-width="2" opacity="0.6" fill="none"/>')
# A picture rail with bunting all along the wall; decorations may pass under the banner.
rail_y = y0 + 22
backdrop += f'<rect x="0" y="{rail_y - 5}" width="{WIDTH}" height="10" fill="#F7C948" stroke="#D99A1E" stroke-width="2"/>'
colours = ["#F48FB1", "#9B7BD6", "#9FE0C9", "#F7C948", "#9ED3F2"]
flag = 0
for fx in range(0, WIDTH, 46):
    c = colours[flag % len(colours)]
    flag += 1
    backdrop += (f'<path d="M{fx + 4},{rail_y + 5} L{fx + 42},{rail_y + 5} L{fx + 23},{rail_y + 34} Z" '
                 f'fill="{c}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
# Soft sparkles on the wall, some beyond the design area.
for sx, sy, r in [(-260, 140, 9), (-120, 420, 7), (40, 520, 6), (770, 500, 7), (930, 200, 9),
                  (1080, 430, 8), (-330, 620, 8), (1120, 640, 7), (400, -120, 9), (150, -200, 7),
                  (650, -180, 8), (720, 110, 6), (70, 130, 6)]:
    cx, cy = at(sx, sy)
    backdrop += (f'<path d="M{cx},{cy - r} Q{cx},{cy} {cx + r},{cy} Q{cx},{cy} {cx},{cy + r} '
                 f'Q{cx},{cy} {cx - r},{cy} Q{cx},{cy} {cx},{cy - r} Z" fill="#FFFFFF" opacity="0.85"/>')
body += f'  <g id="backdrop">{backdrop}</g>\n'
sym("glBackdropArt", {"svg": "gallery/gallery.svg#backdrop", "origin": [x0, y0]})
sym("glBackdrop", clip([span("glBackdropArt")]))


# ---------------------------------------------------------------- buttons
def round_button(element, cx, cy, r, fill, icon):
    """A raised round button centred on (cx, cy) of the drawing: shadow, face, highlight, icon."""
    return (f'  <g id="{element}"><circle cx="{cx + 2}" cy="{cy + 5}" r="{r}" {SHADOW}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{INK}" stroke-width="5"/>'
            f'<ellipse cx="{cx - r * 0.35}" cy="{cy - r * 0.5}" rx="{r * 0.38}" ry="{r * 0.2}" {HIGHLIGHT}/>'
            f'<g transform="translate({cx},{cy})">{icon}</g></g>\n')


WHITE_LINE = f'fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"'
icons = {
    # back: an arrow turning home
    "glBack": ("url(#violet)", f'<path d="M12,-12 L-10,-12 M-2,-22 L-13,-12 L-2,-2" {WHITE_LINE}/>'
                                f'<path d="M12,-12 Q22,-12 22,2 Q22,16 8,16 L-8,16" {WHITE_LINE}/>'),
    "glPrev": ("url(#pink)", f'<path d="M8,-16 L-10,0 L8,16 Z" fill="#FFFFFF" stroke="{INK}" '
                             f'stroke-width="3" stroke-linejoin="round"/>'),
    "glNext": ("url(#pink)", f'<path d="M-8,-16 L10,0 L-8,16 Z" fill="#FFFFFF" stroke="{INK}" '
                             f'stroke-width="3" stroke-linejoin="round"/>'),
    # delete: a bin with a lid
    "glDelete": ("url(#rose)", f'<path d="M-12,-8 L12,-8 L9,18 L-9,18 Z" fill="#FFFFFF" stroke="{INK}" '
                               f'stroke-width="3" stroke-linejoin="round"/>'
                               f'<path d="M-16,-13 L16,-13" {WHITE_LINE.replace("7", "5", 1)}/>'
                               f'<path d="M-5,-13 L-4,-19 L4,-19 L5,-13" fill="none" stroke="#FFFFFF" stroke-width="4" '
                               f'stroke-linejoin="round"/>'
                               f'<path d="M-4,-2 L-3,12 M4,-2 L3,12" fill="none" stroke="#E0619A" stroke-width="3" '
                               f'stroke-linecap="round"/>'),
    # the gallery: a framed picture with a heart
    "GalleryButton": ("url(#mint)", f'<rect x="-20" y="-16" width="40" height="32" rx="5" fill="#FFF6EC" '
                                    f'stroke="{INK}" stroke-width="3.5"/>'
                                    f'<path d="M-14,10 L-4,-2 L4,6 L9,1 L14,10 Z" fill="#9ED3F2" stroke="{INK}" '
                                    f'stroke-width="2" stroke-linejoin="round"/>'
                                    f'<path d="M0,-3 C-9,-9 -7,-15 -3,-14 C-1,-14 0,-12 0,-11 C0,-12 1,-14 3,-14 '
                                    f'C7,-15 9,-9 0,-3 Z" fill="#F48FB1" stroke="{INK}" stroke-width="1.5"/>'),
}
radius = {"glBack": 34, "glPrev": 34, "glNext": 34, "glDelete": 34, "GalleryButton": 38}
for n, (name, (fill, icon)) in enumerate(icons.items()):
    cx, cy = 100 + 100 * n, 60
    body += round_button(name, cx, cy, radius[name], fill, icon)
    sym(f"{name}Art", {"svg": f"gallery/gallery.svg#{name}", "origin": [cx, cy]})
    sym(name, clip([span(f"{name}Art")]))

# ---------------------------------------------------------------- texts
sym("glTitle", {"text": "My looks", "font": "DejaVu Sans", "size": 40, "color": INK, "bold": True,
                "align": "center", "width": 400})
sym("glEmpty", {"text": "No looks saved yet. Save one at the end of the show!", "font": "DejaVu Sans",
                "size": 27, "color": INK, "bold": True, "align": "center", "width": 560,
                "multiline": True, "wordWrap": True})
sym("glCount", {"text": "", "font": "DejaVu Sans", "size": 22, "color": INK, "bold": True,
                "align": "center", "width": 200})

with open(os.path.join(OUT, "gallery.svg"), "w") as f:
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n  <defs>\n{DEFS}  </defs>\n{body}</svg>\n')

# ---------------------------------------------------------------- the library block
with open(LIBRARY) as f:
    lines = with_block_before_root(f.read().split("\n"), MINE, symbols)
with open(LIBRARY, "w") as f:
    f.write("\n".join(lines))
print(f"{len(symbols)} symbols")
