#!/usr/bin/env python3
"""Turns the readable catalogue of label types into the label-type file
bytes a new user's file starts with.

Usage: gen_label_types.py SOURCE OUTPUT

Each line that is not blank or a comment ("#") is one type, seven fields
separated by "|":

    name | unit | width height | horizontal-gap vertical-gap |
        left right top bottom | paper-width paper-height | shape

The unit is "in" or "mm" and applies to every length of the line; the shape
is "rectangle" or "round". The output is the label-type file: 0x1A, "ZVML",
0, the 16-bit count, then per type its name (code page 1252, at most 32
bytes, zero-padded to 33), the data length 102 and the 102-byte record (ten
lengths as a double of inches and the axis word, then the shape word), all
little-endian. Every mistake is reported with its line and nothing is
written.
"""

import math
import struct
import sys

import generator_io

# What a number of each unit is divided by to give inches.
UNITS = {"in": 1.0, "mm": 25.4}
SHAPES = {"rectangle": 1, "round": 2}
MAX_NAME = 32
MAX_INCHES = 100.0
MIN_LABEL = 0.25
# Layout units to the inch: the grid is counted as the program counts it,
# on the truncated internal lengths.
UNITS_PER_INCH = 3072
HORIZONTAL, VERTICAL = 0, 1


class CatalogueError(Exception):
    pass


def internal(inches):
    return int(inches * UNITS_PER_INCH)


def count_grid(size, gap, low_margin, high_margin, paper):
    """Labels of `size` and `gap` that fit between the margins: a label
    counts when its far edge lies inside them."""
    low = internal(low_margin)
    high = internal(paper) - internal(high_margin)
    step = internal(gap) + internal(size)
    if step <= 0:
        return 0
    count = 0
    edge = low + internal(size)
    while edge <= high:
        count += 1
        edge += step
    return count


def lengths(text, count, what, scale, line):
    parts = text.split()
    if len(parts) != count:
        raise CatalogueError("line %d: %s needs %d numbers, not %d" % (line, what, count, len(parts)))
    values = []
    for part in parts:
        try:
            value = float(part)
        except ValueError:
            raise CatalogueError("line %d: %s %r is not a number" % (line, what, part))
        inches = value / scale
        if not math.isfinite(inches) or not 0.0 <= inches <= MAX_INCHES:
            raise CatalogueError("line %d: %s %r is not a length from 0 to 100 inches"
                                 % (line, what, part))
        values.append(inches)
    return values


def entry(name, values, shape):
    (width, height), (hgap, vgap), (left, right, top, bottom), (pw, ph) = values
    record = b""
    for inches, axis in ((width, HORIZONTAL), (height, VERTICAL), (left, HORIZONTAL),
                         (right, HORIZONTAL), (top, VERTICAL), (bottom, VERTICAL),
                         (pw, HORIZONTAL), (ph, VERTICAL), (vgap, VERTICAL),
                         (hgap, HORIZONTAL)):
        record += struct.pack("<dH", inches, axis)
    record += struct.pack("<H", shape)
    return name.ljust(MAX_NAME + 1, b"\0") + struct.pack("<H", len(record)) + record


def convert(handle):
    entries = []
    names = {}
    for line, text in enumerate(handle, 1):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        fields = [field.strip() for field in text.split("|")]
        if len(fields) != 7:
            raise CatalogueError("line %d: %d fields, not 7" % (line, len(fields)))
        name_text, unit, size, gaps, margins, paper, shape_text = fields
        if not name_text:
            raise CatalogueError("line %d: the name is empty" % line)
        try:
            name = name_text.encode("cp1252")
        except UnicodeEncodeError:
            raise CatalogueError("line %d: the name %r is not code page 1252" % (line, name_text))
        if len(name) > MAX_NAME:
            raise CatalogueError("line %d: the name %r is over %d bytes" % (line, name_text, MAX_NAME))
        if name in names:
            raise CatalogueError("line %d: the name %r is on line %d already"
                                 % (line, name_text, names[name]))
        names[name] = line
        scale = UNITS.get(unit)
        if scale is None:
            raise CatalogueError("line %d: unknown unit %r (in or mm)" % (line, unit))
        shape = SHAPES.get(shape_text)
        if shape is None:
            raise CatalogueError("line %d: unknown shape %r (rectangle or round)" % (line, shape_text))
        values = (lengths(size, 2, "the label size", scale, line),
                  lengths(gaps, 2, "the gaps", scale, line),
                  lengths(margins, 4, "the margins", scale, line),
                  lengths(paper, 2, "the paper", scale, line))
        (width, height), (hgap, vgap), (left, right, top, bottom), (pw, ph) = values
        if width < MIN_LABEL or height < MIN_LABEL:
            raise CatalogueError("line %d: a label under 0.25 inch" % line)
        if (count_grid(width, hgap, left, right, pw) == 0 or
                count_grid(height, vgap, top, bottom, ph) == 0):
            raise CatalogueError("line %d: the sheet holds no label" % line)
        entries.append(entry(name, values, shape))
    if len(entries) > 0xFFFF:
        raise CatalogueError("more than 65535 types")
    return b"\x1aZVML\0" + struct.pack("<H", len(entries)) + b"".join(entries)


if __name__ == "__main__":
    sys.exit(generator_io.generate(sys.argv, convert, CatalogueError))
