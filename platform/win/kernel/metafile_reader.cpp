// The bounded reader of standard metafile bytes.
#include "platform/win/metafile_reader.h"

#include <cstdint>
#include <cstdio>

namespace win {

namespace {

// Builds the value byte by byte in little-endian order, so it needs no alignment and doesn't
// depend on the host's byte order: the bytes 12 34 (hex) give 0x3412.
WORD Word(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD Dword(const BYTE* p) {
    // Each byte is widened to DWORD before its shift; left as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// The result is false in every case, so a check can report and leave in one return statement. The
// offset in the text is where the offending field or record starts. A null error pointer drops the
// text but still refuses.
bool Refuse(std::string* error, std::size_t offset, const char* what) {
    if (error) {
        char text[200];
        std::snprintf(text, sizeof text, "not a valid metafile (at byte %zu): %s", offset, what);
        *error = text;
    }
    return false;
}

} // namespace

// Checks the structure only: the header, then a chain of records that must fill the buffer exactly
// and finish with one end record. What the parameters mean is left to ReadMetafileDrawing. The
// layout is written only after the last check, so a refused buffer leaves the caller's layout as
// it was, and a null layout makes this a plain validity test.
bool ReadMetafileBytes(const BYTE* bytes, std::size_t size, MetafileLayout* layout,
                       std::string* error) {
    if (!bytes || size < kMetafileHeaderBytes)
        return Refuse(error, 0, "the bytes end inside the 18-byte header");
    // The fields are read one by one at their packed offsets. The DWORD at byte 6 is not on a
    // 4-byte boundary, so laying a normally aligned struct over the bytes would misplace it.
    MetafileHeader h;
    h.type = Word(bytes);
    h.headerWords = Word(bytes + 2);
    h.version = Word(bytes + 4);
    h.sizeWords = Dword(bytes + 6);
    h.objects = Word(bytes + 10);
    h.maxRecordWords = Dword(bytes + 12);
    h.parameters = Word(bytes + 16);
    if (h.type != kMetafileInMemory && h.type != kMetafileOnDisk)
        return Refuse(error, 0, "the type is neither 1 (memory) nor 2 (disk)");
    if (h.headerWords != kMetafileHeaderBytes / 2)
        return Refuse(error, 2, "the header size is not 9 words");
    if (h.version != 0x0100 && h.version != 0x0300)
        return Refuse(error, 4, "the version is neither 0x0100 nor 0x0300");
    // Widened to 64 bits before doubling: a header claiming 0x80000009 words would otherwise wrap
    // to 18 bytes and match a bare header. Equality also rules out trailing bytes and odd sizes.
    if (static_cast<unsigned long long>(h.sizeWords) * 2 != size)
        return Refuse(error, 6, "the size in the header is not the number of bytes there");

    std::vector<MetafileRecord> records;
    std::size_t at = kMetafileHeaderBytes;
    bool ended = false;
    // `at` never passes `size`, so `size - at` cannot wrap below zero. Each accepted record moves
    // `at` on by at least 6 bytes, which is what makes the loop finish.
    while (at < size) {
        if (ended)
            return Refuse(error, at, "a record follows the end record");
        if (size - at < 6)
            return Refuse(error, at, "the bytes end inside a record's 6-byte header");
        MetafileRecord r;
        r.offset = at;
        r.sizeWords = Dword(bytes + at);
        r.function = Word(bytes + at + 4);
        // Sizes count the record's own header. A size of 0 would keep the loop on the same record
        // for ever, and ReadMetafileDrawing subtracts 3 from this size without checking again.
        if (r.sizeWords < 3)
            return Refuse(error, at, "a record is shorter than its own 3-word header");
        if (static_cast<unsigned long long>(r.sizeWords) * 2 > size - at)
            return Refuse(error, at, "a record's length passes the end of the bytes");
        if (r.sizeWords > h.maxRecordWords)
            return Refuse(error, at, "a record is longer than the header's largest record");
        if (r.function == kMetaEndOfFile) {
            if (r.sizeWords != 3)
                return Refuse(error, at, "the end record is not 3 words long");
            ended = true;
        }
        records.push_back(r);
        at += static_cast<std::size_t>(r.sizeWords) * 2;
    }
    if (!ended)
        return Refuse(error, at, "the metafile has no end record");
    if (layout) {
        layout->header = h;
        layout->records = std::move(records);
    }
    return true;
}

namespace {

// A packed bitmap inside a record: a BITMAPINFOHEADER, its colour table and
// rows of BI_RGB pixels, all within `size` bytes.
bool PackedBitmapFits(const BYTE* p, std::size_t size) {
    if (size < 40)
        return false;
    // The 40 bytes tested above cover each field read here, so the reads come before the header's
    // own size is judged.
    const DWORD headerSize = Dword(p);
    const auto width = static_cast<LONG>(Dword(p + 4));
    const auto height = static_cast<LONG>(Dword(p + 8));
    const WORD planes = Word(p + 12);
    const WORD bits = Word(p + 14);
    const DWORD compression = Dword(p + 16);
    const DWORD used = Dword(p + 32);
    if (headerSize < 40 || headerSize > size || planes != 1 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // A negative height marks rows stored from the top down and is allowed; only its magnitude
    // counts below. INT32_MIN is turned away because it has no positive LONG counterpart.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    const unsigned long long rows = height < 0 ? -static_cast<long long>(height) : height;
    // No bitmap of a picture is larger than 16 million pixels.
    if (static_cast<unsigned long long>(width) * rows > (16ull << 20))
        return false;
    // Only depths up to 8 bits get a colour table here, and a count of 0 means the full one: 4
    // bits with `used` 0 gives 16 entries, or 64 bytes.
    unsigned long long colours = 0;
    if (bits <= 8) {
        const unsigned long long most = 1ull << bits;
        if (used > most)
            return false;
        colours = used ? used : most;
    }
    // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    const unsigned long long rowBytes =
        (static_cast<unsigned long long>(width) * bits + 31) / 32 * 4;
    const unsigned long long needed = headerSize + colours * 4 + rowBytes * rows;
    return needed <= size;
}

} // namespace

// Walks the records as a player would, tracking saved states and object slots without drawing
// anything. Any record that fails refuses the whole metafile, and `drawing` stays untouched. The
// kept records hold offsets and not parameter data, so the caller needs the same bytes to play
// them.
bool ReadMetafileDrawing(const BYTE* bytes, std::size_t size, MetafileDrawing* drawing,
                         std::string* error) {
    // Tested before parsing, so an oversized buffer is turned down before a record list is built
    // for it.
    if (size > kMetafilePlayMaxBytes)
        return Refuse(error, 0, "the metafile is larger than a picture may be");
    MetafileLayout layout;
    if (!ReadMetafileBytes(bytes, size, &layout, error))
        return false;
    if (layout.records.size() > kMetafilePlayMaxRecords)
        return Refuse(error, 0, "the metafile has more records than a picture may have");
    if (layout.header.objects > kMetafilePlayMaxObjects)
        return Refuse(error, 10, "the metafile's object table is larger than a picture's may be");

    MetafileDrawing out;
    out.header = layout.header;
    // One flag per entry of the object table, true while an object lives there. `depth` counts the
    // metafile's own saves that have not been restored.
    std::vector<bool> slots(layout.header.objects, false);
    long depth = 0;
    for (const MetafileRecord& r : layout.records) {
        // Parameter words after the 3-word header. The `need` tests below come before the `param`
        // reads that rely on them, which keeps those reads inside the record.
        const std::size_t words = r.sizeWords - 3;
        auto param = [&](std::size_t i) { return MetafileParam(bytes, r, i); };
        auto need = [&](std::size_t count) { return words >= count; };
        bool fits = true;
        bool plays = true;
        switch (r.function) {
        case kMetaSaveDC:
            ++depth;
            break;
        case kMetaSetBkMode:
        case kMetaSetMapMode:
        case kMetaSetROP2:
        case kMetaSetPolyFillMode:
        case kMetaSetStretchBltMode:
        case kMetaSetTextCharExtra:
        case kMetaSetTextAlign:
            fits = need(1);
            break;
        case kMetaRestoreDC: {
            fits = need(1);
            if (!fits)
                break;
            // Only the metafile's own saved states may be restored, counted back.
            const auto level = static_cast<SHORT>(param(0));
            // The level must be negative, a count back from the newest save. After two saves, -1
            // leaves depth 1; a following -2 is refused, since it would reach a state saved
            // outside the metafile.
            if (level >= 0 || -level > depth)
                return Refuse(error, r.offset,
                              "a restore reaches past the metafile's saved states");
            depth += level;
            break;
        }
        case kMetaSelectObject:
        case kMetaDeleteObject: {
            fits = need(1);
            if (!fits)
                break;
            const WORD index = param(0);
            if (index >= slots.size() || !slots[index])
                return Refuse(error, r.offset, "a record names an object that is not there");
            if (r.function == kMetaDeleteObject)
                slots[index] = false;
            break;
        }
        case kMetaCreatePenIndirect:
        case kMetaCreateBrushIndirect:
        case kMetaCreateFontIndirect:
        case kMetaDibCreatePatternBrush: {
            const std::size_t least = r.function == kMetaCreatePenIndirect     ? 5
                                      : r.function == kMetaCreateBrushIndirect ? 4
                                      : r.function == kMetaCreateFontIndirect  ? 9
                                                                               : 2;
            fits = need(least);
            // The bitmap follows the 6-byte record header and two parameter words, hence offset 10
            // and 4 bytes less. `fits` is tested first so that the subtraction cannot wrap.
            if (fits && r.function == kMetaDibCreatePatternBrush)
                fits = PackedBitmapFits(bytes + r.offset + 10, words * 2 - 4);
            if (!fits)
                break;
            // A new object takes the lowest free slot, the rule by which metafile playback numbers
            // objects. With slots 0 and 2 in use the next one is 1, and later select and delete
            // records refer to it by that index.
            std::size_t free = 0;
            while (free < slots.size() && slots[free])
                ++free;
            if (free == slots.size())
                return Refuse(error, r.offset, "an object is made with the object table full");
            slots[free] = true;
            break;
        }
        case kMetaSetBkColor:
        case kMetaSetTextColor:
        case kMetaSetWindowOrg:
        case kMetaSetWindowExt:
        case kMetaSetViewportOrg:
        case kMetaSetViewportExt:
        case kMetaOffsetWindowOrg:
        case kMetaOffsetViewportOrg:
        case kMetaLineTo:
        case kMetaMoveTo:
        case kMetaOffsetClipRgn:
            fits = need(2);
            break;
        case kMetaExcludeClipRect:
        case kMetaIntersectClipRect:
        case kMetaEllipse:
        case kMetaRectangle:
        case kMetaSetPixel:
            fits = need(4);
            break;
        case kMetaRoundRect:
        case kMetaPatBlt:
            fits = need(6);
            break;
        case kMetaArc:
        case kMetaPie:
        case kMetaChord:
            fits = need(8);
            break;
        case kMetaPolygon:
        case kMetaPolyline:
            // A point count, then two words per point: 3 points need 7 words. The first test
            // guards the read of the count.
            fits = need(1) && need(1 + 2 * static_cast<std::size_t>(param(0)));
            break;
        case kMetaPolyPolygon: {
            fits = need(1) && need(1 + static_cast<std::size_t>(param(0)));
            if (!fits)
                break;
            // The counts come first, then the points of every polygon together: polygons of 3 and
            // 4 points need 1 + 2 + 14 = 17 words.
            std::size_t points = 0;
            for (std::size_t i = 0; i < param(0); ++i)
                points += param(1 + i);
            fits = need(1 + static_cast<std::size_t>(param(0)) + 2 * points);
            break;
        }
        case kMetaTextOut:
            // A length, the text padded to whole words, then two coordinates: 5 characters need 1
            // + 3 + 2 = 6 words.
            fits = need(1) && need(1 + (static_cast<std::size_t>(param(0)) + 1) / 2 + 2);
            break;
        case kMetaExtTextOut: {
            fits = need(4);
            if (!fits)
                break;
            // The rectangle's four words are present only when one of these two flags is set, so 5
            // characters need 7 words without it and 11 with it.
            const std::size_t rect = (param(3) & 0x0006) ? 4 : 0; // ETO_OPAQUE, ETO_CLIPPED
            fits = need(4 + rect + (static_cast<std::size_t>(param(2)) + 1) / 2);
            break;
        }
        case kMetaDibBitBlt:
        case kMetaDibStretchBlt:
        case kMetaStretchDib: {
            const std::size_t fixed = r.function == kMetaDibBitBlt       ? 8
                                      : r.function == kMetaDibStretchBlt ? 10
                                                                         : 11;
            // Strictly more than the fixed words, so a record that carries no bitmap is refused
            // and `words - fixed` cannot wrap.
            fits = words > fixed &&
                   PackedBitmapFits(bytes + r.offset + 6 + 2 * fixed, (words - fixed) * 2);
            break;
        }
        default:
            // Escapes, printer and file records, palettes, regions and
            // anything unknown are never played.
            plays = false;
            break;
        }
        if (!fits)
            return Refuse(error, r.offset, "a drawing record's parameters do not fit its length");
        // The end record also lands in the default case, but it is neither kept nor counted as
        // skipped.
        if (plays)
            out.records.push_back(r);
        else if (r.function != kMetaEndOfFile)
            ++out.skipped;
    }
    if (drawing)
        *drawing = std::move(out);
    return true;
}

} // namespace win
