#!/usr/bin/env python3
"""Draws the horse game's care tools and what they act on, in the style of docs/art.md.

The brushes, sponge, shower, dryer, towel, toothbrush, hoof pick, farrier's hammer, nails and
horseshoe, the paste syringe, food and water bowls, the broom, bin and rubbish of the stable, the
hands that hold them, and the targets (mud, water drops and stains, loose hair, wet fur, flies,
foam and soap bubbles, dung and hay, stones in a hoof, dirty teeth), plus the hint pictures that
show each tool moving under a pointing hand.

Only the drawing entries (art, frameArt) of those symbols are rewritten, in place, in
assets/library/engine-parts.json, activities.json, activities-hoof.json, activities-treat.json and
activities2.json; every other symbol and field is left as it is. Each drawing keeps the box and
the working end (bristles, nozzle, pick point) of the one it replaces.

Run from anywhere:  python3 tools/art/tools.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
LIB = os.path.join(ROOT, 'assets', 'library')

# ---------------------------------------------------------------- colours

INK = '#2a1a10'
WHITE = '#ffffff'
SKIN = '#ffd7b5'
WOOD = '#c98b4f'
WOOD_D = '#8d6e63'
WOOD_DD = '#6d4c41'
COAT = '#8d5a34'
HOOF = '#5b4636'
STEEL = '#b0bec5'
WATER = '#5dade2'


def _rgb(c):
    return [int(c[i:i + 2], 16) for i in (1, 3, 5)]


def _hex(v):
    return '#' + ''.join('%02x' % max(0, min(255, int(round(x)))) for x in v)


def mix(a, b, t):
    return _hex([x + (y - x) * t for x, y in zip(_rgb(a), _rgb(b))])


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, INK, t)


def ink(c):
    return darken(c, 0.62)


# ---------------------------------------------------------------- placement

class Xf:
    """The affine placement drawings are made in (for the hint pictures and turned items)."""
    stack = [(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)]

    def __init__(self, s=1.0, dx=0.0, dy=0.0, rot=0.0):
        r = math.radians(rot)
        self.m = (s * math.cos(r), s * math.sin(r), -s * math.sin(r), s * math.cos(r), dx, dy)

    def __enter__(self):
        a, b, c, d, e, f = Xf.stack[-1]
        A, B, C, D, E, F = self.m
        Xf.stack.append((a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                         a * E + c * F + e, b * E + d * F + f))

    def __exit__(self, *exc):
        Xf.stack.pop()


def P(x, y):
    a, b, c, d, e, f = Xf.stack[-1]
    return (a * x + c * y + e, b * x + d * y + f)


def S():
    a, b, c, d, _, _ = Xf.stack[-1]
    return math.sqrt(abs(a * d - b * c))


def n(v):
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return ('%.1f' % v)


def nn(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


class Path:
    def __init__(self):
        self.parts = []

    def _p(self, x, y):
        px, py = P(x, y)
        return n(px) + ' ' + n(py)

    def M(self, x, y):
        self.parts.append('M' + self._p(x, y)); return self

    def L(self, x, y):
        self.parts.append('L' + self._p(x, y)); return self

    def Q(self, x1, y1, x, y):
        self.parts.append('Q' + self._p(x1, y1) + ' ' + self._p(x, y)); return self

    def C(self, x1, y1, x2, y2, x, y):
        self.parts.append('C' + self._p(x1, y1) + ' ' + self._p(x2, y2) + ' ' + self._p(x, y)); return self

    def Z(self):
        self.parts.append('Z'); return self

    def s(self):
        return ' '.join(self.parts)


def smooth(pts, closed=True, tension=1.0, path=None):
    """A soft outline through the points (Catmull-Rom turned into cubic curves)."""
    p = path or Path()
    k = len(pts)
    p.M(*pts[0])
    rng = range(k) if closed else range(k - 1)
    for i in rng:
        p0 = pts[(i - 1) % k] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % k]
        p3 = pts[(i + 2) % k] if closed or i + 2 < k else p2
        t = tension / 6.0
        p.C(p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t,
            p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t, p2[0], p2[1])
    if closed:
        p.Z()
    return p


def ring(cx, cy, rx, ry, k=12, wobble=0.0, seed=0, start=0.0):
    out = []
    for i in range(k):
        a = start + 2 * math.pi * i / k
        w = 1 + wobble * math.sin(i * 2.7 + seed * 1.3) * (0.6 + 0.4 * math.cos(i * 1.9 + seed))
        out.append((cx + rx * w * math.cos(a), cy + ry * w * math.sin(a)))
    return out


def blob(cx, cy, rx, ry, k=12, wobble=0.08, seed=0):
    return smooth(ring(cx, cy, rx, ry, k, wobble, seed))


def ellipse_path(cx, cy, rx, ry, path=None):
    p = path or Path()
    c = 0.5523
    p.M(cx + rx, cy)
    p.C(cx + rx, cy + ry * c, cx + rx * c, cy + ry, cx, cy + ry)
    p.C(cx - rx * c, cy + ry, cx - rx, cy + ry * c, cx - rx, cy)
    p.C(cx - rx, cy - ry * c, cx - rx * c, cy - ry, cx, cy - ry)
    p.C(cx + rx * c, cy - ry, cx + rx, cy - ry * c, cx + rx, cy)
    return p.Z()


def rrect(x, y, w, h, r, path=None):
    p = path or Path()
    r = min(r, w / 2, h / 2)
    p.M(x + r, y).L(x + w - r, y).Q(x + w, y, x + w, y + r).L(x + w, y + h - r)
    p.Q(x + w, y + h, x + w - r, y + h).L(x + r, y + h).Q(x, y + h, x, y + h - r)
    p.L(x, y + r).Q(x, y, x + r, y)
    return p.Z()


def capsule(x1, y1, x2, y2, r, path=None):
    """A finger or a stick: a bar with round ends."""
    p = path or Path()
    dx, dy = x2 - x1, y2 - y1
    d = math.hypot(dx, dy) or 1
    ux, uy = dx / d, dy / d
    nx, ny = -uy * r, ux * r
    k = 1.33
    p.M(x1 + nx, y1 + ny).L(x2 + nx, y2 + ny)
    p.C(x2 + nx + ux * r * k, y2 + ny + uy * r * k, x2 - nx + ux * r * k, y2 - ny + uy * r * k, x2 - nx, y2 - ny)
    p.L(x1 - nx, y1 - ny)
    p.C(x1 - nx - ux * r * k, y1 - ny - uy * r * k, x1 + nx - ux * r * k, y1 + ny - uy * r * k, x1 + nx, y1 + ny)
    return p.Z()


def drop_path(cx, top, w, h, path=None):
    """A water drop, its point up, filling the box (cx - w/2, top, w, h)."""
    p = path or Path()
    r = w / 2
    by = top + h - r
    p.M(cx, top).C(cx + r * 0.35, top + h * 0.3, cx + r, by - r * 0.6, cx + r, by)
    p.C(cx + r, by + r * 0.75, cx + r * 0.55, by + r, cx, by + r)
    p.C(cx - r * 0.55, by + r, cx - r, by + r * 0.75, cx - r, by)
    p.C(cx - r, by - r * 0.6, cx - r * 0.35, top + h * 0.3, cx, top)
    return p.Z()


def heart_path(cx, cy, r, path=None):
    """A plump heart about 2r wide, its middle at (cx, cy)."""
    p = path or Path()
    p.M(cx, cy + r * 0.95)
    p.C(cx - r * 0.35, cy + r * 0.62, cx - r * 1.05, cy + r * 0.2, cx - r * 1.0, cy - r * 0.35)
    p.C(cx - r * 0.95, cy - r * 0.95, cx - r * 0.2, cy - r * 1.05, cx, cy - r * 0.45)
    p.C(cx + r * 0.2, cy - r * 1.05, cx + r * 0.95, cy - r * 0.95, cx + r * 1.0, cy - r * 0.35)
    p.C(cx + r * 1.05, cy + r * 0.2, cx + r * 0.35, cy + r * 0.62, cx, cy + r * 0.95)
    return p.Z()


def star_path(cx, cy, r, inner=0.28, points=4, rot=-90, path=None):
    """A sparkle: points with soft concave sides."""
    p = path or Path()
    for i in range(points):
        a = math.radians(rot + 360.0 * i / points)
        tip = (cx + r * math.cos(a), cy + r * math.sin(a))
        b = math.radians(rot + 360.0 * (i + 0.5) / points)
        ctl = (cx + r * inner * math.cos(b), cy + r * inner * math.sin(b))
        a2 = math.radians(rot + 360.0 * (i + 1) / points)
        tip2 = (cx + r * math.cos(a2), cy + r * math.sin(a2))
        if i == 0:
            p.M(*tip)
        p.Q(ctl[0], ctl[1], *tip2)
    return p.Z()


# ---------------------------------------------------------------- fills and entries

def lit(c, x0, y0, x1, y1):
    """The radial light from the top left over a body in the box (x0, y0)-(x1, y1)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = abs(x1 - x0) / 2, abs(y1 - y0) / 2
    px, py = P(cx - 0.3 * hw, cy - 0.35 * hh)
    s = S()
    return {'radial': [nn(px), nn(py), nn(max(0.5, 1.25 * hw * s)), nn(max(0.5, 1.25 * hh * s))],
            'stops': [[0, lighten(c, 0.28)], [0.55, c], [1, darken(c, 0.22)]]}


def upright(c, x, y0, y1):
    """An upright part: lighter at the top, darker at the bottom."""
    ax, ay = P(x, y0)
    bx, by = P(x, y1)
    if abs(ax - bx) < 0.05 and abs(ay - by) < 0.05:
        by += 1
    return {'linear': [nn(ax), nn(ay), nn(bx), nn(by)], 'stops': [[0, lighten(c, 0.18)], [1, darken(c, 0.2)]]}


def linear(x0, y0, x1, y1, stops):
    ax, ay = P(x0, y0)
    bx, by = P(x1, y1)
    return {'linear': [nn(ax), nn(ay), nn(bx), nn(by)], 'stops': stops}


def radial(cx, cy, rx, ry, stops):
    px, py = P(cx, cy)
    s = S()
    return {'radial': [nn(px), nn(py), nn(max(0.5, rx * s)), nn(max(0.5, ry * s))], 'stops': stops}


def lw(w):
    return nn(max(0.8, w * S()))


def shape(path, fill=None, line=None, width=None, alpha=None, opacity=None):
    e = {'path': path.s() if isinstance(path, Path) else path}
    if fill is not None:
        e['fill'] = fill
    if alpha is not None:
        e['fillAlpha'] = nn(alpha)
    if line is not None:
        e['lineColor'] = line
        e['lineWidth'] = lw(width if width is not None else 2)
    if opacity is not None:
        e['opacity'] = nn(opacity)
    return e


def body(path, c, box, width=2, alpha=None, opacity=None):
    """A lit body with its ink outline."""
    return shape(path, lit(c, *box), ink(c), width, alpha, opacity)


def stroke(path, c, width, opacity=None):
    return shape(path, None, c, width, None, opacity)


def fillonly(path, c, alpha=None, opacity=None):
    return shape(path, c, None, None, alpha, opacity)


def shine(path, opacity=0.55, width=2):
    """A white highlight line on the lit side."""
    return stroke(path, WHITE, width, opacity)


# ================================================================ the tools

