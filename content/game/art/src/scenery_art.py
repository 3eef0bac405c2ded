#!/usr/bin/env python3
"""Draws the two rooms behind most screens: the theatre stage (art/stage.svg: the title, the level
select and the transition) and the ballet studio (art/studio.svg: the story, the makeup and the
dress-up screens). The 800 x 600 design lies at (0, 0); the scenery reaches 280 beyond it across
and 440 up and down, for screens from 19.5:9 to 9:16. Every piece that meets the design's edges
(floors, boards, curtains, the valance, the barre) is one shape running on across them, so that
no screen shows where the design ends. Run from anywhere:
    python3 content/game/art/src/scenery_art.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
INK = '#6B2E5A'
X0, Y0, W, H = -280, -440, 1360, 1480
X1, Y1 = X0 + W, Y0 + H
# Shapes that run across the whole scenery start beyond its edges, so that their outlines never
# show.
OVER = 20
LEFT, RIGHT, TOP, BOTTOM = X0 - OVER, X1 + OVER, Y0 - OVER, Y1 + OVER


def num(value):
    return f'{value:.1f}'.rstrip('0').rstrip('.')


def document(name, comment, defs, body):
    with open(os.path.join(ART, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
                f'viewBox="{X0} {Y0} {W} {H}">\n  <!-- {comment} -->\n'
                f'  <defs>\n{defs}  </defs>\n{body}</svg>\n')


def vertical(name, y1, y2, stops):
    """A gradient down the screen in the document's own units, the same wherever it is used."""
    return (f'    <linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" '
            f'x2="0" y2="{y2}">' + ''.join(f'<stop offset="{o}" stop-color="{c}"/>'
                                           for o, c in stops) + '</linearGradient>\n')


def line(d, colour, width, opacity=None):
    extra = f' opacity="{opacity}"' if opacity is not None else ''
    return f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}"{extra}/>\n'


def across(y):
    return f'M{LEFT},{y} L{RIGHT},{y}'


def mirrored(points):
    """The right-hand twin of a left-hand shape given as (command, [(x, y), ...]) pieces."""
    return [(c, [(800 - x, y) for x, y in p]) for c, p in points]


def path(points):
    return ' '.join(c + ' '.join(f'{num(x)},{num(y)}' for x, y in p) for c, p in points)


# ---------------------------------------------------------------- the theatre stage
# Velvet folds 80 wide, light on x = 0 and 800 and on every multiple of 80, dark halfway between:
# the design's edges fall on the middle of a fold.
FOLD = 80
FLOOR_TOP, LIP = 470, 700
# The floor's boards run towards one vanishing point, 200 apart where they cross y = 600.
VANISH_X, VANISH_Y = 400, 311


def board(x600):
    def at(y):
        return VANISH_X + (x600 - VANISH_X) * (y - VANISH_Y) / (600 - VANISH_Y)
    return f'M{num(at(FLOOR_TOP))},{FLOOR_TOP} L{num(at(LIP))},{LIP}'


def drape_left():
    """The left curtain, tied back at (126, 300) inside the design and hanging on to beyond the
    scenery's left edge; its hem dips a little under every fold."""
    points = [('M', [(LEFT, -30)]), (' L', [(120, -30)]),
              (' C', [(110, 120), (100, 300), (132, FLOOR_TOP)]),
              (' C', [(104, 496), (50, 502), (0, 488)])]
    x = 0
    while x > LEFT:
        points.append((' Q', [(x - FOLD / 2, 476), (x - FOLD, 490)]))
        x -= FOLD
    points.append((' Z', []))
    return points


