/*
 * Runs an option page as a walk through the fields: the list is filled, one field's value is
 * loaded into the controls, and each change of selection checks and stores the field being left
 * before the next is loaded. mCurrent is the field the controls stand for, -1 for none, and
 * mLineIds gives the field id of each list line, so it must change in step with the list box.
 * Values gather as pending ones in the field list until FinishPage commits or drops them.
 */
#include "structure/pages/field_page.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "controls/controls_ids.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

#include <algorithm>

// Only the space character counts, so tabs and line breaks at the ends stay. For "  a b " first is
// 2 and last is 4, which keeps the three characters "a b".
void TrimText(cString& text) {
    const std::string& s = text.Str();
    const std::size_t first = s.find_first_not_of(' ');
    // Without this return a text of blanks would reach substr with npos as its start, which
    // throws.
    if (first == std::string::npos) {
        text = "";
        return;
    }
    const std::size_t last = s.find_last_not_of(' ');
    text = s.substr(first, last - first + 1);
}

// Each space is compared with the last character kept, so one pass shrinks a run of any length: "a
// b" becomes "a b". A leading run still leaves one space, which is TrimText's to remove.
void CollapseSpaces(cString& text) {
    std::string out;
    for (char c : text.Str())
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out += c;
    text = out;
}

// ---- cFieldPageItem --------------------------------------------------------------------

cFieldPageItem::cFieldPageItem(cFieldPage& page, WORD fieldId, WORD eligible)
    : cOwnerDrawStrObject(cString(), kOwnCopy), mPage(page), mFieldId(fieldId) {
    SetEnabled(eligible ? 1 : 0);
}

cFieldPageItem::~cFieldPageItem() = default;

// The reference is to mName, which each call fills again from the page; copy the text if it must
// outlast the next call.
const cString& cFieldPageItem::GetText() const {
    mName = mPage.GetItemText(mFieldId);
    return mName;
}

// A value of "12\r\n34" shows as "12"; with no '\r' find gives npos and the whole value is kept.
cString cFieldPageItem::ValueText() const {
    const cString value = mPage.GetValueText(mFieldId);
    return cString(value.Str().substr(0, value.Str().find('\r')));
}

void cFieldPageItem::GetDisplayText(cString& text) const {
    text = cString(GetText().Str() + ":" + ValueText().Str());
}

void cFieldPageItem::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    mItemRect = rect;
    const cBitmap* divider = mPage.GetDividerBitmap();
    const LONG margin = indent ? indent : 2;
    const LONG dividerWidth = divider ? divider->GetWidth() : 1;
    // Margins stand at both ends and beside the middle. With a width of 200, a divider of 4 and no
    // indent, half is (200 - 4 - 6) / 2 = 95: the name takes 2 to 97, the value 103 to 198, the
    // divider 98 to 102. A rectangle too narrow for this gives 0, not a negative width.
    const LONG half = std::max<LONG>(0, (rect.Width() - dividerWidth - 3 * margin) / 2);
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    const int saved = SaveDC(dc);
    if (!mEnabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](const cString& text, LONG left) {
        DrawTextIn(pane, dc, text, cRect{left, rect.top, left + half, rect.bottom});
    };
    draw(GetText(), rect.left + margin);
    draw(ValueText(), rect.right - margin - half);
    const LONG middle = rect.left + rect.Width() / 2;
    if (divider) {
        // On a highlighted line the divider is drawn light, else dark.
        const bool highlighted =
            GetPixel(dc, static_cast<int>(middle), static_cast<int>(rect.top + 1)) ==
            GetSysColor(COLOR_HIGHLIGHT);
        // White pixels of the bitmap leave the line as it is under both operations; black ones
        // turn white with MERGEPAINT and black with SRCAND.
        pane.DrawBitmap(*divider, cPoint{middle - dividerWidth / 2, rect.top},
                        highlighted ? MERGEPAINT : SRCAND);
    } else {
        MoveToEx(dc, static_cast<int>(middle), static_cast<int>(rect.top), nullptr);
        LineTo(dc, static_cast<int>(middle), static_cast<int>(rect.bottom));
    }
    RestoreDC(dc, saved);
}

// ---- cFieldPage ------------------------------------------------------------------------

cFieldPage::cFieldPage(cBaseDialog& dialog, cStructureFieldList& fields)
    : mDialog(dialog), mFields(fields) {}

cFieldPage::~cFieldPage() = default;

cListBox* cFieldPage::FieldListControl() const {
    return ObjectCast<cListBox>(mDialog.GetItem(kFieldList));
}

void cFieldPage::AttachDividerBitmap(std::unique_ptr<cBitmap> bitmap) {
    mDivider = std::move(bitmap);
}

// SelectField must come before the eligibility test, which reads mCurrent. When no field was
// selected the test gives 0, so the page opens with its editing controls disabled.
void cFieldPage::PreparePage(WORD fieldId) {
    AttachDividerBitmap(std::make_unique<cBitmap>(AppResourceModule(), kBitmapListDivider));
    FillFieldList();
    SelectField(fieldId);
    LoadField(fieldId);
    if (!IsFieldEligible())
        DisableEditing();
}

