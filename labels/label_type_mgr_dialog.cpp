/*
 * Lets the user view, edit, save and delete named label types, starting from the measurements of
 * the label task handed in. mType holds the values on show; the length fields and the preview both
 * display it, and a change made in either is written to mType and passed on to the other. mName
 * and mCustom tell which stored type it stands for, or that it is not stored yet, in which case
 * the list begins with a placeholder. FillList, SelectCurrent and UpdateButtons depend on those
 * two, so they are set first.
 */
#include "labels/label_type_mgr_dialog.h"

#include "labels/label_dialog_parts.h"
#include "labels/label_preview_area.h"
#include "labels/label_task.h"
#include "labels/label_type_edit_dialog.h"
#include "labels/label_type_file.h"
#include "labels/labels_ids.h"

#include "print/print_info.h"

#include "controls/spin/length_spin_edit_control.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/list_box.h"

using namespace labelparts;

namespace {

cLength Less(const cLength& whole, const cLength& a, const cLength& b) {
    return cLength(whole.GetValue() - a.GetValue() - b.GetValue(), whole.GetAxis());
}

cLength More(const cLength& base, const cLength& a, const cLength& b) {
    return cLength(base.GetValue() + a.GetValue() + b.GetValue(), base.GetAxis());
}

// The type a new one starts as: 4 by 2 inches on Letter, margins of 0.25
// at the sides and 0.5 at the top and bottom, no gaps, rectangular.
cLabelTypeInfo NewTypeValues() {
    cLabelTypeInfo type;
    type.SetLabelWidth(cLength(4.0, kAxisHorizontal));
    type.SetLabelHeight(cLength(2.0, kAxisVertical));
    type.SetLeftMargin(cLength(0.25, kAxisHorizontal));
    type.SetRightMargin(cLength(0.25, kAxisHorizontal));
    type.SetTopMargin(cLength(0.5, kAxisVertical));
    type.SetBottomMargin(cLength(0.5, kAxisVertical));
    type.SetPaperWidth(cLength(8.5, kAxisHorizontal));
    type.SetPaperHeight(cLength(11.0, kAxisVertical));
    type.SetShape(kLabelShapeRectangle);
    return type;
}

} // namespace

cLabelTypeMgrDlg::cLabelTypeMgrDlg(cObject* owner, const cLabelTask& task) : cBaseDialog(owner, 1) {
    SetTemplate(this, kLabelTypeMgrTemplate);
    using T = cLabelTypeInfo;
    // Each row ties a field's id to the getter and setter of its length in mType, so loops can
    // treat them alike. The controls are looked up next, and a missing one throws, which lets the
    // rest of the class use them without a null check.
    mFields = {
        {kTypeWidthItem, nullptr, &T::GetLabelWidth, &T::SetLabelWidth},
        {kTypeHeightItem, nullptr, &T::GetLabelHeight, &T::SetLabelHeight},
        {kTypeVGapItem, nullptr, &T::GetVerticalGap, &T::SetVerticalGap},
        {kTypeHGapItem, nullptr, &T::GetHorizontalGap, &T::SetHorizontalGap},
        {kTypePaperWidthItem, nullptr, &T::GetPaperWidth, &T::SetPaperWidth},
        {kTypePaperHeightItem, nullptr, &T::GetPaperHeight, &T::SetPaperHeight},
        {kTypeLeftItem, nullptr, &T::GetLeftMargin, &T::SetLeftMargin},
        {kTypeRightItem, nullptr, &T::GetRightMargin, &T::SetRightMargin},
        {kTypeTopItem, nullptr, &T::GetTopMargin, &T::SetTopMargin},
        {kTypeBottomItem, nullptr, &T::GetBottomMargin, &T::SetBottomMargin},
    };
    for (Field& field : mFields) {
        field.control = dynamic_cast<cLengthSpinEditControl*>(GetItem(field.id));
        if (!field.control)
            throw cException("the label-type manager's template lacks its length fields");
    }
    mPreview = dynamic_cast<cLabelPreviewArea*>(GetItem(kLabelPreviewItem));
    mList = dynamic_cast<cListBox*>(GetItem(kTypeList));
    if (!mPreview || !mList)
        throw cException("the label-type manager's template lacks its controls");
    InitFromTask(task);
}

cLabelTypeMgrDlg::~cLabelTypeMgrDlg() = default;

cLabelTypeMgrDlg::Field* cLabelTypeMgrDlg::FieldOf(WORD id) {
    for (Field& field : mFields)
        if (field.id == id)
            return &field;
    return nullptr;
}

cLengthSpinEditControl& cLabelTypeMgrDlg::Control(WORD id) {
    return *FieldOf(id)->control;
}

