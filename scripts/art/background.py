#!/usr/bin/env python3
"""Draws the run's underworld, four layers that each loop sideways without a seam
(background.sheet):

  infernoBG      the far sky: dark violet into a red glow, a blood moon, drifting embers, a ridge
  infernoColum2  far stone columns: small, dark, sinking into haze
  infernoColum1  near stone columns: bigger, outlined, still darker than the figures
  infernoGround  scorched rock with glowing cracks; its floor line is where the runner's feet go

The far layers are 640 pixels wide (40 units at 16 px/unit, one screen), the near rock 1154, and
each is seen through a texture rectangle that the run moves. Run:  python3 scripts/art/background.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
W = 640  # every far layer: one screen wide
# The near rock scrolls 0.1 / 37 of its width a frame; at 1154 px (72.15 units drawn) that is the
# world's own 0.195 units, so what lies on the floor stays put on it.
ROCK_W = 1154

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (BAYER[y % 4][x % 4] + 0.5) / 16.0


def hashf(x, y, seed=0):
    """Deterministic per-pixel noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def loop_noise(x, cells, seed, w=W):
    """Smooth noise in [0, 1) along x that repeats every w pixels (cells lattice points per w)."""
    u = (x % w) / w * cells
    i = int(math.floor(u))
    f = u - i
    a, b = hashf(i % cells, 0, seed), hashf((i + 1) % cells, 0, seed)
    f = f * f * (3 - 2 * f)
    return a + (b - a) * f


def grid(w, h, fill=None):
    return [[fill] * w for _ in range(h)]


def band(shades, t, x, y, spread=0.8):
    """Picks one of `shades` for t in [0, 1], dithered across the band edges."""
    n = len(shades)
    v = t * n + (bayer(x, y) - 0.5) * spread
    return shades[max(0, min(n - 1, int(math.floor(v))))]


# ---------------------------------------------------------------------------------------------
# The far sky


SKY = ["#110916", "#160b1c", "#1c0d22", "#220f26", "#2a1128", "#341327", "#3f1524", "#4b1822", "#581c20"]
RIDGE = ["#1a0b18", "#22101e", "#2c1424"]  # far cliffs: body, lit slope, rim
MOON = ["#5e2230", "#4c1a28", "#3c1422", "#6e2a36"]  # lit, body, shade/craters, rim
EMBER = ["#f0b050", "#d87834", "#a84828", "#6e2a24"]  # hot core to cooling trail


