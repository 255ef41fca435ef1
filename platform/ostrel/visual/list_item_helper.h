#pragma once
// cListItemHelper: what a list box of the class library asks about its
// entries when they are objects (an owner-drawn list without texts, whose
// entries' data are the objects): their order, their height, how each is
// drawn (highlighted or not, with the focus mark) and their text. The list
// box hands each question to its helper; this base answers for plain
// objects: every order equal, a line of the list's font high, nothing drawn
// but the background and the highlight, no text.
//
// A helper is a windowless control, so a dialog template can name it. It is
// built from the item's resource module and parameter block alone; once the
// dialog's items are all built, the template reader attaches it to the list
// box of its own control id in the same dialog (AttachItemHelpers), and the
// dialog owns it like its other items. A list box keeps its helper by
// reference and forgets it when the helper goes first.

#include "platform/ostrel/visual/control.h"

#include <memory>
#include <vector>

class cObject;
class cPane;

class cListItemHelper : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cListItemHelper();
    // From a template item's third and fourth construction values.
    cListItemHelper(const cResourceModule* resources, cDialogItemBlock* block);
    ~cListItemHelper() override;

    // The helper's own order as an object stays as it is.
    using cControl::Compare;
    // Below 0 when `a` goes before `b`, 0 when either may go first, above 0
    // when `a` goes after `b`; either may be null.
    virtual int Compare(const cObject* a, const cObject* b);
    // Draws the entry in the rectangle of `pane` (the list box).
    virtual void DrawItem(cPane& pane, cObject* item, const cRect& rect);
    // The entry with its background: the highlight when selected.
    virtual void HighlightItem(cPane& pane, cObject* item, const cRect& rect, WORD selected);
    // The entry's size in pixels.
    virtual void MeasureItem(cPane& pane, cObject* item, LONG& width, LONG& height);
    // A pointer to the entry's text when it has one that is not empty
    // (answers 1), else 0.
    virtual WORD GetItemTextPointer(cObject* item, const char*& text);
    virtual void GetItemText(cObject* item, cString& text);
    // The focus mark around the entry.
    virtual void DrawItemFocus(cPane& pane, cObject* item, const cRect& rect);
};

// Attaches each list-item helper among the items built from one template to
// the list box of its control id there; a helper without such a list box
// stays unattached.
void AttachItemHelpers(const std::vector<std::unique_ptr<cVisual>>& items);
