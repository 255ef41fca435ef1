/*
 * Checks a byte stream kept in memory, where reads and writes start at one shared position and
 * move it on. Writing past the room grows the buffer, and the length changes only when a write
 * passes the end or SetLength is called. An operation that fails throws and leaves position and
 * contents as they were.
 */
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <string>

TEST(MemoryStream, WritesReadsAndGrowsPastItsFirstRoom) {
    // The writes below need 2 + 4 + 1 = 7 bytes, so the room of 4 is used up within the second
    // one.
    cMemoryStream stream(4);
    stream.WriteWord(0x1234);
    stream.WriteDword(0xA1B2C3D4);
    stream.WriteByte(0xFF);
    EXPECT_EQ(stream.GetLength(), 7u);
    EXPECT_GE(stream.GetCapacity(), 7u);
    // Numbers are stored low byte first: 0x1234 becomes 34 12.
    EXPECT_EQ(stream.Bytes(), std::string("\x34\x12\xD4\xC3\xB2\xA1\xFF", 7));

    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadWord(), 0x1234);
    EXPECT_EQ(stream.ReadDword(), 0xA1B2C3D4u);
    EXPECT_EQ(stream.ReadByte(), 0xFF);

    // Writing over the middle keeps the length; writing at the end extends it.
    stream.SetPosition(2);
    // Replaces bytes 2 and 3, so the position ends at 4 while the length stays 7.
    stream.WriteWord(0xBEEF);
    EXPECT_EQ(stream.GetLength(), 7u);
    EXPECT_EQ(stream.GetPosition(), 4u);

    const std::string big(100000, 'z');
    stream.SetPosition(stream.GetLength());
    stream.WriteBytes(big.data(), static_cast<DWORD>(big.size()));
    EXPECT_EQ(stream.GetLength(), 100007u);
    EXPECT_EQ(stream.Bytes().substr(7), big);
}

TEST(MemoryStream, ReadingPastTheEndFailsAndMovesNothing) {
    cMemoryStream stream = cMemoryStream::FromBytes("abc");
    EXPECT_EQ(stream.GetPosition(), 0u);
    char buffer[8] = {};
    DWORD count = 4;
    // Four bytes are asked of three: there is no partial read, and count is not lowered to what
    // was there.
    EXPECT_THROW(stream.ReadBlock(buffer, &count), cStreamException);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(count, 4u);
    count = 3;
    stream.ReadBlock(buffer, &count);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_THROW(stream.ReadByte(), cStreamException);
    // Position 3, equal to the length, is the last one allowed; 4 lies beyond it.
    EXPECT_THROW(stream.SetPosition(4), cStreamException);
    EXPECT_EQ(stream.GetPosition(), 3u);
}

TEST(MemoryStream, SetLengthCutsOrPadsWithZeros) {
    cMemoryStream stream = cMemoryStream::FromBytes("abcdef");
    stream.SetPosition(6);
    stream.SetLength(2);
    // Cutting below the position pulls it back from 6 to the new end.
    EXPECT_EQ(stream.GetPosition(), 2u);
    EXPECT_EQ(stream.Bytes(), "ab");
    stream.SetLength(5);
    // The bytes cut off do not come back; the regrown part is zeros, not "cde".
    EXPECT_EQ(stream.Bytes(), std::string("ab\0\0\0", 5));
}

TEST(MemoryStream, NoMemoryToGrowIsACodedExceptionAndKeepsTheData) {
    cMemoryStream stream = cMemoryStream::FromBytes("kept");
    stream.SetPosition(4);
    win::SetGlobalMemoryLimitForTesting(64 * 1024);
    const std::string big(1 << 20, 'x');
    try {
        stream.WriteBytes(big.data(), static_cast<DWORD>(big.size()));
        ADD_FAILURE() << "the write did not fail";
    } catch (const cCodedException& e) {
        EXPECT_EQ(e.GetKind(), kCodedKindNoMemory);
        EXPECT_GE(e.GetValue(), big.size());
    }
    // Zero lifts the limit again; left in place, it would hold for tests that run later in the
    // same process.
    win::SetGlobalMemoryLimitForTesting(0);
    EXPECT_EQ(stream.Bytes(), "kept");
    EXPECT_EQ(stream.GetPosition(), 4u);
}
