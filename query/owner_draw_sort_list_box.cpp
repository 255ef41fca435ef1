/*
 * Shows sort keys in an owner-drawn list and lets the user turn and reorder them. Filling creates
 * one key object per name and hands it to the list. A mouse press may turn the selected key's
 * direction before the base handles it, and Ctrl with an arrow becomes a dialog command;
 * MoveSelected does the actual move by taking the entry out and inserting it again.
 */
#include "query/owner_draw_sort_list_box.h"

#include "query/owner_draw_sort_object.h"
#include "query/query_ids.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <memory>

OSTREL_DEFINE_CLASS(cOwnerDrawSortListBox, cBaseOwnerDrawListBox)

cOwnerDrawSortListBox::cOwnerDrawSortListBox(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cBaseOwnerDrawListBox(enclosing, director, resources, block) {}

cOwnerDrawSortListBox::cOwnerDrawSortListBox(cVisual* parent, const cRect& frame, WORD id)
    : cBaseOwnerDrawListBox(parent, frame, id) {}

cOwnerDrawSortListBox::~cOwnerDrawSortListBox() = default;

int cOwnerDrawSortListBox::FillWithSortEntries(const std::vector<cString>& names,
                                               const cCellBitmap* images) {
    int added = 0;
    try {
        for (const cString& name : names) {
            auto entry =
                std::make_unique<cOwnerDrawSortObject>(name, images, cOwnerDrawStrObject::kOwnCopy);
            // A refused entry still belongs to the unique_ptr and is destroyed, and filling stops
            // there: with the third of five names refused, the answer is 2.
            if (AddItem(entry.get()) < 0)
                break;
            entry.release();
            ++added;
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    return added;
}

int cOwnerDrawSortListBox::FillFromStrings(const std::vector<cString>&) {
    return 0;
}

cOwnerDrawSortObject* cOwnerDrawSortListBox::GetKeyAt(int index) const {
    return ObjectCast<cOwnerDrawSortObject>(GetItemAt(index));
}

cObject* cOwnerDrawSortListBox::RemoveEntry(int index) {
    // Read before the line is deleted, because afterwards the index stands for the next entry.
    cObject* entry = GetItemAt(index);
    if (entry)
        SendMessage(GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    return entry;
}

int cOwnerDrawSortListBox::MoveSelected(int delta) {
    const int from = GetSelection();
    if (from < 0)
        return -1;
    // With five keys and the fourth selected (index 3), a delta of 4 gives 7, which is held to 4.
    // On the first key a delta of -1 is held to 0, which equals the start, so nothing is touched.
    const int to = std::clamp(from + delta, 0, GetCount() - 1);
    if (to == from)
        return from;
    cObject* entry = RemoveEntry(from);
    // The target index applies to the list without the entry, so it needs no correction when
    // moving down: in A B C D, taking B out leaves A C D, and inserting it at 2 gives A C B D.
    const int at = InsertItem(to, entry);
    if (at < 0) {
        // The list refused it back: it must not be lost.
        InsertItem(from, entry);
        return from;
    }
    return at;
}

WORD cOwnerDrawSortListBox::DoMouseDown(const cMouseEvent& event) {
    if (!mImageClick)
        return cBaseOwnerDrawListBox::DoMouseDown(event);
    cOwnerDrawSortObject* key = GetKeyAt(GetSelection());
    if (!key)
        return 1;
    if (!key->GetImages())
        return cBaseOwnerDrawListBox::DoMouseDown(event);
    // The rectangle is that of the key's last drawing, and the key is the one selected before the
    // base sees this press. A press that only selects another key therefore does not turn that
    // key.
    const cRect& image = key->GetImageRect();
    if (image.Contains(event.where)) {
        key->NextDirection();
        mPressOnImage = 1;
        InvalidateItem(GetSelection(), false);
    } else {
        mPressOnImage = 0;
    }
    return cBaseOwnerDrawListBox::DoMouseDown(event);
}

LRESULT cOwnerDrawSortListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // GetKeyState is negative while the key is held down.
    if (message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        if (wParam == VK_UP || wParam == VK_DOWN)
            if (auto* dialog = ObjectCast<cDialog>(GetDirector()))
                dialog->DispatchCommand(wParam == VK_UP ? kSortUp : kSortDown);
        return 0;
    }
    return cBaseOwnerDrawListBox::WindowProc(message, wParam, lParam);
}