def brush(top, head_y0, head_y1, half, bottom, back, bristle, handle, strap=True, hw=None, detail=True):
    """A grooming brush: bristles up, a wooden back, a handle down to a round knob."""
    hw = hw or half * 0.32
    out = []
    knob_r = hw * 0.9
    hy = bottom - knob_r
    h = Path().M(-hw, head_y1 - 2).C(-hw, (head_y1 + hy) / 2, -hw * 0.75, hy - 8, -hw * 0.7, hy - 2)
    h.Q(0, hy + 2, hw * 0.7, hy - 2).C(hw * 0.75, hy - 8, hw, (head_y1 + hy) / 2, hw, head_y1 - 2).Z()
    out.append(shape(h, upright(handle, 0, head_y1, hy), ink(handle), 2))
    if detail:
        out.append(stroke(Path().M(-hw * 0.35, head_y1 + 4).Q(-hw * 0.1, (head_y1 + hy) / 2, -hw * 0.3, hy - 6),
                          lighten(handle, 0.35), 1.4, 0.8))
    out.append(body(ellipse_path(0, hy + 1, knob_r, knob_r), handle, (-knob_r, hy + 1 - knob_r, knob_r, hy + 1 + knob_r), 2))
    if detail:
        out.append(fillonly(ellipse_path(0, hy + 1, knob_r * 0.32, knob_r * 0.32), ink(handle)))
    # bristles: a row of tufts over the back
    b = Path().M(-half + 2, head_y0 + 3)
    k = max(6, int(half * 0.45))
    step = (2 * half - 4) / k
    for i in range(k):
        x0 = -half + 2 + i * step
        b.Q(x0 + step / 2, top - 2.5, x0 + step, head_y0 + 3 if i < k - 1 else head_y0 + 3)
    b.L(half - 2, head_y0 + 5).L(-half + 2, head_y0 + 5).Z()
    out.append(shape(b, linear(0, top, 0, head_y0 + 5, [[0, lighten(bristle, 0.4)], [1, darken(bristle, 0.18)]]),
                     ink(bristle), 1.6))
    st = Path()
    for i in range(1, 2 * k):
        x = -half + 2 + i * step / 2
        st.M(x, head_y0 + 4).L(x + (0.6 if i % 2 else -0.6), top + 2.5 + (i % 2) * 1.5)
    if detail:
        out.append(stroke(st, darken(bristle, 0.35), 0.9, 0.7))
    # the back, curved like a loaf
    mid = (head_y0 + head_y1) / 2
    bk = Path().M(-half + 1, head_y0 + 2).Q(0, head_y0 - 2, half - 1, head_y0 + 2)
    bk.Q(half + 3, mid, half - 3, head_y1).Q(0, head_y1 + 4, -half + 3, head_y1).Q(-half - 3, mid, -half + 1, head_y0 + 2).Z()
    out.append(body(bk, back, (-half, head_y0, half, head_y1), 2))
    if detail:
        out.append(shine(Path().M(-half + 6, head_y0 + 4.5).Q(-half * 0.3, head_y0 + 2, half * 0.3, head_y0 + 3.5), 0.6, 1.6))
    if strap:
        sw = half * 0.28
        sp = Path().M(-sw, head_y0 + 0.5).L(sw, head_y0 + 0.5).Q(sw + 1.5, mid, sw, head_y1 + 1.5)
        sp.L(-sw, head_y1 + 1.5).Q(-sw - 1.5, mid, -sw, head_y0 + 0.5).Z()
        out.append(shape(sp, upright('#b5533c', 0, head_y0, head_y1), ink('#b5533c'), 1.6))
        out.append(stroke(Path().M(-sw + 2.5, head_y0 + 3).L(-sw + 2.5, head_y1 - 1).M(sw - 2.5, head_y0 + 3).L(sw - 2.5, head_y1 - 1),
                          lighten('#b5533c', 0.45), 0.9, 0.9))
    return out


def draw_brush():
    return brush(-34, -26, -4, 30, 60, WOOD, '#f2e2b3', '#a86f3e', strap=True, hw=10)


def draw_little_brush():
    return brush(-24, -18, -4, 16, 44, '#5c9ded', '#ffffff', '#4f81bd', strap=False, hw=5.5, detail=False)


def draw_sponge():
    out = []
    pts = []
    # a soft slab with a slightly uneven edge
    for i, (x, y) in enumerate([(-38, -20), (-20, -25), (0, -24), (20, -25.5), (37, -21), (40, -4), (38, 14), (36, 23),
                                (18, 25.5), (0, 24.5), (-19, 25.5), (-37, 22), (-39.5, 4)]):
        pts.append((x, y))
    out.append(body(smooth(pts), '#ffe066', (-40, -26, 40, 26), 2.2))
    top = smooth([(-35, -18), (-18, -22.5), (2, -21.5), (22, -23), (34, -18), (30, -10), (0, -9), (-30, -10)])
    out.append(fillonly(top, lighten('#ffe066', 0.45), opacity=0.7))
    pores = Path()
    for cx, cy, rx, ry in [(-24, -2, 4.5, 3.5), (-8, 8, 3.5, 3), (12, 0, 5, 4), (25, 10, 3.5, 3), (-26, 13, 3, 2.5),
                           (4, 16, 2.6, 2.2), (22, -8, 2.8, 2.2), (-12, -6, 2.4, 2), (-1, -15, 2.2, 1.7),
                           (-22, -15, 2, 1.6), (30, 0, 2.2, 2)]:
        ellipse_path(cx, cy, rx, ry, pores)
    out.append(shape(pores, darken('#ffe066', 0.3), None))
    lips = Path()
    for cx, cy, rx, ry in [(-24, -2, 4.5, 3.5), (-8, 8, 3.5, 3), (12, 0, 5, 4), (25, 10, 3.5, 3)]:
        lips.M(cx - rx, cy + 0.5).Q(cx, cy + ry * 1.6, cx + rx, cy + 0.5)
    out.append(stroke(lips, lighten('#ffe066', 0.6), 1.1, 0.9))
    out.append(shine(Path().M(-32, -14).Q(-24, -20, -12, -19), 0.8, 2))
    return out


def draw_shower():
    out = []
    chrome = '#cfd8dc'
    hose = Path().M(2, -82).C(2, -94, 20, -96, 30, -86)
    out.append(stroke(hose, ink('#90a4ae'), 9))
    out.append(stroke(hose, '#90a4ae', 6.5))
    out.append(stroke(Path().M(3.5, -86).C(5, -92, 17, -93, 26, -88), lighten('#90a4ae', 0.5), 1.6, 0.9))
    h = Path().M(-6.5, -84).L(6.5, -84).C(7.5, -60, 9, -32, 9, -14).L(-9, -14).C(-9, -32, -7.5, -60, -6.5, -84).Z()
    out.append(shape(h, linear(-9, 0, 9, 0, [[0, lighten('#4fc3f7', 0.35)], [0.45, '#4fc3f7'], [1, darken('#4fc3f7', 0.25)]]),
                     ink('#4fc3f7'), 2))
    out.append(shine(Path().M(-3.5, -78).C(-4, -60, -5, -40, -5.2, -20), 0.7, 1.8))
    out.append(body(rrect(-8.5, -90, 17, 8, 3.5), chrome, (-8.5, -90, 8.5, -82), 1.6))
    out.append(body(rrect(-11, -16, 22, 8, 3.5), chrome, (-11, -16, 11, -8), 1.6))
    dome = Path().M(-33, -1).C(-31, -12, -16, -17, 0, -17).C(16, -17, 31, -12, 33, -1).Z()
    out.append(body(dome, chrome, (-33, -17, 33, -1), 2))
    out.append(body(ellipse_path(0, -1, 34, 7.5), lighten(chrome, 0.2), (-34, -8.5, 34, 6.5), 2))
    holes = Path()
    for i, x in enumerate([-24, -16, -8, 0, 8, 16, 24]):
        y = -1 + (1.6 if i % 2 else -1.6)
        ellipse_path(x, y, 1.7, 1.2, holes)
    out.append(fillonly(holes, '#546e7a'))
    out.append(shine(Path().M(-24, -8).Q(-14, -14, -2, -14.5), 0.8, 1.8))
    return out


def draw_shower_spray():
    out = []
    cone = Path().M(-24, 6).L(24, 6).Q(30, 6, 31.5, 11.8).L(68.5, 154.2).Q(70, 160, 64, 160)
    cone.Q(0, 166, -64, 160).Q(-70, 160, -68.5, 154.2).L(-31.5, 11.8).Q(-30, 6, -24, 6).Z()
    out.append(shape(cone, linear(0, 6, 0, 160, [[0, '#b3e5fc', 0.85], [0.6, '#81d4fa', 0.45], [1, '#81d4fa', 0.15]])))
    jets = Path()
    for x0, x1 in [(-24, -62), (-16, -40), (-8, -18), (0, 0), (8, 18), (16, 40), (24, 62)]:
        jets.M(x0, 9).Q(x0 + (x1 - x0) * 0.4, 80, x1, 152)
    out.append(stroke(jets, WHITE, 1.8, 0.75))
    drops = Path()
    for cx, cy, s in [(-48, 120, 1), (-30, 76, 0.8), (-14, 132, 1.1), (6, 100, 0.9), (24, 140, 1), (36, 70, 0.8),
                      (52, 116, 1), (-4, 56, 0.7), (14, 40, 0.6), (-20, 34, 0.6)]:
        drop_path(cx, cy - 6 * s, 7 * s, 11 * s, drops)
    out.append(shape(drops, '#e1f5fe', '#4fa3d9', 1.2))
    return out


def draw_dryer():
    out = []
    c = '#b76ee0'
    cord = Path().M(-9, 64).C(-10, 72, -20, 72, -22, 66).C(-24, 60, -32, 60, -34, 66).C(-35, 70, -38, 70, -40, 68)
    out.append(stroke(cord, '#5e4a72', 3))
    hp = Path().M(-19, 8).L(0, 8).C(1, 28, 0, 50, -1, 64).Q(-9, 69, -17, 64).C(-18, 50, -20, 28, -19, 8).Z()
    out.append(shape(hp, upright(darken(c, 0.18), -9, 8, 66), ink(c), 2))
    out.append(body(rrect(-12.5, 22, 7, 12, 3.5), '#ff6fae', (-12.5, 22, -5.5, 34), 1.4))
    out.append(stroke(Path().M(-15, 44).L(-3, 44).M(-15, 50).L(-3, 50).M(-15, 56).L(-3, 56), ink(c), 1.2, 0.6))
    nz = Path().M(36, -13).C(46, -12, 54, -12, 57, -10).Q(61, -1, 57, 8).C(54, 10, 46, 10, 36, 11).Z()
    out.append(body(nz, '#d7bde2', (36, -13, 60, 11), 2))
    out.append(body(ellipse_path(57.5, -1, 2.6, 9), '#7d3c98', (55, -10, 60, 8), 1.2))
    bd = Path().M(-30, -19).C(-10, -24, 22, -23, 38, -14).Q(42, -1, 38, 12).C(22, 19, -10, 20, -30, 16)
    bd.C(-38, 12, -40, -14, -30, -19).Z()
    out.append(body(bd, c, (-40, -22, 40, 18), 2.2))
    out.append(body(ellipse_path(-32, -1.5, 6.5, 15), darken(c, 0.2), (-38.5, -16.5, -25.5, 13.5), 1.6))
    out.append(stroke(Path().M(-35, -9).Q(-32, -11, -29, -9).M(-36, -2).Q(-32, -4, -28, -2).M(-35, 5).Q(-32, 3, -29, 5),
                      lighten(c, 0.5), 1.2, 0.9))
    out.append(shine(Path().M(-18, -15).C(-4, -19, 16, -18, 30, -12), 0.7, 2.4))
    return out


def draw_dryer_air():
    out = [{'circle': [0, 0, 70], 'fill': {'radial': [0, 0, 70], 'stops': [[0, '#e8f4ff', 0.8], [0.7, '#e8f4ff', 0.45], [1, '#e8f4ff', 0.1]]}}]
    air = Path()
    for y in (-22, 0, 22):
        air.M(-50, y).C(-30, y - 10, -14, y + 10, 6, y).C(22, y - 9, 36, y + 7, 52, y - 2)
    out.append(stroke(air, WHITE, 4, 0.85))
    return out


TOWEL = '#ff9ecf'


def draw_towel():
    out = []
    t = Path().M(-46, -31).C(-20, -35, 20, -35, 46, -31).C(49, -12, 48, 12, 46, 30).C(20, 27, -20, 33, -46, 30)
    t.C(-48, 12, -49, -12, -46, -31).Z()
    out.append(body(t, TOWEL, (-50, -35, 50, 33), 2.2))
    fold = Path().M(-46, -31).C(-20, -35, 20, -35, 46, -31).L(46.5, -18).C(20, -21, -20, -21, -46.5, -18).Z()
    out.append(body(fold, lighten(TOWEL, 0.2), (-47, -35, 47, -18), 1.6))
    out.append(fillonly(Path().M(-46.3, 10).C(-20, 8, 20, 12, 46.6, 9).L(46.2, 19).C(20, 22, -20, 17, -46.5, 20).Z(), WHITE, opacity=0.9))
    fr = Path()
    for i in range(13):
        x = -43 + i * 7.2
        yb = 30 + 3.2 * math.sin(i * 0.6) * 0.4 - (x * 0.02)
        fr.M(x, yb - 1).Q(x + 1.2, yb + 2.5, x + 0.4, yb + 4.5)
    out.append(stroke(fr, ink(TOWEL), 1.5, 0.8))
    return out


