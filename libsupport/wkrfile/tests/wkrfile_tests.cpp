/*
 * Runs the OST file calls against real files and checks both the answer code and what is left on
 * disk or in the caller's variables. Names mostly go in as counted texts built by Counted, files
 * are opened through Open, and Pattern supplies bulk data in which a misplaced piece shows.
 * Out-parameters often start at values the call should not produce, so an unwritten one is
 * noticed. The tests pass from error codes through opening, transfer, positioning, temporary
 * files, copying, deleting and settings to the splitting of file names.
 */
#include "libsupport/wkrfile/wkrfile.h"

#include "libsupport/virmem/virmem.h"
#include "libsupport/wkrfile/dos_error.h"
#include "platform/gkr/counted_text.h"
#include "platform/testkit/loaded_libraries.h"
#include "platform/testkit/planted_links.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Builds the counted form the calls take: a two-byte length, the characters, then a zero. If that
// fails the test is marked failed but goes on with three zero bytes, which read as an empty
// counted text. Where the result is used as Counted(x).data() inside a call, the pointer holds
// only until that full expression ends, so it must not be stored.
std::string Counted(std::string_view chars) {
    auto text = gkr::MakeCountedText(chars);
    EXPECT_TRUE(text);
    return text.value_or(std::string(3, '\0'));
}

// Opens a file; fails the test when it cannot.
OSTHANDLE Open(const std::string& path, WORD access, DWORD flags = 0, WORD share = 0x40) {
    // EXPECT_EQ records a failed open but does not stop the test, so the caller goes on with
    // whatever the handle holds and its later checks may fail as well.
    OSTHANDLE handle = 0;
    EXPECT_EQ(OSTOPEN(&handle, Counted(path).data(), flags, access, share, 2, 0), OST_OK) << path;
    return handle;
}

// The low byte of i * 31 alone would repeat every 256 bytes; adding i / 251 shifts it. Byte 0 is
// 0, byte 256 is 1 and byte 32,768 is 130, so a piece written 32 KB out of place does not match by
// chance.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    return bytes;
}

// ---- the library -------------------------------------------------------------

// The file support draws nothing: loading it, with the memory glue it takes
// its memory from, brings no window system into the process.
TEST(WkrFileLibrary, LoadsNoWindowSystem) {
    // Comparing with an empty list, instead of asking whether the list is empty, makes a failure
    // print the names of the libraries that were found.
    EXPECT_EQ(testkit::DrawingLibrariesLoadedWith("wkrfile.so"), std::vector<std::string>{});
}

// ---- error codes -------------------------------------------------------------

TEST(WkrFileErrors, DosErrorsMapAsTheTableSays) {
    // One row holds the DOS errors that share an answer, so a code that is mapped anew has to move
    // from one row to another.
    struct Case {
        std::vector<UINT> dosErrors;
        WORD code;
    };
    const Case cases[] = {
        {{0}, 0},
        {{2, 18}, 1},
        {{5, 16, 17, 65, 86}, 2},
        {{28, 61, 63}, 3},
        {{6}, 4},
        {{33}, 5},
        {{80, 82}, 6},
        {{19, 21}, 7},
        {{12}, 8},
        {{1, 11, 13, 22, 24, 50, 71, 87}, 9},
        {{3, 15, 20, 51, 53, 55, 64, 67}, 10},
        {{32}, 12},
        {{4, 35, 56, 68, 69, 84}, 13},
        {{23, 25, 26, 27}, 14},
        // Everything else, and every code of 89 and above.
        {{7, 8, 9, 10, 14, 29, 31, 39, 88, 89, 112, 183, 0xFFFF}, 17},
    };
    for (const Case& c : cases)
        for (UINT dos : c.dosErrors)
            EXPECT_EQ(wkrfile::CodeFromDosError(dos), c.code) << "DOS error " << dos;
}

TEST(WkrFileErrors, FailedOpensAnswerTheirCodeAndKeepNothing) {
    testkit::TempDir dir;
    const std::string file = dir.write("plain.txt", "x");
    const std::string locked = dir.write("locked.txt", "x");
    struct Case {
        std::string path;
        DWORD flags;
        WORD code;
    };
    // Only the flags and the path differ between the rows. The second shows that OST_OPEN_CREATE
    // makes a file but not the directories above it.
    const Case cases[] = {
        {dir.file("missing.txt"), 0, OST_NOT_FOUND},
        {dir.file("no/such/dir/new.txt"), OST_OPEN_CREATE, OST_NOT_FOUND},
        {file + "/below", 0, OST_PATH_NOT_FOUND},    // a file used as a directory
        {dir.path().string(), 0, OST_ACCESS_DENIED}, // a directory is no file
        {"", 0, OST_NOT_FOUND},
    };
    for (const Case& c : cases) {
        OSTHANDLE handle = 0;
        EXPECT_EQ(OSTOPEN(&handle, Counted(c.path).data(), c.flags, 0, 0x40, 0, 0), c.code)
            << c.path;
        EXPECT_EQ(handle, kOstNoHandle) << c.path;
    }

    // A zero inside the counted characters would open a shorter name.
    const std::string inner = "\x05\x00"s + file.substr(0, 2) + "\0ab\0"s;
    // The inner text counts 5 characters: two of the path, a zero, then "ab". Its length and its
    // closing zero agree, so the zero in the middle is the only thing that can get it refused.
    OSTHANDLE handle = 0;
    EXPECT_EQ(OSTOPEN(&handle, inner.data(), 0, 0, 0x40, 0, 0), OST_INVALID_REQUEST);
    EXPECT_EQ(handle, kOstNoHandle);
    // Here and in the next call just one argument is bad, so each refusal can be traced to the
    // null name or to the null handle pointer.
    EXPECT_EQ(OSTOPEN(&handle, nullptr, 0, 0, 0x40, 0, 0), OST_INVALID_REQUEST);
    EXPECT_EQ(OSTOPEN(nullptr, Counted(file).data(), 0, 0, 0x40, 0, 0), OST_INVALID_REQUEST);

    // An exclusive opener keeps a second one out.
    const OSTHANDLE first = Open(locked, OF_READ, 0, OF_SHARE_EXCLUSIVE);
    // Both opens come from this one process, so the share mode has to work between handles and not
    // merely between processes. The first handle must stay open until this answer is in.
    EXPECT_EQ(OSTOPEN(&handle, Counted(locked).data(), 0, OF_READ, OF_SHARE_EXCLUSIVE, 0, 0),
              OST_SHARING);
    EXPECT_EQ(OSTCLOSE(first), OST_OK);

    // The superuser may open a file whatever its permission bits say, so under root this open
    // would succeed and the check would fail for no fault of the library.
    if (geteuid() != 0) {
        chmod(file.c_str(), 0);
        EXPECT_EQ(OSTOPEN(&handle, Counted(file).data(), 0, OF_READ, 0x40, 0, 0),
                  OST_ACCESS_DENIED);
        chmod(file.c_str(), 0600);
    }
}

