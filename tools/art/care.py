#!/usr/bin/env python3
"""Draws the art of the two care games and of the horse game's care stage.

It rewrites, in place, only the drawing entries (`art`, `frameArt`) of the symbols it draws in
assets/library/care.json and assets/library/carestage.json: the horse-care tools and what they
work on (mud, foam, drops, the mane and tail, the mouth and the hoof), the barn, the princess's
face-care tools, her face and its parts, the bedroom, the bars, clock and guides, and the care
stage's items, slots, pieces and targets. Every other field and every other symbol is kept as it
stands, and each drawing covers about the box of the one it replaces, so hit areas do not move.

Run from the repository root:  python3 tools/art/care.py
Style: docs/art.md (light from the top left, ink toward #2a1a10, round caps and joins).
"""
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
INK = '#2a1a10'
WOOD, WOOD_MID, WOOD_DARK = '#c98b4f', '#8d6e63', '#6d4c41'
HOOF = '#5b4636'
STEEL = '#b0bec5'


# --- colours -------------------------------------------------------------------------------

def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, round(v))) for v in t)


def mix(a, b, k):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * k for x, y in zip(ra, rb)))


def light(c, k):
    return mix(c, '#ffffff', k)


def dark(c, k):
    return mix(c, '#000000', k)


def ink(c):
    return mix(c, INK, 0.62)


