"""Spans and clips of content/game/library.json as the art generators write them, and the
drawing constants they share (content/game/STYLE.md)."""
import json

# The plum ink of every outline and text, and a raised control's highlight and drop shadow.
INK = "#6B2E5A"
HIGHLIGHT = 'fill="#FFFFFF" opacity="0.42"'
SHADOW = f'fill="{INK}" opacity="0.22"'

# How far down the design the kit's banner reaches on a landscape phone (its 320 x 50 units at
# density 2 on a 1280 x 720 screen cover 533 x 83 units of the design), with a margin: the doll,
# the texts and the controls of the design's centre stay below it.
BANNER_BAND_BOTTOM = 94


def span(symbol, frames=None, **keys):
    """One instance of a symbol; frames as a (first, last) pair or one frame number."""
    s = {}
    if frames is not None:
        s["frames"] = list(frames) if isinstance(frames, tuple) else frames
    s["symbol"] = symbol
    s.update(keys)
    return s


def clip(layers, frames=1, cls=None):
    """A clip of layers back to front; a layer is one span or a list of spans."""
    c = {}
    if cls:
        c["class"] = cls
    c["frames"] = frames
    c["layers"] = [{"spans": l if isinstance(l, list) else [l]} for l in layers]
    return c


def with_block_before_root(lines, mine, symbols):
    """library.json's lines without those `mine` (a compiled pattern) matches, and the symbols one
    a line before "GameRoot", as the generators that own a block there write it."""
    lines = [line for line in lines if not mine.match(line)]
    start = next(i for i, line in enumerate(lines) if line.startswith('    "GameRoot":'))
    lines[start:start] = [f"    {json.dumps(k)}: {json.dumps(v, separators=(', ', ': '))},"
                          for k, v in symbols.items()]
    return lines