TEST(WkrFileErrors, BadHandlesAnswerFour) {
    const VYHANDLE small = VYALLOC(8); // a memory-glue handle that holds no file record
    ASSERT_NE(small, 0u);
    testkit::TempDir dir;
    // This number did name a file record until the close. The small block is allocated before it,
    // so that block cannot be given the number the close sets free, which would turn two of the
    // cases into one.
    OSTHANDLE closed = Open(dir.write("a.txt", "abc"), OF_READ);
    ASSERT_EQ(OSTCLOSE(closed), OST_OK);

    // The four are no handle, a handle with a high word, a block too small for a record, and a
    // closed file. 0x10001 would become handle 1 if it were cut to 16 bits.
    for (OSTHANDLE bad : {OSTHANDLE(0), OSTHANDLE(0x10001), OSTHANDLE(small), closed}) {
        char buffer[4];
        DWORD count = 0;
        LONG position = 0;
        WORD code = 0;
        HFILE descriptor = 0;
        OSTFILEINFO info{};
        EXPECT_EQ(OSTCLOSE(bad), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTFLUSH(bad), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTFILEERROR(bad), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTQFILEINFO(bad, &info), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTGETSYSHFILE(bad, &descriptor), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTREAD(bad, buffer, 4, &count), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTWRITE(bad, buffer, 4, &count), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTSEEKPOS(bad, 0, 0, &position), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTGETPOS(bad, &position), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTGETEOF(bad, &position), OST_INVALID_HANDLE);
        EXPECT_EQ(OSTSETEOF(bad, 0), OST_INVALID_HANDLE);
        // OSTEOF returns the end flag itself, so the error can only come through the code. Because
        // a bad handle answers 1, a loop that reads until the end stops instead of running on.
        EXPECT_EQ(OSTEOF(bad, &code), 1);
        EXPECT_EQ(code, OST_INVALID_HANDLE);
    }
    // The test still owns this block: the OSTCLOSE in the loop refused it and must not have freed
    // it.
    VYFREE(small);
}

// ---- open, information, close ------------------------------------------------

TEST(WkrFileOpen, KeepsWhatTheCallerGaveAndThePath) {
    testkit::TempDir dir;
    const std::string path = dir.file("Sales Figures \xE9t\xE9.dat"); // a 1252 name
    OSTHANDLE handle = 0;
    ASSERT_EQ(OSTOPEN(&handle, Counted(path).data(), OST_OPEN_CREATE, OF_READWRITE,
                      OF_SHARE_DENY_WRITE, 2, 0xCAFE1234),
              OST_OK);
    // A good handle lies between 1 and 8000, so its high word is zero; RecordLock relies on that
    // when it turns away handles with a high word.
    EXPECT_GE(handle, 1u);
    EXPECT_LE(handle, 8000u);
    // The name on disk is UTF-8: the single 1252 byte E9 has become the pair C3 A9. The path kept
    // in the record, checked further down, stays in the 1252 bytes the caller gave.
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "Sales Figures \xC3\xA9t\xC3\xA9.dat"));

    OSTFILEINFO info;
    // Filled with a value other than zero, so the reserved fields that must read 0 below prove
    // that the call wrote them.
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(OSTQFILEINFO(handle, &info), OST_OK);
    EXPECT_EQ(info.value, 0xCAFE1234u);
    EXPECT_EQ(info.access, OF_READWRITE);
    EXPECT_EQ(info.share, OF_SHARE_DENY_WRITE);
    EXPECT_EQ(info.options, 2);
    EXPECT_EQ(info.reserved92, 0u);
    EXPECT_EQ(info.reserved96, 0);
    EXPECT_EQ(info.reserved104, 0u);
    EXPECT_EQ(info.reserved108, 0u);
    EXPECT_GE(info.dateTime[0].year, 2024);
    EXPECT_EQ(info.dateTime[0].code, 915);
    // The file has just been made, so its three date stamps must be the same, byte for byte.
    EXPECT_EQ(std::memcmp(&info.dateTime[0], &info.dateTime[1], sizeof info.dateTime[0]), 0);
    EXPECT_EQ(std::memcmp(&info.dateTime[0], &info.dateTime[2], sizeof info.dateTime[0]), 0);
    ASSERT_NE(info.pathBlock, 0u);
    // The information carries the handle of the record's own path block, not a copy of the text.
    // It must be locked to be read and unlocked afterwards, and the caller must not free it, since
    // OSTCLOSE does that.
    const char* kept = static_cast<const char*>(VYLOCK(info.pathBlock));
    EXPECT_EQ(gkr::StrView(kept), path);
    VYUNLOCK(info.pathBlock);

    HFILE descriptor = -1;
    EXPECT_EQ(OSTGETSYSHFILE(handle, &descriptor), OST_OK);
    struct stat st;
    // A successful fstat shows that the answer is a live descriptor of the system and not a number
    // private to the library.
    EXPECT_EQ(fstat(descriptor, &st), 0);

    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
    EXPECT_EQ(VYSIZE(info.pathBlock), 0u); // the path went with the record
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "Sales Figures \xC3\xA9t\xC3\xA9.dat"));
}

