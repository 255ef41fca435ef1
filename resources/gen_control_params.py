#!/usr/bin/env python3
"""Turns the readable control parameters of a dialog into the bytes of its
CTLPARAMS resource, which the dialog-template reader gives the controls.

Usage: gen_control_params.py SOURCE OUTPUT

The source names controls by id and class and gives each the values of its
parameter block by field name, one to a line:

    # the progress dialogs' thermometer
    control 100 cThermometer
        barColor     standard 13
        barTextColor rgb 0 0 0

A value is a number (decimal or 0x...), "rgb R G B" (an RGB colour, red in
the low byte), "standard N" (the class library's standard colour N,
0x0100000N) or "none" (no colour, 0x02000000). Each field belongs to the
classes listed below; a field of another class, a value too large for the
field, a control named twice or a value given twice is refused with the line
at fault, and nothing is written.

The bytes, little-endian: WORD version 1, WORD number of controls; per
control WORD id, WORD number of values; per value WORD offset in the
parameter block, BYTE width (2 or 4), the value. The offsets are those of
platform/ostrel/visual/control_params.h.
"""

import struct
import sys

import generator_io

VERSION = 1

# field: (offset, width)
FIELDS = {
    "boxFrameStyle": (0x1A, 2),
    "boxColor1": (0x1C, 4),
    "boxColor2": (0x20, 4),
    "boxPenWidth": (0x24, 2),
    "frameColor1": (0x2A, 4),
    "frameColor2": (0x2E, 4),
    "frameStyle": (0x32, 2),
    "spinButtonId": (0x2A, 2),
    "spinBitmapId": (0x2C, 2),
    "spinWord3": (0x2E, 2),
    "spinWord4": (0x30, 2),
    "spinWord5": (0x32, 2),
    "previewReadOnly": (0x2A, 2),
    "gridColumns": (0x36, 2),
    "gridRows": (0x38, 2),
    "barColor": (0x46, 4),
    "barTextColor": (0x4A, 4),
    "groupColor1": (0x6C, 4),
    "groupColor2": (0x70, 4),
    "groupFrameStyle": (0x74, 2),
    "textFrameColor1": (0xA6, 4),
    "textFrameColor2": (0xAA, 4),
    "textFrameStyle": (0xB2, 2),
    "firstEdgeColor": (0xAA, 4),
    "secondEdgeColor": (0xAE, 4),
    "markColor": (0xB2, 4),
    "pressedColor": (0xB6, 4),
    "disabledTextColor": (0xBA, 4),
    "bitmapId": (0xAA, 2),
    "imageStripId": (0xAC, 2),
    "paletteFirstCommand": (0xAE, 2),
}

SHADE_FRAME = ["frameColor1", "frameColor2", "frameStyle"]
SPIN = ["spinButtonId", "spinBitmapId", "spinWord3", "spinWord4", "spinWord5"]
SELECTOR = ["imageStripId", "paletteFirstCommand"]
CHECK = ["firstEdgeColor", "secondEdgeColor", "markColor", "pressedColor", "disabledTextColor"]

# class: the fields it reads
CLASSES = {
    "cVantorShadeBox": ["boxFrameStyle", "boxColor1", "boxColor2", "boxPenWidth"],
    "cVantorEditText": SHADE_FRAME,
    "cVantorKeyText": SHADE_FRAME,
    "cVantorListBox": SHADE_FRAME,
    "cVantorComboBox": SHADE_FRAME,
    "cShortSpinEditControl": SPIN,
    "cDoubleSpinEditControl": SPIN,
    "cLengthSpinEditControl": SPIN,
    "cDerivedSpinEditControl": SPIN,
    "cFFShortSpinEditControl": SPIN,
    "cToolSelector": ["gridColumns", "gridRows"],
    "cThermometer": ["barColor", "barTextColor"],
    "cBarberPole": ["barColor", "barTextColor"],
    "cVantorGroupBox": ["groupColor1", "groupColor2", "groupFrameStyle"],
    "cVantorDrawText": ["textFrameColor1", "textFrameColor2", "textFrameStyle"],
    "cVantorCheckBox": CHECK,
    "cVantorRadioButton": CHECK,
    "cVantorModalButton": ["bitmapId"],
    "cToggleButton": ["bitmapId"],
    "cVantorPushButton": ["imageStripId"],
    "cPopUpSelector": SELECTOR,
    "cPatternPopUpSelector": SELECTOR,
    "cColorPopUpSelector": SELECTOR,
    "cPenDashPopUpSelector": SELECTOR,
    "cPenSizePopUpSelector": SELECTOR,
    "cLabelPreviewArea": ["previewReadOnly"],
    "cOptionsLabelPreviewArea": ["previewReadOnly"],
}


