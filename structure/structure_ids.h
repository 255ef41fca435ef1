#pragma once
// The numbers of the structure editor: its dialog templates, string groups,
// commands, the class ID of its view settings and their stored task kind.

#include "platform/win/wintypes.h"

#include <cstddef>

// ---- dialog templates
inline constexpr WORD kTemplateDefineFields = 31300;   // the field definition dialog, defining
inline constexpr WORD kTemplateEditField = 31320;      // the same for one field
inline constexpr WORD kTemplateFormatPage = 31330;     // the formats of fields
inline constexpr WORD kTemplateFreeTextPage = 31220;   // the free text of fields
inline constexpr WORD kTemplateCheckPage = 31100;      // the checks of fields
inline constexpr WORD kTemplateValuePage = 31340;      // the start values of fields
inline constexpr WORD kTemplatePatternPage = 31385;    // the entry patterns
inline constexpr WORD kTemplateChoicePage = 31140;     // the entry choices
inline constexpr WORD kTemplateProgramPage = 31111;    // the programs of fields
inline constexpr WORD kTemplateProgramOrder = 31410;   // the two program words
inline constexpr WORD kTemplateFieldOrder = 31390;     // the order the editor lists fields in
inline constexpr WORD kTemplateVisibleColumns = 31400; // which grid columns show
inline constexpr WORD kTemplateFormatSettings = 31230; // the database's format settings
inline constexpr WORD kTemplateRestrictions = 31383;   // the restriction mask and password
inline constexpr WORD kTemplatePasswordPrompt = 31382; // the restriction's password asked
inline constexpr WORD kTemplateTextPair = 31384;       // the database's two texts
inline constexpr WORD kTemplateEngineOption = 31240;   // the engine's three-way option
inline constexpr WORD kTemplateStructureTable = 31260; // the five-column lookup table

// ---- string groups
inline constexpr long kGroupColumnTitles = 215;
inline constexpr long kGroupTypeNames = 216;   // by type code
inline constexpr long kGroupFormatNames = 217; // by format code
inline constexpr long kGroupStructure = 229;   // the editor's messages and words
inline constexpr long kGroupDecimals = 230;    // decimal places, by count + 1
inline constexpr WORD kDecimalEntries = 8;     // the texts of group 230: floating, 0 to 6
inline constexpr long kGroupTypeChange = 232;  // refused type changes
inline constexpr long kGroupSecurity = 228;    // the administration of users and groups
inline constexpr long kGroupDateFormats = 201; // the forms of dates, by format - 1
inline constexpr long kGroupTimeFormats = 202; // the forms of times, by format - 1
inline constexpr WORD kStringCaption = 1000;   // the caption of the editor's messages

// Texts of group 229.
inline constexpr long kTextNoRight = 10;
inline constexpr long kTextNoRightToEdit = 2;
inline constexpr long kTextNoRightCaption = 1;
inline constexpr long kTextChoice1 = 260;
inline constexpr long kTextChoice2 = 261;
inline constexpr long kTextChoice3 = 262;
inline constexpr long kTextNoProgramWord = 270;
inline constexpr long kTextTooManyChoices = 1016;
inline constexpr long kTextCheckInError = 1024;
inline constexpr long kTextEmptyName = 1017;
inline constexpr long kTextConfirmDelete = 1018;
inline constexpr long kTextFieldInUse = 1019;
inline constexpr long kTextDuplicateName = 1025;
inline constexpr long kTextNoMoreFields = 1026;
inline constexpr long kTextBadName = 1027;
inline constexpr long kTextNameTooLong = 1028;
inline constexpr long kTextOrderChange = 1020;     // the order of comparison changes
inline constexpr long kTextProtect = 1021;         // protection switched on
inline constexpr long kTextOptionBusy = 1022;      // the option waits for other users
inline constexpr long kTextOptionChanged = 1023;   // the option changed
inline constexpr long kTextPasswordsDiffer = 1029; // the new password typed differently
inline constexpr long kTextPasswordNeeded = 1030;  // protection without a password
inline constexpr long kTextFirstTableTitle = 2000; // the lookup table's titles, 2000 + column
// Texts of group 228.
inline constexpr long kTextWrongPassword = 67; // the restriction's password was not right
// Texts of group 232.
inline constexpr long kTextToPicture = 2001;
inline constexpr long kTextFromPicture = 2003;
inline constexpr long kTextIndexedType = 2005;
inline constexpr long kTextBoundType = 2007;

