#!/usr/bin/env python3
"""Writes the dress-up and finale art. Every doll part is drawn in the doll's own frame (the
Ballerina's: face centre at 150,130), shifted by (50, 20) inside a 400 x 580 document so that
wands and balloons may reach past the arms; the symbols' origin is therefore [200, 150]."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
INK = '#6B2E5A'
ST = f'stroke="{INK}" stroke-linejoin="round" stroke-linecap="round"'


def doc(name, groups, defs=''):
    body = ''.join(f'<g id="{gid}" {ST}><g transform="translate(50,20)">{g}</g></g>\n'
                   for gid, g in groups)
    with open(os.path.join(HERE, '..', name), 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="580" '
                f'viewBox="0 0 400 580">\n<defs>{defs}</defs>\n{body}</svg>\n')


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
            f'stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


# Hair: (front fringe, back part) per style; colours (light, dark).
HAIR = {
    1: ('#B8693C', '#8A4B2A'), 2: ('#FFE08A', '#E8B84A'), 3: ('#5A3A2E', '#3A2520'),
    4: ('#F08A4B', '#C4602A'), 5: ('#D9B8F5', '#A47BD6'), 6: ('#7A4A32', '#54311F'),
    7: ('#FFF0A8', '#F2C94C'), 8: ('#4A2E26', '#2E1A14'), 9: ('#FFB3D1', '#F07AAE'),
}
FRINGE = 'M72,108 C70,60 110,44 150,44 C194,44 232,64 228,112 C212,86 188,78 168,80 C176,88 178,96 176,104 C160,86 130,76 98,86 C86,92 78,100 72,108 Z'
CAP = 'M150,40 C228,40 250,100 246,150 C242,196 214,214 196,214 L104,214 C86,214 58,196 54,150 C50,100 72,40 150,40 Z'


def hair(n):
    g = f'url(#h{n})'
    shine = f'<path d="M112,62 Q136,52 160,56" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.45"/>'
    front = f'<path d="{FRINGE}" fill="{g}" stroke-width="4"/>' + shine
    back = f'<path d="{CAP}" fill="{g}" stroke-width="4"/>'
    if n == 1:  # the ballet bun
        back = f'<circle cx="150" cy="34" r="34" fill="{g}" stroke-width="4"/>' + back
        front += '<path d="M110,10 L150,24 L190,10 L186,34 L150,28 L114,34 Z" fill="#F48FB1" stroke-width="3"/><circle cx="150" cy="26" r="8" fill="#FFD1E3" stroke-width="3"/>'
    elif n == 2:  # long golden waves
        back = f'<path d="M150,40 C236,40 258,110 254,170 C252,220 270,260 256,300 C244,330 214,330 204,310 L96,310 C86,330 56,330 44,300 C30,260 48,220 46,170 C42,110 64,40 150,40 Z" fill="{g}" stroke-width="4"/><path d="M66,220 Q56,260 70,296 M234,220 Q244,260 230,296" fill="none" stroke-width="3" opacity="0.6"/>'
        front = f'<path d="M70,118 C62,58 106,40 150,40 C196,40 238,58 230,118 C218,92 200,70 150,74 C110,70 84,92 70,118 Z" fill="{g}" stroke-width="4"/>' + shine
    elif n == 3:  # bunches with bobbles
        back += f'<path d="M58,110 C18,110 6,170 20,230 C30,260 50,250 52,220 C54,180 60,150 70,130 Z M242,110 C282,110 294,170 280,230 C270,260 250,250 248,220 C246,180 240,150 230,130 Z" fill="{g}" stroke-width="4"/>'
        front += '<circle cx="62" cy="108" r="11" fill="#F48FB1" stroke-width="3"/><circle cx="238" cy="108" r="11" fill="#F48FB1" stroke-width="3"/>'
    elif n == 4:  # a braid over the shoulder
        braid = ''.join(f'<ellipse cx="{236 + i * 3}" cy="{206 + i * 26}" rx="17" ry="15" fill="{g}" stroke-width="3"/>' for i in range(5))
        back += braid + '<path fill="none" d="M238,334 l10,22 M244,334 l-4,24" stroke="#F2A922" stroke-width="5"/><circle cx="242" cy="332" r="7" fill="#9ED3F2" stroke-width="3"/>'
        front = f'<path d="M72,112 C66,56 112,42 156,44 C200,46 234,70 228,112 C200,80 160,70 120,80 C100,86 84,96 72,112 Z" fill="{g}" stroke-width="4"/>' + shine
    elif n == 5:  # long lilac fairy hair
        back = f'<path d="M150,38 C240,38 262,120 262,200 C262,280 280,340 250,380 C230,400 214,380 210,350 L90,350 C86,380 70,400 50,380 C20,340 38,280 38,200 C38,120 60,38 150,38 Z" fill="{g}" stroke-width="4"/><path d="M70,240 Q60,300 74,350 M230,240 Q240,300 226,350" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.5"/>'
        front += '<path d="M214,66 l4,-9 4,9 9,4 -9,4 -4,9 -4,-9 -9,-4 z" fill="#FFF6C8" stroke-width="2"/>'
    elif n == 6:  # a short bob
        back = f'<path d="M150,40 C236,40 256,110 250,176 C248,200 232,210 214,200 L86,200 C68,210 52,200 50,176 C44,110 64,40 150,40 Z" fill="{g}" stroke-width="4"/>'
        front = f'<path d="M70,116 C64,56 110,42 150,42 C190,42 236,56 230,116 L222,116 C206,100 190,94 150,94 C110,94 94,100 78,116 Z" fill="{g}" stroke-width="4"/>' + shine
    elif n == 7:  # a high ponytail
        back = f'<path d="M150,40 C228,40 244,100 240,140 L60,140 C56,100 72,40 150,40 Z" fill="{g}" stroke-width="4"/><path d="M176,30 C240,0 290,60 268,150 C258,196 238,230 224,250 C236,200 244,150 226,100 C214,70 196,54 176,52 Z" fill="{g}" stroke-width="4"/>'
        front += '<path d="M168,34 C176,24 192,24 198,36 C190,46 176,46 168,34 Z" fill="#F48FB1" stroke-width="3"/>'
    elif n == 8:  # curly puffs
        back = f'<path d="{CAP}" fill="{g}" stroke-width="4"/>' + ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{g}" stroke-width="4"/>' for x, y, r in ((62, 60, 36), (238, 60, 36), (150, 40, 30)))
        front = f'<path d="M72,110 C60,60 100,44 150,44 C200,44 240,60 228,110 C214,92 200,86 186,92 C176,80 164,76 150,84 C136,76 124,80 114,92 C100,86 86,92 72,110 Z" fill="{g}" stroke-width="4"/>'
    elif n == 9:  # pink curls
        curls = ''.join(f'<circle cx="{x}" cy="{y}" r="18" fill="{g}" stroke-width="3"/>' for x, y in ((48, 200), (40, 240), (52, 278), (252, 200), (260, 240), (248, 278)))
        back = f'<path d="M150,38 C236,38 258,110 256,180 L44,180 C42,110 64,38 150,38 Z" fill="{g}" stroke-width="4"/>' + curls
        front += '<path d="M86,58 q8,-14 16,0 q-8,10 -16,0 z" fill="#FFFFFF" stroke-width="2"/>'
    return front, back


def dress(n):
    """(front dress, back part, top part) of dress n."""
    bod = lambda fill: f'<path d="M112,236 C112,224 188,224 188,236 L184,326 L116,326 Z" fill="{fill}" stroke-width="4"/>'
    tutu = lambda fill, edge: (f'<path d="M36,348 C60,310 100,316 150,318 C200,316 240,310 264,348 C270,362 250,374 232,366 C216,380 196,370 186,376 C170,386 130,386 114,376 C104,370 84,380 68,366 C50,374 30,362 36,348 Z" fill="{fill}" stroke-width="4"/>'
                               f'<path d="M70,346 Q84,336 100,344 M122,340 Q150,330 178,340 M200,344 Q216,336 230,346" fill="none" stroke="{edge}" stroke-width="2.5" opacity="0.8"/>')
    belt = lambda c: f'<rect x="114" y="318.5" width="72" height="7" rx="3.5" fill="{c}" stroke="none"/>'
    star = lambda x, y, c='#F7C948', s=1: f'<path transform="translate({x},{y}) scale({s})" d="M0,-9 l3,6 7,1 -5,5 1,7 -6,-3 -6,3 1,-7 -5,-5 7,-1 z" fill="{c}" stroke-width="1.5"/>'
    back, top = '', ''
    if n == 1:
        front = bod('url(#leo)') + tutu('url(#tutu)', '#E0619A') + belt('#F7C948') + star(150, 262)
    elif n == 2:  # the white swan
        front = bod('#FFFFFF') + tutu('url(#swan)', '#9ED3F2') + belt('#9ED3F2') + '<path d="M126,246 Q150,270 174,246" fill="none" stroke="#9ED3F2" stroke-width="4"/>'
        back = '<path d="M30,344 C20,330 24,310 40,312 M270,344 C280,330 276,310 260,312" fill="none" stroke-width="3"/>' + ''.join(f'<ellipse cx="{x}" cy="352" rx="14" ry="6" fill="#FFFFFF" stroke-width="2.5" transform="rotate({r},{x},352)"/>' for x, r in ((44, -20), (256, 20)))
        top = ''.join(f'<path d="M{x},232 q8,-14 16,0 q-8,8 -16,0 z" fill="#FFFFFF" stroke-width="2"/>' for x in (110, 174))
    elif n == 3:  # sugar plum bell skirt
        front = bod('#B583E0') + '<path d="M116,322 C80,360 60,410 56,440 C100,456 200,456 244,440 C240,410 220,360 184,322 Z" fill="url(#plum)" stroke-width="4"/>' + ''.join(star(x, y, '#FFFFFF', 0.8) for x, y in ((100, 380), (150, 410), (200, 380), (128, 352), (176, 352))) + belt('#F48FB1')
        top = '<path d="M112,240 C96,232 92,254 104,262 C112,256 114,248 112,240 Z M188,240 C204,232 208,254 196,262 C188,256 186,248 188,240 Z" fill="#D7B8F5" stroke-width="3"/>'
    elif n == 4:  # the leaf fairy, with wings
        back = '<path d="M140,250 C90,170 10,170 20,240 C26,280 90,290 140,270 Z M160,250 C210,170 290,170 280,240 C274,280 210,290 160,270 Z M140,276 C90,290 50,340 80,360 C110,372 136,320 146,286 Z M160,276 C210,290 250,340 220,360 C190,372 164,320 154,286 Z" fill="#BDF0E6" fill-opacity="0.75" stroke-width="3"/>'
        front = bod('#7FD6B0') + ''.join(f'<path d="M150,322 C{150 + dx * 0.4},{350} {150 + dx},{380} {150 + dx * 1.1},{408} C{150 + dx * 0.7},{400} {150 + dx * 0.3},{370} 150,322 Z" fill="#9BE3C4" stroke-width="3"/>' for dx in (-90, -60, -30, 0.1, 30, 60, 90)) + belt('#F7C948')
        top = '<path d="M150,226 l8,10 -8,10 -8,-10 z" fill="#F48FB1" stroke-width="2.5"/>'
    elif n == 5:  # the golden princess gown
        front = bod('url(#gold)') + '<path d="M116,322 C70,380 50,440 46,470 C110,486 190,486 254,470 C250,440 230,380 184,322 Z" fill="url(#gold)" stroke-width="4"/><path d="M150,330 L150,476 M110,360 Q90,420 84,470 M190,360 Q210,420 216,470" fill="none" stroke="#D9A12E" stroke-width="3"/>' + belt('#E0619A')
        top = '<ellipse cx="108" cy="246" rx="16" ry="14" fill="#FFE8A3" stroke-width="3"/><ellipse cx="192" cy="246" rx="16" ry="14" fill="#FFE8A3" stroke-width="3"/>'
    elif n == 6:  # rainbow tutu
        bands = ['#FF9AA2', '#FFD39A', '#FFF3A3', '#B5EAD7', '#A0D8F1', '#CBB2F0']
        front = bod('#FFFFFF') + ''.join(f'<path d="M{40 + i * 4},{348 - i * 4} C{64 + i * 4},{316} 100,{318 + i} 150,{320 + i} C200,{318 + i} {236 - i * 4},316 {260 - i * 4},{348 - i * 4} C{240 - i * 6},{372 - i * 6} {60 + i * 6},{372 - i * 6} {40 + i * 4},{348 - i * 4} Z" fill="{c}" stroke-width="{3 if i == 0 else 1.5}"/>' for i, c in enumerate(bands)) + belt('#FF9AA2') + '<path d="M120,246 Q150,236 180,246" fill="none" stroke="#A0D8F1" stroke-width="5"/>'
    elif n == 7:  # the snow queen, with a cape and her own shoes
        back = '<path d="M118,232 C70,300 40,400 36,480 C110,496 190,496 264,480 C260,400 230,300 182,232 Z" fill="url(#cape)" fill-opacity="0.85" stroke-width="4"/>'
        front = bod('url(#ice)') + '<path d="M116,322 C86,352 70,380 62,404 C120,418 180,418 238,404 C230,380 214,352 184,322 Z" fill="url(#ice)" stroke-width="4"/>' + ''.join(f'<path fill="none" transform="translate({x},{y})" d="M0,-8 L0,8 M-7,-4 L7,4 M-7,4 L7,-4" stroke="#FFFFFF" stroke-width="2"/>' for x, y in ((150, 270), (100, 380), (200, 380), (150, 396), (126, 350), (176, 350))) + belt('#C9E9FF')
        top = '<path d="M116,232 L124,214 L134,228 L142,208 L150,226 L158,208 L166,228 L176,214 L184,232 Z" fill="#E4F4FF" stroke-width="3"/>'
    elif n == 8:  # the rose tutu: peach petals hanging from the waist, roses on the band
        petal = lambda cx, cy, fill: (f'<path d="M{cx},{cy - 24} C{cx + 22},{cy - 18} {cx + 20},{cy + 12} {cx},{cy + 28} '
                                      f'C{cx - 20},{cy + 12} {cx - 22},{cy - 18} {cx},{cy - 24} Z" fill="{fill}" stroke-width="3"/>'
                                      f'<path d="M{cx},{cy - 14} Q{cx + 4},{cy + 2} {cx},{cy + 18}" fill="none" stroke="#E88A66" stroke-width="2" opacity="0.7"/>')
        back = ''.join(petal(150 + dx, 350 + abs(dx) * 0.12, '#FFB592') for dx in (-100, -60, -20, 20, 60, 100))
        front = (bod('#FFC7A8') + ''.join(petal(150 + dx, 346 + abs(dx) * 0.1, '#FFD2B8') for dx in (-80, -40, 0, 40, 80))
                 + belt('#F0607E')
                 + ''.join(f'<circle cx="{x}" cy="322" r="9" fill="#F0607E" stroke-width="2.5"/>'
                           f'<path d="M{x - 4},322 a4,4 0 1 1 8,0 a2.5,2.5 0 1 1 -5,0" fill="none" stroke-width="1.5"/>'
                           f'<path d="M{x + 8},326 q8,-2 10,6 q-8,2 -10,-6 z" fill="#6FBF73" stroke-width="1.5"/>' for x in (118, 150, 182)))
    elif n == 9:  # midnight stars
        front = bod('#3D3A8C') + '<path d="M116,322 C92,370 80,420 74,462 C120,474 180,474 226,462 C220,420 208,370 184,322 Z" fill="url(#night)" stroke-width="4"/>' + ''.join(star(x, y, '#FFE27A', 0.7) for x, y in ((110, 370), (160, 350), (190, 410), (130, 430), (150, 290), (96, 440), (208, 450)))
        top = '<path d="M112,316 C140,300 170,340 188,316 L196,340 C170,356 140,320 110,342 Z" fill="#F7C948" stroke-width="3"/><path fill="none" d="M188,326 l14,30 M188,326 l24,22" stroke="#F7C948" stroke-width="5"/>'
    return front, back, top


def hacc(n):
    if n == 1:  # the gold tiara
        return '<path d="M104,50 L116,30 L132,44 L150,20 L168,44 L184,30 L196,50 Q150,40 104,50 Z" fill="#F7C948" stroke-width="3"/><circle cx="150" cy="30" r="5" fill="#9ED3F2" stroke-width="2"/>'
    if n == 2:  # flower crown
        return '<path d="M76,70 Q150,30 224,70" fill="none" stroke="#6FBF73" stroke-width="6"/>' + ''.join(f'<g transform="translate({x},{y})"><circle r="9" cx="0" cy="-8" fill="{c}" stroke-width="2"/><circle r="9" cx="8" cy="2" fill="{c}" stroke-width="2"/><circle r="9" cx="-8" cy="2" fill="{c}" stroke-width="2"/><circle r="5" fill="#F7C948" stroke-width="1.5"/></g>' for x, y, c in ((86, 64, '#FFB3D1'), (118, 50, '#FFFFFF'), (150, 44, '#CBB2F0'), (182, 50, '#FFFFFF'), (214, 64, '#FFB3D1')))
    if n == 3:  # a big bow
        return '<path d="M186,40 C150,6 140,60 180,56 Z M190,40 C230,6 240,60 198,56 Z" fill="#F06A9C" stroke-width="3"/><circle cx="188" cy="50" r="8" fill="#FF9EC4" stroke-width="3"/><path fill="none" d="M182,58 L172,82 M194,58 L204,82" stroke="#F06A9C" stroke-width="6"/>'
    if n == 4:  # silver tiara with a blue gem
        return '<path d="M100,54 L112,26 L126,42 L138,16 L150,34 L162,16 L174,42 L188,26 L200,54 Q150,42 100,54 Z" fill="#E6EEF7" stroke-width="3"/><path d="M150,28 l8,10 -8,10 -8,-10 z" fill="#5AB4F0" stroke-width="2"/>'
    if n == 5:  # swan feathers
        return '<path d="M90,70 Q150,40 210,70" fill="none" stroke="#FFFFFF" stroke-width="8"/><path d="M90,70 Q150,40 210,70" fill="none" stroke-width="2"/>' + ''.join(f'<path transform="rotate({r},{x},60)" d="M{x},62 C{x - 12},40 {x - 6},14 {x},6 C{x + 6},14 {x + 12},40 {x},62 Z" fill="#FFFFFF" stroke-width="2.5"/>' for x, r in ((80, -30), (98, -18), (202, 18), (220, 30)))
    if n == 6:  # bobbing stars
        return '<path d="M88,76 Q150,30 212,76" fill="none" stroke="#F48FB1" stroke-width="6"/><path d="M112,50 Q100,20 90,8 M188,50 Q200,20 210,8" fill="none" stroke-width="2.5"/>' + ''.join(f'<path transform="translate({x},{y})" d="M0,-13 l4,9 10,1 -8,7 3,10 -9,-5 -9,5 3,-10 -8,-7 10,-1 z" fill="#FFE27A" stroke-width="2"/>' for x, y in ((90, 8), (210, 8)))
    if n == 7:  # butterfly clip
        return '<g transform="translate(86,62) rotate(-20)"><path d="M0,0 C-26,-30 -40,0 -20,8 C-34,20 -14,32 0,6 C14,32 34,20 20,8 C40,0 26,-30 0,0 Z" fill="#9ED3F2" stroke-width="3"/><rect x="-10" y="-7" width="20" height="2" rx="1" fill="#FFFFFF" stroke="none"/><ellipse rx="3" ry="10" fill="#6B2E5A" stroke="none"/></g>'
    if n == 8:  # pearl headband
        return '<path d="M76,80 Q150,20 224,80" fill="none" stroke="#FFD1E3" stroke-width="7"/>' + ''.join(f'<circle cx="{x}" cy="{y}" r="6" fill="#FFFDF5" stroke-width="2"/>' for x, y in ((82, 74), (100, 60), (120, 50), (140, 46), (160, 46), (180, 50), (200, 60), (218, 74)))
    if n == 9:  # heart crown
        return '<path d="M108,56 L120,32 L150,46 L180,32 L192,56 Q150,46 108,56 Z" fill="#F7C948" stroke-width="3"/><path d="M150,44 C140,30 126,38 134,48 L150,60 L166,48 C174,38 160,30 150,44 Z" fill="#F0607E" stroke-width="2.5"/>'


def acc(n):
    if n == 6:  # pearls
        return '<path d="M122,230 Q150,262 178,230" fill="none" stroke-width="2"/>' + ''.join(f'<circle cx="{150 + dx}" cy="{232 + (22 - abs(dx) ** 2 / 38):.1f}" r="5" fill="#FFFDF5" stroke-width="2"/>' for dx in (-26, -18, -9, 0, 9, 18, 26))
    if n == 7:  # heart locket
        return '<path d="M124,228 Q150,256 176,228" fill="none" stroke="#F7C948" stroke-width="3"/><path d="M150,252 C140,238 124,248 134,260 L150,272 L166,260 C176,248 160,238 150,252 Z" fill="#F0607E" stroke-width="2.5"/>'
    if n == 8:  # star choker
        return '<path d="M132,222 Q150,232 168,222" fill="none" stroke="#A47BD6" stroke-width="6"/><path transform="translate(150,238)" d="M0,-10 l3,7 8,1 -6,5 2,8 -7,-4 -7,4 2,-8 -6,-5 8,-1 z" fill="#FFE27A" stroke-width="2"/>'
    if n == 2:  # a magic wand in the right hand
        return '<path fill="none" d="M268,196 L314,86" stroke-width="8"/><path fill="none" d="M268,196 L314,86" stroke="#FFFFFF" stroke-width="4"/><path transform="translate(318,78)" d="M0,-22 l6,15 17,1 -13,11 5,16 -15,-9 -15,9 5,-16 -13,-11 17,-1 z" fill="#FFE27A" stroke-width="3"/><circle cx="271" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/>'
    if n == 3:  # a bouquet of roses
        return '<path d="M262,190 L284,240 L300,186 Z" fill="#CFEFD0" stroke-width="3"/>' + ''.join(f'<circle cx="{x}" cy="{y}" r="11" fill="{c}" stroke-width="2.5"/><path d="M{x - 4},{y} a4,4 0 1 1 8,0" fill="none" stroke-width="1.5"/>' for x, y, c in ((268, 176, '#F0607E'), (290, 172, '#FFB3D1'), (280, 156, '#FFFFFF'), (300, 158, '#F0607E'))) + '<circle cx="271" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/>'
    if n == 9:  # a heart balloon
        return '<path d="M272,180 C290,140 280,100 300,64" fill="none" stroke-width="2"/><path d="M300,66 C280,44 256,16 280,0 C292,-8 300,2 302,8 C306,2 316,-8 328,0 C350,16 322,44 300,66 Z" fill="#FF7AA8" stroke-width="3"/><path d="M282,14 Q286,6 294,8" fill="none" stroke="#FFFFFF" stroke-width="3"/>'
    if n == 4:  # a little handbag in the left hand
        return '<path d="M20,188 Q29,160 40,188" fill="none" stroke-width="3"/><path d="M8,194 L50,194 L46,228 L12,228 Z" fill="#FF9EC4" stroke-width="3"/><path d="M29,200 l5,6 -5,6 -5,-6 z" fill="#F7C948" stroke-width="2"/><circle cx="29" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/>'
    if n == 5:  # a teddy bear
        return '<g transform="translate(26,212)"><circle cx="-12" cy="-26" r="7" fill="#C98B5A" stroke-width="2.5"/><circle cx="12" cy="-26" r="7" fill="#C98B5A" stroke-width="2.5"/><ellipse cy="6" rx="16" ry="18" fill="#C98B5A" stroke-width="3"/><circle cy="-16" r="14" fill="#D9A06E" stroke-width="3"/><circle cx="-5" cy="-18" r="2" fill="#6B2E5A"/><circle cx="5" cy="-18" r="2" fill="#6B2E5A"/><ellipse cy="-12" rx="4" ry="3" fill="#6B2E5A"/><rect x="-8" y="-6" width="16" height="4" rx="2" fill="#F48FB1" stroke="none"/></g><circle cx="29" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/>'
    return ''


# The limbs are filled, tapered shapes (art/doll.svg draws the same ones).
BODY = ('<path d="M112,231 C92,228 75,219 62,208 C50,198 37,188 27,181 L34,196 C45,205 57,216 66,227 C80,240 95,248 112,251 Z" fill="#FFE1CF" stroke-width="4"/><path d="M188,231 C208,228 225,219 238,208 C250,198 263,188 273,181 L266,196 C255,205 243,216 234,227 C220,240 205,248 188,251 Z" fill="#FFE1CF" stroke-width="4"/>'
        '<path d="M70,226 C84,238 98,245 112,248" fill="none" stroke="#F7CDB8" stroke-width="3" opacity="0.9"/><path d="M230,226 C216,238 202,245 188,248" fill="none" stroke="#F7CDB8" stroke-width="3" opacity="0.9"/>'
        '<circle cx="29" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/><circle cx="271" cy="184" r="10" fill="#FFE1CF" stroke-width="3"/>'
        '<path d="M134,232 L166,232 L166,206 L134,206 Z" fill="#FFE1CF" stroke-width="3"/>'
        '<path d="M120,326 C119,350 119,370 119,388 L138,388 C138,368 139,348 139,326 Z" fill="#FFE9EF" stroke-width="4"/>'
        '<path d="M180,326 C181,350 181,370 181,388 L162,388 C162,368 161,348 161,326 Z" fill="#FFE9EF" stroke-width="4"/>'
        '<path d="M121,364 L119,388 C113,413 111,440 116,480 L130,480 C132,452 138,424 138,388 L138,364 Z" fill="#FFE9EF" stroke-width="4"/><path d="M179,364 L181,388 C187,413 189,440 184,480 L170,480 C168,452 162,424 162,388 L162,364 Z" fill="#FFE9EF" stroke-width="4"/>'
        '<path d="M112,236 C112,226 188,226 188,236 L182,330 L118,330 Z" fill="#FFF4F8" stroke-width="4"/>')
SHOES = {
    'shoe': '<path d="M108,478 Q122,470 134,478 L132,506 Q120,514 110,506 Z M166,478 Q178,470 192,478 L190,506 Q180,514 168,506 Z" fill="#F48FB1" stroke-width="3"/><path fill="none" d="M114,486 L130,496 M186,486 L170,496" stroke="#FFFFFF" stroke-width="2.5"/>',
    'shoe1': '<path d="M108,478 Q122,470 134,478 L132,506 Q120,514 110,506 Z M166,478 Q178,470 192,478 L190,506 Q180,514 168,506 Z" fill="#BFE6FF" stroke-width="3"/><path fill="none" d="M112,470 L132,456 M132,470 L112,456 M168,470 L188,456 M188,470 L168,456" stroke="#8CC8F0" stroke-width="3"/><path d="M114,490 l6,-6 6,6 -6,6 z M174,490 l6,-6 6,6 -6,6 z" fill="#FFFFFF" stroke-width="1.5"/>',
}

defs = ''.join(grad(f'h{n}', a, b) for n, (a, b) in HAIR.items())
defs += grad('leo', '#F9A8C9', '#E0619A') + grad('swan', '#FFFFFF', '#DDF0FF') + grad('plum', '#D7B8F5', '#9B6BD1')
defs += grad('gold', '#FFF1B8', '#F2C14E') + grad('ice', '#E9F7FF', '#9FD4F5') + grad('cape', '#DDF2FF', '#A8D8F7')
defs += grad('night', '#5A56B8', '#2C2A6E')
defs += '<radialGradient id="tutu" cx="0.5" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.5" stop-color="#FFD1E3"/><stop offset="1" stop-color="#F48FB1"/></radialGradient>'

MINIFACE = '<ellipse cx="150" cy="132" rx="78" ry="84" fill="#FFE1CF" stroke-width="4"/><circle cx="118" cy="134" r="7" fill="#6B2E5A" stroke="none"/><circle cx="182" cy="134" r="7" fill="#6B2E5A" stroke="none"/><ellipse cx="100" cy="164" rx="14" ry="8" fill="#FF9EB5" opacity="0.6" stroke="none"/><ellipse cx="200" cy="164" rx="14" ry="8" fill="#FF9EB5" opacity="0.6" stroke="none"/><path d="M136,180 Q150,192 164,180" fill="none" stroke-width="4"/>'
groups = [('body', BODY), ('miniface', MINIFACE)] + list(SHOES.items())
for n in range(1, 10):
    f, b = hair(n)
    groups += [(f'hair{n}', f), (f'bhair{n}', b)]
    d, bd, td = dress(n)
    groups += [(f'dress{n}', d), (f'bdress{n}', bd or '<g/>'), (f'tdress{n}', td or '<g/>')]
    groups.append((f'hacc{n}', hacc(n)))
for n in (2, 3, 4, 5, 6, 7, 8, 9):
    groups.append((f'acc{n}', acc(n)))
doc('doll.svg', groups, defs)


def plain(path, width, height, body, defs=''):
    with open(os.path.join(HERE, '..', path), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}</svg>\n')


# The panel's card (366 x 538, four sections of 128 under the banner's band), the item tiles
# (64 x 58, centre 32, 29), one tint per section so that white and pale items read, the reset
# button (centre 50, 50) and the twinkle of the sparkle (centre 30, 30), one document.
PANEL_W, PANEL_H, SECTION_H, SECTION_STEP = 366, 538, 128, 132
TILE_W, TILE_H = 64, 58
SECTIONS = (('#FFE3EF', '#FFC2DA', '#F59BC0'), ('#EFE3FF', '#D9C4FA', '#B69AE8'),
            ('#FFF3D6', '#FFDF9E', '#F2BE5C'), ('#E0F6EE', '#B9E9D6', '#82D1B3'))
sections = ''.join(
    f'<rect x="8" y="{6 + i * SECTION_STEP}" width="350" height="{SECTION_H}" rx="20" fill="{c}" stroke="{INK}" stroke-width="3"/>'
    for i, (c, _, _) in enumerate(SECTIONS))
panel = (f'<g id="panel"><rect x="2" y="4" width="{PANEL_W}" height="{PANEL_H}" rx="28" fill="{INK}" opacity="0.2"/>'
         f'<rect x="0" y="0" width="{PANEL_W}" height="{PANEL_H}" rx="28" fill="#FFFDF8" stroke="{INK}" stroke-width="4"/>{sections}</g>')
tile = ''.join(
    f'<g id="tile{i + 1}" transform="translate({400 + i * 80},0)"><rect x="2" y="4" width="{TILE_W - 2}" height="{TILE_H - 2}" rx="14" fill="{INK}" opacity="0.18"/>'
    f'<rect x="1.5" y="1.5" width="{TILE_W - 3}" height="{TILE_H - 3}" rx="14" fill="url(#tl{i + 1})" stroke="{INK}" stroke-width="3"/>'
    f'<rect x="9" y="6" width="30" height="6" rx="3" fill="#FFFFFF" opacity="0.55"/></g>'
    for i in range(len(SECTIONS)))
reset = (f'<g id="reset" transform="translate(720,0)"><circle cx="50" cy="56" r="40" fill="{INK}" opacity="0.25"/>'
         f'<circle cx="50" cy="50" r="40" fill="url(#rs)" stroke="{INK}" stroke-width="5"/>'
         '<ellipse cx="40" cy="30" rx="20" ry="8" fill="#FFFFFF" opacity="0.45"/>'
         '<path d="M66,44 A18,18 0 1 0 66,60" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
         f'<path d="M58,32 L74,30 L72,48 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/></g>')
twinkle = ('<g id="twinkle" transform="translate(840,0)"><path d="M30,2 L35,25 L58,30 L35,35 L30,58 L25,35 L2,30 L25,25 Z" '
           'fill="#FFF6C8" stroke="#F2A922" stroke-width="2" stroke-linejoin="round"/><circle cx="30" cy="30" r="5" fill="#FFFFFF"/></g>'
           '<g id="dot" transform="translate(920,0)"><circle cx="10" cy="10" r="7" fill="#FFE27A" stroke="#F5B022" stroke-width="2"/><circle cx="8" cy="8" r="2.5" fill="#FFFFFF"/></g>')
plain('ui.svg', 960, 580, panel + tile + reset + twinkle,
      grad('rs', '#A0D8F1', '#4E9BD6') + ''.join(grad(f'tl{i + 1}', top, bottom)
                                                 for i, (_, top, bottom) in enumerate(SECTIONS)))

# The finale: a theatre stage with velvet curtains, footlights and a spotlight (800 x 600), the
# speech bubble (centre 150, 80) and the save button (centre 60, 60).
# Around the 800 x 600 design, for wider and taller screens (19.5:9 to 9:16), the scenery reaches
# 280 beyond it across and 440 up and down: the curtains and the valance run on past the design's
# edges as the same shapes and colours, with the red curtain and swags above, the floor, the
# footlights and the stalls. The design itself is what the saved picture shows.
X0, Y0, W, H = -280, -440, 1360, 1480
# Shapes that run past the scenery's edges, so that their outlines never show.
LEFT, RIGHT = X0 - 120, X0 + W + 120


def user_grad(name, y1, y2, top, bottom):
    return (f'<linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" x2="0" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def swags(y, fill, step=170, depth=44):
    edge = ''.join(f' Q{x - step / 2:g},{y + depth} {x - step},{y}' for x in range(X0 + W, X0, -step))
    rope = ''.join(f' Q{x - step / 2:g},{y + depth + 4} {x - step},{y + 4}' for x in range(X0 + W, X0, -step))
    return (f'<path d="M{X0},{Y0} L{X0 + W},{Y0} L{X0 + W},{y}{edge} Z" fill="{fill}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{X0 + W},{y + 4}{rope}" fill="none" stroke="#F7C948" stroke-width="6" stroke-dasharray="3 5"/>')


def stalls(top, seat, rows=4, step=84):
    seats = ''
    for row in range(rows):
        y = top + row * step
        for x in range(X0 - 40 + (row % 2) * step // 2, X0 + W, step):
            seats += (f'<rect x="{x}" y="{y}" width="70" height="60" rx="24" fill="{seat}" stroke="{INK}" stroke-width="3"/>'
                      f'<path d="M{x + 14},{y + 14} Q{x + 35},{y + 6} {x + 56},{y + 14}" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.4"/>')
    return seats


def footlights(y):
    return ''.join(f'<ellipse cx="{x}" cy="{y - 6}" rx="26" ry="12" fill="#FFF6C8" opacity="0.45"/>'
                   f'<path d="M{x - 16},{y} A16,12 0 0 1 {x + 16},{y} Z" fill="#FFE27A" stroke="{INK}" stroke-width="3"/>'
                   for x in range(X0 + 40, X0 + W, 100))


def mirror(d):
    """A path of absolute x,y pairs reflected onto the stage's other side."""
    return re.sub(r'(-?[0-9.]+),(-?[0-9.]+)', lambda m: f'{800 - float(m[1]):g},{m[2]}', d)


