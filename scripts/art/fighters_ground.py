#!/usr/bin/env python3
"""Draws three fighters and their warning markers:

  Pelzar  (pelzar.sheet)  a horned iron brute that drops from above, fists over its head, and
                          lands in a crouch ("pelzaranim2");
  Quessa  (quessa.sheet)  a winged harpy with a spear that flies in from the right, facing left;
  Holtar  (holtar.sheet)  a tawny bull-headed charger that runs in from behind, facing right;
  markers (markers_ground.sheet) a bright warning sign with an arrow from where each one comes.

Also writes their animation sets (assets/anims/<name>.json). Same scale and light as the runner:
16 pixels a unit, light from the top left, a dark outline round every part.

Run:  python3 scripts/art/fighters_ground.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, Poly, SheetWriter, shade_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def render(groups, w, h, pal, ground=True):
    """Draws the parts in order; `ground` puts the lowest pixel on the bottom row."""
    cv = Canvas(w, h)
    for g in groups:
        cv.draw(g)
    cv.outline()
    rows = cv.crop(ground=ground, name="fighter")
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


def poly_mat(mat, cx, cy, rx, ry):
    """A material for a Poly shaded as if it were a dome around (cx, cy)."""
    def m(u, v):
        return (mat, shade_of((u - cx) / rx, (v - cy) / ry))
    return m


def flat(mat, shade):
    return lambda *a: (mat, shade)


# ---------------------------------------------------------------------------------------------
# Pelzar: 40 x 48, feet on the bottom row, centred.

PELZAR_PAL = {
    "hide": ["#e89a6a", "#c06a44", "#8a4430", "#5a281e"],
    "iron": ["#c4ccd8", "#8c96a8", "#5c6478", "#3a4050"],
    "horn": ["#fff4d8", "#e0cc9c", "#aa9068", "#786040"],
    "cloth": ["#ffce4a", "#e09222", "#a85c14", "#6e3a0c"],
    "eye": ["#ffff80"], "ol": ["#140a10"],
    "dust": ["#e8dcc8", "#c4b498", "#a09078", "#807058"],
}


def pelzar_pose(flap=0, landed=False):
    cx = 20.0
    if landed:
        hip, sh = (cx, 11.0), (cx + 0.5, 21.0)
        head = (cx + 1.0, 26.5)
    else:
        hip, sh = (cx, 15.0), (cx, 25.0)
        head = (cx, 30.0)
    g = []
    # Loincloth flying up while it falls, hanging when it lands.
    if landed:
        cloth = [(-4, 0), (4, 0), (5, -6), (-5, -6)]
    else:
        lift = [3, 5, 4][flap]
        cloth = [(-4, 0), (4, 0), (6, lift), (0, lift - 2), (-6, lift)]
    g.append(Group([Poly(hip, 0, cloth, poly_mat("cloth", 0, 0, 6, 6))]))
    # Legs: tucked up in the fall, wide and bent on landing.
    for side in (-1, 1):
        hj = (hip[0] + 3.2 * side, hip[1] - 1)
        if landed:
            knee = (hip[0] + 7.5 * side, hip[1] - 4)
            foot = (hip[0] + 8.0 * side, 1.5)
        else:
            kick = [0, 1, 0.5][flap]
            knee = (hip[0] + 5.0 * side, hip[1] - 5 + kick)
            foot = (hip[0] + 4.0 * side, hip[1] - 12 + kick)
        back = side < 0
        g.append(Group([Capsule(hj, knee, 2.4, "hide", back), Capsule(knee, foot, 2.1, "hide", back),
                        Capsule((foot[0] - 1.5, foot[1]), (foot[0] + 1.5, foot[1]), 1.5, "iron", back)]))
    # A barrel chest in an iron plate.
    g.append(Group([Ellipse(((hip[0] + sh[0]) / 2, (hip[1] + sh[1]) / 2 + 0.5), 7.0, 6.5, 0, "hide"),
                    Ellipse(((hip[0] + sh[0]) / 2 + 0.3, (hip[1] + sh[1]) / 2 + 1.5), 5.0, 3.8, 0, "iron")]))
    # Horned helmet with a slit for glowing eyes.
    hx, hy = head
    horns = []
    for side in (-1, 1):
        horns.append(Capsule((hx + 2.8 * side, hy + 2.0), (hx + 5.0 * side, hy + 4.5), 1.3, "horn"))
        horns.append(Capsule((hx + 5.0 * side, hy + 4.5), (hx + 4.6 * side, hy + 7.5), 0.8, "horn"))
    g.append(Group(horns))

    def helm(u, v):
        if -0.6 <= v <= 0.7:
            return ("ol", 0)
        return "iron"
    g.append(Group([Ellipse((hx, hy), 4.2, 3.8, 0, helm)],
                   dots=[(hx - 1.6, hy + 0.1, ("eye", 0)), (hx + 1.4, hy + 0.1, ("eye", 0))]))
    # Arms: both fists raised over the head to smash, or slammed down beside the feet.
    for side in (-1, 1):
        s = (sh[0] + 6.0 * side, sh[1] - 0.5)
        if landed:
            elbow = (sh[0] + 10.0 * side, sh[1] - 6)
            fist = (sh[0] + 11.0 * side, 3.5)
        else:
            sway = [0, -0.8, -0.4][flap]
            elbow = (sh[0] + 11.0 * side, sh[1] + 6 + sway)
            fist = (sh[0] + 4.5 * side, sh[1] + 15 + sway)
        back = side < 0
        g.append(Group([Capsule(s, elbow, 2.3, "hide", back), Capsule(elbow, fist, 2.1, "hide", back),
                        Ellipse(fist, 2.8, 2.6, 0, "iron", back),
                        Ellipse((s[0], s[1] + 0.8), 3.0, 2.4, 0, "iron", back)]))
    if landed:
        g.append(Group([Capsule(p, p, r, ("dust", s)) for (p, r, s) in
                        [((4.0, 1.5), 1.6, 1), ((7.0, 3.0), 1.2, 0), ((36.0, 2.0), 1.7, 1), ((33.0, 3.5), 1.1, 0),
                         ((2.0, 3.8), 0.9, 2), ((38.0, 4.2), 0.9, 2)]], outline=False))
    return render(g, 40, 48, PELZAR_PAL)


# ---------------------------------------------------------------------------------------------
# Quessa: 48 x 36, facing left, centred on its body.

QUESSA_PAL = {
    "body": ["#7cf0d8", "#3cc0b0", "#228480", "#14504e"],
    "wing": ["#e0b0ff", "#b070f0", "#7a40b8", "#4a2478"],
    "mask": ["#fff8e8", "#e8d4b0", "#b49c78", "#7c6a50"],
    "spear": ["#ffffff", "#c8d0dc", "#8890a0", "#585e6c"],
    "shaft": ["#c89060", "#96643c", "#684228", "#422818"],
    "eye": ["#ff3040"], "ol": ["#0c0818"],
}


def quessa_pose(phase):
    """phase 0..3: wings up, level, down, level."""
    cx, cy = 24.0, 15.0
    g = []
    # Wing angle from straight back (to the right), up positive.
    angle = [62, 18, -38, 18][phase]

    def wing(base, back):
        a = math.radians(angle + (10 if back else 0))
        ln = 17.0 if not back else 14.0
        ux, uy = math.cos(a), math.sin(a)
        tip = (ux * ln, uy * ln)
        elbow = (ux * ln * 0.5 - uy * 1.5, uy * ln * 0.5 + ux * 1.5)
        # Membrane hanging from the bones, scalloped towards the body's rear.
        web = [(0, 0), elbow, tip, (tip[0] * 0.8 + 6.0, tip[1] * 0.8 - 2.5), (tip[0] * 0.55 + 8.5, tip[1] * 0.55 - 1.0),
               (tip[0] * 0.3 + 10.0, tip[1] * 0.3 - 1.5), (8.0, -2.0)]
        shade = 2 if back else 1
        wb = (base[0] + elbow[0], base[1] + elbow[1])
        wt = (base[0] + tip[0], base[1] + tip[1])
        return Group([Poly(base, 0, web, lambda u, v: ("wing", shade)),
                      Capsule(base, wb, 1.1, "wing", back), Capsule(wb, wt, 0.8, "wing", back)])

    g.append(wing((cx + 1, cy + 2), True))
    # Tail streaming behind (to the right), ending in a barb.
    wag = [1.0, 0.0, -1.0, 0.0][phase]
    tail = [(cx + 5, cy - 0.5), (cx + 10, cy + 0.5), (cx + 15, cy - 0.5 + wag * 0.5), (cx + 19, cy + wag)]
    g.append(Group([Capsule(tail[i], tail[i + 1], 1.8 - 0.45 * i, "body") for i in range(3)] +
                   [Poly(tail[3], 0, [(0, 1.5), (3.5, 0), (0, -1.5)], flat("body", 2))]))
    # Spear held forward under the body.
    g.append(Group([Capsule((cx + 8, cy - 4.0), (cx - 16, cy - 3.5), 0.7, "shaft"),
                    Poly((cx - 16, cy - 3.5), 0, [(0, 2.0), (-5.5, 0), (0, -2.0)], poly_mat("spear", -1, 0.5, 3, 2))]))
    # Taloned legs trailing.
    g.append(Group([Capsule((cx + 5, cy - 2), (cx + 10, cy - 5), 1.2, "body", True),
                    Capsule((cx + 4, cy - 2.5), (cx + 11, cy - 3.5), 1.2, "body", True)]))
    g.append(Group([Ellipse((cx + 1, cy), 7.0, 3.8, -6, "body")]))
    # Arm gripping the spear.
    g.append(Group([Capsule((cx - 1, cy + 0.5), (cx - 4, cy - 3.5), 1.2, "body")]))
    # Beaked bone mask, and a crest of plumes streaming back.
    hx, hy = cx - 7.5, cy + 2.5
    g.append(Group([Capsule((hx + 1, hy + 2), (hx + 7, hy + 6.5), 1.0, "wing"),
                    Capsule((hx + 2.5, hy + 2.5), (hx + 9, hy + 4.5), 0.9, "wing")]))
    g.append(Group([Ellipse((hx, hy), 3.6, 3.2, 0, "mask"),
                    Poly((hx - 2.8, hy), 0, [(0, 1.8), (-5.5, -1.5), (0, -1.8)], poly_mat("mask", 0, 0.5, 3, 2))],
                   dots=[(hx - 1.2, hy + 0.7, ("eye", 0)), (hx - 0.2, hy + 0.7, ("eye", 0))]))
    g.append(wing((cx - 1, cy + 2.5), False))
    return render(g, 48, 36, QUESSA_PAL, ground=False)


# ---------------------------------------------------------------------------------------------
# Holtar: 40 x 30, facing right, head down and horns first; feet on the bottom row.

HOLTAR_PAL = {
    "fur": ["#ffd070", "#e0a03c", "#a86a24", "#6c4014"],
    "mane": ["#6a5a70", "#463a4c", "#2e2434", "#1c1620"],
    "horn": ["#ffffff", "#e4dcc8", "#b0a488", "#7c7058"],
    "hoof": ["#5c5c6a", "#3c3c48", "#26262e", "#18181e"],
    "band": ["#ff6a55", "#dc2a2e", "#921624", "#5e0c16"],
    "eye": ["#ffffff"], "ol": ["#140c08"],
}


def holtar_pose(i):
    ph = 2 * math.pi * i / 4
    bob = [0.0, 1.0, 0.0, 1.0][i]
    hip = (12.0, 13.0 + bob)
    sh = (22.0, 15.0 + bob)
    g = []
    # Tail whipping behind.
    g.append(Group([Capsule((hip[0] - 3, hip[1] + 1), (hip[0] - 7, hip[1] + 4 + math.sin(ph) * 1.5), 0.8, "fur"),
                    Capsule((hip[0] - 7, hip[1] + 4 + math.sin(ph) * 1.5), (hip[0] - 9, hip[1] + 3), 1.3, "mane")]))

    def leg(j, swing, back, fore):
        a = math.radians(swing)
        knee = (j[0] + 5.5 * math.sin(a), j[1] - 5.5 * math.cos(a))
        bend = math.radians(swing + (-50 if fore else 55) * max(0.0, math.cos(ph + (0 if back else math.pi))))
        foot = (knee[0] + 5.0 * math.sin(bend), max(1.6, knee[1] - 5.0 * math.cos(bend)))
        return Group([Capsule(j, knee, 2.0, "fur", back), Capsule(knee, foot, 1.6, "fur", back),
                      Capsule((foot[0], foot[1]), (foot[0] + 1.5, foot[1]), 1.4, "hoof", back)])

    s = math.sin(ph)
    g.append(leg((hip[0] - 1, hip[1] - 2), -30 * s, True, False))
    g.append(leg((sh[0] - 1, sh[1] - 3), 35 * s, True, True))
    # Heavy body leaning into the charge, a red band round the belly.
    def torso(u, v):
        return "band" if -0.8 <= u <= 0.8 else "fur"
    g.append(Group([Ellipse(((hip[0] + sh[0]) / 2, (hip[1] + sh[1]) / 2 + 1), 8.0, 5.2, 10, torso)]))
    # Shaggy hump of mane over the shoulders.
    g.append(Group([Ellipse((sh[0] - 1.5, sh[1] + 4.5), 5.0, 3.6, 20, "mane")]))
    g.append(leg((hip[0] + 1, hip[1] - 2), 30 * s, False, False))
    g.append(leg((sh[0] + 1, sh[1] - 3), -35 * s, False, True))
    # Bull head lowered, horns curving forward.
    hx, hy = sh[0] + 6.5, sh[1] + 0.5
    g.append(Group([Capsule((hx - 1.5, hy + 2.5), (hx - 0.5, hy + 6.5), 1.3, "horn", True),
                    Capsule((hx - 0.5, hy + 6.5), (hx + 3.0, hy + 8.5), 0.8, "horn", True)]))
    g.append(Group([Ellipse((hx, hy), 3.8, 3.3, -20, "fur"), Ellipse((hx + 3.2, hy - 1.8), 2.2, 1.8, -20, "fur")],
                   dots=[(hx + 1.2, hy + 1.0, ("eye", 0)), (hx + 1.8, hy + 1.0, ("ol", 0))]))
    g.append(Group([Capsule((hx + 0.5, hy + 2.5), (hx + 2.5, hy + 5.5), 1.4, "horn"),
                    Capsule((hx + 2.5, hy + 5.5), (hx + 6.5, hy + 6.5), 0.9, "horn")]))
    return render(g, 40, 30, HOLTAR_PAL)


# ---------------------------------------------------------------------------------------------
# Warning markers: a bright yellow sign with "!" and a red arrow pointing the way the fighter
# will travel. They blink: full sign, white-hot flash, full sign, faded.

SIGN = {"on": ["#fff23a", "#ffc21a", "#ff8a10", "#d05008"], "flash": ["#ffffff", "#fffcc0", "#ffe880", "#ffc850"]}
ARROW = {"on": "#ff2a2a", "flash": "#ff8080"}
INK = "#1a0808"


def faded(hexcol):
    return hexcol + "70"


def marker(direction, look):
    """A 24 x 24 picture: a triangle sign with '!' over an arrow."""
    w, h = 24, 24
    g = [[None] * w for _ in range(h)]
    ramp = SIGN["flash" if look == "flash" else "on"]
    cx = 11.5
    top, bottom = 1, 16
    for y in range(top, bottom + 1):
        half = (y - top) * 0.72 + 0.8
        for x in range(w):
            dx = x - cx
            if abs(dx) <= half:
                edge = abs(dx) > half - 1.2 or y >= bottom
                shade = 3 if edge else (0 if dx < -half * 0.25 and y < bottom - 3 else (1 if dx < half * 0.5 else 2))
                g[y][x] = ramp[shade]
    for y in list(range(5, 12)) + [13, 14]:
        for x in (11, 12):
            g[y][x] = INK
    col = ARROW["flash" if look == "flash" else "on"]
    for y in range(18, 23):
        d = abs(y - 20)
        for x in range(w):
            if direction == "down":
                hit = cx - 6 + (y - 18) * 1.2 <= x <= cx + 6 - (y - 18) * 1.2
            elif direction == "left":
                hit = (x >= 4 + 2 * d and x <= 9) or (d <= 1 and 9 <= x <= 19)
            else:
                hit = (x <= 19 - 2 * d and x >= 14) or (d <= 1 and 4 <= x <= 14)
            if hit:
                g[y][x] = col
    out = [r[:] for r in g]
    for y in range(h):
        for x in range(w):
            if g[y][x] is None and any(0 <= x + dx < w and 0 <= y + dy < h and g[y + dy][x + dx] is not None
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = INK
    if look == "off":
        out = [[None if c is None else faded(c) for c in r] for r in out]
    return out


# ---------------------------------------------------------------------------------------------


def blink(who):
    """A marker's state, in its fighter's animation set: lit, flash, lit, faded, four times a second."""
    n = f"incoming{who}"
    return {"frames": [n + "_on", n + "_flash", n + "_on", n + "_off"], "fps": 16, "loop": True}


def write_sheet(name, header, pivot, frames):
    sw = SheetWriter(header + "\nDrawn by scripts/art/fighters_ground.py.")
    sw.directive(f"ppu 16\npivot {pivot}\nrepeat off\n")
    for nm, rows in frames:
        sw.frame(nm, rows)
    with open(os.path.join(ROOT, "assets", "sprites", name + ".sheet"), "w") as f:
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
    fall = [(f"pelzarFall_{i}", pelzar_pose(flap=i)) for i in range(3)]
    land = [("pelzarLand_0", pelzar_pose(landed=True))]
    write_sheet("pelzar", "Pelzar: a horned iron brute dropping fists first; its landing crouch.", "0.5 0",
                fall + land)
    write_anims("pelzar", {
        "pelzaranim1": {"frames": [n for n, _ in fall], "fps": 10, "loop": True},
        "pelzaranim2": {"frames": ["pelzarLand_0"], "fps": 10, "loop": False, "next": ""},
        "incomingPelzar": blink("Pelzar"),
    })

    fly = [(f"quessaFly_{i}", quessa_pose(i)) for i in range(4)]
    write_sheet("quessa", "Quessa: a winged harpy with a bone mask and a spear, flying left.", "0.5 0.5", fly)
    write_anims("quessa", {"quessaFly": {"frames": [n for n, _ in fly], "fps": 12, "loop": True},
                           "incomingQuessa": blink("Quessa")})

    run = [(f"holtarRun_{i}", holtar_pose(i)) for i in range(4)]
    write_sheet("holtar", "Holtar: a tawny bull-headed charger, horns first, running right.", "0.5 0.5", run)
    write_anims("holtar", {"holtarRun": {"frames": [n for n, _ in run], "fps": 12, "loop": True},
                           "incomingHoltar": blink("Holtar")})

    marks = []
    for who, d in (("Pelzar", "down"), ("Quessa", "left"), ("Holtar", "right")):
        for look in ("on", "flash", "off"):
            marks.append((f"incoming{who}_{look}", marker(d, look)))
    write_sheet("markers_ground", "Warning signs for Pelzar (from above), Quessa (from the right) and Holtar\n"
                "(from behind): yellow with '!', a red arrow the way the fighter travels; lit, flashed, faded.",
                "0.5 0.5", marks)


if __name__ == "__main__":
    main()
