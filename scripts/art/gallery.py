#!/usr/bin/env python3
"""Draws the gallery: thirteen tombs of the underworld's fallen, the broken screen hiding behind
them, the crypt around them and the shop's controls (gallery.sheet, anims/gallery.json).

Run:  python3 scripts/art/gallery.py            (writes the sheet and the anim set)
      python3 scripts/art/gallery.py --preview OUT.png [--black]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import CHARS, write_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

OL = "#140a12"  # the outline every figure shares with the runner's sheets
TW, TH = 112, 144  # a tomb's picture: 7 x 9 units
GROUND = 132  # the row the tombs stand on


def hashf(x, y, seed=0):
    """Deterministic per-pixel noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


# ---------------------------------------------------------------------------------------------
# Masks: sets of (x, y) pixels, y down.


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(int(x0), int(x1) + 1) for y in range(int(y0), int(y1) + 1)}


def ellipse(cx, cy, rx, ry):
    out = set()
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                out.add((x, y))
    return out


def ring(cx, cy, r0, r1):
    return ellipse(cx, cy, r1, r1) - ellipse(cx, cy, r0, r0)


def poly(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    out = set()
    n = len(pts)
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
            px, py = x + 0.5, y + 0.5
            inside = False
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 > py) != (y1 > py):
                    if px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                        inside = not inside
            if inside:
                out.add((x, y))
    return out


def thick_line(x0, y0, x1, y1, r):
    out = set()
    n = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
    for i in range(n + 1):
        t = i / n
        out |= ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r)
    return out


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for x, y in mask}


def mirror(mask, axis2):
    """Mirrors about the vertical line x = axis2 / 2 (axis2 = twice the axis, so pixels stay whole)."""
    return {(axis2 - 1 - x, y) for x, y in mask}


def glyphs(text, x0, y0, scale=1):
    """Carved capitals, 3 x 5, for short epitaphs."""
    font = {
        "R": ["##.", "#.#", "##.", "#.#", "#.#"], "I": ["###", ".#.", ".#.", ".#.", "###"],
        "P": ["##.", "#.#", "##.", "#..", "#.."], ".": ["...", "...", "...", "...", ".#."],
        "V": ["#.#", "#.#", "#.#", "#.#", ".#."], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
        "L": ["#..", "#..", "#..", "#..", "###"], "A": [".#.", "#.#", "###", "#.#", "#.#"],
        "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
        "N": ["#.#", "###", "###", "###", "#.#"], "O": ["###", "#.#", "#.#", "#.#", "###"],
        "M": ["#.#", "###", "###", "#.#", "#.#"], "E": ["###", "#..", "##.", "#..", "###"],
        "T": ["###", ".#.", ".#.", ".#.", ".#."], "S": ["###", "#..", "###", "..#", "###"],
        "Z": ["###", "..#", ".#.", "#..", "###"], "C": ["###", "#..", "#..", "#..", "###"],
        " ": ["...", "...", "...", "...", "..."], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    }
    out = set()
    x = x0
    for ch in text:
        for r, row in enumerate(font[ch]):
            for c, bit in enumerate(row):
                if bit == "#":
                    out |= rect(x + c * scale, y0 + r * scale, x + c * scale + scale - 1, y0 + r * scale + scale - 1)
        x += 4 * scale
    return out


def text_width(text, scale=1):
    return len(text) * 4 * scale - scale


# ---------------------------------------------------------------------------------------------
# Pictures: dicts (x, y) -> "#rrggbb".


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = {}

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def put(self, x, y, col):
        if self.inside(x, y):
            self.px[(x, y)] = col

    def rows(self):
        return [[self.px.get((x, y)) for x in range(self.w)] for y in range(self.h)]

    def outline(self, col=OL, only=None):
        """A dark line round everything drawn (or round `only`), four-connected."""
        src = only if only is not None else set(self.px)
        add = []
        for (x, y) in src:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (x + dx, y + dy)
                if q not in self.px and q not in src and self.inside(*q):
                    add.append(q)
        for q in add:
            self.px[q] = col


def bevel_shade(mask, x, y, width=2):
    """0 lit (upper-left rim), 1 face, 2 shade (lower-right rim), 3 the outermost shaded rim."""
    for d in range(1, width + 1):
        if (x + d, y) not in mask or (x, y + d) not in mask:
            return 3 if d == 1 else 2
    for d in range(1, width + 1):
        if (x - d, y) not in mask or (x, y - d) not in mask:
            return 0
    return 1


def stone(pic, mask, pal, seed=0, speckle=0.08, width=2, grain=True):
    """A body of stone: lit rim up-left, shaded rim down-right, speckled face."""
    for (x, y) in mask:
        s = bevel_shade(mask, x, y, width)
        if grain and s == 1:
            n = hashf(x, y, seed)
            if n < speckle:
                s = 2
            elif n > 1 - speckle * 0.6:
                s = 0
        pic.put(x, y, pal[min(s, len(pal) - 1)])


def shaded_round(pic, mask, pal, cx, cy, r):
    """A rounded body lit from the top left: shade bands by the light's direction."""
    for (x, y) in mask:
        nx, ny = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
        d = -0.7071 * nx - 0.7071 * ny  # light from the top left, y down
        s = 0 if d > 0.45 else (1 if d > -0.1 else (2 if d > -0.55 else 3))
        pic.put(x, y, pal[min(s, len(pal) - 1)])


def carve(pic, mask, pal):
    """Cuts a motif into the face: deep inside, its upper-left wall in shadow, the lower-right lit."""
    for (x, y) in mask:
        if (x - 1, y) not in mask or (x, y - 1) not in mask:
            col = pal[3]
        else:
            col = pal[2]
        pic.put(x, y, col)
    for (x, y) in mask:
        for q in ((x + 1, y), (x, y + 1)):
            if q not in mask and q in pic.px and pic.px[q] != OL:
                pic.put(q[0], q[1], pal[0])


def inlay(pic, mask, pal, width=1):
    """A raised inlay of coloured material (gold leaf, gems, glowing glass)."""
    stone(pic, mask, pal, grain=False, width=width)


def cracks(pic, start, steps, pal, seed, body):
    """A thin crack wandering down from `start`, kept on the body."""
    x, y = start
    for i in range(steps):
        if (x, y) in body:
            pic.put(x, y, pal[3])
            if (x + 1, y) in body:
                pic.put(x + 1, y, pal[0])
        r = hashf(i, seed, 11)
        x += -1 if r < 0.33 else (1 if r > 0.66 else 0)
        y += 1


