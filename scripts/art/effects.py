#!/usr/bin/env python3
"""Draws the gore and the cameo: the blood splash, the drops and the ten body parts of the runner
(effects.sheet, anims/effects.json) and the pookaroo that pops up on some deaths
(pookaroo.sheet, anims/pookaroo.json).

Run:  python3 scripts/art/effects.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, SheetWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

BLOOD = ["#ff5050", "#d01c28", "#8c0c18", "#52060e"]

# The runner's own colours (scripts/art/ninjas.py, skin "Varkun").
RUNNER = {
    "suit": ["#4f66b0", "#34447e", "#232d58", "#161b3a"],
    "band": ["#ff6a55", "#dc2a2e", "#921624", "#5e0c16"],
    "belt": ["#6a6e80", "#4a4e5e", "#33363f", "#22242a"],
    "wrap": ["#a88060", "#7a5638", "#553a24", "#3a2616"],
    "metal": ["#e8eef4", "#b0bccc", "#7c8898", "#56606c"],
    "skin": ["#ffdcb4", "#f2b48a", "#c47e5a", "#8e5640"],
    "feet": ["#5c5c6a", "#3c3c48", "#26262e", "#18181e"],
    "meat": BLOOD,
    "bone": ["#ffffff", "#eee6d2", "#c8bc9c", "#8e8468"],
    "eye": ["#ffffff"], "pupil": ["#0c0c18"],
    "ol": ["#0c0c18"],
}


def colour(pal, rows):
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


def centred(cv, name):
    """Crops a canvas with the figure centred both ways (body parts turn about their middle)."""
    rs = [r - cv.M for _, r in cv.px]
    dy = int(round((min(rs) + max(rs)) / 2.0 - (cv.h - 1) / 2.0))
    return cv.crop(ground=False, centre_x=True, dy=dy, name=name)


# ---------------------------------------------------------------------------------------------
# Blood


def splash_frames():
    """A burst from the hit: a core that bursts into spurts, then droplets flying apart, then
    nothing (the drops fly on as objects of their own)."""
    specs = [
        # (core radius, spurts: angle, reach, radius)
        (2.0, [(40, 2.6, 0.9), (150, 2.6, 0.8), (270, 2.4, 0.9)]),
        (3.0, [(20, 4.6, 1.1), (90, 4.4, 1.0), (160, 4.8, 1.2), (230, 4.4, 0.9), (320, 4.4, 1.0)]),
        (2.2, [(10, 6.0, 1.2), (70, 5.8, 0.9), (130, 6.0, 1.1), (200, 5.8, 1.2), (260, 5.4, 1.0),
               (320, 6.0, 0.9)]),
        (0.0, [(35, 6.4, 0.9), (100, 6.6, 0.8), (170, 6.4, 0.9), (240, 6.2, 0.8), (300, 6.6, 0.7),
               (350, 5.8, 0.6)]),
        (0.0, [(60, 6.6, 0.5), (200, 6.6, 0.5), (310, 6.6, 0.4)]),
    ]
    pal = {"b": BLOOD, "ol": [BLOOD[3]]}
    frames = []
    for core, spurts in specs:
        cv = Canvas(18, 18)
        c = (9.0, 9.0)
        shapes = [Ellipse(c, core, core * 0.9, 0, "b")] if core > 0 else []
        for ang, reach, r in spurts:
            a = math.radians(ang)
            tip = (c[0] + math.cos(a) * reach, c[1] + math.sin(a) * reach)
            if core > 0:
                root = (c[0] + math.cos(a) * reach * 0.45, c[1] + math.sin(a) * reach * 0.45)
                shapes.append(Capsule(root, tip, r, "b"))
            else:
                shapes.append(Ellipse(tip, r + 0.35, r + 0.35, 0, "b"))
        cv.draw(Group(shapes, outline=False))
        cv.outline()
        frames.append(colour(pal, cv.crop(ground=False, name="blood")))
    frames.append([[None] * 18 for _ in range(18)])
    return frames


def drop():
    """A teardrop, point up, with a highlight on the upper left."""
    b, ol = BLOOD, "#3a040a"
    return [
        [None, None, ol, None, None],
        [None, ol, b[1], ol, None],
        [ol, b[0], b[1], b[2], ol],
        [ol, b[1], b[1], b[2], ol],
        [None, ol, b[2], ol, None],
    ]


# ---------------------------------------------------------------------------------------------
# Body parts: the runner taken apart, each piece with a bloody end


def stump(p, r, deg):
    """The cut end of a limb: a meat disc with a bone dot."""
    return Group([Ellipse(p, r * 0.7, r, deg, ("meat", 1))], outline=False,
                 dots=[(p[0], p[1], ("bone", 1))])


def head_mat(u, v):
    if 1.3 <= v <= 2.6:
        return "band"
    if -1.2 <= v <= 0.8 and u > -0.4:
        return "skin"
    return "suit"


def part_head():
    c = (8.0, 8.0)
    head = Group([Ellipse(c, 4.4, 4.1, -10, head_mat)],
                 dots=[(c[0] + 2.3, c[1] - 0.6, ("pupil", 0)), (c[0] + 1.3, c[1] - 0.4, ("eye", 0))])
    tails = Group([Capsule((3.6, 9.6), (1.4, 11.6), 0.8, "band"), Capsule((3.6, 9.2), (1.2, 8.4), 0.7, "band")])
    neck = stump((7.2, 3.6), 1.5, 80)
    return [tails, head, neck]


def torso_mat(t):
    return "belt" if 0.1 <= t <= 0.25 else "suit"


def part_torso():
    a, b = (5.0, 5.0), (11.0, 10.0)
    body = Group([Capsule(a, b, 2.9, torso_mat)])
    sword = Group([Capsule((4.0, 6.6), (9.6, 12.0), 0.55, "metal"), Capsule((9.6, 12.0), (11.0, 13.4), 0.6, "wrap")])
    return [sword, body, stump((11.8, 10.8), 1.5, 40), stump((4.2, 4.2), 1.7, 40)]


def part_upper_arm():
    return [Group([Capsule((5.0, 6.0), (11.0, 9.5), 1.4, "suit")]), stump((11.2, 9.6), 1.2, 30),
            stump((4.8, 5.9), 1.1, 30)]


def part_forearm():
    return [Group([Capsule((4.0, 8.0), (9.5, 6.5), 1.3, "suit"), Ellipse((11.2, 6.0), 1.6, 1.5, 0, "skin")]),
            Group([Capsule((11.6, 6.8), (12.6, 8.2), 0.6, "skin")]), stump((3.9, 8.0), 1.1, -15)]


def part_thigh():
    return [Group([Capsule((5.0, 9.5), (11.0, 6.0), 1.8, "suit")]), stump((4.6, 9.7), 1.6, -30),
            stump((11.3, 5.8), 1.4, -30)]


def part_shin():
    return [Group([Capsule((6.0, 11.0), (7.0, 5.5), 1.5, "suit"), Capsule((7.0, 5.0), (10.5, 4.6), 1.2, "feet")]),
            stump((5.9, 11.4), 1.3, 80)]


def part_hand():
    return [Group([Ellipse((8.0, 7.6), 1.9, 1.7, 0, "skin"), Capsule((9.4, 8.6), (10.6, 10.0), 0.65, "skin"),
                   Capsule((9.6, 7.0), (11.0, 7.0), 0.6, "skin"), Capsule((7.0, 9.0), (6.6, 10.4), 0.6, "skin")]),
            Group([Capsule((5.0, 6.4), (6.4, 7.0), 1.2, "suit")]), stump((4.8, 6.3), 1.1, 20)]


def part_foot():
    return [Group([Capsule((6.0, 9.2), (6.4, 6.6), 1.4, "suit"), Capsule((6.4, 6.0), (10.4, 5.8), 1.35, "feet")]),
            Group([Capsule((10.2, 6.8), (10.8, 6.8), 0.5, ("feet", 2))], outline=False), stump((5.9, 9.6), 1.2, 80)]


def part_sword():
    return [Group([Capsule((3.0, 3.6), (10.0, 10.6), 0.75, "metal")]),
            Group([Capsule((10.2, 9.0), (12.0, 10.8), 0.6, "wrap"), Capsule((8.8, 11.2), (11.2, 8.8), 0.55, "metal")]),
            Group([Capsule((11.4, 11.4), (13.0, 13.0), 0.9, "wrap")]),
            Group([Capsule((4.5, 5.3), (6.5, 7.3), 0.4, ("meat", 1))], outline=False)]


def part_hips():
    def belt(u, v):
        return "belt" if v > 1.0 else "suit"
    return [Group([Ellipse((8.0, 8.4), 4.6, 3.0, 0, belt)]), Group([Capsule((6.0, 11.4), (10.0, 11.4), 0.7, "belt")]),
            stump((5.8, 5.8), 1.6, 90), stump((10.2, 5.8), 1.6, 90)]


PARTS = [
    ("head", part_head),
    ("torso, the sword still on its back", part_torso),
    ("upper arm", part_upper_arm),
    ("forearm and hand", part_forearm),
    ("thigh", part_thigh),
    ("shin and foot", part_shin),
    ("a hand", part_hand),
    ("a foot in its tabi", part_foot),
    ("the sword", part_sword),
    ("the hips in their belt, both legs torn off", part_hips),
]


def body_parts():
    out = []
    for i, (what, fn) in enumerate(PARTS):
        cv = Canvas(18, 18)
        for g in fn():
            cv.draw(g)
        cv.outline()
        out.append((what, colour(RUNNER, centred(cv, f"bodyPart_{i}"))))
    return out


# ---------------------------------------------------------------------------------------------
# The pookaroo: a round, long-eared, big-footed critter in a red neckerchief that pops up at
# the edge of the screen, waves and hollers.

POOK = {
    "fur": ["#ffc87a", "#e89a48", "#b86a2a", "#7c4418"],
    "belly": ["#fff0c8", "#f4d49a", "#d8b070", "#a8844a"],
    "inner": ["#ffb4c8", "#f07a9c", "#c04a70", "#8a2a4a"],
    "scarf": ["#ff6a55", "#dc2a2e", "#921624", "#5e0c16"],
    "eye": ["#ffffff"], "pupil": ["#1a1020"], "mouth": ["#5a1020"], "tongue": ["#f07a9c"],
    "nose": ["#4a2030", "#3a1424", "#2a0c18"],
    "ol": ["#2a1408"],
}
PW, PH = 44, 60


def pookaroo_pose(wave, mouth, bob):
    """wave: the raised paw's angle (degrees from straight up, + towards the left); mouth: 0 shut
    to 1 wide; bob: pixels the body is pressed down."""
    g = []
    cx = 20.0
    by = 16.0 - bob  # belly centre
    hy = 34.0 - bob  # head centre
    # tail behind, sweeping right
    g.append(Group([Capsule((cx + 6, 7), (cx + 14, 4), 2.6, "fur"), Capsule((cx + 14, 4), (cx + 18, 6), 1.8, "fur")]))
    # ears, long and pointed up
    ears = [Ellipse((cx - 6.5, hy + 12.5), 2.8, 7.4, 16, "fur"), Ellipse((cx + 6.5, hy + 12.5 - bob * 0.3), 2.8, 7.4,
                                                                           -16, "fur")]
    g.append(Group(ears))
    g.append(Group([Ellipse((cx - 6.3, hy + 12.3), 1.2, 5.0, 16, ("inner", 1)),
                    Ellipse((cx + 6.3, hy + 12.0), 1.2, 5.0, -16, ("inner", 1))], outline=False))
    # the arm that stays down, behind the body
    g.append(Group([Capsule((cx + 7, by + 9), (cx + 9.5, by + 2), 1.8, "fur", back=True)]))
    # feet: big, flat, pointing forward
    g.append(Group([Ellipse((cx - 7, 2.6), 6.0, 2.4, 0, "fur"), Ellipse((cx + 5, 2.4), 5.4, 2.2, 0, "fur")]))
    # body and belly

    def belly(u, v):
        if (u / 6.2) ** 2 + ((v - 0.5) / 8.0) ** 2 < 1.0:
            return "belly"
        return "fur"
    g.append(Group([Ellipse((cx, by), 9.5, 12.0 - bob * 0.4, 0, belly)]))
    # neckerchief
    g.append(Group([Capsule((cx - 7, by + 11), (cx + 7, by + 11), 1.8, "scarf"),
                    Capsule((cx + 2, by + 10), (cx + 4, by + 6), 1.5, "scarf")]))
    # head
    g.append(Group([Ellipse((cx, hy), 9.0, 8.0, 0, "fur")]))
    muzzle = Ellipse((cx + 0.5, hy - 3.0), 5.2, 3.8, 0, "belly")
    g.append(Group([muzzle], outline=False))
    # eyes, big and round, looking out at the player
    g.append(Group([Ellipse((cx - 3.6, hy + 2.4), 2.3, 2.8, 0, ("eye", 0)),
                    Ellipse((cx + 3.6, hy + 2.4), 2.3, 2.8, 0, ("eye", 0))]))
    g.append(Group([Ellipse((cx - 3.2, hy + 1.9), 1.0, 1.4, 0, ("pupil", 0)),
                    Ellipse((cx + 3.2, hy + 1.9), 1.0, 1.4, 0, ("pupil", 0))], outline=False,
                   dots=[(cx - 3.8, hy + 3.6, ("eye", 0)), (cx + 2.6, hy + 3.6, ("eye", 0))]))
    g.append(Group([Ellipse((cx + 0.5, hy - 0.8), 1.6, 1.0, 0, "nose")], outline=False))
    # mouth, open as it hollers

    def mouth_mat(u, v):
        return ("tongue", 0) if v < -0.35 * (1.0 + 1.6 * mouth) else ("mouth", 0)
    g.append(Group([Ellipse((cx + 0.5, hy - 4.2), 2.2 + 0.6 * mouth, 0.7 + 1.7 * mouth, 0, mouth_mat)]))
    # the waving paw, in front
    sh = (cx - 7.5, by + 8.5)
    a = math.radians(wave)
    el = (sh[0] - 5.0 * math.sin(a * 0.5) - 1.5, sh[1] + 5.5)
    paw = (el[0] - 4.5 * math.sin(a), el[1] + 4.5 * math.cos(a))
    g.append(Group([Capsule(sh, el, 1.9, "fur"), Capsule(el, paw, 1.7, "fur"), Ellipse(paw, 2.3, 2.2, 0, "fur")]))
    return g


POSES = [  # (wave, mouth, bob): the paw waves, the mouth calls, the body bounces a little
    (20, 0.2, 0),
    (-10, 0.9, 1),
    (25, 1.0, 1),
    (-5, 0.6, 0),
]


def pookaroo_frames():
    out = []
    for i, (wave, mouth, bob) in enumerate(POSES):
        cv = Canvas(PW, PH)
        for gr in pookaroo_pose(wave, mouth, bob):
            cv.draw(gr)
        cv.outline()
        out.append(colour(POOK, cv.crop(ground=True, centre_x=False, name=f"pookaroo_{i}")))
    return out


# ---------------------------------------------------------------------------------------------


def write_anims(name, states):
    lines = ['{', '  "states": {']
    items = list(states.items())
    for n, (st, s) in enumerate(items):
        lines.append(f'    {json.dumps(st)}: {json.dumps(s)}' + ("," if n + 1 < len(items) else ""))
    lines += ['  }', '}', '']
    with open(os.path.join(ROOT, "assets", "anims", name + ".json"), "w") as f:
        f.write("\n".join(lines))


def main():
    sp = os.path.join(ROOT, "assets", "sprites")

    sw = SheetWriter("Effects: the blood splash, the drops and the ten body parts of the runner.\n"
                     "Drawn by scripts/art/effects.py.")
    sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
    splash = []
    for i, fr in enumerate(splash_frames()):
        sw.frame(f"blood_{i}", fr, "nothing left: the drops fly on by themselves" if not any(any(r) for r in fr)
                 else None)
        splash.append(f"blood_{i}")
    sw.frame("gota", drop(), "a drop, point up")
    for i, (what, fr) in enumerate(body_parts()):
        sw.frame(f"bodyPart_{i}", fr, what)
    with open(os.path.join(sp, "effects.sheet"), "w") as f:
        f.write(sw.text())
    write_anims("effects", {"bloodSplash": {"frames": splash, "fps": 20, "loop": False, "next": ""}})

    sw = SheetWriter("The pookaroo: a long-eared critter in a red neckerchief that pops up from the bottom\n"
                     "right on some deaths, waves and hollers. Drawn by scripts/art/effects.py; feet on the\n"
                     "bottom row, placed at its object's position.")
    sw.directive("ppu 16\npivot 0.5 0\nrepeat off\n")
    names = []
    for i, fr in enumerate(pookaroo_frames()):
        sw.frame(f"pookaroo_{i}", fr)
        names.append(f"pookaroo_{i}")
    with open(os.path.join(sp, "pookaroo.sheet"), "w") as f:
        f.write(sw.text())
    write_anims("pookaroo", {"PookarooCall": {"frames": names, "fps": 8, "loop": True}})


if __name__ == "__main__":
    main()
