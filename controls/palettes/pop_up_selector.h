#pragma once
// The pop-up selectors of a tool pane: small picture buttons that open a
// palette while pressed. The face shows image 0 of its five, image 1 while
// it is pressed; the palette opens to the selector's right, or to its left
// when the screen leaves no room (the palette's width and 20 pixels) on its
// right. A cell chosen sends its command (the palette's first command id
// plus the cell's index) up to the selector's owner, through which it
// reaches the drawing document; closing the palette without a choice sends
// nothing. cPopUpSelector has no palette of its own: it presses and
// releases its face and opens nothing. The four variants open the palette
// of fill patterns, colours, pen styles and pen widths. A selector never
// takes the keyboard focus.

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cCellBitmap;
class cPalette;

class cPopUpSelector : public cPane {
public:
    // From a dialog template item: the face from the bitmap its block
    // names (none: the selector draws nothing and keeps its size).
    cPopUpSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block);
    ~cPopUpSelector() override;

    // Takes the palette over.
    void SetPalette(std::unique_ptr<cPalette> palette);
    cPalette* GetPalette() const { return mPalette.get(); }
    // Where the palette opens, in the selector's coordinates.
    cPoint PopUpPosition(const cPalette& palette) const;
    // Draws face image `image` at the selector's top-left corner.
    void DrawFace(WORD image);
    // The selector takes the size of one face image.
    void SizeToBitmap();
    // The palette's first command id, as the template item gives it.
    WORD GetFirstCommand() const { return mFirstCommand; }

    WORD Draw(const cRect& area) override;
    // Presses the face, opens the palette until it closes, lets the face go.
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD WantsFocus() const override { return 0; }

private:
    std::unique_ptr<cCellBitmap> mFace;
    std::unique_ptr<cPalette> mPalette;
    WORD mFirstCommand;
};

class cPatternPopUpSelector : public cPopUpSelector {
public:
    cPatternPopUpSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
};

class cColorPopUpSelector : public cPopUpSelector {
public:
    cColorPopUpSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                        cDialogItemBlock* block);
};

class cPenDashPopUpSelector : public cPopUpSelector {
public:
    cPenDashPopUpSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
};

class cPenSizePopUpSelector : public cPopUpSelector {
public:
    cPenSizePopUpSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
};
