#pragma once
// The engine's calls for record entry, record state, the session's texts and
// record sets opened from specifications. The conventions of dbeng.h hold for
// every call here: the session number first, a 16-bit status answered, 0 for
// success, DbGetSessionStatus describing a failure, texts in code page 1252.
//
// Record programs (field programs, record programs, derived columns) are
// not kept by databases yet, so the record steps have nothing to run: each
// checks its session, database and record handle and answers 0, changing
// nothing. They are the places where those programs will run.

#include "platform/dbeng/dbeng.h"

// The room of the text DbGetRecordText writes, its zero included.
#define DB_RECORDTEXTSIZE 22
// The room of each of the two texts of DbOp1135, its zero included.
#define DB_DATETIMETEXTSIZE 80

// The answers of DbRecordOp1049 through its result word.
#define DBACCEPT_STORED 0  // the value was stored in the record in memory
#define DBACCEPT_REFUSED 3 // the text does not fit the field; the record is unchanged

extern "C" {

// ---- record steps -------------------------------------------------------------------
// Each takes a record handle of the session (DBERR_BADHANDLE for any other
// handle) and answers 0 without changing the record.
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
// The field step and the field-program step for a field; the three words
// are the field id and two words of the form, taken and not used.
DBSTATUS DbNavStep1086(WORD session, WORD record, WORD a, WORD b, WORD c);
DBSTATUS DbNavStep1087(WORD session, WORD record, WORD a, WORD b, WORD c);
// Ends the steps: `run` 0 ends those of one record (`record` must be a record
// handle), `run` 1 ends a run over many records (`record` is not used and may
// be 0). Any other `run` answers DBERR_BADARGUMENT.
DBSTATUS DbNavStep1088(WORD session, WORD record, WORD run);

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
// store (a new record with any value, a stored record with changed fields),
// else 0.
DBSTATUS DbGetRecordFlag(WORD session, WORD record, BYTE* flag);
// The user name of whoever else holds a lock on the record, in `buffer`
// (DB_RECORDTEXTSIZE bytes: a longer name is cut to 21 bytes there, as the
// text only labels the holder), empty when no one else does or the record is
// not stored.
DBSTATUS DbGetRecordText(WORD session, WORD record, LPSTR buffer);
// Stores a typed text in a field of the record in memory, as DbPutFieldText
// does (the whole text up to its zero; a null text empties the field), and
// answers in `result` DBACCEPT_STORED, or DBACCEPT_REFUSED with the record
// unchanged when the text does not fit the field's type (the status is then
// 0; DbGetSessionStatus is not changed). `fieldId` is a field's id
// (DBERR_NOFIELD otherwise); `acceptWord` (1 once the user accepted a
// questioned value) is taken and not used: without field programs no value
// is questioned.
DBSTATUS DbRecordOp1049(WORD session, WORD record, WORD fieldId, LPCSTR text, WORD* result,
                        DWORD acceptWord);
// Prepares the record for a new entry. Without field programs no value is
// preset: answers 0 for a record handle.
DBSTATUS DbRecordOp1089(WORD session, WORD record);

// ---- session and field texts -------------------------------------------------------------
// Today's date and the current time as texts of the database's settings
// (date order, separators, four-digit years when set, 24-hour or AM/PM
// times), into two buffers of DB_DATETIMETEXTSIZE bytes.
DBSTATUS DbOp1135(WORD session, LPSTR dateText, LPSTR timeText);
// The stored form of a derived column's expression and its security flags.
// Until the expression language exists, the stored form is the expression as
// given: the block receives it with its zero, `length` its length with the
// zero, and `flag` the security flags of the fields it names (0: databases
// have no users). A null expression is an empty one. `length` and `flag`
// are 0 after a failure.
DBSTATUS DbOp1137(WORD session, LPCSTR expression, DWORD block, WORD* length, BYTE* flag);
// Whether a picture field must not be left empty: fields here carry no such
// rule, so the byte is 0. DBERR_NOFIELD when no field has that id.
DBSTATUS DbOp1140(WORD session, WORD fieldId, BYTE* value);
// The field's help text into `buffer` (at most `size` bytes, a line break as
// 0xFF 0x01), its length in bytes without a zero through `length`. No zero is
// written. Fields carry no help text yet: the length is 0.
DBSTATUS DbGetFieldAttr1065(WORD session, WORD fieldId, LPSTR buffer, WORD size, WORD* length);

// ---- record entry settings of the database -------------------------------------------------
// Whether the field takes part in the field steps because it has a field
// program: fields carry no programs yet, so the byte is 0. DBERR_NOFIELD when
// no field has that id.
DBSTATUS DbGetFieldAttr1072(WORD session, WORD fieldId, BYTE* value);
// How field help is shown: 0 in a help dialog (every database here).
DBSTATUS DbOp1155(WORD session, WORD* value);
// The two words of the record-program settings (which record steps run and
// in which order), kept in the database file; 0 and 0 until set.
DBSTATUS DbRecordOp1081(WORD session, WORD* first, WORD* second);
DBSTATUS DbRecordOp1082(WORD session, WORD first, WORD second);
// The values offered for a field: `count` texts one after the other in the
// block, each with its zero. Fields carry no value lists yet: the count is 0
// and the block holds one empty text. DBERR_NOFIELD when no field has that id.
DBSTATUS DbRecordOp1101(WORD session, WORD fieldId, WORD* count, DWORD block);

// ---- record sets from specifications ----------------------------------------------------
// A specification's data, as a stored retrieve or sort specification will
// hand it over, starts with the front end's header bytes (one for a retrieve
// specification, none for a sort specification), then a 16-bit
// little-endian count of entries (criteria or sort levels). Until the
// criteria and sort language exists only empty specifications are taken: a
// null pointer or a count of 0 means "no specification"; a set from no
// retrieve and no sort specification is every record in the order added.
// Any other count answers DBERR_BADARGUMENT and opens nothing.
#define DB_RETRIEVEHEADERSIZE 1
#define DB_SORTHEADERSIZE 0
DBSTATUS DbOpenRecordSet(WORD session, const void* retrieveData, const void* sortData,
                         WORD* recordSet);
// The same from a retrieve specification alone.
DBSTATUS DbOpenRecordSetFromSpec(WORD session, const void* retrieveData, WORD* recordSet);
// Whether the set holds a selection rather than every record (1) or not (0).
DBSTATUS DbIsRestricted(WORD session, WORD recordSet, BYTE* restricted);

} // extern "C"
