"""Small pixel-art toolkit shared by the art scripts: shapes, shading, outlines, sheet text, PNG."""
import math
import struct
import zlib

# Light comes from the top-left (y up).
LIGHT = (-0.7071, 0.7071)


def shade_of(nx, ny, back=False):
    d = LIGHT[0] * nx + LIGHT[1] * ny
    s = 0 if d > 0.42 else (2 if d < -0.3 else 1)
    return s + (1 if back else 0)


def rot(p, c, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * ca - y * sa, c[1] + x * sa + y * ca)


def add(p, q, k=1.0):
    return (p[0] + q[0] * k, p[1] + q[1] * k)


def down(deg):
    """Unit vector of a limb hanging at `deg` from straight down, positive swinging forward (+x)."""
    a = math.radians(deg)
    return (math.sin(a), -math.cos(a))


def up(deg):
    a = math.radians(deg)
    return (math.sin(a), math.cos(a))


class Capsule:
    def __init__(self, p0, p1, r, mat, back=False):
        self.p0, self.p1, self.r, self.mat, self.back = p0, p1, r, mat, back

    def bbox(self):
        r = self.r + 1
        return (min(self.p0[0], self.p1[0]) - r, min(self.p0[1], self.p1[1]) - r,
                max(self.p0[0], self.p1[0]) + r, max(self.p0[1], self.p1[1]) + r)

    def sample(self, x, y):
        (ax, ay), (bx, by) = self.p0, self.p1
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        qx, qy = ax + dx * t, ay + dy * t
        ox, oy = x - qx, y - qy
        if ox * ox + oy * oy > self.r * self.r:
            return None
        m = self.mat(t) if callable(self.mat) else self.mat
        if isinstance(m, tuple):
            return m
        return (m, shade_of(ox / self.r, oy / self.r, self.back))


class Ellipse:
    """Ellipse in a frame turned by `deg`; mat(u, v) sees local coords (u forward, v up)."""

    def __init__(self, c, rx, ry, deg, mat, back=False, flip=1):
        self.c, self.rx, self.ry, self.deg, self.mat, self.back, self.flip = c, rx, ry, deg, mat, back, flip

    def bbox(self):
        r = max(self.rx, self.ry) + 1
        return (self.c[0] - r, self.c[1] - r, self.c[0] + r, self.c[1] + r)

    def sample(self, x, y):
        u, v = rot((x, y), self.c, -self.deg)
        u -= self.c[0]
        v -= self.c[1]
        u *= self.flip
        if (u / self.rx) ** 2 + (v / self.ry) ** 2 > 1.0:
            return None
        m = self.mat(u, v) if callable(self.mat) else self.mat
        if isinstance(m, tuple):
            return m
        return (m, shade_of((x - self.c[0]) / self.rx, (y - self.c[1]) / self.ry, self.back))


class Poly:
    """Polygon given in a local frame at `origin` turned by `deg`; mat(u, v) -> (mat, shade)."""

    def __init__(self, origin, deg, pts, mat):
        self.o, self.deg, self.pts, self.mat = origin, deg, pts, mat
        self.world = [rot(add(origin, p), origin, deg) for p in pts]

    def bbox(self):
        xs = [p[0] for p in self.world]
        ys = [p[1] for p in self.world]
        return (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)

    def sample(self, x, y):
        u, v = rot((x, y), self.o, -self.deg)
        u -= self.o[0]
        v -= self.o[1]
        inside = False
        n = len(self.pts)
        for i in range(n):
            (x0, y0), (x1, y1) = self.pts[i], self.pts[(i + 1) % n]
            if (y0 > v) != (y1 > v):
                xi = x0 + (v - y0) * (x1 - x0) / (y1 - y0)
                if u < xi:
                    inside = not inside
        if not inside:
            return None
        return self.mat(u, v)


class Group:
    def __init__(self, shapes, outline=True, dots=()):
        self.shapes, self.outline, self.dots = list(shapes), outline, list(dots)