LIP = 700
# The design's curtains and valance run on past its edges: the curtain's hem dips under each fold
# on to the scenery's edge, the valance's waves go on in mirror image. Their colours stay where
# they fell when each gradient spanned its shape's own bounds, as librsvg measures them (the
# curtain's curved hem flattened to 462.1), so the saved picture keeps its colours.
CURTAIN_FOLD = 70
CURTAIN_BOTTOM, VALANCE_BOTTOM = 462.1, 84
hem = ''.join(f' Q{x - CURTAIN_FOLD / 2:g},{432 - (x == 0) * 2} {x - CURTAIN_FOLD},446'
              for x in range(0, LEFT, -CURTAIN_FOLD))
curtain = f'M{LEFT},-30 L150,-30 L150,0 C140,120 170,260 120,420 C90,470 40,470 0,450{hem} Z'
curtain_folds = 'M40,0 C36,140 60,300 30,440 M90,0 C96,160 90,300 80,450' + ''.join(
    f' M{x},-30 C{x - 4},140 {x + 4},300 {x},436' for x in range(-40, LEFT, -CURTAIN_FOLD))
valance_edge = ('C1120,92 1080,60 1000,84 C920,60 860,90 800,60 C740,90 680,60 600,84 C520,60 480,92 400,70 '
                'C320,92 280,60 200,84 C120,60 60,90 0,60 C-60,90 -120,60 -200,84 C-280,60 -320,92 -400,70')
