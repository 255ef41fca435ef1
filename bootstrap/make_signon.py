#!/usr/bin/env python3
"""Draws the bootstrap's sign-on picture and writes it as a 24-bit BMP.

The picture is described here, in readable form: a white card with a dark
blue band, the product name in large letters and a line under it. The
letters come from the small 5 x 7 font below, scaled up.

Usage: make_signon.py OUTPUT.bmp
"""
import struct
import sys

from build_output import write_replacing

WIDTH, HEIGHT = 320, 160

WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
GREY = (128, 128, 128)

# 5 x 7 glyphs, one string of five characters a row; "#" is ink.
FONT = {
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "f": ["..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "d": ["....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(pixels, text, left, top, scale, colour):
    x = left
    for ch in text:
        for row, line in enumerate(FONT[ch]):
            for col, cell in enumerate(line):
                if cell == "#":
                    fill(pixels, x + col * scale, top + row * scale,
                         x + (col + 1) * scale, top + (row + 1) * scale, colour)
        x += 6 * scale


def fill(pixels, left, top, right, bottom, colour):
    for y in range(max(top, 0), min(bottom, HEIGHT)):
        for x in range(max(left, 0), min(right, WIDTH)):
            pixels[y][x] = colour


def picture():
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    # A one-pixel frame and a band along the top.
    fill(pixels, 0, 0, WIDTH, 1, NAVY)
    fill(pixels, 0, HEIGHT - 1, WIDTH, HEIGHT, NAVY)
    fill(pixels, 0, 0, 1, HEIGHT, NAVY)
    fill(pixels, WIDTH - 1, 0, WIDTH, HEIGHT, NAVY)
    fill(pixels, 1, 1, WIDTH - 1, 14, NAVY)
    name, scale = "Zevra", 7
    draw_text(pixels, name, (WIDTH - text_width(name, scale)) // 2, 30, scale, NAVY)
    line_top = 30 + 7 * scale + 10
    fill(pixels, 40, line_top, WIDTH - 40, line_top + 2, TEAL)
    sub, sub_scale = "for Windows", 2
    draw_text(pixels, sub, (WIDTH - text_width(sub, sub_scale)) // 2, line_top + 12,
              sub_scale, GREY)
    return pixels


def bmp_bytes(pixels):
    row_bytes = (WIDTH * 3 + 3) & ~3
    image = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(image),
                         2835, 2835, 0, 0)
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return file_header + header + bytes(image)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_signon.py OUTPUT.bmp")
    write_replacing(sys.argv[1], bmp_bytes(picture()))


if __name__ == "__main__":
    main()
