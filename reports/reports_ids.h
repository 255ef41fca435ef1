#pragma once
// The numbers of the reports: the column codes a compiled column
// specification holds, and the bits and markers of its code words; the
// free-form reports' class IDs, part kinds and run records.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <cstdint>

// Bits of a code word: an attribute word follows (15), an inline text
// follows (14); the code number is in bits 0 to 13.
inline constexpr WORD kColumnCodeAttributeBit = 0x8000;
inline constexpr WORD kColumnCodeTextBit = 0x4000;
inline constexpr WORD kColumnCodeNumberMask = 0x3FFF;

// Codes the compiler and the interpreter give a meaning of their own: the
// end of the list (0), the cross-tab scale with its double (3), the heading
// (728), a format group opened (729) and closed (720), the cross-tab start
// of a leading number (500). Codes of 10,000 and more are never written.
inline constexpr WORD kColumnCodeEnd = 0;
inline constexpr WORD kCrossTabCodeScale = 3;
inline constexpr WORD kColumnCodeHeading = 728;
inline constexpr WORD kColumnCodeFormatGroup = 729;
inline constexpr WORD kColumnCodeFormatEnd = 720;
inline constexpr WORD kCrossTabCodeNumberStart = 500;
inline constexpr int kColumnCodeNotWritten = 10000;

// Label codes, which take a parenthesised text: 67 to 99 in the column
// dialect, 88 to 97 in the cross-tab dialect; of the latter 95 to 97 have
// their text normalized.
inline constexpr WORD kColumnLabelFirst = 67;
inline constexpr WORD kColumnLabelLast = 99;
inline constexpr WORD kCrossTabLabelFirst = 88;
inline constexpr WORD kCrossTabLabelLast = 97;
inline constexpr WORD kCrossTabNormalizedLabelFirst = 95;

// Attribute markers inside a specification text: 0xFF, then 0x80 + b to
// switch attribute bit b (0 to 15) on or 0x90 + b to switch it off.
inline constexpr BYTE kAttributeMarker = 0xFF;
inline constexpr BYTE kAttributeOn = 0x80;
inline constexpr BYTE kAttributeOff = 0x90;

// Lengths are in 1/3,600 inch; a heading width is at most 8 inches
// (28,800) or 80 characters.
inline constexpr int kLengthUnitsPerInch = 3600;
inline constexpr LONG kMaxHeadingLength = 28800;
inline constexpr LONG kMaxHeadingCharacters = 80;
// ReadLength examines at most 16 characters.
inline constexpr int kMaxLengthCharacters = 16;
// A leading column number has 1 to 4 digits; up to 6 are looked at.
inline constexpr int kMaxColumnNumberDigits = 4;
inline constexpr int kColumnNumberLookahead = 6;

// The column codes the interpreter gives a field of the column record.
inline constexpr WORD kCodeSortAscending = 1;  // AS
inline constexpr WORD kCodeSortDescending = 2; // DS, D
inline constexpr WORD kCodeAllBreak = 3;       // AB
inline constexpr WORD kCodeKeep = 4;           // K
inline constexpr WORD kCodeRepeat = 5;         // R
inline constexpr WORD kCodeSubMinimum = 6;     // SMIN
inline constexpr WORD kCodeSubMaximum = 7;     // SMAX
inline constexpr WORD kCodeMinimum = 8;        // MIN
inline constexpr WORD kCodeMaximum = 9;        // MAX
inline constexpr WORD kCodeSubTotal = 10;      // ST
inline constexpr WORD kCodeSubAverage = 11;    // SA
inline constexpr WORD kCodeSubCount = 12;      // SC
inline constexpr WORD kCodeCs = 13;            // CS
inline constexpr WORD kCodeTotal = 14;         // T
inline constexpr WORD kCodeAverage = 15;       // A
inline constexpr WORD kCodeCount = 16;         // C
inline constexpr WORD kCodePageBreak = 17;     // P
inline constexpr WORD kCodeInvisible = 18;     // I
inline constexpr WORD kCodeDayBreak = 62;      // DB
inline constexpr WORD kCodeMonthBreak = 63;    // MB
inline constexpr WORD kCodeYearBreak = 64;     // YB
inline constexpr WORD kCodeSortMonth = 65;     // MS
inline constexpr WORD kCodeSortYear = 66;      // YS
// Label groups of seven entries each: subsummary (67), month (74), year
// (81), grand summary (88); then HS (95), SL (96), DL (97), H alone (98).
inline constexpr WORD kCodeSubLabelFirst = 67;
inline constexpr WORD kCodeMonthLabelFirst = 74;
inline constexpr WORD kCodeYearLabelFirst = 81;
inline constexpr WORD kCodeGrandLabelFirst = 88;
inline constexpr WORD kCodeHsText = 95;
inline constexpr WORD kCodeSlText = 96;
inline constexpr WORD kCodeDlText = 97;
inline constexpr WORD kCodeHeadingAlone = 98;
inline constexpr WORD kCodeSubVariance = 99;   // SVAR
inline constexpr WORD kCodeSubDeviation = 100; // SSTD
inline constexpr WORD kCodeVariance = 101;     // VAR
inline constexpr WORD kCodeDeviation = 102;    // STD