def towel_frame(y1, y2):
    mid = (y1 + y2) / 2
    return [stroke(Path().M(-44, y1).Q(0, mid - 6, 44, y2), lighten(TOWEL, 0.5), 3, 0.9)]


def draw_towel_circle():
    return [{'circle': [0, 0, 28], 'fill': {'radial': [0, 0, 28], 'stops': [[0, '#ffffff', 0.4], [1, '#ffffff', 0.05]]}}]


def draw_toothbrush():
    out = []
    g = '#3cb371'
    tuft = Path()
    for i in range(4):
        x = -9 + i * 4.6
        tuft.M(x, 1).L(x, -9).Q(x + 2.1, -12.5, x + 4.2, -9).L(x + 4.2, 1).Z()
    out.append(shape(tuft, linear(0, -12, 0, 1, [[0, '#4fc3f7'], [0.4, '#e1f5fe'], [1, WHITE]]), '#5c8fb0', 1))
    h = Path().M(-10, 1).L(20, 2.5).C(34, 3, 40, 0, 56, 0).C(74, 0, 86, 1, 86, 5).C(86, 9, 74, 10, 56, 10)
    h.C(40, 10, 34, 8, 20, 7.5).L(-10, 7.5).Q(-12, 4.2, -10, 1).Z()
    out.append(shape(h, linear(0, 0, 0, 10, [[0, lighten(g, 0.3)], [1, darken(g, 0.2)]]), ink(g), 1.6))
    out.append(body(Path().M(52, 2.5).C(62, 2, 74, 2, 80, 4).Q(82, 5, 80, 6.5).C(74, 8, 62, 8, 52, 7.5).Q(49, 5, 52, 2.5).Z(),
                    '#e8f5e9', (50, 2, 82, 8), 1))
    out.append(shine(Path().M(24, 3.5).C(34, 3.5, 40, 1.8, 50, 1.6), 0.8, 1.2))
    return out


def fly(cx=0, cy=0, s=1.0):
    """A fly seen from above, its head to the right; flat colours, as flies turn every frame."""
    out = []
    with Xf(s, cx, cy):
        wp = Path().M(-1, -2).C(-4, -10, -10, -17, -6, -17).C(-1, -17, 4, -9, 2, -2).Z()
        wp.M(-1, 2).C(-4, 10, -10, 17, -6, 17).C(-1, 17, 4, 9, 2, 2).Z()
        out.append(shape(wp, '#e3f2fd', '#5a6f80', 1, alpha=0.75))
        bd = Path().M(-10, 0).C(-10, -5, -2, -5.5, 4, -4).C(7, -3, 7, 3, 4, 4).C(-2, 5.5, -10, 5, -10, 0).Z()
        out.append(shape(bd, '#37414a', '#15191d', 1))
        eyes = ellipse_path(9, -2.6, 3.4, 2.9)
        ellipse_path(9, 2.6, 3.4, 2.9, eyes)
        out.append(shape(eyes, '#d32f2f', '#5f0d0d', 0.8))
    return out


def flyer_death(f):
    out = []
    r = 14 + f
    rays = Path()
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        rays.M(math.cos(a) * r * 0.55, math.sin(a) * r * 0.55).L(math.cos(a) * r, math.sin(a) * r)
    out.append(stroke(rays, '#f4b400', 2.6, max(0.2, 1 - f / 10)))
    out.append(shape(star_path(0, 0, r * 0.5, 0.3, 4, -45), '#fff59d', '#f9a825', 1, opacity=max(0.2, 1 - f / 9)))
    k = 1 - (f - 1) / 8.5
    with Xf(k):
        bd = ellipse_path(0, 0.5, 9, 5.5)
        out.append(shape(bd, '#37414a', '#15191d', 1))
        out.append(stroke(Path().M(-4, -2).L(-1, 1).M(-1, -2).L(-4, 1).M(1, -2).L(4, 1).M(4, -2).L(1, 1), WHITE, 1))
    return out


def bubble(cx, cy, rx, ry=None, rim='#81c7ee'):
    ry = ry or rx
    out = [shape(ellipse_path(cx, cy, rx, ry),
                 radial(cx - rx * 0.3, cy - ry * 0.35, rx * 1.3, ry * 1.3,
                        [[0, WHITE, 0.75], [0.6, '#f1f9ff', 0.8], [1, '#c9e6f8', 0.95]]), rim, 1.4)]
    out.append(stroke(Path().M(cx - rx * 0.62, cy - ry * 0.1).Q(cx - rx * 0.6, cy - ry * 0.6, cx - rx * 0.12, cy - ry * 0.68), WHITE, max(1.2, rx * 0.16), 0.95))
    return out


def draw_foam_picture():
    rim = '#a9c6e0'
    out = [shape(ellipse_path(0, 0, 10, 10), radial(-3, -3.5, 13, 13, [[0, WHITE], [0.7, '#f5faff'], [1, '#dcebf7']]), rim, 1.2)]
    pair = ellipse_path(9, 6, 6, 6)
    ellipse_path(-8, 10, 2.5, 2.5, pair)
    out.append(shape(pair, '#f7fbff', rim, 1.2))
    return out


def drop(cx, top, w, h, c=WATER, opacity=None):
    return [shape(drop_path(cx, top, w, h), lit(c, cx - w / 2, top, cx + w / 2, top + h), ink(c), 1.2, opacity=opacity),
            fillonly(ellipse_path(cx - w * 0.18, top + h * 0.58, w * 0.12, h * 0.14), WHITE, opacity=0.9 if opacity is None else opacity)]


def draw_waterstain():
    out = []
    pts = ring(0, 0, 25, 11.5, 12, 0.07, 3)
    out.append(shape(smooth(pts), lit('#5dade2', -26, -12, 26, 12), '#2e86c1', 1.2, alpha=0.6))
    out.append(fillonly(smooth(ring(-5, -3, 13, 4.5, 8, 0.05, 1)), '#aed6f1', opacity=0.55))
    out.append(shine(Path().M(-17, -4).Q(-12, -8, -4, -8), 0.8, 1.6))
    p = ellipse_path(18, 6, 2.2, 1.6)
    ellipse_path(-19, 6.5, 1.6, 1.2, p)
    out.append(fillonly(p, WHITE, opacity=0.8))
    return out


def draw_fur():
    """A wet tuft of hair: locks hanging down in points, drops on it."""
    out = []
    c = '#6e4b2a'
    tuft = Path().M(-20, -4).C(-20, -12, -10, -15, 0, -15).C(10, -15, 20, -12, 20, -4)
    tips = [(19, 10), (12, 13), (5, 9), (-2, 14), (-9, 9), (-15, 13), (-21, 8)]
    x_prev = 20
    for i, (tx, ty) in enumerate(tips):
        mid = x_prev - 3
        tuft.C(mid + 1, 2, tx + 2, ty - 4, tx, ty)
        x_prev = tx
        if i < len(tips) - 1:
            nx = tips[i + 1][0]
            tuft.Q((tx + nx) / 2, 2, (tx + nx) / 2 - 0.5, 3)
            x_prev = (tx + nx) / 2
    tuft.C(-22, 2, -21, -1, -20, -4).Z()
    out.append(body(tuft, c, (-22, -15, 22, 14), 1.5, alpha=0.92))
    st = Path()
    for x in (-14, -6, 2, 10, 16):
        st.M(x + 1, -10).C(x + 2, -4, x - 1, 2, x, 8)
    out.append(stroke(st, lighten(c, 0.35), 1.1, 0.85))
    out += drop(-8, -8, 4.5, 7, '#4fc3f7')
    out += drop(8, -5, 4, 6, '#4fc3f7')
    return out


def draw_love_circle():
    out = [{'circle': [0, 0, 45], 'fill': {'radial': [0, 0, 45], 'stops': [[0, '#ffb3d9', 0.75], [0.65, '#ff80bf', 0.45], [1, '#ff69b4', 0.18]]},
            'lineColor': '#ff69b4', 'lineWidth': 2, 'opacity': 0.9}]
    out.append(body(heart_path(0, 1, 18), '#ff3d8b', (-18, -17, 18, 18), 2))
    out.append(shine(Path().M(-11, -6).Q(-11, -12, -6, -12.5), 0.85, 2.2))
    sp = star_path(24, -24, 6, 0.25)
    star_path(-27, 20, 4.5, 0.25, path=sp)
    out.append(fillonly(sp, WHITE, opacity=0.9))
    return out


def mouse_effect(f):
    r = 6 + 3 * f
    fade = max(0.15, 1 - (f - 1) / 15)
    out = [stroke(ellipse_path(0, 0, r, r), '#ffb300', 3, fade)]
    out.append(shape(star_path(0, 0, 10 + 3 * f, 0.28), '#ffe066',
                     '#f57f17', 1.2, opacity=min(1, fade + 0.1)))
    dots = Path()
    for i in range(4):
        a = math.radians(45 + 90 * i)
        ellipse_path(math.cos(a) * r * 0.95, math.sin(a) * r * 0.95, 1.8, 1.8, dots)
    out.append(fillonly(dots, '#ffe082', opacity=fade))
    return out


# ================================================================ stable

def mud(cx, cy, rx, ry, c, seed, alpha=None, drops=True, width=2):
    out = [body(smooth(ring(cx, cy, rx, ry, 14, 0.12, seed)), c, (cx - rx, cy - ry, cx + rx, cy + ry), width, alpha=alpha)]
    out.append(fillonly(smooth(ring(cx - rx * 0.25, cy - ry * 0.3, rx * 0.35, ry * 0.22, 8, 0.1, seed + 2)), lighten(c, 0.3), opacity=0.7))
    if drops:
        dp = Path()
        for a, d, r in [(200, 0.95, 0.1), (330, 0.92, 0.08), (70, 0.9, 0.07)]:
            t = math.radians(a + seed * 17)
            ellipse_path(cx + math.cos(t) * rx * d, cy + math.sin(t) * ry * d, rx * r, rx * r * 0.8, dp)
        out.append(shape(dp, c, ink(c), 1))
    return out


def sparkle(cx, cy, r, opacity=0.9):
    return [shape(star_path(cx, cy, r, 0.25), WHITE, '#fff59d', 1, opacity=opacity),
            fillonly(ellipse_path(cx, cy, r * 0.25, r * 0.25), WHITE, opacity=opacity)]


def draw_rag():
    c = '#4fc3f7'
    out = []
    r = smooth([(-28, -18), (-10, -21), (8, -20), (27, -21), (29, -4), (28, 14), (26, 21), (6, 19), (-12, 21), (-29, 20), (-27, 4)])
    out.append(body(r, c, (-30, -22, 30, 22), 2.4))
    out.append(fillonly(Path().M(-26, 8).C(-10, 2, 6, 14, 27, 6).L(27, 12).C(6, 20, -10, 8, -26, 14).Z(), WHITE, opacity=0.85))
    out.append(stroke(Path().M(-18, -14).Q(-6, -6, 4, -12).M(6, -2).Q(14, 2, 22, -4), darken(c, 0.25), 1.4, 0.8))
    st = Path()
    for i in range(9):
        x = -23 + i * 5.6
        st.M(x, -16.5).L(x + 2.8, -16.8)
    out.append(stroke(st, lighten(c, 0.6), 1.2))
    out.append(shine(Path().M(-24, -13).Q(-20, -17, -13, -17), 0.8, 1.8))
    return out


def rubbish(i):
    """The five pieces of rubbish, each in the box (-28, -24)-(28, 24)."""
    if i in (3, 5):
        with Xf(1.12 if i == 3 else 1.15, 0, 1 if i == 3 else -1):
            return rubbish_drawn(i)
    return rubbish_drawn(i)


