#!/usr/bin/env python3
"""Draws the code screen (secret.sheet): a stone slab for each of the six symbol buttons, the ten
symbols carved and painted on it, the four medals and their empty hooks, the back arrow and the
crypt wall behind it all.

Symbols: 1 mate, 2 Holtar's head, 3 skull, 4 flame, 5 moon, 6 heart, 7 star, 8 shuriken, 9 eye,
10 coin.

Run:  python3 scripts/art/secret.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OL = "#140c10"

STONE = ["#8a8296", "#6a6276", "#4c4658", "#34303e"]
MOSS = ["#5a7a4a", "#3e5a36"]
GOURD = ["#f6b876", "#c8803e", "#8e4e24", "#5c2e14"]
YERBA = ["#b4ec6a", "#74b23e", "#467828"]
METAL = ["#f6faff", "#bcc8d8", "#7e8a9c", "#525c6c"]
BONE = ["#fffaf0", "#e4dcc8", "#b0a488", "#7c7058"]
HOLTAR = ["#8a7a92", "#6a5a70", "#463a4c", "#2e2434"]
RED = ["#ff6a55", "#dc2a2e", "#921624", "#5e0c16"]
FIRE = ["#fff6a0", "#ffd23a", "#ff9a1a", "#e0501a"]
MOON = ["#fffbe0", "#f0e0a0", "#c8b070", "#8a7440"]
STAR = ["#fff6a0", "#ffd23a", "#e09a1a", "#a8641a"]
GOLD = ["#fff6a0", "#ffd070", "#e0a03c", "#a86a24"]
SILVER = ["#ffffff", "#d4dce8", "#9aa4b8", "#646c80"]
BRONZE = ["#ffc890", "#d88a4a", "#a05a28", "#683614"]
JADE = ["#a0ffd8", "#4ad8a0", "#22a070", "#10684a"]
EYE_W = ["#ffffff", "#dcdce8", "#a8a8bc"]
IRIS = ["#7ae0ff", "#2a9ad8", "#1a5a9a"]
RIBBON_A = ["#ff6a55", "#c8283a", "#801424"]
RIBBON_B = ["#6aa8ff", "#2e66c8", "#1a3a80"]
RIBBON_C = ["#ffd23a", "#d89a1a", "#8a5a10"]
RIBBON_D = ["#c070ff", "#8a34c8", "#561c80"]
WALL = ["#2a2030", "#221a28", "#1a1420", "#120e18"]


def grid(w, h):
    return [[None] * w for _ in range(h)]


def light(dx, dy, r):
    """Shade 0..3 for a point at (dx, dy) from a shape's centre (y down), lit from the top left."""
    d = (-dx - dy) / max(1e-6, r * 1.4142)
    return 0 if d > 0.45 else 1 if d > -0.1 else 2 if d > -0.6 else 3


def fill(g, inside, pal, cx, cy, r, shade=None):
    h, w = len(g), len(g[0])
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            if inside(px, py):
                s = shade(px, py) if shade else light(px - cx, py - cy, r)
                g[y][x] = pal[min(len(pal) - 1, s)]


def outline(g, col=OL):
    h, w = len(g), len(g[0])
    out = [row[:] for row in g]
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] is not None
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = col
    return out


def over(base, top, ox=0, oy=0):
    for y, row in enumerate(top):
        for x, c in enumerate(row):
            if c is not None and 0 <= y + oy < len(base) and 0 <= x + ox < len(base[0]):
                base[y + oy][x + ox] = c
    return base


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def poly(pts):
    def inside(x, y):
        c = False
        n = len(pts)
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                c = not c
        return c
    return inside


