#!/usr/bin/env python3
"""The princess's wardrobe of the dress-up studio, drawn in the game's style (docs/art.md).

Draws the layers worn on the figure (DressPrincessPart1..9 and the front hair DressPrincessPart1n,
one frame per item, the last frame left empty), the wardrobe list's pictures of the same items
(DressPrincessThumb<category>_<item>, fitted whole into the 84 box) and the tabs' category pictures
(DressPrincessThumb<category>_<item>_34). Every picture comes from the one drawing function of its
item, so the list shows what the figure wears. Categories: 1 hair, 2 dresses, 3 tops, 4 skirts and
trousers, 5 shoes, 6 necklaces, 7 crowns, tiaras and hair bows, 8 earrings, 9 things held in the
hand (wands, flowers, bags, parasols, mirrors, fans).

Each category has a few cuts that the items take in turn (so neighbours in the list differ in shape)
and ornaments and colours that change from round to round. Only the drawing entries of those symbols
are rewritten; every other symbol and field of assets/library/dressup.json stays as it is.

Run from anywhere: python3 tools/art/princess.py
"""
import json
import math
import os

LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'library', 'dressup.json')

INK = (0x2a, 0x1a, 0x10)
WHITE = (255, 255, 255)


# --- colours -------------------------------------------------------------------------------------

def rgb(c):
    if isinstance(c, tuple):
        return c
    c = c.lstrip('#')
    return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16))


def css(c):
    c = rgb(c)
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def light(c, t):
    return mix(c, WHITE, t)


def dark(c, t):
    return mix(c, INK, t)


def ink(c):
    return dark(c, 0.62)


def strand(c):
    return light(c, 0.35)


# --- numbers and paths ---------------------------------------------------------------------------

def num(v, step=0.1):
    v = round(v / step) * step
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


class Pen:
    """SVG path data built in figure coordinates, written out through a placement."""

    def __init__(self):
        self.ops = []

    def M(self, x, y):
        self.ops.append(('M', [(x, y)]))
        return self

    def L(self, x, y):
        self.ops.append(('L', [(x, y)]))
        return self

    def Q(self, x1, y1, x, y):
        self.ops.append(('Q', [(x1, y1), (x, y)]))
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.ops.append(('C', [(x1, y1), (x2, y2), (x, y)]))
        return self

    def Z(self):
        self.ops.append(('Z', []))
        return self

    def points(self):
        return [p for _, ps in self.ops for p in ps]

    def svg(self, T):
        out = []
        for cmd, ps in self.ops:
            out.append(cmd + ' '.join(num(a) + ' ' + num(b) for a, b in (T.pt(*p) for p in ps)))
        return ' '.join(out).replace('Z ', 'Z')


def outline(start, segs):
    """A path from a start point through segments ('L', p), ('Q', c, p), ('C', c1, c2, p)."""
    pen = Pen().M(*start)
    for s in segs:
        getattr(pen, s[0])(*[v for p in s[1:] for v in p])
    return pen


def mirrored(start, segs, close=True):
    """A symmetric outline: the right half from a point on the axis down to another, and the left
    half mirrored back up to the start."""
    pts = [start]
    for s in segs:
        pts.append(s[-1])
    back = []
    for k in range(len(segs) - 1, -1, -1):
        s = segs[k]
        prev = pts[k]
        ctrl = [(-x, y) for x, y in s[1:-1]][::-1]
        back.append((s[0],) + tuple(ctrl) + ((-prev[0], prev[1]),))
    pen = outline(start, list(segs) + back)
    return pen.Z() if close else pen


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.sin(a), cy - r * math.cos(a))


# --- entries -------------------------------------------------------------------------------------

class Place:
    """Where a drawing goes: figure coordinates scaled by s about the origin, then moved."""

    def __init__(self, s=1.0, dx=0.0, dy=0.0, line=2.0, icon=False):
        self.s, self.dx, self.dy, self.line, self.icon = s, dx, dy, line, icon

    def pt(self, x, y):
        return (x * self.s + self.dx, y * self.s + self.dy)

    def width(self, f):
        return max(1.0 if self.icon else 1.2, self.line * f) if f < 1 else self.line * f


FIGURE = Place()


class E:
    """One art entry: a path, circle or ellipse with a fill and an ink line."""

    def __init__(self, shape, fill=None, line=None, w=1.0, fine=False, opacity=None, cap=None):
        self.shape, self.fill, self.line, self.w, self.fine = shape, fill, line, w, fine
        self.opacity, self.cap = opacity, cap

    def points(self):
        s = self.shape
        if isinstance(s, Pen):
            return s.points()
        if s[0] == 'circle':
            _, cx, cy, r = s
            return [(cx - r, cy - r), (cx + r, cy + r)]
        _, x, y, w, h = s
        return [(x, y), (x + w, y + h)]

    def box(self):
        ps = self.points()
        xs = [p[0] for p in ps]
        ys = [p[1] for p in ps]
        return min(xs), min(ys), max(xs), max(ys)

    def write(self, T):
        s = self.shape
        e = {}
        if isinstance(s, Pen):
            e['path'] = s.svg(T)
        elif s[0] == 'circle':
            x, y = T.pt(s[1], s[2])
            e['circle'] = [round(x, 1), round(y, 1), round(max(0.3, s[3] * T.s), 2)]
        else:
            x, y = T.pt(s[1], s[2])
            e['ellipse'] = [round(x, 1), round(y, 1), round(s[3] * T.s, 2), round(s[4] * T.s, 2)]
        if self.fill is not None:
            e['fill'] = self.write_fill(T)
        if self.line is not None:
            e['lineColor'] = css(self.line)
            e['lineWidth'] = round(T.width(self.w), 2)
        if self.cap:
            e['lineCap'] = self.cap
        if self.opacity is not None:
            e['opacity'] = self.opacity
        return e

    def write_fill(self, T):
        f = self.fill
        if not isinstance(f, tuple) or isinstance(f[0], (int, float)):
            return css(f)
        kind = f[0]
        x0, y0, x1, y1 = self.box()
        if kind == 'shade':          # a body lit from the top left
            c = f[1]
            hw, hh = max(1.0, (x1 - x0) / 2), max(1.0, (y1 - y0) / 2)
            cx, cy = (x0 + x1) / 2 - 0.3 * hw, (y0 + y1) / 2 - 0.35 * hh
            px, py = T.pt(cx, cy)
            return {'radial': [round(px, 1), round(py, 1), round(1.25 * hw * T.s, 1), round(1.25 * hh * T.s, 1)],
                    'stops': [[0, css(light(c, 0.28))], [0.55, css(c)], [1, css(dark(c, 0.22))]]}
        if kind == 'up':             # an upright part
            c = f[1]
            ax, ay = T.pt(0, y0)
            bx, by = T.pt(0, y1 if y1 > y0 else y0 + 1)
            return {'linear': [0, round(ay, 1), 0, round(by, 1)],
                    'stops': [[0, css(light(c, 0.18))], [1, css(dark(c, 0.2))]]}
        if kind == 'gem':            # a cut stone: bright at the top left, deep at the rim
            c = f[1]
            hw, hh = max(1.0, (x1 - x0) / 2), max(1.0, (y1 - y0) / 2)
            px, py = T.pt((x0 + x1) / 2 - 0.35 * hw, (y0 + y1) / 2 - 0.4 * hh)
            return {'radial': [round(px, 1), round(py, 1), round(1.3 * hw * T.s, 2), round(1.3 * hh * T.s, 2)],
                    'stops': [[0, '#ffffff'], [0.3, css(light(c, 0.3))], [0.75, css(c)], [1, css(dark(c, 0.35))]]}
        if kind == 'metal':          # gold or silver: a bright band across a darker sheen
            c = f[1]
            ax, ay = T.pt(0, y0)
            bx, by = T.pt(0, y1 if y1 > y0 else y0 + 1)
            return {'linear': [0, round(ay, 1), 0, round(by, 1)],
                    'stops': [[0, css(light(c, 0.45))], [0.45, css(c)], [0.6, css(dark(c, 0.15))],
                              [1, css(light(c, 0.1))]]}
        if kind == 'fade':           # a colour fading from c0 at the top to c1 at the bottom
            ax, ay = T.pt(0, y0)
            bx, by = T.pt(0, y1 if y1 > y0 else y0 + 1)
            return {'linear': [0, round(ay, 1), 0, round(by, 1)],
                    'stops': [[0, css(f[1])], [1, css(f[2])]]}
        raise ValueError(kind)


def write(entries, T):
    return [e.write(T) for e in entries if not (T.icon and e.fine)]


def bounds(entries):
    bs = [e.box() for e in entries]
    return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))


def body(pen, c, w=1.0, fine=False):
    return E(pen, ('shade', c), ink(c), w, fine)