// Bits of the access and share words beyond their own never turn an open
// into a delete or a mere test.
TEST(WkrFileOpen, OnlyAccessAndShareBitsReachTheOpen) {
    testkit::TempDir dir;
    const std::string path = dir.write("kept.txt", "data");
    for (WORD access : {WORD(OF_DELETE), WORD(OF_EXIST), WORD(OF_PARSE)}) {
        OSTHANDLE handle = 0;
        // The stray bit goes into the access word and the share word at once. What remains is a
        // plain open for reading, so the read must bring back "data".
        ASSERT_EQ(OSTOPEN(&handle, Counted(path).data(), 0, access, 0x40 | access, 0, 0), OST_OK)
            << access;
        char buffer[8];
        DWORD read = 0;
        EXPECT_EQ(OSTREAD(handle, buffer, sizeof buffer, &read), OST_OK) << access;
        EXPECT_EQ(std::string(buffer, read), "data") << access;
        // A flush closes the file and opens it again from the record, so the stray bits have to be
        // kept out of that second open too.
        EXPECT_EQ(OSTFLUSH(handle), OST_OK) << access;
        EXPECT_EQ(OSTCLOSE(handle), OST_OK) << access;
        EXPECT_TRUE(fs::exists(path)) << access;
    }
}

// The old file holds 12 bytes, so a length of 0 can only come from the create having cut it. The
// length starts at -1 to tell a real 0 from an answer that was never written.
TEST(WkrFileOpen, CreateEmptiesAnExistingFile) {
    testkit::TempDir dir;
    const std::string path = dir.write("old.txt", "old contents");
    const OSTHANDLE handle = Open(path, OF_READWRITE, OST_OPEN_CREATE);
    LONG length = -1;
    EXPECT_EQ(OSTGETEOF(handle, &length), OST_OK);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
}

