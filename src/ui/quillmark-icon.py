#!/usr/bin/env python3
"""Draws the window icon, quillmark.png: a quill over a written sheet, 32 x 32 pixels in the
16 colours of the classic palette (magenta stands for transparent). Run it from anywhere; it
writes the PNG beside itself. Needs nothing beyond Python's standard library."""

import math
import os
import struct
import zlib

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, TEAL, SILVER, GRAY, WHITE, AQUA, CLEAR = 0, 4, 6, 7, 8, 15, 14, 13
SIZE = 32

pixels = [[CLEAR] * SIZE for _ in range(SIZE)]


def put(x, y, colour):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = colour


# The sheet, its shadow and its folded corner.
LEFT, TOP, RIGHT, BOTTOM, FOLD = 3, 2, 21, 29, 5
for y in range(TOP + 1, BOTTOM + 2):
    put(RIGHT + 1, y, GRAY)
for x in range(LEFT + 1, RIGHT + 2):
    put(x, BOTTOM + 1, GRAY)
for y in range(TOP, BOTTOM + 1):
    for x in range(LEFT, RIGHT + 1):
        if x - (RIGHT - FOLD) > y - TOP:
            continue  # cut away for the fold
        edge = x in (LEFT, RIGHT) or y in (TOP, BOTTOM) or x - (RIGHT - FOLD) == y - TOP
        put(x, y, BLACK if edge else WHITE)
for y in range(TOP, TOP + FOLD + 1):
    for x in range(RIGHT - FOLD, RIGHT - FOLD + (y - TOP) + 1):
        put(x, y, SILVER if x < RIGHT - FOLD + (y - TOP) and y < TOP + FOLD else BLACK)

# Written lines.
for y, length in ((10, 12), (13, 14), (16, 9), (19, 13), (22, 7), (25, 4)):
    for x in range(LEFT + 3, LEFT + 3 + length):
        put(x, y, NAVY)

# The quill: a shaft from the nib up to the top right, with a vane that swells and tapers.
NIB, TIP = (9.5, 26.5), (30.5, 1.5)
dx, dy = TIP[0] - NIB[0], TIP[1] - NIB[1]
length = math.hypot(dx, dy)
ux, uy = dx / length, dy / length
for y in range(SIZE):
    for x in range(SIZE):
        px, py = x + 0.5 - NIB[0], y + 0.5 - NIB[1]
        t = (px * ux + py * uy) / length  # 0 at the nib, 1 at the tip
        d = px * uy - py * ux              # across the shaft, signed
        if not 0 <= t <= 1:
            continue
        if t < 0.22:
            if abs(d) < 0.55 + 0.9 * t / 0.22:
                put(x, y, BLACK if t < 0.1 or abs(d) > 0.55 else GRAY)
            continue
        half = 4.6 * math.sin(math.pi * (t - 0.22) / 0.78) ** 0.7
        if abs(d) < 0.6:
            put(x, y, WHITE)
        elif abs(d) < half:
            barb = int((t * length + abs(d) * 0.8) / 2.2) % 2 == 0
            outer = abs(d) > half - 1.1
            put(x, y, TEAL if outer or barb else AQUA)

# A drop of ink under the nib.
for x, y in ((7, 28), (8, 28), (7, 29), (8, 29), (6, 29)):
    put(x, y, NAVY)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(
    b"\0" + bytes((row[i] << 4) | row[i + 1] for i in range(0, SIZE, 2)) for row in pixels
)
png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
png += chunk(b"tRNS", bytes(0 if i == CLEAR else 255 for i in range(len(PALETTE))))
png += chunk(b"IDAT", zlib.compress(rows, 9))
png += chunk(b"IEND", b"")

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "quillmark.png"), "wb") as out:
    out.write(png)
