#pragma once
// cLabelTaskMgr: the stored label layouts' task manager (load, store, store
// as, delete, with the title "Label" and "Untitled Label" reserved), and
// the start of a new label layout: ResetTask runs the new-label dialog and,
// for a custom size, the label size dialog on a scratch task, and fills the
// target task from their answers; BuildInitialLayout then places the fields
// chosen there on the new layout.

#include "engine/document/task_manager.h"

#include <memory>
#include <vector>

class cLabelTask;

class cLabelTaskMgr : public cTaskManager {
public:
    // `owner` owns the dialogs; the session and the task are borrowed.
    cLabelTaskMgr(cObject* owner, cDbSession* session, cLabelTask* task);
    ~cLabelTaskMgr() override;

    // The new-label flow: 1 when the target task was made afresh from the
    // dialogs' answers, named "Untitled Label"; 0 after a Cancel in either
    // dialog, the target unchanged. A failure is reported and answers 0.
    WORD ResetTask() override;
    void GetTitle(cString& title) override;

    // Places the fields chosen in the new-label dialog on the target's
    // layout, two to a row, or each after its label with field labels;
    // a chosen field that no longer exists (id 0) is left out. The
    // choice is forgotten after it.
    void BuildInitialLayout();

    // The fields chosen (null outside the new-label flow) and whether
    // their labels come too.
    const std::vector<DWORD>* GetFieldNames() const { return mFieldNames.get(); }
    WORD GetWithLabels() const { return mWithLabels; }

private:
    cLabelTask& LabelTask() const;

    std::unique_ptr<std::vector<DWORD>> mFieldNames;
    WORD mWithLabels = 0;
};
