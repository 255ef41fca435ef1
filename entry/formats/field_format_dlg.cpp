/*
 * Lets the user choose how a layout field is printed and writes the choice into the field's kind
 * and format word. A shared base runs every dialog: Execute has the derived class set its controls
 * through SetUpFields, then handles the two common options and enters the modal loop. Commands
 * pass through DoCommand to HandleCommand, where OK goes through Validate, SaveFields and the
 * common options before the base dialog closes. Touching a format control selects "formatted" by
 * itself, and that check mark decides what SaveFields writes. The field and database are borrowed
 * pointers and must outlive the run.
 */
#include "entry/formats/field_format_dlg.h"

#include "engine/session/db_database.h"
#include "layout/model/display_field.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "platform/ostrel/resource_module.h"

#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

#include <exception>
#include <string>

namespace {

// The dialogs' templates and controls.
constexpr WORD kTemplateNumber = 31820;
constexpr WORD kTemplateMoney = 31810;
constexpr WORD kTemplateOther = 31830;
constexpr WORD kTemplateTime = 31850;
constexpr WORD kTemplateDate = 31860;

constexpr WORD kChoiceGroup = 150;
constexpr WORD kThousands = 153;
constexpr WORD kFixedDecimals = 154;
constexpr WORD kMoneyFormat = 155;
constexpr WORD kKeepSpace = 156;
constexpr WORD kCloseUp = 157;
constexpr WORD kDecimals = 158;
constexpr WORD kDecimalsUnit = 159;
constexpr WORD kFormatList = 160;

constexpr long kListDateFormats = 201;
constexpr long kListTimeFormats = 202;

// The warning of a command that failed.
constexpr long kGroupControls = 2004;
constexpr long kTextCommandFailed = 15;
constexpr long kCaptionCommandFailed = 8;

constexpr WORD kWordThousands = 0x0800;
// Inverted: the bit is set while the option is off, so a word of 0 shows option 156 checked.
constexpr WORD kWordKeepSpaceOff = 0x4000;
constexpr WORD kWordCloseUp = 0x8000;

} // namespace

// ---- cFieldOptionsDlg ------------------------------------------------------------------

cFieldOptionsDlg::cFieldOptionsDlg(cObject* owner, WORD commonOptions, cDisplayField* field,
                                   cDbDatabase* database, WORD templateId)
    : cBaseDialog(owner, 1), mField(field), mDatabase(database), mTemplateId(templateId),
      mCommonOptions(commonOptions) {
    // Done in the base constructor so that derived constructors can already reach controls with
    // GetItem, as cListFormatDlg does to fill its list.
    SetTemplate(this, templateId);
}

cFieldOptionsDlg::~cFieldOptionsDlg() = default;

// Sets the group's current button and both check marks, so the two agree. IsFormatted reads the
// check mark of 152, not the group.
void cFieldOptionsDlg::SelectFormatted(bool formatted) {
    const WORD choice = formatted ? kFormatted : kStored;
    if (auto* group = ObjectCast<cButtonGroup>(GetItem(kChoiceGroup)))
        group->SetCurrentById(choice);
    CheckItem(choice);
    UncheckItem(formatted ? kStored : kFormatted);
}

// Clears the whole word, bits 14 and 15 included. When the common options are offered,
// HandleCommand puts those two back afterwards: 0x4813 becomes 0 here and 0x4000 once option 156
// is found off.
void cFieldOptionsDlg::SetStored() {
    mField->SetFormatWord(0);
    mField->SetExtraWord(kFormatKindStored);
}

int cFieldOptionsDlg::Execute() {
    SetUpFields();
    const WORD word = mField->GetFormatWord();
    if (mCommonOptions) {
        SetItemCheck(kKeepSpace, (word & kWordKeepSpaceOff) ? 0 : 1);
        SetItemCheck(kCloseUp, (word & kWordCloseUp) ? 1 : 0);
    } else {
        // Options that are not offered are greyed and left unread, and HandleCommand skips them on
        // OK as well.
        for (WORD id : {kKeepSpace, kCloseUp})
            if (cVisual* item = GetItem(id))
                item->Enable(0);
    }
    // Set before the loop, so a run that ends without setting a result answers cancel.
    SetResult(kCommandCancel);
    RunModal();
    return GetResult();
}