// ---- controls of the field pages
inline constexpr WORD kFieldNameEdit = 200;
inline constexpr WORD kFieldList = 201;
inline constexpr WORD kFieldTypeGroup = 10;
inline constexpr WORD kFieldTypeButtonBase = 100; // + type code
inline constexpr WORD kAddButton = 150;
inline constexpr WORD kChangeButton = 151;
inline constexpr WORD kDeleteButton = 152;
inline constexpr WORD kClearAllButton = 150;
inline constexpr WORD kOrderButtonBase = 100; // + field order, in 31390
inline constexpr WORD kColumnCheckBase = 100; // + column kind, in 31400

// ---- controls of the settings dialogs
inline constexpr WORD kSettingsEdit = 200;       // a text: the currency symbol, a password
inline constexpr WORD kSettingsSecondEdit = 201; // the second text, the password again
// 31230: the currency, its position (119 + 1 or 2), its blank, its places;
// the date order (99 + order), the default date and time forms; the help
// display (140 + choice); the order of comparison.
inline constexpr WORD kCurrencyPositionBase = 119;
inline constexpr WORD kCurrencySpaceBox = 131;
inline constexpr WORD kCurrencyPlacesList = 50;
inline constexpr WORD kDateOrderBase = 99;
inline constexpr WORD kDateFormatList = 110;
inline constexpr WORD kTimeFormatList = 111;
inline constexpr WORD kHelpDisplayBase = 140;
inline constexpr WORD kCollationList = 60;
inline constexpr WORD kMostCurrencyChars = 5;
// 31383: box 100 + r for restriction bit r (checked while the right is
// free), 131 the protection.
inline constexpr WORD kRestrictionBoxBase = 100;
inline constexpr WORD kProtectionBox = 131;
inline constexpr WORD kMostPasswordChars = 10;
// 31384: the first text and the second.
inline constexpr WORD kMostFirstTextChars = 20;
inline constexpr WORD kMostSecondTextChars = 10;
// 31240: the buttons of the option's values 0, 1 and 2.
inline constexpr WORD kOptionButtons[] = {101, 103, 102};
// 31260: the grid's area and the row commands.
inline constexpr WORD kTableArea = 10;
inline constexpr WORD kInsertRowButton = 100;
inline constexpr WORD kDeleteRowButton = 101;
inline constexpr WORD kAppendRowButton = 102;
inline constexpr WORD kTableColumns = 5;

// ---- commands of structure mode
inline constexpr WORD kCmdDefineFields = 9995;
inline constexpr WORD kCmdFormatSettings = 10005;
inline constexpr WORD kCmdRestrictions = 9998;
inline constexpr WORD kCmdTextPair = 10002;
inline constexpr WORD kCmdEngineOption = 10012;
inline constexpr WORD kCmdStructureTable = 9749;
inline constexpr WORD kCmdUsersAndGroups = 10011;
inline constexpr WORD kCmdFieldOrder = 10015;
inline constexpr WORD kCmdVisibleColumns = 10030;

// ---- field types (single bits)
inline constexpr WORD kFieldTypeNumber = 1;
inline constexpr WORD kFieldTypeMoney = 2;
inline constexpr WORD kFieldTypeDate = 4;
inline constexpr WORD kFieldTypeTime = 8;
inline constexpr WORD kFieldTypeText = 16;
inline constexpr WORD kFieldTypeKeyword = 32;
inline constexpr WORD kFieldTypeYesNo = 64;
inline constexpr WORD kFieldTypePicture = 128;

// Ids of fields added in the field definition dialog and not yet made.
inline constexpr WORD kFirstNewFieldId = 0x7000;

// ---- the view settings
inline constexpr WORD kClassIdStructureViewSettings = 0xFB4B;
inline constexpr WORD kTaskStructureSettings = 32;
inline constexpr char kStructureSettingsName[] = "default";
inline constexpr WORD kGridColumns = 9;

// The commands that open a column's page for the current row: 10019 + i
// opens column kEditColumnOrder[i].
inline constexpr WORD kCmdEditColumnFirst = 10019;
inline constexpr WORD kEditColumnOrder[] = {0, 1, 2, 8, 3, 4, 5, 6, 7};
inline constexpr WORD kCmdNothing = 10016;