// The commit has to come first, since DiscardPending drops the values it applies.
void cFieldPage::FinishPage(bool ok) {
    if (ok)
        CommitAll();
    mFields.DiscardPending();
}

// The current field is stored before ValidateAll so that the check of all fields sees what the
// controls hold now.
WORD cFieldPage::AcceptPage() {
    if (mCurrent >= 0) {
        if (!ValidateCurrent())
            return 0;
        StoreField(static_cast<WORD>(mCurrent));
    }
    return ValidateAll() ? 1 : 0;
}

// ---- cFieldPageDialog ---------------------------------------------------------------------

cFieldPageDialog::cFieldPageDialog(cObject* owner, cStructureFieldList& fields, WORD templateId)
    : cBaseDialog(owner, 1), cFieldPage(static_cast<cBaseDialog&>(*this), fields) {
    SetTemplate(this, templateId);
}

cFieldPageDialog::~cFieldPageDialog() = default;

WORD cFieldPageDialog::Run(WORD fieldId) {
    PreparePage(fieldId);
    // Clears the result of an earlier run, which could otherwise pass for an OK in this one.
    SetResult(0);
    RunModal();
    const bool ok = GetResult() == kCommandOK;
    FinishPage(ok);
    return ok ? 1 : 0;
}

// A refused OK returns 1, command handled, without ending the dialog. An exception from a check or
// a store is reported here and also leaves the dialog open, with the pending values kept.
WORD cFieldPageDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        if (command == kCommandOK) {
            if (!AcceptPage())
                return 1;
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
            return 1;
        }
        if (command == kClearAllButton) {
            ConfirmClearAll();
            return 1;
        }
        if (command == kCommandCancel) {
            SetResult(kCommandCancel);
            EndDialog(kCommandCancel);
            return 1;
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cFieldPageDialog::ItemSelected(WORD id, WORD) {
    FieldListNotified(id);
}

// Selections arrive by ItemSelected and not through DoCommand, so they need a catch of their own.
void cFieldPage::FieldListNotified(WORD id) {
    if (id != kFieldList)
        return;
    try {
        OnFieldListSelect();
    } catch (const cException& e) {
        ReportException(e);
    }
}

// Types are bit masks: a field of type 4 on a page for types 6 shares bit 4 and is eligible. With
// no current field the answer is 0.
WORD cFieldPage::IsFieldEligible() {
    if (mCurrent < 0)
        return 0;
    return (mFields.GetCurrentType(static_cast<WORD>(mCurrent)) & EligibleTypes()) != 0 ? 1 : 0;
}

// The field list stays enabled so that the user can move on to a field the page does apply to.
// Before the dialog has a window nothing happens.
void cFieldPage::DisableEditing() {
    HWND window = mDialog.GetWindow() ? mDialog.GetWindow()->GetHandle() : nullptr;
    for (HWND child = window ? ::GetWindow(window, GW_CHILD) : nullptr; child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        ::EnableWindow(child, id == 2 || id == 3 || id == 4 || id == kFieldList);
    }
}

// This enables every child control, even one the page had disabled for a single field, so it must
// run before LoadField, which may disable such a control again.
void cFieldPage::EnableEditing() {
    HWND window = mDialog.GetWindow() ? mDialog.GetWindow()->GetHandle() : nullptr;
    for (HWND child = window ? ::GetWindow(window, GW_CHILD) : nullptr; child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, TRUE);
}

cString cFieldPage::GetItemText(WORD fieldId) {
    return mFields.GetName(fieldId);
}

std::vector<std::string> cFieldPage::ListLines() const {
    std::vector<std::string> lines;
    if (cListBox* list = FieldListControl())
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetItemText(i).Str());
    return lines;
}

WORD cFieldPage::EligibilityOf(WORD fieldId) {
    return static_cast<WORD>(mFields.GetCurrentType(fieldId) & EligibleTypes());
}

void cFieldPage::AddLine(WORD fieldId) {
    cListBox* list = FieldListControl();
    if (!list)
        return;
    auto item = std::make_unique<cFieldPageItem>(*this, fieldId, EligibilityOf(fieldId));
    if (list->HoldsObjects()) {
        // Ownership passes to the list only once the item is in it. When AddItem fails the
        // unique_ptr deletes the item and no id is recorded, which keeps mLineIds in step with the
        // lines.
        if (list->AddItem(item.get()) < 0)
            return;
        item.release();
    } else {
        cString line;
        item->GetDisplayText(line);
        list->AddString(line);
    }
    mLineIds.push_back(fieldId);
}

// mCurrent is left alone, so a caller that removes the current field has to choose another or set
// -1.
void cFieldPage::RemoveLine(WORD fieldId) {
    const int index = IndexOf(fieldId);
    if (index < 0)
        return;
    if (cListBox* list = FieldListControl()) {
        if (list->HoldsObjects())
            list->DeleteItem(index);
        else
            list->DeleteString(index);
    }
    mLineIds.erase(mLineIds.begin() + index);
}

