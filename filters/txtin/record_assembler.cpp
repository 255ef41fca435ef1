#include "filters/txtin/record_assembler.h"

#include <cstring>

namespace txtin {

BYTE DelimiterChar(WORD code) {
    switch (code) {
    case IE_DELIM_TAB:
        return '\t';
    case IE_DELIM_SEMICOLON:
        return ';';
    case IE_DELIM_SPACE:
        return ' ';
    case IE_DELIM_RETURN:
        return '\r';
    case IE_DELIM_LINEFEED:
        return '\n';
    default:
        return ',';
    }
}

namespace {

constexpr BYTE kLineBreakLead = 0xFF;
constexpr BYTE kLineBreakTail = 0x01;

class cAssembler {
public:
    cAssembler(const ReadOptions& options, char* dest, std::size_t capacity)
        : mDest(dest), mCapacity(capacity), mQuotes(options.quotes),
          mReturnMode(options.delimiter == IE_DELIM_RETURN),
          mDelimiter(mReturnMode ? -1 : DelimiterChar(options.delimiter)) {}

    // One character of a line (not a line end).
    void Char(BYTE c) {
        if (c == '\0')
            c = ' ';
        StartLineContent();
        if (mInQuotes) {
            if (mQuoteSeen) {
                mQuoteSeen = false;
                if (c == '"') {
                    Put('"');
                    return;
                }
                CloseQuotes();
            } else if (c == '"') {
                mQuoteSeen = true;
                return;
            } else if (c == '\n') {
                // The line-feed delimiter inside quotes: a raw LF would end
                // the field in the record text, so it is the value's line break.
                PutLineBreak();
                return;
            } else {
                Put(c);
                return;
            }
        }
        if (static_cast<int>(c) == mDelimiter) {
            EndField();
            return;
        }
        if (mQuotes && c == '"' && !mSawNonBlank && !mAfterQuote) {
            // The blanks before an opening quote are padding, not value.
            mLength = mFieldStart;
            mInQuotes = true;
            return;
        }
        if (mAfterQuote && c == ' ') {
            ++mPendingBlanks;
            return;
        }
        FlushBlanks();
        if (c != ' ')
            mSawNonBlank = true;
        Put(c);
    }

    // A line break that belongs to the value wherever it stands (format 1's
    // lone LF).
    void ValueLineBreak() {
        StartLineContent();
        if (mInQuotes && mQuoteSeen) {
            mQuoteSeen = false;
            CloseQuotes();
        }
        if (!mInQuotes) {
            FlushBlanks();
            mSawNonBlank = true;
        }
        PutLineBreak();
    }

    // A line end; answers true when it ends the record.
    bool LineEnd() {
        if (mInQuotes && mQuoteSeen) {
            mQuoteSeen = false;
            CloseQuotes();
        }
        if (mInQuotes) {
            StartLineContent();
            PutLineBreak();
            return false;
        }
        if (!mReturnMode)
            return true;
        if (mLineEmpty)
            return true;
        // One field a line: the separator is written when the next line
        // brings content, so that the ending empty line adds no field.
        mFieldPending = true;
        mLineEmpty = true;
        return false;
    }

    // The end of the file inside a record.
    void EndOfFile() {
        if (mInQuotes && mQuoteSeen) {
            mQuoteSeen = false;
            CloseQuotes();
        }
    }

    AssembleResult Finish() {
        AssembleResult result;
        result.fields = mSourceFields > static_cast<long>(IE_MAX_FIELDS)
                            ? static_cast<int>(IE_MAX_FIELDS)
                            : static_cast<int>(mSourceFields);
        result.sourceFields = mSourceFields;
        if (mOverflow) {
            mDest[0] = '\0';
            result.kind = AssembleResult::Kind::TooLong;
            return result;
        }
        mDest[mLength] = '\0';
        result.kind = AssembleResult::Kind::Record;
        return result;
    }

private:
    void StartLineContent() {
        mLineEmpty = false;
        if (mFieldPending) {
            mFieldPending = false;
            EndField();
        }
    }

    void CloseQuotes() {
        mInQuotes = false;
        mAfterQuote = true;
        mSawNonBlank = true;
    }

    void FlushBlanks() {
        for (; mPendingBlanks > 0; --mPendingBlanks)
            Put(' ');
    }

    void EndField() {
        mPendingBlanks = 0;
        ++mSourceFields;
        if (mSourceFields > static_cast<long>(IE_MAX_FIELDS))
            mDropping = true;
        else
            Put('\n');
        mFieldStart = mLength;
        mSawNonBlank = false;
        mAfterQuote = false;
        mInQuotes = false;
        mQuoteSeen = false;
    }

    void Put(BYTE c) {
        if (mDropping)
            return;
        if (mLength + 1 >= mCapacity) {
            mOverflow = true;
            return;
        }
        mDest[mLength++] = static_cast<char>(c);
    }

    void PutLineBreak() {
        Put(kLineBreakLead);
        Put(kLineBreakTail);
    }

    char* mDest;
    std::size_t mCapacity;
    std::size_t mLength = 0;
    std::size_t mFieldStart = 0;
    bool mQuotes;
    bool mReturnMode;
    int mDelimiter;
    bool mInQuotes = false;
    bool mQuoteSeen = false;   // a quote inside quotes, not yet known to be doubled
    bool mAfterQuote = false;  // the field's quoted stretch has closed
    bool mSawNonBlank = false; // the field has a non-blank character
    std::size_t mPendingBlanks = 0;
    bool mLineEmpty = true;
    bool mFieldPending = false;
    bool mDropping = false;
    bool mOverflow = false;
    long mSourceFields = 1;
};

void PutEof(char* dest, std::size_t capacity) {
    if (capacity >= 4)
        std::memcpy(dest, "EOF", 4);
    else if (capacity > 0)
        dest[0] = '\0';
}

} // namespace

AssembleResult AssembleRecord(cTextReader& reader, const ReadOptions& options, char* dest,
                              std::size_t capacity) {
    AssembleResult result;
    if (capacity == 0) {
        result.kind = AssembleResult::Kind::TooLong;
        return result;
    }
    const bool crlf = options.format != IE_FORMAT_TEXT_LF;
    const bool lfIsDelimiter = options.delimiter == IE_DELIM_LINEFEED;
    cAssembler assembler(options, dest, capacity);
    bool any = false;
    bool havePending = false;
    BYTE pending = 0;
    for (;;) {
        BYTE c;
        if (havePending) {
            c = pending;
            havePending = false;
        } else if (!reader.GetChar(c)) {
            if (!any) {
                PutEof(dest, capacity);
                result.kind = AssembleResult::Kind::End;
                return result;
            }
            assembler.EndOfFile();
            return assembler.Finish();
        }
        any = true;
        if (c == '\r' && crlf) {
            BYTE next;
            if (reader.GetChar(next)) {
                if (next == '\n') {
                    if (assembler.LineEnd())
                        return assembler.Finish();
                    continue;
                }
                pending = next;
                havePending = true;
            }
            assembler.Char(c);
            continue;
        }
        if (c == '\n') {
            if (!crlf) {
                if (assembler.LineEnd())
                    return assembler.Finish();
            } else if (lfIsDelimiter) {
                assembler.Char(c);
            } else {
                assembler.ValueLineBreak();
            }
            continue;
        }
        assembler.Char(c);
    }
}

} // namespace txtin