def r1(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def body(c, box):
    """The lit body fill: a radial gradient up and left of the box's middle."""
    x0, y0, x1, y1 = box
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    cx, cy = (x0 + x1) / 2 - 0.3 * hw, (y0 + y1) / 2 - 0.35 * hh
    return {'radial': [r1(cx), r1(cy), r1(max(1, 1.25 * hw)), r1(max(1, 1.25 * hh))],
            'stops': [[0, light(c, 0.28)], [0.55, c], [1, dark(c, 0.22)]]}


def upright(c, y0, y1):
    return {'linear': [0, r1(y0), 0, r1(y1 if y1 != y0 else y0 + 1)],
            'stops': [[0, light(c, 0.18)], [1, dark(c, 0.2)]]}


def across(c, x0, x1):
    return {'linear': [r1(x0), 0, r1(x1 if x1 != x0 else x0 + 1), 0],
            'stops': [[0, light(c, 0.18)], [1, dark(c, 0.2)]]}


# --- shapes --------------------------------------------------------------------------------

NUM = re.compile(r'-?\d+(?:\.\d+)?(?:e-?\d+)?')


def P(d):
    """Path data with its numbers rounded to 0.1."""
    return NUM.sub(lambda m: str(r1(float(m.group()))), ' '.join(d.split()))


def path_box(d):
    pts, cmd, args, cur = [], None, [], (0.0, 0.0)
    for t in TOK.findall(d):
        if t.isalpha():
            cmd = t
            continue
        args.append(float(t))
        if len(args) == ARITY[cmd]:
            if cmd == 'H':
                cur = (args[0], cur[1])
            elif cmd == 'V':
                cur = (cur[0], args[0])
            else:
                cur = (args[-2], args[-1])
            pts.append(cur)
            args = []
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def shape(d, c=None, lw=3, fill=None, line=None, **kw):
    """A closed path filled lit in colour c, outlined in its ink."""
    d = P(d)
    e = {'path': d}
    if fill is not None:
        e['fill'] = fill
    elif c is not None:
        e['fill'] = body(c, path_box(d))
    if lw:
        e['lineColor'] = line or ink(c or '#999999')
        e['lineWidth'] = lw
    e.update(kw)
    return e


def stroke(d, c, lw=2, **kw):
    e = {'path': P(d), 'lineColor': c, 'lineWidth': lw}
    e.update(kw)
    return e


def oval(cx, cy, rx, ry, c=None, lw=0, fill=None, line=None, **kw):
    e = {'ellipse': [r1(cx - rx), r1(cy - ry), r1(2 * rx), r1(2 * ry)]}
    if fill is not None:
        e['fill'] = fill
    elif c is not None:
        e['fill'] = body(c, (cx - rx, cy - ry, cx + rx, cy + ry))
    if lw:
        e['lineColor'] = line or ink(c or '#999999')
        e['lineWidth'] = lw
    e.update(kw)
    return e


def dot(cx, cy, r, c, **kw):
    e = {'circle': [r1(cx), r1(cy), r1(r)], 'fill': c}
    e.update(kw)
    return e


def ring(cx, cy, r, c, lw, **kw):
    e = {'circle': [r1(cx), r1(cy), r1(r)], 'lineColor': c, 'lineWidth': lw}
    e.update(kw)
    return e


def rrect(x, y, w, h, rad):
    """Path data of a rounded rectangle."""
    rad = min(rad, w / 2, h / 2)
    k = rad * 0.45
    return (f'M{x + rad} {y} L{x + w - rad} {y} C{x + w - k} {y} {x + w} {y + k} {x + w} {y + rad} '
            f'L{x + w} {y + h - rad} C{x + w} {y + h - k} {x + w - k} {y + h} {x + w - rad} {y + h} '
            f'L{x + rad} {y + h} C{x + k} {y + h} {x} {y + h - k} {x} {y + h - rad} '
            f'L{x} {y + rad} C{x} {y + k} {x + k} {y} {x + rad} {y} Z')


def blob(cx, cy, rx, ry, n=7, wob=0.16, phase=0.0):
    """Path data of a soft, lumpy round shape (a stain, a cloud): a smooth curve through n points."""
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        f = 1 + wob * math.sin(3.1 * i + phase * 5)
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    d = f'M{pts[0][0]} {pts[0][1]}'
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f' C{c1[0]} {c1[1]} {c2[0]} {c2[1]} {p2[0]} {p2[1]}'
    return d + ' Z'


def star(cx, cy, r, inner=0.38):
    """Path data of a four-pointed twinkle."""
    d = ''
    for i in range(4):
        a = math.pi / 2 * i - math.pi / 2
        b = a + math.pi / 4
        ox, oy = cx + r * math.cos(a), cy + r * math.sin(a)
        ix, iy = cx + r * inner * math.cos(b), cy + r * inner * math.sin(b)
        if i == 0:
            d += f'M{ox} {oy}'
        d += f' Q{cx + r * 0.12 * math.cos(b)} {cy + r * 0.12 * math.sin(b)} '
        a2 = a + math.pi / 2
        d += f'{cx + r * math.cos(a2)} {cy + r * math.sin(a2)}'
    return d + ' Z'


def gloss(cx, cy, rx, ry, a=0.55):
    """A soft white highlight on the lit side."""
    return oval(cx, cy, rx, ry, fill='#ffffff', fillAlpha=a)


# --- moving a drawing ----------------------------------------------------------------------

ARITY = {'M': 2, 'L': 2, 'T': 2, 'H': 1, 'V': 1, 'C': 6, 'S': 4, 'Q': 4, 'Z': 0}
TOK = re.compile(r'[MLHVCSQTZ]|-?\d+(?:\.\d+)?')


def _xf_path(d, f):
    out, cmd, args = [], None, []
    for t in TOK.findall(d):
        if t.isalpha():
            cmd = t
            out.append(t)
            continue
        args.append(float(t))
        n = ARITY[cmd]
        if len(args) == n:
            if cmd == 'H':
                out.append(str(r1(f(args[0], 0)[0])))
            elif cmd == 'V':
                out.append(str(r1(f(0, args[0])[1])))
            else:
                for i in range(0, n, 2):
                    x, y = f(args[i], args[i + 1])
                    out.append(f'{r1(x)} {r1(y)}')
            args = []
    return re.sub(r' ?([MLHVCSQTZ]) ?', r' \1', ' '.join(out)).strip()


def scaled(entries, s, dx=0.0, dy=0.0):
    """The drawing scaled by s about the origin, then moved by dx, dy (no arcs in paths)."""
    f = lambda x, y: (x * s + dx, y * s + dy)
    out = []
    for e in entries:
        e = json.loads(json.dumps(e))
        if 'path' in e:
            e['path'] = _xf_path(e['path'], f)
        for k in ('ellipse', 'rect'):
            if k in e:
                x, y, w, h = e[k]
                (x, y) = f(x, y)
                e[k] = [r1(x), r1(y), r1(w * s), r1(h * s)]
        if 'roundRect' in e:
            v = e['roundRect']
            x, y = f(v[0], v[1])
            e['roundRect'] = [r1(x), r1(y)] + [r1(t * s) for t in v[2:]]
        if 'circle' in e:
            x, y, r = e['circle']
            x, y = f(x, y)
            e['circle'] = [r1(x), r1(y), r1(r * s)]
        for k in ('line', 'polygon'):
            if k in e:
                e[k] = [[r1(a) for a in f(*p)] for p in e[k]]
        fill = e.get('fill')
        if isinstance(fill, dict):
            if 'radial' in fill:
                v = fill['radial']
                x, y = f(v[0], v[1])
                fill['radial'] = [r1(x), r1(y)] + [r1(t * s) for t in v[2:]]
            else:
                x0, y0 = f(*fill['linear'][:2])
                x1, y1 = f(*fill['linear'][2:])
                fill['linear'] = [r1(x0), r1(y0), r1(x1), r1(y1)]
        if 'box' in e:
            x, y = f(e['box'][0], e['box'][1])
            e['box'] = [r1(x), r1(y), r1(e['box'][2] * s), r1(e['box'][3] * s)]
        if 'lineWidth' in e and s > 1:
            e['lineWidth'] = r1(e['lineWidth'] * min(s, 1.3))
        out.append(e)
    return out


# --- the horse-care tools (drawn at tray size; the tool in hand is the same drawing x 1.3) ---

def sponge(c='#f8a5c2'):
    d = ('M-30 -13 C-31 -21 -21 -23 -10 -20 C0 -18 10 -23 22 -21 C31 -19 34 -12 33 -2 '
         'C32 8 34 16 26 20 C16 24 4 20 -6 22 C-18 24 -30 22 -32 13 C-34 4 -29 -4 -30 -13 Z')
    out = [shape(d, c, 3)]
    for x, y, r in ((-18, -8, 3.2), (-6, 6, 2.6), (8, -10, 3), (18, 8, 3.4), (-20, 12, 2.4), (4, 14, 2.2),
                    (22, -6, 2.2)):
        out.append(oval(x, y, r, r * 0.8, fill=dark(c, 0.25), fillAlpha=0.6))
    out.append(gloss(-14, -14, 10, 4, 0.5))
    for x, y, r in ((-22, -20, 6), (-12, -22, 4.5)):
        out.append(dot(x, y, r, '#ffffff', lineColor='#81d4fa', lineWidth=1.6))
    return out


def curry_brush():
    back = 'M-34 6 C-34 -14 -18 -24 0 -24 C18 -24 34 -14 34 6 C34 12 30 14 24 14 L-24 14 C-30 14 -34 12 -34 6 Z'
    strap = rrect(-22, -12, 44, 10, 4)
    bristle = '#f3dfb5'
    tufts = 'M-30 12 H30 V21 ' + ''.join(f'Q{x + 3} 28 {x} 21 ' for x in range(24, -31, -6)) + 'Z'
    out = [shape(tufts, bristle, 2),
           stroke(' '.join(f'M{x} 15 L{x + 0.5} 23' for x in range(-27, 28, 6)), ink(bristle), 1.4),
           shape(back, WOOD, 3),
           stroke('M-24 0 C-12 -4 12 -4 24 0 M-18 8 C-6 5 6 5 18 8', light(WOOD, 0.35), 1.6),
           shape(strap, '#c62828', 2.4),
           stroke('M-18 -7 H18', light('#c62828', 0.35), 1.4)]
    return out


def comb(c='#ce93d8'):
    teeth = ''.join(f'M{x - 2.4} 0 V19 C{x - 2.4} 23 {x + 2.4} 23 {x + 2.4} 19 V0 Z ' for x in range(-32, 33, 8))
    return [shape(teeth, None, 2, fill=upright(c, 0, 22), line=ink(c)),
            shape(rrect(-37, -13, 74, 16, 7), c, 3),
            stroke('M-30 -8 H28', light(c, 0.45), 2.2)]


def spray_bottle(c='#80deea', head='#00897b'):
    bottle = ('M-10 -20 H10 C14 -20 16 -16 16 -10 V26 C16 30 13 32 9 32 H-9 C-13 32 -16 30 -16 26 '
              'V-10 C-16 -16 -14 -20 -10 -20 Z')
    liquid = 'M-14 4 C-6 1 6 7 14 4 V26 C14 29 12 30 9 30 H-9 C-12 30 -14 29 -14 26 Z'
    top = ('M-8 -25 V-33 C-8 -36 -5 -38 -2 -38 H17 C21 -38 24 -36 24 -32 C24 -29 22 -28 20 -28 H9 '
           'C7 -28 6 -27 6 -25 Z')
    trigger = 'M2 -25 C3 -19 7 -17 10 -15 C12 -14 11 -11 8 -12 C3 -14 -1 -19 -2 -25 Z'
    return [shape(bottle, c, 3),
            {'path': P(liquid), 'fill': body('#26c6da', (-14, 1, 14, 30)), 'fillAlpha': 0.8},
            shape(rrect(-11, -2, 22, 14, 4), '#ffffff', 1.6, line=ink(c)),
            shape('M0 0 C3 4 5 6 5 8 C5 11 -5 11 -5 8 C-5 6 -3 4 0 0 Z', '#4fc3f7', 0),
            gloss(-10, -6, 2.6, 9, 0.6),
            shape(rrect(-6, -27, 12, 8, 2), '#eceff1', 2, line=ink(head)),
            shape(trigger, head, 2),
            shape(top, head, 3),
            dot(24, -33, 2, ink(head))]


def oral_syringe(c='#ffd54f'):
    barrel = rrect(-24, -9, 44, 18, 5)
    return [shape(rrect(-37, -10, 6, 20, 2.6), '#90a4ae', 2),
            shape(rrect(-33, -3.5, 12, 7, 2), '#cfd8dc', 1.6, line=ink('#90a4ae')),
            shape(rrect(-27, -14, 5, 28, 2.4), '#eceff1', 2, line=ink('#90a4ae')),
            {'path': P(barrel), 'fill': '#ffffff', 'fillAlpha': 0.8},
            {'path': P(rrect(-8, -6.5, 26, 13, 4)), 'fill': body(c, (-8, -6, 18, 6))},
            {'path': P(barrel), 'lineColor': ink('#b0bec5'), 'lineWidth': 2.4},
            stroke('M-16 -9 V-4 M-8 -9 V-4 M0 -9 V-4 M8 -9 V-4', ink('#b0bec5'), 1.4),
            shape('M20 -4 H30 C33 -4 34 -2 34 0 C34 2 33 4 30 4 H20 Z', '#eceff1', 2, line=ink('#b0bec5')),
            gloss(-12, -4, 8, 1.6, 0.7)]


def dental_mirror():
    return [shape(rrect(-4, 10, 8, 22, 3.5), None, 2, fill=across(STEEL, -4, 4), line=ink(STEEL)),
            stroke('M-4 16 H4 M-4 21 H4 M-4 26 H4', ink(STEEL), 1.2),
            stroke('M0 5 V11', ink(STEEL), 4),
            stroke('M0 5 V11', STEEL, 2),
            oval(0, -9, 26, 17, '#cfd8dc', 3),
            oval(0, -9, 21, 13, fill={'radial': [-6, -14, 26, 17],
                                      'stops': [[0, '#ffffff'], [0.5, '#b3e5fc'], [1, '#4fc3f7']]}),
            stroke('M-12 -14 C-8 -18 -2 -19 4 -18', '#ffffff', 2.4)]


def toothbrush(c='#4fc3f7'):
    handle = ('M-34 -4 C-20 -6 0 -3 16 -6 L37 -6 C40 -6 40 2 37 2 L18 2 C0 4 -20 6 -34 5 '
              'C-38 4 -38 -3 -34 -4 Z')
    tufts = ''.join(f'M{x - 2} -5 V-12 C{x - 2} -16 {x + 2} -16 {x + 2} -12 V-5 Z ' for x in (21, 26, 31, 36))
    return [shape(handle, c, 2.4),
            stroke('M-30 0 C-18 -1 -4 0 10 -2', light(c, 0.5), 1.6),
            oval(-24, 0, 4, 2, fill='#ffffff', fillAlpha=0.8),
            shape(tufts, '#ffffff', 1.4, line='#4a8fb0'),
            stroke('M19 -12 C25 -15 31 -11 38 -14', '#81d4fa', 1.2)]


def oil_jar(c='#ffb74d'):
    jar = 'M-18 -8 C-20 6 -20 16 -14 20 C-8 23 8 23 14 20 C20 16 20 6 18 -8 Z'
    return [shape(jar, c, 3),
            shape(rrect(-14, 1, 28, 11, 3), '#fff8e1', 1.4, line=ink(c)),
            shape('M0 2.5 C2.2 5 3.4 6.6 3.4 8 C3.4 10.4 -3.4 10.4 -3.4 8 C-3.4 6.6 -2.2 5 0 2.5 Z', '#ffa000', 0),
            oval(0, -9, 20, 7, '#ef6c00', 2.4),
            oval(0, -9, 15, 4.5, fill=body('#ffca28', (-15, -13, 15, -5))),
            stroke('M5 -10 L14 -23', ink(WOOD), 5.4),
            stroke('M5 -10 L14 -23', WOOD, 3.4),
            gloss(-12, 6, 2.4, 7, 0.5)]


def hoof_brush():
    back = 'M-30 10 C-34 10 -34 4 -32 0 C-28 -8 -16 -11 0 -11 C16 -11 28 -8 32 0 C34 4 34 10 30 10 Z'
    bristle = '#f2c14e'
    tufts = 'M-30 8 H30 V17 ' + ''.join(f'Q{x + 2.5} 23 {x} 17 ' for x in range(25, -31, -5)) + 'Z'
    return [shape(tufts, bristle, 2),
            stroke(' '.join(f'M{x} 11 L{x} 19' for x in range(-27, 28, 5)), ink(bristle), 1.2),
            shape(back, WOOD, 3),
            stroke('M-24 -2 C-10 -6 10 -6 24 -2 M-14 4 C-4 2 6 2 16 4', light(WOOD, 0.35), 1.6),
            dot(-22, 3, 2, ink(WOOD)), dot(22, 3, 2, ink(WOOD))]


def folded_towel(c='#81d4fa'):
    return [shape(rrect(-34, -16, 68, 34, 6), c, 3),
            stroke('M-34 6 H34 M-34 12 H34', '#ffffff', 2.6),
            stroke(' '.join(f'M{x} 18 V22' for x in range(-30, 31, 6)), ink(c), 1.4),
            shape('M-34 -12 C-34 -18 -30 -20 -26 -20 H26 C30 -20 34 -18 34 -12 V-1 C20 2 -20 2 -34 -1 Z',
                  light(c, 0.25), 3, line=ink(c)),
            stroke('M-30 -10 H30', '#ffffff', 2.6),
            gloss(-18, -15, 10, 2.4, 0.6)]


def rasp():
    teeth = ' '.join(f'M{x} -6 L{x + 6} 6' for x in range(-34, 19, 5)) + ' ' + \
            ' '.join(f'M{x + 6} -6 L{x} 6' for x in range(-34, 19, 10))
    handle = 'M27 -6 C30 -9 37 -9 40 -5 C42 -2 42 2 40 5 C37 9 30 9 27 6 Z'
    return [shape(rrect(-37, -7, 62, 14, 4), '#bdbdbd', 3),
            stroke(teeth, dark('#bdbdbd', 0.35), 1.1),
            shape(rrect(23, -5, 5, 10, 1.6), '#d4a83a', 1.6),
            shape(handle, WOOD, 2.6),
            stroke('M31 -3 C34 -5 37 -4 38 -2', light(WOOD, 0.4), 1.4)]


def hammer():
    head = ('M-22 -27 H18 C23 -27 27 -24 27 -18 C27 -12 23 -9 18 -9 H-16 C-22 -9 -25 -12 -27 -16 '
            'C-28 -20 -27 -27 -22 -27 Z')
    return [shape(rrect(-5, -12, 10, 44, 4.5), None, 2.4, fill=upright(WOOD, -12, 32), line=ink(WOOD)),
            stroke('M-1 -4 C0 6 -1 16 0 26', light(WOOD, 0.35), 1.4),
            shape(head, '#90a4ae', 3),
            stroke('M-18 -22 H16', '#eceff1', 2.2),
            shape(rrect(-7, -11, 14, 5, 2), '#78909c', 1.4)]


HORSE_TOOLS = [sponge, curry_brush, comb, spray_bottle, oral_syringe, dental_mirror, toothbrush,
               oil_jar, hoof_brush, folded_towel, rasp, hammer]


# --- the barn and what lies in it ------------------------------------------------------------

def barn():
    wall, board = '#a8703f', '#8a5a32'
    planks = ' '.join(f'M{x} 36 L{x} 470' for x in range(64, 1280, 96))
    shine = ' '.join(f'M{x + 4} 40 L{x + 4} 466' for x in range(64, 1280, 96))
    grain = ' '.join(f'M{x + 30} {y} C{x + 36} {y + 30} {x + 24} {y + 60} {x + 32} {y + 96}'
                     for x in range(0, 1280, 192) for y in (70, 230))
    boards = ' '.join(f'M0 {y} L1280 {y}' for y in (390, 430))
    hay = ' '.join(f'M{x} {y} q{8 + (x % 5)} {-6 - (y % 4)} {18 + (x % 7)} {-2 + (x % 3)}'
                   for x in range(20, 1280, 83) for y in (530 + (x % 40), 640 + (x % 60), 720 + (x % 30)))
    win = (990, 96, 230, 190)
    wx, wy, ww, wh = win
    out = [{'rect': [0, 0, 1280, 470], 'fill': {'linear': [0, 0, 0, 470],
                                                'stops': [[0, dark(wall, 0.12)], [0.5, wall], [1, dark(wall, 0.1)]]}},
           {'rect': [0, 0, 1280, 470], 'fill': {'radial': [1100, 190, 620, 420],
                                                'stops': [[0, '#ffe7b0', 0.45], [1, '#ffe7b0', 0]]}},
           stroke(planks, ink(wall), 3),
           stroke(shine, light(wall, 0.22), 1.6),
           stroke(grain, dark(wall, 0.15), 1.4),
           {'rect': [0, 376, 1280, 94], 'fill': upright(board, 376, 470)},
           stroke(boards, ink(board), 2.6),
           {'rect': [0, 0, 1280, 36], 'fill': upright(WOOD_DARK, 0, 36)},
           stroke('M0 36 L1280 36', ink(WOOD_DARK), 3),
           # the window, with a sunny meadow outside
           shape(rrect(wx - 14, wy - 14, ww + 28, wh + 28, 10), WOOD, 4),
           {'rect': [wx, wy, ww, wh], 'fill': {'linear': [0, wy, 0, wy + wh],
                                               'stops': [[0, '#9fd8ff'], [0.7, '#d8f1ff'], [1, '#d8f1ff']]}},
           {'path': P(f'M{wx} {wy + wh} L{wx} {wy + 130} C{wx + 60} {wy + 100} {wx + 140} {wy + 110} '
                      f'{wx + ww} {wy + 126} L{wx + ww} {wy + wh} Z'), 'fill': body('#8bc34a', (wx, wy + 100, wx + ww, wy + wh))},
           {'path': P(blob(wx + 60, wy + 48, 34, 14, 7, 0.18)), 'fill': '#ffffff', 'fillAlpha': 0.9},
           dot(wx + 180, wy + 40, 20, '#ffe066'),
           stroke(f'M{wx + ww / 2} {wy} L{wx + ww / 2} {wy + wh} M{wx} {wy + wh / 2} L{wx + ww} {wy + wh / 2}', WOOD, 8),
           {'rect': [wx, wy, ww, wh], 'lineColor': ink(WOOD), 'lineWidth': 3},
           shape(rrect(wx - 26, wy + wh + 8, ww + 52, 16, 6), WOOD, 3),
           # the rail and the straw floor
           {'rect': [0, 480, 1280, 288], 'fill': {'linear': [0, 480, 0, 768],
                                                  'stops': [[0, '#d9b86a'], [1, '#f0d68f']]}},
           stroke(hay, '#b8913f', 2.2),
           stroke(' '.join(f'M{x + 40} {y + 20} q10 -8 22 -3' for x in range(0, 1280, 97)
                           for y in (540 + (x % 50), 670 + (x % 40))), '#fff1b8', 2),
           shape('M3 468 L1277 468 C1280 468 1280 471 1280 474 C1280 478 1280 482 1277 482 L3 482 '
                 'C0 482 0 478 0 474 C0 471 0 468 3 468 Z', WOOD, 3),
           ]
    # a hay bale where the stable's corner is
    bx, by, bw, bh = 1010, 372, 250, 140
    out += [shape(rrect(bx, by, bw, bh, 26), '#e6c15a', 4),
            stroke(' '.join(f'M{bx + 14 + i * 22} {by + 18 + (i % 3) * 6} q{6} {30} {-2} {60 + (i % 2) * 20}'
                            for i in range(11)), '#c9a03e', 2),
            stroke(' '.join(f'M{bx + 20 + i * 24} {by + 30 + (i % 2) * 10} q{-4} {24} {3} {44}'
                            for i in range(10)), '#fff0b0', 1.8),
            stroke(f'M{bx + 70} {by} L{bx + 70} {by + bh} M{bx + 180} {by} L{bx + 180} {by + bh}', '#8d5a34', 6),
            stroke(f'M{bx + 20} {by + 2} q10 -16 22 -4 M{bx + 120} {by + 1} q8 -14 20 -2 '
                   f'M{bx + 210} {by + 3} q12 -12 22 0', '#c9a03e', 2.4)]
    return out


def floor_mess():
    return [oval(680, 660, 350, 60, fill={'radial': [680, 660, 350, 60],
                                          'stops': [[0, '#6d4c41', 0.35], [0.7, '#6d4c41', 0.18], [1, '#6d4c41', 0]]})]


def dung():
    c = '#8a6d3b'
    return [shape(blob(-4, 4, 26, 13, 8, 0.1), c, 3),
            shape(blob(2, -6, 17, 10, 7, 0.12, 0.4), light(c, 0.08), 2.4, line=ink(c)),
            stroke('M-12 -6 q4 -4 9 -2 M6 2 q5 -3 9 0', light(c, 0.4), 1.6),
            stroke('M-22 12 q3 -2 6 0 M14 13 q3 -2 6 0', '#d4c48a', 1.6)]


def paper_ball():
    c = '#e8e2dc'
    return [shape(blob(0, 0, 25, 19, 9, 0.14, 0.3), c, 3, line=ink('#a1887f')),
            stroke('M-16 -6 L-4 -2 L-8 8 M-4 -2 L8 -10 M8 -10 L16 2 L6 12 M-12 12 L-2 6', '#a1887f', 1.6),
            gloss(-9, -9, 7, 4, 0.7)]


def apple_core():
    skin, flesh = '#8bc34a', '#fff3d6'
    return [shape('M-14 -20 C-6 -14 6 -14 14 -20 C16 -14 10 -6 8 0 C10 6 14 12 16 17 C6 12 -6 12 -16 17 '
                  'C-14 12 -10 6 -8 0 C-10 -6 -16 -14 -14 -20 Z', flesh, 2.4, line=ink(skin)),
            shape('M-16 -21 C-6 -27 6 -27 16 -21 C8 -15 -8 -15 -16 -21 Z', skin, 2),
            shape('M-17 17 C-6 11 6 11 17 17 C8 21 -8 21 -17 17 Z', skin, 2),
            oval(-2, -3, 2, 3.2, '#5d4037'), oval(3, 3, 2, 3.2, '#5d4037'),
            stroke('M1 -24 C1 -28 2 -30 4 -32', WOOD_DARK, 3),
            shape('M4 -28 C12 -34 22 -30 27 -24 C18 -20 10 -22 4 -28 Z', '#689f38', 1.8)]


def carrot():
    c = '#ff9800'
    return [shape('M-5 -28 C-10 -36 -14 -40 -8 -42 C-4 -40 -2 -34 -1 -29 C0 -38 4 -42 8 -40 C10 -36 6 -32 3 -28 Z',
                  '#7cb342', 1.8),
            shape('M-11 -24 C-6 -30 6 -30 11 -24 C13 -10 6 12 1 28 C0 31 -1 31 -2 28 C-7 12 -13 -10 -11 -24 Z', c, 3),
            stroke('M-9 -14 L-4 -13 M5 -6 L9 -7 M-6 4 L-2 5 M3 14 L6 13', ink(c), 1.6),
            gloss(-5, -16, 2.4, 7, 0.5)]


def trash_bin():
    c = '#78909c'
    bodyp = ('M-44 -68 L44 -68 C48 -68 50 -66 49.5 -62 L41 52 C40.5 57 38 60 33 60 L-33 60 '
             'C-38 60 -40.5 57 -41 52 L-49.5 -62 C-50 -66 -48 -68 -44 -68 Z')
    ribs = 'M-28 -56 L-24 48 M-9 -56 L-8 50 M9 -56 L8 50 M28 -56 L24 48'
    return [shape(bodyp, c, 4),
            stroke(ribs, dark(c, 0.22), 5),
            stroke(ribs.replace('-28 -56', '-26 -56').replace('-24 48', '-22 48'), light(c, 0.35), 1.6),
            shape(rrect(-58, -82, 116, 18, 8), dark(c, 0.15), 3),
            stroke('M-46 -76 L44 -76', light(c, 0.45), 2.2),
            gloss(-30, -30, 5, 22, 0.3)]


def puff():
    return [{'path': P(blob(0, 0, 22, 20, 7, 0.12)), 'fill': '#ffffff', 'fillAlpha': 0.85},
            {'path': P(blob(26, 8, 14, 12, 6, 0.12, 0.7)), 'fill': '#ffffff', 'fillAlpha': 0.85},
            oval(-6, -6, 8, 5, fill='#ffffff')]


# --- the coat: mud, foam, water, shine, spray --------------------------------------------------

def mud():
    out = []
    for (cx, cy, rx, ry, c, ph) in ((-110, -35, 40, 25, '#6d4c41', 0.2), (55, 0, 45, 30, '#6d4c41', 1.1),
                                    (-25, 42, 35, 22, '#795548', 2.0), (130, 35, 30, 25, '#5d4037', 0.6)):
        out.append({'path': P(blob(cx, cy, rx, ry, 10, 0.1, ph)), 'fill': body(c, (cx - rx, cy - ry, cx + rx, cy + ry))})
        out.append(oval(cx - rx * 0.3, cy - ry * 0.35, rx * 0.22, ry * 0.14, fill=light(c, 0.35), fillAlpha=0.7))
    return out


def bubble(cx, cy, r, a=1.0):
    return {'circle': [r1(cx), r1(cy), r1(r)],
            'fill': {'radial': [r1(cx - r * 0.3), r1(cy - r * 0.35), r1(r * 1.25)],
                     'stops': [[0, '#ffffff'], [0.7, '#f4fbff'], [1, '#cfeafb']]},
            'fillAlpha': a, 'lineColor': '#9fd3f0', 'lineWidth': 1.8}


def foam():
    out = []
    for i, (cx, cy, r) in enumerate(((-120, -40, 22), (-80, -5, 30), (-40, 30, 22), (0, -40, 30),
                                     (40, -5, 22), (80, 30, 30), (120, -40, 22))):
        out += [bubble(cx - r * 0.35, cy + r * 0.15, r * 0.7), bubble(cx + r * 0.4, cy + r * 0.2, r * 0.62),
                bubble(cx, cy - r * 0.25, r * 0.72), dot(cx - r * 0.22, cy - r * 0.5, r * 0.14, '#ffffff')]
    return out


def drop_path(cx, cy, w, h):
    """A water drop, point up."""
    return (f'M{cx} {cy - h / 2} C{cx + w * 0.25} {cy - h * 0.15} {cx + w / 2} {cy + h * 0.05} {cx + w / 2} {cy + h * 0.22} '
            f'C{cx + w / 2} {cy + h * 0.42} {cx + w * 0.26} {cy + h / 2} {cx} {cy + h / 2} '
            f'C{cx - w * 0.26} {cy + h / 2} {cx - w / 2} {cy + h * 0.42} {cx - w / 2} {cy + h * 0.22} '
            f'C{cx - w / 2} {cy + h * 0.05} {cx - w * 0.25} {cy - h * 0.15} {cx} {cy - h / 2} Z')


def water_drop(cx, cy, w, h, c='#4fc3f7', lw=1.4):
    return [shape(drop_path(cx, cy, w, h), c, lw, line=dark(c, 0.25)),
            oval(cx - w * 0.16, cy + h * 0.12, w * 0.1, h * 0.12, fill='#ffffff', fillAlpha=0.85)]


def drops():
    out = []
    for x, y in ((-155, -81), (-110, -41), (-65, -1), (-20, 39), (25, -81), (70, -41), (115, -1), (160, 39)):
        out += water_drop(x, y, 12, 20)
    return out


def shine():
    return [stroke('M-152 -66 C-140 -76 -124 -80 -110 -80', '#ffffff', 6, opacity=0.85),
            stroke('M40 -80 C60 -82 84 -78 100 -70', '#ffffff', 6, opacity=0.85),
            shape(star(120, -50, 12), '#fffde7', 1.2, line='#fdd835'),
            shape(star(-40, -70, 9), '#fffde7', 1.2, line='#fdd835')]


def spray_layer():
    c = '#f48fb1'
    out = [oval(0, 0, 190, 90, fill={'radial': [-57, -31.5, 237.5, 112.5],
                                     'stops': [[0, light(c, 0.28)], [0.55, c], [1, dark(c, 0.22)]]})]
    for x, y, r in ((-100, -20, 12), (60, 30, 10), (-20, 40, 7), (120, -30, 8), (10, -50, 6)):
        out.append(shape(star(x, y, r), '#ffffff', 0))
    return out


def hair_locks(c, tangled):
    """Locks of mane or tail hanging from the crest: neat and flowing, or tangled with frizz."""
    out = []
    tips = (30, 36, 32, 38, 31, 35)
    sway = (-10, 12, -6, 14, -12, 8) if tangled else (4, 5, 4, 5, 4, 5)
    for i in range(6):
        x = -46 + i * 18.5
        t, w = tips[i], sway[i]
        d = (f'M{x - 12} -24 C{x - 15} -6 {x - 6 + w / 2} 12 {x + w} {t} '
             f'C{x + 6 + w / 2} 14 {x + 13} -6 {x + 12} -24 Z')
        out.append(shape(d, c if i % 2 == 0 else dark(c, 0.1), 2.4, line=ink(c)))
        out.append(stroke(f'M{x - 3} -18 C{x - 5} -4 {x + w / 3} 10 {x + w * 0.8} {t - 8}', light(c, 0.35), 1.6))
    out.append(shape('M-58 -26 C-40 -34 -20 -24 0 -30 C20 -36 40 -24 60 -28 C56 -18 -54 -18 -58 -26 Z', c, 2.4, line=ink(c)))
    if tangled:
        curls = ''
        for i, (x, y) in enumerate(((-40, -4), (-20, 12), (-4, -8), (14, 10), (32, -6), (46, 14), (-30, 22), (24, 24))):
            r = 6 + (i % 3)
            curls += (f'M{x - r} {y} C{x - r} {y - r * 1.2} {x + r} {y - r * 1.2} {x + r} {y} '
                      f'C{x + r} {y + r} {x - r / 2} {y + r} {x - r / 3} {y} ')
        out += [stroke(curls, ink(c), 2.2), stroke(curls, light(c, 0.3), 0.9),
                stroke('M-54 -14 C-60 -18 -56 -24 -60 -28 M44 -20 C50 -26 54 -24 58 -28 '
                       'M-10 -26 C-12 -31 -6 -31 -8 -34 M20 34 C24 38 22 40 26 42', ink(c), 2)]
    else:
        out.append(stroke('M-48 -27 C-30 -31 -14 -26 0 -28 C16 -31 32 -27 50 -27', light(c, 0.45), 2))
    return out


# --- the horse's mouth -------------------------------------------------------------------------

def tooth_path(w=36, h=48):
    x, y = w / 2, h / 2
    return (f'M{-x + 4} {-y} C{-x / 3} {-y - 3} {x / 3} {-y - 3} {x - 4} {-y} C{x + 1} {-y + 6} {x} {y - 16} '
            f'{x - 3} {y - 4} C{x - 5} {y + 2} {x / 3} {y + 1} 0 {y - 3} C{-x / 3} {y + 1} {-x + 5} {y + 2} '
            f'{-x + 3} {y - 4} C{-x} {y - 16} {-x - 1} {-y + 6} {-x + 4} {-y} Z')


def tooth(c='#fffdf5'):
    return [shape(tooth_path(), None, 3, fill=body(c, (-18, -24, 18, 24)), line='#a89a88'),
            stroke('M-10 -14 C-11 -4 -9 4 -8 10', '#ffffff', 3)]


def bad_tooth():
    c = '#a1887f'
    return [shape(tooth_path(32, 44), c, 3),
            {'path': P(blob(3, -2, 7, 9, 7, 0.2)), 'fill': '#3e2723'},
            stroke('M-8 -12 C-9 -4 -7 4 -6 8', light(c, 0.4), 2.4)]


def plaque():
    return [{'path': P(blob(0, 0, 15, 19, 8, 0.14, 0.3)), 'fill': body('#e6dc6a', (-15, -19, 15, 19)), 'fillAlpha': 0.95},
            oval(-5, -7, 4, 3, fill='#fff59d')]


def tartar():
    return [{'path': P(blob(0, 0, 17, 11, 8, 0.2, 1.3)), 'fill': body('#b5bf3a', (-17, -11, 17, 11))},
            dot(-6, -3, 2.4, '#e6ee9c'), dot(6, 3, 1.8, '#827717')]


def sparkle(r=14):
    return [shape(star(0, 0, r), '#ffffff', 2, line='#fbc02d'), dot(0, 0, r * 0.18, '#fff59d')]


def lip():
    skin = '#e4b48a'
    return [oval(0, 0, 328, 228, skin, 6),
            oval(0, 0, 280, 180, fill={'radial': [0, 10, 280, 180],
                                       'stops': [[0, '#4a0f22'], [0.7, '#6d1b33'], [1, '#8e2c45']]}),
            {'path': P('M-260 -60 C-200 -150 200 -150 260 -60 C200 -96 -200 -96 -260 -60 Z'), 'fill': body('#f48fb1', (-260, -140, 260, -60))},
            {'path': P('M-260 60 C-200 150 200 150 260 60 C200 96 -200 96 -260 60 Z'), 'fill': body('#f48fb1', (-260, 60, 260, 140))},
            {'path': P('M-110 130 C-80 40 80 40 110 130 C60 160 -60 160 -110 130 Z'), 'fill': body('#ec7aa0', (-110, 40, 110, 160))},
            stroke('M0 80 C2 100 -2 120 0 140', '#c2185b', 3),
            stroke('M-262 -112 C-200 -178 -100 -204 0 -207', light(skin, 0.4), 8)]


def mouth_icon():
    return [dot(0, 0, 42, '#ffffff', lineColor='#ff7043', lineWidth=4),
            shape('M-28 -4 C-18 -16 18 -16 28 -4 C20 16 -20 16 -28 -4 Z', '#e57373', 2.4),
            shape('M-18 -9 L-18 -2 C-18 0 -9 0 -9 -2 L-9 -11 Z M-6 -12 L-6 -2 C-6 0 4 0 4 -2 L4 -12 Z '
                  'M7 -11 L7 -2 C7 0 16 0 16 -2 L16 -9 Z', '#ffffff', 1.2, line='#b0a090'),
            gloss(-12, 6, 6, 2.4, 0.4)]


# --- the hoof --------------------------------------------------------------------------------

def leg_panel():
    horn = '#8d6e63'
    sole = '#e2d2c4'
    out = [shape(rrect(430, 110, 500, 470, 28), None, 4, fill=body('#fff8e1', (430, 110, 930, 580)), line='#ffb74d',
                 fillAlpha=0.95),
           shape('M680 182 C790 178 880 262 878 370 C876 470 790 540 680 540 C570 540 484 470 482 370 '
                 'C480 262 570 178 640 182 C652 200 668 200 680 182 Z', horn, 8),
           stroke('M520 300 C560 230 620 204 660 206 M840 300 C800 230 740 204 700 206', light(horn, 0.35), 4),
           shape('M680 232 C770 230 828 292 828 368 C828 440 770 490 680 490 C590 490 532 440 532 368 '
                 'C532 292 590 230 640 232 C652 246 668 246 680 232 Z', sole, 0),
           shape('M660 250 C650 300 636 360 650 420 C660 440 700 440 710 420 C724 360 710 300 700 250 '
                 'C690 270 670 270 660 250 Z', '#bcaaa4', 3, line=ink('#bcaaa4')),
           stroke('M680 300 L680 400', dark('#bcaaa4', 0.2), 2.4),
           stroke('M560 330 C570 300 590 280 612 268', '#ffffff', 3, opacity=0.6)]
    return out


def hoof_wall():
    c = '#bcaaa4'
    return [shape('M-78 -16 C-40 -30 40 -30 78 -16 C82 -10 82 12 78 18 C40 28 -40 28 -78 18 C-82 12 -82 -10 -78 -16 Z', c, 3),
            stroke('M-66 -12 C-30 -22 30 -22 66 -12', light(c, 0.35), 2.4)]


def rough():
    d = ' '.join(f'M{x} -18 L{x + 4} -6 L{x - 1} 4 L{x + 6} 18' for x in range(-60, 61, 15))
    return [stroke(d, '#6d4c41', 4)]


def dirt_big():
    c = '#4e342e'
    return [{'path': P(blob(0, 0, 80, 50, 11, 0.2, 0.8)), 'fill': body(c, (-80, -50, 80, 50))},
            {'path': P(blob(-40, 20, 20, 18, 7, 0.18)), 'fill': body('#3e2723', (-60, 2, -20, 38))},
            dot(30, -14, 7, '#8d6e63'), dot(44, 10, 5, '#a1887f'), dot(-14, -22, 4, '#8d6e63'),
            oval(-24, -20, 16, 6, fill=light(c, 0.3), fillAlpha=0.6)]


def dirt_blob():
    c = '#5d4037'
    return [{'path': P(blob(0, 0, 16, 15, 7, 0.2, 0.4)), 'fill': body(c, (-16, -15, 16, 15))},
            dot(-5, -5, 3, light(c, 0.35))]


def wet():
    return [{'path': P(blob(0, 0, 22, 21, 9, 0.08, 0.3)), 'fill': body('#4fc3f7', (-22, -22, 22, 22)), 'fillAlpha': 0.6},
            oval(-7, -7, 6, 3, fill='#ffffff', fillAlpha=0.7)]


def oil_drop():
    return water_drop(0, 0, 20, 28, '#ffb300', 2)


def mark():
    return [{'circle': [0, 0, 18], 'fill': {'radial': [-5.4, -6.3, 22.5], 'stops': [[0, '#ad978f', 0.5], [1, '#775c51', 0.5]]},
             'lineColor': '#ffffff', 'lineWidth': 3},
            ring(0, 0, 11, '#ffffff', 1.4, opacity=0.7)]


def wheel():
    c = '#ffd54f'
    spokes = ' '.join(f'M{r1(10 * math.cos(a))} {r1(10 * math.sin(a))} L{r1(32 * math.cos(a))} {r1(32 * math.sin(a))}'
                      for a in (i * math.pi / 3 for i in range(6)))
    return [dot(0, 0, 40, '#ffffff', fill=body(c, (-40, -40, 40, 40)), lineColor=ink(c), lineWidth=4),
            ring(0, 0, 32, dark(c, 0.15), 4),
            stroke(spokes, ink(c), 4),
            dot(0, 0, 10, '#ff8f00', lineColor=ink(c), lineWidth=2),
            dot(-3, -3, 3, '#ffe0a0'),
            stroke('M-30 -18 C-24 -28 -14 -34 -4 -36', '#ffffff', 3, opacity=0.7)]


def nail_head():
    return [dot(0, 0, 11, '#b0bec5', fill=body('#b0bec5', (-11, -11, 11, 11)), lineColor=ink('#b0bec5'), lineWidth=2),
            dot(-3.5, -3.5, 3, '#ffffff')]


def nail_hole():
    return [dot(0, 0, 16, '#3e2723', fill=body('#3e2723', (-16, -16, 16, 16)), lineColor='#ffffff', lineWidth=2),
            dot(0, 0, 6, '#1e120b')]


def nail_upright(x0=0, y0=0):
    """A nail standing point down, head on top."""
    return [shape(f'M{x0 - 3} {y0 - 6} L{x0 + 3} {y0 - 6} L{x0 + 2.4} {y0 + 24} L{x0} {y0 + 30} L{x0 - 2.4} {y0 + 24} Z',
                  '#b0bec5', 1.6),
            shape(rrect(x0 - 11, y0 - 11, 22, 7, 3), '#90a4ae', 1.6)]


def plate():
    return [shape(rrect(170, 580, 270, 60, 20), WOOD, 4),
            stroke('M186 598 L424 598 M186 622 L424 622', light(WOOD, 0.3), 1.8),
            stroke('M180 640 L430 640', ink(WOOD), 2)]


def plate_nail_seat():
    return [dot(0, 0, 12, '#d7ccc8', fill=body('#d7ccc8', (-12, -12, 12, 12)), lineColor='#8d6e63', lineWidth=2)]


def plate_nail_frame1():
    return [shape('M-3 -12 L3 -12 L2.4 8 L0 12 L-2.4 8 Z', '#b0bec5', 1.6),
            shape(rrect(-7, -14, 14, 5, 2), '#90a4ae', 1.4)]


def water_hose():
    c = '#42a5f5'
    return [shape('M-12 -8 L12 -8 C14 6 14 24 12 36 C11 40 -11 40 -12 36 C-14 24 -14 6 -12 -8 Z', c, 3),
            stroke('M-10 10 L10 10 M-10 18 L10 18 M-10 26 L10 26', dark(c, 0.2), 2),
            shape('M-30 -22 C-30 -30 30 -30 30 -22 C30 -14 20 -8 0 -8 C-20 -8 -30 -14 -30 -22 Z', '#e3f2fd', 3, line=ink(c)),
            stroke('M-18 -22 L-18 -21 M-6 -24 L-6 -23 M6 -24 L6 -23 M18 -22 L18 -21 M-12 -16 L-12 -15 M0 -17 L0 -16 M12 -16 L12 -15',
                   '#1565c0', 3),
            gloss(-6, 6, 2.4, 10, 0.5)]


def spray_puff():
    return [{'path': P(blob(0, 0, 10, 9, 6, 0.15)), 'fill': '#80deea', 'fillAlpha': 0.7}, dot(-3, -3, 2.4, '#ffffff', fillAlpha=0.8)]


def brush_foam():
    return [dot(0, 0, 7, '#ffffff', lineColor='#4fc3f7', lineWidth=1.6), dot(-2, -2, 2, '#e1f5fe')]


# --- the princess's face-care tools ----------------------------------------------------------

def soap_bar(c='#b3e5fc'):
    return [shape(rrect(-30, -18, 60, 38, 14), dark(c, 0.08), 3, line=ink(c)),
            shape(rrect(-26, -20, 52, 30, 12), c, 2, line=ink(c)),
            stroke('M-18 -14 C-8 -17 8 -17 18 -14', '#ffffff', 2.4),
            dot(-12, -4, 6, '#ffffff', lineColor='#81d4fa', lineWidth=1.4),
            dot(2, -8, 4, '#ffffff', lineColor='#81d4fa', lineWidth=1.2),
            dot(12, 4, 5, '#ffffff', lineColor='#81d4fa', lineWidth=1.4)]


def round_plaster(c='#fff3c4'):
    holes = ' '.join(f'M{x} {y} L{x} {y + 0.1}' for x, y in ((-14, -4), (-14, 4), (14, -4), (14, 4), (-8, -14), (8, -14), (-8, 14), (8, 14)))
    return [dot(0, 0, 20, c, fill=body(c, (-20, -20, 20, 20)), lineColor=ink('#fbc02d'), lineWidth=2.4),
            dot(0, 0, 9, '#ffffff', fill=body('#ffe9ec', (-9, -9, 9, 9)), lineColor='#f0b4c0', lineWidth=1.4),
            stroke(holes, dark(c, 0.3), 2.2),
            stroke('M-13 -12 C-9 -16 -4 -18 0 -18', '#ffffff', 2)]


def cotton_bud():
    fluff = '#fafafa'
    return [shape(rrect(-2.6, -22, 5.2, 44, 2.4), None, 1.4, fill=across('#90caf9', -2.6, 2.6), line=ink('#90caf9')),
            shape(blob(0, -27, 8, 10, 7, 0.12), fluff, 1.8, line='#b0bec5'),
            shape(blob(0, 27, 8, 10, 7, 0.12, 0.5), fluff, 1.8, line='#b0bec5'),
            stroke('M-4 -31 C-3 -33 -1 -34 1 -34 M-4 23 C-3 21 -1 20 1 20', '#ffffff', 1.6)]


def cream_jar():
    c = '#ffffff'
    out = [shape('M-26 -10 C-26 -14 26 -14 26 -10 L24 14 C24 19 20 20 16 20 L-16 20 C-20 20 -24 19 -24 14 Z', c, 3,
                 line=ink('#9ccc65')),
           shape(rrect(-26, -2, 52, 10, 3), '#c5e1a5', 1.6, line=ink('#9ccc65')),
           shape('M-4 -1 C-8 -6 -2 -9 0 -4 C2 -9 8 -6 4 -1 C2 2 0 4 0 4 C0 4 -2 2 -4 -1 Z', '#8bc34a', 0),
           oval(0, -12, 24, 6, fill=body('#dcedc8', (-24, -18, 24, -6)), lineColor=ink('#9ccc65'), lineWidth=2),
           stroke('M-8 -13 C-4 -16 4 -16 8 -13 C4 -11 -2 -11 0 -14', '#ffffff', 2.4),
           gloss(-18, 6, 2.4, 7, 0.5)]
    return out


def cream_lid():
    c = '#7cb342'
    return [shape(rrect(-28, -8, 56, 14, 6), c, 2.4),
            stroke(' '.join(f'M{x} -6 L{x} 4' for x in range(-22, 23, 6)), dark(c, 0.2), 1.4),
            stroke('M-22 -5 L22 -5', light(c, 0.4), 1.8)]


def cucumber(r=20):
    k = r / 20
    seeds = [(math.cos(a) * 8 * k, math.sin(a) * 8 * k, a) for a in (i * math.pi / 3 for i in range(6))]
    out = [dot(0, 0, r, '#7cb342', fill=body('#558b2f', (-r, -r, r, r)), lineColor=ink('#558b2f'), lineWidth=max(2, 3 * k)),
           dot(0, 0, r * 0.82, '#dcedc8', fill={'radial': [-r * 0.2, -r * 0.25, r * 0.9],
                                                'stops': [[0, '#f4fae8'], [0.7, '#dcedc8'], [1, '#aed581']]})]
    for x, y, a in seeds:
        out.append(oval(x, y, 2.2 * k, 1.3 * k, fill='#f9fbe7', lineColor='#9ccc65', lineWidth=0.8))
    out.append(stroke(f'M{-r * 0.5} {-r * 0.55} C{-r * 0.3} {-r * 0.7} {-r * 0.1} {-r * 0.72} {r * 0.05} {-r * 0.72}', '#ffffff', 2 * k))
    return out


def mask_tube(c='#f48fb1'):
    return [shape(rrect(-9, -38, 18, 11, 3), dark(c, 0.25), 2),
            stroke('M-6 -35 L-6 -30 M-2 -35 L-2 -30 M2 -35 L2 -30 M6 -35 L6 -30', light(c, 0.3), 1.2),
            shape('M-8 -28 L8 -28 C14 -20 14 -10 14 0 L14 24 L-14 24 L-14 0 C-14 -10 -14 -20 -8 -28 Z', c, 3),
            shape('M-15 23 L15 23 L15 30 L-15 30 Z', light(c, 0.2), 2.4, line=ink(c)),
            stroke('M-12 26.5 L12 26.5', ink(c), 1.2),
            shape('M-2 -8 C-6 -14 -14 -8 -6 -2 L0 4 L6 -2 C14 -8 6 -14 2 -8 C1 -6 -1 -6 -2 -8 Z', '#ffffff', 0),
            gloss(-8, 8, 2.4, 10, 0.5)]


def tweezers():
    c = '#b0bec5'
    arm = 'M-5 -30 C-4 -30 -3 -29 -3 -27 L-6 24 C-6 26 -8 27 -9 26 L-10 25 C-11 24 -10 22 -9 20 L-6 -26 C-6 -29 -6 -30 -5 -30 Z'
    left = [shape(arm, c, 2)]
    right = scaled([shape(arm, c, 2)], 1)
    right[0]['path'] = _xf_path(right[0]['path'], lambda x, y: (-x, y))
    right[0]['fill'] = body(c, (3, -30, 11, 27))
    return [shape(rrect(-6, -32, 12, 8, 3), dark(c, 0.1), 2, line=ink(c))] + left + right + \
        [stroke('M-7 -14 L-6 2 M7 -14 L6 2', '#ffffff', 1.4)]


def brow_pencil(c='#8d6e63'):
    return [shape(rrect(-4, -30, 8, 46, 2.6), None, 2, fill=across(c, -4, 4), line=ink(c)),
            stroke('M-1.4 -26 L-1.4 12', light(c, 0.4), 1.2),
            shape('M-4 -30 L4 -30 L4 -26 L-4 -26 Z', '#f5e6d3', 1.4, line=ink(c)),
            shape('M-4 16 L4 16 L2 25 L-2 25 Z', '#f1c992', 1.6, line=ink('#c98b4f')),
            shape('M-2 25 L2 25 L0.8 31 C0.4 32 -0.4 32 -0.8 31 Z', '#4e342e', 1.2, line=ink('#4e342e'))]


def lipstick(c='#d81b60'):
    return [shape(rrect(-8, 4, 16, 24, 4), None, 2.4, fill=across('#ffd54f', -8, 8), line=ink('#ffb300')),
            shape(rrect(-9, -6, 18, 11, 3), None, 2.4, fill=across('#ffca28', -9, 9), line=ink('#ffb300')),
            stroke('M-8 0 L8 0', '#fff3c4', 1.6),
            shape('M-6.5 -6 L-6.5 -22 C-6.5 -24 -4 -26 0 -28 L5 -30 C6 -30 6.5 -29 6.5 -28 L6.5 -6 Z', c, 2.4),
            stroke('M-3.4 -8 L-3.4 -21', light(c, 0.45), 1.6)]


PRINCESS_TOOLS = [soap_bar, round_plaster, cotton_bud, cream_jar, cucumber, cucumber, mask_tube, tweezers,
                  brow_pencil, lipstick]


# --- her face and room -----------------------------------------------------------------------

SKIN = '#f6d3b3'
HAIR = '#9a5b2a'


def princess_face():
    hair_ink = ink(HAIR)
    hair = ('M560 90 C700 88 800 200 808 360 C814 480 790 600 750 700 C736 712 722 696 706 708 '
            'C690 718 676 700 660 710 C640 720 620 700 600 706 L520 706 C500 700 480 720 460 710 '
            'C444 700 430 718 414 708 C398 696 384 712 370 700 C330 600 306 480 312 360 '
            'C320 200 420 88 560 90 Z')
    face = ('M560 150 C668 150 750 240 750 370 C750 500 680 612 560 620 C440 612 370 500 370 370 '
            'C370 240 452 150 560 150 Z')
    fringe = ('M372 330 C380 230 450 152 560 150 C670 152 740 230 748 330 C720 270 690 236 650 220 '
              'C620 250 580 262 560 262 C540 236 520 218 470 222 C430 240 396 280 372 330 Z')
    strands = ('M340 420 C330 520 348 610 380 690 M360 300 C344 380 344 460 356 540 '
               'M780 420 C790 520 772 610 740 690 M760 300 C776 380 776 460 764 540 '
               'M470 230 C440 250 410 280 390 320 M650 228 C690 250 716 280 734 318 M560 168 C560 200 562 230 560 262')
    crown = ('M474 136 L490 82 C491 78 495 78 497 82 L522 118 L554 60 C557 55 563 55 566 60 L598 118 '
             'L623 82 C625 78 629 78 630 82 L646 136 C600 146 520 146 474 136 Z')
    return [shape(hair, HAIR, 4),
            stroke(strands, light(HAIR, 0.35), 3),
            shape('M510 590 C512 640 506 690 496 722 C530 732 590 732 624 722 C614 690 608 640 610 590 Z', SKIN, 3),
            {'path': P('M510 600 C540 640 580 640 610 600 L610 622 C580 660 540 660 510 622 Z'), 'fill': dark(SKIN, 0.12)},
            oval(370, 395, 20, 35, SKIN, 3), oval(750, 395, 20, 35, SKIN, 3),
            stroke('M362 384 C370 378 376 392 372 404 M758 384 C750 378 744 392 748 404', ink(SKIN), 2),
            shape(face, SKIN, 4),
            oval(452, 446, 34, 20, fill={'radial': [452, 446, 34, 20], 'stops': [[0, '#ff8a80', 0.45], [1, '#ff8a80', 0]]}),
            oval(668, 446, 34, 20, fill={'radial': [668, 446, 34, 20], 'stops': [[0, '#ff8a80', 0.45], [1, '#ff8a80', 0]]}),
            stroke('M556 440 C552 456 550 468 558 474 C562 476 568 474 570 470', ink(SKIN), 3),
            oval(548, 456, 3, 5, fill='#ffffff', fillAlpha=0.6),
            shape(fringe, HAIR, 4),
            stroke('M560 168 C540 200 500 214 440 232 M560 168 C590 200 630 210 690 228', light(HAIR, 0.35), 3),
            shape(crown, '#ffd54f', 3),
            dot(560, 120, 9, '#ec407a', lineColor=ink('#ec407a'), lineWidth=2),
            dot(510, 128, 6, '#4fc3f7', lineColor=ink('#4fc3f7'), lineWidth=1.6),
            dot(610, 128, 6, '#4fc3f7', lineColor=ink('#4fc3f7'), lineWidth=1.6),
            dot(557, 117, 3, '#ffffff')]


def eye_open(cx, cy, side=1):
    white = (f'M{cx - 34} {cy + 2} C{cx - 24} {cy - 18} {cx + 24} {cy - 18} {cx + 34} {cy + 2} '
             f'C{cx + 22} {cy + 16} {cx - 22} {cy + 16} {cx - 34} {cy + 2} Z')
    return [shape(white, '#ffffff', 0),
            dot(cx, cy, 12, '#42a5f5', fill={'radial': [cx - 3, cy - 4, 14], 'stops': [[0, '#90caf9'], [0.6, '#42a5f5'], [1, '#1565c0']]}),
            oval(cx, cy, 5.5, 6, fill='#2b1d14'),
            dot(cx + 4.5, cy - 5, 3, '#ffffff'),
            {'path': P(white), 'lineColor': '#5d4037', 'lineWidth': 2},
            stroke(f'M{cx - 36} {cy + 1} C{cx - 24} {cy - 20} {cx + 24} {cy - 20} {cx + 36} {cy + 1}', '#3e2723', 3.6),
            stroke(f'M{cx + side * 14} {cy - 14} L{cx + side * 16} {cy - 20} M{cx + side * 24} {cy - 10} L{cx + side * 29} {cy - 16} '
                   f'M{cx + side * 31} {cy - 5} L{cx + side * 38} {cy - 9}', '#3e2723', 2.2)]


def eye_closed(cx, cy):
    return [stroke(f'M{cx - 34} {cy + 2} C{cx - 20} {cy + 14} {cx + 20} {cy + 14} {cx + 34} {cy + 2}', '#3e2723', 3.6),
            stroke(f'M{cx - 24} {cy + 9} L{cx - 28} {cy + 16} M{cx} {cy + 12} L{cx} {cy + 19} M{cx + 24} {cy + 9} L{cx + 28} {cy + 16}',
                   '#3e2723', 2.4)]


def brow(cx, cy, lw=7):
    return [shape(f'M{cx - 46} {cy + 6} C{cx - 30} {cy - 10} {cx + 10} {cy - 14} {cx + 46} {cy + 2} '
                  f'C{cx + 10} {cy - 6} {cx - 28} {cy - 4} {cx - 46} {cy + 6} Z', '#5d4037', 2.4, line='#3e2723')]


def lips_shape():
    return ('M-44 0 C-34 -6 -22 -14 -12 -12 C-6 -11 -3 -8 0 -6 C3 -8 6 -11 12 -12 C22 -14 34 -6 44 0 '
            'C30 10 16 14 0 14 C-16 14 -30 10 -44 0 Z')


def lips(c):
    return [shape(lips_shape(), c, 2, line=ink(c)),
            stroke('M-40 0 C-20 4 20 4 40 0', ink(c), 1.6),
            oval(-12, 7, 8, 2.4, fill='#ffffff', fillAlpha=0.5)]


def princess_room():
    wall = '#f3e5f5'
    stripes = ' '.join(f'M{x} 0 L{x} 600' for x in range(40, 1280, 80))
    dots = ' '.join(f'M{x} {y} L{x} {y + 0.1}' for x in range(80, 1280, 80) for y in range(50, 600, 90))
    cx, cy = 160, 330
    return [{'rect': [0, 0, 1280, 768], 'fill': {'linear': [0, 0, 0, 600], 'stops': [[0, '#f8eefa'], [1, '#eedcf2']]}},
            stroke(stripes, '#ead3f0', 22),
            stroke(dots, '#ffffff', 6),
            {'rect': [0, 560, 1280, 40], 'fill': upright('#ffffff', 560, 600)},
            stroke('M0 560 L1280 560 M0 600 L1280 600', '#d6b3dc', 3),
            {'rect': [0, 600, 1280, 168], 'fill': {'radial': [448, 654.6, 800, 105],
                                                   'stops': [[0, '#e9d0ee'], [0.55, '#e1bee7'], [1, '#b99ab8']]}},
            stroke(' '.join(f'M{x} 640 q20 -10 40 0 q20 10 40 0' for x in range(0, 1280, 160)), '#f3e0f6', 3),
            # the vanity shelf where the towel waits
            shape(rrect(60, 200, 200, 260, 40), '#ffffff', 4, line='#ce93d8', fillAlpha=0.75),
            stroke('M90 228 C120 214 200 214 230 228', '#ffffff', 4),
            stroke(f'M{cx - 70} 448 L{cx + 70} 448', '#ce93d8', 4)]


def grime():
    out = []
    for x, y, r in ((-90, -120, 22), (80, -60, 26), (-60, 80, 20), (70, 110, 18)):
        out.append({'path': P(blob(x, y, r, r * 0.85, 8, 0.2, x * 0.01)),
                    'fill': {'radial': [x, y, r * 1.1], 'stops': [[0, '#8d6e63', 0.6], [0.7, '#a1887f', 0.45], [1, '#a1887f', 0.1]]}})
    return out


def pimple():
    return [dot(0, 0, 10, '#ef5350', fill={'radial': [-2, -3, 12], 'stops': [[0, '#ff8a80'], [0.6, '#e53935'], [1, '#c62828']]},
                lineColor='#b71c1c', lineWidth=1.6),
            dot(-3, -3, 2.6, '#ffffff', fillAlpha=0.8)]


def patch():
    return [dot(0, 0, 13, '#fff3c4', fill=body('#fff3c4', (-13, -13, 13, 13)), lineColor='#f9a825', lineWidth=1.6),
            dot(0, 0, 5.5, '#ffe9ec', lineColor='#f0b4c0', lineWidth=1),
            stroke('M-8 -8 C-6 -10 -3 -11 0 -11', '#ffffff', 1.6)]


def foam_piece():
    return [{'path': P(blob(0, 0, 30, 28, 9, 0.06, 0.4)),
             'fill': {'radial': [-9, -10, 38], 'stops': [[0, '#ffffff'], [0.7, '#f4fbff'], [1, '#d6efff']]},
             'fillAlpha': 0.95, 'lineColor': '#b3e5fc', 'lineWidth': 2},
            ring(12, -9, 9, '#b3e5fc', 1.6), dot(9, -12, 2.4, '#ffffff'), ring(-12, 10, 5, '#b3e5fc', 1.2)]


def cream_piece():
    c = '#c5e1a5'
    return [dot(0, 0, 24, c, fill={'radial': [-7, -8, 30], 'stops': [[0, '#f1f8e9'], [0.5, c], [1, '#9ccc65']]},
                fillAlpha=0.92),
            stroke('M-13 -4 C-9 -13 5 -15 11 -7 C14 -2 10 5 3 4 C-2 3 -3 -2 1 -4', '#f9fbe7', 3),
            dot(9, 10, 3.4, '#aed581')]


def wet_sheen():
    return [oval(0, 0, 190, 230, fill={'radial': [-57, -80.5, 237.5, 287.5],
                                       'stops': [[0, '#e1f5fe', 0.7], [0.55, '#b3e5fc', 0.45], [1, '#95b8c8', 0.3]]}),
            stroke('M-120 -120 C-100 -160 -60 -190 -20 -196', '#ffffff', 10, opacity=0.6),
            stroke('M110 60 C120 20 124 -10 122 -40', '#ffffff', 8, opacity=0.5)]


def mouth_mask():
    c = '#f48fb1'
    return [shape('M-70 0 C-60 -22 -30 -34 -10 -30 C-4 -29 -2 -26 0 -24 C2 -26 4 -29 10 -30 C30 -34 60 -22 70 0 '
                  'C50 26 24 34 0 34 C-24 34 -50 26 -70 0 Z', c, 3),
            stroke('M-56 0 C-30 8 30 8 56 0', light(c, 0.45), 2.4),
            oval(-26, -14, 14, 5, fill='#ffffff', fillAlpha=0.55)]


def hair_strand():
    return [stroke('M0 -8 C1.4 -3 0.4 3 2 8', '#4e342e', 2.4)]


def lash():
    return [stroke('M-20 0 C-23 -4 -25 -7 -26 -10 M0 -4 C0 -9 1 -13 0 -16 M20 0 C23 -4 25 -7 26 -10', '#2b1d14', 2.6)]


def bow_art():
    c = '#ec407a'
    loop_l = 'M-5 -3 C-14 -16 -30 -22 -30 -8 C-30 6 -14 10 -5 3 Z'
    loop_r = 'M5 -3 C14 -16 30 -22 30 -8 C30 6 14 10 5 3 Z'
    tails = 'M-4 4 C-10 12 -16 18 -20 20 L-12 22 L-8 16 C-4 12 -2 8 -2 6 Z M4 4 C10 12 16 18 20 20 L12 22 L8 16 C4 12 2 8 2 6 Z'
    return [shape(tails, dark(c, 0.08), 2.4), shape(loop_l, c, 3), shape(loop_r, c, 3),
            stroke('M-22 -10 C-18 -6 -12 -4 -8 -2 M22 -10 C18 -6 12 -4 8 -2', light(c, 0.35), 1.6),
            dot(0, 0, 7, dark(c, 0.1), fill=body(c, (-7, -7, 7, 7)), lineColor=ink(c), lineWidth=2.4)]


def clock_face():
    c = '#ff7043'
    ticks = ' '.join(f'M{r1(30 * math.cos(a))} {r1(30 * math.sin(a))} L{r1(35 * math.cos(a))} {r1(35 * math.sin(a))}'
                     for a in (i * math.pi / 6 for i in range(12)))
    return [stroke('M-26 30 L-34 44 M26 30 L34 44', ink(c), 5),
            shape('M-42 -40 C-42 -52 -22 -56 -18 -46 Z', '#ffca28', 2.4, line=ink('#ffb300')),
            shape('M42 -40 C42 -52 22 -56 18 -46 Z', '#ffca28', 2.4, line=ink('#ffb300')),
            dot(-30, -44, 12, c, fill=body('#ffca28', (-42, -56, -18, -32)), lineColor=ink('#ffb300'), lineWidth=3),
            dot(30, -44, 12, c, fill=body('#ffca28', (18, -56, 42, -32)), lineColor=ink('#ffb300'), lineWidth=3),
            dot(0, 0, 44, c, fill=body(c, (-44, -44, 44, 44)), lineColor=ink(c), lineWidth=4),
            dot(0, 0, 36, '#fff8e1', lineColor=dark(c, 0.1), lineWidth=2),
            stroke(ticks, '#8d6e63', 2.4),
            dot(0, 0, 4, '#5d4037')]


def clock_hand():
    return [stroke('M0 4 L0 -30', '#3e2723', 4)]


def towel_shadow():
    return [oval(0, 26, 44, 12, fill={'radial': [0, 26, 44, 12], 'stops': [[0, '#000000', 0.22], [1, '#000000', 0]]})]


def princess_water():
    c = '#4fc3f7'
    return [shape('M-34 -12 C-34 8 -20 24 0 24 C20 24 34 8 34 -12 Z', c, 3, line=ink(c)),
            oval(0, -12, 34, 9, fill=body('#e1f5fe', (-34, -21, 34, -3)), lineColor=ink(c), lineWidth=2.4),
            stroke('M-18 -13 C-10 -16 -2 -10 6 -13 C12 -15 18 -12 22 -13', '#81d4fa', 2),
            stroke('M-26 2 C-22 10 -14 16 -6 18', light(c, 0.5), 2.4)]


def princess_tools(L):
    for i, tool in enumerate(PRINCESS_TOOLS, 1):
        name = f'CarePrincessTool{i}'
        L.art(name, [L.tile(name)] + tool())
        L.frame('CarePrincessDrag', i, scaled(tool(), 1.3))


def draw_princess_care(L):
    princess_tools(L)
    L.art('CareCreamLid', cream_lid())
    L.art('CareFace', princess_face())
    L.art('CareEyeE1', eye_open(0, 0, -1))
    L.art('CareEyeE2', eye_open(0, 0, 1))
    L.frame('CareEyes', 1, eye_open(490, 360, -1) + eye_open(630, 360, 1))
    L.frame('CareEyes', 2, eye_closed(490, 360) + eye_closed(630, 360))
    L.frame('CareEyes', 4, eye_open(490, 360, -1) + eye_open(630, 360, 1) + brow(490, 316) + brow(630, 316))
    L.art('CareBrowLine', brow(0, 0))
    L.art('CareHairArt', hair_strand())
    L.art('CareLash', lash())
    L.art('CareLips', lips('#f8bbd0'))
    L.art('CareLipColour', [shape(lips_shape(), '#d81b60', 0), oval(-12, 7, 8, 2.4, fill='#ffffff', fillAlpha=0.5)])
    L.art('CarePrincessRoom', princess_room())
    L.art('CareGrime', grime())
    L.art('CarePimpleArt', pimple())
    L.art('CarePatch', patch())
    L.art('CareFoamPiece', foam_piece())
    L.art('CareCreamPiece', cream_piece())
    L.art('CareWetSheen', wet_sheen())
    L.art('CareCucumberArt', cucumber(36))
    L.art('CareMaskArt', mouth_mask())
    L.art('CareBowArt', bow_art())
    L.art('CareClockFace', clock_face())
    L.art('CareClockHand', clock_hand())
    L.art('CareTowelShadow', towel_shadow())
    L.art('CarePrincessWater', princess_water())
    L.frame('CarePrincessWater', 2, water_drop(0, -47, 12, 26, '#81d4fa') + water_drop(-18, -41, 12, 22, '#81d4fa')
            + water_drop(18, -41, 12, 22, '#81d4fa'))
    L.art('CarePrincessTowel', scaled(folded_towel('#f8bbd0'), 1.16))


# --- the care stage's tools ------------------------------------------------------------------

def feed_scoop():
    c = '#b0bec5'
    return [shape('M-8 -4 L-30 -14 C-34 -16 -37 -12 -34 -9 L-14 4 Z', None, 2.4, fill=across(WOOD, -36, -8), line=ink(WOOD)),
            shape('M-12 -16 C4 -22 26 -16 34 -4 C36 4 32 16 20 20 C6 24 -8 20 -14 10 C-18 2 -18 -12 -12 -16 Z', c, 3),
            oval(10, -4, 20, 13, fill=body('#78909c', (-10, -17, 30, 9))),
            stroke('M-6 12 C4 18 18 18 28 8', '#eceff1', 2.4)]


def magnifier():
    return [stroke('M14 14 L32 32', ink(WOOD), 10), stroke('M14 14 L32 32', WOOD, 7),
            ring(-4, -4, 22, '#607d8b', 6),
            dot(-4, -4, 19, '#e1f5fe', fill={'radial': [-12, -12, 26], 'stops': [[0, '#ffffff', 0.9], [1, '#b3e5fc', 0.6]]}),
            ring(-4, -4, 25, ink('#607d8b'), 1.4), stroke('M-16 -10 C-14 -16 -10 -20 -4 -21', '#ffffff', 3)]


def cotton_pad():
    return [shape(blob(0, 0, 24, 22, 10, 0.05, 0.3), '#ffffff', 2.4, line='#b0bec5'),
            ring(0, 0, 15, '#e3eaee', 1.6),
            stroke('M-12 -10 C-8 -14 -2 -16 4 -16', '#ffffff', 2),
            dot(-6, 4, 1.6, '#cfd8dc'), dot(6, -4, 1.6, '#cfd8dc'), dot(4, 8, 1.6, '#cfd8dc')]


def gem(cx=0.0, cy=0.0, r=22, c='#4fc3f7'):
    """A cut gem: a crown of facets over a pointed base."""
    top = f'M{cx - r} {cy - r * 0.25} L{cx - r * 0.55} {cy - r * 0.8} L{cx + r * 0.55} {cy - r * 0.8} L{cx + r} {cy - r * 0.25} L{cx} {cy + r} Z'
    facets = (f'M{cx - r} {cy - r * 0.25} L{cx + r} {cy - r * 0.25} M{cx - r * 0.55} {cy - r * 0.8} L{cx - r * 0.3} {cy - r * 0.25} '
              f'L{cx} {cy + r} L{cx + r * 0.3} {cy - r * 0.25} L{cx + r * 0.55} {cy - r * 0.8}')
    return [shape(top, c, max(1.6, r / 9)), stroke(facets, light(c, 0.45), max(1, r / 16)),
            {'path': P(f'M{cx - r * 0.5} {cy - r * 0.7} L{cx - r * 0.25} {cy - r * 0.3} L{cx - r * 0.8} {cy - r * 0.3} Z'),
             'fill': '#ffffff', 'fillAlpha': 0.7}]


def jewels():
    return gem(-14, 6, 16, '#ec407a') + gem(14, 6, 16, '#4fc3f7') + gem(0, -8, 18, '#ab47bc')


def blanket(c='#7e57c2'):
    return [shape(rrect(-34, -16, 68, 34, 6), c, 3),
            stroke('M-34 -2 L34 -2 M-34 10 L34 10 M-16 -16 L-16 18 M16 -16 L16 18', light(c, 0.4), 3),
            shape('M-34 -12 C-34 -18 -30 -20 -26 -20 L26 -20 C30 -20 34 -18 34 -12 L34 -4 C20 -1 -20 -1 -34 -4 Z',
                  '#ffd54f', 2.4, line=ink(c)),
            stroke(' '.join(f'M{x} 18 L{x} 23' for x in range(-30, 31, 6)), '#ffd54f', 2)]


def ear_cup(c='#80cbc4'):
    return [shape('M-26 -12 L26 -12 L20 18 C18 24 -18 24 -20 18 Z', c, 3),
            oval(0, -12, 26, 7, fill=body('#e0f7fa', (-26, -19, 26, -5)), lineColor=ink(c), lineWidth=2.4),
            oval(0, -11, 19, 4, fill='#4fc3f7', fillAlpha=0.7),
            stroke('M26 -4 C38 -4 38 12 24 12', ink(c), 6), stroke('M26 -4 C38 -4 38 12 24 12', c, 3),
            stroke('M-18 -2 C-16 6 -14 12 -10 16', light(c, 0.5), 2.4)]


def open_hand(c='#ffd7b5'):
    fingers = ''.join(f'M{x - 5} -2 L{x - 5} {y + 5} C{x - 5} {y - 2} {x + 5} {y - 2} {x + 5} {y + 5} L{x + 5} -2 Z '
                      for x, y in ((-15, -22), (-4, -28), (7, -26), (18, -18)))
    return [shape(fingers, c, 2.4),
            shape('M-22 -4 C-24 10 -16 26 0 28 C16 28 24 14 24 -4 Z', c, 2.6),
            shape('M-22 4 C-30 0 -36 -6 -34 -12 C-30 -14 -24 -8 -18 -4 Z', c, 2.4),
            stroke('M-10 10 C-4 14 6 14 12 8', ink(c), 1.6)]


def ribbon():
    return scaled(bow_art(), 1.15)


STAGE_TOOLS = [(feed_scoop, 1), (jewels, 1), (blanket, 1), (lambda: sponge('#ffd54f'), 1), (ear_cup, 1),
               (magnifier, 1), (spray_bottle, 0.82), (cotton_pad, 1.05), (lambda: folded_towel('#ffab91'), 1),
               (open_hand, 1), (ribbon, 1)]

PAIR_COLOURS = ['#e53935', '#fb8c00', '#fdd835', '#43a047', '#1e88e5', '#8e24aa']


def pair_shape(k, r):
    """The shape that marks piece k and its slot, so the two match without a number."""
    if k == 1:
        return (f'M0 {r * 0.85} C{-r * 1.1} {r * 0.1} {-r * 0.9} {-r * 0.9} 0 {-r * 0.35} '
                f'C{r * 0.9} {-r * 0.9} {r * 1.1} {r * 0.1} 0 {r * 0.85} Z')
    if k == 2:
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f'{r1(rr * math.cos(a))} {r1(rr * math.sin(a))}')
        return 'M' + ' L'.join(pts) + ' Z'
    if k == 3:
        return blob(0, 0, r * 0.85, r * 0.85, 8, 0.0)
    if k == 4:
        return rrect(-r * 0.75, -r * 0.75, r * 1.5, r * 1.5, r * 0.3)
    if k == 5:
        return f'M0 {-r} L{r * 0.85} 0 L0 {r} L{-r * 0.85} 0 Z'
    return f'M0 {-r * 0.9} L{r * 0.9} {r * 0.75} L{-r * 0.9} {r * 0.75} Z'


