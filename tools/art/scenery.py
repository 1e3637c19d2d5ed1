#!/usr/bin/env python3
"""Draws the places where the game happens: the race (sky, hills, fence, track, grass, hurdles,
jump flags), the stable clean-up (the things hung on the wall, their places, the sliding window,
the trough), the horse game's backgrounds (stable, wash bay, meadow, show field), the studio's
six backdrops and podiums, the title's meadow, the show's stage and the curtain.

Scenery stays calm behind the figures: light colours, soft gradients, thin lines of a colour close
to the fill, few entries (big soft shapes, many small outlines in one path).

Run from anywhere: python3 tools/art/scenery.py
It rewrites only the drawing entries (art, frameArt) of its own symbols in assets/library/*.json,
in the library's one-symbol-a-line form, and leaves every other symbol as it stands.
"""
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
LIB = os.path.join(ROOT, 'assets', 'library')
INK = '#2a1a10'


# ---- colours ----------------------------------------------------------------------------------

def _rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def _hex(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def light(c, t):
    return mix(c, '#ffffff', t)


def dark(c, t):
    return mix(c, '#000000', t)


def ink(c, t=0.62):
    return mix(c, INK, t)


def soft_line(c):
    """A scenery outline: the fill darkened a little toward the ink, never a strong line."""
    return mix(c, INK, 0.28)


# ---- numbers and paths ------------------------------------------------------------------------

def n(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def fmt(v):
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return ('%.1f' % v)


class P:
    """SVG path data built a command at a time."""

    def __init__(self):
        self.parts = []

    def _add(self, cmd, *vals):
        self.parts.append(cmd + ' '.join(fmt(v) for v in vals))
        return self

    def M(self, x, y): return self._add('M', x, y)
    def L(self, x, y): return self._add('L', x, y)
    def H(self, x): return self._add('H', x)
    def V(self, y): return self._add('V', y)
    def C(self, *v): return self._add('C', *v)
    def Q(self, *v): return self._add('Q', *v)

    def A(self, rx, ry, rot, large, sweep, x, y):
        self.parts.append('A%s %s %s %d %d %s %s' % (fmt(rx), fmt(ry), fmt(rot), large, sweep, fmt(x), fmt(y)))
        return self

    def Z(self):
        self.parts.append('Z')
        return self

    def s(self):
        return ' '.join(self.parts)


def smooth(p, pts, start=True):
    """A Catmull-Rom curve through pts, as cubic Beziers (the first point moved or lined to)."""
    if start:
        p.M(*pts[0])
    else:
        p.L(*pts[0])
    for i in range(len(pts) - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        p.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    return p


def rrect(p, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    p.M(x + r, y).H(x + w - r).Q(x + w, y, x + w, y + r).V(y + h - r).Q(x + w, y + h, x + w - r, y + h)
    p.H(x + r).Q(x, y + h, x, y + h - r).V(y + r).Q(x, y, x + r, y).Z()
    return p


def ellipse_sub(p, cx, cy, rx, ry):
    p.M(cx - rx, cy).A(rx, ry, 0, 1, 0, cx + rx, cy).A(rx, ry, 0, 1, 0, cx - rx, cy).Z()
    return p


def blob(p, cx, cy, rx, ry, bumps, seed=0.0, depth=0.16):
    """A soft round shape with bumps (a tree's crown, a cloud, a bush)."""
    pts = []
    k = bumps * 2
    for i in range(k + 1):
        a = math.pi * 2 * i / k + seed
        rr = 1 - depth * 0.3 if i % 2 == 0 else 1 + depth * 1.6
        pts.append((cx + math.cos(a) * rx * rr, cy + math.sin(a) * ry * rr))
    p.M(*pts[0])
    for i in range(1, len(pts) - 1, 2):
        p.Q(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1])
    return p.Z()


def cloud(p, x, y, w, h):
    """A cloud with a flat-ish base: three or four puffs on a soft bottom."""
    b = y + h
    p.M(x + w * 0.1, b)
    p.C(x - w * 0.04, b, x - w * 0.02, y + h * 0.45, x + w * 0.18, y + h * 0.5)
    p.C(x + w * 0.18, y + h * 0.1, x + w * 0.45, y - h * 0.05, x + w * 0.52, y + h * 0.3)
    p.C(x + w * 0.6, y + h * 0.05, x + w * 0.86, y + h * 0.12, x + w * 0.84, y + h * 0.48)
    p.C(x + w * 1.02, y + h * 0.45, x + w * 1.04, b, x + w * 0.9, b)
    return p.Z()


def star(p, cx, cy, r, inner=0.45, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot + i * 180 / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    p.M(*pts[0])
    for q in pts[1:]:
        p.L(*q)
    return p.Z()


_COUNT = {'M': 2, 'L': 2, 'H': 1, 'V': 1, 'C': 6, 'Q': 4, 'A': 7}


def _commands(d):
    toks = re.findall(r'[MLHVCQAZ]|-?\d+(?:\.\d+)?', d)
    i, out = 0, []
    while i < len(toks):
        c = toks[i]
        i += 1
        if c == 'Z':
            out.append((c, []))
            continue
        k = _COUNT[c]
        out.append((c, [float(v) for v in toks[i:i + k]]))
        i += k
    return out


def path_box(d):
    """The box of a path of this script's own (absolute) commands, arcs taken as half ellipses."""
    xs, ys, cur = [], [], (0, 0)
    for c, v in _commands(d):
        if c in 'MLCQ':
            xs += v[0::2]
            ys += v[1::2]
            cur = (v[-2], v[-1])
        elif c == 'H':
            cur = (v[0], cur[1])
        elif c == 'V':
            cur = (cur[0], v[0])
        elif c == 'A':
            mx, my = (cur[0] + v[5]) / 2, (cur[1] + v[6]) / 2
            xs += [mx - v[0], mx + v[0]]
            ys += [my - v[1], my + v[1]]
            cur = (v[5], v[6])
        if c != 'Z':
            xs.append(cur[0])
            ys.append(cur[1])
    return min(xs), min(ys), max(xs), max(ys)


def fit(entries, box):
    """Moves and scales paths (and their gradients) so that together they fill box."""
    bs = [path_box(e['path']) for e in entries if 'path' in e]
    x0, y0 = min(b[0] for b in bs), min(b[1] for b in bs)
    x1, y1 = max(b[2] for b in bs), max(b[3] for b in bs)
    sx, sy = (box[2] - box[0]) / (x1 - x0), (box[3] - box[1]) / (y1 - y0)
    fx = lambda x: box[0] + (x - x0) * sx
    fy = lambda y: box[1] + (y - y0) * sy
    out = []
    for e in entries:
        e = dict(e)
        d = []
        for c, v in _commands(e['path']):
            if c in 'MLCQ':
                v = [fx(t) if i % 2 == 0 else fy(t) for i, t in enumerate(v)]
            elif c == 'H':
                v = [fx(v[0])]
            elif c == 'V':
                v = [fy(v[0])]
            elif c == 'A':
                v = [v[0] * sx, v[1] * sy, v[2], v[3], v[4], fx(v[5]), fy(v[6])]
            d.append(c + ' '.join(fmt(t) if i not in (3, 4) or c != 'A' else str(int(t)) for i, t in enumerate(v)))
        e['path'] = ' '.join(d)
        f = e.get('fill')
        if isinstance(f, dict):
            f = dict(f)
            if 'linear' in f:
                a = f['linear']
                f['linear'] = [n(fx(a[0])), n(fy(a[1])), n(fx(a[2])), n(fy(a[3]))]
            else:
                a = f['radial']
                rx, ry = (a[2], a[2]) if len(a) == 3 else (a[2], a[3])
                f['radial'] = [n(fx(a[0])), n(fy(a[1])), n(rx * sx), n(ry * sy)]
            e['fill'] = f
        out.append(e)
    return out


# ---- fills ------------------------------------------------------------------------------------

def body(c, x, y, w, h, lift=0.28, drop=0.22):
    """Light from the top left: a radial gradient up and left of the middle."""
    hw, hh = w / 2, h / 2
    cx, cy = x + hw - 0.3 * hw, y + hh - 0.35 * hh
    return {'radial': [n(cx), n(cy), n(1.25 * hw), n(1.25 * hh)],
            'stops': [[0, light(c, lift)], [0.55, c], [1, dark(c, drop)]]}


def vgrad(y0, y1, *stops):
    return {'linear': [0, n(y0), 0, n(y1)], 'stops': [list(s) for s in stops]}


def hgrad(x0, x1, *stops):
    return {'linear': [n(x0), 0, n(x1), 0], 'stops': [list(s) for s in stops]}


def upright(c, y0, y1):
    return vgrad(y0, y1, (0, light(c, 0.18)), (1, dark(c, 0.2)))


def path(d, fill=None, line=None, width=None, **kw):
    e = {'path': d.s() if isinstance(d, P) else d}
    if fill is not None:
        e['fill'] = fill
    if line is not None:
        e['lineColor'] = line
        e['lineWidth'] = width if width is not None else 2
    e.update(kw)
    return e


def rect(x, y, w, h, fill, **kw):
    e = {'rect': [n(x), n(y), n(w), n(h)], 'fill': fill}
    e.update(kw)
    return e


def circle(x, y, r, fill, **kw):
    e = {'circle': [n(x), n(y), n(r)], 'fill': fill}
    e.update(kw)
    return e


def glow(x, y, r, c, alpha=0.45):
    return circle(x, y, r, {'radial': [n(x), n(y), n(r)], 'stops': [[0, c, alpha], [1, c, 0]]})


# ---- shared pieces ----------------------------------------------------------------------------

SKY_TOP, SKY_LOW = '#a9dbfb', '#e6f6ff'
GRASS = ['#c5e1a5', '#8bc34a', '#689f38', '#558b2f']
WOOD = ['#c98b4f', '#8d6e63', '#6d4c41']


def sun(x, y, r, halo=1.9):
    return [glow(x, y, r * halo, '#fff3b0', 0.55),
            circle(x, y, r, {'radial': [n(x - r * 0.3), n(y - r * 0.35), n(r * 1.25)],
                             'stops': [[0, '#fffbe0'], [0.55, '#fff1a8'], [1, '#ffe27a']]})]


def clouds(boxes, alpha=1):
    p = P()
    y0 = min(b[1] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    for b in boxes:
        cloud(p, *b)
    return path(p, vgrad(y0, y1, (0, '#ffffff', alpha), (0.7, '#ffffff', alpha), (1, '#e3f1fb', alpha)))


def trees(spots, trunk='#a47551', leaf=GRASS[1]):
    """Round trees: every trunk in one path, every crown in one (their boxes never overlap)."""
    tp, cp = P(), P()
    top = min(y - r * 1.9 for x, y, r in spots)
    bottom = max(y for x, y, r in spots)
    for i, (x, y, r) in enumerate(spots):
        w = r * 0.28
        tp.M(x - w / 2, y).C(x - w / 2, y - r * 0.5, x - w * 0.3, y - r * 0.9, x - w * 0.25, y - r * 1.1)
        tp.L(x + w * 0.25, y - r * 1.1).C(x + w * 0.3, y - r * 0.9, x + w / 2, y - r * 0.5, x + w / 2, y).Z()
        blob(cp, x, y - r * 1.45, r, r * 0.85, 5, seed=0.3 * i)
    return [path(tp, upright(trunk, top, bottom), soft_line(trunk), 1.5),
            path(cp, vgrad(top - 10, bottom - 20, (0, light(leaf, 0.3)), (0.6, leaf), (1, dark(leaf, 0.12))),
                 soft_line(leaf), 1.5)]


def flowers(spots, petal='#f8a5c8', heart='#fff176', size=7):
    pp, hp = P(), P()
    for x, y in spots:
        for k in range(5):
            a = math.radians(-90 + k * 72)
            ellipse_sub(pp, x + math.cos(a) * size * 0.75, y + math.sin(a) * size * 0.75, size * 0.42, size * 0.42)
        ellipse_sub(hp, x, y, size * 0.38, size * 0.38)
    # Petals stay apart: a path's outlines that overlap would cut holes (even-odd).
    return [path(pp, petal), path(hp, heart)]


def tufts(spots, c, h=16):
    p = P()
    for x, y in spots:
        p.M(x - 9, y).Q(x - 8, y - h * 0.6, x - 12, y - h).Q(x - 4, y - h * 0.55, x - 2, y - h * 0.3)
        p.Q(x, y - h * 1.1, x + 3, y - h * 1.2).Q(x + 3, y - h * 0.6, x + 4, y - h * 0.35)
        p.Q(x + 8, y - h * 0.8, x + 13, y - h * 0.9).Q(x + 9, y - h * 0.4, x + 9, y).Z()
    return path(p, c)


def fence(x0, x1, y, h, step, post_w=10, span=None):
    """A white paddock fence: posts in one path, two rails in another."""
    pp, rp = P(), P()
    x = x0
    while x <= x1:
        pp.M(x - post_w / 2, y + h).V(y + 3).Q(x - post_w / 2, y - 2, x, y - 4).Q(x + post_w / 2, y - 2, x + post_w / 2, y + 3)
        pp.V(y + h).Z()
        x += step
    r0, r1 = span or (x0 - step / 2, x1 + step / 2)
    for ry in (y + h * 0.22, y + h * 0.58):
        rrect(rp, r0, ry, r1 - r0, h * 0.14, h * 0.07)
    white = '#fbfbf8'
    return [path(rp, vgrad(y, y + h, (0, white), (1, '#e4e0d8')), '#b9ad9c', 1.5),
            path(pp, vgrad(y - 4, y + h, (0, '#ffffff'), (1, '#e2ddd3')), '#b3a693', 1.5)]


# ---- the horse game's backgrounds (stage coordinates: the screen is x -613.8..666.2, y -367.7..400.3)

SX, SY, SW, SH = -613.8, -367.7, 1280, 768
FLOOR = 200


def stable(window=True, wash=False, shoe=True, hay=True):
    wall, wall_low = '#f4e4cb', '#e9d2ae'
    art = [rect(SX, SY, SW, SH, vgrad(SY, FLOOR, (0, wall), (1, wall_low)))]
    seams = P()
    for k in range(1, 16):
        x = SX + k * 80
        seams.M(x, SY + 34).V(FLOOR)
    art.append(path(seams, line='#dcc29d', width=2))
    knots = P()
    for x, y in [(-520, -60), (-300, 40), (-90, -220), (150, -20), (420, -240), (560, 60), (-430, -280), (300, 120)]:
        ellipse_sub(knots, x, y, 7, 4)
    art.append(path(knots, '#e0c7a0'))
    # The roof beam and the two corner posts.
    art.append(rect(SX, SY, SW, 36, upright(light(WOOD[0], 0.35), SY, SY + 36)))
    posts = P()
    rrect(posts, SX, SY + 30, 30, FLOOR - SY - 30, 6)
    rrect(posts, SX + SW - 30, SY + 30, 30, FLOOR - SY - 30, 6)
    art.append(path(posts, hgrad(SX, SX + 30, (0, light(WOOD[0], 0.42)), (1, light(WOOD[0], 0.22))),
                    soft_line(light(WOOD[0], 0.3)), 1.5))
    if wash:
        # Tiles below the rail: the wash bay.
        art.append(rect(SX, 40, SW, FLOOR - 40, vgrad(40, FLOOR, (0, '#e6f4fb'), (1, '#cfe8f5'))))
        grid = P()
        for k in range(1, 32):
            grid.M(SX + k * 40, 40).V(FLOOR)
        for y in range(80, FLOOR, 40):
            grid.M(SX, y).H(SX + SW)
        art.append(path(grid, line='#b9dcee', width=1.5))
    # The rail along the wall.
    art.append(rect(SX, 28, SW, 14, upright(light(WOOD[0], 0.3), 28, 42)))
    if window:
        wx, wy, ww, wh = -380, -262, 190, 160
        art.append(path(rrect(P(), wx, wy, ww, wh, 14), body(light(WOOD[0], 0.2), wx, wy, ww, wh, 0.2, 0.15),
                        soft_line(WOOD[0]), 2))
        gx, gy, gw, gh = wx + 14, wy + 14, ww - 28, wh - 28
        art.append(path(rrect(P(), gx, gy, gw, gh, 6), vgrad(gy, gy + gh, (0, '#9fd4f7'), (1, '#e3f5ff'))))
        art.append(path(cloud(P(), gx + 18, gy + 22, 70, 30), '#ffffff', opacity=0.9))
        hill = P().M(gx, gy + gh - 24)
        hill.Q(gx + gw * 0.35, gy + gh - 48, gx + gw * 0.7, gy + gh - 28).Q(gx + gw * 0.9, gy + gh - 20, gx + gw, gy + gh - 30)
        hill.V(gy + gh).H(gx).Z()
        art.append(path(hill, light(GRASS[1], 0.35)))
        bars = P().M(gx + gw / 2, gy).V(gy + gh).M(gx, gy + gh / 2).H(gx + gw)
        art.append(path(bars, line=light(WOOD[0], 0.1), width=7, lineCap='butt'))
        art.append(path(rrect(P(), wx - 10, wy + wh - 4, ww + 20, 14, 5), upright(light(WOOD[0], 0.15), wy + wh, wy + wh + 14),
                        soft_line(WOOD[0]), 1.5))
    if shoe:
        # A lucky horseshoe on its nail, ends up.
        cx, cy = 60, -226
        hs = P().M(cx - 30, cy - 34).C(cx - 40, cy + 8, cx - 26, cy + 34, cx, cy + 34)
        hs.C(cx + 26, cy + 34, cx + 40, cy + 8, cx + 30, cy - 34).L(cx + 17, cy - 34)
        hs.C(cx + 24, cy - 2, cx + 16, cy + 20, cx, cy + 20).C(cx - 16, cy + 20, cx - 24, cy - 2, cx - 17, cy - 34).Z()
        art.append(path(hs, body('#b0a8a0', cx - 40, cy - 34, 80, 68), ink('#b0a8a0', 0.45), 2))
        holes = P()
        for dx, dy in [(-27, -10), (-22, 12), (27, -10), (22, 12)]:
            ellipse_sub(holes, cx + dx, cy + dy, 2.2, 2.2)
        ellipse_sub(holes, cx, cy - 44, 3.5, 3.5)
        art.append(path(holes, '#6f655c'))
    if hay:
        hx, hy, hw, hh = -392, 112, 150, 92
        art.append(path(rrect(P(), hx, hy, hw, hh, 16), body('#f2d68a', hx, hy, hw, hh, 0.25, 0.15), '#caa55a', 2))
        strands = P()
        for k in range(7):
            y = hy + 14 + k * 11
            strands.M(hx + 12 + (k % 3) * 6, y).Q(hx + hw * 0.5, y + (4 if k % 2 else -4), hx + hw - 14 - (k % 2) * 8, y + 2)
        strands.M(hx + 40, hy + 2).V(hy + hh - 2).M(hx + hw - 40, hy + 2).V(hy + hh - 2)
        art.append(path(strands, line='#d9b766', width=1.6))
        # A bucket beside the bale.
        bx, by = -214, 150
        bk = P().M(bx - 30, by).L(bx - 24, by + 52).Q(bx - 23, by + 56, bx - 18, by + 56).H(bx + 18)
        bk.Q(bx + 23, by + 56, bx + 24, by + 52).L(bx + 30, by).Z()
        art.append(path(bk, body('#9cc8e0', bx - 30, by, 60, 56, 0.25, 0.15), soft_line('#7fb0cc'), 2))
        art.append(path(ellipse_sub(P(), bx, by, 30, 7), vgrad(by - 7, by + 7, (0, '#dff1fa'), (1, '#a9d2e8')), soft_line('#7fb0cc'), 1.5))
        art.append(path(P().M(bx - 28, by).C(bx - 26, by - 34, bx + 26, by - 34, bx + 28, by), line='#8d99a3', width=2))
    return art


def stable_floor(wash=False):
    if wash:
        art = [rect(SX, FLOOR, SW, SH + SY - FLOOR, vgrad(FLOOR, SY + SH, (0, '#dde6ea'), (1, '#c9d6dc')))]
        stones = P()
        for k in range(1, 11):
            stones.M(SX + k * 128 - 20, FLOOR).L(SX + k * 128 - 70, SY + SH)
        stones.M(SX, 280).H(SX + SW)
        art.append(path(stones, line='#bccad1', width=1.5))
    else:
        art = [rect(SX, FLOOR, SW, SH + SY - FLOOR, vgrad(FLOOR, SY + SH, (0, '#f1e0b5'), (1, '#e3c98f')))]
        straw = P()
        for i in range(46):
            x = SX + 20 + (i * 157) % 1250
            y = FLOOR + 18 + (i * 53) % 170
            a = ((i * 37) % 60 - 30) / 100
            straw.M(x, y).Q(x + 14, y - 4 + a * 20, x + 28, y + a * 30)
        art.append(path(straw, line='#d8bb75', width=2))
    art.append(rect(SX, FLOOR, SW, 22, vgrad(FLOOR, FLOOR + 22, (0, '#8d6e63', 0.22), (1, '#8d6e63', 0))))
    return art


def meadow(show=False):
    art = [rect(SX, SY, SW, SH, vgrad(SY, FLOOR, (0, SKY_TOP), (1, SKY_LOW)))]
    art += sun(-440, -170, 40, halo=1.6) if show else sun(-60, -290, 40, halo=1.6)
    art.append(clouds([(-330, -260, 210, 70), (150, -320, 170, 56)] if not show else [(40, -320, 200, 64), (330, -250, 150, 50)]))
    far = smooth(P(), [(SX, 60), (-420, 20), (-160, 48), (120, 14), (380, 44), (SX + SW, 18)])
    far.V(FLOOR).H(SX).Z()
    art.append(path(far, vgrad(10, FLOOR, (0, '#cfe8c0'), (1, '#b7dca2'))))
    near = smooth(P(), [(SX, 128), (-330, 96), (-40, 132), (250, 100), (SX + SW, 124)])
    near.V(FLOOR).H(SX).Z()
    art.append(path(near, vgrad(96, FLOOR, (0, '#bfe09e'), (1, '#a8d27f'))))
    art += trees([(-500, 132, 48), (580, 126, 40)] if not show else [(-540, 128, 44), (300, 104, 30)])
    art += fence(SX + 60, SX + SW - 60, 140, 60, 116, span=(SX, SX + SW))
    art.append(rect(SX, FLOOR, SW, SH + SY - FLOOR, vgrad(FLOOR, SY + SH, (0, '#c8e6a6'), (1, '#aed88a'))))
    art.append(rect(SX, FLOOR, SW, 10, vgrad(FLOOR, FLOOR + 10, (0, GRASS[2], 0.25), (1, GRASS[2], 0))))
    art.append(tufts([(SX + 40 + (i * 211) % 1220, FLOOR + 40 + (i * 67) % 150) for i in range(14)], '#9fcd78'))
    art += flowers([(SX + 70 + (i * 173) % 1180, FLOOR + 60 + (i * 89) % 130) for i in range(9)])
    if show:
        # Bunting across the top: a string and flags in three colours.
        line = P().M(SX, -300).Q(-300, -250, 26, -300).Q(350, -250, SX + SW, -300)
        art.append(path(line, line='#b08d74', width=2))
        cols = ['#f8a5c8', '#fff1a8', '#b3e0f2']
        flags = [P(), P(), P()]
        for i in range(17):
            t = (i + 0.5) / 17
            x = SX + t * SW
            local = (t * 2) % 1
            y = -300 + 50 * 4 * local * (1 - local) * 0.5 + 1
            flags[i % 3].M(x - 16, y).L(x + 16, y).Q(x + 3, y + 22, x, y + 34).Q(x - 3, y + 22, x - 16, y).Z()
        for p, c in zip(flags, cols):
            art.append(path(p, vgrad(-300, -230, (0, light(c, 0.2)), (1, c)), soft_line(c), 1.2))
    return art


def race_sky_band():
    return [rect(SX, SY, SW, SH, vgrad(SY, 94 + SY, (0, '#9fd4f7'), (1, '#b6def9')))]


def main_backgrounds(old):
    fa = old['frameArt']
    stA = stable() + stable_floor()
    wash = stable(window=True, wash=True, hay=False) + stable_floor(wash=True)
    muck = stable(window=True, shoe=True, hay=False) + stable_floor()
    clean = stable(window=False, shoe=False, hay=False) + stable_floor()
    field = meadow()
    show = meadow(show=True)
    pick = {1: field, 2: field, 3: clean, 4: muck, 5: field, 6: wash, 7: wash, 8: stA, 9: stA, 10: stA,
            11: stA, 12: muck, 13: stA, 14: stA, 15: muck, 16: muck, 17: muck, 18: field, 19: field,
            20: field, 21: race_sky_band(), 22: show, 23: show}
    out = {}
    for k in fa:
        f = int(k)
        extra = []
        if f == 3:
            # Little heaps of straw along the wall, where the old floor marks were.
            for x in (-400, -250, 300, 420):
                p = P().M(x, 200).Q(x + 4, 176, x + 35, 172).Q(x + 66, 176, x + 70, 200).Z()
                extra.append(path(p, vgrad(170, 200, (0, '#f3dc98'), (1, '#dcbf74')), '#caa55a', 1.5))
        elif f in (6, 7):
            extra.append({'ellipse': [-260, 150, 520, 60],
                          'fill': {'radial': [-60, 170, 300, 34], 'stops': [[0, '#e3f4fd', 0.8], [0.6, '#a9d8f5', 0.7], [1, '#90caf9', 0.5]]}})
        elif f == 18:
            mat = P().M(262, 180)
            smooth(mat, [(262, 180), (290, 156), (340, 150), (392, 156), (418, 180), (392, 206), (340, 210), (290, 204), (262, 180)], start=False)
            extra.append(path(mat.Z(), body('#f2d68a', 260, 150, 160, 60, 0.2, 0.12), '#caa55a', 1.5))
        elif f == 19:
            extra.append({'ellipse': [260, 150, 160, 60],
                          'fill': {'radial': [310, 168, 100, 38], 'stops': [[0, '#e3f4fd'], [0.55, '#9ed3f2'], [1, '#7cc0ea']]},
                          'lineColor': '#6aa8cf', 'lineWidth': 2})
        out[k] = pick[f] + extra
    return out


# ---- the stable clean-up scene's animation and pieces ------------------------------------------

def shutter(x, y, w, h):
    """The window pane that slides open: a wooden frame round four panes of glass."""
    out = [path(rrect(P(), x, y, w, h, 10), body(light(WOOD[0], 0.15), x, y, w, h, 0.22, 0.15), ink(WOOD[0], 0.4), 3)]
    g = P()
    pw, ph = (w - 30) / 2, (h - 30) / 2
    for i in range(2):
        for j in range(2):
            rrect(g, x + 10 + i * (pw + 10), y + 10 + j * (ph + 10), pw, ph, 4)
    out.append(path(g, vgrad(y, y + h, (0, '#d8efff'), (0.5, '#a9d8f7'), (1, '#cde9fb'))))
    shine = P()
    for i in range(2):
        sx = x + 16 + i * (pw + 10)
        shine.M(sx, y + 10 + ph - 8).L(sx + pw * 0.45, y + 16)
    out.append(path(shine, line='#ffffff', width=3, opacity=0.8))
    return out


def trough(x, y, w, h):
    """A wooden trough brimming with water, lifted into its place."""
    wood = light(WOOD[0], 0.1)
    tr = P().M(x, y + h * 0.3).H(x + w).L(x + w - 14, y + h - 6).Q(x + w - 16, y + h, x + w - 24, y + h)
    tr.H(x + 24).Q(x + 16, y + h, x + 14, y + h - 6).Z()
    water = P()
    smooth(water, [(x + 4, y + h * 0.32), (x + w * 0.25, y + h * 0.12), (x + w * 0.5, y + h * 0.26), (x + w * 0.75, y + h * 0.1), (x + w - 4, y + h * 0.32)])
    water.Z()
    boards = P().M(x + 10, y + h * 0.62).H(x + w - 10)
    return [path(water, vgrad(y, y + h * 0.35, (0, '#e3f4fd'), (1, '#6ec6f3')), '#4aa3d6', 2),
            path(tr, upright(wood, y + h * 0.3, y + h), ink(wood, 0.45), 3),
            path(boards, line=ink(wood, 0.3), width=2)]


def stable_scene(old):
    fa = old['frameArt']
    out = {}
    for k, v in fa.items():
        f = int(k)
        if 9 <= f <= 20:
            # The pane slides 20 a frame to the right, then is gone.
            out[k] = shutter(-540 + 20 * (f - 9), -200, 120, 100)
        elif 22 <= f <= 33:
            # The trough rises 6 a frame into its place.
            out[k] = trough(380, -128 - 6 * (f - 22), 200, 80)
        else:
            out[k] = v
    return out


def item_bucket(s):
    c = '#29b6f6'
    b = P().M(-30 * s, -14 * s).L(-24 * s, 26 * s).Q(-23 * s, 30 * s, -18 * s, 30 * s).H(18 * s)
    b.Q(23 * s, 30 * s, 24 * s, 26 * s).L(30 * s, -14 * s).Z()
    return [path(P().M(-30 * s, -14 * s).C(-28 * s, -40 * s, 28 * s, -40 * s, 30 * s, -14 * s), line='#5f6b73', width=3 * s),
            path(b, body(c, -30 * s, -14 * s, 60 * s, 44 * s), ink(c), 3),
            path(ellipse_sub(P(), 0, -14 * s, 30 * s, 7 * s), vgrad(-21 * s, -7 * s, (0, '#e1f5fe'), (1, '#81d4fa')), ink(c), 2),
            path(P().M(-26 * s, 4 * s).Q(0, 10 * s, 26 * s, 4 * s), line=light(c, 0.4), width=2.4 * s)]


def item_horseshoe(s):
    c = '#a1887f'
    hs = P().M(-24 * s, -28 * s).C(-34 * s, 6 * s, -22 * s, 28 * s, 0, 28 * s)
    hs.C(22 * s, 28 * s, 34 * s, 6 * s, 24 * s, -28 * s).L(12 * s, -28 * s)
    hs.C(19 * s, -2 * s, 12 * s, 15 * s, 0, 15 * s).C(-12 * s, 15 * s, -19 * s, -2 * s, -12 * s, -28 * s).Z()
    holes = P()
    for dx, dy in [(-22, -10), (-18, 9), (22, -10), (18, 9)]:
        ellipse_sub(holes, dx * s, dy * s, 2.3 * s, 2.3 * s)
    # On a little wooden board, so the middle of the shoe is something to pick up too.
    board = rrect(P(), -34 * s, -31 * s, 68 * s, 62 * s, 10 * s)
    wood = light(WOOD[0], 0.1)
    return [path(board, body(wood, -34 * s, -31 * s, 68 * s, 62 * s, 0.25, 0.15), ink(wood, 0.45), 2.5),
            path(hs, body('#b8aea6', -30 * s, -28 * s, 60 * s, 56 * s), ink('#b8aea6'), 3),
            path(holes, ink('#b8aea6', 0.5))]


def item_lantern(s):
    c = '#fdd835'
    glass = rrect(P(), -14 * s, -16 * s, 28 * s, 32 * s, 8 * s)
    frame = P().M(-22 * s, -18 * s).H(22 * s).L(14 * s, -27 * s).H(-14 * s).Z()
    frame.M(-22 * s, 18 * s).H(22 * s).L(18 * s, 27 * s).H(-18 * s).Z()
    return [path(P().M(-8 * s, -27 * s).C(-8 * s, -38 * s, 8 * s, -38 * s, 8 * s, -27 * s), line='#6d4c41', width=3 * s),
            path(glass, {'radial': [0, 0, n(20 * s)], 'stops': [[0, '#fffde7'], [0.5, '#fff176'], [1, '#f9a825']]}, ink(c, 0.5), 2),
            path(frame, upright('#8d6e63', -27 * s, 27 * s), ink('#8d6e63'), 2.5),
            path(P().M(-14 * s, 0).H(14 * s).M(0, -16 * s).V(16 * s), line='#8d6e63', width=2 * s, opacity=0.6)]


def item_rosette(s):
    c = '#ffa726'
    tails = P().M(-12 * s, 6 * s).L(-20 * s, 30 * s).L(-12 * s, 26 * s).L(-6 * s, 32 * s).L(-2 * s, 8 * s).Z()
    tails.M(2 * s, 8 * s).L(6 * s, 32 * s).L(12 * s, 26 * s).L(20 * s, 30 * s).L(12 * s, 6 * s).Z()
    ring = P()
    pts = []
    for i in range(24):
        a = math.radians(i * 15)
        r = (24 if i % 2 == 0 else 20) * s
        pts.append((math.cos(a) * r, -4 * s + math.sin(a) * r))
    ring.M(*pts[0])
    for q in pts[1:]:
        ring.L(*q)
    ring.Z()
    return [path(tails, upright('#ef6c00', 6 * s, 32 * s), ink('#ef6c00'), 2),
            path(ring, body(c, -24 * s, -28 * s, 48 * s, 48 * s), ink(c), 2.5, lineJoin='round'),
            path(ellipse_sub(P(), 0, -4 * s, 12 * s, 12 * s), body('#fff1a8', -12 * s, -16 * s, 24 * s, 24 * s), ink('#fdd835', 0.5), 2),
            path(star(P(), 0, -4 * s, 7 * s), '#ffa726')]


ITEMS = [item_bucket, item_horseshoe, item_lantern, item_rosette]


def sparkle(r):
    p = P()
    star(p, 0, -55, r, inner=0.32, points=4, rot=-90)
    return [glow(0, -55, r * 1.1, '#fff59d', 0.6), path(p, '#fffbe0', '#f9d84a', 1.5)]


def stable_place():
    slot = rrect(P(), -45, -45, 90, 90, 12)
    peg = P().M(-6, -30).H(6).V(-14).Q(6, -8, 0, -8).Q(-6, -8, -6, -14).Z()
    return {'1': [path(slot, '#ffffff', '#a1887f', 3, fillAlpha=0.35),
                  path(rrect(P(), -33, -33, 66, 66, 8), line='#c8b4a6', width=2),
                  path(peg, upright('#8d6e63', -30, -8), ink('#8d6e63'), 1.5)],
            '2': [path(slot, body('#a5d6a7', -45, -45, 90, 90), '#43a047', 4),
                  path(P().M(-20, 2).L(-6, 16).L(22, -14), line='#ffffff', width=8)]}


# ---- the race (scenery of the RaceScene clip's coordinates) ------------------------------------

def race_scene():
    art = [rect(-640, -290, 1280, 674, vgrad(-290, 24, (0, '#9fd4f7'), (1, '#e3f4fd')))]
    art += sun(-465, -215, 50, halo=1.45)
    art.append(clouds([(-250, -250, 230, 70), (230, -270, 170, 56), (480, -200, 120, 40)]))
    return art


def periodic(x0, x1, period, shape):
    """Points of a shape (offsets within one period) repeated from x0 to x1."""
    pts = []
    k = math.floor(x0 / period) - 1
    while k * period <= x1 + period:
        for dx, y in shape:
            pts.append((k * period + dx, y))
        k += 1
    return [p for p in pts if x0 <= p[0] <= x1]


def race_hills():
    # The layer wraps every 3335: every piece repeats with a period that divides it.
    far_shape = [(0, -112), (340, -138), (700, -100), (1000, -128)]
    far_p = 3335 / 3
    pts = periodic(-1394, 5396, far_p, [(dx * far_p / 1111.7, y) for dx, y in far_shape])
    fp = smooth(P(), pts).V(150).H(pts[0][0]).Z()
    near_shape = [(0, -70), (240, -96), (470, -64)]
    pts2 = periodic(-1394, 5396, 667, [(dx * 667 / 667, y) for dx, y in near_shape])
    np_ = smooth(P(), pts2).V(150).H(pts2[0][0]).Z()
    art = [path(fp, vgrad(-140, 30, (0, '#cfe6c4'), (1, '#b5d8a7')), '#a9cc98', 1.5),
           path(np_, vgrad(-100, 30, (0, '#b9dea0'), (1, '#97c97a')), '#8dbd72', 1.5)]
    spots = []
    for k in range(-2, 9):
        x = k * 667 + 250
        if -1400 < x < 5400:
            spots.append((x, -72, 26))
        x2 = k * 667 + 410
        if -1400 < x2 < 5400:
            spots.append((x2, -66, 18))
    art += trees(spots, trunk='#a98b70', leaf='#86bf62')
    return art


def race_fence():
    # Posts every 202 (the layer wraps every 2626), two rails right along.
    pp, rp = P(), P()
    for k in range(26):
        x = -1010 + k * 202
        pp.M(x - 6, 24).V(-32).Q(x - 6, -38, x, -40).Q(x + 6, -38, x + 6, -32).V(24).Z()
    rrect(rp, -1000, -22, 5200, 9, 4)
    rrect(rp, -1000, 2, 5200, 9, 4)
    shade = P().M(-1000, -12.5).H(4200).M(-1000, 11.5).H(4200)
    return [path(rp, vgrad(-22, 11, (0, '#ffffff'), (0.5, '#f4f1ec'), (1, '#e0d9cf')), '#a99c8b', 1.5),
            path(shade, line='#c9bfb1', width=1.5, opacity=0.7),
            path(pp, vgrad(-40, 24, (0, '#ffffff'), (1, '#e6e0d6')), '#9e8f7c', 1.5)]


def race_grass():
    # Tufts every 157 (the layer wraps every 2826), flowers every 471.
    base = rect(-1000, 326, 5200, 60, vgrad(326, 386, (0, '#9ccc65'), (1, '#7cb342')))
    back, front = P(), P()
    for k in range(-7, 27):
        x = k * 157
        for dx, h, p in ((0, 46, back), (70, 34, front)):
            cx = x + dx
            if cx < -1110 or cx > 4200:
                continue
            p.M(cx - 22, 386).Q(cx - 18, 386 - h * 0.5, cx - 26, 386 - h).Q(cx - 10, 386 - h * 0.6, cx - 6, 386 - h * 0.45)
            p.Q(cx - 2, 386 - h * 1.05, cx + 4, 386 - h * 1.2).Q(cx + 6, 386 - h * 0.6, cx + 8, 386 - h * 0.5)
            p.Q(cx + 16, 386 - h * 0.9, cx + 26, 386 - h).Q(cx + 18, 386 - h * 0.4, cx + 22, 386).Z()
    fl = []
    for k in range(-3, 10):
        x = k * 471 + 120
        if -1000 < x < 4200:
            fl.append((x, 352))
            fl.append((x + 235, 366))
    return [base,
            path(back, vgrad(330, 386, (0, '#85ab69'), (1, GRASS[3])), ink(GRASS[3], 0.25), 1.2),
            path(front, vgrad(340, 386, (0, '#a6d07c'), (1, GRASS[2])), ink(GRASS[2], 0.25), 1.2)] + flowers(fl, size=8)


def race_track(old):
    art = [rect(-800, 24, 5600, 302, vgrad(24, 326, (0, '#e6c793'), (1, '#d2a86c')))]
    pebbles = P()
    for i in range(70):
        x = -780 + (i * 397) % 5560
        y = 40 + (i * 131) % 276
        ellipse_sub(pebbles, x, y, 5 + i % 3, 2.4)
    art.append(path(pebbles, '#c99e66', opacity=0.6))
    hoofs = P()
    for i in range(40):
        x = -760 + (i * 613) % 5500
        y = 60 + (i * 89) % 250
        hoofs.M(x, y).Q(x + 9, y - 3, x + 18, y)
    art.append(path(hoofs, line='#c49561', width=2, opacity=0.7))
    art.append(rect(-800, 24, 5600, 8, vgrad(24, 32, (0, '#8d6e63', 0.45), (1, '#8d6e63', 0))))
    lanes = P().M(-800, 132).H(4800).M(-800, 222).H(4800)
    art.append(path(lanes, line='#ffffff', width=3, opacity=0.85))
    art.append(path(rrect(P(), -210, 24, 10, 302, 4), '#ffffff', '#e0d6c8', 1))
    marks = P()
    for x in range(500, 3501, 500):
        rrect(marks, x - 3, 28, 6, 20, 2.4)
    art.append(path(marks, upright(WOOD[1], 28, 48)))
    # The finish: a chequered strip between two striped poles.
    art.append(rect(3890, 24, 24, 302, '#ffffff'))
    chk = P()
    for j in range(15):
        y = 24 + j * 20
        h = min(20, 326 - y)
        x = 3890 if j % 2 == 0 else 3902
        chk.M(x, y).H(x + 12).V(y + h).H(x).Z()
    art.append(path(chk, '#3a3a3a'))
    poles = P()
    rrect(poles, 3884, 24, 6, 302, 3)
    rrect(poles, 3914, 24, 6, 302, 3)
    art.append(path(poles, upright('#e0e0e0', 24, 326), '#9e9e9e', 1))
    return art


HURDLE = {'RaceHurdle1': '#e53935', 'RaceHurdle2': '#fb8c00', 'RaceHurdle3': '#8e24aa'}


def hurdle(c):
    posts = P()
    rrect(posts, -16, -58, 6, 58, 3)
    rrect(posts, 10, -58, 6, 58, 3)
    bands = P()
    for x in (-16, 10):
        for y in (-50, -34, -18):
            bands.M(x, y).H(x + 6).V(y + 7).H(x).Z()
    bars = P()
    rrect(bars, -20, -50, 40, 10, 4)
    rrect(bars, -20, -30, 40, 10, 4)
    stripes = P()
    for y in (-50, -30):
        for x in (-12, 2):
            stripes.M(x, y + 10).L(x + 5, y).H(x + 10).L(x + 5, y + 10).Z()
    return [path(posts, upright('#ffffff', -58, 0), ink('#cfcfcf', 0.5), 1),
            path(bands, c),
            path(bars, upright(c, -50, -20), ink(c), 1.5),
            path(stripes, '#ffffff', opacity=0.9)]


def jump_flag():
    pole = rrect(P(), -3, -150, 6, 150, 3)
    flag = P().M(3, -148).C(18, -156, 32, -138, 50, -133).C(36, -126, 20, -124, 3, -114).Z()
    return [{'ellipse': [-14, -6, 28, 10], 'fill': {'radial': [0, -1, 14, 5], 'stops': [[0, '#6d4c41', 0.5], [1, '#6d4c41', 0]]}},
            path(pole, hgrad(-3, 3, (0, '#ffffff'), (1, '#bdbdbd')), '#8d8d8d', 1),
            path(flag, body('#fdd835', 3, -150, 47, 36), ink('#fdd835', 0.45), 2),
            path(P().M(6, -140).C(18, -146, 30, -136, 42, -133), line='#fff59d', width=2.5),
            circle(0, -151, 4.5, body('#ffd54f', -4.5, -155.5, 9, 9))]


# ---- the studio's backdrops, podiums and curtain, the title's meadow, the show's stage ---------

BX, BY, BW, BH, BR = -240, -300, 480, 600, 25


def ground(top, y_from, bottom=BY + BH):
    """A band from a curve (points left to right) down to the backdrop's rounded bottom."""
    p = smooth(P(), top)
    x0, x1 = BX + 3, BX + BW - 3
    b = bottom - 3
    r = BR - 3
    p.L(x1, top[-1][1]).V(b - r).A(r, r, 0, 0, 1, x1 - r, b).H(x0 + r).A(r, r, 0, 0, 1, x0, b - r).V(top[0][1]).Z()
    return p


def frame_line(c):
    return {'roundRect': [BX, BY, BW, BH, BR * 2], 'lineColor': c, 'lineWidth': 6}


def dress_backgrounds():
    out = {}
    # 1: the castle hall, two arched windows and a curtain above.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, 140, (0, '#fff0f7'), (1, '#fcdcee'))}]
    win = P()
    for cx in (-150, 150):
        win.M(cx - 50, 40).V(-150).A(50, 50, 0, 0, 1, cx + 50, -150).V(40).Z()
    a.append(path(win, vgrad(-200, 40, (0, '#bfe3fb'), (1, '#eef8ff')), '#f3a9cc', 5))
    bars = P()
    for cx in (-150, 150):
        bars.M(cx, -200).V(40).M(cx - 50, -80).H(cx + 50)
    a.append(path(bars, line='#f7c1dc', width=4))
    drape = P().M(BX + 3, BY + 30).Q(-120, -220, 0, -250).Q(120, -220, BX + BW - 3, BY + 30).V(BY + 3 + BR).Q(BX + BW - 3, BY + 3, BX + BW - 3 - BR, BY + 3)
    drape.H(BX + 3 + BR).Q(BX + 3, BY + 3, BX + 3, BY + 3 + BR).Z()
    a.append(path(drape, vgrad(BY, -220, (0, '#f48fb1'), (1, '#f8bbd0')), '#e57ea7', 2))
    a.append(path(ground([(BX + 3, 140), (0, 140), (BX + BW - 3, 140)], 140), vgrad(140, 300, (0, '#f7c9de'), (1, '#eeb0cc'))))
    rug = ellipse_sub(P(), 0, 225, 190, 50)
    a.append(path(rug, {'radial': [0, 225, 190, 50], 'stops': [[0, '#fde3ef'], [0.8, '#f9c2da'], [1, '#f3a9cc']]}, '#ee9cc2', 2))
    a.append(frame_line('#ff8cc6'))
    out['1'] = a
    # 2: the garden: sun, hills, a tree and flowers.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, 80, (0, '#c6e8fb'), (1, '#eef9f0'))}]
    a += sun(150, -210, 34)
    a.append(clouds([(-200, -250, 150, 50)]))
    a.append(path(ground([(BX + 3, 40), (-80, 0), (80, 40), (BX + BW - 3, 10)], 0), vgrad(0, 300, (0, '#cfe8bb'), (1, '#b3da98'))))
    a += trees([(-170, 60, 42)], leaf='#8bc34a')
    a.append(path(ground([(BX + 3, 150), (0, 128), (BX + BW - 3, 150)], 128), vgrad(128, 300, (0, '#bfe09e'), (1, '#a5d27f'))))
    a += flowers([(-190, 200), (-120, 240), (-40, 205), (40, 245), (120, 205), (185, 240)], size=9)
    a.append(frame_line('#6cc46a'))
    out['2'] = a
    # 3: the seaside: an orange sun, the sea, the sand and a palm.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, -120, (0, '#ffe9b8'), (1, '#fff6de'))}]
    a += sun(-160, -220, 40)
    sea = P().M(BX + 3, -120).H(BX + BW - 3).V(10).H(BX + 3).Z()
    a.append(path(sea, vgrad(-120, 10, (0, '#9fdcf6'), (1, '#6fc6ee'))))
    waves = P()
    for y, off in ((-90, 0), (-50, 40), (-12, 10)):
        for x in range(BX + 20 + off, BX + BW - 40, 90):
            waves.M(x, y).Q(x + 15, y - 8, x + 30, y)
    a.append(path(waves, line='#e6f7ff', width=2.5))
    a.append(path(ground([(BX + 3, 10), (-60, -2), (BX + BW - 3, 20)], 0), vgrad(0, 300, (0, '#fdebbd'), (1, '#f6d78f'))))
    px = -40  # the palm's place
    trunk = P().M(150 + px, 60).C(154 + px, 0, 166 + px, -60, 176 + px, -120).L(186 + px, -118)
    trunk.C(178 + px, -60, 168 + px, 0, 170 + px, 60).Z()
    a.append(path(trunk, hgrad(150 + px, 186 + px, (0, '#c7a07a'), (1, '#9c7652')), '#8d6e63', 1.5))
    fronds = P()
    top = (181 + px, -120)
    for ang, ln in ((200, 90), (235, 80), (300, 80), (335, 90), (265, 60)):
        t = math.radians(ang)
        ex, ey = top[0] + math.cos(t) * ln, top[1] + math.sin(t) * ln * 0.7
        mx, my = top[0] + math.cos(t) * ln * 0.5, top[1] + math.sin(t) * ln * 0.5 - 18
        fronds.M(*top).Q(mx, my - 8, ex, ey).Q(mx, my + 12, top[0], top[1] + 4).Z()
    a.append(path(fronds, vgrad(-190, -60, (0, '#9ccc65'), (1, '#66bb6a')), '#5b9f4e', 1.5))
    nuts = P()
    for dx, dy in ((-7, 2), (7, 2), (0, -6)):
        ellipse_sub(nuts, top[0] + dx, top[1] + dy, 8, 8)
    a.append(path(nuts, body('#8d6e63', top[0] - 15, top[1] - 14, 30, 24), ink('#8d6e63', 0.4), 1.2))
    shells = P()
    ellipse_sub(shells, -170, 220, 12, 8)
    ellipse_sub(shells, 110, 250, 10, 7)
    a.append(path(shells, '#ffd0c2', '#e8a796', 1.5))
    a.append(frame_line('#f0b94a'))
    out['3'] = a
    # 4: a starry night: the moon over a castle on its hill.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, 120, (0, '#c3c8f3'), (1, '#e7e9ff'))}]
    moon = P().M(150, -250).A(40, 40, 0, 1, 0, 176, -178).A(32, 32, 0, 1, 1, 150, -250).Z()
    a.append(glow(150, -215, 70, '#fffde7', 0.5))
    a.append(path(moon, '#fffbe0', '#e8dc9a', 1.5))
    stars = P()
    for x, y, r in ((-180, -240, 7), (-100, -190, 5), (-20, -250, 6), (60, -180, 5), (-200, -130, 5), (200, -110, 6), (-60, -120, 4)):
        star(stars, x, y, r, inner=0.45)
    a.append(path(stars, '#fff59d'))
    castle = P()
    castle.M(-150, 60).V(-40).H(-136).V(-52).H(-124).V(-40).H(-110).V(-60).L(-90, -95).L(-70, -60).V(-10).H(-30).V(-30)
    castle.L(0, -70).L(30, -30).V(-10).H(70).V(-60).L(90, -95).L(110, -60).V(-40).H(124).V(-52).H(136).V(-40).H(150).V(60).Z()
    a.append(path(castle, vgrad(-95, 60, (0, '#d7d2f5'), (1, '#bcb6ea')), '#a8a2dc', 1.5))
    lit = P()
    for x, y in ((-95, -40), (85, -40), (-8, -30)):
        rrect(lit, x, y, 10, 16, 5)
    a.append(path(lit, '#fff59d'))
    a.append(path(ground([(BX + 3, 70), (-80, 40), (80, 60), (BX + BW - 3, 40)], 40), vgrad(40, 300, (0, '#c9d7f0'), (1, '#b3c3e8'))))
    a.append(frame_line('#7d7fe0'))
    out['4'] = a
    # 5: the rose garden: a hedge of roses under an arch.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, 60, (0, '#ffe3d6'), (1, '#fff4ec'))}]
    arch = P().M(-150, 60).V(-120).A(150, 150, 0, 0, 1, 150, -120).V(60).H(130).V(-120).A(130, 130, 0, 0, 0, -130, -120).V(60).Z()
    a.append(path(arch, vgrad(-270, 60, (0, '#d7b59a'), (1, '#c39a7a')), '#a98468', 1.5))
    vine = P()
    for i in range(9):
        t = math.radians(180 + i * 22.5)
        ellipse_sub(vine, math.cos(t) * 140, -120 + math.sin(t) * 140, 14, 10)
    a.append(path(vine, '#9ccc65'))
    hedge = ground([(BX + 3, 40), (-180, 10), (-120, 30), (-60, 5), (0, 28), (60, 5), (120, 30), (180, 10), (BX + BW - 3, 40)], 0)
    a.append(path(hedge, vgrad(0, 300, (0, '#a5d27f'), (1, '#7cb342')), '#72a843', 1.5))
    roses = [(-190, 40), (-120, 70), (-50, 40), (30, 75), (100, 45), (180, 70), (-160, 120), (150, 125)]
    a += flowers(roses, petal='#f48fb1', heart='#ffcdd2', size=11)
    a.append(path(ground([(BX + 3, 170), (0, 160), (BX + BW - 3, 170)], 160), vgrad(160, 300, (0, '#f3e0c8'), (1, '#e8cfae'))))
    a.append(frame_line('#ff8a65'))
    out['5'] = a
    # 6: winter: snowy hills, fir trees and falling snow.
    a = [{'roundRect': [BX, BY, BW, BH, BR * 2], 'fill': vgrad(BY, 100, (0, '#cdeafc'), (1, '#f2faff'))}]
    a.append(path(ground([(BX + 3, 30), (-90, -10), (60, 30), (BX + BW - 3, 0)], -10), vgrad(-10, 300, (0, '#ffffff'), (1, '#e4f2fb')), '#cfe3f1', 2))
    firs = P()
    for x, y, h in ((-170, 40, 110), (170, 20, 90), (110, 50, 70)):
        firs.M(x, y - h).L(x + h * 0.3, y - h * 0.45).L(x + h * 0.18, y - h * 0.45).L(x + h * 0.4, y).H(x - h * 0.4)
        firs.L(x - h * 0.18, y - h * 0.45).L(x - h * 0.3, y - h * 0.45).Z()
    a.append(path(firs, vgrad(-70, 50, (0, '#a5d6a7'), (1, '#6fae77')), '#5e9c69', 1.5, lineJoin='round'))
    a.append(path(ground([(BX + 3, 150), (0, 120), (BX + BW - 3, 150)], 120), vgrad(120, 300, (0, '#ffffff'), (1, '#e9f5fc')), '#d6e9f5', 2))
    snow = P()
    for i in range(16):
        x = BX + 30 + (i * 131) % 420
        y = BY + 30 + (i * 97) % 380
        ellipse_sub(snow, x, y, 4 + i % 3, 4 + i % 3)
    a.append(path(snow, '#ffffff', '#b3e5fc', 1))
    a.append(frame_line('#4fb3ff'))
    out['6'] = a
    return out


STAND = ['#f8bbd0', '#aed581', '#ffe082', '#9fa8da', '#ffab91', '#b3e5fc']


def dress_stand_layer():
    out = {}
    for i, c in enumerate(STAND):
        side = P().M(-150, -4).V(4).A(150, 18, 0, 0, 0, 150, 4).V(-4).Z()
        out[str(i + 1)] = [
            path(side, hgrad(-150, 150, (0, dark(c, 0.05)), (0.35, light(c, 0.1)), (1, dark(c, 0.15))), soft_line(c), 2),
            {'ellipse': [-150, -22, 300, 36], 'fill': {'radial': [-40, -12, 190, 26], 'stops': [[0, light(c, 0.55)], [0.6, light(c, 0.2)], [1, c]]},
             'lineColor': '#ffffff', 'lineWidth': 3},
            {'ellipse': [-110, -14, 220, 20], 'fill': '#ffffff', 'fillAlpha': 0.3}]
    return out


def shell_background():
    art = [rect(0, 0, 1280, 768, vgrad(0, 560, (0, '#a9dbfb'), (1, '#e3f5ff')))]
    art += sun(1090, 140, 70)
    art.append(clouds([(120, 80, 270, 90), (760, 40, 240, 80), (480, 210, 150, 48)]))
    far = smooth(P(), [(0, 500), (200, 440), (460, 480), (720, 430), (980, 470), (1280, 440)]).V(768).H(0).Z()
    art.append(path(far, vgrad(430, 600, (0, '#cfe8c0'), (1, '#b7dca2'))))
    # A pale castle far off on the right hill.
    c = P()
    c.M(1000, 470).V(400).H(1012).V(390).H(1022).V(400).H(1034).V(380).L(1050, 350).L(1066, 380).V(420).H(1090).V(405)
    c.L(1110, 372).L(1130, 405).V(420).H(1150).V(380).L(1166, 350).L(1182, 380).V(400).H(1194).V(390).H(1204).V(400).H(1216).V(470).Z()
    art.append(path(c, vgrad(350, 470, (0, '#f5e6f7'), (1, '#e3cfe9')), '#d4bddc', 1.5))
    roofs = P()
    for x, y in ((1050, 350), (1110, 372), (1166, 350)):
        roofs.M(x - 18, y + 32).L(x, y - 6).L(x + 18, y + 32).Z()
    art.append(path(roofs, vgrad(340, 410, (0, '#f8bbd0'), (1, '#f48fb1')), '#e58fb3', 1.2))
    near = smooth(P(), [(0, 560), (220, 518), (520, 556), (800, 528), (1080, 548), (1280, 526)]).V(768).H(0).Z()
    art.append(path(near, vgrad(520, 768, (0, '#9fd888'), (1, '#84c86c'))))
    art += trees([(80, 560, 56), (1230, 540, 40)], leaf='#6fbf5a')
    art += fence(150, 420, 520, 44, 68, post_w=8)
    art.append(tufts([(60 + (i * 223) % 1180, 600 + (i * 61) % 150) for i in range(12)], '#76bb5e'))
    art += flowers([(40 + (i * 197) % 1200, 610 + (i * 83) % 140) for i in range(10)], size=8)
    return art


def show_backdrop():
    x, y, w, h = 180, 120, 920, 520
    art = [{'roundRect': [x, y, w, h, 60], 'fill': vgrad(y, y + h, (0, '#fdf3ff'), (1, '#f6e3f7')), 'lineColor': '#ffd54f', 'lineWidth': 8}]
    spots = P()
    ellipse_sub(spots, 330, 420, 150, 220)
    ellipse_sub(spots, 950, 420, 150, 220)
    art.append(path(spots, {'radial': [640, 380, 520, 300], 'stops': [[0, '#ffffff', 0], [0.6, '#fff8e1', 0.2], [1, '#fff8e1', 0.6]]}))
    floor = rrect(P(), x + 4, 560, w - 8, 76, 28)
    art.append(path(floor, vgrad(560, 636, (0, '#e2b98f'), (1, '#c99a6b')), '#b88a5e', 1.5))
    folds = [[0, '#d81b60'], [0.2, '#f06292'], [0.4, '#c2185b'], [0.6, '#ec407a'], [0.8, '#ad1457'], [1, '#e91e63']]
    left = P().M(x + 30, y + 4).H(x + 170).C(x + 150, y + 160, x + 110, y + 260, x + 96, y + 300)
    left.C(x + 110, y + 380, x + 130, y + 440, x + 140, y + 512).H(x + 40).Q(x + 4, y + 512, x + 4, y + 480).V(y + 34).Q(x + 4, y + 4, x + 30, y + 4).Z()
    right = P().M(x + w - 30, y + 4).H(x + w - 170).C(x + w - 150, y + 160, x + w - 110, y + 260, x + w - 96, y + 300)
    right.C(x + w - 110, y + 380, x + w - 130, y + 440, x + w - 140, y + 512).H(x + w - 40).Q(x + w - 4, y + 512, x + w - 4, y + 480)
    right.V(y + 34).Q(x + w - 4, y + 4, x + w - 30, y + 4).Z()
    art.append(path(left, {'linear': [x, 0, x + 170, 0], 'stops': folds}, '#8e1550', 2))
    art.append(path(right, {'linear': [x + w, 0, x + w - 170, 0], 'stops': folds}, '#8e1550', 2))
    ties = P()
    rrect(ties, x + 80, y + 292, 44, 16, 8)
    rrect(ties, x + w - 124, y + 292, 44, 16, 8)
    art.append(path(ties, upright('#ffd54f', y + 292, y + 308), '#c79a1a', 1.5))
    sparkles = P()
    for sx, sy, r in ((230, 180, 12), (1050, 190, 12), (250, 590, 8), (1030, 590, 8)):
        star(sparkles, sx, sy, r, inner=0.4, points=4)
    art.append(path(sparkles, '#fff1a8', '#ffd54f', 1.2))
    return art


def dress_curtain():
    """The closed curtain the show fades in behind. It fades as a whole, so its parts meet edge to
    edge instead of lying on each other: see-through layers that overlap cost the renderer pixels
    it keeps aside, a whole screen of them on every step of the fade."""
    folds = []
    for i in range(9):
        folds.append([round(i / 8, 3), ['#e91e63', '#f48fb1', '#d81b60', '#f06292'][i % 4]])

    def scallops(p, x0, x1):
        # The valance's hem from x0 to x1, 160 a scallop.
        x = x0
        while x < x1:
            p.Q(x + 80, 150, x + 160, 96)
            x += 160
        return p

    left = scallops(P().M(0, 96), 0, 640).V(768).H(0).Z()
    right = scallops(P().M(640, 96), 640, 1280).V(768).H(640).Z()
    val = P().M(0, 0).H(1280).V(96)
    x = 1280
    while x > 0:
        val.Q(x - 80, 150, x - 160, 96)
        x -= 160
    val.Z()
    hem = scallops(P().M(0, 96), 0, 1280)
    return [path(left, {'linear': [0, 0, 640, 0], 'stops': folds}),
            path(right, {'linear': [640, 0, 1280, 0], 'stops': folds}),
            path(val, vgrad(0, 150, (0, '#f06292'), (1, '#c2185b'))),
            path(hem, line='#ffd54f', width=5),
            path(star(P(), 640, 400, 70), body('#ffd54f', 570, 330, 140, 140, 0.35, 0.15), '#f9a825', 4)]


# ---- gradients the renderer can draw --------------------------------------------------------------
# The renderer maps a gradient onto a span of 1638.4 units (a radius of 819.2) and Cairo reckons
# points in that space in 16.16 fixed point: a point of the shape farther than 20 spans (40 radii)
# from the gradient's middle is out of range and the whole fill is lost. A short gradient on a long
# shape (a rail, a strip of grass) is therefore drawn with its line moved to the shape's middle and
# made longer, the stops squeezed so that the colours fall where they did.

def entry_box(e):
    if 'path' in e:
        return path_box(e['path'])
    for k in ('rect', 'roundRect', 'ellipse'):
        if k in e:
            x, y, w, h = e[k][:4]
            return x, y, x + w, y + h
    if 'circle' in e:
        x, y, r = e['circle']
        return x - r, y - r, x + r, y + r
    return None


def safe_gradient(e, limit=14.0):
    f = e.get('fill')
    b = entry_box(e)
    if not isinstance(f, dict) or b is None:
        return e
    far = lambda cx, cy: max(math.hypot(x - cx, y - cy) for x in (b[0], b[2]) for y in (b[1], b[3]))
    if 'radial' in f:
        a = f['radial']
        r = min(a[2], a[3] if len(a) == 4 else a[2])
        assert far(a[0], a[1]) / r < 2 * limit, ('radial gradient too small for its shape', e)
        return e
    x0, y0, x1, y1 = f['linear']
    span = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / span, (y1 - y0) / span
    # Slide the line along its own normal to the shape's middle: the colours do not change.
    mx, my = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    t = (mx - x0) * -uy + (my - y0) * ux
    x0, y0 = x0 - uy * t, y0 + ux * t
    x1, y1 = x0 + ux * span, y0 + uy * span
    need = far((x0 + x1) / 2, (y0 + y1) / 2)
    if need / span < limit:
        f = dict(f, linear=[n(x0), n(y0), n(x1), n(y1)])
        return dict(e, fill=f)
    longer = need / limit * 1.05
    k = span / longer
    stops = [[round(st[0] * k, 4)] + list(st[1:]) for st in f['stops']]
    # The end colour beyond the old end: a stop of it closes the squeezed range.
    f = {'linear': [n(x0), n(y0), n(x0 + ux * longer), n(y0 + uy * longer)], 'stops': stops}
    e = dict(e, fill=f)
    # Re-check with the longer line's own middle.
    return e


def safe(entries):
    out = []
    for e in entries:
        for _ in range(4):
            e2 = safe_gradient(e)
            if e2 == e:
                break
            e = e2
        out.append(e)
    return out


def safe_frames(frames):
    return {k: safe(v) for k, v in frames.items()}


# ---- writing -----------------------------------------------------------------------------------

def load(name):
    with open(os.path.join(LIB, name + '.json'), encoding='utf-8') as f:
        return json.load(f)


def save(name, doc):
    syms = doc['symbols']
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in syms.items()]
    with open(os.path.join(LIB, name + '.json'), 'w', encoding='utf-8') as f:
        f.write('{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n')


def main():
    race = load('race')
    s = race['symbols']
    s['RaceScene']['art'] = safe(race_scene())
    s['RaceHills']['art'] = safe(race_hills())
    s['RaceFence']['art'] = safe(race_fence())
    s['RaceGrass']['art'] = safe(race_grass())
    s['RaceTrack']['art'] = safe(race_track(s['RaceTrack']))
    for name, c in HURDLE.items():
        s[name]['art'] = safe(hurdle(c))
    s['RaceJumpFlag']['art'] = safe(jump_flag())
    save('race', race)

    act = load('activities')
    s = act['symbols']
    s['StableScene']['frameArt'] = safe_frames(stable_scene(s['StableScene']))
    s['StablePlace']['frameArt'] = safe_frames(stable_place())
    for i, draw in enumerate(ITEMS):
        s['StableItem%d' % (i + 1)]['art'] = safe(fit(draw(1.0), (-34, -28.5, 34, 28.5)))
        work = s['StableWork%d' % (i + 1)]
        work['art'] = safe(fit(draw(1.3), (-38, -38, 38, 38)))
        for k in list(work['frameArt']):
            work['frameArt'][k] = safe(sparkle(6 + 2 * int(k)))
    save('activities', act)

    eng = load('engine')
    s = eng['symbols']
    s['McMainhourse']['frameArt'] = safe_frames(main_backgrounds(s['McMainhourse']))
    save('engine', eng)

    dr = load('dressup')
    s = dr['symbols']
    s['DressBackground']['frameArt'] = safe_frames(dress_backgrounds())
    s['DressStandLayer']['frameArt'] = safe_frames(dress_stand_layer())
    save('dressup', dr)

    sh = load('shell')
    s = sh['symbols']
    s['ShellBackground']['art'] = safe(shell_background())
    s['ShowBackdrop']['art'] = safe(show_backdrop())
    save('shell', sh)

    st = load('studio')
    st['symbols']['DressCurtain']['art'] = safe(dress_curtain())
    save('studio', st)


if __name__ == '__main__':
    main()
