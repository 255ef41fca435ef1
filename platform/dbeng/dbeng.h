#pragma once
// The database engine: the numbered Db... calls through which the front end and
// the filter libraries reach their records.
//
// Conventions of every call:
// - The first argument is the session number (0 to 10), except where a call
//   says otherwise. Every call answers a 16-bit status, 0 for success
//   (dbstatus.h); after a failure DbGetSessionStatus describes it.
// - Texts cross this interface in code page 1252, zero-terminated unless a
//   length is passed. A line break inside a value is the pair 0xFF 0x01.
// - Handles are 16-bit and valid within one session. Results of unknown
//   length go into growable blocks: a 32-bit value holding a global memory
//   handle (GlobalAlloc), which the engine enlarges only through the session's
//   _EXPANDHANDLE callback.
// - The engine calls the front end back only through the entries of the
//   session's start block, on the caller's thread, during a call the front end
//   made. No exception ever leaves a call; a callback that throws is taken as
//   an answer of "stop".
// - A change is one transaction: a failed or cancelled call changes nothing.
//
// Storage: a database is two files, the database file (extension "zdb") and
// its companion index file (extension "zdx", the same name otherwise), written
// together as one. Several programs may open one database at once; the lock
// table in the database file names who holds it.

#include "platform/dbeng/dbstatus.h"
#include "platform/win/wintypes.h"

#include <cstddef>

// ---- file names ---------------------------------------------------------------
// The extensions of the two files (the resource library holds the same texts
// as strings 107 and 111 for the dialogs).
#define DB_FILE_EXTENSION "zdb"
#define DB_INDEX_EXTENSION "zdx"

// The longest database file name the start block carries, in bytes, without
// its terminating zero. Paths on this platform may be long, so the name is
// carried whole; a longer one is refused with DBERR_NAMETOOLONG.
#define DB_MAXFILENAME 4095

// ---- field types: the low byte of the field information word -------------------
#define DBTYPE_NUMBER 1
#define DBTYPE_MONEY 2
#define DBTYPE_DATE 4
#define DBTYPE_TIME 8
#define DBTYPE_TEXT 16 // the type of a new field unless another is given
#define DBTYPE_KEYWORD 32
#define DBTYPE_YESNO 64
#define DBTYPE_PICTURE 128 // kept as an attached object, not as text

// The longest field label, in bytes without the terminating zero; label
// buffers are 80 bytes.
#define DB_MAXLABEL 79
// The most fields a database can hold.
#define DB_MAXFIELDS 250

// Record set positions are 0-based: position 0 is the first record.

// ---- the callbacks of the start block -------------------------------------------
// Each gets the session number first (except _EXPANDHANDLE) and answers a
// 16-bit word: 0 means go on; 2 means stop for _CHECKFORUSERABORT,
// _RECOVERWARNING, _GETPASSWORD and _GETNEWPASSWORD.
using DBPERCENTPROC = WORD (*)(WORD session, SHORT value); // -2 open, 0..100, -1 close
using DBSESSIONPROC = WORD (*)(WORD session);
using DBWORDPROC = WORD (*)(WORD session, WORD value);
using DBPROGASSIGNPROC = WORD (*)(WORD session, WORD a, WORD b, WORD c, void* p);
using DBAGGRCELLPROC = WORD (*)(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6,
                                WORD v7, void* p);
// Grows the block to at least `wanted` bytes and stores its locked address
// through `address`; answers 0 when the block kept its handle, else 1.
using DBEXPANDHANDLEPROC = WORD (*)(DWORD block, WORD wanted, void** address);
// The password callbacks fill buffers of DB_PASSWORDBUFFER bytes (31
// characters and the zero); the engine wipes them once used. Their kind is
// DB_ASK_FIRST for the first request, DB_ASK_AFTER_REFUSAL after a refusal,
// DB_ASK_AFTER_HELD after an attempt held back because it came before the
// wait after its name's refusals had passed (the session's status record
// then holds DBERR_LOGINWAIT, with the seconds left at +4 and a text saying
// so).
#define DB_PASSWORDBUFFER 32
#define DB_ASK_FIRST 0
#define DB_ASK_AFTER_REFUSAL 1
#define DB_ASK_AFTER_HELD 2
using DBGETPASSWORDPROC = WORD (*)(WORD session, LPSTR user, LPSTR password, WORD kind,
                                   WORD* changeRequest);
using DBGETNEWPASSWORDPROC = WORD (*)(WORD session, LPSTR user, LPSTR password, LPSTR newPassword,
                                      WORD kind, WORD* flag);
using DBPOINTERPROC = WORD (*)(WORD session, void* p);
using DBTWOWORDPROC = WORD (*)(WORD session, WORD a, WORD b);
using DBFIELDINLAYOUTPROC = WORD (*)(WORD session, WORD unused, WORD* answer);
using DBTEXTPROC = WORD (*)(WORD session, LPCSTR text);
using DBTEXTWORDPROC = WORD (*)(WORD session, LPCSTR text, WORD value);

// The 31 entries, pointers in this order (at +0x1090 to +0x1180 of the start
// block, one pointer apart).
struct DBCALLBACKS {
    DBPERCENTPROC percentIndex;          // _PERCENTINDEX
    DBPERCENTPROC percentSearch;         // _PERCENTSEARCH
    DBPERCENTPROC percentSort;           // _PERCENTSORT
    DBPERCENTPROC percentLex;            // _PERCENTLEX
    DBPERCENTPROC percentRecovery;       // _PERCENTRECOVERY
    DBSESSIONPROC checkForUserAbort;     // _CHECKFORUSERABORT
    DBPROGASSIGNPROC progAssign;         // _PROGASSIGN
    DBAGGRCELLPROC aggrCell;             // _AGGRCELL
    DBEXPANDHANDLEPROC expandHandle;     // _EXPANDHANDLE
    DBGETPASSWORDPROC getPassword;       // _GETPASSWORD (buffers of DB_PASSWORDBUFFER)
    DBGETNEWPASSWORDPROC getNewPassword; // _GETNEWPASSWORD
    DBSESSIONPROC changedRights;         // _CHANGEDRIGHTS
    DBSESSIONPROC removePasswordPrompt;  // _REMOVEPASSWORDPROMPT
    DBPOINTERPROC upgradePrompt;         // _UPGRADEPROMPT (far answer byte)
    DBWORDPROC recalcSecurity;           // _RECALCSECURITY
    DBWORDPROC alertMessage;             // _ALERTMESSAGE
    DBWORDPROC preReport;                // _PREREPORT
    DBWORDPROC recoverWarning;           // _RECOVERWARNING (the number of records to index)
    DBWORDPROC recoverPhase;             // _RECOVERPHASE (records indexed so far)
    void* reserved;                      // the null entry
    DBWORDPROC fatalError;               // _FATALERROR
    DBTWOWORDPROC rplrf;                 // _RPLRF
    DBFIELDINLAYOUTPROC isFieldInLayout; // _ISFIELDINLAYOUT
    DBTEXTPROC atMessage;                // _ATMESSAGE
    DBTEXTWORDPROC atHelp;               // _ATHELP
    DBWORDPROC ditto;                    // _DITTO
    DBSESSIONPROC inAdd;                 // _INADD
    DBSESSIONPROC inUpdate;              // _INUPDATE
    DBTEXTPROC lookupErrorMessage;       // _XLOOKUPERRMSG
    DBPOINTERPROC atLayout;              // _ATLAYOUT
    DBWORDPROC copyDesignPhase;          // _COPYDESIGNPHASE
};

// The start block. The engine copies it at DbStartSession; DbGetSessionBlock
// and DbSetSessionBlock read and replace the copy, so a report run can swap
// its three entries and put them back. Clear it before filling it. The
// offsets are those of this layout: the file name is carried whole
// (DB_MAXFILENAME), so everything after it lies further on than a 128-byte
// name would put it, and the pointers are of this platform's width.
#define DB_STARTBLOCK_VERSION 1007
struct DBSTARTBLOCK {
    BYTE reserved0[128];               // +0x0000
    char fileName[DB_MAXFILENAME + 1]; // +0x0080: the database file name, whole
    void* sessionObject;               // +0x1080: the front end's session object
    WORD keyboardCodePage;             // +0x1088
    WORD version;                      // +0x108A: DB_STARTBLOCK_VERSION
    DBCALLBACKS callbacks;             // +0x1090
    BYTE reserved1[8];                 // +0x1188
    WORD defaults;                     // +0x1190: filled by DbGetStartDefaults
    HINSTANCE instance;                // +0x1198: the program's instance
};

// The session's status record (DbGetSessionStatus), of its last failure.
struct DBSTATUSRECORD {
    WORD status;   // +0: the status of the last failure, 0 when none
    WORD reserved; // +2
    // +4: what the failure concerned: the id of the field whose value was
    // refused (DBERR_BADVALUE, DBERR_CONVERSION, and every later refusal of
    // a value), the field record entry puts the user on; for any other
    // failure the number of the stored record the call was about (its id in
    // the database, 0xFFFF for a higher one), 0 when it was about none.
    WORD subject;
    WORD reserved2; // +6
    char text[256]; // +8: what went wrong, zero-terminated, code page 1252
};

// The offsets above, held to the code (pointers of eight bytes).
static_assert(sizeof(void*) != 8 || (offsetof(DBSTARTBLOCK, fileName) == 0x0080 &&
                                     offsetof(DBSTARTBLOCK, sessionObject) == 0x1080 &&
                                     offsetof(DBSTARTBLOCK, keyboardCodePage) == 0x1088 &&
                                     offsetof(DBSTARTBLOCK, version) == 0x108A &&
                                     offsetof(DBSTARTBLOCK, callbacks) == 0x1090 &&
                                     offsetof(DBSTARTBLOCK, reserved1) == 0x1188 &&
                                     offsetof(DBSTARTBLOCK, defaults) == 0x1190 &&
                                     offsetof(DBSTARTBLOCK, instance) == 0x1198),
              "the start block's offsets are those its comments give");
static_assert(offsetof(DBSTATUSRECORD, subject) == 4 && offsetof(DBSTATUSRECORD, text) == 8,
              "the status record's offsets are those its comments give");

// A field's type and format (DbGetFieldFormat, DbSetFieldFormat).
struct DBFIELDFORMAT {
    WORD type;            // +0: DBTYPE_...
    WORD alignment;       // +2: 0 as entered, 1 left, 2 centre, 3 right (kept for the forms)
    WORD formatCode;      // +4: the style of a text, keyword or yes/no field (kept for the forms)
    signed char decimals; // +6: number fields: decimal places shown, -1 as many as the value has
    BYTE commas;          // +7: number and money fields: 1 to group thousands
    BYTE indexed;         // +8: 1 to keep the field in the index file (text and keyword only)
};

// The database's international settings (DbGetIntlSettings,
// DbSetIntlSettings). A new database gets the fixed defaults given here, stored
// in it, never taken from the machine, so a database reads the same anywhere.
struct DBINTLSETTINGS {
    char currencySymbol[6];  // +0: "$"
    BYTE currencyPosition;   // +6: 1 before the amount, 2 after it
    BYTE currencySpace;      // +7: 1 a blank between symbol and amount, 2 none
    BYTE currencyDecimals;   // +8: decimal places of money plus one (3: two places)
    char decimalSeparator;   // +9: '.'
    char thousandsSeparator; // +10: ','
    char dateSeparator;      // +11: '/'
    BYTE dateOrder;          // +12: 1 month/day/year, 2 day/month/year, 3 year/month/day
    BYTE fullYear;           // +13: 1 four-digit years
    BYTE clock24;            // +14: 1 24-hour times, else with AM/PM
    char timeSeparator;      // +15: ':'
    BYTE dateFormat;         // +16: the default format of date fields, 1-based in string list 201
    BYTE timeFormat;         // +17: the default format of time fields, 1-based in string list 202
    BYTE reserved[14];
};
// Values shown for display (DbGetFieldDisplayText) take the default formats
// +16 and +17: dates 1 "12/31/1999" and 2 "12/31/99" in the order +12 with
// the separator +11, 3 "Dec 31, 1999", 4 "December 31, 1999", 5 "Fri, Dec
// 31, 1999", 6 "Friday, December 31, 1999", 7 "31 December 1999"; times 1
// "13:45", 2 "13:45:30", 3 "1:45 PM", 4 "1:45:30 PM" with the separator
// +15, seconds that are not zero shown by every format. A format outside
// those numbers shows values as they are typed. The typed form (plain texts)
// follows +11 to +15.

// The handle kinds of DbCreateHandle.
#define DBHANDLE_RECORD 1
// A stored object: one text per field id of the open database, set with
// DbPutFieldText and read with DbGetFieldText, DbListItem and DbListCount.
// Its texts are taken as bytes, exactly `length` of them (a sort entry holds
// zero bytes), at most DB_MAXOBJECTTEXT each; an empty text takes the
// field's text away. Only ids of fields the database has are taken
// (DBERR_NOFIELD); a field deleted later takes its text with it.
#define DBHANDLE_OBJECT 24
#define DB_MAXOBJECTTEXT 4096

