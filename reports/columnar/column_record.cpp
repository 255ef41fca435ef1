/*
 * Turns a compiled code list into the fields of one report column's record. ReadCodes walks the
 * words once from front to back; small helpers find the flag or summary word a code sets, while
 * format groups and texts have branches of their own. A text first loses its width prefix, and
 * that same step sets the record's two widths. A list that breaks off raises no error: the reading
 * just ends and the fields set so far stay.
 */
#include "reports/columnar/column_record.h"

#include "reports/colspec/column_spec.h"
#include "reports/reports_ids.h"

#include <string>

cColumnRecord::cColumnRecord(std::int16_t columnPosition, std::int16_t fieldId)
    : columnPosition(columnPosition), fieldId(fieldId) {}

cColumnRecord::~cColumnRecord() = default;

// The sign picks the unit: 12 means twelve characters, 12 * 7 = 84 points, while -3600 means one
// inch, 3600 / 50 = 72 points. The division drops a remainder, so -120 gives 2.
LONG WidthToPoints(LONG width) {
    if (width > 0)
        return kPointsPerCharacter * width;
    return -width / kLengthUnitsPerPoint;
}

// ReadHeadingWidth moves `position` past what it reads, so its distance from `start` is the length
// of the prefix to drop. Both widths are replaced on each call, so they belong to the text taken
// last.
cString cColumnRecord::TakeWidths(const cString& text) {
    const char* start = text.Buffer();
    const char* position = start;
    LONG second = 0;
    const LONG first = ReadHeadingWidth(&position, 0, &second);
    width = WidthToPoints(first);
    secondWidth = WidthToPoints(second);
    return cString(std::string_view(text.Buffer(), text.Length())
                       .substr(static_cast<std::size_t>(position - start)));
}

void cColumnRecord::SetHeadingText(const cString& text) {
    heading = TakeWidths(text);
}

namespace {

// Where a summary code's request word goes; null for other codes.
std::int16_t* SummaryWordOf(cColumnRecord& record, WORD code) {
    using R = cColumnRecord;
    // Request words put the minimum before the maximum, label groups the other way round, so an
    // index into one must not be used for the other.
    switch (code) {
    case kCodeSubMinimum:
        return &record.subsummary[R::kMinimum];
    case kCodeSubMaximum:
        return &record.subsummary[R::kMaximum];
    case kCodeMinimum:
        return &record.grandSummary[R::kMinimum];
    case kCodeMaximum:
        return &record.grandSummary[R::kMaximum];
    case kCodeSubTotal:
        return &record.subsummary[R::kTotal];
    case kCodeSubAverage:
        return &record.subsummary[R::kAverage];
    case kCodeSubCount:
        return &record.subsummary[R::kCount];
    case kCodeTotal:
        return &record.grandSummary[R::kTotal];
    case kCodeAverage:
        return &record.grandSummary[R::kAverage];
    case kCodeCount:
        return &record.grandSummary[R::kCount];
    case kCodeSubVariance:
        return &record.subsummary[R::kVariance];
    case kCodeSubDeviation:
        return &record.subsummary[R::kDeviation];
    case kCodeVariance:
        return &record.grandSummary[R::kVariance];
    case kCodeDeviation:
        return &record.grandSummary[R::kDeviation];
    default:
        return nullptr;
    }
}

// Null tells ReadCodes that the code is no flag and lets it try the next kind. uFlag is missing
// here because it is set by a format code, in ApplyFormat.
std::int16_t* FlagOf(cColumnRecord& record, WORD code) {
    switch (code) {
    case kCodeRepeat:
        return &record.rFlag;
    case kCodeKeep:
        return &record.kFlag;
    case kCodeCs:
        return &record.csFlag;
    case kCodePageBreak:
        return &record.pFlag;
    case kCodeInvisible:
        return &record.iFlag;
    case kCodeDayBreak:
        return &record.dbFlag;
    case kCodeMonthBreak:
        return &record.mbFlag;
    case kCodeYearBreak:
        return &record.ybFlag;
    case kCodeAllBreak:
        return &record.abFlag;
    default:
        return nullptr;
    }
}

// The ranges and subtractions need the format constants to be consecutive within each kind. A
// later code overwrites an earlier one of the same kind, so the last one in the list wins.
void ApplyFormat(cColumnRecord& record, WORD code) {
    if (code >= kFormatJustifyLeft && code <= kFormatJustifyCentre)
        record.justification = static_cast<std::int16_t>(code - kFormatJustifyLeft + 1);
    else if (code == kFormatU)
        record.uFlag = 1;
    else if (code == kFormatTruncate)
        record.trWord = kRecordTruncate;
    else if (code == kFormatWithoutCommas || code == kFormatCommas)
        record.commas = code == kFormatCommas ? 1 : 0;
    else if (code >= kFormatNumber && code <= kFormatNumber7) {
        record.formatKind = kRecordFormatNumber;
        // The plain number format gives -1 and the code after it 0, unlike dates and times, whose
        // first code already gives 0.
        record.formatVariant = static_cast<std::int16_t>(code - kFormatNumber - 1);
    } else if (code == kFormatMoney) {
        record.formatKind = kRecordFormatMoney;
        record.formatVariant = kRecordMoneyVariant;
    } else if (code >= kFormatDate && code <= kFormatDate20) {
        record.formatKind = kRecordFormatDate;
        record.formatVariant = static_cast<std::int16_t>(code - kFormatDate);
    } else if (code >= kFormatTime && code <= kFormatTime3) {
        record.formatKind = kRecordFormatTime;
        record.formatVariant = static_cast<std::int16_t>(code - kFormatTime);
    } else if (code == kFormatText) {
        // Text sets no variant, so formatVariant keeps what an earlier format code left there.
        record.formatKind = kRecordFormatText;
    }
}

bool IsTextCode(WORD code) {
    return (code >= kCodeSubLabelFirst && code <= kCodeHeadingAlone) || code == kColumnCodeHeading;
}

} // namespace

