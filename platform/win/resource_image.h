#pragma once
// A compiled resource image (the .res format): an empty 32-byte entry, then
// entries of DWORD data size, DWORD header size, type and name (each an
// ordinal 0xFFFF + WORD or a zero-ended UTF-16 name), DWORD alignment, DWORD
// data version, WORD memory flags, WORD language, DWORD version, DWORD
// characteristics, then the data, padded to a DWORD. Read field by field,
// little-endian, every length checked against the bytes that are there.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// A resource type or name: an ordinal, or a name in UTF-16.
struct ResourceId {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::u16string name;

    // Whether this id is what a caller's LPCSTR asks for: MAKEINTRESOURCE(n),
    // "#n" (decimal), or a name compared without regard to letter case.
    bool Matches(LPCSTR wanted) const;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD memoryFlags = 0;
    WORD language = 0;
    DWORD dataVersion = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    const BYTE* data = nullptr; // inside the image; lives as long as it
    DWORD size = 0;
};

class ResourceImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceImage {
public:
    ResourceImage() = default;
    // Parses the image in place (the bytes must outlive the object). Throws
    // ResourceImageError naming the offset of the first damage.
    ResourceImage(const void* image, std::size_t size);

    const std::vector<ResourceEntry>& entries() const { return mEntries; }
    // The first entry of this type and name (LPCSTR forms as for
    // ResourceId::Matches), or nullptr.
    const ResourceEntry* Find(LPCSTR type, LPCSTR name) const;
    // String `id` of the string tables (block id/16+1, 16 counted UTF-16
    // strings); false when there is no such string. An empty string is absent.
    bool FindString(UINT id, std::u16string& text) const;
    bool Contains(const ResourceEntry* entry) const;

private:
    std::vector<ResourceEntry> mEntries;
};

} // namespace win
