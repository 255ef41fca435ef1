#pragma once
// The move dialog of the administration: the categories the selected
// users may be moved to, which are all but their own: the privileged users,
// the users in no group and the groups in number order.

#include "foundation/core/base_dialog.h"

#include <vector>

class cStructureFieldList;

class cMoveUsersDlg : public cBaseDialog {
public:
    // `database` is the structure editor's (borrowed).
    cMoveUsersDlg(cObject* owner, cStructureFieldList& database);
    ~cMoveUsersDlg() override;

    // `several` set when more than one user moves; `category` holds the
    // users' own category and, on OK, receives the chosen one. Answers the
    // dialog's result.
    int Run(WORD several, SHORT& category);

    // OK is there exactly while a category is chosen.
    WORD Validate() override { return Chosen() >= 0 ? 1 : 0; }
    void ItemSelected(WORD id, WORD code) override;
    // A double click chooses the category and confirms it.
    void ItemDoubleClicked(WORD id, WORD code) override;

    // The categories offered, in the list's order.
    const std::vector<SHORT>& GetTargets() const { return mTargets; }

private:
    void UpdateOk();
    int Chosen() const;

    cStructureFieldList& mDatabase;
    std::vector<SHORT> mTargets;
};
