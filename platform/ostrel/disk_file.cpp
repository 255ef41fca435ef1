/*
 * Works on a file as a whole copy in memory: Open reads it into mBytes, the read and write calls
 * move mPosition through that copy, and Close writes it back if it was changed. An exclusive open
 * also holds a lock on a neighbouring ".lock" file from before the read until Close or Discard.
 * The calls that answer a WORD return 0 and leave a sentence in mFailure, while SetPosition,
 * ReadBlock and Write throw cStreamException. Throughout, mPosition must not pass the end of
 * mBytes.
 */
#include "platform/ostrel/disk_file.h"

#include "platform/ostrel/stream_exception.h"

#include "libsupport/wkrfile/wkrfile.h"
#include "platform/gkr/counted_text.h"
#include "platform/win/target_file.h"

#include <chrono>
#include <cstring>
#include <thread>

OSTREL_DEFINE_CLASS(cDiskFile, cStream)

namespace {

// How long an exclusive open waits for another program's operation, and how
// often it looks.
constexpr auto kLockWait = std::chrono::seconds(10);
// A waiting open tries again every 5 ms, until the 10 seconds are over.
constexpr auto kLockPoll = std::chrono::milliseconds(5);
// The most a file may hold: positions and lengths are 32-bit and signed
// where the file support library answers them.
constexpr std::size_t kMaxFileBytes = 0x7FFFFFFF;
// 32,768 bytes; it is also the size of the stack buffer in ReadWhole.
constexpr DWORD kReadPiece = 0x8000;

const char* CodeReason(WORD code) {
    switch (code) {
    case OST_NOT_FOUND:
        return "it is not there";
    case OST_ACCESS_DENIED:
    case OST_INVALID_ACCESS:
        return "access is denied";
    case OST_PATH_NOT_FOUND:
        return "its folder is not there";
    case OST_SHARING:
    case OST_LOCK_VIOLATION:
        return "another program is using it";
    case OST_NO_RESOURCES:
        return "too many files are open";
    case OST_INVALID_REQUEST:
    case OST_BAD_NAME:
    case OST_NAME_TOO_LONG:
        return "the name is not a file's";
    default:
        return "the system could not read it";
    }
}

} // namespace

cDiskFile::cDiskFile(const cString& path, std::string what) : mPath(path), mWhat(std::move(what)) {}

cDiskFile::~cDiskFile() {
    // Changes not yet written by Close are dropped here; only the lock is given back.
    LetGoOfLock();
}

std::string cDiskFile::QuotedPath() const {
    return "\"" + mPath.Str() + "\"";
}

// Answers 0 so that a caller can fail in one statement; in the functions that answer bool it
// becomes false.
WORD cDiskFile::Fail(std::string why) {
    mFailure = std::move(why);
    return 0;
}

WORD cDiskFile::Open(WORD mode) {
    mFailure.clear();
    // Refused before any state is reset, so the copy already open and its changes survive a second
    // Open.
    if (mOpen)
        return Fail("The file " + QuotedPath() + " is open already.");
    mBytes.clear();
    mPosition = 0;
    mChanged = false;
    const WORD access = mode & 0x0003;
    mWritable = access == kFileModeWrite || access == kFileModeReadWrite;
    // The lock is taken before the read, so that no other holder of it can change the file between
    // this read and the write in Close.
    if ((mode & 0x0070) == kFileShareExclusive && !TakeLock())
        return 0;
    const int read = ReadWhole();
    if (read < 0) {
        LetGoOfLock();
        return 0;
    }
    if (read == 0) {
        // Only a missing file gets here. A missing folder makes ReadWhole answer -1, so it fails
        // even when creation was asked for.
        if (!(mode & kFileCreateMissing)) {
            LetGoOfLock();
            return Fail("Can't open " + QuotedPath() + ": " + CodeReason(OST_NOT_FOUND) + ".");
        }
        // The new file is written by Create over an empty copy and put in
        // place at once, whether or not this operation changes it further.
        mOpen = true;
        const bool writable = mWritable;
        // Write refuses unless the file is open and writable, and a derived Create may need to
        // write its first contents. The caller's own access is put back afterwards, so a read-only
        // open can still create the file.
        mWritable = true;
        const WORD made = Create();
        mWritable = writable;
        if (!made || !PutInPlace(true)) {
            // Create can fail without giving a reason, while PutInPlace leaves its own, which must
            // not be overwritten.
            if (mFailure.empty())
                Fail("Can't create " + QuotedPath() + ".");
            mOpen = false;
            mBytes.clear();
            LetGoOfLock();
            return 0;
        }
        mPosition = 0;
        // The new file is on disk already; without this reset, Close would write it again even if
        // nothing more changed.
        mChanged = false;
    }
    mOpen = true;
    return 1;
}

