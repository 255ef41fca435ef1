#pragma once
// cThermometer: the progress bar of the progress dialogs: a sunken well in
// which a bar grows from the left in proportion to a percentage, with the
// item's text drawn centred over it, its "%%1" standing for the percentage
// ("%%1%" shows "50%"). The bar and text colours come from the item's
// parameter block.
//
// Geometry (pane coordinates): R0 the pane's rectangle, R1 it moved in by
// 1, R2 R1 moved in by 4, R3 R2 moved in by 1 (the well). The frame is a
// raised outer edge (R1) and a sunken inner one (R2), outlined in the frame
// colour (R0).

#include "foundation/core/percent_display.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/pane.h"

#include <memory>

class cBrush;
class cPen;

class cThermometer : public cPane, public cPercentDisplay {
    OSTREL_DECLARE_CLASS()
public:
    cThermometer(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                 cDialogItemBlock* block);
    ~cThermometer() override;

    // Shows the percentage: nothing happens for the value shown now; a value
    // below 0 shows 0 and one above 100 shows 100. The shown text takes the
    // value, and the well is drawn again.
    void SetPercent(SHORT percent) override;
    SHORT GetPercent() const { return mPercent; }
    // Replaces the text template; what is shown follows at the next change
    // of the percentage.
    void SetText(const cString& text) override;
    const cString& GetShownText() const { return mShownText; }
    const cString& GetTextTemplate() const { return mTextTemplate; }

    // The frame (and, through the pane's painting, the bar); an area wholly
    // inside the well paints only the bar. Answers 0 then, else 1.
    WORD DrawContent(const cRect& area) override;
    // The bar, the rest of the well and the text.
    WORD Draw(const cRect& area) override;

    const cRect& GetWell() const { return mR3; }
    const cRect& GetTextRect() const { return mR2; }

protected:
    // The frame around the well, drawn in the rectangle.
    void DrawFrame();
    // The rectangles from the pane's bounds.
    void Measure();

    DWORD mBarColor;
    DWORD mBarTextColor;
    cRect mR0, mR1, mR2, mR3;

private:
    void CreateTools();

    cString mTextTemplate;
    cString mShownText;
    SHORT mPercent = 0;
    std::unique_ptr<cBrush> mNoFillBrush;
    std::unique_ptr<cBrush> mBarBrush;
    std::unique_ptr<cBrush> mBackgroundBrush;
    std::unique_ptr<cPen> mHighlightPen;
    std::unique_ptr<cPen> mFramePen;
    std::unique_ptr<cPen> mShadowPen;
};