// The size counts the closing zero. A size of 0 writes nothing, so the '#' stays; 1 leaves room
// for the zero alone; from 2 on the slash fits as well.
TEST(WkrFileOpen, PathSeparatorIsTheSlash) {
    char buffer[4] = {'#', '#', '#', '#'};
    OSTQPATHSEPCHAR(buffer, 0);
    EXPECT_EQ(buffer[0], '#');
    OSTQPATHSEPCHAR(buffer, 1);
    EXPECT_STREQ(buffer, "");
    OSTQPATHSEPCHAR(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/");
}

// ---- reading and writing -------------------------------------------------------

TEST(WkrFileTransfer, ReadsAndWritesInPiecesAcrossBoundaries) {
    testkit::TempDir dir;
    const std::string path = dir.file("big.bin");
    // 200,000 bytes from an odd address: many pieces, none crossing a 32 KB
    // boundary of the buffer, all of them together the whole buffer.
    const std::string data = Pattern(200000);
    // The one spare byte lets the data start at offset 1, an odd address. Six stretches of 32,768
    // bytes make 196,608, so 200,000 bytes need at least seven pieces.
    std::vector<char> source(data.size() + 1);
    std::memcpy(source.data() + 1, data.data(), data.size());

    OSTHANDLE handle = Open(path, OF_READWRITE, OST_OPEN_CREATE);
    DWORD written = 0;
    ASSERT_EQ(OSTWRITE(handle, source.data() + 1, DWORD(data.size()), &written), OST_OK);
    EXPECT_EQ(written, data.size());
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
    // The file is checked on its own before the library reads it back, so a fault in writing
    // cannot be hidden by a matching one in reading.
    EXPECT_EQ(testkit::ReadFileBytes(path), data);

    handle = Open(path, OF_READ);
    // Another odd offset than the write used, so the buffer's boundaries fall elsewhere in the
    // data on the way back.
    std::vector<char> back(data.size() + 3);
    DWORD read = 0;
    ASSERT_EQ(OSTREAD(handle, back.data() + 3, DWORD(data.size()), &read), OST_OK);
    EXPECT_EQ(read, data.size());
    EXPECT_EQ(std::string(back.data() + 3, read), data);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
}

TEST(WkrFileTransfer, ReadStopsAtTheEndOfTheFile) {
    testkit::TempDir dir;
    const OSTHANDLE handle = Open(dir.write("forty.txt", std::string(40, 'f')), OF_READ);
    char buffer[100];
    DWORD read = 7;
    // Asking for more than is left is no error: the count says 40 of the 100. The next read,
    // already at the end, also answers OST_OK with a count of 0, so a reader has to look at the
    // count to know it is done.
    EXPECT_EQ(OSTREAD(handle, buffer, 100, &read), OST_OK);
    EXPECT_EQ(read, 40u);
    EXPECT_EQ(OSTREAD(handle, buffer, 100, &read), OST_OK);
    EXPECT_EQ(read, 0u);
    DWORD written = 9;
    // A null buffer is accepted as long as nothing is to be stored in it; with 5 bytes asked for
    // it is refused.
    EXPECT_EQ(OSTREAD(handle, nullptr, 0, &read), OST_OK);
    EXPECT_EQ(OSTREAD(handle, nullptr, 5, &read), OST_INVALID_REQUEST);
    // Writing to a file open for reading fails; the count says so.
    EXPECT_EQ(OSTWRITE(handle, "abc", 3, &written), OST_FAILED);
    // This is -1 in an unsigned count, so a caller who adds up counts must look at the answer code
    // first.
    EXPECT_EQ(written, 0xFFFFFFFFu);
    // A write of no bytes succeeds even on a file open for reading, and its count is 0, not the
    // failure value.
    EXPECT_EQ(OSTWRITE(handle, "abc", 0, &written), OST_OK);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
}

// A write the disk cannot take in full is an error, never a smaller count
// taken for success.
TEST(WkrFileTransfer, WriteThatCannotCompleteFails) {
    testkit::TempDir dir;
    const OSTHANDLE handle = Open(dir.file("full.bin"), OF_READWRITE, OST_OPEN_CREATE);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write itself fail, and that is what the test wants to see.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays as it was, so an ordinary user can raise
    // the soft limit again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // Of these 5,000 bytes the system takes the first 1,000 and refuses the rest, so a short count
    // comes back before any error does.
    const std::string data = Pattern(5000);
    DWORD written = 0;
    const WORD code = OSTWRITE(handle, data.data(), DWORD(data.size()), &written);

    // The limit and the signal handling belong to the whole process, so they are put back before
    // the checks, whose output might itself go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, OST_FAILED);
    // The count after a failure is not fixed to a value here; it must only not look like a
    // complete write.
    EXPECT_NE(written, data.size());
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
}

// ---- positioning -----------------------------------------------------------------

TEST(WkrFilePosition, SeekAndLengthAndEnd) {
    testkit::TempDir dir;
    const std::string path = dir.write("pos.txt", "0123456789abcdefghij");
    const OSTHANDLE handle = Open(path, OF_READWRITE);
    LONG position = -1;
    EXPECT_EQ(OSTSEEKPOS(handle, 10, 0, &position), OST_OK);
    EXPECT_EQ(position, 10);

    WORD code = 99;
    EXPECT_EQ(OSTEOF(handle, &code), 0);
    EXPECT_EQ(code, OST_OK);
    EXPECT_EQ(OSTGETPOS(handle, &position), OST_OK);
    EXPECT_EQ(position, 10); // the test does not move the file

    LONG length = 0;
    // Unlike OSTEOF, this call leaves the file at its end. A caller who wants to go on reading has
    // to note the position first and seek back.
    EXPECT_EQ(OSTGETEOF(handle, &length), OST_OK);
    EXPECT_EQ(length, 20);
    EXPECT_EQ(OSTGETPOS(handle, &position), OST_OK);
    EXPECT_EQ(position, 20); // left at the end
    EXPECT_EQ(OSTEOF(handle, &code), 1);

    // Origin 1 counts from the current position, here the end: 20 - 5 = 15. Origin 2 counts from
    // the end of the file: 20 - 2 = 18.
    EXPECT_EQ(OSTSEEKPOS(handle, -5, 1, &position), OST_OK);
    EXPECT_EQ(position, 15);
    EXPECT_EQ(OSTSEEKPOS(handle, -2, 2, &position), OST_OK);
    EXPECT_EQ(position, 18);

    // Failures are recorded as the last error, and cleared by the next success.
    EXPECT_EQ(OSTSEEKPOS(handle, 0, 3, &position), OST_FAILED);
    EXPECT_EQ(OSTFILEERROR(handle), OST_FAILED);
    // Position -100 lies before the start of the file. The failed call must leave 18 in the
    // caller's variable, not an error value.
    EXPECT_EQ(OSTSEEKPOS(handle, -100, 0, &position), OST_FAILED);
    EXPECT_EQ(position, 18);
    // Asking for the position is itself a positioning call, so its success replaces the recorded
    // failure with OST_OK. An error has to be fetched before the next such call.
    EXPECT_EQ(OSTGETPOS(handle, &position), OST_OK);
    EXPECT_EQ(OSTFILEERROR(handle), OST_OK);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
}

TEST(WkrFilePosition, SetEndCutsAndLengthens) {
    testkit::TempDir dir;
    const std::string path = dir.write("cut.txt", "0123456789");
    const OSTHANDLE handle = Open(path, OF_READWRITE);
    // The file is read back while the handle is still open, so the new length must reach the file
    // at once and not wait for the close.
    EXPECT_EQ(OSTSETEOF(handle, 4), OST_OK);
    EXPECT_EQ(testkit::ReadFileBytes(path), "0123");
    // Going from 4 bytes to 6 adds two zeros; the old '4' and '5' must not come back.
    EXPECT_EQ(OSTSETEOF(handle, 6), OST_OK);
    EXPECT_EQ(testkit::ReadFileBytes(path), "0123\0\0"s);
    EXPECT_EQ(OSTSETEOF(handle, 0), OST_OK);
    EXPECT_EQ(testkit::ReadFileBytes(path), "");
    EXPECT_EQ(OSTFILEERROR(handle), OST_OK);
    // A negative length is refused and, as with a failed seek, kept as the record's last error.
    EXPECT_EQ(OSTSETEOF(handle, -1), OST_FAILED);
    EXPECT_EQ(OSTFILEERROR(handle), OST_FAILED);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);

    // A file open for reading cannot be cut.
    const std::string kept = dir.write("kept.txt", "keep");
    const OSTHANDLE reader = Open(kept, OF_READ);
    EXPECT_EQ(OSTSETEOF(reader, 0), OST_FAILED);
    EXPECT_EQ(testkit::ReadFileBytes(kept), "keep");
    EXPECT_EQ(OSTCLOSE(reader), OST_OK);
}

