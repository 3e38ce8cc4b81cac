#!/usr/bin/env python3
"""Draws the four ninja sheets (assets/sprites/<skin>.sheet) from posed skeletons.

Each frame is a pose: joint angles in degrees, 0 = limb hanging straight down, positive swinging
forward (the ninjas face right). Limbs become shaded capsules, the head an ellipse whose colours
come from a per-skin face function, and trailing cloth/hair a waving polyline. Light is from the
top-left; every limb in front gets its own outline so it reads against the body.

Run:  python3 scripts/art/ninjas.py        (writes the sheets, prints any clipping)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import Canvas, Capsule, Ellipse, Group, Poly, SheetWriter, add, down, rot, up  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
W, H = 24, 32

SKIN_TONE = ["#ffdcb4", "#f2b48a", "#c47e5a", "#8e5640"]
TABI = ["#5c5c6a", "#3c3c48", "#26262e", "#18181e"]

SKINS = {
    "Varkun": dict(
        idle="VarkunIdle1",
        pal={
            "suit": ["#4f66b0", "#34447e", "#232d58", "#161b3a"],
            "band": ["#ff6a55", "#dc2a2e", "#921624", "#5e0c16"],
            "belt": ["#6a6e80", "#4a4e5e", "#33363f", "#22242a"],
            "wrap": ["#a88060", "#7a5638", "#553a24", "#3a2616"],
            "metal": ["#e8eef4", "#b0bccc", "#7c8898", "#56606c"],
            "skin": SKIN_TONE, "feet": TABI,
            "ol": ["#0c0c18"], "eye": ["#ffffff"], "pupil": ["#0c0c18"],
            "dust": ["#e4d8c0", "#c8b898", "#a89878", "#887858"],
        },
        prop=dict(hrx=4.4, hry=4.1, neck=4.1, torso=7.2, torso_r=3.0, thigh=5.5, shin=5.3, leg_r=1.7,
                  upper=4.2, fore=3.8, arm_r=1.35, foot=2.3, foot_r=1.2, hand_r=1.5),
        arms="back", lean=22,
    ),
    "Ozzrek": dict(
        idle="OzzrekIdle",
        pal={
            "suit": ["#a070c0", "#704894", "#4c2e6a", "#321c48"],
            "sash": ["#ffb050", "#d8802a", "#985418", "#66360c"],
            "hat": ["#f6e096", "#d8b462", "#a47e3e", "#705426"],
            "beard": ["#ffffff", "#cfd2dc", "#9498a8", "#6a6c7c"],
            "skin": SKIN_TONE, "feet": ["#7a5638", "#5a3e28", "#3e2a1a", "#2a1c10"],
            "ol": ["#180c1c"], "eye": ["#ffffff"], "pupil": ["#180c1c"],
            "dust": ["#e4d8c0", "#c8b898", "#a89878", "#887858"],
        },
        prop=dict(hrx=4.6, hry=4.2, neck=3.6, torso=6.0, torso_r=4.0, thigh=4.4, shin=4.2, leg_r=2.2,
                  upper=3.8, fore=3.4, arm_r=1.9, foot=2.4, foot_r=1.4, hand_r=1.9),
        arms="pump", lean=12, run_x=9.5,
    ),
    "Tulvane": dict(
        idle="TulvaneIdle",
        pal={
            "suit": ["#74d460", "#44a040", "#2a6c2e", "#18461e"],
            "scarf": ["#ffe066", "#f4a422", "#bc6c12", "#7c460a"],
            "belt": ["#8a6a4a", "#6a4e34", "#4a3422", "#302014"],
            "skin": SKIN_TONE, "feet": TABI,
            "ol": ["#0a180e"], "eye": ["#fff6b0"], "pupil": ["#0a180e"],
            "dust": ["#e4d8c0", "#c8b898", "#a89878", "#887858"],
        },
        prop=dict(hrx=3.9, hry=3.7, neck=3.8, torso=7.9, torso_r=2.4, thigh=5.9, shin=5.7, leg_r=1.4,
                  upper=4.6, fore=4.2, arm_r=1.15, foot=2.4, foot_r=1.1, hand_r=1.3),
        arms="pump", lean=18,
    ),
    "Brisel": dict(
        idle="BriselIdle",
        pal={
            "suit": ["#ffffff", "#dedeee", "#aaaac6", "#7e7e9e"],
            "hair": ["#ffb6dc", "#f272b4", "#c2488a", "#8a2a62"],
            "sash": ["#ff9ccc", "#e65aa0", "#aa3474", "#76204e"],
            "skin": SKIN_TONE, "feet": ["#ff9ccc", "#e65aa0", "#aa3474", "#76204e"],
            "ol": ["#2c1a34"], "eye": ["#ffffff"], "pupil": ["#2c1a34"], "blush": ["#ff8aa8"],
            "dust": ["#e4d8c0", "#c8b898", "#a89878", "#887858"],
        },
        prop=dict(hrx=4.4, hry=4.2, neck=4.1, torso=7.2, torso_r=2.7, thigh=5.6, shin=5.4, leg_r=1.5,
                  upper=4.0, fore=3.7, arm_r=1.2, foot=2.2, foot_r=1.1, hand_r=1.3),
        arms="pump", lean=16,
    ),
}


# ---------------------------------------------------------------------------------------------
# Faces: colour of the head at local (u forward, v up)


def face_varkun(u, v):
    if 1.5 <= v <= 2.8:
        return "band"
    if -1.1 <= v <= 0.9 and u > -0.2:
        return "skin"
    return "suit"


def face_tulvane(u, v):
    if -0.9 <= v <= 0.7 and u > 0.3:
        return "skin"
    return "suit"


def face_ozzrek(u, v):
    if v <= -0.9 and u > -2.0:
        return "beard"
    if -0.9 < v <= 1.2 and u > -0.6:
        return "skin"
    return "suit"


def face_brisel(u, v):
    if v > 1.3 - 0.25 * u or u < -0.9:
        return "hair"
    return "skin"


FACES = {"Varkun": face_varkun, "Tulvane": face_tulvane, "Ozzrek": face_ozzrek, "Brisel": face_brisel}


def torso_mat(skin):
    def m(t):
        if skin == "Brisel" and 0.12 <= t <= 0.3:
            return "sash"
        if skin == "Ozzrek" and 0.1 <= t <= 0.32:
            return "sash"
        if skin in ("Varkun", "Tulvane") and 0.12 <= t <= 0.27:
            return "belt"
        return "suit"
    return m


# ---------------------------------------------------------------------------------------------


def trail(anchor, length, n, wind, phase, amp, r0, r1, mat, ang=None):
    """A waving ribbon from `anchor`: wind 0 hangs down-left, 1 streams straight left."""
    hang, stream = 256.0, 172.0
    a0 = ang if ang is not None else hang + (stream - hang) * wind
    pts = [anchor]
    seg = length / n
    for k in range(n):
        a = math.radians(a0 + amp * math.sin(phase + k * 1.15) * (k + 1) / n)
        pts.append(add(pts[-1], (math.cos(a), math.sin(a)), seg))
    shapes = []
    for k in range(n):
        r = r0 + (r1 - r0) * k / max(1, n - 1)
        shapes.append(Capsule(pts[k], pts[k + 1], r, mat))
    return shapes


def build(skin_name, pose):
    sk = SKINS[skin_name]
    P = dict(sk["prop"])
    P.update(pose.get("prop", {}))
    hip = pose.get("hip", (11.0, 13.0))
    t = pose.get("t", 0.0)
    U = up(t)
    F = (U[1], -U[0])
    shoulder = add(hip, U, P["torso"] + pose.get("breath", 0.0))
    head = add(add(shoulder, U, P["neck"]), F, 0.4)
    head_deg = pose["habs"] if "habs" in pose else -t * 0.6 + pose.get("h", 0.0)

    def leg(key, side):
        th, sh = pose[key][0], pose[key][1]
        fa = pose[key][2] if len(pose[key]) > 2 else sh + 90
        j = add(add(hip, F, 0.5 * side), U, 0.3)
        knee = add(j, down(th), P["thigh"])
        ankle = add(knee, down(sh), P["shin"])
        toe = add(ankle, down(fa), P["foot"])
        return j, knee, ankle, toe

    def arm(key, side):
        ua, fa = pose[key]
        j = add(add(shoulder, U, -1.0), F, 0.6 * side)
        elbow = add(j, down(ua), P["upper"])
        wrist = add(elbow, down(fa), P["fore"])
        return j, elbow, wrist

    lf, lb = leg("lf", 1), leg("lb", -1)
    af, ab = arm("af", 1), arm("ab", -1)

    # Whole-body turn (falls, flips) about a centre, then an optional placement of that centre.
    R = pose.get("rot", 0.0)
    rc = pose.get("rc", hip)
    if rc == "mid":
        rc = ((hip[0] + shoulder[0]) / 2, (hip[1] + shoulder[1]) / 2)

    def T(p):
        q = rot(p, rc, R)
        if "place" in pose:
            q = (q[0] - rc[0] + pose["place"][0], q[1] - rc[1] + pose["place"][1])
        return q

    hipW, shoulderW, headW = T(hip), T(shoulder), T(head)
    lf = [T(p) for p in lf]
    lb = [T(p) for p in lb]
    af = [T(p) for p in af]
    ab = [T(p) for p in ab]
    hdeg = head_deg + R
    UW = up(t - R)  # torso up, after the turn
    FW = (UW[1], -UW[0])

    def local(u, v):
        """Head-local point to world."""
        return add(headW, rot((u, v), (0, 0), hdeg))

    groups = []
    phase = pose.get("phase", 0.0)
    wind = pose.get("wind", 0.5)
    tscale = pose.get("tail", 1.0)
    tang = pose.get("tang")

    # Behind everything: cloth and hair that trail.
    if skin_name == "Varkun":
        knot = local(-3.9, 2.2)
        groups.append(Group(trail(knot, 9 * tscale, 5, wind, phase, 26, 1.0, 0.7, "band", tang)))
        groups.append(Group(trail(add(knot, (0, -0.6)), 7 * tscale, 4, wind * 0.9, phase + 1.7, 30, 0.9, 0.6,
                                  "band", None if tang is None else tang - 18)))
        # Sword on the back: the hilt shows over the back shoulder.
        base = add(add(hipW, UW, 1.0), FW, -1.0)
        tip = add(add(shoulderW, UW, 1.6), FW, -3.4)
        hilt = add(tip, (tip[0] - base[0], tip[1] - base[1]), 0.38)
        groups.append(Group([Capsule(base, tip, 0.9, "metal"), Capsule(tip, hilt, 0.85, "wrap"),
                             Capsule(add(tip, FW, -1.2), add(tip, FW, 1.2), 0.6, "metal")]))
    elif skin_name == "Tulvane":
        nk = add(add(shoulderW, UW, 0.8), FW, -1.8)
        groups.append(Group(trail(nk, 13 * tscale, 6, wind, phase, 22, 1.3, 0.9, "scarf", tang)))
        groups.append(Group(trail(add(nk, (0.5, -0.8)), 10 * tscale, 5, wind * 0.85, phase + 2.1, 28, 1.1, 0.8,
                                  "scarf", None if tang is None else tang - 15)))
    elif skin_name == "Brisel":
        pt = local(-3.0, 1.8)
        groups.append(Group(trail(pt, 12 * tscale, 6, wind, phase, 18, 2.3, 1.0, "hair", tang)))
        groups.append(Group(trail(add(add(hipW, UW, 1.2), FW, -2.2), 4, 2, wind, phase + 1, 20, 0.9, 0.7, "sash",
                                  tang)))
    elif skin_name == "Ozzrek":
        groups.append(Group(trail(add(add(hipW, UW, 1.3), FW, -3.4), 5 * tscale, 3, wind, phase, 24, 1.1, 0.8,
                                  "sash", tang)))

    def arm_group(a, back):
        j, e, w = a
        return Group([Capsule(j, e, P["arm_r"], "suit", back), Capsule(e, w, P["arm_r"] * 0.95, "suit", back),
                      Capsule(w, add(w, (w[0] - e[0], w[1] - e[1]), 0.25), P["hand_r"], "skin", back)])

    def leg_group(l, back):
        j, k, a, toe = l
        return Group([Capsule(j, k, P["leg_r"], "suit", back), Capsule(k, a, P["leg_r"] * 0.9, "suit", back),
                      Capsule(a, toe, P["foot_r"], "feet", back)])

    groups.append(arm_group(ab, True))
    groups.append(leg_group(lb, True))
    groups.append(Group([Capsule(hipW, shoulderW, P["torso_r"], torso_mat(skin_name))], outline=False))
    groups.append(leg_group(lf, False))

    # Head, with the eye placed as single pixels so it never vanishes between pixel centres.
    face = FACES[skin_name]
    shapes = [Ellipse(headW, P["hrx"], P["hry"], hdeg, face)]
    dots = []
    if skin_name == "Ozzrek":
        shapes.append(Ellipse(local(1.9, -3.0), 2.7, 2.2, hdeg, lambda u, v: "beard"))
    eye_u = pose.get("eye_u", 2.4)
    dead = pose.get("dead", False)
    ex, ey = local(eye_u, 0.0)
    if dead:
        dots.append((ex, ey, ("pupil", 0)))
        dots.append((ex - 1, ey + 1, ("pupil", 0)))
        dots.append((ex + 1, ey + 1, ("pupil", 0)))
    else:
        dots.append((ex, ey, ("pupil", 0)))
        dots.append((ex - 1.0, ey, ("eye", 0)))
        if skin_name == "Brisel":
            dots.append((ex, ey - 1.6, ("blush", 0)))
    groups.append(Group(shapes, dots=dots))

    if skin_name == "Ozzrek":
        def straw(u, v):
            if v < 2.5:
                return ("hat", 2)
            if u < -0.5 and v > 3.0:
                return ("hat", 0)
            return ("hat", 1)
        hat = Poly(headW, hdeg, [(-9.6, 2.5), (-1.0, 7.0), (1.0, 7.0), (10.0, 2.5), (9.4, 1.7), (-9.0, 1.7)], straw)
        groups.append(Group([hat]))
    if skin_name == "Tulvane":
        a = add(add(shoulderW, UW, 0.9), FW, -2.6)
        b = add(add(shoulderW, UW, 1.3), FW, 2.4)
        groups.append(Group([Capsule(a, b, 1.6, "scarf")]))

    groups.append(arm_group(af, False))
    if "dust" in pose:
        groups.append(Group([Capsule(p, p, r, ("dust", s)) for (p, r, s) in pose["dust"]], outline=False))
    return groups


def render(skin_name, pose, name):
    """Draws a pose, shortening its trailing cloth (and nudging it sideways when the pose allows)
    until it fits the frame."""
    pose = dict(pose)
    pose.setdefault("tail", 1.0)
    scale = 1.0
    for attempt in range(16):
        cv = Canvas(W, H)
        for g in build(skin_name, pose):
            cv.draw(g, scale=scale)
        cv.outline()
        cs = [c - cv.M for c, _ in cv.px]
        rs = [r - cv.M for _, r in cv.px]
        sr = (H - 1 - max(rs) if pose.get("ground", True) else 0) - pose.get("dy", 0)
        sc = 0
        lo, hi = min(cs), max(cs)
        if pose.get("centre_x"):
            sc = int(round((W - 1) / 2.0 - (lo + hi) / 2.0))
        elif pose.get("fit_x", 0) and hi - lo < W:
            sc = max(-pose["fit_x"], min(pose["fit_x"], max(0, -lo) if lo < 0 else min(0, W - 1 - hi)))
        over = lo + sc < 0 or hi + sc >= W or min(rs) + sr < 0 or max(rs) + sr >= H
        if not over:
            break
        if pose["tail"] > 0.35:
            pose["tail"] -= 0.08
        elif pose.get("shrink") and scale > 0.8:
            scale -= 0.04
        else:
            break
    rows = cv.crop(ground=False, dy=-sr, name=name, sc=sc)
    pal = SKINS[skin_name]["pal"]
    return [[None if k is None else pal[k[0]][min(k[1], len(pal[k[0]]) - 1)] for k in row] for row in rows]


# ---------------------------------------------------------------------------------------------
# Poses


def idle_poses(skin):
    out = []
    breath = [0.0, 0.45, 0.9, 0.45]
    for i in range(4):
        b = breath[i]
        out.append(dict(hip=(11.0 if skin == "Ozzrek" else 11.5, 13), t=4, lf=(24, 2), lb=(-18, -12), af=(18 + 3 * b, 75 + 4 * b),
                        ab=(-12 + 2 * b, 25), breath=b, wind=0.22, phase=i * 1.5, h=-2 * b))
    return out


def run_poses(skin):
    out = []
    sk = SKINS[skin]
    for i in range(6):
        ph = 2 * math.pi * i / 6

        def legangles(psi):
            th = 8 + 44 * math.sin(psi)
            bend = 14 + 92 * max(0.0, math.cos(psi - 0.35)) ** 1.4
            return (th, th - bend)

        lf = legangles(ph)
        lb = legangles(ph + math.pi)
        if sk["arms"] == "back":
            af = (-118 + 6 * math.sin(ph), -108 + 6 * math.sin(ph))
            ab = (-108 - 6 * math.sin(ph), -98 - 6 * math.sin(ph))
        else:
            s = math.sin(ph)
            af = (6 - 42 * s, 6 - 42 * s + 85)
            ab = (6 + 42 * s, 6 + 42 * s + 85)
        out.append(dict(hip=(sk.get("run_x", 10.5), 13), t=sk["lean"], lf=lf, lb=lb, af=af, ab=ab, wind=1.0, phase=i * 1.05,
                        h=4))
    return out


def slide_poses(skin):
    # Drops in, slides with the dust kicking up, then gets its feet back under it.
    out = [dict(hip=(10.0, 9), t=4, h=2, lf=(62, 30, 120), lb=(18, -80, -10), af=(60, 95), ab=(-60, -30),
                wind=0.8, phase=0.0, tang=170, shrink=True, fit_x=3,
                dust=[((20.0, 1.0), 0.9, 1)])]
    for i in range(4):
        d = (i % 2) * 0.6
        out.append(dict(hip=(9.5, 6), t=-18, h=6, lf=(76, 88, 150), lb=(40, -55, 10), af=(105 + 6 * (i % 2), 125),
                        ab=(-35, -25), wind=1.0, phase=i * 2.0, tang=158 + 6 * (i % 2), shrink=True, fit_x=3,
                        dust=[((21.0 - d - 0.4 * (i // 2), 1.2), 1.4 - 0.2 * (i // 2), 1),
                              ((19.4 + d, 2.6 + 0.3 * (i // 2)), 1.0, 0), ((22.6, 2.4 + d), 0.8, 2)]))
    out.append(dict(hip=(10.5, 10), t=14, h=3, lf=(48, -20), lb=(-8, -95, -20), af=(40, 90), ab=(-70, -40),
                    wind=0.9, phase=9.0, tang=175, shrink=True, fit_x=3,
                    dust=[((3.0, 1.0), 0.8, 2)]))
    return out


def jump2_poses(skin):
    return [
        dict(hip=(11, 10), t=26, h=6, lf=(72, -12), lb=(55, -25), af=(-62, -40), ab=(-50, -30), wind=0.5, phase=0,
             shrink=True, fit_x=2),
        dict(hip=(11, 14), t=8, h=-6, lf=(-4, -14, 40), lb=(-20, -34, 20), af=(128, 140), ab=(112, 128), wind=0.1,
             phase=1.0, tang=250, shrink=True, fit_x=2),
        dict(hip=(11, 14), t=8, lf=(78, 6), lb=(-22, -70), af=(125, 150), ab=(-35, -15), wind=0.3, phase=2.0,
             shrink=True, fit_x=2),
    ]


def jump1_poses(skin):
    out = []
    for i in range(4):
        out.append(dict(hip=(11, 14), t=38, h=10, lf=(108, -5), lb=(96, -18), af=(70, 118), ab=(55, 100),
                        rot=-90 * i, rc="mid", place=(11.5, 15.0), ground=False, wind=0.9, phase=i * 1.3,
                        tail=0.8, shrink=True, fit_x=2))
    return out


def die_poses(skin):
    # Ozzrek's hat would stick out sideways on a head lying flat: tip it over the face instead.
    lying_head = 35 if skin == "Ozzrek" else None
    hat = lambda deg: lying_head if lying_head is not None else deg  # noqa: E731
    return [
        # hit: thrown back, arms flung forward
        dict(hip=(13, 13), t=-22, h=22, lf=(26, 8), lb=(-8, -18), af=(120, 145), ab=(98, 125), wind=0.7,
             phase=0, eye_u=2.2, shrink=True, fit_x=4),
        # knees buckle
        dict(hip=(14, 10), t=-42, h=18, lf=(52, -6), lb=(36, -20), af=(140, 160), ab=(115, 135), wind=0.5,
             phase=1, dead=True, shrink=True, fit_x=6, tang=105),
        # sits down hard
        dict(hip=(14, 4), t=-55, h=16, lf=(108, 8), lb=(96, -4), af=(150, 170), ab=(120, 150), wind=0.4,
             phase=2, dead=True, shrink=True, centre_x=True, tang=110, tail=0.6),
        # thrown flat, legs in the air
        dict(hip=(16, 3), t=-84, habs=hat(70), lf=(172, 188), lb=(160, 172), af=(150, 120), ab=(120, 100),
             wind=0.3, phase=3, dead=True, shrink=True, centre_x=True, tang=120, tail=0.5, prop=dict(neck=3.0)),
        # legs drop, a small bounce
        dict(hip=(16, 3), t=-88, habs=hat(80), lf=(162, 22), lb=(150, 2), af=(110, 80), ab=(100, 70), wind=0.3,
             phase=4, dead=True, shrink=True, centre_x=True, dy=1, tang=130, tail=0.45, prop=dict(neck=3.0)),
        # still
        dict(hip=(16, 3), t=-90, habs=hat(86), lf=(158, -5), lb=(140, -15), af=(70, 95), ab=(92, 90), wind=0.3,
             phase=4.5, dead=True, shrink=True, centre_x=True, tang=140, tail=0.45, prop=dict(neck=3.0)),
    ]


def grabbed_poses(skin):
    out = []
    for i in range(3):
        k = [-1, 1, 0][i]
        out.append(dict(hip=(11.5, 14), t=4, h=-10 + 6 * k, lf=(30 + 26 * k, -5 + 30 * k), lb=(-6 - 26 * k, -35),
                        af=(118 + 16 * k, 138 + 12 * k), ab=(98 - 16 * k, 118 - 12 * k), wind=0.35,
                        phase=i * 1.6, dy=i % 2, fit_x=2))
    return out


STATES = [
    ("Idle", idle_poses, 5, True),
    ("Run", run_poses, 14, True),
    ("Slide", slide_poses, 10, False),
    ("Jump1", jump1_poses, 16, False),
    ("Jump2", jump2_poses, 12, False),
    ("Die", die_poses, 10, False),
    ("Grabbed", grabbed_poses, 9, True),
]

BLURB = {
    "Varkun": "the classic ninja: dark blue suit, red headband with long tails, a sword on the back",
    "Ozzrek": "stocky old ninja: purple suit, orange sash, grey beard and a wide straw hat",
    "Tulvane": "lanky green ninja with a long orange scarf",
    "Brisel": "white and pink ninja with a long pink ponytail",
}


# A one-pixel rim of lava light around every figure, so that a dark suit keeps an edge against the
# night sky, the columns and the rock alike. The skin drawn tinted black (skin 1 in black) gets the
# rim again as a frame of its own, "<frame>_rim", which the renderer lays untinted over a tinted
# sprite: a black silhouette with a pale edge instead of a hole in the picture.
RIM = "#e2a878"
TINTED_RIM = "#d6c4f0"
TINTED_SKIN = "Ozzrek"


def rim_pixels(rows):
    """Clear pixels beside the figure (4-neighbours), inside the frame."""
    h, w = len(rows), len(rows[0])
    out = set()
    for y in range(h):
        for x in range(w):
            if rows[y][x] is not None:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                qx, qy = x + dx, y + dy
                if 0 <= qx < w and 0 <= qy < h and rows[qy][qx] is not None:
                    out.add((x, y))
                    break
    return out


def with_rim(rows, edge):
    return [[RIM if (x, y) in edge else c for x, c in enumerate(row)] for y, row in enumerate(rows)]


def rim_only(rows, edge):
    return [[TINTED_RIM if (x, y) in edge else None for x in range(len(row))] for y, row in enumerate(rows)]


def state_name(skin, base):
    return SKINS[skin]["idle"] if base == "Idle" else skin + base


def main():
    anims = {}
    for skin in SKINS:
        sw = SheetWriter(f"{skin}: {BLURB[skin]}.\nDrawn by scripts/art/ninjas.py; 24 x 32 frames, feet on the bottom row.")
        sw.directive("ppu 16\npivot 0.5 0.5\nrepeat off\n")
        for base, fn, fps, loop in STATES:
            st = state_name(skin, base)
            names = []
            for i, pose in enumerate(fn(skin)):
                nm = f"{st}_{i}"
                rows = render(skin, pose, nm)
                edge = rim_pixels(rows)
                sw.frame(nm, with_rim(rows, edge))
                if skin == TINTED_SKIN:
                    sw.frame(nm + "_rim", rim_only(rows, edge))
                names.append(nm)
            anims[st] = (names, fps, loop, base, skin)
        with open(os.path.join(ROOT, "assets", "sprites", skin.lower() + ".sheet"), "w") as f:
            f.write(sw.text())
    write_anims(anims)


# The body each pose gives the character; states not listed keep its scene collider (0.9 x 2, feet at
# -1: the torso, narrower than the picture's flying headband and sword, so a graze is forgiven).
# A slide ducks under what flies at head height, feet where they were; the corpse lies flat
# and grips the ground, so it comes to rest in view.
COLLIDERS = {
    "Slide": {"size": [0.9, 1.0], "offset": [0, -0.5]},
    "Die": {"size": [1.4, 0.8], "offset": [0, -0.6], "friction": 1.0},
}
# Non-looping states that hand over to another of the same skin when they end.
NEXT = {"Slide": "Run"}
# The order a state shows its poses in, where it is not each once: a slide drops into its crouch,
# glides on the four gliding poses five times over (22 pictures at 10 a second: 132 game frames,
# long enough to pass under a train of falling fighters) and rises.
ORDER = {"Slide": [0] + [1, 2, 3, 4] * 5 + [5]}


def write_anims(anims):
    import json
    states = {}
    for st, (names, fps, loop, base, skin) in anims.items():
        s = {"frames": [names[i] for i in ORDER[base]] if base in ORDER else names, "fps": fps, "loop": loop}
        if not loop:
            s["next"] = state_name(skin, NEXT[base]) if base in NEXT else ""
        if base == "Die":
            s["events"] = [{"frame": 0, "method": "GrabarMates"}]
        if base in COLLIDERS:
            s["collider"] = COLLIDERS[base]
        states[st] = s
    lines = ['{', '  "states": {']
    items = list(states.items())
    for n, (st, s) in enumerate(items):
        lines.append(f'    {json.dumps(st)}: {json.dumps(s)}' + ("," if n + 1 < len(items) else ""))
    lines += ['  }', '}', '']
    with open(os.path.join(ROOT, "assets", "anims", "varkun.json"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