def flat(pen, c, w=0.7, fine=False):
    return E(pen, c, ink(c), w, fine)


def stroke(pen, c, w=0.7, fine=True, cap=None):
    return E(pen, None, c, w, fine, cap=cap)


# --- ornaments -----------------------------------------------------------------------------------

def star_pen(cx, cy, r, turn=0.0):
    pen = Pen()
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        x, y = polar(cx, cy, rr, turn + k * 36)
        (pen.M if k == 0 else pen.L)(x, y)
    return pen.Z()


def star(cx, cy, r, c='#ffe066', turn=0.0):
    return [E(star_pen(cx, cy, r, turn), ('shade', c), ink(c), 0.6)]


def heart_pen(cx, cy, r):
    return (Pen().M(cx, cy + r)
            .C(cx - r * 0.3, cy + r * 0.7, cx - r * 1.1, cy + r * 0.2, cx - r * 1.05, cy - r * 0.35)
            .C(cx - r, cy - r * 0.95, cx - r * 0.2, cy - r * 1.05, cx, cy - r * 0.45)
            .C(cx + r * 0.2, cy - r * 1.05, cx + r, cy - r * 0.95, cx + r * 1.05, cy - r * 0.35)
            .C(cx + r * 1.1, cy + r * 0.2, cx + r * 0.3, cy + r * 0.7, cx, cy + r).Z())


def heart(cx, cy, r, c='#ff6fae'):
    return [E(heart_pen(cx, cy, r), ('shade', c), ink(c), 0.6)]


def gem(cx, cy, r, c, w=0.6):
    return [E(('circle', cx, cy, r), ('gem', c), ink(c), w),
            E(('circle', cx - r * 0.35, cy - r * 0.38, max(0.6, r * 0.28)), '#ffffff', None, fine=True)]


def drop_gem(cx, cy, r, c):
    """A tear-shaped stone hanging from its top point (cx, cy)."""
    pen = (Pen().M(cx, cy).C(cx + r * 0.5, cy + r * 0.8, cx + r, cy + r * 1.3, cx + r, cy + r * 1.9)
           .C(cx + r, cy + r * 2.5, cx + r * 0.5, cy + r * 2.9, cx, cy + r * 2.9)
           .C(cx - r * 0.5, cy + r * 2.9, cx - r, cy + r * 2.5, cx - r, cy + r * 1.9)
           .C(cx - r, cy + r * 1.3, cx - r * 0.5, cy + r * 0.8, cx, cy).Z())
    return [E(pen, ('gem', c), ink(c), 0.6),
            E(('circle', cx - r * 0.35, cy + r * 1.6, max(0.6, r * 0.28)), '#ffffff', None, fine=True)]


def bow(cx, cy, r, c, turn=0.0):
    """A ribbon bow: two loops, two tails and a knot."""
    def rot(x, y):
        a = math.radians(turn)
        return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))

    def P(pts):
        pen = Pen().M(*rot(*pts[0]))
        for k in range(1, len(pts), 3):
            pen.C(*rot(*pts[k]), *rot(*pts[k + 1]), *rot(*pts[k + 2]))
        return pen.Z()
    left = P([(0, 0), (-r * 0.4, -r * 0.9), (-r * 1.3, -r * 0.9), (-r * 1.2, -r * 0.1),
              (-r * 1.15, r * 0.6), (-r * 0.4, r * 0.7), (0, 0)])
    right = P([(0, 0), (r * 0.4, -r * 0.9), (r * 1.3, -r * 0.9), (r * 1.2, -r * 0.1),
               (r * 1.15, r * 0.6), (r * 0.4, r * 0.7), (0, 0)])
    tails = P([(-r * 0.15, r * 0.1), (-r * 0.4, r * 0.6), (-r * 0.6, r * 1.0), (-r * 0.75, r * 1.35),
               (-r * 0.45, r * 1.2), (-r * 0.2, r * 1.1), (0, r * 0.3),
               (r * 0.2, r * 1.1), (r * 0.45, r * 1.2), (r * 0.75, r * 1.35),
               (r * 0.6, r * 1.0), (r * 0.4, r * 0.6), (r * 0.15, r * 0.1)])
    kx, ky = rot(0, 0.05 * r)
    return [E(tails, ('shade', dark(c, 0.1)), ink(c), 0.6), E(left, ('shade', c), ink(c), 0.6),
            E(right, ('shade', c), ink(c), 0.6),
            E(('ellipse', kx - r * 0.28, ky - r * 0.3, r * 0.56, r * 0.6), ('shade', c), ink(c), 0.6)]


def flower(cx, cy, r, c, centre='#ffe066', petals=5):
    pen = Pen()
    for k in range(petals):
        a0 = k * 360 / petals
        p0 = polar(cx, cy, r * 0.3, a0 - 30)
        c1 = polar(cx, cy, r * 1.25, a0 - 32)
        c2 = polar(cx, cy, r * 1.25, a0 + 32)
        p1 = polar(cx, cy, r * 0.3, a0 + 30)
        if k == 0:
            pen.M(*p0)
        else:
            pen.L(*p0)
        pen.C(*c1, *c2, *p1)
    pen.Z()
    return [E(pen, ('shade', c), ink(c), 0.6), E(('circle', cx, cy, r * 0.32), ('shade', centre), ink(centre), 0.5)]


def scallops(x0, x1, y, n, depth, c, w=0.7, wave=None):
    """A lace edge: a row of small round scallops hanging below the line y (wave lifts it)."""
    pen = Pen()
    step = (x1 - x0) / n
    yy = (lambda x: y + (wave(x) if wave else 0))
    pen.M(x0, yy(x0))
    for k in range(n):
        a = x0 + k * step
        b = a + step
        pen.C(a + step * 0.05, yy(a) + depth * 1.3, b - step * 0.05, yy(b) + depth * 1.3, b, yy(b))
    pen.L(x1, yy(x1) - depth * 0.6)
    pen.L(x0, yy(x0) - depth * 0.6).Z()
    return E(pen, '#ffffff', ink(mix(c, '#ffffff', 0.5)), w)


def dots(points, r, c, fine=False):
    return [E(('circle', x, y, r), c, None, fine=fine) for x, y in points]


# --- palettes ------------------------------------------------------------------------------------

HAIR = ['#f6d36b', '#8d5a3b', '#b5532d', '#3b2f3a', '#f3e3c0', '#e07b39', '#f48fb1',
        '#6e4a2f', '#b39ddb', '#e8b04b', '#4e342e', '#64b5f6', '#f0a878', '#a066c8',
        '#d99c4a', '#80cbc4', '#c94040', '#cfd8dc', '#b07a4a', '#e8a0a0', '#2c2434',
        '#e3c08d', '#ff8a65', '#4db6ac', '#7e57c2', '#ff7aa8', '#ce93d8', '#ba6b3d']

CLOTH = ['#f48fb1', '#b39ddb', '#81d4fa', '#80cbc4', '#ffab91', '#fff176', '#f06292',
         '#9575cd', '#4dd0e1', '#ff8a80', '#ffd54f', '#ba68c8', '#26c6da', '#f8bbd0',
         '#7986cb', '#aed581', '#ce6fe0', '#fafafa', '#4db6ac', '#ffcc80', '#e57399',
         '#ef5350', '#9fa8da', '#66bb6a', '#ffb74d', '#fff3e0', '#7e57c2', '#b3e5fc']

GOLD, SILVER, ROSE = '#f2c14e', '#cfd6de', '#e8a5a0'
METALS = [GOLD, SILVER, ROSE, GOLD, SILVER]
GEMS = ['#e91e63', '#42a5f5', '#66bb6a', '#ab47bc', '#ff7043', '#26c6da', '#f06292', '#ffca28',
        '#7e57c2', '#ef5350', '#29b6f6', '#9ccc65', '#ec407a', '#5c6bc0', '#26a69a', '#ffa726']


def trim_of(c):
    """A trim colour that shows on a cloth colour: white on deep colours, a deeper tone on pale."""
    r, g, b = rgb(c)
    lum = 0.3 * r + 0.59 * g + 0.11 * b
    return '#ffffff' if lum < 200 else css(dark(c, 0.3)) if lum > 235 else '#ffffff'


def accent_of(i):
    return ['#ffe066', '#ff6fae', '#ffffff', '#b76ee0', '#66bb6a', '#4fc3f7'][i % 6]


# --- 1: hair ---------------------------------------------------------------------------------------
# The head is the circle of radius 46 about (0, -150); the brows lie at y -172, the eyes below them.

