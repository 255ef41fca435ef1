#pragma once
// The records that the front end, the import/export engine and the filter
// libraries share: the 68-byte format record, the import and the export
// control block, the filter status codes and the signatures of the filters'
// exports.
//
// The control blocks are in-memory records passed between the front end, the
// engine and a filter of the same process: typed structs whose field comments
// give the block's documented byte offset. Pointers in them are native
// pointers. The format record is a fixed 68-byte layout; where its bytes leave
// the process they are read and written field by field (ReadFormatInfo,
// WriteFormatInfo).

#include "platform/win/wintypes.h"

#include <cstddef>
#include <span>

// ---- status codes (16-bit; the front end compares them as signed numbers) ----
constexpr SHORT IE_OK = 0;
constexpr SHORT IE_END_OF_SOURCE = -1;    // TXTIN, WKSIN: no further record
constexpr SHORT IE_DBF_END_OF_SOURCE = 1; // DBFIN: no further record
constexpr SHORT IE_NO_RECORD_BUFFER = 8;  // TXTIN, DBFIN: record buffer not had
constexpr SHORT IEERR_CANNOT_OPEN = static_cast<SHORT>(37124);     // 0x9104
constexpr SHORT IEERR_NO_MEMORY = static_cast<SHORT>(37125);       // 0x9105
constexpr SHORT IEERR_RECORD_TOO_LONG = static_cast<SHORT>(37127); // 0x9107

// ---- sizes fixed by the interface --------------------------------------------
constexpr std::size_t IE_FORMAT_INFO_SIZE = 68;
constexpr std::size_t IE_MAX_FORMATS = 50;           // room in the engine's format table
constexpr std::size_t IE_RECORD_BUFFER_SIZE = 65500; // record buffer, NUL included
constexpr std::size_t IE_MAX_FIELDS = 2200;          // entries of the field map
constexpr std::size_t IE_FIELD_TYPE_BYTES = 18191 - 4957;
constexpr std::size_t IE_PATH_SIZE = 256;
constexpr std::size_t IE_OPTION_STRING_SIZE = 20;

// Field-type codes (import block, one byte per source field).
constexpr BYTE IE_FIELD_TEXT = 16;

// Format kinds for IexGetFormats.
constexpr WORD IE_KIND_IMPORT = 1;
constexpr WORD IE_KIND_EXPORT = 2;

// Delimiter codes (import block offset 18,191, export block offset 4).
constexpr WORD IE_DELIM_COMMA = 1;
constexpr WORD IE_DELIM_TAB = 2;
constexpr WORD IE_DELIM_SEMICOLON = 3;
constexpr WORD IE_DELIM_SPACE = 4;
constexpr WORD IE_DELIM_RETURN = 5;
constexpr WORD IE_DELIM_LINEFEED = 6;

// Format ids of the text filters.
constexpr WORD IE_FORMAT_TEXT = 1;
constexpr WORD IE_FORMAT_TEXT_LF = 101; // TXTIN: "Text Macintosh"; TXTOUT: "Text ASCII"

// Format ids of the dBASE and Paradox filters.
constexpr WORD IE_FORMAT_DBASE2 = 4;
constexpr WORD IE_FORMAT_DBASE3 = 5;
constexpr WORD IE_FORMAT_DBASE4 = 6;
constexpr WORD IE_FORMAT_PARADOX2 = 7;
constexpr WORD IE_FORMAT_PARADOX3 = 8;

// The format record. Its natural layout has no padding, so the struct is the
// 68 bytes themselves; the static_assert below guards that.
struct IEFORMATINFO {
    // Value-initialised (IEFORMATINFO{}) it is all zero.
    char name[32];         // 0: display name, NUL-terminated
    WORD formatId;         // 32
    WORD newDatabase;      // 34: 1 when an import of this format may create a database
    WORD hasOptions;       // 36: 1 when IEPROMPTUSER shows an options dialog
    BYTE reserved[14];     // 38: zero
    char extensions[4][4]; // 52: up to four extensions, NUL-terminated, others empty
};
static_assert(sizeof(IEFORMATINFO) == IE_FORMAT_INFO_SIZE);
static_assert(offsetof(IEFORMATINFO, formatId) == 32);
static_assert(offsetof(IEFORMATINFO, extensions) == 52);

// The 68 bytes of a format record, little-endian, field by field.
inline void WriteFormatInfo(const IEFORMATINFO& info, std::span<BYTE, IE_FORMAT_INFO_SIZE> bytes) {
    auto put16 = [&](std::size_t at, WORD value) {
        bytes[at] = static_cast<BYTE>(value & 0xFF);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
    };
    for (std::size_t i = 0; i < 32; ++i)
        bytes[i] = static_cast<BYTE>(info.name[i]);
    put16(32, info.formatId);
    put16(34, info.newDatabase);
    put16(36, info.hasOptions);
    for (std::size_t i = 0; i < 14; ++i)
        bytes[38 + i] = info.reserved[i];
    for (std::size_t e = 0; e < 4; ++e)
        for (std::size_t i = 0; i < 4; ++i)
            bytes[52 + 4 * e + i] = static_cast<BYTE>(info.extensions[e][i]);
}

