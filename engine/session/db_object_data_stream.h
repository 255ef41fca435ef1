#pragma once
// cDbObjectDataStream: the in-memory data of an attached object, the bytes a
// record keeps for one of its picture fields. A growable byte stream whose
// first 74 bytes are a header dividing the rest into two parts:
//   0    2  number of parts, always 2
//   2   36  part entry 0
//   38  36  part entry 1
//   74   .  the bytes of part 0, then those of part 1
// Part entry: its start counted from offset 74 (4), its size (4), a value
// the writer sets (4), then 24 bytes reserved (0). The data travels to and
// from the database as an item body of kind 5 (DBITEM_OBJECTBODY).

#include "engine/session/db_item_data.h"

#include "platform/win/wintypes.h"

#include <array>
#include <memory>

inline constexpr DWORD kObjectHeaderSize = 74;
inline constexpr DWORD kObjectPartEntrySize = 36;

class cDbObjectDataStream : public cDbItemData {
public:
    using Header = std::array<BYTE, kObjectHeaderSize>;

    // The empty header written at offset 0, the position left at 74.
    explicit cDbObjectDataStream(cDbSession* session);

    // The header, the position kept; a stream shorter than its header reads
    // as zeros past its end.
    Header ReadHeader();
    // Writes the header at offset 0 and moves to `position`.
    void WriteHeader(const Header& header, DWORD position);
    DWORD GetPartSize(WORD part);
    // Part 0's size is also part 1's start.
    void SetPartSize(WORD part, DWORD size);
    DWORD GetPartValue(WORD part);
    void SetPartValue(WORD part, DWORD value);
    // Moves to the first byte of the part.
    void SeekPart(WORD part);
    // A copy of every byte, positioned at its start; null when it cannot be
    // made.
    std::unique_ptr<cDbObjectDataStream> CopyData();

private:
    // The words of a part entry.
    static constexpr DWORD kStartOffset = 0;
    static constexpr DWORD kSizeOffset = 4;
    static constexpr DWORD kValueOffset = 8;
    DWORD EntryWord(WORD part, DWORD offset);
    void PutEntryWord(WORD part, DWORD offset, DWORD value);
};
