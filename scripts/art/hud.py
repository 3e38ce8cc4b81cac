#!/usr/bin/env python3
"""Draws the run scene's title and HUD pictures (hud_title.sheet):

  varkunTitle      the game's name in carved, ember-lit letters
  titleButton      the plaque behind each title menu label
  titleButtonPressed  the same plaque pushed in, while its scene is on its way
  sombra           the overlay that comes down after a death: darkness closing in from the edges
  deathIcon1..10   the death icon: a skull in flames, ten pictures (laughing, eyes flaring)
  coachJump, coachDown  the controls' lesson: a finger tapping, an arrow up or down
  keyUp, keyDown   the arrow keys that do the same on a keyboard
  pauseButton, muteOn, muteOff  the on-screen pause and sound controls, ember plaques

Run:  python3 scripts/art/hud.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (BAYER[y % 4][x % 4] + 0.5) / 16.0


def grid(w, h, fill=None):
    return [[fill] * w for _ in range(h)]


def outline(g, col):
    h, w = len(g), len(g[0])
    out = [row[:] for row in g]
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] not in (None, col)
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = col
    return out


OUTLINE = "#0c0608"

# ---------------------------------------------------------------------------------------------
# The title: "VARKUN" in blocky letters, 5 x 7 glyph cells drawn 4 pixels a cell.

GLYPHS = {
    "V": ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "U": ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "N": ["X...X", "XX..X", "X.X.X", "X.X.X", "X..XX", "X...X", "X...X"],
}

STEEL = ["#fff0c8", "#f0b860", "#d0702c", "#8c2c1c"]  # hot top to ember-dark bottom
BEVEL = "#5a1812"


def title(word="VARKUN"):
    cell = 4
    gap = 1
    w = (len(word) * (5 + gap) - gap) * cell + 8
    h = 7 * cell + 8
    g = grid(w, h)
    x0 = 4
    for ch in word:
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c != "X":
                    continue
                for py in range(cell):
                    for px in range(cell):
                        x, y = x0 + gx * cell + px, 4 + gy * cell + py
                        t = (y - 4) / (7 * cell - 1)
                        col = STEEL[min(3, int(t * 4 + (bayer(x, y) - 0.5) * 0.7))]
                        # a bevel: the bottom-right pixels of each cell a shade darker
                        if px == cell - 1 and py == cell - 1:
                            col = STEEL[min(3, STEEL.index(col) + 1)]
                        g[y][x] = col
        x0 += (5 + gap) * cell
    # A drop shadow down and right, then the dark outline around everything.
    shadow = grid(w, h)
    for y in range(h):
        for x in range(w):
            if g[y][x] is not None:
                for (dx, dy) in ((1, 1), (2, 2)):
                    if x + dx < w and y + dy < h and g[y + dy][x + dx] is None:
                        shadow[y + dy][x + dx] = BEVEL
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and shadow[y][x] is not None:
                g[y][x] = shadow[y][x]
    return outline(g, OUTLINE)


# ---------------------------------------------------------------------------------------------
# Plaques: carved stone with a warm rim, readable under white text.

STONE = ["#8a6a64", "#5e4446", "#43302f", "#2e1f20"]  # rim light, face, shade, deep


EMBER_STONE = ["#e0905a", "#9a4a34", "#74342a", "#4a1e1a"]  # the way out glows
PRESSED_STONE = ["#2e1f20", "#43302f", "#5e4446", "#8a6a64"]  # pushed in: lit from below


def pressed(g):
    """Sinks a plaque by a pixel: the top row goes dark, the picture moves down."""
    h = len(g)
    out = [[None] * len(g[0])] + [row[:] for row in g[: h - 1]]
    return out


def plaque(w, h, stone=STONE):
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            # clipped corners
            if (x < 2 or x >= w - 2) and (y < 2 or y >= h - 2) and not (1 <= x < w - 1 and 1 <= y < h - 1):
                continue
            if (x == 0 or x == w - 1) and (y == 0 or y == h - 1):
                continue
            col = stone[1]
            if y <= 1 or x <= 1:
                col = stone[0]
            elif y >= h - 2 or x >= w - 2:
                col = stone[3]
            elif y >= h - 4:
                col = stone[2]
            elif (x * 7 + y * 13) % 29 == 0:
                col = stone[2]  # a little grain
            g[y][x] = col
    return outline(g, OUTLINE)


# ---------------------------------------------------------------------------------------------
# The overlay: darkness over the view, thicker at the edges, with a dark red rim.

SHADE = ["#0a040ca0", "#0a040cc0", "#0a040cd8", "#0a040cee"]


def sombra(w=640, h=360):
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            u = abs(x + 0.5 - w / 2) / (w / 2)
            v = abs(y + 0.5 - h / 2) / (h / 2)
            d = max(u ** 3, v ** 3) * 0.9 + (u * u + v * v) * 0.25
            k = int(min(3, max(0, d * 3.2 + (bayer(x, y) - 0.5) * 0.9)))
            g[y][x] = SHADE[k]
    return g


# ---------------------------------------------------------------------------------------------
# The death icon: a skull wreathed in flames, 32 x 32.

BONE = ["#f4ecd8", "#d0c4a8", "#9a8c74", "#5c5044"]
EYE = ["#ffe070", "#ff8030", "#c02818"]
FLAME = ["#ffe890", "#ffb040", "#f06020", "#a82818"]


def skull(jaw_open, eyes, flame_phase, flame_height):
    w, h = 32, 32
    g = grid(w, h)
    cx = 15.5
    # flames behind the skull: tongues whose height depends on the phase
    for x in range(w):
        for y in range(h):
            t = (x + 0.5 - cx) / 13
            if abs(t) > 1:
                continue
            tongue = 0.5 + 0.5 * math.sin(x * 1.3 + flame_phase)
            top = 24 - flame_height * (1 - t * t) * (0.55 + 0.45 * tongue)
            if y + 0.5 > top and y < 27:
                depth = (y + 0.5 - top) / max(1, 27 - top)
                g[y][x] = FLAME[min(3, int((1 - depth) * 3.5))]
    # cranium
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - 13
            if (dx / 9.5) ** 2 + (dy / 9) ** 2 <= 1 and y <= 19:
                lit = -dx * 0.7 - dy * 0.7
                g[y][x] = BONE[0] if lit > 3 else BONE[1] if lit > -3 else BONE[2]
    # cheeks and upper teeth
    for y in range(18, 22):
        for x in range(10, 22):
            g[y][x] = BONE[1] if x < 18 else BONE[2]
    for x in range(11, 21):
        g[21][x] = BONE[0] if x % 2 else BONE[3]
    # jaw, lower or dropped
    jy = 24 if jaw_open else 22
    if jaw_open:
        for x in range(11, 21):
            g[22][x] = EYE[2] if 12 <= x <= 19 else BONE[3]
            g[23][x] = EYE[2] if 13 <= x <= 18 else BONE[3]
    for y in range(jy, jy + 3):
        for x in range(11 + (y - jy), 21 - (y - jy)):
            g[y][x] = BONE[1] if x < 17 else BONE[2]
    for x in range(12, 20):
        g[jy][x] = BONE[0] if x % 2 else BONE[3]
    # eye sockets with their glow, and the nose
    for (ex, ey) in ((11, 12), (17, 12)):
        for y in range(ey, ey + 4):
            for x in range(ex, ex + 4):
                corner = (x in (ex, ex + 3)) and (y in (ey, ey + 3))
                if not corner:
                    g[y][x] = BONE[3]
        if eyes > 0:
            g[ey + 1][ex + 1] = EYE[0] if eyes > 1 else EYE[1]
            g[ey + 1][ex + 2] = EYE[1]
            g[ey + 2][ex + 1] = EYE[1]
            g[ey + 2][ex + 2] = EYE[2]
    g[16][15] = BONE[3]
    g[16][16] = BONE[3]
    g[17][15] = BONE[3]
    return outline(g, OUTLINE)


# (jaw open, eyes 0..2, flame phase, flame height): ten pictures. Played forwards they are the
# flames rising and the skull breaking into a laugh; 6 and 8 alternate as the laugh, 9 and 10
# as the eyes flaring.
ICONS = [
    (False, 0, 0.0, 2),
    (False, 0, 1.1, 4),
    (False, 1, 2.2, 6),
    (False, 1, 3.3, 8),
    (False, 2, 4.4, 10),
    (False, 2, 5.5, 11),
    (True, 2, 0.6, 12),
    (True, 1, 1.7, 12),
    (False, 1, 2.8, 13),
    (True, 2, 3.9, 14),
]


# ---------------------------------------------------------------------------------------------
# Small pictures drawn from templates: one character a pixel, "." clear.

SKIN = {"o": OUTLINE, "l": "#f6d8b8", "m": "#e0a882", "d": "#a86a52", "s": "#7a4636"}
ARROW = {"o": OUTLINE, "a": "#fff0c8", "b": "#f0b860", "c": "#d0702c"}

FINGER = [
    "......oo........",
    ".....olmo.......",
    ".....olmo.......",
    ".....olmo.......",
    ".....olmo.......",
    ".....olmooo.....",
    ".....olmlmoo....",
    "..oo.olmlmlmoo..",
    ".olmoolmlmlmlmo.",
    ".olmmolmmmmmmmo.",
    "..ommmmmmmmmmdo.",
    "..ommmmmmmmmmdo.",
    "...ommmmmmmmddo.",
    "...ommmmmmmddo..",
    "....ommmmmddso..",
    "....oddddddso...",
    ".....osssssso...",
    ".....oooooooo...",
]

ARROW_UP = [
    "....oo....",
    "...oaao...",
    "..oaaaao..",
    ".oaaaaaao.",
    "oobbaabboo",
    "...obbo...",
    "...obbo...",
    "...occo...",
    "...oooo...",
]


def stamp(g, rows, pal, x0, y0):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != "." and 0 <= y0 + y < len(g) and 0 <= x0 + x < len(g[0]):
                g[y0 + y][x0 + x] = pal[ch]


def ripple(g, cx, cy, r, col):
    # the tap: a broken ring round the fingertip
    for a in range(0, 360, 12):
        if (a // 30) % 3 == 2:
            continue
        x = int(round(cx + r * math.cos(math.radians(a))))
        y = int(round(cy + r * 0.8 * math.sin(math.radians(a))))
        if 0 <= y < len(g) and 0 <= x < len(g[0]) and g[y][x] is None:
            g[y][x] = col


def coach(up):
    """A finger tapping beside an arrow: 32 x 32."""
    g = grid(32, 32)
    ripple(g, 8, 6, 6, "#fff0c8")
    ripple(g, 8, 6, 4, "#f0b860")
    stamp(g, FINGER, SKIN, 1, 5)
    arrow = ARROW_UP if up else list(reversed(ARROW_UP))
    stamp(g, arrow, ARROW, 20, 6 if up else 16)
    return g


def keycap(up):
    """An arrow key, 20 x 20: a pale cap on its darker base."""
    g = grid(20, 20)
    for y in range(20):
        for x in range(20):
            if (x in (0, 19)) and (y in (0, 19)):
                continue
            g[y][x] = "#5e4446" if y >= 16 else "#d8c8b8"
            if x in (0, 19) or y == 0 or y == 19:
                g[y][x] = OUTLINE
            elif y == 1 or x == 1:
                if y < 16:
                    g[y][x] = "#f6ece0"
            elif y == 15:
                g[y][x] = "#a89080"
    rows = ["...oo...", "..oaao..", ".oaaaao.", "oaaaaaao", "ooaaaaoo", "..oaao..", "..oaao..", "..oooo.."]
    if not up:
        rows = list(reversed(rows))
    stamp(g, rows, {"o": "#2e1f20", "a": "#5e4446"}, 6, 4)
    return g


def round_plaque(size, stone=EMBER_STONE):
    """A round-cornered ember plaque for the on-screen controls."""
    g = grid(size, size)
    r = 7
    for y in range(size):
        for x in range(size):
            dx = max(r - x, x - (size - 1 - r), 0)
            dy = max(r - y, y - (size - 1 - r), 0)
            if dx * dx + dy * dy > r * r:
                continue
            edge = (dx * dx + dy * dy > (r - 2) ** 2) or x < 2 or y < 2 or x >= size - 2 or y >= size - 2
            if edge:
                g[y][x] = stone[0] if (y < size / 2 and x < size - 3) else stone[3]
            else:
                g[y][x] = stone[1] if y < size * 0.6 else stone[2]
    return outline(g, OUTLINE)


def pause_button():
    g = round_plaque(46)
    for x0 in (15, 26):
        for y in range(13, 33):
            for x in range(x0, x0 + 5):
                g[y][x] = "#fff0c8" if x < x0 + 4 else "#d0702c"
        for y in range(13, 34):
            g[y][x0 - 1] = OUTLINE
            g[y][x0 + 5] = OUTLINE
        for x in range(x0 - 1, x0 + 6):
            g[12][x] = OUTLINE
            g[33][x] = OUTLINE
    return g


SPEAKER = [
    "......oo",
    ".....oao",
    "....oaao",
    "ooooaaao",
    "oaaaaaao",
    "oaaaaaao",
    "oaaaaaao",
    "oaaaaaao",
    "oaaaaaao",
    "obbbbbbo",
    "ooooobbo",
    "....obbo",
    ".....obo",
    "......oo",
]


def mute_button(sound_on):
    g = round_plaque(46)
    stamp(g, SPEAKER, {"o": OUTLINE, "a": "#fff0c8", "b": "#f0b860"}, 11, 16)
    if sound_on:
        for r, col in ((6, "#fff0c8"), (10, "#f0b860")):
            for a in range(-50, 51, 5):
                x = int(round(19 + r * math.cos(math.radians(a))))
                y = int(round(23 + r * math.sin(math.radians(a))))
                g[y][x] = col
                g[y][x + 1] = col
    else:
        for i in range(9):
            for (x, y) in ((23 + i, 18 + i), (31 - i, 18 + i)):
                g[y][x] = "#ff6a4a"
                g[y][x + 1] = "#c0341a"
    return g


def main():
    sw = SheetWriter("The run scene's title and HUD pictures: the name, the menu plaques, the death\n"
                     "overlay and the death icon. Drawn by scripts/art/hud.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    sw.frame("varkunTitle", title(), "the game's name, 9 x 2.25 units")
    sw.frame("titleButton", plaque(160, 32), "a title menu plaque, 10 x 2 units")
    sw.frame("titleButtonPressed", pressed(plaque(160, 32, PRESSED_STONE)), "a title plaque pushed in")
    sw.frame("sombra", sombra(), "the death overlay, the whole view")
    for i, args in enumerate(ICONS, start=1):
        sw.frame(f"deathIcon{i}", skull(*args))
    sw.frame("coachJump", coach(True), "the lesson of the right half, 2 x 2 units")
    sw.frame("coachDown", coach(False), "the lesson of the left half")
    sw.frame("keyUp", keycap(True), "the up arrow key, 1.25 units")
    sw.frame("keyDown", keycap(False), "the down arrow key")
    sw.frame("pauseButton", pause_button(), "the on-screen pause, 46 px inside a 3-unit touch area")
    sw.frame("muteOn", mute_button(True), "the sound control while the sound plays")
    sw.frame("muteOff", mute_button(False), "the sound control while muted")
    with open(os.path.join(ROOT, "assets", "sprites", "hud_title.sheet"), "w") as f:
        f.write(sw.text())


if __name__ == "__main__":
    main()
