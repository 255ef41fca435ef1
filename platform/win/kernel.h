#pragma once
// The Windows kernel on this platform: global memory, files, profile strings,
// modules and their resources, tasks and time. No windows here (user.h, gdi.h).

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---- global memory --------------------------------------------------------
// A global handle is an entry of one table for the process, never an address:
// lock it to reach the bytes, for fixed blocks too. Handles stay valid across
// GlobalReAlloc and are never reused, so a stale handle fails (answers 0)
// instead of reaching another block. GlobalLock counts locks (GlobalFlags'
// low byte) and answers the block's current address. An unlocked block may
// move when it is reallocated; a locked block never moves, so growing a locked
// block beyond its room fails. GMEM_ZEROINIT clears new bytes, on growth too.
// GMEM_SHARE and GMEM_DDESHARE are accepted and mean nothing more here: every
// block belongs to the process. GlobalCompact answers the free memory of the
// machine (MemAvailable), capped at 0x7FFFFFFF.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL mem);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);
HGLOBAL GlobalHandle(const void* block);
DWORD GlobalCompact(DWORD minFree);
void hmemcpy(void* dest, const void* src, long count);

// ---- files ---------------------------------------------------------------
// An HFILE is a POSIX descriptor. File names are code page 1252 text, turned
// into the file system's names at the system call, aliases of names 1252
// cannot hold standing for their real names (file_names.h; a name with an
// alias this run never gave is not found); relative names are relative to the working
// directory; OpenFile of a bare "NAME.DLL"/"NAME.EXE" follows the module
// naming rule (win::ResolveModulePath). Only regular files open: a directory,
// device or pipe fails with DOS error 5. A failure leaves the DOS error code
// (DosErrorFromErrno) in OFSTRUCT::nErrCode and in GetLastDosError().
// OpenFile: OF_PARSE only fills szPathName with the full name and answers 0;
// OF_EXIST opens and closes, answering 1; OF_DELETE removes the file,
// answering 1; OF_REOPEN opens szPathName again; OF_CREATE makes or cuts the
// file and opens it for reading and writing. Sharing modes are advisory
// (flock): OF_SHARE_EXCLUSIVE takes an exclusive lock, OF_SHARE_DENY_WRITE
// and OF_SHARE_DENY_READ a shared one, the others none; a conflicting lock
// held by another opener (in this or another process) fails the open with DOS
// error 32. Openers that take no lock are not stopped. OF_VERIFY, OF_PROMPT
// and OF_CANCEL are ignored.
// _lread/_hread read until the count or the end of the file; _lwrite/_hwrite
// write everything or fail (a short write is an error); writing 0 bytes cuts
// the file at the current position. _llseek answers the new position, or
// HFILE_ERROR (also beyond 2 GB, which a LONG cannot answer).
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// Long enough for this platform's paths; the old 128 would cut them.
#define OFS_MAXPATHNAME 4096
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode; // DOS error code of the last failure, 0 on success
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
using LPOFSTRUCT = OFSTRUCT*;

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style);
HFILE _lopen(LPCSTR path, int readWrite);
HFILE _lcreat(LPCSTR path, int attribute);
HFILE _lclose(HFILE file);
UINT _lread(HFILE file, void* buffer, UINT bytes);
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);
long _hread(HFILE file, void* buffer, long bytes);
long _hwrite(HFILE file, const void* buffer, long bytes);
LONG _llseek(HFILE file, LONG offset, int origin);
// The DOS error code of the calling thread's last failed file call.
UINT GetLastDosError();
// The DOS error code for an errno value (ENOENT 2, EACCES 5, EMFILE 4, EEXIST 80, ...).
UINT DosErrorFromErrno(int error);
// GetTempFileName makes "~PRE" + four hex digits + ".TMP" (the first three
// characters of the prefix) in $TMPDIR, else /tmp. With number 0 it finds a
// free number and makes the file exclusively (mode 0600), answering the
// number; with another number it only builds the name. Writes at most
// win::kTempFileNameMax bytes with the zero; a longer name answers 0.
#define TF_FORCEDRIVE 0x80
int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
UINT GetTempDrive(char driveLetter);