def rubbish_drawn(i):
    out = []
    if i == 1:  # a tin can with a label
        c = '#90a4ae'
        can = Path().M(-22, -16).L(22, -16).L(23, 18).Q(0, 24, -23, 18).Z()
        out.append(shape(can, linear(-23, 0, 23, 0, [[0, lighten(c, 0.35)], [0.4, c], [1, darken(c, 0.25)]]), ink(c), 2))
        lab = Path().M(-22.3, -5).Q(0, -1, 22.3, -5).L(22.7, 10).Q(0, 14, -22.7, 10).Z()
        out.append(shape(lab, linear(-23, 0, 23, 0, [[0, '#ffab91'], [0.45, '#ff7043'], [1, '#d84315']]), '#8a2a12', 1.2))
        out.append(body(ellipse_path(0, -16, 22, 6), lighten(c, 0.15), (-22, -22, 22, -10), 2))
        out.append(stroke(ellipse_path(0, -16, 16.5, 4), darken(c, 0.3), 1.2, 0.8))
        out.append(shine(Path().M(-16, -9).L(-16.4, 15), 0.6, 2.4))
        out.append(stroke(Path().M(-6, 3).Q(0, -1, 6, 4), WHITE, 2, 0.9))
    elif i == 2:  # a crumpled ball of paper
        c = '#eeeeee'
        out.append(body(smooth(ring(0, 0, 24, 21, 11, 0.12, 5)), c, (-24, -21, 24, 21), 2.2))
        cr = Path().M(-14, -8).L(-4, -2).L(-8, 10).M(-4, -2).L(8, -10).M(8, -10).L(14, 4).L(4, 14).M(14, 4).L(20, 0).M(-18, 4).L(-8, 10)
        out.append(stroke(cr, '#9e9e9e', 1.2, 0.9))
        out.append(fillonly(Path().M(-4, -2).L(8, -10).L(14, 4).L(4, 14).L(-8, 10).Z(), '#d6d6d6', opacity=0.6))
        out.append(shine(Path().M(-18, -8).Q(-14, -16, -4, -17), 0.9, 2))
    elif i == 3:  # a green bottle lying down
        c = '#81c784'
        with Xf(1, 0, 0, -28):
            bt = Path().M(-24, -9).C(-24, -13, -20, -13, -8, -13).C(2, -13, 6, -6, 12, -5).L(22, -4.5).Q(25, -4.5, 25, -1)
            bt.L(25, 1).Q(25, 4.5, 22, 4.5).L(12, 5).C(6, 6, 2, 13, -8, 13).C(-20, 13, -24, 13, -24, 9).Z()
            out.append(body(bt, c, (-24, -13, 25, 13), 2.2, alpha=0.92))
            out.append(body(rrect(22, -5.5, 6, 11, 2), '#ffca28', (22, -5.5, 28, 5.5), 1.6))
            out.append(fillonly(Path().M(-18, -2).L(0, -2).L(0, 8).L(-18, 8).Z(), '#fff8e1', opacity=0.8))
            out.append(shine(Path().M(-20, -8.5).L(-4, -9.2).Q(4, -8.5, 10, -3.2), 0.75, 2.2))
    elif i == 4:  # a banana peel
        c = '#ffe066'
        for pts, col in [([(-2, 2), (-20, 8), (-27, 20), (-18, 16), (-4, 10)], darken(c, 0.12)),
                         ([(2, 2), (16, 10), (26, 22), (24, 12), (8, 2)], darken(c, 0.12)),
                         ([(0, 4), (-4, 16), (-2, 23), (4, 16), (4, 4)], c)]:
            out.append(body(smooth(pts), col, (-27, 2, 27, 23), 1.8))
        peel = Path().M(-6, 6).C(-8, -6, -4, -16, 2, -20).Q(5, -23, 7, -20).C(10, -14, 9, -4, 6, 6).Q(0, 9, -6, 6).Z()
        out.append(body(peel, c, (-8, -22, 10, 8), 2))
        out.append(body(rrect(1, -24, 5, 5, 2), '#6d4c41', (1, -24, 6, -19), 1.2))
        out.append(fillonly(Path().M(-3, 6).C(-4, -2, -1, -10, 2, -14).C(4, -8, 4, 0, 3, 6).Z(), '#fffde7', opacity=0.8))
    else:  # a crumpled paper bag
        c = '#c8a98e'
        bag = Path().M(-18, -14).L(-10, -18).L(-2, -13).L(6, -19).L(14, -13).L(19, -16).Q(22, 0, 20, 18).Q(0, 23, -20, 18).Q(-22, 0, -18, -14).Z()
        out.append(body(bag, c, (-22, -19, 22, 22), 2.2))
        out.append(stroke(Path().M(-8, -6).Q(-2, 4, -8, 14).M(8, -8).Q(4, 2, 10, 12).M(-18, -8).Q(0, -5, 19, -9), darken(c, 0.28), 1.3, 0.8))
        out.append(shine(Path().M(-15, -4).Q(-16, 4, -14, 12), 0.7, 2))
    return out


def draw_hands_bin_hand():
    out = []
    palm = Path().M(-24, -6).C(-24, -18, 24, -18, 24, -6).C(25, 8, 16, 19, 0, 19).C(-16, 19, -25, 8, -24, -6).Z()
    out.append(body(palm, SKIN, (-24, -17, 24, 19), 2.2))
    fg = Path()
    for x in (-15, -5, 5, 15):
        fg.M(x - 4.5, -12).Q(x, -21, x + 4.5, -12)
    out.append(stroke(fg, ink(SKIN), 1.5, 0.7))
    th = capsule(20, 6, 24, -10, 5)
    out.append(body(th, SKIN, (17, -15, 29, 11), 2))
    out.append(fillonly(ellipse_path(-10, 4, 5, 3), '#ffab91', opacity=0.5))
    return out


def broom(top, stick_bottom, half, head_top, bottom):
    out = []
    s = Path().M(-4.5, top + 3).Q(0, top - 1.5, 4.5, top + 3).L(4.5, stick_bottom).L(-4.5, stick_bottom).Z()
    out.append(shape(s, linear(-5, 0, 5, 0, [[0, lighten(WOOD, 0.3)], [0.45, WOOD], [1, darken(WOOD, 0.25)]]), ink(WOOD), 1.8))
    out.append(stroke(Path().M(-1.5, top + 10).L(-1.5, stick_bottom - 6), lighten(WOOD, 0.5), 1.2, 0.7))
    straw = '#fbc02d'
    hb = Path().M(-half * 0.55, head_top + 4).L(half * 0.55, head_top + 4)
    hb.C(half * 0.8, head_top + 10, half * 0.95, bottom - 8, half, bottom - 2)
    k = 8
    for i in range(k):
        x0 = half - i * 2 * half / k
        x1 = x0 - 2 * half / k
        hb.Q((x0 + x1) / 2, bottom + 2.5, x1, bottom - 2)
    hb.C(-half * 0.95, bottom - 8, -half * 0.8, head_top + 10, -half * 0.55, head_top + 4).Z()
    out.append(body(hb, straw, (-half, head_top, half, bottom), 2))
    st = Path()
    for i in range(11):
        t = (i - 5) / 5.0
        st.M(t * half * 0.45, head_top + 9).Q(t * half * 0.7, (head_top + bottom) / 2, t * half * 0.92, bottom - 2.5)
    out.append(stroke(st, darken(straw, 0.35), 1.1, 0.8))
    out.append(body(rrect(-half * 0.62, head_top - 1, half * 1.24, 8, 3.5), '#e5533d', (-half * 0.62, head_top - 1, half * 0.62, head_top + 7), 1.8))
    out.append(stroke(Path().M(-half * 0.5, head_top + 3).L(half * 0.5, head_top + 3), lighten('#e5533d', 0.45), 1, 0.8))
    return out


def fist(cx, cy, r=11):
    out = [body(smooth([(cx - r, cy - r * 0.6), (cx, cy - r), (cx + r, cy - r * 0.55), (cx + r * 1.05, cy + r * 0.5),
                        (cx, cy + r * 0.9), (cx - r * 1.05, cy + r * 0.5)]), SKIN, (cx - r, cy - r, cx + r, cy + r), 2)]
    f = Path()
    for dy in (-0.35, 0.1, 0.55):
        f.M(cx - r * 0.95, cy + dy * r).Q(cx - r * 0.35, cy + dy * r + 2, cx + r * 0.1, cy + dy * r)
    out.append(stroke(f, ink(SKIN), 1.3, 0.75))
    return out


def draw_dirt():
    c = '#6d4c41'
    out = [body(smooth(ring(0, 0, 168, 43, 16, 0.08, 2)), c, (-170, -45, 170, 45), 2, alpha=0.92)]
    out.append(fillonly(smooth(ring(-60, -5, 42, 15, 10, 0.1, 4)), darken(c, 0.25), opacity=0.85))
    out.append(fillonly(smooth(ring(82, 5, 46, 14, 10, 0.1, 6)), darken(c, 0.25), opacity=0.85))
    out.append(fillonly(smooth(ring(-70, -9, 22, 5, 8, 0.05, 1)), lighten(c, 0.35), opacity=0.55))
    straw = Path()
    for x, y, a in [(-120, -12, 20), (-20, 18, -15), (30, -22, 35), (130, -8, -25), (-140, 14, 5), (60, 26, 10)]:
        t = math.radians(a)
        straw.M(x - 9 * math.cos(t), y - 9 * math.sin(t)).L(x + 9 * math.cos(t), y + 9 * math.sin(t))
    out.append(stroke(straw, '#fbc02d', 2))
    peb = Path()
    for x, y, r in [(-100, 20, 4), (10, -10, 3.5), (120, 20, 4.5), (-150, -4, 3)]:
        ellipse_path(x, y, r, r * 0.7, peb)
    out.append(shape(peb, '#a1887f', ink('#a1887f'), 1))
    return out


def draw_glove():
    c = '#ce93d8'
    out = []
    for y, ln in [(-12, 24), (-4, 28), (4, 27), (12, 23)]:
        out.append(body(capsule(0, y, ln, y + 0.5, 4.4), c, (0, y - 4, ln + 4, y + 4), 1.8))
    out.append(body(capsule(-2, -12, 10, -19, 4.6), c, (-6, -23, 14, -8), 1.8))
    palm = smooth([(-14, -14), (0, -16), (8, -12), (9, 2), (8, 16), (-4, 17), (-14, 14)])
    out.append(body(palm, c, (-14, -16, 9, 17), 2))
    out.append(body(rrect(-28, -13, 15, 26, 5), darken(c, 0.2), (-28, -13, -13, 13), 2))
    out.append(stroke(Path().M(-24, -9).L(-24, 9).M(-19, -10).L(-19, 10), lighten(c, 0.35), 1.2, 0.8))
    out.append(shine(Path().M(-9, -11).Q(-2, -13, 4, -10), 0.7, 1.8))
    return out


def draw_plank():
    out = [body(smooth([(-58, -13), (0, -14.5), (58, -13), (60, 0), (58, 13), (0, 14.5), (-58, 13), (-60, 0)]), WOOD, (-60, -14, 60, 14), 2)]
    gr = Path().M(-50, -5).C(-30, -8, -10, -2, 20, -6).C(34, -8, 44, -4, 54, -6).M(-54, 5).C(-36, 2, -20, 8, 4, 4).C(22, 1, 38, 7, 52, 5)
    out.append(stroke(gr, darken(WOOD, 0.3), 1.2, 0.7))
    out.append(shape(ellipse_path(30, 2, 4, 2.5), darken(WOOD, 0.25), darken(WOOD, 0.45), 1))
    return out


def nail_standing(top, base):
    out = []
    sh = Path().M(-3, top + 4).L(3, top + 4).L(2, base - 2).L(0, base + 1).L(-2, base - 2).Z()
    out.append(shape(sh, linear(-3, 0, 3, 0, [[0, '#eceff1'], [0.5, '#b0bec5'], [1, '#607d8b']]), '#37474f', 1.2))
    out.append(body(ellipse_path(0, top + 3, 12, 3.5), '#9e9e9e', (-12, top - 0.5, 12, top + 6.5), 1.4))
    return out


def draw_hammer(handle_bottom=80):
    out = []
    h = Path().M(-4, -8).L(4, -8).C(4.5, 20, 5.5, 50, 5.5, handle_bottom - 5).Q(0, handle_bottom + 1, -5.5, handle_bottom - 5)
    h.C(-5.5, 50, -4.5, 20, -4, -8).Z()
    out.append(shape(h, linear(-5, 0, 5, 0, [[0, lighten(WOOD, 0.3)], [0.45, WOOD], [1, darken(WOOD, 0.25)]]), ink(WOOD), 1.8))
    out.append(body(rrect(-5.5, handle_bottom - 30, 11, 26, 4), '#e5533d', (-5.5, handle_bottom - 30, 5.5, handle_bottom - 4), 1.6))
    hd = Path().M(-30, -27).Q(-30, -30, -27, -30).L(-16, -30).Q(-10, -26, 6, -27).C(16, -27, 26, -22, 30, -10)
    hd.Q(26, -12, 22, -14).C(18, -16, 14, -10, 12, -5).L(-12, -5).Q(-10, -26 + 12, -16, -5).L(-27, -5).Q(-30, -5, -30, -8).Z()
    out.append(body(hd, '#90a4ae', (-30, -30, 30, -4), 2))
    out.append(body(rrect(-8, -9, 16, 6, 2.5), '#78909c', (-8, -9, 8, -3), 1.4))
    out.append(shine(Path().M(-27, -26.5).L(-17, -26.5).M(-8, -24.5).Q(4, -25, 14, -23), 0.75, 1.8))
    return out


