#pragma once
// The numbers of the mass operations: dialog templates, control ids, menu
// commands, resource strings and string groups.

#include "shell/shell_ids.h"

#include "platform/win/wintypes.h"

// ---- dialog templates ------------------------------------------------------------------
// The progress of a mass delete.
inline constexpr WORD kTemplateDeleteProgress = 30256;

// ---- controls ------------------------------------------------------------------------------
// The progress text of the counted progress dialogs: "%%1" the record done,
// "%%2" the total.
inline constexpr WORD kProgressText = 18512; // 0x4850

// ---- menus ---------------------------------------------------------------------------------
// The command group of mass delete's own menu, and its Run Deletion.
inline constexpr WORD kMenuMassDelete = 0x4400;
inline constexpr WORD kCmdRunDeletion = 0x4305;

// ---- strings -------------------------------------------------------------------------------
// Group 1580: the mass operations' shared texts.
inline constexpr long kGroupMassTexts = 1580;
inline constexpr long kTextNoMatch = 30; // no record matches the retrieve spec

// Group 7501: mass delete.
inline constexpr long kGroupMassDeleteTexts = 7501;
inline constexpr long kTextMassDeleted = 1;        // %%1 records deleted
inline constexpr long kTextMassDeleteQuestion = 2; // delete the %%1 records that match?
inline constexpr long kTextMassDeleteCaption = 3;
inline constexpr long kTextMassDeletedOne = 5; // one record deleted
// Records the engine refused to delete (another user holds them): %%1.
inline constexpr long kTextMassNotDeleted = 6;

// ---- mass update ---------------------------------------------------------------------------
// The tool-bar layout of the update form: the stored forms and the stored
// update tasks.
inline constexpr WORD kUpdateToolBarLayout = 711;
inline constexpr WORD kTemplateUpdateOptions = 30175;
inline constexpr WORD kTemplateUpdateConfirm = 30180;
inline constexpr WORD kTemplateUpdateProgress = 30181;
// The command group of mass update's own menu and its commands.
inline constexpr WORD kMenuMassUpdate = 0x3400;
inline constexpr WORD kCmdRunUpdate = 0x4304;
inline constexpr WORD kCmdClearRetrieve = 0x290A;
// The confirmation's buttons and the options' check boxes.
inline constexpr WORD kCmdUpdateRecord = 0x4800;
inline constexpr WORD kCmdUpdateAll = 0x4801;
inline constexpr WORD kCmdSkipRecord = 0x4802;
inline constexpr WORD kOptionStartValues = 0x4800;
inline constexpr WORD kOptionFieldPrograms = 0x4801;
inline constexpr WORD kOptionEntryRules = 0x4802;
// The Cancel button of the progress dialogs.
inline constexpr WORD kProgressCancel = 3;

// The programming helper's word list of text functions, and its entry that
// update programs take and criteria do not (TEXT); the kind of the engine's
// check of an update program.
inline constexpr WORD kWordsTextFunctions = 226;
inline constexpr long kWordTextFunction = 7;
inline constexpr WORD kUpdateProgramKind = 2;
// The longest update program the helper takes.
inline constexpr WORD kUpdateProgramLimit = 32767;
// The caption of the question that names the records to update.
inline constexpr UINT kStringQuestionCaption = 105;
// Group 1580, mass update's texts.
inline constexpr long kTextNoMoreRecords = 15;
inline constexpr long kTextUpdateQuestion = 20; // %%1 records match: confirm each?
inline constexpr long kTextUpdateCaption = 35;
inline constexpr long kTextRecordPosition = 50; // record %%1 of %%2
inline constexpr long kTextUpdated = 51;        // %%1 records updated
inline constexpr long kTextUpdateStopping = 52;
inline constexpr long kTextUpdatedOne = 53;
// Records that were not updated, and why: %%1 the number, %%2 the engine's
// reason.
inline constexpr long kTextNotUpdated = 54;
inline constexpr long kTextUpdating = 130; // updating %%1 records
inline constexpr long kTextUpdateHelperTitle = 25;
// The update task %%1 has changed: save it first?
inline constexpr long kTextSaveUpdateQuestion = 61;

