/*
 * Exercises the import/export engine against the filter libraries in the build's binary directory.
 * One test packs and unpacks a format record by itself; the others call the engine as a front end
 * would. An import test fills a control block, lets the engine recognise the source, opens it,
 * reads records and closes it, and that block carries the state from call to call. The opening
 * calls that are meant to succeed skip the options prompt, so the tests set options in the block
 * themselves.
 */
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

std::string Bin() {
    return testkit::BinDir().string();
}

// make_unique value-initialises the block, and strncpy stops one byte short of each field, so a
// path that is too long is cut and still ends in a NUL.
std::unique_ptr<IMCONTROLBLOCK> ImportBlock(const std::string& dir, const std::string& file) {
    auto block = std::make_unique<IMCONTROLBLOCK>();
    std::strncpy(block->filterDirectory, dir.c_str(), sizeof block->filterDirectory - 1);
    std::strncpy(block->sourcePath, file.c_str(), sizeof block->sourcePath - 1);
    return block;
}

// The engine leaves both handles to its caller. They are not reset to null here, so call this once
// per block, after the last engine call that uses it.
void Free(IMCONTROLBLOCK& block) {
    if (block.recordBuffer != nullptr)
        GlobalFree(block.recordBuffer);
    if (block.optionString != nullptr)
        GlobalFree(block.optionString);
}

TEST(FormatInfo, IsSixtyEightBytesReadAndWrittenFieldByField) {
    IEFORMATINFO info{};
    std::strcpy(info.name, "Text   (*.txt)");
    info.formatId = 0x0165;
    info.newDatabase = 1;
    info.hasOptions = 1;
    std::strcpy(info.extensions[0], "TXT");
    std::strcpy(info.extensions[3], "CSV");
    std::array<BYTE, IE_FORMAT_INFO_SIZE> bytes{};
    WriteFormatInfo(info, bytes);
    // The format id is stored low byte first: 0x0165 gives 0x65 at offset 32 and 0x01 at offset
    // 33.
    EXPECT_EQ(bytes[32], 0x65);
    EXPECT_EQ(bytes[33], 0x01);
    EXPECT_EQ(bytes[34], 1);
    EXPECT_EQ(bytes[36], 1);
    // Extensions lie four bytes apart from offset 52, so number 3 is at 52 + 3 * 4 = 64 and ends
    // the record at 68. Comparing four bytes checks the closing NUL as well.
    EXPECT_EQ(std::memcmp(&bytes[52], "TXT", 4), 0);
    EXPECT_EQ(std::memcmp(&bytes[64], "CSV", 4), 0);

    IEFORMATINFO back;
    ASSERT_TRUE(ReadFormatInfo(bytes, back));
    EXPECT_STREQ(back.name, info.name);
    EXPECT_EQ(back.formatId, 0x0165);
    EXPECT_STREQ(back.extensions[3], "CSV");

    // Texts without their NUL bytes are cut at their fields' ends.
    std::fill(bytes.begin(), bytes.end(), 'A');
    ASSERT_TRUE(ReadFormatInfo(bytes, back));
    // One byte of each field is kept for the NUL: 31 characters of the 32-byte name, 3 of a 4-byte
    // extension.
    EXPECT_EQ(std::strlen(back.name), 31u);
    EXPECT_EQ(std::strlen(back.extensions[0]), 3u);
    // 67 bytes are one short of a record, which is refused rather than read in part.
    EXPECT_FALSE(ReadFormatInfo(std::span<const BYTE>(bytes.data(), 67), back));
}