def drape_folds(side):
    """Darker lines down the curtain's folds, gathered towards the tieback near the design;
    `side` places a left-hand x on its side of the stage."""
    lines = [((30, -30), (28, 160), (34, 330), (52, 488)),
             ((84, -30), (80, 160), (84, 330), (104, 482))]
    lines += [((x, -30), (x - 2, 160), (x + 2, 330), (x + 4, 486))
              for x in range(-FOLD // 2, LEFT, -FOLD)]
    return ' '.join(path([('M', [(side(x), y)]), (' C', [(side(x), y) for x, y in rest])])
                    for (x, y), *rest in lines)


def valance():
    """The pelmet across the top, scalloped every 100 with its lowest points on x = 0, 400 and
    800, and its gold fringe."""
    edge, fringe = '', ''
    x = 1150
    while x > LEFT - 100:
        edge += f' Q{x - 50},70 {x - 100},40'
        fringe += f' Q{x - 50},74 {x - 100},44'
        x -= 100
    return (f'  <path d="M{LEFT},-30 L1150,-30 L1150,40{edge} Z" fill="url(#valance)" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M1150,44{fringe}" fill="none" stroke="#F7C948" stroke-width="6" '
            'stroke-dasharray="3 5"/>\n')


def pelmet():
    """The swagged pelmet high above the stage, seen on tall screens."""
    edge, fringe = '', ''
    for x in range(X1, X0, -170):
        edge += f' Q{num(x - 85)},-286 {x - 170},-330'
        fringe += f' Q{num(x - 85)},-282 {x - 170},-326'
    return (f'  <path d="M{X0},{Y0} L{X1},{Y0} L{X1},-330{edge} Z" fill="#E0619A" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M{X1},-326{fringe}" fill="none" stroke="#F7C948" stroke-width="6" '
            'stroke-dasharray="3 5"/>\n')


def stalls():
    seats = ''
    for row in range(4):
        y = 810 + row * 84
        for x in range(X0 - 40 + (row % 2) * 42, X1, 84):
            seats += (f'<rect x="{x}" y="{y}" width="70" height="60" rx="24" fill="#C2306F" '
                      f'stroke="{INK}" stroke-width="3"/><path d="M{x + 14},{y + 14} '
                      f'Q{x + 35},{y + 6} {x + 56},{y + 14}" fill="none" stroke="#FFFFFF" '
                      'stroke-width="4" stroke-linecap="round" opacity="0.4"/>')
    return f'  <rect x="{LEFT}" y="{LIP + 30}" width="{RIGHT - LEFT}" height="{BOTTOM - LIP - 30}" ' \
        f'fill="url(#house)"/>\n  {seats}\n'


def footlights():
    lights = ''.join(f'<ellipse cx="{x}" cy="{LIP - 6}" rx="26" ry="12" fill="#FFF6C8" '
                     f'opacity="0.45"/><path d="M{x - 16},{LIP} A16,12 0 0 1 {x + 16},{LIP} Z" '
                     f'fill="#FFE27A" stroke="{INK}" stroke-width="3"/>'
                     for x in range(X0 + 40, X1, 100))
    return (f'  <rect x="{LEFT}" y="{LIP}" width="{RIGHT - LEFT}" height="30" fill="#F7C948" '
            f'stroke="{INK}" stroke-width="4"/>\n'
            + line(across(LIP + 15), '#D99A1E', 6).replace('/>', ' stroke-dasharray="8 10"/>')
            + f'  {lights}\n')


def sparkle(x, y, r):
    s = r * 0.3
    return (f'<path d="M{x},{y - r} L{num(x + s)},{num(y - s)} L{x + r},{y} L{num(x + s)},'
            f'{num(y + s)} L{x},{y + r} L{num(x - s)},{num(y + s)} L{x - r},{y} L{num(x - s)},'
            f'{num(y - s)} Z"/>')


stage_defs = (
    vertical('sky', 0, 600, [(0, '#FFD9E8'), (0.6, '#FBE3F0'), (1, '#E9D8FA')])
    + vertical('floor', FLOOR_TOP, 600, [(0, '#F2B98A'), (1, '#D98E5F')])
    + vertical('valance', -30, 55, [(0, '#E0619A'), (1, '#C2306F')])
    + vertical('house', LIP + 30, Y1, [(0, '#8E1F4F'), (1, '#5E1640')])
    + '    <linearGradient id="fold" x1="0" y1="0" x2="1" y2="0"><stop offset="0" '
    'stop-color="#C2306F"/><stop offset="0.5" stop-color="#E0619A"/><stop offset="1" '
    'stop-color="#C2306F"/></linearGradient>\n'
    f'    <pattern id="folds" x="{FOLD // 2}" width="{FOLD}" height="20" '
    f'patternUnits="userSpaceOnUse"><rect width="{FOLD}" height="20" fill="url(#fold)"/>'
    '</pattern>\n'
    '    <radialGradient id="spot" cx="0.5" cy="0.5" r="0.5"><stop offset="0" '
    'stop-color="#FFFFFF" stop-opacity="0.85"/><stop offset="1" stop-color="#FFFFFF" '
    'stop-opacity="0"/></radialGradient>\n')

drapes = ''.join(
    f'  <path d="{path(shape)}" fill="url(#folds)" stroke="{INK}" stroke-width="4" '
    'stroke-linejoin="round"/>\n'
    for shape in (drape_left(), mirrored(drape_left())))

stage = (
    f'  <rect x="{LEFT}" y="{TOP}" width="{RIGHT - LEFT}" height="{BOTTOM - TOP}" '
    'fill="url(#folds)"/>\n'
    + '  <rect x="-40" y="0" width="880" height="600" fill="url(#sky)"/>\n'
    + pelmet()
    + line(across(-38), '#F7C948', 10) + line(f'{across(-44)} {across(-32)}', INK, 3)
    + '  <g fill="#FFFFFF" opacity="0.7">'
    + ''.join(sparkle(x, y, r) for x, y, r in ((210, 163, 13), (600, 130, 10), (470, 219, 9),
                                               (300, 259, 9)))
    + '<circle cx="380" cy="170" r="3"/><circle cx="660" cy="240" r="3"/>'
    '<circle cx="150" cy="260" r="3"/></g>\n'
    + f'  <rect x="{LEFT}" y="{FLOOR_TOP}" width="{RIGHT - LEFT}" height="{LIP - FLOOR_TOP}" '
    'fill="url(#floor)"/>\n'
    + line(' '.join(board(x) for x in range(-500, 1301, 200)), '#C97C4F', 3, 0.6)
    + line(f'{across(620)} {across(660)}', '#C97C4F', 3, 0.45)
    + line(across(FLOOR_TOP), INK, 4)
    + '  <ellipse cx="400" cy="520" rx="280" ry="52" fill="url(#spot)"/>\n'
    + stalls() + footlights()
    + drapes + line(drape_folds(lambda x: x) + ' ' + drape_folds(lambda x: 800 - x), '#A8336B', 3)
    + '  <g fill="#FFD1E3" opacity="0.7">'
    + ''.join(sparkle(x, y, r) for x, y, r in ((-150, 150, 9), (950, 120, 8), (-60, 300, 6),
                                               (880, 330, 7)))
    + '</g>\n'
    + valance()
    + f'  <g fill="#F7C948" stroke="{INK}" stroke-width="2"><circle cx="126" cy="300" r="9"/>'
    '<circle cx="674" cy="300" r="9"/></g>\n')

document('stage.svg', 'The theatre stage behind the title, the level select and the transition: '
         'a warm backdrop between velvet curtains tied back, a scalloped valance with gold '
         'fringe, a wooden floor with a spotlight, footlights and the stalls. Written by '
         'src/scenery_art.py.', stage_defs, stage)

# ---------------------------------------------------------------- the ballet studio
STUDIO_FLOOR = 440
# Board joints: where each crosses the floor's top and the bottom of the scenery.
JOINTS = ((-160, -190), (120, 45), (360, 322.5), (600, 675), (980, 1010))

studio_defs = (
    vertical('wall', 0, 600, [(0, '#EBDDFB'), (1, '#F9E4EF')])
    + vertical('floor', STUDIO_FLOOR, 600, [(0, '#F2B98A'), (1, '#D98E5F')])
    + vertical('night', 70, 300, [(0, '#5B4AA8'), (1, '#9B7BD6')]))

bunting = ''.join(
    f'<path d="M{x},-262 L{x + 44},-262 L{x + 22},-222 Z" fill="{colour}" stroke="{INK}" '
    'stroke-width="2" stroke-linejoin="round"/>'
    for x, colour in zip(range(-260, X1, 60), ['#F48FB1', '#C3A8F4', '#F7C948', '#9FE0C9'] * 6))
dots = ((-200, -120, 6), (60, -160, 4), (340, -90, 6), (620, -170, 4), (900, -110, 6),
        (1010, 250, 4), (-120, 380, 5), (60, 60, 6), (180, 40, 4), (320, 70, 6), (460, 40, 4),
        (600, 70, 6), (740, 40, 4), (120, 200, 4), (680, 220, 4))

studio = (
    f'  <rect x="{LEFT}" y="{TOP}" width="{RIGHT - LEFT}" height="{STUDIO_FLOOR - TOP}" '
    'fill="url(#wall)"/>\n'
    f'  <rect x="{LEFT}" y="{TOP}" width="{RIGHT - LEFT}" height="{-330 - TOP}" fill="#F6EEFF"/>\n'
    f'  <rect x="{LEFT}" y="-330" width="{RIGHT - LEFT}" height="26" fill="#FFF6EC" '
    f'stroke="{INK}" stroke-width="4"/>\n'
    + line(across(-262), INK, 3) + f'  {bunting}\n'
    + '  <g opacity="0.35" fill="#FFFFFF">'
    + ''.join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in dots) + '</g>\n'
    f'  <g stroke="{INK}" stroke-width="4" stroke-linejoin="round">\n'
    '    <rect x="-225" y="70" width="180" height="230" rx="90" ry="90" fill="url(#night)"/>\n'
    '    <path d="M-135,74 L-135,300 M-225,190 L-45,190" stroke-width="5" fill="none"/>\n'
    '    <rect x="40" y="70" width="200" height="230" rx="100" ry="100" fill="url(#night)"/>\n'
    '    <path d="M140,74 L140,300 M40,190 L240,190" stroke-width="5" fill="none"/>\n'
    '    <path d="M200,110 a22,22 0 1 0 16,34 a18,18 0 1 1 -16,-34 z" fill="#FFF2B8" '
    'stroke-width="2"/>\n'
    '    <rect x="850" y="60" width="190" height="300" rx="22" fill="#DDEBFA"/>\n'
    '    <path d="M880,120 L940,80 M880,170 L990,96" fill="none" stroke="#FFFFFF" '
    'stroke-width="8" stroke-linecap="round" opacity="0.8"/>\n'
    '  </g>\n'
    '  <g fill="#FFF6C8"><circle cx="80" cy="130" r="3"/><circle cx="100" cy="240" r="2.5"/>'
    '<circle cx="190" cy="250" r="3"/><circle cx="70" cy="270" r="2"/></g>\n'
    f'  <rect x="{LEFT}" y="{STUDIO_FLOOR}" width="{RIGHT - LEFT}" '
    f'height="{BOTTOM - STUDIO_FLOOR}" fill="url(#floor)"/>\n'
    + line(' '.join(across(y) for y in (520, 570, 640, 720, 810, 910, 1010)), '#C97C4F', 2, 0.5)
    + line(' '.join(f'M{num(top)},{STUDIO_FLOOR} L{num(bottom)},{Y1}' for top, bottom in JOINTS),
           '#C97C4F', 2, 0.5)
    + line(across(STUDIO_FLOOR), INK, 4)
    + f'  <ellipse cx="400" cy="820" rx="330" ry="110" fill="#FFD1E3" stroke="{INK}" '
    'stroke-width="5"/>\n'
    '  <ellipse cx="400" cy="820" rx="290" ry="84" fill="none" stroke="#F48FB1" '
    'stroke-width="6" stroke-dasharray="14 10"/>\n'
    + line(across(330), '#B8693C', 12) + line(across(330), '#E6A07A', 5)
    + line(' '.join(f'M{x},332 L{x},{STUDIO_FLOOR}' for x in (-180, 60, 420, 760, 960)),
           '#9A5632', 8).replace('/>', ' stroke-linecap="round"/>')
    + f'  <g fill="#F48FB1" stroke="{INK}" stroke-width="2">'
    '<path d="M270,40 q18,-16 36,0 q-18,26 -36,0 z"/><path d="M560,40 q18,-16 36,0 q-18,26 '
    '-36,0 z"/></g>\n'
    + line('M270,40 Q420,80 596,40', '#F7C948', 4))

document('studio.svg', 'The ballet studio of the story: a lilac wall under bunting, windows with '
         'the night sky and a moon, a mirror, the barre, a warm wooden floor and a rug. Written by '
         'src/scenery_art.py.', studio_defs, studio)