def mound(pic, seed, pal=None, cx=TW / 2, half=46):
    """The heap of ash-grey underworld soil each tomb stands in."""
    pal = pal or ["#6e6070", "#4e4254", "#382e3e", "#241c2a"]
    m = set()
    for x in range(int(cx - half), int(cx + half) + 1):
        t = (x - cx) / half
        top = GROUND - 2 + int(5 * t * t) + int(hashf(x // 3, 0, seed) * 2)
        for y in range(top, TH - 1):
            m.add((x, y))
    stone(pic, m, pal, seed, speckle=0.14)
    # a few pebbles and a bone
    for i in range(6):
        px = int(cx - half + 8 + hashf(i, 1, seed) * (2 * half - 16))
        py = GROUND + 3 + int(hashf(i, 2, seed) * 6)
        pic.put(px, py, pal[0])
        pic.put(px + 1, py, pal[1])
        pic.put(px, py + 1, pal[2])
    return m


def embers(pic, body, seed, pal, n=5):
    """Glints of fire caught on the surface."""
    pts = sorted(body)
    for i in range(n):
        p = pts[int(hashf(i, 3, seed) * len(pts))]
        pic.put(p[0], p[1], pal[0])


def pal4(a, b, c, d):
    return [a, b, c, d]


STONES = {
    "granite": pal4("#b4aabc", "#8a7f96", "#625872", "#40384e"),
    "sandstone": pal4("#d8b07a", "#aa8052", "#7a5636", "#4e3422"),
    "moss": pal4("#a6b49a", "#7a8a70", "#55634f", "#363f34"),
    "basalt": pal4("#7e86a4", "#585e7c", "#3c405a", "#262a3e"),
    "wood": pal4("#a8704a", "#7c4c30", "#56321e", "#361e12"),
    "marble": pal4("#f0ece6", "#cac4c4", "#9c94a2", "#6c6478"),
    "rose": pal4("#d89a9a", "#aa6e74", "#7c4c56", "#4e2e3a"),
    "grey": pal4("#b0acb0", "#86808a", "#5e5866", "#3e3846"),
    "cairn": pal4("#b09a86", "#86705e", "#5e4c40", "#3c3028"),
    "terracotta": pal4("#e08a5a", "#b0603c", "#7e3e28", "#4e2418"),
    "slate": pal4("#6e7e9a", "#4c5a76", "#333e56", "#20283a"),
    "earth": pal4("#8a6a58", "#664c40", "#48342e", "#2e201e"),
    "onyx": pal4("#5a4e6a", "#3e344c", "#2a2236", "#1a1424"),
}

ACCENTS = {
    "ember": ["#ffe680", "#ff8a30", "#d8401e", "#8c2010"],
    "gold": ["#fff2a0", "#ffc83a", "#d08a1e", "#8a5210"],
    "jade": ["#b4ffb0", "#4ee07a", "#22a256", "#126234"],
    "violet": ["#f2c0ff", "#c070ff", "#8a3ae0", "#521e96"],
    "cyan": ["#d0ffff", "#5ae8f0", "#1eaac0", "#0e6678"],
    "halo": ["#ffffff", "#dff4ff", "#a8d8f4", "#6aa4d0"],
    "magenta": ["#ffc4ec", "#ff5ec4", "#d0248e", "#801256"],
    "orange": ["#fff0a0", "#ffb040", "#f06a1a", "#a03a0e"],
    "lime": ["#e8ff9a", "#a8e040", "#6aa628", "#3e6a18"],
    "sun": ["#ffffc0", "#ffe040", "#f0a020", "#a86010"],
    "ice": ["#e8f8ff", "#90d0ff", "#4a8ef0", "#2454a8"],
    "steel": ["#ffffff", "#c8d4e4", "#8a98b0", "#56607a"],
    "blood": ["#ff9a8a", "#e83040", "#a8142a", "#600a1a"],
    "emerald": ["#c0ffd8", "#40e890", "#149a5a", "#0a5a34"],
    "sapphire": ["#c8e0ff", "#5090ff", "#2450d0", "#142c7a"],
}


def new_tomb(seed, soil=None):
    pic = Pic(TW, TH)
    soil_mask = mound(pic, seed, soil)
    return pic, soil_mask


def finish(pic):
    pic.outline()
    return pic


# ---------------------------------------------------------------------------------------------
# The thirteen tombs. Each has its own outline, motif and accent so that even the black
# silhouette of an unbought one tells it from its neighbours.


def tomb_headstone():
    """The first and cheapest: a plain round-topped stone, a cross with an ember heart."""
    pic, _ = new_tomb(1)
    st, ac = STONES["granite"], ACCENTS["ember"]
    body = rect(30, 56, 81, GROUND + 2) | ellipse(56, 58, 26, 26)
    plinth = rect(24, GROUND - 6, 87, GROUND + 3)
    stone(pic, body, st, 1)
    stone(pic, plinth, st, 2)
    cross = rect(52, 44, 59, 92) | rect(41, 56, 70, 63)
    carve(pic, cross, st)
    inlay(pic, ellipse(56, 60, 4.5, 4.5), ac)
    carve(pic, glyphs("RIP", 45, 102, 2), st)
    cracks(pic, (72, 40), 22, st, 1, body)
    return finish(pic)


def tomb_obelisk():
    """A tall needle of sandstone with a golden eye, on two steps."""
    pic, _ = new_tomb(2, STONES["earth"])
    st, ac = STONES["sandstone"], ACCENTS["gold"]
    shaft = poly([(43, 124), (69, 124), (64, 26), (48, 26)])
    tip = poly([(47, 27), (65, 27), (56, 6)])
    step1 = rect(30, 116, 82, 124)
    step2 = rect(24, 124, 88, GROUND + 3)
    stone(pic, step2, st, 3)
    stone(pic, step1, st, 4)
    stone(pic, shaft, st, 5)
    inlay(pic, tip, ac)
    eye = ellipse(56, 58, 7, 3.5)
    carve(pic, eye, st)
    inlay(pic, ellipse(56, 58, 2.6, 2.6), ac)
    for k in range(4):  # the rays of the eye
        carve(pic, rect(49 + k * 4, 49 - (k % 2), 50 + k * 4, 52 - (k % 2)), st)
    for y in (78, 90, 102):  # bands of glyphs down the shaft
        carve(pic, rect(52, y, 60, y + 1), st)
        carve(pic, rect(55, y + 4, 57, y + 7), st)
    return finish(pic)


def tomb_celtic():
    """A ringed cross of mossy stone with a jade knot at its heart."""
    pic, _ = new_tomb(3)
    st, ac = STONES["moss"], ACCENTS["jade"]
    shaft = rect(48, 30, 63, GROUND - 4)
    arms = rect(22, 40, 89, 55)
    top = rect(48, 10, 63, 40)
    ringm = ring(56, 48, 16, 24) - rect(48, 10, 63, 120) - rect(22, 40, 89, 55)
    base = poly([(34, GROUND - 10), (78, GROUND - 10), (84, GROUND + 3), (28, GROUND + 3)])
    stone(pic, base, st, 6)
    stone(pic, ringm, st, 7)
    stone(pic, shaft | arms | top, st, 8)
    inlay(pic, ellipse(56, 48, 6, 6), ac)
    carve(pic, ring(56, 48, 6, 8), st)
    # knotwork down the shaft
    for y in range(64, GROUND - 12, 8):
        carve(pic, thick_line(51, y, 60, y + 5, 0.8) | thick_line(60, y, 51, y + 5, 0.8), st)
    # moss hanging off the arms
    for x in range(24, 88, 3):
        if hashf(x, 9, 3) < 0.5 and (x, 55) in arms:
            for d in range(1 + int(hashf(x, 10, 3) * 3)):
                pic.put(x, 56 + d, ac[3])
    return finish(pic)


def tomb_gothic():
    """A pointed arch of basalt with finials; a skull whose eyes burn violet."""
    pic, _ = new_tomb(4)
    st, ac = STONES["basalt"], ACCENTS["violet"]
    arch = set()
    for (x, y) in rect(28, 8, 84, GROUND + 2):
        if y >= 66:
            arch.add((x, y))
        else:
            # a lancet: two arcs centred beyond the far sides meet in a sharp point
            l = (x + 0.5 - 92) ** 2 + (y + 0.5 - 66) ** 2 <= 64 ** 2
            r = (x + 0.5 - 20) ** 2 + (y + 0.5 - 66) ** 2 <= 64 ** 2
            if l and r:
                arch.add((x, y))
    finial_l = rect(21, 46, 29, GROUND + 2) | poly([(20, 47), (30, 47), (25, 26)])
    finial_r = mirror(finial_l, 112)
    stone(pic, arch, st, 9)
    stone(pic, finial_l, st, 10)
    stone(pic, finial_r, st, 11)
    inner = set()
    for (x, y) in arch:
        if all((x + dx, y + dy) in arch for dx in range(-6, 7, 3) for dy in range(-6, 7, 3)):
            inner.add((x, y))
    border = {p for p in inner if any((p[0] + dx, p[1] + dy) not in inner for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    carve(pic, border, st)
    skull = ellipse(56, 66, 13, 12) | rect(48, 72, 64, 84)
    stone(pic, skull, STONES["marble"], 12, speckle=0.03)
    for ex in (50, 62):
        inlay(pic, ellipse(ex, 68, 3.5, 3.5), ac)
        pic.put(ex - 1, 67, ac[0])
    carve(pic, rect(55, 74, 57, 77), STONES["marble"])
    for tx in range(50, 63, 3):
        carve(pic, rect(tx, 82, tx, 84), STONES["marble"])
    carve(pic, glyphs("VII", 50, 98, 2), st)
    return finish(pic)


def tomb_coffin():
    """An upright coffin of dark wood, bronze-cornered, with crossed bones and cyan ghost-fire."""
    pic, _ = new_tomb(5)
    st, ac = STONES["wood"], ACCENTS["cyan"]
    lid = poly([(44, 10), (68, 10), (84, 40), (74, GROUND + 2), (38, GROUND + 2), (28, 40)])
    stone(pic, lid, st, 13, speckle=0.02, width=3)
    # wood grain along the boards
    for (x, y) in lid:
        if bevel_shade(lid, x, y, 3) == 1 and (x * 3 + int(y * 0.15)) % 11 == 0:
            pic.put(x, y, st[2])
    inner = poly([(47, 18), (65, 18), (77, 41), (69, GROUND - 6), (43, GROUND - 6), (35, 41)])
    edge = {p for p in inner if any((p[0] + dx, p[1] + dy) not in inner for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    carve(pic, edge, st)
    gold = ACCENTS["gold"]
    for c in [(44, 10), (68, 10), (28, 40), (84, 40), (38, GROUND + 2), (74, GROUND + 2)]:
        inlay(pic, ellipse(c[0] + (3 if c[0] < 56 else -3), c[1] + (3 if c[1] < 60 else -3), 3, 3) & lid, gold)
    bones = thick_line(44, 56, 68, 84, 2) | thick_line(68, 56, 44, 84, 2)
    for (bx, by) in [(44, 56), (68, 84), (68, 56), (44, 84)]:
        bones |= ellipse(bx - 2, by, 3, 3) | ellipse(bx + 2, by, 3, 3)
    # ghost-fire rising behind the bones
    fire = set()
    for (x, y) in ellipse(56, 66, 12, 18):
        wob = math.sin(y * 0.5) * 2
        if abs(x - 56 - wob) < (y - 46) * 0.5:
            fire.add((x, y))
    inlay(pic, fire & lid, ac)
    stone(pic, bones, STONES["marble"], 14, speckle=0.0, width=1)
    pic.outline(OL, only=bones)
    return finish(pic)


def tomb_winged():
    """A small marble stone with two great wings and a halo floating above."""
    pic, _ = new_tomb(6)
    st, ac = STONES["marble"], ACCENTS["halo"]
    body = rect(40, 60, 71, GROUND + 2) | ellipse(56, 62, 16, 14)
    wing_l = set()
    for i in range(6):  # feathers fanning out and down
        a = math.radians(200 + i * 14)
        x1, y1 = 44 + math.cos(a) * (36 - i * 2), 64 + math.sin(a) * (30 - i * 3) * -1
        wing_l |= thick_line(44, 66 + i * 3, x1, y1, 4.2 - i * 0.3)
    wing_l -= rect(56, 0, 111, TH)
    wing_r = mirror(wing_l, 112)
    stone(pic, wing_l, st, 15, width=1)
    stone(pic, wing_r, st, 16, width=1)
    # feather lines
    for i in range(6):
        a = math.radians(200 + i * 14)
        x1, y1 = 44 + math.cos(a) * (30 - i * 2), 64 + math.sin(a) * (24 - i * 3) * -1
        line = thick_line(46, 66 + i * 3, x1, y1, 0.5) & wing_l
        for (x, y) in line:
            pic.put(x, y, st[2])
            pic.put(111 - x, y, st[2])
    stone(pic, body, st, 17)
    pic.outline(OL, only=body)
    halo = ellipse(56, 24, 14, 5) - ellipse(56, 24, 9.5, 2.2)
    inlay(pic, halo, ac)
    tear = ellipse(56, 92, 5, 6) | poly([(51.5, 90), (60.5, 90), (56, 78)])
    carve(pic, tear, st)
    inlay(pic, ellipse(56, 93, 3, 3.5), ac)
    return finish(pic)


def tomb_broken():
    """A slab snapped across its top, the broken piece fallen beside it; a magenta fan inlaid."""
    pic, _ = new_tomb(7)
    st, ac = STONES["rose"], ACCENTS["magenta"]
    slab = poly([(34, GROUND + 2), (34, 40), (52, 30), (60, 44), (70, 34), (78, 46), (78, GROUND + 2)])
    piece = poly([(78, GROUND - 1), (84, 104), (104, 110), (98, GROUND + 2)])
    stone(pic, piece, st, 18)
    stone(pic, slab, st, 19)
    # a fan opened like Dravia's
    fan = set()
    for (x, y) in ellipse(56, 92, 17, 17):
        ang = math.degrees(math.atan2(92 - (y + 0.5), (x + 0.5) - 56))
        if 20 <= ang <= 160 and (x + 0.5 - 56) ** 2 + (y + 0.5 - 92) ** 2 > 16:
            fan.add((x, y))
    inlay(pic, fan, ac)
    for k in range(6):  # the ribs
        a = math.radians(20 + k * 28)
        carve(pic, thick_line(56, 92, 56 + math.cos(a) * 16, 92 - math.sin(a) * 16, 0.5) & fan, ac)
    carve(pic, rect(54, 90, 58, 95), st)
    cracks(pic, (52, 32), 40, st, 7, slab)
    cracks(pic, (70, 36), 30, st, 8, slab)
    carve(pic, glyphs("XIII", 41, 60, 2), st)
    return finish(pic)


def tomb_mausoleum():
    """A little mausoleum: pediment, two columns, a door left ajar with orange light inside."""
    pic, _ = new_tomb(8)
    st, ac = STONES["grey"], ACCENTS["orange"]
    steps = rect(20, GROUND - 6, 91, GROUND + 3) | rect(26, GROUND - 11, 85, GROUND - 6)
    pediment = poly([(18, 46), (94, 46), (56, 18)])
    beam = rect(20, 46, 91, 54)
    cols = rect(26, 54, 35, GROUND - 11) | rect(76, 54, 85, GROUND - 11)
    wall = rect(36, 56, 75, GROUND - 11)
    stone(pic, wall, st, 20, width=1)
    door = rect(44, 70, 67, GROUND - 11) | ellipse(56, 71, 12, 9)
    inlay(pic, door, ac, width=2)
    # the door leaf ajar, throwing a slice of light
    leaf = {p for p in door if p[0] <= 59}
    stone(pic, leaf, STONES["wood"], 21, width=1, speckle=0.02)
    for x in (48, 53):
        for y in range(66, GROUND - 12):
            if (x, y) in leaf:
                pic.put(x, y, STONES["wood"][2])
    inlay(pic, ring(56, 96, 1, 2.5), ACCENTS["gold"])
    stone(pic, cols, st, 22)
    for x in (28, 31, 78, 81):  # fluting
        for y in range(57, GROUND - 12):
            pic.put(x, y, st[2])
    stone(pic, beam, st, 23)
    stone(pic, pediment, st, 24)
    carve(pic, poly([(34, 43), (78, 43), (56, 27)]) - poly([(40, 41), (72, 41), (56, 31)]), st)
    inlay(pic, ellipse(56, 37, 2.5, 2.5), ac)
    stone(pic, steps, st, 25)
    return finish(pic)


def tomb_cairn():
    """A cairn of river stones with a mate on top: someone who left with the gourd still warm."""
    pic, _ = new_tomb(9)
    st = STONES["cairn"]
    stones_ = [(56, 118, 26, 12), (40, 104, 14, 9), (70, 103, 16, 10), (54, 90, 18, 8),
               (44, 78, 12, 7), (64, 77, 11, 7), (55, 66, 12, 6)]
    for i, (cx, cy, rx, ry) in enumerate(stones_):
        m = ellipse(cx, cy, rx, ry)
        shaded_round(pic, m, st, cx - rx * 0.1, cy, max(rx, ry))
        pic.outline(OL, only=m)
    # the mate: a gourd with its bombilla and green yerba
    gourd = ellipse(55, 48, 10, 10) | rect(49, 40, 61, 44)
    shaded_round(pic, gourd, ["#f6b876", "#c8803e", "#8e4e24", "#5c2e14"], 53, 46, 10)
    inlay(pic, ellipse(55, 39, 6, 2), ACCENTS["lime"])
    inlay(pic, thick_line(58, 40, 66, 20, 0.9), ACCENTS["steel"])
    pic.outline(OL, only=gourd)
    # steam
    for i, (sx, sy) in enumerate([(50, 32), (49, 27), (51, 22), (50, 17)]):
        pic.put(sx, sy, "#e8e0f0")
        pic.put(sx + 1, sy - 1, "#b8b0c8")
    return finish(pic)


def tomb_ziggurat():
    """Four stepped tiers of terracotta crowned by a sun."""
    pic, _ = new_tomb(10)
    st, ac = STONES["terracotta"], ACCENTS["sun"]
    tiers = [(18, 94, GROUND + 2), (28, 84, 108), (38, 74, 86), (46, 66, 66)]
    for i, (x0, x1, y1) in enumerate(tiers):
        y0 = tiers[i + 1][2] if i + 1 < len(tiers) else 48
        m = rect(x0, y0, x1, y1)
        stone(pic, m, st, 26 + i)
        for bx in range(x0 + 4, x1 - 2, 8):  # brick joints
            for y in range(y0 + 3, y1 - 1, 6):
                pic.put(bx + (4 if (y // 6) % 2 else 0), y, st[2])
    # stairs up the middle
    for k in range(12):
        y = GROUND - 2 - k * 6
        carve(pic, rect(52, y - 1, 60, y), st)
    sun = ellipse(56, 32, 10, 10)
    for k in range(8):
        a = math.radians(k * 45)
        sun |= thick_line(56, 32, 56 + math.cos(a) * 16, 32 + math.sin(a) * 16, 1.4)
    inlay(pic, sun, ac)
    carve(pic, ellipse(52, 30, 1.5, 1.5) | ellipse(60, 30, 1.5, 1.5) | rect(53, 36, 59, 37), ac)
    return finish(pic)


def tomb_crescent():
    """A slate stone under a crescent moon, stars of ice set in it."""
    pic, _ = new_tomb(11)
    st, ac = STONES["slate"], ACCENTS["ice"]
    body = poly([(34, GROUND + 2), (36, 60), (76, 60), (78, GROUND + 2)])
    moon = ellipse(56, 40, 24, 24) - ellipse(66, 32, 20, 20)
    stone(pic, body, st, 30)
    inlay(pic, moon, ac, width=2)
    for (sx, sy, r) in [(48, 80, 3), (64, 88, 2), (54, 100, 2), (66, 72, 2), (44, 106, 1)]:
        star = rect(sx - r, sy, sx + r, sy) | rect(sx, sy - r, sx, sy + r)
        carve(pic, star | ellipse(sx, sy, r * 0.7 + 0.4, r * 0.7 + 0.4), st)
        inlay(pic, {(sx, sy)} | ({(sx - 1, sy), (sx + 1, sy), (sx, sy - 1), (sx, sy + 1)} if r > 1 else set()), ac)
    carve(pic, rect(40, 66, 72, 67), st)
    return finish(pic)


def tomb_katana():
    """A ninja's grave: a katana driven into a heap of stones, a red band tied to its hilt."""
    pic, soil = new_tomb(12, STONES["earth"])
    st = STONES["grey"]
    heap = ellipse(56, GROUND, 30, 12) - rect(0, GROUND + 6, 111, TH)
    shaded_round(pic, heap, STONES["earth"], 50, GROUND - 6, 30)
    pic.outline(OL, only=heap)
    steel, blood = ACCENTS["steel"], ACCENTS["blood"]
    blade = poly([(53, GROUND - 8), (60, GROUND - 8), (60, 50), (53, 50)])
    stone(pic, blade, steel, 31, grain=False, width=1)
    for y in range(52, GROUND - 8):  # the edge's temper line
        pic.put(54, y, steel[0])
    guard = rect(45, 44, 68, 49)
    inlay(pic, guard, ACCENTS["gold"])
    hilt = rect(53, 14, 60, 43)
    stone(pic, hilt, STONES["onyx"], 32, grain=False, width=1)
    for y in range(16, 43, 4):  # the wrapping diamonds
        carve(pic, thick_line(54, y, 59, y + 2, 0.5), ACCENTS["blood"])
    inlay(pic, rect(52, 10, 61, 13), ACCENTS["gold"])
    # the band, knotted under the guard and streaming to the right
    band = rect(52, 37, 61, 42) | ellipse(63, 40, 2.5, 2.5)
    for k, (lift, length) in enumerate([(0, 30), (9, 24)]):
        for i in range(length):
            bx = 64 + i
            by = 39 + k * 3 + i * 0.35 + math.sin(i * 0.35 + k) * 2.2 + lift * i / length
            band |= rect(bx, int(by) - 1, bx, int(by) + 2 - (i > length - 6))
    inlay(pic, band, blood)
    pic.outline(OL, only=band | blade | guard | hilt)
    # a plank driven in beside it
    plank = rect(20, 92, 33, GROUND - 2)
    stone(pic, plank, STONES["wood"], 33, width=1)
    carve(pic, rect(23, 98, 30, 99) | rect(23, 104, 28, 105), STONES["wood"])
    return finish(pic)


def tomb_royal():
    """The dearest tomb: a throne-backed sepulchre of onyx, a crown of gold and three gems."""
    pic, _ = new_tomb(13, STONES["onyx"])
    st, gold = STONES["onyx"], ACCENTS["gold"]
    chest = rect(12, 96, 99, GROUND + 2)
    back = rect(24, 40, 87, 96) | ellipse(56, 44, 32, 20)
    posts = rect(12, 56, 23, 96) | rect(88, 56, 99, 96)
    knobs = ellipse(17.5, 54, 7, 7) | ellipse(93.5, 54, 7, 7)
    stone(pic, back, st, 34)
    stone(pic, posts, st, 35)
    inlay(pic, knobs, gold)
    stone(pic, chest, st, 36)
    # gold trim round the chest and the back
    trim = {p for p in chest if bevel_shade(chest, *p, width=3) in (0, 2)}
    trim |= {p for p in back if any((p[0] + dx, p[1] + dy) not in back for dx, dy in ((2, 0), (-2, 0), (0, -2)))}
    inlay(pic, trim, gold)
    crown = poly([(38, 30), (74, 30), (78, 8), (67, 20), (56, 4), (45, 20), (34, 8)]) | rect(38, 30, 74, 36)
    inlay(pic, crown, gold, width=2)
    pic.outline(OL, only=crown)
    for (gx, gy, g) in [(44, 33, "blood"), (56, 33, "emerald"), (68, 33, "sapphire")]:
        inlay(pic, ellipse(gx, gy, 2.5, 2.5), ACCENTS[g])
    for (gx, gy, g) in [(56, 62, "blood"), (36, 114, "sapphire"), (56, 114, "emerald"), (76, 114, "blood")]:
        inlay(pic, ellipse(gx, gy, 5, 5), ACCENTS[g])
        pic.outline(gold[3], only=ellipse(gx, gy, 5, 5))
    carve(pic, glyphs("REX", 45, 76, 2), st)
    return finish(pic)


def broken_interface():
    """The screen breaks: the shop's frame shattered, scan lines torn sideways and, behind them, the
    crypt keeper laughing."""
    pic = Pic(TW, TH)
    # static
    for y in range(TH):
        for x in range(TW):
            n = hashf(x // 2, y, 40)
            pic.put(x, y, "#1a1024" if n < 0.6 else ("#2e2040" if n < 0.9 else "#4a3a5e"))
    # the keeper's face: a great horned skull
    face_pal = ["#ffd0c0", "#f06a5a", "#b02c3a", "#5e1024"]
    skull = ellipse(56, 64, 34, 34) | rect(32, 80, 80, 108)
    horn_l = thick_line(30, 44, 14, 16, 6) | thick_line(14, 16, 18, 4, 3)
    horn_r = mirror(horn_l, 112)
    shaded_round(pic, horn_l | horn_r, ["#f6e8c8", "#c8b08a", "#8a7252", "#4e3e2c"], 40, 20, 30)
    shaded_round(pic, skull, face_pal, 52, 56, 36)
    for ex in (42, 70):  # eyes: holes with a burning point
        eye = ellipse(ex, 62, 9, 7)
        for p in eye:
            pic.put(p[0], p[1], "#14060e")
        inlay(pic, ellipse(ex, 63, 3, 3), ACCENTS["sun"])
    nose = poly([(52, 80), (60, 80), (56, 72)])
    for p in nose:
        pic.put(p[0], p[1], "#14060e")
    mouth = set()
    for (x, y) in ellipse(56, 94, 22, 11):
        if y >= 90:
            mouth.add((x, y))
    for p in mouth:
        pic.put(p[0], p[1], "#14060e")
    for tx in range(37, 76, 6):  # teeth in a grin
        for y in range(90, 95):
            for x in range(tx, tx + 4):
                if (x, y) in mouth:
                    pic.put(x, y, "#fff4e0" if y < 92 else "#d8c8b0")
    pic.outline(OL, only=skull | horn_l | horn_r)
    # torn scan lines: bands shifted sideways with their colours split
    rows = pic.rows()
    for band in range(9):
        y0 = int(hashf(band, 1, 41) * (TH - 6))
        if 50 <= y0 <= 72:  # keep the eyes readable through the noise
            y0 += 24
        hgt = 2 + int(hashf(band, 2, 41) * 5)
        dx = int((hashf(band, 3, 41) - 0.5) * 26)
        for y in range(y0, min(TH, y0 + hgt)):
            src = rows[y]
            for x in range(TW):
                col = src[(x - dx) % TW]
                if col and band % 3 == 0:
                    r, g, b = int(col[1:3], 16), int(col[3:5], 16), int(col[5:7], 16)
                    col = "#%02x%02x%02x" % (min(255, r + 70), g // 2, min(255, b + 90))
                pic.put(x, y, col)
    # cracks from the blow, bright on the glass
    glass = ["#ffffff", "#c8f0ff", "#7ab0d8", "#3a5a80"]
    cx, cy = 80, 40
    for k in range(9):
        a = math.radians(k * 40 + hashf(k, 4, 42) * 25)
        x, y = float(cx), float(cy)
        for step in range(70):
            a += (hashf(k, step, 43) - 0.5) * 0.5
            x += math.cos(a)
            y += math.sin(a)
            xi, yi = int(x), int(y)
            pic.put(xi, yi, glass[0] if step < 25 else glass[1])
            pic.put(xi + 1, yi + 1, glass[3])
    for p in ellipse(cx, cy, 4, 4):
        pic.put(p[0], p[1], glass[0] if hashf(*p, 44) < 0.5 else glass[2])
    # the frame of the dead screen
    frame = rect(0, 0, TW - 1, TH - 1) - rect(4, 4, TW - 5, TH - 5)
    stone(pic, frame, STONES["basalt"], 45, width=1)
    for p in frame:
        if (p[0] + p[1]) % 9 == 0:
            pic.put(p[0], p[1], ACCENTS["violet"][1])
    return pic


# In the order of the gallery's row: tombN is the tomb shown as number N.
TOMBS = [tomb_headstone, tomb_obelisk, tomb_celtic, tomb_gothic, tomb_coffin, tomb_winged, tomb_broken,
         tomb_mausoleum, tomb_cairn, tomb_ziggurat, tomb_crescent, tomb_katana, tomb_royal]


# ---------------------------------------------------------------------------------------------
# The shop's controls and icons


def coin():
    """The coin beside a price and the balance: gold, with a mate stamped in it."""
    pic = Pic(16, 16)
    g = ACCENTS["gold"]
    m = ellipse(8, 8, 7, 7)
    shaded_round(pic, m, g, 7, 7, 7)
    rim = ring(8, 8, 5, 7) & m
    for p in m - rim:
        pic.put(p[0], p[1], g[1])
    gourd = ellipse(8, 9.5, 3, 3) | rect(6, 5, 9, 6)
    for p in gourd:
        pic.put(p[0], p[1], g[2])
    pic.put(10, 3, g[3])
    pic.put(10, 4, g[3])
    pic.put(9, 5, g[3])
    pic.put(4, 4, "#ffffff")
    pic.outline()
    return pic


def padlock():
    """The padlock over an unbought tomb: iron body, a gold keyhole, shackle up."""
    pic = Pic(26, 32)
    iron = ["#d8d4e4", "#9c96b0", "#66607c", "#3e3a52"]
    shackle = ring(13, 12, 5, 8.5) - rect(0, 13, 25, 31)
    shackle |= rect(4.6, 12, 7.5, 16) | rect(18.5, 12, 21.4, 16)
    stone(pic, shackle, iron, 50, grain=False, width=1)
    body = rect(2, 15, 23, 30)
    stone(pic, body, ACCENTS["gold"], 51, grain=False, width=2)
    for y in (18, 27):
        for x in range(4, 22):
            pic.put(x, y, ACCENTS["gold"][2])
    hole = ellipse(13, 21, 2.2, 2.2) | rect(12, 21, 13, 25)
    for p in hole:
        pic.put(p[0], p[1], "#140a12")
    pic.outline()
    return pic


def arrow(pointing_right):
    """A stone tablet with a burning chevron: the arrows that step through the row."""
    pic = Pic(40, 40)
    st, ac = STONES["basalt"], ACCENTS["ember"]
    tablet = ellipse(20, 20, 18.5, 18.5)
    stone(pic, tablet, st, 52, width=2)
    carve(pic, ring(20, 20, 14, 15.5), st)
    chevron = poly([(13, 8), (22, 8), (31, 20), (22, 32), (13, 32), (22, 20)])
    if not pointing_right:
        chevron = mirror(chevron, 40)
    inlay(pic, chevron, ac, width=1)
    pic.outline(OL, only=chevron)
    pic.outline()
    return pic


def plaque(w, h, seed, st=None, ac=None):
    """A stone plaque with a gold rim, for the buy control and the back control."""
    pic = Pic(w, h)
    st = st or STONES["basalt"]
    ac = ac or ACCENTS["gold"]
    body = rect(3, 0, w - 4, h - 1) | rect(0, 3, w - 1, h - 4) | ellipse(3, 3, 3, 3) | ellipse(w - 3, 3, 3, 3) \
        | ellipse(3, h - 3, 3, 3) | ellipse(w - 3, h - 3, 3, 3)
    body = {p for p in body if 0 <= p[0] < w and 0 <= p[1] < h}
    stone(pic, body, st, seed, width=2)
    rim = {p for p in body if bevel_shade(body, *p, width=4) in (0, 2) and bevel_shade(body, *p, width=2) == 1}
    inlay(pic, rim, ac, width=1)
    return pic


def buy_button():
    pic = plaque(144, 28, 53)
    coin_pic = coin()
    for (x, y), c in coin_pic.px.items():  # coins flanking the word
        pic.put(x + 8, y + 6, c)
        pic.put(x + 120, y + 6, c)
    pic.outline()
    return pic


# ---------------------------------------------------------------------------------------------
# The crypt


def crypt_wall():
    """32 x 32, tiles both ways: big dark blocks of violet stone, mortar lines, a few cracks."""
    pal = ["#3e2c44", "#33243a", "#2a1c30", "#201626"]
    mortar = "#150e1a"
    pic = Pic(32, 32)
    for y in range(32):
        for x in range(32):
            row = y // 16
            ox = (x + (16 if row % 2 else 0)) % 32
            if y % 16 == 0 or ox % 32 == 0:
                pic.put(x, y, mortar)
                continue
            by, bx = y % 16, ox % 32
            if by == 1 or bx == 1:
                s = 0
            elif by == 15 or bx == 31:
                s = 2
            else:
                n = hashf(x, y, 60)
                s = 1 if n < 0.82 else (2 if n < 0.95 else 3)
            pic.put(x, y, pal[s])
    for (x, y) in [(6, 5), (7, 6), (7, 7), (8, 8), (22, 22), (23, 23), (23, 24)]:
        pic.put(x, y, pal[3])
    return pic


def crypt_floor():
    """64 x 128, tiles sideways: the crypt's floor seen from a little above, a lit ledge and rows
    of flagstones growing taller as they come nearer, darker away from the candles."""
    pic = Pic(64, 128)
    ledge = ["#7a6078", "#5e4860"]
    rows = [(8, 16, 0), (18, 24, 1), (42, 32, 2), (74, 54, 3)]  # (top, height, row)
    shades = [["#5a4458", "#4a384c", "#3e2e42"], ["#4e3a4e", "#403044", "#34263a"],
              ["#443246", "#38293c", "#2c2032"], ["#3a2a3e", "#2e2234", "#241a2a"]]
    for x in range(64):
        for y in range(8):
            pic.put(x, y, ledge[0] if y < 2 else (ledge[1] if y < 6 else "#150e1a"))
    for top, hgt, k in rows:
        width = 16 * (k + 2)
        off = (k * 23) % width
        for y in range(top, min(128, top + hgt)):
            for x in range(64):
                ox = (x + off) % width
                by = y - top
                if by == hgt - 1 or ox == width - 1 or (64 % width and x == 63):
                    col = "#150e1a"
                elif by == 0 or ox == 0:
                    col = shades[k][0]
                else:
                    n = hashf(x, y, 61 + k)
                    col = shades[k][1] if n < 0.9 else shades[k][2]
                pic.put(x, y, col)
    return pic


def niche():
    """The arched alcove the tomb stands in: a darker hollow in the wall, framed by dressed stone."""
    w, h = 176, 208
    pic = Pic(w, h)
    frame_pal = pal4("#6a5470", "#524058", "#3c2e44", "#281e30")
    outer = rect(0, 72, w - 1, h - 1) | ellipse(88, 76, 88, 74)
    outer = {p for p in outer if 0 <= p[0] < w and 0 <= p[1] < h}
    hollow = rect(12, 80, w - 13, h - 1) | ellipse(88, 80, 76, 66)
    hollow = {p for p in hollow if 0 <= p[1] < h}
    stone(pic, outer - hollow, frame_pal, 62, width=2)
    # voussoirs: joints radiating from the arch's centre
    for k in range(1, 12):
        a = math.pi * k / 12
        for r in range(66, 88):
            x, y = int(88 - math.cos(a) * r), int(80 - math.sin(a) * r * 0.86)
            if (x, y) in outer and (x, y) not in hollow:
                pic.put(x, y, "#150e1a")
    for y in range(88, h, 18):
        for x in list(range(0, 12)) + list(range(w - 12, w)):
            pic.put(x, y, "#150e1a")
    # the hollow: dark, lit warm from below
    glow = ["#2a1830", "#36203a", "#442842", "#54304a", "#643650"]
    for (x, y) in hollow:
        # brighter towards the middle of the floor, where the candles' light gathers
        d = math.hypot((x - 88) / 80.0, (y - h) / 150.0)
        k = max(0, min(4, int((1.05 - d) * 6.5)))
        if hashf(x, y, 63) < 0.3 and k > 0:  # dithered bands, no smooth gradients
            k -= 1 if (x + y) % 2 else 0
        pic.put(x, y, glow[k])
    pic.outline(OL, only=outer)
    return pic


def candle(frame):
    """A fat candle on a skull, its flame in three flickers."""
    pic = Pic(16, 40)
    wax = ["#f4e8d0", "#d4c0a0", "#a08c70", "#6a5a48"]
    body = rect(4, 14, 11, 27)
    stone(pic, body, wax, 64, grain=False, width=1)
    for (x, y) in [(5, 15), (5, 16), (5, 17), (10, 15), (10, 16)]:  # drips
        pic.put(x, y + 3, wax[0])
    skull = ellipse(8, 32, 6.5, 5.5) | rect(4, 34, 11, 38)
    shaded_round(pic, skull, STONES["marble"], 7, 31, 6)
    for p in ellipse(5.5, 32.5, 1.6, 1.6) | ellipse(10.5, 32.5, 1.6, 1.6):
        pic.put(p[0], p[1], "#140a12")
    pic.put(8, 37, "#140a12")
    pic.put(8, 13, "#2a1c20")
    sway = (0, 1, -1)[frame]
    tall = (0, 1, -1)[(frame + 1) % 3]
    flame = ellipse(8 + sway * 0.5, 9, 3, 4 + tall * 0.5) | poly([(5.5, 8), (10.5, 8), (8 + sway, 1 - tall)])
    fire = ACCENTS["ember"]
    for (x, y) in flame:
        d = abs(x + 0.5 - 8 - sway * 0.5) + max(0, y - 9) * 0.6
        pic.put(x, y, fire[0] if d < 1.2 and y > 5 else (fire[1] if d < 2.4 else fire[2]))
    pic.outline(OL, only=body | skull)
    return pic


def candle_glow():
    """The warm light a candle throws on the wall: rings of see-through orange, dithered."""
    pic = Pic(48, 48)
    for y in range(48):
        for x in range(48):
            d = math.hypot(x + 0.5 - 24, y + 0.5 - 24) / 24
            if d >= 1:
                continue
            k = int((1 - d) * 3.99)
            if hashf(x, y, 67) < 0.25 and (x + y) % 2:
                k = max(0, k - 1)
            if k:
                pic.put(x, y, ["", "#ff9a4012", "#ffa84a20", "#ffc06030"][k])
    return pic


def chain():
    """16 x 32, tiles downwards: rusted links hanging from the vault."""
    pic = Pic(8, 16)
    iron = ["#8a7a82", "#5e5058", "#3e343c", "#241c22"]
    a = ring(4, 4, 1.5, 3.5)
    b = rect(3, 9, 4, 15)
    stone(pic, a, iron, 65, grain=False, width=1)
    stone(pic, b, iron, 66, grain=False, width=1)
    return pic


# ---------------------------------------------------------------------------------------------
# Writing


class Sheet:
    """Sheet text with a palette written per frame, so that many colourful frames fit one file."""

    def __init__(self, header):
        self.out = [f"# {h}" if h else "#" for h in header.split("\n")] + [""]
        self.current = {}  # char -> colour in force

    def directive(self, text):
        self.out.append(text)

    def frame(self, name, pic, comment=None):
        rows = pic.rows()
        cols = sorted({c for row in rows for c in row if c})
        if len(cols) > len(CHARS):
            raise SystemExit(f"{name}: {len(cols)} colours, at most {len(CHARS)}")
        # keep the characters already bound to a colour, give the rest free ones
        owner = {c: ch for ch, c in self.current.items()}
        chosen = {}
        used = set()
        for c in cols:
            if c in owner:
                chosen[c] = owner[c]
                used.add(owner[c])
        free = [ch for ch in CHARS if ch not in used]
        for c in cols:
            if c not in chosen:
                ch = free.pop(0)
                chosen[c] = ch
                self.current[ch] = c
                self.out.append(f"color {ch} {c}")
        if comment:
            self.out.append(f"# {comment}")
        self.out.append(f"frame {name}")
        for row in rows:
            self.out.append("".join(chosen[c] if c else "." for c in row))
        self.out.append("")

    def text(self):
        return "\n".join(self.out) + "\n"


def pictures():
    """Every picture of the sheet, in order: (name, Pic, comment, repeats)."""
    out = []
    for i, draw in enumerate(TOMBS):
        out.append((f"tomb{i + 1}", draw(), draw.__doc__.strip().split("\n")[0], False))
    out.append(("brokenInterface", broken_interface(), "what the gallery shows once it breaks", False))
    for name, pic in [("galleryCoin", coin()), ("galleryPadlock", padlock()), ("galleryArrowLeft", arrow(False)),
                      ("galleryArrowRight", arrow(True)), ("galleryBuy", buy_button()),
                      ("cryptNiche", niche())] + [(f"cryptCandle_{f}", candle(f)) for f in range(3)] + [("cryptGlow", candle_glow())]:
        out.append((name, pic, None, False))
    out.append(("cryptWall", crypt_wall(), "tiles both ways over the whole view", True))
    out.append(("cryptFloor", crypt_floor(), "tiles sideways along the bottom of the view", True))
    out.append(("cryptChain", chain(), "tiles downwards", True))
    return out


def build(pics):
    sh = Sheet("The gallery: thirteen tombs, the broken screen, the crypt and the shop's controls.\n"
               "Drawn by scripts/art/gallery.py; change them there. Colours are given frame by frame:\n"
               "a palette character is bound anew where a frame needs it.")
    sh.directive("ppu 16\npivot 0.5 0.5\nrepeat off")
    repeating = False
    for name, pic, comment, repeats in pics:
        if repeats != repeating:
            sh.directive("repeat on" if repeats else "repeat off")
            repeating = repeats
        sh.frame(name, pic, comment)
    return sh.text()


def anims():
    return {"states": {"cryptCandle": {"frames": ["cryptCandle_0", "cryptCandle_1", "cryptCandle_2", "cryptCandle_1"],
                                       "fps": 8, "loop": True}}}


def rgba(hexcol, under):
    a = int(hexcol[7:9], 16) / 255.0 if len(hexcol) > 7 else 1.0
    return tuple(int(int(hexcol[1 + 2 * k:3 + 2 * k], 16) * a + under[k] * (1 - a)) for k in range(3)) + (255,)


def preview(out, black=False):
    """All pictures side by side at twice their size on the crypt's colour."""
    pics = pictures()
    bg = (0x2a, 0x1c, 0x30, 255)
    big = [p for p in pics if p[0].startswith("tomb") or p[0] == "brokenInterface"]
    small = [p for p in pics if p not in big]
    cell, cols = TW + 8, 7
    rows_n = (len(big) + cols - 1) // cols
    W, Hh = cols * cell, rows_n * (TH + 8) + 260
    img = [[bg] * W for _ in range(Hh)]

    def blit(pic, x0, y0, sil=False):
        for (x, y), c in pic.px.items():
            if 0 <= y0 + y < Hh and 0 <= x0 + x < W:
                img[y0 + y][x0 + x] = (0, 0, 0, 255) if sil else rgba(c, img[y0 + y][x0 + x])

    for i, (_, pic, _, _) in enumerate(big):
        blit(pic, (i % cols) * cell + 4, (i // cols) * (TH + 8) + 4, black)
    x, y = 4, rows_n * (TH + 8) + 4
    for _, pic, _, _ in small:
        if x + pic.w > W:
            x, y = 4, y + 212
        blit(pic, x, y)
        x += pic.w + 6
    write_png(out, [[px for px in row for _ in range(2)] for row in img for _ in range(2)])


def main(argv):
    if argv and argv[0] == "--preview":
        preview(argv[1], "--black" in argv)
        return
    with open(os.path.join(ROOT, "assets", "sprites", "gallery.sheet"), "w") as f:
        f.write(build(pictures()))
    with open(os.path.join(ROOT, "assets", "anims", "gallery.json"), "w") as f:
        json.dump(anims(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
