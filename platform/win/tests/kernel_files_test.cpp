/*
 * Runs OpenFile, the _l calls, ReadFileAt and GetTempFileName on real files and compares handles,
 * counts, positions and error codes with fixed values. Most tests work in a TempDir of their own;
 * the temporary name tests use the folder that TMPDIR names. ErrnoTable fixes the codes of
 * DosErrorFromErrno, and the failure tests look for such codes in nErrCode and GetLastDosError.
 * The working directory and TMPDIR belong to the whole process, so a test that changes one puts it
 * back.
 */
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(OpenFile, ReadWriteCreateAndExist) {
    testkit::TempDir dir;
    const std::string path = dir.file("data file.txt");
    OFSTRUCT of{};
    HFILE f = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 0u);
    EXPECT_STREQ(of.szPathName, path.c_str());
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    EXPECT_EQ(_lclose(f), 0);

    OFSTRUCT exist{};
    EXPECT_GT(OpenFile(path.c_str(), &exist, OF_EXIST), 0);
    EXPECT_STREQ(exist.szPathName, path.c_str());

    f = OpenFile(path.c_str(), &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buffer[32] = {};
    // The count is what the file held, 11, not the 32 asked for. The buffer starts as zeros, so
    // the text is terminated for the comparison below.
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "hello world");
    // Reading a read-only handle's file for writing fails.
    EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));
    _lclose(f);

    // OF_CREATE cuts an existing file.
    f = OpenFile(path.c_str(), &of, OF_CREATE);
    ASSERT_NE(f, HFILE_ERROR);
    // Origin 2 is the end of the file, so the answer is its length: 0, where 11 bytes stood
    // before.
    EXPECT_EQ(_llseek(f, 0, 2), 0);
    _lclose(f);
}

TEST(OpenFile, FailuresGiveDosErrorCodes) {
    testkit::TempDir dir;
    const std::string existing = dir.write("there.txt", "x");
    const std::string locked = dir.write("locked.txt", "x");
    chmod(locked.c_str(), 0);
    std::filesystem::create_directory(dir.path() / "sub");
    // Root may open a file whatever its mode, so the case with mode 0 is checked for other users
    // only.
    const bool root = geteuid() == 0;

    // A missing folder gives 2 just as a missing file does, also when creating. Code 3 is left for
    // a path that runs through a regular file and for a name of 300 letters.
    struct Case {
        std::string name;
        UINT style;
        UINT dos;
    } cases[] = {
        {dir.file("missing.txt"), OF_READ, 2},   {dir.file("missing.txt"), OF_EXIST, 2},
        {dir.file("missing.txt"), OF_DELETE, 2}, {dir.file("nodir/x.txt"), OF_READ, 2},
        {existing + "/x.txt", OF_READ, 3}, // a file used as a directory
        {dir.file("sub"), OF_READ, 5},     // a directory is no file
        {dir.file("nodir/x.txt"), OF_CREATE, 2}, {dir.file(std::string(300, 'n')), OF_READ, 3},
    };
    for (const auto& c : cases) {
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(c.name.c_str(), &of, c.style), HFILE_ERROR) << c.name;
        EXPECT_EQ(of.nErrCode, c.dos) << c.name;
        EXPECT_EQ(GetLastDosError(), c.dos) << c.name;
    }
    if (!root) {
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(locked.c_str(), &of, OF_READ), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, 5u);
    }
}

TEST(OpenFile, ErrnoTable) {
    // Several errno values share one code, such as EACCES, EPERM and EISDIR with 5, so a code
    // cannot be turned back into its errno. No error, 0, stays 0.
    struct Case {
        int error;
        UINT dos;
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},
                 {EPERM, 5},  {EISDIR, 5},  {EBADF, 6},   {ENOMEM, 8},  {EROFS, 19},
                 {EBUSY, 32}, {ENOSPC, 39}, {EEXIST, 80}, {EINVAL, 87}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DosErrorFromErrno(c.error), c.dos) << c.error;
}

