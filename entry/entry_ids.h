#pragma once
// The numbers of record entry: the class IDs of its persistable classes, the
// results of the record cursor, the engine statuses record entry tells apart
// beyond those of the engine's status header, and the resources it loads.

#include "platform/win/wintypes.h"

inline constexpr WORD kClassIdColumn = 0xF060;        // cColumn
inline constexpr WORD kClassIdColumnInfo = 0xF061;    // cColumnInfo
inline constexpr WORD kClassIdTableViewInfo = 0xF05E; // cTableViewInfo

namespace entry {

// ---- results of the record cursor's operations ------------------------------
inline constexpr WORD kCursorDone = 0;
inline constexpr WORD kCursorUpdateFailed = 1;    // Commit of a stored record
inline constexpr WORD kCursorMoveRefused = 3;     // the cursor holds no record afterwards
inline constexpr WORD kCursorNoRecordSet = 4;     // or no current record
inline constexpr WORD kCursorStateCopyFailed = 6; // Commit of a new record
inline constexpr WORD kCursorNotLockedOnce = 8;
inline constexpr WORD kCursorAddRefused = 21;   // a required field is empty
inline constexpr WORD kCursorNothingToAdd = 22; // a new record with nothing to store
inline constexpr WORD kCursorNoSuchRecord = 24; // end or beginning of the set
inline constexpr WORD kCursorAddRefusedOther = 28;

// ---- statuses of the record operations beyond the cursor's ---------------------
inline constexpr WORD kStatusNotLocked = 1;    // the record was not locked for the change
inline constexpr WORD kStatusAlreadyFirst = 2; // First on the first record
inline constexpr WORD kStatusNoDeleteRight = 3;
inline constexpr WORD kStatusNothingToCopy = 4; // Copy Previous with no record shown before
inline constexpr WORD kStatusSetEmpty = 5;      // a found set without records (Delete)
inline constexpr WORD kStatusRecordInUse = 9;   // another user holds the record
inline constexpr WORD kStatusDatabaseHeld = 10; // another program holds the database
inline constexpr WORD kStatusNotStored = 13;    // a typed value the engine would not store
inline constexpr WORD kStatusPictureRequired = 16; // also a typed text the field does not take
// What is typed is not kept: a typed value outside the field's check, or a
// table cell not opened because the user lacks the right to change records.
inline constexpr WORD kStatusEntryRefused = 17;
inline constexpr WORD kStatusStopped = 20; // Escape before a step, or No to a question
inline constexpr WORD kStatusNoRight = 23; // the user lacks the right
inline constexpr WORD kStatusStepFailed = 27;
inline constexpr WORD kStatusNoNextField = 29;     // Tab: no other field takes entry
inline constexpr WORD kStatusNoPreviousField = 30; // Shift+Tab: the same

// ---- states of the record cursor --------------------------------------------
inline constexpr WORD kNoRecord = 0;
inline constexpr WORD kNewRecord = 1;
inline constexpr WORD kStoredRecord = 2;

// ---- the cursor's lock state --------------------------------------------------
inline constexpr WORD kNotLocked = 0;
inline constexpr WORD kLockFailed = 1;
inline constexpr WORD kLocked = 2;

// ---- rights --------------------------------------------------------------------
// Adding and changing records.
inline constexpr WORD kRightEditRecords = 6;

// ---- engine statuses record entry tells apart ---------------------------------
inline constexpr WORD kEngineUpdateDone = 0x7401; // counts as success
inline constexpr WORD kEngineLockHeld = 0x7402;   // counts as a lock
inline constexpr WORD kEngineAddRefused = 0x7501; // the engine refused the new record
inline constexpr WORD kEngineUserAbort = 0x7100;  // Escape before or during a step
// The records can no longer be reached (with DBERR_CANTOPEN, 0x7001), and a
// failure that drops the records as an Escape does.
inline constexpr WORD kEngineRecordsGone = 0x7002;
inline constexpr WORD kEngineRecordsDropped = 0x7005;

// ---- the record-access state of add/edit mode -----------------------------------
inline constexpr WORD kAccessUsable = 0;
inline constexpr WORD kAccessDropped = 1;     // Escape or 0x7005: the records were let go
inline constexpr WORD kAccessUnreachable = 2; // 0x7001, 0x7002: the records cannot be reached
inline constexpr WORD kAccessFailed = 3;      // any other engine failure
// ClassifyEngineError's answers: the caller stays silent, or reports.
inline constexpr WORD kEngineErrorSilent = 25;
inline constexpr WORD kEngineErrorReported = 26;

} // namespace entry

