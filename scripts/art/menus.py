#!/usr/bin/env python3
"""Draws the menu scenes' pictures (menus.sheet): the backdrop and its embers, the skin cards of the
character select, the wide panel of the statistics and credits, the buttons and the padlock.

Everything sits in the underworld's colours: violet stone lit from the top left, red lacquer,
gold trim and ember light, darker than the figures shown on it.

Run:  python3 scripts/art/menus.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

OL = "#0e0610"
STONE = ["#6a4680", "#4c3060", "#342044", "#22142e"]
DEEP = ["#2a1634", "#221029", "#1a0c20"]
LACQUER = ["#e85a40", "#b82e2a", "#82182a", "#520e1a"]
GOLD = ["#ffe48c", "#eaa83c", "#a8641e", "#5e3410"]
EMBER = ["#fff2a8", "#ffb444", "#ff6a24", "#c0341a"]
IRON = ["#c4bcd4", "#8c84a4", "#5e5678", "#3c3452"]
GLOW = ["#7a2430", "#5e1a2a", "#461426", "#321022"]
ASH = ["#c8b4d0", "#7e6a8a"]


def grid(w, h, fill=None):
    return [[fill] * w for _ in range(h)]


def hashf(x, y, seed=0):
    """Deterministic per-pixel noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def bevel_box(g, x0, y0, x1, y1, pal, border=3, fill=None):
    """A raised frame: light on the top and left edges, shadow on the bottom and right, an outline
    round it. Rows run top to bottom. `fill` (a colour or a function of x, y) paints the inside."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                g[y][x] = OL
                continue
            sides = {"top": y - y0, "left": x - x0, "bottom": y1 - y, "right": x1 - x}
            d = min(sides.values())
            if d <= border:
                lit = sides["top"] == d or sides["left"] == d
                if sides["top"] == d and sides["right"] == d:
                    lit = False
                if sides["left"] == d and sides["bottom"] == d:
                    lit = False
                ring = 0 if d == 1 else 1
                g[y][x] = pal[ring] if lit else pal[2 + ring]
            elif fill is not None:
                g[y][x] = fill(x, y) if callable(fill) else fill


def cut_corners(g, x0, y0, x1, y1):
    """Rounds a frame's four corners by one pixel, keeping the outline closed."""
    for (cx, cy, dx, dy) in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        g[cy][cx] = None
        g[cy][cx + dx] = OL
        g[cy + dy][cx] = OL


def trim(g, x0, y0, x1, y1, pal):
    """A one-pixel gold line inside a frame, lit on its top and left."""
    for x in range(x0, x1 + 1):
        g[y0][x] = pal[1]
        g[y1][x] = pal[2]
    for y in range(y0, y1 + 1):
        g[y][x0] = pal[1]
        g[y][x1] = pal[2]
    g[y0][x0] = pal[0]


