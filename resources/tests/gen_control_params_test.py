#!/usr/bin/env python3
"""Checks the control parameter generator: the bytes it writes for a good
source, and that a bad source is refused with its line and writes nothing."""

import struct
import sys

import generator_check

GENERATOR = sys.argv[1]

GOOD = '''# two controls
control 100 cThermometer
    barColor     rgb 1 2 3     # red in the low byte
    barTextColor standard 8
control 0x20 cDoubleSpinEditControl
    spinButtonId 33
    spinWord4    0xFFFF
control 7 cPopUpSelector
'''


def run(source):
    return generator_check.run(GENERATOR, source, "dialog.params", "dialog.ctlparams")


failures = []

code, error, data = run(GOOD)
expected = (struct.pack("<HH", 1, 3) +
            struct.pack("<HH", 100, 2) +
            struct.pack("<HBI", 0x46, 4, 0x030201) + struct.pack("<HBI", 0x4A, 4, 0x01000008) +
            struct.pack("<HH", 0x20, 2) +
            struct.pack("<HBH", 0x2A, 2, 33) + struct.pack("<HBH", 0x30, 2, 0xFFFF) +
            struct.pack("<HH", 7, 0))
if code != 0 or data != expected:
    failures.append("good source: code %d, %s, bytes %r" % (code, error, data))

BAD = [
    ("control 1 cThermometer\ncontrol 1 cToggleButton\n", "line 2", "named twice"),
    ("control 1 cThermometer\n    barColor 1\n    barColor 2\n", "line 3", "given twice"),
    ("control 1 cThermometer\n    bitmapId 4\n", "line 2", "does not read"),
    ("control 1 cThermometer\n    colour 4\n", "line 2", "unknown field"),
    ("control 1 cNobody\n", "line 1", "reads no parameters"),
    ("    barColor 1\n", "line 1", "before the first control"),
    ("control 1 cToggleButton\n    bitmapId 0x10000\n", "line 2", "outside"),
    ("control 1 cToggleButton\n    bitmapId none\n", "line 2", "does not fit"),
    ("control 1 cThermometer\n    barColor rgb 1 2\n", "line 2", "three numbers"),
    ("control 1 cThermometer\n    barColor rgb 1 2 256\n", "line 2", "outside"),
    ("control x cThermometer\n", "line 1", "not a number"),
    ("control 1\n", "line 1", "expected"),
    ("control 1 cThermometer\n    barColor\n", "line 2", "no value"),
    (b"control 1 cThermometer\n    barColor 0x\xff\n", "dialog.params", "decode"),
]
generator_check.check_refused(run, BAD, failures)
generator_check.finish(failures)
