#include "filters/txtin/record_assembler.h"

#include "platform/win/byte_scan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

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
// AssembleRecord looks at. The first group holds those that matter inside
// quotes (and outside them too), the second the delimiter, which matters
// outside them only.
win::cByteFinder MakeStops(int delimiter, bool quotes) {
    win::cByteFinder stops;
    for (BYTE c : {BYTE{'\0'}, BYTE{'\r'}, BYTE{'\n'}})
        stops.Add(c, 0);
    // Without quotes a quote is a plain character wherever it stands.
    if (quotes)
        stops.Add('"', 0);
    if (delimiter >= 0)
        stops.Add(static_cast<BYTE>(delimiter), 1);
    return stops;
}

const win::cByteFinder& StopsFor(int delimiter, bool quotes) {
    // One for each delimiter byte and one for none (the Return delimiter),
    // with quotes and without; made once.
    static const auto finders = [] {
        auto all = std::make_unique<std::array<win::cByteFinder, 514>>();
        for (int d = -1; d < 256; ++d)
            for (int q = 0; q < 2; ++q)
                (*all)[static_cast<std::size_t>((d + 1) * 2 + q)] = MakeStops(d, q != 0);
        return all;
    }();
    return (*finders)[static_cast<std::size_t>((delimiter + 1) * 2 + (quotes ? 1 : 0))];
}

class cAssembler {
public:
    cAssembler(const ReadOptions& options, char* dest, std::size_t capacity)
        : mDest(dest), mCapacity(capacity), mQuotes(options.quotes),
          mReturnMode(options.delimiter == IE_DELIM_RETURN),
          mCrlf(options.format != IE_FORMAT_TEXT_LF),
          mDelimiter(mReturnMode ? -1 : DelimiterChar(options.delimiter)),
          mStops(StopsFor(mDelimiter, mQuotes)) {}

    // The records Run reads whole one after another for AssembleRecords,
    // and how far it may go.
    struct Batch {
        RecordRead* reads;
        std::size_t most;  // records
        std::size_t bytes; // of texts, before the last record is begun
        std::size_t count = 0;
    };