// Format codes inside a format group.
inline constexpr WORD kFormatJustifyLeft = 19; // JL, JR 20, JC 21
inline constexpr WORD kFormatJustifyCentre = 21;
inline constexpr WORD kFormatU = 22;
inline constexpr WORD kFormatWithoutCommas = 23; // WC
inline constexpr WORD kFormatCommas = 24;        // C
inline constexpr WORD kFormatTruncate = 25;      // TR
inline constexpr WORD kFormatNumber = 26;        // N; N0 to N7 are 27 to 34
inline constexpr WORD kFormatNumber7 = 34;
inline constexpr WORD kFormatMoney = 35; // M
inline constexpr WORD kFormatDate = 36;  // D; D1 to D20 are 37 to 56
inline constexpr WORD kFormatDate20 = 56;
inline constexpr WORD kFormatTime = 57; // H; H1 to H3 are 58 to 60
inline constexpr WORD kFormatTime3 = 60;
inline constexpr WORD kFormatText = 61; // T

// The column record's format kinds and the values its codes give.
inline constexpr std::int16_t kRecordFormatTime = 1;
inline constexpr std::int16_t kRecordFormatDate = 2;
inline constexpr std::int16_t kRecordFormatNumber = 3;
inline constexpr std::int16_t kRecordFormatMoney = 4;
inline constexpr std::int16_t kRecordFormatText = 5;
inline constexpr std::int16_t kRecordMoneyVariant = 2;
inline constexpr std::int16_t kRecordTruncate = 2;
// A summary code without an attribute word requests its summary with 4.
inline constexpr WORD kSummaryWithoutAttributes = 4;
// Width prefixes in points: a character is 7 points; 50 units of 1/3,600
// inch are a point.
inline constexpr LONG kPointsPerCharacter = 7;
inline constexpr LONG kLengthUnitsPerPoint = 50;
// The column record's sort kinds: 1 ascending, 2 descending, 4 by month,
// 8 by year.
inline constexpr std::int16_t kRecordSortAscending = 1;
inline constexpr std::int16_t kRecordSortDescending = 2;
inline constexpr std::int16_t kRecordSortMonth = 4;
inline constexpr std::int16_t kRecordSortYear = 8;

// The columnar reports' persistable classes.
inline constexpr WORD kClassIdColumnarColumnList = 0xFB4F; // cColumnarColumnList
inline constexpr WORD kClassIdColumnarColumn = 0xFB50;     // cColumnarColumn
// Their stream versions.
inline constexpr WORD kColumnarColumnVersion = 5;
inline constexpr WORD kColumnarColumnListVersion = 2;
// A column's 14 summary entries: 0-6 subsummaries, 7-13 grand summaries,
// each total, average, count, maximum, minimum, variance, deviation.
inline constexpr int kColumnSummaryEntries = 14;
// Width modes: automatic, variable (a new column's), fixed.
inline constexpr std::int16_t kWidthAutomatic = 0;
inline constexpr std::int16_t kWidthVariable = 1;
inline constexpr std::int16_t kWidthFixed = 2;
// A new column's internal width (display pixels) and its format bits: bit
// 14 set unless the R option is given; bit 15 the I option; bits 0-4 the
// format variant.
inline constexpr LONG kNewColumnDeviceWidth = 150;
inline constexpr WORD kFormatBitsNoRepeat = 0x4000;
inline constexpr WORD kFormatBitsInvisible = 0x8000;
inline constexpr WORD kFormatBitsVariant = 0x001F;
// The largest sort kind (4, YS) and justification (3, centre).
inline constexpr std::int16_t kMaxColumnSortKind = 4;
inline constexpr std::int16_t kMaxColumnJustification = 3;
// Column numbers step by 5 and stay below 10,000.
inline constexpr int kColumnNumberStep = 5;
inline constexpr int kMaxColumnNumber = 9999;
// The list's large font: Arial 18, regular; its spacing 0.25 inch.
inline constexpr WORD kLargeFontSize = 18;
inline constexpr double kColumnSpacingInches = 0.25;
// String groups: the summaries' default labels (text i for entry i), the
// sort kinds' and the justifications' display names.
inline constexpr long kSummaryLabelGroup = 7000;
inline constexpr long kSortNameGroup = 7002;
inline constexpr long kJustificationNameGroup = 7003;

// ---- the free-form reports: the class IDs of their stored records, the
// part kinds, the part layout's constants, the run records' sizes and the
// string groups their names come from.

// Class IDs in object streams.
inline constexpr WORD kClassIdReportPart = 0xEC78;         // cReportPart
inline constexpr WORD kClassIdReportPartsAndSort = 0xEC79; // cReportPartsAndSort
inline constexpr WORD kClassIdReportSortEntry = 0xEC7A;    // cReportSortEntry
inline constexpr WORD kClassIdReportOptions = 0xEC7C;      // cReportOptions

