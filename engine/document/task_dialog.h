#pragma once
// The task dialogs of the task managers. The load dialog lists the stored
// tasks of the manager's kind and lets the user pick one; the save-as dialog
// lets the user pick or type a name, checks and trims it, stores the task
// under it and asks before a task of that name is replaced. OK stays
// disabled until a name is chosen or typed; the save-as dialog closes only
// once the task is stored, or on Cancel.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <functional>
#include <memory>
#include <utility>

class cDbSession;
class cDbTask;
class cListBox;
class cTaskManager;

class cBaseTaskDlg : public cBaseDialog {
public:
    ~cBaseTaskDlg() override;

    // Disables OK, fills the list, runs the dialog: answers 2 or 3. A list
    // that cannot be had throws before the dialog is shown.
    int Execute() override;
    // The names of the stored tasks of the kind the user may see, sorted;
    // then the list adjuster's entries.
    virtual void FillTaskList();
    // Run on the list each time it is filled (the task manager's built-in
    // entries).
    void SetListAdjuster(std::function<void(cListBox*)> adjuster) {
        mAdjuster = std::move(adjuster);
    }

    const cString& GetChosenName() const { return mChosen; }
    cListBox* GetList() const;

    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

protected:
    cBaseTaskDlg(cObject* owner, cDbSession* session, cDbTask* task, WORD templateId);
    // The list's selection was taken as the chosen name.
    virtual void OnListSelect();
    void EnableOk(bool on);

    cString mChosen;
    cDbTask* mTask;
    cDbSession* mSession;
    WORD mKind;
    WORD mSubkind;

private:
    std::unique_ptr<cOrderedCollection> mNames;
    std::function<void(cListBox*)> mAdjuster;
};

class cLoadTaskDlg : public cBaseTaskDlg {
public:
    cLoadTaskDlg(cObject* owner, cDbSession* session, cDbTask* task);
    // OK without a chosen name counts as Cancel.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
};

class cSaveAsTaskDlg : public cBaseTaskDlg {
public:
    cSaveAsTaskDlg(cObject* owner, cDbSession* session, cDbTask* task, cTaskManager* manager);

    int Execute() override;
    // OK stores the task (DoSave) and closes; a failure leaves the dialog
    // open with the trimmed name in the field and the offending character
    // (or all of it) selected.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemChanged(WORD id, WORD code) override;

    // Stores the task under the chosen name; 1 when stored. `position`
    // receives ValidateName's answer.
    WORD DoSave(WORD replace, SHORT* position);

    // Trims `name` of blanks and control characters at both ends and answers
    // 0 when it may be stored, -1 when it is empty, else the 1-based position
    // of its first byte 0xFF.
    static SHORT ValidateName(cString& name);

protected:
    void OnListSelect() override;

private:
    cTaskManager* mManager;
};
