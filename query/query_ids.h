#pragma once
// The numbers of search and sort: dialog templates, control ids, resource
// strings and string groups.

#include "platform/win/wintypes.h"

#include <cstddef>

// ---- dialog templates ------------------------------------------------------------------
inline constexpr WORD kTemplateRetrieveOptions = 30115;
inline constexpr WORD kTemplateMissingFieldsFromForm = 30116;
inline constexpr WORD kTemplateMissingFields = 30117;

// ---- controls ------------------------------------------------------------------------------
// The list of the missing-field dialogs.
inline constexpr WORD kMissingFieldList = 18433; // 0x4801
// The missing-field dialogs' buttons: keep the form in use, switch forms.
inline constexpr WORD kCommandKeepForm = 3;
inline constexpr WORD kCommandSwitchForm = 5;
// The retrieve options: two groups of an off and an on button.
inline constexpr WORD kOptionGroupNot = 0x4832;
inline constexpr WORD kOptionGroupAny = 0x4833;
inline constexpr WORD kOptionNotOff = 0x481E;
inline constexpr WORD kOptionNotOn = 0x481F;
inline constexpr WORD kOptionAnyOff = 0x4820;
inline constexpr WORD kOptionAnyOn = 0x4821;

// ---- the attach-script dialog --------------------------------------------------------------
// The stored scripts by name (101), the confirming and the cancelling
// button (103, 104) and the name chosen (111).
inline constexpr WORD kTemplateAttachScript = 30440;
inline constexpr WORD kAttachScriptList = 101;
inline constexpr WORD kAttachScriptOK = 103;
inline constexpr WORD kAttachScriptCancel = 104;
inline constexpr WORD kAttachScriptName = 111;

// ---- query-assistant answers ---------------------------------------------------------------
// The action codes record entry tells apart: records found, a stored task
// to run.
inline constexpr WORD kAnswerFindRecords = 3;
inline constexpr WORD kAnswerRunTask = 12;

// ---- the query assistant's scripts ---------------------------------------------------------
// The classes of a script's stored form: one question, and the script.
inline constexpr WORD kClassIdIAScriptStep = 0xCD36;
inline constexpr WORD kClassIdIAScriptList = 0xCD37;
inline constexpr BYTE kIAScriptStepVersion = 1;
inline constexpr BYTE kIAScriptListVersion = 2;

// ---- the script menu ------------------------------------------------------------------------
// The scripts a user puts on the menu: in the user's record of the settings
// block, ten script numbers from byte 26, 0 ending the list; the record's
// key the user's name, at most 21 characters so that it ends before the
// start form's word at byte 24.
inline constexpr std::size_t kScriptNumbersOffset = 26;
inline constexpr std::size_t kMenuScripts = 10;
inline constexpr std::size_t kScriptUserIdMost = 21;
// The dialog choosing them: every script (an owner-drawn list whose entries
// grey once chosen), the chosen ones in menu order, Add, Remove, Clear and
// OK (2).
inline constexpr WORD kTemplateScriptPreferences = 30430;
inline constexpr WORD kScriptPrefAll = 101;
inline constexpr WORD kScriptPrefChosen = 102;
inline constexpr WORD kScriptPrefAdd = 31;
inline constexpr WORD kScriptPrefRemove = 32;
inline constexpr WORD kScriptPrefClear = 33;
inline constexpr WORD kScriptPrefOK = 2;