def stage_piece(k):
    c = PAIR_COLOURS[k - 1]
    return [shape(rrect(-20, -20, 40, 40, 10), '#fffde7', 2, line=ink(c)),
            shape(pair_shape(k, 14), c, 2.4)]


def stage_slot(k):
    c = PAIR_COLOURS[k - 1]
    return [shape(rrect(-24, -24, 48, 48, 10), None, 4, fill=light(c, 0.7), line=c, fillAlpha=0.6),
            {'path': P(pair_shape(k, 15)), 'fill': c, 'fillAlpha': 0.35, 'lineColor': c, 'lineWidth': 2}]


def page_dots(n, x, y, w):
    out = []
    for i in range(6):
        cx = x + w / 2 + (i - 2.5) * 18
        if i + 1 == n:
            out.append(dot(cx, y, 6.5, '#8d6e63', lineColor='#5d4037', lineWidth=2))
        else:
            out.append(dot(cx, y, 5, '#ffffff', lineColor='#8d6e63', lineWidth=2))
    return out


def bulb():
    c = '#ffe066'
    return [dot(0, -8, 22, c, fill=body(c, (-22, -30, 22, 14)), lineColor=ink('#f9a825'), lineWidth=3),
            shape(rrect(-10, 12, 20, 14, 4), '#b0bec5', 2),
            stroke('M-10 17 L10 17 M-10 21 L10 21', ink('#b0bec5'), 1.4),
            stroke('M-6 4 C-6 -6 6 -6 6 4', '#f9a825', 2.4),
            stroke('M-12 -18 C-10 -24 -4 -28 2 -28', '#ffffff', 3)]


