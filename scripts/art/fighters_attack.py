#!/usr/bin/env python3
"""Draws the thrower, the grabber and the stomper with their warnings:

  dravia.sheet         Dravia, the fan dancer who sinks from above, and her spinning fan
  cadrum.sheet         Cadrum, the hunched wrestler who grabs (walk, grab and hold)
  gundra.sheet         Gundra, the horned stomper (walk, leap) and the rock slabs it rides
  markers_attack.sheet the blinking warnings for Dravia (top edge) and Gundra (right edge)

and their animation sets (assets/anims/dravia.json, fan.json, cadrum.json, gundra.json).
All three fighters face left, towards the runner. Same scale and light as the ninjas: 16 pixels a
unit, light from the top left, a dark outline round every figure.

Run:  python3 scripts/art/fighters_attack.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, Poly, SheetWriter, add, down, rot  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# ---------------------------------------------------------------------------------------------
# Palettes: three or four shades a colour, lit side first.

DRAVIA = {
    "silk": ["#5ee0c0", "#28a890", "#16706a", "#0c4448"],   # teal kimono
    "obi": ["#ffe27a", "#f0b030", "#b8741a", "#7a4410"],    # gold sash
    "hair": ["#5a5070", "#3a3050", "#262036", "#161222"],
    "skin": ["#fff0e0", "#f4cdb4", "#d09c84", "#9a6a58"],
    "fan": ["#fff8e8", "#f4dcc0", "#d8b090", "#a07860"],
    "rib": ["#e83848", "#b01c30", "#781020", "#4a0812"],
    "ol": ["#0a1418"], "eye": ["#1a0c10"], "lip": ["#e83848"],
}
CADRUM = {
    "skin": ["#e0946a", "#b86a48", "#8a4830", "#5c2e1e"],   # sun-burnt hide
    "belt": ["#b070e0", "#7c44b0", "#52287a", "#341650"],   # purple wrestling belt
    "knot": ["#3a2a2a", "#261a1a", "#160e0e", "#0c0808"],
    "wrap": ["#f4ecd8", "#d4c8a8", "#a89878", "#786c54"],
    "ol": ["#1a0a06"], "eye": ["#fff4a0"], "brow": ["#1a0a06"], "mouth": ["#3a0a0a"],
}
GUNDRA = {
    "armour": ["#f0a040", "#c06c20", "#8a4414", "#56280a"],  # bronze plates
    "skin": ["#9ad06a", "#6a9e44", "#46702c", "#2a4a1a"],    # ogre green
    "horn": ["#fffae8", "#e8dcc0", "#b8a888", "#807258"],
    "cloth": ["#604838", "#463428", "#30221a", "#1e140e"],
    "ol": ["#140c04"], "eye": ["#ff4030"], "tusk": ["#fffae8"],
}
ROCK = {
    "rock": ["#b8a8a0", "#8a7a74", "#62544e", "#3e3430"],
    "moss": ["#a6d070", "#74a040", "#4a7028", "#2c4818"],
    "ol": ["#181010"],
}


def colour(pal, rows):
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


def cap(a, b, r, mat, back=False):
    return Capsule(a, b, r, mat, back)


def limb(j, angles, lengths):
    """Points of a chain of segments from joint `j`, each hanging at its angle (0 = down, + = forward,
    here forward is to the LEFT, since the fighters face the runner)."""
    pts = [j]
    for a, n in zip(angles, lengths):
        d = down(a)
        pts.append(add(pts[-1], (-d[0], d[1]), n))
    return pts


def fit(cv, ground, name):
    """Crops a canvas centred across; standing figures on the bottom row, the rest centred up and
    down as well."""
    rs = [r for _, r in cv.px]
    dy = 0
    if not ground:
        dy = int(round((min(rs) + max(rs)) / 2.0 - cv.M - (cv.h - 1) / 2.0))
    return cv.crop(ground=ground, dy=dy, name=name, centre_x=True)


def render(w, h, groups, ground=True, name="?"):
    cv = Canvas(w, h)
    for g in groups:
        cv.draw(g)
    cv.outline()
    return fit(cv, ground, name)


# ---------------------------------------------------------------------------------------------
# Dravia: a kunoichi in a wide-sleeved kimono, hair in two buns pierced with pins, an open fan
# in each hand. She sinks with her sleeves and obi streaming upwards.


def dravia_pose(throw, sway, name):
    """throw: 0 wind-up (fan held back over the head), 1 thrown (arm out to the left), 2 follow
    through, 3 glide with both fans spread."""
    W, H = 34, 40
    hip = (17.0 + sway * 0.5, 12.0)
    shoulder = (16.5 + sway * 0.5, 20.5)
    head = (15.6 + sway * 0.4, 25.6)
    groups = []
    # Obi tails streaming up behind.
    tail = [hip]
    for k in range(4):
        a = math.radians(70 + 14 * math.sin(sway + k))
        tail.append(add(tail[-1], (math.cos(a) * 0.6 + 0.9, math.sin(a)), 2.4))
    groups.append(Group([cap(tail[k], tail[k + 1], 1.2 - 0.15 * k, "obi") for k in range(4)]))
    # Back arm with its fan.
    back_arm = {0: (150, 170), 1: (60, 100), 2: (100, 120), 3: (-120, -100)}[throw]
    ja = add(shoulder, (1.2, -0.6))
    pa = limb(ja, back_arm, (3.6, 3.4))
    back_fan = fan_shape(pa[2], {0: 200, 1: 120, 2: 160, 3: -40}[throw], 5.2, back=True)
    groups.append(Group([cap(pa[0], pa[1], 1.9, "silk", True), cap(pa[1], pa[2], 1.6, "silk", True)]))
    groups.append(Group(back_fan))
    # Kimono: the body flares into a bell of cloth that the fall lifts at the hem.
    def kimono(u, v):
        if 5.2 <= v <= 7.4:
            return "obi"
        return "silk"
    lift = 1.5 * math.sin(sway)
    body = Poly(hip, 0, [(-3.2, 8.8), (3.2, 8.8), (4.0, 4.0), (7.4, -4.0 + lift), (4.2, -8.6 - lift),
                         (-1.0, -9.4 + lift), (-5.6, -7.8), (-4.4, 0.0), (-3.0, 4.2)],
                lambda u, v: (kimono(u, v + 4.0), 0 if u < -1.5 and v > -2 else (1 if u < 2.5 else 2)))
    groups.append(Group([body]))
    # Sandalled feet peeking under the hem, pointed down.
    groups.append(Group([cap((15.0, 3.4 - lift), (14.6, 1.2 - lift), 1.1, ("skin", 1)),
                         cap((18.0, 3.0 + lift), (18.6, 0.8 + lift), 1.1, ("skin", 2))]))
    # Head: pale face turned left, dark hair with two buns and long pins.
    def face(u, v):
        if v > 0.8 or u > 1.2:
            return "hair"
        return "skin"
    hair = Group([Ellipse(add(head, (3.0, 2.6)), 2.3, 2.2, 0, "hair"), Ellipse(add(head, (-0.6, 3.8)), 2.2, 2.0, 0,
                                                                              "hair"),
                  cap(add(head, (4.0, 3.4)), add(head, (7.0, 6.6)), 0.5, ("obi", 0)),
                  cap(add(head, (-0.4, 4.6)), add(head, (-2.2, 8.0)), 0.5, ("obi", 0))])
    groups.append(hair)
    eye = add(head, (-1.8, 0.3))
    groups.append(Group([Ellipse(head, 3.6, 3.6, 0, lambda u, v: face(-u, v)),
                         cap(add(head, (1.0, -2.8)), add(head, (4.6, -6.0)), 0.9, "hair")],
                        dots=[(eye[0], eye[1], ("eye", 0)), (eye[0] - 1, eye[1] - 2, ("lip", 0))]))
    # Front arm with its fan: big sleeve hanging from the forearm.
    front_arm = {0: (170, 200), 1: (95, 92), 2: (60, 30), 3: (120, 100)}[throw]
    jf = add(shoulder, (-1.0, -0.6))
    pf = limb(jf, front_arm, (3.8, 3.6))
    sleeve = add(pf[1], (0.6, -2.8))
    groups.append(Group([cap(pf[0], pf[1], 2.0, "silk"), cap(pf[1], pf[2], 1.7, "silk"),
                         cap(pf[1], sleeve, 2.0, ("silk", 1)),
                         Ellipse(pf[2], 1.2, 1.2, 0, "skin")]))
    front_fan = {0: 70, 1: 180, 2: 230, 3: 150}[throw]
    if throw != 1:  # on the throw her front hand is empty: the fan is flying
        groups.append(Group(fan_shape(pf[2], front_fan, 5.6)))
    return render(W, H, groups, ground=False, name=name)


def fan_shape(pivot, deg, r, back=False):
    """An open folding fan: a half disc of paper on red ribs, its rivet at `pivot`, opening towards
    `deg` (0 = right, counter-clockwise)."""
    ribs = [math.radians(a) for a in (-45, 0, 45)]

    def paper(u, v):
        d = math.hypot(u, v)
        if d < r * 0.3:
            return ("rib", 1)
        if d > r * 0.8:
            return ("rib", 0 if v > 0 else 1)
        if any(abs(-math.sin(a) * u + math.cos(a) * v) < 0.5 for a in ribs):
            return ("rib", 2)
        return ("fan", (0 if v > 0 else 1) + (1 if back else 0))
    pts = [(0, 0)]
    for k in range(0, 13):
        a = math.radians(-80 + k * 160 / 12)
        pts.append((math.cos(a) * r, math.sin(a) * r))
    return [Poly(pivot, deg, pts, paper)]


def fan_frames():
    out = []
    for k in range(4):
        # 17 px across with its outline: it reads at phone size; its box stays the paper's middle.
        cv = Canvas(20, 20)
        cv.draw(Group(fan_shape((10.0, 10.0), 90 * k + 20, 8.0)))
        cv.outline()
        out.append(fit(cv, False, "fan"))
    return out


# ---------------------------------------------------------------------------------------------
# Cadrum: a hulking, hunched wrestler; bald with a black topknot, a huge chest and arms that hang
# to his knees, a purple belt, wrapped fists. He leans towards the runner.


def cadrum_pose(legs, arms, bob, name, lean=16, head_dy=0.0, brow=True):
    W, H = 36, 36
    hip = (19.0, 11.0 + bob)
    t = math.radians(lean)
    U = (-math.sin(t), math.cos(t))
    shoulder = add(hip, U, 10.5)
    head = add(add(shoulder, U, 3.8 + head_dy), (-2.6, 0))
    groups = []

    def leg(j, th, sh, back):
        p = limb(j, (th, sh), (4.6, 4.4))
        toe = add(p[2], (-2.6, 0.2))
        mat = "skin"
        return Group([cap(p[0], p[1], 2.6, mat, back), cap(p[1], p[2], 2.2, mat, back),
                      cap(p[2], toe, 1.6, ("wrap", 2 if back else 1))])

    def arm(j, ua, fa, back):
        p = limb(j, (ua, fa), (5.6, 5.4))
        fist = add(p[2], (p[2][0] - p[1][0], p[2][1] - p[1][1]), 0.25)
        return Group([cap(p[0], p[1], 2.5, "skin", back), cap(p[1], p[2], 2.4, "skin", back),
                      Ellipse(fist, 2.3, 2.2, 0, ("wrap", 2 if back else 0))])

    groups.append(arm(add(shoulder, (2.6, -0.8)), arms[1][0], arms[1][1], True))
    groups.append(leg(add(hip, (2.0, 0)), legs[1][0], legs[1][1], True))

    def torso(u, v):
        if -1.6 <= v <= 1.4:
            return "belt"
        return "skin"
    body = Ellipse(add(hip, U, 5.6), 6.6, 7.4, lean, lambda u, v: (torso(u, v + 3.8),
                                                                  0 if u < -2 and v > 0 else (1 if u < 3 else 2)))
    belly = Ellipse(add(add(hip, U, 3.0), (-2.0, 0)), 4.6, 4.0, 0, "skin")
    groups.append(Group([belly, body]))
    belt = Capsule(add(add(hip, U, 1.4), (-5.6, 0)), add(add(hip, U, 1.4), (4.6, 0)), 1.3, "belt")
    groups.append(Group([belt], outline=False))
    groups.append(leg(add(hip, (-2.0, 0)), legs[0][0], legs[0][1], False))

    # Head: small for the body, bald, heavy brow, topknot at the back.
    def face(u, v):
        return "skin"
    eye = add(head, (-1.6, 0.4))
    dots = [(eye[0], eye[1], ("eye", 0))]
    if brow:
        dots += [(eye[0] - 1, eye[1] + 1, ("brow", 0)), (eye[0], eye[1] + 1, ("brow", 0)),
                 (eye[0] + 1, eye[1] + 1, ("brow", 0))]
    mouth = add(head, (-2.4, -1.8))
    dots += [(mouth[0], mouth[1], ("mouth", 0)), (mouth[0] + 1, mouth[1], ("mouth", 0))]
    groups.append(Group([Ellipse(add(head, (2.6, 2.6)), 1.5, 1.7, 0, "knot"),
                         cap(add(head, (3.4, 3.6)), add(head, (5.2, 2.0)), 0.9, "knot")]))
    groups.append(Group([Ellipse(head, 3.5, 3.3, 0, face)], dots=dots))
    groups.append(arm(add(shoulder, (-2.8, -0.6)), arms[0][0], arms[0][1], False))
    return render(W, H, groups, ground=True, name=name)


def cadrum_walk():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        c = math.cos(2 * math.pi * i / 4)
        legs = ((10 + 22 * s, -10 + 22 * s - 18 * max(0, c)), (10 - 22 * s, -10 - 22 * s - 18 * max(0, -c)))
        arms = ((20 - 14 * s, 30 - 14 * s), (20 + 14 * s, 34 + 14 * s))
        out.append(cadrum_pose(legs, arms, abs(c) * 0.8, f"CadrumWalk_{i}"))
    return out


# The grab: arms reach, then clamp up and in (the runner hangs in front of his chest); on the hold
# loop he rears back and head-butts, 25 frames a blow.
def cadrum_grab():
    legs = ((24, -4), (-8, -20))
    return [
        cadrum_pose(legs, ((88, 92), (78, 86)), 0, "CadrumGrab_0", lean=26),
        cadrum_pose(legs, ((92, 120), (82, 112)), 0.5, "CadrumGrab_1", lean=18),
        cadrum_pose(legs, ((96, 138), (86, 130)), 0.5, "CadrumGrab_2", lean=12),
        cadrum_pose(legs, ((98, 142), (88, 134)), 0.0, "CadrumGrab_3", lean=10),
    ]


def cadrum_hold():
    legs = ((24, -4), (-8, -20))
    return [
        # blow: head forward and down, arms crushing in
        cadrum_pose(legs, ((92, 128), (82, 120)), -0.5, "CadrumHold_0", lean=32, head_dy=-1.0),
        cadrum_pose(legs, ((95, 136), (85, 128)), 0.0, "CadrumHold_1", lean=20),
        cadrum_pose(legs, ((98, 142), (88, 134)), 0.5, "CadrumHold_2", lean=10),
        cadrum_pose(legs, ((98, 142), (88, 134)), 0.5, "CadrumHold_3", lean=8),
        # rears back for the next blow
        cadrum_pose(legs, ((102, 148), (92, 140)), 1.0, "CadrumHold_4", lean=-4, head_dy=0.6),
    ]


# ---------------------------------------------------------------------------------------------
# Gundra: a squat ogre in bronze plates with a horned helmet, tusks, short thick legs and big fists.
# It waddles on its slabs; the leap tucks the knees and raises both fists for the stomp.


def gundra_pose(legs, arms, bob, name, crouch=0.0, lean=8):
    W, H = 38, 42
    hip = (18.0, 10.0 + bob - crouch)
    t = math.radians(lean)
    U = (-math.sin(t), math.cos(t))
    chest = add(hip, U, 8.0)
    head = add(add(chest, U, 6.2), (-1.2, 0))
    groups = []

    def leg(j, th, sh, back):
        p = limb(j, (th, sh), (4.0, 3.8))
        toe = add(p[2], (-3.0, 0.0))
        return Group([cap(p[0], p[1], 2.6, "cloth", back), cap(p[1], p[2], 2.4, "skin", back),
                      cap(p[2], toe, 2.0, ("armour", 2 if back else 1))])

    def arm(j, ua, fa, back):
        p = limb(j, (ua, fa), (4.4, 4.2))
        fist = add(p[2], (p[2][0] - p[1][0], p[2][1] - p[1][1]), 0.3)
        return Group([Ellipse(p[0], 3.0, 2.6, 0, ("armour", 1 if back else 0)), cap(p[0], p[1], 2.2, "skin", back),
                      cap(p[1], p[2], 2.3, "skin", back), Ellipse(fist, 2.4, 2.3, 0, ("skin", 2 if back else 1))])

    groups.append(arm(add(chest, (3.2, 1.0)), arms[1][0], arms[1][1], True))
    groups.append(leg(add(hip, (2.4, 0)), legs[1][0], legs[1][1], True))

    def plates(u, v):
        band = int((v + 20) // 3.2) % 2
        shade = 0 if u < -2.5 and v > 0 else (1 if u < 3 else 2)
        return ("armour", shade + band)
    groups.append(Group([Ellipse(add(hip, U, 4.2), 7.6, 7.0, lean, plates)]))
    groups.append(leg(add(hip, (-2.6, 0)), legs[0][0], legs[0][1], False))

    # Helmet with two great horns sweeping up and forward; a slit where the red eyes glow.
    def helm(u, v):
        if -1.0 <= v <= 0.4 and u < 1.8:
            return ("skin", 1)
        return "armour"
    eye = add(head, (-1.8, -0.2))
    tusk = add(head, (-2.8, -2.6))
    groups.append(Group([cap(add(head, (2.4, 2.0)), add(head, (5.6, 6.4)), 1.4, "horn"),
                         cap(add(head, (5.6, 6.4)), add(head, (4.4, 9.2)), 0.8, "horn"),
                         cap(add(head, (-2.4, 2.0)), add(head, (-5.6, 6.0)), 1.4, "horn"),
                         cap(add(head, (-5.6, 6.0)), add(head, (-4.6, 8.8)), 0.8, "horn")]))
    groups.append(Group([Ellipse(head, 4.2, 3.9, 0, helm)],
                        dots=[(eye[0], eye[1], ("eye", 0)), (eye[0] - 1, eye[1], ("eye", 0)),
                              (tusk[0], tusk[1], ("tusk", 0)), (tusk[0], tusk[1] + 1, ("tusk", 0))]))
    groups.append(arm(add(chest, (-3.4, 0.6)), arms[0][0], arms[0][1], False))
    return render(W, H, groups, ground=True, name=name)


def gundra_walk():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        legs = ((12 + 18 * s, -6 + 18 * s), (12 - 18 * s, -6 - 18 * s))
        arms = ((30 - 18 * s, 70 - 10 * s), (30 + 18 * s, 70 + 10 * s))
        out.append(gundra_pose(legs, arms, abs(math.cos(2 * math.pi * i / 4)) * 0.8, f"gundraWalk_{i}"))
    return out


def gundra_jump():
    return [
        # the spring: knees bent, fists swung back
        gundra_pose(((60, -30), (40, -40)), ((-40, -10), (-30, 0)), 0, "gundraJump_0", crouch=1.5, lean=20),
        # airborne, both fists overhead
        gundra_pose(((100, 10), (80, -5)), ((170, 190), (160, 185)), 0, "gundraJump_1", lean=0),
        # coming down: knees tucked, fists hammering down in front
        gundra_pose(((110, 20), (95, 5)), ((120, 60), (110, 50)), 0, "gundraJump_2", lean=26),
    ]


def slab():
    """One rock slab Gundra rides in on: 22 x 11, mossy on top, ragged below."""
    w, h = 22, 11
    cv = Canvas(w, h)
    shapes = [Poly((0, 0), 0, [(0.5, 7.5), (19.5, 7.5), (19.0, 4.0), (16.0, 1.0), (11.0, 0.2), (6.0, 1.4),
                               (1.4, 3.6)],
                   lambda u, v: ("rock", 0 if v > 6 else (1 if v > 3.5 else 2)))]
    cv.draw(Group(shapes))
    cv.draw(Group([Capsule((2.0, 7.2), (18.0, 7.2), 0.9, lambda t: ("moss", 0 if t < 0.5 else 1))],
                  outline=False))
    cv.outline()
    rows = fit(cv, False, "gundraGround")
    # cracks
    for (x, y) in [(6, 4), (7, 5), (13, 3), (13, 4), (14, 5)]:
        if rows[y][x] is not None and rows[y][x][0] == "rock":
            rows[y][x] = ("rock", 3)
    return rows


# ---------------------------------------------------------------------------------------------
# Warnings: white-hot badges with a warm glow, brighter than anything else on screen, each with the
# fighter's own sign and an arrow from where it comes.

WARN = {
    "hot": ["#ffffff", "#fff8b0", "#ffe040", "#ffa820"],
    "red": ["#ff5030", "#e02010", "#a01008", "#600804"],
    "ol": ["#2a0800"],
}


def warning(sign, arrow, lit, name):
    """sign: 'fan' or 'horns'; arrow: 'down' or 'left'; lit: 0 full, 1 dimmed."""
    w, h = 28, 28
    cv = Canvas(w, h)
    c = (12.0, 13.0) if arrow == "down" else (13.0, 12.0)
    s = lit
    badge = Poly(c, 45, [(-7.4, -7.4), (7.4, -7.4), (7.4, 7.4), (-7.4, 7.4)],
                 lambda u, v: ("hot", s + (0 if u + v > 2 else 1)))
    cv.draw(Group([badge]))
    inner = []
    if sign == "fan":
        inner = fan_shape(add(c, (0, -4.2)), 90, 7.0)
        inner = [Poly(p.o, p.deg, p.pts, lambda u, v: ("red", 1 if u < 0 else 0)) for p in inner]
        cv.draw(Group(inner, outline=False))
    else:
        cv.draw(Group([Capsule(add(c, (-3.4, -2.0)), add(c, (-5.0, 3.6)), 1.2, ("red", 0)),
                       Capsule(add(c, (3.4, -2.0)), add(c, (5.0, 3.6)), 1.2, ("red", 0)),
                       Ellipse(add(c, (0, -2.6)), 3.4, 2.6, 0, ("red", 1))], outline=False))
    if arrow == "down":
        tip = Poly((12.0, 0.0), 0, [(-5.5, 4.0), (5.5, 4.0), (0.0, -0.2)], lambda u, v: ("hot", s))
    else:
        tip = Poly((0.0, 12.0), 0, [(4.0, -5.5), (4.0, 5.5), (-0.2, 0.0)], lambda u, v: ("hot", s))
    cv.draw(Group([tip]))
    cv.outline()
    return fit(cv, False, name)


# ---------------------------------------------------------------------------------------------


def sheet(path, blurb, frames):
    sw = SheetWriter(blurb + "\nDrawn by scripts/art/fighters_attack.py.")
    for name, rows, pv, p in frames:
        sw.directive(f"ppu 16\npivot {pv[0]} {pv[1]}\nrepeat off\n")
        sw.frame(name, colour(p, rows))
    with open(os.path.join(ROOT, "assets", "sprites", path), "w") as f:
        f.write(sw.text())


def write_anims(name, states):
    lines = ['{', '  "states": {']
    items = list(states.items())
    for n, (st, s) in enumerate(items):
        lines.append(f'    {json.dumps(st)}: {json.dumps(s)}' + ("," if n + 1 < len(items) else ""))
    lines += ['  }', '}', '']
    with open(os.path.join(ROOT, "assets", "anims", name + ".json"), "w") as f:
        f.write("\n".join(lines))


def main():
    # Dravia's pivot is her middle; the fan's its rivet; the walkers stand on their pivot rows.
    dv = []
    poses = [(0, 0.0), (1, 1.6), (2, 3.1), (3, 4.7)]
    for i, (throw, sway) in enumerate(poses):
        dv.append((f"draviaSink_{i}", dravia_pose(throw, sway, f"draviaSink_{i}"), (0.5, 0.5), DRAVIA))
    for i, rows in enumerate(fan_frames()):
        dv.append((f"fan_{i}", rows, (0.5, 0.5), DRAVIA))
    sheet("dravia.sheet", "Dravia: teal-kimono fan dancer sinking from above, and her spinning fan.", dv)

    # Cadrum's centre is 0.75 above his soles (36 px tall: pivot 12/36 from the bottom).
    cd = [(f"CadrumWalk_{i}", r, (0.5, 12 / 36), CADRUM) for i, r in enumerate(cadrum_walk())]
    cd += [(f"CadrumGrab_{i}", r, (0.5, 12 / 36), CADRUM) for i, r in enumerate(cadrum_grab())]
    cd += [(f"CadrumHold_{i}", r, (0.5, 12 / 36), CADRUM) for i, r in enumerate(cadrum_hold())]
    sheet("cadrum.sheet", "Cadrum: hunched bald wrestler with a topknot and a purple belt.", cd)

    # Gundra's feet are 0.25 below its position (42 px tall: pivot 4/42); the slab's top is its
    # position + 0.25.
    gd = [(f"gundraWalk_{i}", r, (0.5, 4 / 42), GUNDRA) for i, r in enumerate(gundra_walk())]
    gd += [(f"gundraJump_{i}", r, (0.5, 4 / 42), GUNDRA) for i, r in enumerate(gundra_jump())]
    gd.append(("gundraGround", slab(), (0.5, 0.5), ROCK))
    sheet("gundra.sheet", "Gundra: squat horned ogre in bronze plates; the mossy slabs it rides.", gd)

    mk = []
    for i in range(2):
        mk.append((f"incomingDravia_{i}", warning("fan", "down", i, f"incomingDravia_{i}"), (0.5, 0.5), WARN))
        mk.append((f"incomingGundra_{i}", warning("horns", "left", i, f"incomingGundra_{i}"), (0.5, 0.5), WARN))
    sheet("markers_attack.sheet", "Warnings for Dravia (from above) and Gundra (from the right).", mk)

    # Dravia's throwing cycle is 23 frames, like her behaviour's: four poses at 60 * 4 / 23 fps.
    write_anims("dravia", {"draviaSink": {"frames": [f"draviaSink_{i}" for i in range(4)], "fps": 240 / 23,
                                          "loop": True}})
    write_anims("fan", {"fanSpin": {"frames": [f"fan_{i}" for i in range(4)], "fps": 20, "loop": True}})
    # Grab: 4 poses in 40 frames, up to the first blow; then a 25-frame blow cycle.
    write_anims("cadrum", {
        "CadrumWalk": {"frames": [f"CadrumWalk_{i}" for i in range(4)], "fps": 8, "loop": True},
        "CadrumGrab": {"frames": ["CadrumGrab_0", "CadrumGrab_1", "CadrumGrab_2", "CadrumGrab_3"], "fps": 6,
                       "loop": False, "next": "CadrumHold"},
        "CadrumHold": {"frames": ["CadrumHold_0", "CadrumHold_1", "CadrumHold_2", "CadrumHold_3",
                                  "CadrumHold_4"], "fps": 12, "loop": True},
    })
    write_anims("gundra", {
        "gundraWalk": {"frames": [f"gundraWalk_{i}" for i in range(4)], "fps": 7, "loop": True},
        "gundraanimjump": {"frames": ["gundraJump_0", "gundraJump_1", "gundraJump_2"], "fps": 10, "loop": False,
                           "next": ""},
    })
    write_anims("markers_attack", {
        "incomingDravia": {"frames": ["incomingDravia_0", "incomingDravia_1"], "fps": 8, "loop": True},
        "incomingGundra": {"frames": ["incomingGundra_0", "incomingGundra_1"], "fps": 8, "loop": True},
    })


if __name__ == "__main__":
    main()
