#pragma once
// The entries of the program's owner-drawn lists. cOwnerDrawObject holds
// what every entry has: whether it is enabled (a disabled entry is drawn
// greyed and the mouse does not drag onto it), where it was drawn last and
// its flags (bit 0: the text entry owns a copy of its text; bits 8 to 15:
// font style bits added to the list's font, those of cFont). The text entry
// cOwnerDrawStrObject is the base of every entry class of the program: it
// measures and draws itself, shortening its text with "..." to fit; the
// picture entry cOwnerDrawIconStrObject shows one cell of a cell bitmap in
// front of its text.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <memory>

class cCellBitmap;
class cListBox;
class cPane;

// Paints `area` of the pane (nothing when it is empty) as the background of
// a selected entry, with a brush and a pen of the highlight colour, and
// leaves the highlight colours set as the background and text colours of
// `dc` (the pane's open drawing context) for the entry's texts drawn next;
// the caller saves and restores the context's state around it.
void PaintSelectedEntry(cPane& pane, HDC dc, const cRect& area);

class cOwnerDrawObject : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cOwnerDrawObject(WORD flags);
    ~cOwnerDrawObject() override;

    WORD GetEnabled() const { return mEnabled; }
    void SetEnabled(WORD enabled) { mEnabled = enabled; }
    const cRect& GetItemRect() const { return mItemRect; }
    void SetItemRect(const cRect& rect) { mItemRect = rect; }
    WORD GetFlags() const { return mFlags; }
    // Asks the list to draw the entry again where it was drawn last (not erased).
    void Invalidate(cListBox& list) const;

protected:
    WORD mEnabled = 1;
    cRect mItemRect;
    WORD mFlags;
};

class cOwnerDrawStrObject : public cOwnerDrawObject {
    OSTREL_DECLARE_CLASS()
public:
    // Bit 0 of the flags: the entry keeps a copy of its text of its own.
    static constexpr WORD kOwnCopy = 0x0001;

    // With kOwnCopy in `flags` the entry keeps a copy of the text;
    // otherwise it keeps the caller's string, which must outlive it.
    cOwnerDrawStrObject(const cString& text, WORD flags);
    ~cOwnerDrawStrObject() override;

    virtual const cString& GetText() const;
    // Replaces the text pointer (no copy; the string must outlive the entry).
    virtual void SetText(const cString& text);
    // (0, 0, the list's width, a text line of its font high); the indent is
    // not used.
    virtual cRect MeasureItem(cPane& list, WORD indent);
    // The text in the rectangle from the indent on, centred vertically,
    // shortened to fit, greyed when disabled, in the list's font with the
    // entry's style bits added.
    virtual void DrawItem(cPane& pane, const cRect& rect, WORD indent);
    // The background (the highlight when selected), then DrawItem.
    virtual void HighlightItem(cPane& pane, const cRect& rect, WORD indent, WORD selected);
    // The focus mark around the rectangle.
    virtual void DrawItemFocus(cPane& pane, const cRect& rect, WORD flag);
    virtual void GetDisplayText(cString& text) const;
    // The high byte of the flags.
    virtual WORD GetFontStyle() const;
    // Shortens the text with "..." until it is no wider than the rectangle
    // (a text of 3 characters or fewer is never shortened).
    virtual void FitText(cPane& pane, cString& text, const cRect& rect);

    // By the texts (cString::CompareText with flag 0).
    int Compare(const cObject& other) const override;

protected:
    // `text` shortened to fit `area` (FitText) and drawn in it on one line,
    // centred vertically, "&" as itself, with the colours and font `dc` (the
    // pane's open drawing context) has; nothing for an empty area.
    void DrawTextIn(cPane& pane, HDC dc, const cString& text, const cRect& area);
    // When selected, `area` (nothing when empty) in the highlight colour and
    // the highlight text colour set, else the rectangle's background; then
    // DrawItem.
    void PaintHighlight(cPane& pane, const cRect& rect, const cRect& area, WORD indent,
                        WORD selected);

private:
    std::unique_ptr<cString> mOwnText;
    const cString* mText;
};

class cOwnerDrawIconStrObject : public cOwnerDrawStrObject {
public:
    // The picture is borrowed.
    cOwnerDrawIconStrObject(const cString& text, const cCellBitmap* picture, WORD cell, WORD flags);
    ~cOwnerDrawIconStrObject() override;

    // With a picture: its cell in a square of a text line's height at the
    // rectangle's corner (moved in by the indent), the text after it.
    void DrawItem(cPane& pane, const cRect& rect, WORD indent) override;
    // The cell unscaled, left + 1 and centred vertically less one pixel.
    void DrawPicture(cPane& pane, const cRect& rect);
    void SetPictureCell(WORD cell) { mCell = cell; }
    // The picture, or null: the entry draws its text alone.
    const cCellBitmap* GetPicture() const { return mPicture; }

private:
    const cCellBitmap* mPicture;
    WORD mCell;
};
