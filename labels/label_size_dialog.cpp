/*
 * Lets the user set a label's size, gaps and shape in a modal dialog. RunModal first calls SetUp,
 * which sets the field limits, loads the stored types and shows the starting values. Later changes
 * come from a typed field, the preview, the round box or the type list, and go into mSize. mCustom
 * and mListIndex follow the list: while mCustom is 1, row 0 is the placeholder. The task itself is
 * written only by Commit, which DoCommand calls on OK.
 */
#include "labels/label_size_dialog.h"

#include "labels/label_dialog_parts.h"
#include "labels/label_preview_area.h"
#include "labels/label_task.h"
#include "labels/label_type_file.h"
#include "labels/labels_ids.h"

#include "print/print_info.h"

#include "controls/spin/length_spin_edit_control.h"

#include "foundation/units/length_units.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/list_box.h"

using namespace labelparts;

namespace {

// Takes two margins off a sheet measure: 8.5 inches less 0.25 and 0.25 leaves 8.0. The result has
// the axis of the whole; the other two axes are not looked at.
cLength Difference(const cLength& whole, const cLength& a, const cLength& b) {
    return cLength(whole.GetValue() - a.GetValue() - b.GetValue(), whole.GetAxis());
}

} // namespace

cLabelSizeDlg::cLabelSizeDlg(cObject* owner, cLabelTask& task)
    : cBaseDialog(owner, 1), mTask(task), mSize(task.GetLabelSize()),
      mPrintInfo(std::make_unique<cPrintInfo>(task.GetPrintInfo())) {
    SetTemplate(this, kLabelSizeTemplate);
    // dynamic_cast gives null both for an absent item and for one of another class, so the one
    // test below covers both. The other methods use these pointers untested and rely on it.
    mPreview = dynamic_cast<cLabelPreviewArea*>(GetItem(kLabelPreviewItem));
    mWidth = dynamic_cast<cLengthSpinEditControl*>(GetItem(kSizeWidthItem));
    mHeight = dynamic_cast<cLengthSpinEditControl*>(GetItem(kSizeHeightItem));
    mHGap = dynamic_cast<cLengthSpinEditControl*>(GetItem(kSizeHGapItem));
    mVGap = dynamic_cast<cLengthSpinEditControl*>(GetItem(kSizeVGapItem));
    mList = dynamic_cast<cListBox*>(GetItem(kSizeTypeList));
    if (!mPreview || !mWidth || !mHeight || !mHGap || !mVGap || !mList)
        throw cException("the label size dialog's template lacks its controls");
}

// Defaulted here because the header only forward-declares cPrintInfo and cLabelTypeFile, and
// unique_ptr needs their full types to delete them.
cLabelSizeDlg::~cLabelSizeDlg() = default;

void cLabelSizeDlg::RunModal() {
    SetUp();
    cBaseDialog::RunModal();
}

void cLabelSizeDlg::GetPage(cLength& width, cLength& height, cLength& left, cLength& right,
                            cLength& top, cLength& bottom) const {
    const cPoint paper = mPrintInfo->GetPaperSize();
    width = ScreenToInches(paper.x, kAxisHorizontal);
    height = ScreenToInches(paper.y, kAxisVertical);
    mPrintInfo->GetMargins(left, right, top, bottom);
}

void cLabelSizeDlg::SetUp() {
    cLength w, h, l, r, t, b;
    GetPage(w, h, l, r, t, b);
    const cLength smallestAcross(kMinLabelInches, kAxisHorizontal);
    const cLength smallestDown(kMinLabelInches, kAxisVertical);
    const cLength roomAcross = Difference(w, l, r);
    const cLength roomDown = Difference(h, t, b);
    // The upper limit of a label side and of a gap alike is the paper less its two margins. Only
    // the label sides are given a smallest value, kMinLabelInches.
    SetLimits(*mWidth, &smallestAcross, &roomAcross);
    SetLimits(*mHeight, &smallestDown, &roomDown);
    SetLimits(*mHGap, nullptr, &roomAcross);
    SetLimits(*mVGap, nullptr, &roomDown);

    mPreview->InitSheet();
    for (cLengthSpinEditControl* field : {mWidth, mHeight, mHGap, mVGap})
        field->SetEditOption(kEditReportCommitted);
    mPreview->FitSheet(cPoint{ToInternalLength(w).GetValue(), ToInternalLength(h).GetValue()});
    // LoadTypes may replace mSize and the margins with those of a matching stored type, so it has
    // to run before ShowValues puts them in the controls.
    LoadTypes();
    ShowValues();
}

