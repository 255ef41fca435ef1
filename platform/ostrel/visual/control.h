#pragma once
// cControl: a control of the class library, over a standard Windows control
// (or, for the windowless kinds, over nothing). Inside a dialog, Escape,
// Enter and Tab pressed in the control go to the dialog: Escape is the
// dialog's command 3, Enter the default button's command, Tab the next
// control.

#include "platform/ostrel/visual/pane.h"

class cDialogItemBlock;
class cDirector;
class cResourceModule;

// A control is a pane: an owner-drawn one (BS_OWNERDRAW, an owner-drawn
// list) draws with the pane's operations when its parent is asked to draw it.
class cControl : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A control of the standard class `windowClass` ("BUTTON", "EDIT", ...)
    // inside `parent`; a null class makes a windowless control.
    cControl(cVisual* parent, LPCSTR windowClass, const cRect& frame, WORD id, DWORD style,
             const cString& text = cString());
    // A control from a dialog template item: the item's four construction
    // values; `windowClass` as above, `style` the style to build with (the
    // block's style, possibly adjusted by the derived class).
    cControl(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
             cDialogItemBlock* block, LPCSTR windowClass, DWORD style);
    ~cControl() override;

    WORD GetControlId() const { return mId; }
    // The frame a windowless control was given (parent client coordinates).
    const cRect& GetItemFrame() const { return mFrame; }

    // A click on a button becomes the command of its id (DoCommand with
    // BN_CLICKED); other notifications are the control's own business.
    WORD OnNotify(WORD code) override;
    // Keys go to the control itself, not up the chain.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoChar(const cKeyEvent& event) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // An owner-drawn control asked to draw: the state is kept for
    // GetOwnerDrawState, and Draw runs for the item's rectangle in a drawing
    // context on the item's device context. Answers TRUE.
    LRESULT OnDrawItem(DRAWITEMSTRUCT& item) override;
    // The owner-draw state bits (ODS_SELECTED while a button is pressed,
    // ODS_DISABLED, ODS_FOCUS, ODS_CHECKED) of the drawing under way, or of
    // the last one.
    WORD GetOwnerDrawState() const { return mOwnerDrawState; }

protected:
    // Whether the control is a button of any kind.
    bool IsButton() const { return mIsButton; }
    // The control's window paints itself (or asks its parent to).
    LRESULT OnPaint() override;
    LRESULT OnEraseBackground(HDC dc) override;

private:
    WORD mId;
    cRect mFrame;
    bool mIsButton = false;
    WORD mOwnerDrawState = 0;
};