# --- the care stage's horse, ear and pictures, one frame per coat -----------------------------

def mane_of(coat):
    return mix(coat, INK, 0.45)


def stage_horse(coat):
    hair = mane_of(coat)
    far = dark(coat, 0.18)

    def leg(x0, c):
        return [shape(f'M{x0} 30 C{x0 - 2} 48 {x0 + 1} 60 {x0} 68 C{x0 - 1} 74 {x0 + 3} 88 {x0 + 3} 100 L{x0 + 21} 100 '
                      f'C{x0 + 21} 88 {x0 + 25} 76 {x0 + 25} 68 C{x0 + 25} 60 {x0 + 26} 48 {x0 + 24} 30 Z',
                      None, 2.6, fill=upright(c, 30, 100), line=ink(c)),
                shape(f'M{x0 + 1} 100 L{x0 + 23} 100 L{x0 + 25} 116 C{x0 + 18} 119 {x0 + 6} 119 {x0 - 1} 116 Z', HOOF, 2.4)]
    out = [shape('M-118 -22 C-140 -20 -150 10 -146 40 C-144 58 -150 70 -156 78 C-140 76 -128 60 -126 40 '
                 'C-124 20 -120 0 -112 -10 Z', hair, 2.6),
           stroke('M-132 -6 C-140 14 -138 40 -146 64', light(hair, 0.35), 1.6)]
    out += leg(-60, far) + leg(90, far)
    out.append(shape('M-122 -5 C-124 -40 -90 -52 -40 -48 C10 -44 60 -50 88 -58 C100 -80 110 -100 124 -112 '
                     'C130 -118 140 -120 148 -116 C160 -108 172 -92 180 -78 C184 -70 178 -62 168 -62 '
                     'C156 -62 146 -68 136 -74 C126 -78 118 -70 114 -52 C112 -30 112 0 100 30 '
                     'C90 52 60 56 20 54 C-20 52 -60 56 -90 50 C-115 44 -122 25 -122 -5 Z', coat, 3))
    out += leg(-110, coat) + leg(40, coat)
    out += [shape('M84 -56 C96 -80 108 -100 126 -116 C134 -122 144 -122 146 -116 C136 -108 128 -96 122 -84 '
                  'C118 -76 112 -64 104 -54 C98 -50 90 -50 84 -56 Z', hair, 2.4),
            stroke('M96 -64 C104 -80 114 -96 128 -110', light(hair, 0.35), 1.6),
            shape('M134 -114 C131 -128 135 -138 141 -143 C146 -134 147 -124 143 -114 Z', coat, 2.4),
            oval(151, -99, 4.6, 5.4, fill='#2b1d14'),
            dot(152.7, -101, 1.8, '#ffffff'),
            stroke('M144 -106 C148 -110 154 -110 158 -106', ink(coat), 1.8),
            stroke('M172 -72 C174 -74 176 -72 175 -70 M164 -64 C168 -63 172 -64 176 -66', ink(coat), 1.8),
            stroke('M-80 -38 C-40 -44 20 -40 70 -48', light(coat, 0.3), 3, opacity=0.7)]
    return out