// Reads a format record from its 68 bytes; answers false (and leaves `info`
// cleared) when fewer bytes are there. The texts are cut at their fields' ends,
// so that a record without its NUL bytes never reads as a longer text.
inline bool ReadFormatInfo(std::span<const BYTE> bytes, IEFORMATINFO& info) {
    info = IEFORMATINFO{};
    if (bytes.size() < IE_FORMAT_INFO_SIZE)
        return false;
    auto get16 = [&](std::size_t at) {
        return static_cast<WORD>(bytes[at] | (static_cast<WORD>(bytes[at + 1]) << 8));
    };
    for (std::size_t i = 0; i < 31; ++i)
        info.name[i] = static_cast<char>(bytes[i]);
    info.formatId = get16(32);
    info.newDatabase = get16(34);
    info.hasOptions = get16(36);
    for (std::size_t i = 0; i < 14; ++i)
        info.reserved[i] = bytes[38 + i];
    for (std::size_t e = 0; e < 4; ++e)
        for (std::size_t i = 0; i < 3; ++i)
            info.extensions[e][i] = static_cast<char>(bytes[52 + 4 * e + i]);
    return true;
}

// The import control block: one import run, owned by the front end.
struct IMCONTROLBLOCK {
    WORD reserved0 = 0;                   // 0: 0
    LONG recordWanted = 0;                // 2: number of the record wanted, from 1
    LONG sourceRecords = 0;               // 8: source records when known, else 0
    WORD formatId = 0;                    // 14: recognised format id, 0 = none
    BYTE restart = 0;                     // 20: non-zero: start again at the source's beginning
    LONG filterPosition = 0;              // 23: the filter's own record position
    HGLOBAL recordBuffer = nullptr;       // 27: record buffer (65,500 bytes, moveable)
    char* recordText = nullptr;           // 29: the buffer's address while the filter has it locked
    WORD session = 0;                     // 33: the database engine's session number
    HGLOBAL optionString = nullptr;       // 35: option string block (20 bytes), 0 = none yet
    char* optionText = nullptr;           // 37: its address while a filter has it locked
    char filterDirectory[IE_PATH_SIZE]{}; // 45: directory of the filter libraries
    char sourcePath[IE_PATH_SIZE]{};      // 301: full path of the source file
    WORD fieldMap[IE_MAX_FIELDS]{};       // 557: one word per source field
    BYTE fieldTypes[IE_FIELD_TYPE_BYTES]{}; // 4,957: field-type code of each source field
    WORD delimiter = 0;                     // 18,191: delimiter code 1..6
    WORD promptDone = 0;                    // 18,193: 1 (set by TXTIN's prompt)
    WORD quotes = 0;                        // 18,195: 1 = fields may be in double quotes
    WORD reserved18199 = 0;                 // 18,199: 0
    LONG resumeOffset = 0;                  // 18,201: file offset at which the next record starts
    HWND parentWindow = nullptr;            // 18,205: parent of any options dialog
};

// The front end's progress callback: the current record number in, non-zero
// out when the user has cancelled. Never throws.
using IMPEXPUPDATEPROC = int (*)(LONG record);

// The export control block: one export run, owned by the front end.
struct EXCONTROLBLOCK {
    WORD reserved0 = 0;                    // 0: 0
    WORD formatId = 0xFFFF;                // 2: format id of the target
    WORD delimiter = 0;                    // 4: delimiter code 1..5 (TXTOUT)
    WORD recordEnd = 0;                    // 6: record end code (TXTOUT: 1 = CR LF)
    LONG recordCounter = 0;                // 8: the filter's record counter after the run
    WORD quotes = 0;                       // 12: 1 = text fields in double quotes
    WORD fieldTemplates = 0;               // 14: 1 = "Use Field Templates"
    WORD reserved16 = 0;                   // 16: 0
    HGLOBAL optionString = nullptr;        // 20: option string block, 0 = none yet
    char* optionText = nullptr;            // 22: its address while locked
    IMPEXPUPDATEPROC progress = nullptr;   // 26: the front end's IMPEXPUPDATE
    WORD session = 0;                      // 30: the database engine's session number
    WORD recordSet = 0;                    // 32: engine handle of the record set
    char filterDirectory[IE_PATH_SIZE]{};  // 34: directory of the filter libraries
    char targetPath[IE_PATH_SIZE]{};       // 290: full path of the target file
    WORD fieldIds[IE_MAX_FIELDS]{};        // 546: field ids in output order, ended by 0
    WORD fieldWidths[IE_MAX_FIELDS]{};     // 4,946: output width of each listed field
    WORD fieldStarts[IE_MAX_FIELDS + 1]{}; // 9,346: start of each field in a fixed-width record
    HWND parentWindow = nullptr;           // 15,946: parent of any options dialog
};

// The exports of a filter library, as the engine calls them. None of them
// lets an exception out.
extern "C" {
using IEGETLOCALFORMATINFOPROC = SHORT (*)(IEFORMATINFO* formats);
using IEPROMPTUSERPROC = SHORT (*)(void* controlBlock);
using IMHANDLESOURCEFILEPROC = SHORT (*)(IMCONTROLBLOCK* block);
using IMOPENIMPFILEPROC = SHORT (*)(IMCONTROLBLOCK* block);
using IMFILTERFILEPROC = SHORT (*)(IMCONTROLBLOCK* block);
using IMCLOSEIMPFILEPROC = SHORT (*)(IMCONTROLBLOCK* block);
using EXFILTERFILEPROC = SHORT (*)(EXCONTROLBLOCK* block);
using WEPPROC = int (*)(int exitCode);
// The text of the last refusal or warning of the library's most recent call
// ("" when there was none), copied NUL-terminated into `buffer` (cut to
// `size`); answers its full length. Lets the engine and the tools say
// plainly why a file was refused or a record cut.
using IEGETMESSAGEPROC = SHORT (*)(char* buffer, SHORT size);
}