WORD cDiskFile::Close() {
    if (!mOpen)
        return Fail("The file " + QuotedPath() + " is not open.");
    bool written = true;
    if (mChanged && mWritable) {
        mFailure.clear();
        written = PutInPlace(false);
    }
    // Runs whether or not the write succeeded, so the file is closed and unlocked either way.
    // Discard leaves mFailure alone, so the reason for a failed write can still be read.
    Discard();
    return written ? 1 : 0;
}

void cDiskFile::Discard() {
    mOpen = false;
    mChanged = false;
    mBytes.clear();
    mPosition = 0;
    LetGoOfLock();
}

// The default adds nothing, so a new file starts empty; a derived class can override this to write
// its first contents.
WORD cDiskFile::Create() {
    return 1;
}

bool cDiskFile::TakeLock() {
    // The lock is on a separate file because the data file is closed again after reading and is
    // replaced on writing, all while the lock is held.
    const std::string lockPath = mPath.Str() + ".lock";
    const auto counted = gkr::MakeCountedText(lockPath);
    if (!counted)
        return Fail("Can't lock " + QuotedPath() + ": the name is too long.");
    // A steady clock keeps the limit right when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        OSTHANDLE handle = kOstNoHandle;
        const WORD code = OSTOPEN(&handle, counted->data(), OST_OPEN_CREATE, kFileModeReadWrite,
                                  kFileShareExclusive, OST_OPTION_FAIL_CRITICAL, 0);
        if (code == OST_OK) {
            mLock = handle;
            return true;
        }
        // Only a sharing or lock conflict is worth waiting for; any other code fails at once, as a
        // retry would not cure it.
        if ((code != OST_SHARING && code != OST_LOCK_VIOLATION) ||
            std::chrono::steady_clock::now() >= until)
            return Fail("Can't open " + QuotedPath() + ": " +
                        (code == OST_SHARING || code == OST_LOCK_VIOLATION
                             ? std::string("another program is using it")
                             : std::string("its lock file \"") + lockPath + "\" can't be made (" +
                                   CodeReason(code) + ")") +
                        ".");
        std::this_thread::sleep_for(kLockPoll);
    }
}

void cDiskFile::LetGoOfLock() {
    // The handle is reset, so a second call, such as the destructor's after Close, does nothing.
    if (mLock != kOstNoHandle) {
        OSTCLOSE(mLock);
        mLock = kOstNoHandle;
    }
}

