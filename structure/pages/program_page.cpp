/*
 * Lets the user write a program for each field and has the engine check them together before they
 * are kept. Texts and flags become pending values field by field; OK checks the current text
 * alone, then puts the programs of all fields into one spec with the two program words, and an
 * error leads back to the field it names. The words are edited as copies in mFirst and mSecond,
 * which the order dialog changes and CommitAll writes to the field list.
 */
#include "structure/pages/program_page.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"

#include <iterator>
#include <string>

namespace {

constexpr WORD kProgramEdit = 18440;
constexpr WORD kProgramFlagBox = 170;
constexpr WORD kProgramOrderButton = 160;
constexpr WORD kFirstWordList = 100;
constexpr WORD kSecondWordList = 110;
// The engine's flag for a program in error.
constexpr WORD kErrorInProgram = 2;
// The code that is no message but a lack of memory.
constexpr WORD kErrorNoMemory = 8;
constexpr DWORD kNoMemoryCode = 0x8000;
// The right that sets the program flag.
constexpr WORD kRightProgramFlag = 10;

// The text of group 229 for each error code; others have 1012.
struct cProgramError {
    WORD code;
    long text;
};
// Code 8 has no entry because ShowProgramError throws for it before it searches the table.
constexpr cProgramError kProgramErrors[] = {
    {1, 1011}, {2, 1001}, {3, 1003}, {4, 1009}, {5, 1005}, {6, 1007}, {7, 1015},
};
constexpr long kTextOtherProgramError = 1012;

} // namespace

// ---- cFieldProgramPage ----------------------------------------------------------------------

cFieldProgramPage::cFieldProgramPage(const cOrderedCollection* names, cStructureFieldList& fields,
                                     cObject* owner)
    : cProgHelperDialog(owner, fields.GetSession(), names, kTemplateProgramPage),
      cFieldPage(static_cast<cBaseDialog&>(*this), fields), mOwner(owner),
      mFirst(fields.GetProgramWordA()), mSecond(fields.GetProgramWordB()) {}

cFieldProgramPage::~cFieldProgramPage() = default;

WORD cFieldProgramPage::SetUpPagedDialog(WORD fieldId) {
    PreparePage(fieldId);
    ResetChoices();
    SetResult(0);
    RunModal();
    const bool ok = GetResult() == kCommandOK;
    // This must come before FinishPage, which applies the pending values and then drops them.
    if (ok && GetCurrentField() >= 0)
        StoreField(static_cast<WORD>(GetCurrentField()));
    FinishPage(ok);
    return ok ? 1 : 0;
}

void cFieldProgramPage::LoadField(WORD fieldId) {
    cStructureFieldList& fields = GetFields();
    SetItemText(kProgramEdit, fields.GetCurrentText(fieldId, eFieldText::Program));
    // A field whose values are checked on entry cannot take them from its
    // program, and the flag is the right-10 holder's to set.
    const cStructureField* field = fields.Lookup(fieldId);
    // The right is asked only for a known field without a check text, and DbCheckRight answers 0
    // when it is granted. For an id that Lookup does not find, the box is disabled and unchecked.
    const bool mayFlag =
        field && field->Text(eFieldText::Check).empty() &&
        DbCheckRight(fields.GetSession()->GetSessionNumber(), kRightProgramFlag, 0) == 0;
    EnableControl(kProgramFlagBox, mayFlag);
    SetItemCheck(kProgramFlagBox, field && fields.GetCurrentProgramFlag(fieldId) != 0 ? 1 : 0);
}

// The values come from the controls whatever fieldId is, so call this only while they show that
// field. Spaces inside the program are kept as typed; only those at its ends go.
void cFieldProgramPage::StoreField(WORD fieldId) {
    cString text = EditText();
    TrimText(text);
    GetFields().SetPendingText(fieldId, text);
    GetFields().SetPendingProgramFlag(fieldId, IsItemChecked(kProgramFlagBox) ? 1 : 0);
}

cString cFieldProgramPage::GetValueText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::Program);
}

// The words were held back in the page until now, so a Cancel leaves those of the field list as
// they were.
void cFieldProgramPage::CommitAll() {
    cStructureFieldList& fields = GetFields();
    fields.ApplyPendingTexts(eFieldText::Program);
    fields.ApplyPendingProgramFlags();
    fields.SetProgramWords(mFirst, mSecond);
}

// An empty pending text counts as no program: ValidateAll leaves it out of the spec.
void cFieldProgramPage::ClearField(WORD fieldId) {
    GetFields().SetPendingText(fieldId, cString());
}

WORD cFieldProgramPage::CheckPageProgramText() {
    const cString text = EditText();
    if (text.IsEmpty())
        return 1;
    // CheckProgram gives 0 for a good text, else the position of the error.
    const WORD position = CheckProgram(text);
    if (position == 0)
        return 1;
    // The check may run after the list has moved to another line, so the selection goes back to
    // the field whose text is at fault before the message shows.
    ReselectCurrent();
    ShowTextError(position);
    return 0;
}

