#pragma once
// cExportDlg: the export dialog of File > Export. The user picks the
// export format (18503), the fields to export and their order (the field
// list 18436, where a field already chosen is greyed, and the export list
// 18433, whose selected lines Move Up and Move Down move together), the
// records (Retrieve, Sort) and the format's Options, and may store the whole
// choice as a named export spec (Save, Save As), load one from the spec box
// (18502) or delete it. OK stores the choice in the dialog's task and runs
// the export; a cancelled or empty export returns to the dialog. The task
// (kind 17) keeps each exported field's position, from 1, in its record and
// the format and its option string in its data block (cExportSpecData).

#include "foundation/core/base_dialog.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/ostrel/string.h"

#include <memory>
#include <vector>

class cBaseOwnerDrawListBox;
class cComboBox;
class cDatabaseDoc;
class cDbTaskKind17;
class cExportMgr;
class cExportTaskManager;
class cVantorApp;

class cExportDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The manager and the document are borrowed; the dialog makes its own
    // task for the document's session and the task's manager.
    cExportDlg(cVantorApp* owner, cExportMgr* manager, cDatabaseDoc* database);
    ~cExportDlg() override;

    // Fills the lists the first time, then runs the dialog: 2 after an
    // export, 3 when cancelled or when no export format is there.
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    cDbTaskKind17& GetTask() { return *mTask; }
    WORD GetFormatId() const { return mFormatId; }

    // The choice into the task: the format and its options into the data
    // block, each line of the export list's position into the record; the
    // fields' ids in the export list's order.
    std::vector<WORD> StoreSpec();

private:
    bool Prepare();
    cBaseOwnerDrawListBox* List(WORD id) const;
    cComboBox* Combo(WORD id) const;
    void EnableControl(WORD id, bool on);
    void FocusControl(WORD id);

    // The formats.
    bool FillFormatList();
    void SelectDefaultFormat();
    void SelectFormat(WORD formatId);
    void FormatChosen();
    const IEFORMATINFO* FindFormat(WORD formatId) const;
    const IEFORMATINFO* FindFormat(const cString& name) const;
    void ChooseFormat(bool prompt);

    // The field lists.
    void FillFieldList();
    std::vector<int> SelectedExportLines() const;
    void InsertExported(const std::vector<cString>& names);
    void AddField();
    void AddAllFields();
    void RemoveField();
    void ClearFields();
    void MoveFields(bool up);
    void UpdateButtons();

    // The stored specs.
    void FillSpecList();
    void ShowSpecName();
    void SpecChosen();
    bool LoadSpecFields();
    bool LoadSpecFormat();
    bool TaskHasName() const;

    void OnNew();
    void OnSave();
    void OnSaveAs();
    void OnDelete();
    void OnSort();
    void OnRetrieve();
    void OnOK();

    cDatabaseDoc* mDatabase;
    std::unique_ptr<cDbTaskKind17> mTask;
    const IEFORMATINFO* mFormats = nullptr;
    WORD mFormatCount = 0;
    WORD mFormatId = 0;
    WORD mSaved = 0;
    std::unique_ptr<cExportTaskManager> mTaskManager;
    cExportMgr* mManager;
    bool mPrepared = false;
};