TEST(Iexdb, ListsTheFormatsOfTheFiltersThatAreThere) {
    std::array<IEFORMATINFO, IE_MAX_FORMATS> table{};
    // WKSIN's five, DBFIN's five, then TXTIN's two.
    ASSERT_EQ(IexGetFormats(IE_KIND_IMPORT, Bin().c_str(), table.data()), 12);
    // Indexes 0, 5 and 10 are the first format of each library, so these checks pin the library
    // order as well as the ids.
    EXPECT_EQ(table[0].formatId, 10);
    EXPECT_EQ(table[5].formatId, 4);
    EXPECT_EQ(table[10].formatId, 1);
    EXPECT_EQ(table[11].formatId, 101);
    // The added slash checks that a directory is accepted with or without one at its end.
    const SHORT exports = IexGetFormats(IE_KIND_EXPORT, (Bin() + "/").c_str(), table.data());
    // Seven is WKSOUT's five and TXTOUT's two. This has to be an ASSERT, because the next line
    // subtracts one from the count to index the table.
    ASSERT_GE(exports, 7);
    const IEFORMATINFO& ascii = table[static_cast<std::size_t>(exports) - 1];
    EXPECT_EQ(table[0].formatId, 10);
    EXPECT_STREQ(ascii.name, "Text ASCII  (*.asc)");
    EXPECT_EQ(ascii.newDatabase, 0);
    EXPECT_STREQ(ascii.extensions[0], "ASC");
    EXPECT_EQ(table[5].newDatabase, 1) << "the table formats";
    // A kind that is neither import nor export yields no formats.
    EXPECT_EQ(IexGetFormats(3, Bin().c_str(), table.data()), 0);

    testkit::TempDir empty;
    EXPECT_EQ(IexGetFormats(IE_KIND_IMPORT, empty.path().string().c_str(), table.data()), 0);
}

TEST(Iexdb, SkipsALibraryThatIsNoFilter) {
    testkit::TempDir dir;
    // Any other shared library under a filter's name is not taken for one.
    std::filesystem::copy_file(testkit::BinDir() / "libzv_win.so", dir.path() / "txtin.so");
    std::array<IEFORMATINFO, IE_MAX_FORMATS> table{};
    // The impostor is the only library in the directory, so the count of 0 and the message can
    // only be about it.
    EXPECT_EQ(IexGetFormats(IE_KIND_IMPORT, dir.path().string().c_str(), table.data()), 0);
    EXPECT_NE(iexdb::LastMessage().find("not a filter library"), std::string::npos)
        << iexdb::LastMessage();
}

TEST(Iexdb, RunsAnImportInTheFrontEndsOrder) {
    testkit::TempDir dir;
    auto block = ImportBlock(Bin(), dir.write("in.csv", "a,b\r\nc,d\r\n"));
    std::array<IEFORMATINFO, IE_MAX_FORMATS> table{};
    ASSERT_EQ(IexGetFormats(IE_KIND_IMPORT, Bin().c_str(), table.data()), 12);
    IexIdentifySource(block.get());
    // Both text formats would take this file; 1 wins because it stands before 101 in the table.
    EXPECT_EQ(block->formatId, 1);
    EXPECT_NE(IexCheckSource(block.get()), 0) << "nothing is open yet";
    // No prompt will run, so the options must be in the block before the source is opened. The
    // comma is what splits "a,b" into two fields.
    block->delimiter = IE_DELIM_COMMA;
    block->quotes = 1;
    ASSERT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), 0) << iexdb::LastMessage();
    IexStartImport(block.get());
    EXPECT_EQ(IexCheckSource(block.get()), 0);

    // The preview reads records, then the run starts over.
    block->restart = 1;
    block->recordWanted = 1;
    EXPECT_EQ(IexReadRecord(block.get()), 0);
    // The engine clears the flag after the read; otherwise the read of record 2 would start over
    // as well.
    EXPECT_EQ(block->restart, 0);
    block->recordWanted = 2;
    EXPECT_EQ(IexReadRecord(block.get()), 0);
    // The fields of a record arrive joined by newlines, so "c,d" reads "c\nd". The buffer is a
    // global memory handle, and its text is used only between lock and unlock.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block->recordBuffer)), "c\nd");
    GlobalUnlock(block->recordBuffer);

    IexStartImport(block.get());
    // The test does not set recordWanted back after the preview left it at 2. The first record
    // still comes, because IexStartImport makes the next read start over.
    EXPECT_EQ(IexImportNext(block.get()), 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block->recordBuffer)), "a\nb");
    GlobalUnlock(block->recordBuffer);
    block->recordWanted = 2;
    EXPECT_EQ(IexImportNext(block.get()), 0);
    block->recordWanted = 3;
    // The source has two records, so asking for a third reports the end, and the count of records
    // stays at 2.
    EXPECT_EQ(IexImportNext(block.get()), IE_END_OF_SOURCE);
    EXPECT_EQ(block->sourceRecords, 2);
    EXPECT_EQ(IexCloseSource(block.get()), 0);
    EXPECT_NE(IexCheckSource(block.get()), 0);
    EXPECT_EQ(IexEndImport(block.get()), 0);
    // Once the source is closed, a read is refused with a status instead of reusing the old one.
    EXPECT_EQ(IexReadRecord(block.get()), IEERR_CANNOT_OPEN);
    Free(*block);
}