extern "C" {

// ---- sessions ---------------------------------------------------------------------
// Fills the start block's defaults word (+0x1190) before the front end fills
// the rest. No session number.
DBSTATUS DbGetStartDefaults(WORD* defaults);
// Starts a session from a copy of the block and answers its number (0 to 10).
// Refuses a block whose version is not 1007 and a file name that is not
// zero-terminated within the block. `flags` is not used.
DBSTATUS DbStartSession(const DBSTARTBLOCK* block, WORD* session, WORD flags);
// Copies the session's current start block out, or replaces it.
DBSTATUS DbGetSessionBlock(WORD session, DBSTARTBLOCK* block);
DBSTATUS DbSetSessionBlock(WORD session, const DBSTARTBLOCK* block);
// Report mode. The report state is two bytes: byte 0 the report-mode flag
// (1 while a report runs), byte 1 the run's state byte; DbReportState sets
// both, and the session keeps them until it is set again. A session holds at
// most one report definition at a time: DbBeginReport makes it, and refuses
// a second with DBERR_REPORTACTIVE until DbEndReport takes the first away
// (ending none answers DB_OK).
DBSTATUS DbReportState(WORD session, const BYTE* state);
DBSTATUS DbBeginReport(WORD session);
DBSTATUS DbEndReport(WORD session);
// The report state into two bytes, and whether a report is defined.
DBSTATUS DbGetReportState(WORD session, BYTE* state, WORD* defined);
// Ends the session; a database still open is closed and its locks released.
DBSTATUS DbEndSession(WORD session);
// The status and text of the session's last failure. Answers 0 for any valid
// session; for an invalid one the record says so and DBERR_BADSESSION is answered.
DBSTATUS DbGetSessionStatus(WORD session, DBSTATUSRECORD* record);
// The name under which this session appears in the lock table (the user's
// NetworkID); empty or null: the login name.
DBSTATUS DbSetNetworkId(WORD session, LPCSTR networkId);
// Releases what the engine keeps between sessions; nothing is kept here, so it
// only answers 0.
DBSTATUS DbReleaseResources(WORD a, WORD b);
// The four diagnostic switches of the front end's command line, in order
// BCIT, BIDX, BSEQ, BMAP, kept for the rest of the run (they belong to the
// engine, not to a session). This engine has no diagnostic modes of its own:
// the words are kept and answered by DbGetDiagnostics, and change nothing.
// DBERR_BADARGUMENT for a null block.
DBSTATUS DbSetDiagnostics(const WORD* block);
// The four words last set by DbSetDiagnostics (all 0 before), for developer
// tools and tests. DBERR_BADARGUMENT for a null block.
DBSTATUS DbGetDiagnostics(WORD* block);

// ---- opening, creating, closing, locking ------------------------------------------
// Creates the database named in the start block (both files) with no fields
// and the fixed international settings, and leaves it open. An existing
// database file is never overwritten (DBERR_FILEEXISTS, for a symbolic link
// at the name too, even one to nowhere); both files are made in their folder
// and never through a link, and an index file name another user holds in a
// folder everyone may write to fails the creation (DBERR_STORAGE). A
// creation that fails part-way removes what it made. A caller that cannot finish what it makes
// of the new database gives it up with DbDiscardNewDatabase.
DBSTATUS DbCreateDatabase(WORD session);
// Opens the database named in the start block. `how` is not used. The mode
// word asks the front end for work on its forms before DbAfterOpen: 2 for a
// database that holds stored character screens and no form (the input form
// is to be built from them), 1 when fields were added since its forms were
// stored (the forms are to take them; the byte argument is then 1: with a
// heading), else 0 (the byte argument 0); the one form the front end then
// stores before DbAfterOpen needs no right. The security byte is 0xFF when a
// commit's recalculation of access levels did not end (the front end then
// recalculates, and DbAfterOpen takes it as done), else 0. A database with
// users logs its user in: _GETPASSWORD with kind 0, then 1 after each
// refusal; an answer asking for a change brings _GETNEWPASSWORD, whose new
// password is kept once the old one is right; success calls
// _REMOVEPASSWORDPROMPT and enters the session in the lock table under the
// user's name; an answer of 2, a fifth refusal or a fifth attempt held back
// in a row ends the open with DBERR_LOGIN, the database closed; an attempt that comes
// before the wait after refusals has passed is held back at once, its
// password not checked (Logins, with the users below). Answers DBERR_CANTOPEN for a
// missing file or one that is no database, DBERR_LOCKED when another session
// holds the database lock (DbOp1122 then names the holder), DBERR_NOINDEX when
// the index file is missing or damaged and the user declined its rebuild
// (_RECOVERWARNING answered 2); on Yes the index file is rebuilt with progress
// through _PERCENTRECOVERY and _RECOVERPHASE, and cancelling the rebuild
// (_CHECKFORUSERABORT answered 2) answers DBERR_USERABORT and changes nothing.
// Bodies of stored items whose writers ended before anything named them are
// removed. A database whose files or folder the process may not write (or
// on read-only media) opens read-only: the status record then holds status
// 0 with a text saying so, no lock row is entered, and every change answers
// DBERR_READONLY. A file the user may not read answers DBERR_CANTOPEN with
// a text saying so. A file whose size does not fit its header, or one of
// whose pages fails its checksum, answers DBERR_DAMAGED naming the damage;
// the same damage in the index file takes the road of a missing one. So does
// a records table whose ids do not rise, wherever a walk through the records
// meets it (the rebuild of the index file among them, which then leaves no
// half-made file). A database opened read-only whose last change did not
// finish answers DBERR_STORAGE saying that the next open by a user who may
// write its files rolls the change back. An open that may write the files
// removes the super-journals of changes of both files that no journal needs
// any more (a writer ended in the middle of a commit leaves them).
// SQLite's lock-byte page, the page of a file past 1 GiB that holds the byte
// at 2^30 and that SQLite never writes, keeps no checksum and is not held to
// one.
DBSTATUS DbOpenDatabase(WORD session, WORD how, WORD* mode, BYTE* byteArgument, BYTE* security);
// The work after an open: after an open that answered mode 1 the forms are
// taken as up to date with the fields, after a security byte of 0xFF the
// access levels as recalculated. Answers 0 when open.
DBSTATUS DbAfterOpen(WORD session);
// Closes the session's database: frees its handles and record sets, releases
// its locks. Answers 0 also when nothing was open.
DBSTATUS DbCloseDatabase(WORD session);
// Takes the database for this session alone: DBERR_LOCKED while any other
// session (of this or another program) has it open or locked.
DBSTATUS DbLockDatabase(WORD session);
DBSTATUS DbUnlockDatabase(WORD session);
// Whether the session's user holds `right` (the table is given with the
// users and groups below):
// 0, or DBERR_SECURITY. With `ask` 1 a right not held is asked for through
// _GETPASSWORD: the password of a user who holds it logs that user in
// (_CHANGEDRIGHTS follows); a user who does not hold it is refused as a
// wrong password is, until the fifth refusal, the fifth attempt held back
// in a row or an answer of 2; with 0 nothing is asked.
DBSTATUS DbCheckRight(WORD session, WORD right, WORD ask);
// The name of the user the session is logged in as, zero-terminated in
// `buffer` (DB_USERNAMEBUFFER bytes, code page 1252); empty when it is
// logged in as no one (a database without users, or its user deleted).
#define DB_USERNAMEBUFFER 21
DBSTATUS DbGetLoginName(WORD session, LPSTR buffer);
// The holders of the database as a text list in the block, "NAME on HOST"
// each, ending with an empty text. `kind` 0 lists everyone who has the
// database open, 1 only the holder of the database lock. The flag byte is 1
// when someone other than this session holds the database lock.
DBSTATUS DbGetLockHolders(WORD session, DWORD block, WORD kind, BYTE* flag);
// The text that names whoever else holds the database ("NAME on HOST", several
// joined by ", "), for the message of DBERR_LOCKED; after a lookup of an item
// another session holds (DbFindStoredItem), that item's holder. Needs no
// open database.
DBSTATUS DbOp1122(WORD session, DWORD block);
// The file utility on the database named in the start block, which the
// session must not have open (DBERR_ALREADYOPEN): checks every page of the
// database file but SQLite's lock-byte page (DBERR_DAMAGED at its first
// fault, DBERR_CANTOPEN for a
// missing file or one that is no database), takes it for this session alone
// (DBERR_LOCKED while another session or program has it open; DbOp1122 then
// names the holders) and builds its index file again from the records, with
// progress through _PERCENTRECOVERY and _RECOVERPHASE (cancelled with
// _CHECKFORUSERABORT: DBERR_USERABORT, the old index file kept). The
// database is let go again at the end; 0 when it is in order.
DBSTATUS DbOp1131(WORD session);
// The design copy: makes the database named in the start block of session
// `target` (which has none open) as a copy of the design of the database
// session `source` has open: its fields with their ids, formats and every
// attribute (help, pattern, choice, program flag, values offered, required,
// skip and protect marks, program, check, start value), its international
// and record-entry settings, its structure table and texts; with
// `withItems` not 0 also its stored items (forms, screens, reports, labels,
// specifications, tasks) and their blocks (the users' settings, the task
// table); with `withoutSecurity` 0 also its users, groups, the groups' access
// to fields and the restriction. No record is copied, nor any record's
// picture. The copy is left open in `target`, logged in as `source` is.
// Progress goes to `source`'s _COPYDESIGNPHASE: 0 at the start, then each
// of the DB_COPYDESIGNPHASES phases by its code, 1 to 25 in this order
// (every one told, also those the options leave out), then
// DB_COPYDESIGNEND, also after a failure:
//   1 reading the design, 2 making the files, 3 the fields, 4 the records'
//   room for them, 5 help texts, 6 entry patterns, 7 entry choices,
//   8 program flags, 9 values offered, 10 required marks, 11 skip marks,
//   12 protect marks, 13 programs, 14 checks, 15 start values,
//   16 international settings, 17 record-entry settings, 18 the structure
//   table and the database's texts, 19 forms and screens, 20 reports and
//   labels, 21 the other stored items, 22 the items' blocks, 23 users,
//   24 groups and their access to fields, 25 writing the new database.
// _CHECKFORUSERABORT is asked after each phase is told: 2 ends the call with
// DBERR_USERABORT. A copy that fails or is stopped leaves no file of the new
// database behind and `target` without a database. Refusals: DBERR_FILEEXISTS
// when the new database file exists (or is the source's), DBERR_ALREADYOPEN
// when `target` has a database open, DBERR_BADSESSION when `target` is no
// other session; on a database with users, a copy without them needs right
// 0 (DBERR_SECURITY), as turning the security off does.
#define DB_COPYDESIGNPHASES 25
#define DB_COPYDESIGNEND 0xFFFF
DBSTATUS DbCopyDesign(WORD source, WORD target, WORD withItems, WORD withoutSecurity);
// Groups additions (and changes and deletions) into few transactions until
// DbEndBulkUpdate (for imports and copies of many records): a group is
// committed once it has run about one second (steady clock, looked at every
// 256 records) or holds 1,000,000 records, and at DbEndBulkUpdate, so a crash
// loses at most about the last second's records, never part of a record. A
// call that fails changes nothing; an addition whose keys fail is taken away
// again, and should that fail too (a failing disk) its group is lost whole,
// as in a crash, rather than a record kept without its keys.
// The environment variable ZV_BULK_GROUP=N (N from 1 to 1,000,000), read once
// at the first bulk update of the process, makes every group exactly N
// records whatever the time (for tests of what a crash leaves); any other
// value is ignored.
DBSTATUS DbBeginBulkUpdate(WORD session);
DBSTATUS DbEndBulkUpdate(WORD session);

// ---- the field dictionary -------------------------------------------------------
// Fields are numbered by index from 0 in database order; the id (from 1, never
// reused within a database) is what every other call takes.
DBSTATUS DbGetFieldCount(WORD session, WORD* count);
DBSTATUS DbGetFieldIdByIndex(WORD session, WORD index, WORD* fieldId);
// The information word: the field's type (DBTYPE_...). DBERR_NOFIELD when no
// field has that id.
DBSTATUS DbGetFieldInfo(WORD session, WORD fieldId, WORD* info);
// The label into an 80-byte buffer.
DBSTATUS DbGetFieldLabel(WORD session, WORD fieldId, LPSTR buffer);
DBSTATUS DbGetFieldFormat(WORD session, WORD fieldId, DBFIELDFORMAT* format);
// Changes a field's type and format. A type change converts every stored
// value through its plain text; when one cannot take the new type, nothing
// changes (DBERR_CONVERSION, the status record naming the field). Picture
// fields cannot change type, nor can a field become one. While values are
// converted, progress goes to _PERCENTINDEX (-2 at the start, a percentage
// after each hundredth of the values, -1 at the end, also after a failure)
// and _CHECKFORUSERABORT is asked after each report; its answer 2 ends the
// call with DBERR_USERABORT, every value and the old format kept.
DBSTATUS DbSetFieldFormat(WORD session, WORD fieldId, const DBFIELDFORMAT* format);
// The database's settings (DBINTLSETTINGS); setting them needs rights 14
// and 1.
DBSTATUS DbGetIntlSettings(WORD session, DBINTLSETTINGS* settings);
DBSTATUS DbSetIntlSettings(WORD session, const DBINTLSETTINGS* settings);
// Two attribute bytes of a field: hidden (1116: 1 for a field of access level
// 3 to the session's user, whose values read as empty) and not copied (1118:
// fields here are always copied, 0).
DBSTATUS DbGetAttr1116(WORD session, WORD fieldId, BYTE* value);
DBSTATUS DbGetAttr1118(WORD session, WORD fieldId, BYTE* value);

// ---- structure changes ------------------------------------------------------------
// Adds a field after the last one with the label (kept as given) and the
// format, empty in every record, and answers its id through `fieldId`: an id
// never given before in this database. A null format makes a text field
// (decimals -1, nothing else set). Refusals, with nothing made:
// DBERR_TOOMANYFIELDS when the database holds DB_MAXFIELDS fields or has given
// every id; DBERR_BADFIELDNAME for a label that is empty once its blanks are
// collapsed, longer than DB_MAXLABEL or holding a control character;
// DBERR_DUPFIELDNAME when another field's label has the same key (DbOp1169,
// then DbOp1162); DBERR_BADARGUMENT for a null label or `fieldId`, a type
// that is not one of the eight, or an index asked for a field that is not a
// text or keyword field.
DBSTATUS DbGetFieldList(WORD session, LPCSTR label, const DBFIELDFORMAT* format, WORD* fieldId);
// Deletes a field and every value of it, with its attributes. With records
// in the database this rewrites every record: progress goes to
// _PERCENTINDEX (-2 at the start, percentages, -1 at the end, also after a
// failure) and _CHECKFORUSERABORT is asked along the way; its answer 2 ends
// the call with DBERR_USERABORT and the field, its values and attributes
// kept.
DBSTATUS DbFieldAttrOp1096(WORD session, WORD fieldId);
// Opens one structure change: every structure and field-attribute call up to
// DbBeginDesignChange is one transaction. A failure of any of them (a Cancel
// of a type change or deletion included), or the session's end before the
// commit, undoes the whole change and the dictionary reads as before it.
// Calls outside such a change commit alone. While one is open another 1094
// answers 0 and changes nothing; inside a bulk update it is refused
// (DBERR_BADARGUMENT), in a database open for reading only too
// (DBERR_READONLY).
DBSTATUS DbFieldAttrOp1094(WORD session);
// Whether `label` may name the field `fieldId` (0 for a field still to be
// made): 0, DBERR_BADFIELDNAME or DBERR_DUPFIELDNAME. `handle` is not used.
DBSTATUS DbFieldAttrOp1064(WORD session, WORD handle, WORD fieldId, LPCSTR label);
// Commits the structure change DbFieldAttrOp1094 opened; without one it only
// answers 0 when a database is open.
DBSTATUS DbBeginDesignChange(WORD session);
// The number of fields that can still be added.
DBSTATUS DbOp1163(WORD session, WORD* fieldsLeft);
// Whether the field's type is bound (1) to text; never here: answers 0.
DBSTATUS DbOp1153(WORD session, WORD fieldId, BYTE* bound);
// The two steps of a label's comparison key (80-byte outputs): 1169 trims it
// and collapses runs of blanks, 1162 folds A to Z to lower case. Two labels
// name the same field exactly when their keys are equal.
DBSTATUS DbOp1169(WORD session, LPCSTR label, LPSTR output);
DBSTATUS DbOp1162(WORD session, LPCSTR input, LPSTR output);
// The list of labels as a record-like handle: each field's value is its
// label. Change values with DbPutFieldText and store them all with
// DbPutFieldSpec20 (an empty value keeps the old label); free the handle with
// DbFreeHandle.
DBSTATUS DbGetFieldSpec20(WORD session, WORD* handle);
DBSTATUS DbPutFieldSpec20(WORD session, WORD handle);

// ---- handles and record data -------------------------------------------------------
// A new empty record (kind DBHANDLE_RECORD) until DbAddRecord stores it, or
// a new empty stored object (kind DBHANDLE_OBJECT). Other kinds answer
// DBERR_BADARGUMENT.
DBSTATUS DbCreateHandle(WORD session, WORD* handle, WORD kind);
// Frees a record or list handle (record sets: DbCloseRecordSet). A lock the
// handle held is released.
DBSTATUS DbFreeHandle(WORD session, WORD handle);
// Locks the record for this session: DBERR_LOCKED when another session holds
// it, DBERR_LOCKREFUSED while another session holds the database lock,
// DBERR_ALREADYLOCKED when this handle holds it already. The byte (the
// marked flag) is answered 1 when the stored record is no longer what the
// handle read of it (another session changed or deleted it since), else 0;
// a handle's own pending changes do not mark it. A new record needs no lock
// (answers 0, flag 0).
DBSTATUS DbLockHandle(WORD session, WORD handle, BYTE* flag);
DBSTATUS DbUnlockHandle(WORD session, WORD handle);
// The value of a field as plain text (the form it is typed in), or formatted
// for output by the field's format and the database's settings. At most `size`
// bytes are written; the terminating zero when there is room. A value longer
// than `size` answers DBERR_BUFFERTOOSMALL with as much as fits, terminated.
DBSTATUS DbGetFieldText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size);
DBSTATUS DbGetFieldDisplayText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size);
// Sets a field of the record in memory from text (at most `length` bytes, up
// to a zero byte), parsed by the field's type: DBERR_BADVALUE when it does not
// fit. Empty text empties the field. Stored by DbAddRecord or DbUpdateRecord.
DBSTATUS DbPutFieldText(WORD session, WORD handle, WORD fieldId, LPCSTR text, WORD length);
// The length in bytes of a field's value (the longer of its text and display
// forms, so either fits a buffer of that length plus one); 0 when empty.
DBSTATUS DbListItem(WORD session, WORD handle, WORD fieldId, WORD* length);
// The number of fields of a record or list; 0 for an invalid handle. Answers
// the count, not a status.
WORD DbListCount(WORD session, WORD handle);
// Stores the record as a new one; the handle then stands for it. Releases the
// handle's lock. A required field (DbSetFieldRequired) left empty answers
// DBERR_REQUIRED, the status record's word at +4 naming the first such field
// in database order, and adds nothing.
DBSTATUS DbAddRecord(WORD session, WORD handle);
// One field's text of a record added whole (DbAddRecordTexts): at most
// `length` bytes of `text`, up to a zero byte, as DbPutFieldText takes them.
struct DBFIELDTEXT {
    WORD fieldId;
    WORD length;
    LPCSTR text;
};
// Adds a new record from `count` field texts in one call, for imports and
// other writers of many records: what DbCreateHandle, a DbPutFieldText for
// each text in turn, DbAddRecord and DbFreeHandle do, without a handle.
// Every refusal is theirs, in their order, with the same status and text:
// the first text that does not fit its field (DBERR_BADVALUE, DBERR_NOFIELD,
// DBERR_SECURITY, the status record's word at +4 naming the field), then
// the right to add, required fields and checks. A refused record adds
// nothing. A field given twice keeps its last text. Within a bulk update
// the record joins the current group, as DbAddRecord's do.
DBSTATUS DbAddRecordTexts(WORD session, const DBFIELDTEXT* texts, WORD count);
// Writes the record's changed fields. DBERR_LOCKED when another session holds
// its lock; DBERR_RECORDGONE when it was deleted meanwhile. Releases the lock.
// The look at other sessions' locks, the write and the release of the
// handle's lock are one commit: a handle that holds no lock needs none, and
// a refused change keeps the lock the handle held.
DBSTATUS DbUpdateRecord(WORD session, WORD handle);
// Deletes the record, refused and committed as DbUpdateRecord is; the handle
// then stands for a new empty record.
DBSTATUS DbDeleteRecord(WORD session, WORD handle);

