/*
 * Checks a counted list before its reader indexes into it, and names the resource when the data is
 * short.
 */
#include "controls/palettes/list_bytes.h"

#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_exception.h"

#include <string>

WORD CountedListSize(std::string_view bytes, std::size_t entrySize, unsigned type, unsigned id) {
    const std::string name = cResourceData::Describe(MAKEINTRESOURCE(type), id);
    if (bytes.size() < 2)
        throw cResourceException(cResourceException::Cause::Damaged,
                                 "resource " + name + " is too short to hold its count");
    const WORD count = ReadWord(bytes, 0);
    // Subtracting cannot wrap, as two bytes are known to be there. Three 6-byte entries need 18
    // bytes after the count; surplus bytes are accepted.
    if (bytes.size() - 2 < std::size_t{count} * entrySize)
        throw cResourceException(cResourceException::Cause::Damaged,
                                 "resource " + name + " holds fewer entries than its count, " +
                                     std::to_string(count));
    return count;
}
