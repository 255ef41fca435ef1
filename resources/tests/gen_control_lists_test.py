#!/usr/bin/env python3
"""Checks the generator of the controls' lists: the bytes it writes for a
good source, and that a bad source is refused with its line and writes
nothing."""

import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]

GOOD = '''# comment
colours 7
255 128 0   orange
patterns 8
2 4
9
layout 9
0x4832 current 4 3 0 0
0x3201 current+disabled -1 0 24 22
'''


def run(source):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "lists.txt")
        out = os.path.join(directory, "out")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(source)
        result = subprocess.run([sys.executable, GENERATOR, path, out],
                                capture_output=True, text=True)
        files = {}
        if os.path.isdir(out):
            for name in os.listdir(out):
                with open(os.path.join(out, name), "rb") as handle:
                    files[name] = handle.read()
        return result.returncode, result.stderr, files


def word(n):
    return (n & 0xFFFF).to_bytes(2, "little")


failures = []
code, err, files = run(GOOD)
expected = {
    "colours_7.bin": word(1) + word(0xFFFF) + word(0x8080) + word(0),
    "patterns_8.bin": word(3) + word(2) + word(4) + word(9),
    "layout_9.bin": (word(0x4832) + word(1) + word(4) + word(3) + word(0) + word(0) +
                     word(0x3201) + word(3) + word(-1) + word(0) + word(24) + word(22) +
                     word(0xFFFF)),
}
if code != 0 or files != expected:
    failures.append("good source: code %d, %s, files %r" % (code, err, sorted(files)))

BAD = [
    ("colours 1\n255 0\n", "line 2"),
    ("colours 1\n256 0 0\n", "line 2"),
    ("patterns 1\nx\n", "line 2"),
    ("layout 1\n0x10 sideways 0 0 0 0\n", "line 2"),
    ("layout 1\n0xFFFF - 0 0 0 0\n", "line 2"),
    ("layout 1\n0x10 - 0 0 0\n", "line 2"),
    ("1 2 3\n", "line 1"),
    ("colours 1\ncolours 1\n", "line 2"),
    ("# nothing\n", "no section"),
]
for source, where in BAD:
    code, err, files = run(source)
    if code == 0 or where not in err or files:
        failures.append("bad source %r: code %d, %r, files %r" % (source, code, err, files))

if failures:
    print("\n".join(failures))
    sys.exit(1)