// ---- record sets -------------------------------------------------------------------
// A record set is a cursor over a query: today all records in the order they
// were added; a search and a sort order narrow and order it later.
// Fetching answers a new record handle, or DBERR_NORECORD past either end.
// Records deleted while the set is open leave it; positions count the records
// as they are at the moment of the call.
DBSTATUS DbOpenAllRecords(WORD session, WORD* recordSet);
DBSTATUS DbCloseRecordSet(WORD session, WORD recordSet);
DBSTATUS DbFirstRecord(WORD session, WORD recordSet, WORD* record);
DBSTATUS DbNextRecord(WORD session, WORD recordSet, WORD* record);
DBSTATUS DbPrevRecord(WORD session, WORD recordSet, WORD* record);
DBSTATUS DbCurrentRecord(WORD session, WORD recordSet, WORD* record);
// Moves `step` records from the current one (0: the current one, or the
// first when there is none yet).
DBSTATUS DbMoveRecord(WORD session, WORD recordSet, LONG step, WORD* record);
// The record at a 0-based position; DBERR_NORECORD past the last.
DBSTATUS DbGotoRecord(WORD session, WORD recordSet, LONG position, WORD* record);
DBSTATUS DbGetRecordCount(WORD session, WORD recordSet, DWORD* count);

// ---- numbers and dates as the filters exchange them --------------------------------
// A value of a kind goes between the engine and the filters as a real: a number
// or an amount of money as itself, a date as its day number (day 1 is 1
// January of the year 1 in the Gregorian calendar carried back; 1 January 1900
// is 693,596), a time as the minutes since midnight with the seconds as the
// fraction. The kinds are the field types DBTYPE_NUMBER, DBTYPE_MONEY,
// DBTYPE_DATE and DBTYPE_TIME.

// The room DbFormatNumber needs, its terminating zero included.
#define DB_NUMBERTEXTSIZE 64

// The real that `text` stands for in the field `fieldId`, read by the field's
// type and the database's settings: a number or amount, a date's day number, a
// time's minutes, 1 or 0 for yes/no; for a text or keyword field the text read
// as a decimal number. Empty or blank text answers 0. A text that does not fit
// answers DBERR_BADVALUE with *value 0; a picture field has no number
// (DBERR_BADVALUE); DBERR_NOFIELD when no field has that id.
DBSTATUS DbTextToNumber(WORD session, WORD fieldId, LPCSTR text, double* value);

// Writes `value` of `kind` into `buffer` (at least DB_NUMBERTEXTSIZE bytes) as
// the text that a field of that kind parses by the database's settings, so
// that an import can store it in the target field:
// - number and money: no grouping, no currency symbol, the database's decimal
//   separator. With `option3` 1, `decimals` is the number of decimal places
//   plus one; otherwise it is the number of places itself. Either way 0 (or a
//   negative word) writes as many places as the value needs, as does a value
//   of 10^15 or more (a fixed count of places would not fit the buffer).
// - date: the day number with its fraction dropped, in the database's date
//   order and separator with a four-digit year, whatever style `decimals`
//   names.
// - time: the minutes (seconds from the fraction, cut toward zero) as 24-hour
//   "HH:MM:SS" with the database's time separator, whatever style `decimals`
//   names.
// `field` (the target field's id from an import's field map, or a format
// word), the options 1, 2, 4, 5 and `last` (-1 as a rule) are taken and do not
// change the text. Answers DBERR_BADARGUMENT for another kind or no buffer,
// DBERR_BADVALUE for a value that is not finite, a day outside the years 1 to
// 9999 or a time outside the day; the buffer then holds an empty text.
DBSTATUS DbFormatNumber(WORD session, WORD field, double value, WORD decimals, WORD kind,
                        WORD option1, WORD option2, WORD option3, WORD option4, WORD option5,
                        SHORT last, LPSTR buffer);

// Writes `value` of `kind` into `buffer` (at least DB_NUMBERTEXTSIZE bytes) by
// `settings`, a database's settings as DbGetIntlSettings answers them, exactly
// as DbFormatNumber writes it for that database with `places` decimal places
// (a negative number: as many as the value needs). For an import that asks
// for the settings once a run instead of making a call a value; it needs no
// session and records no failure (DbFormatNumber tells why a value has no
// text). Answers DB_OK; DBERR_BADARGUMENT for another kind or no settings or
// buffer; DBERR_BADVALUE for a value DbFormatNumber refuses. The buffer holds
// an empty text after a failure.
DBSTATUS DbFormatNumberBy(const DBINTLSETTINGS* settings, WORD kind, double value, SHORT places,
                          LPSTR buffer);

} // extern "C"

