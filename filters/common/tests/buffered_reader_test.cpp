// The buffered binary reader on real files in a temporary directory.

#include "filters/common/buffered_reader.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filters {
namespace {

// Bytes whose value tells their position (mod 251, so no period of 256
// hides a misplaced buffer).
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The byte that Pattern puts at a position: At(3000) is 3000 % 251 = 239.
BYTE At(LONG position) {
    return static_cast<BYTE>(position % 251);
}

// gtest builds a new fixture object for each test, so no test relies on a file that another one
// wrote.
class BufferedReader : public ::testing::Test {
protected:
    testkit::TempDir dir;
    std::string Make(std::size_t size) { return dir.write("data.bin", Pattern(size)); }
};

TEST_F(BufferedReader, SeekLandsWhereAskedInsideAndOutsideTheBuffer) {
    cBufferedReader reader(Make(5000));
    ASSERT_EQ(reader.status(), 0);
    BYTE b = 0;
    ASSERT_TRUE(reader.ReadByte(b)); // the first buffer holds 0..1023
    struct Case {
        LONG position;
        const char* what;
    };
    // The order matters, because each case starts from the buffer the one before it left: 2999
    // tests a step back over the buffer's base only because 3000 was read just before.
    const Case cases[] = {
        {10, "inside the buffer"},
        {1023, "the buffer's last byte"},
        {1024, "just past the buffer"},
        {3000, "far ahead"},
        {2999, "one before the new buffer's base"},
        {0, "back to the start"},
        {4999, "the file's last byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(reader.Seek(c.position));
        EXPECT_EQ(reader.Tell(), c.position);
        ASSERT_TRUE(reader.ReadByte(b));
        EXPECT_EQ(b, At(c.position));
        EXPECT_EQ(reader.Tell(), c.position + 1);
    }
    // The last case read byte 4999 of 5,000, so the reader now stands at the end; a case added
    // after it would change what this line tests.
    EXPECT_FALSE(reader.ReadByte(b)) << "past the last byte";
}

TEST_F(BufferedReader, ReadCrossesBuffersAndCountsWhatWasLeftAtTheEnd) {
    cBufferedReader reader(Make(3000));
    std::vector<BYTE> out(2500, 0xEE);
    // From 100 a read of 2,500 bytes spans several buffers of 1,024 and ends at 2,600, which
    // leaves 400 of the file's 3,000.
    ASSERT_TRUE(reader.Seek(100));
    EXPECT_EQ(reader.Read(out.data(), 2500), cBufferedReader::READ_ALL);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], At(static_cast<LONG>(100 + i))) << "byte " << i;

    // 400 bytes remain: a read of 1,000 stops at its 401st byte.
    std::fill(out.begin(), out.end(), 0xEE);
    // A short read answers the count asked for less the number of the byte that failed, counted
    // from 1: 1,000 - 401 = 599.
    EXPECT_EQ(reader.Read(out.data(), 1000), 1000 - 401);
    EXPECT_EQ(out[399], At(2999));
    EXPECT_EQ(out[400], 0xEE);
    EXPECT_EQ(reader.Tell(), 3000);

    EXPECT_EQ(reader.Read(out.data(), 0), cBufferedReader::READ_ALL);
    // Here the first byte of one fails, and 1 - 1 = 0, so an answer of 0 reports a short read.
    EXPECT_EQ(reader.Read(out.data(), 1), 0) << "a stop at the first byte of one";
}

TEST_F(BufferedReader, ShortFileIsReadByOneRefill) {
    // The file is smaller than the 1,024-byte buffer, so its end is met inside a buffer that is
    // only partly filled.
    cBufferedReader reader(Make(700));
    std::vector<BYTE> out(700);
    EXPECT_EQ(reader.Read(out.data(), 700), cBufferedReader::READ_ALL);
    // The marker 0x55 shows that a failed ReadByte leaves the caller's byte as it was.
    BYTE b = 0x55;
    EXPECT_FALSE(reader.ReadByte(b));
    EXPECT_EQ(b, 0x55);
    EXPECT_FALSE(reader.ReadByte(b)) << "and again, without moving";
    EXPECT_EQ(reader.Tell(), 700);
}

