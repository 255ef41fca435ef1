#include "filters/wksin/sheet_bytes.h"

#include <algorithm>
#include <cstring>

namespace wksin {

bool cFileBytes::Read(BYTE* destination, std::size_t count) {
    // The reader takes runs of at most 65,535 bytes.
    while (count > 0) {
        const auto run = static_cast<WORD>(std::min<std::size_t>(count, 0xFFFF));
        if (mFile.Read(destination, run) != filters::cBufferedReader::READ_ALL)
            return false;
        destination += run;
        count -= run;
    }
    return true;
}

DWORD cFileBytes::Tell() {
    return static_cast<DWORD>(mFile.Tell());
}

bool cFileBytes::Seek(DWORD position) {
    if (position > 0x7FFFFFFFu)
        return false;
    return mFile.Seek(static_cast<LONG>(position));
}

DWORD cFileBytes::Size() {
    const LONG size = mFile.Size();
    return size < 0 ? 0 : static_cast<DWORD>(size);
}

bool cMemoryBytes::Read(BYTE* destination, std::size_t count) {
    const std::size_t n = std::min(count, mBytes.size() - mAt);
    if (n > 0)
        std::memcpy(destination, mBytes.data() + mAt, n);
    mAt += n;
    return n == count;
}

bool cMemoryBytes::Seek(DWORD position) {
    if (position > mBytes.size())
        return false;
    mAt = position;
    return true;
}

} // namespace wksin
