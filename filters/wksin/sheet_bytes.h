#pragma once
// What a worksheet reader reads its records from: the source file through the
// buffered reader, or bytes already in memory (a file's image handed to the
// reader whole, as the fuzz targets do). Positions are byte offsets from the
// start.

#include "filters/common/buffered_reader.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <span>
#include <string>

namespace wksin {

class cSheetBytes {
public:
    virtual ~cSheetBytes() = default;
    // Reads `count` bytes; false when fewer were there (what was there is
    // delivered, the rest of `destination` is left alone).
    virtual bool Read(BYTE* destination, std::size_t count) = 0;
    virtual DWORD Tell() = 0;
    // Moves to `position`; false when it lies beyond the end.
    virtual bool Seek(DWORD position) = 0;
    virtual DWORD Size() = 0;
};

// The source file, read through the one 1,024-byte buffer.
class cFileBytes : public cSheetBytes {
public:
    explicit cFileBytes(const std::string& fileName) : mFile(fileName) {}
    // 0, or IEERR_CANNOT_OPEN when the file could not be opened.
    WORD status() const { return mFile.status(); }
    bool Read(BYTE* destination, std::size_t count) override;
    DWORD Tell() override;
    bool Seek(DWORD position) override;
    DWORD Size() override;

private:
    filters::cBufferedReader mFile;
};

// Bytes the caller keeps alive for the reader's life.
class cMemoryBytes : public cSheetBytes {
public:
    explicit cMemoryBytes(std::span<const BYTE> bytes) : mBytes(bytes) {}
    bool Read(BYTE* destination, std::size_t count) override;
    DWORD Tell() override { return static_cast<DWORD>(mAt); }
    bool Seek(DWORD position) override;
    DWORD Size() override { return static_cast<DWORD>(mBytes.size()); }

private:
    std::span<const BYTE> mBytes;
    std::size_t mAt = 0;
};

} // namespace wksin