def hair_back(cut, c):
    st = strand(c)
    if cut == 0:    # long and straight, over the shoulders to the waist
        pen = mirrored((0, -208), [('C', (32, -208), (55, -192), (55, -158)),
                                   ('C', (55, -120), (50, -70), (54, -30)),
                                   ('C', (55, -18), (52, -10), (44, -12)),
                                   ('Q', (40, -20), (34, -14)),
                                   ('Q', (30, -24), (24, -40)),
                                   ('C', (10, -80), (4, -100), (0, -104))])
        out = [body(pen, c)]
        for x in (22, 40):
            out.append(stroke(Pen().M(x * 0.6, -196).C(x + 8, -170, x + 4, -100, x + 6, -30), st))
            out.append(stroke(Pen().M(-x * 0.6, -196).C(-x - 8, -170, -x - 4, -100, -x - 6, -30), st))
        return out
    if cut == 1:    # a cloud of big curls
        pen = Pen().M(0, -222)
        bumps = [(-30, -220), (-56, -206), (-72, -182), (-80, -154), (-80, -124), (-78, -94), (-80, -64),
                 (-70, -38), (-48, -36)]
        prev = (0, -222)
        for k, (x, y) in enumerate(bumps):
            mx, my = (prev[0] + x) / 2, (prev[1] + y) / 2
            nx, ny = mx - (y - prev[1]) * 0.45, my + (x - prev[0]) * 0.45
            pen.Q(nx, ny, x, y)
            prev = (x, y)
        pen.Q(-30, -70, 0, -104)
        prev = (0, -104)
        pen.Q(30, -70, 48, -36)
        prev = (48, -36)
        for x, y in [(-bx, by) for bx, by in bumps][::-1][1:] + [(0, -222)]:
            mx, my = (prev[0] + x) / 2, (prev[1] + y) / 2
            nx, ny = mx - (y - prev[1]) * 0.45, my + (x - prev[0]) * 0.45
            pen.Q(nx, ny, x, y)
            prev = (x, y)
        out = [body(pen.Z(), c)]
        for sx in (-1, 1):
            for x, y in [(62, -170), (68, -120), (66, -70)]:
                out.append(stroke(Pen().M(sx * (x - 8), y + 8).Q(sx * (x + 6), y + 4, sx * x, y - 10), st))
        return out
    if cut == 2:    # a high ponytail to the side, with a band
        head = mirrored((0, -208), [('C', (32, -208), (53, -190), (52, -158)),
                                    ('C', (52, -130), (46, -112), (36, -104)),
                                    ('L', (0, -104))])
        tail = Pen().M(36, -196).C(62, -210, 84, -186, 86, -150).C(88, -118, 78, -90, 88, -58) \
            .C(70, -64, 62, -86, 60, -110).C(58, -136, 50, -160, 36, -178).Z()
        out = [body(tail, c), body(head, c)]
        out.append(stroke(Pen().M(62, -190).C(76, -170, 76, -130, 74, -90), st))
        out.append(stroke(Pen().M(52, -176).C(64, -150, 64, -120, 66, -96), st))
        return out
    if cut == 3:    # a round bob to the chin
        pen = mirrored((0, -206), [('C', (36, -206), (62, -186), (62, -148)),
                                   ('C', (62, -114), (58, -96), (46, -90)),
                                   ('C', (40, -88), (36, -94), (34, -100)),
                                   ('L', (0, -104))])
        out = [body(pen, c)]
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 40, -186).C(sx * 56, -160, sx * 56, -120, sx * 48, -96), st))
        return out
    if cut == 4:    # two long plaits with ribbons
        head = mirrored((0, -208), [('C', (32, -208), (52, -190), (52, -158)),
                                    ('C', (52, -136), (48, -120), (42, -112)),
                                    ('L', (0, -104))])
        out = [body(head, c)]
        for sx in (-1, 1):
            y = -136
            for k in range(6):
                h = 17
                cx = sx * (48 + k * 1.6)
                pen = (Pen().M(cx, y).C(cx + sx * 12, y + 2, cx + sx * 14, y + h, cx + sx * 2, y + h + 2)
                       .C(cx - sx * 10, y + h, cx - sx * 12, y + 2, cx, y).Z())
                out.append(E(pen, ('shade', c), ink(c), 0.7))
                y += h - 2
            tip = sx * 58
            out.append(E(Pen().M(tip, y).C(tip + sx * 8, y + 6, tip + sx * 6, y + 20, tip - sx * 2, y + 22)
                         .C(tip - sx * 8, y + 16, tip - sx * 8, y + 6, tip, y).Z(), ('shade', c), ink(c), 0.7))
        return out
    # cut 5: swept up into a bun on the crown
    head = mirrored((0, -206), [('C', (30, -206), (52, -188), (52, -156)),
                                ('C', (52, -132), (48, -116), (42, -108)),
                                ('L', (0, -104))])
    bun = Pen().M(0, -240).C(16, -240, 24, -230, 24, -220).C(24, -208, 14, -200, 0, -200) \
        .C(-14, -200, -24, -208, -24, -220).C(-24, -230, -16, -240, 0, -240).Z()
    return [body(head, c), body(bun, c),
            stroke(Pen().M(-14, -232).C(-4, -238, 12, -234, 16, -222), st),
            stroke(Pen().M(-16, -216).C(-8, -208, 8, -208, 18, -214), st)]


def hair_front(cut, c):
    st = strand(c)
    if cut == 0:    # straight fringe across the brow
        segs = [('C', (28, -202), (49, -188), (49, -164)), ('C', (49, -158), (47, -154), (45, -152)),
                ('C', (41, -160), (40, -168), (36, -175))]
        for k, x in enumerate((27, 18, 9, 0)):
            segs.append(('Q', (x + 5, -176 - (4 if k % 2 else 0)), (x, -180)))
        pen = mirrored((0, -202), segs)
        out = [body(pen, c)]
        for x in (9, 27):
            out += [stroke(Pen().M(x * 0.4, -198).Q(x, -192, x, -181), st),
                    stroke(Pen().M(-x * 0.4, -198).Q(-x, -192, -x, -181), st)]
        return out
    if cut == 1:    # curly fringe of little rings
        pen = Pen().M(-44, -166).C(-47, -190, -26, -206, 0, -206).C(26, -206, 47, -190, 44, -166)
        xs = [44, 29, 15, 0, -15, -29, -44]
        for k in range(1, len(xs)):
            a, b = xs[k - 1], xs[k]
            yb = -166 if k == len(xs) - 1 else -177
            pen.C(a + 2, -160, b + 2, -162, b, yb)
        pen.Z()
        out = [body(pen, c)]
        for x in (-28, -8, 12, 30):
            out.append(stroke(Pen().M(x - 5, -182).Q(x + 2, -196, x + 7, -184), st))
        return out
    if cut == 2:    # swept to one side from a parting on the left
        pen = Pen().M(-16, -204).C(14, -208, 50, -192, 50, -160).C(50, -152, 48, -148, 46, -146) \
            .C(40, -160, 30, -170, 14, -176).C(0, -180, -14, -182, -30, -176) \
            .C(-38, -172, -44, -164, -46, -156).C(-50, -178, -36, -200, -16, -204).Z()
        return [body(pen, c),
                stroke(Pen().M(-12, -200).C(8, -196, 30, -184, 40, -160), st),
                stroke(Pen().M(-20, -194).C(-4, -188, 14, -182, 26, -172), st)]
    if cut == 3:    # a blunt bob fringe
        segs = [('C', (30, -207), (50, -192), (50, -166)), ('C', (50, -162), (49, -160), (48, -158)),
                ('C', (44, -164), (40, -172), (36, -176)), ('C', (26, -178), (12, -179), (0, -178))]
        out = [body(mirrored((0, -207), segs), c)]
        for x in (-24, -8, 8, 24):
            out.append(stroke(Pen().M(x * 0.6, -200).Q(x * 1.02, -192, x, -180), st))
        return out
    if cut == 4:    # parted in the middle, locks framing the face
        segs = [('C', (28, -200), (48, -188), (48, -164)), ('C', (48, -152), (46, -144), (42, -140)),
                ('C', (40, -154), (34, -170), (22, -180)), ('C', (12, -186), (4, -190), (0, -196))]
        out = [body(mirrored((0, -200), segs), c)]
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 4, -196).C(sx * 20, -192, sx * 38, -176, sx * 42, -150), st))
        out.append(stroke(Pen().M(0, -199).L(0, -194), ink(c), 0.6))
        return out
    # cut 5: smoothed back from the brow
    segs = [('C', (28, -205), (46, -192), (46, -178)), ('C', (46, -176), (45, -175), (44, -174)),
            ('C', (34, -184), (18, -188), (0, -188))]
    out = [body(mirrored((0, -205), segs), c)]
    for sx in (-1, 1):
        out.append(stroke(Pen().M(sx * 6, -190).C(sx * 14, -200, sx * 30, -198, sx * 40, -184), st))
    return out


