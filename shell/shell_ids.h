#pragma once
// The numbers of the shell that other code and the resource library share:
// command ids, string ids and the preferences dialog's resources. The error
// messages, the program's caption and help file and the preference defaults
// are the foundation's (foundation/foundation_ids.h, included here); the
// engine's statuses are the engine's (dbstatus.h).

#include "foundation/foundation_ids.h"
#include "platform/win/wintypes.h"

// ---- commands ----------------------------------------------------------------

// The commands the application handles itself.
inline constexpr WORD kCmdNew = 0x100;
inline constexpr WORD kCmdOpen = 0x101;
inline constexpr WORD kCmdClose = 0x102;
// Also posted for the application by the print preview when it ends asking
// for the program to end.
inline constexpr WORD kCmdExitProgram = 0x1F0;
inline constexpr WORD kCmdImport = 0x200B;
inline constexpr WORD kCmdExport = 0x200C;
inline constexpr WORD kCmdCopyDatabase = 0x200E;
inline constexpr WORD kCmdPreferences = 0x2014;
inline constexpr WORD kCmdCloseDatabase = 0x201E;
inline constexpr WORD kCmdFileUtility = 0x201F;
inline constexpr WORD kCmdRecentFile1 = 0x2020;
inline constexpr WORD kCmdRecentFile2 = 0x2021;
inline constexpr WORD kCmdRecentFile3 = 0x2022;
inline constexpr WORD kCmdAbout = 0x2E04;

// The query assistant's script commands, as its script-menu builder fills
// them in (script_menu_hook.h).
inline constexpr WORD kCmdFirstScript = 17952;
inline constexpr WORD kCmdLastScript = 17961;

// The print commands every document answers.
inline constexpr WORD kCmdPrintPreview = 0x2010;
inline constexpr WORD kCmdPageSetup = 0x2011;
inline constexpr WORD kCmdPrint = 0x2012;
inline constexpr WORD kCmdPrinterSetup = 0x2013;

// ---- fields ------------------------------------------------------------------

// The bit of a field's information word that marks a field whose value is
// an attached object.
inline constexpr WORD kFieldInfoAttachedObject = 0x80;

// ---- strings -----------------------------------------------------------------

// Plain strings 107 and 111: the extensions of the database file and of its
// index file.
inline constexpr UINT kStrDatabaseExtension = 107;
inline constexpr UINT kStrIndexExtension = 111;
// Message group 4510: the texts of the database file dialogs (index 40: the
// database files' type).
inline constexpr long kGroupFileDialogTexts = 4510;
// Group 5000: the import's texts; 50 the default name of a database made
// for an import.
inline constexpr long kGroupImportTexts = 5000;
inline constexpr long kTextNewImportDatabase = 50;
inline constexpr long kTextFileUtilityTitle = 15;
inline constexpr long kTextDatabaseFileType = 40;
// Texts of group 4510 that refuse a name ("%%1" the file): another extension
// than the database's, a missing index file, a missing database file.
inline constexpr long kTextNotADatabaseName = 30;
inline constexpr long kTextNoIndexFile = 50;
inline constexpr long kTextNoDatabaseFile = 60;

// ---- the preferences dialog -------------------------------------------------

// The dialog (template 31540): the page list (100) and the page area (300).
inline constexpr WORD kPrefsDialogTemplate = 31540;
inline constexpr WORD kPrefsPageList = 100;
inline constexpr WORD kPrefsPageArea = 300;
// The pages' titles, texts 100, 110 and 120 of message group 9000, their
// pictures (bitmaps 770, 760, 750) and their templates (330, 310, 320): the
// start-up, application and database pages, in this order.
inline constexpr long kGroupPrefsTitles = 9000;
inline constexpr long kTextStartupPageTitle = 100;
inline constexpr long kTextAppPageTitle = 110;
inline constexpr long kTextDbPageTitle = 120;
inline constexpr UINT kBmpStartupPage = 770;
inline constexpr UINT kBmpAppPage = 760;
inline constexpr UINT kBmpDbPage = 750;
inline constexpr WORD kStartupPageTemplate = 330;
inline constexpr WORD kAppPageTemplate = 310;
inline constexpr WORD kDbPageTemplate = 320;

// The start-up page's controls: NetworkID (at most 20 characters),
// DefaultPath (256), MaximizeOnStartup, ShowStatusBar.
inline constexpr WORD kIdNetworkIdEdit = 110;
inline constexpr WORD kIdDefaultPathEdit = 120;
inline constexpr WORD kIdMaximizeCheck = 130;
inline constexpr WORD kIdStatusBarCheck = 140;
inline constexpr WORD kNetworkIdLength = 20;
inline constexpr WORD kDefaultPathLength = 256;

// The application page's controls: the groups of Units (inches 130,
// centimetres 140), FieldSortOrder (105 = 0, 110 = 1) and Assistant
// (160 = 0, 170 = 1), DOSAccelerators and the default font's button.
inline constexpr WORD kIdUnitsGroup = 125;
inline constexpr WORD kIdUnitsInches = 130;
inline constexpr WORD kIdUnitsCentimetres = 140;
inline constexpr WORD kIdSortOrderGroup = 100;
inline constexpr WORD kIdSortOrder0 = 105;
inline constexpr WORD kIdSortOrder1 = 110;
inline constexpr WORD kIdAssistantGroup = 150;
inline constexpr WORD kIdAssistant0 = 160;
inline constexpr WORD kIdAssistant1 = 170;
inline constexpr WORD kIdDosAcceleratorsCheck = 180;
inline constexpr WORD kIdDefaultFontButton = 120;

// The database page's controls: DefaultUserID (at most 20 characters), the
// password (10; a password edit) and the list of forms.
inline constexpr WORD kIdUserIdEdit = 100;
inline constexpr WORD kIdPasswordEdit = 110;
inline constexpr WORD kIdFormList = 120;
inline constexpr WORD kUserIdLength = 20;
inline constexpr WORD kPasswordLength = 10;