// Group 1590: the update options as the status bar shows them.
inline constexpr long kGroupUpdateOptions = 1590;
inline constexpr long kTextOptionsTitle = 4; // "Update options:"
inline constexpr long kTextOptionStartValues = 1;
inline constexpr long kTextOptionFieldPrograms = 2;
inline constexpr long kTextOptionEntryRules = 3;

// ---- copy database ---------------------------------------------------------------------------
inline constexpr WORD kTemplateCopyOptions = 30040;
inline constexpr WORD kTemplateCopyDesignProgress = 31656;
// The options' check boxes: copy the design, with its stored forms and
// specifications, with its users and groups; copy the records.
inline constexpr WORD kOptionCopyDesign = 101;
inline constexpr WORD kOptionCopyItems = 102;
inline constexpr WORD kOptionCopyUsers = 103;
inline constexpr WORD kOptionCopyRecords = 104;
// The design copy's progress text: "%%1" the phase.
inline constexpr WORD kCopyPhaseText = 10;

// Group 5005: the copy's file dialogs' default names.
inline constexpr long kGroupCopyNames = 5005;
inline constexpr long kTextNewCopyName = 10;
// Group 5010: the copy's messages.
inline constexpr long kGroupCopyTexts = 5010;
inline constexpr long kTextCopyCannotLock = 10;
inline constexpr long kTextCopyInUse = 20; // another user has the database
inline constexpr long kTextCopyExists = 50;
inline constexpr long kTextCopyFailed = 60; // status %%1, %%2 the engine's reason
inline constexpr long kTextCopyWithoutUsers = 70;
// Group 5020: the names of the design copy's phases, by code.
inline constexpr long kGroupCopyPhases = 5020;

// ---- the field-mapping dialogs -------------------------------------------------------------
// The retrieve choice, the mapping of a copy and the mapping of an import.
inline constexpr WORD kTemplateRetrieveChoice = 30080;
inline constexpr WORD kTemplateFieldMap = 30283;
inline constexpr WORD kTemplateImportMap = 30284;
// The retrieve choice's list.
inline constexpr WORD kRetChoiceList = 0x4801;
// The mapping dialogs' controls: the target list, the source list, Match
// Names, Pair, Unpair, Clear All, Retrieve, Sort, and the labels naming the
// target and the source.
inline constexpr WORD kMapTargetList = 110;
inline constexpr WORD kMapSourceList = 120;
inline constexpr WORD kMapMatchNames = 125;
inline constexpr WORD kMapPair = 130;
inline constexpr WORD kMapUnpair = 140;
inline constexpr WORD kMapClearAll = 150;
inline constexpr WORD kMapRetrieve = 160;
inline constexpr WORD kMapSort = 170;
inline constexpr WORD kMapTargetName = 180;
inline constexpr WORD kMapSourceName = 190;
// The import's mapping dialog in place of Retrieve and Sort: the preview's
// Previous and Next, its record number and count, and the format's Options.
inline constexpr WORD kImportPrevious = 160;
inline constexpr WORD kImportNext = 170;
inline constexpr WORD kImportRecordNumber = 165;
inline constexpr WORD kImportRecordCount = 195;
inline constexpr WORD kImportOptions = 205;
// The field type word of a picture field.
inline constexpr WORD kFieldTypePicture = 128;
// A pairing of a picture field with a field of another kind is refused.
inline constexpr long kTextPictureMismatch = 30; // group 5010

// ---- import --------------------------------------------------------------------------------
// The progress of an import of a source that says how many records it
// holds, and of one that does not (a moving-stripes bar, bitmap 780).
inline constexpr WORD kTemplateImportProgress = 30286;
inline constexpr WORD kTemplateImportCountProgress = 30287;
inline constexpr UINT kBitmapStripes = 780;
// Group 5000 (kGroupImportTexts, with the new database's name): the
// import's texts.
inline constexpr long kTextAllImportFormats = 16;
inline constexpr long kTextSourceNotRecognised = 18;
inline constexpr long kTextSourceUnreadable = 22; // the first read gave 37126
inline constexpr long kTextSourceTooLong = 23;    // the first read gave 37122 or 37127
inline constexpr long kTextTooManyFields = 24;    // more fields than the map holds
inline constexpr long kTextImportStopped = 25;    // %%1 records added; %%2 why
inline constexpr long kTextImportCancelled = 26;  // %%1 records added
inline constexpr long kTextFieldsNotMade = 27;    // %%1 the field, %%2 why
inline constexpr long kTextNoImportFormats = 28;
inline constexpr long kTextFilterSubdirectory = 29;
inline constexpr long kTextImportFileTitle = 60;
inline constexpr long kTextImportRecord = 70;      // record %%1
inline constexpr long kTextImportRecordCount = 71; // of %%1
// The help context of the import's file dialog.
inline constexpr DWORD kHelpImportFile = 31510;

