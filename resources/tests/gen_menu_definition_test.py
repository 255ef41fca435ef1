#!/usr/bin/env python3
"""Checks the menu definition generator: the bytes it writes for a good
source, and that a bad source is refused with its line and writes nothing."""

import sys

import generator_check

GENERATOR = sys.argv[1]

GOOD = '''# comment
1 0x2000 0      -        "&File"
2 0x2000 0x2001 Ctrl+O   "&Open \\"x\\"..."
2 0x2000 0      -        ""
2 0x2000 hidden -        "Caf\u00e9"
1 0x2100 0x0010 Alt+Shift+F5 "Top"
'''


def run(source):
    return generator_check.run(GENERATOR, source, "menu.txt", "menu.bin")


def record(level, group, command, modifiers, key, text):
    return (level.to_bytes(2, "little") + group.to_bytes(2, "little") +
            command.to_bytes(2, "little") + modifiers.to_bytes(2, "little") +
            key.to_bytes(2, "little") + bytes([len(text)]) + text)


failures = []

code, error, data = run(GOOD)
expected = (record(1, 0x2000, 0, 0, 0, b"&File") +
            record(2, 0x2000, 0x2001, 2, ord("O"), b'&Open "x"...') +
            record(2, 0x2000, 0, 0, 0, b"") +
            record(2, 0x2000, 0xFFFF, 0, 0, b"Caf\xe9") +
            record(1, 0x2100, 0x10, 5, 0x74, b"Top") + b"\x00\x00")
if code != 0 or data != expected:
    failures.append("good source: code %d, %s, bytes %r" % (code, error, data))

BAD = [
    ('1 0x2000 0 - "a"\n3 0x2000 1 - "b"\n', "line 2", "one level below"),
    ('2 0x2000 0 - "a"\n', "line 1", "one level below"),
    ('1 0x2000 0 - "a"\n2 0x2000 1 Ctrl+Qq "b"\n', "line 2", "unknown key"),
    ('1 0x2000 0 - "a"\n2 0x2000 1 Hyper+Q "b"\n', "line 2", "unknown modifier"),
    ('1 0x2000 0 - "' + "x" * 256 + '"\n', "line 1", "255"),
    ('1 0x2000 0 - "\u4e2d"\n', "line 1", "1252"),
    ('1 0x2000 0 - "a" extra\n', "line 1", "fields"),
    ('1 0x2000 0x10000 - "a"\n', "line 1", "outside"),
    ('1 0x2000 zz - "a"\n', "line 1", "not a number"),
    ('1 0x2000 0 - "a\n', "line 1", "quotation"),
    ('1 0x2000 0 - "a"\n2 0x2000 1 Ctrl+O "b"\n2 0x2000 2 Ctrl+O "c"\n', "line 3", "taken"),
    ('0 0x2000 0 - "a"\n', "line 1", "at least 1"),
]
generator_check.check_refused(run, BAD, failures)
generator_check.finish(failures)