def ear_view(coat):
    return [shape('M0 -130 C40 -90 90 40 88 104 C60 116 -60 116 -88 104 C-90 40 -40 -90 0 -130 Z', coat, 4),
            shape('M0 -80 C24 -50 50 40 48 86 C30 94 -30 94 -48 86 C-50 40 -24 -50 0 -80 Z', '#f8bbd0', 2.4),
            stroke('M-20 -20 C-24 10 -30 40 -34 70 M20 -20 C24 10 30 40 34 70 M0 -50 C0 -20 0 30 0 80',
                   light('#f8bbd0', 0.5), 2),
            stroke('M-60 20 C-40 -40 -20 -90 0 -122', light(coat, 0.3), 4, opacity=0.7)]


def ear_magnified():
    c = '#f8bbd0'
    hairs = ' '.join(f'M{r1(120 * math.cos(a))} {r1(120 * math.sin(a))} L{r1(136 * math.cos(a + 0.05))} {r1(136 * math.sin(a + 0.05))}'
                     for a in (i * math.pi / 14 for i in range(28)))
    return [dot(0, 0, 140, c, fill=body(c, (-140, -140, 140, 140)), lineColor='#ad1457', lineWidth=4),
            stroke(hairs, dark(c, 0.2), 2),
            oval(10, 20, 60, 70, fill={'radial': [10, 20, 60, 70], 'stops': [[0, '#c2185b', 0.45], [1, '#f8bbd0', 0]]}),
            stroke('M-80 -40 C-60 -80 -20 -104 20 -110', '#ffffff', 6, opacity=0.6)]


