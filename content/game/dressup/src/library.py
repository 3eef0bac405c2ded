#!/usr/bin/env python3
"""Writes the dress-up and finale block of content/game/library.json (the symbols named du*,
Du*, fn*, Fn* and gobj, one a line) and the root's spans of frames 6 and 8: the two screens'
clips."""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src'))
from inkbox import ink_box  # noqa: E402
from timeline import BANNER_BAND_BOTTOM, INK, with_block_before_root  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = os.path.join(HERE, '..', '..', 'library.json')
MINE = re.compile(r'^    "(du|Du|fn|Fn|gobj)[A-Za-z0-9]*":')
DOLL = 'dressup/doll.svg'
ORIGIN = [200, 150]

with open(os.path.join(HERE, '..', 'doll.svg')) as f:
    drawn = {m for m in re.findall(r'<g id="([a-z0-9]+)"', f.read())}
empty = set()
with open(os.path.join(HERE, '..', 'doll.svg')) as f:
    for m in re.finditer(r'<g id="([a-z0-9]+)"[^>]*><g transform="translate\(50,20\)"><g/></g></g>', f.read()):
        empty.add(m.group(1))

sym = {}
with open(LIBRARY) as f:
    # The face with the makeup's look clips once the makeup screen's art is there.
    FACE = 'mkMadeUpFace' if '"mkMadeUpFace"' in f.read() else 'DollFace'


def art(name, element, origin=ORIGIN, file=DOLL):
    sym[name] = {'svg': f'{file}#{element}', 'origin': origin}


def span(symbol, **kw):
    return dict(symbol=symbol, **kw)


def layer(*spans):
    return {'spans': list(spans)}


art('duBody', 'body')
art('duShoe', 'shoe')
art('duShoe1', 'shoe1')
LAYERS = {'hair': 9, 'bhair': 9, 'dress': 9, 'bdress': 9, 'tdress': 9, 'hacc': 9, 'acc': 10,
          'acc1': 10, 'acc2': 10}
ACC_FRAMES = {'acc': (2, 3, 9), 'acc1': (4, 5), 'acc2': (6, 7, 8)}
WORN = ['body', 'shoe', 'shoe1']
for kind, frames in LAYERS.items():
    spans = []
    for n in range(1, frames + 1):
        element = ('acc' + str(n)) if kind.startswith('acc') else kind + str(n)
        if kind.startswith('acc') and n not in ACC_FRAMES[kind]:
            continue
        if element in empty or element not in drawn:
            continue
        name = 'du' + element[0].upper() + element[1:]
        WORN.append(element)
        art(name, element)
        spans.append(span(name, frames=[n, n]))
    sym['Du' + kind[0].upper() + kind[1:]] = {'class': 'StillClip', 'frames': frames,
                                             'layers': [layer(*spans)]}

# The doll, back to front; the face (with the makeup's look clips) sits at the origin.
sym['DuDoll'] = {'frames': 1, 'layers': [
    layer(span('DuBhair', name='bhair')), layer(span('DuBdress', name='bdress')),
    layer(span('duBody')), layer(span('duShoe', name='shoe')), layer(span('duShoe1', name='shoe1')),
    layer(span('DuDress', name='dress')), layer(span('DuTdress', name='tdress')),
    layer(span('DuAcc2', name='acc2')), layer(span(FACE, name='doll')),
    layer(span('DuHair', name='hair')), layer(span('DuHacc', name='hacc')),
    layer(span('DuAcc1', name='acc1')), layer(span('DuAcc', name='acc'))]}

# The sparkle: a twinkle that swells, turns and fades while four dots fly out; its last frame
# is empty and it stays there.
art('duTwinkle', 'twinkle', [870, 30], 'dressup/ui.svg')
art('duDot', 'dot', [930, 10], 'dressup/ui.svg')
dots = [layer(span('duDot', frames=[3, 27], scaleX=0.6, scaleY=0.6,
                   keys={'27': {'x': dx, 'y': dy, 'alpha': 0, 'scaleX': 1.4, 'scaleY': 1.4}}))
        for dx, dy in ((-46, -36), (44, -32), (-38, 40), (42, 38), (0, -52), (0, 50))]
sym['gobj'] = {'frames': 30, 'layers': dots + [
    layer(span('duTwinkle', frames=[1, 29], scaleX=0.2, scaleY=0.2,
               keys={'10': {'scaleX': 1.3, 'scaleY': 1.3, 'rotation': 45},
                     '29': {'scaleX': 0.4, 'scaleY': 0.4, 'rotation': 150, 'alpha': 0}})),
    layer(span('duTwinkle', frames=[6, 24], x=24, y=-20, scaleX=0.1, scaleY=0.1,
               keys={'14': {'scaleX': 0.7, 'scaleY': 0.7, 'rotation': -40},
                     '24': {'scaleX': 0.2, 'scaleY': 0.2, 'rotation': -90, 'alpha': 0}}))]}

