#pragma once
// cPalette and cPaletteCell: a palette of the class library, a pop-up pane
// of cells (colours, patterns, pen styles) that its owner (a pop-up
// selector) shows and tracks modally. Each cell has a command id and a hit
// rectangle and paints itself; the cell under the pointer is highlighted,
// and a release over a cell ends the tracking with the cell's command,
// which Popup sends to the owner as a command of its own.

#include "platform/ostrel/visual/popup_pane.h"

#include <memory>
#include <vector>

class cPaletteCell : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // The state bits given to the painting: highlighted (under the pointer),
    // and content only (no frame).
    static constexpr WORD kHighlighted = 0x0001;
    static constexpr WORD kContentOnly = 0x8000;

    cPaletteCell(WORD command, const cRect& hit, WORD flags = 0)
        : mCommand(command), mHit(hit), mFlags(flags) {}
    ~cPaletteCell() override;

    WORD GetCommand() const { return mCommand; }
    const cRect& GetHitRect() const { return mHit; }
    WORD GetFlags() const { return mFlags; }

    // The whole cell, and its selection frame alone, in the palette.
    virtual void PaintCell(WORD state, class cPalette& palette) = 0;
    virtual void PaintCellFrame(WORD state, class cPalette& palette) = 0;

private:
    WORD mCommand;
    cRect mHit;
    WORD mFlags;
};

class cPalette : public cPopupPane {
    OSTREL_DECLARE_CLASS()
public:
    // A palette of `owner` (a selector; borrowed). Its size is that of its
    // cells, once they are added.
    explicit cPalette(cVisual* owner);
    ~cPalette() override;

    // Takes the cell over; the palette grows to hold its hit rectangle and
    // a pixel of border beyond.
    void AddCell(std::unique_ptr<cPaletteCell> cell);
    std::size_t GetCellCount() const { return mCells.size(); }
    cPaletteCell* GetCell(std::size_t index) const { return mCells[index].get(); }
    // The cell whose hit rectangle holds the point, or null.
    cPaletteCell* CellAt(cPoint point) const;
    // The palette's size.
    cPoint GetSize() const;

    // The rectangle a cell paints now (its drawing rectangle).
    void SetRect(const cRect& rect) { mRect = rect; }
    const cRect& GetRect() const { return mRect; }

    // Shows the palette at `where` in `from`'s coordinates and tracks it;
    // a cell chosen sends its command to the owner. Answers the command, 0
    // when none was chosen.
    WORD Popup(const cVisual* from, cPoint where);

    WORD Draw(const cRect& area) override;
    WORD DoMouseMove(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;

private:
    void Highlight(cPaletteCell* cell);

    std::vector<std::unique_ptr<cPaletteCell>> mCells;
    cPaletteCell* mHighlighted = nullptr;
    cRect mRect;
    cRect mExtent;
};