def card(c='#fffde7', line='#6d4c41'):
    return shape(rrect(-50, -40, 100, 80, 12), c, 3, line=line)


def horse_icon(coat):
    hair = mane_of(coat)
    return [card(),
            shape('M-30 28 C-30 8 -22 -10 -6 -22 C2 -28 10 -30 18 -26 C26 -22 32 -10 34 0 C36 6 30 10 24 6 '
                  'C18 2 12 4 10 10 C8 18 10 24 12 30 Z', coat, 2.4),
            shape('M-26 22 C-28 2 -18 -16 -2 -26 C-8 -12 -12 4 -12 24 Z', hair, 1.8),
            shape('M6 -24 C6 -32 10 -36 14 -38 C16 -32 16 -28 14 -24 Z', coat, 1.8),
            oval(14, -12, 2.4, 3, fill='#2b1d14'), dot(15, -13, 0.9, '#ffffff')]


def ear_icon(coat):
    return [shape(rrect(-50, -40, 100, 80, 12), '#e8f5e9', 3, line='#2e7d32'),
            shape('M0 -30 C14 -18 28 12 27 28 C18 32 -18 32 -27 28 C-28 12 -14 -18 0 -30 Z', coat, 2.4),
            shape('M0 -16 C8 -8 15 12 14 22 C8 25 -8 25 -14 22 C-15 12 -8 -8 0 -16 Z', '#f8bbd0', 1.4)]