// ---- the query assistant's dialogue -------------------------------------------------------
inline constexpr WORD kTemplateAssistant = 32000;
// Its controls: the question so far, the choices, the prompt, the typed text
// and the buttons Next, Start over, Back, Repeat and Switch (Done is 2,
// Close 3 and 0x102).
inline constexpr WORD kAssistantQuestion = 0x201E;
inline constexpr WORD kAssistantChoices = 0x2023;
inline constexpr WORD kAssistantPrompt = 0x2028;
inline constexpr WORD kAssistantTyped = 0x202D;
inline constexpr WORD kAssistantNext = 0x2032;
inline constexpr WORD kAssistantStartOver = 0x2037;
inline constexpr WORD kAssistantBack = 0x203C;
inline constexpr WORD kAssistantRepeat = 0x2041;
inline constexpr WORD kAssistantSwitch = 0x2046;
inline constexpr WORD kAssistantDone = 2;
inline constexpr WORD kAssistantClose = 3;
inline constexpr WORD kAssistantCloseBox = 0x102;
// The script assistant (template 32010): the dialogue's controls, and the
// script chooser, Insert, Delete question, Previous and Next question,
// Delete script, Save, Save as and New.
inline constexpr WORD kTemplateScriptAssistant = 32010;
inline constexpr WORD kScriptChooser = 0x2082;
inline constexpr WORD kScriptInsert = 0x206E;
inline constexpr WORD kScriptDeleteQuestion = 0x2073;
inline constexpr WORD kScriptPrevious = 0x2078;
inline constexpr WORD kScriptNextQuestion = 0x207D;
inline constexpr WORD kScriptDelete = 0x4815;
inline constexpr WORD kScriptSave = 0x4819;
inline constexpr WORD kScriptSaveAs = 0x481A;
inline constexpr WORD kScriptNew = 0x481C;
// A state's position (+4) once its question is complete.
inline constexpr SHORT kAssistantPositionComplete = 2;
// The language data: custom resource 300 of type 400.
inline constexpr WORD kAssistantLanguageType = 400;
inline constexpr WORD kAssistantLanguageId = 300;
// Group 8500 (kScriptMessageGroup of record entry): the assistant's and its
// scripts' messages.
inline constexpr long kTextAssistantCaption = 100;
inline constexpr long kTextNotUnderstood = 101;
inline constexpr long kTextStepCaption = 103;
inline constexpr long kTextRunningStep = 105; // followed by the step's number
inline constexpr long kTextScriptStopped = 106;
inline constexpr long kTextScriptMenuFull = 108;
inline constexpr long kTextScriptDone = 109;
inline constexpr long kTextScriptTooDeep = 114; // %%1 the script's name
inline constexpr long kTextOtherEdition = 115;
// The chooser's first entries: a new script, the last question.
inline constexpr long kTextChooserNew = 116;
inline constexpr long kTextChooserLast = 117;
// Changes not saved: discard them?
inline constexpr long kTextDiscardChanges = 118;
inline constexpr long kTextDeletedField = 111;
inline constexpr long kTextAsksFirst = 112;
inline constexpr long kTextAsksCaption = 113;
// A field chosen, as a script records it: 0xFF 0xFD, 2n + 257 (16-bit).
inline constexpr BYTE kFieldTokenFirst = 0xFF;
inline constexpr BYTE kFieldTokenSecond = 0xFD;
inline constexpr WORD kFieldTokenBase = 257;

// ---- menus ---------------------------------------------------------------------------------
// The command group of the search's own menu.
inline constexpr WORD kGroupRetrieveSpec = 0x3300;
// The record commands a search being typed does not offer: Copy Previous
// Field, the date, time and page placeholders, and 0x2112.
inline constexpr WORD kRecordCommandsOff[] = {0x2114, 0x210B, 0x210C, 0x210D, 0x2112};

// ---- strings -------------------------------------------------------------------------------
// Group 6000: the task managers' titles and reserved names.
inline constexpr long kGroupQueryTasks = 6000;
inline constexpr long kTextTitleRetrieve = 10;
inline constexpr long kTextTitleSort = 15;
inline constexpr long kTextTitleScript = 70; // the query assistant's scripts
inline constexpr long kTextNameNew = 45;     // a new, unnamed search or sort
inline constexpr long kTextNameOwner = 46;   // the search or sort in effect in the owner
inline constexpr long kTextNameCurrent = 47; // the database's current search or sort

// Group 1500: the search document's and the sort dialog's texts.
inline constexpr long kGroupQueryTexts = 1500;
// The run of a mass update whose records a stored retrieve spec chooses, or
// a stored sort orders, asks first.
inline constexpr long kTextUseStoredRetrieve = 12;
inline constexpr long kTextUseStoredSort = 13;
inline constexpr long kTextSpecTitle = 15;
// The retrieve choice that empties a retrieve spec: every record.
inline constexpr long kTextEveryRecord = 16;
inline constexpr long kTextCriteriaFault = 65; // a fault in a field's criteria, at %%1
inline constexpr long kTextNoFieldOpen = 68;   // the helper needs a field being typed into

