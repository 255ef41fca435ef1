#!/usr/bin/env python3
"""Checks the query assistant's readable language and turns it into the bytes
of custom resource 300 of type 400, which the engine reads when the assistant
starts.

Usage: gen_assistant_language.py SOURCE OUTPUT

The source's lines are described at the top of assistant_language.txt. Every
mistake is reported with its line and nothing is written: an unknown line or
name, a text that code page 1252 cannot hold, is empty, longer than 255 bytes
or has blanks at its ends or two in a row, a key character given twice, one
text given twice for one element or for two elements the grammar may meet at
one place, a prompt, message or type given twice, and (at the end) every
element, prompt, message or type left out.

The bytes, little-endian:
    "ZVAL", BYTE form 1, BYTE version, BYTE edition, BYTE 0, WORD entries;
    per entry BYTE kind (1 start, 2 word, 3 prompt, 4 message, 5 type),
    BYTE name length, the name (ASCII), BYTE key character (start only,
    else 0), BYTE text length, the text (code page 1252).
"""

import shlex
import struct
import sys

import generator_io

TAG = b"ZVAL"
FORM = 1
KINDS = {"start": 1, "word": 2, "prompt": 3, "message": 4, "type": 5}

# The names the engine knows, by kind (platform/dbeng/assistant_language.cpp
# holds the same lists; the engine refuses a resource that lacks one).
NAMES = {
    "start": ["show", "sort", "goto", "add", "delete", "change", "print", "run", "preview"],
    "word": ["records", "filler", "where", "in", "and", "or", "is", "not", "empty", "contains",
             "starts", "ends", "over", "after", "under", "before", "atleast", "atmost",
             "between", "yes", "no", "sorted", "then", "descending", "ascending", "form",
             "first", "last", "next", "previous", "record", "field", "with", "this", "to", "for",
             "report", "labels", "retrieve", "update", "export", "script", "end"],
    "prompt": ["question", "start", "words", "more", "records", "field", "comparison", "value",
               "text", "number", "date", "time", "name", "typedname", "pick", "complete"],
    "message": ["stopped"],
    "type": ["number", "money", "date", "time", "text", "keyword", "yesno"],
}

# Elements the grammar may meet at one place: no text may stand for two of
# them.
GROUPS = [
    ["start"],
    ["and", "or", "sorted", "in", "then", "descending", "ascending", "for"],
    ["is", "not", "empty", "contains", "starts", "ends", "over", "after", "under", "before",
     "atleast", "atmost", "between"],
    ["first", "last", "next", "previous"],
    ["record", "field"],
    ["report", "labels", "retrieve", "update", "export", "script"],
]


class LanguageError(Exception):
    pass


def fail(line, text):
    raise LanguageError("line %d: %s" % (line, text))


def number(text, what, line):
    try:
        value = int(text, 0)
    except ValueError:
        fail(line, "the %s %r is not a number" % (what, text))
    if not 1 <= value <= 255:
        fail(line, "the %s must be from 1 to 255" % what)
    return value


def encoded(text, line):
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError:
        fail(line, "the text holds a character that code page 1252 has not")
    if not data:
        fail(line, "the text is empty")
    if len(data) > 255:
        fail(line, "the text is %d bytes long; at most 255 fit" % len(data))
    if any(b < 0x20 or b == 0x7F for b in data):
        fail(line, "the text holds a control character")
    if text != text.strip() or "  " in text:
        fail(line, "the text has blanks at its ends or two blanks in a row")
    return data


def parse(lines):
    version = edition = None
    entries = []
    seen_single = {}
    keys = {}
    texts = {}
    for line, raw in enumerate(lines, 1):
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            continue
        try:
            fields = shlex.split(stripped, posix=True)
        except ValueError as error:
            fail(line, str(error))
        kind = fields[0]
        if kind in ("version", "edition"):
            if len(fields) != 2:
                fail(line, "%s takes one number" % kind)
            if (version if kind == "version" else edition) is not None:
                fail(line, "the %s is given twice" % kind)
            value = number(fields[1], kind, line)
            if kind == "version":
                version = value
            else:
                edition = value
            continue
        if kind not in KINDS:
            fail(line, "unknown line %r (version, edition, start, word, prompt, message, type)"
                 % kind)
        expected = 4 if kind == "start" else 3
        if len(fields) != expected:
            fail(line, "a %s line has %d fields, found %d" % (kind, expected, len(fields)))
        name = fields[1]
        if name not in NAMES[kind]:
            fail(line, "unknown %s name %r" % (kind, name))
        key = 0
        if kind == "start":
            key_text = fields[2]
            if len(key_text) != 1 or not key_text.isprintable() or key_text == " ":
                fail(line, "the key character must be one printable character")
            key = encoded(key_text, line)[0]
            folded = key_text.upper()
            if folded in keys:
                fail(line, "the key character %r is taken by line %d" % (key_text, keys[folded]))
            keys[folded] = line
        data = encoded(fields[-1], line)
        if kind in ("prompt", "message", "type"):
            if (kind, name) in seen_single:
                fail(line, "the %s %r is given twice (line %d)" % (kind, name,
                                                                 seen_single[(kind, name)]))
            seen_single[(kind, name)] = line
        else:
            # All starting words are met at one place, so they count as one element.
            element = "start" if kind == "start" else name
            folded = fields[-1].lower()
            others = {element}
            for group in GROUPS:
                if element in group:
                    others.update(group)
            for other in sorted(others):
                other_line = texts.get((other, folded))
                if other_line is not None:
                    fail(line, "the text %r stands for %s already (line %d)"
                         % (fields[-1], other, other_line))
            texts[(element, folded)] = line
        entries.append((KINDS[kind], name, key, data))
    if version is None or edition is None:
        raise LanguageError("the version and the edition must both be given")
    present = {(kind, name) for kind, names in NAMES.items() for name in names}
    given = {(k, n) for k_code, n, _key, _data in entries
             for k in KINDS if KINDS[k] == k_code}
    missing = sorted("%s %s" % item for item in present - given)
    if missing:
        raise LanguageError("not given: " + ", ".join(missing))
    return version, edition, entries


def encode(parsed):
    version, edition, entries = parsed
    out = bytearray(TAG)
    out += struct.pack("<BBBBH", FORM, version, edition, 0, len(entries))
    for kind, name, key, data in entries:
        raw = name.encode("ascii")
        out += struct.pack("<BB", kind, len(raw)) + raw
        out += struct.pack("<BB", key, len(data)) + data
    return bytes(out)


def main(argv):
    return generator_io.generate(argv, lambda source: encode(parse(source)), LanguageError)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