# The panel: four sections of eight tiles, each tile showing its item fitted inside it. A
# section's first row holds its label and three tiles, its second row five tiles.
art('duPanelArt', 'panel', [0, 0], 'dressup/ui.svg')
art('duResetArt', 'reset', [770, 50], 'dressup/ui.svg')
art('duMiniFace', 'miniface')
TILE_W, TILE_H, TILE_MARGIN = 64, 58, 6
SECTION_STEP, GAP = 132, 6
CELLS = [(0, c) for c in (2, 3, 4)] + [(1, c) for c in range(5)]
LABELS = ('Hair', 'Dresses', 'Crowns & bows', 'Sparkly things')
panel_layers = [layer(span('duPanelArt'))]
for i, (kind, label) in enumerate(zip(('hair', 'dress', 'hacc', 'acc'), LABELS)):
    art(f'duTile{i + 1}', f'tile{i + 1}', [400 + i * 80 + TILE_W / 2, TILE_H / 2], 'dressup/ui.svg')
    sym[f'duLabel{i + 1}'] = {'text': label, 'font': 'DejaVu Sans', 'size': 17, 'color': INK,
                              'bold': True, 'width': 126, 'multiline': True, 'wordWrap': True}
    top = 6 + i * SECTION_STEP
    lines = 1 if ' ' not in label else 2
    panel_layers.append(layer(span(f'duLabel{i + 1}', x=18, y=top + 5 + (TILE_H - lines * 21) / 2)))
    for n, (row, col) in zip(range(2, 10), CELLS):
        item = f'{kind}{n}'
        parts = {'hair': [f'bhair{n}', 'miniface', f'hair{n}'],
                 'dress': [f'bdress{n}', f'dress{n}', f'tdress{n}'],
                 'hacc': [f'hacc{n}'], 'acc': [f'acc{n}']}[kind]
        parts = [p for p in parts if p in drawn and p not in empty]
        left, up, right, down = ink_box(os.path.join(HERE, '..', 'doll.svg'), parts)
        s = min((TILE_W - 2 * TILE_MARGIN) / (right - left), (TILE_H - 2 * TILE_MARGIN) / (down - up))
        dx = round(-((left + right) / 2 - ORIGIN[0]) * s, 2)
        dy = round(-((up + down) / 2 - ORIGIN[1]) * s, 2)
        spans = [layer(span(f'duTile{i + 1}'))]
        for part in parts:
            name = 'du' + part[0].upper() + part[1:] if part != 'miniface' else 'duMiniFace'
            spans.append(layer(span(name, x=dx, y=dy, scaleX=round(s, 4), scaleY=round(s, 4))))
        # The mark of an item she wears, in the tile's top right corner.
        spans.append(layer(span('tickArt', name='worn', x=TILE_W / 2 - 9, y=-TILE_H / 2 + 9,
                                scaleX=0.75, scaleY=0.75, visible=False)))
        sym['DuItem' + item[0].upper() + item[1:]] = {'frames': 1, 'layers': spans}
        panel_layers.append(layer(span('DuItem' + item[0].upper() + item[1:], name=item,
                                       x=11 + col * (TILE_W + GAP) + TILE_W / 2,
                                       y=top + 5 + row * (TILE_H + 4) + TILE_H / 2)))
sym['DuPanel'] = {'frames': 1, 'layers': panel_layers}
sym['DuReset'] = {'frames': 1, 'layers': [layer(span('duResetArt'))]}

# The highest ink of anything she can wear (the wand, the tallest crown) in the doll's units.
DOLL_TOP = ink_box(os.path.join(HERE, '..', 'doll.svg'), WORN)[1] - ORIGIN[1]


def doll_at(x, scale):
    """The doll's placement at x and scale, her highest item just below the banner's band, on a
    whole unit (drawn there, her kept pictures need no resampling: the finale's picture takes
    a third less time than at a fraction)."""
    return dict(x=x, y=math.ceil(BANNER_BAND_BOTTOM - DOLL_TOP * scale), scaleX=scale, scaleY=scale)


# Where the sparkle places (Wardrobe's, in the screen's units of the doll at 0.86) lie in the
# doll's own units: the sparkle holder follows wherever the doll stands.
SPARKLE_X, SPARKLE_Y, SPARKLE_SCALE = -398.84, -192.56, 1.5116