// ======== record entry, record state, session texts, record sets from searches and sorts
// A field's program (DbPutProgramSpec) runs in the engine's interpreter as
// the field is left (DbNavStep1086, DbNavStep1087) and judges a value typed
// for the field (DbRecordOp1049). What it asks of the front end goes through
// the start block's callbacks, during the step:
//   _PROGASSIGN(session, field, 0, length, text)  a field was set: the text
//                       is its value as typed, zero-terminated, length its
//                       bytes; the answer is not used
//   _ATMESSAGE(session, text)        a message for the status bar
//   _ATHELP(session, text, field)    help about the field whose program runs
//   _ATLAYOUT(session, name)         the form to show, a zero-terminated name
//   _DITTO(session, field)           the field took the value it has in the
//                       record the session stored last (told after
//                       _PROGASSIGN has shown it); the answer is not used
// A callback that throws fails the step with DBERR_CALLBACK.

// The room of the text DbGetRecordText writes, its zero included.
#define DB_RECORDTEXTSIZE 22
// The room of each of the two texts of DbOp1135, its zero included.
#define DB_DATETIMETEXTSIZE 80

// The answers of DbRecordOp1049 through its result word.
#define DBACCEPT_STORED 0  // the value was stored in the record in memory
#define DBACCEPT_CONFIRM 1 // the field's program asks the user to confirm the value
#define DBACCEPT_REFUSED 3 // the text does not fit the field, or its program refuses it
#define DBACCEPT_CHECK 4   // the value does not meet the field's check (DbGetFieldSpec24)
// 2, 5 and 6, which the front end also tells apart, are not answered.

extern "C" {

// ---- record steps -------------------------------------------------------------------
// Each takes a record handle of the session (DBERR_BADHANDLE for any other
// handle). Outside an update run only the field steps run programs; the
// others answer 0 without changing the record.
//
// An update run (a mass update: DbBeginUpdateRun until DbNavStep1088 with
// `run` 1) gives the record's steps the meanings of the three update
// options, each run on a stored record before DbUpdateRecord writes it, in
// this order (the texts of message group 1590, entries 1 to 3, name them):
// - DbNavStep1084, the start step (option 1): each empty field that has a
//   start value (DbPutFieldSpec28) takes it, a value code's value as of now;
// - DbNavStep1088 with `run` 0: each field's update program runs, in the
//   order of fields, over the record as the programs before it left it
//   (below);
// - DbNavStep1083, the closing step (option 2): the program of each field
//   changed so far runs once, in the order of fields, as leaving the field
//   would run it;
// - DbNavStep1085, the edit step (option 3): the record is held to every
//   entry rule, as an addition is: a required field left empty or a value
//   that does not meet its field's check refuses it (DBERR_REQUIRED, naming
//   the field).
// An update run tells the front end nothing through the callbacks: no
// message, help, form or assignment of a program reaches it. A step that
// fails (a program that cannot run, a field the user may not write: the
// status names the field) leaves the record as it was before the step.
//
// The entry mode word of the record's steps (the form's setting word).
DBSTATUS DbOp1132(WORD session, WORD record, WORD value);
// The record's closing step.
DBSTATUS DbNavStep1083(WORD session, WORD record);
// The record's start step. `answer` (when not null) points to a 16-bit word
// that receives the field the step names for entry: 0, none.
DBSTATUS DbNavStep1084(WORD session, WORD record, void* answer);
// The record's edit step.
DBSTATUS DbNavStep1085(WORD session, WORD record);
// The field step and the field-program step for a field `a` (0: none, no
// program runs; DBERR_NOFIELD for an id no field has); `b` and `c`, two
// words of the form, are taken and not used. Either runs the field's program
// over the record in memory, every statement but confirm and refuse, unless
// it ran since the record last changed (so the two steps of one leave run it
// once). A field a goto named is kept for DbGetStepField. A program that
// cannot run (a text in arithmetic, a value that does not fit its field:
// DBERR_BADVALUE naming the field; a callback that failed: DBERR_CALLBACK)
// leaves the record as it was.
DBSTATUS DbNavStep1086(WORD session, WORD record, WORD a, WORD b, WORD c);
DBSTATUS DbNavStep1087(WORD session, WORD record, WORD a, WORD b, WORD c);
// The field the record's last field steps named for entry next (the last
// goto run), 0 for none; reading it forgets it.
DBSTATUS DbGetStepField(WORD session, WORD record, WORD* fieldId);
// Ends the steps: `run` 0 ends those of one record (`record` must be a record
// handle; the next leave of a field runs its program again; in an update run
// the update programs run first), `run` 1 ends a run over many records and
// the update run, if any (`record` is not used and may be 0). Any other
// `run` answers DBERR_BADARGUMENT.
DBSTATUS DbNavStep1088(WORD session, WORD record, WORD run);
// Starts an update run (above) from `spec`, a stored object (DBHANDLE_OBJECT)
// of one update program per field: the text typed into the field of the
// update form, in the program language. In a field's update program an
// expression standing alone is the field's new value ("Salary * 1.1", a text in quotes,
// "TODAY()"); the other statements work as in any program (a field set
// with := is set too; goto, message, help, layout, confirm and refuse do
// nothing). A field without a text (or with blanks only) is left as it is.
// Every text is checked now: one in error answers DBERR_BADPROGRAM, one for
// a picture field DBERR_BADARGUMENT, one for a field the user may not write
// or naming a field the user may not see DBERR_SECURITY, each naming the
// field, and no run starts. Needs right 6. A run already started is
// replaced; the run ends with DbNavStep1088 (`run` 1) or when the database
// closes.
DBSTATUS DbBeginUpdateRun(WORD session, WORD spec);

// ---- record state ---------------------------------------------------------------------
// Copies the state of the stored record `from` to `to`:
// - `to` a record set: its cursor moves onto the record, so that the next
//   and previous records follow from it (a record just added through `from`
//   becomes the set's current record);
// - `to` a record handle: it stands for the same stored record with the same
//   values and pending changes, without the lock `from` holds.
// DBERR_NORECORD when `from` is not stored (a new record not yet added) or
// was deleted meanwhile; DBERR_BADHANDLE for other handles.
DBSTATUS DbCopyRecordState(WORD session, WORD from, WORD to);
// The record's changed flag: 1 when the record in memory holds something to
// store (a new record with any value, a stored record with changed fields,
// either with an attached object given and not yet stored), else 0.
DBSTATUS DbGetRecordFlag(WORD session, WORD record, BYTE* flag);
// The user name of whoever else holds a lock on the record, in `buffer`
// (DB_RECORDTEXTSIZE bytes: a longer name is cut to 21 bytes there, as the
// text only labels the holder), empty when no one else does or the record is
// not stored.
DBSTATUS DbGetRecordText(WORD session, WORD record, LPSTR buffer);
// Stores a typed text in a field of the record in memory, as DbPutFieldText
// does (the whole text up to its zero; a null text empties the field), and
// answers in `result` DBACCEPT_STORED, or DBACCEPT_REFUSED with the record
// unchanged when the text does not fit the field's type, DBACCEPT_CHECK when
// a value that is not empty does not meet the field's check (the status is
// then 0; DbGetSessionStatus is not changed). `fieldId` is a field's id
// (DBERR_NOFIELD otherwise). The field's program then judges the record with
// the new value, running only its conditions, confirm and refuse: refuse
// answers DBACCEPT_REFUSED, confirm DBACCEPT_CONFIRM while `acceptWord` is 0
// (1 once the user accepted the questioned value); either keeps the record
// unchanged and tells the statement's text through _ATMESSAGE.
DBSTATUS DbRecordOp1049(WORD session, WORD record, WORD fieldId, LPCSTR text, WORD* result,
                        DWORD acceptWord);
// Prepares a record not stored yet for a new entry: each empty field with a
// start value (DbPutFieldSpec28) takes it, a value code's value as of now. A
// stored record is left as it is.
DBSTATUS DbRecordOp1089(WORD session, WORD record);

// ---- session and field texts -------------------------------------------------------------
// Today's date and the current time as texts of the database's settings
// (date order, separators, four-digit years when set, 24-hour or AM/PM
// times), into two buffers of DB_DATETIMETEXTSIZE bytes.
DBSTATUS DbOp1135(WORD session, LPSTR dateText, LPSTR timeText);
// The stored form of a derived column's expression and its security flags.
// Until the expression language exists, the stored form is the expression as
// given: the block receives it with its zero, `length` its length with the
// zero, and `flag` the security flags (DbOp1160) of the fields it names for
// the session's user. Which fields an expression names is the language's to
// tell, so until then any expression but an empty one counts as naming every
// field: its flags are those of every field the user's access restricts. A
// null expression is an empty one. `length` and `flag` are 0 after a failure.
DBSTATUS DbOp1137(WORD session, LPCSTR expression, DWORD block, WORD* length, BYTE* flag);
// The converse of DbOp1137: the text a user sees for a derived column's
// stored expression, read from the start of `stored` (null: empty). Until the
// expression language exists both forms are one: the block receives the text
// with its zero and `consumed` the number of characters read, all of them.
// `consumed` is 0 after a failure.
DBSTATUS DbQueryColumns(WORD session, LPCSTR stored, DWORD block, WORD* consumed);
// The security flags of a field a report or a table names (the one-byte
// answer DbOp1137 gives for an expression), for the session's user:
// DBFIELD_NOACCESS | DBFIELD_READONLY for a field of access level 3 to the
// user's group, DBFIELD_READONLY for level 1, else 0. DBERR_NOFIELD when no
// field has that id.
#define DBFIELD_NOACCESS 0x01
#define DBFIELD_READONLY 0x02
DBSTATUS DbOp1160(WORD session, WORD fieldId, BYTE* flags);
// Whether the field must not be left empty (DbSetFieldRequired): 1 or 0.
// Entry asks it of picture fields, whose editor checks it itself.
// DBERR_NOFIELD when no field has that id.
DBSTATUS DbOp1140(WORD session, WORD fieldId, BYTE* value);
// The field's free text, the help that entry shows for it (set with
// DbSetFieldAttr1066), into `buffer` (a line break as 0xFF 0x01), its length
// in bytes through `length`; no zero is written. A text longer than `size`
// fills the buffer and answers DBERR_BUFFERTOOSMALL with `length` = `size`.
// A field without one answers length 0.
DBSTATUS DbGetFieldAttr1065(WORD session, WORD fieldId, LPSTR buffer, WORD size, WORD* length);

// ---- record entry settings of the database -------------------------------------------------
// The field's program flag (DbSetFieldAttr1073): 1 when the field takes
// part in the field steps, else 0. DBERR_NOFIELD when no field has that id.
DBSTATUS DbGetFieldAttr1072(WORD session, WORD fieldId, BYTE* value);
// How field help is shown, kept in the database: 0 in a help dialog (a new
// database), 1 in a help window. DbOp1156 sets it (right 1); any other
// value is refused (DBERR_BADARGUMENT).
DBSTATUS DbOp1155(WORD session, WORD* value);
DBSTATUS DbOp1156(WORD session, WORD value);
// The two words of the record-program settings (which record steps run and
// in which order), kept in the database file; 0 and 0 until set.
DBSTATUS DbRecordOp1081(WORD session, WORD* first, WORD* second);
DBSTATUS DbRecordOp1082(WORD session, WORD first, WORD second);
// The values offered for a field (DbSetFieldValueList): `count` texts one
// after the other in the block, each with its zero, in the order given; a
// field without a list answers count 0 and one empty text. DBERR_NOFIELD
// when no field has that id.
DBSTATUS DbRecordOp1101(WORD session, WORD fieldId, WORD* count, DWORD block);

// ---- criteria and programs ------------------------------------------------------
// The engine's expression language. Criteria and programs share one lexer:
// blanks (and a line break, 0xFF 0x01) separate words; "..." is a literal
// text, "" in it one quote; words of the language (or, not, if, ...) are
// the same in either case.
//
// Criteria are typed into a field of the search form, at most
// DB_MAXCRITERIA characters. They are terms joined by "or" (standing alone
// between blanks), a record matching when its value meets any of them:
//   value          the value exactly; in a text or keyword field "*" stands
//                  for any run of characters and "?" for any one ("Sm*",
//                  "?at"); in quotes both are themselves ("\"*\"")
//   < <= > >= <>   before a value: a comparison (<> the values but that one,
//                  empty values among them)
//   A..B           the values from A to B, both included
//   =  alone       an empty value;  <> alone  a value that is not empty
//   not term       the values that do not meet the term
// The blanks inside a value are its own ("New York"). A value is read by
// the field's type and the database's settings, as typed into a record
// (numbers as DbTextToNumber reads them, dates and times in the database's
// forms, Yes/No words); texts compare in the engine's collation (letters
// alike in either case, DbCompareText). A keyword field's value is its
// keywords, the parts between ";" and line breaks without their outer
// blanks, and it matches when one of them does. A picture field takes no
// criteria. The criteria of several fields must all be met (any one with
// DBRETRIEVE_ANYFIELD).
//
// Programs are statements separated by ";":
//   label := expression      sets the field (a label with blanks or signs in
//                            brackets: [First name])
//   if condition then statements [else statements] end
//   goto label               names the field that entry goes to next
//   message expression       shows the text (_ATMESSAGE)
//   help expression          shows the text as the field's help (_ATHELP)
//   confirm expression       asks the user whether the value stands
//   refuse expression        refuses the value with the text
//   layout expression        asks for the form of that name (_ATLAYOUT)
//   ditto label              the field takes the previous record's value (_DITTO)
//   order n                  the program's number (DbOp1148), 1 to 65535
//   expression               the program's value (a derived column's)
// Values are numbers, texts, dates (a day number: days added or subtracted
// as numbers), times (seconds), yes/no; an empty field is empty, 0 in
// arithmetic and "" in texts. A condition holds when its value is yes, a
// number not 0, a text not empty, or any date or time.
// Expressions: numbers, "texts", field labels (a record's value of that
// field), + - * / (a date plus days is a date, a date minus a date days),
// & (texts joined), = <> < <= > >= (texts in the collation), and, or, not,
// parentheses, and the functions UPPER(t), LOWER(t), LEFT(t, n), RIGHT(t, n),
// MID(t, from, n), LEN(t), TRIM(t), TEXT(x), VALUE(t), TODAY(), YEAR(d),
// MONTH(d), DAY(d), DATE(y, m, d), ROUND(x, places), ABS(x). A program runs
// in the engine's own interpreter, never as SQL.
#define DB_MAXCRITERIA 240

// Whether `text` is criteria of the field: `position` receives 0 when it is
// (an empty or blank text among them), else the 1-based position of the
// first error (DB_MAXCRITERIA + 1 for a longer text; one past the end when
// something is missing there). DBERR_NOFIELD for no such field,
// DBERR_SECURITY for criteria on a field of access level 3 to the user.
DBSTATUS DbCheckFieldCriteria(WORD session, WORD fieldId, WORD reserved, LPCSTR text,
                              WORD* position);
// The engine's collation: every code page 1252 character has a place in
// one alphabet (controls, blanks, punctuation and signs, digits, letters; a
// capital and its small letter share a place, an accented letter follows
// its plain one: e, è, é, ê, ë, f). `order` receives -1, 0 or 1 as the
// first character or text sorts before, alike or after the second; a text
// sorts before the longer texts it begins. SQLite sorts and compares with
// the same collation. DBERR_BADARGUMENT for no `order`.
DBSTATUS DbCompareChars(BYTE first, BYTE second, SHORT* order);
DBSTATUS DbCompareText(LPCSTR first, LPCSTR second, SHORT* order);

// ---- the query assistant ----------------------------------------------------------
// A plain-language question ("show the customers in Boston sorted by name")
// answered step by step by the engine's own grammar over the language data
// the front end hands over (the assistant's words, prompts and messages:
// custom resource 300 of type 400) and the database's field labels, stored
// values and stored names. Nothing but the database is read, no model is
// loaded, and the question becomes criteria of the criteria language above,
// never SQL.
//
// The grammar (RECORDS: a records word of the language data, or the
// database's file name with or without "s"):
//   show|find|list RECORDS [conditions] [sorted by ORDER] [in the form NAME]
//   sort by ORDER
//   go to [the] first|last|next|previous record|field
//   add [a] RECORDS with FIELD VALUE {and FIELD VALUE}
//   delete this record | delete RECORDS conditions
//   change FIELD to VALUE {and FIELD to VALUE} for RECORDS conditions
//   print|preview [the] report|labels NAME
//   run [the] retrieve spec|update|export|script NAME
// Conditions follow where, whose, with or who (FIELD COMPARISON), or are a
// bare value after in, from or at: a value a text or keyword field holds
// (one field takes it; several are offered to choose from). A comparison
// ("is" optional before it) gives criteria: is V `V` (quoted where the
// criteria language would read it otherwise), is not V `not V`, is empty
// `=`, is not empty `<>`, contains `*V*`, starts with `V*`, ends with `*V`,
// over or after `>V`, under or before `<V`, at least `>=V`, at most `<=V`,
// between A and B `A..B`. "or" before a value or comparison joins terms of
// one field; "and" joins fields; "or" before a field joins every field
// (DBRETRIEVE_ANYFIELD). ORDER: FIELD [descending|ascending] {then FIELD}.
// A typed value ends where the question can go on; quotes keep it whole.
// A question is refused (state code 8, the state's word +0 the 0-based place
// in the step's text of the first word that fits nothing, nothing else
// changed) for an unknown word or field, a field hidden from the user, a
// bare value no searchable field holds, a value that does not read as its
// field's type, two conditions on one field joined by "and", "and" and "or"
// mixed across fields, an unknown stored name, or more than
// DB_MAXQUESTION characters.
//
// Lookups are bound statements in the collation; a scan reports through
// _PERCENTLEX (-2, 100, -1) and asks _CHECKFORUSERABORT: stopped, the step
// answers -1 with the language's message and nothing changes. What the
// lookups found is kept until the records change.
#define DB_MAXQUESTION 1000
// The two records are typed structs whose comments give the documented byte
// offsets; their pointers are native pointers.
// The start block of DbAssistantStart.
struct DBASSISTANTSTART {
    WORD size;        // +0: the bytes of the language data
    const void* data; // +2: the language data
    BYTE version;     // +6: filled by the start: the language's version
    BYTE edition;     // +7: filled by the start: its edition
};
// The state of a question (DbAssistantStep). The texts stay until the next
// call of the assistant.
struct DBASSISTANTSTATE {
    SHORT count;              // +0: choices offered; complete: the answer's bytes; refused: the place
    SHORT select;             // +2: the choice to select, from 1, from the top entry
    SHORT position;           // +4: 1 while nothing is chosen; 2 when the question is complete
    SHORT top;                // +6: the entry at the top of the list, from 0
    BYTE reserved8[8];        // +8: 0
    LPCSTR prompt;            // +16: the prompt above the choices
    LPCSTR message;           // +20: a message for the user, or ""
    LPCSTR question;          // +24: the question so far
    const LPCSTR* labels;     // +28: each choice's label (its key character first with +40)
    const LPCSTR* seconds;    // +32: each choice's second text, "" for none
    const LPCSTR* canonicals; // +36: each choice's text as a script records it
    WORD keys;                // +40: 1 when each label begins with its key character
    WORD defaultChoice;       // +42: the choice Done takes ("(end)"), from 1; 0 for none
    WORD dropped;             // +44: recorded choices to drop: always 0 (Back is exact)
    BYTE cycle;               // +46: 1 when the list is not in the collation's order
    BYTE fieldChoices;        // +47: 1 when the choices are fields
};
// The codes DbAssistantStep answers.
#define DBASSIST_CHOICES 1   // choices are offered
#define DBASSIST_REFUSED 8   // the step fits nothing: +0 the place
#define DBASSIST_ENDED 13    // the database closed: the assistant ended
#define DBASSIST_COMPLETE 14 // the question is complete: DbAssistantGetList
#define DBASSIST_QUESTION 15 // a question is to be typed
#define DBASSIST_TEXT 16     // a value is to be typed: a text
#define DBASSIST_NUMBER 17   // a number or an amount of money
#define DBASSIST_DATE 18     // a date
#define DBASSIST_TIME 19     // a time
#define DBASSIST_NAME 20     // a stored item's name
#define DBASSIST_STOPPED (-1) // a lookup was stopped or failed: +20 says so
// DbAssistantStep's choices other than an entry from 1: typed text (with
// `text`), the first step, back one step, and from the start again. Back
// and the start again give the earlier states exactly.
#define DBASSIST_TYPED 1
#define DBASSIST_FIRST 0
#define DBASSIST_BACK (-101)
#define DBASSIST_RESTART (-102)
// DbAssistantGetList's answer for an answer that changes or deletes
// records: the front end asks before carrying it out.
#define DBASSIST_ASKS 22
// The most values a list offers unless DbAssistantSetLimits says otherwise.
#define DB_ASSISTANTLIMIT 300
// Starts assistant `assistant` (0; a new start ends the old) on the
// session's open database with the language data (DBERR_DAMAGEDOBJECT
// naming the fault when it is damaged). `flag` 1: fields are offered by
// their labels in the collation's order, else in the database's.
DBSTATUS DbAssistantStart(WORD assistant, DBASSISTANTSTART* start, WORD session, WORD flag);
// The most values a list offers (`limit`) and the entries a page shows.
DBSTATUS DbAssistantSetLimits(WORD assistant, WORD limit, WORD pageSize);
// One step: `choice` (above) with `top` the list's top entry and `text`
// the typed text; fills `state` and answers its code (DBASSIST_...), or a
// status for no assistant or no state.
SHORT DbAssistantStep(WORD assistant, DBASSISTANTSTATE* state, SHORT choice, SHORT top,
                      LPCSTR text);
// The complete question's answer block into `buffer` (of the state's +0
// bytes): the index of items 1 to 11, the action at 22, the items. Answers
// 0, or DBASSIST_ASKS for an answer that changes or deletes records;
// DBERR_BADARGUMENT while the question is not complete.
DBSTATUS DbAssistantGetList(WORD assistant, void* buffer);
// Ends the assistant.
DBSTATUS DbAssistantEnd(WORD assistant);
// The field whose label is `text`, letters alike in either case and blanks
// collapsed; DBERR_NOFIELD when none is (or the field is hidden from the
// user).
DBSTATUS DbFindFieldByText(WORD session, LPCSTR text, WORD* fieldId);

// ---- record sets from searches and sorts -------------------------------------------
// The data of a search or a sort order (DbStoredObjectOp1144, in an engine
// block: no byte past the block is read) starts with the front end's header
// bytes (for a search one, its option byte: DBRETRIEVE_...; none for a sort
// order), then entries of a 16-bit field id and a zero-terminated text,
// ended by a field id of 0. A null pointer is no search or sort. A search's
// texts are criteria (above): the set holds the records that meet them. A
// sort order's entries are its levels in order, each text a direction letter
// ("D" descending, any other ascending; a letter after it is the report's):
// the set is in that order, texts in the engine's collation, empty values
// first, ties in the order added. A set from neither holds every record in
// the order added. The search reports through _PERCENTSEARCH and a sort
// through _PERCENTSORT (-2, percentages, -1) and asks _CHECKFORUSERABORT:
// stopped, it answers DBERR_USERABORT and no set is made (the sets opened
// before stand). A field the database lacks answers DBERR_NOFIELD; criteria
// in error DBERR_BADVALUE, the status record naming the field and the
// position; a picture field in a sort DBERR_BADARGUMENT; a field of access
// level 3 to the user in either the search or the sort DBERR_SECURITY.
#define DB_RETRIEVEHEADERSIZE 1
#define DB_SORTHEADERSIZE 0
#define DBRETRIEVE_NONMATCHING 0x01 // the records that do not meet the criteria
#define DBRETRIEVE_ANYFIELD 0x02    // the criteria of any one field suffice
DBSTATUS DbOpenRecordSet(WORD session, const void* retrieveData, const void* sortData,
                         WORD* recordSet);
// The same from a search alone.
DBSTATUS DbOpenRecordSetFromSpec(WORD session, const void* retrieveData, WORD* recordSet);
// Whether the set holds a selection rather than every record (1: a set of a
// search with criteria) or not (0).
DBSTATUS DbIsRestricted(WORD session, WORD recordSet, BYTE* restricted);

} // extern "C"