def horseshoe_icon(coat):
    shoe = ('M-24 26 C-32 10 -32 -14 -18 -26 C-8 -34 8 -34 18 -26 C32 -14 32 10 24 26 L14 26 '
            'C20 12 20 -10 12 -17 C6 -22 -6 -22 -12 -17 C-20 -10 -20 12 -14 26 Z')
    holes = ' '.join(f'M{x} {y} L{x} {y + 0.1}' for x, y in ((-22, 12), (-24, -2), (-18, -16), (22, 12), (24, -2), (18, -16)))
    return [dot(0, 0, 34, coat, fill=body(coat, (-34, -34, 34, 34)), lineColor='#455a64', lineWidth=6)] + \
        scaled([shape(shoe, '#eceff1', 3, line='#37474f'), stroke(holes, '#37474f', 3.4),
                stroke('M-14 -24 C-6 -30 6 -30 14 -24', '#ffffff', 2)], 0.74, 0, 2)


def dream_pictures():
    apple = [dot(0, 0, 30, '#e53935', fill=body('#e53935', (-30, -30, 30, 30)), lineColor=ink('#e53935'), lineWidth=2.4),
             stroke('M0 -26 C0 -34 2 -38 4 -42', '#5d4037', 4),
             shape('M4 -36 C12 -44 22 -40 24 -34 C16 -30 8 -32 4 -36 Z', '#43a047', 1.6),
             oval(-12, -12, 7, 4, fill='#ffffff', fillAlpha=0.6)]
    carrot_ = scaled(carrot(), 1.25, 0, 4)
    return apple, carrot_


# --- the care stage's targets ----------------------------------------------------------------

def feed_bucket():
    c = WOOD
    return [oval(0, 0, 55, 30, c, 3),
            stroke('M-30 -24 C-34 -4 -34 14 -30 26 M0 -30 L0 30 M30 -24 C34 -4 34 14 30 26', ink(c), 1.6),
            oval(0, 0, 46, 23, fill=body(dark(c, 0.35), (-46, -23, 46, 23))),
            stroke('M-52 -6 C-40 -26 40 -26 52 -6', '#b0bec5', 3)]


def oats(box, a=1.0):
    x, y, w, h = box
    if h <= 0:
        return []
    out = [oval(x + w / 2, y + h / 2, w / 2, h / 2, fill=body('#e6c15a', (x, y, x + w, y + h)), fillAlpha=a)]
    if h > 16:
        grains = ' '.join(f'M{r1(x + w * fx)} {r1(y + h * fy)} l3 -1.4'
                          for fx, fy in ((0.25, 0.3), (0.5, 0.25), (0.72, 0.4), (0.35, 0.62), (0.6, 0.7), (0.82, 0.62)))
        out.append(stroke(grains, '#b8913f', 2.2))
    return out


def feed_dish():
    c = '#eeeeee'
    return [oval(0, 4, 60, 16, fill=dark('#bdbdbd', 0.1)),
            oval(0, 0, 60, 20, c, 3, line='#757575'),
            oval(0, -1, 44, 12, fill=body('#d6d6d6', (-44, -13, 44, 11)))]


def jewel_box():
    c = '#ab47bc'
    return [shape(rrect(-60, -40, 120, 80, 14), c, 3),
            stroke('M-60 -12 L60 -12', ink(c), 2),
            stroke('M-40 -40 L-40 40 M40 -40 L40 40', '#ffd54f', 7),
            stroke('M-40 -40 L-40 40 M40 -40 L40 40', ink('#ffd54f'), 1.2, opacity=0.6),
            shape(rrect(-9, -6, 18, 20, 5), '#ffd54f', 2),
            dot(0, 1, 3, ink('#ffd54f')),
            stroke('M-52 -30 C-30 -36 0 -36 20 -34', light(c, 0.4), 3)]


def jewel_lid(y):
    c = '#ba68c8'
    return [shape(rrect(-64, y, 128, 14, 6), c, 2.4),
            stroke(f'M-40 {y} L-40 {y + 14} M40 {y} L40 {y + 14}', '#ffd54f', 6),
            stroke(f'M-56 {y + 4} L56 {y + 4}', light(c, 0.45), 2)]


def gem_tile():
    return [shape(rrect(-110, -100, 220, 200, 30), None, 2.4, fill=body('#e8eaf6', (-110, -100, 110, 100)),
                  line='#7986cb', fillAlpha=0.8),
            stroke(' '.join(f'M{x} -90 L{x} 90' for x in (-60, 0, 60)) + ' ' + ' '.join(f'M-100 {y} L100 {y}' for y in (-50, 0, 50)),
                   '#ffffff', 2, opacity=0.6)]


def blanket_target():
    return [shape(rrect(-70, -28, 140, 56, 20), None, 3, fill='#d1c4e9', line='#7e57c2', fillAlpha=0.45),
            stroke('M-58 -16 L58 -16 M-58 16 L58 16', '#ffffff', 2, opacity=0.7)]


def blanket_part(w, done):
    c = '#7e57c2'
    if w <= 0:
        return []
    out = [shape(rrect(-70, -28, w, 56, min(12, w / 2)), c, 0, fillAlpha=0.9)]
    if done:
        out += [shape(rrect(-70, -28, 140, 56, 12), c, 3),
                stroke('M-70 -14 L70 -14 M-70 14 L70 14', '#ffd54f', 4),
                stroke(' '.join(f'M{x} 28 L{x} 34' for x in range(-62, 63, 8)), '#ffd54f', 2.4)]
    return out


def mud_spot(rx, ry, c='#795548', a=0.85):
    return [{'path': P(blob(0, 0, rx, ry, 9, 0.14, 0.6)), 'fill': body(c, (-rx, -ry, rx, ry)), 'fillAlpha': a,
             'lineColor': ink(c), 'lineWidth': 2},
            dot(-rx * 0.3, -ry * 0.3, min(rx, ry) * 0.15, light(c, 0.35), fillAlpha=0.8),
            dot(rx * 0.35, ry * 0.2, min(rx, ry) * 0.1, light(c, 0.3), fillAlpha=0.8)]


def foam_cover(rx, ry, a):
    if a <= 0:
        return []
    out = []
    for fx, fy, fr in ((-0.45, 0.1, 0.42), (0.1, -0.25, 0.5), (0.45, 0.2, 0.4), (-0.05, 0.35, 0.38)):
        b = bubble(rx * fx, ry * fy, min(rx, ry) * fr * 1.2, round(a, 3))
        b['lineWidth'] = 1.4
        out.append(b)
    return out


def tint_cover(rx, ry, c, a):
    if a <= 0:
        return []
    return [{'path': P(blob(0, 0, rx * 1.02, ry * 1.02, 9, 0.14, 0.6)), 'fill': body(c, (-rx, -ry, rx, ry)), 'fillAlpha': round(a, 3)}]


def cloud_bubble():
    return [{'path': P(blob(0, 0, 70, 55, 10, 0.08, 0.2)), 'fill': '#ffffff', 'fillAlpha': 0.92,
             'lineColor': '#90a4ae', 'lineWidth': 3},
            dot(-60, 60, 10, '#ffffff', lineColor='#90a4ae', lineWidth=2),
            dot(-78, 80, 6, '#ffffff', lineColor='#90a4ae', lineWidth=2)]


def speech_bubble():
    return [shape('M-150 0 C-150 -34 -84 -50 0 -50 C84 -50 150 -34 150 0 C150 30 96 48 22 50 L2 78 '
                  'C0 80 -2 80 -3 77 L-14 50 C-90 48 -150 30 -150 0 Z', '#ffffff', 4, line='#ec407a')]


