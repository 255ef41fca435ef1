#pragma once
// cRetSortDoc: the search document, a spec document (cSpecDoc) whose spec
// is the search criteria, one per field.
//
// The search is held by a retrieve task of the document's own: its name is
// the search's name, one of the stored searches' or the name of a new
// search (6000/45). Clear starts a new search, Load, Save, Save As and
// Delete work on the stored searches through a retrieve task manager, and
// the tool bar's list of stored searches (0x4847) loads the one chosen; the
// database's current search (6000/47) heads that list. Run, cancel and the
// other phase commands go to the owning manager.

#include "query/query_ids.h"
#include "query/retrieve_task_manager.h"
#include "query/spec_doc.h"

#include "engine/session/db_stored_object.h"

#include <memory>
#include <vector>

class cDbRetrieveTask;
class cRetrieveMgr;

// The tool-bar layout of a search being typed.
inline constexpr WORD kSpecToolBarLayout = 710;

class cRetSortDoc : public cSpecDoc, public cRetrieveSpecOwner {
public:
    // `menuGroup` is the command group of the menu of the mode the search
    // serves.
    cRetSortDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session,
                WORD menuGroup = kGroupRetrieveSpec);
    ~cRetSortDoc() override;

    // Run (0x4303, 0x4306): the open field's text is checked first, a
    // refused text stopping the run; then the whole search, a fault
    // stopping it too (said, and the field at fault opened); then the
    // manager runs. Cancel (0x0003, 0x4307) closes the field, the search's
    // name goes back to the one before the last clear, load or list choice,
    // and the manager cancels. Clear (0x4308) starts a new search; Load
    // (0x4309), Save (0x430A), Save As (0x430B) and Delete (0x430C) the
    // stored searches; a choice in the tool bar's list (0x4847) loads that
    // search. Sort (0x4302) runs the manager's sort dialog; the retrieve
    // options (0x430D) are set in their dialog. Each asks first, where it
    // replaces a search changed since it was saved, whether to save it. The
    // rest as the edit-access document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Whether the search greys the command now (and does nothing for it):
    // the commands it does not offer, the modes but the one in use, the
    // records' view's own commands, Delete Spec for a search without a
    // stored name of its own, the Programming Helper with no field typed
    // into.
    bool Refuses(WORD command) const;
    // Shows the form again, the search's title (its options) in the status
    // bar.
    void Refresh() override;
    // The tool bar of a search: the stored searches listed, the search's
    // own chosen.
    WORD GetToolPaneId() const override { return kSpecToolBarLayout; }
    void Activate(cToolDirector* tools) override;
    // A changed search (typed text not yet taken counts) with a name of its
    // own.
    bool HoldsChanges() const override;
    // "The retrieve spec %%1 has changed. Save it first?", Yes, No or Cancel.
    int AskSaveOrDiscard(WORD closeKind) override;
    // The field's criteria kept as cSpecDoc keeps a text; a change marks
    // the search to be accepted at Run.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;

    // The search typed, after the open field's text is taken; null when the
    // text is refused.
    cDbRetrieveSpec* GetCommittedSpec();
    cDbRetrieveSpec* GetSpec() const override;
    cDbTask* GetStoredTask() const override;
    cDbRetrieveTask* GetTask() const { return mTask.get(); }
    // The search's name: a stored search's, or 6000/45 for a new one.
    using cSpecDoc::GetSpecName;
    // 1500/15, then how the options match (1570/1 to 4).
    cString BuildTitle() override;
    // Shows a copy of `spec` in place of what was typed.
    void LoadSpec(cDbRetrieveSpec& spec);
    // 1 once the search was changed, loaded or cleared since it was last
    // shown; the manager accepts it on Run only then.
    WORD GetSpecAccepted() const { return mSpecAccepted; }
    void ClearSpecAccepted() { mSpecAccepted = 0; }
    // The stored search `name` (or the search a reserved name stands for)
    // in place of the one typed, nothing asked: 1 when it is there; else 0,
    // the failure said and a new search in its place.
    WORD RunStoredSpec(const cString& name);
    // Before the search is replaced from outside: 7 (go on) for a search
    // without a name of its own when `named` is 1, else QuerySave's answer.
    WORD ApplySpecChange(WORD named);
    // A new, unnamed search holding a copy of `spec`, nothing asked.
    void ShowNewSpec(cDbRetrieveSpec& spec);
    // The command is not offered here: greyed, and its tool-bar button
    // hidden.
    void DisableCommand(WORD command) { mDisabled.push_back(command); }

    WORD SaveSpec(WORD command) override;
    // The tool bar's list: the stored searches' names, sorted, under the
    // database's current search.
    void FillStoredSpecList() override;

    // ---- the stored searches' owner ----------------------------------------------------
    // The manager's search in force, and the database's current one.
    cDbRetrieveSpec* GetOwnerRetrieveSpec() override;
    cDbRetrieveSpec* GetDatabaseRetrieveSpec() override;
    bool OffersOwnSpec() const override { return false; }

protected:
    // The search's own view, which opens only the fields that take
    // criteria.
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;

private:
    // The edit field on the form's first field, when none is open.
    void OpenFirstField();
    // After the search was replaced: the form checked against it, each
    // field's criteria checked, the list and the title brought up to date.
    void ApplyLoadedSpec();
    // A new, unnamed search in place of the one shown.
    void StartNewSpec();
    void ChooseFromList();
    // The retrieve programming helper on the field being typed into.
    void RunProgrammingHelper();

    cRetrieveMgr* mManager;
    std::unique_ptr<cDbRetrieveTask> mTask;
    std::unique_ptr<cRetrieveTaskMgr> mTaskManager;
    // The search's name before the last clear, load or list choice.
    cString mSavedName;
    WORD mSpecAccepted = 0;
    std::vector<WORD> mDisabled;
};
