#pragma once
// The numbers of search and sort: dialog templates, control ids, resource
// strings and string groups.

#include "platform/win/wintypes.h"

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

// ---- strings -------------------------------------------------------------------------------
// Group 6000: the task managers' titles and reserved names.
inline constexpr long kGroupQueryTasks = 6000;
inline constexpr long kTextTitleRetrieve = 10;
inline constexpr long kTextTitleSort = 15;
inline constexpr long kTextNameNew = 45;     // a new, unnamed spec
inline constexpr long kTextNameOwner = 46;   // the spec in effect in the owner
inline constexpr long kTextNameCurrent = 47; // the database's current spec

// Group 1500: the spec document's and the sort dialog's texts.
inline constexpr long kGroupQueryTexts = 1500;
inline constexpr long kTextSpecTitle = 15;

// Group 1570: the retrieve options as the spec's title shows them.
inline constexpr long kGroupRetrieveOptions = 1570;
inline constexpr long kTextMatchAny = 1;    // option 2 set: any field's criteria
inline constexpr long kTextMatchAll = 2;    // option 2 clear: every field's criteria
inline constexpr long kTextNotMatching = 3; // option 1 set: the records that do not match
inline constexpr long kTextMatching = 4;    // option 1 clear: the records that match