void cLabelTypeMgrDlg::InitFromTask(const cLabelTask& task) {
    const cLabelSizeInfo& size = task.GetLabelSize();
    mType.SetLabelWidth(size.GetLabelWidth());
    mType.SetLabelHeight(size.GetLabelHeight());
    mType.SetVerticalGap(size.GetVerticalGap());
    mType.SetHorizontalGap(size.GetHorizontalGap());
    mType.SetShape(size.mShape);
    cLength l, r, t, b;
    task.GetPrintInfo().GetMargins(l, r, t, b);
    mType.SetLeftMargin(l);
    mType.SetRightMargin(r);
    mType.SetTopMargin(t);
    mType.SetBottomMargin(b);
    const cPoint paper = task.GetPrintInfo().GetPaperSize();
    mType.SetPaperWidth(ScreenToInches(paper.x, kAxisHorizontal));
    mType.SetPaperHeight(ScreenToInches(paper.y, kAxisVertical));
}

void cLabelTypeMgrDlg::RunModal() {
    SetUp();
    cBaseDialog::RunModal();
}

void cLabelTypeMgrDlg::SetUp() {
    mPreview->InitSheet();
    for (Field& field : mFields)
        field.control->SetEditOption(kEditReportCommitted);
    // These ends of the ranges are set once. The opposite ends depend on the other values and are
    // set again by SetLimits.
    const cLength smallestAcross(kMinLabelInches, kAxisHorizontal);
    const cLength smallestDown(kMinLabelInches, kAxisVertical);
    labelparts::SetLimits(Control(kTypeWidthItem), &smallestAcross, nullptr);
    labelparts::SetLimits(Control(kTypeHeightItem), &smallestDown, nullptr);
    Control(kTypePaperWidthItem).SetMaximum(kMaxPaperUnits);
    Control(kTypePaperHeightItem).SetMaximum(kMaxPaperUnits);
    try {
        LoadFile();
    } catch (const cException& e) {
        ReportException(e);
    }
    ShowValues();
    UpdateButtons();
}

// One bad file would fail in ListMatching and again in FillList and in later selections; the flag
// lets only the first failure be told here. Saving and deleting call TellFailure themselves, so
// their failures are told each time.
void cLabelTypeMgrDlg::TellOnce() {
    if (mFailureTold || !mFile)
        return;
    mFailureTold = true;
    TellFailure(this, *mFile);
}

void cLabelTypeMgrDlg::LoadFile() {
    mFile = OpenUserFile();
    std::vector<cString> matching;
    if (!mFile->ListMatching(matching, mType))
        TellOnce();
    // The first match in file order gives the name, while mType keeps the task's values. Paper and
    // gaps take no part in the match, so the stored type of that name may differ in them.
    if (!matching.empty()) {
        mName = matching.front();
        mCustom = 0;
    } else {
        mName = LabelString(kNewTypePlaceholderString);
        mCustom = 1;
    }
    FillList();
    SelectCurrent();
}

void cLabelTypeMgrDlg::FillList() {
    std::vector<cString> names;
    if (mFile && !mFile->ListNames(names)) {
        TellOnce();
        // ListNames can have appended names and still answer 0, when only the closing failed, so
        // they are dropped.
        names.clear();
    }
    SortNames(names);
    // The placeholder goes in after the sorting, so it is at row 0 whenever mCustom is set;
    // ItemSelected relies on that.
    if (mCustom)
        names.insert(names.begin(), LabelString(kNewTypePlaceholderString));
    mList->Clear();
    for (const cString& name : names)
        mList->AddString(name);
}

// mListIndex remembers the row for DeleteCurrentType and for undoing a choice in ItemSelected.
// When the name is not listed it becomes 0, while the list itself is given the negative index.
void cLabelTypeMgrDlg::SelectCurrent() {
    const int at = FindEntry(*mList, mName);
    mListIndex = static_cast<WORD>(at < 0 ? 0 : at);
    mList->SetSelection(at);
}