// ======== attributes of fields, programs, the database's own texts and
// choices, record data as one block, values as output shows them
// Where what a call asks for arrives with a later part of the program, the
// call answers DBERR_NOTYET, its text saying which, and changes nothing; it
// never answers success for work it did not do.

// The room of each text of DbOp1111 and of DbOp1113's text, its zero included.
#define DB_TEXTPAIRSIZE 32
// The longest free text of a field (DbSetFieldAttr1066), in bytes.
#define DB_MAXFREETEXT 559
// The longest entry pattern of a field (DbPutFieldSpec40), in bytes.
#define DB_MAXPATTERN 65
// The room of a value code's text (DbPutPageOptions), its zero included.
#define DB_MAXVALUECODETEXT 32
// The room of DbPutProgramSpec's text, its zero included.
#define DB_PROGRAMTEXTSIZE 80
// DbPutProgramSpec's result word: every program taken, or none.
#define DBPROGRAM_ACCEPTED 0
#define DBPROGRAM_NOTTAKEN 0xFFFF
// The longest block a handle's data (DbSetData) or the structure table
// may hold, in bytes.
#define DB_MAXDATA (16u * 1024u * 1024u)

extern "C" {

// ---- lists of one text per field ----------------------------------------------------
// Each write of an attribute needs the right of its column of the structure
// editor, also when the editor is not the caller: 7 the checks, 8 the start
// values, 9 the choice, 10 the program flag, 12 the free text, 1 the
// patterns, the formats and the programs (else DBERR_SECURITY, nothing
// changed); adding, deleting and renaming fields need right 14.
//
// Like DbGetFieldSpec20's list of labels: a record-like handle whose value
// for each field is that field's text, changed with DbPutFieldText, read
// with DbGetFieldText, DbListItem and DbListCount, stored whole with the
// matching Put call and freed with DbFreeHandle. A Put call takes only a
// list of its own kind (DBERR_BADHANDLE) and stores all of it or nothing.
//
// 24, the checks: the criterion each value entered into the field must meet,
// in the criteria language of DbCheckFieldCriteria, after a "!" when the
// field is required (DbSetFieldRequired: the same mark). DbAddRecord (every
// field) and DbUpdateRecord (the changed fields) refuse a value that does not
// meet its field's check with DBERR_REQUIRED, the status record's word at +4
// naming the field, and store nothing; an empty value is left to the mark.
// A text that is no criterion for its field answers DBERR_BADVALUE naming
// the field, and nothing of the list is stored.
DBSTATUS DbGetFieldSpec24(WORD session, WORD* handle);
DBSTATUS DbPutFieldSpec24(WORD session, WORD handle);
// 28, the values a new record starts with, preset by DbRecordOp1089: a
// value of the field's type, or the text of a value code (DbGetPageOptions)
// the type takes: 1 date fields, 2 time fields, 3 number fields. Any other
// text answers DBERR_BADVALUE naming the field, and nothing of the list is
// stored; an empty text takes the start value away.
DBSTATUS DbGetFieldSpec28(WORD session, WORD* handle);
DBSTATUS DbPutFieldSpec28(WORD session, WORD handle);
// The value code a start value's text stands for through `code`: 1 today's
// date, 2 the time now, 3 one more than the field's highest number (1 when
// no record holds one), 0 for a plain value. Blanks around the text and the
// case of its letters do not count.
DBSTATUS DbGetPageOptions(WORD session, LPCSTR text, WORD* code);
// The text of value code 1 to 3 into `buffer` of `size` bytes, its zero
// included (DBERR_BADARGUMENT for another code or too small a buffer); the
// texts fit DB_MAXVALUECODETEXT bytes.
DBSTATUS DbPutPageOptions(WORD session, WORD code, LPSTR buffer, WORD size);
// 40, the entry patterns: the template a field's entry follows, kept for
// the form view's editors; at most DB_MAXPATTERN bytes without control
// characters (DBERR_BADARGUMENT); an empty text takes a pattern away.
DBSTATUS DbGetFieldSpec40(WORD session, WORD* handle);
DBSTATUS DbPutFieldSpec40(WORD session, WORD handle);
// Whether `text` may be a field's check (with or without its "!"): 0
// through `position` when it may (an empty text takes the check away), else
// the 1-based place in `text` where it goes wrong.
DBSTATUS DbFieldAttrOp1056(WORD session, WORD fieldId, LPCSTR text, WORD* position);

// ---- other attributes of a field --------------------------------------------------------
// The free text (DbGetFieldAttr1065): the `length` bytes of `text`, a line
// break as 0xFF 0x01 (or CR LF, kept as a line break), up to a zero byte;
// `size` is the room of the caller's text and may not be less than
// `length`. Longer than DB_MAXFREETEXT is refused (DBERR_BADARGUMENT), never
// cut; empty takes the text away.
DBSTATUS DbSetFieldAttr1066(WORD session, WORD fieldId, LPCSTR text, WORD length, WORD size);
// The entry choice word, 0 to 3 (0 none), kept for the form view; other
// values are refused (DBERR_BADARGUMENT).
DBSTATUS DbGetFieldAttr1067(WORD session, WORD fieldId, WORD* choice);
DBSTATUS DbSetFieldAttr1068(WORD session, WORD fieldId, WORD choice);
// The program flag (DbGetFieldAttr1072): 0 or 1, other values refused.
DBSTATUS DbSetFieldAttr1073(WORD session, WORD fieldId, WORD flag);

// ---- programs -----------------------------------------------------------------------
// The field programs as a list of one text per field (see above; a field
// without one has an empty text) and the two words of the record-program
// settings (DbRecordOp1081; `first` and `second` may be null).
DBSTATUS DbGetProgramSpec(WORD session, WORD* handle, WORD* first, WORD* second);
// The answers of DbPutProgramSpec's check of a mass update's programs or a
// search's criteria (kinds 2 and 4), by the first field in field order
// whose text fails: its id through `fieldId`.
#define DBPROGCHECK_PASSED 0
#define DBPROGCHECK_PICTURE 1    // a picture field has a text: it takes none
#define DBPROGCHECK_ACCESS 2     // the user may not search (4) or change (2) the field
#define DBPROGCHECK_ERROR 3      // the text has an error; `position` gets its position
#define DBPROGCHECK_TOOLONG 5    // criteria longer than DB_MAXCRITERIA
#define DBPROGCHECK_NOFIELD 7    // a text for a field the database does not have
#define DBPROGCHECK_UNCHECKED 10 // a kind of texts this engine does not check; field 0
// 4, 6, 8 and 9 are not answered.
// Takes programs or checks a mass update or a search, by `kind`:
// - 0: a program list (DbGetProgramSpec) becomes the database's field
//   programs (a blank text removes the field's), with the two words (their
//   meaning is the record steps').
// - 3: a form's field programs, a stored object of one text per field
//   (DBHANDLE_OBJECT) or a program list: each field of the object takes its
//   text as its program (a blank text removes it). `made` (may be null)
//   receives a new stored object of the programs as kept, for the form's
//   fields, when any has one, else 0. A form that changes no program needs
//   no right.
// - 2 and 4: the check of a whole mass update (texts are programs) or a
//   whole search (texts are criteria), a stored object of one text per
//   field, changing nothing: `result` receives a DBPROGCHECK_... answer,
//   `fieldId` its field and `position` the error's position; the status is
//   0 and `message` says what failed. Other kinds answer
//   DBPROGCHECK_UNCHECKED.
// For kinds 0 and 3 `result` (required) receives DBPROGRAM_ACCEPTED or
// DBPROGRAM_NOTTAKEN, also when the call fails: a program in error takes
// none of the list (DBERR_BADPROGRAM, `fieldId` and `position` (each may be
// null) its field and the 1-based position in its text), and so does a text
// for an id that no field has (position 1). `first` and `second` are taken
// only by kind 0. `message` (may be null, DB_PROGRAMTEXTSIZE bytes) receives
// the engine's text of a failure.
DBSTATUS DbPutProgramSpec(WORD session, WORD handle, WORD kind, WORD* result, WORD* fieldId,
                          WORD* position, WORD first, WORD second, WORD* made, LPSTR message);
// Whether `program` is a program (the language above, every label naming a
// field that is no picture field): `position` receives 0 when it is (an
// empty or blank text among them), else the 1-based position of the first
// error. `kind` is taken and not used: every kind is checked alike.
DBSTATUS DbCheckProgram(WORD session, LPCSTR program, WORD kind, WORD* position);
// The number a program text gives itself ("order n"), 0 for none: a program
// without that statement, an empty text and a text in error have none.
// `value` is taken and not used.
DBSTATUS DbOp1148(WORD session, LPCSTR program, WORD value, WORD* number);

// ---- the structure table ---------------------------------------------------------------
// The five-column table of texts the database keeps for the structure
// editor: rows one after the other, each of five zero-terminated cells. 1076
// answers a handle holding the table's bytes (DbGetData, DbGetDataSize) with
// `flag` 1, or handle 0 and flag 0 when the database has none. 1077 takes the
// bytes of a handle filled by DbSetData as the table: a block that is not
// whole rows of five zero-terminated cells is refused (DBERR_BADARGUMENT);
// an empty block takes the table away. 1077 needs rights 14 and 11.
DBSTATUS DbStructureOp1076(WORD session, WORD* handle, BYTE* flag);
DBSTATUS DbStructureOp1077(WORD session, WORD handle);
// No part of the program gives this call its meaning yet: it answers
// DBERR_NOTYET.
DBSTATUS DbOp1097(WORD session);

// ---- the database's own texts and choices ----------------------------------------------
// Two texts the database keeps for the structure editor's text-pair
// dialog, each at most DB_TEXTPAIRSIZE - 1 bytes without control characters
// (DBERR_BADARGUMENT), empty until set. 1111 reads them into two buffers of
// DB_TEXTPAIRSIZE bytes, 1112 stores them (rights 14 and 13).
DBSTATUS DbOp1111(WORD session, LPSTR first, LPSTR second);
DBSTATUS DbOp1112(WORD session, LPCSTR first, LPCSTR second);
// The database's restriction: a 32-bit mask and a password. Bit r of the
// mask, for r from 1 to 16 but 14 (DB_RESTRICTIONLOCKABLE), takes right r
// from every session whose user does not hold right 0, so that its calls
// answer DBERR_SECURITY; bit 31 (DB_RESTRICTIONPROTECTED), the protection,
// makes storing or deleting a form need right 15 rather than 5 and the
// password needed to change the restriction. The other bits are kept as
// given and lock nothing. The password is kept only as an Argon2id string,
// upper-cased first as user passwords are; no call answers it.
// 1113 answers the mask and, in `text` (DB_TEXTPAIRSIZE bytes), the one
// character DB_RESTRICTIONKEPT when a password is kept, else an empty text.
// 1114 sets the mask for a session that holds right 0 and, when a password
// is kept, gave it to DbCheckRestriction (else DBERR_SECURITY). With bit 31
// the password becomes `password` (at most 10 characters, else
// DBERR_BADARGUMENT) when it is not empty, else the kept one stays; the
// protection with neither is refused (DBERR_BADARGUMENT). Without bit 31
// the password goes with the protection.
#define DB_RESTRICTIONPROTECTED 0x80000000u
#define DB_RESTRICTIONLOCKABLE 0x0001BFFEu
#define DB_RESTRICTIONKEPT '\x01'
DBSTATUS DbOp1113(WORD session, LPSTR text, DWORD* mask);
DBSTATUS DbOp1114(WORD session, LPCSTR password, DWORD mask);
// Whether `password` is the restriction's: 0 (also when none is kept), and
// the session may then change the restriction; else, after a pause of a
// second, DBERR_SECURITY. A check that comes before the wait after its
// refusals has passed answers DBERR_LOGINWAIT at once, as a login is held
// back (Logins, with the users below), the seconds left at +4 of the status
// record.
DBSTATUS DbCheckRestriction(WORD session, LPCSTR password);
// The orders in which the engine compares texts, as a list of `count`
// texts one after the other in the block, each with its zero, and the one
// the database uses (1216: 1 for the first); 1217 chooses another (rights
// 14 and 1). The engine has one order (DbCompareText): choosing it answers
// 0, any other number DBERR_BADARGUMENT.
DBSTATUS DbOp1159(WORD session, WORD* count, DWORD block);
DBSTATUS DbOp1216(WORD session, WORD* choice);
DBSTATUS DbOp1217(WORD session, WORD choice);
// The engine's option block (DbGetOptions1124): its first word is a
// three-way option of the database, 0, 1 or 2, 0 for a new database, kept
// in the database file for the structure editor. No work of this engine
// depends on it yet: it changes nothing but itself. DbSetOptions1125 sets
// it, for a session that holds right 0 while no other session has the
// database open (else DBERR_OPENELSEWHERE); another value is refused
// (DBERR_BADARGUMENT).
struct DBOPTIONS {
    WORD option;      // +0: 0, 1 or 2
    WORD reserved[7]; // +2: 0
};
DBSTATUS DbGetOptions1124(WORD session, DBOPTIONS* options);
DBSTATUS DbSetOptions1125(WORD session, WORD option);

// ---- values as output shows them ------------------------------------------------------
// The three calls write a value as output shows it into `buffer` (at most
// `size` bytes with its zero; a longer text answers DBERR_BUFFERTOOSMALL).
// `kind` is a field type (DBTYPE_...). `code` gives the decimal places
// plus one for a number (0: the format's own). `flags` packs three words as
// A | B << 2 | C << 3: A the mode (0: the field's own format), B 1 to show an
// empty number or amount as 0, C a style of the text. The other modes,
// styles and codes (dates, times, money) are the formats of reports and
// tables, which come with them (DBERR_NOTYET).
//
// The field's value of the record (`kind` the field's type).
DBSTATUS DbRecordOp1164(WORD session, WORD record, WORD fieldId, LPSTR buffer, WORD size, WORD kind,
                        WORD code, WORD flags);
// A value given as a real, read as the filters give it (DbTextToNumber):
// a number or an amount, a date's day number, a time's minutes, 1 or 0 for
// yes/no; formatted by the field's format, or a plain one for field 0.
DBSTATUS DbOp1165(WORD session, WORD fieldId, double value, LPSTR buffer, WORD size, WORD kind,
                  WORD code, WORD flags);
// A value given as text, read by `kind` and the database's settings
// (DBERR_BADVALUE when it does not fit), formatted as DbOp1165 does.
DBSTATUS DbOp1166(WORD session, WORD fieldId, LPCSTR text, LPSTR buffer, WORD size, WORD kind,
                  WORD code, WORD flags);
// The record's value of a field as a column of a report reads it, in the
// form it is typed in, into `buffer` (as above). Derived columns, which get
// field numbers of their own, come with the program language.
DBSTATUS DbOp1167(WORD session, WORD record, LPSTR buffer, WORD size, WORD fieldId);
// The text a record set gives a report for a key-ordered keyword field:
// reports give it its meaning, so it answers DBERR_NOTYET.
DBSTATUS DbOp1136(WORD session, WORD recordSet, DWORD block);

// ---- record data as one block ---------------------------------------------------------
// A handle holds either field values (a record, a list of texts: kind 0) or
// one block of bytes (kind 1): a handle the engine answered with data, or a
// new record's handle DbSetData filled (its values then go). The data
// DbGetData points to is the engine's, valid until the handle changes or is
// freed; a handle without a block answers DBERR_BADHANDLE.
DBSTATUS DbGetDataKind(WORD session, WORD handle, WORD* kind);
DBSTATUS DbGetData(WORD session, WORD handle, const void** data, DWORD* size);
DBSTATUS DbGetDataSize(WORD session, WORD handle, DWORD* size);
// Copies `size` bytes (at most DB_MAXDATA) into the handle as its block; a
// stored record keeps its values (DBERR_BADHANDLE).
DBSTATUS DbSetData(WORD session, WORD handle, const void* data, DWORD size);
// Writes a stored object that several users share: the list of report
// definitions (DbQueryStoredItems DBITEM_REPORTSPEC) gives each named
// item the access level in the low byte of its entry's access word, as
// DbReallocBlock gives an item array's (the same right, the same items
// kept). Other stored objects are written with the reports (DBERR_NOTYET).
DBSTATUS DbUpdateRecordShared(WORD session, WORD handle);

// ---- a new database given up ------------------------------------------------------------
// Closes the session's database and removes both its files (and their
// journals), for a database this session made (DbCreateDatabase) that holds
// no records and that no other session has open; else DBERR_BADARGUMENT (not
// made here, or holding records) or DBERR_LOCKED (open elsewhere), the
// database staying open.
DBSTATUS DbDiscardNewDatabase(WORD session);

} // extern "C"

