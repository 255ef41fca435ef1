#pragma once
// The numbers of the engine interface: the database document's modes, its
// commands and the rights they need, the statuses the document and its
// engine session tell apart beyond the engine's named ones, the message
// groups and strings of their texts, and the templates of their dialogs.
// The numbers the shell shares with them (the program's caption, the error
// reporter's messages, the file dialogs' texts) are the shell's
// (shell_ids.h).

#include "shell/shell_ids.h"

#include "platform/win/wintypes.h"

// The database document's modes.
inline constexpr WORD kModeNone = 0;
inline constexpr WORD kModeAddEdit = 1;
inline constexpr WORD kModeFormDesign = 2;
inline constexpr WORD kModeReportManager = 3;
inline constexpr WORD kModeStructure = 4;
inline constexpr WORD kModeMassUpdate = 5;
inline constexpr WORD kModeMassDelete = 6;

// The database document's commands: 12801 to 12806 switch to modes 1 to 6.
inline constexpr WORD kCmdFirstMode = 12801;
inline constexpr WORD kCmdPrintReport = 12807;
inline constexpr WORD kCmdAssistant = 12808;
inline constexpr WORD kCmdScriptPreferences = 17922;
// Attach a script to the selected object (17924) or choose one alone (17925).
inline constexpr WORD kCmdAttachScript = 17924;
inline constexpr WORD kCmdChooseScript = 17925;

// The kind of the stored items that hold the query assistant's scripts.
inline constexpr WORD kItemKindScript = 25;

// The rights a mode's document needs before it is built.
inline constexpr WORD kRightMassDelete = 2;
inline constexpr WORD kRightMassUpdate = 4;
inline constexpr WORD kRightDesign = 5;
// Form design while the restriction protects the forms.
inline constexpr WORD kRightProtectedDesign = 15;
inline constexpr WORD kRightStructure = 14;
// The query assistant and every run of its stored scripts.
inline constexpr WORD kRightAssistant = 16;

// The categories of users that the request rounds list and classify
// (cDbDatabase::Request1WithData, ClassifyRequestEntry), beside the group
// numbers 1 to 8.
inline constexpr SHORT kCategoryAllUsers = -16;
inline constexpr SHORT kCategoryPrivileged = -15; // privilege flag A or B
inline constexpr SHORT kCategoryNoGroup = -14;    // neither flag, group 0

// Statuses an open or the file utility may end with that the engine names
// nowhere else.
inline constexpr WORD kStatusNotADatabase = 0x7101;      // the file is no database
inline constexpr WORD kStatusNotClosedProperly = 0x7111; // left open, then checked
inline constexpr WORD kStatusUpdateFailed = 0x7112;      // a form update at the open failed
inline constexpr WORD kStatusInUse = 0x7407;             // being changed by another user
inline constexpr WORD kStatusNoAccess = 0x7501;          // the user may not open it

// Message groups.
inline constexpr long kGroupSessionQuestions = 4520; // recovery, upgrade, standard user
inline constexpr long kGroupLoginMessages = 4530;    // login and fatal errors
inline constexpr long kGroupOpenMessages = 6500;     // failed opens and alerts
inline constexpr long kGroupStatusLine = 6510;       // status line entries of alerts
inline constexpr long kGroupEngineStatuses = 6520;   // the engine's own statuses: text N for N

// Texts of group 4520.
inline constexpr long kTextStandardUser = 10;
inline constexpr long kTextUpgradeQuestion = 30;
inline constexpr long kTextRecoverQuestion = 40;
inline constexpr long kTextNoHolders = 60;          // the lock dialog lists nobody
inline constexpr long kTextUnnamedHolder = 70;      // ... while someone holds the lock
inline constexpr long kTextAddedFieldsHeading = 80; // above fields a form update adds
inline constexpr long kTextNoFieldPrograms = 81;    // a screen form stored without its programs
// Texts of group 4530.
inline constexpr long kTextLoginRefused = 20;
inline constexpr long kTextLoginQuestion = 30;
inline constexpr long kTextFatalError = 40;
inline constexpr long kTextLoginWaitSeconds = 50; // %1 the seconds to wait
inline constexpr long kTextLoginWaitASecond = 51;
// Texts of group 6500 that the session shows itself.
inline constexpr long kTextSecurityLocked = 23;
inline constexpr long kTextRightRefused = 25;
// Texts of group 6500 and 6510 of the file utility.
inline constexpr long kTextNoAccess = 7;
inline constexpr long kTextDamaged = 30;
inline constexpr long kTextNotClosedProperly = 40;
inline constexpr long kTextInUseBy = 50;
// Texts of group 6500 after a start form that could not be shown as stored.
inline constexpr long kTextFormShownAsStored = 200; // held elsewhere, read as last stored
inline constexpr long kTextDefaultFormShown = 210;  // a default form made for this session
inline constexpr long kTextScreenFormShown = 220;   // the screens' form, not stored
inline constexpr long kTextCannotBeChecked = 60;
inline constexpr long kTextNotADatabase = 110;
inline constexpr long kTextFileChecked = 10000; // of group 6510

