#pragma once
// The numbers of the layout designer: dialog templates and their controls.

#include "platform/win/wintypes.h"

// ---- the new-layout field chooser ---------------------------------------------------
// The template of a new form's chooser.
inline constexpr WORD kTemplateNewForm = 31625;
// Its controls: the fields offered and the fields chosen (lists of several
// choices), the four buttons between them and the optional check box.
inline constexpr WORD kChooserFieldList = 100;
inline constexpr WORD kChooserChosenList = 110;
inline constexpr WORD kChooserAdd = 120;
inline constexpr WORD kChooserRemove = 130;
inline constexpr WORD kChooserAddAll = 140;
inline constexpr WORD kChooserRemoveAll = 144;
inline constexpr WORD kChooserOption = 150;
// The field mask of every field (the fields the chooser and the field list offer).
inline constexpr WORD kEveryFieldMask = 0xFFFF;
// GetChoice: no check box in the template, checked, not checked.
inline constexpr WORD kChoiceNone = 0;
inline constexpr WORD kChoiceChecked = 1;
inline constexpr WORD kChoiceUnchecked = 2;

// ---- the on-record-entry and rulers-and-grids dialogs ------------------------------
inline constexpr WORD kTemplateOnRecordEntry = 30640;
inline constexpr WORD kOnRecordEntryValue = 101;
inline constexpr WORD kTemplateRulersAndGrids = 30630;
inline constexpr WORD kRulersFitTextHeights = 100;
inline constexpr WORD kRulersShowGrid = 101;
inline constexpr WORD kRulersSnapToGrid = 102;
inline constexpr WORD kRulersShowRulers = 106;
inline constexpr WORD kRulersDivisions = 107;
// The divisions per unit a ruler and the grid can be drawn with.
inline constexpr long kFewestDivisions = 1;
inline constexpr long kMostDivisions = 32767;
// The on-record-entry value: a 16-bit word.
inline constexpr long kMostOnRecordEntryValue = 65535;

// ---- the field list dialog ----------------------------------------------------------
// Placing a new field with the field tool, and changing the field of the
// selected field object.
inline constexpr WORD kTemplateFieldListNew = 30750;
inline constexpr WORD kTemplateFieldListChange = 30755;
inline constexpr WORD kFieldListNames = 300;
// The current field of a change of field: none.
inline constexpr WORD kNoCurrentField = 0x8000;

// ---- the designer's texts in the layout's message group (kLayoutMessageGroup,
// captioned kLayoutMessageCaption) ----------------------------------------------------
// The refusals of a divisions value and an on-record-entry value.
inline constexpr WORD kTextBadDivisions = 230;
inline constexpr WORD kTextBadOnRecordEntry = 231;