valance_rope = ('M-400,70 C-320,92 -280,60 -200,84 C-120,60 -60,90 0,60 C60,90 120,60 200,84 C280,60 320,92 400,70 '
                'C480,92 520,60 600,84 C680,60 740,90 800,60 C860,90 920,60 1000,84 C1080,60 1120,92 1200,70')
surround = (f'<rect x="{X0}" y="{Y0}" width="{W}" height="{H}" fill="url(#backOut)"/>'
            f'<rect x="{X0}" y="{Y0}" width="{W}" height="{-Y0}" fill="url(#wings)"/>'
            + swags(-400, '#C2305A')
            + f'<path d="M{X0},-36 L{X0 + W},-36" fill="none" stroke="#F7C948" stroke-width="8"/>')
front = (f'<rect x="{X0}" y="{LIP + 30}" width="{W}" height="{Y0 + H - LIP - 30}" fill="url(#house)"/>'
         + stalls(LIP + 110, '#C2305A')
         + f'<rect x="{LEFT}" y="{LIP}" width="{RIGHT - LEFT}" height="30" fill="#F7C948" stroke="{INK}" stroke-width="4"/>'
         f'<path d="M{X0},{LIP + 15} L{X0 + W},{LIP + 15}" fill="none" stroke="#D99A1E" stroke-width="6" stroke-dasharray="8 10"/>'
         + footlights(LIP))