// Plain strings.
inline constexpr UINT kStringFatalCaption = 106;
inline constexpr UINT kStringWarningCaption = 108;
inline constexpr UINT kStringLoginCaption = 110;
inline constexpr UINT kStringDefaultForm = 109; // the name of a database's default form

// The caption of the open's own messages that carry no number.
inline constexpr const char* kErrorCaption = "Error";

// The accelerator tables of the six modes' views (the DOS keys): the
// table of mode m is kFirstModeAccelerators + m - 1.
inline constexpr WORD kFirstModeAccelerators = 201;

// Dialog templates of the engine's progress.
inline constexpr WORD kTemplateRecovery = 31651;
inline constexpr WORD kTemplateIndexing = 31652;
inline constexpr WORD kTemplateSearching = 31653;
inline constexpr WORD kTemplateSorting = 31654;
inline constexpr WORD kTemplateLexicon = 31655;
inline constexpr WORD kTemplateCopyDesign = 31656;

// The login dialog: a choice (group 100) between the standard user (105)
// and the user typed below (110) with the user ID (120) and password (130),
// and the change of the password (box 140, new password 150).
inline constexpr WORD kTemplateLogin = 31690;
inline constexpr WORD kLoginChoiceGroup = 100;
inline constexpr WORD kLoginStandardUser = 105;
inline constexpr WORD kLoginNamedUser = 110;
inline constexpr WORD kLoginUserId = 120;
inline constexpr WORD kLoginPassword = 130;
inline constexpr WORD kLoginChangeBox = 140;
inline constexpr WORD kLoginNewPassword = 150;
// What the login dialog takes: user IDs of 20 characters, passwords of 10.
inline constexpr WORD kLoginMostUserId = 20;
inline constexpr WORD kLoginMostPassword = 10;

// The lock dialogs: the holders of the database (list 18433), OK to try
// the lock again; the query form's further way out (18526), which is also
// its answer.
inline constexpr WORD kTemplateLock = 31693;
inline constexpr WORD kTemplateLockQuery = 31694;
inline constexpr WORD kLockHolderList = 18433;
inline constexpr WORD kCmdLockGoOn = 18526;

// The task dialogs: the names of the stored tasks of a kind (list 18433)
// and, in the save-as dialog, the name to store under (edit 18434, at most
// 31 characters); OK (2) stays disabled until a name is chosen or typed.
inline constexpr WORD kTemplateChooseForm = 31602;
inline constexpr WORD kChooserList = 100;
inline constexpr WORD kChooserChoose = 120; // the command that closes a chooser with its choice
inline constexpr WORD kTemplateChooseReport = 31600;
inline constexpr WORD kChooserFilter = 140; // the kinds a report chooser can show
// The texts of those kinds.
inline constexpr WORD kGroupChooserKinds = 4500;
inline constexpr WORD kTemplateChoosePrint = 31610;
inline constexpr WORD kChooserRecords = 200; // the print chooser's records to print
// Its first two rows, texts of group 6000.
inline constexpr WORD kTextSpecInEffect = 46;
inline constexpr WORD kTextCurrentSpec = 47;
inline constexpr WORD kTemplateLoadTask = 31900;
inline constexpr WORD kTemplateSaveAsTask = 31910;
inline constexpr WORD kTaskNameList = 18433;
inline constexpr WORD kTaskNameEdit = 18434;
inline constexpr WORD kTaskNameMost = 31;

// Texts of the task managers and their dialogs: titles and reserved names
// of group 6000, messages of group 6500; caption string 1000.
inline constexpr long kGroupTaskTexts = 6000;
inline constexpr long kTextTitleMassUpdate = 20;
inline constexpr long kTextTitleExport = 21;
inline constexpr long kTextTitleDesign = 25;
inline constexpr long kTextReservedDesign = 44;
inline constexpr long kTextReservedAll = 45;
inline constexpr long kTextNameReserved = 48;
inline constexpr long kTextNameInvalid = 49;
inline constexpr long kTextDeleteCaption = 60;
inline constexpr long kTextDeleteQuestion = 61;
inline constexpr long kTextTaskNoMemory = 1;    // 0x7502, of group 6500
inline constexpr long kTextTaskBusy = 2;        // 0x7504
inline constexpr long kTextTaskStatus = 3;      // any other status
inline constexpr long kTextTaskMissing = 5;     // 0x7602
inline constexpr long kTextTaskNoRoom = 6;      // 0x7600
inline constexpr long kTextTaskNotStored = 7;   // 0x7501
inline constexpr long kTextTaskReplace = 11;    // 0x7601: replace it?
inline constexpr long kTextTaskHidden = 20;     // 0x7605
inline constexpr long kTextTaskInUse = 21;      // 0x7400
inline constexpr long kTextTaskNotAllowed = 22; // 0x7604
inline constexpr UINT kStringTaskCaption = 1000;
