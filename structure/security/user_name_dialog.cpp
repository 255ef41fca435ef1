/*
 * Asks for a single user name and accepts it only if the engine's answer about its existence fits
 * the purpose. RunFor shows the name, runs the dialog and reads the edit again after OK; Validate
 * does the lookup. The derived dialogs differ just in their template and in whether the name must
 * exist or must be free.
 */
#include "structure/security/user_name_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"

namespace {

cString TrimmedText(const cBaseDialog& dialog, WORD edit) {
    cString text;
    dialog.GetItemText(edit, text);
    TrimText(text);
    return text;
}

} // namespace

// Shared with the user dialog. It trims just as Validate does, so a name of blanks alone cannot
// enable OK.
void EnableOkWhileNamed(cBaseDialog& dialog, WORD edit) {
    if (cVisual* ok = dialog.GetItem(kCommandOK))
        ok->Enable(TrimmedText(dialog, edit).IsEmpty() ? 0 : 1);
}

cUserNameDlg::cUserNameDlg(cObject* owner, cStructureFieldList& database, WORD templateId,
                           bool mustExist)
    : cStructureDialog(owner, &database, templateId), mMustExist(mustExist) {
    if (auto* edit = ObjectCast<cEditText>(GetItem(kUserNameEdit)))
        edit->SetLimit(kLoginMostUserId);
}

cUserNameDlg::~cUserNameDlg() = default;

int cUserNameDlg::RunFor(cString& name) {
    SetItemText(kUserNameEdit, name);
    // Sets the state of OK for the name passed in, which may be empty, before the dialog is shown.
    ItemChanged(kUserNameEdit, 0);
    const int result = Execute();
    // Reads the edit through the same trimming that Validate used, so the caller receives exactly
    // the name that was looked up.
    if (result == kCommandOK)
        name = TrimmedText(*this, kUserNameEdit);
    return result;
}

void cUserNameDlg::ItemChanged(WORD id, WORD) {
    if (id == kUserNameEdit)
        EnableOkWhileNamed(*this, kUserNameEdit);
}

WORD cUserNameDlg::Validate() {
    try {
        const cString name = TrimmedText(*this, kUserNameEdit);
        if (name.IsEmpty())
            return 0;
        // One comparison serves both purposes: a name that exists passes when mMustExist is true,
        // a name that does not exist passes when it is false.
        if ((GetFields()->RequestEntryExists(name) != 0) == mMustExist)
            return 1;
        const cString message = AppResourceModule().LoadGroupString(
            kGroupSecurity, mMustExist ? kTextNoSuchUser : kTextUserNameTaken);
        const cString caption = AppResourceModule().LoadString(kStringCaption);
        if (mMustExist) {
            cInfoMessage box(this, message, caption, MB_OK);
            box.Execute();
        } else {
            cWarningMessage box(this, message, caption, MB_OK);
            box.Execute();
        }
        MakeItemCurrent(kUserNameEdit);
    } catch (const cException& e) {
        // A failed lookup is reported and falls through to 0, so an unchecked name is not
        // accepted.
        ReportException(e);
    }
    return 0;
}

cCopyUserDlg::cCopyUserDlg(cObject* owner, cStructureFieldList& database)
    : cUserNameDlg(owner, database, kTemplateCopyUser, false) {}

cCopyUserDlg::~cCopyUserDlg() = default;

cFindUserDlg::cFindUserDlg(cObject* owner, cStructureFieldList& database)
    : cUserNameDlg(owner, database, kTemplateFindUser, true) {}

cFindUserDlg::~cFindUserDlg() = default;