def hashf(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


# ---------------------------------------------------------------------------------------------
# The slab every symbol sits on: 52 x 52, bevelled, a little moss at the foot.

S = 52


def slab():
    g = grid(S, S)
    for y in range(1, S - 1):
        for x in range(1, S - 1):
            edge = min(x - 1, y - 1, S - 2 - x, S - 2 - y)
            if edge < 0:
                continue
            if (x in (1, S - 2)) and (y in (1, S - 2)):
                continue  # rounded corners
            if edge < 3:
                s = 0 if (y < S / 2 and x - y < S / 2 and (y - 1 < 3 or x - 1 < 3)) else 3
            else:
                n = hashf(x // 2, y // 2, 5)
                s = 1 if n < 0.75 else 2
            g[y][x] = STONE[s]
    # cracks and the moss line
    for (x, y) in [(9, 40), (10, 41), (11, 41), (12, 42), (40, 8), (41, 9), (41, 10), (42, 11)]:
        g[y][x] = STONE[3]
    for x in range(4, S - 4):
        if hashf(x, 1, 9) < 0.55:
            g[S - 5][x] = MOSS[1]
            if hashf(x, 2, 9) < 0.4:
                g[S - 6][x] = MOSS[0]
    return outline(g)


def carve(symbol, size=34):
    """Puts an outlined symbol in the middle of a slab, with a dark recess under it."""
    g = slab()
    o = (S - size) // 2
    shadow = [[STONE[3] if c is not None else None for c in row] for row in symbol]
    over(g, shadow, o + 1, o + 1)
    return over(g, symbol, o, o)


def sym_mate():
    g = grid(34, 34)
    fill(g, ellipse(15, 21, 10, 10), GOURD, 12, 17, 10)
    fill(g, ellipse(15, 11.5, 7.5, 2.8), YERBA, 13, 10, 6)
    # the bombilla, a metal straw leaning right
    fill(g, poly([(19, 13), (21, 13), (28, 2), (26, 1)]), METAL, 24, 6, 5)
    fill(g, ellipse(27, 2.5, 2.5, 1.6), METAL, 26, 2, 2)
    # a band round the gourd
    for x in range(6, 25):
        if g[17][x] is not None:
            g[17][x] = GOURD[3]
    return outline(g)


def sym_holtar():
    g = grid(34, 34)
    # helmeted head with two swept horns and a glowing slit
    fill(g, poly([(4, 4), (10, 13), (8, 16)]), BONE, 6, 9, 5)
    fill(g, poly([(30, 4), (24, 13), (26, 16)]), BONE, 28, 9, 5)
    fill(g, ellipse(17, 19, 10, 11), HOLTAR, 14, 15, 11)
    fill(g, poly([(9, 18), (25, 18), (23, 22), (11, 22)]), [OL], 0, 0, 1, shade=lambda x, y: 0)
    for x in (12, 13, 20, 21):
        g[20][x] = RED[0]
    fill(g, poly([(12, 25), (22, 25), (20, 30), (14, 30)]), HOLTAR, 17, 26, 5)
    return outline(g)


def sym_skull():
    g = grid(34, 34)
    fill(g, ellipse(17, 14, 12, 11), BONE, 13, 10, 12)
    fill(g, poly([(10, 20), (24, 20), (23, 29), (11, 29)]), BONE, 15, 22, 8)
    fill(g, ellipse(12, 16, 3.2, 3.6), [OL], 0, 0, 1, shade=lambda x, y: 0)
    fill(g, ellipse(22, 16, 3.2, 3.6), [OL], 0, 0, 1, shade=lambda x, y: 0)
    fill(g, poly([(17, 19), (19, 23), (15, 23)]), [OL], 0, 0, 1, shade=lambda x, y: 0)
    for x in (13, 16, 19, 22):
        for y in range(26, 30):
            g[y][x] = BONE[3]
    g[15][11] = RED[0]
    g[15][21] = RED[0]
    return outline(g)


def sym_flame():
    g = grid(34, 34)
    outer = poly([(17, 1), (22, 9), (27, 14), (28, 22), (24, 30), (17, 32), (10, 30), (6, 22), (8, 15),
                  (12, 17), (12, 9)])
    fill(g, outer, FIRE[1:] + [RED[2]], 14, 18, 14, shade=lambda x, y: 3 if y > 26 else 2 if y > 18 else 1)
    inner = poly([(17, 11), (21, 19), (22, 25), (17, 30), (12, 25), (14, 18)])
    fill(g, inner, FIRE, 17, 22, 8, shade=lambda x, y: 0 if y > 21 else 1)
    return outline(g)


def sym_moon():
    g = grid(34, 34)
    big, cut = disc(17, 17, 13), disc(23, 13, 11)
    fill(g, lambda x, y: big(x, y) and not cut(x, y), MOON, 10, 16, 13)
    for (x, y) in [(8, 14), (9, 15), (11, 22), (12, 22), (7, 19)]:
        g[y][x] = MOON[2]
    for (x, y) in [(27, 5), (30, 20), (25, 27)]:
        g[y][x] = STAR[0]
    return outline(g)


def sym_heart():
    g = grid(34, 34)
    shape = lambda x, y: disc(11, 12, 7.5)(x, y) or disc(23, 12, 7.5)(x, y) or \
        poly([(4, 14), (30, 14), (17, 30)])(x, y)  # noqa: E731
    fill(g, shape, RED, 13, 13, 13)
    g[9][8] = "#ffffff"
    g[9][9] = "#ffffff"
    g[10][8] = "#ffffff"
    return outline(g)


def sym_star():
    g = grid(34, 34)
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        r = 15 if k % 2 == 0 else 6.5
        pts.append((17 + r * math.cos(a), 18 + r * math.sin(a)))
    fill(g, poly(pts), STAR, 14, 15, 14)
    return outline(g)


def sym_shuriken():
    g = grid(34, 34)
    pts = []
    for k in range(8):
        a = math.radians(-70 + k * 45)
        r = 15 if k % 2 == 0 else 5
        pts.append((17 + r * math.cos(a), 17 + r * math.sin(a)))
    hole = disc(17, 17, 2.2)
    fill(g, lambda x, y: poly(pts)(x, y) and not hole(x, y), METAL, 14, 14, 14)
    return outline(g)


def sym_eye():
    g = grid(34, 34)
    lids = lambda x, y: disc(17, 30, 20)(x, y) and disc(17, 4, 20)(x, y)  # noqa: E731
    fill(g, lids, EYE_W, 14, 15, 12)
    fill(g, disc(17, 17, 6.5), IRIS, 15, 15, 6)
    fill(g, disc(17, 17, 3), [OL], 0, 0, 1, shade=lambda x, y: 0)
    g[14][14] = "#ffffff"
    g[14][15] = "#ffffff"
    for x in (9, 17, 25):
        g[6][x] = OL
    return outline(g)


def sym_coin():
    g = grid(34, 34)
    fill(g, disc(17, 17, 14), GOLD, 13, 13, 14)
    ring = lambda x, y: disc(17, 17, 10.5)(x, y) and not disc(17, 17, 9)(x, y)  # noqa: E731
    fill(g, ring, GOLD, 0, 0, 1, shade=lambda x, y: 3)
    # a V stamped in the middle
    fill(g, poly([(11, 11), (14, 11), (17, 20), (20, 11), (23, 11), (18.5, 24), (15.5, 24)]), GOLD, 0, 0, 1,
         shade=lambda x, y: 3)
    return outline(g)


SYMBOLS = [sym_mate, sym_holtar, sym_skull, sym_flame, sym_moon, sym_heart, sym_star, sym_shuriken, sym_eye,
           sym_coin]


# ---------------------------------------------------------------------------------------------
# Medals: 32 x 44, a ribbon from the top and a disc with its emblem.


def medal(metal, ribbon, emblem):
    g = grid(32, 44)
    fill(g, poly([(8, 0), (14, 0), (17, 18), (11, 18)]), ribbon, 0, 0, 1, shade=lambda x, y: 0)
    fill(g, poly([(18, 0), (24, 0), (21, 18), (15, 18)]), ribbon, 0, 0, 1, shade=lambda x, y: 1)
    fill(g, disc(16, 29, 12.5), metal, 12, 25, 12)
    ring = lambda x, y: disc(16, 29, 9.5)(x, y) and not disc(16, 29, 8.2)(x, y)  # noqa: E731
    fill(g, ring, metal, 0, 0, 1, shade=lambda x, y: 3)
    emblem(g, metal)
    return outline(g)


def emb_mate(g, m):
    fill(g, ellipse(15, 31, 4.5, 4.5), m, 0, 0, 1, shade=lambda x, y: 3)
    fill(g, poly([(17, 27), (18, 27), (21, 22), (20, 21.5)]), m, 0, 0, 1, shade=lambda x, y: 3)


def emb_star(g, m):
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        r = 6.5 if k % 2 == 0 else 2.8
        pts.append((16 + r * math.cos(a), 29.5 + r * math.sin(a)))
    fill(g, poly(pts), m, 0, 0, 1, shade=lambda x, y: 3)


def emb_stairs(g, m):
    for k in range(4):
        fill(g, poly([(10 + 3 * k, 35 - 3 * k), (23, 35 - 3 * k), (23, 33 - 3 * k), (10 + 3 * k, 33 - 3 * k)]),
             m, 0, 0, 1, shade=lambda x, y: 3)


def emb_skull(g, m):
    fill(g, ellipse(16, 28, 5, 4.5), m, 0, 0, 1, shade=lambda x, y: 3)
    fill(g, poly([(13, 31), (19, 31), (18.5, 35), (13.5, 35)]), m, 0, 0, 1, shade=lambda x, y: 3)
    g[28][14] = m[0]
    g[28][18] = m[0]


MEDALS = [(GOLD, RIBBON_A, emb_mate), (SILVER, RIBBON_B, emb_star), (BRONZE, RIBBON_C, emb_stairs),
          (JADE, RIBBON_D, emb_skull)]


def hook():
    """Where a medal not yet earned would hang: a nail and a faint ring on the wall."""
    g = grid(32, 44)
    ring = lambda x, y: disc(16, 29, 12.5)(x, y) and not disc(16, 29, 11)(x, y)  # noqa: E731
    fill(g, ring, [WALL[0]], 0, 0, 1, shade=lambda x, y: 0)
    fill(g, disc(16, 2, 1.6), METAL, 15, 1, 2)
    return g


# ---------------------------------------------------------------------------------------------


def back_arrow():
    g = grid(44, 32)
    fill(g, poly([(2, 16), (18, 2), (18, 10), (40, 10), (40, 22), (18, 22), (18, 30)]), BONE, 14, 12, 16)
    return outline(g)


def wall():
    """32 x 32 tile of crypt bricks, kept dark so the slabs and medals stand out."""
    g = grid(32, 32)
    for y in range(32):
        row = y // 8
        for x in range(32):
            xx = (x + (8 if row % 2 else 0)) % 32
            if y % 8 == 7 or xx % 16 == 15:
                g[y][x] = WALL[3]
            else:
                n = hashf(xx // 16 + row * 7, row, 3)
                s = 0 if (y % 8 == 0 or xx % 16 == 0) else (1 if n < 0.5 else 2)
                if hashf(x, y, 11) < 0.06:
                    s = min(3, s + 1)
                g[y][x] = WALL[s]
    return g


def main():
    sw = SheetWriter("The code screen: symbol slabs, medals, the back arrow and the crypt wall.\n"
                     "Drawn by scripts/art/secret.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    sw.frame("secretSlab", slab(), "a slab not yet turned: the button as the scene gives it")
    for i, f in enumerate(SYMBOLS, start=1):
        sw.frame(f"secretSymbol{i}", carve(f()))
    for i, (m, r, e) in enumerate(MEDALS, start=1):
        sw.frame(f"secretMedal{i}", medal(m, r, e))
    sw.frame("secretHook", hook(), "the empty place of a medal")
    sw.frame("secretBack", back_arrow())
    sw.directive("repeat on\n")
    sw.frame("secretWall", wall(), "tiles in both directions")
    with open(os.path.join(ROOT, "assets", "sprites", "secret.sheet"), "w") as f:
        f.write(sw.text())


if __name__ == "__main__":
    main()
