#!/usr/bin/env python3
"""Checks the query assistant's language generator: the bytes it writes for
the real source, and that a bad source is refused with its line and writes
nothing."""

import os
import struct
import sys

import generator_check

GENERATOR = sys.argv[1]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(GENERATOR)), "assistant_language.txt")
REAL = open(SOURCE, encoding="utf-8").read()


def run(source):
    return generator_check.run(GENERATOR, source, "language.txt", "language.bin")


def entries(data):
    """The entries of written bytes as (kind, name, key, text)."""
    count = struct.unpack_from("<H", data, 8)[0]
    at, out = 10, []
    for _ in range(count):
        kind, length = data[at], data[at + 1]
        name = data[at + 2:at + 2 + length].decode("ascii")
        at += 2 + length
        key, length = data[at], data[at + 1]
        text = data[at + 2:at + 2 + length]
        at += 2 + length
        out.append((kind, name, key, text))
    return out, at


failures = []

code, error, data = run(REAL)
if code != 0 or data is None:
    failures.append("the real source: code %d, %s" % (code, error))
else:
    if data[:8] != b"ZVAL\x01\x01\x01\x00":
        failures.append("the head is %r" % data[:8])
    found, end = entries(data)
    if end != len(data):
        failures.append("bytes follow the last entry")
    if (1, "show", ord("S"), b"show") not in found or (2, "starts", 0, b"starts with") not in found:
        failures.append("the starts and phrases are not written as given: %r" % found[:3])
    if (5, "yesno", 0, b"yes/no") not in found:
        failures.append("the type names are not written")


def replaced(old, new):
    assert old in REAL, old
    return REAL.replace(old, new, 1)


def line_of(text):
    return "line %d" % (REAL[:REAL.index(text)].count("\n") + 1)


BAD = [
    (replaced('start show F "find"', 'start find F "find"'), line_of('start show F'),
     "unknown start name"),
    (replaced('start sort O "sort by"', 'start sort S "sort by"'), line_of('start sort O'),
     "taken by line"),
    (replaced('word over "over"', 'word over "under"'), line_of('word under "under"'),
     "stands for over already"),
    (replaced('prompt field "Which field?"', 'prompt field ""'), line_of('prompt field'),
     "empty"),
    (replaced('word then "then"', 'word then "then  again"'), line_of('word then "then"'),
     "two blanks"),
    (replaced('word filler "all"', 'word filler "\u4e2d"'), line_of('word filler "all"'),
     "1252"),
    (replaced('version 1', 'version 0'), line_of('version 1'), "from 1 to 255"),
    (replaced('edition 1', 'edition 1\nedition 2'),
     "line %d" % (int(line_of('edition 1').split()[1]) + 1), "given twice"),
    (replaced('word script "script"', 'word script "' + "x" * 256 + '"'),
     line_of('word script "script"'), "255"),
    (replaced('type yesno "yes/no"', 'colour yesno "yes/no"'), line_of('type yesno'),
     "unknown line"),
    (replaced('message stopped', 'message stopped extra'), line_of('message stopped'),
     "fields"),
    (replaced('type yesno "yes/no"\n', ''), "", "not given: type yesno"),
]
generator_check.check_refused(run, BAD, failures)
generator_check.finish(failures)