cLabelTypeInfo cLabelSizeDlg::BuildType() const {
    cLabelTypeInfo type;
    type.SetLabelWidth(mSize.GetLabelWidth());
    type.SetLabelHeight(mSize.GetLabelHeight());
    type.SetVerticalGap(mSize.GetVerticalGap());
    type.SetHorizontalGap(mSize.GetHorizontalGap());
    type.SetShape(mSize.mShape);
    cLength w, h, l, r, t, b;
    GetPage(w, h, l, r, t, b);
    type.SetLeftMargin(l);
    type.SetRightMargin(r);
    type.SetTopMargin(t);
    type.SetBottomMargin(b);
    type.SetPaperWidth(w);
    type.SetPaperHeight(h);
    return type;
}

void cLabelSizeDlg::LoadTypes() {
    const cLabelTypeInfo built = BuildType();
    mFile = OpenUserFile();
    std::vector<cString> names;
    // A list that could not be read counts as empty, whatever ListNames had put in it, and the
    // dialog still opens.
    if (!mFile->ListNames(names)) {
        TellOnce();
        names.clear();
    }
    SortNames(names);
    mList->Clear();
    for (const cString& name : names)
        mList->AddString(name);

    cLabelTypeInfo shown = built;
    std::vector<cString> matching;
    if (!names.empty())
        mFile->ListMatching(matching, built);
    cLabelTypeInfo stored;
    if (!matching.empty() && mFile->GetType(matching.front(), stored)) {
        ApplyType(stored);
        shown = stored;
        // A negative index means the name was not found. It becomes row 0 before the cast, since
        // -1 in an unsigned WORD would be 65535.
        const int at = FindEntry(*mList, matching.front());
        mListIndex = static_cast<WORD>(at < 0 ? 0 : at);
        mList->SetSelection(mListIndex);
    } else {
        MarkCustom();
    }
    ShowTypePaper(shown.GetPaperWidth(), shown.GetPaperHeight());
}

void cLabelSizeDlg::TellOnce() {
    if (mFailureTold || !mFile)
        return;
    // Set before the message is shown, so that a later failure, in LoadTypes or ItemSelected,
    // stays silent.
    mFailureTold = true;
    TellFailure(this, *mFile);
}

// Changes the dialog's copies but not the controls, so the caller has to show the values
// afterwards, as SetUp and ItemSelected do through ShowValues.
void cLabelSizeDlg::ApplyType(const cLabelTypeInfo& type) {
    mSize.AssignFromType(type);
    mPrintInfo->SetMargins(type.GetLeftMargin(), type.GetRightMargin(), type.GetTopMargin(),
                           type.GetBottomMargin());
    mTypePaperWidth = type.GetPaperWidth();
    mTypePaperHeight = type.GetPaperHeight();
}

void cLabelSizeDlg::ShowValues() {
    ShowLength(*mWidth, mSize.GetLabelWidth());
    ShowLength(*mHeight, mSize.GetLabelHeight());
    ShowLength(*mHGap, mSize.GetHorizontalGap());
    ShowLength(*mVGap, mSize.GetVerticalGap());
    SetItemCheck(kSizeRoundItem, mSize.mShape == kLabelShapeRound ? 1 : 0);
    UpdatePreview();
    ShowPageInfo();
}

void cLabelSizeDlg::UpdatePreview() {
    mPreview->SetLabelWidth(mSize.GetLabelWidth());
    mPreview->SetLabelHeight(mSize.GetLabelHeight());
    mPreview->SetHorizontalGap(mSize.GetHorizontalGap());
    mPreview->SetVerticalGap(mSize.GetVerticalGap());
    cLength l, r, t, b;
    mPrintInfo->GetMargins(l, r, t, b);
    mPreview->SetLeftMargin(l);
    mPreview->SetRightMargin(r);
    mPreview->SetTopMargin(t);
    mPreview->SetBottomMargin(b);
    mPreview->SetLabelShape(mSize.mShape == kLabelShapeRound ? 1 : 0);
}

void cLabelSizeDlg::ShowPageInfo() {
    cLength w, h, l, r, t, b;
    GetPage(w, h, l, r, t, b);
    SetItemText(kSizePrinterPaperText, cString(LengthText(w).Str() + " X " + LengthText(h).Str()));
    SetItemText(kSizeLeftMarginText, LengthText(l));
    SetItemText(kSizeRightMarginText, LengthText(r));
    SetItemText(kSizeTopMarginText, LengthText(t));
    SetItemText(kSizeBottomMarginText, LengthText(b));
}

void cLabelSizeDlg::ShowTypePaper(const cLength& width, const cLength& height) {
    SetItemText(kSizeTypePaperText,
                cString(LengthText(width).Str() + " X " + LengthText(height).Str()));
}

