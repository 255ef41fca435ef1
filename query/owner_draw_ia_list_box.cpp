/*
 * Keeps a list of choice objects and routes drawing and typing away from the plain list box. The
 * constructor adjusts the template's style, installs the helper and works out the column width and
 * page size. From then on the list's drawing, measuring and text requests go through the helper to
 * each entry, and a typed character goes to the owning dialog when that dialog is a
 * cAssistantControlOwner.
 */
#include "query/owner_draw_ia_list_box.h"

#include "query/assistant_control_owner.h"
#include "query/owner_draw_ia_object.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"

#include "platform/win/windows.h"

#include <memory>

OSTREL_DEFINE_CLASS(cOwnerDrawIAListBox, cListBox)

namespace {

// A message of the list's own class that the choice list takes no part in.
constexpr UINT kIgnoredListMessage = 0x0563;

// Changes the block in place, before the base constructor receives it. Without LBS_HASSTRINGS an
// owner-drawn list box stores a value per line instead of text, and without LBS_SORT the entries
// stay in the order they were added. A null block passes through untouched.
cDialogItemBlock* ObjectListBlock(cDialogItemBlock* block) {
    if (block) {
        block->style &= ~static_cast<DWORD>(LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE | LBS_SORT);
        block->style |= LBS_OWNERDRAWFIXED;
    }
    return block;
}

// Null for a null item or one of another type; the helper's methods test for that before they use
// the entry.
const cOwnerDrawIAObject* Choice(const cObject* item) {
    return dynamic_cast<const cOwnerDrawIAObject*>(item);
}

} // namespace

cOwnerDrawIAListBox::cOwnerDrawIAListBox(cVisual* enclosing, cDirector* director,
                                         const cResourceModule* resources, cDialogItemBlock* block)
    : cVantorListBox(enclosing, director, resources, ObjectListBlock(block)), mOwner(director) {
    SetItemHelper(&mHelper);
    // The key column holds one wide character and the space after it.
    mKeyColumnWidth = static_cast<WORD>(GetTextExtent(cString("W ")));
    // The division rounds down, and the two added pixels let a last line that is cut by no more
    // than that still count: a height of 94 with lines of 16 gives 96 / 16 = 6, not 5. A line
    // height of 0 leaves the page size at 0.
    const LONG line = GetLineHeight();
    if (line > 0) {
        mVisibleLines = static_cast<WORD>((GetBounds().Height() + 2) / line);
        if (GetHandle())
            SendMessage(GetHandle(), LB_SETITEMHEIGHT, 0, line);
    }
}

cOwnerDrawIAListBox::~cOwnerDrawIAListBox() {
    DeleteAllItems();
}

int cOwnerDrawIAListBox::AddItem(const cString& label, const cString& second, char key) {
    // The pointer keeps the choice until the list has accepted it, so a refusal or an exception
    // destroys it here.
    auto choice = std::make_unique<cOwnerDrawIAObject>(this, label, second, key);
    const int index = cListBox::AddItem(choice.get());
    if (index >= 0)
        choice.release(); // the list's from now on
    return index;
}

WORD cOwnerDrawIAListBox::DoChar(const cKeyEvent& event) {
    if (auto* owner = dynamic_cast<cAssistantControlOwner*>(mOwner)) {
        if (owner->OnChoiceChar(*this, event.character) == 1)
            return 1;
        // The character's code as the key: Enter, Escape and Tab are the
        // dialog's.
        cKeyEvent key = event;
        // Enter arrives as character 13, Tab as 9 and Escape as 27, the same numbers as their
        // virtual key codes, so the cast alone gives the dialog the right key.
        key.key = static_cast<BYTE>(event.character);
        return mOwner->DoKeyDown(key, key.key);
    }
    return cVantorListBox::DoChar(event);
}

LRESULT cOwnerDrawIAListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIgnoredListMessage)
        return 0;
    if (message == WM_DESTROY)
        DeleteAllItems();
    return cVantorListBox::WindowProc(message, wParam, lParam);
}

// ---- the helper -------------------------------------------------------------------------

void cOwnerDrawIAListBox::Helper::HighlightItem(cPane& pane, cObject* item, const cRect& rect,
                                                WORD selected) {
    if (const cOwnerDrawIAObject* choice = Choice(item))
        choice->DrawItem(selected, rect, pane);
    else
        cListItemHelper::HighlightItem(pane, item, rect, selected);
}

void cOwnerDrawIAListBox::Helper::DrawItem(cPane& pane, cObject* item, const cRect& rect) {
    // An item that is no choice draws nothing here, whereas highlighting and measuring fall back
    // to the base helper.
    if (const cOwnerDrawIAObject* choice = Choice(item))
        choice->DrawContent(pane, rect);
}

void cOwnerDrawIAListBox::Helper::MeasureItem(cPane& pane, cObject* item, LONG& width,
                                              LONG& height) {
    const cOwnerDrawIAObject* choice = Choice(item);
    if (!choice) {
        cListItemHelper::MeasureItem(pane, item, width, height);
        return;
    }
    const cRect size = choice->GetSize();
    width = size.Width();
    height = size.Height();
}

void cOwnerDrawIAListBox::Helper::GetItemText(cObject* item, cString& text) {
    const cOwnerDrawIAObject* choice = Choice(item);
    text = choice ? choice->GetText() : cString();
}

void cOwnerDrawIAListBox::Helper::DrawItemFocus(cPane& pane, cObject* item, const cRect& rect) {
    if (const cOwnerDrawIAObject* choice = Choice(item))
        choice->DrawFocus(rect, pane);
}
