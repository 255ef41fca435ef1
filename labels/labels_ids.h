#pragma once
// The numbers of the mailing labels that the resource library and the
// labels' own classes share.

#include "platform/win/wintypes.h"

#include <cstddef>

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

// The label dialogs' templates: the label size dialog, the label-type
// manager and its Save As dialog, the new-label dialog.
inline constexpr WORD kLabelSizeTemplate = 30900;
inline constexpr WORD kLabelTypeEditTemplate = 30910;
inline constexpr WORD kLabelTypeMgrTemplate = 30920;
inline constexpr WORD kNewLabelTemplate = 31650;

// Strings of group 1000: the placeholders of a type that is no stored one,
// in the label-type manager (20) and in the label size and new-label
// dialogs (30).
inline constexpr WORD kNewTypePlaceholderString = 20;
inline constexpr WORD kCustomSizePlaceholderString = 30;
// The label-type messages (group 1020): the caption, the replace question,
// the delete question ("%%1" the type) and the reserved name's refusal
// ("%%1" the name).
inline constexpr WORD kLabelMessageGroup = 1020;
inline constexpr WORD kLabelMessageCaption = 10;
inline constexpr WORD kLabelReplaceQuestion = 20;
inline constexpr WORD kLabelDeleteQuestion = 30;
inline constexpr WORD kLabelReservedName = 40;

// The label size dialog's controls (the preview is kLabelPreviewItem).
inline constexpr WORD kLabelPreviewItem = 100;
inline constexpr WORD kSizeHeightItem = 110;
inline constexpr WORD kSizeWidthItem = 120;
inline constexpr WORD kSizeHGapItem = 130;
inline constexpr WORD kSizeVGapItem = 140;
inline constexpr WORD kSizeRoundItem = 180;
inline constexpr WORD kSizeTypeList = 190;
inline constexpr WORD kSizeTopMarginText = 210;
inline constexpr WORD kSizeBottomMarginText = 220;
inline constexpr WORD kSizeLeftMarginText = 230;
inline constexpr WORD kSizeRightMarginText = 240;
inline constexpr WORD kSizePrinterPaperText = 250;
inline constexpr WORD kSizeTypePaperText = 260;

// The smallest label, in inches.
inline constexpr double kMinLabelInches = 0.25;

// The new-label dialog's list of label types.
inline constexpr WORD kNewLabelTypeList = 200;

// The task texts (group 6000) of label layouts: the title of their load,
// store and delete dialogs, and the name of a layout not stored yet.
inline constexpr long kTextLabelTitle = 40;
inline constexpr long kTextUntitledLabel = 43;

// The spacing of a new label layout's fields, in inches: the inset at the
// left, between the columns and at the right, and between rows.
inline constexpr double kFieldInsetInches = 0.125;
inline constexpr double kFieldRowGapInches = 0.0625;
inline constexpr double kFieldInsetMetric = 0.5;
inline constexpr double kFieldRowGapMetric = 0.25;
// A field's row is its font's line height and this many pixels.
inline constexpr LONG kFieldRowExtra = 6;

// The label-type manager's controls (the preview is kLabelPreviewItem).
inline constexpr WORD kTypeHeightItem = 110;
inline constexpr WORD kTypeWidthItem = 120;
inline constexpr WORD kTypeVGapItem = 130;
inline constexpr WORD kTypeHGapItem = 140;
inline constexpr WORD kTypePaperWidthItem = 150;
inline constexpr WORD kTypePaperHeightItem = 160;
inline constexpr WORD kTypeLeftItem = 170;
inline constexpr WORD kTypeRightItem = 180;
inline constexpr WORD kTypeTopItem = 190;
inline constexpr WORD kTypeBottomItem = 200;
inline constexpr WORD kTypeRoundItem = 210;
inline constexpr WORD kTypeList = 220;
inline constexpr WORD kTypeNewButton = 230;
inline constexpr WORD kTypeSaveButton = 240;
inline constexpr WORD kTypeSaveAsButton = 250;
inline constexpr WORD kTypeDeleteButton = 260;
// The largest paper the manager takes, in the display unit.
inline constexpr double kMaxPaperUnits = 100.0;
// The Save As dialog's names stored already and the name typed.
inline constexpr WORD kTypeEditNameList = 100;
inline constexpr WORD kTypeEditNameField = 110;