TEST(OpenFile, DeleteParseAndReopen) {
    testkit::TempDir dir;
    const std::string path = dir.write("gone.txt", "bytes");
    OFSTRUCT of{};
    EXPECT_NE(OpenFile(path.c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));

    // OF_PARSE only fills the full name, relative names from the working directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The folder sub does not exist here, so the .. must be resolved without it. The answer is 0
    // and not a handle, and there is nothing to close.
    EXPECT_EQ(OpenFile("sub/../rel.txt", &of, OF_PARSE), 0);
    EXPECT_EQ(std::string(of.szPathName), (dir.path() / "rel.txt").string());
    // Only EXPECT checks stand between the change and this line, so a failed one still gets here
    // and later tests keep their working directory.
    std::filesystem::current_path(cwd);

    const std::string again = dir.write("again.txt", "abc");
    HFILE f = OpenFile(again.c_str(), &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    // With no name given, the file is found through the OFSTRUCT that the open of again.txt
    // filled.
    f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char b[4] = {};
    EXPECT_EQ(_lread(f, b, 3), 3u);
    EXPECT_STREQ(b, "abc");
    _lclose(f);
}

TEST(OpenFile, BareModuleNameFollowsTheNamingRule) {
    OFSTRUCT of{};
    // Needs kerneltestmod.so next to the test program: the bare name is put in lower case, gets
    // .so for .DLL and is looked up in the program's directory.
    EXPECT_GT(OpenFile("KERNELTESTMOD.DLL", &of, OF_EXIST), 0);
    EXPECT_EQ(std::string(of.szPathName), win::ProgramDirectory() + "/kerneltestmod.so");
    EXPECT_EQ(OpenFile("NOSUCHMODULE.DLL", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2u);
}

TEST(OpenFile, ExclusiveShareRefusesASecondOpener) {
    testkit::TempDir dir;
    const std::string path = dir.write("shared.txt", "keep me");
    OFSTRUCT a{};
    OFSTRUCT b{};
    HFILE first = OpenFile(path.c_str(), &a, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(first, HFILE_ERROR);
    // Both opens come from the same process, so the share rule has to hold between two handles of
    // one program as well. The refusal is code 32.
    EXPECT_EQ(OpenFile(path.c_str(), &b, OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
    EXPECT_EQ(b.nErrCode, 32u);
    // A refused create must not cut the held file.
    EXPECT_EQ(OpenFile(path.c_str(), &b, OF_CREATE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    EXPECT_EQ(testkit::ReadFileBytes(path), "keep me");
    _lclose(first);
    // Closing the first handle ends its hold, and the same open that was refused above now
    // succeeds.
    HFILE second = OpenFile(path.c_str(), &b, OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_NE(second, HFILE_ERROR);
    _lclose(second);
}

TEST(LowLevelFiles, ReadWriteSeekRoundTrip) {
    testkit::TempDir dir;
    const std::string path = dir.file("ll.bin");
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    std::string data(100000, '\0');
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats, and a read that
    // is off by a few bytes does not match.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    EXPECT_EQ(_hwrite(f, data.data(), static_cast<long>(data.size())),
              static_cast<long>(data.size()));
    // Origin 1 is the current position: moving by 0 reports where the write ended. Origin 2 counts
    // from the end, so -10 gives 100000 - 10 = 99990.
    EXPECT_EQ(_llseek(f, 0, 1), 100000);
    EXPECT_EQ(_llseek(f, -10, 2), 99990);
    EXPECT_EQ(_llseek(f, 50, 0), 50);
    char piece[10];
    EXPECT_EQ(_lread(f, piece, 10), 10u);
    EXPECT_EQ(std::string(piece, 10), data.substr(50, 10));
    EXPECT_EQ(_llseek(f, -1, 0), HFILE_ERROR); // before the start
    EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR);  // no such origin
    _lclose(f);

    f = _lopen(path.c_str(), READ_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 0, 2), 100000);
    EXPECT_EQ(_lread(f, piece, 10), 0u); // at the end
    // Writing zero bytes cuts the file where the position is.
    EXPECT_EQ(_llseek(f, 1234, 0), 1234);
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    // The end is now at 1234, so the other 98766 bytes are gone.
    EXPECT_EQ(_llseek(f, 0, 2), 1234);
    _lclose(f);
    EXPECT_EQ(std::filesystem::file_size(path), 1234u);
    EXPECT_EQ(_lclose(f), HFILE_ERROR); // closed already
    EXPECT_EQ(_lopen(dir.file("none").c_str(), READ), HFILE_ERROR);
    EXPECT_EQ(GetLastDosError(), 2u);
}

TEST(LowLevelFiles, ReadsAtOffsetsBeyondWhatALongHolds) {
    testkit::TempDir dir;
    const std::string path = dir.file("big.bin");
    // Sparse where the file system allows: only the last bytes take room.
    const std::uint64_t distant = (std::uint64_t{5} << 30) + 3;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Writing this far past the end leaves a hole before the text, which reads as zeros.
        ASSERT_EQ(::pwrite(fd, "far away", 8, static_cast<off_t>(distant)), 8);
        ::close(fd);
    }
    HFILE f = _lopen(path.c_str(), READ);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 0, 2), HFILE_ERROR) << "a LONG cannot answer 5 GB";
    EXPECT_EQ(_llseek(f, 2, 0), 2);
    char piece[16] = {};
    // Four of the eight bytes are left from here, so 4 comes back although 16 were asked for. An
    // offset cut to 32 bits would land at 1073741831, inside the hole, and give zeros.
    EXPECT_EQ(win::ReadFileAt(f, distant + 4, piece, sizeof piece), 4u);
    EXPECT_EQ(std::string(piece, 4), "away");
    EXPECT_EQ(win::ReadFileAt(f, distant + 8, piece, sizeof piece), 0u) << "at the end";
    EXPECT_EQ(win::ReadFileAt(f, (std::uint64_t{1} << 32) + 1, piece, 3), 3u);
    EXPECT_EQ(std::string(piece, 3), std::string(3, '\0')) << "inside the hole";
    EXPECT_EQ(_llseek(f, 0, 1), 2) << "the position is left alone";
    // The largest unsigned value does not fit a signed file offset and must come back as an error,
    // not as a read of 0 bytes at the end.
    EXPECT_EQ(win::ReadFileAt(f, ~std::uint64_t{0}, piece, 1), static_cast<UINT>(HFILE_ERROR));
    _lclose(f);
    // Code 6 below is the one the table gives for EBADF, a descriptor that is not open.
    EXPECT_EQ(win::ReadFileAt(f, 0, piece, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastDosError(), 6u);
}

TEST(LowLevelFiles, ShortWriteIsAnError) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // /dev/full is refused by the open calls (no regular file), so the
    // write is driven on a raw descriptor the way a full disk answers.
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    // The handle is used as a plain descriptor here. Writes to /dev/full fail with ENOSPC, which
    // becomes 39.
    EXPECT_EQ(_lwrite(fd, "abc", 3), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastDosError(), 39u);
    ::close(fd);
}

TEST(TempFileName, CreatesAUniqueFileExclusively) {
    char first[win::kTempFileNameMax];
    char second[win::kTempFileNameMax];
    // A number of 0 asks the call to pick one and create the file, which is why the second call
    // must arrive at another name.
    const int a = GetTempFileName(0, "OST", 0, first);
    const int b = GetTempFileName(0, "OST", 0, second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(std::string(first), std::string(second));
    const std::string tmp = std::getenv("TMPDIR");
    EXPECT_EQ(std::string(first).rfind(tmp + "/~OST", 0), 0u) << first;
    EXPECT_EQ(std::string(first).substr(std::string(first).size() - 4), ".TMP");
    struct stat st;
    ASSERT_EQ(stat(first, &st), 0);
    // Only the owner may read or write the new file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // With a number given only the name is built.
    char named[win::kTempFileNameMax];
    EXPECT_EQ(GetTempFileName(0, "ABCDEF", 0x12AB, named), 0x12AB);
    // The prefix is cut to its first three letters, and the number follows as upper-case hex
    // digits: ABCDEF and 0x12AB give ~ABC12AB.TMP.
    EXPECT_EQ(std::string(named), tmp + "/~ABC12AB.TMP");
    // stat fails because no file was made for this name, so there is none to remove either.
    EXPECT_NE(stat(named, &st), 0);
    std::remove(first);
    std::remove(second);
}

TEST(TempFileName, TooLongDirectoryFailsInsteadOfOverflowing) {
    const std::string saved = std::getenv("TMPDIR");
    // 200 letters on top of the old folder, so that folder and file name together no longer fit
    // the name buffer.
    const std::string deep = saved + "/" + std::string(200, 'd');
    std::filesystem::create_directories(deep);
    setenv("TMPDIR", deep.c_str(), 1);
    char name[win::kTempFileNameMax];
    EXPECT_EQ(GetTempFileName(0, "OST", 0, name), 0);
    setenv("TMPDIR", saved.c_str(), 1);
    // The refusal must come without leaving behind a file whose name the caller never got.
    EXPECT_TRUE(std::filesystem::is_empty(deep));
}

} // namespace
