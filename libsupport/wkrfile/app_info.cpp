// Application settings in the platform's profile (win.ini).
#include "libsupport/wkrfile/wkrfile.h"

#include "platform/gkr/counted_text.h"
#include "platform/win/kernel.h"

#include <vector>

WKRFILE_API WORD OSTGETAPPINFO(const char* section, const char* key, char* buffer, WORD size) {
    // A missing section or key would make the profile list names instead of
    // reading one setting.
    if (!gkr::StrIsWellFormed(section) || !gkr::StrIsWellFormed(key) || buffer == nullptr ||
        size == 0)
        return OST_ACCESS_DENIED;
    try {
        // One byte more than the room shows whether the value was cut.
        std::vector<char> value(std::size_t(size) + 1, '\0');
        const int length = GetProfileString(gkr::StrChars(section), gkr::StrChars(key), "",
                                            value.data(), static_cast<int>(value.size()));
        const std::size_t kept = length < size ? std::size_t(length) : std::size_t(size) - 1;
        gkr::StrCopyN(buffer + 2, value.data(), kept);
        buffer[0] = static_cast<char>(kept & 0xFF);
        buffer[1] = static_cast<char>((kept >> 8) & 0xFF);
        if (length <= 0)
            return OST_ACCESS_DENIED;
        return std::size_t(length) > kept ? OST_INVALID_REQUEST : OST_OK;
    } catch (...) {
        return OST_ACCESS_DENIED;
    }
}

WKRFILE_API WORD OSTSETAPPINFO(const char* section, const char* key, const char* value) {
    // A null key or value would delete a whole section or a key.
    if (!gkr::StrIsWellFormed(section) || !gkr::StrIsWellFormed(key) ||
        !gkr::StrIsWellFormed(value))
        return OST_ACCESS_DENIED;
    if (WriteProfileString(gkr::StrChars(section), gkr::StrChars(key), gkr::StrChars(value)) == 0)
        return OST_ACCESS_DENIED;
    return OST_OK;
}
