#!/usr/bin/env python3
"""The horse's outfit items and their pictures.

Draws, in the style of docs/art.md, every item the studio horse wears (DressHorsePart1..6: manes,
coat markings, saddles and saddle cloths, head gear, leg wraps and boots, tails; one frame per item,
the last empty), the wardrobe pictures of each item from the same drawing (DressHorseThumb*), the
muzzle patch that follows the markings (DressHorseSkinColour), the studio banner's foal, apple,
carrot, arrow and hearts (DressCartoon*), and in engine-parts.json the horse game's dressing panel
(DressPanelItem_p1..p3_*, the dragged Item1..4, DressCategoryButton1..3) from the same items.

Run from the top of the tree:  python3 tools/art/horse_outfits.py
It rewrites only the drawing entries of those symbols, in place, one symbol a line.
  --preview DIR   also writes DIR/preview.json, a library of sheets (PvSheet1..) that lay every
                  item out on the studio horse, for  glimmerfoal --headless --root PvSheetN
                  --library DIR/preview.json  and a screenshot.
Standard library only.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
DRESSUP = os.path.join(TOP, 'assets', 'library', 'dressup.json')
PARTS = os.path.join(TOP, 'assets', 'library', 'engine-parts.json')

INK = (0x2a, 0x1a, 0x10)

# ---------------------------------------------------------------- colours


def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b) if isinstance(b, str) else b
    return hexc(tuple(x + (y - x) * t for x, y in zip(a, b)))


def light(c, t):
    return mix(c, '#ffffff', t)


def dark(c, t):
    return mix(c, '#000000', t)


def ink(c):
    return mix(c, INK, 0.62)


def strand(c):
    return light(c, 0.35)


# ---------------------------------------------------------------- geometry

def r1(v):
    v = round(v, 1)
    return 0.0 if v == 0 else v


def fmt(v):
    v = r1(v)
    return str(int(v)) if v == int(v) else str(v)


def bez(p0, p1, p2, p3, t):
    u = 1 - t
    return (u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
            u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1])


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def norm(v):
    d = math.hypot(v[0], v[1]) or 1.0
    return (v[0] / d, v[1] / d)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def rot(p, ang, c=(0, 0)):
    s, co = math.sin(ang), math.cos(ang)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * co - y * s, c[1] + x * s + y * co)


class Path:
    """Absolute path commands kept as numbers, so a drawing can be moved and scaled whole."""

    def __init__(self):
        self.cmds = []

    def M(self, p):
        self.cmds.append(('M', p))
        return self

    def L(self, p):
        self.cmds.append(('L', p))
        return self

    def Q(self, c, p):
        self.cmds.append(('Q', c, p))
        return self

    def C(self, c1, c2, p):
        self.cmds.append(('C', c1, c2, p))
        return self

    def Z(self):
        self.cmds.append(('Z',))
        return self

    def points(self):
        return [p for c in self.cmds for p in c[1:]]

    def text(self, s=1.0, d=(0, 0)):
        out = []
        for c in self.cmds:
            out.append(c[0] + ' '.join(fmt(p[0] * s + d[0]) + ' ' + fmt(p[1] * s + d[1]) for p in c[1:]))
        return ' '.join(out)


def smooth(pts, closed=True, tension=1.0):
    """A Catmull-Rom curve through the points, as cubic pieces."""
    p = Path().M(pts[0])
    n = len(pts)
    last = n if closed else n - 1
    for i in range(last):
        a = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        b = pts[i]
        c = pts[(i + 1) % n]
        d = pts[(i + 2) % n] if (closed or i + 2 < n) else c
        k = tension / 6.0
        p.C((b[0] + (c[0] - a[0]) * k, b[1] + (c[1] - a[1]) * k),
            (c[0] - (d[0] - b[0]) * k, c[1] - (d[1] - b[1]) * k), c)
    if closed:
        p.Z()
    return p


def ellipse_path(cx, cy, rx, ry, ang=0.0):
    k = 0.5523
    pts = [(rx, 0), (rx, ry * k), (ry * k * 0 + rx * k, ry), (0, ry), (-rx * k, ry), (-rx, ry * k), (-rx, 0),
           (-rx, -ry * k), (-rx * k, -ry), (0, -ry), (rx * k, -ry), (rx, -ry * k), (rx, 0)]
    pts = [rot((cx + x, cy + y), ang, (cx, cy)) for x, y in pts]
    p = Path().M(pts[0])
    for i in range(1, 13, 3):
        p.C(pts[i], pts[i + 1], pts[i + 2])
    return p.Z()


def star_path(cx, cy, r, inner=0.48, n=5, ang=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = ang + i * math.pi / n
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p = Path().M(pts[0])
    for q in pts[1:]:
        p.L(q)
    return p.Z()


def heart_path(cx, cy, r, ang=0.0):
    raw = [(0, r * 0.95), (-r * 1.05, r * 0.05), (-r * 0.95, -r * 0.75), (-r * 0.25, -r * 0.9), (0, -r * 0.45),
           (r * 0.25, -r * 0.9), (r * 0.95, -r * 0.75), (r * 1.05, r * 0.05)]
    P = [rot((cx + x, cy + y), ang, (cx, cy)) for x, y in raw]
    p = Path().M(P[0])
    p.C(P[1], P[2], P[3]).Q(P[4], P[4]).Q(P[4], P[5]).C(P[6], P[7], P[0])
    return p.Z()


def flower_path(cx, cy, r, petals=5, ang=0.0):
    p = Path()
    pts = []
    for i in range(petals):
        a = ang + i * 2 * math.pi / petals
        b = a + math.pi / petals
        pts.append(((cx + r * 0.35 * math.cos(b), cy + r * 0.35 * math.sin(b)), a))
    start = pts[-1][0]
    p.M(start)
    for (q, a) in pts:
        tip = (cx + r * 1.25 * math.cos(a), cy + r * 1.25 * math.sin(a))
        side = 0.55
        c1 = (cx + r * 1.1 * math.cos(a - side), cy + r * 1.1 * math.sin(a - side))
        c2 = (cx + r * 1.1 * math.cos(a + side), cy + r * 1.1 * math.sin(a + side))
        p.C(c1, tip, tip).C(tip, c2, q)
    return p.Z()


# ---------------------------------------------------------------- entries

def lit(c, box):
    """The body fill of docs/art.md: a radial gradient lit from the top left."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = max((x1 - x0) / 2, 1), max((y1 - y0) / 2, 1)
    return {'radial': [cx - 0.3 * hw, cy - 0.35 * hh, 1.25 * hw, 1.25 * hh],
            'stops': [[0, light(c, 0.28)], [0.55, c], [1, dark(c, 0.22)]]}


def upright(c, box):
    x0, y0, x1, y1 = box
    return {'linear': [0, y0, 0, y1 if y1 > y0 else y0 + 1], 'stops': [[0, light(c, 0.18)], [1, dark(c, 0.20)]]}


