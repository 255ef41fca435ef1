#include "filters/common/buffered_reader.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/win/kernel.h"

#include <cstring>

namespace filters {

cBufferedReader::cBufferedReader(const std::string& fileName) {
    OpenName(fileName);
}

cBufferedReader::~cBufferedReader() {
    Close();
}

WORD cBufferedReader::OpenName(const std::string& fileName) {
    mFileName = fileName;
    return Open();
}

WORD cBufferedReader::Open() {
    Close();
    OFSTRUCT of{};
    mFile = OpenFile(mFileName.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
    mOpened = mFile != HFILE_ERROR;
    mStatus = mOpened ? 0 : static_cast<WORD>(IEERR_CANNOT_OPEN);
    mIndex = 0;
    mCount = 0;
    mBase = 0;
    return mStatus;
}

void cBufferedReader::Close() {
    if (mOpened)
        _lclose(mFile);
    mOpened = false;
    mFile = HFILE_ERROR;
}

bool cBufferedReader::Refill() {
    // The file handle stands at the end of the buffer's bytes: the next
    // buffer starts there.
    mBase += static_cast<LONG>(mIndex);
    mIndex = 0;
    mCount = 0;
    if (!mOpened)
        return false;
    const UINT got = _lread(mFile, mBuffer, BUFFER_SIZE);
    // _lread reads until the count or the end of the file, so one short read
    // is the end; an error counts as the end too.
    mCount = got == static_cast<UINT>(HFILE_ERROR) || got > BUFFER_SIZE ? 0 : got;
    return mCount != 0;
}

int cBufferedReader::Read(void* destination, WORD count) {
    auto* out = static_cast<BYTE*>(destination);
    std::size_t delivered = 0;
    while (delivered < count) {
        if (mIndex == mCount && !Refill())
            return static_cast<int>(count) - static_cast<int>(delivered + 1);
        std::size_t run = mCount - mIndex;
        if (run > count - delivered)
            run = count - delivered;
        std::memcpy(out + delivered, mBuffer + mIndex, run);
        mIndex += run;
        delivered += run;
    }
    return READ_ALL;
}

int cBufferedReader::ReadItems(void* destination, WORD itemSize, WORD itemCount) {
    const unsigned long product = static_cast<unsigned long>(itemSize) * itemCount;
    if (product > 0xFFFF)
        return static_cast<int>(product);
    return Read(destination, static_cast<WORD>(product));
}

bool cBufferedReader::Seek(LONG position) {
    if (position < 0)
        return false;
    if (position >= mBase && position < mBase + static_cast<LONG>(mCount)) {
        mIndex = static_cast<std::size_t>(position - mBase);
        return true;
    }
    if (!mOpened)
        return false;
    const LONG reached = _llseek(mFile, position, 0);
    if (reached == HFILE_ERROR || reached != position) {
        // Where the handle stands now is unknown: put it back at the end of
        // the buffer, where the next refill expects it.
        _llseek(mFile, mBase + static_cast<LONG>(mCount), 0);
        return false;
    }
    mBase = reached;
    mIndex = 0;
    mCount = 0;
    return true;
}

LONG cBufferedReader::Size() {
    if (!mOpened)
        return 0;
    const LONG size = _llseek(mFile, 0, 2);
    // The handle goes back to the end of the buffer's bytes, not to Tell():
    // a position inside the buffer would leave it where the next refill
    // would read the wrong bytes.
    _llseek(mFile, mBase + static_cast<LONG>(mCount), 0);
    return size == HFILE_ERROR ? 0 : size;
}

} // namespace filters
