#pragma once
// cOwnerDrawIAListBox: the query assistant's choice list. Its entries are
// cOwnerDrawIAObject choices, one text line high each, which it owns; it
// knows how many lines it shows (the dialogue's page size). A character
// typed into it goes to its dialog first (cAssistantControlOwner), which
// may choose an entry by it; otherwise it goes to the dialog's keys, so
// Enter, Escape and Tab reach the dialog.

#include "controls/plain/vantor_list_box.h"

#include "platform/ostrel/visual/list_item_helper.h"

class cOwnerDrawIAObject;

class cOwnerDrawIAListBox : public cVantorListBox {
    OSTREL_DECLARE_CLASS()
public:
    // From a dialog-template item: a list of objects whatever the template's
    // list style says; its dialog is the item's second value.
    cOwnerDrawIAListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                        cDialogItemBlock* block);
    // Deletes every entry.
    ~cOwnerDrawIAListBox() override;

    // A choice of the label, the second text and the key character (0:
    // none) added at the end; answers its index, or -1 when the list
    // refused it (the entry is then not kept).
    virtual int AddItem(const cString& label, const cString& second, char key);
    using cListBox::AddItem;

    // The width of the column of the key characters, in pixels.
    WORD GetKeyColumnWidth() const { return mKeyColumnWidth; }
    // The number of entries the list shows at once.
    WORD GetVisibleLines() const { return mVisibleLines; }
    cDirector* GetOwnerDialog() const { return mOwner; }

    // A character: the dialog's choice by it first, else the dialog's keys.
    WORD DoChar(const cKeyEvent& event) override;

protected:
    // Message 0x0563 is answered 0 and not processed; the entries go while
    // the window is still there to list them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Hands the list's requests to its choices.
    class Helper : public cListItemHelper {
    public:
        void HighlightItem(cPane& pane, cObject* item, const cRect& rect, WORD selected) override;
        void DrawItem(cPane& pane, cObject* item, const cRect& rect) override;
        void MeasureItem(cPane& pane, cObject* item, LONG& width, LONG& height) override;
        void GetItemText(cObject* item, cString& text) override;
        void DrawItemFocus(cPane& pane, cObject* item, const cRect& rect) override;
    };

    cDirector* mOwner;
    WORD mKeyColumnWidth = 0;
    WORD mVisibleLines = 0;
    Helper mHelper;
};
