#include "structure/pages/attribute_pages.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "shell/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"

namespace {

constexpr WORD kTextEdit = 200;
constexpr WORD kNoPattern = 250;
constexpr WORD kOwnPattern = 254;
constexpr WORD kChoiceButtonBase = 100;

void LimitEdit(cDialog& dialog, WORD limit) {
    if (auto* edit = ObjectCast<cEditText>(dialog.GetItem(kTextEdit)))
        edit->SetLimit(limit);
}

} // namespace

// ---- free text -------------------------------------------------------------------------------

cFieldTextPage::cFieldTextPage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateFreeTextPage) {}

WORD cFieldTextPage::Run(WORD fieldId) {
    // As much as the engine keeps and gives back, so nothing is cut when
    // the text is read again.
    LimitEdit(*this, DB_MAXFREETEXT);
    return cFieldPageDialog::Run(fieldId);
}

void cFieldTextPage::LoadField(WORD fieldId) {
    SetItemText(kTextEdit, GetFields().GetCurrentText(fieldId, eFieldText::FreeText));
}

void cFieldTextPage::StoreField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cDialog::GetItemText(kTextEdit));
}

cString cFieldTextPage::GetValueText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::FreeText);
}

void cFieldTextPage::CommitAll() {
    GetFields().ApplyPendingTexts(eFieldText::FreeText);
}

void cFieldTextPage::ClearField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cString());
}

// ---- pattern ---------------------------------------------------------------------------------

cFieldPatternPage::cFieldPatternPage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplatePatternPage) {}

WORD cFieldPatternPage::Run(WORD fieldId) {
    LimitEdit(*this, DB_MAXPATTERN);
    Choose(kNoPattern);
    return cFieldPageDialog::Run(fieldId);
}

WORD cFieldPatternPage::ChosenButton() const {
    for (WORD b = kNoPattern; b <= kOwnPattern; ++b)
        if (IsItemChecked(b))
            return b;
    return kNoPattern;
}

void cFieldPatternPage::Choose(WORD button) {
    for (WORD b = kNoPattern; b <= kOwnPattern; ++b) {
        if (b == button)
            CheckItem(b);
        else
            UncheckItem(b);
    }
}

void cFieldPatternPage::LoadField(WORD fieldId) {
    const cString text = GetFields().GetCurrentText(fieldId, eFieldText::Pattern);
    SetItemText(kTextEdit, text);
    WORD button = text.IsEmpty() ? kNoPattern : kOwnPattern;
    for (WORD b = 251; b <= 253 && !text.IsEmpty(); ++b)
        if (text.CompareText(AppResourceModule().LoadGroupString(kGroupStructure, b), 0) == 0) {
            button = b;
            break;
        }
    Choose(button);
}

void cFieldPatternPage::StoreField(WORD fieldId) {
    const WORD button = ChosenButton();
    cString text;
    if (button == kOwnPattern) {
        text = cDialog::GetItemText(kTextEdit);
        TrimText(text);
    } else if (button != kNoPattern) {
        text = AppResourceModule().LoadGroupString(kGroupStructure, button);
    }
    GetFields().SetPendingText(fieldId, text);
}

void cFieldPatternPage::ItemChanged(WORD id, WORD) {
    if (id != kTextEdit)
        return;
    cString text = cDialog::GetItemText(kTextEdit);
    TrimText(text);
    Choose(text.IsEmpty() ? kNoPattern : kOwnPattern);
}

cString cFieldPatternPage::GetValueText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::Pattern);
}

void cFieldPatternPage::CommitAll() {
    GetFields().ApplyPendingTexts(eFieldText::Pattern);
}

void cFieldPatternPage::ClearField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cString());
}

// ---- choice ----------------------------------------------------------------------------------

cFieldChoicePage::cFieldChoicePage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateChoicePage) {
    Choose(0);
}

void cFieldChoicePage::Choose(WORD choice) {
    for (WORD c = 0; c <= 3; ++c) {
        if (c == choice)
            CheckItem(static_cast<WORD>(kChoiceButtonBase + c));
        else
            UncheckItem(static_cast<WORD>(kChoiceButtonBase + c));
    }
}

void cFieldChoicePage::LoadField(WORD fieldId) {
    Choose(GetFields().GetCurrentChoice(fieldId));
}

void cFieldChoicePage::StoreField(WORD fieldId) {
    for (WORD c = 0; c <= 3; ++c)
        if (IsItemChecked(static_cast<WORD>(kChoiceButtonBase + c)))
            GetFields().SetPendingChoice(fieldId, c);
}

cString cFieldChoicePage::GetValueText(WORD fieldId) {
    const WORD choice = GetFields().GetCurrentChoice(fieldId);
    if (choice == 0)
        return cString();
    const long text = choice == 2 ? kTextChoice2 : choice == 3 ? kTextChoice3 : kTextChoice1;
    return AppResourceModule().LoadGroupString(kGroupStructure, text);
}

WORD cFieldChoicePage::ValidateAll() {
    cStructureFieldList& fields = GetFields();
    WORD chosen = 0;
    for (WORD i = 0; i < fields.GetEntryCount(); ++i)
        if (fields.GetCurrentChoice(fields.GetFieldIdByIndex(i)) != 0)
            ++chosen;
    if (chosen <= kMostChoices)
        return 1;
    Warn(kGroupStructure, kTextTooManyChoices);
    return 0;
}

void cFieldChoicePage::CommitAll() {
    GetFields().ApplyPendingChoices();
}

void cFieldChoicePage::ClearField(WORD fieldId) {
    GetFields().SetPendingChoice(fieldId, 0);
}
