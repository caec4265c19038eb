#!/usr/bin/env python3
"""Draws the program's icon: a quill over a written sheet, in the 16 colours of the classic
palette. The drawing is a list of filled shapes on a 32 x 32 grid; from it come the scalable
icons/quillmark.svg and icons/quillmark-N.png at every size the desktop asks for, each pixel the
colour of the drawing at its centre, so every size keeps the palette and its sharp edges (at 32
pixels, one pixel a grid cell), and icons/quillmark.ico with every size Windows asks for, which
the Windows executables carry.

    quillmark-icon.py           writes the icons into icons/ beside this script
    quillmark-icon.py --check   exits 1 when a file there is not what the drawing gives

Needs nothing beyond Python's standard library."""

import math
import os
import struct
import sys
import zlib

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, TEAL, SILVER, GRAY, WHITE, AQUA, CLEAR = 0, 4, 6, 7, 8, 15, 14, 13
GRID = 32
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# Windows picks among these for its small and large icons at 100 % to 200 % scale.
ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
# Sizes up to this are stored as bitmaps, the larger ones as PNG, as Windows' own icons are.
ICO_LARGEST_BITMAP = 64

# Each shape: (colour, polygon, clip polygon or None); later shapes cover earlier ones.
shapes = []


def add(colour, polygon, clip=None):
    shapes.append((colour, polygon, clip))