def draw_hay():
    """A pile of hay: a straw-tufted mound, strands fanning up, loose straws."""
    c = '#fdd835'
    hp = Path().M(-58, 28).C(-60, 12, -50, -2, -40, -10)
    pts = [(-40, -10), (-34, -20), (-26, -16), (-20, -27), (-12, -21), (-4, -30), (4, -22), (12, -29), (20, -20),
           (28, -24), (34, -13), (42, -15), (48, -2)]
    for i in range(1, len(pts)):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        hp.Q((x0 + x1) / 2 + 1, (y0 + y1) / 2 + 4, x1, y1)
    hp.C(56, 8, 60, 18, 58, 28).Q(0, 32, -58, 28).Z()
    out = [body(hp, c, (-60, -30, 60, 30), 2.4)]
    st = Path()
    for i in range(9):
        t = (i - 4) / 4.0
        x0 = t * 40
        tip = pts[min(len(pts) - 1, max(0, int(round((t + 1) / 2 * (len(pts) - 1)))))]
        st.M(x0, 26).Q(x0 * 0.8 + tip[0] * 0.2, 4, tip[0], tip[1] + 6)
    out.append(stroke(st, '#f57f17', 1.3, 0.75))
    lt = Path()
    for x0, y0, x1, y1 in [(-30, 8, -22, -16), (-8, 6, -4, -22), (14, 10, 12, -18), (30, 12, 32, -8)]:
        lt.M(x0, y0).Q((x0 + x1) / 2 - 3, (y0 + y1) / 2, x1, y1)
    out.append(stroke(lt, lighten(c, 0.6), 1.4, 0.9))
    loose = Path().M(-58, 28).L(-64, 20).M(56, 27).L(64, 22).M(10, -28).L(18, -36).M(-20, -26).L(-28, -32)
    out.append(stroke(loose, '#f9a825', 1.8))
    return out


def draw_dung():
    c = '#6d4c41'
    out = []
    out.append(body(Path().M(-38, 18).C(-44, 4, -30, -8, -14, -8).L(14, -8).C(30, -8, 44, 4, 38, 18).Q(36, 22, 28, 22).L(-28, 22).Q(-36, 22, -38, 18).Z(),
                    c, (-40, -9, 40, 22), 2.4))
    out.append(body(Path().M(-26, -3).C(-30, -14, -20, -22, -8, -22).L(8, -22).C(20, -22, 30, -14, 26, -3).Q(0, 2, -26, -3).Z(),
                    lighten(c, 0.06), (-28, -22, 28, -1), 2.2))
    out.append(body(Path().M(-14, -18).C(-16, -26, -8, -30, -2, -30).C(2, -33, 6, -36, 8, -36).C(8, -32, 10, -28, 14, -24).C(16, -20, 12, -16, 0, -16).Q(-12, -15, -14, -18).Z(),
                    lighten(c, 0.12), (-16, -36, 16, -16), 2))
    out.append(shine(Path().M(-30, 8).Q(-26, -1, -16, -3).M(-20, -12).Q(-16, -19, -8, -19).M(-10, -22).Q(-8, -27, -3, -28), 0.45, 1.8))
    return out


def draw_bin():
    c = '#43a047'
    out = []
    bd = Path().M(-50, -48).L(50, -48).L(42, 54).Q(41.5, 60, 36, 60).L(-36, 60).Q(-41.5, 60, -42, 54).Z()
    out.append(shape(bd, linear(-50, 0, 50, 0, [[0, lighten(c, 0.25)], [0.4, c], [1, darken(c, 0.25)]]), ink(c), 3))
    rb = Path()
    for x in (-26, -9, 9, 26):
        rb.M(x, -40).L(x * 0.86, 52)
    out.append(stroke(rb, darken(c, 0.25), 3))
    out.append(stroke(Path().M(-24.5, -40).L(-21, 52).M(10.5, -40).L(9, 52), lighten(c, 0.35), 1.2, 0.7))
    out.append(body(rrect(-55, -60, 110, 14, 7), lighten(c, 0.1), (-55, -60, 55, -46), 3))
    out.append(fillonly(ellipse_path(0, -54, 48, 3.5), darken(c, 0.5), opacity=0.8))
    out.append(shine(Path().M(-46, -56).L(-20, -57), 0.7, 2))
    return out


def draw_spot(f):
    c = '#5d4037'
    if f == 1:
        return mud(0, 0, 36, 24, c, 1, width=2)
    if f == 2:
        return mud(0, 0, 29, 19, '#795548', 2, alpha=0.85, drops=True, width=1.6)
    if f == 3:
        return mud(0, 0, 19, 13, '#a1887f', 3, alpha=0.7, drops=False, width=1.2)
    return sparkle(0, 0, 9)


def draw_hint_tool():
    """The pointing hand of the hint pictures: its finger tip at the top left."""
    out = []
    out.append(body(capsule(18, 18, 21.5, 21.5, 4.5), '#7e57c2', (13, 13, 26, 26), 1.6))
    out.append(body(capsule(-11, -11, 4, 4, 4.6), SKIN, (-16, -16, 8, 8), 1.8))
    palm = smooth([(1, -1), (10, 0), (18, 7), (19, 17), (12, 21), (3, 18), (-1, 9)])
    out.append(body(palm, SKIN, (-1, -1, 19, 21), 1.8))
    out.append(body(capsule(-2, 6, -5, 14, 3.6), SKIN, (-9, 2, 2, 18), 1.6))
    out.append(stroke(Path().M(8, 11).Q(11, 9, 14, 11).M(6, 15).Q(9, 13, 12, 15), ink(SKIN), 1.1, 0.7))
    out.append(fillonly(ellipse_path(-9, -9, 2, 1.6), WHITE, opacity=0.7))
    return out


# ================================================================ hoof

HOOF_SOLE = '#d7c4b2'


def shoe_outline(r_out=129.5, r_in=91.6, a0=-22.0, path=None):
    """The horseshoe's U: open at the top, its heels rounded."""
    p = path or Path()
    k = 14
    a1 = 180 - a0
    outer = [(r_out * math.cos(math.radians(a0 + (a1 - a0) * i / k)), r_out * math.sin(math.radians(a0 + (a1 - a0) * i / k))) for i in range(k + 1)]
    inner = [(r_in * math.cos(math.radians(a1 - (a1 - a0) * i / k - 0)), r_in * math.sin(math.radians(a1 - (a1 - a0) * i / k))) for i in range(k + 1)]
    p.M(*outer[0])
    for i in range(1, k + 1):
        a_prev = math.radians(a0 + (a1 - a0) * (i - 1) / k)
        a_cur = math.radians(a0 + (a1 - a0) * i / k)
        am = (a_prev + a_cur) / 2
        rc = r_out / math.cos((a_cur - a_prev) / 2)
        p.Q(rc * math.cos(am), rc * math.sin(am), *outer[i])
    # round heel on the left
    hx, hy = outer[-1]
    ix, iy = inner[0]
    p.Q(hx + (ix - hx) * 0.5 - 4, hy - 6, ix, iy)
    for i in range(1, k + 1):
        a_prev = math.radians(a1 - (a1 - a0) * (i - 1) / k)
        a_cur = math.radians(a1 - (a1 - a0) * i / k)
        am = (a_prev + a_cur) / 2
        rc = r_in / math.cos((a_cur - a_prev) / 2)
        p.Q(rc * math.cos(am), rc * math.sin(am), *inner[i])
    ox, oy = outer[0]
    ix, iy = inner[-1]
    p.Q(ix + (ox - ix) * 0.5 + 4, iy - 6, ox, oy)
    return p.Z()


def draw_horseshoe():
    out = [body(shoe_outline(), STEEL, (-129.5, -48, 129.5, 115), 3)]
    groove = Path()
    k = 24
    for i in range(k + 1):
        a = math.radians(-14 + (194 + 14) * i / k)
        x, y = 110.5 * math.cos(a), 110.5 * math.sin(a)
        groove.M(x, y) if i == 0 else groove.L(x, y)
    out.append(stroke(groove, darken(STEEL, 0.3), 3))
    hl = Path()
    for i in range(9):
        a = math.radians(196 - 8 * i)
        x, y = 124 * math.cos(a), 124 * math.sin(a)
        hl.M(x, y) if i == 0 else hl.L(x, y)
    out.append(shine(hl, 0.8, 3))
    return out


def draw_shoe_target():
    return [stroke(shoe_outline(), '#fff59d', 9, 0.35), stroke(shoe_outline(), '#fff59d', 3)]


def draw_nail_hole():
    return [shape(ellipse_path(0, 0, 11, 11), radial(-2, -2, 12, 12, [[0, '#78909c'], [1, '#37474f']]), '#263238', 1.4)]


def nail_frame(f):
    if f <= 6:
        top = -22 + 4 * (f - 1)
        out = []
        sh = Path().M(-2.8, top).L(2.8, top).L(2, 0).L(-2, 0).Z()
        out.append(shape(sh, linear(-3, 0, 3, 0, [[0, '#eceff1'], [0.5, '#b0bec5'], [1, '#607d8b']]), '#37474f', 1.2))
        out.append(body(ellipse_path(0, top, 7, 7), '#eeeeee', (-7, top - 7, 7, top + 7), 1.8))
        out.append(fillonly(ellipse_path(-2.2, top - 2.5, 2, 1.4), WHITE, opacity=0.9))
        return out
    return [body(ellipse_path(0, 0, 7, 7), '#8d9aa1', (-7, -7, 7, 7), 1.8),
            fillonly(ellipse_path(-2, -2.5, 2, 1.4), WHITE, opacity=0.7)]


def draw_hoof_care():
    out = []
    leg = Path().M(-60, -80).L(60, -80).C(52, -44, 54, -4, 62, 24).C(68, 44, 74, 58, 75, 70).L(-75, 70).C(-74, 58, -68, 44, -62, 24).C(-54, -4, -52, -44, -60, -80).Z()
    out.append(shape(leg, upright(COAT, 0, -80, 70), ink(COAT), 3))
    fe = Path()
    for x in (-60, -40, -20, 0, 20, 40, 60):
        fe.M(x * 0.9, 30).Q(x * 1.02, 50, x * 1.1 + 2, 66)
    out.append(stroke(fe, lighten(COAT, 0.35), 1.8, 0.8))
    out.append(shine(Path().M(-44, -70).C(-40, -36, -42, -6, -50, 24), 0.3, 4))
    out.append(stroke(Path().M(-70, 64).C(-40, 56, 40, 56, 70, 64), darken(COAT, 0.3), 3, 0.8))
    wall = smooth(ring(0, 205, 170, 145, 16, 0.01, 0))
    out.append(body(wall, HOOF, (-170, 60, 170, 350), 4))
    out.append(stroke(smooth(ring(0, 205, 150, 128, 16, 0.0, 0)), '#efe6dc', 3, 0.8))
    sole = smooth(ring(0, 205, 140, 120, 16, 0.02, 1))
    out.append(body(sole, HOOF_SOLE, (-140, 85, 140, 325), 2))
    frog = Path().M(0, 136).C(8, 136, 34, 230, 46, 290).Q(49, 302, 38, 297).C(24, 290, 14, 276, 0, 270)
    frog.C(-14, 276, -24, 290, -38, 297).Q(-49, 302, -46, 290).C(-34, 230, -8, 136, 0, 136).Z()
    out.append(body(frog, '#b09a8a', (-48, 135, 48, 300), 2))
    out.append(stroke(Path().M(0, 170).C(2, 210, 2, 240, 0, 262), darken('#b09a8a', 0.35), 2, 0.8))
    return out


