/*
 * Six option pages, each editing one attribute of the fields in a shared field list. LoadField
 * puts a field's current value into the controls, StoreField turns the controls into a pending
 * value, and ClearField makes the pending value the blank one. CommitAll then has the field list
 * apply the pending values of the page's kind. A pending text is handed over without its kind,
 * which is named only in CommitAll, so pending texts of one page must be applied or dropped before
 * another text page uses the same list.
 */
#include "structure/pages/attribute_pages.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "foundation/core/app_resources.h"

#include "engine/session/db_session.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>

namespace {

constexpr WORD kTextEdit = 200;
constexpr WORD kNoPattern = 250;
constexpr WORD kOwnPattern = 254;
constexpr WORD kChoiceButtonBase = 100;

// Does nothing when the dialog has no edit under this id.
void LimitEdit(cDialog& dialog, WORD limit) {
    if (auto* edit = ObjectCast<cEditText>(dialog.GetItem(kTextEdit)))
        edit->SetLimit(limit);
}

// The checked one of the radio buttons `first` to `last`; `first` when none is.
WORD ChosenButton(const cBaseDialog& dialog, WORD first, WORD last) {
    // Both ends count; were several buttons checked, the lowest id would win.
    for (WORD b = first; b <= last; ++b)
        if (dialog.IsItemChecked(b))
            return b;
    // On the value and pattern pages the first button means "none", so a group with nothing
    // checked is stored as an empty text.
    return first;
}

// Checks `button` of the radio buttons `first` to `last`, unchecking the others.
void Choose(cBaseDialog& dialog, WORD first, WORD last, WORD button) {
    // `button` has to lie between `first` and `last`; any other number leaves the whole group
    // unchecked.
    for (WORD b = first; b <= last; ++b) {
        if (b == button)
            dialog.CheckItem(b);
        else
            dialog.UncheckItem(b);
    }
}

// The button of an edit's text: `none` when it is blank, else `own`.
WORD ButtonOfTyped(cBaseDialog& dialog, WORD none, WORD own) {
    // The class is named so that a control is read: a field page can have a GetItemText of its own
    // that takes a field id, as cFieldDefinitionDialog does.
    cString text = dialog.cDialog::GetItemText(kTextEdit);
    // Spaces alone count as blank, so they give `none`.
    TrimText(text);
    return text.IsEmpty() ? none : own;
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

// The text is kept exactly as typed; unlike a check or a pattern it is not trimmed.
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

// ---- check ---------------------------------------------------------------------------------

namespace {
constexpr WORD kRequiredBox = 100;
} // namespace

cFieldCheckPage::cFieldCheckPage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateCheckPage) {}

WORD cFieldCheckPage::IsFieldEligible() {
    // A field whose value a program gives is not checked on entry.
    return cFieldPageDialog::IsFieldEligible() &&
                   GetFields().GetCurrentProgramFlag(static_cast<WORD>(GetCurrentField())) == 0
               ? 1
               : 0;
}

// A leading "!" becomes the checked box and is cut from the edit: "!>5" checks box 100 and shows
// ">5". StoreField joins the two again, so both must agree on the mark.
void cFieldCheckPage::LoadField(WORD fieldId) {
    const cString text = GetFields().GetCurrentText(fieldId, eFieldText::Check);
    const bool required = text.View().starts_with('!');
    SetItemCheck(kRequiredBox, required ? 1 : 0);
    SetItemText(kTextEdit, required ? cString(text.View().substr(1)) : text);
}

void cFieldCheckPage::StoreField(WORD fieldId) {
    cString text = cDialog::GetItemText(kTextEdit);
    TrimText(text);
    // A "!" typed by hand is not doubled: with the box checked, ">5" is stored as "!>5", and a
    // typed "!>5" stays as it is. An empty edit with the box checked gives "!" alone, a field that
    // must be filled in but has no other criterion.
    if (!text.View().starts_with('!') && IsItemChecked(kRequiredBox)) {
        cString marked("!");
        marked.Append(text.View());
        text = marked;
    }
    GetFields().SetPendingText(fieldId, text);
}

WORD cFieldCheckPage::ValidateCurrent() {
    if (GetCurrentField() < 0)
        return 1;
    const WORD fieldId = static_cast<WORD>(GetCurrentField());
    // Read untrimmed, so that the position the engine gives back counts in the same characters as
    // the edit holds.
    const cString typed = cDialog::GetItemText(kTextEdit);
    WORD position = 0;
    // The answer comes through `position`: 0 lets the text pass, any other value is where the
    // criterion fails.
    GetFields().FieldAttrOp1056(fieldId, typed.Str().c_str(), &position);
    if (position == 0)
        return 1;
    ReselectCurrent();
    Warn(kGroupStructure, kTextCheckInError, MB_OK | MB_ICONEXCLAMATION);
    if (auto* edit = ObjectCast<cEditText>(GetItem(kTextEdit))) {
        // An empty selection puts the caret at the failing place without marking any text.
        edit->Select(position, position);
        edit->SetFocus();
    }
    return 0;
}

cString cFieldCheckPage::GetValueText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::Check);
}

