#!/usr/bin/env python3
"""Draws the fighters that come from below and from the air, and their warnings:

- the enemy Brisel (brisel_enemy.sheet): a horned imp that leaps straight up out of the ground,
  trident first, scarf streaming down behind it;
- the wototo (wototo.sheet): a round, big-beaked bat-owl flapping in from the right;
- their warning markers (markers_air.sheet): a glowing crack with arrows under the runner, and a
  left-pointing arrow at the right edge; both blink and outshine everything else.

Also writes the animation sets assets/anims/brisel_enemy.json and assets/anims/wototo.json (each
holds its marker's blink too).

Run:  python3 scripts/art/fighters_air.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, Poly, SheetWriter, add, rot, shade_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def to_hex(rows, pal):
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


def render(groups, w, h, pal, name):
    cv = Canvas(w, h)
    for g in groups:
        cv.draw(g)
    cv.outline()
    return to_hex(cv.crop(ground=False, name=name), pal)


def poly_mat(key, base=None):
    """Shades a polygon by its local height: lighter on top, as the light comes from above."""
    def m(u, v):
        return (key, base(u, v) if base else 1)
    return m


# ---------------------------------------------------------------------------------------------
# The enemy Brisel: 24 x 40, pivot at its centre, rising.

BRISEL = {
    "skin": ["#a6f0d8", "#5cc2aa", "#2f8478", "#17504c"],
    "suit": ["#e8506a", "#b02848", "#741634", "#440a20"],
    "horn": ["#fff4d8", "#e2cc9c", "#aa946a", "#6e5e40"],
    "metal": ["#f4f8ff", "#b8c4d4", "#7c8898", "#4e5866"],
    "scarf": ["#ffb04a", "#e4782a", "#a84a18", "#6c2a0c"],
    "eye": ["#fff25a"],
    "ol": ["#14060c"],
}
BW, BH = 24, 40


def brisel_pose(i):
    """Frame i of the leap cycle: the legs kick in turn, the scarf streams down and the trident
    shakes, arms straight up either side of the horned head."""
    ph = 2 * math.pi * i / 4
    s = math.sin(ph)
    c = math.cos(ph)
    hip = (12.0, 13.0)
    shoulder = (12.0, 21.0)
    head = (12.0, 25.0)
    grip = (12.0 + 0.5 * s, 31.0)
    groups = []
    # Scarf from the neck, streaming down as it flies up.
    pts = [(9.6, 21.6)]
    for k in range(5):
        a = math.radians(-108 + 18 * math.sin(ph + k * 1.2) * (k + 1) / 5)
        pts.append(add(pts[-1], (math.cos(a), math.sin(a)), 2.8))
    groups.append(Group([Capsule(pts[k], pts[k + 1], 1.3 - 0.14 * k, "scarf") for k in range(5)]))
    # Trident held overhead in both hands, tip at the top of the frame.
    sx = grip[0]
    prongs = [Capsule((sx, 33.4), (sx, 37.6), 0.6, "metal"),
              Capsule((sx - 2.3, 33.0), (sx - 2.6, 36.4), 0.55, "metal"),
              Capsule((sx + 2.3, 33.0), (sx + 2.6, 36.4), 0.55, "metal"),
              Capsule((sx - 2.4, 32.8), (sx + 2.4, 32.8), 0.6, "metal")]
    groups.append(Group([Capsule((sx, 27.0), (sx, 32.8), 0.6, ("metal", 2))] + prongs))
    # Back leg: trailing down, bending on the off beat.
    kb = (10.6 - 0.8 * c, 8.4)
    fb = (10.2 - 2.2 * max(0.0, c), 4.4 + 1.8 * max(0.0, c))
    groups.append(Group([Capsule((11.0, 12.6), kb, 1.6, "suit", True), Capsule(kb, fb, 1.4, "suit", True),
                         Capsule(fb, add(fb, (-1.2, -1.0)), 1.1, ("skin", 3))]))

    def torso(t):
        return "scarf" if 0.08 <= t <= 0.22 else "suit"
    groups.append(Group([Capsule(hip, shoulder, 3.2, torso)], outline=False))
    # Front leg: knee pulled up, then kicked down.
    kf = (13.8 + 1.2 * max(0.0, -c), 8.6 + 2.4 * max(0.0, -c))
    ff = (14.0 + 0.8 * max(0.0, -c), 4.4 + 3.0 * max(0.0, -c))
    groups.append(Group([Capsule((13.0, 12.6), kf, 1.6, "suit"), Capsule(kf, ff, 1.4, "suit"),
                         Capsule(ff, add(ff, (1.2, -1.0)), 1.1, "skin")]))

    # Head: hooded, two horns curving up and out, glowing eyes, a grin.
    def face(u, v):
        if v < 0.8 and abs(u) < 2.6:
            return "skin"
        return "suit"
    horns = [Capsule((9.6, 27.2), (6.6, 28.4), 1.1, "horn"), Capsule((6.6, 28.4), (5.0, 31.2), 0.7, "horn"),
             Capsule((14.4, 27.2), (17.4, 28.4), 1.1, "horn"), Capsule((17.4, 28.4), (19.0, 31.2), 0.7, "horn")]
    groups.append(Group(horns))
    dots = [(10.6, 24.6, ("eye", 0)), (13.4, 24.6, ("eye", 0)), (11.0, 23.0, ("ol", 0)), (12.0, 22.6, ("ol", 0)),
            (13.0, 23.0, ("ol", 0))]
    groups.append(Group([Ellipse(head, 3.8, 3.5, 0, face)], dots=dots))
    # Arms straight up either side of the head, hands meeting on the shaft.
    for side, back in ((-1, True), (1, False)):
        sh = (12.0 + 2.8 * side, 20.6)
        el = (12.0 + 5.4 * side, 24.6)
        groups.append(Group([Capsule(sh, el, 1.2, "skin", back), Capsule(el, add(grip, (1.0 * side, -0.4)), 1.1,
                                                                         "skin", back),
                             Ellipse(add(grip, (0.9 * side, -0.2)), 1.3, 1.2, 0, "skin", back)]))
    return groups


# ---------------------------------------------------------------------------------------------
# The wototo: 40 x 32, pivot at its centre, flying left.

WOTOTO = {
    "body": ["#f0b480", "#c07a48", "#844a2a", "#502a16"],
    "belly": ["#ffe2b0", "#eab880", "#b88450", "#7a5430"],
    "wing": ["#d8609a", "#a03a72", "#66214a", "#3a102a"],
    "beak": ["#fff08a", "#f4b63a", "#b87a1c", "#6e4410"],
    "eye": ["#ffffff"], "pupil": ["#d01c28"],
    "ol": ["#1a0a12"],
}
WW, WH = 40, 32


def wing(shoulder, deg, back):
    """A bat wing from the shoulder: three fingers with scalloped leather between them. `deg` lifts
    it (positive up); it reaches back to the right, since the wototo flies left."""
    pts = [(0, 0), (4, 3), (9, 5), (14, 5), (17, 3), (15, 1), (13, 0), (11, -2), (8, -1), (6, -3), (3, -2)]

    def m(u, v):
        base = 0 if v > 2.5 else (1 if v > -0.5 else 2)
        return ("wing", base + (1 if back else 0))
    bones = []
    for tip in ((14, 5), (13, 0), (6, -3)):
        a = rot(add(shoulder, tip), shoulder, deg)
        bones.append(Capsule(shoulder, a, 0.45, ("wing", 3 if back else 2)))
    return [Poly(shoulder, deg, pts, m)] + bones


def wototo_pose(i):
    flap = [34, 8, -34, 8][i]
    bob = [0.0, 0.6, 1.0, 0.6][i]
    c = (18.0, 12.0 + bob)
    groups = []
    groups.append(Group(wing(add(c, (2.0, 3.0)), flap + 14, True)))
    # Tail feathers to the right.
    groups.append(Group([Capsule(add(c, (6.0, 0.0)), add(c, (12.0, 2.4)), 1.1, "body", True),
                         Capsule(add(c, (6.0, -0.6)), add(c, (12.4, -1.2)), 1.0, "body", True)]))

    def body_mat(u, v):
        if v < -1.0 and u < 2.5:
            return "belly"
        return "body"
    talons = [Capsule(add(c, (-1.0, -5.0)), add(c, (-2.0, -7.6)), 0.7, ("beak", 2)),
              Capsule(add(c, (1.6, -5.0)), add(c, (1.2, -7.6)), 0.7, ("beak", 2))]
    groups.append(Group(talons))
    ears = [Capsule(add(c, (-4.4, 5.2)), add(c, (-6.2, 8.6)), 1.0, "body"),
            Capsule(add(c, (-1.0, 5.8)), add(c, (0.2, 9.0)), 1.0, "body")]
    groups.append(Group(ears))
    groups.append(Group([Ellipse(c, 7.0, 6.0, 0, body_mat)]))
    # The big hooked beak, pointing left.
    beak_pts = [(0, 1.6), (-5.5, 0.6), (-8.0, -1.6), (-6.4, -1.2), (-4.0, -1.6), (0, -1.8)]

    def beak_mat(u, v):
        return ("beak", 0 if v > 0.4 else (1 if v > -1.0 else 2))
    groups.append(Group([Poly(add(c, (-5.0, 0.6)), 0, beak_pts, beak_mat)]))
    ex, ey = c[0] - 3.2, c[1] + 2.4
    eye = Ellipse((ex, ey), 2.0, 2.0, 0, ("eye", 0))
    groups.append(Group([eye], dots=[(ex - 0.8, ey - 0.2, ("pupil", 0)), (ex - 0.8, ey + 0.8, ("pupil", 0)),
                                     (ex - 1.8, ey + 0.4, ("pupil", 0)), (ex + 0.6, ey + 2.0, ("ol", 0)),
                                     (ex - 0.6, ey + 2.2, ("ol", 0)), (ex - 1.8, ey + 1.8, ("ol", 0))]))
    groups.append(Group(wing(add(c, (0.5, 2.0)), flap, False)))
    return groups


# ---------------------------------------------------------------------------------------------
# Markers: hot colours, one frame lit, one brighter, one out.

HOT = {
    "white": "#ffffff", "yellow": "#fff25a", "orange": "#ffa020", "red": "#ff2a2a", "ol": "#3a0608",
}
DIM = {
    "white": "#b8302a", "yellow": "#902018", "orange": "#701810", "red": "#581008", "ol": "#2a0406",
}


def arrow_left(w, h):
    """A left-pointing arrow with a bang inside; returns a grid of colour keys."""
    g = [[None] * w for _ in range(h)]
    cy = (h - 1) / 2.0
    for y in range(h):
        for x in range(w):
            dy = abs(y - cy)
            head = x < 13 and dy <= x * 0.9 + 0.5
            shaft = 12 <= x <= w - 3 and dy <= 4.5
            if head or shaft:
                g[y][x] = "red"
                if (x < 13 and dy <= x * 0.9 - 1.8) or (13 <= x <= w - 5 and dy <= 2.6):
                    g[y][x] = "orange"
                if (x < 13 and dy <= x * 0.9 - 4.0) or (13 <= x <= w - 7 and dy <= 1.0):
                    g[y][x] = "yellow"
    # the bang, white over the shaft
    for y in range(h):
        for x in range(w):
            bx = x - (w - 12)
            if -1 <= bx <= 0 and (3 <= y - (cy - 6) <= 8 or 10 <= y - (cy - 6) <= 11):
                g[y][x] = "white"
    return outline_keys(g)


def outline_keys(g):
    h, w = len(g), len(g[0])
    out = [row[:] for row in g]
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] is not None
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = "ol"
    return out


def ground_warning(w, h, ground_rows, phase):
    """A crack glowing through the ground (the bottom rows) with an up arrow either side of the
    runner, who stands in the middle. `phase` shifts the glow so the lit frames flicker."""
    g = [[None] * w for _ in range(h)]
    top = h - ground_rows  # first row (from the top) of the ground strip
    mid = (w - 1) / 2.0
    for y in range(top - 2, h):
        for x in range(w):
            d = abs(x - mid)
            jag = 1.6 * math.sin(x * 0.9 + phase) + 0.8 * math.sin(x * 2.3)
            depth = y - top
            reach = (w / 2.0) * (1.0 - max(0, -depth) * 0.35) - abs(jag)
            if d > reach:
                continue
            core = abs(depth - ground_rows * 0.45 - jag * 0.6)
            if core < 1.0:
                g[y][x] = "white"
            elif core < 2.6:
                g[y][x] = "yellow"
            elif core < 4.4:
                g[y][x] = "orange"
            elif core < 6.5:
                g[y][x] = "red"
    # Two arrows pointing up, beside the runner's feet.
    for ax in (6, w - 7):
        for y in range(0, top - 1):
            for x in range(w):
                dx = abs(x - ax)
                tip = y
                if tip < 7 and dx <= tip * 0.9 + 0.4:
                    g[y][x] = "red" if dx > tip * 0.9 - 1.6 else ("yellow" if dx < tip * 0.9 - 3.0 else "orange")
                elif 6 <= tip and dx <= 1.6:
                    g[y][x] = "orange" if dx > 0.6 else "yellow"
    return outline_keys(g)


def keys_to_hex(g, pal, lit=True):
    return [[None if k is None else pal[k] for k in row] for row in g]


# ---------------------------------------------------------------------------------------------


def main():
    sp = os.path.join(ROOT, "assets", "sprites")
    an = os.path.join(ROOT, "assets", "anims")

    sw = SheetWriter("The enemy Brisel: a teal horned imp in crimson that leaps up out of the ground,\n"
                     "trident first. Drawn by scripts/art/fighters_air.py; 24 x 40 frames.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    leap = []
    for i in range(4):
        nm = f"BriselEnemyLeap_{i}"
        sw.frame(nm, render(brisel_pose(i), BW, BH, BRISEL, nm))
        leap.append(nm)
    with open(os.path.join(sp, "brisel_enemy.sheet"), "w") as f:
        f.write(sw.text())

    sw = SheetWriter("The wototo: a round bat-owl with a big hooked beak and magenta wings, flying left.\n"
                     "Drawn by scripts/art/fighters_air.py; 40 x 32 frames.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    fly = []
    for i in range(4):
        nm = f"WototoFly_{i}"
        sw.frame(nm, render(wototo_pose(i), WW, WH, WOTOTO, nm))
        fly.append(nm)
    with open(os.path.join(sp, "wototo.sheet"), "w") as f:
        f.write(sw.text())

    sw = SheetWriter("Warnings of the fighters from below and from the right: lit, brighter, out.\n"
                     "Drawn by scripts/art/fighters_air.py.")
    # Under the runner: 64 x 36, the bottom 20 rows sit in the ground strip, the lowest 4 below
    # the view's edge, so the picture's pivot is 4 rows up from its bottom.
    sw.directive("ppu 16\npivot 0.5 0.1111\nrepeat off\n")
    ground_lit = ground_warning(64, 36, 20, 0.0)
    sw.frame("IncomingBrisel_0", keys_to_hex(ground_lit, HOT))
    brighter = ground_warning(64, 36, 20, 1.7)
    sw.frame("IncomingBrisel_1", keys_to_hex([[("white" if k in ("yellow",) else k) for k in row]
                                              for row in brighter], HOT))
    sw.frame("IncomingBrisel_2", keys_to_hex(ground_lit, DIM))
    # At the right edge: 32 x 24, a bang in a left-pointing arrow.
    sw.directive("pivot 0.5 0.5")
    arrow = arrow_left(32, 23)
    sw.frame("IncomingWototo_0", keys_to_hex(arrow, HOT))
    sw.frame("IncomingWototo_1", keys_to_hex([[("white" if k == "yellow" else ("yellow" if k == "orange" else k))
                                               for k in row] for row in arrow], HOT))
    sw.frame("IncomingWototo_2", keys_to_hex(arrow, DIM))
    with open(os.path.join(sp, "markers_air.sheet"), "w") as f:
        f.write(sw.text())

    blink = lambda base: [f"{base}_0", f"{base}_1", f"{base}_0", f"{base}_2"]  # noqa: E731
    sets = {
        "brisel_enemy.json": {
            "BriselEnemyLeap": {"frames": leap, "fps": 12, "loop": True},
            "IncomingBriselBlink": {"frames": blink("IncomingBrisel"), "fps": 10, "loop": True},
        },
        "wototo.json": {
            "WototoFly": {"frames": fly, "fps": 12, "loop": True},
            "IncomingWototoBlink": {"frames": blink("IncomingWototo"), "fps": 10, "loop": True},
        },
    }
    for fname, states in sets.items():
        lines = ['{', '  "states": {']
        items = list(states.items())
        for n, (st, s) in enumerate(items):
            lines.append(f'    {json.dumps(st)}: {json.dumps(s)}' + ("," if n + 1 < len(items) else ""))
        lines += ['  }', '}', '']
        with open(os.path.join(an, fname), "w") as f:
            f.write("\n".join(lines))


if __name__ == "__main__":
    main()