// ---- export --------------------------------------------------------------------------------
// The export dialog and the counted progress of an export.
inline constexpr WORD kTemplateExport = 30281;
inline constexpr WORD kTemplateExportProgress = 30285;
// The export dialog's lists: the fields exported in their order (several
// lines may be selected), every field of the database, the stored export
// specs and the export formats.
inline constexpr WORD kExportList = 18433;
inline constexpr WORD kExportFieldList = 18436;
inline constexpr WORD kExportSpecBox = 18502;
inline constexpr WORD kExportFormatList = 18503;
// Its buttons.
inline constexpr WORD kExportDelete = 18453;
inline constexpr WORD kExportRemove = 18455;
inline constexpr WORD kExportAdd = 18456;
inline constexpr WORD kExportSave = 18457;
inline constexpr WORD kExportSaveAs = 18458;
inline constexpr WORD kExportAddAll = 18459;
inline constexpr WORD kExportNew = 18460;
inline constexpr WORD kExportClear = 18461;
inline constexpr WORD kExportMoveUp = 18522;
inline constexpr WORD kExportMoveDown = 18523;
inline constexpr WORD kExportSort = 18524;
inline constexpr WORD kExportRetrieve = 18525;
inline constexpr WORD kExportOptions = 18526;
// The result of an export that wrote nothing, the user having cancelled
// (the file dialog, the progress) or there being no record to export.
inline constexpr WORD kExportNotWritten = 4096;
// Group 5000, the export's texts.
inline constexpr long kTextFormatNotOffered = 11; // a stored spec's format is not offered
inline constexpr long kTextUnknownFormat = 12;    // status 37123, or a format not in the table
inline constexpr long kTextExportNoMemory = 13;   // status 37125
inline constexpr long kTextExportFailed = 14;     // any other status: %%1 in hexadecimal
inline constexpr long kTextExportCannotOpen = 15; // status 37124
inline constexpr long kTextExportCaption = 17;
inline constexpr long kTextExportFileTitle = 19;
inline constexpr long kTextWrongExtension = 20; // %%1 the format's extension with its dot
inline constexpr long kTextReplaceFile = 30;    // %%1 the file
inline constexpr long kTextCannotReplace = 40;  // %%1 the file
// Fewer records written than counted, the user not having cancelled: %%1
// of %%2 records, %%3 why.
inline constexpr long kTextExportShort = 41;
// A stored spec's field positions that were closed up.
inline constexpr long kTextPositionsClosedUp = 42;
// Group 1500: the question before New, and the Sort dialog's OK text.
inline constexpr long kTextNewExportQuestion = 31;
inline constexpr long kTextSortUse = 20;
// The statuses of an export the dialog tells apart.
inline constexpr WORD kStatusUnknownFormat = 37123;    // 0x9103
inline constexpr WORD kStatusExportCannotOpen = 37124; // 0x9104
inline constexpr WORD kStatusExportNoMemory = 37125;   // 0x9105
// The output widths of a fixed-width record: a date and a number (or
// money) field in the Paradox formats, in dBASE II, and in the others; a
// yes/no field, and any other field.
inline constexpr WORD kWidthDateParadox = 4;
inline constexpr WORD kWidthNumberParadox = 8;
inline constexpr WORD kWidthDateDbase2 = 20;
inline constexpr WORD kWidthNumberDbase2 = 15;
inline constexpr WORD kWidthDate = 8;
inline constexpr WORD kWidthNumber = 19;
inline constexpr WORD kWidthYesNo = 1;
inline constexpr WORD kWidthOther = 20;