def hair_extra(cut, var, c, i):
    """Round by round the styles gain a band, clips or flowers."""
    a = accent_of(i + (3 if var == 4 else 0))
    if var in (1, 4):    # a ribbon band over the crown
        pen = Pen().M(-47, -176).C(-42, -200, -20, -212, 0, -212).C(20, -212, 42, -200, 47, -176) \
            .C(44, -172, 42, -172, 40, -176).C(36, -196, 18, -204, 0, -204).C(-18, -204, -36, -196, -40, -176) \
            .C(-42, -172, -44, -172, -47, -176).Z()
        return [E(pen, ('shade', a if a != '#ffffff' else '#ff6fae'), ink(a if a != '#ffffff' else '#ff6fae'), 0.7)]
    if var == 2:    # two little star clips
        return star(-36, -184, 7, '#ffe066', -20) + star(38, -180, 6, '#ffe066', 15)
    if var == 3:    # a flower tucked above the ear
        return flower(40, -186, 9, '#ff8fc0' if c not in ('#f48fb1', '#e8a0a0') else '#ffffff')
    return []


# --- 2: dresses ------------------------------------------------------------------------------------
# The torso is the white shape from the shoulders (y -88, x 44) to the hips (y 24, x 34); the waist
# lies at about y 0; the arms leave the shoulders down and out to the hands at x 84, y 14.

def bodice(c, top=-88, bottom=2, neck='round'):
    if neck == 'square':
        segs = [('L', (14, -78)), ('L', (16, -86)), ('Q', (30, top - 1), (45, top)),
                ('C', (42, -50), (38, -20), (36, bottom)), ('Q', (18, bottom + 4), (0, bottom + 4))]
        return body(mirrored((0, -78), segs), c)
    if neck == 'sweet':
        segs = [('C', (4, -80), (10, -86), (18, -86)), ('Q', (32, top - 1), (45, top)),
                ('C', (42, -50), (38, -20), (36, bottom)), ('Q', (18, bottom + 4), (0, bottom + 4))]
        return body(mirrored((0, -76), segs), c)
    segs = [('Q', (12, -77), (16, -86)), ('Q', (32, top - 1), (45, top)),
            ('C', (42, -50), (38, -20), (36, bottom)), ('Q', (18, bottom + 4), (0, bottom + 4))]
    return body(mirrored((0, -76), segs), c)


def puff(sx, c, big=1.0):
    cx, cy = sx * 47, -76
    r = 13 * big
    pen = Pen().M(cx - sx * r * 0.6, cy - r * 0.9).C(cx + sx * r * 0.6, cy - r * 1.5, cx + sx * r * 1.4, cy - r * 0.3,
                                                      cx + sx * r * 1.1, cy + r * 0.6) \
        .C(cx + sx * r * 0.7, cy + r * 1.3, cx - sx * r * 0.3, cy + r * 1.2, cx - sx * r * 0.8, cy + r * 0.4) \
        .C(cx - sx * r * 1.0, cy - r * 0.1, cx - sx * r * 0.9, cy - r * 0.6, cx - sx * r * 0.6, cy - r * 0.9).Z()
    return [body(pen, c), stroke(Pen().M(cx - sx * r * 0.1, cy - r * 0.9).Q(cx + sx * r * 0.4, cy, cx + sx * r * 0.1, cy + r * 0.9),
                                 strand(c), 0.6)]


def long_sleeve(sx, c, cuff):
    pen = Pen().M(sx * 42, -90).C(sx * 58, -76, sx * 78, -34, sx * 90, 4).Q(sx * 84, 10, sx * 72, 12) \
        .C(sx * 64, -16, sx * 52, -40, sx * 34, -58).Z()
    cf = Pen().M(sx * 90, 4).Q(sx * 84, 10, sx * 72, 12).L(sx * 71, 6).Q(sx * 80, 3, sx * 87, -2).Z()
    return [body(pen, c), flat(cf, cuff, 0.6)]


def skirt_pen(cut, y0=0):
    if cut == 'ball':
        segs = [('L', (36, y0)), ('C', (60, 40), (100, 120), (110, 196)),
                ('C', (80, 208), (40, 205), (0, 205))]
    elif cut == 'tiers':
        segs = [('L', (36, y0)), ('C', (70, 40), (110, 130), (120, 200)), ('Q', (60, 214), (0, 212))]
    elif cut == 'aline':
        segs = [('L', (36, y0)), ('C', (50, 60), (90, 150), (104, 200)), ('Q', (52, 208), (0, 206))]
    elif cut == 'mermaid':
        segs = [('L', (36, y0)), ('C', (40, 60), (26, 110), (30, 150)), ('C', (40, 175), (62, 192), (70, 203)),
                ('Q', (36, 208), (0, 205))]
    else:  # empire: a soft column from under the bust
        segs = [('L', (34, y0)), ('C', (44, 40), (80, 150), (96, 200)), ('Q', (48, 208), (0, 206))]
    return mirrored((0, y0), segs)


def dress(cut, var, c, i):
    tr = trim_of(c)
    acc = accent_of(i + 2)
    out = []
    kinds = ['ball', 'tiers', 'aline', 'mermaid', 'aline', 'empire']
    kind = kinds[cut]
    waist = -48 if kind == 'empire' else 0
    if cut == 4:
        out += long_sleeve(-1, c, tr) + long_sleeve(1, c, tr)
    skirt = skirt_pen(kind, waist)
    out.append(body(skirt, c))
    if kind == 'tiers':     # three flounces, each with its scalloped edge
        for y, hw in ((70, 70), (135, 97)):
            pen = Pen().M(-hw + 8, y - 30).Q(0, y - 24, hw - 8, y - 30).L(hw + 2, y)
            n = 6
            for k in range(n):
                a = hw - k * 2 * hw / n
                b = a - 2 * hw / n
                pen.Q((a + b) / 2, y + 14, b, y)
            pen.Z()
            out.append(body(pen, light(c, 0.3), 0.7))
    if kind == 'ball':
        under = Pen().M(-12, 6).C(-22, 60, -40, 140, -52, 202).Q(0, 210, 52, 202).C(40, 140, 22, 60, 12, 6).Z()
        out.append(body(under, light(c, 0.45), 0.7))
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 12, 8).C(sx * 22, 60, sx * 40, 140, sx * 52, 200), ink(c), 0.9, fine=False))
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 28, 12).C(sx * 42, 70, sx * 66, 140, sx * 82, 198), dark(c, 0.25), 0.6))
    if kind in ('aline', 'empire'):
        out.append(stroke(Pen().M(10, waist + 8).C(20, 80, 36, 150, 44, 202), dark(c, 0.22), 0.6))
        out.append(stroke(Pen().M(-14, waist + 10).C(-26, 80, -44, 150, -52, 202), dark(c, 0.22), 0.6))
    neck = ['sweet', 'round', 'square', 'sweet', 'round', 'square'][cut]
    out.append(bodice(c, bottom=waist + 2 if kind == 'empire' else 2, neck=neck))
    if cut in (2, 5):
        out += puff(-1, c, 0.9 if cut == 5 else 1.0) + puff(1, c, 0.9 if cut == 5 else 1.0)
    if cut in (0, 3):       # straps over the shoulders
        for sx in (-1, 1):
            out.append(flat(Pen().M(sx * 30, -90).Q(sx * 40, -92, sx * 46, -88).L(sx * 42, -80).Q(sx * 36, -84, sx * 28, -82).Z(),
                            light(c, 0.1), 0.6))
    # the waist: a sash or a belt
    sash = Pen().M(-37, waist - 6).Q(0, waist - 2, 37, waist - 6).L(37, waist + 4).Q(0, waist + 8, -37, waist + 4).Z()
    out.append(flat(sash, dark(c, 0.15) if tr == '#ffffff' else tr, 0.6))
    # ornaments, round by round
    hem = {'ball': (205, 108), 'tiers': (211, 118), 'aline': (205, 102), 'mermaid': (204, 68), 'empire': (205, 94)}[kind]
    if var == 0:
        out += bow(0, waist - 1, 13, acc)
    elif var == 1:
        pts = [(-50, 120), (0, 90), (40, 150), (-20, 170), (60, 185), (-70, 190), (20, 40)]
        for k, (x, y) in enumerate(pts):
            if abs(x) < hem[1] * (y + 10) / 215 - 8:
                out += star(x, y, 10, '#ffe066', k * 13)
    elif var == 2:
        hw = hem[1]
        out.append(scallops(-hw + 4, hw - 4, hem[0] - 7, 9, 7, c, 0.6,
                            wave=lambda x, hw=hw: 3 * (x / hw) ** 2))
        out += gem(0, waist - 1, 4, GEMS[i % len(GEMS)])
    elif var == 3:
        pts = [(-40, 110), (30, 80), (50, 160), (-10, 150), (-60, 180), (10, 40)]
        for x, y in pts:
            if abs(x) < hem[1] * (y + 10) / 215 - 8:
                out += heart(x, y, 9, '#ff6fae' if c not in CLOTH[:1] + ['#f06292', '#e57399'] else '#ffffff')
    else:
        out += flower(0, -70, 8, '#ffffff' if tr == '#ffffff' else acc)
        for k, x in enumerate((-hem[1] * 0.6, 0, hem[1] * 0.6)):
            out += bow(x, hem[0] - 18 + abs(x) * 0.05, 9, acc)
    return out


