#pragma once
// cLabelPreviewArea: the dialog control that shows one printed sheet of
// labels in miniature (a cLabelSheetPane inside it): the paper in its true
// proportions, fitted into the control, the margins, and the labels at
// their size and spacing. The dialog gives and reads every measure as a
// length; inside, the sheet works in pixels, each axis at its own scale of
// internal lengths (layout units) to the pixel. Built by the control
// factory from a dialog-template item, which gives its place, its command
// id and its read-only word (the control parameter previewReadOnly); the
// dialog calls InitSheet once its controls are built, then sets the sheet
// size, the margins, the label size, the gaps and the shape. While the user drags
// the label size or the gaps, the dialog gets the control's command after
// every step and reads the values back with the getters.

#include "foundation/units/lengths.h"

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/pane.h"

class cLabelSheetPane;

class cLabelPreviewArea : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // From a dialog-template item (its four construction values).
    cLabelPreviewArea(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    ~cLabelPreviewArea() override;

    // Takes the owner's background, makes the sheet (CreateSheetPane) and
    // gives it the control's command id: 1, or 0 when no sheet was made.
    // Before it, the setters below do nothing and the getters answer 0.
    WORD InitSheet();
    // Places a paper of `paper` internal lengths (width, height) in the
    // control, centred and as large as fits, and sets the scales from it;
    // a paper without a width or a height is not placed.
    void FitSheet(cPoint paper);
    void SetSheetSize(const cLength& width, const cLength& height);
    void SetLabelShape(WORD shape);
    void SetLabelWidth(const cLength& width);
    void SetLabelHeight(const cLength& height);
    void SetHorizontalGap(const cLength& gap);
    void SetVerticalGap(const cLength& gap);
    void SetLeftMargin(const cLength& margin);
    void SetRightMargin(const cLength& margin);
    void SetTopMargin(const cLength& margin);
    void SetBottomMargin(const cLength& margin);
    void SetMargins(const cLength& left, const cLength& right, const cLength& top,
                    const cLength& bottom);
    cLength GetLabelWidth() const;
    cLength GetLabelHeight() const;
    cLength GetHorizontalGap() const;
    cLength GetVerticalGap() const;
    WORD GetLabelShape() const;
    // The sheet, or null before InitSheet.
    cLabelSheetPane* GetSheetPane() const;
    // How many labels fit across and down; 0 and 0 without a sheet.
    void CountLabels(WORD& across, WORD& down) const;

    WORD IsReadOnly() const { return mReadOnly; }
    // Internal length units per pixel, across and down.
    float GetHorizontalScale() const { return mScaleX; }
    float GetVerticalScale() const { return mScaleY; }

protected:
    // Makes the sheet inside the control (owned by it); the options preview
    // makes its own kind.
    virtual cLabelSheetPane* CreateSheetPane();

private:
    // The length in pixels of its axis, with the fraction.
    float ToPixels(const cLength& length) const;
    // Pixels (with the fraction) on `axis` as a length.
    cLength ToLength(float pixels, WORD axis) const;
    void RepaintSheet();
    // Sets the sheet's margin from the length, without drawing.
    void PutMargin(const cLength& margin, void (cLabelSheetPane::*set)(LONG), WORD axis);

    WORD mReadOnly;
    cHandlerRef mSheet;
    cRect mArea{0, 0, 0, 0};
    float mScaleX = 1;
    float mScaleY = 1;
};
