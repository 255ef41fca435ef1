#pragma once
// cMemoryStream: a growable byte stream in memory. Its bytes live in one
// global memory block of the memory glue (VIRMEM's OSTVMOS... calls), locked
// only for the length of each operation; the block grows by doubling when a
// write goes past its room. A stream that cannot get or grow its block
// throws cCodedException (bytes asked for, kind 1) and keeps what it held.

#include "platform/ostrel/stream.h"

#include <cstddef>
#include <string>
#include <string_view>

class cMemoryStream : public cStream {
    OSTREL_DECLARE_CLASS()
public:
    // An empty stream with room for `initialSize` bytes (at least 1).
    explicit cMemoryStream(DWORD initialSize = 256);
    // A stream holding a copy of `bytes`, positioned at its start.
    static cMemoryStream FromBytes(std::string_view bytes);
    cMemoryStream(cMemoryStream&& other) noexcept;
    cMemoryStream& operator=(cMemoryStream&&) = delete;
    cMemoryStream(const cMemoryStream&) = delete;
    cMemoryStream& operator=(const cMemoryStream&) = delete;
    ~cMemoryStream() override;

    DWORD GetPosition() const override { return mPosition; }
    void SetPosition(DWORD position) override;
    DWORD GetLength() const override { return mLength; }
    void ReadBlock(void* buffer, DWORD* count) override;
    void Write(const void* buffer, DWORD* count) override;

    // Sets the length: shorter cuts the data (the position moves back to the
    // new end if it was beyond it), longer adds zero bytes.
    void SetLength(DWORD length);
    // A copy of all the stream's bytes.
    std::string Bytes() const;
    // The room of the block, for tests.
    DWORD GetCapacity() const;

private:
    void EnsureRoom(DWORD needed);

    HGLOBAL mBlock = nullptr;
    DWORD mLength = 0;
    DWORD mPosition = 0;
};