def bbox_of(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


class Art:
    """A drawing: a list of entries in the horse's coordinates."""

    def __init__(self, lw=2.6):
        self.items = []
        self.lw = lw

    def shape(self, path, colour, shade='lit', line=True, lw=None, alpha=None, outline=None):
        e = {'path': path}
        if colour is not None:
            if shade == 'lit':
                e['fill'] = ('lit', colour)
            elif shade == 'up':
                e['fill'] = ('up', colour)
            else:
                e['fill'] = ('flat', colour)
        if line:
            e['lineColor'] = outline or ink(colour)
            e['lineWidth'] = lw if lw is not None else self.lw
        if alpha is not None:
            e['alpha'] = alpha
        self.items.append(e)
        return e

    def stroke(self, path, colour, lw=None):
        self.items.append({'path': path, 'lineColor': colour, 'lineWidth': lw if lw is not None else self.lw * 0.7})

    def circle(self, c, r, colour, line=False, lw=None, shade='flat', outline=None):
        self.shape(ellipse_path(c[0], c[1], r, r), colour, shade, line, lw, outline=outline)

    def spark(self, c, r):
        """A small highlight: a white dot."""
        self.items.append({'path': ellipse_path(c[0], c[1], r, r), 'fill': ('flat', '#ffffff'), 'alpha': 0.8})

    def points(self):
        return [p for e in self.items for p in e['path'].points()]

    def emit(self, s=1.0, d=(0, 0), lwscale=None, minlw=0.8):
        lwscale = s if lwscale is None else lwscale
        out = []
        for e in self.items:
            pts = e['path'].points()
            box = bbox_of(pts)
            box = (box[0] * s + d[0], box[1] * s + d[1], box[2] * s + d[0], box[3] * s + d[1])
            o = {'path': e['path'].text(s, d)}
            if 'fill' in e:
                kind, c = e['fill']
                if kind == 'lit' and (box[2] - box[0]) * (box[3] - box[1]) > 60 * s * s:
                    f = lit(c, box)
                    o['fill'] = {'radial': [round(v, 1) for v in f['radial']], 'stops': f['stops']}
                elif kind == 'up' and box[3] - box[1] > 4 * s:
                    f = upright(c, box)
                    o['fill'] = {'linear': [round(v, 1) for v in f['linear']], 'stops': f['stops']}
                else:
                    o['fill'] = c
            if 'alpha' in e:
                o['opacity'] = e['alpha']
            if 'lineColor' in e:
                o['lineColor'] = e['lineColor']
                o['lineWidth'] = round(max(minlw, e['lineWidth'] * lwscale), 2)
            out.append(o)
        return out


# ---------------------------------------------------------------- the studio horse's shape

# The crest of the neck, withers to poll, where the mane grows (from DressHorseBody).
CREST = ((24.8, -9.4), (37.8, -56), (79.9, -100.5), (120.4, -119.3))
# The top line of the back, rump to withers.
BACK = ((-132, -9.4), (-76, -30.2), (8, -9.4), (75.2, -22.4))
# The body outline (closed), the neck and the head, used to keep markings on the coat.
BODY = [((-132, -9.4), (-76, -30.2), (8, -9.4), (75.2, -22.4)),
        ((75.2, -22.4), (120, -27.6), (131.2, 46.5), (100.4, 79)),
        ((100.4, 79), (64, 110.2), (-76, 112.8), (-120.8, 89.4)),
        ((-120.8, 89.4), (-165.6, 71.2), (-168.4, 3.6), (-132, -9.4))]
NECK = [((58.4, 53), (58.4, 53), (24.8, -9.4), (24.8, -9.4)),
        ((24.8, -9.4), (37.8, -56), (79.9, -100.5), (120.4, -119.3)),
        ((120.4, -119.3), (120.4, -119.3), (138, -68.1), (138, -68.1)),
        ((138, -68.1), (139.3, -33), (125.3, 3.9), (108.8, 40)),
        ((108.8, 40), (108.8, 40), (58.4, 53), (58.4, 53))]
HEAD = [((111.6, -107.8), (120.4, -130.8), (154.5, -127), (173.2, -118)),
        ((173.2, -118), (190.8, -111.6), (206.2, -109.1), (213.9, -93.7)),
        ((213.9, -93.7), (220.5, -78.4), (209.5, -61.7), (190.8, -63)),
        ((190.8, -63), (173.2, -64.3), (160, -68.1), (146.8, -63)),
        ((146.8, -63), (122.6, -57.9), (102.8, -72), (111.6, -107.8))]
# Leg centres (x), their half widths and whether they are far legs, at the wraps' height.
LEGS = [(-118.0, 10.5, True), (-83.0, 10.5, False), (52.0, 10.5, True), (87.0, 10.5, False)]
COAT = '#f3e5d0'


def poly(curves, n=16):
    pts = []
    for c in curves:
        for i in range(n):
            pts.append(bez(*c, i / n))
    return pts


BODY_POLY = poly(BODY)
NECK_POLY = poly(NECK)
HEAD_POLY = poly(HEAD)


def inside(p, polygon):
    x, y = p
    hit = False
    n = len(polygon)
    for i in range(n):
        (x1, y1), (x2, y2) = polygon[i], polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def on_coat(c, r, margin=4):
    pts = [(c[0] + (r + margin) * math.cos(a), c[1] + (r + margin) * math.sin(a)) for a in
           [i * math.pi / 6 for i in range(12)]] + [c]
    return all(inside(p, BODY_POLY) or inside(p, NECK_POLY) or inside(p, HEAD_POLY) for p in pts)


def back_y(x):
    best = None
    for i in range(201):
        p = bez(*BACK, i / 200)
        if best is None or abs(p[0] - x) < abs(best[0] - x):
            best = p
    return best[1]


# ---------------------------------------------------------------- palettes

MANE_COLOURS = ['#f2c94c', '#ff8fc0', '#7ec8f2', '#b58ee6',   # blonde, pink, sky, lilac
                '#8a5a3b', '#ff6f91', '#5fd3b3', '#f7a35c',   # chestnut, rose, mint, apricot
                '#e8e4f0', '#4a3b6b', '#ffd166', '#c77dff',   # silver, midnight, gold, violet
                '#3a2a22', '#ff9e80', '#80d8ff', '#a5d66b',   # black, coral, ice, lime
                '#d4a373', '#f48fb1', '#9fa8da', '#ffb3c7']   # honey, candy, periwinkle, blush
ORNAMENTS = ['#ff4f9a', '#ffffff', '#ffd54f', '#7e57c2', '#4fc3f7', '#66bb6a', '#ff7043', '#ec407a']

ITEM_COLOURS = ['#ff6fae', '#4fb3ff', '#b76ee0', '#66bb6a', '#ffb74d', '#e5395b', '#26c6da', '#9575cd',
                '#ffd54f', '#8d6e63', '#f06292', '#5c6bc0', '#aed581', '#ff8a65', '#4db6ac', '#ba68c8',
                '#fff176', '#7986cb', '#ef5350', '#81d4fa', '#dce775', '#ce93d8', '#ffab91', '#a1887f',
                '#80cbc4', '#f8bbd0', '#90caf9', '#c5e1a5', '#ffcc80', '#b39ddb']


# ---------------------------------------------------------------- manes

def mane(i):
    kind, group = (i - 1) % 5, (i - 1) // 5
    c = MANE_COLOURS[((i - 1) * 7 + group) % len(MANE_COLOURS)]
    orn = ORNAMENTS[(i + group) % len(ORNAMENTS)]
    if orn == c:
        orn = '#ffffff'
    a = Art(2.6)
    rainbow = group == 3 and kind == 0
    down = norm((0.5, 1.0))            # locks fall down and onto the neck
    out = norm((-0.76, -0.65))         # away from the neck, over the crest

    def crest(t):
        return bez(*CREST, t)

    if kind in (0, 3):
        # One mass of hair over the crest, falling in locks onto the neck; the long mane waves and has a
        # ribbon woven through it.
        n = 5 if kind == 0 else 6
        lengths = [30, 42, 46, 40, 26] if kind == 0 else [34, 50, 58, 56, 44, 28]
        t0, t1 = 0.04, 0.97
        outer = [add(crest(t), out, 5 + 4 * math.sin(math.pi * t)) for t in [t0 + (t1 - t0) * j / 8 for j in range(9)]]
        outer.append(add(crest(1.0), (4, -6)))
        inner = []
        ts = [t1 - (t1 - t0) * (k + 0.5) / n for k in range(n)]
        for k, t in enumerate(ts):
            L = lengths[::-1][k] if k < len(lengths) else 24
            base = crest(t)
            sway = -3 if kind == 0 else (-8 if k % 2 else 3)
            tip = add(add(base, down, L), (sway, 0))
            notch = add(crest(max(t0, t - (t1 - t0) / (2 * n))), down, L * 0.62)
            inner += [add(lerp(base, tip, 0.72), (7, -1)), add(tip, (2, -2)), add(tip, (-3, 1)),
                      add(lerp(notch, tip, 0.35), (-2, 0)), notch]
        inner.append(add(crest(t0), down, 8))
        pts = outer + inner
        cols = ['#ff6f91', '#ffb74d', '#ffe066', '#8bd17c', '#6ec6ff', '#9f86e8'] if rainbow else None
        a.shape(smooth(pts), c)
        if cols:
            # rainbow: each lock its own colour, over the mass
            for k, t in enumerate(ts):
                L = lengths[::-1][k]
                base = crest(t)
                tip = add(add(base, down, L), (-6, 0))
                w = 9
                lock = [add(base, out, 3), add(crest(min(1, t + 0.07)), out, 2), add(lerp(base, tip, 0.6), (w, 0)),
                        tip, add(lerp(base, tip, 0.5), (-w * 0.5, 0))]
                a.shape(smooth(lock), cols[k % len(cols)], 'lit', True, 2.0)
        strands = Path()
        for k, t in enumerate(ts):
            L = lengths[::-1][k]
            base = crest(t)
            tip = add(add(base, down, L * 0.8), (-4 if kind == 0 else -6, 0))
            strands.M(add(base, down, 5)).Q(add(lerp(base, tip, 0.5), (5, 0)), tip)
        a.stroke(strands, strand(c), 1.8)
        # the forelock, between the ears and onto the forehead
        fl = [(118, -126), (128, -134), (140, -126), (147, -110), (141, -113), (137, -106), (131, -116), (122, -116)]
        a.shape(smooth(fl), c if not cols else cols[2], 'lit', True, 2.2)
        a.stroke(Path().M((127, -127)).Q((136, -122), (139, -111)), strand(c if not cols else cols[2]), 1.4)
        shine = smooth([add(crest(t), down, 6) for t in (0.25, 0.45, 0.65, 0.85)], closed=False)
        a.stroke(shine, light(c, 0.55), 2.6)
        if kind == 3:
            # a ribbon woven down the mane, with a bow at the top
            pts = [crest(t) for t in (0.12, 0.3, 0.5, 0.7, 0.9)]
            rib = [add(p, down, 18 + (8 if j % 2 else -2)) for j, p in enumerate(pts)]
            a.stroke(smooth(rib, closed=False), orn, 4.2)
            a.stroke(smooth(rib, closed=False), light(orn, 0.45), 1.4)
            bow(a, add(crest(0.98), (-2, -7)), 8, orn)
        elif group in (1, 2):
            # beads or flowers along the crest
            for t in (0.3, 0.55, 0.8):
                p = add(crest(t), down, 10)
                if group == 1:
                    a.circle(p, 3.6, orn, line=True, lw=1.4, shade='lit')
                else:
                    a.shape(flower_path(p[0], p[1], 5), orn, 'flat', True, 1.2)
                    a.circle(p, 2, '#ffd54f')
    elif kind == 1:
        # Plaits: little braids hanging from the crest, each tied with a bow.
        n = 6
        side = norm((down[1], -down[0]))
        for k in range(n):
            t = 0.22 + 0.72 * k / (n - 1)
            base = crest(t)
            left, right, cross = [], [], Path()
            for j in range(4):
                p = add(base, down, 4 + j * 8.5)
                q = add(base, down, 8.25 + j * 8.5)
                left += [add(p, side, -7.5), add(q, side, -5.2)]
                right += [add(p, side, 7.5), add(q, side, 5.2)]
                cross.M(add(p, side, -5 if j % 2 else 5)).Q(add(p, down, 2.5), add(q, side, 2 if j % 2 else -2))
            tip = add(base, down, 36)
            pts = left + [add(tip, side, -4), add(tip, down, 8), add(tip, side, 4)] + right[::-1]
            a.shape(smooth(pts), c, 'lit', True, 2.0)
            a.stroke(cross, strand(c), 1.6)
            bow(a, add(base, down, 31), 4.8, orn if group != 2 else ORNAMENTS[k % len(ORNAMENTS)])
    elif kind == 2:
        # Curls: a band of hair along the crest, rolling up into ringlets.
        n = 7
        band = [add(crest(t), out, 5) for t in (0.1, 0.35, 0.6, 0.85, 1.0)] + \
               [add(crest(t), down, 14) for t in (0.98, 0.7, 0.4, 0.12)]
        a.shape(smooth(band), c)
        for k in range(n):
            t = 0.18 + 0.78 * k / (n - 1)
            base = crest(t)
            ctr = add(base, down, 20)
            r = 9.5 - 0.5 * abs(k - 3)
            pts = [add(base, out, 5), add(crest(min(1, t + 0.09)), out, 5), add(ctr, (r, -2)), add(ctr, (0, r)),
                   add(ctr, (-r, 1))]
            a.shape(smooth(pts), c)
        for k in range(n):
            t = 0.18 + 0.78 * k / (n - 1)
            ctr = add(crest(t), down, 20)
            r = 9.5 - 0.5 * abs(k - 3)
            spiral = Path().M(add(ctr, (r * 0.6, 0))).Q(add(ctr, (r * 0.6, r * 0.6)), add(ctr, (0, r * 0.55))) \
                .Q(add(ctr, (-r * 0.45, r * 0.4)), add(ctr, (-r * 0.35, 0))).Q(add(ctr, (-r * 0.2, -r * 0.35)),
                                                                              add(ctr, (r * 0.1, -r * 0.2)))
            a.stroke(spiral, ink(c), 1.6)
        if group % 2 == 1:
            for t in (0.35, 0.7):
                p = add(crest(t), out, 2)
                a.shape(heart_path(p[0], p[1], 5, -0.6), orn, 'flat', True, 1.2)
    else:
        # A short standing mane, clipped like a brush into round tufts, with a topknot at the poll.
        n = 7
        pts = []
        for k in range(n + 1):
            t = 0.16 + 0.82 * k / n
            pts.append(add(crest(t), out, 6))
            if k < n:
                for f, h in ((0.3, 11.5), (0.7, 11.5)):
                    pts.append(add(crest(t + 0.82 / n * f), out, h + 1.5 * math.sin(k)))
        pts += [add(crest(t), down, 10) for t in (0.98, 0.6, 0.2)]
        a.shape(smooth(pts), c)
        strands = Path()
        for k in range(n):
            t = 0.16 + 0.82 * (k + 0.5) / n
            strands.M(add(crest(t), down, 6)).L(add(crest(t), out, 9))
        a.stroke(strands, strand(c), 1.4)
        top = (113, -137)
        if group in (0, 2):
            puff = '#ff6fae' if group == 0 else c
            for j in range(5):
                ang = j * 2 * math.pi / 5 - 0.3
                a.circle(add(top, (6 * math.cos(ang), 6 * math.sin(ang))), 6, puff, True, 1.6, 'lit')
            a.circle(top, 5, light(orn, 0.3), True, 1.4, 'lit')
        else:
            a.shape(flower_path(top[0], top[1], 9, 6), orn, 'lit', True, 1.6)
            a.circle(top, 3.5, '#ffd54f', True, 1.2)
    return a


def bow(a, p, r, col):
    """A ribbon bow: two loops, two tails and a knot."""
    x, y = p
    loops = Path()
    loops.cmds += smooth([(x, y), (x - r * 1.3, y - r * 0.95), (x - r * 1.6, y + r * 0.1), (x - r * 1.1, y + r * 0.75)]).cmds
    loops.cmds += smooth([(x, y), (x + r * 1.1, y + r * 0.75), (x + r * 1.6, y + r * 0.1), (x + r * 1.3, y - r * 0.95)]).cmds
    tails = Path().M((x - r * 0.2, y + r * 0.2)).L((x - r * 0.9, y + r * 1.7)).L((x - r * 0.35, y + r * 1.45)) \
        .L((x + r * 0.35, y + r * 1.45)).L((x + r * 0.9, y + r * 1.7)).L((x + r * 0.2, y + r * 0.2)).Z()
    lw = max(1.2, r * 0.28)
    a.shape(tails, dark(col, 0.08), 'flat', True, lw)
    a.shape(loops, col, 'lit', True, lw)
    a.shape(ellipse_path(x, y + r * 0.05, r * 0.42, r * 0.48), light(col, 0.2), 'flat', True, lw)


# ---------------------------------------------------------------- tails

TAIL_ROOT = (-150.0, 2.0)


def tail(i):
    kind, group = (i - 1) % 5, (i - 1) // 5
    c = MANE_COLOURS[((i - 1) * 7 + group + 3) % len(MANE_COLOURS)]
    orn = ORNAMENTS[(i * 3 + group) % len(ORNAMENTS)]
    if orn == c:
        orn = '#ffffff'
    a = Art(2.6)
    x0, y0 = TAIL_ROOT
    if kind == 0:
        # a long, full tail falling in locks
        pts = [(x0 + 2, y0 - 12), (x0 + 8, y0 + 20), (x0 + 1, y0 + 60), (x0 - 8, y0 + 100), (x0 - 11, y0 + 132),
               (x0 - 15, y0 + 156), (x0 - 25, y0 + 144), (x0 - 33, y0 + 157), (x0 - 42, y0 + 142),
               (x0 - 55, y0 + 150), (x0 - 49, y0 + 110), (x0 - 37, y0 + 70), (x0 - 22, y0 + 28), (x0 - 10, y0 - 2)]
        a.shape(smooth(pts), c)
        st = Path()
        for dx, ln in ((-8, 140), (-20, 136), (-32, 130)):
            st.M((x0 - 4, y0 + 14)).Q((x0 + dx * 0.4, y0 + ln * 0.55), (x0 + dx - 6, y0 + ln))
        a.stroke(st, strand(c), 1.8)
        a.stroke(smooth([(x0 - 6, y0 + 6), (x0 - 14, y0 + 50), (x0 - 26, y0 + 100)], False), light(c, 0.55), 2.6)
        if group in (1, 3):
            a.shape(ellipse_path(x0 - 10, y0 + 34, 15, 6, -0.25), orn, 'lit', True, 1.8)
            a.spark((x0 - 16, y0 + 32), 1.8)
        if group == 2:
            for p in ((x0 - 18, y0 + 70), (x0 - 34, y0 + 110), (x0 - 12, y0 + 120)):
                a.shape(star_path(p[0], p[1], 6), '#ffe066', 'flat', True, 1.2)
    elif kind == 1:
        # a plaited tail, tied with a bow, ending in a tuft
        bc = orn
        # one braid down a gentle curve: a scalloped outline with its crossings
        spine = [(x0 - 4 - 30 * (j / 8) ** 1.3, y0 + 2 + 116 * j / 8) for j in range(9)]
        left, right, cross = [], [], Path()
        for j in range(8):
            p, q = spine[j], spine[j + 1]
            d = norm(sub(q, p))
            side = (d[1], -d[0])
            w = 16 - 5 * j / 7
            m = lerp(p, q, 0.5)
            left += [add(p, side, -w * 0.6), add(m, side, -w)]
            right += [add(p, side, w * 0.6), add(m, side, w)]
            cross.M(add(m, side, w * (0.8 if j % 2 else -0.8))).Q(add(q, d, -2), add(q, side, w * (-0.5 if j % 2 else 0.5)))
        a.shape(smooth(left + [add(spine[8], (-4, 2)), add(spine[8], (4, 2))] + right[::-1]), c, 'lit', True, 2.2)
        a.stroke(cross, strand(c), 1.8)
        tip = (x0 - 38, y0 + 124)
        a.shape(smooth([add(tip, (-6, -6)), add(tip, (8, -5)), add(tip, (10, 14)), add(tip, (-2, 26)),
                        add(tip, (-14, 14))]), c, 'lit', True, 2.2)
        a.stroke(Path().M(add(tip, (0, 2))).Q(add(tip, (-2, 12)), add(tip, (-4, 20))), strand(c), 1.6)
        bow(a, add(tip, (0, -6)), 9, bc)
    elif kind == 2:
        # a wavy, curly tail
        pts = [(x0 + 10, y0 + 14), (x0 + 4, y0 + 50), (x0 - 6, y0 + 80), (x0 + 2, y0 + 108), (x0 - 14, y0 + 136),
               (x0 - 40, y0 + 132), (x0 - 52, y0 + 106), (x0 - 36, y0 + 80), (x0 - 40, y0 + 52), (x0 - 20, y0 + 26),
               (x0 - 4, y0 + 10)]
        a.shape(smooth(pts), c)
        for k, cc in enumerate([(x0 - 22, y0 + 60), (x0 - 20, y0 + 92), (x0 - 28, y0 + 120)]):
            r = 8 + k
            a.stroke(Path().M(add(cc, (r, 0))).Q(add(cc, (r, r)), add(cc, (0, r))).Q(add(cc, (-r, r)),
                                                                                      add(cc, (-r, 0)))
                     .Q(add(cc, (-r, -r * 0.8)), add(cc, (0, -r * 0.7))).Q(add(cc, (r * 0.5, -r * 0.5)),
                                                                          add(cc, (r * 0.3, 0))), ink(c), 1.7)
        if group != 0:
            for p in ((x0 - 8, y0 + 40), (x0 - 38, y0 + 100)):
                if group == 1:
                    a.shape(heart_path(p[0], p[1], 6, 0.3), orn, 'flat', True, 1.2)
                elif group == 2:
                    a.shape(flower_path(p[0], p[1], 5.5), orn, 'flat', True, 1.2)
                    a.circle(p, 2, '#ffd54f')
                else:
                    a.circle(p, 4, orn, True, 1.2, 'lit')
    elif kind == 3:
        # a tail with a ribbon wound round it, ending in a tuft
        pts = [(x0 + 4, y0 - 12), (x0 + 8, y0 + 30), (x0 - 2, y0 + 80), (x0 - 12, y0 + 112), (x0 - 16, y0 + 134),
               (x0 - 28, y0 + 126), (x0 - 38, y0 + 136), (x0 - 46, y0 + 118), (x0 - 34, y0 + 76), (x0 - 20, y0 + 30),
               (x0 - 8, y0 - 4)]
        a.shape(smooth(pts), c)
        a.stroke(smooth([(x0 - 4, y0 + 16), (x0 - 12, y0 + 70), (x0 - 26, y0 + 124)], False), strand(c), 1.8)
        for k in range(4):
            t = 0.12 + k * 0.19
            cy = y0 + 6 + 120 * t
            cx = x0 - 7 - 22 * t ** 1.3
            w = 15 - 4 * t
            a.shape(Path().M((cx - w, cy + 2)).Q((cx, cy - 8), (cx + w, cy - 5)).L((cx + w, cy + 2))
                    .Q((cx, cy - 1), (cx - w, cy + 9)).Z(), orn, 'flat', True, 1.6)
        if group % 2 == 0:
            a.shape(heart_path(x0 - 30, y0 + 108, 6), light(orn, 0.2), 'flat', True, 1.4)
        else:
            a.shape(star_path(x0 - 30, y0 + 108, 7), '#ffe066', 'flat', True, 1.4)
    else:
        # a short, fluffy tail with a big bow at its root
        pts = [(x0 + 6, y0 - 8), (x0 - 8, y0 + 14), (x0 - 30, y0 + 30), (x0 - 58, y0 + 44), (x0 - 50, y0 + 62),
               (x0 - 26, y0 + 74), (x0 - 14, y0 + 58), (x0 - 2, y0 + 36), (x0 + 10, y0 + 14)]
        a.shape(smooth(pts), c)
        for k in range(3):
            a.stroke(smooth([(x0 - 6, y0 + 20 + k * 6), (x0 - 24, y0 + 40 + k * 8), (x0 - 40 + k * 6,
                                                                                       y0 + 56 + k * 6)], False),
                     strand(c), 1.6)
        bow(a, (x0 - 10, y0 + 8), 10 if group % 2 == 0 else 8, orn)
        if group >= 2:
            a.spark((x0 - 34, y0 + 50), 2.2)
    return a


# ---------------------------------------------------------------- saddles

def saddle(i):
    kind, group = (i - 1) % 5, (i - 1) // 5
    c = ITEM_COLOURS[(i * 7) % len(ITEM_COLOURS)]
    trim = ORNAMENTS[(i + group * 3) % len(ORNAMENTS)]
    if trim == c:
        trim = '#ffffff'
    a = Art(2.6)
    leather = ['#8d5a34', '#6d4c41', '#c98b4f', '#3e2a22', '#a0522d', '#5d4037'][group]

    def ornament(p, r):
        sel = group % 4
        if sel == 0:
            a.shape(star_path(p[0], p[1], r), '#ffe066', 'flat', True, 1.2)
        elif sel == 1:
            a.shape(heart_path(p[0], p[1], r * 0.9), trim, 'flat', True, 1.2)
        elif sel == 2:
            a.shape(flower_path(p[0], p[1], r * 0.8), trim, 'flat', True, 1.2)
            a.circle(p, r * 0.3, '#ffd54f')
        else:
            a.circle(p, r * 0.55, trim, True, 1.2, 'lit')
            a.spark(add(p, (-r * 0.2, -r * 0.2)), r * 0.18)

    if kind in (0, 4):
        # A saddle cloth (square pad under the saddle) or a blanket with a fringe.
        x0, x1 = (-80, 40) if kind == 0 else (-76, 36)
        top = [(x, back_y(x) - 2) for x in (x0, (x0 + x1) / 2, x1)]
        bot = 30 if kind == 0 else 20
        pts = [top[0], top[1], top[2], (x1 + 2, bot - 8), (x1 - 6, bot), ((x0 + x1) / 2, bot + 3), (x0 + 6, bot),
               (x0 - 2, bot - 8)]
        a.shape(smooth(pts), c)
        # trim
        inner = [(x0 + 8, back_y(x0 + 8) + 6), ((x0 + x1) / 2, back_y((x0 + x1) / 2) + 6),
                 (x1 - 8, back_y(x1 - 8) + 6), (x1 - 7, bot - 10), ((x0 + x1) / 2, bot - 6), (x0 + 7, bot - 10)]
        a.shape(smooth(inner), None, line=True, lw=2.2, outline=trim)
        if kind == 0:
            ornament(((x0 + x1) / 2 - 6, 8), 9)
            a.stroke(smooth([(x0 + 14, 22), ((x0 + x1) / 2, 26), (x1 - 14, 22)], False), light(c, 0.35), 1.4)
        else:
            for k in range(11):
                x = x0 + 6 + k * (x1 - x0 - 12) / 10
                a.stroke(Path().M((x, bot + 1)).L((x - 1, bot + 8)), trim, 2.4)
            for k in range(3):
                x = x0 + 20 + k * 32
                ornament((x, 2), 6.5)
    else:
        # A riding saddle: the seat with pommel and cantle, the flap, and for some a girth and stirrup.
        western = kind == 2
        sx0, sx1 = -74, 30
        mid = (sx0 + sx1) / 2
        by = back_y
        pad = [(sx0 - 4, by(sx0) + 1), (mid, by(mid) + 1), (sx1 + 6, by(sx1) + 1), (sx1 + 8, 18), (sx1 - 4, 29),
               (mid, 31), (sx0 + 4, 28), (sx0 - 6, 14)]
        a.shape(smooth(pad), c)
        a.shape(smooth([(sx0 + 4, by(sx0) + 9), (mid, by(mid) + 9), (sx1 - 2, by(sx1) + 9), (sx1, 19),
                        (mid, 24), (sx0 + 4, 21)]), None, line=True, lw=2.0, outline=trim)
        # the saddle: cantle at the back, the dipped seat, the pommel (or a horn) at the front, its panel
        by = back_y
        sx0, sx1 = -62, 20
        body = [(sx0 + 2, by(sx0) - 15), (sx0 + 12, by(sx0 + 12) - 6), (-24, by(-24) - 3), (sx1 - 8, by(sx1 - 8) - 8),
                (sx1, by(sx1) - 16), (sx1 + 6, by(sx1) - 8), (sx1 + 4, 8), (sx1 - 6, 18), (-22, 22), (sx0 + 6, 18),
                (sx0 - 4, 6), (sx0 - 6, by(sx0) - 6)]
        a.shape(smooth(body), leather)
        seat = [(sx0 + 8, by(sx0 + 8) - 8), (-24, by(-24) + 1), (sx1 - 10, by(sx1 - 10) - 4), (sx1 - 12, by(sx1) + 4),
                (-24, by(-24) + 7), (sx0 + 10, by(sx0) + 2)]
        a.shape(smooth(seat), dark(leather, 0.12), 'flat', False)
        a.stroke(smooth([(sx0 + 10, by(sx0) - 9), (-24, by(-24)), (sx1 - 10, by(sx1 - 10) - 5)], False),
                 light(leather, 0.4), 1.6)
        # the flap and the knee roll
        flap = [(-44, 6), (-2, 6), (4, 20), (-4, 36), (-36, 38), (-48, 24)]
        a.shape(smooth(flap), light(leather, 0.08))
        a.stroke(smooth([(-2, 8), (2, 22), (-6, 34)], False), light(leather, 0.35), 1.4)
        if western:
            h = (sx1 + 1, by(sx1) - 14)
            a.shape(Path().M((h[0] - 4, h[1] + 6)).L((h[0] - 3, h[1] - 10)).Q((h[0] - 10, h[1] - 17), (h[0], h[1] - 18))
                    .Q((h[0] + 10, h[1] - 17), (h[0] + 3, h[1] - 10)).L((h[0] + 4, h[1] + 6)).Z(), leather, 'lit',
                    True, 2.0)
            for k in range(4):
                a.circle((-38 + k * 10, 30), 2.4, '#ffe066', True, 1.0, 'flat')
        if kind == 3:
            # girth under the belly and a stirrup
            gx = -26
            a.shape(Path().M((gx - 6, 18)).L((gx + 6, 18)).L((gx + 5, 62)).L((gx - 5, 62)).Z(), leather, 'up', True,
                    2.2)
            a.stroke(Path().M((gx - 4, 22)).L((gx - 4, 60)), light(leather, 0.3), 1.2)
            a.shape(Path().M((gx + 14, 20)).L((gx + 19, 20)).L((gx + 19, 58)).L((gx + 14, 58)).Z(), leather, 'up',
                    True, 2.0)
            st = (gx + 16.5, 70)
            a.shape(Path().M((st[0] - 11, st[1] + 10)).Q((st[0] - 11, st[1] - 12), st).Q((st[0] + 11, st[1] - 12),
                                                                                       (st[0] + 11, st[1] + 10))
                    .L((st[0] + 7, st[1] + 10)).Q((st[0] + 7, st[1] - 6), (st[0], st[1] - 6))
                    .Q((st[0] - 7, st[1] - 6), (st[0] - 7, st[1] + 10)).Z(), '#c0c7cf', 'lit', True, 2.0)
            a.shape(Path().M((st[0] - 12, st[1] + 9)).L((st[0] + 12, st[1] + 9)).L((st[0] + 12, st[1] + 13))
                    .L((st[0] - 12, st[1] + 13)).Z(), '#9aa3ad', 'flat', True, 1.8)
        if kind != 3:
            ornament((22, 24), 5.5)
    return a


# ---------------------------------------------------------------- head gear

def headgear(i):
    kind, group = (i - 1) % 5, (i - 1) // 5
    bright = [x for x in ITEM_COLOURS if x not in ('#8d6e63', '#a1887f')]
    c = bright[(i * 11 + 3) % len(bright)]
    orn = ORNAMENTS[(i * 5 + group) % len(ORNAMENTS)]
    if orn == c:
        orn = '#ffffff'
    a = Art(2.4)
    if kind == 0:
        # A bridle or halter: noseband round the muzzle, cheekpiece up to the poll, browband.
        a.shape(Path().M((174, -118)).Q((167, -92), (175, -65)).L((184, -64)).Q((177, -92), (183, -116)).Z(), c,
                'up', True, 2.0)
        cheek = Path().M((134, -121)).Q((136, -84), (170, -77)).L((171, -84)).Q((143, -90), (141, -123)).Z()
        a.shape(cheek, c, 'flat', True, 2.0)
        brow = Path().M((140, -124)).Q((152, -132), (166, -124)).L((164, -119)).Q((152, -126), (142, -118)).Z()
        a.shape(brow, c, 'flat', True, 2.0)
        ring = (171, -80)
        a.circle(ring, 5.5, '#ffd54f' if group % 2 == 0 else '#cfd8dc', True, 1.8, 'lit')
        a.circle(ring, 2.4, light(c, 0.2), True, 1.2)
        if group == 0:
            for p in ((146, -124), (153, -127), (160, -125)):
                a.circle(p, 1.9, '#ffffff')
        elif group == 1:
            a.shape(heart_path(212, -74, 5.5, 0.2), orn, 'flat', True, 1.2)
            a.stroke(Path().M((182, -70)).Q((198, -62), (208, -72)), orn, 1.6)
        elif group == 2:
            a.shape(flower_path(153, -126, 6), orn, 'flat', True, 1.2)
            a.circle((153, -126), 2.4, '#ffd54f')
        else:
            a.shape(star_path(153, -126, 6.5), '#ffe066', 'flat', True, 1.2)
            for p in ((177, -104), (176, -80)):
                a.circle(p, 1.8, '#ffffff')
    elif kind == 1:
        # A crown of flowers (or a tiara) along the top of the head.
        if group == 1:
            # tiara with gems
            base = Path().M((112, -120)).Q((145, -140), (182, -120)).L((180, -116)).Q((145, -134), (114, -115)).Z()
            a.shape(base, '#ffd54f', 'flat', True, 1.8)
            for k, p in enumerate(((128, -131), (146, -136), (164, -131))):
                s = 7 if k == 1 else 5
                a.shape(Path().M((p[0] - s, p[1] + 3)).L((p[0], p[1] - s * 1.3)).L((p[0] + s, p[1] + 3)).Z(), '#ffd54f',
                        'lit', True, 1.6)
                a.circle((p[0], p[1] - 1), s * 0.42, c, True, 1.0, 'lit')
        else:
            vine = Path().M((110, -122)).Q((145, -140), (184, -120))
            a.stroke(vine, '#558b2f', 3.2)
            cols = [orn, c, light(orn, 0.5), c, orn]
            xs = [114, 130, 146, 162, 178]
            for k, x in enumerate(xs):
                t = (x - 110) / 74.0
                y = (1 - t) ** 2 * -122 + 2 * (1 - t) * t * -140 + t * t * -120
                if k % 2 == 1:
                    a.shape(ellipse_path(x + 5, y - 4, 5, 2.6, -0.6), '#8bc34a', 'flat', True, 1.0)
                if group == 2:
                    a.shape(heart_path(x, y - 2, 6.5), cols[k], 'lit', True, 1.4)
                elif group == 3:
                    a.shape(star_path(x, y - 2, 7.5), cols[k] if k % 2 else '#ffe066', 'lit', True, 1.4)
                else:
                    a.shape(flower_path(x, y - 2, 6.5, 5, k * 0.4), cols[k], 'lit', True, 1.4)
                    a.circle((x, y - 2), 2.5, '#ffd54f', True, 0.8)
    elif kind == 2:
        # A little hat between the ears.
        cx = 142.0
        if group == 0:
            # party hat with a pompom
            a.shape(Path().M((cx - 15, -132)).L((cx + 2, -188)).L((cx + 15, -132)).Q((cx, -126), (cx - 15, -132)).Z(),
                    c, 'lit', True, 2.2)
            for k in range(3):
                y = -144 - k * 14
                w = 11 - k * 3.4
                a.stroke(Path().M((cx - w + k * 0.6, y + 3)).Q((cx, y - 2), (cx + w + k * 0.6, y + 2)), orn, 2.6)
            a.circle((cx + 2, -190), 6.5, orn, True, 1.8, 'lit')
        elif group == 1:
            # top hat with a band and a flower
            a.shape(ellipse_path(cx, -136, 16, 5), c, 'lit', True, 2.2)
            a.shape(Path().M((cx - 10, -137)).L((cx - 11, -180)).Q((cx, -186), (cx + 11, -180)).L((cx + 10, -137))
                    .Q((cx, -133), (cx - 10, -137)).Z(), c, 'lit', True, 2.2)
            a.shape(Path().M((cx - 10.5, -150)).Q((cx, -146), (cx + 10.5, -150)).L((cx + 10.5, -157))
                    .Q((cx, -153), (cx - 10.5, -157)).Z(), orn, 'flat', True, 1.4)
            a.shape(flower_path(cx + 9, -154, 5.5), light(orn, 0.4), 'flat', True, 1.2)
            a.circle((cx + 9, -154), 2, '#ffd54f')
        elif group == 2:
            # a tall princess cone with a floating veil
            a.shape(smooth([(cx + 2, -186), (cx - 12, -160), (cx - 30, -126), (cx - 22, -138), (cx - 6, -162)]),
                    light(orn, 0.5), 'flat', True, 1.4)
            a.shape(Path().M((cx - 13, -132)).L((cx + 2, -194)).L((cx + 13, -132)).Q((cx, -127), (cx - 13, -132)).Z(),
                    c, 'lit', True, 2.2)
            for k in range(3):
                a.circle((cx + 1 - k * 1.2, -146 - k * 14), 2.4 - k * 0.3, '#ffffff')
        else:
            # a crown
            a.shape(Path().M((cx - 15, -134)).L((cx - 16, -164)).L((cx - 8, -150)).L((cx, -170)).L((cx + 8, -150))
                    .L((cx + 16, -164)).L((cx + 15, -134)).Q((cx, -129), (cx - 15, -134)).Z(), '#ffd54f', 'lit', True,
                    2.2)
            for p in ((cx - 16, -166), (cx, -172), (cx + 16, -166)):
                a.circle(p, 3, c, True, 1.2, 'lit')
            a.circle((cx, -142), 4, c, True, 1.4, 'lit')
    elif kind == 3:
        if group % 2 == 0:
            # a unicorn's horn, twisted
            base = (163, -124)
            tip = (165, -192)
            a.shape(Path().M((base[0] - 11, base[1])).Q((base[0] - 6, -160), tip).Q((base[0] + 6, -160),
                                                                                   (base[0] + 11, base[1]))
                    .Q(base, (base[0] - 11, base[1])).Z(), c if group == 0 else '#ffe9a8', 'lit', True, 2.2)
            for k in range(4):
                y = -132 - k * 14
                w = 9 - k * 2.1
                a.stroke(Path().M((163 - w, y + 4)).Q((163, y - 3), (163 + w, y - 6)), ink(c if group == 0 else
                                                                                           '#ffe9a8'), 1.6)
            if group == 2:
                a.shape(star_path(151, -130, 5.5), orn, 'flat', True, 1.2)
        else:
            # a feather plume on a jewelled clip
            a.shape(smooth([(160, -126), (152, -150), (156, -178), (166, -193), (172, -172), (172, -146),
                            (166, -126)]), c, 'lit', True, 2.2)
            a.stroke(Path().M((163, -128)).Q((160, -160), (166, -190)), ink(c), 1.4)
            for k in range(4):
                y = -140 - k * 12
                a.stroke(Path().M((162, y)).L((156, y - 7)), light(c, 0.35), 1.2)
                a.stroke(Path().M((163, y)).L((170, y - 8)), light(c, 0.35), 1.2)
            a.circle((163, -126), 5, orn, True, 1.6, 'lit')
    else:
        # A bow, or a heart or flower hair clip, behind the ears.
        p = (126, -134)
        if group == 0:
            bow(a, p, 12, c)
        elif group == 1:
            bow(a, p, 11, c)
            for d in ((-10, -2), (-14, 4), (10, -3), (14, 3)):
                a.circle(add(p, d), 1.8, '#ffffff')
        elif group == 2:
            a.shape(heart_path(p[0], p[1], 13, -0.25), c, 'lit', True, 2.0)
            a.spark(add(p, (-6, -4)), 2.4)
        else:
            a.shape(flower_path(p[0], p[1], 11, 6), c, 'lit', True, 2.0)
            a.circle(p, 4.5, orn if orn != c else '#ffd54f', True, 1.4, 'lit')
    return a


# ---------------------------------------------------------------- legs

def leg_wear(i, legs=None, far_dark=True):
    kind, group = (i - 1) % 5, (i - 1) // 5
    c = ITEM_COLOURS[(i * 13 + 5) % len(ITEM_COLOURS)]
    orn = ORNAMENTS[(i * 3 + group * 2) % len(ORNAMENTS)]
    if orn == c:
        orn = '#ffffff'
    legs = legs or LEGS
    a = Art(2.2)
    for (x, hw, far) in legs:
        col = dark(c, 0.18) if (far and far_dark) else c
        oc = dark(orn, 0.18) if (far and far_dark) else orn
        w = hw + 3
        if kind == 0:
            # a wrap bandage, its turns showing
            y0, y1 = 146, 182
            a.shape(smooth([(x - w, y0 + 2), (x, y0 - 1), (x + w, y0 + 2), (x + w - 1, y1 - 2), (x, y1 + 1),
                            (x - w + 1, y1 - 2)]), col, 'up', True)
            for k in range(4):
                y = y0 + 8 + k * 8
                a.stroke(Path().M((x - w + 1, y)).Q((x, y - 6), (x + w - 1, y - 3)), light(col, 0.35) if group % 2
                         else ink(col), 1.4)
            if group >= 2:
                a.circle((x + 2, y0 + 18), 3.2, oc, True, 1.0, 'lit')
        elif kind == 1:
            # knitted leg warmers with stripes
            y0, y1 = 146, 176
            a.shape(smooth([(x - w - 1, y0 + 1), (x, y0 - 2), (x + w + 1, y0 + 1), (x + w + 1, y1 - 3), (x, y1 + 1),
                            (x - w - 1, y1 - 3)]), col, 'up', True)
            for y in (y0 + 8, y0 + 16, y0 + 24):
                a.shape(Path().M((x - w - 0.5, y - 2)).Q((x, y - 5), (x + w + 0.5, y - 2)).L((x + w + 0.5, y + 2))
                        .Q((x, y - 1), (x - w - 0.5, y + 2)).Z(), oc, 'flat', False)
            if group % 2:
                for k in range(3):
                    a.stroke(Path().M((x - 4 + k * 4, y0 + 1)).L((x - 4 + k * 4, y1 - 2)), ink(col), 0.9)
        elif kind == 2:
            # bell boots over the hooves
            y0, y1 = 164, 192
            a.shape(Path().M((x - w + 1, y0)).Q((x, y0 - 4), (x + w - 1, y0)).Q((x + w + 5, y1 - 8), (x + w + 6, y1))
                    .Q((x, y1 + 5), (x - w - 6, y1)).Q((x - w - 5, y1 - 8), (x - w + 1, y0)).Z(), col, 'up', True)
            a.stroke(Path().M((x - w - 3, y1 - 6)).Q((x, y1 - 2), (x + w + 3, y1 - 6)), light(col, 0.4), 1.4)
            if group == 1:
                a.shape(star_path(x, y0 + 12, 4.5), '#ffe066', 'flat', True, 1.0)
            elif group == 2:
                a.shape(heart_path(x, y0 + 12, 4.2), oc, 'flat', True, 1.0)
            elif group == 3:
                a.circle((x - 5, y0 + 12), 2, '#ffffff')
                a.circle((x + 5, y0 + 14), 2, '#ffffff')
        elif kind == 3:
            # an anklet of beads or bells
            y = 150
            a.shape(Path().M((x - w, y - 3)).Q((x, y - 7), (x + w, y - 3)).L((x + w, y + 3)).Q((x, y - 1),
                                                                                              (x - w, y + 3)).Z(),
                    col, 'flat', True, 1.6)
            for k, dx in enumerate((-w + 3, 0, w - 3)):
                p = (x + dx, y + 4 - (1 if k == 1 else 0))
                if group % 2:
                    a.circle(p, 3.6, '#ffd54f', True, 1.2, 'lit')
                    a.stroke(Path().M((p[0] - 2, p[1] + 1.5)).L((p[0] + 2, p[1] + 1.5)), ink('#ffd54f'), 0.9)
                else:
                    a.shape(flower_path(p[0], p[1], 3.6), oc, 'flat', True, 1.0)
        else:
            # a boot wrap with a bow at its top
            y0, y1 = 152, 180
            a.shape(smooth([(x - w, y0 + 1), (x, y0 - 2), (x + w, y0 + 1), (x + w, y1 - 2), (x, y1 + 1),
                            (x - w, y1 - 2)]), col, 'up', True)
            a.stroke(Path().M((x - w + 1, y0 + 6)).Q((x, y0 + 2), (x + w - 1, y0 + 6)), light(col, 0.4), 1.3)
            bow(a, (x + 1, y0 - 1), 5, oc)
    return a


# ---------------------------------------------------------------- markings

MARK_COLOURS = ['#b76ee0', '#ff8fc0', '#7ec8f2', '#8d6e63', '#ffb74d', '#66bb6a', '#f06292', '#5c6bc0',
                '#ffd54f', '#4db6ac', '#e57373', '#9575cd', '#a1887f', '#81d4fa', '#ffab91', '#aed581',
                '#ce93d8', '#6d4c41', '#ff6fae', '#4fb3ff', '#ffcc80', '#80cbc4', '#c5a3ff', '#ef5350',
                '#90a4ae', '#dce775']


def mark_colour(i):
    return MARK_COLOURS[(i - 1) % len(MARK_COLOURS)]


def fit_spots(cands, margin=3):
    return [(p, r) for p, r in cands if on_coat(p, r, margin)]


def fit_blob(pts, margin=3):
    """Pulls the points of a patch toward its middle until each lies on the coat."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for p in pts:
        while not on_coat(p, 0, margin):
            p = lerp(p, (cx, cy), 0.08)
        out.append(p)
    return out


def markings(i):
    kind = (i - 1) % 6
    group = (i - 1) // 6
    c = mark_colour(i)
    a = Art(1.8)
    if kind == 0:
        # dapples: soft round spots, big and small
        cands = [((-112, 22), 15), ((-78, 52), 12), ((-46, 14), 16), ((-14, 56), 13), ((20, 20), 15), ((48, 58), 11),
                 ((-66, 84), 9), ((-124, 64), 10), ((56, 14), 9), ((6, 88), 8), ((-30, 82), 7), ((80, 40), 8)]
        for p, r in fit_spots(cands, 2):
            a.shape(ellipse_path(p[0], p[1], r * 1.08, r * 0.94, 0.3), c, 'lit', True)
    elif kind == 1:
        # pinto patches over the rump, the barrel and the shoulder
        blobs = [[(-150, 4), (-116, -10), (-86, 4), (-80, 34), (-98, 62), (-130, 74), (-156, 50)],
                 [(-40, -4), (4, -10), (30, 14), (24, 56), (-4, 88), (-40, 84), (-56, 44)],
                 [(66, -20), (84, -50), (104, -62), (118, -30), (112, 20), (88, 46), (68, 24)]]
        for b in blobs:
            a.shape(smooth(fit_blob(b)), c, 'lit', True)
    elif kind == 2:
        cands = [((-108, 24), 15), ((-70, 56), 12), ((-34, 18), 16), ((-2, 62), 12), ((30, 24), 15), ((56, 64), 10),
                 ((-112, 70), 9), ((12, 90), 7)]
        for k, (p, r) in enumerate(fit_spots(cands, 1)):
            a.shape(star_path(p[0], p[1], r * 1.15, 0.5, 5, -math.pi / 2 + k * 0.3), c, 'lit', True)
    elif kind == 3:
        cands = [((-108, 22), 14), ((-72, 54), 12), ((-36, 18), 15), ((-2, 58), 12), ((30, 20), 14), ((60, 54), 10),
                 ((-44, 84), 8), ((-116, 66), 9)]
        for k, (p, r) in enumerate(fit_spots(cands, 1)):
            a.shape(heart_path(p[0], p[1], r, (k % 3 - 1) * 0.3), c, 'lit', True)
    elif kind == 4:
        cands = [((-100, 26), 14), ((-62, 58), 12), ((-28, 22), 14), ((6, 60), 12), ((38, 24), 14), ((62, 62), 9),
                 ((-108, 68), 9), ((-28, 88), 7)]
        for k, (p, r) in enumerate(fit_spots(cands, 2)):
            a.shape(flower_path(p[0], p[1], r * 0.9, 5, k * 0.5), c, 'lit', True)
            a.circle(p, r * 0.32, '#ffe066', True, 1.0)
    else:
        # socks: the lower legs coloured, and the hooves painted to match
        for (x, hw, far) in LEGS:
            col = dark(c, 0.18) if far else c
            top = 158
            bot = 184 if far else 187
            a.shape(Path().M((x - hw - 0.5, top + 6)).Q((x - 4, top - 4), (x, top + 2)).Q((x + 4, top - 4),
                                                                                          (x + hw + 0.5, top + 4))
                    .L((x + hw + 1, bot)).Q((x, bot + 3), (x - hw - 1, bot)).Z(), col, 'up', True, 1.8)
            hy = bot
            a.shape(Path().M((x - hw, hy)).Q((x, hy - 6), (x + hw, hy)).L((x + hw + 2.5, hy + 17))
                    .Q((x, hy + 21), (x - hw - 2.5, hy + 17)).Z(), dark(col, 0.15), 'lit', True, 1.8)
            a.spark((x - 4, hy + 6), 1.8)
    return a


# ---------------------------------------------------------------- the muzzle patch

def muzzle(colour):
    """The muzzle, in its own coordinates (placed at 200, -90 on the head), with nostril and mouth."""
    d = (-200, 90)
    a = Art(2.6)
    shape = Path().M(add((186.4, -114.2), d)).C(add((204, -110.4), d), add((218.3, -95), d), add((212.8, -77.1), d)) \
        .C(add((208.4, -64.3), d), add((195.2, -63), d), add((184.2, -64.9), d)) \
        .C(add((175.4, -82.2), d), add((177.6, -101.4), d), add((186.4, -114.2), d)).Z()
    a.shape(shape, colour, 'lit', False)
    a.stroke(Path().M(add((199.6, -95), d)).Q(add((207.3, -100.1), d), add((209.5, -91.2), d)), ink(colour), 2.6)
    a.stroke(Path().M(add((184, -70.7), d)).Q(add((193, -66.8), d), add((203, -72), d)), ink(colour), 2.2)
    return a


SKIN_NATURAL = '#f4c7bd'


# ---------------------------------------------------------------- the cartoon foal

def foal():
    c = '#d7a86e'
    a = Art(2.0)
    far = dark(c, 0.18)
    for x in (-20, 20):
        a.shape(Path().M((x - 4, 8)).Q((x - 5, 22), (x - 3, 34)).L((x + 3, 34)).Q((x + 4, 22), (x + 4, 8)).Z(), far,
                'up', True)
    a.shape(smooth([(-40, -2), (-36, 12), (-44, 22), (-48, 14)]), '#8d6e63', 'flat', True)
    body = smooth([(-36, -4), (-10, -14), (20, -12), (36, -2), (32, 14), (0, 18), (-30, 14)])
    a.shape(body, c, 'lit', True)
    for x in (-28, 12):
        a.shape(Path().M((x - 4, 8)).Q((x - 5, 24), (x - 3, 36)).L((x + 4, 36)).Q((x + 5, 24), (x + 4, 8)).Z(), c,
                'up', True)
        a.shape(Path().M((x - 4, 34)).L((x + 4, 34)).L((x + 5, 39)).L((x - 5, 39)).Z(), '#5b4636', 'flat', True, 1.6)
    a.shape(smooth([(22, -8), (30, -30), (38, -38), (44, -30), (38, -8)]), c, 'lit', True)
    a.shape(smooth([(30, -40), (44, -46), (60, -38), (62, -30), (50, -28), (36, -30)]), c, 'lit', True)
    a.shape(smooth([(38, -44), (37, -54), (44, -47)]), c, 'flat', True, 1.6)
    a.shape(smooth([(28, -36), (34, -44), (32, -30), (26, -14), (22, -20)]), '#8d6e63', 'flat', True, 1.6)
    a.shape(ellipse_path(48, -38, 2.4, 3), '#2b1d14', 'flat', False)
    a.spark((49, -39.2), 0.9)
    a.stroke(Path().M((58, -34)).Q((60, -35), (61, -33)), ink(c), 1.4)
    return a


def apple():
    a = Art(2.0)
    a.shape(smooth([(0, -12), (10, -17), (18, -6), (15, 12), (5, 19), (0, 17), (-5, 19), (-15, 12), (-18, -6),
                    (-10, -17)]), '#e53935', 'lit', True)
    a.stroke(Path().M((0, -12)).Q((-1, -18), (2, -23)), '#6d4c41', 2.6)
    a.shape(smooth([(2, -18), (8, -24), (15, -22), (9, -16)]), '#66bb6a', 'flat', True, 1.4)
    a.spark((-8, -6), 3)
    return a


def carrot():
    a = Art(2.0)
    for ang in (-0.5, 0.0, 0.5):
        leaf = [rot(p, ang, (0, -17)) for p in ((0, -17), (-4, -24), (0, -31), (4, -24))]
        a.shape(smooth(leaf), '#66bb6a', 'flat', True, 1.4)
    a.shape(smooth([(-6, -17), (0, -19), (6, -17), (3, 2), (0, 20), (-3, 2)]), '#ff9800', 'lit', True)
    for y in (-8, 0, 8):
        a.stroke(Path().M((-3.5 + abs(y) * 0.05, y)).L((0, y + 1.5)), ink('#ff9800'), 1.2)
    return a


def hint(dy):
    """A bobbing arrow over the food the foal wants."""
    a = Art(1.8)
    y = dy
    a.shape(smooth([(-8, y - 40), (0, y - 42), (8, y - 40), (7, y - 35), (2, y - 28), (-2, y - 28), (-7, y - 35)]),
            '#ff4f9a', 'lit', True, 1.8)
    return a


def joy(k):
    """A heart floating up with a ring of sparkles as the foal eats."""
    a = Art(2.0)
    y = -6 * k
    r = 10 + 2 * k
    a.shape(heart_path(0, y - 8, 6 + k * 0.25), '#ff4f9a', 'lit', True, 1.6)
    for j in range(5):
        ang = j * 2 * math.pi / 5 + k * 0.25
        p = (r * math.cos(ang), y - 4 + r * math.sin(ang))
        a.shape(star_path(p[0], p[1], 3.2, 0.45, 4), '#ffd54f', 'flat', True, 1.0)
    return a


# ---------------------------------------------------------------- writing

def thumb(art, box, lw, minlw=0.7):
    pts = art.points()
    x0, y0, x1, y1 = bbox_of(pts)
    w, h = x1 - x0, y1 - y0
    s = box / max(w, h)
    d = (-(x0 + x1) / 2 * s, -(y0 + y1) / 2 * s)
    return art.emit(s, d, lwscale=lw / 2.6, minlw=minlw) if lw else art.emit(s, d)


def coat_backdrop(art):
    """For the markings' pictures: the coat they are painted on, so a spot reads as a spot on a horse."""
    back = Art(2.6)
    for curves in (BODY, ):
        p = Path().M(curves[0][0])
        for c in curves:
            p.C(c[1], c[2], c[3])
        back.shape(p.Z(), COAT, 'lit', True, 2.6, outline='#766759')
    neck = Path().M((58.4, 53)).L((24.8, -9.4)).C(*CREST[1:]).L((138, -68.1)).C((139.3, -33), (125.3, 3.9),
                                                                                (108.8, 40)).Z()
    back.shape(neck, COAT, 'lit', True, 2.6, outline='#766759')
    p = Path().M(HEAD[0][0])
    for c in HEAD:
        p.C(c[1], c[2], c[3])
    back.shape(p.Z(), COAT, 'lit', True, 2.6, outline='#766759')
    for (x, hw, far) in LEGS:
        col = dark(COAT, 0.18) if far else COAT
        back.shape(Path().M((x - hw, 90)).L((x + hw, 90)).L((x + hw - 1, 186)).L((x - hw + 1, 186)).Z(), col, 'up',
                   True, 2.6, outline='#766759')
        back.shape(Path().M((x - hw, 186)).L((x + hw, 186)).L((x + hw + 2, 203)).L((x - hw - 2, 203)).Z(), '#5b4636',
                   'flat', True, 2.6, outline='#3d2b1e')
    back.items.extend(art.items)
    return back


CATEGORIES = {
    1: (mane, 20),
    2: (markings, 26),
    3: (saddle, 30),
    4: (headgear, 20),
    5: (leg_wear, 20),
    6: (tail, 20),
}

THUMB_LEGS = [(-16.0, 10.5, False), (16.0, 10.5, False)]


def thumb_art(cat, i):
    fn, _ = CATEGORIES[cat]
    if cat == 5:
        return leg_wear(i, THUMB_LEGS)
    if cat == 2:
        return coat_backdrop(markings(i))
    return fn(i)


def load(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def dump(doc):
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in doc['symbols'].items()]
    return '{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n'


def build(doc):
    syms = doc['symbols']
    for cat, (fn, n) in CATEGORIES.items():
        part = syms['DressHorsePart%d' % cat]
        assert part['totalFrames'] == n + 1, (cat, part['totalFrames'])
        part['frameArt'] = {str(i): fn(i).emit() for i in range(1, n + 1)}
        for i in range(1, n + 1):
            name = 'DressHorseThumb%d_%d' % (cat, i)
            if name in syms:
                syms[name]['art'] = thumb(thumb_art(cat, i), 84, 2.0)
            small = name + '_34'
            if small in syms:
                syms[small]['art'] = thumb(thumb_art(cat, i), 34, 1.1, 0.5)
    skin = syms['DressHorseSkinColour']
    frames = {}
    for f in range(1, skin['totalFrames'] + 1):
        colour = SKIN_NATURAL if f == 1 or f > CATEGORIES[2][1] else light(mark_colour(f), 0.15)
        frames[str(f)] = muzzle(colour).emit()
    skin['frameArt'] = frames
    syms['DressCartoonFoal']['art'] = foal().emit()
    syms['DressCartoonApple']['art'] = apple().emit()
    syms['DressCartoonCarrot']['art'] = carrot().emit()
    glow = [{'circle': [0, 0, 30], 'lineColor': '#ffd54f', 'lineWidth': 4}]
    syms['DressCartoonApple']['frameArt'] = {'2': glow}
    syms['DressCartoonCarrot']['frameArt'] = {'2': glow}
    h = syms['DressCartoonHint']
    h['frameArt'] = {str(f): hint(-2 * ((f - 1) % 6) if (f - 1) % 6 < 5 else 2).emit() for f in range(1, 13)}
    j = syms['DressCartoonJoy']
    j['frameArt'] = {str(k): joy(k - 1).emit() for k in range(2, 14)}
    return doc


# The horse game's dressing panel: saddles, saddle cloths and hats, as pictures of the same items.
PANEL_SADDLES = [i for i in range(1, 31) if (i - 1) % 5 in (1, 2, 3)]
PANEL_CLOTHS = [i for i in range(1, 31) if (i - 1) % 5 in (0, 4)]
PANEL_HATS = [i for i in range(1, 21) if (i - 1) % 5 in (2, 3, 4)]


def fit(art, w, h, centre, lw=2.0):
    pts = art.points()
    x0, y0, x1, y1 = bbox_of(pts)
    s = min(w / (x1 - x0), h / (y1 - y0))
    d = (centre[0] - (x0 + x1) / 2 * s, centre[1] - (y0 + y1) / 2 * s)
    return art.emit(s, d, lwscale=lw / 2.6, minlw=0.7)


def panel_pictures():
    saddles = [lambda i=i: fit(saddle(i), 64, 46, (0, 4)) for i in PANEL_SADDLES]
    cloths = [lambda i=i: fit(saddle(i), 66, 46, (0, 0)) for i in PANEL_CLOTHS]
    hats = [lambda i=i: fit(headgear(i), 54, 44, (0, -4)) for i in PANEL_HATS]
    return saddles, cloths, hats


def build_parts(doc):
    syms = doc['symbols']
    saddles, cloths, hats = panel_pictures()
    # An unseen backing keeps each button's whole box under the finger, however slim the item.
    def backing(x, y, w, h):
        return [{'roundRect': [x, y, w, h, 12], 'fill': '#ffffff', 'fillAlpha': 0}]

    for k in range(1, 13):
        syms['DressPanelItem_p1_%d' % k]['art'] = backing(-34, -16, 68, 48) + saddles[k - 1]()
        syms['DressPanelItem_p2_%d' % k]['art'] = backing(-34, -24, 68, 48) + cloths[k - 1]()
        syms['DressPanelItem_p3_%d' % k]['art'] = backing(-30, -26, 60, 40) + hats[k - 1]()
    # What the finger drags: the same pictures, one frame per item.
    for name, pics in (('Item1', saddles), ('Item2', cloths), ('Item3', hats), ('Item4', hats)):
        n = syms[name]['totalFrames']
        syms[name]['frameArt'] = {str(f): pics[(f - 1) % len(pics)]() for f in range(1, n + 1)}
    ring = {'circle': [0, 0, 52], 'fill': '#fff3e0', 'lineColor': '#ef6c00', 'lineWidth': 4}
    syms['DressCategoryButton1']['art'] = [ring] + fit(saddle(PANEL_SADDLES[0]), 64, 52, (0, 2))
    syms['DressCategoryButton2']['art'] = [ring] + fit(saddle(PANEL_CLOTHS[0]), 66, 50, (0, 0))
    syms['DressCategoryButton3']['art'] = [ring] + fit(headgear(PANEL_HATS[0]), 56, 56, (0, -2))
    return doc


def preview(doc, out, zoom=0):
    syms = {}
    sheets = []
    # every item of a category worn by the horse, eight horses a sheet
    combos = []
    for cat, (fn, n) in CATEGORIES.items():
        for i in range(1, n + 1):
            combos.append({cat: i})
    # whole outfits
    for k in range(16):
        combos.append({c: ((k * (c + 2)) % CATEGORIES[c][1]) + 1 for c in CATEGORIES})
    for idx, combo in enumerate(combos):
        name = 'PvHorse%d' % idx
        children = []
        order = [6, 0, 2, 5, 3, 1, 4]
        for c in order:
            if c == 0:
                children.append({'symbol': 'DressHorseBody', 'name': 'body'})
            elif c in combo:
                pn = 'PvPart%d_%d' % (c, combo[c])
                syms[pn] = {'kind': 'sprite', 'art': CATEGORIES[c][0](combo[c]).emit()}
                children.append({'symbol': pn})
        syms[name] = {'kind': 'sprite', 'children': children}
    per = 8
    for s in range(0, len(combos), per):
        ch = []
        for j, idx in enumerate(range(s, min(s + per, len(combos)))):
            ch.append({'symbol': 'PvHorse%d' % idx, 'x': 170 + (j % 4) * 310, 'y': 150 + (j // 4) * 370,
                       'scaleX': 0.7, 'scaleY': 0.7})
        sheets.append(ch)
    # thumbnails: the wardrobe box
    thumbs = []
    for cat, (fn, n) in CATEGORIES.items():
        for i in range(1, n + 1):
            thumbs.append((cat, i))
    for s in range(0, len(thumbs), 60):
        ch = []
        for j, (cat, i) in enumerate(thumbs[s:s + 60]):
            tn = 'PvThumb%d_%d' % (cat, i)
            syms[tn] = {'kind': 'sprite', 'art': [{'roundRect': [-52, -52, 104, 104, 22], 'fill': '#ffffff',
                                                   'lineColor': '#e1bee7', 'lineWidth': 3}] +
                        thumb(thumb_art(cat, i), 84, 2.0) +
                        [{'roundRect': [40, 40, 50, 50, 16], 'fill': '#ffffff', 'lineColor': '#b76ee0',
                          'lineWidth': 3}] + [dict(e, path=e['path']) for e in
                                             shift(thumb(thumb_art(cat, i), 34, 1.1, 0.5), 65, 65)]}
            ch.append({'symbol': tn, 'x': 60 + (j % 10) * 122, 'y': 60 + (j // 10) * 122, 'scaleX': 0.95,
                       'scaleY': 0.95})
        sheets.append(ch)
    # close-ups of one category: PvZoom1..
    zooms = []
    if zoom:
        centre = {1: (80, -60), 2: (-10, 40), 3: (-20, 15), 4: (160, -120), 5: (-15, 170), 6: (-180, 70)}[zoom]
        n = CATEGORIES[zoom][1]
        start = [k for k, cb in enumerate(combos) if cb == {zoom: 1}][0]
        for s0 in range(0, n, 6):
            ch = []
            for j, i in enumerate(range(s0, min(n, s0 + 6))):
                S = 1.5
                cx, cy = 213 + (j % 3) * 426, 192 + (j // 3) * 384
                ch.append({'symbol': 'PvHorse%d' % (start + i), 'x': cx - centre[0] * S, 'y': cy - centre[1] * S,
                           'scaleX': S, 'scaleY': S})
            zooms.append(ch)
    for k, ch in enumerate(zooms):
        syms['PvZoom%d' % (k + 1)] = {'kind': 'clip', 'art': [{'rect': [0, 0, 1280, 768], 'fill': '#fdf6ff'}],
                                      'children': ch}
    for k, ch in enumerate(sheets):
        syms['PvSheet%d' % (k + 1)] = {'kind': 'clip', 'art': [{'rect': [0, 0, 1280, 768], 'fill': '#fdf6ff'}],
                                       'children': ch}
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'preview.json'), 'w', encoding='utf-8') as f:
        f.write(dump({'symbols': syms}))
    return len(sheets)


def shift(entries, dx, dy):
    # Only for the preview: moves emitted path data by re-parsing its numbers in pairs.
    import re
    out = []
    for e in entries:
        e = dict(e)
        parts = []
        for tok in re.split(r'([MLQCZ])', e['path']):
            if tok in 'MLQCZ' and tok:
                parts.append(tok)
            elif tok.strip():
                v = [float(x) for x in tok.split()]
                parts.append(' '.join(fmt(v[j] + (dx if j % 2 == 0 else dy)) for j in range(len(v))))
        e['path'] = ''.join(parts)
        if isinstance(e.get('fill'), dict):
            f = dict(e['fill'])
            if 'radial' in f:
                r = list(f['radial'])
                r[0] += dx
                r[1] += dy
                f['radial'] = r
            else:
                r = list(f['linear'])
                f['linear'] = [r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy]
            e['fill'] = f
        out.append(e)
    return out


def main(argv):
    doc = build(load(DRESSUP))
    with open(DRESSUP, 'w', encoding='utf-8') as f:
        f.write(dump(doc))
    parts = dump(build_parts(load(PARTS)))
    with open(PARTS, 'w', encoding='utf-8') as f:
        f.write(parts)
    if len(argv) > 2 and argv[1] == '--preview':
        n = preview(doc, argv[2], int(argv[3]) if len(argv) > 3 else 0)
        print('preview: %d sheets in %s' % (n, argv[2]))


if __name__ == '__main__':
    main(sys.argv)