TEST(WkrFilePosition, FlushKeepsThePositionAndTheData) {
    testkit::TempDir dir;
    const std::string path = dir.file("flush.txt");
    const OSTHANDLE handle = Open(path, OF_READWRITE, OST_OPEN_CREATE);
    DWORD written = 0;
    ASSERT_EQ(OSTWRITE(handle, "hello", 5, &written), OST_OK);
    // The file was opened with OST_OPEN_CREATE, so the reopening inside the flush must neither
    // empty it again nor leave it at position 0. With the position lost, the second write would
    // cover "hello" and leave just " world".
    EXPECT_EQ(OSTFLUSH(handle), OST_OK);
    LONG position = 0;
    EXPECT_EQ(OSTGETPOS(handle, &position), OST_OK);
    EXPECT_EQ(position, 5);
    ASSERT_EQ(OSTWRITE(handle, " world", 6, &written), OST_OK);
    EXPECT_EQ(OSTCLOSE(handle), OST_OK);
    EXPECT_EQ(testkit::ReadFileBytes(path), "hello world");
}

// ---- temporary files -------------------------------------------------------------

TEST(WkrFileTemp, MadeExclusivelyForTheUserAndKeptAfterClose) {
    // TMPDIR has to be set, and without a slash at its end: lexically_normal keeps such a slash
    // while parent_path gives none, and the two would then compare as different.
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(tmp, nullptr);
    OSTHANDLE first = 0;
    OSTHANDLE second = 0;
    ASSERT_EQ(OSTGETTEMPFILE(&first, OF_READWRITE, OF_SHARE_EXCLUSIVE, 0, 5), OST_OK);
    ASSERT_EQ(OSTGETTEMPFILE(&second, OF_READWRITE, 0x40, 0, 6), OST_OK);

    OSTFILEINFO info{};
    ASSERT_EQ(OSTQFILEINFO(first, &info), OST_OK);
    EXPECT_EQ(info.value, 5u);
    EXPECT_EQ(info.access, OF_READWRITE);
    EXPECT_EQ(info.share, OF_SHARE_EXCLUSIVE);
    // Copied while the block is locked, because the pointer is good only until VYUNLOCK. The name
    // is still needed after the close has freed the block, and info is filled again for the second
    // file.
    const std::string firstName(gkr::StrView(static_cast<const char*>(VYLOCK(info.pathBlock))));
    VYUNLOCK(info.pathBlock);
    ASSERT_EQ(OSTQFILEINFO(second, &info), OST_OK);
    const std::string secondName(gkr::StrView(static_cast<const char*>(VYLOCK(info.pathBlock))));
    VYUNLOCK(info.pathBlock);

    EXPECT_NE(firstName, secondName);
    EXPECT_EQ(fs::path(firstName).parent_path(), fs::path(tmp).lexically_normal());
    EXPECT_EQ(fs::path(firstName).filename().string().substr(0, 4), "~OST");
    struct stat st;
    ASSERT_EQ(stat(firstName.c_str(), &st), 0);
    // The mask takes off the file type bits. What is left must be reading and writing for the
    // owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // Usable, and still there after a flush (which closes and reopens).
    DWORD written = 0;
    EXPECT_EQ(OSTWRITE(first, "temp", 4, &written), OST_OK);
    EXPECT_EQ(OSTFLUSH(first), OST_OK);
    EXPECT_EQ(testkit::ReadFileBytes(firstName), "temp");

    // The close keeps the file with what was written: its maker reads it
    // again by its name, and deletes it when done.
    EXPECT_EQ(OSTCLOSE(first), OST_OK);
    EXPECT_EQ(OSTCLOSE(second), OST_OK);
    ASSERT_TRUE(fs::exists(firstName));
    EXPECT_TRUE(fs::exists(secondName));
    const OSTHANDLE again = Open(firstName, OF_READ);
    char back[8] = {};
    DWORD read = 0;
    EXPECT_EQ(OSTREAD(again, back, sizeof back, &read), OST_OK);
    EXPECT_EQ(std::string(back, read), "temp");
    EXPECT_EQ(OSTCLOSE(again), OST_OK);
    for (const std::string& name : {firstName, secondName}) {
        // These files lie in TMPDIR and not in a TempDir, so the test removes them itself.
        // OSTDELETE takes a plain zero-terminated name, not a counted text as OSTOPEN does.
        EXPECT_EQ(OSTDELETE(name.c_str()), OST_OK) << name;
        EXPECT_FALSE(fs::exists(name)) << name;
    }
}

// A plainly opened file is never deleted by its close.
TEST(WkrFileTemp, OrdinaryFilesStayAfterClose) {
    testkit::TempDir dir;
    const std::string path = dir.write("stay.txt", "x");
    EXPECT_EQ(OSTCLOSE(Open(path, OF_READ)), OST_OK);
    EXPECT_TRUE(fs::exists(path));
}

// ---- copying and deleting ------------------------------------------------------

TEST(WkrFileCopy, EachModeDoesWhatItSays) {
    testkit::TempDir dir;
    const std::string data = Pattern(50000); // more than one buffer
    const std::string source = dir.write("source.bin", data);
    struct Case {
        const char* name;
        WORD mode;
        const char* before; // null: the target does not exist
        WORD code;
        std::string after;
    };
    // Longer than the 50,000 bytes copied over it: an overwrite that did not cut the target would
    // leave 10,000 'L's at its end. The rows below point into this string, so it must outlive
    // them.
    const std::string longer(60000, 'L');
    // OST_COPY_NEW refuses an existing target and leaves it alone, while appending to a missing
    // one simply makes it. A mode that is none of the three, as 5, acts as an overwrite.
    const Case cases[] = {
        {"new0", OST_COPY_NEW, nullptr, OST_OK, data},
        {"new1", OST_COPY_OVERWRITE, nullptr, OST_OK, data},
        {"new2", OST_COPY_APPEND, nullptr, OST_OK, data},
        {"exists0", OST_COPY_NEW, "old", OST_EXISTS, "old"},
        {"shorter1", OST_COPY_OVERWRITE, "old", OST_OK, data},
        {"longer1", OST_COPY_OVERWRITE, longer.c_str(), OST_OK, data}, // nothing old is left
        {"other5", 5, longer.c_str(), OST_OK, data},
        {"append2", OST_COPY_APPEND, "head:", OST_OK, "head:" + data},
    };
    for (const Case& c : cases) {
        const std::string target = dir.file(c.name);
        if (c.before != nullptr)
            dir.write(c.name, c.before);
        EXPECT_EQ(OSTCOPYFILE(Counted(source).data(), Counted(target).data(), c.mode), c.code)
            << c.name;
        EXPECT_EQ(testkit::ReadFileBytes(target), c.after) << c.name;
    }
    EXPECT_EQ(testkit::ReadFileBytes(source), data);
}

