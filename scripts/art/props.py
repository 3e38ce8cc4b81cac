#!/usr/bin/env python3
"""Draws the small pictures: ground and sky (scenery.sheet) and the ENDRAZE banner (banner.sheet).
The gore and the cameo are drawn by effects.py.

Run:  python3 scripts/art/props.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def grid(w, h, fill=None):
    return [[fill] * w for _ in range(h)]


def hashf(x, y, seed=0):
    """Deterministic per-pixel noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def outline(g, col, diag=False):
    h, w = len(g), len(g[0])
    out = [row[:] for row in g]
    nb = [(1, 0), (-1, 0), (0, 1), (0, -1)] + ([(1, 1), (-1, -1), (1, -1), (-1, 1)] if diag else [])
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] is not None
                                       and g[y + dy][x + dx] != col for dx, dy in nb):
                out[y][x] = col
    return out


# ---------------------------------------------------------------------------------------------
# Scenery


def ground():
    g = grid(16, 16)
    grass = ["#9ee05a", "#6cc040", "#4a9a30", "#2e6a22"]
    earth = ["#b07a48", "#8c5a34", "#6a4026", "#4a2a18"]
    # grass blade heights per column, tileable
    blades = [1, 2, 1, 0, 2, 3, 1, 1, 2, 0, 1, 3, 2, 1, 0, 2]
    for x in range(16):
        top = 3 - blades[x] // 2
        for y in range(16):
            if y < top - 1:
                continue
            if y == top - 1:
                g[y][x] = grass[0] if blades[x] >= 2 else None
            elif y <= 3:
                g[y][x] = grass[0] if y == top else grass[1]
            elif y == 4:
                g[y][x] = grass[2]
            elif y == 5:
                g[y][x] = grass[3] if hashf(x, y) < 0.6 else earth[2]
            else:
                n = hashf(x, y, 3)
                g[y][x] = earth[1] if n < 0.7 else earth[2]
    # a few pebbles and roots
    for (px, py) in [(3, 8), (11, 10), (7, 13), (14, 7), (1, 12)]:
        g[py][px] = earth[0]
        g[py][(px + 1) % 16] = earth[0]
        g[py + 1][px] = earth[3]
        g[py + 1][(px + 1) % 16] = earth[2]
    # the top row: keep the blade tips but no holes at tile edges of the walkable line
    return g


def sky():
    top, bottom = (0x3a, 0x6e, 0xc8), (0xb4, 0xe2, 0xf6)
    g = []
    n = 32
    for y in range(n):
        t = (y / (n - 1)) ** 1.3
        c = tuple(int(round(top[k] + (bottom[k] - top[k]) * t)) for k in range(3))
        # band to 8 steps so it reads as pixel art once stretched
        g.append(["#%02x%02x%02x" % c])
    steps = [g[min(n - 1, (y // 4) * 4 + 2)][0] for y in range(n)]
    return [[c] for c in steps]


# ---------------------------------------------------------------------------------------------
# Banner

LETTERS = {
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
}


def banner(word="ENDRAZE"):
    w, h = 96, 24
    g = grid(w, h)
    ribbon = ["#c8283a", "#9a1426", "#680a1a", "#3e0610"]
    gold = ["#fff6a0", "#ffd23a", "#ff9a1a", "#e0501a", "#a82a10"]
    ink = "#1e0608"
    # ribbon with notched tails
    for y in range(4, 20):
        for x in range(2, 94):
            edge = min(x - 2, 93 - x)
            notch = abs(y - 11.5)
            if edge < 6 and notch < (6 - edge) * 0.9:
                continue
            shade = 0 if y < 7 else (1 if y < 16 else 2)
            if edge < 8:
                shade = min(3, shade + 1)
            g[y][x] = ribbon[shade]
    for x in range(2, 94):
        for y in (4, 19):
            if g[y][x] is not None:
                g[y][x] = ribbon[3]
    # letters, 5 x 7 scaled by 2, 2 px apart
    lw, gap, s = 5 * 2, 3, 2
    total = len(word) * lw + (len(word) - 1) * gap
    x0, y0 = (w - total) // 2, 5
    letters = grid(w, h)
    for i, ch in enumerate(word):
        for r, row in enumerate(LETTERS[ch]):
            for c, bit in enumerate(row):
                if bit != "#":
                    continue
                for dy in range(s):
                    for dx in range(s):
                        y = y0 + r * s + dy
                        x = x0 + i * (lw + gap) + c * s + dx
                        t = (y - y0) / (7 * s - 1)
                        col = gold[min(4, int(t * 4.99))]
                        letters[y][x] = col
    shadow = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if letters[y][x] is not None:
                for dx, dy in ((1, 1),):
                    if y + dy < h and x + dx < w:
                        shadow[y + dy][x + dx] = ink
    ol = outline(letters, ink)
    for y in range(h):
        for x in range(w):
            if shadow[y][x] is not None and g[y][x] is not None:
                g[y][x] = ribbon[3]
            if ol[y][x] is not None:
                g[y][x] = ol[y][x]
    return g


def main():
    sp = os.path.join(ROOT, "assets", "sprites")

    sw = SheetWriter("Scenery: the ground tile (grass over earth) and the sky gradient.\n"
                     "Drawn by scripts/art/props.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat on\n")
    sw.frame("ground", ground(), "16 x 16, tiles sideways; the walkable line is the grass top")
    sw.frame("sky", sky(), "stretched over the whole view: deep blue above, pale at the horizon")
    with open(os.path.join(sp, "scenery.sheet"), "w") as f:
        f.write(sw.text())

    sw = SheetWriter("The finishing-move banner.\nDrawn by scripts/art/props.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    sw.frame("endrazeBanner", banner())
    with open(os.path.join(sp, "banner.sheet"), "w") as f:
        f.write(sw.text())


if __name__ == "__main__":
    main()