void cFieldCheckPage::CommitAll() {
    GetFields().ApplyPendingTexts(eFieldText::Check);
}

// The empty text drops the "!" too, so a cleared field no longer has to be filled in.
void cFieldCheckPage::ClearField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cString());
}

// ---- start value ---------------------------------------------------------------------------

namespace {
constexpr WORD kNoValue = 100;
constexpr WORD kOwnValue = 104;
} // namespace

cFieldValuePage::cFieldValuePage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateValuePage) {
    // Gives the group a checked button before any field is loaded.
    Choose(*this, kNoValue, kOwnValue, kNoValue);
}

void cFieldValuePage::LoadField(WORD fieldId) {
    const cString text = GetFields().GetCurrentText(fieldId, eFieldText::Value);
    // Emptied first, so the text of the field shown before does not stay beside a coded value.
    SetItemText(kTextEdit, cString());
    WORD button = kNoValue;
    if (!text.IsEmpty()) {
        // The engine knows which texts stand for its value codes.
        WORD code = 0;
        // `code` starts at 0, so a text the engine gives no code for counts as the user's own
        // value.
        DbGetPageOptions(GetFields().GetSession()->GetSessionNumber(), text.Str().c_str(), &code);
        // The value code is the distance from button 100: code 2 checks button 102 and leaves the
        // edit empty. Code 0 would land on "none", so it is turned into button 104 with the text
        // in the edit.
        button = static_cast<WORD>(kNoValue + code);
        if (code == 0) {
            button = kOwnValue;
            SetItemText(kTextEdit, text);
        }
    }
    // Comes after the edit is filled, so a button that ItemChanged may have picked meanwhile is
    // replaced by the right one.
    Choose(*this, kNoValue, kOwnValue, button);
}

// The reverse of LoadField: button 104 stores the edit's text untrimmed, button 100 an empty text,
// and a button between them the engine's own text for its code, 3 for button 103. LoadField later
// gets the code back from that text.
void cFieldValuePage::StoreField(WORD fieldId) {
    const WORD button = ChosenButton(*this, kNoValue, kOwnValue);
    cString text;
    if (button == kOwnValue) {
        text = cDialog::GetItemText(kTextEdit);
    } else if (button != kNoValue) {
        // Zeroed, so the text is empty if nothing is written into it.
        char buffer[DB_MAXVALUECODETEXT] = {};
        DbPutPageOptions(GetFields().GetSession()->GetSessionNumber(),
                         static_cast<WORD>(button - kNoValue), buffer, sizeof buffer);
        text = cString(buffer);
    }
    GetFields().SetPendingText(fieldId, text);
}

// Typing moves the choice to the user's own value, and emptying the edit moves it back to "none",
// so the buttons follow the text without a click.
void cFieldValuePage::ItemChanged(WORD id, WORD) {
    if (id == kTextEdit)
        Choose(*this, kNoValue, kOwnValue, ButtonOfTyped(*this, kNoValue, kOwnValue));
}

cString cFieldValuePage::GetValueText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::Value);
}

void cFieldValuePage::CommitAll() {
    GetFields().ApplyPendingTexts(eFieldText::Value);
}

void cFieldValuePage::ClearField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cString());
}

// ---- pattern ---------------------------------------------------------------------------------

cFieldPatternPage::cFieldPatternPage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplatePatternPage) {}

WORD cFieldPatternPage::Run(WORD fieldId) {
    LimitEdit(*this, DB_MAXPATTERN);
    // The starting state for a run that loads no field; LoadField chooses anew.
    Choose(*this, kNoPattern, kOwnPattern, kNoPattern);
    return cFieldPageDialog::Run(fieldId);
}

void cFieldPatternPage::LoadField(WORD fieldId) {
    const cString text = GetFields().GetCurrentText(fieldId, eFieldText::Pattern);
    SetItemText(kTextEdit, text);
    WORD button = text.IsEmpty() ? kNoPattern : kOwnPattern;
    // A ready-made pattern's button id is also the number of its text in the group, so 251 to 253
    // serve for both. An empty text skips the loop and stays "none". On a match the edit still
    // shows the pattern, but the ready-made button is checked in place of the own one.
    for (WORD b = 251; b <= 253 && !text.IsEmpty(); ++b)
        if (text.CompareText(AppResourceModule().LoadGroupString(kGroupStructure, b), 0) == 0) {
            button = b;
            break;
        }
    Choose(*this, kNoPattern, kOwnPattern, button);
}