// When TakeLength answers false the method returns at once, and the record, the preview and the
// list stay as they were. A value that is taken goes to both record and preview before the layout
// is marked custom.
void cLabelSizeDlg::OnFieldCommitted(WORD id) {
    cLength value;
    switch (id) {
    case kSizeWidthItem:
        if (!TakeLength(*mWidth, kAxisHorizontal, mSize.GetLabelWidth(), value))
            return;
        mSize.SetLabelWidth(value);
        mPreview->SetLabelWidth(value);
        break;
    case kSizeHeightItem:
        if (!TakeLength(*mHeight, kAxisVertical, mSize.GetLabelHeight(), value))
            return;
        mSize.SetLabelHeight(value);
        mPreview->SetLabelHeight(value);
        break;
    case kSizeHGapItem:
        if (!TakeLength(*mHGap, kAxisHorizontal, mSize.GetHorizontalGap(), value))
            return;
        mSize.SetHorizontalGap(value);
        mPreview->SetHorizontalGap(value);
        break;
    case kSizeVGapItem:
        if (!TakeLength(*mVGap, kAxisVertical, mSize.GetVerticalGap(), value))
            return;
        mSize.SetVerticalGap(value);
        mPreview->SetVerticalGap(value);
        break;
    default:
        return;
    }
    MarkCustom();
}

// Brings a change made on the preview back into the dialog. Only a measure whose inches differ
// from the record is written, so the other fields keep their text.
void cLabelSizeDlg::TakePreviewValues() {
    const cLength width = mPreview->GetLabelWidth();
    const cLength height = mPreview->GetLabelHeight();
    const cLength hGap = mPreview->GetHorizontalGap();
    const cLength vGap = mPreview->GetVerticalGap();
    if (width.GetValue() != mSize.GetLabelWidth().GetValue()) {
        ShowLength(*mWidth, width);
        mSize.SetLabelWidth(width);
    }
    if (height.GetValue() != mSize.GetLabelHeight().GetValue()) {
        ShowLength(*mHeight, height);
        mSize.SetLabelHeight(height);
    }
    if (hGap.GetValue() != mSize.GetHorizontalGap().GetValue()) {
        ShowLength(*mHGap, hGap);
        mSize.SetHorizontalGap(hGap);
    }
    if (vGap.GetValue() != mSize.GetVerticalGap().GetValue()) {
        ShowLength(*mVGap, vGap);
        mSize.SetVerticalGap(vGap);
    }
    MarkCustom();
}

// Assigns into the task's own objects and does not replace them, so references to them stay valid.
// mSize began as a copy of the task's record, so the print order and the copies, which nothing
// here changes, go back as they came.
void cLabelSizeDlg::Commit() {
    mTask.GetLabelSize() = mSize;
    mTask.GetPrintInfo().Assign(*mPrintInfo);
}

WORD cLabelSizeDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kSizeRoundItem:
        mSize.mShape = IsItemChecked(kSizeRoundItem) ? kLabelShapeRound : kLabelShapeRectangle;
        mPreview->SetLabelShape(mSize.mShape == kLabelShapeRound ? 1 : 0);
        MarkCustom();
        return 1;
    case kLabelPreviewItem:
        TakePreviewValues();
        return 1;
    case kCommandOK:
        Commit();
        SetResult(kCommandOK);
        EndDialog(kCommandOK);
        return 1;
    case kCommandCancel:
        SetResult(kCommandCancel);
        EndDialog(kCommandCancel);
        return 1;
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}

// Inserting the placeholder at row 0 moves the stored names one row down, from row 2 to row 3 for
// instance. The test of mCustom keeps further edits from inserting it again.
void cLabelSizeDlg::MarkCustom() {
    if (mCustom)
        return;
    mCustom = 1;
    mListIndex = 0;
    mList->InsertString(0, LabelString(kCustomSizePlaceholderString));
    mList->SetSelection(0);
}

void cLabelSizeDlg::UnmarkCustom() {
    if (!mCustom)
        return;
    mCustom = 0;
    // Read before the placeholder is deleted, because this row still counts it: a type chosen at
    // row 3 is at row 2 afterwards. Row 0, or no selection, gives 0.
    const int selected = mList->GetSelection();
    mList->DeleteString(0);
    mListIndex = static_cast<WORD>(selected > 0 ? selected - 1 : 0);
}

void cLabelSizeDlg::ItemSelected(WORD id, WORD) {
    if (id != kSizeTypeList)
        return;
    const int chosen = mList->GetSelection();
    // Row 0 is a stored type only while mCustom is 0; otherwise it is the placeholder, which has
    // no type to apply.
    if (chosen < 0 || (mCustom && chosen == 0))
        return;
    cLabelTypeInfo type;
    if (!mFile || !mFile->GetType(mList->GetItemText(chosen), type)) {
        // The type could not be read, so the list returns to the row selected before, and size,
        // margins and fields keep their values.
        mList->SetSelection(mListIndex);
        TellOnce();
        return;
    }
    // Without a placeholder this row stands. With one, UnmarkCustom replaces it by the row in the
    // shortened list, which is then selected.
    mListIndex = static_cast<WORD>(chosen);
    UnmarkCustom();
    mList->SetSelection(mListIndex);
    ApplyType(type);
    ShowTypePaper(type.GetPaperWidth(), type.GetPaperHeight());
    ShowValues();
}