// ======== stored items: the directory, item bodies, blocks, the data of
// stored objects, attached objects
//
// The directory keeps named items of a kind: forms (20), searches, sorts and settings
// of tasks, reports, scripts, stored character screens (DBITEM_SCREEN) and
// report definition records (DBITEM_REPORTSPEC). Each has a number, a
// subkind, a name, a link word, an access level and a body: the front end's
// bytes, kept unchanged. A body is written in chunks and taken as one
// transaction when its last (empty) chunk arrives; it then waits for the
// DbStoreItem (or the record of an attached object) that names it, so a
// program that ends in between leaves the previous body whole, and a body
// that nothing came to name is removed when its program has ended.

// The longest name of a stored item in bytes, without its zero. A longer one
// is refused (DBERR_ITEMNAMETOOLONG), never cut; names hold no control
// characters and no 0xFF, and compare with the letters A to Z folded.
#define DB_MAXITEMNAME 31
// The largest body of a stored item, in bytes.
#define DB_MAXBODY (64u * 1024u * 1024u)
// The bytes of one chunk of a body, reading and writing.
#define DB_BODYCHUNK 4096
// The room of the buffer DbLoadObjectData reads, the header bytes included:
// the engine reads no byte past it.
#define DB_OBJECTDATASIZE 32769
// The most items of kind DBITEM_REPORTSPEC (the entries of their list).
#define DB_MAXREPORTSPECS 200