def draw_hoof_dirt():
    out = []
    for cx, cy, rx, ry, s in [(-90, 155, 30, 15, 1), (85, 267, 35, 17, 2), (-45, 283, 25, 13, 3)]:
        out.append(fillonly(smooth(ring(cx, cy, rx, ry, 10, 0.14, s)), '#8d7b68', alpha=0.6))
    cr = Path()
    for x, y in [(-100, 150), (-80, 160), (80, 262), (96, 272), (-50, 280)]:
        ellipse_path(x, y, 2.5, 2, cr)
    out.append(fillonly(cr, '#5d4a3a', opacity=0.7))
    return out


def draw_hoof_stone():
    c = '#9e9e9e'
    out = [body(smooth([(-13, -7), (-4, -12), (8, -10), (14, -3), (12, 7), (2, 11.5), (-8, 10), (-14.5, 2)]), c, (-15, -12, 14, 12), 2)]
    out.append(stroke(Path().M(2, -4).L(5, 1).L(3, 6), darken(c, 0.35), 1, 0.8))
    out.append(fillonly(ellipse_path(-5, -5, 3.5, 2.2), WHITE, opacity=0.75))
    return out


HOOF_MUD = [(-120, 130, 90, 50), (20, 240, 100, 56), (-90, 250, 70, 40), (30, 140, 70, 36)]


def hoof_clean_frame(f):
    if f == 24:
        out = []
        for x, y, r in [(-60, 180, 8), (70, 230, 6), (0, 290, 7)]:
            out += sparkle(x, y, r * 1.6)
        return out
    count = 4 if f <= 5 else 3 if f <= 10 else 2 if f <= 15 else 1 if f <= 20 else 0
    out = []
    for i, (x, y, w, h) in enumerate(HOOF_MUD[:count]):
        out += mud(x + w / 2, y + h / 2, w / 2, h / 2, '#6d4c41', i + 1, alpha=0.9, drops=False, width=1.6)
    return out


def draw_hoof_pick():
    out = []
    hk = Path().M(0, 0).C(2, -3, 6, -5, 9, -5).C(14, -6, 20, -18, 25, -31).L(29, -29).C(24, -14, 18, -2, 10, 0).C(6, 1, 2, 1.5, 0, 0).Z()
    out.append(shape(hk, linear(0, -30, 20, 0, [[0, lighten('#90a4ae', 0.3)], [1, darken('#90a4ae', 0.25)]]), ink('#90a4ae'), 1.6))
    out.append(body(rrect(22, -36, 16, 7, 3), '#b0bec5', (22, -36, 38, -29), 1.4))
    h = capsule(30, -36, 30, -64, 7.5)
    out.append(shape(h, linear(22, 0, 38, 0, [[0, lighten('#e53935', 0.3)], [0.45, '#e53935'], [1, darken('#e53935', 0.25)]]), ink('#e53935'), 1.8))
    out.append(stroke(Path().M(23.5, -44).Q(30, -42, 36.5, -44).M(23.5, -50).Q(30, -48, 36.5, -50).M(23.5, -56).Q(30, -54, 36.5, -56), darken('#e53935', 0.3), 1.2, 0.8))
    out.append(shine(Path().M(26, -40).L(26, -64), 0.6, 1.8))
    return out


def draw_hoof_hand():
    out = []
    hk = Path().M(0, 0).C(2, -3, 6, -4, 9, -5).C(14, -6, 19, -17, 23, -28).L(27, -26).C(22, -12, 17, -2, 10, 0).C(6, 1, 2, 1.5, 0, 0).Z()
    out.append(shape(hk, linear(0, -30, 20, 0, [[0, lighten('#90a4ae', 0.3)], [1, darken('#90a4ae', 0.25)]]), ink('#90a4ae'), 1.6))
    for x, top in [(19, -94), (31, -100), (43, -98)]:
        out.append(body(capsule(x, top + 6, x, -62, 5.3), SKIN, (x - 5, top, x + 5, -60), 1.6))
    palm = smooth([(13, -60), (30, -72), (50, -68), (58, -46), (50, -24), (32, -20), (15, -30)])
    out.append(body(palm, SKIN, (12, -72, 58, -20), 2))
    out.append(body(capsule(16, -40, 26, -30, 4.8), SKIN, (11, -45, 31, -25), 1.6))
    out.append(stroke(Path().M(22, -64).Q(30, -66, 38, -64), ink(SKIN), 1.2, 0.7))
    return out


def draw_hammer_head():
    out = []
    h = Path().M(14, -21).L(116, -20).Q(124, -20, 124, -16).Q(124, -12, 116, -11.5).L(14, -11).Z()
    out.append(shape(h, linear(0, -22, 0, -10, [[0, lighten(WOOD, 0.3)], [1, darken(WOOD, 0.22)]]), ink(WOOD), 1.8))
    out.append(body(rrect(86, -22, 30, 12, 5), '#5d4037', (86, -22, 116, -10), 1.4))
    hd = Path().M(-10, -36).L(4, -36).Q(9, -36, 10, -31).C(12, -22, 14, -12, 15, -7).Q(16, -1, 18, 0).L(-24, 0)
    hd.Q(-21, -1, -20, -7).C(-19, -12, -17, -22, -15, -31).Q(-14, -36, -10, -36).Z()
    out.append(body(hd, '#90a4ae', (-22, -36, 18, 0), 2))
    out.append(body(rrect(-26, -8, 48, 8, 3), '#78909c', (-26, -8, 22, 0), 1.6))
    return out


# ================================================================ treat, food, water

PASTE = '#8bc34a'


def draw_treat_cross():
    out = [{'circle': [0, 0, 34], 'fill': {'radial': [-8, -10, 40], 'stops': [[0, '#ffffff'], [0.8, '#ffffff'], [1, '#ffebee']]}, 'fillAlpha': 0.95,
            'lineColor': '#e53935', 'lineWidth': 3}]
    out.append(stroke(ellipse_path(0, 0, 28, 28), '#ffcdd2', 2, 0.9))
    cr = Path().M(-6, -22).Q(-6, -24, -4, -24).L(4, -24).Q(6, -24, 6, -22).L(6, -6).L(22, -6).Q(24, -6, 24, -4).L(24, 4)
    cr.Q(24, 6, 22, 6).L(6, 6).L(6, 22).Q(6, 24, 4, 24).L(-4, 24).Q(-6, 24, -6, 22).L(-6, 6).L(-22, 6).Q(-24, 6, -24, 4)
    cr.L(-24, -4).Q(-24, -6, -22, -6).L(-6, -6).Z()
    out.append(body(cr, '#e53935', (-24, -24, 24, 24), 2))
    out.append(shine(Path().M(-3, -20).L(-3, -9).M(-20, -3).L(-9, -3), 0.6, 1.8))
    return out


def syringe_barrel(x0, x1, half, horizontal=True):
    """A see-through barrel with its scale."""
    out = []
    if horizontal:
        b = rrect(x0, -half, x1 - x0, 2 * half, half * 0.7)
        out.append(shape(b, linear(0, -half, 0, half, [[0, '#ffffff', 0.95], [0.5, '#e3f2fd', 0.85], [1, '#bbdefb', 0.95]]), '#1565c0', 1.8))
        sc = Path()
        for i in range(6):
            x = x0 + 8 + i * (x1 - x0 - 16) / 5
            sc.M(x, -half + 1.5).L(x, -half + (5 if i % 2 == 0 else 3.5))
        out.append(stroke(sc, '#1565c0', 1, 0.7))
    return out


def draw_treat_tool():
    out = []
    noz = Path().M(-45, -5.5).L(-58, -3.6).Q(-69, -3.4, -69, 0).Q(-69, 3.4, -58, 3.6).L(-45, 5.5).Z()
    out.append(body(noz, '#e3f2fd', (-69, -5, -45, 5), 1.6))
    out.append(body(rrect(24, -4, 23, 8, 3), '#cfd8dc', (24, -4, 47, 4), 1.4))
    out.append(body(rrect(46, -12, 7, 24, 3), '#90a4ae', (46, -12, 53, 12), 1.6))
    out += syringe_barrel(-45, 25, 11)
    out.append(shape(rrect(-41, -7, 46, 14, 5.5), lit(PASTE, -41, -7, 5, 7), ink(PASTE), 1.2))
    out.append(body(rrect(5, -9, 5, 18, 2), '#455a64', (5, -9, 10, 9), 1.2))
    out.append(body(rrect(22, -14, 5, 28, 2.5), '#90caf9', (22, -14, 27, 14), 1.4))
    out.append(shine(Path().M(-38, -8).L(18, -8), 0.9, 1.8))
    return out


def shadow(rx, ry, alpha=0.22, cx=0, cy=0):
    return [fillonly(ellipse_path(cx, cy, rx, ry), {'radial': [cx, cy, rx, ry], 'stops': [[0, '#2a1a10', alpha], [0.7, '#2a1a10', alpha * 0.7], [1, '#2a1a10', 0]]})]


def draw_treat_movie():
    out = []
    # flat colours: each of its frames is a new picture, and it fades out at the end
    b = rrect(-11, -85, 22, 60, 7)
    out.append(shape(b, '#e3f2fd', '#1565c0', 1.8, alpha=0.9))
    noz = Path().M(-5, -25).L(-3, -10).Q(-2, -1, 0, 0).Q(2, -1, 3, -10).L(5, -25).Z()
    out.append(shape(noz, '#e3f2fd', ink('#e3f2fd'), 1.6))
    out.append(stroke(Path().M(-11, -60).L(-6, -60).M(-11, -48).L(-6, -48).M(-11, -36).L(-6, -36), '#1565c0', 1, 0.7))
    return out


def treat_movie_frame(f):
    """The paste pressed out frame by frame: few layers, as each frame is a new picture."""
    out = []
    top = -80 + (f - 1) * 50 / 23.0
    rod = -112 + (f - 1) * 50 / 23.0
    h = -30 - top
    if h > 1:
        out.append(shape(rrect(-7, top, 14, h, min(5, h / 2)), PASTE, ink(PASTE), 1.1))
    out.append(shape(rrect(-8, min(top - 5, -35), 16, 5, 2), '#455a64', ink('#455a64'), 1.1))
    push = rrect(-12, rod, 24, 7, 3)
    rrect(-4, rod + 7, 8, 25, 2.5, push)
    out.append(shape(push, '#b0bec5', ink('#b0bec5'), 1.2))
    if f >= 21:
        k = 0.7 + 0.3 * (f - 21) / 3.0
        out.append(shape(smooth([(-22 * k, 2), (-14 * k, -6 * k), (0, -8 * k), (14 * k, -6 * k), (22 * k, 2), (12 * k, 8 * k), (-12 * k, 8 * k)]),
                         PASTE, ink(PASTE), 1.4))
    return out


def draw_feed_bowl():
    c = '#c98b4f'
    out = []
    bw = Path().M(4, 10).L(156, 10).Q(160, 10, 158.6, 14).C(152, 36, 146, 56, 141, 64).Q(138, 70, 130, 70).L(30, 70)
    bw.Q(22, 70, 19, 64).C(14, 56, 8, 36, 1.4, 14).Q(0, 10, 4, 10).Z()
    out.append(body(bw, c, (0, 10, 160, 70), 3))
    out.append(stroke(Path().M(10, 30).Q(80, 40, 150, 30).M(16, 50).Q(80, 60, 144, 50), darken(c, 0.25), 2, 0.6))
    out.append(body(ellipse_path(80, 11, 80, 11), darken(c, 0.1), (0, 0, 160, 22), 2))
    oats = Path().M(8, 12).C(30, 2, 60, -2, 80, -1).C(100, -2, 130, 2, 152, 12).Q(80, 22, 8, 12).Z()
    out.append(body(oats, '#e8c97a', (8, -2, 152, 20), 1.6))
    gr = Path()
    for x, y in [(30, 8), (46, 4), (62, 7), (78, 3), (94, 7), (110, 4), (126, 8), (54, 12), (88, 12), (118, 12), (38, 13), (70, 13)]:
        ellipse_path(x, y, 3, 1.6, gr)
    out.append(shape(gr, '#f3deaa', '#a07d3a', 0.8))
    out.append(body(capsule(98, 8, 126, 4, 3.4), '#ff8a3d', (94, 0, 130, 12), 1.4))
    out.append(shine(Path().M(14, 22).C(16, 34, 22, 48, 28, 60), 0.5, 3))
    return out


