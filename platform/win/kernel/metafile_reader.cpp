// The bounded reader of standard metafile bytes.
#include "platform/win/metafile_reader.h"

#include <cstdio>

namespace win {

namespace {

WORD Word(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD Dword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

bool Refuse(std::string* error, std::size_t offset, const char* what) {
    if (error) {
        char text[200];
        std::snprintf(text, sizeof text, "not a valid metafile (at byte %zu): %s", offset, what);
        *error = text;
    }
    return false;
}

} // namespace

bool ReadMetafileBytes(const BYTE* bytes, std::size_t size, MetafileLayout* layout,
                       std::string* error) {
    if (!bytes || size < kMetafileHeaderBytes)
        return Refuse(error, 0, "the bytes end inside the 18-byte header");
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
    if (static_cast<unsigned long long>(h.sizeWords) * 2 != size)
        return Refuse(error, 6, "the size in the header is not the number of bytes there");

    std::vector<MetafileRecord> records;
    std::size_t at = kMetafileHeaderBytes;
    bool ended = false;
    while (at < size) {
        if (ended)
            return Refuse(error, at, "a record follows the end record");
        if (size - at < 6)
            return Refuse(error, at, "the bytes end inside a record's 6-byte header");
        MetafileRecord r;
        r.offset = at;
        r.sizeWords = Dword(bytes + at);
        r.function = Word(bytes + at + 4);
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

} // namespace win