// Item kinds with a meaning of the engine's own.
#define DBITEM_SCREEN 2     // a stored character screen (DbQueryStoredItems 2)
#define DBITEM_REPORTSPEC 3 // a report's definition record (DbQueryStoredItems 3)
// The field programs the stored character screens carry: a stored object's
// texts (owner kind DBITEM_SCREENPROGRAMS) by field id, one program each.
#define DBITEM_SCREENPROGRAMS 4
#define DBITEM_OBJECTBODY 5 // the body of an attached object: a body of no item
#define DBITEM_FORM 20
#define DBITEM_KINDLIST 24 // DbQueryStoredItems: the table of the kinds' lists
// The kinds an item may have: 1 to DBITEM_LASTKIND, but for
// DBITEM_OBJECTBODY, DBITEM_KINDLIST and the block kinds.
#define DBITEM_LASTKIND 39
// Items of kinds DBITEM_FIRSTHELD to DBITEM_LASTHELD stored with the held
// flag are held for their session (forms, labels, reports, scripts).
#define DBITEM_FIRSTHELD 20
#define DBITEM_LASTHELD 25

// Block kinds of DbAllocBlock. A task kind (an item kind) as a block kind
// names the item array of that kind.
#define DBBLOCK_SETTINGS 30  // the per-user settings records: the front end's bytes
#define DBBLOCK_TASKTABLE 35 // the kinds whose items carry access levels (engine's)
// The largest block (DbReallocBlock's size is a 16-bit word).
#define DB_MAXBLOCK 65535

// The record of one directory item, filled by a lookup and read by a store.
// The offsets are those of this layout.
struct DBITEMRECORD {
    WORD number;    // the item number, 1 to 65535 (the lookup key's high word)
    WORD link;      // the link word, kept as given
    BYTE access;    // the access level: bit g - 1 set when group g may not use it
    WORD reserved5; // not used; cleared
    WORD kind;
    WORD subkind;
    char name[DB_MAXITEMNAME + 1]; // zero-terminated
    DWORD reference;               // non-zero while the record designates an item
    WORD held;                     // non-zero while this session holds the item
};

// The record through which a body travels in chunks. The front end clears
// it before its first use. Reading: a lookup (or DbStoredItemOp1207) starts
// it, each DbStoredItemOp1208 points `chunk` at the next `length` bytes
// (engine memory, valid until the next call with this record), `length` 0 at
// the end. Writing: the front end sets `total`, DbStoredItemOp1209 points
// `chunk` at a room of `capacity` bytes; the front end fills `length` of them
// and calls DbStoredItemOp1210, and a `length` of 0 ends the body, which
// answers its `reference`.
struct DBBODYRECORD {
    BYTE flag;       // cleared by the front end
    BYTE* chunk;     // the current chunk
    DWORD capacity;  // writing: the room of the chunk
    DWORD reference; // writing: the reference of the body taken
    DWORD transfer;  // the engine's: which transfer of the session this is
    DWORD reserved;  // the engine's
    DWORD total;     // the whole body's length: given for writing, answered for reading
    DWORD length;    // the current chunk's length
};

// The object record of an attached object: one per record handle and
// picture field (its slot). The engine keeps the front end's object pointer
// and state as given; the reference names the stored body.
struct DBOBJECTRECORD {
    WORD slot;       // the field id; in a walk 0 = no further record
    DWORD engine;    // the engine's; passed back unchanged
    DWORD reference; // the stored body (kind DBITEM_OBJECTBODY), 0 for none
    void* object;    // the front end's data object, or null
    WORD state;      // 0 to be dropped, 1 changed, 2 loaded whole or stored, 3 loaded in part
};

extern "C" {

// ---- the directory ------------------------------------------------------------------
// Looks an item of `kind` up and fills `record` (and, when `body` is given,
// starts reading its body). The key's high word is an item number, its low
// word a second number:
// - a name: the item of that name (A to Z folded); a number in either half
//   of the key must then be the item's;
// - no name, a high word: the item of that number;
// - no name, high word 0: the first item of the kind in the order of their
//   numbers (so key 0, 1 names the oldest form, the default form), the n-th
//   for a low word n above 1.
// `subkind` 0 takes items of any subkind; another takes those of that
// subkind and those of subkind 0. `reserved` is not used. Answers
// DBERR_NOFORM when no item fits, DBERR_LOCKED (its text naming the holder,
// as DbOp1122 does after it) when another session holds the item,
// DBERR_ITEMNAMETOOLONG for a name over DB_MAXITEMNAME. The record's held
// flag is set when this session holds the item. After DBERR_LOCKED the
// record is filled all the same, its held flag 0, and no body is started:
// the item can be read as last stored through its reference
// (DbStoredItemOp1207), without the hold.
DBSTATUS DbFindStoredItem(WORD session, LPCSTR name, WORD kind, WORD subkind, DWORD key,
                          DWORD reserved, DBITEMRECORD* record, DBBODYRECORD* body);
// Stores the body `reference` (written through DbStoredItemOp1209) as the
// item named by the record's kind, subkind and name, with its link word and
// access level. An item of that kind and name is replaced (keeping its
// number) when `replace` is not 0, else DBERR_ITEMEXISTS. The record then
// holds the item's number and reference; for kinds DBITEM_FIRSTHELD to
// DBITEM_LASTHELD a held flag asks that this session hold the item until
// DbFreeStoredItem or its end. DBERR_LOCKED when another session holds it;
// a body of kind DBITEM_SCREEN must be one whole screen, one of kind
// DBITEM_SCREENPROGRAMS a whole stored object's texts (DBERR_DAMAGEDOBJECT).
// Storing or removing a form, report, label, script or mass update needs its
// right (DBERR_SECURITY), and an item hidden from the user is neither
// replaced (DBERR_SECURITY) nor removed (DBERR_NOFORM) by that user.
DBSTATUS DbStoreItem(WORD session, DBITEMRECORD* record, DWORD reference, WORD replace);
// Gives up this session's hold on the record's item and clears its held flag.
DBSTATUS DbFreeStoredItem(WORD session, DBITEMRECORD* record);
// Removes the item of `kind` named `name` with its body: DBERR_NOFORM when
// there is none, DBERR_LOCKED when another session holds it.
DBSTATUS DbStoredItemOp1205(WORD session, WORD kind, LPCSTR name);
// Starts reading the body of `kind` whose 32-bit reference `selector`
// points to (the attached objects' bodies): DBERR_NOFORM when there is none.
DBSTATUS DbStoredItemOp1207(WORD session, WORD kind, const void* selector, DBBODYRECORD* body);
// The next chunk of a body being read; `length` 0 at its end.
DBSTATUS DbStoredItemOp1208(WORD session, DBBODYRECORD* body);
// Starts writing a body of `total` bytes (at most DB_MAXBODY) for items of
// `kind`.
DBSTATUS DbStoredItemOp1209(WORD session, WORD kind, DBBODYRECORD* body);
// Takes the chunk's `length` bytes; `length` 0 ends the body (which must then
// hold `total` bytes) and answers its reference in one transaction. A failure
// ends the writing and takes nothing.
DBSTATUS DbStoredItemOp1210(WORD session, DBBODYRECORD* body);

// ---- lists ----------------------------------------------------------------------------
// A list as a handle holding one block of data (DbGetData), for `kind`
// (`second` is not used):
// - DBITEM_KINDLIST: from offset 27 one 32-bit query per kind 0 to
//   DBITEM_LASTKIND (entry k at 27 + 4k), 0 for a kind that has no items
//   of its own; the word at 0 is the number of entries;
// - DBITEM_REPORTSPEC: the word at 0 counts the entries; from offset 8,
//   DB_MAXREPORTSPECS entries of 58 bytes (unused ones zero): the name at 0
//   (zero-terminated), the subkind at 52 (a byte), the access word at 55;
// - DBITEM_SCREEN: for n screens, n 32-bit queries (for DbQueryList) and
//   then n 16-bit page numbers, 6n bytes in all.
// Items the user may not see are left out.
DBSTATUS DbQueryStoredItems(WORD session, WORD kind, WORD second, WORD* handle);
// The list a 32-bit query names, read from the `size` (4) bytes at `query`:
// a kind's items (the word at 0 the kind, the count at 31, from 35 entries of
// 44 bytes: the access word at 4, the name at 9, the subkind byte at 43), or
// a screen's bytes. DBERR_BADARGUMENT for any other query.
DBSTATUS DbQueryList(WORD session, const void* query, WORD size, WORD* handle);
// 1 while another program has the database open, else 0.
DBSTATUS DbGetExclusiveFlag(WORD session, BYTE* flag);

// ---- blocks ---------------------------------------------------------------------------
// Writes the block of `kind` into the growable block `buffer`, its id through
// `blockId` (for DbReallocBlock), 0 through `engineWord`; `update` is not
// used. DBBLOCK_SETTINGS: the bytes stored, or 16 zero bytes when none.
// DBBLOCK_TASKTABLE: 12-byte entries, ended by one whose first word is 0: the
// kind at 0, the byte at 4 0, the byte at 6 0x04 (its items carry access
// levels). An item kind: its item array, the count at 6 and from 14 one
// 44-byte entry per item the user may use, the access level at 0 and the
// name at 5.
DBSTATUS DbAllocBlock(WORD session, DWORD buffer, WORD kind, WORD update, DWORD* blockId,
                      WORD* engineWord);
// Stores `size` bytes as the block `blockId`: DBBLOCK_SETTINGS keeps them; an
// item array gives each named item the access level of its entry (a name no
// item has is passed over). The task table is the engine's (DBERR_BADARGUMENT).
// Access levels are written back by the recalculation the engine asks for
// (_RECALCSECURITY, or an open answering the security byte 0xFF, until
// DbAfterOpen), which needs no right; at any other time they need right 0
// (DBERR_SECURITY). An item the session's user may not use keeps its level.
DBSTATUS DbReallocBlock(WORD session, const void* data, WORD size, DWORD blockId);

// ---- the data of stored objects (handles of kind DBHANDLE_OBJECT) ------------------------
// Writes the object's texts in the engine's own versioned form into the
// growable block behind `headerSize` bytes (zeros, which the front end
// fills), the form's length through `size`: the owner kind, then each text
// with its field id and length. Refused when header and form would not fit
// DB_OBJECTDATASIZE (DBERR_BADARGUMENT).
DBSTATUS DbSaveObjectData(WORD session, WORD handle, DWORD block, WORD ownerKind, WORD headerSize,
                          WORD* size);
// Reads that form from `buffer` (DB_OBJECTDATASIZE bytes of which the first
// `headerSize` are the front end's) into the object, replacing its texts, and
// answers the bytes it used after the header through `used`. `answer` is 1
// when texts of fields the database no longer has were left out, else 0. A
// form that is damaged, of another version or of another owner kind answers
// DBERR_DAMAGEDOBJECT and changes nothing.
DBSTATUS DbLoadObjectData(WORD session, WORD handle, const void* buffer, WORD headerSize,
                          WORD* used, WORD ownerKind, BYTE* answer);
// The data a record set is opened from, written behind `headerSize` bytes of
// the block, its length through `size`: one entry per field with a text,
// its field id (16-bit) and a zero-terminated text, ended by a field id of 0.
// Owner kind 9 (a sort order): the entries of the sort levels in the order of
// their levels (the level word at 0 of the value, then the field id), each
// text the direction letter ("A", or "D" for a value whose byte 2 is "D").
// Any other owner kind: each text as it is (a text holding a zero byte is
// refused, DBERR_BADARGUMENT).
DBSTATUS DbStoredObjectOp1144(WORD session, WORD handle, DWORD block, WORD ownerKind,
                              WORD headerSize, WORD* size);
// The access level of the object: the groups that may not use it (bit g - 1).
DBSTATUS DbStoredObjectOp1115(WORD session, WORD handle, WORD ownerKind, BYTE* level);
// Whether the user may use an item of the access level in the low byte of
// `accessWord`: 0 yes, 1 no.
DBSTATUS DbGetStoredItemInfo(WORD session, WORD accessWord, BYTE* out);

// ---- attached objects ------------------------------------------------------------------
// The object record of the picture field `slot` of a record handle; with slot
// 0 the next record of a walk over the record's picture fields (the record's
// slot says where the walk stands, 0 at its start; 0 again after the last).
// A stored record's field starts with its stored body's reference, no
// object and state 0. DBERR_BADARGUMENT for a field that is no picture field.
DBSTATUS DbGetObjectData(WORD session, WORD handle, WORD slot, DBOBJECTRECORD* record);
// Keeps the record for the slot. Its reference must be 0, the body the
// record's field holds, or a body of kind DBITEM_OBJECTBODY this session has
// written and nothing names yet (DBERR_BADARGUMENT). DbAddRecord and
// DbUpdateRecord store the references with the record, and a body the field
// no longer names goes; deleting the record removes its bodies.
DBSTATUS DbSetObjectData(WORD session, WORD handle, WORD slot, const DBOBJECTRECORD* record);

// ---- the input form's field programs ---------------------------------------------------
// The field programs that stored character screens carry, from the first item
// of kind DBITEM_SCREENPROGRAMS: while it holds a program, the flag byte is 1
// and `list` a new handle holding the programs by field id (DbGetFieldText
// reads them, DbPutProgramSpec of kind 3 takes them), the value 0; else the
// handle, the value and the flag byte are 0. A damaged item answers
// DBERR_DAMAGEDOBJECT. During the work an open of mode 2 asks for (until
// DbAfterOpen), storing exactly those programs as the fields' programs
// (DbPutProgramSpec of kind 3) needs no right, as storing the form does.
DBSTATUS DbOp1139(WORD session, WORD* list, BYTE* flag, WORD* value);

} // extern "C"

