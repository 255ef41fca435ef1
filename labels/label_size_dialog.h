#pragma once
// cLabelSizeDlg: the geometry of one label layout: the label's width and
// height, the gaps between its columns and rows and its shape, typed,
// dragged on the sheet preview or taken from a stored label type, which
// brings the type's page margins too. The printer's paper and the margins
// of the layout's print information are shown as texts beside the paper
// the chosen type was made for. It works on copies of the task's label-size
// record and print information and gives them back only on OK.
//
// The type list holds the stored types' names, sorted, with the
// placeholder (string 1000/30) on top while the geometry is none of them:
// any edit of the size, the gaps or the shape puts it there, choosing a
// stored type takes it away. A label-type file that cannot be read is named
// in a message once, and the list holds the placeholder alone.

#include "labels/label_size_info.h"
#include "labels/label_type_info.h"

#include "foundation/core/base_dialog.h"

#include <memory>
#include <vector>

class cLabelPreviewArea;
class cLabelTask;
class cLabelTypeFile;
class cLengthSpinEditControl;
class cListBox;
class cPrintInfo;

class cLabelSizeDlg : public cBaseDialog {
public:
    // Copies the task's label size and print information (the task is
    // borrowed) and builds the dialog from template 30900.
    cLabelSizeDlg(cObject* owner, cLabelTask& task);
    ~cLabelSizeDlg() override;

    // SetUp, then the modal run; the result is 2 (the task took the
    // dialog's values) or 3.
    void RunModal() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The type list's choice.
    void ItemSelected(WORD id, WORD code) override;
    // A length field's value.
    void OnFieldCommitted(WORD id) override;

    const cLabelSizeInfo& GetSize() const { return mSize; }
    const cPrintInfo& GetPrintInfo() const { return *mPrintInfo; }
    WORD IsCustom() const { return mCustom; }

private:
    void SetUp();
    void LoadTypes();
    cLabelTypeInfo BuildType() const;
    void ApplyType(const cLabelTypeInfo& type);
    void ShowValues();
    void UpdatePreview();
    void ShowPageInfo();
    void ShowTypePaper(const cLength& width, const cLength& height);
    void TakePreviewValues();
    void Commit();
    void MarkCustom();
    void UnmarkCustom();
    // Names the file's failure to the user, the first time only.
    void TellOnce();
    // The printer's paper and the margins of the print information copy.
    void GetPage(cLength& width, cLength& height, cLength& left, cLength& right, cLength& top,
                 cLength& bottom) const;

    cLabelTask& mTask;
    cLabelSizeInfo mSize;
    std::unique_ptr<cPrintInfo> mPrintInfo;
    cLength mTypePaperWidth{0.0, kAxisHorizontal};
    cLength mTypePaperHeight{0.0, kAxisVertical};
    cLabelPreviewArea* mPreview = nullptr;
    cLengthSpinEditControl* mWidth = nullptr;
    cLengthSpinEditControl* mHeight = nullptr;
    cLengthSpinEditControl* mHGap = nullptr;
    cLengthSpinEditControl* mVGap = nullptr;
    cListBox* mList = nullptr;
    std::unique_ptr<cLabelTypeFile> mFile;
    WORD mListIndex = 0;
    WORD mCustom = 0;
    bool mFailureTold = false;
};