void cFieldPatternPage::StoreField(WORD fieldId) {
    const WORD button = ChosenButton(*this, kNoPattern, kOwnPattern);
    cString text;
    if (button == kOwnPattern) {
        text = cDialog::GetItemText(kTextEdit);
        // A pattern of spaces only becomes empty, which LoadField shows as "none".
        TrimText(text);
    } else if (button != kNoPattern) {
        // For a ready-made pattern the text comes from the resources by button id, whatever the
        // edit holds.
        text = AppResourceModule().LoadGroupString(kGroupStructure, button);
    }
    GetFields().SetPendingText(fieldId, text);
}

void cFieldPatternPage::ItemChanged(WORD id, WORD) {
    if (id == kTextEdit)
        Choose(*this, kNoPattern, kOwnPattern, ButtonOfTyped(*this, kNoPattern, kOwnPattern));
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

// ---- format ----------------------------------------------------------------------------------

namespace {

constexpr WORD kDecimalsList = 160;
constexpr WORD kCommasBox = 170;
constexpr WORD kSettingsLabel = 199;
constexpr WORD kSettingsText = 200;
// The style buttons follow formatCode: code 0 is button 100, code 3 is button 103.
constexpr WORD kStyleBase = 100;
constexpr WORD kStyles = 4;

bool HasStyles(WORD type) {
    return type == kFieldTypeText || type == kFieldTypeKeyword || type == kFieldTypeYesNo;
}

} // namespace

// Any type but a date is read as a time, so callers ask only for these two.
cString cFieldFormatPage::DefaultFormText(WORD type) {
    DBINTLSETTINGS settings{};
    GetFields().GetIntlSettings(&settings);
    const bool date = type == kFieldTypeDate;
    const long group = date ? kGroupDateFormats : kGroupTimeFormats;
    // A setting the list does not hold names the first form, as the forms'
    // format choices take it.
    const BYTE format = date ? settings.dateFormat : settings.timeFormat;
    try {
        // The settings count forms from 1 and the string group from 0: setting 3 loads string 2,
        // while 0 and 1 both load string 0.
        return AppResourceModule().LoadGroupString(group, format > 0 ? format - 1 : 0);
    } catch (const cResourceException&) {
        // If the first form is missing as well, the exception goes on to the caller.
        return AppResourceModule().LoadGroupString(group, 0);
    }
}

cFieldFormatPage::cFieldFormatPage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateFormatPage) {
    // Filled once, in the order LoadField and StoreField count on: an entry's index is the number
    // of decimals plus one.
    if (auto* list = ObjectCast<cListBox>(GetItem(kDecimalsList)))
        for (WORD i = 0; i < kDecimalEntries; ++i)
            list->AddString(AppResourceModule().LoadGroupString(kGroupDecimals, i));
    // From here the shown type is text, until a field of another type is loaded.
    ShowControlsOf(kFieldTypeText);
}

WORD cFieldFormatPage::ShowControlsOf(WORD type) {
    // Moving between fields of one type changes and redraws nothing; the date or time form is then
    // not read again either.
    if (type == mShownType)
        return 0;
    mShownType = type;
    auto show = [&](WORD id, bool on) {
        if (cVisual* item = GetItem(id))
            item->Show(on ? 1 : 0);
    };
    show(kDecimalsList, type == kFieldTypeNumber);
    show(kCommasBox, type == kFieldTypeNumber || type == kFieldTypeMoney);
    show(kSettingsLabel, type == kFieldTypeDate || type == kFieldTypeTime);
    show(kSettingsText, type == kFieldTypeDate || type == kFieldTypeTime);
    show(kFieldTypeGroup, HasStyles(type));
    for (WORD k = 0; k < kStyles; ++k)
        show(static_cast<WORD>(kStyleBase + k), HasStyles(type));
    if (type == kFieldTypeDate || type == kFieldTypeTime)
        SetItemText(kSettingsText, DefaultFormText(type));
    // What the hidden controls covered is drawn again.
    if (GetWindow())
        GetWindow()->Invalidate();
    return 1;
}

