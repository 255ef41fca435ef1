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
// The field mask of the fields offered: every field.
inline constexpr WORD kChooserEveryField = 0xFFFF;
// GetChoice: no check box in the template, checked, not checked.
inline constexpr WORD kChoiceNone = 0;
inline constexpr WORD kChoiceChecked = 1;
inline constexpr WORD kChoiceUnchecked = 2;
