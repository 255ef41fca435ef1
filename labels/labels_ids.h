#pragma once
// The numbers of the mailing labels that the resource library and the
// labels' own classes share.

#include "platform/win/wintypes.h"

#include <cstddef>

// The read-only flag of a label sheet preview's dialog-template item, a bit
// of its class's own style: no handles, no dragging, every label alike.
inline constexpr DWORD kPreviewReadOnlyStyle = 0x0001;
// The two arrows of the options preview's start label, side by side:
// across first (0), down first (1).
inline constexpr UINT kPrintOrderArrowsBitmap = 800;

// The class ID of the label-size record in object streams.
inline constexpr WORD kClassIdLabelSizeInfo = 0xE890; // cLabelSizeInfo

// The shapes of a label.
inline constexpr WORD kLabelShapeRectangle = 1;
inline constexpr WORD kLabelShapeRound = 2;
// The print orders of a label-size record.
inline constexpr WORD kPrintDownFirst = 0;
inline constexpr WORD kPrintAcrossFirst = 1;

// The levels at which two label-type records are compared: size, shape,
// margins and paper; size, shape and margins; size and shape.
inline constexpr WORD kMatchWithPaper = 0;
inline constexpr WORD kMatchWithMargins = 1;
inline constexpr WORD kMatchSizeOnly = 2;

// The stored label-type record: ten lengths of 10 bytes (a double of inches,
// then the axis word), then the shape word.
inline constexpr std::size_t kLabelTypeRecordSize = 102;
inline constexpr std::size_t kStoredLengthSize = 10;
// The largest length a label record holds, in inches.
inline constexpr double kMaxLabelInches = 100.0;

// The label-type file: header, entry head, name room and the open mode of
// every operation (reading and writing, shared with nobody).
inline constexpr std::size_t kLabelFileHeaderSize = 8;
inline constexpr std::size_t kLabelEntryHeadSize = 35;
inline constexpr std::size_t kLabelNameRoom = 33; // 32 bytes and the zero
inline constexpr std::size_t kLabelNameMax = 32;
inline constexpr std::size_t kLabelEntrySize = kLabelEntryHeadSize + kLabelTypeRecordSize; // 137
inline constexpr BYTE kLabelFileMark = 0x1A;
inline constexpr WORD kLabelFileOpenMode = 0x12;
// The copy buffer of a delete.
inline constexpr std::size_t kLabelFileCopyBlock = 512;

// The label-type file's name: string 1000/10 of the resource library.
inline constexpr WORD kLabelStringsGroup = 1000;
inline constexpr WORD kLabelFileNameString = 10;

// The catalogue of shipped label types: custom resource type 310, id 100.
inline constexpr WORD kLabelCatalogueResourceType = 310;
inline constexpr WORD kLabelCatalogueResourceId = 100;
