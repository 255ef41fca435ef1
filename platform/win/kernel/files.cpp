// Files: OpenFile and the _l calls over POSIX descriptors, with DOS error
// codes mapped from errno by one table.
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local UINT tLastDosError = 0;

struct ErrnoToDos {
    int error;
    UINT dos;
};

// errno to the DOS error that Windows reports for the same condition.
constexpr ErrnoToDos kDosErrors[] = {
    {ENOENT, 2},       // file not found
    {ENOTDIR, 3},      // path not found
    {ENAMETOOLONG, 3}, // path not found
    {ELOOP, 3},        // path not found
    {EMFILE, 4},       // too many open files
    {ENFILE, 4},       // too many open files
    {EACCES, 5},       // access denied
    {EPERM, 5},        // access denied
    {EISDIR, 5},       // access denied
    {EBADF, 6},        // invalid handle
    {ENOMEM, 8},       // not enough memory
    {ENODEV, 15},      // invalid drive
    {ENXIO, 15},       // invalid drive
    {EXDEV, 17},       // not the same device
    {EROFS, 19},       // write-protected disk
    {ESPIPE, 25},      // seek error
    {EIO, 29},         // write fault
    {EBUSY, 32},       // sharing violation
    {ETXTBSY, 32},     // sharing violation
    {EWOULDBLOCK, 33}, // lock violation
    {ENOSPC, 39},      // disk full
    {EFBIG, 39},       // disk full
    {EDQUOT, 39},      // disk full
    {EEXIST, 80},      // file exists
    {EINVAL, 87},      // invalid parameter
};

// The general failure, for an errno the table does not know.
constexpr UINT kGeneralFailure = 31;

UINT Fail(int error) {
    tLastDosError = DosErrorFromErrno(error);
    return tLastDosError;
}

// The file system's name; "" (which no file has) for an alias this run never gave.
std::string SystemName(LPCSTR name) {
    return win::FileSystemName(name);
}

bool IsBareModuleName(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return false;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".dll" || ext == ".exe";
}

// Opens a regular file; a directory, device or pipe is refused (it could
// block or is no file for these calls). Answers the descriptor or -1 with errno.
int OpenRegular(const std::string& path, int flags, mode_t mode) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return -1;
    }
    const int fl = fcntl(fd, F_GETFL);
    if (fl >= 0)
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