def stage_hand(right=True):
    """A small hand pointing right, its fingertip at (58, -2)."""
    c = '#ffd7b5'
    return [shape('M14 -9 L54 -9 C60 -9 60 5 54 5 L14 5 Z', c, 2, line='#a0522d'),
            shape(blob(2, 1, 22, 15, 9, 0.05, 0.3), c, 2, line='#a0522d'),
            stroke('M-4 -6 C2 -4 6 -4 10 -6 M-6 2 C0 4 6 4 10 2', '#c08a6a', 1.4),
            stroke('M-14 -10 C-10 -14 -4 -15 2 -14', '#ffffff', 2, opacity=0.7)]


def lens_big():
    return [stroke('M70 70 L96 136', ink(WOOD), 22), stroke('M70 70 L96 136', WOOD, 16),
            {'circle': [0, 0, 98], 'fill': '#ffffff', 'fillAlpha': 0.05, 'lineColor': '#546e7a', 'lineWidth': 10},
            ring(0, 0, 92, '#b0bec5', 3),
            stroke('M-70 -30 C-60 -60 -36 -80 -6 -86', '#ffffff', 6, opacity=0.8)]


def mane_strip(c='#c77d3a'):
    d = ('M-176 -40 L176 -40 C182 -40 182 -30 180 -20 L180 28 '
         + ' '.join(f'C{x + 2} 44 {x - 6} 44 {x - 10} 34 C{x - 14} 44 {x - 18} 44 {x - 20} 28' for x in range(180, -180, -20))
         + ' L-180 -20 C-182 -30 -182 -40 -176 -40 Z')
    strands = ' '.join(f'M{x} -32 C{x + 4} -10 {x - 4} 10 {x} 30' for x in range(-170, 171, 20))
    return [shape(d, c, 3), stroke(strands, light(c, 0.35), 1.6)]


def mane_combed(w, line):
    if w <= 0:
        return []
    out = [{'path': P(rrect(-180, -40, w, 80, min(20, w / 2))), 'fill': '#fff3e0', 'fillAlpha': 0.45}]
    if line:
        out.append(stroke(' '.join(f'M{x} -34 C{x + 3} -10 {x - 3} 10 {x} 32' for x in range(-170, 171, 10)), '#ffffff', 1.6, opacity=0.8))
    return out


COATS = ['#8d5a34', '#5876bf', '#94bf58', '#9b3a8f', '#75a39b', '#bf9058', '#523a9b', '#d4c9b0', '#3b2a20', '#c0c0c0',
         '#e0a060', '#704030', '#f0e8d8', '#a05050', '#506070', '#b08040', '#303030', '#d08090', '#60a0c0']


def bow_squashed(sy):
    """The ribbon's bow, opened to sy of its height."""
    out = []
    for e in bow_art():
        if 'path' in e:
            e = dict(e, path=_xf_path(e['path'], lambda x, y: (x * 1.33, y * 1.2 * sy)))
            e['fill'] = body('#d81b60', path_box(e['path']))
            out.append(e)
    out.append(oval(0, 0, 9, max(0.5, 9 * sy), fill=body('#d81b60', (-9, -9, 9, 9)), lineColor=ink('#d81b60'), lineWidth=2.4))
    return out


def draw_stage(L):
    for k, (tool, s) in enumerate(STAGE_TOOLS, 1):
        name = f'CareStageItem{k}'
        L.art(name, [L.tile(name)] + scaled(tool(), s, 0, 5))
        # the tool in hand keeps the box it is tested with against the targets
        L.frame('CareStageObj', k, [{'rect': [-48, -36, 96, 72], 'fill': '#ffffff', 'fillAlpha': 0}]
                + scaled(tool(), s * 1.33))
    for k in range(1, 7):
        L.art(f'CareStagePiece{k}', stage_piece(k))
        L.art(f'CareStageSlot{k}', stage_slot(k))
    for panel in ('Symbol19copy3_4330', 'Symbol19copy2_4393'):
        for n in range(1, 7):
            L.frame(panel, n, page_dots(n, 445, 230, 150))
    for k, coat in enumerate(COATS, 1):
        L.frame('Symbol2copy7_3878', k, stage_horse(coat))
        L.frame('Symbol51_4220', k, ear_view(coat))
        L.frame('Symbol37_4136', k, horse_icon(coat))
        L.frame('元件7副本2_4562', k, ear_icon(coat))
        L.frame('马掌_3806', k, horseshoe_icon(coat))
    L.frame('Symbol51_4220', 20, ear_magnified())
    # The targets' frames: how far each has filled, faded or opened on frame k.
    L.art('Symbol137_4129', feed_bucket())
    for k in range(2, 18):
        L.frame('Symbol137_4129', k, oats((-45, -22, 90, 1 + 2.75 * (k - 1))))
    L.art('Symbol49_4134', feed_dish())
    for k in range(2, 21):
        L.frame('Symbol49_4134', k, oats((-40, -12, 80, 1 + (k - 1) * 24 / 19)))
    L.art('Symbol138_4135', jewel_box())
    for k in range(2, 12):
        L.frame('Symbol138_4135', k, jewel_lid(-44 - k))
    L.art('Symbol3copy9_4138', gem_tile())
    L.art('CareStageGem', gem(0, -1, 24, '#4fc3f7'))
    L.art('Symbol139_4092', blanket_target())
    for k in range(2, 122):
        w = 1 + (k - 1) * 140 / 120
        L.frame('Symbol139_4092', k, blanket_part(w, w >= 140))
    for name, (rx, ry), cover, frames, steps in (
            ('Symbol10copy4_4221', (60, 35), 'foam', 40, 39), ('Symbol143_4232', (40, 30), 'foam', 80, 39),
            ('Symbol90copy3_4228', (20, 20), '#b3e5fc', 80, 60), ('Symbol144_4222', (26, 18), '#ffccbc', 20, 19),
            ('CareStageEarSpot91', (50, 30), '#ffccbc', 40, 39)):
        L.art(name, mud_spot(rx, ry))
        for k in range(2, frames + 1):
            a = min(1.0, (k - 1) / steps)
            art = foam_cover(rx, ry, a) if cover == 'foam' else tint_cover(rx, ry, cover, a)
            if name == 'Symbol90copy3_4228' and a < 1:  # the spray's mist lands drop by drop
                t = k * 2.39996
                art += water_drop(r1(14 * math.cos(t)), r1(14 * math.sin(t)), 8, 11, '#81d4fa', 1)
            L.frame(name, k, art)
    L.art('Symbol1copy30_4238', cloud_bubble())
    apple, carrot_ = dream_pictures()
    L.frame('Symbol1copy30_4238', 1, apple)
    L.frame('Symbol1copy30_4238', 2, carrot_)
    L.art('Symbol1copy5_4329', speech_bubble())
    L.art('CareStageHand', stage_hand())
    L.art('CareStageLense', lens_big())
    L.art('Symbol11copy3_4104', mane_strip())
    for k in range(2, 137):
        if k <= 18:
            art = mane_combed(21 + 20 * (k - 2), False)
        else:
            art = mane_combed(360, k <= 24)
        if k >= 25:
            h = 0.7 + 0.3 * (k - 25) if k <= 36 else min(25.0, 4.0 + 0.75 * (k - 36))
            art += bow_squashed(h / 25)
        L.frame('Symbol11copy3_4104', k, art)
    L.frame('CareStageHorsePose', 2, [shape('M140 -116 C142 -132 150 -142 159 -147 C159 -134 155 -124 148 -114 Z',
                                            '#6d4c41', 2.4)])
    for panel in ('Symbol19copy3_4330', 'Symbol19copy2_4393'):
        L.art(panel, [shape(rrect(445, -80, 150, 330, 30), None, 4, fill=body('#fff3e0', (445, -80, 595, 250)),
                            line='#a1887f', fillAlpha=0.95)])
    L.frame('CareStageHintBox', 1, [shape(rrect(-50, -50, 100, 100, 20), '#fff9c4', 4, line='#f9a825')] + bulb())


# --- the pointing hand of the guides ------------------------------------------------------------

def pointing_hand(down):
    """A hand whose index finger points at (0, 0): to the right, or turned to point down."""
    c = '#ffe0c4'
    line = '#a0522d'
    parts = [('M-58 -7 L-7 -7 C-2 -7 1 -4 1 0 C1 4 -2 7 -7 7 L-58 7 Z', True),
             (blob(-74, 2, 20, 17, 9, 0.06, 0.4), True),
             ('M-82 -13 C-72 -21 -60 -18 -56 -9 C-62 -6 -72 -7 -82 -8 Z', True),
             ('M-62 8 C-58 10 -56 13 -58 16 M-66 -2 C-60 0 -58 3 -60 6', False),
             ('M-52 -3 L-20 -3', False)]
    f = (lambda x, y: (-y, x)) if down else (lambda x, y: (x, y))
    out = []
    for d, filled in parts:
        d = _xf_path(P(d), f)
        if filled:
            out.append(shape(d, c, 2.6, line=line))
        else:
            out.append(stroke(d, light(line, 0.25), 1.6))
    out[-1]['lineColor'] = light(c, 0.5)
    return out


# --- writing the files -----------------------------------------------------------------------

def load(name):
    path = os.path.join(ROOT, 'assets', 'library', name + '.json')
    with open(path, encoding='utf-8') as f:
        return path, json.load(f)


def save(path, doc):
    syms = doc['symbols']
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in syms.items()]
    with open(path, 'w', encoding='utf-8') as f:
        f.write('{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n')


class Lib:
    def __init__(self, doc):
        self.s = doc['symbols']

    def art(self, name, art):
        assert name in self.s, name
        self.s[name]['art'] = art

    def frame(self, name, key, art):
        fa = self.s[name]['frameArt']
        assert str(key) in fa, (name, key)
        fa[str(key)] = art

    def tile(self, name):
        """The tray tile behind a tool: kept as it stands."""
        return self.s[name]['art'][0]


def loader_icon(tool, s):
    return [dot(-112, 0, 18, '#ffffff', lineColor='#ffb74d', lineWidth=2.4)] + scaled(tool(), s, -112, 0)


def draw_horse_care(L):
    # the bar's picture of the tool at work
    for k, (tool, sc) in enumerate(((sponge, 0.42), (curry_brush, 0.42), (comb, 0.4), (spray_bottle, 0.36),
                                    (toothbrush, 0.36)), 1):
        L.frame('CareLoader', k, loader_icon(tool, sc))
    L.art('CareLoader1', [L.s['CareLoader1']['art'][0]] + loader_icon(hoof_brush, 0.42))
    L.art('CareHandArtDown', pointing_hand(True))
    L.art('CareHandArtRight', pointing_hand(False))
    for i, tool in enumerate(HORSE_TOOLS, 1):
        name = f'CareHorseTool{i}'
        L.art(name, [L.tile(name)] + tool())
        L.frame('CareHorseDrag', i, scaled(tool(), 1.3))
    L.art('CareBarn', barn())
    L.art('CareFloorMess', floor_mess())
    L.art('CareTrash1', dung())
    L.art('CareTrash2', paper_ball())
    L.art('CareTrash3', scaled(apple_core(), 1.1, -4, 7))
    L.art('CareTrash4', scaled(carrot(), 1, 0, 6))
    L.art('CareBin', trash_bin())
    L.art('CarePuff', puff())
    L.art('CareMud', mud())
    L.art('CareFoam', foam())
    L.art('CareDrops', drops())
    L.art('CareShine', shine())
    L.art('CareSprayLayer', spray_layer())
    L.art('CareTangle', scaled(hair_locks('#7b4a26', True), 0.9))
    L.art('CareNeatHair', scaled(hair_locks('#7b4a26', False), 0.9))
    L.art('CareSprayPuff', spray_puff())
    L.art('CareBrushFoam', brush_foam())
    L.art('CareNailDrag', nail_upright(0, 0))
    L.art('CareWater', water_hose())
    L.frame('CareWater', 2, water_drop(0, -55, 12, 30, '#81d4fa') + water_drop(-20, -47, 12, 26, '#81d4fa')
            + water_drop(20, -47, 12, 26, '#81d4fa'))
    L.art('CareMouthIcon', mouth_icon())
    L.art('CareTartar', tartar())
    L.art('CareSparkle', sparkle())
    L.art('CareBadTooth', bad_tooth())
    L.art('CareToothArt', tooth())
    L.art('CarePlaque', plaque())
    L.art('CareTooth', tooth())
    L.art('CareLip', lip())
    L.art('CareOilDrop', oil_drop())
    L.art('CareMark', mark())
    L.art('CareWheelArt', wheel())
    L.art('CareDirtBlob', dirt_blob())
    L.art('CareDirtBig', dirt_big())
    L.art('CareWet', wet())
    L.art('CareRough', rough())
    L.art('CareHoofWall', hoof_wall())
    L.art('CarePlateNail', plate_nail_seat())
    L.frame('CarePlateNail', 1, plate_nail_frame1())
    L.art('CarePlate', plate())
    L.art('CareNailHead', nail_head())
    L.art('CareNailHole', nail_hole())
    L.art('CareLegPanel', leg_panel())


def main():
    care_path, care = load('care')
    stage_path, stage = load('carestage')
    L = Lib(care)
    draw_horse_care(L)
    draw_princess_care(L)
    draw_stage(Lib(stage))
    save(care_path, care)
    save(stage_path, stage)


if __name__ == '__main__':
    main()
