#pragma once
// cToolPane: the top-level pane of a drawing document's tool pane window.
// It draws a three-dimensional background with separators, the fill and
// line icons, and two samples of the document's current drawing
// attributes: the fill (colour and pattern) and the line (colour, style and
// width). The tool selector and the pop-up selectors sit on it. Neither it
// nor they take the keyboard focus: a click leaves it with the document.

#include "controls/tools/drawing_attributes.h"

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cBitmap;

class cToolPane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // Where the samples are drawn, in the pane's own coordinates.
    static constexpr cRect kFillSample{22, 106, 39, 119};
    static constexpr cRect kLineSample{22, 151, 39, 164};

    // From a dialog template item; the icons come from the template's
    // module (when they cannot be had, the pane draws none).
    cToolPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block);
    ~cToolPane() override;

    // Takes the attributes; the samples named by the flags are repainted.
    void SetCurrentAttributes(const cDrawingAttributes& attributes, WORD fill, WORD line);
    const cDrawingAttributes& GetCurrentAttributes() const { return mAttributes; }
    bool HasIcons() const { return mFillIcon && mLineIcon; }

    WORD WantsFocus() const override { return 0; }
    WORD Draw(const cRect& area) override;

private:
    void DrawFillSample();
    void DrawLineSample();

    cDrawingAttributes mAttributes;
    std::unique_ptr<cBitmap> mLineIcon;
    std::unique_ptr<cBitmap> mFillIcon;
};
