#pragma once
// Assembles one record of delimited text from the reader into the record
// buffer's text form: the field values in source order, separated by a line
// feed, NUL-terminated.
//
// The reading rules:
// - Format 1 lines end with CR LF, format 101 lines with LF. A lone CR is an
//   ordinary character. In format 1 a lone LF is a line break inside the value
//   (a raw LF would split the field in the record text), and so is one inside
//   quotes where the LF is the delimiter (code 6). Outside quotes the LF
//   delimiter separates fields in either format.
// - The last line of a file is a record even without its line end.
// - With quotes on, a double quote before any non-blank character of a field
//   opens a quoted value: the enclosing quotes are removed (with the blanks
//   before the opening and after the closing quote), a doubled quote inside is
//   one quote, a delimiter inside belongs to the value, and a line end inside
//   is kept as the engine's line-break pair 0xFF 0x01. A quote anywhere else is
//   an ordinary character.
// - A NUL byte is taken as a blank.
// - With the Return delimiter (code 5) a record is a group of non-empty lines,
//   one field a line, ended by an empty line or the end of the file.
// - A record holds at most IE_MAX_FIELDS fields: the rest of a longer line is
//   read past and dropped (the result says so). A record whose text would not
//   fit the buffer is read past and answered as too long; nothing is ever
//   written beyond the buffer.

#include "filters/txtin/text_reader.h"
#include "platform/iexdb/filter_blocks.h"

#include <cstddef>

namespace txtin {

struct AssembleResult {
    enum class Kind { Record, End, TooLong };
    Kind kind = Kind::End;
    int fields = 1;        // fields delivered in the buffer (at most IE_MAX_FIELDS)
    long sourceFields = 1; // fields the source line held
    bool cut() const { return sourceFields > fields; }
};

struct ReadOptions {
    WORD format = IE_FORMAT_TEXT; // 1 (CR LF) or 101 (LF)
    WORD delimiter = IE_DELIM_COMMA;
    bool quotes = false;
};

// The character that separates fields for a delimiter code (a code outside 1
// to 6 counts as 1); the Return delimiter separates by line ends.
BYTE DelimiterChar(WORD code);

// Reads the next record into `dest` (`capacity` bytes, the NUL included). At
// the end of the source the text is "EOF" and the kind End; a record that does
// not fit leaves "" and the kind TooLong, with the reader after that record.
AssembleResult AssembleRecord(cTextReader& reader, const ReadOptions& options, char* dest,
                              std::size_t capacity);

// A record AssembleRecords read.
struct RecordRead {
    std::size_t length = 0; // of its text, the NUL not counted
    int fields = 1;
    std::size_t bytes = 0; // read from the first record's start to this one's end
};

// Reads the records that follow the reader's place one after another, each
// as AssembleRecord would read it, their texts one after the other in
// `dest`, each with its NUL: as long as the records lie whole in the
// reader's buffer and none needs more than the quick rules (no NUL byte,
// lone CR or LF, blank after a closing quote, field limit or nearly full
// buffer; never with the Return delimiter), at most `most` of them, and no
// new one once their texts take `bytes` bytes. Each text has `capacity`
// bytes from its start, so `dest` needs `bytes` + `capacity`. Answers the
// records read, each told in `reads`, with the reader after the last; the
// record that stopped them is left for AssembleRecord.
std::size_t AssembleRecords(cTextReader& reader, const ReadOptions& options, char* dest,
                            std::size_t capacity, std::size_t most, std::size_t bytes,
                            RecordRead* reads);

} // namespace txtin
