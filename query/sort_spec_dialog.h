#pragma once
// The sort dialogs. cBaseSortDlg holds what every sort dialog shares: its
// own sort task and the task manager over it, the key list (18435), the
// list of the database's fields (18436, a field greyed while it is a key),
// the names of the stored sorts (18502), the direction buttons and images
// and the stored-sort commands. cSortSpecDlg is the sort dialog of the
// modes: the user orders keys, each a field and a direction, loads, saves
// and deletes stored sorts, and OK writes the keys into the dialog's task,
// level i + 1 for the key at place i.
//
// The names 6000/46 and 6000/47 stand for the owner's sort and the
// database's: the dialog asks its owner for them when the owner is a
// cSortSpecOwner, else they are empty.

#include "query/sort_task_manager.h"

#include "foundation/core/base_dialog.h"

#include <memory>

class cCellBitmap;
class cDbSortSpec;
class cDbSortTask;
class cListBox;
class cOwnerDrawSortListBox;
class cOwnerDrawStrListBox;

class cBaseSortDlg : public cBaseDialog, public cSortSpecOwner {
    OSTREL_DECLARE_CLASS()
public:
    ~cBaseSortDlg() override;

    // Sets up the controls and runs the dialog: 2 OK, 3 Cancel.
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    cDbSortSpec& GetSortSpec();
    // Empties the task's sort order and copies `spec` into it.
    void SetSortSpec(cDbSortSpec& spec);
    cDbSortTask& GetTask() { return *mTask; }
    void SetTask(cDbSortTask& task);
    cSortTaskMgr& GetTaskManager() { return *mManager; }

    // The owner's, when it answers them.
    cDbSortSpec* GetOwnerSortSpec() override;
    cDbSortSpec* GetDatabaseSortSpec() override;

protected:
    cBaseSortDlg(cObject* owner, cDbSession* session, WORD ownerKind);

    virtual void StoreListIntoSpec() = 0;
    virtual WORD LoadSpecIntoList() = 0;
    virtual WORD AddSelectedField() = 0;
    virtual void RemoveSelectedEntry();
    virtual void ShowSelectedDirection() = 0;
    virtual void ClearAll();
    virtual void FillFieldList();
    virtual void OnDirectionButton();
    virtual void MoveEntry(WORD list, int delta);
    virtual void EnableListButtons();
    virtual void FillTaskNames();
    virtual void SelectTaskName();
    virtual void AddNewNameEntry();
    virtual void RemoveNewNameEntry();
    virtual void SetupControls();

    cOwnerDrawSortListBox* KeyList() const;
    cOwnerDrawStrListBox* FieldList() const;
    cListBox* TaskNames() const;
    void EnableControl(WORD id, bool on);
    // Selects a direction button as the dialog's own act, not the user's.
    void SelectDirection(bool ascending);
    // The name of resource string 6000/`text`; and whether `name` is it.
    static cString TaskName(long text);
    static bool IsName(const cString& name, long text);
    cString GetTaskNameText() const;
    void SetTaskNameText(const cString& name);
    const cCellBitmap* Images() const { return mImages.get(); }

    cDbSession* mSession;
    WORD mDirection = 1;
    WORD mNotify = 1;
    WORD mNamingMode = 0;
    WORD mOwnerKind;

private:
    std::unique_ptr<cDbSortTask> mTask;
    std::unique_ptr<cSortTaskMgr> mManager;
    std::unique_ptr<cCellBitmap> mImages;
};

class cSortSpecDlg : public cBaseSortDlg {
    OSTREL_DECLARE_CLASS()
public:
    // On a copy of an operation's sort order, of a sort task, or (with an
    // owning dialog) of a dialog's sort order. The session is the database's.
    cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortSpec& spec);
    cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortTask& task);
    cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortSpec& spec, WORD ownerKind);
    ~cSortSpecDlg() override;

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;

    // 1 while the keys are what was last given, loaded or saved.
    WORD GetUnchanged() const { return mUnchanged; }

protected:
    void StoreListIntoSpec() override;
    WORD LoadSpecIntoList() override;
    WORD AddSelectedField() override;
    void RemoveSelectedEntry() override;
    void ShowSelectedDirection() override;
    void ClearAll() override;

private:
    // Asks whether to save changed keys first: IDYES (saved), IDNO, IDCANCEL.
    int AskToSave();
    void OnTaskNameSelected();
    // Stores the keys and runs the save (`as`: always under a new name).
    void SaveKeys(bool as);

    WORD mUnchanged = 1;
};
