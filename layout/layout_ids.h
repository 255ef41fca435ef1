#pragma once
// The numbers of the layout model: the class IDs under which its persistable
// classes are registered and stored, the type codes its graphic objects
// answer, the bits of an object's state word, the stored-form versions and
// the layout-wide constants of drawing and hit testing.

#include "platform/win/wintypes.h"

// ---- class IDs ----------------------------------------------------------------
inline constexpr WORD kClassIdLinkObject = 0xFC18;     // cLinkObject
inline constexpr WORD kClassIdLinkNode = 0xFC17;       // cLinkNode
inline constexpr WORD kClassIdLinkList = 0xFBB4;       // cLinkList
inline constexpr WORD kClassIdGraphicList = 0xFBB3;    // cGraphicList
inline constexpr WORD kClassIdGraphicObject = 0xFC16;  // cGraphicObject
inline constexpr WORD kClassIdGroupShape = 0xFC15;     // cGroupShape
inline constexpr WORD kClassIdRectShape = 0xFC14;      // cRectShape
inline constexpr WORD kClassIdRoundRectShape = 0xFC13; // cRoundRectShape
inline constexpr WORD kClassIdEllipseShape = 0xFC12;   // cEllipseShape
inline constexpr WORD kClassIdLineShape = 0xFC11;      // cLineShape
inline constexpr WORD kClassIdTextShape = 0xFC0D;      // cTextShape
inline constexpr WORD kClassIdMetafileShape = 0xFC0C;  // cMetafileShape
inline constexpr WORD kClassIdButtonShape = 0xFC0B;    // cButtonShape
inline constexpr WORD kClassIdDisplayText = 0xFC0A;    // cDisplayText
inline constexpr WORD kClassIdDisplayField = 0xFC09;   // cDisplayField
inline constexpr WORD kClassIdBitmapShape = 0xFC08;    // cBitmapShape

// ---- object type codes (GetObjectType) ------------------------------------------
inline constexpr WORD kTypeRect = 0;
inline constexpr WORD kTypeRoundRect = 1;
inline constexpr WORD kTypeEllipse = 2;
inline constexpr WORD kTypeLine = 3;
inline constexpr WORD kTypeDisplayText = 6;
inline constexpr WORD kTypeBitmap = 7;
inline constexpr WORD kTypeDisplayField = 8;
inline constexpr WORD kTypeMetafile = 10;
inline constexpr WORD kTypeText = 11;
inline constexpr WORD kTypeButton = 12;
inline constexpr WORD kTypeGroup = 13;
inline constexpr WORD kTypeGraphicObject = 14;

// ---- bits of a graphic object's state word ---------------------------------------
inline constexpr WORD kFlagSelected = 0x0001;
inline constexpr WORD kFlagHidden = 0x0002;
inline constexpr WORD kFlag0010 = 0x0010;
inline constexpr WORD kFlagLocked = 0x0020;
inline constexpr WORD kFlag0040 = 0x0040;
inline constexpr WORD kFlagFrameOnly = 0x0080;
inline constexpr WORD kFlag0100 = 0x0100; // set for every new object
inline constexpr WORD kFlag0200 = 0x0200;
inline constexpr WORD kFlagSelectedAlternate = 0x0400;
inline constexpr WORD kFlagEditing = 0x0800;
inline constexpr WORD kFlagSlide1 = 0x1000;
inline constexpr WORD kFlagSlide2 = 0x2000;
inline constexpr WORD kFlagSlide4 = 0x4000;

// ---- stored forms -----------------------------------------------------------------
inline constexpr BYTE kLinkVersion = 1;
inline constexpr BYTE kGraphicObjectVersion = 1;
inline constexpr BYTE kGraphicListVersion = 1;
inline constexpr BYTE kShapeVersion = 1;

// ---- handles and hit testing --------------------------------------------------------
inline constexpr WORD kHandleNone = 0;
inline constexpr WORD kHandleTopLeft = 1;
inline constexpr WORD kHandleTopRight = 2;
inline constexpr WORD kHandleBottomRight = 3;
inline constexpr WORD kHandleBottomLeft = 4;
// Half the side of a selection handle's square.
inline constexpr LONG kHandleHalf = 3;
// The margin of a line's hit hexagon on every side, whatever its pen.
inline constexpr LONG kLineHitMargin = 7;
// The corner size of a rounded rectangle.
inline constexpr LONG kRoundRectCorner = 15;
// More selected objects than this are dragged as one bounds rectangle.
inline constexpr WORD kManySelected = 20;
// The deepest nesting of groups in a layout: a stored layout nesting deeper
// is refused, and grouping does not nest deeper.
inline constexpr int kMaxGroupNesting = 100;

// ---- drawing modes of a view --------------------------------------------------------
inline constexpr int kDrawModeCopy = 13;
inline constexpr int kDrawModeInvert = 6;
inline constexpr int kDrawModeXorPen = 7;

// ---- a rotation's direction ---------------------------------------------------------
inline constexpr WORD kRotateClockwise = 0;
inline constexpr WORD kRotateCounterClockwise = 1;

// ---- the list's defaults --------------------------------------------------------------
inline constexpr WORD kDefaultDivisions = 8;

// ---- copying and pasting ------------------------------------------------------------
// Duplicates lie this far right of and below their originals.
inline constexpr LONG kDuplicateOffset = 10;
// A text pasted from the clipboard becomes a text object of this size.
inline constexpr LONG kPastedTextWidth = 200;
inline constexpr LONG kPastedTextHeight = 20;

// ---- messages -----------------------------------------------------------------------
// The message group of the layout's refusals, its caption and texts.
inline constexpr long kLayoutMessageGroup = 3603;
inline constexpr long kLayoutMessageCaption = 206;
inline constexpr long kLayoutTextNoFieldDelete = 207;
inline constexpr long kLayoutTextNoFieldPaste = 208;
inline constexpr long kLayoutTextNoFieldTool = 209;

// ---- the in-place text editor's commands ------------------------------------------------
// The font styles: plain, and bold, italic and underline each switched.
inline constexpr WORD kCmdStylePlain = 0x634A;
inline constexpr WORD kCmdStyleBold = 0x634B;
inline constexpr WORD kCmdStyleItalic = 0x634C;
inline constexpr WORD kCmdStyleUnderline = 0x634D;