def draw_glass(kind):
    out = []
    gl = Path().M(-22, -38).L(22, -38).Q(26, -38, 25.6, -34).L(20.6, 32).Q(20, 38, 14, 38).L(-14, 38).Q(-20, 38, -20.6, 32).L(-25.6, -34).Q(-26, -38, -22, -38).Z()
    out.append(shape(gl, linear(-26, 0, 26, 0, [[0, '#ffffff', 0.85], [0.5, '#e0f7fa', 0.7], [1, '#b2ebf2', 0.85]]), '#3f8f96', 2))
    inner = Path().M(-22.6, -10).Q(0, -14, 22.6, -10).L(20.4, 30).Q(20, 36, 14, 36).L(-14, 36).Q(-20, 36, -20.4, 30).Z()
    if kind == 1:  # apples
        c = '#e53935'
        out.append(shape(inner, lit(c, -23, -12, 23, 36), ink(c), 1.2))
        hl = Path()
        for x, y in [(-12, 0), (6, 6), (-4, 20), (12, 24), (-14, 26)]:
            ellipse_path(x, y, 3, 2, hl)
        out.append(fillonly(hl, lighten(c, 0.5), opacity=0.8))
        for cx, cy, r in [(-8, -16, 8), (8, -18, 9)]:
            out.append(body(Path().M(cx, cy - r * 0.7).C(cx + r * 0.5, cy - r * 1.1, cx + r * 1.1, cy - r * 0.6, cx + r, cy)
                            .C(cx + r * 0.9, cy + r * 0.9, cx + r * 0.2, cy + r, cx, cy + r * 0.8)
                            .C(cx - r * 0.2, cy + r, cx - r * 0.9, cy + r * 0.9, cx - r, cy)
                            .C(cx - r * 1.1, cy - r * 0.6, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 0.7).Z(), c, (cx - r, cy - r, cx + r, cy + r), 1.6))
            out.append(stroke(Path().M(cx, cy - r * 0.6).Q(cx + 1, cy - r * 1.1, cx + 2, cy - r * 1.3), '#6d4c41', 1.6))
        out.append(body(Path().M(10, -28).Q(16, -32, 20, -28).Q(15, -24, 10, -28).Z(), '#8bc34a', (10, -32, 20, -24), 1.2))
    elif kind == 2:  # carrots
        c = '#fb8c00'
        out.append(shape(inner, lit(c, -23, -12, 23, 36), ink(c), 1.2))
        cl = Path()
        for x in (-12, -2, 8, 16):
            cl.M(x, -6).L(x + 1, 30)
        out.append(stroke(cl, darken(c, 0.25), 1.2, 0.6))
        for cx, rot in [(-8, -14), (8, 12)]:
            with Xf(1, cx, -14, rot):
                out.append(body(Path().M(-5, -6).Q(0, -9, 5, -6).L(1, 14).Q(0, 16, -1, 14).Z(), c, (-5, -8, 5, 15), 1.4))
                out.append(stroke(Path().M(0, -7).L(-3, -14).M(0, -7).L(0, -16).M(0, -7).L(3, -14), '#558b2f', 1.8))
    else:  # oats
        c = '#d4b06a'
        out.append(shape(inner, lit(c, -23, -12, 23, 36), ink(c), 1.2))
        mound = Path().M(-21, -8).C(-14, -26, 14, -28, 21, -8).Q(0, -4, -21, -8).Z()
        out.append(body(mound, lighten(c, 0.1), (-21, -26, 21, -5), 1.4))
        gr = Path()
        for x, y in [(-12, -12), (-4, -18), (6, -16), (13, -10), (0, -10), (-10, 4), (8, 10), (-4, 22), (12, 28), (-14, 24), (2, 2)]:
            ellipse_path(x, y, 2.6, 1.4, gr)
        out.append(shape(gr, '#f3deaa', '#a07d3a', 0.7))
    out.append(shine(Path().M(-18, -32).L(-15, 26), 0.85, 2.6))
    out.append(stroke(ellipse_path(0, -37, 22, 2.2), '#3f8f96', 1.2, 0.8))
    return out


def muzzle(top, chew=False, crumbs=False):
    """A horse's muzzle seen from the front, its top at top."""
    out = []
    y = top
    m = Path().M(-24, y).C(-10, y - 2, 10, y - 2, 24, y).C(30, y + 10, 44, y + 22, 44, y + 38)
    m.C(44, y + 54, 26, y + 60, 0, y + 60).C(-26, y + 60, -44, y + 54, -44, y + 38).C(-44, y + 22, -30, y + 10, -24, y).Z()
    out.append(body(m, COAT, (-45, y, 45, y + 60), 3))
    out.append(fillonly(Path().M(-40, y + 30).C(-30, y + 20, 30, y + 20, 40, y + 30).C(46, y + 46, 34, y + 58, 0, y + 58)
                        .C(-34, y + 58, -46, y + 46, -40, y + 30).Z(), lighten(COAT, 0.22), opacity=0.85))
    for sx in (-1, 1):
        with Xf(1, 19 * sx, y + 37, 25 * sx):
            out.append(shape(ellipse_path(0, 0, 6, 9.5), '#3a2418', ink(COAT), 1.6))
            out.append(fillonly(ellipse_path(-1.5 * sx, -3.5, 2, 3), lighten(COAT, 0.1), opacity=0.6))
    mouth = Path().M(-16, y + 52).Q(-8, y + (56 if chew else 54.5), 0, y + 52).Q(8, y + (56 if chew else 54.5), 16, y + 52)
    out.append(stroke(mouth, ink(COAT), 2))
    out.append(shine(Path().M(-20, y + 6).Q(-12, y + 2, -4, y + 2), 0.45, 2.4))
    if crumbs:
        cr = Path()
        for x, yy in [(-30, -2), (28, 2), (-22, 4), (20, 7)]:
            ellipse_path(x, yy, 3, 1.8, cr)
        out.append(shape(cr, '#e8c97a', '#a07d3a', 0.8))
    return out


EAT_TOPS = [-60, -54, -48, -42, -38, -36, -38, -42, -38, -36, -38, -42, -38, -36, -40, -46, -50, -54, -57, -60]
EAT_CRUMBS = {5, 6, 9, 10, 13, 14, 17, 18}
DRINK_TOPS = [-56, -52, -48, -44, -40, -40, -40] + ([-42] * 4 + [-40] * 4) * 6 + [-42, -42, -40, -40, -44, -48, -52, -56]


def draw_water_bowl():
    c = '#ff6fae'
    out = []
    out.append(body(ellipse_path(0, 0, 85, 32), c, (-85, -32, 85, 32), 3))
    out.append(fillonly(ellipse_path(0, -3, 74, 24), darken(c, 0.2)))
    water = ellipse_path(0, -2, 70, 19)
    out.append(shape(water, lit('#4fc3f7', -70, -21, 70, 17), '#0277bd', 1.6))
    out.append(stroke(ellipse_path(8, 0, 34, 8), '#b3e5fc', 1.8, 0.8))
    out.append(stroke(ellipse_path(8, 0, 18, 4), '#e1f5fe', 1.6, 0.8))
    out.append(shine(Path().M(-52, -10).Q(-36, -17, -16, -18), 0.8, 2.6))
    out.append(shine(Path().M(-72, 12).Q(-50, 26, -10, 29), 0.45, 3))
    return out


def draw_drink_hands():
    out = []
    cup = Path().M(-40, -4).C(-40, 14, -24, 30, 0, 30).C(24, 30, 40, 14, 40, -4).Q(0, 4, -40, -4).Z()
    out.append(body(cup, SKIN, (-40, -10, 40, 30), 2))
    out.append(stroke(Path().M(0, 4).L(0, 28).M(-14, 6).Q(-16, 16, -20, 24).M(14, 6).Q(16, 16, 20, 24), ink(SKIN), 1.3, 0.65))
    out.append(shape(ellipse_path(0, -6, 30, 8), lit('#4fc3f7', -30, -14, 30, 2), '#0277bd', 1.2))
    out.append(shine(Path().M(-18, -9).Q(-8, -12, 4, -11.5), 0.85, 1.8))
    for sx in (-1, 1):
        out.append(body(capsule(38 * sx, 14, 31 * sx, -7, 5.5), SKIN, (31 * sx - 6, -13, 38 * sx + 6, 20), 1.8))
        out.append(fillonly(ellipse_path(31.5 * sx, -8, 2.6, 2), '#fff0e6', opacity=0.8))
    return out


def draw_tooth_head():
    out = []
    face = smooth([(-150, -118), (0, -140), (150, -118), (198, -40), (192, 40), (150, 110), (0, 120), (-150, 110), (-192, 40), (-198, -40)])
    out.append(body(face, COAT, (-200, -140, 200, 120), 4))
    fl = Path()
    for x, tip in [(-22, -106), (0, -98), (22, -108)]:
        fl.M(x - 17, -137).C(x - 19, -122, x - 8, tip + 4, x + 3, tip).C(x - 1, tip - 10, x + 13, -124, x + 17, -137).Z()
    out.append(body(fl, '#6b4f3a', (-40, -140, 40, -98), 2.4))
    out.append(stroke(Path().M(-24, -132).Q(-22, -118, -16, -110).M(0, -132).Q(2, -116, 4, -104).M(20, -132).Q(22, -120, 26, -112),
                      lighten('#6b4f3a', 0.35), 1.6, 0.8))
    for s in (-1, 1):
        ex = 110 * s
        out.append(fillonly(ellipse_path(ex, -70, 20, 20), lighten(COAT, 0.5), opacity=0.55))
        out.append(fillonly(ellipse_path(ex, -70, 12, 15), '#2b1d14'))
        out.append(fillonly(ellipse_path(ex + 4.5, -75.5, 4.2, 4.2), WHITE))
        out.append(stroke(Path().M(ex - 17, -86).Q(ex, -96, ex + 17, -86), ink(COAT), 3))
        out.append(fillonly(ellipse_path(ex + 10 * s, -38, 18, 9), '#e7837a', opacity=0.45))
    ns = Path()
    for s in (-1, 1):
        cx = 46 * s
        ns.M(cx - 8 * s, -30).C(cx - 14 * s, -20, cx - 4 * s, -10, cx + 6 * s, -12).C(cx + 10 * s, -18, cx + 4 * s, -30, cx - 8 * s, -30).Z()
    out.append(fillonly(ns, ink(COAT)))
    lips = Path().M(-172, 40).C(-150, -8, 150, -8, 172, 40).C(150, 120, -150, 120, -172, 40).Z()
    out.append(body(lips, lighten(COAT, 0.3), (-172, 0, 172, 112), 3))
    mouth = Path().M(-160, 42).C(-140, 6, 140, 6, 160, 42).C(140, 104, -140, 104, -160, 42).Z()
    out.append(shape(mouth, lit('#8e2b2a', -160, 10, 160, 104), ink('#b0413e'), 2))
    out.append(body(Path().M(-90, 88).C(-60, 62, 60, 62, 90, 88).C(60, 100, -60, 100, -90, 88).Z(), '#f48fb1', (-90, 66, 90, 98), 2))
    out.append(fillonly(Path().M(-150, 30).C(-120, 14, 120, 14, 150, 30).L(150, 34).L(-150, 34).Z(), '#f48fb1'))
    out.append(shine(Path().M(-150, -70).C(-130, -108, -60, -126, -10, -128), 0.35, 6))
    return out


def draw_tooth_zone():
    c = '#fffdf2'
    out = []
    t = Path()
    for i in range(5):
        x0 = -150 + 60 * i
        x1 = x0 + 60
        t.M(x0, 25).L(x1, 25).L(x1, 64).Q(x1, 75, x1 - 11, 75).L(x0 + 11, 75).Q(x0, 75, x0, 64).Z()
    out.append(shape(t, linear(0, 25, 0, 75, [[0, '#ffffff'], [0.6, c], [1, '#ece3c8']]), '#9e937a', 2))
    out.append(stroke(Path().M(-150, 25).L(150, 25), '#d4767b', 3))
    hl = Path()
    for i in range(5):
        x0 = -150 + 60 * i
        hl.M(x0 + 10, 33).Q(x0 + 12, 48, x0 + 11, 60)
    out.append(shine(hl, 0.9, 2.5))
    return out


def draw_tooth_spot():
    c = '#8a7a2a'
    out = [shape(smooth(ring(0, 0, 14.5, 11.5, 10, 0.12, 4)), lit(c, -15, -12, 15, 12), ink(c), 1.2, alpha=0.9)]
    sp = Path()
    for x, y, r in [(-5, -3, 2.5), (5, 4, 2), (3, -6, 1.4), (-7, 6, 1.5)]:
        ellipse_path(x, y, r, r * 0.8, sp)
    out.append(fillonly(sp, darken(c, 0.3), opacity=0.8))
    return out