// Wraps every command, so a std::exception from reading or writing the field ends in a warning
// rather than leaving the modal loop. Other exception types pass through.
WORD cFieldOptionsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        return HandleCommand(command, a, b, c);
    } catch (const std::exception&) {
        // The dialog stays open and the field keeps what was written so far;
        // the user may try again or cancel.
        cWarningMessage(this, kTextCommandFailed, kGroupControls, kCaptionCommandFailed,
                        kGroupControls, MB_OK)
            .Execute();
        return 1;
    }
}

WORD cFieldOptionsDlg::HandleCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandOK) {
        // A refusal returns before anything is written, so the field is unchanged and the dialog
        // remains open.
        if (!Validate())
            return 1;
        // Must come before the common options, because SetStored zeroes the whole format word and
        // would wipe bits 14 and 15 if it ran after them.
        SaveFields();
        if (mCommonOptions) {
            mField->SetFlag40Inverted(IsItemChecked(kKeepSpace) ? 1 : 0);
            mField->SetFlag80(IsItemChecked(kCloseUp) ? 1 : 0);
        }
        // Reached only when all writes succeeded; an exception above skips it and so keeps the
        // dialog open.
        return cBaseDialog::DoCommand(command, a, b, c);
    }
    if (FieldCommand(command))
        return 1;
    return cBaseDialog::DoCommand(command, a, b, c);
}

// ---- the number dialogs -----------------------------------------------------------------

cNumberFormatDlg::cNumberFormatDlg(cObject* owner, WORD commonOptions, cDisplayField* field,
                                   cDbDatabase* database, WORD templateId)
    : cFieldOptionsDlg(owner, commonOptions, field, database, templateId) {}

cNumberFormatDlg::~cNumberFormatDlg() = default;

cFieldOptionsDlg31820::cFieldOptionsDlg31820(cObject* owner, WORD commonOptions,
                                             cDisplayField* field, cDbDatabase* database)
    : cNumberFormatDlg(owner, commonOptions, field, database, kTemplateNumber) {}

cFieldOptionsDlg31810::cFieldOptionsDlg31810(cObject* owner, WORD commonOptions,
                                             cDisplayField* field, cDbDatabase* database)
    : cNumberFormatDlg(owner, commonOptions, field, database, kTemplateMoney) {}

void cNumberFormatDlg::EnableDecimals(bool on) {
    for (WORD id : {kDecimals, kDecimalsUnit})
        if (cVisual* item = GetItem(id))
            item->Enable(on ? 1 : 0);
}

// Accepts exactly one character from 0 to 9: "7" gives 7, while an empty box, "x" or "12" gives
// -1.
int cNumberFormatDlg::TypedDecimals() const {
    const cString text = GetItemText(kDecimals);
    const std::string s = text.Buffer();
    return s.size() == 1 && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : -1;
}