class Canvas:
    """A frame of W x H pixels plus a margin, so that poses can be measured before cropping."""

    M = 20

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.cw, self.ch = w + 2 * self.M, h + 2 * self.M
        self.px = {}

    def cell(self, x, y):
        return (int(math.floor(x)) + self.M, (self.h + self.M - 1) - int(math.floor(y)))

    def centre(self, c, r):
        return (c - self.M + 0.5, (self.h + self.M) - r - 0.5)

    def draw(self, group, outline_key="ol", scale=1.0, about=(12.0, 0.0)):
        """Draws a group, optionally scaled about a point (to fit a wide pose in the frame)."""
        mask = {}
        ax, ay = about
        for s in group.shapes:
            x0, y0, x1, y1 = s.bbox()
            x0, x1 = ax + (x0 - ax) * scale, ax + (x1 - ax) * scale
            y0, y1 = ay + (y0 - ay) * scale, ay + (y1 - ay) * scale
            c0, r1 = self.cell(x0, y0)
            c1, r0 = self.cell(x1, y1)
            for r in range(max(0, r0), min(self.ch, r1 + 1)):
                for c in range(max(0, c0), min(self.cw, c1 + 1)):
                    x, y = self.centre(c, r)
                    k = s.sample(ax + (x - ax) / scale, ay + (y - ay) / scale)
                    if k is not None:
                        mask[(c, r)] = k
        if group.outline:
            for (c, r) in mask:
                for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    q = (c + dc, r + dr)
                    if q not in mask:
                        self.px[q] = (outline_key, 0)
        self.px.update(mask)
        for (x, y, key) in group.dots:
            self.px[self.cell(ax + (x - ax) * scale, ay + (y - ay) * scale)] = key

    def outline(self, outline_key="ol"):
        add_ = {}
        for (c, r) in self.px:
            for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (c + dc, r + dr)
                if q not in self.px:
                    add_[q] = (outline_key, 0)
        self.px.update(add_)

    def crop(self, ground=True, centre_x=False, dy=0, name="?", sc=0):
        """Returns rows of keys (None = clear) with the lowest pixel on the bottom row."""
        if not self.px:
            return [[None] * self.w for _ in range(self.h)]
        cs = [c for c, _ in self.px]
        rs = [r for _, r in self.px]
        sr = 0
        if ground:
            sr = (self.h + self.M - 1) - max(rs)
        sr -= dy
        if centre_x:
            sc = int(round((self.w - 1) / 2.0 - (min(cs) + max(cs)) / 2.0 + self.M))
        out = [[None] * self.w for _ in range(self.h)]
        lost = {}
        for (c, r), k in self.px.items():
            x, y = c + sc - self.M, r + sr - self.M
            if 0 <= x < self.w and 0 <= y < self.h:
                out[y][x] = k
            else:
                side = "left" if x < 0 else "right" if x >= self.w else "top" if y < 0 else "bottom"
                lost[side] = lost.get(side, 0) + 1
        if lost:
            print(f"warning: {name}: pixels outside the frame: {lost}")
        return out


# ---------------------------------------------------------------------------------------------
# Sheet text

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=?!~^<>"


class SheetWriter:
    def __init__(self, header):
        self.lines = [f"# {h}" if h else "#" for h in header.split("\n")]
        self.palette = {}  # hex -> char
        self.pending = []

    def char(self, hexcol):
        if hexcol is None:
            return "."
        if hexcol not in self.palette:
            ch = CHARS[len(self.palette)]
            self.palette[hexcol] = ch
        return self.palette[hexcol]

    def frame(self, name, rows_hex, comment=None):
        """rows_hex: rows of '#rrggbb' or None."""
        rows = ["".join(self.char(h) for h in row) for row in rows_hex]
        self.pending.append((name, rows, comment))

    def directive(self, text):
        self.pending.append((None, text, None))

    def text(self, palette_comment=True):
        out = list(self.lines)
        out.append("")
        for hexcol, ch in self.palette.items():
            out.append(f"color {ch} {hexcol}")
        out.append("")
        for name, rows, comment in self.pending:
            if name is None:
                out.append(rows)
                continue
            if comment:
                out.append(f"# {comment}")
            out.append(f"frame {name}")
            out.extend(rows)
            out.append("")
        return "\n".join(out)


# ---------------------------------------------------------------------------------------------
# Reading sheets back and writing PNGs (for looking at the art)


def parse_sheet(text):
    palette = {".": (0, 0, 0, 0)}
    frames = {}
    order = []
    cur = None
    for raw in text.splitlines():
        line = raw.strip()
        if not line:
            cur = None
            continue
        if line.startswith("#"):
            continue
        parts = line.split()
        if cur is not None and len(parts) == 1 and parts[0] not in ("ppu", "pivot", "repeat", "color", "frame"):
            frames[cur].append(line)
            continue
        cur = None
        if parts[0] == "color":
            h = parts[2].lstrip("#")
            rgba = tuple(int(h[i:i + 2], 16) for i in range(0, len(h), 2))
            if len(rgba) == 3:
                rgba += (255,)
            palette[parts[1]] = rgba
        elif parts[0] == "frame":
            cur = parts[1]
            frames[cur] = []
            order.append(cur)
    pics = {}
    for name in order:
        rows = frames[name]
        pics[name] = [[palette[ch] for ch in row] for row in rows]
    return pics


def write_png(path, rgba_rows):
    h = len(rgba_rows)
    w = len(rgba_rows[0])
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for p in row:
            raw.extend(p)

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