# The dress-up screen's clips; the sparkle holder maps the sparkle places onto the doll.
DRESSUP_DOLL = doll_at(150, 0.8)
DRESSUP = [
    layer(span('studioBg')),
    layer(span('DuDoll', name='doll', **DRESSUP_DOLL)),
    layer(span('DuPanel', name='panel', x=356, y=92, scaleX=0.94, scaleY=0.94)),
    layer(span('DuReset', name='rsrbtn', x=62, y=548)),
    layer(span('DoneButton', name='dnbtn', x=232, y=548, scaleX=0.8, scaleY=0.8)),
    # The sparkle places, mapped down the doll's left side: the hair, the crown, the neck and
    # the hands beside the face, never on it.
    layer(span('DuCont', name='cont', x=round(DRESSUP_DOLL['x'] + SPARKLE_X * DRESSUP_DOLL['scaleX'], 2),
               y=round(DRESSUP_DOLL['y'] + SPARKLE_Y * DRESSUP_DOLL['scaleY'], 2),
               scaleX=round(SPARKLE_SCALE * DRESSUP_DOLL['scaleX'], 4),
               scaleY=round(SPARKLE_SCALE * DRESSUP_DOLL['scaleY'], 4), rotation=-1))]
sym['DuCont'] = {'frames': 1}

# The finale on its stage.
sym['fnStage'] = {'svg': 'finale/stage.svg', 'origin': [280, 440]}
art('fnBubbleArt', 'bubble', [0, 0], 'finale/ui.svg')
art('fnSaveArt', 'save', [380, 60], 'finale/ui.svg')
sym['fnBubbleText'] = {'text': "Ta-da! I'm ready for the show. Thank you, friend!",
                       'font': 'DejaVu Sans', 'size': 24, 'color': INK, 'bold': True,
                       'width': 256, 'multiline': True, 'wordWrap': True}
sym['FnBubble'] = {'frames': 1, 'layers': [layer(span('fnBubbleArt')),
                                           layer(span('fnBubbleText', x=24, y=26)),
                                           layer(span('SpeakerButton', name='spkbtn', x=286,
                                                      y=148))]}
sym['FnSave'] = {'frames': 1, 'layers': [layer(span('fnSaveArt'))]}
# The celebration as the curtain rises: petals and stars fall over the stage and fade, all gone
# by frame 71 of 72 (1.2 s at 60 frames a second, before the finale's controls wake). Every
# piece has its own place, fall, turn and sway, fixed here so that every visit looks the same.
CELEBRATION_FRAMES = 72
for k in range(6):
    sym[f'fnConfetti{k}'] = {'svg': f'finale/confetti{k}.svg', 'origin': [15, 15]}
pieces = []
for i in range(22):
    x = 110 + (i * 263) % 580
    start = -40 - (i * 37) % 90
    fall = 300 + (i * 53) % 140
    sway = (i * 17) % 40 - 20
    scale = 0.9 + (i % 4) * 0.2
    # Each piece turns at its own pace and flutters by narrowing and widening as it falls.
    flutter = 0.35 + (i % 3) * 0.15
    turn = (i * 41) % 360
    spin = 120 + (i * 29) % 200
    keys = {'46': {'x': x + sway / 2, 'y': start + fall * 0.45, 'scaleX': scale,
                   'rotation': turn + spin * 0.45}}
    keys[str(24 + i % 12)] = {'scaleX': scale * flutter}
    keys[str(58 + i % 6)] = {'scaleX': scale * flutter}
    keys[str(CELEBRATION_FRAMES - 1)] = {'x': x + sway, 'y': start + fall, 'scaleX': scale,
                                         'rotation': turn + spin, 'alpha': 0}
    pieces.append(layer(span(f'fnConfetti{i % 6}', frames=[1, CELEBRATION_FRAMES - 1], x=x, y=start,
                             rotation=turn, scaleX=scale, scaleY=scale,
                             keys=dict(sorted(keys.items(), key=lambda kv: int(kv[0]))))))
sym['FnCelebration'] = {'frames': CELEBRATION_FRAMES, 'layers': pieces}
sym['fnChime'] = {'sound': 'audio/chime.wav'}
FINALE = [
    layer(span('fnStage')),
    layer(span('DuDoll', name='doll', **doll_at(450, 0.8))),
    layer(span('FnCelebration', name='celebration')),
    layer(span('FnBubble', name='sbubble', x=24, y=86)),
    layer(span('FnSave', name='saveBtn', x=570, y=536)),
    layer(span('ReplayButton', name='replay', x=684, y=536)),
    layer(span('GalleryButton', name='galleryBtn', x=456, y=548)),
    layer(span('MoreGamesLink', name='more_btn', x=100, y=548)),
    layer(span('FacebookLink', name='facbtn', x=238, y=548))]

with open(LIBRARY) as f:
    lines = with_block_before_root(f.read().split('\n'), MINE, sym)
text = '\n'.join(lines)


def spans(frame, layers):
    rows = []
    for entry in layers:
        placed = dict(frames=[frame, frame], **entry['spans'][0])
        rows.append('\n      ' + json.dumps({'spans': [placed]}, separators=(', ', ': ')) + ',')
    return ''.join(rows)


for frame, layers in ((6, DRESSUP), (8, FINALE)):
    text = re.sub(r'(\n      \{"spans": \[\{"frames": \[%d, %d\][^\n]*)+' % (frame, frame),
                  lambda m: spans(frame, layers), text)
with open(LIBRARY, 'w') as f:
    f.write(text)
json.loads(text)