// The version byte each of those records begins with (the parts-and-sort
// holder has none).
inline constexpr BYTE kReportPartVersion = 1;
inline constexpr BYTE kReportSortEntryVersion = 1;
inline constexpr BYTE kReportOptionsVersion = 1;

// Part kinds, in the order the part list keeps them.
inline constexpr WORD kPartTitleHeader = 1;
inline constexpr WORD kPartPageHeader = 2;
inline constexpr WORD kPartLeadingGrand = 3;
inline constexpr WORD kPartLeadingSub = 4;
inline constexpr WORD kPartBody = 5;
inline constexpr WORD kPartTrailingSub = 6;
inline constexpr WORD kPartTrailingGrand = 7;
inline constexpr WORD kPartPageFooter = 8;
inline constexpr WORD kPartTitleFooter = 9;

// Where a sub-summary's break comes from: a database field (0), a derived
// column (1), or nowhere any more (3: its field or column was removed).
inline constexpr WORD kBreakOnField = 0;
inline constexpr WORD kBreakOnColumn = 1;
inline constexpr WORD kBreakUndefined = 3;

// The part record: seven 16-bit words.
inline constexpr std::size_t kPartRecordSize = 14;
// The part layout: its width and a new part's height, in layout units; the
// half-height of a band's lower boundary for hit tests; the top from which a
// band starting at 0 collects its objects.
inline constexpr LONG kReportLayoutWidth = 3672;
inline constexpr LONG kDefaultPartHeight = 50;
inline constexpr LONG kPartBoundarySlop = 2;
inline constexpr LONG kBandTopWithoutLimit = -32767;
// A new report's objects start this far below its first part's top (70) and
// this far from the left (10).
inline constexpr LONG kDefaultObjectsTop = 70;
inline constexpr LONG kDefaultObjectsLeft = 10;
// The room a new report's body leaves below its objects.
inline constexpr LONG kDefaultBodyExtra = 100;
// The font of the parts' name tabs.
inline constexpr const char* kPartLabelFontFace = "Arial";
inline constexpr WORD kPartLabelFontSize = 8;
// The end of a part table.
inline constexpr WORD kPartTableEnd = 0xFFFF;

// Names of parts: entry N of group 2001 names kind N, entry 10 + breakMode
// a sub-summary's mode; group 2005 gives a sub-summary's suffix, leading
// (10), trailing (11) or of an undefined break (26).
inline constexpr long kPartNameGroup = 2001;
inline constexpr long kPartModeNameBase = 10;
inline constexpr long kReportTextGroup = 2005;
inline constexpr long kLeadingSuffixText = 10;
inline constexpr long kTrailingSuffixText = 11;
inline constexpr long kUndefinedBreakText = 26;
// The warning of a break mode changed on every part with the same break:
// entry 21 of group 2004, captioned by its entry 8.
inline constexpr long kReportMessageGroup = 2004;
inline constexpr long kReportMessageCaption = 8;
inline constexpr long kBreakModeSharedText = 21;

// Sort entries' order codes and the group types they give their column.
inline constexpr WORD kSortOrderPlain = 0;
inline constexpr WORD kSortOrderMonth = 4;
inline constexpr WORD kSortOrderYear = 8;
inline constexpr WORD kSortOrderKeyword = 16;
inline constexpr WORD kGroupTypePlain = 0;
inline constexpr WORD kGroupTypeMonth = 1;
inline constexpr WORD kGroupTypeYear = 2;
// The break modes that give a part those group types.
inline constexpr WORD kBreakModeMonth = 3;
inline constexpr WORD kBreakModeYear = 4;

// Aggregate codes, one bit each.
inline constexpr WORD kAggregateSum = 1;
inline constexpr WORD kAggregateAverage = 2;
inline constexpr WORD kAggregateCount = 4;
inline constexpr WORD kAggregateMaximum = 8;
inline constexpr WORD kAggregateMinimum = 16;
inline constexpr WORD kAggregateVariance = 32;
inline constexpr WORD kAggregateDeviation = 64;

// A run record: first and last position, sum, sum of squares, minimum,
// maximum (doubles) and the count, 44 bytes; an accumulator's array starts
// with room for 20 and grows by 20.
inline constexpr std::size_t kRunRecordSize = 44;
inline constexpr std::size_t kRunRecordFirst = 0;
inline constexpr std::size_t kRunRecordLast = 4;
inline constexpr std::size_t kRunRecordSum = 8;
inline constexpr std::size_t kRunRecordSumSquares = 16;
inline constexpr std::size_t kRunRecordMinimum = 24;
inline constexpr std::size_t kRunRecordMaximum = 32;
inline constexpr std::size_t kRunRecordCount = 40;
inline constexpr std::size_t kRunRecordCapacity = 20;

// A column item's flag bits.
inline constexpr WORD kItemCounting = 0x1;
inline constexpr WORD kItemActive = 0x2;
inline constexpr WORD kItemGrandDone = 0x4;
inline constexpr WORD kItemGroupsDone = 0x8;

// The room of the run's text buffer for one value.
inline constexpr WORD kValueTextRoom = 32767;
