#pragma once
// WKRFILE, the file support library (wkrfile.so, "WKRFILE.dll"): the class
// library opens, reads, writes, positions, copies and deletes files through
// it, makes temporary files, splits file names into their parts and keeps
// application settings in the platform's profile (win.ini).
//
// Every open file is a file record in a memory-glue handle (VYALLOC); that
// handle is the caller's file handle (a 32-bit value, high word 0). Every
// export answers a 16-bit code (OST_... below), 0 for success, and gives its
// results through out-parameters; nothing is thrown across them. Files are
// reached through the kernel layer, so the codes follow the DOS error of the
// failing call.
//
// Texts: paths given to OSTOPEN and OSTCOPYFILE, and the section, key and
// buffer of the settings calls, are counted texts (platform/gkr/counted_text.h:
// a 16-bit count, the characters, a zero). A counted text whose characters
// hold a zero is refused (OST_INVALID_REQUEST; 2 for the settings calls)
// rather than read as a shorter name. OSTDELETE takes a zero-terminated path;
// OSTISPATH and OSTPARSEFILENAME take characters and their count. Characters
// are of code page 1252; the kernel layer turns them into UTF-8 file names.
//
// Paths are this platform's: "/" separates directories and names keep their
// case and length. OSTQPATHSEPCHAR answers "/".

#include "platform/gkr/date_time.h"
#include "platform/win/wintypes.h"

#include <cstddef>

#define WKRFILE_API extern "C" __attribute__((visibility("default")))

// A file handle: the memory-glue handle of the file record.
using OSTHANDLE = DWORD;
inline constexpr OSTHANDLE kOstNoHandle = 0xFFFFFFFF; // the out handle of a failed open

// ---- answers -----------------------------------------------------------------
// DOS errors map to these as OstCodeFromDosError says; codes 15, 16 and 18 come
// only from the file-name parser.
#define OST_OK 0
#define OST_NOT_FOUND 1        // DOS 2, 18
#define OST_ACCESS_DENIED 2    // DOS 5, 16, 17, 65, 86; copy without buffer; settings failed
#define OST_PRINTER 3          // DOS 28, 61, 63
#define OST_INVALID_HANDLE 4   // DOS 6; handle 0 or record not lockable
#define OST_LOCK_VIOLATION 5   // DOS 33
#define OST_EXISTS 6           // DOS 80, 82; copy target exists in mode 0
#define OST_DRIVE 7            // DOS 19, 21
#define OST_INVALID_ACCESS 8   // DOS 12
#define OST_INVALID_REQUEST 9  // DOS 1, 11, 13, 22, 24, 50, 71, 87; a null or ill-formed argument
#define OST_PATH_NOT_FOUND 10  // DOS 3, 15, 20, 51, 53, 55, 64, 67
#define OST_SHARING 12         // DOS 32
#define OST_NO_RESOURCES 13    // DOS 4, 35, 56, 68, 69, 84; no memory for the file record
#define OST_MEDIA 14           // DOS 23, 25, 26, 27
#define OST_BAD_NAME 15        // misplaced drive colon or doubled backslash
#define OST_NAME_TOO_LONG 16   // a DOS-form name longer than eight characters
#define OST_FAILED 17          // every other DOS error; close, read, write, seek, flush failed
#define OST_PARSE_NO_MEMORY 18 // parser without memory, or its scan failed

// OSTOPEN's open flags: only this bit is read.
#define OST_OPEN_CREATE 0x1000
// OSTOPEN's options: let the platform fail critical errors without asking.
#define OST_OPTION_FAIL_CRITICAL 0x0002

// OSTCOPYFILE's modes.
#define OST_COPY_NEW 0       // refuse (OST_EXISTS) when the target exists
#define OST_COPY_OVERWRITE 1 // any mode but 0 and 2: the target is replaced
#define OST_COPY_APPEND 2    // the source is added at the target's end

// The information record OSTQFILEINFO fills: the first 112 bytes of a file
// record.
struct OSTFILEINFO {
    gkr::DateTimeRecord dateTime[3]; //  0: when the file was opened, three times
    DWORD pathBlock;                 // 84: memory-glue handle of the path (counted text), or 0
    DWORD value;                     // 88: the caller's value given to OSTOPEN
    DWORD reserved92;                // 92: 0
    WORD reserved96;                 // 96: 0
    WORD access;                     // 98: access bits given to OSTOPEN
    WORD share;                      // 100: share bits given to OSTOPEN
    WORD options;                    // 102: options given to OSTOPEN
    DWORD reserved104;               // 104: 0
    DWORD reserved108;               // 108: 0
};
static_assert(sizeof(OSTFILEINFO) == 112);
static_assert(offsetof(OSTFILEINFO, pathBlock) == 84);
static_assert(offsetof(OSTFILEINFO, access) == 98);
static_assert(offsetof(OSTFILEINFO, reserved104) == 104);

// ---- exports (ordinals of the original library in front) -------------------
/*  1 */ WKRFILE_API WORD WEP(WORD exitType); // answers 1, does nothing

// Opens the file named by the counted `path` with `access` (0 read, 1 write, 2
// both) and `share` (0x10 exclusive, 0x20 deny write, 0x30 deny read, 0x40 deny
// none; advisory locks here), creating or emptying it when `openFlags` has
// OST_OPEN_CREATE. `value` is kept in the record. On success *handle is the
// new file handle; on failure it is kOstNoHandle and nothing is kept.
/*  2 */ WKRFILE_API WORD OSTOPEN(OSTHANDLE* handle, const char* path, DWORD openFlags, WORD access,
                                  WORD share, WORD options, DWORD value);
