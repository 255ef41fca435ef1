/*
 * Asks for a name and stores the given label type under it in the label-type file. The name is
 * typed or picked from the list of stored names, and OK is enabled only while the field has text.
 * DoCommand passes OK to Store, which checks the name, writes the type and asks before replacing
 * one; the dialog closes only when Store succeeds.
 */
#include "labels/label_type_edit_dialog.h"

#include "labels/label_dialog_parts.h"
#include "labels/label_type_file.h"
#include "labels/labels_ids.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"

#include <string_view>

using namespace labelparts;

namespace {

// The name as the file compares names: its blanks at either end trimmed.
cString Trimmed(const cString& name) {
    // The view only narrows over the name's own characters, and blanks inside it stay: "  Large
    // round " becomes "Large  round". A name of nothing but blanks becomes empty.
    std::string_view view = name.View();
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t'))
        view.remove_suffix(1);
    return cString(view);
}

} // namespace

cLabelTypeEditDlg::cLabelTypeEditDlg(cObject* owner, cLabelTypeFile& file,
                                     const cLabelTypeInfo& type,
                                     const std::vector<cString>& reserved)
    : cBaseDialog(owner, 1), mFile(file), mType(type), mReserved(reserved) {
    SetTemplate(this, kLabelTypeEditTemplate);
    mOK = GetItem(kCommandOK);
    mNames = dynamic_cast<cListBox*>(GetItem(kTypeEditNameList));
    mName = dynamic_cast<cEditText*>(GetItem(kTypeEditNameField));
    if (!mOK || !mNames || !mName)
        throw cException("the Save As dialog's template lacks its controls");
    // The name has yet to be entered, so OK waits for OnNameEdited or OnListSelection.
    mOK->Enable(0);
    mName->SetLimit(static_cast<WORD>(kLabelNameMax));
    std::vector<cString> names;
    mFile.ListNames(names);
    for (const cString& name : names)
        mNames->AddString(name);
}

cLabelTypeEditDlg::~cLabelTypeEditDlg() = default;

WORD cLabelTypeEditDlg::GetName(cString& name) const {
    if (!mSaved)
        return 0;
    // This is the trimmed name the type was stored under, which can differ from the text in the
    // field. Before a successful save, name is left untouched.
    name = mStored;
    return 1;
}

void cLabelTypeEditDlg::ItemChanged(WORD id, WORD) {
    if (id == kTypeEditNameField)
        OnNameEdited();
}

void cLabelTypeEditDlg::ItemSelected(WORD id, WORD) {
    if (id == kTypeEditNameList)
        OnListSelection();
}

void cLabelTypeEditDlg::OnNameEdited() {
    mOK->Enable(mName->GetText().IsEmpty() ? 0 : 1);
}

void cLabelTypeEditDlg::OnListSelection() {
    const int chosen = mNames->GetSelection();
    if (chosen < 0)
        return;
    mName->SetText(mNames->GetItemText(chosen));
    mOK->Enable(1);
}

bool cLabelTypeEditDlg::Store() {
    const cString name = Trimmed(mName->GetText());
    // The comparison uses the trimmed name, so a reserved name with blanks around it is turned
    // down too.
    for (const cString& reserved : mReserved)
        if (name == reserved) {
            cStopMessage(this, LabelMessage(kLabelReservedName, name),
                         LabelMessage(kLabelMessageCaption), MB_OK)
                .Execute();
            return false;
        }
    // The last argument 0 asks for no replacing, so a type already stored under the name is not
    // overwritten before the user has agreed. The call with 1 follows only after a Yes.
    if (mFile.PutType(name, mType, 0)) {
        mStored = name;
        return true;
    }
    // Only a name stored already is a question; any other failure is told.
    cLabelTypeInfo stored;
    if (!mFile.GetType(name, stored)) {
        TellFailure(this, mFile);
        return false;
    }
    cQuestionMessage ask(this, LabelMessage(kLabelReplaceQuestion),
                         LabelMessage(kLabelMessageCaption), MB_YESNO);
    if (ask.Execute() != IDYES)
        return false;
    if (!mFile.PutType(name, mType, 1)) {
        TellFailure(this, mFile);
        return false;
    }
    mStored = name;
    return true;
}

WORD cLabelTypeEditDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command != kCommandOK)
        return cBaseDialog::DoCommand(command, a, b, c);
    try {
        // When Store answers false, or throws, the dialog stays open with the name still in the
        // field, so the user can try another. The command counts as handled in either case.
        if (Store()) {
            mSaved = 1;
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}