// Pixels per unit of the stored column widths (inches).
inline constexpr double kPixelsPerWidthUnit = 96.0;

// ---- users and groups
// Dialog templates: the administration, a group, a new user (31370) and an
// existing user's properties (31371, the new user's + 1), the copy of a user,
// finding a user and moving users to another category.
inline constexpr WORD kTemplateSecurity = 31350;
inline constexpr WORD kTemplateGroup = 31351;
inline constexpr WORD kTemplateNewUser = 31370;
inline constexpr WORD kTemplateUserProperties = 31371;
inline constexpr WORD kTemplateFindUser = 31373;
inline constexpr WORD kTemplateCopyUser = 31420;
inline constexpr WORD kTemplateMoveUsers = 31360;
// The pictures of a field's three access levels in a group, side by side.
inline constexpr UINT kBitmapAccessLevels = 502;

// Texts of group 228, the messages and names of the administration.
inline constexpr long kTextPrivilegedUsers = 1;
inline constexpr long kTextUsersInNoGroup = 2;
inline constexpr long kTextNewGroupTitle = 10;
inline constexpr long kTextGroupTitle = 20;
inline constexpr long kTextKeepGroupUsers = 31; // Yes keeps them, No deletes them
inline constexpr long kTextDeleteUser = 33;     // one user selected
inline constexpr long kTextDeleteUsers = 34;    // several
inline constexpr long kTextNoSuchUser = 37;
inline constexpr long kTextGroupNameTaken = 39;
inline constexpr long kTextMoveIn = 41;  // into the privileged users
inline constexpr long kTextMoveOut = 43; // out of them
inline constexpr long kTextUserNameTaken = 51;
inline constexpr long kTextBecomesPrivileged = 53;
inline constexpr long kTextLosesPrivilege = 55;
inline constexpr long kTextNoFlagA = 57;
inline constexpr long kTextMoveUserTo = 58; // 58 + 1 for several users
inline constexpr long kTextDeleteGroup = 61;
inline constexpr long kTextStoredPassword = 65; // stands in for a stored password
inline constexpr long kTextSecurityOff = 69;    // every user deleted
inline constexpr long kTextGroupTooLarge = 70;  // %%1 the group's name
inline constexpr long kTextEmptyPassword = 72;

// No category selected (the others are the engine interface's, engine_ids.h).
inline constexpr SHORT kCategoryNone = 0;
inline constexpr BYTE kMostGroups = 8;
inline constexpr std::size_t kMostUsersInGroup = 120;
inline constexpr WORD kMostGroupName = 31;

// Controls of the administration (31350).
inline constexpr WORD kSecurityCategoryList = 100;
inline constexpr WORD kSecurityUserList = 101;
inline constexpr WORD kCmdNewGroup = 110;
inline constexpr WORD kCmdGroupProperties = 111;
inline constexpr WORD kCmdDeleteGroup = 112;
inline constexpr WORD kCmdNewUser = 120;
inline constexpr WORD kCmdUserProperties = 121;
inline constexpr WORD kCmdDeleteUsers = 122;
inline constexpr WORD kCmdMoveUsers = 123;
inline constexpr WORD kCmdFindUser = 124;
inline constexpr WORD kCmdCopyUser = 125;
// Controls of a group (31351): the fields, the name, the level buttons
// (100 + the level's state).
inline constexpr WORD kGroupFieldList = 20;
inline constexpr WORD kGroupNameEdit = 200;
inline constexpr WORD kLevelButtonBase = 100;
// Controls of a user (31370, 31371): the heading, the name, the password and
// its confirmation, the boxes of the flags; and the name of the copy and
// find dialogs (31420, 31373).
inline constexpr WORD kUserHeading = 100;
inline constexpr WORD kUserNameEdit = 200;
inline constexpr WORD kUserPasswordEdit = 201;
inline constexpr WORD kUserConfirmEdit = 202;
inline constexpr WORD kUserFlagBoxFirst = 101;
inline constexpr WORD kUserFlagBoxLast = 107;
// Controls of the move dialog (31360): the categories and the prompt.
inline constexpr WORD kMoveTargetList = 100;
inline constexpr WORD kMovePrompt = 101;