// Closes the file and frees its record. The file stays, a temporary one
// (OSTGETTEMPFILE) too. A failed close answers OST_FAILED and keeps the record
// (the handle stays valid; the descriptor is gone, so a second close only
// frees it).
/*  3 */ WKRFILE_API WORD OSTCLOSE(OSTHANDLE handle);
// Writes the file out by closing and reopening it at the same position.
/*  4 */ WKRFILE_API WORD OSTFLUSH(OSTHANDLE handle);
// The code the last positioning call on the file answered; 4 for a bad handle.
/*  5 */ WKRFILE_API WORD OSTFILEERROR(OSTHANDLE handle);
/*  6 */ WKRFILE_API WORD OSTQFILEINFO(OSTHANDLE handle, OSTFILEINFO* info);
// Copies the path-separator text "/" into `buffer` when `size` is at least 1
// (as much of it as fits, with the zero).
/*  8 */ WKRFILE_API void OSTQPATHSEPCHAR(char* buffer, WORD size);
// Reads the setting `key` of `section` in win.ini into the counted `buffer`:
// `size` is the room after the count, the zero included; the count receives
// the length read. Answers 0; 2 when nothing was read (no such key, an empty
// value or a bad argument); 9 when the value is longer than the room (the
// buffer then holds its first size - 1 characters).
/*  9 */ WKRFILE_API WORD OSTGETAPPINFO(const char* section, const char* key, char* buffer,
                                        WORD size);
// Writes the setting; 0, or 2 when it could not be written.
/* 10 */ WKRFILE_API WORD OSTSETAPPINFO(const char* section, const char* key, const char* value);
// The file's descriptor. A descriptor can be wider than 16 bits here.
/* 11 */ WKRFILE_API WORD OSTGETSYSHFILE(OSTHANDLE handle, HFILE* dosHandle);
// Makes a new empty file, exclusively and readable by the user only, in the
// temporary directory ($TMPDIR, else /tmp) and opens it as OSTOPEN would. Its
// name is the path of the record (OSTQFILEINFO's path block, while the file is
// open). The file stays after OSTCLOSE: the caller deletes it (OSTDELETE) when
// it is done with it.
/* 12 */ WKRFILE_API WORD OSTGETTEMPFILE(OSTHANDLE* handle, WORD access, WORD share, WORD options,
                                         DWORD value);
// Copies `source` to `target` (counted paths) in one of the OST_COPY_ modes.
// A copy of a file onto itself is refused with OST_EXISTS.
/* 15 */ WKRFILE_API WORD OSTCOPYFILE(const char* source, const char* target, WORD mode);
/* 16 */ WKRFILE_API WORD OSTDELETE(const char* path);
// Splits `length` characters of `text` into drive, directory, file name, name
// (with its dot) and extension. Each part is copied (no zero) into its buffer
// when the buffer is not null; its length word holds the buffer's capacity on
// entry and the part's length on return. A part longer than its capacity is
// not copied, its length word becomes 0 and the call answers
// OST_INVALID_REQUEST after copying the parts that fit. *driveNumber: 0
// without a drive, 1 for "A:", ..., -1 for a network server; *value := -1.
//
// A text holding a "/" is a path of this platform: "/" separates directories,
// ":" and "\" are ordinary characters and names may be of any length. Any other
// text is read in the DOS form: "C:" drives, "\" directories, "\\SERVER\"
// network names, and a name before the extension of at most eight characters
// (OST_NAME_TOO_LONG), a misplaced colon or doubled backslash OST_BAD_NAME.
// Only a dot after the last separator starts an extension. A text that names
// an existing directory is all directory.
/* 19 */ WKRFILE_API WORD OSTPARSEFILENAME(const char* text, WORD length, char* drive,
                                           WORD* driveLength, char* directory,
                                           WORD* directoryLength, char* fileName,
                                           WORD* fileNameLength, char* name, WORD* nameLength,
                                           char* extension, WORD* extensionLength,
                                           SHORT* driveNumber, LONG* value);
// Writes `count` bytes. A write that cannot be completed (disk full) answers
// OST_FAILED with *written the bytes that reached the file; a failed call
// answers OST_FAILED with *written 0xFFFFFFFF.
/* 21 */ WKRFILE_API WORD OSTWRITE(OSTHANDLE handle, const void* buffer, DWORD count,
                                   DWORD* written);
// Reads up to `count` bytes; fewer only at the end of the file (answer 0). A
// failed read answers OST_FAILED with *read 0xFFFFFFFF.
/* 22 */ WKRFILE_API WORD OSTREAD(OSTHANDLE handle, void* buffer, DWORD count, DWORD* read);
// Cuts (or lengthens) the file to `length` bytes; the position is left there.
/* 23 */ WKRFILE_API WORD OSTSETEOF(OSTHANDLE handle, LONG length);
// The file's length; the position is left at the end.
/* 24 */ WKRFILE_API WORD OSTGETEOF(OSTHANDLE handle, LONG* length);
// 1 when the position is at the end of the file (or the test failed), else 0;
// *code receives the test's code.
/* 25 */ WKRFILE_API WORD OSTEOF(OSTHANDLE handle, WORD* code);
// Moves the position by `offset` from `origin` (0 start, 1 current, 2 end).
/* 26 */ WKRFILE_API WORD OSTSEEKPOS(OSTHANDLE handle, LONG offset, WORD origin, LONG* position);
/* 27 */ WKRFILE_API WORD OSTGETPOS(OSTHANDLE handle, LONG* position);
// 1 when `length` characters of `text` name an existing directory, else 0.
/* 29 */ WKRFILE_API WORD OSTISPATH(const char* text, WORD length);