// ---- profile strings (INI files in the configuration directory) -----------
// GetWindowsDirectory answers $XDG_CONFIG_HOME/zevra (else ~/.config/zevra),
// with no trailing "/", made 0700 on first use; when the buffer is too small
// it answers the size needed, zero included. GetSystemDirectory answers the
// program's directory. Get/WriteProfileString work on win.ini there; the
// Private calls on the named file, a bare name living in that directory.
// Sections and keys compare without regard to case; the first section of a
// name is the one read and written. A NULL section lists the sections, a NULL
// key the section's keys (each ended by a zero, the list by one more); a list
// that does not fit answers size - 2, a text size - 1. Values lose blanks at
// both ends, and a pair of enclosing quotes. Writing: a NULL text deletes the
// key, a NULL key the section; a text with a line end, a key with "=" or a
// leading ";" or "[", or a section with "]" is refused (FALSE), as it would
// change the file's shape. The file is written whole beside itself, synced
// and renamed into place, keeping its mode and its line ends. Files are
// written in UTF-8; one that is no valid UTF-8 is read as code page 1252 (and
// written in UTF-8 at its next change). A value beginning with "/" is read
// as a file name (aliases for names 1252 cannot hold, file_names.h); aliases
// in a written value are stored as the real names. WIN.INI's [devices]
// section is the printers' list (win::SetDeviceSectionSource): it is never
// read from the file, and writing it is refused.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned,
                            int size, LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
// The folder of the user's own files that all their databases share (the
// label types): $XDG_DATA_HOME/zevra (else ~/.local/share/zevra), with no
// trailing "/", made 0700 on first use (with its missing parents); sized as
// GetWindowsDirectory is.
UINT GetUserDataDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- modules and their resources -------------------------------------------
// An HINSTANCE is a module record of this layer (the program or a shared
// library); records stay valid addresses for the whole run. LoadLibrary maps
// the name by the naming rule (win::ResolveModulePath), dlopens the file and,
// at the first reference, calls its exported
//   extern "C" int LibMain(HINSTANCE, WORD dataSeg, WORD heapSize, LPSTR cmdLine)
// (dataSeg 0, heapSize 8192, cmdLine ""): 0 refuses the start, and the load
// fails. A failure answers nullptr (never a small number) with the reason in
// win::LastErrorText(). The last FreeLibrary calls the exported
// extern "C" int WEP(int) and unloads. A library linked at load time is
// started the same way by a LoadLibrary of its name. GetProcAddress finds a
// module's own exported entries by name (not by ordinal), answering nullptr
// otherwise. A null instance in GetModuleFileName and GetModuleHandle means
// the program. MakeProcInstance answers the procedure itself.
// Resources: each module's compiled image (zv_add_resources). FindResource
// takes MAKEINTRESOURCE ordinals or names ("#123" is the ordinal 123; names
// compare without regard to case) for name and type. LoadResource answers the
// bytes' address, LockResource gives it back; the bytes are the module's
// read-only data, unchanged; FreeResource does nothing. LoadString copies
// string `id` in code page 1252, cut to bufferMax - 1 bytes with its zero,
// and answers the bytes copied; 0 and an empty buffer when there is none.
HINSTANCE LoadLibrary(LPCSTR libFileName);
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);
int GetModuleFileName(HINSTANCE module, LPSTR fileName, int size);
HMODULE GetModuleHandle(LPCSTR moduleName);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// ---- tasks, time, errors -------------------------------------------------
// A task is the process: GetCurrentTask answers one non-null handle for it
// (tests may pretend otherwise: win::SetCurrentTaskForTesting). GetTickCount
// counts milliseconds on the monotonic clock, or on the clock a test drives
// by hand (win::UseManualClockForTesting). SetErrorMode keeps the mode and
// answers the previous one; nothing else reads it here. DebugBreak raises
// SIGTRAP only when a debugger is attached, otherwise it writes a line to
// stderr and returns. OutputDebugString writes to stderr.
HTASK GetCurrentTask();
DWORD GetTickCount();
// The calendar date and time of day where the program runs. While the
// hand-driven clock of the tests is on, the time it was set to
// (win::SetLocalTimeForTesting; else the real time when the clock was
// turned on), moved on as the clock moves.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1 to 12
    WORD wDayOfWeek; // 0 Sunday to 6
    WORD wDay;       // 1 to 31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);
// The OEM code page of the keyboard: 437, as for a keyboard set up for the
// United States (this platform has no DOS code page of its own).
int GetKBCodePage();
DWORD GetCurrentTime();
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT SetErrorMode(UINT mode);
void DebugBreak();
void OutputDebugString(LPCSTR text);

