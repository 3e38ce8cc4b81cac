#!/usr/bin/env python3
"""Draws the small pictures: ground and sky (scenery.sheet), blood, drops, body parts and the
pookaroo cameo (effects.sheet), and the ENDRAZE banner (banner.sheet).

Run:  python3 scripts/art/props.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, SheetWriter  # noqa: E402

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
# Effects

BLOOD = ["#ff5050", "#d01c28", "#8c0c18", "#52060e"]


def canvas_rows(cv, w, h, pal, ground=False):
    rows = cv.crop(ground=ground, name="prop")
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


def blood_frames():
    frames = []
    pal = {"b": BLOOD, "ol": [BLOOD[3]]}
    specs = [
        # (centre radius, droplets: angle, distance, radius)
        (2.2, [(30, 3.2, 0.9), (150, 3.0, 0.8), (260, 3.0, 0.9)]),
        (2.8, [(20, 4.4, 1.1), (95, 4.0, 1.0), (160, 4.5, 1.2), (230, 4.2, 0.9), (320, 4.0, 1.0)]),
        (2.0, [(10, 5.2, 1.2), (70, 5.0, 0.9), (130, 5.3, 1.1), (200, 5.0, 1.2), (260, 4.8, 1.0),
               (320, 5.2, 0.9)]),
        (0.0, [(35, 5.4, 0.8), (110, 5.6, 0.7), (190, 5.4, 0.8), (280, 5.2, 0.7), (340, 5.6, 0.6)]),
    ]
    for core, drops in specs:
        cv = Canvas(12, 12)
        shapes = []
        c = (6.0, 6.0)
        if core > 0:
            shapes.append(Ellipse(c, core, core * 0.9, 0, "b"))
        for ang, dist, r in drops:
            a = math.radians(ang)
            p = (c[0] + math.cos(a) * dist, c[1] + math.sin(a) * dist)
            q = (c[0] + math.cos(a) * dist * 0.55, c[1] + math.sin(a) * dist * 0.55)
            shapes.append(Capsule(q, p, r, "b") if core > 0 else Ellipse(p, r + 0.3, r + 0.3, 0, "b"))
        cv.draw(Group(shapes, outline=False))
        cv.outline()
        frames.append(canvas_rows(cv, 12, 12, pal))
    return frames


def gota():
    b = BLOOD
    return [
        [None, b[3], None],
        [b[3], b[0], b[3]],
        [b[3], b[1], b[2]],
        [None, b[3], None],
    ]


def body_parts():
    pal = {
        "skin": ["#ffdcb4", "#f2b48a", "#c47e5a", "#8e5640"],
        "cloth": ["#6a6e80", "#4a4e5e", "#33363f", "#22242a"],
        "meat": BLOOD,
        "bone": ["#ffffff", "#eee6d2", "#c8bc9c", "#8e8468"],
        "ol": ["#2a0a10"],
    }
    parts = []
    # 0: a hand with a bit of sleeve
    g = [Capsule((1.8, 3.0), (4.2, 4.6), 1.3, "cloth"), Ellipse((5.4, 5.2), 1.6, 1.5, 0, "skin"),
         Capsule((5.6, 6.0), (6.6, 6.8), 0.6, "skin")]
    parts.append(([Group(g)], [Group([Ellipse((1.6, 2.8), 1.0, 1.0, 0, ("meat", 1))], outline=False)]))
    # 1: a foot in its tabi
    g = [Capsule((2.5, 6.0), (2.8, 3.2), 1.3, "cloth"), Capsule((2.8, 2.4), (5.8, 2.2), 1.3, ("cloth", 2))]
    parts.append(([Group(g)], [Group([Ellipse((2.5, 6.4), 1.1, 0.8, 0, ("meat", 0))], outline=False)]))
    # 2: a chunk of meat with a bone end
    g = [Ellipse((3.6, 3.8), 2.8, 2.3, 20, "meat"), Capsule((5.2, 5.0), (6.6, 6.4), 0.8, "bone"),
         Ellipse((6.8, 6.6), 1.0, 1.0, 0, "bone")]
    parts.append(([Group(g)], []))
    # 3: a bone
    g = [Capsule((2.0, 2.0), (6.0, 6.0), 0.7, "bone"), Ellipse((1.4, 2.6), 0.9, 0.9, 0, "bone"),
         Ellipse((2.6, 1.4), 0.9, 0.9, 0, "bone"), Ellipse((5.4, 6.6), 0.9, 0.9, 0, "bone"),
         Ellipse((6.6, 5.4), 0.9, 0.9, 0, "bone")]
    parts.append(([Group(g)], []))
    out = []
    for groups, extras in parts:
        cv = Canvas(8, 8)
        for gr in groups + extras:
            cv.draw(gr)
        cv.outline()
        rows = cv.crop(ground=False, name="bodyPart")
        out.append([[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows])
    return out


def pookaroo():
    """A goofy big-eared critter head popping up, all teeth and surprise."""
    pal = {
        "fur": ["#ffc87a", "#e89a48", "#b86a2a", "#7c4418"],
        "inner": ["#ffb4c8", "#f07a9c", "#c04a70", "#8a2a4a"],
        "eye": ["#ffffff"], "pupil": ["#1a1020"], "mouth": ["#5a1020"], "tooth": ["#ffffff"],
        "nose": ["#4a2030", "#3a1424", "#2a0c18", "#1a0810"],
        "ol": ["#2a1408"],
    }
    cv = Canvas(24, 24)
    ears = Group([Ellipse((6.0, 17.5), 2.6, 5.6, 18, "fur"), Ellipse((18.0, 17.5), 2.6, 5.6, -18, "fur")])
    inner = Group([Ellipse((6.2, 17.8), 1.2, 3.8, 18, ("inner", 1)), Ellipse((17.8, 17.8), 1.2, 3.8, -18,
                                                                             ("inner", 1))], outline=False)

    def head_mat(u, v):
        if v < -2.2 and abs(u) < 3.6:
            return ("fur", 0) if v < -4.5 else "fur"
        return "fur"
    head = Group([Ellipse((12.0, 8.2), 8.4, 7.2, 0, head_mat)])
    eyes = Group([Ellipse((8.6, 10.4), 2.3, 2.7, 0, ("eye", 0)), Ellipse((15.4, 10.4), 2.3, 2.7, 0, ("eye", 0))])
    pupils = Group([Ellipse((9.2, 10.0), 0.9, 1.2, 0, ("pupil", 0)), Ellipse((14.8, 10.0), 0.9, 1.2, 0,
                                                                             ("pupil", 0))], outline=False)
    nose = Group([Ellipse((12.0, 7.4), 1.5, 1.0, 0, "nose")], outline=False)

    def mouth_mat(u, v):
        if v > 0.9 and abs(u) < 2.2 and int(u + 10) % 2 == 0:
            return ("tooth", 0)
        return ("mouth", 0)
    mouth = Group([Ellipse((12.0, 3.6), 3.4, 1.9, 0, mouth_mat)])
    for gr in (ears, inner, head, eyes, pupils, nose, mouth):
        cv.draw(gr, scale=0.78, about=(12.0, 0.0))
    cv.outline()
    rows = cv.crop(ground=True, name="pookaroo")
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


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

    sw = SheetWriter("Effects: blood splash, drops, body parts and the pookaroo cameo.\n"
                     "Drawn by scripts/art/props.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    for i, fr in enumerate(blood_frames()):
        sw.frame(f"blood_{i}", fr)
    sw.frame("gota", gota())
    for i, fr in enumerate(body_parts()):
        sw.frame(f"bodyPart_{i}", fr)
    sw.frame("pookaroo", pookaroo())
    with open(os.path.join(sp, "effects.sheet"), "w") as f:
        f.write(sw.text())

    sw = SheetWriter("The finishing-move banner.\nDrawn by scripts/art/props.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    sw.frame("endrazeBanner", banner())
    with open(os.path.join(sp, "banner.sheet"), "w") as f:
        f.write(sw.text())


if __name__ == "__main__":
    main()