TEST_F(BufferedReader, ItemsBeyondSixteenBitsAreRefusedNotWrapped) {
    cBufferedReader reader(Make(2000));
    std::vector<BYTE> out(16, 0xEE);
    // Starting at 5 shows that the refused read does not move the reader, since the read after it
    // has to begin with byte 5.
    ASSERT_TRUE(reader.Seek(5));
    // 4,097 x 16 wraps to 16 in 16 bits: it must read nothing.
    EXPECT_EQ(reader.ReadItems(out.data(), 4097, 16), 4097 * 16);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(reader.Tell(), 5);
    EXPECT_EQ(reader.ReadItems(out.data(), 4, 4), cBufferedReader::READ_ALL);
    EXPECT_EQ(out[0], At(5));
    EXPECT_EQ(out[15], At(20));
}

TEST_F(BufferedReader, NegativeSeekIsRefused) {
    cBufferedReader reader(Make(100));
    // The reader is first placed at 40, so that a refused seek can be seen to change neither the
    // position nor the next byte.
    ASSERT_TRUE(reader.Seek(40));
    EXPECT_FALSE(reader.Seek(-1));
    EXPECT_FALSE(reader.Seek(-2000000000));
    EXPECT_EQ(reader.Tell(), 40);
    BYTE b = 0;
    ASSERT_TRUE(reader.ReadByte(b));
    EXPECT_EQ(b, At(40));
}

TEST_F(BufferedReader, SizeLeavesTheNextReadsWhereTheyWere) {
    cBufferedReader reader(Make(3000));
    ASSERT_TRUE(reader.Seek(10));
    BYTE b = 0;
    // One byte is read first so that a buffer is loaded when Size is called; the reads below then
    // use up that buffer and refill it.
    ASSERT_TRUE(reader.ReadByte(b));
    EXPECT_EQ(reader.Size(), 3000);
    EXPECT_EQ(reader.Tell(), 11);
    // Reading on through the buffer's end and the next refill gives the
    // file's own bytes, not those after the end where Size looked.
    std::vector<BYTE> out(2000);
    EXPECT_EQ(reader.Read(out.data(), 2000), cBufferedReader::READ_ALL);
    EXPECT_EQ(out[0], At(11));
    EXPECT_EQ(out[1999], At(2010));
}

TEST_F(BufferedReader, MissingFileReadsNothing) {
    cBufferedReader reader(dir.file("absent.bin"));
    EXPECT_EQ(reader.status(), static_cast<WORD>(IEERR_CANNOT_OPEN));
    BYTE b = 0;
    EXPECT_FALSE(reader.ReadByte(b));
    EXPECT_EQ(reader.Size(), 0);
    EXPECT_FALSE(reader.Seek(10));
    // The same object can be given another file after a failed open, and its reads then work.
    EXPECT_EQ(reader.OpenName(Make(10)), 0) << "a later name opens";
    EXPECT_TRUE(reader.ReadByte(b));
}

TEST_F(BufferedReader, WritersAreDeniedWhileOpenAndCloseEndsReading) {
    const std::string name = Make(100);
    cBufferedReader reader(name);
    ASSERT_EQ(reader.status(), 0);
    OFSTRUCT of{};
    // The reader's own handle has to make this open fail; the same open succeeds after Close,
    // which shows that the handle was let go.
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_WRITE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    reader.Close();
    BYTE b = 0;
    EXPECT_FALSE(reader.ReadByte(b));
    const HFILE writer = OpenFile(name.c_str(), &of, OF_WRITE | OF_SHARE_EXCLUSIVE);
    EXPECT_NE(writer, HFILE_ERROR);
    // The writer holds the file exclusively, so it has to be closed before the reader can open it
    // again.
    _lclose(writer);
    EXPECT_EQ(reader.Open(), 0) << "opened again, from the start";
    ASSERT_TRUE(reader.ReadByte(b));
    EXPECT_EQ(b, At(0));
}

} // namespace
} // namespace filters