// Each upper limit is what the other values leave room for, with one label in mind; gaps are not
// subtracted. For the starting type of NewTypeValues the label width may reach 8.5 - 0.25 - 0.25 =
// 8, the left margin 8.5 - 0.25 - 4 = 4.25, and the least paper width is 4 + 0.25 + 0.25 = 4.5.
// The calls name labelparts because this method hides the function of the same name there.
void cLabelTypeMgrDlg::SetLimits() {
    const cLength w = mType.GetPaperWidth();
    const cLength h = mType.GetPaperHeight();
    const cLength l = mType.GetLeftMargin();
    const cLength r = mType.GetRightMargin();
    const cLength t = mType.GetTopMargin();
    const cLength b = mType.GetBottomMargin();
    const cLength width = mType.GetLabelWidth();
    const cLength height = mType.GetLabelHeight();
    const cLength roomAcross = Less(w, l, r);
    const cLength roomDown = Less(h, t, b);
    labelparts::SetLimits(Control(kTypeWidthItem), nullptr, &roomAcross);
    labelparts::SetLimits(Control(kTypeHeightItem), nullptr, &roomDown);
    labelparts::SetLimits(Control(kTypeVGapItem), nullptr, &roomDown);
    labelparts::SetLimits(Control(kTypeHGapItem), nullptr, &roomAcross);
    const cLength leastWidth = More(width, l, r);
    const cLength leastHeight = More(height, t, b);
    labelparts::SetLimits(Control(kTypePaperWidthItem), &leastWidth, nullptr);
    labelparts::SetLimits(Control(kTypePaperHeightItem), &leastHeight, nullptr);
    const cLength left = Less(w, r, width);
    const cLength right = Less(w, l, width);
    const cLength top = Less(h, b, height);
    const cLength bottom = Less(h, t, height);
    labelparts::SetLimits(Control(kTypeLeftItem), nullptr, &left);
    labelparts::SetLimits(Control(kTypeRightItem), nullptr, &right);
    labelparts::SetLimits(Control(kTypeTopItem), nullptr, &top);
    labelparts::SetLimits(Control(kTypeBottomItem), nullptr, &bottom);
}

void cLabelTypeMgrDlg::ShowValues() {
    SetLimits();
    for (Field& field : mFields)
        ShowLength(*field.control, (mType.*field.get)());
    SetItemCheck(kTypeRoundItem, mType.GetShape() == kLabelShapeRound ? 1 : 0);
    UpdatePreview();
}

void cLabelTypeMgrDlg::UpdatePreview() {
    mPreview->SetSheetSize(mType.GetPaperWidth(), mType.GetPaperHeight());
    mPreview->SetMargins(mType.GetLeftMargin(), mType.GetRightMargin(), mType.GetTopMargin(),
                         mType.GetBottomMargin());
    mPreview->SetLabelWidth(mType.GetLabelWidth());
    mPreview->SetLabelHeight(mType.GetLabelHeight());
    mPreview->SetHorizontalGap(mType.GetHorizontalGap());
    mPreview->SetVerticalGap(mType.GetVerticalGap());
    mPreview->SetLabelShape(mType.GetShape() == kLabelShapeRound ? 1 : 0);
}

// DeleteCurrentType doesn't test mCustom; it counts on this button being off for a type that isn't
// stored.
void cLabelTypeMgrDlg::UpdateButtons() {
    if (cVisual* button = GetItem(kTypeDeleteButton))
        button->Enable(mCustom ? 0 : 1);
}

// Takes a finished edit from a field into mType. The name and mCustom stay as they are, so Save
// still writes to the type selected. When TakeLength answers false, mType and the preview are left
// unchanged.
void cLabelTypeMgrDlg::OnFieldCommitted(WORD id) {
    Field* field = FieldOf(id);
    if (!field)
        return;
    const cLength stored = (mType.*field->get)();
    cLength value;
    if (!TakeLength(*field->control, stored.GetAxis(), stored, value))
        return;
    (mType.*field->set)(value);
    switch (id) {
    case kTypePaperWidthItem:
    case kTypePaperHeightItem:
        UpdatePreview();
        SetLimits();
        break;
    case kTypeWidthItem:
        mPreview->SetLabelWidth(value);
        SetLimits();
        break;
    case kTypeHeightItem:
        mPreview->SetLabelHeight(value);
        SetLimits();
        break;
    case kTypeHGapItem:
        mPreview->SetHorizontalGap(value);
        break;
    case kTypeVGapItem:
        mPreview->SetVerticalGap(value);
        break;
    case kTypeLeftItem:
        mPreview->SetLeftMargin(value);
        SetLimits();
        break;
    case kTypeRightItem:
        mPreview->SetRightMargin(value);
        SetLimits();
        break;
    case kTypeTopItem:
        mPreview->SetTopMargin(value);
        SetLimits();
        break;
    case kTypeBottomItem:
        mPreview->SetBottomMargin(value);
        SetLimits();
        break;
    default:
        break;
    }
}

// Copies what was changed in the preview back to mType and the fields. Equal values are passed
// over, so their fields aren't written again, and the preview needs no update because the values
// came from it.
void cLabelTypeMgrDlg::TakePreviewValues() {
    const struct {
        WORD id;
        cLength value;
    } dragged[] = {
        {kTypeWidthItem, mPreview->GetLabelWidth()},
        {kTypeHeightItem, mPreview->GetLabelHeight()},
        {kTypeHGapItem, mPreview->GetHorizontalGap()},
        {kTypeVGapItem, mPreview->GetVerticalGap()},
    };
    for (const auto& d : dragged) {
        Field* field = FieldOf(d.id);
        if (d.value.GetValue() == (mType.*field->get)().GetValue())
            continue;
        ShowLength(*field->control, d.value);
        (mType.*field->set)(d.value);
    }
}