// ---- strings --------------------------------------------------------------
// lstrcmp compares bytes as unsigned values; lstrcmpi folds ASCII and the
// Latin-1 letters of code page 1252 first. lstrcpyn copies at most max - 1
// bytes and always ends with a zero.
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// wsprintf as Windows has it: %d %u %ld %lu %x %X %lx %lX %s %c with flags,
// width and precision; "%ld" reads a 32-bit LONG. Never writes more than the
// old limit of 1,024 bytes with its terminating zero; answers the length.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// ---- this platform's own additions ------------------------------------------
namespace win {

// The size Windows documents for GetTempFileName's buffer.
inline constexpr std::size_t kTempFileNameMax = 144;

// The module naming rule, the one used by LoadLibrary, OpenFile (for a bare
// "NAME.DLL" or "NAME.EXE") and WinExec: "NAME.dll" is the file "name.so" and
// "NAME.exe" the file "name" (NAME in lower case) in the program's own
// directory (the directory of /proc/self/exe), or, when the caller gives a
// directory ("dir/NAME.dll"), in that directory; nowhere else: no search path,
// no working directory. A name without an extension is a library. Answers the
// full path (UTF-8), or "" for a name the rule does not cover (another
// extension, an empty name, a name of "." or ".."). Does not look at the disk.
std::string ResolveModulePath(std::string_view name);

// The directory of the running program, with no trailing "/".
std::string ProgramDirectory();

// Reads up to `bytes` bytes at the file offset `offset`, which may lie beyond
// the 2 GB that _llseek can answer; the file's current position is neither
// used nor moved. Answers the bytes read (fewer only at the end of the file),
// or (UINT)HFILE_ERROR with the DOS error in GetLastDosError().
UINT ReadFileAt(HFILE file, std::uint64_t offset, void* buffer, UINT bytes);

// The user's home folder as the system names it (code page 1252, an alias
// where 1252 cannot hold a name), with no trailing "/": $HOME, else the
// account's home directory, else "/".
std::string UserHomeDirectory();

// WIN.INI's [devices] section: each printer's device name with its
// "driver,port" value, in the order listed. The window half, which lists the
// printers, gives the source when it loads; without one the section is empty.
// The source is called on every read of the section.
using DeviceSectionSource = std::vector<std::pair<std::string, std::string>> (*)();
void SetDeviceSectionSource(DeviceSectionSource source);

// The readable reason of the calling thread's last failure of LoadLibrary,
// FindResource, a dialog template or a printer ("" after a success).
std::string LastErrorText();
void SetLastErrorText(std::string text);

// The instance of the module (the program or a shared library) that holds
// the given address; nullptr when no module holds it. Works for modules linked
// at load time as well as for those loaded with LoadLibrary.
HINSTANCE ModuleFromAddress(const void* address);

namespace detail {
// One per module: hidden visibility keeps each shared library's own copy.
__attribute__((visibility("hidden"))) inline const char moduleAnchor = 0;
} // namespace detail

// The calling module's own instance: the program's in the program, a
// library's inside that library (including libraries linked at load time).
__attribute__((visibility("hidden"))) inline HINSTANCE ThisModule() {
    return ModuleFromAddress(&detail::moduleAnchor);
}

// The size of the resource whose bytes start at `data` (the address
// LoadResource answers), in any module's images; 0 when none starts there.
// For the callers that are handed a resource by its loaded handle alone
// (PrintDlg's template handles).
DWORD ResourceSizeAt(const void* data);

// Makes a compiled resource image (.res bytes) the resources of the module
// that holds `image`. Called by the code that zv_add_resources generates, when
// the module loads; the bytes must stay for as long as the module is loaded
// (they are the module's own read-only data). A damaged image is refused with
// a line on stderr; the module then has no resources. Never throws.
void RegisterModuleResources(const void* image, std::size_t size) noexcept;
// Forgets the image again, when its module unloads.
void UnregisterModuleResources(const void* image) noexcept;

// ---- what the system tells of this machine (for the About box)
// The bytes of memory free for programs (MemAvailable of /proc/meminfo, else
// the free memory sysinfo counts); 0 when the system tells neither.
std::uint64_t AvailableMemory();
// The share of the machine's memory that is free for programs, and the share
// of the file handles the program may still open (of its limit, else of the
// system's, /proc/sys/fs/file-nr), in percent; -1 when the system does not
// tell.
int FreeMemoryPercent();
int FreeFileHandlesPercent();
// The processor's name as the system gives it (code page 1252): the first
// "model name" of /proc/cpuinfo, else the machine's name that uname gives;
// "" for neither.
std::string ProcessorName();

// For tests: the total of bytes that global memory may hold at once (0: no
// limit), so that out-of-memory paths can be driven.
void SetGlobalMemoryLimitForTesting(std::size_t bytes);
// For tests: pretend to be another task (nullptr: the real one again).
void SetCurrentTaskForTesting(HTASK task);

// For tests: a clock that moves only when the test moves it. While it is on,
// GetTickCount answers its time and the window layer's timers fall due by it
// (SetTimer counts from the moment it is called); the real clock's passing
// fires nothing. It starts at the real clock's time. The test kit's
// ManualClock turns it on for a scope.
void UseManualClockForTesting(bool manual);
bool ClockIsManual();
// Moves the hand-driven clock on (nothing while it is off).
void AdvanceClockForTesting(DWORD milliseconds);
// Sets the date and time that GetLocalTime answers while the hand-driven
// clock is on (its day of week is worked out; nothing while it is off).
void SetLocalTimeForTesting(const SYSTEMTIME& time);

} // namespace win
