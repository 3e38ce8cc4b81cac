#!/usr/bin/env python3
"""Draws the collectible in its five looks, one per skin: a mate, a choripán, a fernet, a tereré and
a Guaymallén alfajor, each bobbing with a glint (collectibles.sheet, anims/mate.json).

Run:  python3 scripts/art/collectibles.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter, shade_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
N = 16
OL = "#1a0c10"
GLINT = "#ffffff"

GOURD = ["#f6b876", "#c8803e", "#8e4e24", "#5c2e14"]
YERBA = ["#b4ec6a", "#74b23e", "#467828", "#2a4a18"]
METAL = ["#f6faff", "#bcc8d8", "#7e8a9c", "#525c6c"]
BREAD = ["#ffe09a", "#eaaa52", "#ba7632", "#7e4a1a"]
SAUSAGE = ["#ee8462", "#c04e34", "#86321e", "#541c12"]
HERB = ["#8ade48", "#3e8c22"]
FERNET = ["#9a5630", "#642e1a", "#40180c", "#260c06"]
FOAM = ["#fff6e6", "#ecd4b2", "#c6a47e"]
GLASS = ["#e8fbff", "#a8d8e8"]
ICE = ["#f0ffff", "#b0e8f4", "#70b8d0"]
CUP = ["#8ee4ff", "#48aae2", "#2a6caa", "#1a4272"]
GLAZE = ["#ffffff", "#eee8de", "#cabeae", "#988a7a"]
DULCE = ["#ffc462", "#d88a2a", "#9a5618"]
COOKIE = ["#f2ca92", "#ca965c", "#905e34", "#5e3a1c"]


def blank():
    return [[None] * N for _ in range(N)]


def put(g, x, y, c):
    if 0 <= x < N and 0 <= y < N:
        g[y][x] = c


def ellipse(g, cx, cy, rx, ry, pal, lift=0):
    """A shaded ellipse; y grows downwards in the grid, light comes from the top left."""
    for y in range(N):
        for x in range(N):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                put(g, x, y, pal[max(0, min(len(pal) - 1, shade_of(dx, -dy) - lift))])


def box(g, x0, y0, x1, y1, pal):
    """A shaded upright cylinder seen from the side: lit on the left, dark on the right."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            t = (x - x0) / max(1, x1 - x0)
            s = 0 if t < 0.25 else (1 if t < 0.6 else (2 if t < 0.85 else 3))
            put(g, x, y, pal[min(s, len(pal) - 1)])