// mCustom and mName come first because FillList adds the placeholder only when mCustom is set and
// SelectCurrent looks for mName. Nothing reaches the file until the type is saved.
void cLabelTypeMgrDlg::NewType() {
    mCustom = 1;
    mName = LabelString(kNewTypePlaceholderString);
    mType = NewTypeValues();
    ShowValues();
    FillList();
    SelectCurrent();
    UpdateButtons();
}

void cLabelTypeMgrDlg::SaveType() {
    if (mCustom) {
        SaveAs();
        return;
    }
    if (!mFile->PutType(mName, mType, 1))
        TellFailure(this, *mFile);
}

void cLabelTypeMgrDlg::SaveAs() {
    // The edit dialog keeps a reference to this list, so it has to be declared before the dialog
    // and outlive it.
    const std::vector<cString> reserved{LabelString(kNewTypePlaceholderString),
                                        LabelString(kCustomSizePlaceholderString)};
    cLabelTypeEditDlg dialog(this, *mFile, mType, reserved);
    if (dialog.Execute() != kCommandOK)
        return;
    cString name;
    if (!dialog.GetName(name))
        return;
    mCustom = 0;
    mName = name;
    FillList();
    SelectCurrent();
    UpdateButtons();
}

// Reads into a local record first, so a failure leaves the type on show, its name and the list
// untouched. The reason isn't told here; that is left to the caller.
bool cLabelTypeMgrDlg::ShowStored(const cString& name) {
    cLabelTypeInfo stored;
    if (!mFile->GetType(name, stored))
        return false;
    mCustom = 0;
    mName = name;
    mType = stored;
    FillList();
    SelectCurrent();
    ShowValues();
    UpdateButtons();
    return true;
}

void cLabelTypeMgrDlg::DeleteCurrentType() {
    cQuestionMessage ask(this, LabelMessage(kLabelDeleteQuestion, mName),
                         LabelMessage(kLabelMessageCaption), MB_YESNO);
    if (ask.Execute() != IDYES)
        return;
    if (!mFile->DeleteType(mName)) {
        TellFailure(this, *mFile);
        return;
    }
    // The list still holds the deleted name. The entry before it is shown,
    // or for the first the one after; when that cannot be read, each other
    // remaining name is tried once before a new type is started.
    const std::vector<cString> entries = ListEntries(*mList);
    // With A, B, C, D listed and C deleted (index 2), the order is B, A, D; with A deleted it is
    // B, C, D. The first choice is skipped in the second pass so that it isn't tried twice.
    std::vector<cString> order;
    const std::size_t index = mListIndex;
    if (index > 0 && index - 1 < entries.size())
        order.push_back(entries[index - 1]);
    else if (index == 0 && entries.size() > 1)
        order.push_back(entries[1]);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != index && (order.empty() || !(entries[i] == order.front())))
            order.push_back(entries[i]);
    for (const cString& name : order)
        if (ShowStored(name))
            return;
    NewType();
}

// A cException from a command handled in the switch is reported and the command counts as done;
// commands passed to the base class lie outside the try.
WORD cLabelTypeMgrDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kTypeRoundItem:
            mType.SetShape(IsItemChecked(kTypeRoundItem) ? kLabelShapeRound : kLabelShapeRectangle);
            mPreview->SetLabelShape(mType.GetShape() == kLabelShapeRound ? 1 : 0);
            return 1;
        case kLabelPreviewItem:
            TakePreviewValues();
            return 1;
        case kTypeNewButton:
            NewType();
            return 1;
        case kTypeSaveButton:
            SaveType();
            return 1;
        case kTypeSaveAsButton:
            SaveAs();
            return 1;
        case kTypeDeleteButton:
            DeleteCurrentType();
            return 1;
        case kCommandOK:
            // Leaving with OK doesn't store edits held in mType; Save and Save As do that.
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
            return 1;
        default:
            break;
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cLabelTypeMgrDlg::ItemSelected(WORD id, WORD) {
    if (id != kTypeList)
        return;
    const int chosen = mList->GetSelection();
    // While mCustom is set, row 0 is the placeholder, which has no stored type to read.
    if (chosen < 0 || (mCustom && chosen == 0))
        return;
    // The list already shows the new choice, so a failed read puts the selection back to the type
    // still on show.
    if (!ShowStored(mList->GetItemText(chosen))) {
        mList->SetSelection(mListIndex);
        TellOnce();
    }
}
