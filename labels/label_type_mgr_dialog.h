#pragma once
// cLabelTypeMgrDlg: the user's label types kept: one type shown at a time
// with all its measures and its sheet in miniature, the stored types'
// names listed, and New, Save, Save As and Delete. It opens on the label
// layout's own geometry (its size and gaps, its print information's margins
// and paper), named after the first stored type of the same size, shape
// and margins, else as a new type (the placeholder 1000/20 on top of the
// list, Delete greyed). Editing here never changes the layout: only the
// file changes, by Save, Save As and Delete; a failure of the file is told,
// naming it.

#include "labels/label_type_info.h"

#include "foundation/core/base_dialog.h"

#include <memory>
#include <vector>

class cLabelPreviewArea;
class cLabelTask;
class cLabelTypeFile;
class cLengthSpinEditControl;
class cListBox;

class cLabelTypeMgrDlg : public cBaseDialog {
public:
    // Template 30920; the type shown starts as the task's (InitFromTask).
    cLabelTypeMgrDlg(cObject* owner, const cLabelTask& task);
    ~cLabelTypeMgrDlg() override;

    void InitFromTask(const cLabelTask& task);
    // SetUp, then the modal run; the result is 2 or 3.
    void RunModal() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void OnFieldCommitted(WORD id) override;

    const cLabelTypeInfo& GetType() const { return mType; }
    const cString& GetName() const { return mName; }
    WORD IsCustom() const { return mCustom; }

private:
    // One length field: its control, the type's getter and setter.
    struct Field {
        WORD id;
        cLengthSpinEditControl* control;
        cLength (cLabelTypeInfo::*get)() const;
        void (cLabelTypeInfo::*set)(const cLength&);
    };

    void SetUp();
    void LoadFile();
    void FillList();
    void SelectCurrent();
    void ShowValues();
    void SetLimits();
    void UpdatePreview();
    void UpdateButtons();
    void TakePreviewValues();
    void NewType();
    void SaveType();
    void SaveAs();
    void DeleteCurrentType();
    // Shows the stored type `name` when it can be read.
    bool ShowStored(const cString& name);
    void TellOnce();
    Field* FieldOf(WORD id);
    cLengthSpinEditControl& Control(WORD id);

    std::vector<Field> mFields;
    cLabelPreviewArea* mPreview = nullptr;
    cListBox* mList = nullptr;
    WORD mCustom = 0;
    cString mName;
    WORD mListIndex = 0;
    cLabelTypeInfo mType;
    std::unique_ptr<cLabelTypeFile> mFile;
    bool mFailureTold = false;
};
