#include "filters/txtin/text_reader.h"

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

#include <memory>

namespace txtin {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte that
// cannot start one.
std::size_t Utf8SequenceLength(BYTE lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the bytes after a lead byte form a valid sequence (no overlong forms,
// no surrogates, nothing beyond U+10FFFF).
bool Utf8Continues(BYTE lead, const BYTE* rest, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if ((rest[i] & 0xC0) != 0x80)
            return false;
    if (n == 0)
        return true;
    if (lead == 0xE0 && rest[0] < 0xA0)
        return false;
    if (lead == 0xED && rest[0] > 0x9F)
        return false;
    if (lead == 0xF0 && rest[0] < 0x90)
        return false;
    if (lead == 0xF4 && rest[0] > 0x8F)
        return false;
    return true;
}

} // namespace

SourceEncoding DetectEncoding(const BYTE* head, std::size_t size, bool complete,
                              std::size_t& bomLength) {
    bomLength = 0;
    if (size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        bomLength = 3;
        return SourceEncoding::Utf8;
    }
    if (size >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
        bomLength = 2;
        return SourceEncoding::Utf16LE;
    }
    if (size >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
        bomLength = 2;
        return SourceEncoding::Utf16BE;
    }
    bool multiByte = false;
    std::size_t i = 0;
    while (i < size) {
        const BYTE lead = head[i];
        const std::size_t n = Utf8SequenceLength(lead);
        if (n == 0)
            return SourceEncoding::Cp1252;
        if (n == 1) {
            ++i;
            continue;
        }
        if (i + n > size) {
            // A sequence cut by the end of the sample: judge what is there,
            // unless the sample is the whole file.
            if (complete || !Utf8Continues(lead, head + i + 1, size - i - 1))
                return SourceEncoding::Cp1252;
            break;
        }
        if (!Utf8Continues(lead, head + i + 1, n - 1))
            return SourceEncoding::Cp1252;
        multiByte = true;
        i += n;
    }
    return multiByte ? SourceEncoding::Utf8 : SourceEncoding::Cp1252;
}

cTextReader::cTextReader(HFILE file) : mFile(file) {
    auto head = std::make_unique<BYTE[]>(DETECT_SIZE + 1);
    _llseek(mFile, 0, 0);
    std::size_t got = 0;
    while (got < DETECT_SIZE + 1) {
        const UINT n = _lread(mFile, head.get() + got, static_cast<UINT>(DETECT_SIZE + 1 - got));
        if (n == static_cast<UINT>(HFILE_ERROR)) {
            mReadError = true;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    // One byte beyond the sample tells whether the sample is the whole file.
    const bool complete = got <= DETECT_SIZE;
    std::size_t bom = 0;
    mEncoding = DetectEncoding(head.get(), complete ? got : DETECT_SIZE, complete, bom);
    mBomLength = static_cast<Offset>(bom);
    Seek(0);
}

cTextReader::~cTextReader() {
    if (mFile != HFILE_ERROR)
        _lclose(mFile);
}

const win::cByteFinder::Masks* cTextReader::FindMasks(const win::cByteFinder& finder) {
    if (!mMasks)
        mMasks = std::make_unique<win::cByteFinder::Masks[]>(BUFFER_SIZE / 64);
    // The bytes past the count are read too (the read-ahead room holds
    // them); the masks' bits for them tell nothing.
    finder.FindBlocks(mBuffer.get(), (mCount + 63) / 64, mMasks.get());
    mMasksFor = &finder;
    return mMasks.get();
}

bool cTextReader::Refill() {
    if (mHold) {
        mHeldBack = true;
        return false;
    }
    mMasksFor = nullptr;
    mBase += static_cast<Offset>(mCount);
    mPosition = 0;
    mCount = 0;
    // Read at the offset itself: _llseek ends at 2 GB, and a file may be larger.
    const UINT n = win::ReadFileAt(mFile, static_cast<std::uint64_t>(mBase), mBuffer.get(),
                                   static_cast<UINT>(BUFFER_SIZE));
    if (n == static_cast<UINT>(HFILE_ERROR)) {
        mReadError = true;
        return false;
    }
    mCount = n;
    return mCount != 0;
}

void cTextReader::Seek(Offset offset) {
    // Position 0 is the first character: the byte-order mark is never text.
    if (offset < mBomLength)
        offset = mBomLength;
    if (offset >= mBase && offset < mBase + static_cast<Offset>(mCount)) {
        mPosition = static_cast<std::size_t>(offset - mBase);
        return;
    }
    mBase = offset;
    mPosition = 0;
    mCount = 0;
}

BYTE cTextReader::ToCp1252(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<BYTE>(codePoint);
    return static_cast<BYTE>(win::Utf16CharToCp1252(codePoint));
}

bool cTextReader::GetDecodedChar(BYTE& c) {
    if (mEncoding == SourceEncoding::Utf8)
        return GetUtf8Char(c);
    return GetUtf16Char(c);
}

bool cTextReader::GetUtf8Char(BYTE& c) {
    BYTE lead;
    if (!GetByte(lead))
        return false;
    const std::size_t n = Utf8SequenceLength(lead);
    if (n == 1) {
        c = lead;
        return true;
    }
    if (n == 0) {
        c = '?';
        return true;
    }
    BYTE rest[3];
    std::size_t got = 0;
    while (got < n - 1) {
        const std::size_t at = mPosition;
        const Offset base = mBase;
        BYTE b;
        if (!GetByte(b))
            break;
        if ((b & 0xC0) != 0x80) {
            // Not a continuation: the broken sequence is one "?", and this
            // byte starts the next character.
            if (base == mBase)
                mPosition = at;
            else
                Seek(base + static_cast<Offset>(at));
            c = '?';
            return true;
        }
        rest[got++] = b;
    }
    if (got < n - 1 || !Utf8Continues(lead, rest, n - 1)) {
        c = '?';
        return true;
    }
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 0; i < n - 1; ++i)
        cp = (cp << 6) | (rest[i] & 0x3F);
    c = ToCp1252(cp);
    return true;
}

bool cTextReader::GetUtf16Char(BYTE& c) {
    auto unit = [&](char16_t& u) {
        BYTE a, b;
        if (!GetByte(a))
            return 0; // end of file
        if (!GetByte(b))
            return -1; // an odd byte at the end
        u = mEncoding == SourceEncoding::Utf16LE ? static_cast<char16_t>(a | (b << 8))
                                                 : static_cast<char16_t>((a << 8) | b);
        return 1;
    };
    char16_t u;
    const int got = unit(u);
    if (got == 0)
        return false;
    if (got < 0) {
        c = '?';
        return true;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
        // A high surrogate: its pair stands for a character beyond the BMP,
        // which 1252 cannot hold either way.
        const std::size_t at = mPosition;
        const Offset base = mBase;
        char16_t low;
        if (unit(low) == 1 && !(low >= 0xDC00 && low <= 0xDFFF)) {
            if (base == mBase)
                mPosition = at;
            else
                Seek(base + static_cast<Offset>(at));
        }
        c = '?';
        return true;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        c = '?';
        return true;
    }
    c = ToCp1252(u);
    return true;
}

} // namespace txtin