// Settles decimals and separator in three steps, each overriding the one before: 2 decimals with
// separator, then the engine's format of the field, then the field's own word if it is formatted.
void cNumberFormatDlg::SetUpFields() {
    // Writing the decimals box below can come back through ItemChanged, which would switch an
    // as-stored field to formatted. The flag holds that off until the controls are set.
    mSettingUp = true;
    const bool number = mTemplateId == kTemplateNumber;
    if (auto* edit = ObjectCast<cEditText>(GetItem(kDecimals)))
        edit->SetLimit(1);
    int decimals = 2;
    bool thousands = true;
    const WORD source = mField->GetFieldKind();
    const WORD fieldId = mField->GetFieldId();
    // A summary field is looked up only when it has a nonzero id; otherwise the defaults above
    // stand.
    if (mDatabase && (source == kFieldKindDatabase || (source == kFieldKindSummary && fieldId))) {
        DBFIELDFORMAT format{};
        mDatabase->GetFieldFormat(fieldId, &format);
        decimals = format.decimals;
        thousands = format.commas == 1;
    }
    const WORD kind = mField->GetExtraWord();
    // The number dialog takes any kind but 0 as formatted. The money dialog accepts only kind 2,
    // so a money field of kind 1 opens as stored.
    const bool formatted = number ? kind != kFormatKindStored : kind == kFormatKindMoney;
    SelectFormatted(formatted);
    if (formatted) {
        // The code is decimals + 1, so code 0 gives -1, meaning no fixed decimals. A word of
        // 0x0803 has code 3: 2 decimals, with the separator on.
        decimals = static_cast<int>(mField->GetFormatCode()) - 1;
        thousands = (mField->GetFormatWord() & kWordThousands) != 0;
    }
    SetItemCheck(kThousands, thousands ? 1 : 0);
    if (number)
        SetItemCheck(kMoneyFormat, formatted && kind == kFormatKindMoney ? 1 : 0);
    // The box holds one digit; a wider count from the engine shows as 9.
    const bool fixed = decimals >= 0;
    SetItemCheck(kFixedDecimals, fixed ? 1 : 0);
    // Without fixed decimals the disabled box still gets a 2, so checking the option later starts
    // from a valid digit.
    SetItemText(kDecimals,
                cString(std::to_string(fixed ? (decimals > 9 ? 9 : decimals) : 2).c_str()));
    EnableDecimals(fixed);
    mSettingUp = false;
}

// Using any of these controls implies a format, so each selects "formatted" without the user
// pressing 152.
WORD cNumberFormatDlg::FieldCommand(WORD command) {
    switch (command) {
    case kFixedDecimals:
        EnableDecimals(IsItemChecked(kFixedDecimals));
        SelectFormatted(true);
        return 1;
    case kThousands:
    case kMoneyFormat:
        SelectFormatted(true);
        return 1;
    default:
        return 0;
    }
}

void cNumberFormatDlg::ItemChanged(WORD id, WORD) {
    if (id == kDecimals && !mSettingUp)
        SelectFormatted(true);
}

// The digit matters only when the field is formatted with fixed decimals; otherwise the box is
// ignored, whatever it holds. SaveFields relies on this check, since TypedDecimals could answer -1
// without it.
WORD cNumberFormatDlg::Validate() {
    if (IsFormatted() && IsItemChecked(kFixedDecimals) && TypedDecimals() < 0) {
        MessageBeep(0);
        MakeItemCurrent(kDecimals);
        return 0;
    }
    return 1;
}

void cNumberFormatDlg::SaveFields() {
    if (!IsFormatted()) {
        SetStored();
        return;
    }
    mField->SetFlag8(IsItemChecked(kThousands) ? 1 : 0);
    // Shifted by one because 0 stands for no fixed decimals: 0 decimals is stored as 1 and 9 as
    // 10.
    mField->SetFormatCode(IsItemChecked(kFixedDecimals) ? static_cast<WORD>(TypedDecimals() + 1)
                                                        : WORD{0});
    // The money dialog writes kind 2 without looking at 155, the one kind its SetUpFields reads
    // back as formatted.
    const bool money = mTemplateId == kTemplateMoney || IsItemChecked(kMoneyFormat);
    mField->SetExtraWord(money ? kFormatKindMoney : kFormatKindNumber);
}

// ---- other fields ---------------------------------------------------------------------

cFieldOptionsDlg31830::cFieldOptionsDlg31830(cObject* owner, WORD commonOptions,
                                             cDisplayField* field, cDbDatabase* database)
    : cFieldOptionsDlg(owner, commonOptions, field, database, kTemplateOther) {}

// Both parts must match: kind 16 with sub-code 2 (word 0x2000) shows as stored.
void cFieldOptionsDlg31830::SetUpFields() {
    SelectFormatted(mField->GetExtraWord() != kFormatKindStored && mField->GetFormatSubCode() == 1);
}

void cFieldOptionsDlg31830::SaveFields() {
    if (!IsFormatted()) {
        SetStored();
        return;
    }
    mField->SetExtraWord(kFormatKindOther);
    mField->SetFormatSubCode(1);
}

