#!/usr/bin/env python3
"""Turns the readable menu definition into the bytes the menu table reads.

Usage: gen_menu_definition.py SOURCE OUTPUT

Each entry becomes a record of five little-endian 16-bit numbers (level,
group, command, modifiers, virtual key), a length byte and the text in code
page 1252; a level of 0 ends the definition. Every mistake in the source is
reported with its line and nothing is written.
"""

import re
import shlex
import struct
import sys

import generator_io

HIDDEN = 0xFFFF
MODIFIERS = {"alt": 1, "ctrl": 2, "shift": 4}
KEYS = {
    "backspace": 0x08, "tab": 0x09, "enter": 0x0D, "esc": 0x1B, "space": 0x20,
    "pgup": 0x21, "pgdn": 0x22, "end": 0x23, "home": 0x24, "left": 0x25,
    "up": 0x26, "right": 0x27, "down": 0x28, "ins": 0x2D, "del": 0x2E,
}
for n in range(1, 13):
    KEYS["f%d" % n] = 0x6F + n


class DefinitionError(Exception):
    pass


def number(text, what, line):
    try:
        value = int(text, 0)
    except ValueError:
        raise DefinitionError("line %d: %s %r is not a number" % (line, what, text))
    if not 0 <= value <= 0xFFFF:
        raise DefinitionError("line %d: %s %r is outside 0 to 0xFFFF" % (line, what, text))
    return value


def shortcut(text, line):
    if text == "-":
        return 0, 0
    parts = text.split("+")
    modifiers = 0
    for part in parts[:-1]:
        bit = MODIFIERS.get(part.lower())
        if bit is None:
            raise DefinitionError("line %d: unknown modifier %r" % (line, part))
        if modifiers & bit:
            raise DefinitionError("line %d: modifier %r given twice" % (line, part))
        modifiers |= bit
    key = parts[-1]
    if len(key) == 1 and (key.isdigit() or ("A" <= key.upper() <= "Z")):
        return modifiers, ord(key.upper())
    code = KEYS.get(key.lower())
    if code is None:
        raise DefinitionError("line %d: unknown key %r" % (line, key))
    return modifiers, code


def parse(lines):
    entries = []
    previous_level = 0
    for number_of_line, raw in enumerate(lines, 1):
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            continue
        try:
            fields = shlex.split(stripped, posix=True)
        except ValueError as error:
            raise DefinitionError("line %d: %s" % (number_of_line, error))
        if len(fields) != 5:
            raise DefinitionError("line %d: expected level, group, command, shortcut and text, "
                                  "found %d fields" % (number_of_line, len(fields)))
        level = number(fields[0], "level", number_of_line)
        if not 1 <= level <= 0x7FFF:
            raise DefinitionError("line %d: the level must be at least 1" % number_of_line)
        if level > previous_level + 1:
            raise DefinitionError("line %d: level %d follows level %d; an entry can only be one "
                                  "level below the one before it" % (number_of_line, level,
                                                                      previous_level))
        group = number(fields[1], "group", number_of_line)
        command = HIDDEN if fields[2] == "hidden" else number(fields[2], "command", number_of_line)
        modifiers, key = shortcut(fields[3], number_of_line)
        try:
            text = fields[4].encode("cp1252")
        except UnicodeEncodeError:
            raise DefinitionError("line %d: the text holds a character that code page 1252 "
                                  "has not" % number_of_line)
        if len(text) > 255:
            raise DefinitionError("line %d: the text is %d bytes long; at most 255 fit"
                                  % (number_of_line, len(text)))
        entries.append((number_of_line, level, group, command, modifiers, key, text))
        previous_level = level
    check_shortcuts(entries)
    return entries


def check_shortcuts(entries):
    # Two entries of one group with the same shortcut would leave the second
    # one unreachable by its key.
    seen = {}
    for line, _level, group, command, modifiers, key, _text in entries:
        if key == 0 or command in (0, HIDDEN):
            continue
        other = seen.get((group, modifiers, key))
        if other is not None and other[1] != command:
            raise DefinitionError("line %d: the shortcut is taken in group 0x%04X by line %d"
                                  % (line, group, other[0]))
        seen[(group, modifiers, key)] = (line, command)


def encode(entries):
    out = bytearray()
    for _line, level, group, command, modifiers, key, text in entries:
        out += struct.pack("<5HB", level, group, command, modifiers, key, len(text))
        out += text
    out += struct.pack("<H", 0)
    return bytes(out)


def main(argv):
    return generator_io.generate(argv, lambda source: encode(parse(source)), DefinitionError)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
