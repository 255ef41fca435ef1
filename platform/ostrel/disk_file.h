#pragma once
// cDiskFile: the class library's byte stream over a file on disk. Open reads
// the whole file; reads, writes, positions and the length then work on that
// copy, and Close puts a changed copy in the file's place at once: written
// under a temporary name beside the file and renamed over it, the file's
// permission bits kept (win::TargetFile), so that a crash, a full disk or a
// file-size limit leaves the old file whole and a reader never sees a torn
// one.
//
// Open modes are the Windows open-file flags: the access in the low bits
// (0 read, 1 write, 2 both; without write access Close never writes), 0x10
// exclusive sharing, and 0x1000 to create the file when it is missing, which
// Open does by calling the object's Create over an empty copy and putting
// the result in place before it answers. Exclusive sharing is a lock file
// beside the file (its name and ".lock"), locked from the start of Open to
// the end of Close, so that one operation of each program at a time reads
// and changes the file: another program's open waits for it (a few seconds
// at most, then Open fails). Programs that open without it are not stopped.
//
// The operations answer 1 for success and 0 for failure; after a failure
// GetFailure says why as a sentence for the user, naming the file (code page
// 1252). Paths are code page 1252 text, as the file support library takes
// them.

#include "platform/ostrel/stream.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <string>

inline constexpr WORD kFileModeRead = 0x0000;
inline constexpr WORD kFileModeWrite = 0x0001;
inline constexpr WORD kFileModeReadWrite = 0x0002;
inline constexpr WORD kFileShareExclusive = 0x0010;
inline constexpr WORD kFileCreateMissing = 0x1000;

class cDiskFile : public cStream {
    OSTREL_DECLARE_CLASS()
public:
    // `path` names the file; `what` names its contents in the reasons
    // ("the label types"), in lower case.
    cDiskFile(const cString& path, std::string what);
    // An open file is closed without writing its changes.
    ~cDiskFile() override;
    cDiskFile(const cDiskFile&) = delete;
    cDiskFile& operator=(const cDiskFile&) = delete;

    // Opens the file in `mode` (above), positioned at 0; 1, or 0 with the
    // file closed and the lock let go.
    virtual WORD Open(WORD mode);
    // Puts a changed copy in the file's place (when opened for writing) and
    // closes; 1, or 0 when the file could not be written (it is then as it
    // was before Open). The lock is let go either way.
    virtual WORD Close();
    // Closes without writing anything: the file stays as Open found it.
    void Discard();
    // Called by Open when the file is missing and the mode asks to create
    // it, the object open over an empty copy: writes what a new file holds
    // and answers 1, or 0 to refuse (Open then fails, nothing is made). The
    // class library's own writes nothing: the new file is empty.
    virtual WORD Create();

    bool IsOpen() const { return mOpen; }
    const cString& GetPath() const { return mPath; }
    // Why the last operation answered 0; "" when none did.
    const std::string& GetFailure() const { return mFailure; }

    // Up to *count bytes at the position, moving past them: *count becomes
    // the number read (fewer at the end). Answers 1 when the file is open.
    WORD Read(void* buffer, DWORD* count);
    // Cuts or lengthens the file to `length` bytes (zeros added); the
    // position is kept, or moved to the new end when it lay beyond it.
    // Answers 1 when the file is open for writing.
    WORD SetLength(DWORD length);

    // The byte stream over the open copy (cStream's contract); a write to a
    // file not open for writing is refused with cStreamException.
    DWORD GetPosition() const override { return mPosition; }
    void SetPosition(DWORD position) override;
    DWORD GetLength() const override { return static_cast<DWORD>(mBytes.size()); }
    void ReadBlock(void* buffer, DWORD* count) override;
    void Write(const void* buffer, DWORD* count) override;

protected:
    // Answers 0 after keeping `why` (a sentence naming the file) as the
    // failure.
    WORD Fail(std::string why);
    // The path in quotes, as the reasons name it.
    std::string QuotedPath() const;

private:
    bool TakeLock();
    void LetGoOfLock();
    // Reads the file into the copy: 1, 0 missing (no failure kept), -1 on
    // another failure (kept).
    int ReadWhole();
    // Puts the copy in the file's place; `isNew`: the file was missing.
    bool PutInPlace(bool isNew);

    cString mPath;
    std::string mWhat;
    std::string mBytes;
    DWORD mPosition = 0;
    bool mOpen = false;
    bool mWritable = false;
    bool mChanged = false;
    DWORD mLock = 0xFFFFFFFF;
    std::string mFailure;
};