// Works on the pending values, so the current field must have been stored first, as DoCommand does
// on OK.
WORD cFieldProgramPage::ValidateAll() {
    cStructureFieldList& fields = GetFields();
    std::unique_ptr<cDbHandle> spec = fields.GetProgramSpec(nullptr, nullptr, nullptr);
    // The spec starts without field texts, so a program the user has cleared cannot linger in it.
    spec->ClearFields();
    // The test comes before the decrement: with 3 entries i runs 2, 1, 0, and with none the body
    // is skipped, though WORD cannot go below 0.
    for (WORD i = fields.GetEntryCount(); i-- > 0;) {
        const WORD id = fields.GetFieldIdByIndex(i);
        const cString text = fields.GetCurrentText(id, eFieldText::Program);
        if (!text.IsEmpty())
            spec->PutFieldText(id, cStructureFieldList::LineBreaksToEngine(text.Str()).c_str());
    }
    WORD code = 0, fieldId = 0, position = 0;
    {
        // The inner block ends the wait cursor before a message box can open.
        cWaitCursor wait;
        WORD result = 0;
        try {
            fields.PutProgramSpec(*spec, 0, result, &fieldId, &position, mFirst, mSecond, nullptr,
                                  nullptr);
        } catch (const cEngineError& e) {
            // A program in error is the page's to show; any other failure
            // ends the command.
            if (e.GetStatus() != DBERR_BADPROGRAM)
                throw;
            code = kErrorInProgram;
        }
    }
    if (code == 0)
        return 1;
    // SelectField moves only the selection and mCurrent; LoadField then brings the faulty program
    // into the controls, so that they do not hold another field's text.
    SelectField(fieldId);
    LoadField(fieldId);
    ShowProgramError(code, position);
    return 0;
}

// Code 2 finds text 1001, while a code outside the table, such as 9, keeps 1012. The position
// replaces the first placeholder of the text. Lack of memory is thrown and not shown as a program
// error.
void cFieldProgramPage::ShowProgramError(WORD code, WORD position) {
    if (code == kErrorNoMemory)
        throw cCodedException(kNoMemoryCode, kCodedKindNoMemory);
    long text = kTextOtherProgramError;
    for (const cProgramError& error : kProgramErrors)
        if (error.code == code)
            text = error.text;
    cString message = AppResourceModule().LoadGroupString(kGroupStructure, text);
    message.Substitute(std::string_view(std::to_string(position)), 1);
    cWarningMessage(mOwner, message, AppResourceModule().LoadString(kStringCaption), MB_OK)
        .Execute();
}

WORD cFieldProgramPage::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kClearAllButton:
            // The words go with the programs, whatever the answer.
            mFirst = 0;
            mSecond = 0;
            ConfirmClearAll();
            return 1;
        case kProgramOrderButton:
            // The order dialog reads the fields' current texts, so the one in the edit control is
            // stored first. It is not checked at this point.
            if (GetCurrentField() >= 0)
                StoreField(static_cast<WORD>(GetCurrentField()));
            {
                // The block ends the dialog's lifetime before the next case label; a jump past its
                // initialization would not compile.
                cProgramOrderDialog order(this, GetFields());
                order.Edit(mFirst, mSecond);
            }
            return 1;
        // The checks stand before the call of the base, which is reached only when both pass;
        // returning 1 earlier leaves the dialog open.
        case kCommandOK:
            if (GetCurrentField() >= 0) {
                if (!CheckPageProgramText())
                    return 1;
                StoreField(static_cast<WORD>(GetCurrentField()));
            }
            if (!ValidateAll())
                return 1;
            return cProgHelperDialog::DoCommand(command, a, b, c);
        default:
            return cProgHelperDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cFieldProgramPage::ItemSelected(WORD id, WORD code) {
    cProgHelperDialog::ItemSelected(id, code);
    FieldListNotified(id);
}

// ---- cProgramOrderDialog ------------------------------------------------------------------

cProgramOrderDialog::cProgramOrderDialog(cObject* owner, cStructureFieldList& fields)
    : cStructureDialog(owner, &fields, kTemplateProgramOrder) {}

void cProgramOrderDialog::Fill(WORD id, std::vector<WORD>& values, WORD selected) {
    auto* list = ObjectCast<cListBox>(GetItem(id));
    if (!list)
        return;
    cStructureFieldList& fields = *GetFields();
    list->AddString(AppResourceModule().LoadGroupString(kGroupStructure, kTextNoProgramWord));
    values.push_back(0);
    for (WORD i = 0; i < fields.GetEntryCount(); ++i) {
        const WORD fieldId = fields.GetFieldIdByIndex(i);
        const WORD n = fields.GetSession()->Op1148(
            fields.GetCurrentText(fieldId, eFieldText::Program).Str().c_str(), 0);
        if (n == 0)
            continue;
        cString entry(fields.GetName(fieldId).Str() + " (#%%1)");
        entry.Substitute(std::string_view(std::to_string(n)), 1);
        list->AddString(entry);
        values.push_back(n);
    }
    int chosen = 0;
    for (int i = static_cast<int>(values.size()); i-- > 0;)
        if (values[static_cast<std::size_t>(i)] == selected) {
            chosen = i;
            break;
        }
    list->SetSelection(chosen);
}

// Both words change only on OK; otherwise the caller's values stay and the result is 0.
WORD cProgramOrderDialog::Edit(WORD& first, WORD& second) {
    std::vector<WORD> firstValues, secondValues;
    Fill(kFirstWordList, firstValues, first);
    Fill(kSecondWordList, secondValues, second);
    if (Execute() != kCommandOK)
        return 0;
    auto chosen = [&](WORD id, const std::vector<WORD>& values) -> WORD {
        const auto* list = ObjectCast<cListBox>(GetItem(id));
        const int at = list ? list->GetSelection() : -1;
        return at >= 0 && at < static_cast<int>(values.size())
                   ? values[static_cast<std::size_t>(at)]
                   : 0xFFFF;
    };
    first = chosen(kFirstWordList, firstValues);
    second = chosen(kSecondWordList, secondValues);
    return 1;
}
