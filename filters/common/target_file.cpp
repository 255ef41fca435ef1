#include "filters/common/target_file.h"

#include "filters/common/filter_message.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filters {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string Reason(int error) {
    return win::Utf8ToCp1252(std::strerror(error));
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
bool MayWrite(const std::string& path, const struct stat& st) {
    mode_t bit = S_IWOTH;
    if (st.st_uid == geteuid())
        bit = S_IWUSR;
    else if (InGroup(st.st_gid))
        bit = S_IWGRP;
    if ((st.st_mode & bit) == 0)
        return false;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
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

cTargetFile::~cTargetFile() {
    if (mFile != HFILE_ERROR)
        ::close(mFile);
    if (!mCommitted && !mTemporary.empty())
        ::unlink(mTemporary.c_str());
}

bool cTargetFile::Refuse(std::string why) {
    mFailure = std::move(why);
    return false;
}

bool cTargetFile::Create() {
    mFailure.clear();
    // Follow symbolic links to the file they name at last, so that the link
    // itself stays and its target is what gets written.
    std::filesystem::path path(win::FileSystemName(mTarget));
    struct stat st {};
    int links = 0;
    for (;;) {
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return Refuse("Can't reach " + Quoted(mTarget) + ": " + Reason(errno) + ".");
            mExisted = false;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            mExisted = true;
            break;
        }
        if (++links > kMaxLinks)
            return Refuse("Can't reach " + Quoted(mTarget) + ": " + Reason(ELOOP) + ".");
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return Refuse("Can't reach " + Quoted(mTarget) + ": " +
                          win::Utf8ToCp1252(error.message()) + ".");
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    mFinal = path.string();

    mode_t mode = 0666; // less the umask, for a new file
    if (mExisted) {
        if (!S_ISREG(st.st_mode))
            return Refuse("The export does not write to " + Quoted(mTarget) + ": it is " +
                          KindOf(st.st_mode) + ", not an ordinary file.");
        if (st.st_nlink > 1)
            return Refuse("The export does not replace " + Quoted(mTarget) + ": the file has " +
                          std::to_string(st.st_nlink) +
                          " names (hard links), and the others would keep the old contents.");
        if (!MayWrite(mFinal, st))
            return Refuse("The export does not replace " + Quoted(mTarget) +
                          ": you may not write to it.");
        mDevice = st.st_dev;
        mInode = st.st_ino;
        // Until it has the file's owner and mode, only the user may read it.
        mode = 0600;
    }

    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".~%08x.tmp", static_cast<unsigned>(random()));
        mTemporary = mFinal + suffix;
        // Never through a link or over a file someone else put there.
        fd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        mTemporary.clear();
        return Refuse("Can't create " + Quoted(mTarget) + ": " + Reason(error) + ".");
    }
    if (mExisted) {
        KeepOwner(fd, st);
        // After the owner, as a change of owner clears the set-id bits.
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            return Refuse("Can't give the new " + Quoted(mTarget) +
                          " the old file's mode: " + Reason(error) + ".");
        }
    }
    mFile = fd;
    return true;
}

bool cTargetFile::Write(std::string_view bytes) {
    if (mFile == HFILE_ERROR)
        return Refuse("Can't write " + Quoted(mTarget) + ": it is not open.");
    errno = 0;
    if (_lwrite(mFile, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size())
        return true;
    return Refuse("Can't write " + Quoted(mTarget) + ": " + Reason(errno != 0 ? errno : EIO) + ".");
}

bool cTargetFile::Commit() {
    mFailure.clear();
    // On the disk before it takes the target's place.
    int error = ::fsync(mFile) == 0 ? 0 : errno;
    if (::close(mFile) != 0 && error == 0)
        error = errno;
    mFile = HFILE_ERROR;
    if (error != 0)
        return Refuse("Can't write " + Quoted(mTarget) + ": " + Reason(error) + ".");

    // The target must still be the file that was checked, or still absent.
    struct stat st {};
    const bool there = ::lstat(mFinal.c_str(), &st) == 0;
    if (mExisted && (!there || st.st_dev != mDevice || st.st_ino != mInode ||
                     !S_ISREG(st.st_mode) || st.st_nlink > 1))
        return Refuse(Quoted(mTarget) +
                      " was changed by someone else while the export was written; it was not "
                      "replaced.");
    if (mExisted) {
        if (::rename(mTemporary.c_str(), mFinal.c_str()) != 0)
            return Refuse("Can't write " + Quoted(mTarget) + ": " + Reason(errno) + ".");
    } else {
        // Put in place only if nothing has taken the name meanwhile.
        int result =
            ::renameat2(AT_FDCWD, mTemporary.c_str(), AT_FDCWD, mFinal.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a second name fails as well
            // when the name is taken.
            result = ::link(mTemporary.c_str(), mFinal.c_str());
            if (result == 0) {
                ::unlink(mTemporary.c_str());
            } else if (errno == EPERM || errno == EOPNOTSUPP) {
                // Nor with second names: the check just made has to do.
                if (::lstat(mFinal.c_str(), &st) == 0)
                    errno = EEXIST;
                else
                    result = ::rename(mTemporary.c_str(), mFinal.c_str());
            }
        }
        if (result != 0) {
            if (errno == EEXIST)
                return Refuse(Quoted(mTarget) +
                              " was made by someone else while the export was written; it was "
                              "not replaced.");
            return Refuse("Can't write " + Quoted(mTarget) + ": " + Reason(errno) + ".");
        }
    }
    mCommitted = true;
    return true;
}

SHORT CannotWrite(const cTargetFile& file) {
    SetFilterMessage(file.failure());
    return IEERR_CANNOT_OPEN;
}

} // namespace filters
