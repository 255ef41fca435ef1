#pragma once
// cColumnRecord: one report column as its compiled column specification
// describes it: position, flags, sort, format, widths, summary requests and
// the texts of its heading and labels. ReadCodes fills it from a code list
// of the column-specification compiler (reports/colspec/column_spec.h).

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <array>
#include <cstdint>
#include <span>

class cColumnRecord : public cObject {
public:
    // The order of the summary request words: T, A, C, MIN, MAX, VAR, STD.
    enum SummaryWord { kTotal, kAverage, kCount, kMinimum, kMaximum, kVariance, kDeviation };
    // The order of a label group's entries: T, A, C, MAX, MIN, VAR, STD.
    enum LabelEntry {
        kTotalLabel,
        kAverageLabel,
        kCountLabel,
        kMaximumLabel,
        kMinimumLabel,
        kVarianceLabel,
        kDeviationLabel
    };
    using SummaryWords = std::array<std::int16_t, 7>;
    using LabelGroup = std::array<cString, 7>;

    // Every field zero or empty, then the position and the field id.
    cColumnRecord(std::int16_t columnPosition, std::int16_t fieldId);
    ~cColumnRecord() override;

    // Fills the record from a code list: the column position from word 0,
    // then each code's field, up to the end word 0, a code that is none of
    // the column codes, or the end of `codes` (a text running past it ends
    // the reading too). What was read stays.
    void ReadCodes(std::span<const WORD> codes);
    // Takes a width prefix off a copy of `text` and makes the rest the
    // heading, with the prefix's widths, as a heading code does.
    void SetHeadingText(const cString& text);

    std::int16_t columnPosition;
    std::int16_t fieldId;
    std::int16_t rFlag = 0;
    std::int16_t kFlag = 0;
    std::int16_t csFlag = 0;
    std::int16_t pFlag = 0;
    std::int16_t iFlag = 0;
    std::int16_t dbFlag = 0;
    std::int16_t mbFlag = 0;
    std::int16_t ybFlag = 0;
    std::int16_t uFlag = 0;
    std::int16_t commas = 0;
    std::int16_t abFlag = 0;
    std::int16_t sortKind = 0;      // 0 none, 1 AS, 2 DS or D, 4 MS, 8 YS
    std::int16_t justification = 0; // 0 none, 1 JL, 2 JR, 3 JC
    std::int16_t formatKind = 0;    // 0 none, 1 H, 2 D, 3 N, 4 M, 5 T
    std::int16_t formatVariant = 0;
    LONG width = 0;       // points
    LONG secondWidth = 0; // points
    SummaryWords grandSummary{};
    SummaryWords subsummary{};
    LabelGroup subsummaryLabels;
    LabelGroup monthLabels;
    LabelGroup yearLabels;
    LabelGroup grandSummaryLabels;
    cString slText;
    cString dlText;
    cString hsText;
    cString heading;
    cString derivedText;
    std::int16_t trWord = 0;

private:
    // Reads the width prefix off `text`, sets both widths and answers the
    // rest.
    cString TakeWidths(const cString& text);
};

// A width of a width prefix in points: n characters are 7 n points, a
// length of -v (1/3,600 inch) v / 50 points, 0 none.
LONG WidthToPoints(LONG width);
