#pragma once
// cOwnerDrawSortListBox: the list of a sort dialog's keys, each a
// cOwnerDrawSortObject. A press on the direction image of the selected key
// turns its direction (when image clicks are on); the list remembers
// whether the last press was on that image, so that the dialog can ignore a
// double click that began there. It also moves its selected key up or down.

#include "controls/lists/owner_draw_list_box.h"

#include "platform/ostrel/string.h"

#include <vector>

class cCellBitmap;
class cOwnerDrawSortObject;

class cOwnerDrawSortListBox : public cBaseOwnerDrawListBox {
    OSTREL_DECLARE_CLASS()
public:
    cOwnerDrawSortListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
    cOwnerDrawSortListBox(cVisual* parent, const cRect& frame, WORD id);
    ~cOwnerDrawSortListBox() override;

    WORD GetImageClick() const { return mImageClick; }
    void SetImageClick(WORD flag) { mImageClick = flag; }
    WORD GetPressOnImage() const { return mPressOnImage; }

    // One ascending key per name (its own copy of the text, the images
    // shared); answers the number added. A failure is reported and the
    // number added before it answered.
    virtual int FillWithSortEntries(const std::vector<cString>& names, const cCellBitmap* images);
    // Plain text entries are not keys: adds nothing.
    int FillFromStrings(const std::vector<cString>& strings) override;

    // The key at the index, or null.
    cOwnerDrawSortObject* GetKeyAt(int index) const;
    // Moves the selected key by `delta` places (kept inside the list) and
    // answers its new index; -1 without a selection.
    int MoveSelected(int delta);
    // Takes the entry at the index out without destroying it; the caller
    // owns it.
    cObject* RemoveEntry(int index);

    WORD DoMouseDown(const cMouseEvent& event) override;
    // Ctrl+Up and Ctrl+Down ask the dialog to move the selected key (its
    // commands 18522 and 18523); other keys with Ctrl held are taken and do
    // nothing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WORD mImageClick = 1;
    WORD mPressOnImage = 0;
};
