#!/usr/bin/env python3
"""Turns the readable lists of the program's controls into the bytes the
controls read: colour lists (type 1024), pattern lists (type 1025) and
tool-bar layouts (type 600).

Usage: gen_control_lists.py SOURCE OUTPUT_DIRECTORY

A source holds sections, each begun by a line naming its kind and id:

  colours 128        then one colour a line: red green blue (0 to 255),
                     then an optional name; written as a 16-bit count and
                     three 16-bit channels an entry (each 8-bit value v as
                     v * 257, so 255 is 0xFFFF)
  patterns 128       then pattern numbers, any number a line; written as a
                     16-bit count and the 16-bit numbers
  layout 100         then one control a line: id, flags, left, top, width,
                     height; flags are "-" or "current", "disabled" joined by
                     "+"; written as 12-byte records ended by 0xFFFF

Section "colours N" becomes the file colours_N.bin, "patterns N"
patterns_N.bin and "layout N" layout_N.bin. "#" starts a comment. Every
mistake in the source is reported with its line and nothing is written.
"""

import os
import struct
import sys
import tempfile

FLAGS = {"current": 0x0001, "disabled": 0x0002}
END_OF_LAYOUT = 0xFFFF


class SourceError(Exception):
    pass


def number(text, what, line, low=0, high=0xFFFF):
    try:
        value = int(text, 0)
    except ValueError:
        raise SourceError("line %d: %s %r is not a number" % (line, what, text))
    if not low <= value <= high:
        raise SourceError("line %d: %s %r is outside %d to %d" % (line, what, text, low, high))
    return value


def flags(text, line):
    if text == "-":
        return 0
    value = 0
    for part in text.split("+"):
        bit = FLAGS.get(part)
        if bit is None:
            raise SourceError("line %d: unknown flag %r" % (line, part))
        if value & bit:
            raise SourceError("line %d: flag %r given twice" % (line, part))
        value |= bit
    return value


class Section:
    def __init__(self, kind, ident, line):
        self.kind, self.ident, self.line = kind, ident, line
        self.entries = []

    def add(self, words, line):
        if self.kind == "colours":
            if len(words) < 3:
                raise SourceError("line %d: a colour is red, green and blue" % line)
            self.entries.append(tuple(number(w, "channel", line, 0, 255) for w in words[:3]))
        elif self.kind == "patterns":
            self.entries.extend(number(w, "pattern", line) for w in words)
        else:
            if len(words) != 6:
                raise SourceError("line %d: a layout entry is id, flags, left, top, width, "
                                  "height" % line)
            control = number(words[0], "control id", line)
            if control == END_OF_LAYOUT:
                raise SourceError("line %d: 0xFFFF ends a layout and is no control id" % line)
            place = [number(w, "placement", line, -32768, 32767) for w in words[2:]]
            self.entries.append((control, flags(words[1], line), place))

    def name(self):
        return "%s_%d.bin" % (self.kind, self.ident)

    def data(self):
        if self.kind in ("colours", "patterns") and len(self.entries) > 0xFFFF:
            raise SourceError("line %d: too many entries" % self.line)
        if self.kind == "colours":
            out = struct.pack("<H", len(self.entries))
            for rgb in self.entries:
                out += struct.pack("<HHH", *(v * 257 for v in rgb))
            return out
        if self.kind == "patterns":
            return struct.pack("<H", len(self.entries)) + b"".join(
                struct.pack("<H", p) for p in self.entries)
        out = b""
        for control, bits, place in self.entries:
            out += struct.pack("<HHhhhh", control, bits, *place)
        return out + struct.pack("<H", END_OF_LAYOUT)


def parse(text):
    sections = []
    seen = set()
    current = None
    for line_no, raw in enumerate(text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] in ("colours", "patterns", "layout"):
            if len(words) != 2:
                raise SourceError("line %d: a section is a kind and an id" % line_no)
            ident = number(words[1], "id", line_no, 1)
            if (words[0], ident) in seen:
                raise SourceError("line %d: %s %d given twice" % (line_no, words[0], ident))
            seen.add((words[0], ident))
            current = Section(words[0], ident, line_no)
            sections.append(current)
            continue
        if current is None:
            raise SourceError("line %d: an entry before any section" % line_no)
        current.add(words, line_no)
    if not sections:
        raise SourceError("the source has no section")
    return sections


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_control_lists.py SOURCE OUTPUT_DIRECTORY\n")
        return 2
    source, directory = argv[1], argv[2]
    try:
        with open(source, encoding="utf-8") as handle:
            sections = parse(handle.read())
        files = [(s.name(), s.data()) for s in sections]
    except (SourceError, OSError) as error:
        sys.stderr.write("%s: %s\n" % (source, error))
        return 1
    os.makedirs(directory, exist_ok=True)
    for name, data in files:
        fd, temp = tempfile.mkstemp(dir=directory)
        with os.fdopen(fd, "wb") as handle:
            handle.write(data)
        os.chmod(temp, 0o644)
        os.replace(temp, os.path.join(directory, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
