#!/usr/bin/env python3
"""Composes a 640 x 360 mock of the run scene from the sheets, to judge the art at game size.

Usage: python3 scripts/art/mockup.py OUT.png [SCALE]
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import parse_sheet, write_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main(out, scale=2):
    pics = {}
    for f in glob.glob(os.path.join(ROOT, "assets", "sprites", "*.sheet")):
        pics.update(parse_sheet(open(f).read()))
    W, H = 640, 360
    sky = pics["sky"]
    img = [[sky[min(len(sky) - 1, y * len(sky) // H)][0][:3] for _ in range(W)] for y in range(H)]

    def blit(name, wx, wy, k=1):
        """Draws a picture centred at world (wx, wy), 16 px per unit, y up, scaled by k."""
        p = pics[name]
        h, w = len(p), len(p[0])
        cx = W / 2 + wx * 16 - w * k / 2
        cy = H / 2 - wy * 16 - h * k / 2
        for y in range(h * k):
            for x in range(w * k):
                c = p[y // k][x // k]
                X, Y = int(cx + x), int(cy + y)
                if c[3] and 0 <= X < W and 0 <= Y < H:
                    img[Y][X] = c[:3]

    g = pics["ground"]
    top = int(H / 2 + 10 * 16)
    for y in range(top, H):
        for x in range(W):
            c = g[(y - top) % 16][x % 16]
            if c[3]:
                img[y][x] = c[:3]
    blit("VarkunRun_1", -12, -9)
    blit("OzzrekRun_3", -8, -9)
    blit("TulvaneJump1_1", -4, -6)
    blit("BriselSlide_0", 0, -9)
    blit("VarkunDie_5", 4, -9)
    blit("OzzrekGrabbed_0", 8, -8)
    blit("BriselJump2_2", 12, -8)
    blit("TulvaneIdle_0", 16, -9)
    blit("endrazeBanner", 0, 3, 2)
    blit("blood_2", 4, -8)
    blit("pookaroo", 15, 6)
    for i in range(4):
        blit(f"bodyPart_{i}", -16 + i * 1.2, 0)
    blit("gota", -10, 0)
    rgba = [[tuple(c) + (255,) for c in row for _ in range(scale)] for row in img for _ in range(scale)]
    write_png(out, rgba)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1)