def rect(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


# The sheet, its shadow and its folded corner. Cells whose x - y exceeds the fold line's are cut
# away; the line runs through cell centres, hence the half units.
LEFT, TOP, RIGHT, BOTTOM, FOLD = 3, 2, 21, 29, 5
CUT = RIGHT - FOLD - TOP  # x - y on the fold's edge
add(GRAY, rect(RIGHT + 1, TOP + 1, RIGHT + 2, BOTTOM + 2))
add(GRAY, rect(LEFT + 1, BOTTOM + 1, RIGHT + 2, BOTTOM + 2))
add(BLACK, [(LEFT, TOP), (TOP + CUT + 0.5, TOP), (RIGHT + 1, RIGHT + 0.5 - CUT),
            (RIGHT + 1, BOTTOM + 1), (LEFT, BOTTOM + 1)])
add(WHITE, [(LEFT + 1, TOP + 1), (TOP + CUT + 0.5, TOP + 1), (RIGHT, RIGHT + 0.5 - CUT),
            (RIGHT, BOTTOM), (LEFT + 1, BOTTOM)])
add(BLACK, [(RIGHT - FOLD, RIGHT - FOLD - CUT - 0.5), (RIGHT + 1.5, TOP + FOLD + 1),
            (RIGHT - FOLD, TOP + FOLD + 1)])
add(SILVER, [(RIGHT - FOLD, RIGHT - FOLD - CUT + 0.5), (RIGHT - 0.5, TOP + FOLD),
             (RIGHT - FOLD, TOP + FOLD)])

# Written lines.
for y, length in ((10, 12), (13, 14), (16, 9), (19, 13), (22, 7), (25, 4)):
    add(NAVY, rect(LEFT + 3, y, LEFT + 3 + length, y + 1))

# The quill: a shaft from the nib up to the top right, with a vane that swells and tapers and
# barbs that run back from the shaft. Shapes are laid out along the shaft (s from the nib) and
# across it (d).
NIB, TIP = (9.5, 26.5), (30.5, 1.5)
LENGTH = math.hypot(TIP[0] - NIB[0], TIP[1] - NIB[1])
UX, UY = (TIP[0] - NIB[0]) / LENGTH, (TIP[1] - NIB[1]) / LENGTH
VANE_START = 0.22 * LENGTH
STEPS = 96


def along(points):
    return [(NIB[0] + s * UX + d * UY, NIB[1] + s * UY - d * UX) for s, d in points]


def vane(inset):
    def half(s):
        t = (s - VANE_START) / (LENGTH - VANE_START)
        return max(0.0, 4.6 * math.sin(math.pi * t) ** 0.7 - inset)

    ss = [VANE_START + (LENGTH - VANE_START) * i / STEPS for i in range(STEPS + 1)]
    return along([(s, half(s)) for s in ss] + [(s, -half(s)) for s in reversed(ss)])


add(BLACK, along([(0, -0.55), (VANE_START, -1.45), (VANE_START, 1.45), (0, 0.55)]))
add(GRAY, along([(0.1 * LENGTH, -0.55), (VANE_START, -0.55), (VANE_START, 0.55),
                 (0.1 * LENGTH, 0.55)]))
add(TEAL, vane(0))
BARB = 2.2  # the width of one barb along the shaft
inner = vane(1.1)
for k in range(1, int((LENGTH + 4) / BARB) + 1, 2):
    a, b = k * BARB, (k + 1) * BARB
    add(AQUA, along([(a - 4, -5), (a, 0), (a - 4, 5), (b - 4, 5), (b, 0), (b - 4, -5)]), inner)
add(WHITE, along([(VANE_START, -0.6), (LENGTH + 0.1, -0.6), (LENGTH + 0.1, 0.6), (VANE_START, 0.6)]))

# A drop of ink under the nib.
for x, y in ((7, 28), (8, 28), (7, 29), (8, 29), (6, 29)):
    add(NAVY, rect(x, y, x + 1, y + 1))


def inside(polygon, x, y):
    result = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        (xi, yi), (xj, yj) = polygon[i], polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def pixels(size):
    grid = [[CLEAR] * size for _ in range(size)]
    scale = GRID / size
    for colour, polygon, clip in shapes:
        xs = [x for x, _ in polygon]
        ys = [y for _, y in polygon]
        for py in range(max(0, int(min(ys) / scale)), min(size, int(max(ys) / scale) + 1)):
            y = (py + 0.5) * scale
            for px in range(max(0, int(min(xs) / scale)), min(size, int(max(xs) / scale) + 1)):
                x = (px + 0.5) * scale
                if inside(polygon, x, y) and (clip is None or inside(clip, x, y)):
                    grid[py][px] = colour
    return grid


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    rows = b"".join(
        b"\0" + bytes((row[i] << 4) | row[i + 1] for i in range(0, size, 2))
        for row in pixels(size)
    )
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
            + chunk(b"tRNS", bytes(0 if i == CLEAR else 255 for i in range(len(PALETTE))))
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def bitmap(size):
    """A 32-bit icon bitmap: a BITMAPINFOHEADER of twice the height (colour and mask), the
    colour rows bottom up as blue, green, red, alpha, then the 1-bit mask rows (1 = clear),
    each padded to 32 bits."""
    grid = pixels(size)[::-1]
    colour = b"".join(bytes((*PALETTE[c][::-1], 0 if c == CLEAR else 255))
                      for row in grid for c in row)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in grid:
        bits = bytearray(stride)
        for x, c in enumerate(row):
            if c == CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def ico():
    images = [bitmap(size) if size <= ICO_LARGEST_BITMAP else png(size) for size in ICO_SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(ICO_SIZES, images):
        # A width or height of 0 means 256.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


def svg():
    def points(polygon):
        return " ".join(f"{x:.3f},{y:.3f}" for x, y in polygon)

    def fill(colour):
        return "#%02x%02x%02x" % PALETTE[colour]

    clips, body = [], []
    for colour, polygon, clip in shapes:
        attributes = f'points="{points(polygon)}" fill="{fill(colour)}"'
        if clip is not None:
            if not clips:
                clips.append(f'<clipPath id="inner"><polygon points="{points(clip)}"/></clipPath>')
            attributes += ' clip-path="url(#inner)"'
        body.append(f"<polygon {attributes}/>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
            f'viewBox="0 0 {GRID} {GRID}">\n'
            + "".join(f"<defs>{c}</defs>\n" for c in clips)
            + "".join(f"{b}\n" for b in body)
            + "</svg>\n").encode()


def icons():
    files = {"quillmark.svg": svg(), "quillmark.ico": ico()}
    for size in SIZES:
        files[f"quillmark-{size}.png"] = png(size)
    return files


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, data in icons().items():
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as existing:
                    if existing.read() == data:
                        continue
            except OSError:
                pass
            stale.append(name)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)
    if stale:
        print(f"not as the drawing gives them: {' '.join(stale)}; run {sys.argv[0]}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
