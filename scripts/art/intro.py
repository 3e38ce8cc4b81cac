#!/usr/bin/env python3
"""Draws the five story pictures of the intro (intro.sheet), each 480 x 208 pixels at the game's
16 pixels a unit, from short descriptions:

  introHouse     Varkun's little house at dusk: a lit window, smoke from the chimney, a tree.
  introCards     inside, at the table: Varkun and his icy mate play truco over a mate.
  introArgument  both on their feet: the cards fly, his mate goes stiff with anger.
  introFrozen    the mate gourd, frozen solid in a block of ice.
  introChase     out on the road at night, Varkun runs after the icy mate, who flees.

The ninjas are the runner's own skeletons (ninjas.py) posed and drawn larger, never scaled up, so
they keep the runner's pixel size. Every picture gets its own palette, written before its frame.

Run:  python3 scripts/art/intro.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ninjas  # noqa: E402
from pixels import Canvas  # noqa: E402
from secret import disc, ellipse, fill, grid, hashf, outline, over, poly  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
W, H = 480, 208
OL = "#0c0c18"

ICE_PAL = {
    "suit": ["#c8f4ff", "#7ccced", "#3f8cbe", "#22507c"],
    "scarf": ["#ffffff", "#dcf2ff", "#a0c8e6", "#6c92b6"],
    "belt": ["#5a6a8a", "#44506c", "#30384e", "#20263a"],
    "skin": ninjas.SKIN_TONE, "feet": ninjas.TABI,
    "ol": ["#0a1420"], "eye": ["#ffffff"], "pupil": ["#0a1420"],
    "dust": ["#e4d8c0", "#c8b898", "#a89878", "#887858"],
}
VARKUN_PAL = ninjas.SKINS["Varkun"]["pal"]

WOOD = ["#c08a58", "#9a6a40", "#74492a", "#4e2e1a"]
PLANK = ["#6a4630", "#5a3a26", "#4a2e1e", "#3a2216"]
GOURD = ["#f6b876", "#c8803e", "#8e4e24", "#5c2e14"]
YERBA = ["#b4ec6a", "#74b23e", "#467828"]
METAL = ["#f6faff", "#bcc8d8", "#7e8a9c", "#525c6c"]
CARD = ["#fffaf0", "#e6dcc8", "#b8a88c"]
CARD_BACK = ["#d84a3a", "#a42a24"]
ICE = ["#f4ffff", "#c4eefa", "#8cd0ec", "#5aa6d0"]
ANGER = ["#ff5a3a", "#c81e1e"]
LAMP = ["#fff6c0", "#ffd870"]


def ninja(skin, pal, pose, scale, mirror=False, w=70, h=90):
    """A posed ninja drawn `scale` times as large as the runner, pixel for pixel, feet on the bottom."""
    cv = Canvas(w, h)
    for g in ninjas.build(skin, pose):
        cv.draw(g, scale=scale, about=(12.0, 0.0))
    cv.outline()
    rows = cv.crop(ground=True, centre_x=True, name=skin)
    out = [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]
    return [row[::-1] for row in out] if mirror else out


def band(c0, c1, t, steps=6):
    t = min(steps - 1, int(max(0.0, min(0.999, t)) * steps)) / (steps - 1)
    a = [int(c0[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3))


def sky(g, top, bottom, until=H, steps=7):
    for y in range(until):
        c = band(top, bottom, y / max(1, until - 1), steps)
        for x in range(W):
            g[y][x] = c


def stars(g, until, seed, col="#fff6d0", dim="#9a8cb8"):
    for y in range(until):
        for x in range(W):
            n = hashf(x, y, seed)
            if n < 0.004:
                g[y][x] = col
            elif n < 0.010:
                g[y][x] = dim


def rect(g, x0, y0, x1, y1, col):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            g[y][x] = col


def frame_border(g):
    """A dark outline round the picture so it reads as a panel."""
    for x in range(W):
        g[0][x] = g[H - 1][x] = OL
    for y in range(H):
        g[y][0] = g[y][W - 1] = OL


def mate(size=1.0, frozen=False):
    s = size
    w, h = int(40 * s), int(44 * s)
    g = grid(w, h)
    cx, cy = 18 * s, 27 * s
    fill(g, ellipse(cx, cy, 14 * s, 15 * s), GOURD, cx - 5 * s, cy - 5 * s, 14 * s)
    fill(g, ellipse(cx, 13.5 * s, 10 * s, 3.6 * s), YERBA, cx - 3 * s, 12 * s, 8 * s)
    fill(g, poly([(24 * s, 15 * s), (27 * s, 15 * s), (36 * s, 1.5 * s), (33 * s, 0.5 * s)]), METAL, 31 * s,
         7 * s, 6 * s)
    for x in range(w):
        y = int(24 * s)
        if g[y][x] is not None:
            g[y][x] = GOURD[3]
    return outline(g)


def cards_fan(n=3, back=False):
    g = grid(16, 12)
    for k in range(n):
        x0 = 2 + 4 * k
        fill(g, poly([(x0, 2 + k), (x0 + 6, 1 + k), (x0 + 7, 10), (x0 + 1, 11)]),
             CARD_BACK if back else CARD, 0, 0, 1, shade=lambda x, y, k=k: k % 2)
    return outline(g, "#2a1a10")


# ---------------------------------------------------------------------------------------------


def house():
    g = grid(W, H)
    sky(g, "#1c1438", "#e0785a", until=150)
    stars(g, 90, 3)
    fill(g, disc(400, 40, 16), ["#fff8d8", "#f4e4a8", "#d8c480"], 394, 34, 16)
    # far hills, then the near meadow
    for x in range(W):
        top = int(128 + 10 * math.sin(x / 57.0) + 6 * math.sin(x / 23.0 + 1))
        for y in range(top, H):
            g[y][x] = "#3a2e56" if y < top + 4 else "#2c2446"
    for x in range(W):
        top = int(160 + 5 * math.sin(x / 40.0 + 2))
        for y in range(top, H):
            d = y - top
            g[y][x] = "#5a9a3a" if d < 2 else "#3e7a2e" if d < 10 else "#2e5a24"
            if d >= 2 and hashf(x, y, 8) < 0.05:
                g[y][x] = "#2a4a20"
    # the house: walls, tiled roof, chimney, door and a warm window
    hx0, hx1, hy0, hy1 = 170, 300, 104, 166
    for y in range(hy0, hy1):
        for x in range(hx0, hx1):
            s = 0 if x < hx0 + 4 else 2 if x > hx1 - 6 else 1
            if (y - hy0) % 9 == 8:
                s = 3
            g[y][x] = ["#f2e2c0", "#dcc49a", "#b89c74", "#9a7e5c"][s]
    fill(g, poly([(232, 50), (314, 106), (156, 106)]), ["#e0624a", "#b83c30", "#86261e", "#5a1812"], 220, 70,
         60)
    for y in range(56, 106, 6):
        for x in range(150, 320):
            if g[y][x] in ("#e0624a", "#b83c30", "#86261e"):
                g[y][x] = "#5a1812"
    rect(g, 272, 56, 286, 84, "#7a6a6a")
    rect(g, 270, 52, 288, 57, "#4a3e44")
    for k, (sx, sy, r) in enumerate([(282, 44, 5), (288, 34, 6), (297, 22, 7), (309, 12, 8)]):
        fill(g, disc(sx, sy, r), ["#c8c0d0", "#a49cb4", "#7e7694"], sx - 2, sy - 2, r)
    rect(g, 196, 128, 216, 166, "#5a3420")
    rect(g, 198, 130, 214, 166, "#7a4a2c")
    g[148][210] = "#ffd870"
    rect(g, 240, 120, 280, 148, "#3a2416")
    rect(g, 243, 123, 277, 145, "#ffd870")
    rect(g, 243, 123, 277, 127, "#fff6c0")
    rect(g, 259, 123, 261, 145, "#3a2416")
    rect(g, 243, 133, 277, 135, "#3a2416")
    # two silhouettes at the table, seen through the window
    fill(g, disc(251, 136, 4), ["#2a1a20"], 0, 0, 1, shade=lambda x, y: 0)
    fill(g, disc(270, 136, 4), ["#2a1a20"], 0, 0, 1, shade=lambda x, y: 0)
    # window light spilling on the grass
    for y in range(166, 190):
        for x in range(236 - (y - 166), 284 + (y - 166)):
            if g[y][x] in ("#3e7a2e", "#5a9a3a"):
                g[y][x] = "#6aa644"
    # a tree and a path
    fill(g, poly([(96, 168), (104, 168), (103, 110), (97, 110)]), WOOD, 98, 130, 10)
    for (cx, cy, r) in [(100, 92, 26), (80, 104, 18), (120, 104, 19), (100, 74, 18)]:
        fill(g, disc(cx, cy, r), ["#6ab04a", "#4a8a36", "#33662a", "#244a20"], cx - 8, cy - 8, r)
    for y in range(166, H):
        half = 6 + (y - 166) * 0.8
        for x in range(int(206 - half), int(206 + half)):
            g[y][x] = "#c8a878" if hashf(x, y, 2) < 0.8 else "#a88860"
    frame_border(g)
    return g


def interior():
    g = grid(W, H)
    for y in range(H):
        for x in range(W):
            col = (x // 24) % 2
            seam = x % 24 == 23
            g[y][x] = PLANK[3] if seam else PLANK[col + (1 if hashf(x // 24, y // 30, 4) < 0.3 else 0)]
    # lamplight: a warm pool round the lamp
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - 240, (y - 30) * 1.4)
            if d < 110 and g[y][x] != PLANK[3]:
                g[y][x] = "#8a5c3a" if d < 70 else "#7a5034"
    rect(g, 238, 0, 242, 24, "#2a1a10")
    fill(g, poly([(222, 36), (258, 36), (250, 22), (230, 22)]), ["#3a4a3a", "#2a362a"], 0, 0, 1,
         shade=lambda x, y: 0 if x < 240 else 1)
    fill(g, ellipse(240, 38, 8, 4), LAMP, 240, 36, 8)
    # floor
    rect(g, 0, 176, W, H, "#3a2418")
    for x in range(0, W, 40):
        rect(g, x, 176, x + 1, H, "#2a1810")
    rect(g, 0, 176, W, 178, "#2a1810")
    return g


def table(g, y_top=132):
    fill(g, poly([(140, y_top), (340, y_top), (350, y_top + 10), (130, y_top + 10)]), WOOD, 200, y_top, 60,
         shade=lambda x, y: 0 if y < y_top + 3 else 1)
    rect(g, 130, y_top + 10, 350, y_top + 14, WOOD[2])
    rect(g, 146, y_top + 14, 154, 178, WOOD[2])
    rect(g, 326, y_top + 14, 334, 178, WOOD[2])
    for x in range(130, 350):
        g[y_top + 14][x] = OL


def cards():
    g = interior()
    v = ninja("Varkun", VARKUN_PAL, dict(hip=(11.0, 13.0), t=2, lf=(88, 4), lb=(82, -4), af=(62, 108),
                                         ab=(48, 96), wind=0.15, phase=0.7, h=-4), 2.5)
    i = ninja("Tulvane", ICE_PAL, dict(hip=(11.0, 13.0), t=4, lf=(88, 4), lb=(84, -2), af=(58, 102), ab=(44, 92),
                                       wind=0.15, phase=2.0, h=-2), 2.5, mirror=True)
    # stools
    for x in (120, 338):
        rect(g, x, 150, x + 24, 156, WOOD[1])
        rect(g, x + 2, 156, x + 6, 178, WOOD[2])
        rect(g, x + 18, 156, x + 22, 178, WOOD[2])
    over(g, v, 100, 150 - len(v) + 4)
    over(g, i, 310, 150 - len(i) + 4)
    table(g)
    over(g, mate(0.8), 222, 100)
    # thermos
    fill(g, poly([(264, 96), (280, 96), (280, 132), (264, 132)]), ["#e6e6ee", "#b0b4c4", "#7a7e94"], 266, 100,
         10, shade=lambda x, y: 0 if x < 268 else 1 if x < 276 else 2)
    rect(g, 266, 90, 278, 96, "#3a3a48")
    # cards on the table and in hand
    over(g, cards_fan(3), 176, 123)
    over(g, cards_fan(1, back=True), 300, 124)
    over(g, cards_fan(3), 160, 104)
    over(g, cards_fan(3, back=True), 304, 104)
    frame_border(g)
    return g


def argument():
    g = interior()
    # the room goes red behind them
    red = {PLANK[0]: "#7a3028", PLANK[1]: "#682820", PLANK[2]: "#56201a", PLANK[3]: "#3e1612",
           "#7a5034": "#8a3428", "#8a5c3a": "#9a3c2c"}
    for y in range(H - 32):
        for x in range(W):
            g[y][x] = red.get(g[y][x], g[y][x])
    table(g, 140)
    v = ninja("Varkun", VARKUN_PAL, dict(hip=(11.0, 13.0), t=-6, lf=(10, -4), lb=(-14, -10), af=(92, 96),
                                         ab=(-20, 30), wind=0.4, phase=1.0, h=4), 2.5)
    i = ninja("Tulvane", ICE_PAL, dict(hip=(11.0, 13.0), t=10, lf=(16, -2), lb=(-16, -20), af=(150, 168),
                                       ab=(140, 160), wind=0.7, phase=2.0, h=-8), 2.5, mirror=True)
    over(g, v, 120, 178 - len(v))
    over(g, i, 300, 178 - len(i))
    # the anger marks over his head and a jagged shout
    for (cx, cy) in [(372, 92), (386, 84)]:
        for d in range(-4, 5):
            g[cy + d][cx] = ANGER[0]
            g[cy][cx + d] = ANGER[0]
            g[cy + d][cx + 1] = ANGER[1]
    burst = []
    for k in range(18):
        a = 2 * math.pi * k / 18
        r = 24 if k % 2 == 0 else 15
        burst.append((240 + r * 1.6 * math.cos(a), 40 + r * math.sin(a)))
    fill(g, poly(burst), ["#fff6a0", "#ffd23a"], 0, 0, 1, shade=lambda x, y: 0 if y < 40 else 1)
    for (x0, y0) in [(220, 30), (236, 30), (252, 30)]:
        rect(g, x0 + 2, y0, x0 + 6, y0 + 14, "#c81e1e")
        rect(g, x0 + 2, y0 + 17, x0 + 6, y0 + 21, "#c81e1e")
    # cards flying up
    for (x, y, back) in [(200, 88, False), (262, 70, True), (300, 96, False), (176, 110, True)]:
        over(g, cards_fan(1, back), x, y)
    over(g, mate(0.7), 226, 112)
    frame_border(g)
    return g


def frozen():
    g = grid(W, H)
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - 240, (y - 104) * 1.3)
            g[y][x] = band("#bfe8ff", "#10244a", d / 260.0, 6)
    # frost shards round the edge
    for k in range(26):
        a = 2 * math.pi * k / 26
        r0 = 150 + 30 * hashf(k, 1, 2)
        x0, y0 = 240 + r0 * 1.5 * math.cos(a), 104 + r0 * 0.75 * math.sin(a)
        x1, y1 = 240 + 400 * math.cos(a), 104 + 200 * math.sin(a)
        fill(g, poly([(x0, y0), (x1 + 8, y1), (x1 - 8, y1)]), ["#e8f8ff", "#a8d8f0"], 0, 0, 1,
             shade=lambda x, y, k=k: k % 2)
    # the block of ice with the mate inside
    m = mate(2.2)
    cube = grid(150, 150)
    fill(cube, poly([(6, 20), (120, 6), (144, 30), (140, 140), (24, 146), (4, 124)]), ICE, 50, 40, 80)
    over(cube, [[(band(c, "#8cd0ec", 0.5, 3) if c is not None else None) for c in row] for row in m], 28, 36)
    # facets and glints
    for k in range(40):
        cube[12 + k // 3][14 + k * 2 // 3 + k] = ICE[0] if cube[12 + k // 3][14 + k * 2 // 3 + k] else None
    for (x, y) in [(30, 30), (31, 30), (30, 31), (112, 22), (113, 22), (112, 23), (126, 120)]:
        cube[y][x] = "#ffffff"
    cube = outline(cube, "#1a3a5a")
    over(g, cube, 165, 30)
    # icicles hanging off its lower edge
    for (x, length) in [(196, 18), (214, 10), (236, 22), (262, 12), (284, 16)]:
        fill(g, poly([(x - 4, 172), (x + 4, 172), (x, 172 + length)]), ICE, x, 172, 4)
    for k in range(60):
        x, y = int(hashf(k, 3, 5) * W), int(hashf(k, 4, 5) * H)
        g[y][x] = "#ffffff"
        if k % 3 == 0 and 0 < x < W - 1 and 0 < y < H - 1:
            g[y - 1][x] = g[y + 1][x] = g[y][x - 1] = g[y][x + 1] = "#d8f4ff"
    frame_border(g)
    return g


def chase():
    g = grid(W, H)
    sky(g, "#140a22", "#8a2a3a", until=140)
    stars(g, 80, 9)
    fill(g, disc(90, 42, 20), ["#ffd8b0", "#e8a880", "#c07860"], 84, 36, 20)
    for x in range(W):
        top = int(112 + 14 * math.sin(x / 31.0) * math.sin(x / 97.0 + 0.4))
        for y in range(top, 150):
            g[y][x] = "#2a1430" if y < top + 3 else "#1e0e26"
    # the road, and speed streaks along it
    for y in range(150, H):
        for x in range(W):
            g[y][x] = "#6a5040" if y < 154 else "#54402e" if hashf(x // 3, y, 4) < 0.85 else "#46342a"
    for k in range(14):
        y = 152 + int(hashf(k, 1, 9) * 50)
        x0 = int(hashf(k, 2, 9) * W)
        for x in range(x0, min(W, x0 + 30 + int(40 * hashf(k, 3, 9)))):
            g[y][x] = "#8a7060"
    runv = ninjas.run_poses("Varkun")[1]
    runi = ninjas.run_poses("Tulvane")[4]
    v = ninja("Varkun", VARKUN_PAL, dict(runv, t=30), 2.2)
    i = ninja("Tulvane", ICE_PAL, dict(runi, t=24, h=-14), 2.2)
    over(g, v, 120, 182 - len(v))
    over(g, i, 300, 178 - len(i))
    for (cx, cy) in [(184, 104), (198, 96)]:
        for d in range(-4, 5):
            g[cy + d][cx] = ANGER[0]
            g[cy][cx + d] = ANGER[0]
            g[cy + d][cx + 1] = ANGER[1]
    # sweat drops flying off the fleeing one, dust behind both
    for (x, y) in [(332, 100), (324, 108), (328, 92)]:
        fill(g, ellipse(x, y, 2, 3), ICE, x, y, 2)
    for (x, y, r) in [(110, 178, 6), (96, 174, 5), (84, 178, 4), (290, 174, 5), (278, 170, 4)]:
        fill(g, disc(x, y, r), ["#c8b898", "#a89878"], x - 2, y - 2, r)
    frame_border(g)
    return g


PICTURES = [("introHouse", house), ("introCards", cards), ("introArgument", argument), ("introFrozen", frozen),
            ("introChase", chase)]

# Palette characters: any printable ASCII but the space, '#' (comments) and '.' (clear).
CHARS = "".join(chr(c) for c in range(33, 127) if chr(c) not in "#.")


def to_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def palette_frame(rows):
    """Assigns one character per colour of this frame, merging the rarest into their nearest
    neighbour when a frame has more colours than characters."""
    count = {}
    for row in rows:
        for c in row:
            if c is not None:
                count[c] = count.get(c, 0) + 1
    keep = sorted(count, key=lambda c: -count[c])[:len(CHARS)]
    remap = {c: c for c in keep}
    for c in count:
        if c not in remap:
            r = to_rgb(c)
            remap[c] = min(keep, key=lambda k: sum((a - b) ** 2 for a, b in zip(r, to_rgb(k))))
    chars = {c: CHARS[n] for n, c in enumerate(keep)}
    text = ["".join("." if c is None else chars[remap[c]] for c in row) for row in rows]
    return chars, text


def main():
    out = ["# The intro's five story pictures, each 480 x 208 (30 x 13 units).",
           "# Drawn by scripts/art/intro.py; each frame brings its own palette.", "",
           "ppu 16", "pivot 0.5 0.5", "repeat off", ""]
    for name, fn in PICTURES:
        rows = fn()
        assert len(rows) == H and all(len(r) == W for r in rows), name
        chars, text = palette_frame(rows)
        out.append(f"# {name}")
        for c, ch in chars.items():
            out.append(f"color {ch} {c}")
        out.append(f"frame {name}")
        out.extend(text)
        out.append("")
    with open(os.path.join(ROOT, "assets", "sprites", "intro.sheet"), "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