surround_defs = (user_grad('backOut', 0, 600, '#3A2A6E', '#7A4FA8') + user_grad('floor', 440, 600, '#C98B5A', '#8A5632')
                 + user_grad('house', LIP + 30, Y0 + H, '#3A2A6E', '#231845')
                 + user_grad('curtainVelvet', 0, CURTAIN_BOTTOM, '#E0405E', '#9E1F40')
                 + user_grad('valanceVelvet', 0, VALANCE_BOTTOM, '#E0405E', '#9E1F40')
                 + '<linearGradient id="wingFold" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#9E1F40"/>'
                 '<stop offset="0.5" stop-color="#E0405E"/><stop offset="1" stop-color="#9E1F40"/></linearGradient>'
                 '<pattern id="wings" width="70" height="20" patternUnits="userSpaceOnUse"><rect width="70" height="20" fill="url(#wingFold)"/></pattern>')
stage = surround + f'''<rect width="800" height="600" fill="url(#back)"/>
<g fill="#FFFFFF" opacity="0.5">{''.join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in ((140, 60, 3), (260, 120, 2), (520, 70, 3), (660, 140, 2), (380, 40, 2), (600, 30, 3)))}</g>
<path d="M330,0 L470,0 L640,470 L160,470 Z" fill="#FFF6C8" opacity="0.35"/>
<rect x="{LEFT}" y="440" width="{RIGHT - LEFT}" height="{LIP - 440}" fill="url(#floor)"/>
<path fill="none" d="M{LEFT},440 L{RIGHT},440" stroke="{INK}" stroke-width="4"/>
<ellipse cx="400" cy="500" rx="200" ry="34" fill="#FFF6C8" opacity="0.5"/>
<path fill="none" d="M{LEFT},512 L{RIGHT},512 M{LEFT},620 L{RIGHT},620 M{LEFT},660 L{RIGHT},660" stroke="#9A5632" stroke-width="2" opacity="0.4"/>
{front}
<g stroke="{INK}" stroke-width="4" stroke-linejoin="round">
<path d="{curtain}" fill="url(#curtainVelvet)"/>
<path d="{mirror(curtain)}" fill="url(#curtainVelvet)"/>
<path d="{curtain_folds} {mirror(curtain_folds)}" fill="none" stroke="#8E1F3E" stroke-width="4"/>
<path d="M{LEFT},-30 L1200,-30 L1200,70 {valance_edge} Z" fill="url(#valanceVelvet)"/>
<path d="{valance_rope}" fill="none" stroke="#F7C948" stroke-width="6"/>
<path d="M136,300 q20,10 8,36 M664,300 q-20,10 -8,36" fill="none" stroke="#F7C948" stroke-width="8"/>
</g>
{''.join(f'<ellipse cx="{x}" cy="585" rx="22" ry="9" fill="#FFE27A" stroke="{INK}" stroke-width="3"/>' for x in (80, 240, 400, 560, 720))}
{''.join(f'<g transform="translate({x},{y}) rotate({r})"><circle r="9" fill="{c}" stroke="{INK}" stroke-width="2.5"/><path fill="none" d="M0,8 L0,24" stroke="#6FBF73" stroke-width="4"/></g>' for x, y, r, c in ((230, 470, -30, '#F0607E'), (580, 478, 25, '#FFB3D1'), (300, 520, 60, '#FFFFFF'), (520, 530, -50, '#F0607E'), (640, 455, 10, '#CBB2F0')))}
'''
stage_defs = grad('back', '#3A2A6E', '#7A4FA8') + surround_defs
with open(os.path.join(HERE, '..', '..', 'finale', 'stage.svg'), 'w') as f:
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="{X0} {Y0} {W} {H}">\n<defs>{stage_defs}</defs>\n{stage}</svg>\n')