TEST(WkrFileCopy, RefusesWhatWouldLoseData) {
    testkit::TempDir dir;
    const std::string source = dir.write("self.txt", "contents");
    // Copying a file onto itself could empty it before it is read, or keep adding to what is still
    // being read, so each of the three modes must answer OST_EXISTS.
    for (WORD mode : {0, 1, 2})
        EXPECT_EQ(OSTCOPYFILE(Counted(source).data(), Counted(source).data(), mode), OST_EXISTS)
            << mode;
    // The same file under another name is the same file.
    const std::string other = (dir.path() / "." / "self.txt").string();
    // The two names differ as text by a "./" in the middle, so comparing strings would not be
    // enough to see that they mean one file.
    EXPECT_EQ(OSTCOPYFILE(Counted(source).data(), Counted(other).data(), 1), OST_EXISTS);
    EXPECT_EQ(testkit::ReadFileBytes(source), "contents");

    EXPECT_EQ(OSTCOPYFILE(Counted(dir.file("missing")).data(), Counted(dir.file("t")).data(), 1),
              OST_NOT_FOUND);
    // A source that cannot be opened must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(dir.file("t")));
    EXPECT_EQ(OSTCOPYFILE(Counted(source).data(), Counted(dir.file("no/dir/t")).data(), 1),
              OST_NOT_FOUND);
    EXPECT_EQ(OSTCOPYFILE(nullptr, Counted(source).data(), 1), OST_INVALID_REQUEST);
}

// A copy goes to the name given and nowhere else: in a folder everyone may
// write to with the sticky bit (as /tmp), a link another user put at the
// name is refused in every mode, and what it names stays as it was; the
// user's own link is replaced by the copy (an append starts from nothing
// then), and a link to nowhere is no new name.
TEST(WkrFileCopy, NeverWritesThroughALinkPlantedAtTheTarget) {
    testkit::TempDir dir;
    const std::string source = dir.write("source.txt", "copied");
    const fs::path shared = dir.path() / "shared";
    ASSERT_TRUE(testkit::MakeSharedFolder(shared));
    const std::string victim = dir.write("victim.txt", "secret");
    struct Case {
        const char* name;
        WORD mode;
        bool theirs; // the link is another user's
        WORD code;
        const char* after; // the target's contents when it is a file after the copy
    };
    // A null `after` means the link must still be there when the call returns. For own2 the result
    // is "copied" and not "secretcopied": the link is replaced, and what it pointed to is not
    // carried over.
    std::vector<Case> cases = {
        {"own1", OST_COPY_OVERWRITE, false, OST_OK, "copied"},
        {"own2", OST_COPY_APPEND, false, OST_OK, "copied"},
        {"own0", OST_COPY_NEW, false, OST_EXISTS, nullptr},
    };
    // These rows need a link that belongs to another user, which not every account can make;
    // without that the user's own links are still tested.
    if (testkit::MayPlantLinks("the refusal of another user's link")) {
        cases.push_back({"their1", OST_COPY_OVERWRITE, true, OST_ACCESS_DENIED, nullptr});
        cases.push_back({"their2", OST_COPY_APPEND, true, OST_ACCESS_DENIED, nullptr});
        cases.push_back({"their0", OST_COPY_NEW, true, OST_EXISTS, nullptr});
    }
    for (const bool dangling : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? " to nowhere" : " to a file"));
            // The added "d" keeps the two passes apart: own1 and own1d are different targets, so
            // the second pass does not meet what the first one left.
            const fs::path target = shared / (std::string(c.name) + (dangling ? "d" : ""));
            // A dangling link names a file that does not exist yet in a folder that does, so a
            // copy that followed the link would succeed in making it, and the last check of the
            // loop would see that.
            const fs::path named =
                dangling ? dir.path() / (std::string(c.name) + ".new") : fs::path(victim);
            if (c.theirs) {
                ASSERT_TRUE(testkit::PlantLink(named, target));
            } else {
                fs::create_symlink(named, target);
            }
            EXPECT_EQ(OSTCOPYFILE(Counted(source).data(), Counted(target.string()).data(), c.mode),
                      c.code);
            EXPECT_EQ(fs::is_symlink(target), c.after == nullptr);
            if (c.after) {
                EXPECT_EQ(testkit::ReadFileBytes(target), c.after);
            }
            EXPECT_EQ(testkit::ReadFileBytes(victim), "secret");
            // The victim file exists by design, so existence counts as a failure only in the pass
            // with dangling links.
            EXPECT_FALSE(fs::exists(named) && dangling) << "nothing made where it pointed";
        }
    }
}

TEST(WkrFileDelete, DeletesOrSaysWhy) {
    testkit::TempDir dir;
    const std::string path = dir.write("gone.txt", "x");
    EXPECT_EQ(OSTDELETE(path.c_str()), OST_OK);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(OSTDELETE(path.c_str()), OST_NOT_FOUND);
    // By now gone.txt is deleted, so this is a name below something missing, not below a file used
    // as a directory.
    EXPECT_EQ(OSTDELETE((path + "/x").c_str()), OST_NOT_FOUND);
    EXPECT_EQ(OSTDELETE(nullptr), OST_INVALID_REQUEST);
}

