#!/usr/bin/env python3
"""Draws the makeup screen's art (content/game/makeup/*.svg) and writes its symbols as the
block of content/game/library.json whose names start with "mk" (kept at the top of "symbols").

Every look is drawn in the doll face's coordinates (face.svg: 200 x 220, centre 100, 110), so a
look clip placed at the face's origin fits any doll that uses the face. Run from anywhere:
    python3 content/game/makeup/src/makeup_art.py
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
LIBRARY = os.path.join(os.path.dirname(OUT), "library.json")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(OUT), "src"))
from timeline import BANNER_BAND_BOTTOM, INK, clip, span  # noqa: E402
FACE = (100, 110)
GUIDE = "#FF2E93"

symbols = {}


def sym(name, value):
    symbols[name] = value


def svg(name, width, height, body, defs=""):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n')
        if defs:
            f.write(f"  <defs>\n{defs}  </defs>\n")
        f.write(body)
        f.write("</svg>\n")


def art(file, element, origin):
    return {"svg": f"makeup/{file}#{element}", "origin": list(origin)}


def rel(x, y):
    return round(x - FACE[0], 3), round(y - FACE[1], 3)


# ---------------------------------------------------------------- the looks and their pieces
# A category: its look drawings (frames 2-5), its pieces (centre x, y, rx, ry), its guides.

def soft_piece_defs(prefix):
    return (f'    <radialGradient id="{prefix}soft">\n'
            f'      <stop offset="0.85" stop-color="#000" stop-opacity="1"/>\n'
            f'      <stop offset="1" stop-color="#000" stop-opacity="0"/>\n'
            f'    </radialGradient>\n')


def guide(d, dash="3.2 2.4"):
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="2.8" stroke-opacity="0.85" '
            f'stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{GUIDE}" stroke-width="1.4" '
            f'stroke-dasharray="{dash}" stroke-linecap="round"/>')


def ellipse_path(cx, cy, rx, ry):
    return (f"M{cx - rx},{cy} A{rx},{ry} 0 1,0 {cx + rx},{cy} A{rx},{ry} 0 1,0 {cx - rx},{cy} Z")


LOOKS = {}

# Eye shadow: on both lids, four colours in four shapes: a soft wash, a cat-eye flick, a
# two-tone crease and a glitter lid. Every shape stays inside the lid pieces.
LID_L = "M46,112 Q48,84 70,82 Q93,83 95,108 Q72,93 46,112 Z"
LID_R = "M154,112 Q152,84 130,82 Q107,83 105,108 Q128,93 154,112 Z"
eshade_colours = [("#B98AE8", "#7D4CC9"), ("#7CC8F5", "#2F86D6"), ("#7FDDB5", "#23A678"),
                  ("#FFC65C", "#F0833A")]


def mirrored(d):
    """A path of the left eye mirrored onto the right one (x -> 200 - x)."""
    return re.sub(r"(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)",
                  lambda m: f"{200 - float(m.group(1)):g},{m.group(2)}", d)


def lids(d, fill, extra=""):
    return (f'<path d="{d}" fill="{fill}"{extra}/>'
            f'<path d="{mirrored(d)}" fill="{fill}"{extra}/>')


def dots(points, r, fill, opacity=0.95):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" opacity="{opacity}"/>'
                   f'<circle cx="{200 - x}" cy="{y}" r="{r}" fill="{fill}" opacity="{opacity}"/>'
                   for x, y in points)


ESHADE_SHAPES = {
    # a soft wash over the whole lid
    2: lambda n: lids(LID_L, f"url(#es{n})", ' opacity="0.92"')
    + dots([(60, 92), (74, 88), (84, 96)], 1.1, "#FFFFFF"),
    # a cat-eye: colour on the outer half, swept up into a flick
    3: lambda n: lids(LID_L, eshade_colours[1][0], ' opacity="0.55"')
    + lids("M44,110 Q42,92 50,84 Q62,80 76,86 Q70,92 66,100 Q56,104 44,110 Z",
                      f"url(#es{n})")
    + lids("M47,108 Q58,100 70,98", "none", f' stroke="{eshade_colours[1][1]}" stroke-width="2.4" '
           'stroke-linecap="round"'),
    # two tones: a pale lid under a deep crease line
    4: lambda n: lids(LID_L, eshade_colours[2][0], ' opacity="0.75"')
    + lids("M48,100 Q52,84 70,83 Q90,84 93,100 Q72,88 48,100 Z", eshade_colours[2][1],
           ' opacity="0.9"'),
    # a glitter lid: gold wash strewn with sparkles
    5: lambda n: lids(LID_L, f"url(#es{n})", ' opacity="0.85"')
    + dots([(56, 96), (64, 89), (72, 86), (80, 90), (88, 97), (68, 95), (78, 97)], 1.6, "#FFFFFF")
    + dots([(60, 100), (84, 92)], 2.2, "#FFF3B0"),
}
eshade_defs, eshade_looks = "", {}
for n, (light, deep) in enumerate(eshade_colours, start=2):
    eshade_defs += (f'    <linearGradient id="es{n}" x1="0" y1="1" x2="0" y2="0">\n'
                    f'      <stop offset="0" stop-color="{light}"/>\n'
                    f'      <stop offset="1" stop-color="{deep}"/>\n'
                    f'    </linearGradient>\n')
    eshade_looks[n] = f'<g id="look{n}">{ESHADE_SHAPES[n](n)}</g>'
LOOKS["eshade"] = dict(
    file="eyeshadow.svg", defs=eshade_defs, looks=eshade_looks,
    pieces=[(x, 97, 8, 20) for x in (50, 59, 68, 77, 86, 114, 123, 132, 141, 150)],
    guides={"ou1": guide(LID_L), "ou2": guide(LID_R)})

# Eyelashes: along both upper lash lines.
def lashes(side, colour, length, curl, width, tip=None):
    out = ""
    for i in range(7):
        t = i / 6
        # Points on the lash line Q(52,108)(70,94)(88,106), mirrored for the right eye.
        x = (1 - t) ** 2 * 52 + 2 * (1 - t) * t * 70 + t * t * 88
        y = (1 - t) ** 2 * 108 + 2 * (1 - t) * t * 94 + t * t * 106
        dx = -length * (0.9 - t * 0.9) - 1
        dy = -length * (0.6 + 0.4 * (1 - abs(t - 0.5) * 2))
        ex, ey = x + dx * 0.5, y + dy
        if side == "r":
            x, ex = 200 - x, 200 - ex
            cdx = curl
        else:
            cdx = -curl
        out += (f'<path d="M{x:.1f},{y:.1f} Q{x + (ex - x) * 0.3 + cdx:.1f},{y + (ey - y) * 0.6:.1f} '
                f'{ex:.1f},{ey:.1f}" fill="none" stroke="{colour}" stroke-width="{width}" '
                f'stroke-linecap="round"/>')
        if tip:
            out += f'<circle cx="{ex:.1f}" cy="{ey:.1f}" r="1.4" fill="{tip}"/>'
    line = "M52,108 Q70,94 88,106" if side == "l" else "M148,108 Q130,94 112,106"
    out += f'<path d="{line}" fill="none" stroke="{colour}" stroke-width="{width + 1.2}" stroke-linecap="round"/>'
    return out


lash_styles = [("#1E1024", 11, 2, 1.8, None), ("#7A3E1E", 9, 4, 2.0, None),
               ("#5B3FD8", 12, 3, 1.7, "#9FE3FF"), ("#E0408A", 10, 3, 1.8, "#FFE36E")]
LOOKS["elash1"] = dict(
    file="eyelashes.svg", defs="",
    looks={n: f'<g id="look{n}">{lashes("l", *s)}{lashes("r", *s)}</g>'
           for n, s in enumerate(lash_styles, start=2)},
    pieces=[(54, 100, 11, 17), (68, 94, 11, 17), (83, 98, 11, 17),
            (146, 100, 11, 17), (132, 94, 11, 17), (117, 98, 11, 17)],
    guides={"ou1": guide("M46,100 Q70,80 94,98") + guide("M154,100 Q130,80 106,98")},
    # Dots along both lash lines, under the look: each painted piece covers its dots.
    marking="".join(f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="2.2" '
                    f'stroke-linecap="round" stroke-dasharray="0.1 4.5"/>'
                    for d in ("M52,108 Q70,94 88,106", "M148,108 Q130,94 112,106")))

# Lips: full upper and lower lips over the doll's mouth, with gloss.
UPPER = "M81,160 C85,153 94,151 100,155 C106,151 115,153 119,160 C110,162 90,162 81,160 Z"
LOWER = "M81,160 C90,163 110,163 119,160 C115,170 107,175 100,175 C93,175 85,170 81,160 Z"
lip_colours = [("#FF5FA2", "#D61F6E"), ("#E8283A", "#9E0F22"), ("#FF8A4C", "#D9541E"),
               ("#A44BC7", "#6A1F8C")]
# Four lip shapes: a full pout, a small rosebud, a wide smile and a two-tone ombre.
LIP_SHAPES = {
    2: (UPPER, LOWER),
    3: ("M88,160 C90,154 96,152 100,156 C104,152 110,154 112,160 C106,161.5 94,161.5 88,160 Z",
        "M88,160 C94,162 106,162 112,160 C110,168 105,172 100,172 C95,172 90,168 88,160 Z"),
    4: ("M81,159 C85,154 94,153 100,156 C106,153 115,154 119,159 C110,161 90,161 81,159 Z",
        "M81,159 C90,162 110,162 119,159 C115,166 108,170 100,170 C92,170 85,166 81,159 Z"),
    5: (UPPER, LOWER),
}
lip_defs, lip_looks = "", {}
for n, (light, deep) in enumerate(lip_colours, start=2):
    lip_defs += (f'    <linearGradient id="lip{n}" x1="0" y1="0" x2="0" y2="1">\n'
                 f'      <stop offset="0" stop-color="{light}"/>\n'
                 f'      <stop offset="1" stop-color="{deep}"/>\n'
                 f'    </linearGradient>\n')
    upper, lower = LIP_SHAPES[n]
    inner = ""
    if n == 5:  # ombre: a deep centre fading out to the light edges
        inner = f'<ellipse cx="100" cy="161" rx="10" ry="5" fill="{deep}" opacity="0.8"/>'
    lip_looks[n] = (f'<g id="look{n}"><path d="{upper}" fill="url(#lip{n})" stroke="{deep}" '
                    f'stroke-width="0.8"/><path d="{lower}" fill="url(#lip{n})" stroke="{deep}" '
                    f'stroke-width="0.8"/>{inner}<path d="M{upper.split()[0][1:].split(",")[0]},160.5 '
                    f'Q100,163.5 {200 - float(upper.split()[0][1:].split(",")[0]):g},160.5" fill="none" '
                    f'stroke="{deep}" stroke-width="1.2" stroke-linecap="round"/>'
                    f'<ellipse cx="104" cy="166" rx="4.5" ry="1.8" fill="#FFFFFF" opacity="0.55"/>'
                    f'<ellipse cx="94" cy="156.5" rx="2.2" ry="1.1" fill="#FFFFFF" opacity="0.5"/></g>')
LOOKS["lips"] = dict(
    file="lips.svg", defs=lip_defs, looks=lip_looks,
    pieces=[(x, 156, 6.5, 7) for x in (84, 92, 100, 108, 116)] +
           [(x, 169, 6.5, 9) for x in (84, 92, 100, 108, 116)],
    guides={"ou": guide("M78,160 C83,150 94,148 100,152 C106,148 117,150 122,160 "
                        "C118,172 108,178 100,178 C92,178 82,172 78,160 Z")})

# Face paint: designs on both cheekbones.
def heart(cx, cy, s, fill):
    return (f'<path d="M{cx},{cy + s} C{cx - 1.6 * s},{cy} {cx - s},{cy - s} {cx},{cy - 0.35 * s} '
            f'C{cx + s},{cy - s} {cx + 1.6 * s},{cy} {cx},{cy + s} Z" fill="{fill}" stroke="#FFFFFF" '
            f'stroke-width="0.8"/>')


def star(cx, cy, r, fill):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<path d="M{" L".join(pts)} Z" fill="{fill}" stroke="#FFFFFF" stroke-width="0.8"/>'


def flower(cx, cy, r, petal, heart_colour):
    import math
    out = ""
    for i in range(5):
        a = i * 2 * math.pi / 5
        out += (f'<circle cx="{cx + r * math.cos(a):.1f}" cy="{cy + r * math.sin(a):.1f}" '
                f'r="{r * 0.75:.1f}" fill="{petal}"/>')
    return out + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.6:.1f}" fill="{heart_colour}"/>'


def butterfly(cx, cy, c1, c2):
    """Four wings round a body at (cx, cy), 36 across and 34 high."""
    out = ""
    for s in (-1, 1):
        out += (f'<path d="M{cx},{cy - 2} C{cx + s * 8},{cy - 18} {cx + s * 20},{cy - 18} {cx + s * 18},{cy - 6} '
                f'C{cx + s * 17},{cy} {cx + s * 8},{cy + 1} {cx},{cy - 2} Z" fill="{c1}" stroke="{c2}" '
                f'stroke-width="1.2"/>'
                f'<path d="M{cx},{cy + 1} C{cx + s * 6},{cy + 2} {cx + s * 15},{cy + 6} {cx + s * 12},{cy + 13} '
                f'C{cx + s * 9},{cy + 17} {cx + s * 3},{cy + 12} {cx},{cy + 1} Z" fill="{c1}" stroke="{c2}" '
                f'stroke-width="1.2"/>'
                f'<circle cx="{cx + s * 12}" cy="{cy - 8}" r="2.4" fill="#FFFFFF" opacity="0.8"/>'
                f'<circle cx="{cx + s * 8}" cy="{cy + 8}" r="1.6" fill="#FFFFFF" opacity="0.8"/>')
    return out + (f'<ellipse cx="{cx}" cy="{cy}" rx="1.8" ry="8" fill="{c2}"/>'
                  f'<path d="M{cx},{cy - 7} q-3,-5 -6,-6 M{cx},{cy - 7} q3,-5 6,-6" fill="none" '
                  f'stroke="{c2}" stroke-width="1" stroke-linecap="round"/>')


def both(f):
    return f(False) + f(True)


paint_looks = {
    2: both(lambda r: heart(157 if r else 43, 136, 9, "#FF4F8B") + heart(167 if r else 33, 124, 4.5, "#FF9EC4")
            + heart(145 if r else 55, 150, 4, "#FF9EC4")),
    3: both(lambda r: star(155 if r else 45, 133, 11, "#FFD23F") + star(168 if r else 32, 122, 5, "#FFA94D")
            + star(147 if r else 53, 151, 4.5, "#FFF07A")),
    4: both(lambda r: butterfly(156 if r else 44, 136, "#7DB8FF", "#4A4FD8")),
    5: both(lambda r: flower(156 if r else 44, 135, 6, "#FF7A59", "#FFE066")
            + flower(166 if r else 34, 122, 3.5, "#C77DFF", "#FFFFFF")
            + flower(146 if r else 54, 151, 3.5, "#56C7A8", "#FFFFFF")),
}
LOOKS["elsh1"] = dict(
    file="facepaint.svg", defs="",
    looks={n: f'<g id="look{n}">{d}</g>' for n, d in paint_looks.items()},
    pieces=[(x, y, 15, 15) for x, y in [(35, 127), (53, 127), (35, 145), (53, 145),
                                             (147, 127), (165, 127), (147, 145), (165, 145)]],
    guides={"eou1": guide("M25,122 Q25,114 34,114 L54,114 Q63,114 63,123 L63,150 Q63,158 54,158 "
                          "L34,158 Q25,158 25,150 Z") +
                    guide("M175,122 Q175,114 166,114 L146,114 Q137,114 137,123 L137,150 Q137,158 146,158 "
                          "L166,158 Q175,158 175,150 Z")})

# Where each look's mask pieces rest unpainted, off the face; the game reads it from the masks.
PARK = {"eshade": -500, "elash1": -200, "lips": -300, "elsh1": -600}
NAMES = {"eshade": "Eshade", "elash1": "Elash", "lips": "Lips", "elsh1": "FacePaint"}

for look, design in LOOKS.items():
    stem = NAMES[look]
    defs = design["defs"] + soft_piece_defs("p")
    body = "".join(f"  {g}\n" for g in design["looks"].values())
    for i, (cx, cy, rx, ry) in enumerate(design["pieces"]):
        body += (f'  <ellipse id="piece{i}" cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" '
                 f'fill="url(#psoft)"/>\n')
    for name, d in design["guides"].items():
        body += f'  <g id="{name}">{d}</g>\n'
    if "marking" in design:
        body += f'  <g id="el">{design["marking"]}</g>\n'
    svg(design["file"], 200, 220, body, defs)
    for n in design["looks"]:
        sym(f"mk{stem}Look{n}", art(design["file"], f"look{n}", FACE))
    hits, masks = [], []
    for i, (cx, cy, rx, ry) in enumerate(design["pieces"]):
        sym(f"mk{stem}Piece{i}", art(design["file"], f"piece{i}", (cx, cy)))
        x, y = rel(cx, cy)
        hits.append(span(f"mk{stem}Piece{i}", x=x, y=y))
        masks.append(span(f"mk{stem}Piece{i}", x=PARK[look], y=y))
    # Piece i is the i-th child of both containers.
    sym(f"mk{stem}Hits", clip([[h] for h in hits]))
    sym(f"mk{stem}Mask", clip([[m] for m in masks]))
    for name in design["guides"]:
        sym(f"mk{stem}Guide_{name}", art(design["file"], name, FACE))
    if "marking" in design:
        sym(f"mk{stem}Marking", art(design["file"], "el", FACE))
    for later in (False, True):
        # The marking lies under the look, so that painting covers it piece by piece.
        layers = [span(f"mk{stem}Marking", (2, 5), name="el")] if not later and "marking" in design else []
        layers += [[span(f"mk{stem}Look{n}", (n, n), name="lp") for n in design["looks"]],
                  span(f"mk{stem}Mask", (2, 5), name="lpmsk"),
                  span(f"mk{stem}Hits", (2, 5), name="htarea", alpha=0)]
        if not later:
            layers += [span(f"mk{stem}Guide_{g}", (1, 5), name=g, visible=False)
                       for g in design["guides"]]
        sym(f"mk{stem}" + ("Doll" if later else ""), clip(layers, 5, "PaintLook"))

# Blush: two soft cheeks per look.
# Blush in pink, peach, coral and berry: every one a colour that cheeks take.
blush_colours = ["#FF6F9F", "#FFA47A", "#FF6B5E", "#C7265E"]
defs = ""
body = ""
for n, c in enumerate(blush_colours, start=2):
    defs += (f'    <radialGradient id="b{n}">\n'
             f'      <stop offset="0" stop-color="{c}" stop-opacity="0.8"/>\n'
             f'      <stop offset="0.6" stop-color="{c}" stop-opacity="0.5"/>\n'
             f'      <stop offset="1" stop-color="{c}" stop-opacity="0"/>\n'
             f'    </radialGradient>\n')
    for i, cx in ((1, 50), (2, 150)):
        body += f'  <ellipse id="cheek{n}_{i}" cx="{cx}" cy="148" rx="21" ry="13" fill="url(#b{n})"/>\n'
for i, cx in ((1, 50), (2, 150)):
    body += f'  <g id="ro{i}">{guide(ellipse_path(cx, 148, 22, 14.5))}</g>\n'
svg("blush.svg", 200, 220, body, defs)
for n in range(2, 6):
    for i, cx in ((1, 50), (2, 150)):
        sym(f"mkCheek{n}_{i}", art("blush.svg", f"cheek{n}_{i}", (cx, 148)))
for i, cx in ((1, 50), (2, 150)):
    sym(f"mkBlushGuide{i}", art("blush.svg", f"ro{i}", FACE))
for later in (False, True):
    layers = []
    for i, cx in ((1, 50), (2, 150)):
        x, y = rel(cx, 148)
        layers.append([span(f"mkCheek{n}_{i}", (n, n), name=f"r{i}", x=x, y=y) for n in range(2, 6)])
    if not later:
        layers += [span(f"mkBlushGuide{i}", (1, 5), name=f"ro{i}", visible=False) for i in (1, 2)]
    sym("mkBlush" + ("Doll" if later else ""), clip(layers, 5, "BlushLook"))

# ---------------------------------------------------------------- the dolls
def face_layers(later):
    s = "Doll" if later else ""
    return [span("faceArt"), span(f"mkBlush{s}", name="rouge"), span(f"mkEshade{s}", name="eshade"),
            span("DollEyes", name="eye"), span(f"mkElash{s}", name="elash1"),
            span(f"mkLips{s}", name="lips"), span(f"mkFacePaint{s}", name="elsh1")]


sym("mkDoll", clip([span("dollBack")] + face_layers(False) + [span("dollFront")]))
# The later dolls' face: the face of DollFace wearing the recorded makeup.
sym("mkMadeUpFace", clip(face_layers(True)))

# ---------------------------------------------------------------- brushes
BRUSH_DEFS = """    <linearGradient id="wood" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#E9A86B"/><stop offset="0.5" stop-color="#F7CB94"/><stop offset="1" stop-color="#C97F45"/>
    </linearGradient>
    <linearGradient id="metal" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#B9B2C9"/><stop offset="0.45" stop-color="#FFFFFF"/><stop offset="1" stop-color="#8E86A3"/>
    </linearGradient>
    <linearGradient id="gold" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#C98A1E"/><stop offset="0.45" stop-color="#FFE59A"/><stop offset="1" stop-color="#B7761A"/>
    </linearGradient>
    <linearGradient id="pinkbar" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#E0509A"/><stop offset="0.45" stop-color="#FFB3D6"/><stop offset="1" stop-color="#C23A80"/>
    </linearGradient>
    <linearGradient id="violetbar" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#5A2F8A"/><stop offset="0.45" stop-color="#A983D8"/><stop offset="1" stop-color="#43206B"/>
    </linearGradient>
    <radialGradient id="fluff" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#FFF6EC"/><stop offset="0.7" stop-color="#F6D2C0"/><stop offset="1" stop-color="#E8A7A0"/>
    </radialGradient>
