#pragma once
// cOwnerDrawBitmapListBox: the list of tiles, one picture with a caption
// under it per entry, each tile as wide as the list (the preferences
// dialog's page selector). Its entries, cOwnerDrawBitmapStrObject, are built
// one by one with their pictures and carry a pointer to what they stand for.
// The margin of the owner-drawn protocol is the item helper's draw option.

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include <memory>

class cBitmap;
class cResourceModule;

class cOwnerDrawBitmapListBox : public cBaseOwnerDrawListBox {
    OSTREL_DECLARE_CLASS()
public:
    // Tiles are measured one by one (LBS_OWNERDRAWVARIABLE).
    cOwnerDrawBitmapListBox(cVisual* enclosing, cDirector* director,
                            const cResourceModule* resources, cDialogItemBlock* block);
    cOwnerDrawBitmapListBox(cVisual* parent, const cRect& frame, WORD id,
                            DWORD style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL |
                                          LBS_NOTIFY);
    ~cOwnerDrawBitmapListBox() override;

    // Entries of this list are built with their pictures: adds nothing.
    int FillFromStrings(const std::vector<cString>& strings) override;

private:
    static cDialogItemBlock* Variable(cDialogItemBlock* block);
};

class cOwnerDrawBitmapStrObject : public cOwnerDrawStrObject {
    OSTREL_DECLARE_CLASS()
public:
    // The picture is bitmap `bitmapId` of the module; a failure to load it
    // passes the class library's exception on. `userData` is borrowed.
    cOwnerDrawBitmapStrObject(void* userData, cPane& list, const cString& text,
                              const cResourceModule& module, UINT bitmapId);
    cOwnerDrawBitmapStrObject(cPane& list, const cString& text, const cResourceModule& module,
                              UINT bitmapId);
    ~cOwnerDrawBitmapStrObject() override;

    void* GetUserData() const { return mUserData; }
    const cRect& GetTextRect() const { return mTextRect; }
    const cBitmap* GetPicture() const { return mPicture.get(); }

    // (0, 0, the list's width, 2 x margin + picture height + line height + 4).
    cRect MeasureItem(cPane& list, WORD margin) override;
    // The picture and the caption: the caption centred in the text rectangle
    // shrunk by the margin, in system colour 4 when the entry is disabled.
    void DrawItem(cPane& pane, const cRect& rect, WORD margin) override;
    // The selection's background over the caption area as the last painting
    // left it (the picture keeps its own), then DrawItem.
    void HighlightItem(cPane& pane, const cRect& rect, WORD margin, WORD selected) override;
    // The focus mark around the text rectangle.
    void DrawItemFocus(cPane& pane, const cRect& rect, WORD flag) override;
    // The picture centred at the top (its x a 16-bit division of the
    // rectangle's width less the picture's, by 2), 4 below the rectangle's
    // top; the text rectangle under it.
    void PlaceBitmap(WORD margin, const cRect& rect, cPane& pane);

private:
    std::unique_ptr<cBitmap> mPicture;
    void* mUserData;
    cRect mTextRect;
};
