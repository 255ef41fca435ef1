#pragma once
// cZevraLBItemHelper: the list-item helper through which a list box of the
// class library orders, measures, draws and names its entries when they are
// the program's owner-drawn entries (cOwnerDrawStrObject and its kinds): it
// hands each request to the entry, with its draw option (1 unless changed)
// as the indent of the measure, draw and highlight requests.

#include "platform/ostrel/visual/list_item_helper.h"

class cOwnerDrawStrObject;

class cZevraLBItemHelper : public cListItemHelper {
    OSTREL_DECLARE_CLASS()
public:
    cZevraLBItemHelper();
    // From a dialog-template item's third and fourth construction values
    // (the control factory's); the template reader attaches it to its list.
    cZevraLBItemHelper(const cResourceModule* resources, cDialogItemBlock* block);
    ~cZevraLBItemHelper() override;

    void SetDrawOption(WORD option) { mDrawOption = option; }
    WORD GetDrawOption() const { return mDrawOption; }

    // The sign of the entries' comparison; a null entry goes after every
    // entry, and two null entries compare equal (0).
    int Compare(const cObject* a, const cObject* b) override;
    void DrawItem(cPane& pane, cObject* item, const cRect& rect) override;
    void HighlightItem(cPane& pane, cObject* item, const cRect& rect, WORD selected) override;
    // The entry's rectangle; a null entry measures as an entry of no text,
    // one text line high.
    void MeasureItem(cPane& pane, cObject* item, LONG& width, LONG& height) override;
    WORD GetItemTextPointer(cObject* item, const char*& text) override;
    void GetItemText(cObject* item, cString& text) override;
    void DrawItemFocus(cPane& pane, cObject* item, const cRect& rect) override;

private:
    WORD mDrawOption = 1;
};