bubble = (f'<g id="bubble"><path d="M26,10 L274,10 C290,10 298,18 298,34 L298,130 C298,146 290,154 274,154 L120,154 L150,196 L86,154 L26,154 C10,154 2,146 2,130 L2,34 C2,18 10,10 26,10 Z" fill="{INK}" opacity="0.2" transform="translate(3,5)"/>'
          f'<path d="M26,10 L274,10 C290,10 298,18 298,34 L298,130 C298,146 290,154 274,154 L200,154 L240,196 L160,154 L26,154 C10,154 2,146 2,130 L2,34 C2,18 10,10 26,10 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/></g>')
save = (f'<g id="save" transform="translate(320,0)"><circle cx="60" cy="66" r="44" fill="{INK}" opacity="0.25"/>'
        f'<circle cx="60" cy="60" r="44" fill="url(#sv)" stroke="{INK}" stroke-width="5"/>'
        '<ellipse cx="48" cy="38" rx="24" ry="10" fill="#FFFFFF" opacity="0.45"/>'
        f'<rect x="34" y="44" width="52" height="38" rx="8" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M46,44 L52,36 L68,36 L74,44" fill="#FFFFFF" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<circle cx="60" cy="63" r="11" fill="#A0D8F1" stroke="{INK}" stroke-width="3"/><circle cx="78" cy="52" r="3" fill="#F0607E"/></g>')
