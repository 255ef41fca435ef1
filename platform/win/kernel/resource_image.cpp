// Parsing of compiled resource images.
#include "platform/win/resource_image.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace win {

namespace {

// Used for comparing only: both sides are folded to the capital form, as 0xE9 becomes 0xC9, and
// the stored names keep their own case.
char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    // Latin-1 small letters, apart from the division sign and y with diaeresis.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// A little-endian cursor over bytes it does not own. It relies on mPos staying at or below mSize
// when something is read, since need() subtracts the two as unsigned values; seek() does not check
// this, so its caller must.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : mData(data), mSize(size) {}

    std::size_t pos() const { return mPos; }
    void need(std::size_t bytes, const char* what) const {
        if (bytes > mSize - mPos)
            fail(what);
    }
    // The offset reported is where the cursor stands, which may be past the start of the damaged
    // entry.
    [[noreturn]] void fail(const char* what) const {
        char text[160];
        std::snprintf(text, sizeof text, "damaged resource image at offset %zu: %s", mPos, what);
        throw ResourceImageError(text);
    }
    WORD word(const char* what) {
        need(2, what);
        WORD v = static_cast<WORD>(mData[mPos] | (mData[mPos + 1] << 8));
        mPos += 2;
        return v;
    }
    // Each byte is widened to DWORD before its shift; a byte promoted to int and shifted by 24
    // could reach the sign bit.
    DWORD dword(const char* what) {
        need(4, what);
        DWORD v = static_cast<DWORD>(mData[mPos]) | (static_cast<DWORD>(mData[mPos + 1]) << 8) |
                  (static_cast<DWORD>(mData[mPos + 2]) << 16) |
                  (static_cast<DWORD>(mData[mPos + 3]) << 24);
        mPos += 4;
        return v;
    }
    // Reads a type or name field: the word 0xFFFF followed by an ordinal, or UTF-16 text up to a
    // zero word. `end` is the end of the entry's header, so a text without its zero fails there
    // instead of running on into the data. The cursor must not be past `end` on entry.
    ResourceId id(std::size_t end, const char* what) {
        ResourceId result;
        if (end - mPos < 2)
            fail(what);
        WORD first = word(what);
        // The words FFFF 0006 give ordinal 6. isOrdinal is not set on this path, so it keeps the
        // value ResourceId starts with.
        if (first == 0xFFFF) {
            if (end - mPos < 2)
                fail(what);
            result.ordinal = word(what);
            return result;
        }
        result.isOrdinal = false;
        while (first != 0) {
            result.name += static_cast<char16_t>(first);
            if (end - mPos < 2)
                fail(what);
            first = word(what);
        }
        return result;
    }
    void seek(std::size_t to) { mPos = to; }

private:
    const BYTE* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

std::size_t AlignDword(std::size_t n) {
    return (n + 3) & ~static_cast<std::size_t>(3);
}

std::string DescribeId(const ResourceId& id) {
    if (id.isOrdinal)
        return std::to_string(id.ordinal);
    std::string text;
    for (char16_t c : id.name)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return '"' + text + '"';
}

// An ordinal and a name are never the same, even when the name spells the number.
bool SameId(const ResourceId& a, const ResourceId& b) {
    if (a.isOrdinal != b.isOrdinal)
        return false;
    if (a.isOrdinal)
        return a.ordinal == b.ordinal;
    if (a.name.size() != b.name.size())
        return false;
    for (std::size_t i = 0; i < a.name.size(); ++i)
        if (FoldCase(a.name[i]) != FoldCase(b.name[i]))
            return false;
    return true;
}

// Two resources of one type, name and language would leave a lookup to find
// whichever comes first and hide the other's texts without a word, as two
// scripts defining one message group did; the resource compiler accepts
// that for types of the program's own, so the image is refused here.
void RefuseTwiceDefined(const std::vector<ResourceEntry>& entries) {
    // Compares each pair once; language is part of the identity, so one resource in two languages
    // is accepted.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t k = i + 1; k < entries.size(); ++k)
            if (entries[i].language == entries[k].language &&
                SameId(entries[i].type, entries[k].type) &&
                SameId(entries[i].name, entries[k].name))
                throw ResourceImageError("the resource image holds resource " +
                                         DescribeId(entries[i].name) + " of type " +
                                         DescribeId(entries[i].type) + " twice");
}

} // namespace

bool ResourceId::Matches(LPCSTR wanted) const {
    if (wanted == nullptr)
        return false;
    // Must come before anything reads through `wanted`: here the pointer is itself a 16-bit
    // number, not an address.
    if (IS_INTRESOURCE(wanted))
        return isOrdinal && ordinal == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wanted));
    // "#123" asks for ordinal 123. Text starting with '#' is not tried as a name afterwards.
    if (wanted[0] == '#') {
        unsigned long value = 0;
        const char* p = wanted + 1;
        if (*p == '\0')
            return false;
        for (; *p; ++p) {
            if (*p < '0' || *p > '9')
                return false;
            value = value * 10 + static_cast<unsigned long>(*p - '0');
            // Checked after each digit, so a long number cannot overflow: 65535 passes, 65536 is
            // refused.
            if (value > 0xFFFF)
                return false;
        }
        return isOrdinal && ordinal == value;
    }
    if (isOrdinal)
        return false;
    // Names of the .rc scripts are plain ASCII words; compare byte by byte
    // with the 1252 text the caller gives, each read as its Latin-1 value.
    std::size_t n = std::strlen(wanted);
    if (n != name.size())
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(wanted[i]));
        if (FoldCase(c) != FoldCase(name[i]))
            return false;
    }
    return true;
}