# --- 3: tops -----------------------------------------------------------------------------------------

def top(cut, var, c, i):
    tr = trim_of(c)
    acc = accent_of(i + 1)
    out = []
    if cut == 0:    # a T-shirt with short sleeves
        for sx in (-1, 1):
            sl = Pen().M(sx * 40, -90).C(sx * 54, -84, sx * 66, -62, sx * 72, -40).Q(sx * 64, -32, sx * 54, -30) \
                .C(sx * 50, -40, sx * 44, -50, sx * 36, -56).Z()
            out.append(body(sl, c))
            out.append(stroke(Pen().M(sx * 72, -40).Q(sx * 64, -32, sx * 54, -30), tr, 1.0, fine=False))
        segs = [('Q', (10, -76), (18, -88)), ('Q', (32, -90), (44, -88)), ('C', (40, -50), (36, -20), (35, 10)),
                ('Q', (18, 12), (0, 12))]
        out.append(body(mirrored((0, -76), segs), c))
        out.append(stroke(Pen().M(-18, -88).Q(0, -72, 18, -88), tr, 1.0, fine=False))
    elif cut == 1:  # a camisole with thin straps
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 22, -66).Q(sx * 26, -82, sx * 30, -88), dark(c, 0.2), 1.2, fine=False))
        segs = [('C', (10, -68), (18, -72), (26, -66)), ('Q', (34, -62), (38, -58)), ('C', (36, -40), (33, -24), (34, -14)),
                ('C', (38, -4), (40, 4), (38, 10)), ('Q', (18, 14), (0, 12))]
        out.append(body(mirrored((0, -64), segs), c))
        out.append(stroke(Pen().M(-34, -14).Q(0, -8, 34, -14), dark(c, 0.25), 0.7))
        out.append(scallops(-37, 37, 4, 7, 3, c, 0.6))
    elif cut == 2:  # a blouse with a frilled collar and puffed sleeves
        out += puff(-1, c, 1.55) + puff(1, c, 1.55)
        segs = [('L', (10, -88)), ('Q', (30, -90), (44, -88)), ('C', (40, -50), (36, -20), (35, 10)), ('Q', (18, 12), (0, 12))]
        out.append(body(mirrored((0, -88), segs), c))
        col = Pen().M(-18, -98).C(-8, -90, 8, -90, 18, -98).C(22, -92, 20, -84, 14, -80).Q(8, -84, 4, -78) \
            .Q(0, -82, -4, -78).Q(-8, -84, -14, -80).C(-20, -84, -22, -92, -18, -98).Z()
        out.append(E(col, '#ffffff', ink(mix(c, '#ffffff', 0.5)), 0.6))
        out += dots([(0, -56), (0, -36), (0, -16)], 2.6, tr if tr != '#ffffff' else dark(c, 0.3))
    elif cut == 3:  # a little bolero over the shoulders
        for sx in (-1, 1):
            pen = Pen().M(sx * 14, -86).Q(sx * 30, -92, sx * 46, -88).C(sx * 54, -80, sx * 58, -66, sx * 58, -54) \
                .Q(sx * 50, -50, sx * 44, -52).C(sx * 42, -40, sx * 40, -30, sx * 38, -22) \
                .Q(sx * 28, -22, sx * 20, -26).C(sx * 20, -50, sx * 16, -70, sx * 14, -86).Z()
            out.append(body(pen, c))
            out.append(stroke(Pen().M(sx * 15, -84).C(sx * 17, -66, sx * 20, -46, sx * 20, -26), tr, 1.0, fine=False))
    else:           # a cosy jumper with long sleeves and ribbed cuffs
        out += long_sleeve(-1, c, light(c, 0.2)) + long_sleeve(1, c, light(c, 0.2))
        segs = [('Q', (10, -78), (14, -88)), ('Q', (30, -91), (44, -89)), ('C', (42, -50), (39, -20), (38, 12)),
                ('Q', (18, 18), (0, 18))]
        out.append(body(mirrored((0, -78), segs), c))
        band = Pen().M(-38, 6).Q(0, 12, 38, 6).L(38, 13).Q(0, 19, -38, 13).Z()
        out.append(flat(band, light(c, 0.2), 0.6))
        out.append(stroke(Pen().M(-14, -88).Q(0, -74, 14, -88), dark(c, 0.2), 1.0, fine=False))
    # ornaments
    y0 = -50 if cut != 3 else -60
    if cut == 3:
        out += bow(0, -82, 7, acc) if var % 2 == 0 else gem(0, -82, 4, GEMS[i % len(GEMS)])
        return out
    if var == 0:
        out += star(0, y0 + 10, 10, '#ffe066' if c not in ('#fff176', '#ffd54f') else '#ff6fae')
    elif var == 1:
        out += heart(0, y0 + 8, 9, '#ff6fae' if c not in ('#f48fb1', '#f06292', '#e57399') else '#ffffff')
    elif var == 2:
        for y in (-50, -30, -10):
            out.append(stroke(Pen().M(-33, y).Q(0, y + 4, 33, y), tr if tr != '#ffffff' else light(c, 0.5), 2.2, fine=False))
    elif var == 3:
        out += bow(0, -80, 7, acc)
        out += dots([(-18, -40), (12, -52), (20, -20), (-10, -16), (0, -62)], 3, light(c, 0.55))
    else:
        out += flower(-14, -50, 8, acc) + flower(14, -30, 6, '#ffffff' if acc != '#ffffff' else '#ff6fae')
    return out


# --- 4: skirts and trousers --------------------------------------------------------------------------

def skirt(cut, var, c, i):
    tr = trim_of(c)
    acc = accent_of(i + 3)
    out = []
    band = Pen().M(-36, -4).Q(0, 0, 36, -4).L(36, 6).Q(0, 10, -36, 6).Z()
    if cut == 0:    # a short flared skater skirt with pleats
        pen = mirrored((0, 0), [('L', (35, 0)), ('C', (44, 30), (54, 60), (58, 80)), ('Q', (30, 88), (0, 85))])
        out.append(body(pen, c))
        for x in (-36, -18, 0, 18, 36):
            out.append(stroke(Pen().M(x * 0.45, 8).L(x, 82), dark(c, 0.2), 0.6))
        hem = (82, 56)
    elif cut == 1:  # a long full skirt to the ankles
        pen = mirrored((0, 0), [('L', (35, 0)), ('C', (52, 60), (84, 140), (96, 198)), ('Q', (48, 208), (0, 205))])
        out.append(body(pen, c))
        for x in (-60, -24, 20, 58):
            out.append(stroke(Pen().M(x * 0.25, 14).C(x * 0.5, 80, x * 0.8, 150, x, 200), dark(c, 0.2), 0.6))
        hem = (203, 94)
    elif cut == 2:  # a tutu of layered tulle
        for k, (y, hw, t) in enumerate(((62, 92, 0.0), (48, 78, 0.18), (32, 62, 0.32))):
            pen = Pen().M(-30, 4)
            pen.C(-50, 10, -hw + 4, y - 20, -hw, y - 6)
            n = 7
            for j in range(n):
                a = -hw + j * 2 * hw / n
                b = a + 2 * hw / n
                pen.Q((a + b) / 2, y + 24 - k * 6, b, y - 6)
            pen.C(hw - 4, y - 20, 50, 10, 30, 4).Z()
            out.append(E(pen, ('shade', light(c, t)), ink(c), 0.7))
        hem = (58, 70)
    elif cut == 3:  # a midi skirt in three tiers
        for k, (y0, y1, w0, w1) in enumerate(((96, 148, 74, 98), (46, 100, 54, 76), (0, 50, 35, 56))):
            pen = mirrored((0, y0), [('L', (w0, y0)), ('C', (w0 + 6, y0 + 20), (w1 - 6, y1 - 20), (w1, y1)),
                                     ('Q', (w1 / 2, y1 + 5), (0, y1 + 3))])
            out.append(body(pen, c if k != 1 else light(c, 0.15)))
        hem = (148, 96)
    else:           # trousers to the ankles
        pen = mirrored((0, 0), [('L', (35, 0)), ('C', (37, 60), (34, 150), (33, 200)), ('Q', (20, 206), (8, 202)),
                                ('C', (6, 140), (3, 70), (0, 44))])
        out.append(body(pen, c))
        for sx in (-1, 1):
            out.append(stroke(Pen().M(sx * 20, 46).C(sx * 20, 100, sx * 20, 150, sx * 20, 196), dark(c, 0.2), 0.6))
        hem = None
    out.append(flat(band, dark(c, 0.12) if cut != 2 else light(c, 0.1), 0.6))
    # ornaments
    if cut == 4:
        if var % 2 == 0:
            out += dots([(-26, 30), (24, 34), (-22, 120), (22, 110), (-24, 180), (24, 170)], 3, light(c, 0.55), False)
        else:
            out += star(-20, 60, 8, '#ffe066') + star(20, 150, 8, '#ffe066')
        return out
    if var == 0:
        out += bow(-20, 2, 10, acc)
    elif var == 1:
        pts = [(-20, 40), (18, 60), (-30, 70), (0, 30), (30, 120), (-40, 150), (10, 170)]
        for k, (x, y) in enumerate(pts):
            if hem is None or (y < hem[0] - 10 and abs(x) < hem[1] * (y + 20) / (hem[0] + 20) - 8):
                out += star(x, y, 8, '#ffe066', k * 17)
    elif var == 2 and cut != 2:
        out.append(scallops(-hem[1] + 3, hem[1] - 3, hem[0] - 4, 9, 4, c, 0.6))
    elif var == 3:
        pts = [(-16, 44), (22, 30), (-34, 120), (30, 150), (0, 90)]
        for x, y in pts:
            if hem is None or (y < hem[0] - 10 and abs(x) < hem[1] * (y + 20) / (hem[0] + 20) - 8):
                out += heart(x, y, 8, '#ffffff' if tr == '#ffffff' else '#ff6fae')
    else:
        out += flower(24, 2, 6, acc)
    return out