void cColumnRecord::ReadCodes(std::span<const WORD> codes) {
    const std::size_t n = codes.size();
    if (n == 0)
        return;
    // The position from the list replaces the one given to the constructor; fieldId is left alone.
    // An attribute word after word 0 is skipped unread.
    columnPosition = static_cast<std::int16_t>(codes[0] & kColumnCodeNumberMask);
    std::size_t i = (codes[0] & kColumnCodeAttributeBit) ? 2 : 1;
    while (i < n) {
        const WORD word = codes[i++];
        WORD attributes = kSummaryWithoutAttributes;
        if (word & kColumnCodeAttributeBit) {
            // A code whose attribute word is cut off is dropped before it can set anything.
            if (i >= n)
                return;
            attributes = codes[i++];
        }
        const WORD code = word & kColumnCodeNumberMask;
        if (code == kColumnCodeEnd)
            return;
        if (std::int16_t* flag = FlagOf(*this, code)) {
            *flag = 1;
        } else if (std::int16_t* summary = SummaryWordOf(*this, code)) {
            *summary = static_cast<std::int16_t>(attributes);
        } else if (code == kCodeSortAscending || code == kCodeSortDescending ||
                   code == kCodeSortMonth || code == kCodeSortYear) {
            sortKind = code == kCodeSortAscending    ? kRecordSortAscending
                       : code == kCodeSortDescending ? kRecordSortDescending
                       : code == kCodeSortMonth      ? kRecordSortMonth
                                                     : kRecordSortYear;
        } else if (IsTextCode(code)) {
            const bool inline_ = (word & kColumnCodeTextBit) != 0;
            std::string bytes;
            if (inline_) {
                if (i >= n)
                    return;
                const std::size_t length = codes[i++];
                // Two bytes share a word and an odd length is rounded up: 5 bytes take (5 + 1) / 2
                // = 3 words.
                const std::size_t words = (length + 1) / 2;
                // A text that runs past the list is no text: the list ends.
                if (words > n - i)
                    return;
                // The low byte of a word comes first: byte 4 is the low half of the third word,
                // and with a length of 5 its high half is ignored.
                for (std::size_t b = 0; b < length; ++b)
                    bytes.push_back(static_cast<char>(codes[i + b / 2] >> (8 * (b % 2))));
                i += words;
            }
            // This runs for labels and for codes without an inline text too, so each text code
            // sets the widths, even one that stores no text below. The chain after it needs the
            // label groups' codes in ascending order: the first month label code plus 2 lands in
            // monthLabels[2].
            cString rest = TakeWidths(cString(bytes));
            if (code == kColumnCodeHeading)
                heading = std::move(rest);
            else if (!inline_ || code == kCodeHeadingAlone)
                ; // a label without its text stores nothing
            else if (code < kCodeMonthLabelFirst)
                subsummaryLabels[code - kCodeSubLabelFirst] = std::move(rest);
            else if (code < kCodeYearLabelFirst)
                monthLabels[code - kCodeMonthLabelFirst] = std::move(rest);
            else if (code < kCodeGrandLabelFirst)
                yearLabels[code - kCodeYearLabelFirst] = std::move(rest);
            else if (code < kCodeHsText)
                grandSummaryLabels[code - kCodeGrandLabelFirst] = std::move(rest);
            else if (code == kCodeHsText)
                hsText = std::move(rest);
            else if (code == kCodeSlText)
                slText = std::move(rest);
            else
                dlText = std::move(rest);
        } else if (code == kColumnCodeFormatGroup) {
            // Format codes are single words, compared without masking and with no attribute word.
            // The group's own end mark returns to the outer loop, whereas the list's end word
            // inside a group ends the whole reading. Unknown format codes are passed over.
            for (;;) {
                if (i >= n)
                    return;
                const WORD format = codes[i++];
                if (format == kColumnCodeEnd)
                    return;
                if (format == kColumnCodeFormatEnd)
                    break;
                if (format >= kFormatJustifyLeft && format <= kFormatText)
                    ApplyFormat(*this, format);
            }
        } else {
            return; // none of the column codes: the reading ends
        }
    }
}
