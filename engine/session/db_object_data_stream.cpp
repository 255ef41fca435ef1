/*
 * Keeps a two-part object in one memory stream, with a header at its front that records the size
 * and a value of each part. The accessors read the whole header, change one word and write it
 * back, leaving the stream position where the caller had it. Setting a size moves no part bytes;
 * it only changes where SeekPart looks for part 1.
 */
#include "engine/session/db_object_data_stream.h"

#include "platform/ostrel/exception.h"

#include <algorithm>
#include <new>

namespace {

// Built from single bytes because the entries lie at offsets 2 and 38, which are not multiples of
// four.
DWORD Get32(const BYTE* at) {
    return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) |
           (static_cast<DWORD>(at[2]) << 16) | (static_cast<DWORD>(at[3]) << 24);
}

void Put32(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

// Any part number other than 0 means the second entry.
BYTE* Entry(cDbObjectDataStream::Header& header, WORD part) {
    return header.data() + 2 + (part ? kObjectPartEntrySize : 0);
}

} // namespace

cDbObjectDataStream::cDbObjectDataStream(cDbSession* session) : cDbItemData(session) {
    Header header{};
    header[0] = 2;
    WriteHeader(header, kObjectHeaderSize);
}

cDbObjectDataStream::Header cDbObjectDataStream::ReadHeader() {
    cMemoryStream& stream = GetStream();
    const DWORD at = stream.GetPosition();
    Header header{};
    stream.SetPosition(0);
    const DWORD count = std::min<DWORD>(stream.GetLength(), kObjectHeaderSize);
    if (count)
        stream.ReadExact(header.data(), count);
    // PutEntryWord depends on this: it takes the position after reading and restores it after
    // writing.
    stream.SetPosition(at);
    return header;
}

void cDbObjectDataStream::WriteHeader(const Header& header, DWORD position) {
    cMemoryStream& stream = GetStream();
    stream.SetPosition(0);
    stream.WriteBytes(header.data(), kObjectHeaderSize);
    stream.SetPosition(std::min(position, stream.GetLength()));
}

DWORD cDbObjectDataStream::EntryWord(WORD part, DWORD offset) {
    Header header = ReadHeader();
    return Get32(Entry(header, part) + offset);
}

void cDbObjectDataStream::PutEntryWord(WORD part, DWORD offset, DWORD value) {
    Header header = ReadHeader();
    Put32(Entry(header, part) + offset, value);
    // Part 1 starts where part 0 ends.
    if (part == 0 && offset == kSizeOffset)
        Put32(Entry(header, 1) + kStartOffset, value);
    WriteHeader(header, GetStream().GetPosition());
}

DWORD cDbObjectDataStream::GetPartSize(WORD part) {
    return EntryWord(part, kSizeOffset);
}

void cDbObjectDataStream::SetPartSize(WORD part, DWORD size) {
    PutEntryWord(part, kSizeOffset, size);
}

DWORD cDbObjectDataStream::GetPartValue(WORD part) {
    return EntryWord(part, kValueOffset);
}

void cDbObjectDataStream::SetPartValue(WORD part, DWORD value) {
    PutEntryWord(part, kValueOffset, value);
}

void cDbObjectDataStream::SeekPart(WORD part) {
    const DWORD at = kObjectHeaderSize + (part ? GetPartSize(0) : 0);
    // Stops at the stream's end when the header promises more bytes than have been written.
    GetStream().SetPosition(std::min(at, GetStream().GetLength()));
}

std::unique_ptr<cDbObjectDataStream> cDbObjectDataStream::CopyData() {
    try {
        auto copy = std::make_unique<cDbObjectDataStream>(GetSession());
        cMemoryStream& from = GetStream();
        cMemoryStream& to = copy->GetStream();
        const DWORD kept = from.GetPosition();
        from.SetPosition(0);
        // The new stream already holds an empty header and stands behind it, so it must go back to
        // 0 for the copied header to replace that one.
        to.SetPosition(0);
        BYTE piece[256];
        while (from.GetPosition() < from.GetLength()) {
            const DWORD count =
                std::min<DWORD>(sizeof piece, from.GetLength() - from.GetPosition());
            from.ReadExact(piece, count);
            to.WriteBytes(piece, count);
        }
        from.SetPosition(kept);
        to.SetPosition(0);
        return copy;
    } catch (const cException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
