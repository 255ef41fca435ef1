#pragma once
// The Windows kernel on this platform: global memory, files, profile strings,
// modules and their resources, tasks and time. No windows here (user.h, gdi.h).

#include "platform/win/wintypes.h"

// ---- global memory --------------------------------------------------------
// Handles stay valid across GlobalReAlloc; GlobalLock counts locks and answers
// the block's current address (which a reallocation may change: lock again).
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
#define TF_FORCEDRIVE 0x80
int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
UINT GetTempDrive(char driveLetter);

// ---- profile strings (INI files in the configuration directory) -----------
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned,
                            int size, LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- modules and their resources -------------------------------------------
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
HTASK GetCurrentTask();
DWORD GetTickCount();
DWORD GetCurrentTime();
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT SetErrorMode(UINT mode);
void DebugBreak();
void OutputDebugString(LPCSTR text);

// ---- strings --------------------------------------------------------------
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