def stone_fill(seed, base=DEEP):
    def f(x, y):
        n = hashf(x // 2, y // 2, seed)
        return base[0] if n < 0.12 else (base[2] if n > 0.85 else base[1])
    return f


# ---------------------------------------------------------------------------------------------
# Backdrop


def sky():
    """A vertical gradient, violet above, ember red near the floor, banded like the run's sky."""
    top, bottom = (0x1c, 0x0a, 0x28), (0x52, 0x10, 0x1a)
    n = 24
    rows = []
    for y in range(n):
        t = (y / (n - 1)) ** 1.4
        c = tuple(int(round(top[k] + (bottom[k] - top[k]) * t)) for k in range(3))
        rows.append(["#%02x%02x%02x" % c])
    # eight bands, so it reads as pixel art once stretched
    return [rows[min(n - 1, (y // 3) * 3 + 1)] for y in range(n)]


def embers():
    """A 64 x 64 tile of sparse embers and ash flecks on clear; tiles without a seam."""
    w = h = 64
    g = grid(w, h)
    spots = [(5, 9, 2), (22, 3, 1), (40, 14, 2), (57, 6, 1), (13, 30, 1), (33, 27, 3), (50, 38, 1),
             (8, 49, 2), (27, 55, 1), (45, 60, 2), (61, 44, 1), (19, 42, 1)]
    for (x, y, size) in spots:
        if size == 3:
            g[y][x] = EMBER[0]
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                g[(y + dy) % h][(x + dx) % w] = EMBER[2]
        elif size == 2:
            g[y][x] = EMBER[1]
            g[(y + 1) % h][x] = EMBER[3]
        else:
            g[y][x] = EMBER[2]
    for (x, y) in [(3, 20), (29, 11), (48, 25), (15, 61), (37, 45), (58, 53), (24, 36)]:
        g[y][x] = ASH[1]
    return g


# ---------------------------------------------------------------------------------------------
# Panels


def card():
    """A skin card of the character select: 112 x 176, a stone frame with gold trim, a lit niche
    at the top for the figure (its feet on row 60, on a ledge), and a plate below for the name."""
    w, h = 112, 176
    g = grid(w, h)
    bevel_box(g, 0, 0, w - 1, h - 1, STONE, border=4, fill=stone_fill(11))
    cut_corners(g, 0, 0, w - 1, h - 1)
    trim(g, 6, 6, w - 7, h - 7, GOLD)
    # The niche: an arch whose floor is the figure's feet line.
    floor = 60
    nx0, nx1, top = 30, w - 31, 12
    cx = (nx0 + nx1) / 2.0
    rad = (nx1 - nx0) / 2.0
    for y in range(top, floor + 1):
        for x in range(nx0, nx1 + 1):
            ay = top + rad
            if y < ay and (x - cx) ** 2 + (y - ay) ** 2 > rad * rad:
                continue
            # warm light from below the figure, darker up into the arch
            d = math.hypot((x - cx) / rad, (floor - y) / (floor - top))
            k = 0 if d < 0.45 else 1 if d < 0.7 else 2 if d < 0.9 else 3
            g[y][x] = GLOW[k]
    # the arch's edge: outline, lit on its right inside (light from the top left falls there)
    edge = {}
    for y in range(top - 1, floor + 2):
        for x in range(nx0 - 1, nx1 + 2):
            if g[y][x] in GLOW:
                continue
            if any(0 <= y + dy < h and 0 <= x + dx < w and g[y + dy][x + dx] in GLOW
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                edge[(x, y)] = OL
    for (x, y), c in edge.items():
        g[y][x] = c
    for y in range(top, floor + 1):
        for x in range(nx0, nx1 + 1):
            if g[y][x] in GLOW and g[y][x - 1] == OL and x < cx:
                g[y][x] = GLOW[3]
    # the ledge the figure stands on
    for x in range(nx0 - 2, nx1 + 3):
        g[floor + 1][x] = OL
        g[floor + 2][x] = STONE[0] if x < cx else STONE[1]
        g[floor + 3][x] = STONE[2]
        g[floor + 4][x] = OL
    # the name plate: a darker inset strip
    for y in range(70, 88):
        for x in range(12, w - 12):
            if y in (70, 87) or x in (12, w - 13):
                g[y][x] = OL
            else:
                g[y][x] = DEEP[2] if y > 71 else STONE[3]
    # small gold studs at the frame's corners
    for (x, y) in ((10, 10), (w - 11, 10), (10, h - 11), (w - 11, h - 11)):
        g[y][x] = GOLD[0]
        g[y + 1][x] = GOLD[2]
    return g


def wide_panel():
    """The statistics and credits panel, 448 x 224."""
    w, h = 448, 224
    g = grid(w, h)
    bevel_box(g, 0, 0, w - 1, h - 1, STONE, border=5, fill=stone_fill(23))
    cut_corners(g, 0, 0, w - 1, h - 1)
    trim(g, 8, 8, w - 9, h - 9, GOLD)
    for (x, y) in ((12, 12), (w - 13, 12), (12, h - 13), (w - 13, h - 13)):
        g[y][x] = GOLD[0]
        g[y + 1][x] = GOLD[2]
    # a faint ember glow rising from the bottom edge
    for y in range(h - 40, h - 9):
        for x in range(9, w - 9):
            if g[y][x] in DEEP and hashf(x, y, 5) < (y - (h - 40)) / 60.0:
                g[y][x] = GLOW[3]
    return g


def button(pal, w=80, h=24, arrow=False):
    """A lacquered plate with a gold rim; the label is a text drawn over it."""
    g = grid(w, h)
    bevel_box(g, 0, 0, w - 1, h - 1, GOLD, border=1, fill=None)
    cut_corners(g, 0, 0, w - 1, h - 1)
    for y in range(3, h - 3):
        for x in range(3, w - 3):
            t = (y - 3) / (h - 7)
            k = 0 if t < 0.18 else 1 if t < 0.6 else 2
            g[y][x] = pal[k]
    # the shine: a short highlight near the top-left corner
    for x in range(5, 5 + w // 4):
        g[4][x] = "#ffffff" if x < 8 else pal[0]
    for y in range(3, h - 3):
        g[y][3] = pal[0] if y < h // 2 else pal[1]
        g[y][w - 4] = pal[3]
    for x in range(3, w - 3):
        g[h - 4][x] = pal[3]
    if arrow:
        # a left arrow in gold at the plate's left end
        big_arrow(g, 8, h // 2)
    return g


def big_arrow(g, x0, cy):
    """A left arrow 14 pixels long and 13 high, gold lit from above, outlined."""
    shape = set()
    for i in range(7):  # the head
        for y in range(cy - i, cy + i + 1):
            shape.add((x0 + i, y))
    for y in range(cy - 2, cy + 3):  # the shaft
        for x in range(x0 + 7, x0 + 14):
            shape.add((x, y))
    for (x, y) in shape:
        g[y][x] = GOLD[0] if y < cy else GOLD[1] if y < cy + 3 else GOLD[2]
    for (x, y) in shape:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in shape:
                g[y + dy][x + dx] = OL


def padlock():
    """A heavy iron padlock with a gold shackle and a keyhole: 24 x 28."""
    w, h = 24, 28
    g = grid(w, h)
    # shackle: an arch of gold, 2 pixels thick
    cx, cy, r_out, r_in = 11.5, 11.0, 7.5, 4.6
    for y in range(1, 14):
        for x in range(w):
            d = math.hypot(x - cx, (y - cy) * 1.0 if y < cy else 0)
            if y >= cy:
                d = abs(x - cx)
            if r_in <= d <= r_out:
                g[y][x] = GOLD[0] if x < cx and y < 8 else GOLD[1] if x < cx else GOLD[2]
    # body: a rounded iron block
    bx0, by0, bx1, by1 = 2, 12, 21, 26
    for y in range(by0, by1 + 1):
        for x in range(bx0, bx1 + 1):
            corner = (x in (bx0, bx1)) and (y in (by0, by1))
            if corner:
                continue
            t = (x - bx0) / (bx1 - bx0) + (y - by0) / (by1 - by0)
            k = 0 if t < 0.45 else 1 if t < 1.05 else 2 if t < 1.6 else 3
            g[y][x] = IRON[k]
    for x in range(bx0 + 1, bx1):
        g[by0][x] = IRON[0]
        g[by0 + 1][x] = IRON[0] if x < 12 else IRON[1]
    # rivets
    for (x, y) in ((4, 14), (19, 14), (4, 24), (19, 24)):
        g[y][x] = IRON[3]
        g[y - 1][x - 1] = IRON[0]
    # keyhole
    for (x, y) in ((11, 17), (12, 17), (11, 18), (12, 18), (11, 19), (12, 19), (11, 20), (12, 20),
                   (10, 18), (13, 18), (11, 21), (12, 21), (11, 22), (12, 22)):
        g[y][x] = OL
    g[17][13] = IRON[3]
    # outline all round
    out = [row[:] for row in g]
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] is not None
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = OL
    return out


def selected_frame():
    """A gold frame that fits round a skin card (112 x 176) with two pixels to spare: 120 x 184,
    clear inside, with a little crown of embers at the top middle."""
    w, h = 120, 184
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            d = min(x, y, w - 1 - x, h - 1 - y)
            if d == 0 or d == 3:
                g[y][x] = OL
            elif d in (1, 2):
                lit = (x <= y and x < w - 1 - y) or (y < x and y < h - 1 - x and y <= w - 1 - x)
                lit = y < h // 2 if d == 1 else lit
                g[y][x] = GOLD[0] if (d == 1 and (x < 3 or y < 3)) else GOLD[1] if lit else GOLD[2]
    cut_corners(g, 0, 0, w - 1, h - 1)
    # the crown: three ember points over the top edge
    for i, (cx, hgt) in enumerate(((w // 2 - 6, 3), (w // 2, 5), (w // 2 + 6, 3))):
        for k in range(hgt):
            g[k][cx] = EMBER[0] if k < 2 else EMBER[1]
            g[k][cx - 1] = OL
            g[k][cx + 1] = OL
    return g


def white():
    return [["#ffffff"] * 2 for _ in range(2)]


def main():
    sw = SheetWriter("Menus: backdrop, embers, skin cards, the wide panel, buttons and the padlock.\n"
                     "Drawn by scripts/art/menus.py; 16 pixels a unit like everything else.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    sw.frame("menuSky", sky(), "1 x 24, stretched over the whole view like the run's sky")
    sw.frame("menuCard", card(), "112 x 176, a skin's card; the figure stands on the niche's ledge")
    sw.frame("menuPanel", wide_panel(), "448 x 224, the statistics and credits panel")
    # 32 pixels high: a label's accents and descenders stay inside the rim.
    sw.frame("menuButton", button(LACQUER, h=32), "80 x 32, a control; its label is a text over it")
    sw.frame("backButton", button(LACQUER, w=96, h=48, arrow=True),
             "96 x 48, every screen's way back, in one place: a thumb's size on a phone")
    sw.frame("menuButtonDanger", button(STONE, w=192, h=32), "192 x 32, the reset control, quieter than the rest")
    sw.frame("menuButtonConfirm", button(EMBER, w=416, h=32), "416 x 32, the reset's confirmation, loud")
    sw.frame("padlock", padlock(), "24 x 28, over a skin that is still locked")
    sw.frame("menuSelected", selected_frame(), "120 x 184, round the card of the skin worn")
    sw.frame("menuWhite", white(), "a plain square, tinted for veils")
    sw.directive("repeat on\n")
    sw.frame("menuEmbers", embers(), "64 x 64, tiled over the backdrop")
    with open(os.path.join(ROOT, "assets", "sprites", "menus.sheet"), "w") as f:
        f.write(sw.text())
    idle_portraits()


def idle_portraits():
    """The character select's figures breathe with the runner's own idle states, copied from the
    runner's set (its other states call the run's behaviours, which a menu figure has not)."""
    with open(os.path.join(ROOT, "assets", "anims", "varkun.json")) as f:
        runner = json.load(f)["states"]
    states = {k: runner[k] for k in IDLE_STATES}
    with open(os.path.join(ROOT, "assets", "anims", "menus.json"), "w") as f:
        json.dump({"states": states}, f, indent=1)
        f.write("\n")


IDLE_STATES = ["VarkunIdle1", "OzzrekIdle", "TulvaneIdle", "BriselIdle"]


if __name__ == "__main__":
    main()