# The finale's celebration: rose petals and confetti stars, one small document each, 30 x 30
# around its centre (15, 15).
CONFETTI = [('#F0607E', 'petal'), ('#FFB3D1', 'petal'), ('#FFFFFF', 'petal'), ('#F7C948', 'star'),
            ('#9ED3F2', 'star'), ('#CBB2F0', 'petal')]
for k, (colour, shape) in enumerate(CONFETTI):
    if shape == 'petal':
        body = (f'<path d="M15,4 C24,7 25,21 15,26 C5,21 6,7 15,4 Z" fill="{colour}" stroke="{INK}" stroke-width="1.5"/>'
                f'<path d="M15,9 Q18,15 15,21" fill="none" stroke="{INK}" stroke-width="1" opacity="0.5"/>')
    else:
        body = (f'<path d="M15,5 L18,12 25,13 20,18 21,25 15,21 9,25 10,18 5,13 12,12 Z" fill="{colour}" '
                f'stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>')
    with open(os.path.join(HERE, '..', '..', 'finale', f'confetti{k}.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">\n{body}\n</svg>\n')
with open(os.path.join(HERE, '..', '..', 'finale', 'ui.svg'), 'w') as f:
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="440" height="210" viewBox="0 0 440 210">\n<defs>{grad("sv", "#FF9DC4", "#E0619A")}</defs>\n{bubble}{save}</svg>\n')