// Walks the entries in order and throws ResourceImageError on the first damage. The entries point
// into `image` instead of copying it, so that memory must outlive them.
ResourceImage::ResourceImage(const void* image, std::size_t size) {
    const BYTE* data = static_cast<const BYTE*>(image);
    Reader r(data, size);
    while (r.pos() < size) {
        const std::size_t start = r.pos();
        if (size - start < 8) {
            // Trailing padding of fewer than eight zero bytes is tolerated.
            for (std::size_t i = start; i < size; ++i)
                if (data[i] != 0)
                    r.fail("truncated entry");
            break;
        }
        const DWORD dataSize = r.dword("data size");
        const DWORD headerSize = r.dword("header size");
        // The header size counts from the entry's start, including the eight bytes just read. The
        // lower bound keeps headerEnd beyond the cursor, as id() needs.
        if (headerSize < 20 || headerSize > size - start)
            r.fail("header size out of range");
        const std::size_t headerEnd = start + headerSize;
        ResourceEntry entry;
        entry.type = r.id(headerEnd, "type");
        entry.name = r.id(headerEnd, "name");
        // Alignment is counted from the image's start. With an entry at 0, an ordinal type ends at
        // 12 and the name "AB" at 18, so the fixed fields begin at 20.
        r.seek(AlignDword(r.pos()));
        // Aligning may have moved the cursor past the header's end, so that is tested before the
        // unsigned subtraction.
        if (headerEnd < r.pos() || headerEnd - r.pos() < 16)
            r.fail("header too short for its fields");
        entry.dataVersion = r.dword("data version");
        entry.memoryFlags = r.word("memory flags");
        entry.language = r.word("language");
        entry.version = r.dword("version");
        entry.characteristics = r.dword("characteristics");
        if (dataSize > size - headerEnd)
            r.fail("data runs past the end of the image");
        entry.data = data + headerEnd;
        entry.size = dataSize;
        // An empty entry with type 0 and name 0 is a marker, not a resource; it is stepped over
        // but not kept.
        const bool emptyMarker = dataSize == 0 && entry.type.isOrdinal && entry.type.ordinal == 0 &&
                                 entry.name.isOrdinal && entry.name.ordinal == 0;
        if (!emptyMarker)
            mEntries.push_back(std::move(entry));
        // Counted from headerEnd, not the cursor, since a header may be longer than its fields. A
        // 32-byte header with 5 bytes of data puts the next entry at 40.
        const std::size_t next = AlignDword(headerEnd + dataSize);
        // The last entry's data may end without its padding.
        if (next > size) {
            r.seek(size);
            break;
        }
        r.seek(next);
    }
    RefuseTwiceDefined(mEntries);
}

// Language is not looked at: among several languages the first in image order wins.
const ResourceEntry* ResourceImage::Find(LPCSTR type, LPCSTR name) const {
    for (const auto& entry : mEntries)
        if (entry.type.Matches(type) && entry.name.Matches(name))
            return &entry;
    return nullptr;
}

bool ResourceImage::FindString(UINT id, std::u16string& text) const {
    if (id > 0xFFFF)
        return false;
    // Strings lie in blocks of 16 under type 6, numbered from 1: id 100 is in block 7, at index 4.
    const ResourceEntry* block = Find(MAKEINTRESOURCE(6), MAKEINTRESOURCE(id / 16 + 1));
    if (block == nullptr)
        return false;
    std::size_t pos = 0;
    const unsigned wanted = id % 16;
    for (unsigned i = 0; i < 16; ++i) {
        if (block->size - pos < 2)
            return false;
        const std::size_t length = block->data[pos] | (block->data[pos + 1] << 8);
        pos += 2;
        // Halving the bytes left, rather than doubling the length, keeps the test exact for an odd
        // remainder.
        if (length > (block->size - pos) / 2)
            return false; // damaged block: the string runs past its end
        if (i == wanted) {
            // An empty slot marks an unused id, so it is answered like a missing string and `text`
            // stays as it was.
            if (length == 0)
                return false;
            text.clear();
            text.reserve(length);
            for (std::size_t k = 0; k < length; ++k)
                text += static_cast<char16_t>(block->data[pos + 2 * k] |
                                              (block->data[pos + 2 * k + 1] << 8));
            return true;
        }
        pos += 2 * length;
    }
    return false;
}

// Judged by address alone, without reading the entry; a copy of an entry does not count.
bool ResourceImage::Contains(const ResourceEntry* entry) const {
    if (mEntries.empty())
        return false;
    return entry >= mEntries.data() && entry < mEntries.data() + mEntries.size();
}

} // namespace win