def sky():
    h = 360
    g = grid(W, h)
    for y in range(h):
        t = (y / (h - 1)) ** 1.35
        for x in range(W):
            g[y][x] = band(SKY, t, x, y)
    # A blood moon high on the right, lit from the top left, a few craters.
    cx, cy, r = 104, 58, 27
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            lit = (-dx * 0.7071 - dy * 0.7071) / r  # towards the top left
            col = MOON[0] if lit > 0.35 else (MOON[2] if lit < -0.45 else MOON[1])
            if d > r - 1.2 and lit > -0.1:
                col = MOON[3]
            g[y][x] = col
    for (ox, oy, cr) in [(-8, 6, 5), (9, -3, 4), (2, 14, 3), (-12, -9, 2.5), (13, 11, 2)]:
        for y in range(int(cy + oy - cr - 1), int(cy + oy + cr + 2)):
            for x in range(int(cx + ox - cr - 1), int(cx + ox + cr + 2)):
                if math.hypot(x + 0.5 - cx - ox, y + 0.5 - cy - oy) <= cr and \
                        math.hypot(x + 0.5 - cx, y + 0.5 - cy) < r - 1.5:
                    g[y][x] = MOON[2]
    # Far cliffs along the glow, their tops between rows 200 and 250.
    for x in range(W):
        top = int(206 + 30 * loop_noise(x, 7, 11) + 12 * loop_noise(x, 23, 12) + 4 * loop_noise(x, 80, 13))
        slope = (206 + 30 * loop_noise(x + 1, 7, 11) + 12 * loop_noise(x + 1, 23, 12)) - \
            (206 + 30 * loop_noise(x - 1, 7, 11) + 12 * loop_noise(x - 1, 23, 12))
        for y in range(top, h):
            col = RIDGE[0]
            if y == top:
                col = RIDGE[2] if slope > 0 else RIDGE[1]
            elif y < top + 3 and slope > 0.3:
                col = RIDGE[1]
            g[y][x] = col
    # Embers, thicker near the glow, each a hot pixel with a cooling trail below it.
    n = 0
    seed = 0
    while n < 170:
        seed += 1
        x = int(hashf(seed, 1, 5) * W)
        y = int(hashf(seed, 2, 5) * (h - 20))
        if hashf(seed, 3, 5) > (y / h) ** 0.7 + 0.15:
            continue
        n += 1
        heat = hashf(seed, 4, 5)
        core = EMBER[0] if heat > 0.8 else EMBER[1] if heat > 0.45 else EMBER[2]
        g[y][x] = core
        trail = 1 + int(hashf(seed, 6, 5) * 3)
        for k in range(1, trail + 1):
            if y + k < h:
                g[y + k][(x + (k // 2)) % W] = EMBER[min(3, EMBER.index(core) + k)]
    return g


# ---------------------------------------------------------------------------------------------
# Columns


def column(g, cx, width, top, bottom, shades, outline, broken=False, seed=0, fluting=True):
    """A stone column from row `top` down to `bottom` (rows counted from the top), x wrapping.

    shades: [light, mid, dark, deep] (deep for fluting and cracks). Lit from the top left."""
    h = len(g)
    cap_h = max(3, width // 5)
    base_h = max(3, width // 5)

    def put(x, y, col):
        if 0 <= y < h:
            g[y][x % W] = col

    # Jagged top for broken columns.
    lean = 1 if hashf(1, 1, seed) > 0.5 else -1

    def shaft_top(dx):
        if not broken:
            return top + cap_h
        # snapped at a slant, in chunky two-pixel steps with one bite taken out
        t = (dx + width / 2) / width
        drop = int((t if lean > 0 else 1 - t) * width * 0.55) // 2 * 2
        bite = 4 if abs(dx - width * 0.15 * lean) < 3 else 0
        return top + drop + bite

    half = width // 2
    for dx in range(-half, half + 1):
        x = cx + dx
        st = shaft_top(dx)
        u = (dx + half) / max(1, width)  # 0 at the left edge, 1 at the right
        for y in range(st, bottom - base_h):
            col = shades[0] if u < 0.28 else (shades[1] if u < 0.68 else shades[2])
            if fluting and (dx + half) % 6 == 3 and 0.12 < u < 0.9:
                col = shades[2] if u < 0.68 else shades[3]
            put(x, y, col)
        if broken:
            put(x, st, shades[0] if u < 0.68 else shades[1])
    # Capital and base: slabs a little wider than the shaft.
    for (y0, y1) in ([] if broken else [(top, top + cap_h)]) + [(bottom - base_h, bottom)]:
        for dx in range(-half - 2, half + 3):
            u = (dx + half + 2) / max(1, width + 4)
            for y in range(y0, y1):
                col = shades[1] if u < 0.7 else shades[2]
                if y == y0:
                    col = shades[0]
                elif y == y1 - 1:
                    col = shades[2]
                put(cx + dx, y, col)
    # Cracks: short dark zigzags down the shaft.
    for k in range(2):
        x = cx - half // 2 + int(hashf(k, 1, seed) * half)
        y = top + cap_h + 10 + int(hashf(k, 2, seed) * max(1, (bottom - top) // 2))
        for _ in range(6 + int(hashf(k, 3, seed) * 10)):
            put(x, y, shades[3])
            y += 1
            x += (1 if hashf(x, y, seed) > 0.5 else -1)
            if x < cx - half + 1 or x > cx + half - 1:
                break
    if outline:
        add_outline(g, outline, cx - half - 4, cx + half + 4)


def add_outline(g, col, x0, x1):
    """A one-pixel outline around every filled pixel of columns x0..x1 (wrapping)."""
    h, w = len(g), len(g[0])
    filled = {(x % w, y) for y in range(h) for x in range(x0 - 1, x1 + 2) if g[y][x % w] not in (None, col)}
    for (x, y) in filled:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = ((x + dx) % w, y + dy)
            if 0 <= q[1] < h and q not in filled and g[q[1]][q[0]] is None:
                g[q[1]][q[0]] = col


def lintel(g, x0, x1, y0, thick, shades, broken_at=None):
    for x in range(x0, x1 + 1):
        if broken_at and broken_at[0] <= x <= broken_at[1]:
            continue
        for y in range(y0, y0 + thick):
            col = shades[1]
            if y == y0:
                col = shades[0]
            elif y >= y0 + thick - 2:
                col = shades[2]
            g[y][x % W] = col


def fog(g, rows, shades):
    """The lowest `rows` rows sink into the glow's haze: stone gives way to `shades`, dithered."""
    h = len(g)
    for y in range(h - rows, h):
        t = (y - (h - rows)) / rows
        for x in range(W):
            if g[y][x] is not None:
                k = t * len(shades) + (bayer(x, y) - 0.5) * 0.9
                if k >= 0.35:
                    g[y][x] = shades[min(len(shades) - 1, int(k))]


FAR = ["#3a2436", "#31202f", "#281a28", "#201420"]
FAR_FOG = ["#2e1826", "#361a26", "#3e1b25"]
NEAR = ["#5a3e48", "#47303a", "#36222c", "#28181f"]
NEAR_OUTLINE = "#130a10"


def far_columns():
    h = 208
    g = grid(W, h)
    spots = [(40, 18, 70, False), (118, 18, 70, False), (236, 22, 40, False), (336, 16, 102, True),
             (430, 20, 56, False), (508, 20, 56, False), (592, 14, 128, True)]
    for i, (cx, wd, top, broken) in enumerate(spots):
        column(g, cx, wd, top, h, FAR, None, broken=broken, seed=40 + i, fluting=False)
    lintel(g, 40 - 11, 118 + 11, 64, 7, FAR)
    lintel(g, 430 - 12, 508 + 12, 50, 7, FAR, broken_at=(470, 478))
    fog(g, 72, FAR_FOG)
    return g


def near_columns():
    h = 272
    g = grid(W, h)
    spots = [(96, 40, 12, False), (300, 34, 120, True), (486, 42, 30, False)]
    for i, (cx, wd, top, broken) in enumerate(spots):
        column(g, cx, wd, top, h, NEAR, NEAR_OUTLINE, broken=broken, seed=70 + i)
    return g


# ---------------------------------------------------------------------------------------------
# Scorched rock and the floor


# Cool, dark rock: the tan and sun-burnt fighters who walk in front of it must stand out.
ROCK = ["#48303e", "#34222e", "#261a24", "#1b121a"]  # lit edge, face, shade, deep
ROCK_OUTLINE = "#0e0709"
FLOOR = ["#5a3a3e", "#3e262c", "#2a1a1f", "#1d1216"]  # crust, top, body, deep
LAVA = ["#ffb048", "#e06424", "#a8341a", "#6a1e14"]  # core to dull
FLOOR_ROWS = 20  # the floor's top is 20 pixels above the layer's bottom edge: 1.25 units


def rock():
    h = 80
    W = ROCK_W  # noqa: N806 (the layer's own width)
    g = grid(W, h)
    floor = h - FLOOR_ROWS
    # Rock mounds and spires behind the floor: heights loop with the layer.
    def height(x):
        return (4 + 12 * loop_noise(x, 20, 21, W) ** 1.6 + 16 * max(0.0, loop_noise(x, 52, 22, W) - 0.55) * 2.2
                + 3 * loop_noise(x, 175, 23, W))

    for x in range(W):
        top = floor - int(height(x))
        slope = height(x + 2) - height(x - 2)
        for y in range(top, floor):
            depth = y - top
            if depth == 0:
                col = ROCK[0] if slope > -0.5 else ROCK[1]
            elif depth < 3 and slope > 0.6:
                col = ROCK[0]
            elif slope < -1.0 and depth < 6:
                col = ROCK[2]
            else:
                col = ROCK[1] if depth < 6 else ROCK[2]
            if depth > 12 and bayer(x, y) < min(0.75, (depth - 12) / 18):
                col = ROCK[3]
            g[y][x] = col
    add_outline(g, ROCK_OUTLINE, 0, W - 1)
    # Ember glints in the rock.
    for k in range(47):
        x = int(hashf(k, 1, 31) * W)
        top = floor - int(height(x))
        if floor - top < 8:
            continue
        y = top + 3 + int(hashf(k, 2, 31) * (floor - top - 5))
        g[y][x] = LAVA[1] if k % 3 else LAVA[0]
        g[y][(x + 1) % W] = LAVA[2]
    # The floor: a lit crust line, then dark scorched ground with lava cracks.
    for x in range(W):
        for y in range(floor, h):
            d = y - floor
            if d == 0:
                col = FLOOR[0] if hashf(x, 0, 41) > 0.12 else FLOOR[1]
            elif d < 3:
                col = FLOOR[1]
            else:
                col = band(FLOOR[2:], min(1.0, (d - 3) / 16), x, y)
            g[y][x] = col
    # Cracks: wandering lines of lava, hot in the middle, closed at the ends.
    for k in range(16):
        x = int(k * W / 16 + hashf(k, 1, 51) * 40)
        y = floor + 4 + int(hashf(k, 2, 51) * 6)
        length = 18 + int(hashf(k, 3, 51) * 26)
        for i in range(length):
            heat = math.sin(math.pi * i / length)
            col = LAVA[0] if heat > 0.85 else LAVA[1] if heat > 0.55 else LAVA[2] if heat > 0.25 else LAVA[3]
            g[y][x % W] = col
            if heat > 0.55 and y + 1 < h:
                g[y + 1][x % W] = LAVA[3]
            x += 1
            r = hashf(x, i, 52 + k)
            if r < 0.22 and y > floor + 4:
                y -= 1
            elif r > 0.78 and y < h - 3:
                y += 1
    return g


# ---------------------------------------------------------------------------------------------


def main():
    sw = SheetWriter("The run's underworld: far sky, two layers of columns and the scorched rock.\n"
                     "Drawn by scripts/art/background.py; every layer loops sideways.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat on\n")
    sw.frame("infernoBG", sky(), "640 x 360, the whole view")
    sw.frame("infernoColum2", far_columns(), "640 x 208, the far columns, down to the floor at y -10")
    sw.frame("infernoColum1", near_columns(), "640 x 272, the near columns; stands on y -9")
    sw.frame("infernoGround", rock(), "1154 x 80, the near rock, wider than the view to keep pace with the world; "
             "the floor line is 20 px up: y -10")
    with open(os.path.join(ROOT, "assets", "sprites", "background.sheet"), "w") as f:
        f.write(sw.text())


if __name__ == "__main__":
    main()
