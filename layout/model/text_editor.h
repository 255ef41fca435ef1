#pragma once
// cTextEditor: the edit control laid over a text object while its text is
// typed in place in the designer. It is multi-line, scrolls its lines
// upward as they fill it, is aligned as the object's text (left, centred,
// right) and writes in a font of its own, a copy of the object's, which
// the style commands change.

#include "controls/edit/field_edit_control.h"

#include <memory>

class cFont;

class cTextEditor : public cFieldEditControl {
public:
    // An editor over `frame` (client coordinates of `parent`), aligned as
    // `textFormat` says (its low two bits: 0 left, 1 centred, 2 right),
    // showing `text` in `font`.
    cTextEditor(cVisual* parent, const cRect& frame, WORD textFormat, const cFont& font,
                const cString& text);
    ~cTextEditor() override;

    const cFont& GetEditFont() const { return *mFont; }
    // The editor's font becomes a copy of `font`.
    void SetEditFont(const cFont& font);
    // Plain (0x634A) clears the style; bold, italic, underline (0x634B to
    // 0x634D) each switch their bit. The rest as the field edit control.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    std::unique_ptr<cFont> mFont;
};