// ======== users, groups and request rounds
// Users have names of at most 20 characters and groups (1 to 8, a new one
// taking the lowest free number) of at most 31; names collide with the
// letters A to Z folded. A user's 20-byte entry record: bytes 0 to 10 a
// password (at most 10 characters) and byte 11 a mark that it is not shown;
// privilege flags A and B at 12 and 13, the user flags at 14 to 18, the
// group at 19 (0 with a privilege flag). Per group and field an access
// level: 0 full, 1 read only, 3 none (2 is taken as 3). Passwords are
// upper-cased and kept only as Argon2id strings; no request answers one.
//
// Rights. Privilege flag A holds every right; B all but 0 and 13; the user
// flags give rights 6 and 3 (byte 14), 4 (15), 2 (16), 5 (17) and 16 (18);
// rights 1, 7 to 12, 14 and 15 need a privilege flag. A database without
// users gives everyone every right, and the session that made its first users
// keeps them until it ends. The calls refuse what the session's user does not
// hold with DBERR_SECURITY: adding and changing records need 6, deleting them
// 3; fields, the structure and the database's settings 14; field formats,
// attributes, programs and program lists 1; storing or removing a form 5 (15
// while bit 31 of the restriction mask is set), a label or report (kinds 21
// to 23) 5, a query script (25) 16, a mass update (11) 4; request rounds and
// the lists of users 0, but a lookup of a user outside a round only says
// whether the user exists. The restriction (DbOp1113) takes rights 1 to 16
// but 14 from the users who do not hold right 0, each by its bit. What the
// engine asked for needs no right: the form an open asks for (see
// DbOpenDatabase), a database's first form, and the recalculation's
// write-back of access levels.
//
// Access. For a user in group g a field of level 3 reads as empty, cannot
// be searched or sorted on, and is hidden (DbGetAttr1116); one of level 1 or
// 3 cannot be written (DBERR_SECURITY). Privileged users and users in no
// group have full access. An item whose access level has bit g - 1 set is
// left out of the lists, and its lookups answer DBERR_HIDDEN.
//
// Changes. A commit calls _RECALCSECURITY with 0, then _CHANGEDRIGHTS;
// another session (of this or another program) finds the change at its next
// call, reloads its user's rights and calls _CHANGEDRIGHTS.
//
// Logins. After each refused password the next attempt for that name on that
// database must wait: 0.5 s, doubling up to 30 s, counted from the attempt
// before. One that comes sooner is held back at once, without its password
// being checked or counted: the engine does not sleep, and asks again with
// kind 2 (DBERR_LOGINWAIT in the status record, the seconds left at +4), so
// that the front end can say how long to wait. The count is kept in the
// database file, so that neither a new open nor another program starts it
// again, and a right login clears it (a read-only database keeps it in the
// process). A name that is no user's counts the same way (under a keyed
// hash, never as typed) and its password is checked against a hash as slow
// as a user's, so that neither the time nor the words of the refusal tell
// which of the two was wrong. DbCheckRestriction must wait after its
// refusals the same way, and each of its refusals also costs a second. The
// time is the engine's clock: while a test drives the clock by hand
// (win::UseManualClockForTesting), it moves only as the test moves that
// clock, and the engine's pause moves that clock on instead of sleeping.
//
// What the security protects. Users, groups, rights and access levels bind
// every program that opens the database through the engine. They do not
// protect the files: both are SQLite databases, so anyone who can read them
// reads every value (only the passwords are kept, as Argon2id hashes), and
// anyone who can write them can remove the users: a database whose users
// table was removed or emptied by hand, by a writer that keeps the pages'
// checksums, opens as one without users (dbprobe check notes one whose
// settings say it had users); one changed by a plain SQLite tool fails its
// pages' checksums and is refused as damaged. The files' own
// permissions, and their folder's, are what keeps other people out.
//
// DbRequest carries a family of requests in one 100-byte block that the
// engine reads and answers field by field at these offsets (a 16-bit word
// little-endian):
#define DB_REQUESTSIZE 100
#define DBREQ_FIRSTTEXT 0   // 21 bytes: a user name, zero-terminated
#define DBREQ_ENTRY 21      // 20 bytes: the entry record
#define DBREQ_BYTE 40       // a group number (byte 19 of the entry record too)
#define DBREQ_CODE 41       // the request code (16-bit)
#define DBREQ_WORD 43       // a field id (16-bit)
#define DBREQ_ANSWERBYTE 45 // an access level answered or given
#define DBREQ_SECONDTEXT 46 // 21 bytes: a second user name
#define DBREQ_THIRDTEXT 67  // 33 bytes: a group name
// The codes (each refusing a text longer than its field, never cutting it):
#define DBREQ_BEGIN                                                                                \
    0 // opens a round (right 0): the session holds the security;
      // another session's answers DBERR_LOCKED naming the holder
#define DBREQ_USER                                                                                 \
    1 // the user's entry: bytes 0 to 10 zero, byte 11 1 (the password
      // is never answered); outside a round only whether the user
      // exists (DBERR_NOUSER), with a zero entry
#define DBREQ_CREATE                                                                               \
    2                     // a user (DBERR_NAMETAKEN), a password only when byte 11 is 0:
                          // one made with byte 11 set cannot log in until one is set
#define DBREQ_DELETE 3    // a user (DBERR_NOUSER)
#define DBREQ_WRITE 4     // the user's flags and group, the password when byte 11 is 0
#define DBREQ_RENAME 5    // first name to second name
#define DBREQ_GROUPNAME 7 // the group's name into the third text, empty when unused
#define DBREQ_NEWGROUP                                                                             \
    8                       // a group named by the third text; DBERR_TOOMANYGROUPS for a
                            // ninth; its number answered at DBREQ_BYTE
#define DBREQ_DELETEGROUP 9 // its users move to no group, its levels go
#define DBREQ_RENAMEGROUP 10
#define DBREQ_LEVEL 12 // the field's level for the group, at DBREQ_ANSWERBYTE
#define DBREQ_SETLEVEL 13
#define DBREQ_END 14 // ends the round, dropping its changes (0 when none is open)
#define DBREQ_COMMIT                                                                               \
    15 // writes the round in one transaction and ends it: refused
       // (DBERR_NOADMIN) when users are left but none holds flag A;
       // _RECALCSECURITY 0 and _CHANGEDRIGHTS follow

extern "C" {

// Answers a request. Codes 1 to 13 work on the round's copy, which its own
// requests see at once; a round's end, or its session's, drops it.
DBSTATUS DbRequest(WORD session, BYTE* block);
// The names of the users (the round's within a round), a text list ending
// with an empty text; their number through `count`, 0 through `second`.
// Right 0 outside a round.
DBSTATUS DbOp1109(WORD session, DWORD block, WORD* count, WORD* second);

} // extern "C"

// ======== record entry: the rules of fields, totals, the session's setting

// The most values a field's value list holds, and the longest value in
// bytes without its zero.
#define DB_MAXVALUES 250
#define DB_MAXVALUETEXT 254

extern "C" {

// The number of records in the whole database, whatever record set is open:
// 0 for an empty database.
DBSTATUS DbGetDatabaseTotal(WORD session, DWORD* total);

// A 32-bit value the session keeps for the front end's record settings, 0
// when the session starts; not stored, and no other call reads it.
DBSTATUS DbGetSessionSetting(WORD session, DWORD* value);
DBSTATUS DbSetSessionSetting(WORD session, DWORD value);

// Makes `texts` (`count` texts one after the other, each with its zero) the
// values offered for the field (DbRecordOp1101); count 0 takes the list away.
// At most DB_MAXVALUES values of 1 to DB_MAXVALUETEXT bytes without control
// characters; anything else is refused (DBERR_BADARGUMENT), the old list
// kept. Picture fields take no list (DBERR_BADARGUMENT). Needs right 1.
DBSTATUS DbSetFieldValueList(WORD session, WORD fieldId, WORD count, LPCSTR texts);
// Whether a new record may be added with the field empty (0) or not (1,
// DbAddRecord then answers DBERR_REQUIRED); other values are refused
// (DBERR_BADARGUMENT). Needs right 1.
DBSTATUS DbSetFieldRequired(WORD session, WORD fieldId, WORD required);
// The two entry attributes of a field: `skipped` 1 when entry passes over it,
// `protect` 1 when it is shown and never typed into. Entry enters a field only
// when both are 0. The Set call takes 0 or 1 for each (else
// DBERR_BADARGUMENT) and needs right 1.
DBSTATUS DbGetFieldEntryAttributes(WORD session, WORD fieldId, BYTE* skipped, BYTE* protect);
DBSTATUS DbSetFieldEntryAttributes(WORD session, WORD fieldId, WORD skipped, WORD protect);

} // extern "C"