// Answers 1 when read, 0 when the file is not there and -1 on failure. Only -1 sets mFailure,
// because Open decides whether a missing file is an error.
int cDiskFile::ReadWhole() {
    const auto counted = gkr::MakeCountedText(mPath.View());
    if (!counted) {
        Fail("Can't open " + QuotedPath() + ": the name is too long.");
        return -1;
    }
    OSTHANDLE handle = kOstNoHandle;
    const WORD code = OSTOPEN(&handle, counted->data(), 0, kFileModeRead, 0x40 /* deny none */,
                              OST_OPTION_FAIL_CRITICAL, 0);
    if (code == OST_NOT_FOUND)
        return 0;
    if (code != OST_OK) {
        Fail("Can't open " + QuotedPath() + ": " + CodeReason(code) + ".");
        return -1;
    }
    char piece[kReadPiece];
    for (;;) {
        DWORD read = 0;
        if (OSTREAD(handle, piece, kReadPiece, &read) != OST_OK || read > kReadPiece) {
            OSTCLOSE(handle);
            mBytes.clear();
            Fail("Can't read " + QuotedPath() + ": " + CodeReason(OST_FAILED) + ".");
            return -1;
        }
        // Checked before appending, so the copy never grows past the limit.
        if (mBytes.size() + read > kMaxFileBytes) {
            OSTCLOSE(handle);
            mBytes.clear();
            Fail("Can't read " + QuotedPath() + ": it is too large.");
            return -1;
        }
        mBytes.append(piece, read);
        // A short piece marks the end: 40,000 bytes come as 32,768 and 7,232. A file of exactly
        // 32,768 bytes takes a second read, which gets 0.
        if (read < kReadPiece)
            break;
    }
    OSTCLOSE(handle);
    return 1;
}

bool cDiskFile::PutInPlace(bool isNew) {
    win::TargetFile target(mPath.Str(), mWhat,
                           isNew ? win::TargetFile::Kind::New : win::TargetFile::Kind::Replace);
    // The first step to fail ends the chain, so Commit is not reached after a failed write. The
    // whole copy is written, however little of it changed.
    if (!target.Create() || !target.Write(mBytes) || !target.Commit()) {
        Fail(target.failure() + " The file is as it was.");
        return false;
    }
    return true;
}

WORD cDiskFile::Read(void* buffer, DWORD* count) {
    if (!mOpen)
        return Fail("The file " + QuotedPath() + " is not open.");
    // Unsigned subtraction, which is right only while mPosition is within the length. With length
    // 10 and position 8, a request for 5 is cut to 2, and at the end it gives 0 bytes and still
    // succeeds.
    const DWORD left = GetLength() - mPosition;
    if (*count > left)
        *count = left;
    std::memcpy(buffer, mBytes.data() + mPosition, *count);
    mPosition += *count;
    return 1;
}

WORD cDiskFile::SetLength(DWORD length) {
    if (!mOpen || !mWritable)
        return Fail("The file " + QuotedPath() + " is not open for writing.");
    // Growing fills the new part with zero bytes. Shrinking pulls the position back: at position
    // 8, a new length of 5 moves it to 5.
    mBytes.resize(length);
    if (mPosition > length)
        mPosition = length;
    mChanged = true;
    return 1;
}

void cDiskFile::SetPosition(DWORD position) {
    // The end itself is a valid position, where Write appends.
    if (position > GetLength())
        throw cStreamException(cStreamException::Cause::BadPosition,
                               "a position past the end of " + QuotedPath());
    mPosition = position;
}

void cDiskFile::ReadBlock(void* buffer, DWORD* count) {
    // All or nothing, unlike Read: when too little is left, it throws with the buffer and position
    // untouched.
    if (*count > GetLength() - mPosition)
        throw cStreamException(cStreamException::Cause::EndOfData,
                               "the data of " + QuotedPath() + " ends first");
    std::memcpy(buffer, mBytes.data() + mPosition, *count);
    mPosition += *count;
}

void cDiskFile::Write(const void* buffer, DWORD* count) {
    if (!mOpen || !mWritable)
        throw cStreamException(cStreamException::Cause::Damaged,
                               QuotedPath() + " is not open for writing");
    // The sum is widened before the comparison, because a large count could wrap in 32 bits and
    // pass. After this check, the 32-bit sums below fit.
    if (mPosition + static_cast<std::size_t>(*count) > kMaxFileBytes)
        throw cStreamException(cStreamException::Cause::TooLarge,
                               QuotedPath() + " would grow too large");
    // Only the part past the end adds length: 5 bytes at position 8 of 10 overwrite 2 and grow the
    // copy to 13.
    if (mPosition + *count > mBytes.size())
        mBytes.resize(mPosition + *count);
    std::memcpy(mBytes.data() + mPosition, buffer, *count);
    mPosition += *count;
    mChanged = true;
}
