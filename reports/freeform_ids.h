#pragma once
// The numbers of the free-form reports: the class IDs of their stored
// records, the part kinds, the part layout's constants, the run records'
// sizes and the string groups their names come from.

#include "platform/win/wintypes.h"

#include <cstddef>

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
