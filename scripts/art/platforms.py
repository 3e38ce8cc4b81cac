#!/usr/bin/env python3
"""Draws the run's platforms (small, large, extra big) in the underworld's scorched rock, and the
bouncer, a ring of cold soul-fire with an arrow up (platforms.sheet, anims/bumper.json).

Run:  python3 scripts/art/platforms.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

OL = "#1a0c10"
ASH = ["#e6cfae", "#bfa286"]                          # the lit crust one walks on
ROCK = ["#927a6e", "#6e5852", "#503e3e", "#35282c"]   # scorched basalt, light to dark
EMBER = ["#ffe680", "#ffa030", "#e0561e", "#8c2614"]  # the glow in its cracks

# The collider is 8 pixels (0.5 units) thick; the ragged underside hangs below it.
SLAB_TOP = 8
SLAB_H = 13


def hashf(x, y, seed=0):
    """Deterministic per-pixel noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def smooth_noise(x, seed, period):
    i = x // period
    t = (x % period) / period
    t = t * t * (3 - 2 * t)
    return hashf(i, 0, seed) * (1 - t) + hashf(i + 1, 0, seed) * t


def slab(w, seed):
    """A slab of scorched rock w pixels wide; rows top first."""
    h = SLAB_H
    g = [[None] * w for _ in range(h)]
    # How far down each column reaches: the collider's bottom, plus a ragged underside that thins
    # towards both ends and now and then drips into a short stalactite.
    bottom = []
    for x in range(w):
        end = min(x, w - 1 - x)
        depth = SLAB_TOP + int(smooth_noise(x, seed, 5) * 2.6)
        if hashf(x, 7, seed) < 0.07 and 3 < end:
            depth += 2
        depth = min(depth, SLAB_TOP + min(end, 3))
        bottom.append(min(h - 1, max(depth, SLAB_TOP - 1 if end == 0 else SLAB_TOP)))
    for x in range(w):
        end = min(x, w - 1 - x)
        top = 1 if end == 0 else 0  # round the upper corners
        b = bottom[x]
        for y in range(top, b + 1):
            if y == top or y == b or x == 0 or x == w - 1:
                g[y][x] = OL
                continue
            # light from the top left: the crust is lit, the rock darkens downwards and to the right
            depth = y - top
            lean = x / max(1, w - 1)
            n = hashf(x, y, seed)
            if depth == 1:
                g[y][x] = ASH[0] if n > 0.12 + 0.5 * lean * 0.3 else ASH[1]
            elif depth == 2:
                g[y][x] = ASH[1] if n < 0.55 else ROCK[0]
            else:
                level = 1 + (depth - 3) * 0.45 + lean * 0.4 + (n - 0.5) * 0.9
                if x == 1:
                    level -= 1  # the lit left face
                g[y][x] = ROCK[max(0, min(3, int(level)))]
    # Glowing cracks: jagged lines down from under the crust, bright at their heart.
    spacing = 22
    cracks = [w // 2] if w < 40 else [x for x in range(11, w - 8, spacing)]
    for k, cx in enumerate(cracks):
        x = cx + int((hashf(k, 3, seed) - 0.5) * 8)
        for y in range(3, bottom[min(w - 1, max(0, x))]):
            if not (1 < x < w - 2) or g[y][x] in (None, OL):
                break
            g[y][x] = EMBER[1] if y % 3 else EMBER[0]
            if g[y][x + 1] not in (None, OL):
                g[y][x + 1] = EMBER[2]
            step = hashf(x, y, seed + k)
            x += -1 if step < 0.3 else (1 if step > 0.7 else 0)
    # Embers smouldering in the crust.
    for x in range(2, w - 2):
        if hashf(x, 1, seed + 11) < 0.05:
            g[1][x] = EMBER[1]
            if g[2][x] not in (None, OL):
                g[2][x] = EMBER[3]
    return g


# ---------------------------------------------------------------------------------------------
# The bouncer

SOUL = ["#dafff4", "#7af0d2", "#2cbca6", "#16786e"]
SOUL_CORE = "#0e3c40b0"
SOUL_OL = "#051a1e"
ARROW = ["#ffffff", "#c8fff0"]


def bumper(frame):
    n = 24
    pulse = [0.0, 0.6, 1.0, 0.6][frame]
    rout = 9.6 + pulse
    rin = rout - 2.6
    cx = cy = (n - 1) / 2.0
    g = [[None] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            dx, dy = x - cx, cy - y
            r = math.hypot(dx, dy)
            if r <= rin - 0.4:
                g[y][x] = SOUL_CORE
            elif r <= rout:
                # light from the top left on the ring, with a flickering band
                lit = (-dx + dy) / max(r, 0.01)
                flick = hashf(int(math.degrees(math.atan2(dy, dx)) // 20), frame, 5)
                s = 1 if lit > 0.45 else (2 if lit > -0.4 else 3)
                if flick > 0.8 and s > 1:
                    s -= 1
                g[y][x] = SOUL[s]
    # outline around the ring
    out = [row[:] for row in g]
    for y in range(n):
        for x in range(n):
            if g[y][x] is None and any(0 <= x + a < n and 0 <= y + b < n and g[y + b][x + a] is not None
                                       for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = SOUL_OL
    g = out
    # a bright glint on the lit side
    gx, gy = int(cx - rout * 0.55), int(cy - rout * 0.55)
    g[gy][gx] = SOUL[0]
    g[gy + 1][gx] = SOUL[0]
    g[gy][gx + 1] = SOUL[0]
    # two chevrons pointing up: one more jump
    lift = 1 if frame in (1, 2) else 0
    for k, base in enumerate((15, 10)):
        yb = base - lift
        for i in range(4):
            for t in (0, 1):
                y = yb - (3 - i) + t
                for x in (int(cx) - i, int(cx) + 1 + i):
                    if 0 <= y < n:
                        g[y][x] = ARROW[t]
    # sparks drifting up outside the ring
    for k, (sx, sy) in enumerate(((3, 6), (20, 4), (18, 20), (5, 19))):
        y = (sy - frame * 2) % n
        if g[y][sx] is None:
            g[y][sx] = SOUL[1] if k % 2 else SOUL[0]
    return g


def main():
    sp = os.path.join(ROOT, "assets", "sprites")
    an = os.path.join(ROOT, "assets", "anims")

    sw = SheetWriter("Platforms of scorched rock, and the bouncer.\nDrawn by scripts/art/platforms.py.")
    # The slab's top edge sits on the collider's top: 8 rows of 13 are the collider, pivot at its middle.
    pivot_y = (SLAB_H - SLAB_TOP / 2.0) / SLAB_H
    sw.directive(f"ppu 16\npivot 0.5 {pivot_y:.4f}\nrepeat off\n")
    sw.frame("platformSmall", slab(20, 3), "1.2 units: the director lays three side by side")
    sw.frame("platformLarge", slab(256, 5), "16 units, the large platform")
    sw.frame("platformExtraBig", slab(384, 9), "24 units, the extra-big runway")
    sw.directive("pivot 0.5 0.5\n")
    # The large platform drawn as an image (centred on its object): the same slab, with rows above
    # so that its collider's middle is the picture's. Its sprite is then free for its ring.
    pad = SLAB_H - SLAB_TOP
    sw.frame("platformLargeSlab", [[None] * 256 for _ in range(pad)] + slab(256, 5),
             "the large platform's slab, centred on its collider")
    for f in range(4):
        sw.frame(f"bumper_{f}", bumper(f), "soul-fire ring with an arrow up: one more jump" if f == 0 else None)
    with open(os.path.join(sp, "platforms.sheet"), "w") as f:
        f.write(sw.text())

    anims = {"states": {"bumperIdle": {"frames": [f"bumper_{i}" for i in range(4)], "fps": 8, "loop": True}}}
    with open(os.path.join(an, "bumper.json"), "w") as f:
        json.dump(anims, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