"""
# Each brush is drawn upright with its tip at (0, 0) and tilted so the handle leans right. The
# symbol's origin lies TIP_INSIDE up the brush from the tip, where every tip is solid and wide.
TIP_INSIDE = 9
ITEM_COLOURS = {
    "eshad": [(c, d) for c, d in eshade_colours],
    "elash": [(s[0], "#2A1A30") for s in lash_styles],
    "rouge": [(c, "#FFFFFF") for c in blush_colours],
    "slips": [(c, d) for c, d in lip_colours],
    "elin": [("#FF4F8B", ""), ("#FFD23F", ""), ("#7DB8FF", ""), ("#FF7A59", "")],
}
# The tip colour of each brush before any pick (frame 1 of its clip).
BRUSH_TIPS = ["#C9A2F2", "#1E1024", "#FF8FB1", "#E8285F", "#3FC1FF"]
# Each brush as a function of its tip colour.
brushes = {
    # sponge-tip applicator
    "brush1": lambda tip: f'<rect x="-3.5" y="-128" width="7" height="100" rx="3.5" fill="url(#pinkbar)" stroke="{INK}" stroke-width="2"/>'
              f'<rect x="-4.5" y="-34" width="9" height="10" rx="2" fill="url(#metal)" stroke="{INK}" stroke-width="1.5"/>'
              f'<ellipse cx="0" cy="-12" rx="9" ry="14" fill="{tip}" stroke="{INK}" stroke-width="2"/>'
              f'<ellipse cx="-3" cy="-16" rx="2.5" ry="5" fill="#FFFFFF" opacity="0.6"/>',
    # mascara wand
    "brush2": lambda tip: f'<rect x="-8" y="-140" width="16" height="62" rx="6" fill="url(#violetbar)" stroke="{INK}" stroke-width="2"/>'
              f'<rect x="-9" y="-84" width="18" height="8" rx="2" fill="url(#gold)" stroke="{INK}" stroke-width="1.5"/>'
              f'<rect x="-1.5" y="-78" width="3" height="48" fill="#3A2A44"/>'
              + "".join(f'<path fill="none" d="M-6,{y} L6,{y - 3}" stroke="{tip}" stroke-width="2.4" stroke-linecap="round"/>'
                        for y in range(-30, 0, 3)) +
              f'<path fill="none" d="M0,-32 L0,0" stroke="#1E1024" stroke-width="3" stroke-linecap="round"/>'
              f'<ellipse cx="0" cy="-14" rx="5" ry="15" fill="#2A1A30" opacity="0.85"/>',
    # fluffy blush brush
    "brush3": lambda tip: f'<rect x="-6" y="-150" width="12" height="92" rx="6" fill="url(#wood)" stroke="{INK}" stroke-width="2"/>'
              f'<path d="M-9,-62 L9,-62 L11,-40 L-11,-40 Z" fill="url(#gold)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
              f'<path d="M-11,-42 C-26,-36 -24,-4 0,2 C24,-4 26,-36 11,-42 Z" fill="url(#fluff)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
              f'<path d="M-12,-14 C-6,-6 6,-6 12,-14 C8,-2 -8,-2 -12,-14 Z" fill="{tip}" opacity="0.85"/>',
    # lipstick
    "brush4": lambda tip: f'<rect x="-11" y="-110" width="22" height="52" rx="3" fill="url(#pinkbar)" stroke="{INK}" stroke-width="2"/>'
              f'<rect x="-12" y="-60" width="24" height="16" rx="2" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>'
              f'<rect x="-8" y="-46" width="16" height="12" fill="url(#gold)" stroke="{INK}" stroke-width="1.5"/>'
              f'<path d="M-8,-34 L8,-34 L8,-10 Q8,2 0,2 Q-8,2 -8,-6 Z" fill="{tip}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
              f'<path fill="none" d="M-4,-30 L-4,-6" stroke="#FFFFFF" stroke-width="2" opacity="0.5" stroke-linecap="round"/>',
    # pointed face-paint brush
    "brush5": lambda tip: f'<rect x="-4" y="-150" width="8" height="104" rx="4" fill="url(#wood)" stroke="{INK}" stroke-width="2"/>'
              f'<rect x="-5" y="-50" width="10" height="18" rx="1.5" fill="url(#metal)" stroke="{INK}" stroke-width="1.5"/>'
              f'<path d="M-6,-32 C-9,-18 -6,-4 0,2 C6,-4 9,-18 6,-32 Z" fill="#5A3A2A" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
              f'<path d="M-5,-14 C-3,-8 3,-8 5,-14 C4,-5 2,-1 0,2 C-2,-1 -4,-5 -5,-14 Z" fill="{tip}"/>',
}
# Frame 1 of a brush's clip has its own tip; frame n has the tip of item n of its category.
body = ""
for i, (name, draw) in enumerate(brushes.items()):
    tx = 60 + i * 120
    tips = [BRUSH_TIPS[i]] + [c for c, _ in list(ITEM_COLOURS.values())[i]]
    for frame, tip in enumerate(tips, start=1):
        element = name if frame == 1 else f"{name}_{frame}"
        body += f'  <g id="{element}" transform="translate({tx},170) rotate(32)">{draw(tip)}</g>\n'
svg("brushes.svg", 600, 200, body, BRUSH_DEFS)
for i, name in enumerate(brushes):
    # The tip, a little inside the art so that the pointer on the origin lies on it.
    import math
    a = math.radians(32)
    ix, iy = TIP_INSIDE * math.sin(a), -TIP_INSIDE * math.cos(a)
    origin = (round(60 + i * 120 + ix, 2), round(170 + iy, 2))
    stem = f"mk{name.capitalize()}"
    sym(f"{stem}Art", art("brushes.svg", name, origin))
    for frame in range(2, 6):
        sym(f"{stem}Art{frame}", art("brushes.svg", f"{name}_{frame}", origin))
    sym(stem, clip([[span(f"{stem}Art", (1, 1))] + [span(f"{stem}Art{f}", (f, f)) for f in range(2, 6)]],
                   5, "StillClip"))

# ---------------------------------------------------------------- palette and buttons
UI_DEFS = """    <linearGradient id="panelFill" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFF3FA"/><stop offset="1" stop-color="#F4D9F6"/>
    </linearGradient>
    <linearGradient id="badgeFill" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FBE1F0"/>
    </linearGradient>
    <linearGradient id="badgeOnFill" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FF7EBB"/><stop offset="1" stop-color="#D63C8A"/>
    </linearGradient>
    <linearGradient id="silver" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#B7AEC8"/>
    </linearGradient>
    <linearGradient id="goldui" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#C98A1E"/><stop offset="0.45" stop-color="#FFE59A"/><stop offset="1" stop-color="#B7761A"/>
    </linearGradient>
    <linearGradient id="ribbon" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FF8CC6"/><stop offset="1" stop-color="#E0509A"/>
    </linearGradient>
