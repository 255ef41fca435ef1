#pragma once
// Which line ends a delimited-text file uses, judged from its start: a file
// in the CR LF format whose lines end in LF alone would otherwise come back
// as a single record.

#include "filters/txtin/text_reader.h"

namespace txtin {

// Whether the file's lines end in LF alone: its first `limit` bytes (64 KB)
// hold at least one LF and no CR LF, as the reader decodes them. A file that
// mixes both, or holds no LF, answers false. Reads from the start and leaves
// the reader at position 0.
bool EndsLinesWithLfAlone(cTextReader& reader,
                          cTextReader::Offset limit = cTextReader::DETECT_SIZE);

} // namespace txtin