void cFieldPage::FillFieldList() {
    if (cListBox* list = FieldListControl())
        list->DeleteAllItems();
    mLineIds.clear();
    for (WORD i = 0; i < mFields.GetEntryCount(); ++i)
        AddLine(mFields.GetFieldIdByIndex(i));
}

void cFieldPage::RefreshLine(WORD fieldId) {
    cListBox* list = FieldListControl();
    const int index = IndexOf(fieldId);
    if (!list || index < 0)
        return;
    // A line draws its texts as they are now; only whether the page applies
    // to the field is kept in it.
    if (auto* item = ObjectCast<cFieldPageItem>(list->GetItemAt(index))) {
        item->SetEnabled(EligibilityOf(fieldId));
        list->InvalidateItem(index, true);
        return;
    }
    // A list of plain strings holds a copy of the text, so the line is replaced at the same index.
    // Deleting a selected line loses the selection, hence it is read before and set again after.
    const int selected = list->GetSelection();
    cString line;
    cFieldPageItem(*this, fieldId, 1).GetDisplayText(line);
    list->DeleteString(index);
    list->InsertString(index, line);
    if (selected == index)
        list->SetSelection(index);
}

void cFieldPage::RefreshList() {
    for (WORD id : std::vector<WORD>(mLineIds))
        RefreshLine(id);
}

// An index of -1, no selection, gives 0, which callers take as no field.
WORD cFieldPage::FieldAt(int index) const {
    return index >= 0 && index < static_cast<int>(mLineIds.size()) ? mLineIds[index] : 0;
}

int cFieldPage::IndexOf(WORD fieldId) const {
    for (int i = static_cast<int>(mLineIds.size()); i-- > 0;)
        if (mLineIds[i] == fieldId)
            return i;
    return -1;
}

void cFieldPage::SelectField(WORD fieldId) {
    const int index = IndexOf(fieldId);
    if (index < 0)
        return;
    if (cListBox* list = FieldListControl())
        list->SetSelection(index);
    // mCurrent is signed and a negative value means no field, so ids must stay below 0x8000.
    mCurrent = static_cast<SHORT>(fieldId);
}

void cFieldPage::ReselectCurrent() {
    cListBox* list = FieldListControl();
    if (list && mCurrent >= 0)
        list->SetSelection(IndexOf(static_cast<WORD>(mCurrent)));
}

// The list box already shows the new line here while mCurrent and the controls still belong to the
// old field. When the check refuses, mCurrent stays, and ReselectCurrent is the way to bring the
// selection back to it.
void cFieldPage::OnFieldListSelect() {
    if (mCurrent >= 0) {
        if (!ValidateCurrent())
            return;
        if (IsFieldEligible())
            StoreField(static_cast<WORD>(mCurrent));
    }
    const WORD previous = mCurrent >= 0 ? static_cast<WORD>(mCurrent) : 0;
    cListBox* list = FieldListControl();
    const WORD chosen = list ? FieldAt(list->GetSelection()) : 0;
    mCurrent = chosen ? static_cast<SHORT>(chosen) : -1;
    // Eligibility is asked of the new field now, as mCurrent has just changed.
    if (IsFieldEligible())
        EnableEditing();
    LoadField(chosen);
    if (!IsFieldEligible())
        DisableEditing();
    // The line left behind is drawn again because StoreField may have changed its value.
    if (previous)
        RefreshLine(previous);
}

void cFieldPage::ConfirmClearAll() {
    cWarningMessage box(&mDialog,
                        cString("Warning!  This will clear all fields in this specification.  "
                                "Are you sure you want to continue?"),
                        AppResourceModule().LoadString(kStringCaption), MB_YESNO);
    if (box.Execute() != IDYES)
        return;
    for (WORD i = 0; i < mFields.GetEntryCount(); ++i)
        ClearField(mFields.GetFieldIdByIndex(i));
    // The controls must be loaded again, or the next StoreField would write the old value back
    // over the cleared one.
    if (mCurrent >= 0)
        LoadField(static_cast<WORD>(mCurrent));
    RefreshList();
}

int cFieldPage::Warn(long group, long index, UINT buttons) {
    cWarningMessage box(&mDialog, AppResourceModule().LoadGroupString(group, index),
                        AppResourceModule().LoadString(kStringCaption), static_cast<WORD>(buttons));
    return box.Execute();
}

void cFieldPage::EnableControl(WORD id, bool on) {
    if (cVisual* item = mDialog.GetItem(id))
        item->Enable(on ? 1 : 0);
}

// ---- cStructureDialog -----------------------------------------------------------------------

cStructureDialog::cStructureDialog(cObject* owner, cStructureFieldList* fields, WORD templateId)
    : cBaseDialog(owner, 1), mFields(fields) {
    SetTemplate(this, templateId);
}

// GetFields gives null for a dialog made this way.
cStructureDialog::cStructureDialog(cObject* owner, cDbAppSession* session)
    : cBaseDialog(owner, 1), mSession(session) {}
