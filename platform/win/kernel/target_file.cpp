#include "platform/win/target_file.h"

#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {

namespace {

// The temporary file's name after the target's: ".~" and eight hex digits
// and ".tmp".
constexpr std::size_t kSuffixLength = 14;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string Reason(int error) {
    return Utf8ToCp1252(std::strerror(error));
}

// The folder of `path` opened as a handle for the calls made in it (O_PATH:
// it need not be readable), and its last component into `name` ("" when the
// path ends in a slash); -1 with errno on failure.
int OpenFolderOf(const std::string& path, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Writes all the bytes (the kernel's _hwrite, which takes a short write for
// a failure); false with errno.
bool WriteAll(HFILE file, const char* bytes, std::size_t size) {
    errno = 0;
    if (size == 0) // _hwrite of nothing would cut the file
        return true;
    if (_hwrite(file, bytes, static_cast<long>(size)) == static_cast<long>(size))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

// What a file that is no ordinary file is, in the user's words.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no ordinary file";
}

bool InGroup(gid_t group) {
    if (group == getegid())
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// Whether the user may write the file: its mode must grant it to the user's
// class (owner, group or others), so that a read-only file stays read-only
// even to a superuser, and the system must agree (access lists, read-only
// file systems).
bool MayWrite(int folder, const std::string& name, const struct stat& st) {
    mode_t bit = S_IWOTH;
    if (st.st_uid == geteuid())
        bit = S_IWUSR;
    else if (InGroup(st.st_gid))
        bit = S_IWGRP;
    if ((st.st_mode & bit) == 0)
        return false;
    return ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether a symbolic link, `link`, in the folder `dir` is one the system
// refuses to follow: in a folder everyone may write to that keeps its entries
// to their owners (the sticky bit), a link is followed only when the user or
// the folder's owner owns it, since anyone else may have put it there to
// lead somewhere the user did not choose.
bool PlantedLink(const struct stat& dir, const struct stat& link) {
    const bool shared = (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && link.st_uid != geteuid() && link.st_uid != dir.st_uid;
}

// Gives the new file the owner and group of the old one where the system
// allows it (a superuser gives it back to its owner; a user keeps a group of
// theirs); answers whether both were kept. Where they cannot be, the file is
// the user's own, with the old mode.
bool KeepOwner(int fd, const struct stat& old) {
    if (old.st_uid == geteuid() && old.st_gid == getegid())
        return true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 && old.st_uid == geteuid();
}

} // namespace

TargetFile::TargetFile(std::string target, std::string writing, Kind kind)
    : mTarget(std::move(target)), mWriting(std::move(writing)), mWriter(mWriting), mKind(kind) {
    if (!mWriter.empty() && mWriter[0] >= 'a' && mWriter[0] <= 'z')
        mWriter[0] = static_cast<char>(mWriter[0] - 'a' + 'A');
}

TargetFile::~TargetFile() {
    if (mFile != HFILE_ERROR)
        ::close(mFile);
    if (!mCommitted && !mTemporary.empty())
        ::unlinkat(mFolder, mTemporary.c_str(), 0);
    if (mFolder >= 0)
        ::close(mFolder);
}

bool TargetFile::Refuse(int error, std::string why) {
    mError = error;
    mFailure = std::move(why);
    return false;
}

bool TargetFile::Create() {
    mFailure.clear();
    mError = 0;
    const std::string path = FileSystemName(mTarget);
    if (path.empty())
        return Refuse(ENOENT, "Can't reach " + Quoted(mTarget) + ": " + Reason(ENOENT) + ".");
    // The one handle on the folder through which the file is made, checked
    // and put in place: the folder's path is not looked at again.
    mFolder = OpenFolderOf(path, mName);
    if (mFolder < 0)
        return Refuse(errno, "Can't reach " + Quoted(mTarget) + ": " + Reason(errno) + ".");
    if (mName.empty()) // the path ends in a slash
        return Refuse(EISDIR, mWriter + " does not write to " + Quoted(mTarget) + ": it is " +
                                  KindOf(S_IFDIR) + ", not an ordinary file.");

    struct stat st {};
    if (::fstatat(mFolder, mName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return Refuse(errno, "Can't reach " + Quoted(mTarget) + ": " + Reason(errno) + ".");
        mFound = Found::Nothing;
    } else if (mKind == Kind::New) {
        return Refuse(EEXIST,
                      mWriter + " does not replace " + Quoted(mTarget) + ": it already exists.");
    } else if (S_ISLNK(st.st_mode)) {
        struct stat dir {};
        if (::fstat(mFolder, &dir) != 0)
            return Refuse(errno, "Can't reach " + Quoted(mTarget) + ": " + Reason(errno) + ".");
        if (PlantedLink(dir, st))
            return Refuse(EACCES, mWriter + " does not write to " + Quoted(mTarget) +
                                      ": it is a symbolic link that another user made in a "
                                      "folder everyone may write to, and it may lead to a file "
                                      "you did not choose.");
        mFound = Found::Link;
    } else {
        if (!S_ISREG(st.st_mode))
            return Refuse(S_ISDIR(st.st_mode) ? EISDIR : EACCES,
                          mWriter + " does not write to " + Quoted(mTarget) + ": it is " +
                              KindOf(st.st_mode) + ", not an ordinary file.");
        if (st.st_nlink > 1)
            return Refuse(EACCES, mWriter + " does not replace " + Quoted(mTarget) +
                                      ": the file has " + std::to_string(st.st_nlink) +
                                      " names (hard links), and the others would keep the old "
                                      "contents.");
        if (!MayWrite(mFolder, mName, st))
            return Refuse(EACCES, mWriter + " does not replace " + Quoted(mTarget) +
                                      ": you may not write to it.");
        mFound = Found::File;
    }
    mDevice = st.st_dev;
    mInode = st.st_ino;

    // Until it has the old file's owner and mode, only the user may read it;
    // a new file, and one that takes a link's place, has the umask's mode.
    const mode_t mode = mFound == Found::File ? 0600 : 0666;
    // Named after the target, cut so that the name stays within the longest
    // a folder entry may have.
    char suffix[32];
    const std::string stem = mName.substr(0, NAME_MAX - kSuffixLength);
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::snprintf(suffix, sizeof suffix, ".~%08x.tmp", static_cast<unsigned>(random()));
        mTemporary = stem + suffix;
        // Never through a link or over a file someone else put there.
        fd = ::openat(mFolder, mTemporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        mTemporary.clear();
        return Refuse(error, "Can't create " + Quoted(mTarget) + ": " + Reason(error) + ".");
    }
    mFile = fd;
    if (mFound == Found::File) {
        KeepOwner(fd, st);
        // After the owner, as a change of owner clears the set-id bits.
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            return Refuse(errno, "Can't give the new " + Quoted(mTarget) +
                                     " the old file's mode: " + Reason(errno) + ".");
    }
    return true;
}

bool TargetFile::KeepContents() {
    if (mFile == HFILE_ERROR)
        return Refuse(EBADF, "Can't write " + Quoted(mTarget) + ": it is not open.");
    if (mFound != Found::File)
        return true;
    // The file that was checked, read through the folder's handle and never
    // through a link put at its name since.
    const int old =
        ::openat(mFolder, mName.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (old < 0)
        return Refuse(errno, "Can't read " + Quoted(mTarget) + ": " + Reason(errno) + ".");
    struct stat st {};
    if (::fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != mDevice ||
        st.st_ino != mInode) {
        ::close(old);
        return Refuse(EBUSY, Quoted(mTarget) + " was changed by someone else while " + mWriting +
                                 " was written; it was not replaced.");
    }
    std::vector<char> buffer(65536);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(old, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        if (!WriteAll(mFile, buffer.data(), static_cast<std::size_t>(n))) {
            error = errno != 0 ? errno : EIO;
            break;
        }
    }
    ::close(old);
    if (error != 0)
        return Refuse(error, "Can't write " + Quoted(mTarget) + ": " + Reason(error) + ".");
    return true;
}

bool TargetFile::SetPermissions(mode_t mode) {
    if (mFile == HFILE_ERROR)
        return Refuse(EBADF, "Can't write " + Quoted(mTarget) + ": it is not open.");
    if (::fchmod(mFile, mode & 07777) != 0)
        return Refuse(errno, "Can't give " + Quoted(mTarget) + " its mode: " + Reason(errno) + ".");
    return true;
}

bool TargetFile::Write(std::string_view bytes) {
    if (mFile == HFILE_ERROR)
        return Refuse(EBADF, "Can't write " + Quoted(mTarget) + ": it is not open.");
    if (WriteAll(mFile, bytes.data(), bytes.size()))
        return true;
    const int error = errno;
    return Refuse(error, "Can't write " + Quoted(mTarget) + ": " + Reason(error) + ".");
}

bool TargetFile::Commit() {
    mFailure.clear();
    mError = 0;
    if (mFile == HFILE_ERROR)
        return Refuse(EBADF, "Can't write " + Quoted(mTarget) + ": it is not open.");
    // On the disk before it takes the target's place.
    int error = ::fsync(mFile) == 0 ? 0 : errno;
    if (::close(mFile) != 0 && error == 0)
        error = errno;
    mFile = HFILE_ERROR;
    if (error != 0)
        return Refuse(error, "Can't write " + Quoted(mTarget) + ": " + Reason(error) + ".");
    if (!PutInPlace())
        return false;
    mCommitted = true;
    return true;
}

bool TargetFile::PutInPlace() {
    // The name must still hold what was checked, or still nothing.
    struct stat st {};
    const bool there = ::fstatat(mFolder, mName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const bool same = there && st.st_dev == mDevice && st.st_ino == mInode;
    if ((mFound == Found::File && (!same || !S_ISREG(st.st_mode) || st.st_nlink > 1)) ||
        (mFound == Found::Link && (!same || !S_ISLNK(st.st_mode))))
        return Refuse(EBUSY, Quoted(mTarget) + " was changed by someone else while " + mWriting +
                                 " was written; it was not replaced.");
    const char* from = mTemporary.c_str();
    const char* to = mName.c_str();
    if (mFound != Found::Nothing) {
        // A rename never follows a link at its new name: it takes the name.
        if (::renameat(mFolder, from, mFolder, to) != 0)
            return Refuse(errno, "Can't write " + Quoted(mTarget) + ": " + Reason(errno) + ".");
        return true;
    }
    // Put in place only if nothing has taken the name meanwhile.
    int result = ::renameat2(mFolder, from, mFolder, to, RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that rename: a second name fails as well
        // when the name is taken.
        result = ::linkat(mFolder, from, mFolder, to, 0);
        if (result == 0) {
            ::unlinkat(mFolder, from, 0);
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
            // Nor with second names: the check just made has to do.
            if (::fstatat(mFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
                errno = EEXIST;
            else
                result = ::renameat(mFolder, from, mFolder, to);
        }
    }
    if (result == 0)
        return true;
    if (errno == EEXIST)
        return Refuse(EEXIST, Quoted(mTarget) + " was made by someone else while " + mWriting +
                                  " was written; it was not replaced.");
    return Refuse(errno, "Can't write " + Quoted(mTarget) + ": " + Reason(errno) + ".");
}

int MakeNewFile(const std::string& path) {
    std::string name;
    const int folder = OpenFolderOf(path, name);
    if (folder < 0)
        return errno;
    int error = EISDIR;
    if (!name.empty()) {
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        error = fd < 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folder);
    return error;
}

} // namespace win