// ---- settings ----------------------------------------------------------------------

TEST(WkrFileSettings, RoundTripThroughTheProfile) {
    const std::string section = Counted("Zevra Files");
    const std::string key = Counted("Last Folder");
    const std::string value = Counted("/home/u/Sales Figures \xE9t\xE9");
    ASSERT_EQ(OSTSETAPPINFO(section.data(), key.data(), value.data()), OST_OK);

    // The room handed to OSTGETAPPINFO leaves out the two length bytes, so the buffer needs 2 more
    // than the 64 given.
    std::vector<char> buffer(2 + 64, '#');
    ASSERT_EQ(OSTGETAPPINFO(section.data(), key.data(), buffer.data(), 64), OST_OK);
    EXPECT_EQ(gkr::StrView(buffer.data()), gkr::StrView(value.data()));
    EXPECT_TRUE(gkr::StrIsWellFormed(buffer.data()));

    // Too small a room: the start of the value, and an answer that says so.
    ASSERT_EQ(OSTGETAPPINFO(section.data(), key.data(), buffer.data(), 6), OST_INVALID_REQUEST);
    // A room of 6 holds five characters and the closing zero, so the value is cut to "/home".
    EXPECT_EQ(gkr::StrView(buffer.data()), "/home");
    // Exactly enough room.
    const WORD exact = WORD(gkr::StrLength(value.data()) + 1);
    // The value has 25 characters, so 26 is the smallest room that takes it whole, closing zero
    // included.
    EXPECT_EQ(OSTGETAPPINFO(section.data(), key.data(), buffer.data(), exact), OST_OK);
    EXPECT_EQ(gkr::StrView(buffer.data()), gkr::StrView(value.data()));

    EXPECT_EQ(OSTGETAPPINFO(section.data(), Counted("Missing").data(), buffer.data(), 64),
              OST_ACCESS_DENIED);
    // A missing key also empties the buffer, so the value left from the call before cannot be
    // mistaken for an answer.
    EXPECT_EQ(gkr::StrLength(buffer.data()), 0);
}

TEST(WkrFileSettings, RefusesMissingOrBrokenTexts) {
    const std::string section = Counted("Zevra Files");
    const std::string key = Counted("Key");
    // The count of 3 covers 'a', a zero and 'b'. The length fits the closing zero, so the text is
    // broken only by the zero inside it.
    const std::string broken = "\x03\x00"s
                               "a\0b\0"s;
    char buffer[16];
    EXPECT_EQ(OSTSETAPPINFO(section.data(), nullptr, key.data()), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTSETAPPINFO(section.data(), key.data(), nullptr), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTSETAPPINFO(nullptr, key.data(), key.data()), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTSETAPPINFO(section.data(), broken.data(), key.data()), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTGETAPPINFO(section.data(), nullptr, buffer, sizeof buffer - 2), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTGETAPPINFO(section.data(), key.data(), nullptr, 10), OST_ACCESS_DENIED);
    EXPECT_EQ(OSTGETAPPINFO(section.data(), key.data(), buffer, 0), OST_ACCESS_DENIED);
}

// ---- file names ------------------------------------------------------------------

struct Parts {
    // The starting values of the code, the drive number and the last value are not ones the tests
    // expect, so a field the call leaves unwritten shows up in a check.
    WORD code = 0xFFFF;
    std::string drive, directory, fileName, name, extension;
    SHORT driveNumber = 99;
    LONG value = 0;
};

// Runs OSTPARSEFILENAME with the same room for all five parts and gathers the answers. The local
// buffers hold 256 characters, so `room` must not be larger.
Parts Parse(std::string_view text, WORD room = 256) {
    Parts parts;
    char drive[256], directory[256], fileName[256], name[256], extension[256];
    WORD lengths[5] = {room, room, room, room, room};
    parts.code = OSTPARSEFILENAME(text.data(), WORD(text.size()), drive, &lengths[0], directory,
                                  &lengths[1], fileName, &lengths[2], name, &lengths[3], extension,
                                  &lengths[4], &parts.driveNumber, &parts.value);
    // Each length goes in as the room and comes back as the size of the part, which assign uses
    // instead of looking for a closing zero. With other codes the lengths may still be the room
    // and the buffers unset, so the parts stay empty.
    if (parts.code == OST_OK || parts.code == OST_INVALID_REQUEST) {
        parts.drive.assign(drive, lengths[0]);
        parts.directory.assign(directory, lengths[1]);
        parts.fileName.assign(fileName, lengths[2]);
        parts.name.assign(name, lengths[3]);
        parts.extension.assign(extension, lengths[4]);
    }
    return parts;
}

