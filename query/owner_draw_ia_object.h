#pragma once
// cOwnerDrawIAObject: one choice of the query assistant's choice list: a
// label, a second text shown at the right edge (may be empty) and a key
// character (0: none) drawn in a column of its own before the label. The
// entries keep the order they were added in.

#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/string.h"

class cOwnerDrawIAListBox;

class cOwnerDrawIAObject : public cOwnerDrawObject {
    OSTREL_DECLARE_CLASS()
public:
    // `list` holds the entry (borrowed; it measures and draws in its font).
    cOwnerDrawIAObject(cOwnerDrawIAListBox* list, const cString& label, const cString& second,
                       char key);
    ~cOwnerDrawIAObject() override;

    // Every entry ranks equal: the list keeps them as they were added.
    int Compare(const cObject& other) const override;
    // (0, 0, the list's client width, a text line of its font high).
    cRect GetSize() const;
    // The key character at the left (2 pixels in), the label after the key
    // column (2 pixels in without a key), the second text 2 pixels from the
    // right edge.
    void DrawContent(cPane& pane, const cRect& rect) const;
    // The entry on the highlight when selected, else on the list's
    // background.
    void DrawItem(WORD selected, const cRect& rect, cPane& pane) const;
    void DrawFocus(const cRect& rect, cPane& pane) const;
    // The label; with a key character, the label without its first three
    // characters (the key's own mark).
    cString GetText() const;

    const cString& GetLabel() const { return mLabel; }
    const cString& GetSecondText() const { return mSecond; }
    char GetKey() const { return mKey; }

private:
    cString mLabel;
    cString mSecond;
    cOwnerDrawIAListBox* mList;
    char mKey;
};
