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

// The records that draw, by function number (the parameters follow the
// 6-byte record header as 16-bit words, the last argument of the call first).
inline constexpr WORD kMetaSaveDC = 0x001E;
inline constexpr WORD kMetaSetBkMode = 0x0102;
inline constexpr WORD kMetaSetMapMode = 0x0103;
inline constexpr WORD kMetaSetROP2 = 0x0104;
inline constexpr WORD kMetaSetPolyFillMode = 0x0106;
inline constexpr WORD kMetaSetStretchBltMode = 0x0107;
inline constexpr WORD kMetaSetTextCharExtra = 0x0108;
inline constexpr WORD kMetaRestoreDC = 0x0127;
inline constexpr WORD kMetaSelectObject = 0x012D;
inline constexpr WORD kMetaSetTextAlign = 0x012E;
inline constexpr WORD kMetaDeleteObject = 0x01F0;
inline constexpr WORD kMetaSetBkColor = 0x0201;
inline constexpr WORD kMetaSetTextColor = 0x0209;
inline constexpr WORD kMetaSetWindowOrg = 0x020B;
inline constexpr WORD kMetaSetWindowExt = 0x020C;
inline constexpr WORD kMetaSetViewportOrg = 0x020D;
inline constexpr WORD kMetaSetViewportExt = 0x020E;
inline constexpr WORD kMetaOffsetWindowOrg = 0x020F;
inline constexpr WORD kMetaOffsetViewportOrg = 0x0211;
inline constexpr WORD kMetaLineTo = 0x0213;
inline constexpr WORD kMetaMoveTo = 0x0214;
inline constexpr WORD kMetaOffsetClipRgn = 0x0220;
inline constexpr WORD kMetaPolygon = 0x0324;
inline constexpr WORD kMetaPolyline = 0x0325;
inline constexpr WORD kMetaExcludeClipRect = 0x0415;
inline constexpr WORD kMetaIntersectClipRect = 0x0416;
inline constexpr WORD kMetaEllipse = 0x0418;
inline constexpr WORD kMetaRectangle = 0x041B;
inline constexpr WORD kMetaSetPixel = 0x041F;
inline constexpr WORD kMetaTextOut = 0x0521;
inline constexpr WORD kMetaPolyPolygon = 0x0538;
inline constexpr WORD kMetaRoundRect = 0x061C;
inline constexpr WORD kMetaPatBlt = 0x061D;
inline constexpr WORD kMetaArc = 0x0817;
inline constexpr WORD kMetaPie = 0x081A;
inline constexpr WORD kMetaChord = 0x0830;
inline constexpr WORD kMetaDibBitBlt = 0x0940;
inline constexpr WORD kMetaExtTextOut = 0x0A32;
inline constexpr WORD kMetaDibStretchBlt = 0x0B41;
inline constexpr WORD kMetaStretchDib = 0x0F43;
inline constexpr WORD kMetaDibCreatePatternBrush = 0x0142;
inline constexpr WORD kMetaCreatePenIndirect = 0x02FA;
inline constexpr WORD kMetaCreateFontIndirect = 0x02FB;
inline constexpr WORD kMetaCreateBrushIndirect = 0x02FC;

// What playback takes at most: a metafile larger than this, with more
// records or with a larger object table, is not played.
inline constexpr std::size_t kMetafilePlayMaxBytes = 32u << 20;
inline constexpr std::size_t kMetafilePlayMaxRecords = 200000;
inline constexpr WORD kMetafilePlayMaxObjects = 4096;

// The records of a whole metafile (ReadMetafileBytes) that playback runs,
// in order: the drawing records above, each with its parameters checked
// against its own length (a polygon's points, a text's bytes and spacing,
// a font's fixed part, a bitmap's header and bits) and its object and
// saved-state references checked against what the records before it made.
// Every other record (escapes, printer and file records, palettes,
// regions, anything unknown) is left out, never played. Answers false with
// the reason, naming the offset, for a metafile that is not whole, that
// passes the limits above, or that holds a drawing record whose parameters
// do not fit it. Reads nothing beyond `size` bytes.
struct MetafileDrawing {
    MetafileHeader header;
    std::vector<MetafileRecord> records; // the records to play
    std::size_t skipped = 0;             // the records left out
};
bool ReadMetafileDrawing(const BYTE* bytes, std::size_t size, MetafileDrawing* drawing,
                         std::string* error);

// The 16-bit parameter `index` of a record (unchecked: the reader checked it).
inline WORD MetafileParam(const BYTE* bytes, const MetafileRecord& record, std::size_t index) {
    const BYTE* p = bytes + record.offset + 6 + 2 * index;
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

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
