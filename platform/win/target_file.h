#pragma once
// A file written for the user under a name the user chose (an export, a
// printout to a file, the current records as text, a copied file), written
// under a temporary name beside it and moved into place by Commit; removed
// when it goes otherwise, so that a failed or cancelled write leaves no
// half-written file and an earlier file of that name as it was.
//
// The write harms nothing but the file the user chose:
// - the target's folder is opened once, by Create; the new file is made in
//   that folder (O_CREAT | O_EXCL | O_NOFOLLOW) and put in the target's place
//   through the same handle, so a folder that is moved or swapped for a link
//   meanwhile cannot send it elsewhere, and no link is ever written through:
//   the file takes the place of the name itself;
// - a symbolic link at the target is replaced by the file, and what it named
//   stays as it was; but a link in a folder that everyone may write to and
//   that keeps its entries to their owners (the sticky bit, as /tmp) is
//   refused unless the user or the folder's owner made it, as the system
//   refuses to follow such a link;
// - only an ordinary file is replaced: a device, a pipe, a socket or a
//   directory is refused and left untouched;
// - a file the user may not write (by its mode, as the user sees it, even
//   where the system would let a superuser through) is refused, and so is a
//   file with more than one name (hard links), whose other names would keep
//   the old contents;
// - a replaced file keeps its permission bits and, where the system allows,
//   its owner and group; a new file (and one that replaces a link) gets the
//   user's default mode (the umask), unless SetPermissions says otherwise;
// - when the name was changed by someone else between Create and Commit (the
//   file swapped for another or for a link, or a name made where there was
//   none), Commit leaves it as it is.
//
// MakeNewFile makes a new empty file by the same rules, for a writer that
// fills it itself (the database engine).

#include "platform/win/kernel.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace win {

class TargetFile {
public:
    // What the name may hold: Replace takes the place of what stands there
    // by the rules above; New refuses anything at the name (EEXIST), a link
    // to nowhere too.
    enum class Kind { Replace, New };

    // `target` is the path in code page 1252, as the system holds it;
    // `writing` names what writes it in the reasons ("the export"), in lower
    // case.
    TargetFile(std::string target, std::string writing, Kind kind = Kind::Replace);
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Opens the target's folder, checks the target and creates the temporary
    // file in that folder; false (with failure()) when the target is refused
    // or no file can be made there.
    bool Create();
    // After Create: when an ordinary file is replaced, its contents are
    // copied into the new file first, so that what is written follows them
    // (an append that fails leaves the old file whole); false (with
    // failure()) when they cannot be read.
    bool KeepContents();
    // After Create: the permission bits the file has once in place, whatever
    // it replaces; false (with failure()) when they cannot be given.
    bool SetPermissions(mode_t mode);
    // Appends bytes; false (with failure()) when not all of them reached the
    // file.
    bool Write(std::string_view bytes);
    // Closes the temporary file and puts it in the target's place; false
    // (with failure()) when it cannot, and also when the target was changed
    // or made by someone else meanwhile, which is then left as it is.
    bool Commit();

    const std::string& target() const { return mTarget; }
    // Why Create, KeepContents, SetPermissions, Write or Commit answered
    // false, as a sentence for the user (code page 1252); "" when they did
    // not.
    const std::string& failure() const { return mFailure; }
    // The system's error number of that failure: EACCES for a target these
    // rules refuse, EEXIST for a name taken (Kind::New, or made meanwhile),
    // EBUSY for one changed meanwhile; 0 when none.
    int error() const { return mError; }

private:
    // What stood at the target's name when Create looked.
    enum class Found { Nothing, File, Link };

    bool Refuse(int error, std::string why);
    bool PutInPlace();

    std::string mTarget;
    std::string mWriting; // "the export"
    std::string mWriter;  // "The export"
    Kind mKind;
    std::string mName;      // the target's last component (UTF-8)
    std::string mTemporary; // the temporary file's name in the folder (UTF-8)
    int mFolder = -1;       // the target's folder, opened once by Create
    HFILE mFile = HFILE_ERROR;
    bool mCommitted = false;
    Found mFound = Found::Nothing;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    std::string mFailure;
    int mError = 0;
};

// Makes an empty file at `path` (a path of the file system, UTF-8), with
// the umask's mode, in its folder and never through a link nor over
// anything that stands at the name (O_CREAT | O_EXCL | O_NOFOLLOW): answers
// 0, or the system's error number (EEXIST when the name is taken, a link
// to nowhere too).
int MakeNewFile(const std::string& path);

} // namespace win