TEST(Iexdb, RefusesClearly) {
    testkit::TempDir dir;
    auto block = ImportBlock(Bin(), dir.file("missing.csv"));
    IexIdentifySource(block.get());
    EXPECT_EQ(block->formatId, 0) << "a file that cannot be opened is nobody's";
    // Recognition left 0 here, so the format is set by hand to get as far as opening the file. A
    // missing file and an unknown format answer the same status; only the message tells them
    // apart.
    block->formatId = 1;
    EXPECT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), IEERR_CANNOT_OPEN);
    EXPECT_NE(iexdb::LastMessage().find("missing.csv"), std::string::npos);
    block->formatId = 99;
    EXPECT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), IEERR_CANNOT_OPEN);
    EXPECT_NE(iexdb::LastMessage().find("format 99"), std::string::npos);

    auto exportBlock = std::make_unique<EXCONTROLBLOCK>();
    std::strncpy(exportBlock->filterDirectory, Bin().c_str(), 255);
    exportBlock->formatId = 99; // no library writes it
    EXPECT_EQ(IexOpenExportFilter(exportBlock.get()), IEERR_CANNOT_OPEN);
    EXPECT_EQ(IexRunExport(exportBlock.get()), IEERR_CANNOT_OPEN);
    exportBlock->formatId = 1;
    EXPECT_EQ(iexdb::FindExportFilter(exportBlock.get()), 0);
    Free(*block);
}

TEST(Iexdb, AnswersTheFormatsOfOneLibraryByItsFileName) {
    std::array<IEFORMATINFO, IE_MAX_FORMATS> table{};
    WORD kind = 0;
    // Names are accepted in either case and with either ending, and kind comes back through the
    // last argument.
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "txtout.so", table.data(), kind), 2);
    EXPECT_EQ(kind, IE_KIND_EXPORT);
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "TXTIN.DLL", table.data(), kind), 2);
    EXPECT_EQ(kind, IE_KIND_IMPORT);
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "WKSIN.DLL", table.data(), kind), 5);
    EXPECT_EQ(kind, IE_KIND_IMPORT);
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "wksout.so", table.data(), kind), 5);
    EXPECT_EQ(kind, IE_KIND_EXPORT);
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "dbfin.so", table.data(), kind), 5);
    testkit::TempDir empty;
    EXPECT_EQ(
        iexdb::GetLibraryFormats(empty.path().string().c_str(), "dbfin.so", table.data(), kind), 0)
        << "not installed there";
    // An unknown name answers -1, unlike the 0 for a known library that is absent. A name with a
    // path in it counts as unknown, which keeps the search inside the named directory.
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "libc.so", table.data(), kind), -1);
    EXPECT_EQ(iexdb::GetLibraryFormats(Bin().c_str(), "../txtin.so", table.data(), kind), -1);
}

} // namespace