def line(g, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        put(g, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def outline(g):
    out = [row[:] for row in g]
    for y in range(N):
        for x in range(N):
            if g[y][x] is None and any(0 <= x + a < N and 0 <= y + b < N and g[y + b][x + a] is not None
                                       for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = OL
    return out


def mate():
    g = blank()
    ellipse(g, 7.5, 10.5, 5.6, 4.8, GOURD)
    box(g, 4, 4, 11, 6, GOURD)                  # the neck
    for x in range(4, 12):
        put(g, x, 4, METAL[1] if x > 5 else METAL[0])  # the metal rim
    ellipse(g, 8.0, 4.6, 3.2, 1.0, YERBA)       # yerba heaped in the mouth
    for x in range(3, 13):
        if g[9][x] is not None:
            put(g, x, 9, GOURD[3] if x % 2 else GOURD[2])  # a carved band
    line(g, 9, 5, 12, 0, METAL[1])              # the bombilla
    line(g, 10, 5, 13, 0, METAL[2])
    return g


def chori():
    g = blank()
    for x in range(0, N):                       # the sausage, out at both ends
        for y in range(6, 11):
            d = abs(y - 8.2) / 2.4
            if d <= 1 and 0 < x < N - 1 or (d < 0.7 and x in (0, N - 1)):
                put(g, x, y, SAUSAGE[0 if y < 7 else (1 if y < 9 else 2)])
    ellipse(g, 7.5, 10.0, 6.2, 3.6, BREAD)      # the roll below
    for x in range(3, 13):                      # the cut in the bread, sausage showing
        put(g, x, 8, SAUSAGE[1] if x % 3 else SAUSAGE[0])
    ellipse(g, 7.5, 6.6, 5.2, 2.0, BREAD)       # the top half of the roll
    for (x, y) in ((4, 6), (7, 5), (10, 6), (6, 7), (9, 7), (12, 7)):
        put(g, x, y, HERB[(x + y) % 2])         # chimichurri
    return g


def fernet():
    g = blank()
    for y in range(3, 16):                      # a tall glass, a touch wider at the top
        inset = 1 if y > 11 else 0
        box(g, 4 + inset, y, 11 - inset, y, FERNET)
    for y in range(3, 6):                       # the foam head
        for x in range(4, 12):
            put(g, x, y, FOAM[0] if x < 7 else (FOAM[1] if x < 10 else FOAM[2]))
    for (x, y) in ((5, 2), (6, 2), (8, 2), (9, 2)):
        put(g, x, y, FOAM[1])
    for y in range(6, 14):                      # the glass's shine
        put(g, 5, y, GLASS[1] if y % 4 else GLASS[0])
    for (x, y, c) in ((8, 7, 0), (9, 7, 1), (8, 8, 1), (9, 8, 2), (7, 10, 1), (8, 10, 2)):
        put(g, x, y, ICE[c])                    # ice in the dark
    return g


def terere():
    g = blank()
    for y in range(5, 16):                      # the cold cup, slightly tapered
        inset = 1 if y > 12 else 0
        box(g, 3 + inset, y, 12 - inset, y, CUP)
    for x in range(3, 13):
        put(g, x, 9, CUP[3] if x % 2 else CUP[2])  # a leather band
        put(g, x, 10, CUP[2])
    ellipse(g, 7.5, 5.2, 4.6, 1.4, YERBA)
    for (x, y, c) in ((4, 4, 0), (5, 4, 1), (10, 5, 0), (11, 5, 1), (7, 4, 1)):
        put(g, x, y, ICE[c])                    # ice cubes on top
    line(g, 9, 5, 12, 0, METAL[1])
    line(g, 10, 5, 13, 0, METAL[2])
    return g


def guaymallen():
    g = blank()
    ellipse(g, 7.5, 11.2, 7.0, 3.0, COOKIE)     # the bottom biscuit
    for x in range(1, 15):                      # dulce de leche between
        for y in (8, 9):
            if abs(x - 7.5) < 6.8:
                put(g, x, y, DULCE[0] if x < 5 else (DULCE[1] if x < 12 else DULCE[2]))
    ellipse(g, 7.5, 6.6, 7.0, 2.8, GLAZE)       # the white-glazed top
    for (x, y) in ((4, 6), (9, 5), (12, 7)):
        put(g, x, y, GLAZE[2])                  # cracks in the glaze
    return g


def frames(draw):
    base = draw()
    out = []
    for f in range(4):
        g = blank()
        bob = 1 if f in (2, 3) else 0
        for y in range(N):
            for x in range(N):
                if base[y][x] is not None and y - bob >= 0:
                    g[y - bob][x] = base[y][x]
        g = outline(g)
        if f in (1, 2):                         # a glint travels over it
            cells = [(x, y) for y in range(N) for x in range(N) if g[y][x] not in (None, OL)]
            x, y = min(cells, key=lambda p: (p[0] + p[1]) if f == 1 else (p[1] - p[0]))
            for (a, b) in ((0, 0), (1, 0), (0, 1)):
                if 0 <= y + b < N and 0 <= x + a < N and g[y + b][x + a] not in (None, OL):
                    g[y + b][x + a] = GLINT
        out.append(g)
    return out


LOOKS = [("mate", "mateAnim", mate), ("chori", "choriAnim", chori), ("fernet", "fernetAnim", fernet),
         ("terere", "terereAnim", terere), ("guaymallen", "GuaymallenAnim", guaymallen)]


def main():
    sp = os.path.join(ROOT, "assets", "sprites")
    an = os.path.join(ROOT, "assets", "anims")
    sw = SheetWriter("The collectible, one look per skin: mate, choripán, fernet, tereré, alfajor.\n"
                     "Drawn by scripts/art/collectibles.py.")
    # Drawn a little above the object's place: the director puts collectibles 0.4 over a platform's
    # middle, and so they sit on its top rather than sink into it.
    sw.directive("ppu 16\npivot 0.5 0.2\nrepeat off\n")
    states = {}
    for prefix, state, draw in LOOKS:
        names = []
        for i, fr in enumerate(frames(draw)):
            name = f"{prefix}_{i}"
            sw.frame(name, fr)
            names.append(name)
        states[state] = {"frames": names, "fps": 6, "loop": True}
    with open(os.path.join(sp, "collectibles.sheet"), "w") as f:
        f.write(sw.text())
    with open(os.path.join(an, "mate.json"), "w") as f:
        json.dump({"states": states}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