    // Takes the characters at the start of `text` (`n` bytes, with
    // cTextReader::READ_AHEAD readable bytes after them; the places of the
    // stops in `masks`, text[0] at place `place`) as Char, LineEnd
    // and AssembleRecord would take them one by one, as far as they are plain
    // characters, delimiters and quotes outside quotes, doubled quotes and
    // line ends inside them, a closing quote before a delimiter or a line end,
    // and a line end outside the Return delimiter's records. Answers the bytes
    // taken, 0 when the first needs Char (a NUL, a lone CR or LF, a quote
    // whose meaning the next byte would tell, the blanks after a closing
    // quote, a record near the buffer's end or its field limit); `ended` says
    // the record ended at a line end taken.
    //
    // With a batch (kMany, on a new assembler) a record's end does not end
    // the run: the record is told in the batch and the next one is read
    // after it, until the batch is full or a record needs Char, which is
    // then left unread. Answers the bytes of the whole records taken.
    //
    // The record's state is kept in locals while the bytes are taken; no
    // byte is put beyond what the buffer holds (a run is copied sixteen
    // bytes at a time, within the room kept free for that).
    template <bool kMany>
    std::size_t Run(const BYTE* text, std::size_t n, const win::cByteFinder::Masks* masks,
                    std::size_t place, bool& ended, Batch* batch = nullptr) {
        constexpr std::size_t kAhead = 64;
        if (mFieldPending || mDropping || mOverflow || mAfterQuote || mQuoteSeen)
            return 0;
        // What is taken puts no more bytes than it reads, but for the line
        // breaks of LF lines inside quotes, which are minded where they are put.
        const std::size_t room = mCapacity - mLength;
        if (room <= kAhead + 16)
            return 0;
        const BYTE* const start = text;
        const BYTE* const all = text + n;
        const BYTE* end = text + (n < room - kAhead - 16 ? n : room - kAhead - 16);
        const BYTE* p = text;
        char* const first = mDest;
        char* recordText = mDest;
        char* out = mDest + mLength;
        char* bufferEnd = mDest + mCapacity;
        char* fieldStart = mDest + mFieldStart;
        // Whether the field so far holds a non-blank: its bytes tell, read
        // when a quote asks (no quote has closed in a field taken here).
        bool sawNonBlank = mSawNonBlank;
        auto nonBlank = [&] {
            for (const char* b = fieldStart; !sawNonBlank && b < out; ++b)
                sawNonBlank = *b != ' ';
            return sawNonBlank;
        };
        bool inQuotes = mInQuotes;
        long fields = mSourceFields;
        const int delimiter = mDelimiter;
        const bool quotes = mQuotes;
        bool closedAtLineEnd = false;
        // Where the batch's last whole record ended.
        const BYTE* wholeTo = text;

        // The block of 64 bytes that holds p, and the places in it from p
        // on of the bytes that matter inside quotes and of the delimiters.
        // A stop taken is cleared from both, so that each turn starts from
        // the lowest place left.
        const BYTE* block = text - place % 64;
        const win::cByteFinder::Masks* mask = masks + place / 64;
        std::uint64_t inside = mask->first & (~std::uint64_t{0} << place % 64);
        std::uint64_t delimiters = mask->second & (~std::uint64_t{0} << place % 64);
        // After p moved past a stop by one byte or more: the stops before p
        // are passed, in the next block when p went into it; false at the end.
        auto passTo = [&]() __attribute__((always_inline)) {
            const auto at = static_cast<std::size_t>(p - block);
            if (at < 64) {
                const std::uint64_t keep = ~std::uint64_t{0} << at;
                inside &= keep;
                delimiters &= keep;
                return true;
            }
            if (p >= end)
                return false;
            block += 64;
            ++mask;
            const std::uint64_t keep = ~std::uint64_t{0} << (at - 64);
            inside = mask->first & keep;
            delimiters = mask->second & keep;
            return true;
        };
        auto copyTo = [&](const BYTE* to) __attribute__((always_inline)) {
            const auto run = static_cast<std::size_t>(to - p);
            win::CopyAhead(out, p, run);
            out += run;
            p = to;
        };
        // The delimiter at p and the `take` bytes from p end the field;
        // false at the field limit, which Char minds.
        auto endField = [&](std::size_t take) __attribute__((always_inline)) {
            if (fields >= static_cast<long>(IE_MAX_FIELDS))
                return false;
            ++fields;
            *out++ = '\n';
            fieldStart = out;
            sawNonBlank = false;
            p += take;
            return true;
        };
        // A batch's record has ended before p: it is told, and the next one
        // begins at p with the room a new assembler has; false when the
        // batch is full or at the end.
        auto nextRecord = [&]() __attribute__((always_inline)) {
            *out = '\0';
            RecordRead& read = batch->reads[batch->count++];
            read.length = static_cast<std::size_t>(out - recordText);
            read.fields = static_cast<int>(fields);
            read.bytes = static_cast<std::size_t>(p - start);
            wholeTo = p;
            recordText = ++out;
            bufferEnd = out + mCapacity;
            fieldStart = out;
            sawNonBlank = false;
            fields = 1;
            if (batch->count >= batch->most ||
                static_cast<std::size_t>(out - first) >= batch->bytes)
                return false;
            end = static_cast<std::size_t>(all - p) < mCapacity - kAhead - 16
                      ? all
                      : p + (mCapacity - kAhead - 16);
            return passTo();
        };
        // Copies the plain bytes up to the next stop, passing whole blocks
        // that hold none (the delimiters are stops outside quotes only);
        // false at the end, all before it copied.
        auto reachStop = [&](bool withDelimiters) __attribute__((always_inline)) {
            for (;;) {
                const std::uint64_t found = withDelimiters ? inside | delimiters : inside;
                if (found != 0) {
                    const BYTE* const q = block + __builtin_ctzll(found);
                    if (q >= end)
                        break;
                    copyTo(q);
                    return true;
                }
                const BYTE* const next = block + 64;
                if (next >= end)
                    break;
                copyTo(next);
                block = next;
                ++mask;
                inside = mask->first;
                delimiters = mask->second;
            }
            if (p < end)
                copyTo(end);
            return false;
        };
        // The turns outside quotes and inside them each have a loop of their
        // own, so that neither asks at every stop where it is.
        if (inQuotes)
            goto insideQuotes;
    outsideQuotes:
        for (;;) {
            if (!reachStop(true))
                goto stopOutside;
            const BYTE c = *p;
            const std::uint64_t passed = ~(std::uint64_t{1} << (p - block));
            inside &= passed;
            delimiters &= passed;
            if (static_cast<int>(c) == delimiter) {
                if (!endField(1))
                    goto stopOutside;
                continue;
            }
            if (c == '"' && quotes) {
                ++p;
                if (nonBlank()) {
                    // A quote inside a value is an ordinary character.
                    *out++ = '"';
                    continue;
                }
                // The blanks before an opening quote are padding, not value.
                out = fieldStart;
                goto insideQuotes;
            }
            if (const std::size_t lineEnd =
                    mReturnMode ? 0 : LineEndAt(p, static_cast<std::size_t>(all - p))) {
                p += lineEnd;
                if constexpr (kMany) {
                    if (nextRecord())
                        continue;
                }
                ended = true;
            }
            goto stopOutside;
        }
    insideQuotes:
        for (;;) {
            if (!reachStop(false))
                goto stopInside;
            const BYTE c = *p;
            const auto left = static_cast<std::size_t>(all - p);
            if (c == '"') {
                if (left < 2)
                    goto stopInside;
                const BYTE next = p[1];
                if (next == '"') {
                    *out++ = '"';
                    p += 2;
                    if (passTo())
                        continue;
                    goto stopInside;
                }
                if (static_cast<int>(next) == delimiter) {
                    if (!endField(2))
                        goto stopInside;
                    if (passTo())
                        goto outsideQuotes;
                    goto stopOutside;
                }
                if (const std::size_t lineEnd = LineEndAt(p + 1, left - 1)) {
                    // The closing quote of a line's last value.
                    p += 1 + lineEnd;
                    if constexpr (kMany) {
                        if (nextRecord())
                            goto outsideQuotes;
                        goto stopOutside;
                    }
                    closedAtLineEnd = true;
                }
                goto stopInside;
            }
            if (const std::size_t lineEnd = LineEndAt(p, left)) {
                // A line break inside the value: two bytes for an LF line's
                // one, with room kept for what is left to take.
                if (lineEnd == 1 &&
                    bufferEnd - out < (end - p) + static_cast<std::ptrdiff_t>(kAhead + 16 + 1))
                    goto stopInside;
                *out++ = static_cast<char>(kLineBreakLead);
                *out++ = static_cast<char>(kLineBreakTail);
                p += lineEnd;
                if (passTo())
                    continue;
            }
            goto stopInside;
        }
    stopInside:
        inQuotes = true;
        goto stopped;
    stopOutside:
        inQuotes = false;
    stopped:
        if constexpr (kMany)
            return static_cast<std::size_t>(wholeTo - start);
        const std::size_t taken = static_cast<std::size_t>(p - start);
        if (taken == 0)
            return 0;
        mLineEmpty = false;
        mLength = static_cast<std::size_t>(out - mDest);
        mFieldStart = static_cast<std::size_t>(fieldStart - mDest);
        mSawNonBlank = !inQuotes && nonBlank();
        mInQuotes = inQuotes;
        mSourceFields = fields;
        if (closedAtLineEnd) {
            mQuoteSeen = true;
            ended = LineEnd();
        } else if (ended) {
            ended = LineEnd();
        }
        return taken;
    }

