#pragma once
// The drawing attributes of a layout object, of the layout designer's
// current drawing and of the tool pane's samples: fill colour and pattern,
// line colour, style and width, text colour. Colours are the class
// library's 32-bit colour values; the comments give each field's offset in
// the 18-byte record.

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/pen.h"

#include "platform/win/wintypes.h"

// A fill pattern of 0 is no fill, a line style of 0 no line.
inline constexpr WORD kNoFill = 0;
inline constexpr WORD kNoLine = 0;

struct cDrawingAttributes {
    DWORD fillColor = StandardColor(0); // 0: standard white
    WORD fillPattern = 2;               // 4: a brush pattern (2 solid)
    DWORD lineColor = StandardColor(8); // 6: standard black
    WORD lineStyle = kPenSolid;         // 10: 1000 solid, 1001 to 1004 the dashes
    WORD lineWidth = 1;                 // 12: in pixels
    DWORD textColor = StandardColor(8); // 14: standard black
};

// Copies every field of `source` into `destination` and answers it.
cDrawingAttributes& CopyDrawingAttributes(const cDrawingAttributes& source,
                                          cDrawingAttributes& destination);