def draw_petting_hand():
    out = []
    fingers = [(-17, -32, 4.8), (-5, -38, 5.2), (7, -36, 5.1), (18, -28, 4.5)]
    for x, top, r in fingers:
        out.append(body(capsule(x * 0.85, -2, x, top + r, r), SKIN, (x - r, top, x + r, 0), 1.7))
    palm = smooth([(-21, -6), (-6, -10), (12, -9), (22, -4), (22, 14), (14, 32), (0, 38), (-14, 32), (-21, 14)])
    out.append(body(palm, SKIN, (-22, -10, 22, 38), 2))
    out.append(body(capsule(-13, 18, -18.5, 4, 4.6), SKIN, (-23, 0, -8, 23), 1.7))
    out.append(stroke(Path().M(-8, 8).Q(2, 14, 12, 8).M(-4, 20).Q(4, 24, 12, 18), ink(SKIN), 1.2, 0.6))
    for x, top, r in fingers:
        out.append(fillonly(ellipse_path(x, top + r * 0.9, r * 0.5, r * 0.4), '#fff0e6', opacity=0.8))
    return out


def draw_heart():
    return [body(heart_path(0, -1, 32), '#ff4f7b', (-34, -30, 34, 30), 2.4),
            shine(Path().M(-22, -10).Q(-23, -22, -12, -24), 0.85, 3)]


def heart_bubble(y, r):
    return [shape(heart_path(0, y, r), '#ff9ab2', '#e0567a', 1, opacity=0.85)]


# ================================================================ hint pictures

HINT_KEYS = [(-45, -2), (-39, -2), (-33, 10), (-27, 10), (-21, -2), (-15, -2), (-9, 10), (-3, 10), (3, -2), (9, -2),
             (15, 10), (21, 10), (27, -2), (33, -2), (39, 10), (45, 10)]

# Each hint's tool: what draws it and the box it is drawn in, fitted to 40 pixels.
HINT_TOOLS = {
    'h_poop': (lambda: broom(-150, -10, 50, -14, 16), (-50, -150, 50, 16)),
    'h_fly': (lambda: fly(0, 0, 1.0), (-12, -17, 13, 17)),
    'h_foam': (draw_sponge, (-40, -26, 40, 26)),
    'h_water': (draw_shower, (-34, -96, 34, 8)),
    'h_towel': (draw_towel, (-50, -35, 50, 35)),
    'h_dryer': (draw_dryer, (-40, -24, 61, 72)),
    'h_brush': (draw_brush, (-30, -35, 30, 60)),
    'h_tooth': (draw_toothbrush, (-12, -13, 87, 11)),
    'h_little_brush': (draw_little_brush, (-16, -25, 16, 44)),
    'h_syringe': (draw_treat_tool, (-69, -14, 53, 14)),
    'h_apple': (lambda: draw_glass(1), (-26, -38, 26, 38)),
    'h_drink': (draw_drink_hands, (-46, -14, 46, 30)),
    'h_stroke': (draw_petting_hand, (-29, -38, 22, 38)),
}


def hint_frame(name, f):
    draw, (x0, y0, x1, y1) = HINT_TOOLS[name]
    hx, hy = HINT_KEYS[f - 1]
    wide = name in ('h_tooth', 'h_syringe')
    size = 48.0 if wide else 38.0
    s = size / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    with Xf(s, hx - (4 if wide else 15) - cx * s, hy - 24 - cy * s):
        return draw()


# ================================================================ writing

def frames(count, fn, only=None):
    return {str(f): fn(f) for f in range(1, count + 1) if only is None or f in only}


def jobs():
    ep = {
        'Brush': {'art': draw_brush()},
        'LittleBrush': {'art': draw_little_brush()},
        'Sponge': {'art': draw_sponge()},
        'Shower': {'art': draw_shower()},
        'ShowerSpray': {'art': draw_shower_spray()},
        'Dryer': {'art': draw_dryer()},
        'DryerAir': {'art': draw_dryer_air()},
        'Towel': {'art': draw_towel(), 'frameArt': {str(f): towel_frame(*TOWEL_LINES[(f - 2) % 6]) for f in range(2, 23)}},
        'TowelInnerCircle': {'art': draw_towel_circle()},
        'ToothBrush': {'art': draw_toothbrush()},
        'Flyer': {'frameArt': {'1': fly()}},
        'FlyerDeath': {'frameArt': frames(8, flyer_death)},
        'FoamPicture': {'art': draw_foam_picture()},
        'Drip': {'art': drop(0, -7, 10, 14), 'frameArt': {str(f): drop(0, 10 + 5 * (f - 2), 8, 11) for f in range(2, 12)}},
        'Waterstain': {'art': draw_waterstain()},
        'WaterstainDrip': {'frameArt': {str(f): drop(0, 8 + 4 * (f - 2), 8, 11) for f in range(2, 10)}},
        # falling hairs spin, so they are drawn afresh every frame: a bent line each
        'PetHair': {'art': [{'line': [[0, -10], [2.5, -3.5], [-1.5, 3.5], [1, 10]], 'lineColor': '#7b4a1e', 'lineWidth': 2}]},
        'LittlePetHair': {'art': [{'line': [[0, -6], [2, 0], [-1, 6]], 'lineColor': '#a0692e', 'lineWidth': 1.5}]},
        'Fur': {'art': draw_fur()},
        'BubbleFaces': {'frameArt': {
            '1': bubble(20, 20, 20),
            '2': bubble(16, 16, 16) + bubble(32, 30, 9),
            '3': bubble(22, 15, 22, 15),
            '4': bubble(12, 12, 12) + bubble(30, 14, 10) + bubble(20, 30, 11)}},
        'PetLoveCircle': {'art': draw_love_circle()},
        'MouseEffect': {'frameArt': frames(14, mouse_effect)},
        # the soaping frame's rub zones: counted by their box, never seen
        'RubBox': {'art': [{'roundRect': [-40, -30, 80, 60, 12], 'fill': '#ffffff', 'fillAlpha': 0}]},
        'TailBox': {'art': [{'roundRect': [-30, -40, 60, 80, 12], 'fill': '#ffffff', 'fillAlpha': 0}]},
    }
    ac = {
        'StableSpot': {'frameArt': frames(4, draw_spot)},
        'StableRag': {'art': draw_rag()},
        'StableHandsBin': {'art': draw_hands_bin_hand(), 'frameArt': {}},
        'StableBinPiece': {'frameArt': {}},
        'StableBin': {'art': draw_bin()},
        'StableBroomHands': {'art': broom(-120, -10, 45, -10, 20) + fist(0, -98) + fist(0, -62)},
        'StableDirt': {'art': draw_dirt()},
        'StableGlove': {'art': draw_glove()},
        'StableNail': {'art': draw_plank(), 'frameArt': {'1': nail_standing(-54, -14), '2': [body(ellipse_path(0, -15, 12, 3.5), '#9e9e9e', (-12, -18.5, 12, -11.5), 1.4),
                                                                                                fillonly(ellipse_path(-4, -16, 4, 1.2), WHITE, opacity=0.7)]}},
        'StableHammer': {'art': draw_hammer()},
        'Broom': {'art': broom(-150, -10, 50, -14, 16)},
        'PileHay': {'art': draw_hay()},
        'PileDung': {'art': draw_dung()},
        'HintTool': {'art': draw_hint_tool()},
        'WashTub': {'art': draw_wash_tub()},
    }
    for i in range(1, 6):
        ac['StableRubbish%d' % i] = {'art': rubbish(i)}
        with Xf(0.64, 0, -19):
            ac['StableHandsBin']['frameArt'][str(i)] = rubbish(i)
        with Xf(0.64, 0, 0):
            ac['StableBinPiece']['frameArt'][str(i)] = rubbish(i)
    for name in HINT_TOOLS:
        ac['HintAnim_' + name] = {'frameArt': frames(16, lambda f, nm=name: hint_frame(nm, f))}
    hoof = {
        'HoofCare': {'art': draw_hoof_care()},
        'HoofDirt': {'art': draw_hoof_dirt()},
        'HoofStone': {'art': draw_hoof_stone()},
        'HoofClean': {'art': [{'ellipse': [-140, 85, 280, 240], 'fill': '#ffffff', 'fillAlpha': 0}],
                      'frameArt': {str(f): hoof_clean_frame(f) for f in list(range(1, 21)) + [24]}},
        'HoofPick': {'art': draw_hoof_pick()},
        'HoofHand': {'art': draw_hoof_hand()},
        'HoofShoeTarget': {'art': draw_shoe_target()},
        'HorseShoe': {'art': draw_horseshoe()},
        'HoofNail': {'art': draw_nail_hole(), 'frameArt': frames(8, nail_frame)},
        'HoofHammerArt': {'art': draw_hammer_head()},
    }
    treat = {
        'TreatCross': {'art': draw_treat_cross()},
        'TreatTool': {'art': draw_treat_tool()},
        'TreatToolShadow': {'art': shadow(50, 8)},
        'TreatMovie': {'art': draw_treat_movie(), 'frameArt': frames(24, treat_movie_frame)},
        'FeedBowl': {'art': draw_feed_bowl()},
        'FeedGlass1': {'art': draw_glass(1)},
        'FeedGlass2': {'art': draw_glass(2)},
        'FeedGlass3': {'art': draw_glass(3)},
        'FeedGlassShadow': {'art': shadow(28, 6)},
        'EatingClip': {'art': [], 'frameArt': {str(f): muzzle(EAT_TOPS[f - 1], chew=f in EAT_CRUMBS, crumbs=f in EAT_CRUMBS) for f in range(1, 21)}},
        'WaterBowl': {'art': draw_water_bowl()},
        'DrinkHands': {'art': draw_drink_hands()},
        'DrinkHandsShadow': {'art': shadow(42, 7)},
        'DrinkingClip': {'art': [], 'frameArt': {str(f): muzzle(DRINK_TOPS[f - 1]) + [ripple(f)] for f in range(1, 64)}},
    }
    a2 = {
        'ToothHeadArt': {'art': draw_tooth_head()},
        'ToothZone': {'art': draw_tooth_zone()},
        'ToothSpot': {'art': draw_tooth_spot()},
        'PettingHand': {'art': draw_petting_hand()},
        'Heart': {'art': draw_heart(), 'frameArt': {str(f): heart_bubble(-12 - (f - 2), HEART_SIZES[((f - 2) // 3) % 5]) for f in range(2, 63, 3)}},
    }
    return {'engine-parts.json': ep, 'activities.json': ac, 'activities-hoof.json': hoof,
            'activities-treat.json': treat, 'activities2.json': a2}


TOWEL_LINES = [(14, 26), (11, 29), (8, 32), (5, 35), (20, 20), (17, 23)]
HEART_SIZES = [6, 4, 7, 5, 8]


def ripple(f):
    w = 20 + 12 * (f % 8)
    h = w / 4.0
    return stroke(ellipse_path(0, 10, w / 2, h / 2), '#e1f5fe', 2, 0.9)


def draw_wash_tub():
    c = '#b3e5fc'
    out = [body(Path().M(-290, -22).C(-150, -34, 150, -34, 290, -22).C(304, -12, 304, 14, 290, 22).C(150, 34, -150, 34, -290, 22)
                .C(-304, 14, -304, -12, -290, -22).Z(), c, (-300, -30, 300, 30), 3)]
    rp = Path()
    for x, w in [(-180, 60), (-40, 80), (120, 70), (230, 40), (-250, 30)]:
        rp.M(x - w / 2, 2).Q(x, -6, x + w / 2, 2)
    out.append(stroke(rp, WHITE, 2.4, 0.8))
    out.append(shine(Path().M(-270, -14).C(-200, -24, -120, -26, -40, -26), 0.7, 3))
    return out


def dump(doc):
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in doc['symbols'].items()]
    return '{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n'


def main():
    for fname, syms in jobs().items():
        path = os.path.join(LIB, fname)
        with open(path, encoding='utf-8') as fh:
            doc = json.load(fh)
        for name, drawing in syms.items():
            sym = doc['symbols'][name]
            for key, value in drawing.items():
                if key == 'frameArt':
                    # keep the frames' order stable (rising frame numbers)
                    value = {k: value[k] for k in sorted(value, key=int)}
                sym[key] = value
        with open(path, 'w', encoding='utf-8') as fh:
            fh.write(dump(doc))


if __name__ == '__main__':
    main()