# --- 5: shoes ------------------------------------------------------------------------------------------
# The feet: heels at x 6, toes out at x 38, from y 212 to 231 (left foot mirrored).

def shoe_pen(sx, top=211, sole=233, toe=40):
    return (Pen().M(sx * 5, 222).C(sx * 5, 215, sx * 10, top, sx * 20, top)
            .C(sx * 30, top, sx * toe, 216, sx * toe, 224).C(sx * toe, 230, sx * 34, sole, sx * 22, sole)
            .C(sx * 12, sole, sx * 5, 230, sx * 5, 222).Z())


def pump_pen(sx, sole=233, toe=41, top=213):
    """A shoe open over the instep: heel, sole and toe cap, the foot showing between."""
    return (Pen().M(sx * 5, top + 2).C(sx * 3, 222, sx * 5, sole - 3, sx * 14, sole)
            .C(sx * 26, sole + 1, sx * toe, sole - 1, sx * toe, 225).C(sx * toe, 218, sx * 36, top, sx * 30, top)
            .C(sx * 24, top, sx * 20, top + 8, sx * 14, top + 7).C(sx * 9, top + 6, sx * 7, top + 3, sx * 5, top + 2).Z())


def shoes(cut, var, c, i):
    acc = accent_of(i + 4)
    out = []
    for sx in (-1, 1):
        if cut == 0:    # ballet flats with a bow at the toe
            out.append(body(pump_pen(sx, 234, 41, 214), c))
            orn = (sx * 30, 218)
        elif cut == 1:  # boots to the shin
            leg = Pen().M(sx * 4, 152).Q(sx * 19, 147, sx * 34, 152).C(sx * 33, 180, sx * 32, 200, sx * 33, 214) \
                .C(sx * 38, 216, sx * 42, 220, sx * 42, 226).C(sx * 42, 232, sx * 34, 235, sx * 22, 235) \
                .C(sx * 12, 235, sx * 4, 232, sx * 4, 222).C(sx * 5, 200, sx * 4, 176, sx * 4, 152).Z()
            out.append(body(leg, c))
            out.append(flat(Pen().M(sx * 3, 152).Q(sx * 19, 146, sx * 35, 152).L(sx * 35, 160).Q(sx * 19, 155, sx * 3, 160).Z(),
                            light(c, 0.25), 0.6))
            out.append(stroke(Pen().M(sx * 5, 230).Q(sx * 22, 236, sx * 41, 228), dark(c, 0.35), 0.8, fine=False))
            orn = (sx * 19, 168)
        elif cut == 2:  # shoes with a little heel
            out.append(flat(Pen().M(sx * 5, 228).L(sx * 12, 228).L(sx * 11, 242).Q(sx * 8, 243, sx * 6, 242).Z(), dark(c, 0.3), 0.6))
            out.append(body(pump_pen(sx, 231, 40, 211), c))
            orn = (sx * 31, 216)
        elif cut == 3:  # Mary Janes with a strap and a button
            out.append(body(pump_pen(sx, 235, 43, 213), c))
            out.append(flat(Pen().M(sx * 8, 213).Q(sx * 18, 208, sx * 28, 212).L(sx * 27, 217).Q(sx * 18, 213, sx * 9, 218).Z(),
                            dark(c, 0.15), 0.6))
            out += dots([(sx * 26, 214)], 2.2, '#ffffff')
            orn = None
        else:           # trainers with laces and a white sole
            out.append(body(shoe_pen(sx, 212, 232, 41), c))
            out.append(flat(Pen().M(sx * 5, 227).C(sx * 12, 232, sx * 30, 233, sx * 41, 226).L(sx * 41, 230)
                            .C(sx * 36, 236, sx * 12, 237, sx * 5, 231).Z(), '#ffffff', 0.6))
            for k in range(3):
                x = 14 + k * 6
                out.append(stroke(Pen().M(sx * x, 214 + k).L(sx * (x + 4), 218 + k), '#ffffff', 0.9, fine=False))
            orn = None
        if orn and var in (0, 3):
            out += bow(orn[0], orn[1], 5, acc)
        elif orn and var == 1:
            out += gem(orn[0], orn[1], 3.2, GEMS[i % len(GEMS)])
        elif orn and var == 2:
            out += star(orn[0], orn[1], 5, '#ffe066')
        elif orn:
            out += heart(orn[0], orn[1], 4.5, '#ff6fae' if c != '#f48fb1' else '#ffffff')
    return out


# --- 6: necklaces --------------------------------------------------------------------------------------

def chain(depth=-64, top=-98, spread=30):
    return Pen().M(-12, top).C(-spread - 4, top + 8, -spread + 4, depth, 0, depth) \
        .C(spread - 4, depth, spread + 4, top + 8, 12, top)


def on_chain(t, depth=-64, top=-98, spread=30):
    """A point along the chain, t from 0 (left end) to 1 (right end)."""
    def bez(p0, p1, p2, p3, u):
        return tuple((1 - u) ** 3 * a + 3 * (1 - u) ** 2 * u * b + 3 * (1 - u) * u * u * c + u ** 3 * d
                     for a, b, c, d in zip(p0, p1, p2, p3))
    if t < 0.5:
        return bez((-12, top), (-spread - 4, top + 8), (-spread + 4, depth), (0, depth), t * 2)
    return bez((0, depth), (spread - 4, depth), (spread + 4, top + 8), (12, top), t * 2 - 1)