    // The bytes Run looks for.
    const win::cByteFinder& stops() const { return mStops; }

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

    // The length of the line end at `at` (`left` bytes there): CR LF in
    // format 1, LF in format 101, 0 for none or one cut by the end.
    std::size_t LineEndAt(const BYTE* at, std::size_t left) const {
        if (left == 0)
            return 0;
        if (mCrlf)
            return at[0] == '\r' && left >= 2 && at[1] == '\n' ? 2 : 0;
        return at[0] == '\n' ? 1 : 0;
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
    bool mCrlf;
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
    const win::cByteFinder& mStops;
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
                bool ended = false;
                if (const std::size_t taken = assembler.Run<false>(
                        at, n, reader.MasksFor(assembler.stops()), reader.BufferPlace(at), ended)) {
                    reader.Skip(taken);
                    any = true;
                    if (ended)
                        return assembler.Finish();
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
            // The line-feed delimiter separates fields in either format.
            if (lfIsDelimiter) {
                assembler.Char(c);
            } else if (!crlf) {
                if (assembler.LineEnd())
                    return assembler.Finish();
            } else {
                assembler.ValueLineBreak();
            }
            continue;
        }
        assembler.Char(c);
    }
}

std::size_t AssembleRecords(cTextReader& reader, const ReadOptions& options, char* dest,
                            std::size_t capacity, std::size_t most, std::size_t bytes,
                            RecordRead* reads) {
    // A Return delimiter's line end needs LineEnd to tell whether it ends
    // the record; such records are all read by AssembleRecord.
    if (most == 0 || bytes == 0 || options.delimiter == IE_DELIM_RETURN)
        return 0;
    const BYTE* at = nullptr;
    const std::size_t n = reader.Buffered(at);
    if (n == 0)
        return 0;
    cAssembler assembler(options, dest, capacity);
    cAssembler::Batch batch{reads, most, bytes};
    bool ended = false;
    reader.Skip(assembler.Run<true>(at, n, reader.MasksFor(assembler.stops()),
                                    reader.BufferPlace(at), ended, &batch));
    return batch.count;
}

} // namespace txtin
