#pragma once
// cControlParams: the parameter block of a dialog-template item, the values
// the program's own control classes read from it beyond the item's place,
// style and text. A template compiled here cannot carry control creation
// data, so these values come from a custom resource of the dialog's own:
// type "CTLPARAMS" with the template's id, generated at build time from a
// readable source (resources/gen_control_params.py, resources/README.md).
// The dialog-template reader (cDialog::InitFromTemplate) fills the block of
// every item from it; an item the resource does not name keeps the defaults
// below.
//
// The block is an in-memory record: each field's comment gives its
// documented byte offset within the class library's parameter block and the
// classes that read it. What the item itself gives stands in the item's
// block (cDialogItemBlock), not here:
//   0x0A  16 bytes  shade box: its rectangle           = the item's rect
//   0x16  16 bytes  group box: the rectangle of its frame = the item's rect
//   0x26  32 bits   the control's Windows style        = the item's style
//                   (the tool bar's 16-bit no-lines flag at 0x26 is the
//                   style's low word)
//   0x26  text      group box title, thermometer text  = the item's title
// The same bytes mean different things to different classes: where two
// fields share an offset and a width (0x32, 0xAA) the resource's value is
// both.
//
// The resource's bytes, all little-endian, read field by field and every
// count and length checked against what is there:
//   WORD  version (1)
//   WORD  number of controls
//   per control: WORD control id, WORD number of values, then per value
//                WORD offset, BYTE width (2 or 4), and the value (width bytes)
// A control id given twice, an offset and width that is no field's, a
// count that passes the end or bytes left over make the resource damaged.

#include "platform/win/wintypes.h"

#include <map>
#include <span>
#include <string>

// The custom resource type of a dialog's control parameters.
inline constexpr char kControlParamsType[] = "CTLPARAMS";

struct cControlParams {
    // cVantorShadeBox
    WORD boxFrameStyle = 0;       // 0x1A  1: the second colour on the left and top edges
    DWORD boxColor1 = 0x01000008; // 0x1C
    DWORD boxColor2 = 0x01000008; // 0x20
    WORD boxPenWidth = 1;         // 0x24
    // cVantorEditText, cVantorKeyText, cVantorListBox, cVantorComboBox:
    // the shaded frame of the own look
    DWORD frameColor1 = 0x01000008; // 0x2A
    DWORD frameColor2 = 0x01000008; // 0x2E
    WORD frameStyle = 0;            // 0x32
    // The spin edits' five template words
    WORD spinButtonId = 0; // 0x2A  word 1: the control id of the spin button
    WORD spinBitmapId = 0; // 0x2C  word 2: the spin button's bitmap (0: none)
    WORD spinWord3 = 0;    // 0x2E  word 3: format A (double family), minimum (short)
    WORD spinWord4 = 0;    // 0x30  word 4: format B (double family), maximum (short)
    WORD spinWord5 = 0;    // 0x32  word 5: step (short family)
    // The label sheet previews: non-zero read-only (no handles, no dragging)
    WORD previewReadOnly = 0; // 0x2A
    // cToolSelector: its grid
    WORD gridColumns = 4; // 0x36
    WORD gridRows = 2;    // 0x38
    // cThermometer, cBarberPole
    DWORD barColor = 0x0100000D;     // 0x46  (standard colour 13, the highlight)
    DWORD barTextColor = 0x01000008; // 0x4A
    // cVantorGroupBox: the frame of the own look
    DWORD groupColor1 = 0x01000008; // 0x6C
    DWORD groupColor2 = 0x01000008; // 0x70
    WORD groupFrameStyle = 0;       // 0x74
    // cVantorDrawText: the frame of the own look
    DWORD textFrameColor1 = 0x01000008; // 0xA6
    DWORD textFrameColor2 = 0x01000008; // 0xAA
    WORD textFrameStyle = 0;            // 0xB2
    // cVantorCheckBox, cVantorRadioButton: the own drawing's five colours
    DWORD firstEdgeColor = 0x01000008;    // 0xAA
    DWORD secondEdgeColor = 0x01000008;   // 0xAE
    DWORD markColor = 0x01000008;         // 0xB2
    DWORD pressedColor = 0x01000008;      // 0xB6
    DWORD disabledTextColor = 0x01000008; // 0xBA
    // cVantorModalButton, cToggleButton: the bitmap of their cells (0: none)
    WORD bitmapId = 0; // 0xAA
    // cVantorPushButton: its image strip; the pop-up selectors: their face (0: none)
    WORD imageStripId = 0; // 0xAC
    // The pop-up selectors: the command id of their palette's first cell
    WORD paletteFirstCommand = 0; // 0xAE

    // Sets every field at the offset with the width; false when no field is there.
    bool Set(WORD offset, BYTE width, DWORD value);
};

// One place of the block that a resource may give: its offset, width and
// the name the readable source gives it (the field's name).
struct cControlParamPlace {
    WORD offset;
    BYTE width;
    const char* name;
};
std::span<const cControlParamPlace> ControlParamPlaces();

// The parameters of every control the resource's bytes name, by control id.
// Throws cResourceException (Damaged) naming `what` and the byte at fault.
std::map<WORD, cControlParams> ReadControlParams(std::span<const BYTE> bytes,
                                                 const std::string& what);
