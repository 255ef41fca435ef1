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

cUserNameDlg::cUserNameDlg(cObject* owner, cStructureFieldList& database, WORD templateId)
    : cStructureDialog(owner, &database, templateId) {
    if (auto* edit = ObjectCast<cEditText>(GetItem(kUserNameEdit)))
        edit->SetLimit(kLoginMostUserId);
}

cUserNameDlg::~cUserNameDlg() = default;

cString cUserNameDlg::TypedName() const {
    cString name;
    GetItemText(kUserNameEdit, name);
    TrimText(name);
    return name;
}

int cUserNameDlg::RunFor(cString& name) {
    SetItemText(kUserNameEdit, name);
    ItemChanged(kUserNameEdit, 0);
    const int result = Execute();
    if (result == kCommandOK)
        name = TypedName();
    return result;
}

void cUserNameDlg::ItemChanged(WORD id, WORD) {
    if (id != kUserNameEdit)
        return;
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(TypedName().IsEmpty() ? 0 : 1);
}

void cUserNameDlg::Refuse(long text, bool warning) {
    const cString message = AppResourceModule().LoadGroupString(kGroupSecurity, text);
    const cString caption = AppResourceModule().LoadString(kStringCaption);
    if (warning) {
        cWarningMessage box(this, message, caption, MB_OK);
        box.Execute();
    } else {
        cInfoMessage box(this, message, caption, MB_OK);
        box.Execute();
    }
    MakeItemCurrent(kUserNameEdit);
}

cCopyUserDlg::cCopyUserDlg(cObject* owner, cStructureFieldList& database)
    : cUserNameDlg(owner, database, kTemplateCopyUser) {}

cCopyUserDlg::~cCopyUserDlg() = default;

WORD cCopyUserDlg::Validate() {
    try {
        const cString name = TypedName();
        if (name.IsEmpty())
            return 0;
        if (GetDatabase().RequestEntryExists(name)) {
            Refuse(kTextUserNameTaken, true);
            return 0;
        }
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

cFindUserDlg::cFindUserDlg(cObject* owner, cStructureFieldList& database)
    : cUserNameDlg(owner, database, kTemplateFindUser) {}

cFindUserDlg::~cFindUserDlg() = default;

WORD cFindUserDlg::Validate() {
    try {
        const cString name = TypedName();
        if (name.IsEmpty())
            return 0;
        if (!GetDatabase().RequestEntryExists(name)) {
            Refuse(kTextNoSuchUser, false);
            return 0;
        }
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}
