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
#include <vector>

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
    // The bytes from `position` on that the reader holds in one piece, at
    // least `count` of them (at most 65,539): valid until the next call of
    // any of these. Empty when fewer than `count` are there. Where Read would
    // go on afterwards is not said.
    virtual std::span<const BYTE> View(DWORD position, std::size_t count) = 0;
};

// The source file, read through the one 1,024-byte buffer. Views are taken
// from a window of the file's bytes read ahead (64 KB and a record header),
// so that a worksheet's records are read in runs rather than each by itself.
class cFileBytes : public cSheetBytes {
public:
    static constexpr std::size_t WINDOW_SIZE = 65536 + 4;

    explicit cFileBytes(const std::string& fileName) : mFile(fileName) {}
    // 0, or IEERR_CANNOT_OPEN when the file could not be opened.
    WORD status() const { return mFile.status(); }
    bool Read(BYTE* destination, std::size_t count) override;
    DWORD Tell() override;
    bool Seek(DWORD position) override;
    DWORD Size() override;
    std::span<const BYTE> View(DWORD position, std::size_t count) override;

private:
    filters::cBufferedReader mFile;
    std::vector<BYTE> mWindow; // WINDOW_SIZE bytes once used; never moves after
    DWORD mWindowStart = 0;
    std::size_t mWindowCount = 0;
};

// Bytes the caller keeps alive for the reader's life.
class cMemoryBytes : public cSheetBytes {
public:
    explicit cMemoryBytes(std::span<const BYTE> bytes) : mBytes(bytes) {}
    bool Read(BYTE* destination, std::size_t count) override;
    DWORD Tell() override { return static_cast<DWORD>(mAt); }
    bool Seek(DWORD position) override;
    DWORD Size() override { return static_cast<DWORD>(mBytes.size()); }
    std::span<const BYTE> View(DWORD position, std::size_t count) override;

private:
    std::span<const BYTE> mBytes;
    std::size_t mAt = 0;
};

} // namespace wksin