// Group 1570: the retrieve options as the search's title shows them.
inline constexpr long kGroupRetrieveOptions = 1570;
inline constexpr long kTextMatchAny = 1;    // option 2 set: any field's criteria
inline constexpr long kTextMatchAll = 2;    // option 2 clear: every field's criteria
inline constexpr long kTextNotMatching = 3; // option 1 set: the records that do not match
inline constexpr long kTextMatching = 4;    // option 1 clear: the records that match

// ---- the sort dialog -------------------------------------------------------------------
inline constexpr WORD kTemplateSortSpec = 30160;
inline constexpr WORD kSortDelete = 18453;    // 0x4815
inline constexpr WORD kSortRemove = 18455;    // 0x4817
inline constexpr WORD kSortAdd = 18456;       // 0x4818
inline constexpr WORD kSortSave = 18457;      // 0x4819
inline constexpr WORD kSortSaveAs = 18458;    // 0x481A
inline constexpr WORD kSortNew = 18460;       // 0x481C
inline constexpr WORD kSortClear = 18461;     // 0x481D
inline constexpr WORD kSortAscending = 18462; // 0x481E
inline constexpr WORD kSortDescending = 18463;
inline constexpr WORD kSortUp = 18522;        // 0x485A
inline constexpr WORD kSortDown = 18523;      // 0x485B
inline constexpr WORD kSortKeyList = 18435;   // 0x4803
inline constexpr WORD kSortFieldList = 18436; // 0x4804
inline constexpr WORD kSortTaskNames = 18502; // 0x4846
// The direction images: ascending, descending, side by side.
inline constexpr UINT kBitmapSortDirections = 500;
// The fields a sort may be on: every one but the pictures.
inline constexpr WORD kSortFieldMask = 0xFF7F;

inline constexpr long kTextUseCaption = 20; // the OK button's caption of a dialog in naming mode
inline constexpr long kTextSaveSortQuestion = 32;
inline constexpr long kTextSaveSpecQuestion = 33; // a changed search %%1: save it?
inline constexpr UINT kStringQueryCaption = 1000;

// ---- the programming helpers -------------------------------------------------------
inline constexpr WORD kTemplateProgHelper = 31110;
inline constexpr WORD kTemplateRetrieveProgHelper = 30170;
inline constexpr WORD kHelperEdit = 0x4808;
inline constexpr WORD kHelperChoices = 231;
inline constexpr WORD kHelperCategories = 232;
inline constexpr WORD kHelperFieldsButton = 230; // also the choice mode of the field names
inline constexpr WORD kHelperWordsButton = 219;  // also the choice mode of the words
inline constexpr WORD kHelperFieldLabel = 0x4850;
// The resource list naming the categories, and the category of all words.
inline constexpr WORD kCategoryList = 219;
inline constexpr WORD kCategoryAll = 240;
// The message of a text that does not pass the engine's check.
inline constexpr long kGroupProgramMessages = 229;
inline constexpr long kTextProgramError = 1024;

// ---- the engine's check of a whole search --------------------------------------------
// The kinds of definition the engine checks: a mass update's programs, a
// search's criteria.
inline constexpr WORD kSpecCheckUpdate = 2;
inline constexpr WORD kSpecCheckRetrieve = 4;
// Group 6500: what the check found, %%1 the name of the kind checked (6000/10).
inline constexpr long kGroupCheckMessages = 6500;
inline constexpr long kTextCheckPicture = 12;   // criteria for a picture field
inline constexpr long kTextCheckAccess = 13;    // a field the user may not search
inline constexpr long kTextCheckError = 14;     // an error at character %%2
inline constexpr long kTextCheckTooLong = 15;   // criteria over 240 characters
inline constexpr long kTextCheckNoField = 16;   // a field the database lacks
inline constexpr long kTextCheckFailed = 19;    // the check itself failed
inline constexpr long kTextCheckUnchecked = 24; // a search the engine does not check
inline constexpr long kTextCheckOther = 26;     // any other answer of the check