// ---- the list dialogs -------------------------------------------------------------------

cListFormatDlg::cListFormatDlg(cObject* owner, WORD commonOptions, cDisplayField* field,
                               cDbDatabase* database, WORD templateId)
    : cFieldOptionsDlg(owner, commonOptions, field, database, templateId) {
    auto* list = ObjectCast<cListBox>(GetItem(kFormatList));
    if (!list)
        return;
    const long group = templateId == kTemplateTime ? kListTimeFormats : kListDateFormats;
    try {
        // The list's entries run from 0 to the first one missing; the
        // first must be there.
        list->AddString(AppResourceModule().LoadGroupString(group, 0));
        // The end of the group is known only by the exception from LoadGroupString. With strings 0
        // to 3 the loop stops at i = 4 and the list holds four entries.
        for (long i = 1;; ++i) {
            cString text;
            try {
                text = AppResourceModule().LoadGroupString(group, i);
            } catch (const std::exception&) {
                break;
            }
            // Outside the inner try, so a failure to add an entry reaches the outer handler
            // instead of passing for the end of the list.
            list->AddString(text);
        }
    } catch (...) {
        // A constructor that throws never gets its own destructor run, so the list is emptied here
        // before the exception goes on.
        EmptyList();
        throw;
    }
}

cListFormatDlg::~cListFormatDlg() {
    EmptyList();
}

cFieldOptionsDlg31850::cFieldOptionsDlg31850(cObject* owner, WORD commonOptions,
                                             cDisplayField* field, cDbDatabase* database)
    : cListFormatDlg(owner, commonOptions, field, database, kTemplateTime) {}

cFieldOptionsDlg31860::cFieldOptionsDlg31860(cObject* owner, WORD commonOptions,
                                             cDisplayField* field, cDbDatabase* database)
    : cListFormatDlg(owner, commonOptions, field, database, kTemplateDate) {}

void cListFormatDlg::EmptyList() {
    if (auto* list = ObjectCast<cListBox>(GetItem(kFormatList)))
        list->Clear();
}

WORD cListFormatDlg::Kind() const {
    return mTemplateId == kTemplateTime ? kFormatKindTimeList : kFormatKindDateList;
}

// The entry comes from the field if it already has this list's format, else from the database's
// default, else it is the first. The default is only preselected; the field still opens as stored.
void cListFormatDlg::SetUpFields() {
    auto* list = ObjectCast<cListBox>(GetItem(kFormatList));
    int entry = 0;
    if (mDatabase) {
        DBINTLSETTINGS settings{};
        mDatabase->GetIntlSettings(&settings);
        // Settings count formats from 1 and list entries from 0, so a time format of 3 selects
        // entry 2.
        entry = (Kind() == kFormatKindTimeList ? settings.timeFormat : settings.dateFormat) - 1;
    }
    // The kind must be that of this list. A time dialog ignores the code of a field with kind 4,
    // as it is a place in the date list.
    const bool formatted = mField->GetExtraWord() == Kind();
    if (formatted)
        entry = static_cast<int>(mField->GetFormatCode()) - 1;
    // A position the list does not hold (a setting of 0, a format from a
    // longer list) shows the first format.
    if (list && (entry < 0 || entry >= list->GetCount()))
        entry = 0;
    if (list)
        list->SetSelection(entry);
    // Comes last, so the field's kind settles the choice even if setting the selection was
    // reported to ItemSelected.
    SelectFormatted(formatted);
}

void cListFormatDlg::ItemSelected(WORD id, WORD) {
    if (id == kFormatList)
        SelectFormatted(true);
}

void cListFormatDlg::SaveFields() {
    if (!IsFormatted()) {
        SetStored();
        return;
    }
    auto* list = ObjectCast<cListBox>(GetItem(kFormatList));
    const int entry = list ? list->GetSelection() : -1;
    mField->SetExtraWord(Kind());
    // Back to a 1-based code: entry 3 is stored as 4, and no selection as 1, the first format.
    mField->SetFormatCode(static_cast<WORD>(entry < 0 ? 1 : entry + 1));
}