def necklace(cut, var, i):
    metal = METALS[(i // 5) % len(METALS)]
    g = GEMS[i % len(GEMS)]
    out = []
    if cut == 0:    # a fine chain with a drop
        out.append(stroke(chain(-66), ink(metal), 1.6, fine=False))
        out.append(stroke(chain(-66), light(metal, 0.2), 0.9, fine=False))
        out += drop_gem(0, -67, 5, g)
    elif cut == 1:  # a string of beads or pearls
        pearl = var % 2 == 1
        for k in range(11):
            x, y = on_chain(0.04 + k * 0.092, -70, -98, 34)
            col = '#f3e0d0' if pearl else [g, GEMS[(i + 3) % len(GEMS)]][k % 2]
            out.append(E(('circle', x, y, 3.6 if k != 5 else 4.6), ('gem', col), ink(col), 0.5))
    elif cut == 2:  # a jewelled collar
        pen = Pen().M(-30, -96).C(-24, -82, -12, -76, 0, -76).C(12, -76, 24, -82, 30, -96) \
            .L(24, -100).C(18, -90, 10, -86, 0, -86).C(-10, -86, -18, -90, -24, -100).Z()
        out.append(E(pen, ('metal', metal), ink(metal), 0.7))
        for k, t in enumerate((0.2, 0.35, 0.5, 0.65, 0.8)):
            x = -24 + t * 48 - 0.0
            y = -92 + 10 * math.sin(t * math.pi)
            out += gem(x, y, 2.6 if k != 2 else 3.6, g if k % 2 == 0 else GEMS[(i + 5) % len(GEMS)])
    elif cut == 3:  # a heart locket
        out.append(stroke(chain(-60), ink(metal), 1.6, fine=False))
        out.append(stroke(chain(-60), light(metal, 0.2), 0.9, fine=False))
        out.append(E(heart_pen(0, -54, 8), ('metal', metal), ink(metal), 0.7))
        out += gem(0, -55, 3, g)
    else:           # a star or flower pendant on a double chain
        out.append(stroke(chain(-72, -98, 28), ink(metal), 1.4, fine=False))
        out.append(stroke(chain(-62, -98, 26), ink(metal), 1.4, fine=False))
        out.append(stroke(chain(-62, -98, 26), light(metal, 0.2), 0.8, fine=False))
        if var % 2:
            out += flower(0, -58, 8, g, metal)
        else:
            out += star(0, -58, 10, metal if metal != SILVER else '#ffe066')
            out += gem(0, -58, 2.6, g)
    return out


# --- 7: crowns, tiaras and bows ----------------------------------------------------------------------

def crown(cut, var, i):
    metal = METALS[(i // 6 + i) % 3]
    g = GEMS[i % len(GEMS)]
    g2 = GEMS[(i + 4) % len(GEMS)]
    out = []
    if cut == 0:    # a little crown with three points
        pen = Pen().M(-30, -188).L(-33, -214).Q(-24, -204, -16, -206).L(-10, -224).Q(0, -212, 0, -228) \
            .Q(0, -212, 10, -224).L(16, -206).Q(24, -204, 33, -214).L(30, -188).Q(0, -184, -30, -188).Z()
        out.append(E(pen, ('metal', metal), ink(metal), 0.8))
        out.append(flat(Pen().M(-31, -196).Q(0, -192, 31, -196).L(30, -188).Q(0, -184, -30, -188).Z(), dark(metal, 0.1), 0.6))
        out += gem(0, -202, 4, g) + gem(-18, -198, 2.6, g2) + gem(18, -198, 2.6, g2)
        out += dots([(-33, -215), (0, -229), (33, -215)], 2.4, light(metal, 0.6))
    elif cut == 1:  # a tiara following the head
        pen = Pen().M(-44, -177).C(-36, -196, -20, -200, -12, -200).Q(-6, -200, 0, -214).Q(6, -200, 12, -200) \
            .C(20, -200, 36, -196, 44, -177).Q(42, -174, 39, -176).C(30, -190, 14, -194, 0, -194) \
            .C(-14, -194, -30, -190, -39, -176).Q(-42, -174, -44, -177).Z()
        out.append(E(pen, ('metal', metal), ink(metal), 0.7))
        out += drop_gem(0, -209, 3.2, g) if var % 2 else gem(0, -203, 4, g)
        out += gem(-22, -193, 2.4, g2) + gem(22, -193, 2.4, g2)
    elif cut == 2:  # a ring of flowers around the head
        cols = ['#ff8fc0', '#ffffff', '#ffe066', '#b39ddb', '#81d4fa', '#ffab91']
        out.append(stroke(Pen().M(-56, -146).C(-60, -190, -30, -206, 0, -206).C(30, -206, 60, -190, 56, -146),
                          '#689f38', 1.6, fine=False))
        for k, deg in enumerate((-105, -70, -35, 0, 35, 70, 105)):
            x, y = polar(0, -152, 54, deg)
            out += flower(x, y, 8 if k % 2 == 0 else 6.5, cols[(k + i) % len(cols)])
            if k % 2:
                lx, ly = polar(0, -152, 58, deg + 12)
                out.append(flat(Pen().M(lx - 4, ly).Q(lx, ly - 5, lx + 4, ly).Q(lx, ly + 5, lx - 4, ly).Z(), '#8bc34a', 0.5))
    elif cut == 3:  # a tall crown with five points and a cushion
        out.append(body(Pen().M(-30, -194).C(-30, -236, 30, -236, 30, -194).Z(), ['#c62828', '#6a1b9a', '#1565c0'][i % 3], 0.7))
        pen = Pen().M(-62, -184).L(-66, -226).Q(-52, -212, -40, -214).L(-30, -246).Q(-20, -222, -12, -222) \
            .L(0, -252).L(12, -222).Q(20, -222, 30, -246).L(40, -214).Q(52, -212, 66, -226).L(62, -184) \
            .Q(0, -176, -62, -184).Z()
        out.append(E(pen, ('metal', metal), ink(metal), 0.8))
        out.append(flat(Pen().M(-64, -196).Q(0, -188, 64, -196).L(62, -184).Q(0, -176, -62, -184).Z(), dark(metal, 0.1), 0.6))
        for x, r, c in ((-42, 3.4, g2), (-20, 3, g), (0, 5, g), (20, 3, g), (42, 3.4, g2)):
            out += gem(x, -189 + abs(x) * 0.02, r, c)
        out += dots([(-66, -227), (-30, -247), (0, -253), (30, -247), (66, -227)], 2.6, light(metal, 0.6))
    elif cut == 4:  # a bow clipped to the side of the head
        c = CLOTH[(i * 5) % len(CLOTH)]
        c = c if c not in ('#fafafa', '#fff3e0') else '#ff6fae'
        out += bow(34, -196, 17, c, 10)
        if var % 2:
            out += gem(34, -195, 3, GEMS[i % len(GEMS)])
        else:
            out += dots([(22, -200), (46, -196), (30, -188)], 1.8, '#ffffff', True)
    else:           # a headband with a bow or a flower at the side
        c = CLOTH[(i * 3 + 1) % len(CLOTH)]
        c = c if c not in ('#fafafa', '#fff3e0') else '#b76ee0'
        pen = Pen().M(-48, -166).C(-48, -196, -26, -205, 0, -205).C(26, -205, 48, -196, 48, -166) \
            .L(42, -167).C(42, -190, 22, -197, 0, -197).C(-22, -197, -42, -190, -42, -167).Z()
        out.append(body(pen, c, 0.8))
        if var % 2:
            out += flower(-32, -192, 10, light(c, 0.3), '#ffe066')
        else:
            out += bow(-30, -194, 11, c, -20)
    return out


# --- 8: earrings --------------------------------------------------------------------------------------
# Hung from the ear, at x 50 and y -136 on each side.

def earring(cut, var, i, x, y):
    metal = METALS[(i // 5) % 3]
    g = GEMS[(i * 3) % len(GEMS)]
    out = []
    if cut == 0:    # a stud
        if var % 2:
            out += star(x, y, 6, metal if metal != SILVER else '#ffe066')
        else:
            out += gem(x, y, 4.4, g)
    elif cut == 1:  # a long drop
        out.append(stroke(Pen().M(x, y - 4).L(x, y + 12), ink(metal), 1.2, fine=False))
        out += gem(x, y - 4, 2.6, metal)
        out += drop_gem(x, y + 12, 4, g)
    elif cut == 2:  # a hoop
        hoop = Pen().M(x, y - 3).C(x + 11, y - 1, x + 10, y + 18, x, y + 18).C(x - 10, y + 18, x - 11, y - 1, x, y - 3)
        out.append(stroke(hoop, ink(metal), 2.2, fine=False))
        out.append(stroke(hoop, light(metal, 0.2), 1.1, fine=False))
        if var % 2:
            out += gem(x, y + 18, 2.8, g)
    elif cut == 3:  # a heart on a short chain
        out.append(stroke(Pen().M(x, y - 2).L(x, y + 6), ink(metal), 1.2, fine=False))
        out.append(E(heart_pen(x, y + 12, 6), ('gem', g) if var % 2 else ('metal', metal), ink(g if var % 2 else metal), 0.6))
    else:           # a little flower
        out += flower(x, y + 6, 6, g if var % 2 == 0 else '#ffffff', metal)
        out += gem(x, y + 15, 2.2, g)
    return out


def earrings(cut, var, i, spread=50):
    return earring(cut, var, i, -spread, -136) + earring(cut, var, i, spread, -136)


# --- 9: in the hand ------------------------------------------------------------------------------------
# The right hand holds at x 84, y 14.

def in_hand(cut, var, i):
    c = CLOTH[(i * 5 + 3) % len(CLOTH)]
    c = c if c not in ('#fafafa', '#fff3e0', '#fff176') else '#ff6fae'
    g = GEMS[i % len(GEMS)]
    out = []
    if cut == 0:    # a star wand
        out.append(E(Pen().M(82, 16).L(86, 17).L(114, -72).L(110, -73).Z(), ('up', '#fafafa' if var % 2 else '#b76ee0'), ink('#b76ee0'), 0.6))
        col = ['#ffe066', '#81d4fa', '#ff8fc0', '#b39ddb', '#ffe066', '#a5d6a7'][var % 6]
        out += star(116, -82, 17, col, 8)
        out += gem(116, -82, 3.4, g)
        out += dots([(96, -92), (132, -64), (100, -64)], 1.8, '#ffffff', True)
    elif cut == 1:  # a posy of flowers
        out.append(flat(Pen().M(78, 18).L(90, 18).L(98, -24).L(84, -24).Z(), '#8bc34a', 0.6))
        cols = ['#ff8fc0', '#ffffff', '#ffe066', '#b39ddb', '#ff8a80', '#81d4fa']
        for k, (x, y, r) in enumerate(((80, -40, 10), (106, -48, 10), (92, -58, 10), (112, -28, 8), (78, -22, 7), (96, -34, 9))):
            out += flower(x, y, r, cols[(k + i) % len(cols)])
        out.append(flat(Pen().M(78, 2).Q(88, 8, 98, 2).L(96, -8).Q(88, -4, 80, -8).Z(), c, 0.6))
    elif cut == 2:  # a handbag on its handle
        out.append(stroke(Pen().M(70, 26).C(70, 0, 102, 0, 102, 26), ink(c), 2.6, fine=False, cap='round'))
        out.append(stroke(Pen().M(70, 26).C(70, 0, 102, 0, 102, 26), dark(c, 0.1), 1.4, fine=False, cap='round'))
        if var % 2:
            pen = Pen().M(66, 24).L(106, 24).C(112, 36, 110, 56, 100, 56).L(72, 56).C(62, 56, 60, 36, 66, 24).Z()
        else:
            pen = Pen().M(62, 26).Q(62, 22, 68, 22).L(104, 22).Q(110, 22, 110, 26).L(108, 50).Q(108, 56, 100, 56) \
                .L(72, 56).Q(64, 56, 64, 50).Z()
        out.append(body(pen, c))
        out.append(flat(Pen().M(63, 24).L(109, 24).C(104, 36, 94, 38, 86, 38).C(78, 38, 68, 36, 63, 24).Z(), dark(c, 0.12), 0.6))
        if var in (0, 3):
            out += heart(86, 46, 5, '#ffffff' if c != '#f8bbd0' else '#ff6fae')
        elif var in (1, 4):
            out += gem(86, 38, 3.4, '#ffe066')
        else:
            out += bow(86, 36, 6, '#ffffff')
    elif cut == 3:  # a parasol
        out.append(E(Pen().M(84, 16).L(88, 16).L(88, -98).L(84, -98).Z(), ('up', '#8d6e63'), ink('#8d6e63'), 0.6))
        out.append(stroke(Pen().M(84, 14).Q(78, 18, 80, 10), ink('#8d6e63'), 1.4, fine=False))
        pen = Pen().M(36, -70).C(38, -96, 60, -110, 86, -110).C(112, -110, 134, -96, 136, -70)
        for k in range(5):
            a = 136 - k * 20
            pen.Q(a - 10, -78, a - 20, -70)
        pen.Z()
        out.append(body(pen, c))
        for x in (56, 76, 96, 116):
            out.append(stroke(Pen().M(86, -108).Q(x + (x - 86) * 0.1, -96, x, -70), dark(c, 0.2), 0.6))
        out.append(scallops(38, 134, -72, 8, 3, c, 0.5, wave=lambda x: 0))
        out += dots([(86, -112)], 2.4, '#8d6e63')
    elif cut == 4:  # a hand mirror
        metal = METALS[i % 3]
        out.append(E(Pen().M(82, 14).L(86, 15).L(106, -80).L(100, -82).Z(), ('metal', metal), ink(metal), 0.6))
        out.append(E(('ellipse', 92, -144, 52, 64), ('metal', metal), ink(metal), 0.8))
        out.append(E(('ellipse', 98, -138, 40, 52), ('fade', '#e3f6ff', '#9ccbe8'), ink('#9ccbe8'), 0.5))
        out.append(stroke(Pen().M(104, -124).Q(108, -130, 114, -130), '#ffffff', 1.6, fine=True))
        out += gem(118, -80, 3.4, g)
        if var % 2:
            out += heart(118, -146, 5, '#ff6fae')
    else:           # a folding fan
        pen = Pen().M(80, 12).L(40, -36).C(50, -58, 68, -64, 84, -64).C(100, -64, 118, -58, 128, -36).Z()
        out.append(body(pen, c))
        for k in range(1, 6):
            x, y = polar(82, 12, 74, -50 + k * 100 / 6)
            out.append(stroke(Pen().M(82, 10).L(x, y + 4), dark(c, 0.25), 0.6))
        out.append(scallops(44, 124, -52, 6, 3, c, 0.5, wave=lambda x: ((x - 84) / 40) ** 2 * 14))
        out += gem(82, 10, 3.6, '#ffe066')
        if var % 2:
            out += heart(82, -36, 6, '#ffffff')
    return out


# --- the items ---------------------------------------------------------------------------------------

CUTS = {1: 6, 2: 6, 3: 5, 4: 5, 5: 5, 6: 5, 7: 6, 8: 5, 9: 6}


def item(cat, n):
    """The layers of item n of a category, as (layer suffix -> entries)."""
    i = n - 1
    cut, var = i % CUTS[cat], (i // CUTS[cat]) % 5
    if cat == 1:
        c = HAIR[i % len(HAIR)]
        shine = E(Pen().M(-33, -183).Q(-24, -196, -9, -199), None, light(c, 0.6), 1.4, fine=True, cap='round')
        return {'': hair_back(cut, c), 'n': hair_front(cut, c) + [shine] + hair_extra(cut, var, c, i)}
    if cat == 2:
        return {'': dress(cut, var, CLOTH[i % len(CLOTH)], i)}
    if cat == 3:
        return {'': top(cut, var, CLOTH[(i * 3 + 2) % len(CLOTH)], i)}
    if cat == 4:
        return {'': skirt(cut, var, CLOTH[(i * 5 + 1) % len(CLOTH)], i)}
    if cat == 5:
        return {'': shoes(cut, var, CLOTH[(i * 11 + 6) % len(CLOTH)], i)}
    if cat == 6:
        return {'': necklace(cut, var, i)}
    if cat == 7:
        return {'': crown(cut, var, i)}
    if cat == 8:
        return {'': earrings(cut, var, i)}
    return {'': in_hand(cut, var, i)}


HEAD_SKIN = '#ffe0c2'


def thumb_entries(cat, n):
    """What the list shows of item n: the item whole (hair on a plain head, earrings as a pair)."""
    i = n - 1
    cut, var = i % CUTS[cat], (i // CUTS[cat]) % 5
    layers = item(cat, n)
    if cat == 1:
        head = [E(('circle', 0, -150, 46), ('shade', HEAD_SKIN), '#c8906a', 1.0)]
        for sx in (-1, 1):
            head += [E(('ellipse', sx * 16 - 6, -160, 12, 15), '#2b1d14', None, fine=True),
                     E(('circle', sx * 16 + 2.3, -156, 2.6), '#ffffff', None, fine=True)]
        head.append(E(Pen().M(-11, -128).Q(0, -116, 11, -128).Q(0, -123, -11, -128).Z(), '#e0457b', '#c2185b', 0.7,
                      fine=True))
        return layers[''] + head + layers['n']
    if cat == 8:
        return earrings(cut, var, i, spread=14 if cut == 2 else 10)
    return layers['']


def fit(entries, box, line, icon=False):
    x0, y0, x1, y1 = bounds(entries)
    w, h = max(1e-6, x1 - x0), max(1e-6, y1 - y0)
    s = box / max(w, h)
    return write(entries, Place(s, -(x0 + x1) / 2 * s, -(y0 + y1) / 2 * s, line, icon))


def main():
    text = open(LIB, encoding='utf-8').read()
    doc = json.loads(text)
    syms = doc['symbols']
    frames = {c: syms['DressPrincessPart%d' % c]['totalFrames'] for c in range(1, 10)}
    for cat in range(1, 10):
        for suffix in ([''] if cat != 1 else ['', 'n']):
            name = 'DressPrincessPart%d%s' % (cat, suffix)
            sym = syms[name]
            art = {}
            for n in range(1, frames[cat]):
                art[str(n)] = write(item(cat, n)[suffix], FIGURE)
            sym['frameArt'] = art
        n = 1
        while 'DressPrincessThumb%d_%d' % (cat, n) in syms:
            sym = syms['DressPrincessThumb%d_%d' % (cat, n)]
            sym['art'] = fit(thumb_entries(cat, n), 80, 2.0)
            n += 1
        icon = syms['DressPrincessIcon%d' % cat]['extra']
        name = 'DressPrincessThumb%d_%d_%s' % (cat, icon['item'], icon['box'])
        syms[name]['art'] = fit(thumb_entries(cat, icon['item']), icon['box'], 1.4, icon=True)
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in syms.items()]
    open(LIB, 'w', encoding='utf-8').write('{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n')


if __name__ == '__main__':
    main()
