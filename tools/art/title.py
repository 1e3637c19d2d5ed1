#!/usr/bin/env python3
"""Dresses the princess of the title and of the level page's first card from the studio's own
drawings, so the first screens show the same princess a child then dresses: her body, long golden
hair, the pink ball gown, pink shoes, a gold necklace and a small crown, scaled to stand where the
princess of each picture stands.

Run from anywhere, after tools/art/princess.py: python3 tools/art/title.py
It rewrites only the princess's entries of TitlePicture and LevelButton1 in
assets/library/shell.json, in the library's one-symbol-a-line form.
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
LIB = os.path.join(ROOT, 'assets', 'library')

# The figure's layers from the back, with the item each wears (None: the symbol's own art).
OUTFIT = [('DressPrincessPart1', '1'), ('DressPrincessBody', None), ('DressPrincessPart5', '1'),
          ('DressPrincessPart2', '1'), ('DressPrincessPart6', '3'), ('DressPrincessPart1n', '1'),
          ('DressPrincessPart7', '1')]
# Each picture's princess: the symbol, its entries she replaces (first, how many; None: to the
# end), where she stands (her middle, her feet) and her height with the crown.
PLACES = [('TitlePicture', 29, None, 230.0, 212.0, 326.0),
          ('LevelButton1', 1, 13, -90.0, 137.0, 262.0)]


def load(name):
    with open(os.path.join(LIB, name), encoding='utf-8') as f:
        return json.load(f)


def dump(path, doc):
    lines = [json.dumps(k, ensure_ascii=False) + ':' + json.dumps(v, ensure_ascii=False, separators=(',', ':'))
             for k, v in doc['symbols'].items()]
    with open(path, 'w', encoding='utf-8') as f:
        f.write('{"symbols":{\n' + ',\n'.join(lines) + '\n}}\n')


def r(v):
    return round(v, 2)


class Place:
    def __init__(self, s, dx, dy):
        self.s, self.dx, self.dy = s, dx, dy

    def x(self, v):
        return r(v * self.s + self.dx)

    def y(self, v):
        return r(v * self.s + self.dy)

    def len(self, v):
        return r(v * self.s)

    def path(self, data):
        # The studio's drawings use absolute M L Q C Z only.
        out, xy = [], 0
        for tok in re.findall(r'[A-Za-z]|-?\d*\.?\d+(?:e-?\d+)?', data):
            if tok.isalpha():
                assert tok in 'MLQCZ', tok
                out.append(tok)
                xy = 0
            else:
                v = float(tok)
                out.append(repr(self.x(v) if xy % 2 == 0 else self.y(v)).rstrip('0').rstrip('.'))
                xy += 1
        return ' '.join(out)

    def fill(self, f):
        if not isinstance(f, dict):
            return f
        f = dict(f)
        if 'radial' in f:
            g = f['radial']
            f['radial'] = [self.x(g[0]), self.y(g[1])] + [self.len(v) for v in g[2:]]
        if 'linear' in f:
            g = f['linear']
            f['linear'] = [self.x(g[0]), self.y(g[1]), self.x(g[2]), self.y(g[3])]
        return f

    def entry(self, e):
        e = dict(e)
        if 'path' in e:
            e['path'] = self.path(e['path'])
        if 'circle' in e:
            c = e['circle']
            e['circle'] = [self.x(c[0]), self.y(c[1]), self.len(c[2])]
        if 'ellipse' in e:
            c = e['ellipse']
            e['ellipse'] = [self.x(c[0]), self.y(c[1]), self.len(c[2]), self.len(c[3])]
        if 'fill' in e:
            e['fill'] = self.fill(e['fill'])
        if 'lineWidth' in e:
            e['lineWidth'] = max(1.0, self.len(e['lineWidth']))
        return e


def outfit_entries(dressup):
    entries = []
    for name, frame in OUTFIT:
        sym = dressup['symbols'][name]
        entries += sym.get('art', []) if frame is None else sym['frameArt'][frame]
    return entries


def bounds(entries):
    xs, ys = [], []
    for e in entries:
        if 'path' in e:
            nums = [float(t) for t in re.findall(r'-?\d*\.?\d+(?:e-?\d+)?', e['path'])]
            xs += nums[0::2]
            ys += nums[1::2]
        for k in ('circle',):
            if k in e:
                x, y, rad = e[k]
                xs += [x - rad, x + rad]
                ys += [y - rad, y + rad]
        if 'ellipse' in e:
            x, y, w, h = e['ellipse']
            xs += [x, x + w]
            ys += [y, y + h]
    return min(xs), min(ys), max(xs), max(ys)


def main():
    dressup = load('dressup.json')
    shell_path = os.path.join(LIB, 'shell.json')
    shell = load('shell.json')
    entries = outfit_entries(dressup)
    x0, y0, x1, y1 = bounds(entries)
    for name, first, count, middle_x, feet_y, height in PLACES:
        s = height / (y1 - y0)
        place = Place(s, middle_x - s * (x0 + x1) / 2, feet_y - s * y1)
        sym = shell['symbols'][name]
        art = sym['art']
        dressed = [place.entry(e) for e in entries]
        # Run again, it finds the princess it drew where it put her.
        if art[first:first + len(dressed)] == dressed:
            count = len(dressed)
        end = len(art) if count is None else first + count
        sym['art'] = art[:first] + dressed + art[end:]
    dump(shell_path, shell)


if __name__ == '__main__':
    main()
