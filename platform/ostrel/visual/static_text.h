/*
 * Declares the static text control, which adds only its two ways of construction to cControl and
 * leaves all other behaviour to that base.
 */
#pragma once
// cStaticText: a text the user does not edit.

#include "platform/ostrel/visual/control.h"

class cStaticText : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cStaticText(cVisual* parent, const cRect& frame, WORD id, DWORD style = WS_VISIBLE | SS_LEFT,
                const cString& text = cString());
    cStaticText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                cDialogItemBlock* block);
    ~cStaticText() override;
};
