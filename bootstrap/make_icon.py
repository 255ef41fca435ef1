#!/usr/bin/env python3
"""Draws the program's icon and writes it as an icon file of one 32 x 32
image in 24-bit colour, with the transparency mask beside it.

The icon is described here, in readable form: a navy card with a white "Z"
and a teal rule, on a transparent ground with rounded-off corners.

Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

from build_output import write_replacing

SIZE = 32
NAVY = (0, 0, 128)
WHITE = (255, 255, 255)
TEAL = (0, 128, 128)

# The "Z", 14 x 16 cells drawn doubled from this 7 x 8 pattern; "#" is ink.
LETTER = ["#######", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....",
          "#######"]


def picture():
    """The pixels, top row first, and the cells that are transparent."""
    pixels = [[NAVY] * SIZE for _ in range(SIZE)]
    clear = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            # Two pixels cut off at each corner.
            corner_x = min(x, SIZE - 1 - x)
            corner_y = min(y, SIZE - 1 - y)
            if corner_x + corner_y < 2:
                clear[y][x] = True
    left, top = (SIZE - 14) // 2, 5
    for row, line in enumerate(LETTER):
        for col, cell in enumerate(line):
            if cell == "#":
                for dy in range(2):
                    for dx in range(2):
                        pixels[top + row * 2 + dy][left + col * 2 + dx] = WHITE
    for x in range(6, SIZE - 6):
        pixels[25][x] = TEAL
        pixels[26][x] = TEAL
    return pixels, clear


def icon_bytes(pixels, clear):
    colour = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows, 96 bytes each
        for r, g, b in pixels[y]:
            colour += bytes((b, g, r))
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):  # one bit a pixel, 1 transparent
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if clear[y][x] else 0)
        mask += struct.pack(">I", bits)
    # The image's height counts the colour rows and the mask's.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 24, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    write_replacing(sys.argv[1], icon_bytes(*picture()))


if __name__ == "__main__":
    main()