TEST(WkrFileParse, SplitsDosAndPlatformNames) {
    struct Case {
        std::string text;
        std::string drive, directory, fileName, name, extension;
        SHORT driveNumber;
    };
    // Drive, directory and file name joined give the text back, and so do name and extension for
    // the file name: the split is after the last dot, which stays with the name. Drive letters
    // count from 1, so C is 3; no drive is 0, and a server or a longer drive name is -1.
    const Case cases[] = {
        // The DOS form.
        {"C:\\DIR\\FILE.TXT", "C:", "\\DIR\\", "FILE.TXT", "FILE.", "TXT", 3},
        {"a:FILE", "a:", "", "FILE", "FILE", "", 1},
        {"\\\\SERVER\\SHARE\\FILE", "\\\\SERVER\\", "SHARE\\", "FILE", "FILE", "", -1},
        {"A\\B:C", "A\\B:", "", "C", "C", "", -1},
        {"\\DIR.X\\FILE", "", "\\DIR.X\\", "FILE", "FILE", "", 0},
        {"FILE", "", "", "FILE", "FILE", "", 0},
        {"EIGHTCHR.TXT", "", "", "EIGHTCHR.TXT", "EIGHTCHR.", "TXT", 0},
        {"", "", "", "", "", "", 0},
        // This platform's paths: names keep case, length and blanks.
        {"/home/u/Sales Figures.zdb", "", "/home/u/", "Sales Figures.zdb", "Sales Figures.", "zdb",
         0},
        {"/home/u/A Very Long Report Name.Backup.ZDB", "", "/home/u/",
         "A Very Long Report Name.Backup.ZDB", "A Very Long Report Name.Backup.", "ZDB", 0},
        {"/data/v1.2/README", "", "/data/v1.2/", "README", "README", "", 0},
        {"relative/dir/LongFileName.txt", "", "relative/dir/", "LongFileName.txt", "LongFileName.",
         "txt", 0},
        {"/srv/C:\\odd name", "", "/srv/", "C:\\odd name", "C:\\odd name", "", 0},
        {"/no/such/dir/", "", "/no/such/dir/", "", "", "", 0},
    };
    for (const Case& c : cases) {
        const Parts p = Parse(c.text);
        EXPECT_EQ(p.code, OST_OK) << c.text;
        EXPECT_EQ(p.drive, c.drive) << c.text;
        EXPECT_EQ(p.directory, c.directory) << c.text;
        EXPECT_EQ(p.fileName, c.fileName) << c.text;
        EXPECT_EQ(p.name, c.name) << c.text;
        EXPECT_EQ(p.extension, c.extension) << c.text;
        EXPECT_EQ(p.driveNumber, c.driveNumber) << c.text;
        EXPECT_EQ(p.value, -1) << c.text;
    }
}

TEST(WkrFileParse, RefusesBadDosNames) {
    struct Case {
        const char* text;
        WORD code;
    };
    // NINECHARS is one character over the eight allowed before the dot. A colon after one
    // backslash, as in A\B:C, passes in the test above; the second backslash before it makes the
    // name bad.
    const Case cases[] = {
        {"LONGFILENAME.TXT", OST_NAME_TOO_LONG},
        {"C:\\DIR\\NINECHARS.TXT", OST_NAME_TOO_LONG},
        {"\\A\\B:C", OST_BAD_NAME}, // a colon after the second backslash
        {"C:\\\\X", OST_BAD_NAME},  // a doubled backslash after the drive
        {"X\\\\Y", OST_BAD_NAME},
        {"\\\\SERVER\\C:X", OST_BAD_NAME}, // no drive inside a network name
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text).code, c.code) << c.text;
    // The eight-character rule is the DOS form's only.
    EXPECT_EQ(Parse("/tmp/LONGFILENAME.TXT").code, OST_OK);
    // The null text is refused even though no part is asked for and no out-parameter is given.
    EXPECT_EQ(OSTPARSEFILENAME(nullptr, 3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              OST_INVALID_REQUEST);
}

TEST(WkrFileParse, AnExistingDirectoryIsAllDirectory) {
    testkit::TempDir dir;
    // The dot in the name matters: split as text, it would give the name "reports." and the
    // extension "d". Because the directory exists, the whole path counts as directory, and no
    // slash is added to it.
    fs::create_directory(dir.path() / "reports.d");
    const std::string path = (dir.path() / "reports.d").string();
    const Parts p = Parse(path);
    EXPECT_EQ(p.code, OST_OK);
    EXPECT_EQ(p.directory, path);
    EXPECT_EQ(p.fileName, "");
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.extension, "");
}

TEST(WkrFileParse, APartThatDoesNotFitIsReported) {
    const Parts p = Parse("/home/u/report.zdb", 8);
    // The room here counts characters without a closing zero. One part that does not fit changes
    // the answer, but the parts that do fit are still handed out.
    EXPECT_EQ(p.code, OST_INVALID_REQUEST);
    EXPECT_EQ(p.directory, "/home/u/"); // 8 characters: fits
    EXPECT_EQ(p.fileName, "");          // 10 characters: left out, length 0
    EXPECT_EQ(p.name, "report.");
    EXPECT_EQ(p.extension, "zdb");

    // Null buffers and out-parameters are left alone.
    WORD room = 3;
    EXPECT_EQ(OSTPARSEFILENAME("C:\\X.TXT", 8, nullptr, &room, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              OST_OK);
    // The drive "C:" has 2 characters, so a length written despite the null buffer would have
    // turned the 3 into 2.
    EXPECT_EQ(room, 3);
}

TEST(WkrFileParse, IsPathTellsDirectories) {
    testkit::TempDir dir;
    const std::string file = dir.write("file.txt", "x");
    const std::string folder = dir.path().string();
    // The answer is 1 or 0, not an OST code, and the length is given apart, so the text needs no
    // closing zero.
    EXPECT_EQ(OSTISPATH(folder.data(), WORD(folder.size())), 1);
    EXPECT_EQ(OSTISPATH(file.data(), WORD(file.size())), 0);
    EXPECT_EQ(OSTISPATH("/no/such/place", 14), 0);
    // Only the given characters count, and a zero among them names nothing.
    EXPECT_EQ(OSTISPATH(file.data(), WORD(folder.size())), 1);
    // Read as a zero-terminated string this would be the existing folder and answer 1. Its full
    // length takes in the zero and "/x", and so it must answer 0.
    const std::string inner = folder + "\0/x"s;
    EXPECT_EQ(OSTISPATH(inner.data(), WORD(inner.size())), 0);
    EXPECT_EQ(OSTISPATH(nullptr, 0), 0);
}

} // namespace
