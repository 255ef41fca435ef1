#include "filters/txtin/record_assembler.h"

#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes that end a run of plain characters, outside quotes and inside
// them: those cAssembler::Char gives a meaning of its own, and the line ends
// AssembleRecord looks at.
class StopSet {
public:
    void Add(BYTE c) {
        if (mStop[c])
            return;
        mStop[c] = true;
        mBytes[mCount++] = c;
        // A set of fewer bytes than the most repeats its first.
        for (int k = mCount; k < kMost; ++k)
            mBytes[k] = mBytes[0];
#if defined(__SSE2__)
        for (int k = 0; k < kMost; ++k)
            mVectors[k] = _mm_set1_epi8(static_cast<char>(mBytes[k]));
#endif
    }

    // The length of the run at the start of `text` (`n` bytes) that holds
    // none of the set's bytes: sixteen bytes at a time where the processor
    // compares them at once, then byte by byte.
    std::size_t Span(const BYTE* text, std::size_t n) const {
        std::size_t i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, mVectors[0]),
                                                       _mm_cmpeq_epi8(block, mVectors[1])),
                                          _mm_or_si128(_mm_cmpeq_epi8(block, mVectors[2]),
                                                       _mm_cmpeq_epi8(block, mVectors[3]))),
                             _mm_cmpeq_epi8(block, mVectors[4]));
            if (const int mask = _mm_movemask_epi8(hit))
                return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
#endif
        while (i < n && !mStop[text[i]])
            ++i;
        return i;
    }

private:
    static constexpr int kMost = 5;
#if defined(__SSE2__)
    __m128i mVectors[kMost] = {};
#endif
    bool mStop[256] = {};
    BYTE mBytes[kMost] = {};
    int mCount = 0;
};

struct StopTable {
    StopSet outside;
    StopSet inside;
};

const StopTable& StopsFor(int delimiter) {
    // One table for each delimiter byte, and one for none (the Return
    // delimiter); made once.
    static const auto tables = [] {
        auto all = std::make_unique<std::array<StopTable, 257>>();
        for (int d = -1; d < 256; ++d) {
            StopTable& t = (*all)[static_cast<std::size_t>(d + 1)];
            for (BYTE c : {BYTE{'\0'}, BYTE{'\r'}, BYTE{'\n'}, BYTE{'"'}}) {
                t.outside.Add(c);
                t.inside.Add(c);
            }
            if (d >= 0)
                t.outside.Add(static_cast<BYTE>(d));
        }
        return all;
    }();
    return (*tables)[static_cast<std::size_t>(delimiter + 1)];
}

class cAssembler {
public:
    cAssembler(const ReadOptions& options, char* dest, std::size_t capacity)
        : mDest(dest), mCapacity(capacity), mQuotes(options.quotes),
          mReturnMode(options.delimiter == IE_DELIM_RETURN),
          mDelimiter(mReturnMode ? -1 : DelimiterChar(options.delimiter)),
          mStops(StopsFor(mDelimiter)) {}

    // Takes the characters at the start of `text` (`n` bytes) as Char would
    // take them one by one, as far as they are plain characters, delimiters
    // outside quotes, an opening quote, a doubled quote inside quotes or a
    // closing quote before a delimiter. Answers the bytes taken, 0 when the
    // first needs Char (a line end, a NUL, a quote whose meaning the next
    // byte would tell, the blanks after a closing quote).
    std::size_t Run(const BYTE* text, std::size_t n) {
        std::size_t i = 0;
        auto content = [&] {
            if (i == 0)
                StartLineContent();
        };
        while (i < n) {
            if (mInQuotes && !mQuoteSeen) {
                const std::size_t end = i + mStops.inside.Span(text + i, n - i);
                if (end > i) {
                    content();
                    PutRun(text + i, end - i);
                    i = end;
                }
                if (i + 1 >= n || text[i] != '"')
                    break;
                if (text[i + 1] == '"') {
                    content();
                    Put('"');
                    i += 2;
                } else if (static_cast<int>(text[i + 1]) == mDelimiter) {
                    content();
                    CloseQuotes();
                    EndField();
                    i += 2;
                } else {
                    break;
                }
            } else if (!mInQuotes && !mAfterQuote) {
                const std::size_t end = i + mStops.outside.Span(text + i, n - i);
                if (end > i) {
                    content();
                    for (std::size_t k = i; k < end && !mSawNonBlank; ++k)
                        mSawNonBlank = text[k] != ' ';
                    PutRun(text + i, end - i);
                    i = end;
                }
                if (i >= n)
                    break;
                if (static_cast<int>(text[i]) == mDelimiter) {
                    content();
                    EndField();
                    ++i;
                } else if (mQuotes && text[i] == '"' && !mSawNonBlank) {
                    // The blanks before an opening quote are padding, not value.
                    content();
                    mLength = mFieldStart;
                    mInQuotes = true;
                    ++i;
                } else {
                    break;
                }
            } else {
                break;
            }
        }
        return i;
    }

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

    void PutRun(const BYTE* text, std::size_t n) {
        if (mDropping)
            return;
        if (mLength + n >= mCapacity) {
            mOverflow = true;
            return;
        }
        std::memcpy(mDest + mLength, text, n);
        mLength += n;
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
    const StopTable& mStops;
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
        if (!havePending) {
            const BYTE* at = nullptr;
            if (const std::size_t n = reader.Buffered(at)) {
                if (const std::size_t taken = assembler.Run(at, n)) {
                    reader.Skip(taken);
                    any = true;
                    continue;
                }
            }
        }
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
