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

// ---- states of the record cursor --------------------------------------------
inline constexpr WORD kNoRecord = 0;
inline constexpr WORD kNewRecord = 1;
inline constexpr WORD kStoredRecord = 2;

// ---- the cursor's lock state --------------------------------------------------
inline constexpr WORD kNotLocked = 0;
inline constexpr WORD kLockFailed = 1;
inline constexpr WORD kLocked = 2;

// ---- engine statuses record entry tells apart ---------------------------------
inline constexpr WORD kEngineUpdateDone = 0x7401; // counts as success
inline constexpr WORD kEngineLockHeld = 0x7402;   // counts as a lock
inline constexpr WORD kEngineAddRefused = 0x7501; // the engine refused the new record
inline constexpr WORD kEngineUserAbort = 0x7100;  // Escape before or during a step

// ---- resources ------------------------------------------------------------------
inline constexpr long kGroupEntry = 2500;        // messages and status texts of add/edit mode
inline constexpr long kStringCaption = 1000;     // the caption of stop boxes and questions
inline constexpr long kStringEveryRecord = 2501; // the form view's print choice
inline constexpr long kTextBadSettingNumber = 141;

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
