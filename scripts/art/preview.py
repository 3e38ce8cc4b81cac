#!/usr/bin/env python3
"""Renders sheets to a PNG contact sheet, one row per animation, for looking at the art.

Usage: python3 scripts/art/preview.py OUT.png [--scale N] [--bg RRGGBB] SHEET...
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import parse_sheet, write_png  # noqa: E402


def main(argv):
    out = argv[0]
    scale, bg, silhouette = 4, (120, 180, 230, 255), False
    files = []
    i = 1
    while i < len(argv):
        if argv[i] == "--scale":
            scale = int(argv[i + 1])
            i += 2
        elif argv[i] == "--bg":
            h = argv[i + 1]
            bg = (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)
            i += 2
        elif argv[i] == "--black":
            silhouette = True
            i += 1
        else:
            files.append(argv[i])
            i += 1
    rows = []  # list of lists of pictures
    for path in files:
        with open(path) as f:
            pics = parse_sheet(f.read())
        groups = {}
        for name, pic in pics.items():
            key = name.rsplit("_", 1)[0] if name.rsplit("_", 1)[-1].isdigit() else name
            groups.setdefault(key, []).append(pic)
        rows.extend(groups.values())
    gap = 2
    cell_w = max(len(p[0]) for r in rows for p in r) + gap
    cell_h = [max(len(p) for p in r) + gap for r in rows]
    width = max(len(r) for r in rows) * cell_w
    height = sum(cell_h)
    img = [[bg] * (width * scale) for _ in range(height * scale)]
    y0 = 0
    for r, ch in zip(rows, cell_h):
        for n, pic in enumerate(r):
            x0 = n * cell_w
            for y, row in enumerate(pic):
                for x, p in enumerate(row):
                    if p[3] == 0:
                        continue
                    a = p[3] / 255.0
                    c = (0, 0, 0) if silhouette else p[:3]
                    px = tuple(int(c[k] * a + bg[k] * (1 - a)) for k in range(3)) + (255,)
                    for sy in range(scale):
                        line = img[(y0 + y) * scale + sy]
                        for sx in range(scale):
                            line[(x0 + x) * scale + sx] = px
        y0 += ch
    write_png(out, img)


if __name__ == "__main__":
    main(sys.argv[1:])
