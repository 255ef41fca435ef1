#!/usr/bin/env python3
"""Checks the label-type catalogue generator: the bytes it writes for a good
source, and that a bad source is refused with its line and writes nothing."""

import struct
import sys

import generator_check

GENERATOR = sys.argv[1]

GOOD = '''# comment
Letter 2 x 5 | in | 4 2 | 0 0 | 0.25 0.25 0.5 0.5 | 8.5 11 | rectangle

Disc | mm | 25.4 50.8 | 0 2.54 | 0 0 0 0 | 254 254 | round
'''

LINE = "T | in | 4 2 | 0 0 | 0.25 0.25 0.5 0.5 | 8.5 11 | rectangle\n"


def run(source):
    return generator_check.run(GENERATOR, source, "types.txt", "types.bin")


def record(lengths, shape):
    axes = (0, 1, 0, 0, 1, 1, 0, 1, 1, 0)
    return b"".join(struct.pack("<dH", v, a) for v, a in zip(lengths, axes)) + struct.pack("<H", shape)


def entry(name, lengths, shape):
    return name.ljust(33, b"\0") + struct.pack("<H", 102) + record(lengths, shape)


failures = []

code, error, data = run(GOOD)
expected = (b"\x1aZVML\0" + struct.pack("<H", 2) +
            entry(b"Letter 2 x 5", (4, 2, 0.25, 0.25, 0.5, 0.5, 8.5, 11, 0, 0), 1) +
            entry(b"Disc", (1, 2, 0, 0, 0, 0, 10, 10, 0.1, 0), 2))
if code != 0 or data != expected:
    failures.append("good source: code %d, %s, bytes %r" % (code, error, data))
code, error, data = run("# nothing\n")
if code != 0 or data != b"\x1aZVML\0\0\0":
    failures.append("empty catalogue: code %d, %s, bytes %r" % (code, error, data))

BAD = [
    (LINE + " | in | 4 2 | 0 0 | 0 0 0 0 | 8.5 11 | rectangle\n", "line 2", "empty"),
    (LINE + LINE, "line 2", "on line 1 already"),
    ("x" * 33 + LINE[1:], "line 1", "over 32 bytes"),
    ("\u4e2d" + LINE[1:], "line 1", "1252"),
    (LINE.replace("4 2", "nan 2"), "line 1", "not a length"),
    (LINE.replace("4 2", "inf 2"), "line 1", "not a length"),
    (LINE.replace("0.25 0.25", "-0.25 0.25"), "line 1", "not a length"),
    (LINE.replace("8.5 11", "8.5 101"), "line 1", "not a length"),
    (LINE.replace("| in |", "| mm |").replace("8.5 11", "216 2541"), "line 1", "not a length"),
    (LINE.replace("4 2", "4 x"), "line 1", "not a number"),
    (LINE.replace("4 2", "4"), "line 1", "2 numbers"),
    (LINE.replace("4 2", "0.24 2"), "line 1", "under 0.25 inch"),
    (LINE.replace("4 2", "9 2"), "line 1", "holds no label"),
    (LINE.replace("0.5 0.5 |", "6 6 |"), "line 1", "holds no label"),
    (LINE.replace("| in |", "| cm |"), "line 1", "unknown unit"),
    (LINE.replace("rectangle", "oval"), "line 1", "unknown shape"),
    (LINE.replace("| rectangle", ""), "line 1", "fields"),
]
generator_check.check_refused(run, BAD, failures)
generator_check.finish(failures)
