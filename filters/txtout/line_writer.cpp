/*
 * Builds one line of delimited text at a time in a string that is reused from record to record.
 * The caller goes through Begin, AddField for each value and End, then reads line(). AddField
 * consults NeedsQuotes itself, so a value that would break the line is quoted even when the caller
 * did not ask for it.
 */
#include "filters/txtout/line_writer.h"

namespace txtout {

std::string_view DelimiterText(WORD code, std::string_view lineEnd) {
    switch (code) {
    case 2:
        return "\t";
    case 3:
        return ";";
    case 4:
        return " ";
    case 5:
        return lineEnd;
    default:
        return ",";
    }
}

std::string_view LineEndOf(WORD format) {
    return format == IE_FORMAT_TEXT_LF ? "\n" : "\r\n";
}

// Only views are kept, so the text behind `lineEnd` must outlive the writer; the literals that
// LineEndOf returns do.
cLineWriter::cLineWriter(WORD delimiterCode, std::string_view lineEnd)
    : mDelimiter(DelimiterText(delimiterCode, lineEnd)), mLineEnd(lineEnd),
      mReturnMode(delimiterCode == 5) {}

bool cLineWriter::NeedsQuotes(std::string_view value) const {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"' || c == '\r' || c == '\n')
            return true;
        if (c == '\xFF' && i + 1 < value.size() && value[i + 1] == '\x01')
            return true;
        // Left out for the Return delimiter, whose characters are line breaks and so are caught
        // above.
        if (!mReturnMode && c == mDelimiter[0])
            return true;
    }
    // A value that starts with blanks and then a quote is caught above; a value
    // made of blanks only reads back as it stands.
    return false;
}

void cLineWriter::AddField(std::string_view value, bool quoted, bool last) {
    quoted = quoted || NeedsQuotes(value);
    if (quoted) {
        Put('"');
        for (std::size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c == '"') {
                Put("\"\"");
            } else if (c == '\xFF' && i + 1 < value.size() && value[i + 1] == '\x01') {
                Put(mLineEnd);
                ++i;
            } else {
                Put(c);
            }
        }
        Put('"');
    } else if (mReturnMode && value.empty()) {
        Put(' ');
    } else {
        Put(value);
    }
    if (!last || mReturnMode)
        Put(mDelimiter);
}

} // namespace txtout