// ---- add/edit mode's commands ---------------------------------------------------
// The record commands.
inline constexpr WORD kCmdNewRecord = 0x2901;
inline constexpr WORD kCmdDeleteRecord = 0x2902;
inline constexpr WORD kCmdRevertRecord = 0x2904;
inline constexpr WORD kCmdCopyPreviousRecord = 0x2907;
inline constexpr WORD kCmdRereadRecord = 0x2908;
inline constexpr WORD kCmdStoreRecord = 0x2909;
inline constexpr WORD kCmdCopyPreviousField = 0x2114;
// The field being edited: its help; the record-program settings.
inline constexpr WORD kCmdFieldHelp = 0x2903;
inline constexpr WORD kCmdRecordSettings = 0x291A;
inline constexpr WORD kCmdShowAllRecords = 0x290A;
// Retrieve (the search form shown) and Sort, which the mode's manager
// carries out.
inline constexpr WORD kCmdShowRetrieveSpec = 0x4301;
inline constexpr WORD kCmdSortSpec = 0x4302;
// The field being edited loses its template (its input mask).
inline constexpr WORD kCmdRemoveInputMask = 0x2113;
inline constexpr WORD kCmdNextRecord = 0x290B;
inline constexpr WORD kCmdPreviousRecord = 0x290C;
inline constexpr WORD kCmdFirstRecord = 0x290D;
inline constexpr WORD kCmdLastRecord = 0x290E;
// Go To Record and Go To Field carry their record and field in a
// cCommandParam; the field moves of the form view.
inline constexpr WORD kCmdGoToRecord = 0x291F;
inline constexpr WORD kCmdGoToField = 0x291E;
inline constexpr WORD kCmdNextField = 0x291C;
inline constexpr WORD kCmdPreviousField = 0x291D;
inline constexpr WORD kCmdFirstField = 0x2920;
inline constexpr WORD kCmdLastField = 0x2921;
// The views: the form view, the table view and the form view's options.
inline constexpr WORD kCmdFormViewOptions = 0x2915;
inline constexpr WORD kCmdFormView = 0x2917;
inline constexpr WORD kCmdTableView = 0x2918;
// The value dialog of the current field (in the table, of the cell).
inline constexpr WORD kCmdValueList = 0x2910;
// The table view's font chooser.
inline constexpr WORD kCmdTableFont = 0x290F;
// Stores the table view's layout (columns, widths, order, fonts) with the
// form.
inline constexpr WORD kCmdSaveTableLayout = 0x2919;

namespace entry {

// ---- resources ------------------------------------------------------------------
inline constexpr long kGroupEntry = 2500;        // messages and status texts of add/edit mode
inline constexpr long kStringCaption = 1000;     // the caption of stop boxes and questions
inline constexpr long kStringEveryRecord = 2501; // the form view's print choice
inline constexpr long kTextBadSettingNumber = 141;
// The help topics of the form view and the table view.
inline constexpr DWORD kHelpContextFormView = 10040;
inline constexpr DWORD kHelpContextTableView = 10045;

// The field help dialog and window, and the command the window sends its
// owner as it closes.
inline constexpr WORD kTemplateFieldHelpDialog = 30051;
inline constexpr WORD kTemplateFieldHelpWindow = 30052;
inline constexpr WORD kFieldHelpText = 101;
inline constexpr WORD kCmdFieldHelpClosed = 0x2916;

// The value-list dialog.
inline constexpr WORD kTemplateValueList = 30250;
inline constexpr WORD kValueListBox = 101;
inline constexpr WORD kValueListPrompt = 18512;

// The record-settings dialog.
inline constexpr WORD kTemplateRecordSetting = 30257;
inline constexpr WORD kSettingRunPrograms = 1000;
inline constexpr WORD kSettingNoPrograms = 1001;
inline constexpr WORD kSettingNumber = 1002;
inline constexpr WORD kSettingNumberLabel = 1003;
inline constexpr WORD kSettingGroup = 1004;
inline constexpr WORD kSettingRunAgain = 1005;

} // namespace entry