void cFieldFormatPage::LoadField(WORD fieldId) {
    cStructureFieldList& fields = GetFields();
    // An unknown field leaves the controls as they were.
    if (!fields.Lookup(fieldId))
        return;
    DBFIELDFORMAT format{};
    const WORD type = fields.GetCurrentFormat(fieldId, format);
    ShowControlsOf(type);
    if (HasStyles(type))
        for (WORD k = 0; k < kStyles; ++k)
            SetItemCheck(static_cast<WORD>(kStyleBase + k), format.formatCode == k ? 1 : 0);
    if (type == kFieldTypeNumber || type == kFieldTypeMoney)
        SetItemCheck(kCommasBox, format.commas != 0 ? 1 : 0);
    // Entry 0 stands for -1, no number of places set, so two decimals select entry 3.
    if (type == kFieldTypeNumber)
        if (auto* list = ObjectCast<cListBox>(GetItem(kDecimalsList)))
            list->SetSelection(format.decimals + 1);
}

void cFieldFormatPage::StoreField(WORD fieldId) {
    cStructureFieldList& fields = GetFields();
    DBFIELDFORMAT format{};
    // Starts from the field's current format, so the members this page has no control for, such as
    // the type and the index flag, go back unchanged.
    const WORD type = fields.GetCurrentFormat(fieldId, format);
    // With no style button checked the former formatCode stays.
    if (HasStyles(type))
        for (WORD k = 0; k < kStyles; ++k)
            if (IsItemChecked(static_cast<WORD>(kStyleBase + k)))
                format.formatCode = k;
    if (type == kFieldTypeNumber || type == kFieldTypeMoney)
        format.commas = IsItemChecked(kCommasBox) ? 1 : 0;
    // The reverse of LoadField: entry 3 gives two decimals, entry 0 gives -1. No selection is
    // raised to entry 0 and so also gives -1.
    if (type == kFieldTypeNumber)
        if (auto* list = ObjectCast<cListBox>(GetItem(kDecimalsList)))
            format.decimals = static_cast<signed char>(std::max(list->GetSelection(), 0) - 1);
    fields.SetPendingFormat(fieldId, format);
}

// Names only what differs from the cleared format: a number with -1 decimals and grouping reads
// "Commas", with two decimals it reads as list text 3 followed by ",Commas". A field with nothing
// set gives an empty text.
cString cFieldFormatPage::GetValueText(WORD fieldId) {
    DBFIELDFORMAT format{};
    const WORD type = GetFields().GetCurrentFormat(fieldId, format);
    cString text;
    if (HasStyles(type) && format.formatCode != 0)
        text.Append(
            AppResourceModule().LoadGroupString(kGroupFormatNames, format.formatCode).View());
    if (type == kFieldTypeNumber && format.decimals != -1) {
        if (!text.IsEmpty())
            text.Append(",");
        text.Append(
            AppResourceModule().LoadGroupString(kGroupDecimals, format.decimals + 1).View());
    }
    if ((type == kFieldTypeNumber || type == kFieldTypeMoney) && format.commas != 0)
        text.Append(text.IsEmpty() ? "Commas" : ",Commas");
    return text;
}

void cFieldFormatPage::CommitAll() {
    GetFields().ApplyPendingFormats();
}

void cFieldFormatPage::ClearField(WORD fieldId) {
    const cStructureField* field = GetFields().Lookup(fieldId);
    if (!field)
        return;
    // Type and index flag belong to the field, not to this page, and must survive the clearing.
    // Decimals need -1 explicitly, as the zero of an empty format would mean no decimal places.
    DBFIELDFORMAT cleared{};
    cleared.type = field->format.type;
    cleared.indexed = field->format.indexed;
    cleared.decimals = -1;
    GetFields().SetPendingFormat(fieldId, cleared);
}

// ---- choice ----------------------------------------------------------------------------------

cFieldChoicePage::cFieldChoicePage(cObject* owner, cStructureFieldList& fields)
    : cFieldPageDialog(owner, fields, kTemplateChoicePage) {
    Choose(0);
}

// A choice above 3 leaves all four buttons unchecked.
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
    // With no button checked nothing is stored, and the field's earlier choice stands.
    for (WORD c = 0; c <= 3; ++c)
        if (IsItemChecked(static_cast<WORD>(kChoiceButtonBase + c)))
            GetFields().SetPendingChoice(fieldId, c);
}

cString cFieldChoicePage::GetValueText(WORD fieldId) {
    const WORD choice = GetFields().GetCurrentChoice(fieldId);
    if (choice == 0)
        return cString();
    // Any choice other than 0, 2 and 3 is shown with the first text.
    const long text = choice == 2 ? kTextChoice2 : choice == 3 ? kTextChoice3 : kTextChoice1;
    return AppResourceModule().LoadGroupString(kGroupStructure, text);
}

WORD cFieldChoicePage::ValidateAll() {
    cStructureFieldList& fields = GetFields();
    WORD chosen = 0;
    // The limit holds for the fields together, so the whole list is counted, not just the current
    // field: 115 choices pass, 116 bring the warning and a 0.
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