"""
ui = ""
# Palette panel, 120 x 440, its left edge at its origin.
ui += (f'  <g id="panel"><rect x="1004" y="4" width="120" height="440" rx="24" fill="url(#panelFill)" '
       f'stroke="{INK}" stroke-width="4"/><rect x="1014" y="14" width="100" height="420" rx="18" '
       f'fill="none" stroke="#FFFFFF" stroke-width="3" stroke-dasharray="2 6" stroke-linecap="round"/></g>\n')
# Category badges, 76 across; icons drawn around (0, 0) and placed by their symbols.
ui += (f'  <g id="badge"><circle cx="40" cy="40" r="35" fill="url(#badgeFill)" stroke="{INK}" stroke-width="4"/></g>\n'
       f'  <g id="badgeOn"><circle cx="140" cy="40" r="35" fill="url(#badgeOnFill)" stroke="{INK}" stroke-width="4"/>'
       f'<circle cx="140" cy="40" r="29" fill="none" stroke="#FFFFFF" stroke-width="3"/></g>\n')
icons = {
    1: f'<ellipse cx="0" cy="4" rx="22" ry="16" fill="url(#silver)" stroke="{INK}" stroke-width="2.5"/>'
       f'<circle cx="-10" cy="4" r="6" fill="#B98AE8"/><circle cx="0" cy="-3" r="6" fill="#7CC8F5"/>'
       f'<circle cx="10" cy="4" r="6" fill="#FFC65C"/><circle cx="0" cy="10" r="5" fill="#7FDDB5"/>',
    2: f'<path d="M-20,6 Q0,-14 20,6" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
       + "".join(f'<path fill="none" d="M{x},{y} l{dx},-9" stroke="{INK}" stroke-width="2.6" stroke-linecap="round"/>'
                 for x, y, dx in [(-16, 2, -4), (-8, -3, -2), (0, -4, 0), (8, -3, 2), (16, 2, 4)]) +
       f'<path d="M-16,10 Q0,20 16,10" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>',
    3: f'<circle cx="0" cy="0" r="18" fill="#FF8FB1" opacity="0.55"/><circle cx="0" cy="0" r="11" fill="#FF5C8D" opacity="0.7"/>'
       f'<path d="M-6,-4 a3,3 0 1,1 0.1,0" fill="#FFFFFF" opacity="0.8"/>',
    4: f'<rect x="-7" y="-2" width="14" height="18" rx="2" fill="url(#goldui)" stroke="{INK}" stroke-width="2"/>'
       f'<path d="M-6,-2 L-6,-16 L6,-22 L6,-2 Z" fill="#E8285F" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
    5: star(0, 0, 16, "#FFD23F").replace('stroke="#FFFFFF" stroke-width="0.8"', f'stroke="{INK}" stroke-width="2"')
       + heart(13, 11, 6, "#FF4F8B"),
}
for n, d in icons.items():
    ui += f'  <g id="icon{n}" transform="translate({240 + 60 * n},40)">{d}</g>\n'


def swatch(prefix, n, colour, deep):
    """A palette item drawn around (0, 0), about 80 x 80."""
    if prefix == "eshad":
        return (f'<circle r="33" fill="url(#silver)" stroke="{INK}" stroke-width="3"/>'
                f'<circle r="25" fill="{colour}" stroke="{deep}" stroke-width="2"/>'
                f'<ellipse cx="-8" cy="-9" rx="9" ry="5" fill="#FFFFFF" opacity="0.5"/>')
    if prefix == "elash":
        return (f'<rect x="-11" y="-34" width="22" height="40" rx="8" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="-12" y="4" width="24" height="8" rx="2" fill="url(#goldui)" stroke="{INK}" stroke-width="2"/>'
                f'<rect x="-9" y="12" width="18" height="22" rx="6" fill="{deep}" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="-6" y="-28" width="4" height="28" rx="2" fill="#FFFFFF" opacity="0.4"/>')
    if prefix == "rouge":
        return (f'<rect x="-32" y="-28" width="64" height="56" rx="14" fill="url(#silver)" stroke="{INK}" stroke-width="3"/>'
                f'<ellipse rx="24" ry="19" fill="{colour}" stroke="{deep}" stroke-width="2"/>'
                f'<path d="M-14,-4 Q0,-14 14,-4" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.45" stroke-linecap="round"/>')
    if prefix == "slips":
        return (f'<rect x="-13" y="4" width="26" height="30" rx="3" fill="url(#goldui)" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M-10,4 L-10,-20 L10,-32 L10,4 Z" fill="{colour}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                f'<path fill="none" d="M-5,0 L-5,-18" stroke="#FFFFFF" stroke-width="3" opacity="0.45" stroke-linecap="round"/>')
    return (f'<path d="M-24,-10 L24,-10 L20,30 Q0,36 -20,30 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<ellipse cy="-10" rx="24" ry="8" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M-12,10 Q0,16 12,10" fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')


for k, (prefix, colours) in enumerate(ITEM_COLOURS.items()):
    for n, (c, d) in enumerate(colours, start=2):
        cx, cy = 60 + 100 * (n - 2), 180 + 100 * k
        ui += f'  <g id="{prefix}{n}" transform="translate({cx},{cy})">{swatch(prefix, n, c, d)}</g>\n'
        sym(f"mkItem_{prefix}{n}", art("ui.svg", f"{prefix}{n}", (cx, cy)))
        sym(f"mkItem_{prefix}{n}Clip", clip([span(f"mkItem_{prefix}{n}Art")]))
        sym(f"mkItem_{prefix}{n}Art", symbols.pop(f"mkItem_{prefix}{n}"))
# Reset: a circular arrow on a badge.
ui += (f'  <g id="reset" transform="translate(500,180)"><circle r="26" fill="url(#badgeFill)" stroke="{INK}" stroke-width="3.5"/>'
       f'<path d="M10,-10 A14,14 0 1,0 13,6" fill="none" stroke="#E0509A" stroke-width="5" stroke-linecap="round"/>'
       f'<path d="M4,-15 L15,-12 L12,-1" fill="none" stroke="#E0509A" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></g>\n')
# Undo: a violet arrow turning back, on a badge as large as the category buttons.
ui += (f'  <g id="undo" transform="translate(600,180)"><circle r="34" fill="url(#badgeFill)" stroke="{INK}" stroke-width="4"/>'
       f'<path d="M-13,-6 L3,-6 A12,12 0 0,1 3,18 L-5,18" fill="none" stroke="#9B7BD6" stroke-width="6" '
       f'stroke-linecap="round" stroke-linejoin="round"/>'
       f'<path d="M-3,-17 L-14,-6 L-3,5" fill="none" stroke="#9B7BD6" stroke-width="6" stroke-linecap="round" '
       f'stroke-linejoin="round"/></g>\n')
# The hint: a ribbon with a brush.
ui += (f'  <g id="hint" transform="translate(700,420)"><path d="M-150,-24 L150,-24 L136,0 L150,24 L-150,24 L-136,0 Z" '
       f'fill="url(#ribbon)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
       f'<path fill="none" d="M-128,-16 L128,-16" stroke="#FFFFFF" stroke-width="2" stroke-dasharray="4 5" opacity="0.8"/>'
       f'<path fill="none" d="M-128,16 L128,16" stroke="#FFFFFF" stroke-width="2" stroke-dasharray="4 5" opacity="0.8"/></g>\n')
# Promotional places: the logo badge and the more-games button, 140 and 150 x 56 pills whose texts keep
# clear of their rims.
ui += (f'  <g id="logo" transform="translate(700,520)"><rect x="-70" y="-28" width="140" height="56" rx="28" '
       f'fill="#FFFFFF" stroke="{INK}" stroke-width="3.5"/>{star(-46, 0, 13, "#FFD23F").replace("#FFFFFF", INK)}</g>\n'
       f'  <g id="more" transform="translate(900,520)"><rect x="-75" y="-28" width="150" height="56" rx="28" '
       f'fill="url(#badgeOnFill)" stroke="{INK}" stroke-width="3.5"/></g>\n')
svg("ui.svg", 1140, 700, ui, UI_DEFS)

sym("mkPanel", art("ui.svg", "panel", (1004, 4)))
sym("mkBadge", art("ui.svg", "badge", (40, 40)))
sym("mkBadgeOn", art("ui.svg", "badgeOn", (140, 40)))
for n in icons:
    sym(f"mkIcon{n}", art("ui.svg", f"icon{n}", (240 + 60 * n, 40)))
    sym(f"mkCategory{n}", clip([[span("mkBadge", (1, 1)), span("mkBadgeOn", (2, 2))], span(f"mkIcon{n}")],
                               2, "StillClip"))
sym("mkResetArt", art("ui.svg", "reset", (500, 180)))
sym("mkReset", clip([span("mkResetArt")]))
sym("mkUndoArt", art("ui.svg", "undo", (600, 180)))
sym("mkUndo", clip([span("mkUndoArt")]))
palette_layers = [span("mkPanel", (1, 5))]
for k, prefix in enumerate(ITEM_COLOURS):
    for n in range(2, 6):
        palette_layers.append(span(f"mkItem_{prefix}{n}Clip", (k + 1, k + 1), name=f"{prefix}{n}",
                                   x=60, y=52 + 86 * (n - 2)))
# One layer per item slot keeps each item its own instance on its own frame.
layers = [[palette_layers[0]]]
for slot in range(4):
    layers.append([palette_layers[1 + 4 * k + slot] for k in range(5)])
layers.append(span("mkReset", (1, 5), name="rstbtn", x=60, y=396))
sym("mkPalette", clip(layers, 5, "StillClip"))
sym("mkHintArt", art("ui.svg", "hint", (700, 420)))
sym("mkHintText", {"text": "Brush it onto her face!", "font": "DejaVu Sans", "size": 19,
                   "color": "#FFFFFF", "bold": True, "align": "center", "width": 270})
sym("mkHint", clip([span("mkHintArt"), span("mkHintText", x=-135, y=-14),
                    span("SpeakerButton", name="spkbtn", x=-190)]))
sym("mkLogoArt", art("ui.svg", "logo", (700, 520)))
sym("mkLogoText", {"text": "Plumerina", "font": "DejaVu Sans", "size": 16, "color": INK,
                   "bold": True, "align": "center", "width": 92})
sym("mkLogo", clip([span("mkLogoArt"), span("mkLogoText", x=-30, y=-11)]))
sym("mkMoreArt", art("ui.svg", "more", (900, 520)))
sym("mkMoreText", {"text": "More games", "font": "DejaVu Sans", "size": 17, "color": "#FFFFFF",
                   "bold": True, "align": "center", "width": 130})
sym("mkMore", clip([span("mkMoreArt"), span("mkMoreText", x=-65, y=-12)]))

# ---------------------------------------------------------------- the screen
# The doll at twice her size, with the top of her bun (132 of her units above her face's centre,
# art/doll.svg) just below the banner's band. A whole scale and place let the renderer draw her
# kept pictures without resampling them: at 1.9 times a paint move cost half as much again.
DOLL_TOP = -132
DOLL_X, DOLL_SCALE = 520, 2
DOLL_Y = BANNER_BAND_BOTTOM - DOLL_TOP * DOLL_SCALE
screen = [span("studioBg", (5, 5)),
          span("mkDoll", name="doll", x=DOLL_X, y=DOLL_Y, scaleX=DOLL_SCALE, scaleY=DOLL_SCALE),
          span("mkHint", name="hnt", x=520, y=566, visible=False),
          # Left of, and the palette below, what the banner covers on a landscape phone.
          span("LogoLink", name="logo_mc", x=66, y=40, scaleX=0.8, scaleY=0.8),
          span("MoreGamesLink", name="morbtn", x=84, y=566),
          span("NextButton", name="nxtfbtn", x=712, y=532),
          span("mkUndo", name="undobtn", x=748, y=200)]
for n in range(1, 6):
    screen.append(span(f"mkCategory{n}", name=f"facc{n}", x=60, y=20 + 84 * n))
# Parked beyond the widest screen's left edge (19.5:9 shows 250 left of the design) until a
# category slides it in.
screen.append(span("mkPalette", name="ipn", x=-600, y=96))
for n in range(1, 6):
    screen.append(span(f"mkBrush{n}", name=f"brush{n}", x=-1000, y=300, visible=False))

# ---------------------------------------------------------------- the library block
with open(LIBRARY) as f:
    lines = f.read().split("\n")
lines = [l for l in lines if not l.startswith('    "mk')]
start = next(i for i, l in enumerate(lines) if l.strip() == '"symbols": {') + 1
block = [f"    {json.dumps(k)}: {json.dumps(v, separators=(', ', ': '))}," for k, v in symbols.items()]
lines[start:start] = block
# The screen's layers are frame 5 of the root's timeline, where the frame-5 layers stand.
frame5 = '{"frames": [5, 5]'
at = [i for i, l in enumerate(lines) if l.startswith('      {"spans": [' + frame5) and l.count('"frames"') == 1]
screen_lines = ['      {"spans": [' + json.dumps({"frames": [5, 5], **{k: v for k, v in s.items() if k != "frames"}},
                                             separators=(', ', ': ')) + ']},' for s in screen]
lines[at[0]:at[-1] + 1] = screen_lines
with open(LIBRARY, "w") as f:
    f.write("\n".join(lines))
print(f"{len(symbols)} symbols")
