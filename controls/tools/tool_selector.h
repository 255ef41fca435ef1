#pragma once
// cToolSelector: the grid of the eight drawing tools in a tool pane window
// (control 0x5400), cells with the tool codes 0x5401 to 0x5408, each drawn
// from a five-image bitmap by its state (0 normal, 2 selected, 4 disabled).
// One cell is the selected tool, the first one to begin with. The user picks
// a tool with the mouse (the selection follows the pointer while the button
// is held; the cell under the release is reported), the drawing document
// sets it with SelectToolByCode; either way the tool code goes up as a
// command to the document. A disabled cell is never selected. A release on
// none of the eight cells reports nothing. It never takes the keyboard focus.

#include "platform/ostrel/visual/selector.h"

#include <memory>
#include <vector>

class cCellBitmap;

class cToolCell : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kNormal = 0;
    static constexpr WORD kSelected = 2;
    static constexpr WORD kDisabled = 4;

    // The cell of `toolCode`, its pictures the bitmap of that id.
    cToolCell(const cResourceModule* resources, WORD toolCode, WORD state);
    ~cToolCell() override;

    WORD GetToolCode() const { return mToolCode; }
    WORD GetState() const { return mState; }
    void SetState(WORD state) { mState = state; }
    const cCellBitmap* GetBitmap() const { return mBitmap.get(); }

private:
    WORD mToolCode;
    WORD mState;
    std::unique_ptr<cCellBitmap> mBitmap;
};

class cToolSelector : public cSelector {
    OSTREL_DECLARE_CLASS()
public:
    // From a dialog template item: the grid of the item's parameter block,
    // the selector sized to hold its cells' pictures.
    cToolSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                  cDialogItemBlock* block);
    ~cToolSelector() override;

    // Selects the tool and reports its code; a code of no cell is ignored.
    void SelectToolByCode(WORD toolCode);
    void SelectIndex(WORD index);
    // Enables (flag nonzero) or disables the tool; the selection stays, and
    // the selected tool, once enabled, shows as selected.
    void EnableTool(WORD toolCode, WORD flag);
    // The lowest index of the code, or the number of cells.
    WORD FindCellByCode(WORD toolCode) const;
    WORD GetSelectedIndex() const { return mSelected; }
    const cToolCell* GetCell(WORD index) const;
    WORD GetCellCount() const { return static_cast<WORD>(mCells.size()); }

    void CellChosen(WORD row, WORD column) override;
    void DrawCell(WORD row, WORD column) override;
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    WORD WantsFocus() const override { return 0; }

private:
    void Report(WORD toolCode);

    WORD mSelected = 0;
    std::vector<std::unique_ptr<cToolCell>> mCells;
};
