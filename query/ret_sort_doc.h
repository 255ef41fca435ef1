#pragma once
// cRetSortDoc: the search document. It shows the current form, and the
// user types the criteria of each field into it. As a field is left the
// engine checks its text: a fault beeps, says where it is (1500/65) and
// keeps the field open with the caret before the faulty character; a sound
// text becomes the field's criteria in the document's search.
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

#include "entry/access/edit_access_document.h"

#include <memory>
#include <vector>

class cDbRetrieveSpec;
class cDbFormTask;
class cGraphicList;
class cGraphicObject;
class cDbRetrieveTask;
class cOrderedCollection;
class cRetrieveMgr;
class cSpecListPane;

// The tool-bar layout of a search being typed.
inline constexpr WORD kSpecToolBarLayout = 710;

// What the engine's check of a whole search found: nothing (passed), a
// fault at a field (its id), or a fault with no field to show (failed).
struct cSpecCheck {
    bool passed = true;
    WORD fieldId = 0;
};

class cRetSortDoc : public cEditAccessDocument, public cRetrieveSpecOwner {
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
    void UpdateTitle();
    // The tool bar of a search: the stored searches listed, the search's
    // own chosen.
    WORD GetToolPaneId() const override { return kSpecToolBarLayout; }
    void Activate(cToolDirector* tools) override;
    // Printing: the search's title is printed in a band below the form, an
    // object of the form's layout for the job only; AfterPrint takes out
    // exactly that object. 1, or 0 when the band could not be added
    // (reported).
    WORD SetPrintArea(WORD word, WORD left, WORD top) override;
    void AfterPrint() override;
    // Closing asks whether to save a changed search that has a name of its
    // own (the document bases' save-or-discard query); Cancel keeps it open
    // (0).
    WORD Close(WORD a, WORD ask) override;
    // A changed search (typed text not yet taken counts) with a name of its
    // own.
    bool HoldsChanges() const override;
    // "The retrieve spec %%1 has changed. Save it first?", Yes, No or Cancel.
    int AskSaveOrDiscard(WORD closeKind) override;
    // Stores the search under its name; true when stored.
    bool SaveChanges() override;
    void DiscardChanges() override;

    // The search's criteria of the field.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    WORD GetFieldDisplayMode() override { return 1; }
    // The engine's check of the text as the field's criteria: 0 with the
    // text kept; the engine's status (reported) or 1 for a fault in the
    // text (shown, the caret put before it), nothing kept.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // The 1-based position of the last criteria fault found, 0 for none.
    WORD GetCriteriaErrorPos() const { return mErrorPosition; }

    // The search typed, after the open field's text is taken; null when the
    // text is refused.
    cDbRetrieveSpec* GetCommittedSpec();
    cDbRetrieveSpec* GetSpec() const;
    cDbRetrieveTask* GetTask() const { return mTask.get(); }
    // The search's name: a stored search's, or 6000/45 for a new one.
    cString GetSpecName() const;
    // Shows a copy of `spec` in place of what was typed.
    void LoadSpec(cDbRetrieveSpec& spec);
    // 1 once the search was changed, loaded or cleared since it was last
    // shown; the manager accepts it on Run only then.
    WORD GetSpecAccepted() const { return mSpecAccepted; }
    void ClearSpecAccepted() { mSpecAccepted = 0; }
    // 1 while the search holds changes not saved.
    WORD IsModified() const { return mModified; }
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

    // The engine's check of the whole search: a fault is said in a warning
    // naming the search's kind; a fault the engine could not tie to a field
    // fails the check without one.
    cSpecCheck CheckPrograms(cDbRetrieveSpec& spec);
    // Asks, when the search has changed, whether to save it first: 6
    // (saved), 7 (not: the changes dropped) or 2 (Cancel, or a save that
    // did not happen: keep the search).
    WORD QuerySave();
    // Whether the search, or the text typed into its open field, changed
    // since it was last saved, loaded or cleared.
    bool IsChanged() const;
    // Stores the search under its name (0x430A) or one asked for (0x430B),
    // after the open field and the whole search pass their checks; 1 when
    // stored.
    WORD SaveSpec(WORD command);

    // ---- the stored searches' owner ----------------------------------------------------
    // The manager's search in force, and the database's current one.
    cDbRetrieveSpec* GetOwnerRetrieveSpec() override;
    cDbRetrieveSpec* GetDatabaseRetrieveSpec() override;
    bool OffersOwnSpec() const override { return false; }

    // The tool bar's list of stored searches while it is shown, else null.
    cSpecListPane* GetSpecList() const;

    // ---- the search and the form ---------------------------------------------------------
    // Adds to `names` the label of each field, in the database's order,
    // that has criteria in the search and no field object on `layout`: 1
    // when none is missing (an empty search never misses any), else 0.
    WORD CollectMissingFields(cOrderedCollection& names, const cPersistent* layout);
    // The form to show the search on. With `chosen` 0 the form in use is
    // checked (`form` starts empty); with 1 the form the user chose, in
    // `form`. When it lacks fields that have criteria, a missing-fields
    // dialog says which: Keep Form (3) keeps the form in use; Spec's Form
    // (5) takes the form the search was saved on, else the database's
    // default form (the form in use when it shows the search, or is that
    // form); any other answer takes the form checked. `form` then holds the form to
    // make current, or nothing to keep the form in use: 1 or 0.
    WORD CheckFormForSpec(WORD chosen, std::unique_ptr<cDbFormTask>& form);
    // CheckFormForSpec of the form in use, the form it gives made the
    // current one: 1 then.
    WORD ReloadFormForSpec();
    // The form chosen in the tool bar or the form chooser, checked against
    // the search first.
    WORD OpenStoredLayout(const cString& name, WORD number) override;
    // Checks each field's criteria in the database's order; the first
    // fault is shown at its field, the caret before it.
    void ValidateAllCriteria();

protected:
    // The search's own view, which opens only the fields that take
    // criteria.
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;

private:
    // Beeps, says that the criteria cannot be read from `position` on and
    // puts the open field's caret before that character.
    void ShowCriteriaError(WORD position);
    void MakeFormCurrent(std::unique_ptr<cDbFormTask> form);
    // Takes the title band out of the layout it was added to.
    void RemovePrintTitle();
    // The form shows the search again, no field open.
    void Redraw();
    // The edit field on the form's first field, when none is open.
    void OpenFirstField();
    // The search's name becomes `name`.
    void SetSpecName(const cString& name);
    // The default name, 6000/45.
    static cString DefaultName();

    // The tool bar's list: the stored searches' names, sorted; the default
    // name at the top while the search has it; the search's own name
    // chosen.
    void FillStoredSpecList();
    void AddDefaultListEntry();
    void SyncSpecList();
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
    WORD mErrorPosition = 0;
    WORD mSpecAccepted = 0;
    WORD mModified = 0;
    std::vector<WORD> mDisabled;
    // The title band while a print job runs, and the layout that holds it.
    cGraphicObject* mPrintTitle = nullptr;
    cGraphicList* mPrintTitleLayout = nullptr;
};
