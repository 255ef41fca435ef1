/*
 * Gives the worksheet reader its bytes, either from a file or from memory the caller owns. The
 * file side answers View from a window of bytes it keeps and fills the window anew at the asked
 * position when the request is not wholly inside. Filling it moves the file position that Read and
 * Tell use, so Seek is needed before reading on after a View. The memory side has no such effect:
 * its View leaves the position alone.
 */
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
    // The file's Seek takes a signed LONG, in which a larger position would turn negative.
    if (position > 0x7FFFFFFFu)
        return false;
    return mFile.Seek(static_cast<LONG>(position));
}

DWORD cFileBytes::Size() {
    const LONG size = mFile.Size();
    // A negative size would become one of nearly 4 GB in the cast, so it counts as no bytes.
    return size < 0 ? 0 : static_cast<DWORD>(size);
}

std::span<const BYTE> cFileBytes::View(DWORD position, std::size_t count) {
    if (count > WINDOW_SIZE)
        return {};
    // Differences are compared, not sums, and each is taken after the test that keeps it from
    // going below zero. With 65,540 bytes from 1,000 on, position 66,000 has 540 left, so a
    // request for 600 fills the window again.
    if (position >= mWindowStart && position - mWindowStart <= mWindowCount &&
        count <= mWindowCount - (position - mWindowStart))
        return std::span<const BYTE>(mWindow.data(), mWindowCount).subspan(position - mWindowStart);
    // The window is read again from the position: as far as the file goes,
    // at most its size.
    const DWORD size = Size();
    if (position > size || count > size - position)
        return {};
    mWindow.resize(WINDOW_SIZE);
    const std::size_t want = std::min<std::size_t>(WINDOW_SIZE, size - position);
    mWindowStart = position;
    // The window counts as empty until the read succeeds; otherwise a failed read would leave the
    // old count over bytes already partly replaced.
    mWindowCount = 0;
    if (!Seek(position) || !Read(mWindow.data(), want))
        return {};
    mWindowCount = want;
    return std::span<const BYTE>(mWindow.data(), mWindowCount);
}

std::span<const BYTE> cMemoryBytes::View(DWORD position, std::size_t count) {
    if (position > mBytes.size() || count > mBytes.size() - position)
        return {};
    return mBytes.subspan(position);
}

bool cMemoryBytes::Read(BYTE* destination, std::size_t count) {
    // mAt never passes the end, as Seek refuses that and Read adds no more than was left, so the
    // difference cannot wrap.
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
