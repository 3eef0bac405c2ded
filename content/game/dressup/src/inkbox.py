"""The ink box of a few elements of an SVG document: the document is rendered with only those
elements (rsvg-convert, librsvg's command-line tool) and the box of its painted pixels is read
back. librsvg's own element extents are not used, as they count the origin of some groups."""
import os
import re
import struct
import subprocess
import tempfile
import zlib


def _pixels(path):
    data, width, height = b'', 0, 0
    with open(path, 'rb') as f:
        png = f.read()
    pos = 8
    while pos < len(png):
        length, kind = struct.unpack('>I4s', png[pos:pos + 8])
        chunk = png[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', chunk[:10])
            assert depth == 8 and colour == 6, 'rsvg-convert writes 8-bit RGBA'
        elif kind == b'IDAT':
            data += chunk
    raw, stride, rows, prev, i = zlib.decompress(data), width * 4, [], bytearray(width * 4), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def ink_box(document, ids, scale=0.5):
    """(left, top, right, bottom) in the document's units of the elements' painted pixels."""
    with open(document) as f:
        text = f.read()
    head = text[:text.index('</defs>') + len('</defs>')]
    body = ''
    for element in ids:
        match = re.search(r'<g id="%s"[^\n]*\n' % re.escape(element), text)
        if match:
            body += match.group(0)
    size = re.search(r'width="(\d+)" height="(\d+)"', head)
    width, height = int(size.group(1)), int(size.group(2))
    with tempfile.TemporaryDirectory() as tmp:
        svg, png = os.path.join(tmp, 'part.svg'), os.path.join(tmp, 'part.png')
        with open(svg, 'w') as f:
            f.write(head + body + '</svg>\n')
        subprocess.run(['rsvg-convert', '-w', str(int(width * scale)), '-h', str(int(height * scale)),
                        svg, '-o', png], check=True)
        w, h, rows = _pixels(png)
    xs, ys = [], []
    for y, row in enumerate(rows):
        alphas = row[3::4]
        painted = [x for x, alpha in enumerate(alphas) if alpha > 8]
        if painted:
            ys.append(y)
            xs += [painted[0], painted[-1]]
    if not xs:
        return None
    return (min(xs) / scale, min(ys) / scale, (max(xs) + 1) / scale, (max(ys) + 1) / scale)
