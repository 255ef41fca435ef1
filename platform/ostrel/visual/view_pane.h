#pragma once
// cViewPane: a pane that shows a sheet of paper: the sheet in the pane's
// colour from its top-left corner, a frame round it and, with
// kViewPaneShadow, a shadow in the room the frame width leaves at the right
// and the bottom; the rest in the enclosure's colour. While the pane paints,
// its surface (GetSurface, a printing surface over the pane's open drawing
// context) lets another pane, linked to it, draw onto the sheet (the print
// preview draws a document's pages so).

#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/printer.h"

class cDirector;

// The view pane draws the sheet's shadow.
inline constexpr WORD kViewPaneShadow = 0x0100;

class cViewPane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A view pane in `owner` (its parent), whose commands go to `director`
    // (borrowed, may be null). kPaneTakesKeys among the options makes a
    // click give it the keyboard focus.
    cViewPane(cVisual* owner, cDirector* director, const cRect& frame, WORD options);
    ~cViewPane() override;

    // The room round the sheet, in device units (at least 0).
    void SetFrameWidth(LONG width) { mFrameWidth = width > 0 ? width : 0; }
    LONG GetFrameWidth() const { return mFrameWidth; }
    // The sheet: the client area less the frame width at the right and the
    // bottom.
    cRect GetSheetRect() const;

    // The surface a linked pane draws on while this pane paints.
    cPrinter& GetSurface() { return mSurface; }

    // The sheet, its frame and its shadow.
    WORD Draw(const cRect& area) override;

private:
    class Surface : public cPrinter {
    public:
        explicit Surface(cViewPane& view) : cPrinter(nullptr, false), mView(view) {}
        HDC GetDC() const override { return mView.GetOpenDC(); }

    private:
        cViewPane& mView;
    };

    Surface mSurface;
    LONG mFrameWidth = 0;
};
