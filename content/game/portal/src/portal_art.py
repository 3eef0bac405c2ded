#!/usr/bin/env python3
"""Draws the portal's clips (content/game/portal/*.svg) and writes their block of
content/game/library.json: the symbols named pt* and the clips of the portal classes, one a line,
before "GameRoot". Every control is at least 56 px across. Run from anywhere:
    python3 content/game/portal/src/portal_art.py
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
from timeline import HIGHLIGHT, INK, SHADOW, clip, span, with_block_before_root  # noqa: E402
MINE = re.compile(r'^    "(pt[A-Z]|LogoLink|MoreGamesLink|ThumbnailLink|FacebookLink|Preloader)'
                  r'[A-Za-z0-9]*":')
FONT = 'font-family="DejaVu Sans" font-weight="bold"'

symbols = {}


def sym(name, value):
    symbols[name] = value


def art(file, element, origin):
    return {"svg": f"portal/{file}#{element}", "origin": list(origin)}


def gradient(name, top, bottom):
    return (f'    <linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>\n')


def star(cx, cy, r, fill, width=2.5):
    import math
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    return (f'<path d="M{" L".join(points)} Z" fill="{fill}" stroke="{INK}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>')


defs = (gradient("ptPink", "#FF9CC8", "#E0619A") + gradient("ptCream", "#FFFDF8", "#FFE6F1")
        + gradient("ptSky", "#BFE4FA", "#5FA8E0") + gradient("ptViolet", "#C3A8F4", "#9B7BD6")
        + gradient("ptGold", "#FFE08A", "#F2A922") + gradient("ptMint", "#C9F2E3", "#4FBF97")
        + gradient("ptRose", "#FFB8D2", "#C2306F") + gradient("ptLavender", "#F6EEFF", "#D9C6F7")
        + gradient("ptTrack", "#EBDDFB", "#FFFFFF"))

# ---------------------------------------------------------------- the Facebook button
ui = ""
# The Facebook page: a round sky-blue button with a white "f" and a little heart.
ui += (f'  <g id="facebook"><circle cx="520" cy="64" r="38" {SHADOW}/>'
       f'<circle cx="520" cy="60" r="38" fill="url(#ptSky)" stroke="{INK}" stroke-width="4"/>'
       f'<ellipse cx="508" cy="40" rx="18" ry="9" {HIGHLIGHT}/>'
       f'<path d="M525,88 L525,64 L535,64 L537,53 L525,53 L525,46 Q525,41 530,41 L538,41 L538,31 '
       f'L528,31 Q513,31 513,45 L513,53 L504,53 L504,64 L513,64 L513,88 Z" fill="#FFFFFF" '
       f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
       f'<path d="M550,34 C544,28 536,34 542,42 L550,49 L558,42 C564,34 556,28 550,34 Z" '
       f'fill="#FF7FAE" stroke="{INK}" stroke-width="2"/></g>\n')

# ---------------------------------------------------------------- the preloader section
# Its logo: the portal's badge, a star and the name over a ribbon.
ui += (f'  <g id="plogo"><rect x="20" y="154" width="200" height="76" rx="22" {SHADOW}/>'
       f'<rect x="20" y="150" width="200" height="76" rx="22" fill="url(#ptCream)" stroke="{INK}" stroke-width="5"/>'
       f'<rect x="34" y="158" width="100" height="14" rx="7" {HIGHLIGHT}/>'
       f'{star(54, 188, 21, "url(#ptGold)", 3)}'
       f'<text x="140" y="186" {FONT} font-size="21" text-anchor="middle" fill="{INK}">Plumerina</text>'
       f'<text x="140" y="210" {FONT} font-size="17" text-anchor="middle" fill="#E0619A">Games</text></g>\n')

CATEGORIES = [  # label, fill, icon
    ("Exclusive", "url(#ptGold)", "star"),
    ("Dress-up", "url(#ptPink)", "dress"),
    ("Beauty", "url(#ptViolet)", "mirror"),
    ("Makeup", "url(#ptRose)", "lipstick"),
    ("Cooking", "url(#ptMint)", "cupcake"),
    ("Stars", "url(#ptSky)", "crown"),
]


def icon(kind, cx, cy):
    if kind == "star":
        return star(cx, cy, 20, "#FFFFFF", 3)
    if kind == "dress":
        return (f'<path d="M{cx - 6},{cy - 22} L{cx - 8},{cy - 6} L{cx - 20},{cy + 18} Q{cx},{cy + 24} {cx + 20},{cy + 18} '
                f'L{cx + 8},{cy - 6} L{cx + 6},{cy - 22} Q{cx},{cy - 16} {cx - 6},{cy - 22} Z" fill="#FFFFFF" '
                f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                f'<path d="M{cx - 8},{cy - 6} Q{cx},{cy - 2} {cx + 8},{cy - 6}" fill="none" stroke="#F48FB1" '
                f'stroke-width="3" stroke-linecap="round"/>')
    if kind == "mirror":
        return (f'<ellipse cx="{cx}" cy="{cy - 5}" rx="15" ry="18" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M{cx},{cy + 13} L{cx},{cy + 24}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M{cx - 6},{cy - 12} Q{cx - 2},{cy - 18} {cx + 4},{cy - 16}" fill="none" stroke="#C3A8F4" '
                f'stroke-width="3" stroke-linecap="round"/>')
    if kind == "lipstick":
        return (f'<rect x="{cx - 9}" y="{cy + 2}" width="18" height="20" rx="3" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M{cx - 7},{cy + 2} L{cx - 7},{cy - 14} L{cx + 7},{cy - 22} L{cx + 7},{cy + 2} Z" '
                f'fill="#FFD1E3" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    if kind == "cupcake":
        return (f'<path d="M{cx - 14},{cy} L{cx + 14},{cy} L{cx + 10},{cy + 20} L{cx - 10},{cy + 20} Z" '
                f'fill="#FFFFFF" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                f'<path d="M{cx - 17},{cy} C{cx - 22},{cy - 14} {cx - 8},{cy - 22} {cx},{cy - 16} '
                f'C{cx + 8},{cy - 22} {cx + 22},{cy - 14} {cx + 17},{cy} Z" fill="#FFD1E3" stroke="{INK}" '
                f'stroke-width="3" stroke-linejoin="round"/>')
    return (f'<path d="M{cx - 20},{cy + 16} L{cx - 22},{cy - 12} L{cx - 10},{cy} L{cx},{cy - 20} '
            f'L{cx + 10},{cy} L{cx + 22},{cy - 12} L{cx + 20},{cy + 16} Z" fill="#FFFFFF" stroke="{INK}" '
            f'stroke-width="3" stroke-linejoin="round"/>')


for n, (label, fill, kind) in enumerate(CATEGORIES, start=1):
    cx, cy = 120 + 220 * ((n - 1) % 3), 320 + 110 * ((n - 1) // 3)
    ui += (f'  <g id="cat{n}"><rect x="{cx - 96}" y="{cy - 38}" width="192" height="84" rx="26" {SHADOW}/>'
           f'<rect x="{cx - 96}" y="{cy - 42}" width="192" height="84" rx="26" fill="{fill}" stroke="{INK}" stroke-width="5"/>'
           f'<rect x="{cx - 82}" y="{cy - 34}" width="90" height="14" rx="7" {HIGHLIGHT}/>'
           f'<circle cx="{cx - 58}" cy="{cy + 2}" r="27" fill="{INK}" opacity="0.18"/>'
           f'{icon(kind, cx - 58, cy + 2)}'
           f'<text x="{cx + 28}" y="{cy + 9}" {FONT} font-size="20" text-anchor="middle" fill="#FFFFFF" '
           f'stroke="{INK}" stroke-width="4" paint-order="stroke" stroke-linejoin="round">{label}</text></g>\n')

# The play button: a big pink circle with a white triangle, "Play" under it.
ui += (f'  <g id="play"><circle cx="120" cy="560" r="62" {SHADOW} transform="translate(0,5)"/>'
       f'<circle cx="120" cy="560" r="62" fill="url(#ptPink)" stroke="{INK}" stroke-width="5"/>'
       f'<circle cx="120" cy="560" r="52" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7"/>'
       f'<ellipse cx="98" cy="528" rx="24" ry="12" {HIGHLIGHT}/>'
       f'<path d="M102,530 L152,560 L102,590 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/></g>\n')
# The loading bar: a track and its fill, which the timeline stretches from the left.
ui += (f'  <g id="track"><rect x="300" y="530" width="300" height="30" rx="15" fill="url(#ptTrack)" '
       f'stroke="{INK}" stroke-width="4"/></g>\n'
       f'  <g id="fill"><rect x="306" y="536" width="288" height="18" rx="9" fill="url(#ptPink)"/>'
       f'<rect x="314" y="538" width="272" height="5" rx="2.5" {HIGHLIGHT}/></g>\n')

with open(os.path.join(OUT, "ui.svg"), "w") as f:
    f.write('<svg xmlns="http://www.w3.org/2000/svg" width="700" height="640" viewBox="0 0 700 640">\n'
            '  <!-- The portal\'s links; each element\'s origin is its centre (portal_art.py). -->\n'
            f'  <defs>\n{defs}  </defs>\n{ui}</svg>\n')

# The preloader's background: a lavender evening, a spotlight, stars and the stage floor.
stars = "".join(star(x, y, r, "#FFF6EC", 2) for x, y, r in
                [(60, 40, 9), (210, 130, 7), (620, 110, 10), (740, 50, 8), (560, 190, 6), (700, 220, 7),
                 (40, 240, 6)])
# Around the 800 x 600 design the evening and the floor reach 280 beyond it across and 440 up and
# down, for wider and taller screens (19.5:9 to 9:16).
X0, Y0, W, H = -280, -440, 1360, 1480
far_stars = "".join(star(x, y, r, "#FFF6EC", 2) for x, y, r in
                    [(-200, 80, 9), (-120, 300, 7), (930, 90, 10), (1010, 320, 7), (120, -300, 9),
                     (420, -180, 8), (700, -340, 7), (-180, -220, 8), (980, -160, 9)])
bg = (f'<rect x="{X0}" y="{Y0}" width="{W}" height="{H}" fill="url(#ptNightOut)"/>{far_stars}'
      f'<rect x="{X0}" y="500" width="{W}" height="{Y0 + H - 500}" fill="url(#ptFloorOut)"/>'
      f'<path d="M{X0},500 L0,500 M800,500 L{X0 + W},500" fill="none" stroke="#C97C4F" stroke-width="4"/>'
      + "".join(f'<path d="M{X0},{y} L{X0 + W},{y}" fill="none" stroke="#C97C4F" stroke-width="2" opacity="0.5"/>'
                for y in (640, 760, 900))
      + f'<rect width="800" height="600" fill="url(#ptNight)"/>'
      f'<path d="M400,0 L620,520 L180,520 Z" fill="#FFFFFF" opacity="0.16"/>{stars}'
      f'<text x="400" y="150" {FONT} font-size="40" text-anchor="middle" fill="#FFFFFF" stroke="{INK}" '
      f'stroke-width="6" paint-order="stroke" stroke-linejoin="round">Play more games!</text>'
      f'<path d="M0,500 Q400,470 800,500 L800,600 L0,600 Z" fill="url(#ptFloor)"/>'
      f'<path d="M0,500 Q400,470 800,500" fill="none" stroke="#C97C4F" stroke-width="4"/>')
with open(os.path.join(OUT, "preloader.svg"), "w") as f:
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="{X0} {Y0} {W} {H}">\n'
            '  <!-- The preloader section\'s background, 800 x 600 from its top left, its scenery reaching\n'
            '       280 beyond it across and 440 up and down (portal_art.py). -->\n'
            '  <defs>\n' + gradient("ptNight", "#C3A8F4", "#EBDDFB") + gradient("ptFloor", "#F2B98A", "#D98E5F")
            + f'    <linearGradient id="ptNightOut" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="600">'
            '<stop offset="0" stop-color="#C3A8F4"/><stop offset="1" stop-color="#EBDDFB"/></linearGradient>\n'
            f'    <linearGradient id="ptFloorOut" gradientUnits="userSpaceOnUse" x1="0" y1="500" x2="0" y2="600">'
            '<stop offset="0" stop-color="#F2B98A"/><stop offset="1" stop-color="#D98E5F"/></linearGradient>\n'
            + f'  </defs>\n  <g id="bg">{bg}</g>\n</svg>\n')

# ---------------------------------------------------------------- the library block
# The logo and the more-games button wear the makeup screen's pills.
sym("LogoLink", clip([span("mkLogo", name="logo3")], cls="LogoLink"))
sym("MoreGamesLink", clip([span("mkMore", name="logo3")], cls="MoreGamesLink"))
sym("ptFacebookArt", art("ui.svg", "facebook", (520, 60)))
sym("ptFacebook", clip([span("ptFacebookArt")]))
sym("FacebookLink", clip([span("ptFacebook", name="logo3")], cls="FacebookLink"))
sym("ThumbnailLink1", clip([span("ThumbCupcake", name="logo3")], cls="ThumbnailLink1"))
sym("ThumbnailLink2", clip([span("ThumbFairy", name="logo3")], cls="ThumbnailLink2"))

sym("ptPreloaderLogoArt", art("ui.svg", "plogo", (120, 188)))
sym("PreloaderLogo", clip([span("ptPreloaderLogoArt")], cls="PreloaderLogo"))
sym("ptPreloaderBgArt", {"svg": "portal/preloader.svg#bg", "origin": [-X0, -Y0]})
sym("ptPreloaderBg", clip([span("ptPreloaderBgArt")]))
for n in range(1, 7):
    cx, cy = 120 + 220 * ((n - 1) % 3), 320 + 110 * ((n - 1) // 3)
    sym(f"ptCategory{n}Art", art("ui.svg", f"cat{n}", (cx, cy)))
    sym(f"ptCategory{n}", clip([span(f"ptCategory{n}Art")]))
sym("ptPlayArt", art("ui.svg", "play", (120, 560)))
sym("ptPlay", clip([span("ptPlayArt")]))
sym("ptTrackArt", art("ui.svg", "track", (300, 545)))
sym("ptFillArt", art("ui.svg", "fill", (306, 545)))

# The section's timeline: the buttons pop in from their frames, the bar fills until frame 290,
# where the play button takes its place; frame 310 waits for it.
SECTION_FRAMES, PLAY_FROM = 310, 290
BUTTON_FRAMES = [25, 40, 55, 63, 73, 83]
layers = [span("ptPreloaderBg", (1, SECTION_FRAMES), name="bg"),
          span("PreloaderLogo", (1, SECTION_FRAMES), name="logo", x=130, y=72)]
for n, frame in enumerate(BUTTON_FRAMES, start=1):
    x, y = 180 + 220 * ((n - 1) % 3), 250 + 110 * ((n - 1) // 3)
    layers.append(span(f"ptCategory{n}", (frame, SECTION_FRAMES), name=f"button{n}", x=x, y=y,
                       alpha=0, scaleX=0.5, scaleY=0.5,
                       keys={str(frame + 8): {"alpha": 1, "scaleX": 1.08, "scaleY": 1.08},
                             str(frame + 12): {"scaleX": 1, "scaleY": 1}}))
layers.append(span("ptTrackArt", (1, PLAY_FROM - 1), x=250, y=525))
layers.append(span("ptFillArt", (1, PLAY_FROM - 1), x=256, y=525, scaleX=0.03,
                   keys={str(PLAY_FROM - 1): {"scaleX": 1}}))
layers.append(span("ptPlay", (PLAY_FROM, SECTION_FRAMES), name="playButton", x=400, y=520,
                   alpha=0, scaleX=0.4, scaleY=0.4,
                   keys={str(PLAY_FROM + 12): {"alpha": 1, "scaleX": 1.1, "scaleY": 1.1},
                         str(SECTION_FRAMES): {"scaleX": 1, "scaleY": 1}}))
sym("PreloaderSection", clip(layers, SECTION_FRAMES, "PreloaderSection"))

with open(LIBRARY) as f:
    lines = with_block_before_root(f.read().split("\n"), MINE, symbols)
text = "\n".join(lines)
json.loads(text)
with open(LIBRARY, "w") as f:
    f.write(text)
print(f"{len(symbols)} symbols")
