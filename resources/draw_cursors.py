#!/usr/bin/env python3
"""Draws the program's own cursors and writes them as cursor files (.cur)
into a directory, for the resource compiler.

Usage: draw_cursors.py OUTPUT_DIRECTORY

Each cursor is 32 by 32 pixels of 1 bit, drawn below in readable form ("#"
black, "o" white, "." transparent). The layout designer's tool cursors are
a thin cross whose centre is the hot spot, with the picture of its tool
below and to the right of it:

  cursor_600.cur  the field tool: a field's box with a line of text
  cursor_601.cur  the rectangle tool
  cursor_602.cur  the rounded rectangle tool
  cursor_603.cur  the ellipse tool
  cursor_604.cur  the text tool: a letter A
  cursor_605.cur  the line tool: a diagonal line
  cursor_606.cur  the button tool: a raised button

The print preview's zoom cursors are a magnifying glass whose lens centre is
the hot spot:

  cursor_510.cur  zoom in: a plus in the lens
  cursor_520.cur  zoom out: a minus in the lens
"""

import os
import struct
import sys

SIZE = 32
HOT = 9  # the cross's centre on both axes

GLYPHS = {
    600: [
        "############",
        "#oooooooooo#",
        "#o##o###oo##",
        "#oooooooooo#",
        "############",
    ],
    601: [
        "##########",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        "##########",
    ],
    602: [
        ".########.",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        ".########.",
    ],
    603: [
        "...####...",
        ".##oooo##.",
        "#oooooooo#",
        "#oooooooo#",
        ".##oooo##.",
        "...####...",
    ],
    604: [
        "...##...",
        "..#oo#..",
        "..#oo#..",
        ".#o##o#.",
        ".#oooo#.",
        "#o#..#o#",
        "##....##",
    ],
    605: [
        "##......",
        ".##.....",
        "..##....",
        "...##...",
        "....##..",
        ".....##.",
        "......##",
    ],
    606: [
        ".##########.",
        "#oooooooooo#",
        "#oo######oo#",
        "#oooooooooo#",
        "############",
        ".##########.",
    ],
}

# The magnifying glasses, drawn whole; the lens centre (row and column 6 of
# the glass) is put on the hot spot.
LENS_CENTRE = 6


def magnifier(plus):
    """A magnifying glass with a minus in its lens, or with `plus` a plus:
    "|" is the plus's upright, white in the minus."""
    glass = [
        "....#####.........",
        "..##ooooo##.......",
        ".#ooooooooo#......",
        ".#ooooooooo#......",
        "#ooooo|ooooo#.....",
        "#ooooo|ooooo#.....",
        "#ooo#####ooo#.....",
        "#ooooo|ooooo#.....",
        "#ooooo|ooooo#.....",
        ".#ooooooooo#......",
        ".#ooooooooo##.....",
        "..##ooooo####.....",
        "....#####.####....",
        "...........####...",
        "............####..",
        ".............####.",
        "..............###.",
    ]
    return [row.replace("|", "#" if plus else "o") for row in glass]


ZOOM_GLYPHS = {510: magnifier(True), 520: magnifier(False)}


def place(pixels, glyph, top, left):
    for y, row in enumerate(glyph):
        for x, ch in enumerate(row):
            if ch == "#":
                pixels[top + y][left + x] = 0
            elif ch == "o":
                pixels[top + y][left + x] = 1
            elif ch != ".":
                raise ValueError("unknown pixel %r" % ch)


def tool_picture(glyph):
    """A tool cursor's pixels: None transparent, 0 black, 1 white."""
    pixels = [[None] * SIZE for _ in range(SIZE)]
    arm = 7
    for d in range(-arm, arm + 1):
        if d == 0:
            continue
        pixels[HOT][HOT + d] = 0
        pixels[HOT + d][HOT] = 0
    place(pixels, glyph, HOT + 4, HOT + 4)
    return pixels


def zoom_picture(glyph):
    """A magnifying glass's pixels, its lens centre on the hot spot."""
    pixels = [[None] * SIZE for _ in range(SIZE)]
    place(pixels, glyph, HOT - LENS_CENTRE, HOT - LENS_CENTRE)
    return pixels


def cursor_bytes(pixels):
    row_bytes = SIZE // 8  # 4: already a multiple of 4
    image = bytearray()
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        image_row = bytearray(row_bytes)
        mask_row = bytearray(row_bytes)
        for x in range(SIZE):
            p = pixels[y][x]
            bit = 0x80 >> (x % 8)
            if p is None:
                mask_row[x // 8] |= bit  # transparent: AND 1, XOR 0
            elif p == 1:
                image_row[x // 8] |= bit
        image += image_row
        mask += mask_row
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0,
                         len(image) + len(mask), 0, 0, 2, 0)
    colours = struct.pack("<II", 0x000000, 0xFFFFFF)
    dib = header + colours + bytes(image) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT, HOT, len(dib), 6 + 16)
    return directory + entry + dib


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: draw_cursors.py OUTPUT_DIRECTORY\n")
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = {number: tool_picture(glyph) for number, glyph in GLYPHS.items()}
    pictures.update({number: zoom_picture(glyph) for number, glyph in ZOOM_GLYPHS.items()})
    for number, pixels in sorted(pictures.items()):
        data = cursor_bytes(pixels)
        path = os.path.join(out, "cursor_%d.cur" % number)
        partial = path + ".part"
        with open(partial, "wb") as f:
            f.write(data)
        os.replace(partial, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
