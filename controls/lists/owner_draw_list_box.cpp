/*
 * Provides list boxes whose items are objects that paint themselves. The constructors correct the
 * window style and install mOwnHelper, through which the base list reaches the entries. The list
 * owns what AddItem accepts and deletes it when the window or the object goes. The enabling
 * methods change entries and then ask for a repaint.
 */
#include "controls/lists/owner_draw_list_box.h"

#include "controls/lists/owner_draw_object.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cBaseOwnerDrawListBox, cListBox)
OSTREL_DEFINE_CLASS(cOwnerDrawStrListBox, cBaseOwnerDrawListBox)

DWORD cBaseOwnerDrawListBox::AdjustStyle(DWORD style) {
    // Without LBS_HASSTRINGS an owner-drawn list box keeps a value per item instead of a copy of a
    // string.
    style &= ~static_cast<DWORD>(LBS_HASSTRINGS);
    if (!(style & LBS_OWNERDRAWVARIABLE))
        style |= LBS_OWNERDRAWFIXED;
    return style;
}

cDialogItemBlock* cBaseOwnerDrawListBox::AdjustBlock(cDialogItemBlock* block) {
    // Has to happen before the base constructor sees the block, so it runs inside the initializer.
    if (block)
        block->style = AdjustStyle(block->style);
    return block;
}

cBaseOwnerDrawListBox::cBaseOwnerDrawListBox(cVisual* enclosing, cDirector* director,
                                             const cResourceModule* resources,
                                             cDialogItemBlock* block)
    : cListBox(enclosing, director, resources, AdjustBlock(block)) {
    // mOwnHelper is a member and is constructed after the base class, so it can be handed over
    // only here.
    SetItemHelper(&mOwnHelper);
}

cBaseOwnerDrawListBox::cBaseOwnerDrawListBox(cVisual* parent, const cRect& frame, WORD id,
                                             DWORD style)
    : cListBox(parent, frame, id, AdjustStyle(style)) {
    SetItemHelper(&mOwnHelper);
}

cBaseOwnerDrawListBox::~cBaseOwnerDrawListBox() {
    // Once the base destructor runs, messages no longer reach this class's WindowProc, so entries
    // still present are deleted now, while mOwnHelper exists.
    DeleteAllItems();
}

LRESULT cBaseOwnerDrawListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The entries go before the base class handles the message.
    if (message == WM_DESTROY)
        DeleteAllItems();
    return cListBox::WindowProc(message, wParam, lParam);
}

cOwnerDrawObject* cBaseOwnerDrawListBox::GetEntryAt(int index) const {
    return ObjectCast<cOwnerDrawObject>(GetItemAt(index));
}

WORD cBaseOwnerDrawListBox::IsCurrentEnabled() const {
    const cOwnerDrawObject* entry = GetEntryAt(GetSelection());
    // No current entry counts as enabled.
    return entry ? entry->GetEnabled() : 1;
}

void cBaseOwnerDrawListBox::SetCurrentEnabled(WORD value) {
    const int index = GetSelection();
    if (cOwnerDrawObject* entry = GetEntryAt(index)) {
        entry->SetEnabled(value);
        InvalidateItem(index, false);
    }
}

int cBaseOwnerDrawListBox::SetEnabledByText(const cString& text, WORD value) {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        auto* entry = ObjectCast<cOwnerDrawStrObject>(GetItemAt(i));
        // Only the first match is changed; later entries with the same text keep their state.
        if (entry && entry->GetText().CompareText(text, 0) == 0) {
            entry->SetEnabled(value);
            Invalidate(nullptr, false);
            return i;
        }
    }
    return -1;
}

void cBaseOwnerDrawListBox::SetAllEnabled(WORD value) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (cOwnerDrawObject* entry = GetEntryAt(i))
            entry->SetEnabled(value);
    // One repaint after the loop serves all entries.
    Invalidate(nullptr, false);
}

int cBaseOwnerDrawListBox::FillFromStrings(const std::vector<cString>&) {
    return 0;
}

cOwnerDrawStrListBox::~cOwnerDrawStrListBox() = default;

int cOwnerDrawStrListBox::FillFromStrings(const std::vector<cString>& strings) {
    int added = 0;
    for (const cString& text : strings) {
        try {
            // The entry keeps its own copy, so the caller's strings may go away afterwards.
            auto entry = std::make_unique<cOwnerDrawStrObject>(text, cOwnerDrawStrObject::kOwnCopy);
            // Until the list accepts the entry, the unique_ptr owns it and deletes it if anything
            // throws; release must therefore come after this check.
            if (AddItem(entry.get()) < 0)
                throw cException("the list refused an entry");
            entry.release();
            ++added;
        } catch (const cException& exception) {
            ReportException(exception);
            // Entries already added stay. If the third of five is refused, the answer is 2 and the
            // last two are not tried.
            return added;
        }
    }
    return added;
}

WORD cOwnerDrawStrListBox::DoMouseStillDown(const cMouseEvent&) {
    const cOwnerDrawObject* entry = GetEntryAt(GetSelection());
    // Unlike in IsCurrentEnabled, a missing entry is treated here like a disabled one: both answer
    // 1.
    return entry && entry->GetEnabled() ? 0 : 1;
}
