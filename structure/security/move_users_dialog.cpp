/*
 * Asks where selected users are to go and leaves the move itself to the caller. Run fills the list
 * box and mTargets side by side, so that a list position leads to its category; the selection
 * events only switch OK on or off.
 */
#include "structure/security/move_users_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"

cMoveUsersDlg::cMoveUsersDlg(cObject* owner, cStructureFieldList& database)
    : cBaseDialog(owner, 1), mDatabase(database) {
    SetTemplate(this, kTemplateMoveUsers);
}

cMoveUsersDlg::~cMoveUsersDlg() = default;

int cMoveUsersDlg::Chosen() const {
    const auto* list = ObjectCast<cListBox>(GetItem(kMoveTargetList));
    return list ? list->GetSelection() : -1;
}

void cMoveUsersDlg::UpdateOk() {
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(Chosen() >= 0 ? 1 : 0);
}

int cMoveUsersDlg::Run(WORD several, SHORT& category) {
    const cResourceModule& resources = AppResourceModule();
    // The plural prompt is found by adding 1, so its text id must directly follow the singular
    // one.
    SetItemText(kMovePrompt,
                resources.LoadGroupString(kGroupSecurity, kTextMoveUserTo + (several ? 1 : 0)));
    auto* list = ObjectCast<cListBox>(GetItem(kMoveTargetList));
    mTargets.clear();
    // A target is recorded only once the list has taken its text. Recording it after a failed add
    // would shift the later positions onto wrong categories.
    auto offer = [&](SHORT target, const cString& text) {
        if (target == category || !list || list->AddString(text) < 0)
            return;
        mTargets.push_back(target);
    };
    offer(kCategoryPrivileged, resources.LoadGroupString(kGroupSecurity, kTextPrivilegedUsers));
    offer(kCategoryNoGroup, resources.LoadGroupString(kGroupSecurity, kTextUsersInNoGroup));
    // The users' own group is left out by its number: the groups in use
    // need not be numbered without gaps.
    for (BYTE number = 1; number <= kMostGroups; ++number) {
        cString name;
        mDatabase.Request7Text(number, name);
        // An empty name marks a group number not in use.
        if (!name.IsEmpty())
            offer(static_cast<SHORT>(number), name);
    }
    UpdateOk();
    const int result = Execute();
    const int chosen = Chosen();
    // After Cancel the caller's category keeps the value it came with.
    if (result == kCommandOK && chosen >= 0 && static_cast<std::size_t>(chosen) < mTargets.size())
        category = mTargets[static_cast<std::size_t>(chosen)];
    return result;
}

void cMoveUsersDlg::ItemSelected(WORD id, WORD) {
    if (id == kMoveTargetList)
        UpdateOk();
}

void cMoveUsersDlg::ItemDoubleClicked(WORD id, WORD) {
    if (id != kMoveTargetList || Chosen() < 0)
        return;
    UpdateOk();
    // Goes out as the OK command, so a double click ends the dialog the way the button does.
    DispatchCommand(kCommandOK);
}
