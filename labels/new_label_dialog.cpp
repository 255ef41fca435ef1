/*
 * Fills the type list once, in the constructor, and from then on reads the user's choice back from
 * the list box alone. The chosen entry's text is both what the INI file remembers and the name
 * under which the type's record is fetched, while the custom entry is known only by its place at
 * the end.
 */
#include "labels/new_label_dialog.h"

#include "labels/label_dialog_parts.h"
#include "labels/label_type_file.h"
#include "labels/labels_ids.h"

#include "shell/app/vantor_app.h"

#include "foundation/core/ini_file.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/list_box.h"

#include <vector>

using namespace labelparts;

namespace {

constexpr const char* kKeyDefaultLabelType = "DefaultLabelType";

// Null when no application object exists; both users then do without the remembered entry.
cIniFile* ProgramIni() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetIniFile() : nullptr;
}

} // namespace

cNewLabelDlg::cNewLabelDlg(cObject* owner, cDbSession* session)
    : cNewLayoutDlg(owner, session, kNewLabelTemplate, 0), mFile(OpenUserFile()) {
    mTypeList = dynamic_cast<cListBox*>(GetItem(kNewLabelTypeList));
    if (!mTypeList)
        throw cException("the new-label dialog's template lacks its list of label types");
    cString remembered;
    if (const cIniFile* ini = ProgramIni())
        ini->GetString(cString(kIniSection), cString(kKeyDefaultLabelType), remembered);
    std::vector<cString> names;
    if (!mFile->ListNames(names)) {
        mUnreadable = true;
        // Drops whatever a failed listing may have left behind.
        names.clear();
    }
    SortNames(names);
    // Added after the sort, because IsCustomChosen relies on it being last: with three stored
    // types it has index 3 of 4.
    names.push_back(LabelString(kCustomSizePlaceholderString));
    for (const cString& name : names)
        mTypeList->AddString(name);
    // Without a remembered entry still in the list, the first one is chosen; that is the
    // placeholder when no type is stored.
    int chosen = 0;
    if (!remembered.IsEmpty()) {
        const int found = FindEntry(*mTypeList, remembered);
        if (found >= 0)
            chosen = found;
    }
    mTypeList->SetSelection(chosen);
}

cNewLabelDlg::~cNewLabelDlg() = default;

void cNewLabelDlg::RunModal() {
    if (mUnreadable)
        TellFailure(this, *mFile);
    cNewLayoutDlg::RunModal();
}

WORD cNewLabelDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // Written before the base acts, so the choice stays remembered whatever the base makes of OK.
    if (command == kCommandOK)
        SaveDefault();
    return cNewLayoutDlg::DoCommand(command, a, b, c);
}

void cNewLabelDlg::SaveDefault() {
    const int chosen = mTypeList->GetSelection();
    if (chosen < 0)
        return;
    const cString text = mTypeList->GetItemText(chosen);
    cIniFile* ini = ProgramIni();
    if (!text.IsEmpty() && ini)
        ini->WriteString(cString(kIniSection), cString(kKeyDefaultLabelType), text);
}

WORD cNewLabelDlg::IsCustomChosen() const {
    const int chosen = mTypeList->GetSelection();
    return chosen >= 0 && chosen == mTypeList->GetCount() - 1 ? 1 : 0;
}

WORD cNewLabelDlg::GetSelectedType(cLabelTypeInfo& type) {
    const int chosen = mTypeList->GetSelection();
    if (chosen < 0)
        return 0;
    return mFile->GetType(mTypeList->GetItemText(chosen), type) ? 1 : 0;
}