int AccessFlags(UINT style) {
    switch (style & 0x3) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Sharing modes are advisory locks (flock) among the openers that ask for a
// mode: exclusive takes an exclusive lock, deny-read and deny-write a shared
// one, compatibility and deny-none none. A conflicting lock fails the open
// with a sharing violation. Programs that do not lock are not stopped.
bool TakeShareLock(int fd, UINT style) {
    const UINT share = style & 0x70;
    int op = 0;
    if (share == OF_SHARE_EXCLUSIVE)
        op = LOCK_EX;
    else if (share == OF_SHARE_DENY_WRITE || share == OF_SHARE_DENY_READ)
        op = LOCK_SH;
    if (op == 0)
        return true;
    if (flock(fd, op | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        errno = EBUSY;
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd, data, bytes);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `bytes`, fewer only at the end of the file; -1 on an error.
long ReadAll(int fd, char* data, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::read(fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

void SetPathName(OFSTRUCT* of, const std::string& utf8Path) {
    const std::string text = win::SystemFileName(utf8Path);
    const std::size_t n = std::min(text.size(), sizeof of->szPathName - 1);
    std::memcpy(of->szPathName, text.data(), n);
    of->szPathName[n] = '\0';
}

} // namespace

UINT DosErrorFromErrno(int error) {
    if (error == 0)
        return 0;
    for (const auto& entry : kDosErrors)
        if (entry.error == error)
            return entry.dos;
    return kGeneralFailure;
}

UINT GetLastDosError() {
    return tLastDosError;
}

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style) {
    if (of == nullptr)
        return HFILE_ERROR;
    const bool reopen = (style & OF_REOPEN) != 0;
    std::string name;
    if (reopen) {
        of->szPathName[sizeof of->szPathName - 1] = '\0';
        name = SystemName(of->szPathName);
    } else if (fileName != nullptr) {
        name = SystemName(fileName);
    }
    of->cBytes = static_cast<BYTE>(std::min<std::size_t>(sizeof(OFSTRUCT), 255));
    of->fFixedDisk = 1;
    if (name.empty()) {
        of->nErrCode = Fail(ENOENT);
        return HFILE_ERROR;
    }

    std::string path;
    if (IsBareModuleName(name)) {
        path = win::ResolveModulePath(name);
    } else {
        std::error_code ec;
        auto full = std::filesystem::absolute(name, ec);
        path = ec ? name : full.lexically_normal().string();
    }
    if (path.empty() || path.size() >= sizeof of->szPathName) {
        of->nErrCode = Fail(ENAMETOOLONG);
        return HFILE_ERROR;
    }
    SetPathName(of, path);

    if (style & OF_PARSE) {
        of->nErrCode = 0;
        return 0;
    }
    if (style & OF_DELETE) {
        if (::unlink(path.c_str()) != 0) {
            of->nErrCode = Fail(errno);
            return HFILE_ERROR;
        }
        of->nErrCode = 0;
        tLastDosError = 0;
        return 1;
    }

    int flags = AccessFlags(style);
    mode_t mode = 0666;
    // A created file is always open for both; it is cut only once the sharing
    // lock is held, so that a file another opener holds loses nothing.
    if (style & OF_CREATE)
        flags = O_RDWR | O_CREAT;
    const int fd = OpenRegular(path, flags, mode);
    if (fd < 0) {
        of->nErrCode = Fail(errno);
        return HFILE_ERROR;
    }
    if (!TakeShareLock(fd, style) || ((style & OF_CREATE) && ::ftruncate(fd, 0) != 0)) {
        of->nErrCode = Fail(errno);
        ::close(fd);
        return HFILE_ERROR;
    }
    of->nErrCode = 0;
    tLastDosError = 0;
    if (style & OF_EXIST) {
        ::close(fd);
        return 1;
    }
    return fd;
}

HFILE _lopen(LPCSTR path, int readWrite) {
    if (path == nullptr) {
        Fail(ENOENT);
        return HFILE_ERROR;
    }
    const int fd = OpenRegular(SystemName(path), AccessFlags(static_cast<UINT>(readWrite)), 0);
    if (fd < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    if (!TakeShareLock(fd, static_cast<UINT>(readWrite))) {
        Fail(errno);
        ::close(fd);
        return HFILE_ERROR;
    }
    tLastDosError = 0;
    return fd;
}

HFILE _lcreat(LPCSTR path, int attribute) {
    if (path == nullptr) {
        Fail(ENOENT);
        return HFILE_ERROR;
    }
    // Attribute bit 0 is "read-only": the file is made so, the handle still writes.
    const mode_t mode = (attribute & 1) ? 0444 : 0666;
    const int fd = OpenRegular(SystemName(path), O_RDWR | O_CREAT | O_TRUNC, mode);
    if (fd < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    tLastDosError = 0;
    return fd;
}

HFILE _lclose(HFILE file) {
    if (file < 0 || ::close(file) != 0) {
        Fail(file < 0 ? EBADF : errno);
        return HFILE_ERROR;
    }
    return 0;
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
    const long n = _hread(file, buffer, static_cast<long>(std::min<UINT>(bytes, 0x7FFFFFFE)));
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
    const long n = _hwrite(file, buffer, static_cast<long>(std::min<UINT>(bytes, 0x7FFFFFFE)));
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

long _hread(HFILE file, void* buffer, long bytes) {
    if (file < 0 || bytes < 0 || (buffer == nullptr && bytes > 0)) {
        Fail(file < 0 ? EBADF : EINVAL);
        return HFILE_ERROR;
    }
    const long n = ReadAll(file, static_cast<char*>(buffer), static_cast<std::size_t>(bytes));
    if (n < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    return n;
}

UINT win::ReadFileAt(HFILE file, std::uint64_t offset, void* buffer, UINT bytes) {
    if (file < 0 || (buffer == nullptr && bytes > 0) ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        Fail(file < 0 ? EBADF : EINVAL);
        return static_cast<UINT>(HFILE_ERROR);
    }
    char* data = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < bytes) {
        const ssize_t n =
            ::pread(file, data + done, bytes - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return static_cast<UINT>(HFILE_ERROR);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

long _hwrite(HFILE file, const void* buffer, long bytes) {
    if (file < 0 || bytes < 0 || (buffer == nullptr && bytes > 0)) {
        Fail(file < 0 ? EBADF : EINVAL);
        return HFILE_ERROR;
    }
    if (bytes == 0) {
        // Writing nothing cuts the file at the current position.
        const off_t here = ::lseek(file, 0, SEEK_CUR);
        if (here < 0 || ::ftruncate(file, here) != 0) {
            Fail(errno);
            return HFILE_ERROR;
        }
        return 0;
    }
    // A short write is a failure: the caller cannot tell what reached the disk.
    if (!WriteAll(file, static_cast<const char*>(buffer), static_cast<std::size_t>(bytes))) {
        Fail(errno);
        return HFILE_ERROR;
    }
    return bytes;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = SEEK_SET;
    if (origin == 1)
        whence = SEEK_CUR;
    else if (origin == 2)
        whence = SEEK_END;
    else if (origin != 0) {
        Fail(EINVAL);
        return HFILE_ERROR;
    }
    const off_t at = ::lseek(file, offset, whence);
    if (at < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    if (at > 0x7FFFFFFF) {
        // Beyond what a LONG answers: refuse instead of answering a wrong place.
        Fail(EFBIG);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(at);
}

int GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (tempFileName == nullptr)
        return 0;
    const char* base = std::getenv("TMPDIR");
    std::string dir = base && *base ? base : "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string stem = "~";
    for (int i = 0; prefix && prefix[i] && i < 3; ++i)
        stem += prefix[i];

    const auto make = [&](UINT number) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", number & 0xFFFF);
        return dir + "/" + win::FileSystemName(stem) + hex + ".TMP";
    };
    const auto answer = [&](const std::string& utf8) {
        const std::string text = win::SystemFileName(utf8);
        if (text.size() >= win::kTempFileNameMax) {
            Fail(ENAMETOOLONG);
            return false;
        }
        std::memcpy(tempFileName, text.c_str(), text.size() + 1);
        return true;
    };

    unique &= 0xFFFF;
    if (unique != 0) {
        // A given number only builds the name; nothing is made.
        return answer(make(unique)) ? static_cast<int>(unique) : 0;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    UINT start = static_cast<UINT>((static_cast<unsigned long long>(now) ^ getpid()) & 0xFFFF);
    for (UINT i = 0; i < 0x10000; ++i) {
        const UINT number = ((start + i) & 0xFFFF) ? ((start + i) & 0xFFFF) : 1;
        const std::string path = make(number);
        if (win::SystemFileName(path).size() >= win::kTempFileNameMax) {
            Fail(ENAMETOOLONG);
            return 0;
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return answer(path) ? static_cast<int>(number) : 0;
        }
        if (errno != EEXIST) {
            Fail(errno);
            return 0;
        }
    }
    Fail(EEXIST);
    return 0;
}

UINT GetTempDrive(char) {
    return 'C';
}