class ParamsError(Exception):
    pass


def number(text, line, what, limit):
    try:
        value = int(text, 0)
    except ValueError:
        raise ParamsError("line %d: %s %r is not a number" % (line, what, text))
    if not 0 <= value <= limit:
        raise ParamsError("line %d: %s %r is outside 0 to 0x%X" % (line, what, text, limit))
    return value


def value_of(words, line, width):
    limit = 0xFFFF if width == 2 else 0xFFFFFFFF
    if words[0] == "rgb":
        if len(words) != 4:
            raise ParamsError("line %d: rgb takes three numbers" % line)
        r, g, b = (number(w, line, "a colour part", 255) for w in words[1:])
        value = r | (g << 8) | (b << 16)
    elif words[0] == "standard":
        if len(words) != 2:
            raise ParamsError("line %d: standard takes one number" % line)
        value = 0x01000000 | number(words[1], line, "a standard colour", 0xFFFF)
    elif words[0] == "none":
        if len(words) != 1:
            raise ParamsError("line %d: none takes nothing" % line)
        value = 0x02000000
    else:
        if len(words) != 1:
            raise ParamsError("line %d: a value is one number" % line)
        value = number(words[0], line, "the value", limit)
    if value > limit:
        raise ParamsError("line %d: the value 0x%X does not fit %d bytes" % (line, value, width))
    return value


def parse(lines):
    controls = []  # (id, [(offset, width, value)])
    seen = set()
    current = None
    for line_number, raw in enumerate(lines, 1):
        text = raw.split("#", 1)[0].strip()
        if not text:
            continue
        words = text.split()
        if words[0] == "control":
            if len(words) != 3:
                raise ParamsError("line %d: expected 'control ID CLASS'" % line_number)
            control_id = number(words[1], line_number, "the control id", 0xFFFF)
            if control_id in seen:
                raise ParamsError("line %d: control %d is named twice" % (line_number, control_id))
            if words[2] not in CLASSES:
                raise ParamsError("line %d: %r reads no parameters" % (line_number, words[2]))
            seen.add(control_id)
            current = (control_id, words[2], [], set())
            controls.append(current)
            continue
        if current is None:
            raise ParamsError("line %d: a value before the first control" % line_number)
        name = words[0]
        if name not in FIELDS:
            raise ParamsError("line %d: unknown field %r" % (line_number, name))
        if name not in CLASSES[current[1]]:
            raise ParamsError("line %d: %s does not read %s" % (line_number, current[1], name))
        if name in current[3]:
            raise ParamsError("line %d: %s is given twice" % (line_number, name))
        if len(words) < 2:
            raise ParamsError("line %d: %s has no value" % (line_number, name))
        offset, width = FIELDS[name]
        current[2].append((offset, width, value_of(words[1:], line_number, width)))
        current[3].add(name)
    return [(c[0], c[2]) for c in controls]


def encode(controls):
    out = bytearray(struct.pack("<HH", VERSION, len(controls)))
    for control_id, values in controls:
        out += struct.pack("<HH", control_id, len(values))
        for offset, width, value in values:
            out += struct.pack("<HB", offset, width)
            out += struct.pack("<H" if width == 2 else "<I", value)
    return bytes(out)


def main(argv):
    return generator_io.generate(argv, lambda source: encode(parse(source)), ParamsError)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
