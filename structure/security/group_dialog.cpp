/*
 * Takes a group from the filled controls to the engine. Run loads the name and the levels, and
 * until OK a changed level lives only in its list entry's state. Validate guards the name; Apply,
 * which the two derived dialogs replace, then stores the group itself before WriteLevels, since
 * levels are written under a group number. The entries are allocated here and borrow the pictures
 * the dialog holds.
 */
#include "structure/security/group_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/pages/field_page.h"
#include "structure/security/field_right_object.h"
#include "structure/security/user_name_dialog.h"
#include "structure/structure_ids.h"

#include "engine/session/db_session.h"

#include "controls/lists/owner_draw_list_box.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/window.h"

cGroupDlg::cGroupDlg(cObject* owner, cStructureFieldList& database)
    : cBaseDialog(owner, 1), mDatabase(database) {}

cGroupDlg::~cGroupDlg() {
    // The entries share the pictures: they go before the pictures do.
    if (cOwnerDrawStrListBox* list = FieldList())
        list->DeleteAllItems();
}

cOwnerDrawStrListBox* cGroupDlg::FieldList() const {
    return ObjectCast<cOwnerDrawStrListBox>(GetItem(kGroupFieldList));
}

cFieldRightObject* cGroupDlg::EntryAt(int index) const {
    cOwnerDrawStrListBox* list = FieldList();
    return list ? ObjectCast<cFieldRightObject>(list->GetItemAt(index)) : nullptr;
}

int cGroupDlg::EntryCount() const {
    cOwnerDrawStrListBox* list = FieldList();
    return list ? list->GetCount() : 0;
}

cString cGroupDlg::TypedName() const {
    cString name;
    GetItemText(kGroupNameEdit, name);
    TrimText(name);
    return name;
}

WORD cGroupDlg::Run(cString& name, BYTE number) {
    SetTemplate(this, kTemplateGroup);
    if (auto* edit = ObjectCast<cEditText>(GetItem(kGroupNameEdit)))
        edit->SetLimit(kMostGroupName);
    mNumber = number;
    // Stays empty for a new group, so Validate looks up whatever name is typed; for an existing
    // group it is the one name that passes without a lookup.
    mPreviousName = cString();
    if (number != 0)
        mDatabase.Request7Text(number, mPreviousName);
    SetItemText(kGroupNameEdit, number != 0 ? mPreviousName : name);
    const cResourceModule& resources = AppResourceModule();
    if (cWindow* window = GetWindow())
        window->SetText(resources.LoadGroupString(
            kGroupSecurity, number != 0 ? kTextGroupTitle : kTextNewGroupTitle));
    // Made before the entries, because each of them is given this bare pointer.
    mImages = std::make_unique<cCellBitmap>(resources, kBitmapAccessLevels, 3, 1);

    cOwnerDrawStrListBox* list = FieldList();
    // The fields in the database's own order, whatever order the editor
    // lists them in.
    const WORD count = mDatabase.GetFieldCount();
    for (WORD i = 0; list && i < count; ++i) {
        // The qualified call goes past any override in cStructureFieldList, whose order is the
        // editor's.
        const WORD fieldId = mDatabase.cDbDatabase::GetFieldIdByIndex(i);
        const WORD state =
            number != 0 ? cFieldRightObject::LevelToState(mDatabase.Request12(fieldId, number))
                        : cFieldRightObject::kFull;
        auto entry = std::make_unique<cFieldRightObject>(fieldId, mDatabase.GetName(fieldId),
                                                         mImages.get(), state);
        // The list has the entry once AddItem answers an index. After a negative answer the
        // unique_ptr still holds it and frees it.
        if (list->AddItem(entry.get()) >= 0)
            entry.release();
    }
    if (list && list->GetCount() > 0)
        list->SetSelection(0);
    // Called directly so that the radio buttons and OK match the starting contents before the
    // dialog is run.
    ShowSelectedState();
    ItemChanged(kGroupNameEdit, 0);

    // Any other result returns before Apply, so levels changed in the list go with the entries and
    // the engine gets none of them.
    if (Execute() != kCommandOK)
        return 0;
    Apply();
    name = TypedName();
    return 1;
}

void cGroupDlg::ShowSelectedState() {
    cOwnerDrawStrListBox* list = FieldList();
    const cFieldRightObject* entry = list ? EntryAt(list->GetSelection()) : nullptr;
    // Without a selected entry all three buttons are disabled and unchecked.
    for (WORD state = 0; state < 3; ++state) {
        const WORD id = static_cast<WORD>(kLevelButtonBase + state);
        if (cVisual* button = GetItem(id)) {
            button->Enable(entry ? 1 : 0);
            SetItemCheck(id, entry && entry->GetState() == state ? 1 : 0);
        }
    }
}

WORD cGroupDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command >= kLevelButtonBase && command < kLevelButtonBase + 3) {
        cOwnerDrawStrListBox* list = FieldList();
        const int index = list ? list->GetSelection() : -1;
        if (cFieldRightObject* entry = EntryAt(index)) {
            // Command 102 gives state 2, which WriteLevels later hands to the engine as level 3.
            entry->SetState(static_cast<WORD>(command - kLevelButtonBase));
            list->InvalidateItem(index);
        }
        // Runs even when no entry was found, so that a click cannot leave a button checked with no
        // field behind it.
        ShowSelectedState();
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cGroupDlg::ItemChanged(WORD id, WORD) {
    if (id == kGroupNameEdit)
        EnableOkWhileNamed(*this, kGroupNameEdit);
}

void cGroupDlg::ItemSelected(WORD id, WORD) {
    if (id == kGroupFieldList)
        ShowSelectedState();
}

WORD cGroupDlg::Validate() {
    const cString name = TypedName();
    if (name.IsEmpty())
        return 0;
    // The group still holds its old name in the engine, so a lookup would find the group itself;
    // an unchanged name therefore skips it.
    if (name.CompareText(mPreviousName, 0) != 0 && mDatabase.Request7Find(name) != 0) {
        cInfoMessage box(this,
                         AppResourceModule().LoadGroupString(kGroupSecurity, kTextGroupNameTaken),
                         AppResourceModule().LoadString(kStringCaption), MB_OK);
        box.Execute();
        MakeItemCurrent(kGroupNameEdit);
        return 0;
    }
    return 1;
}

void cGroupDlg::Apply() {
    WriteLevels();
}

void cGroupDlg::WriteLevels() {
    // Without a group number there is no group to give levels to.
    if (mNumber < 1 || mNumber > kMostGroups)
        return;
    for (int i = 0; i < EntryCount(); ++i)
        if (const cFieldRightObject* entry = EntryAt(i))
            mDatabase.Request13(entry->GetFieldId(), mNumber,
                                cFieldRightObject::StateToLevel(entry->GetState()));
}

cNewGroupDlg::~cNewGroupDlg() = default;

void cNewGroupDlg::Apply() {
    const cString name = TypedName();
    cStructureFieldList& database = GetDatabase();
    // The engine numbers the group as it makes it, so the number can be looked up by name only
    // afterwards. With the number still 0, WriteLevels would return without writing anything.
    database.GetSession()->Check(database.Request8(name), __LINE__);
    SetGroupNumber(static_cast<BYTE>(database.Request7Find(name)));
    WriteLevels();
}

cGroupPropertiesDlg::~cGroupPropertiesDlg() = default;

void cGroupPropertiesDlg::Apply() {
    cStructureFieldList& database = GetDatabase();
    // A refused rename is thrown by Check before any level is written.
    database.GetSession()->Check(database.Request10(GetGroupNumber(), TypedName()), __LINE__);
    WriteLevels();
}
