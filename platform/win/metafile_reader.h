#pragma once
// Standard metafile bytes, as GetMetaFileBits answers them and
// SetMetaFileBits takes them: an 18-byte header, then records, the last of
// them the end record. Every number is little-endian; sizes are counted in
// 16-bit words.
//
//   header  offset 0  WORD  type: 1 in memory, 2 on disk
//                  2  WORD  header size in words: 9
//                  4  WORD  version: 0x0100 or 0x0300
//                  6  DWORD size of the whole metafile in words
//                 10  WORD  number of objects the records make
//                 12  DWORD size of the largest record in words
//                 16  WORD  unused, 0
//   record  offset 0  DWORD size of the record in words, its 6 bytes included
//                  4  WORD  function (0 for the end record, which is 3 words)
//                  6  ...   the function's parameters
//
// One bounded reader checks all of it against the bytes that are there.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace win {

inline constexpr std::size_t kMetafileHeaderBytes = 18;
inline constexpr WORD kMetafileInMemory = 1;
inline constexpr WORD kMetafileOnDisk = 2;
inline constexpr WORD kMetaEndOfFile = 0x0000;

struct MetafileHeader {
    WORD type = 0;
    WORD headerWords = 0;
    WORD version = 0;
    DWORD sizeWords = 0;
    WORD objects = 0;
    DWORD maxRecordWords = 0;
    WORD parameters = 0;
};

struct MetafileRecord {
    std::size_t offset = 0; // of the record's first byte
    DWORD sizeWords = 0;
    WORD function = 0;
};

struct MetafileLayout {
    MetafileHeader header;
    std::vector<MetafileRecord> records; // the end record last
};

// Reads the header and walks every record of `size` bytes at `bytes`.
// Answers true and fills `layout` (may be null) when the bytes are a whole
// standard metafile: a header of type 1 or 2, 9 words and version 0x0100 or
// 0x0300 whose size is the number of bytes given; records of at least 3
// words that each end inside those bytes and are no longer than the
// header's largest record; and the end record last, ending exactly at the
// end. Anything else answers false with the reason, naming the offset, in
// `error` (may be null). Reads nothing beyond `size` bytes.
bool ReadMetafileBytes(const BYTE* bytes, std::size_t size, MetafileLayout* layout,
                       std::string* error);

} // namespace win
