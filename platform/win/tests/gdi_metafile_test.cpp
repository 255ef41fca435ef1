// Standard metafile bytes: the bounded reader, and the metafile handles over
// blocks of global memory.

#include <gtest/gtest.h>

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

void PutWord(std::vector<BYTE>& b, std::size_t at, WORD v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

void PutDword(std::vector<BYTE>& b, std::size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A small metafile in memory: window origin and extent, a rectangle, a
// line, the end record. 68 bytes, 34 words; the largest record is 7 words.
std::vector<BYTE> SmallMetafile() {
    return {
        0x01, 0x00, 0x09, 0x00, 0x00, 0x03, // memory, 9 words, version 0x0300
        0x22, 0x00, 0x00, 0x00,             // 34 words in all
        0x00, 0x00,                         // no objects
        0x07, 0x00, 0x00, 0x00,             // largest record: 7 words
        0x00, 0x00,                         // no parameters
        0x05, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x00, 0x00, 0x00, 0x00, // SetWindowOrg 0, 0
        0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x64, 0x00, 0xC8, 0x00, // SetWindowExt 100 x 200
        0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x50, 0x00, 0x3C, 0x00,
        0x0A, 0x00, 0x05, 0x00,                                     // Rectangle 5, 10, 60, 80
        0x05, 0x00, 0x00, 0x00, 0x13, 0x02, 0x20, 0x00, 0x10, 0x00, // LineTo 16, 32
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00,                         // end
    };
}

HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::vector<BYTE> BytesOf(HGLOBAL block) {
    std::vector<BYTE> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    return bytes;
}

TEST(MetafileReader, AcceptsAWholeMetafileAndListsItsRecords) {
    const std::vector<BYTE> bytes = SmallMetafile();
    win::MetafileLayout layout;
    std::string error;
    ASSERT_TRUE(win::ReadMetafileBytes(bytes.data(), bytes.size(), &layout, &error)) << error;
    EXPECT_EQ(layout.header.type, win::kMetafileInMemory);
    EXPECT_EQ(layout.header.version, 0x0300);
    EXPECT_EQ(layout.header.sizeWords, 34u);
    ASSERT_EQ(layout.records.size(), 5u);
    const WORD functions[] = {0x020B, 0x020C, 0x041B, 0x0213, 0x0000};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(layout.records[i].function, functions[i]) << i;
    EXPECT_EQ(layout.records[2].offset, 38u);
    EXPECT_EQ(layout.records[2].sizeWords, 7u);
}

TEST(MetafileReader, RefusesDamagedCopies) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<BYTE>&);
        const char* reason; // a part of the error text
    };
    const Case cases[] = {
        {"header cut short", [](std::vector<BYTE>& b) { b.resize(10); }, "18-byte header"},
        {"wrong type", [](std::vector<BYTE>& b) { PutWord(b, 0, 5); }, "type"},
        {"wrong header size", [](std::vector<BYTE>& b) { PutWord(b, 2, 8); }, "9 words"},
        {"wrong version", [](std::vector<BYTE>& b) { PutWord(b, 4, 0x0200); }, "version"},
        {"size in header too large", [](std::vector<BYTE>& b) { PutDword(b, 6, 35); },
         "number of bytes"},
        {"size in header too small", [](std::vector<BYTE>& b) { PutDword(b, 6, 33); },
         "number of bytes"},
        {"record shorter than its header", [](std::vector<BYTE>& b) { PutDword(b, 18, 2); },
         "shorter than its own"},
        {"record of no words", [](std::vector<BYTE>& b) { PutDword(b, 18, 0); },
         "shorter than its own"},
        {"record length past the end", [](std::vector<BYTE>& b) { PutDword(b, 38, 0x40000000); },
         "passes the end"},
        {"record longer than the largest", [](std::vector<BYTE>& b) { PutDword(b, 12, 6); },
         "largest record"},
        {"no end record",
         [](std::vector<BYTE>& b) {
             PutWord(b, 66, 0x0213); // the end record becomes a drawing record
         },
         "no end record"},
        {"end record of another length",
         [](std::vector<BYTE>& b) {
             // Rectangle's 7 words become an end record.
             PutWord(b, 42, 0x0000);
         },
         "not 3 words"},
        {"record after the end",
         [](std::vector<BYTE>& b) {
             PutWord(b, 22, 0x0000);
             PutDword(b, 18, 3); // an end record first, then the rest
         },
         "follows the end record"},
        {"bytes end inside a record header",
         [](std::vector<BYTE>& b) {
             b.resize(66); // four bytes of the end record's six
             PutDword(b, 6, 33);
         },
         "inside a record"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = SmallMetafile();
        c.damage(bytes);
        std::string error;
        win::MetafileLayout layout;
        EXPECT_FALSE(win::ReadMetafileBytes(bytes.data(), bytes.size(), &layout, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(layout.records.empty()) << c.name;
    }
}

TEST(Metafile, HandlesOwnTheirBlockAndGiveItBack) {
    const std::vector<BYTE> bytes = SmallMetafile();
    HGLOBAL block = BlockOf(bytes);
    HMETAFILE metafile = SetMetaFileBits(block);
    ASSERT_NE(metafile, nullptr);
    // One block never stands behind two metafiles.
    EXPECT_EQ(SetMetaFileBits(block), nullptr);

    HMETAFILE copy = CopyMetaFile(metafile, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, metafile);
    EXPECT_EQ(CopyMetaFile(metafile, "picture.wmf"), nullptr);

    // Taking the bits ends the handle; the block is the caller's again.
    EXPECT_EQ(GetMetaFileBits(metafile), block);
    EXPECT_EQ(GetMetaFileBits(metafile), nullptr);
    EXPECT_FALSE(DeleteMetaFile(metafile));
    EXPECT_EQ(BytesOf(block), bytes);
    GlobalFree(block);

    HGLOBAL copied = GetMetaFileBits(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(BytesOf(copied), bytes);
    HMETAFILE again = SetMetaFileBits(copied);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, copy); // handles are not reused
    EXPECT_TRUE(DeleteMetaFile(again));
    EXPECT_FALSE(DeleteMetaFile(again));
}

TEST(Metafile, RefusedBytesStayTheCallers) {
    std::vector<BYTE> bytes = SmallMetafile();
    PutDword(bytes, 38, 200); // a record that passes the end
    HGLOBAL block = BlockOf(bytes);
    EXPECT_EQ(SetMetaFileBits(block), nullptr);
    EXPECT_EQ(BytesOf(block), bytes);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(SetMetaFileBits(nullptr), nullptr);
    EXPECT_EQ(CopyMetaFile(nullptr, nullptr), nullptr);
}

} // namespace
