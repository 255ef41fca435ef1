#pragma once
// cVantorCheckBox and cVantorRadioButton: the program's check box and radio
// button. With the build flag 1 they are the class library's (a check box
// an automatic one, a radio button a plain one whose group the library
// keeps), whatever style the template gives. With the flag 0 they draw
// themselves in five colours of their template item: the label, a square
// box or a circle, a check mark or a dot, the focus around the label, and a
// thick outline while pressed; the checked state is the window's, whoever
// sets it (BM_SETCHECK, SetCheck, Check), and the check box follows the mouse and the Space key
// itself (a press that leaves the box and comes back before the release still toggles it; Space
// toggles it once, on its release).

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/button.h"

// The five colours of the own drawing.
struct cButtonColors {
    DWORD secondEdge = 0x01000008;   // check box: right and bottom edge; radio: upper-left half
    DWORD firstEdge = 0x01000008;    // check box: outline; radio: lower-right half
    DWORD mark = 0x01000008;         // the check mark or the dot
    DWORD pressed = 0x01000008;      // the outline while pressed (pen width 2)
    DWORD disabledText = 0x01000008; // the label of a disabled button
};

class cVantorCheckBox : public cCheckBox {
public:
    cVantorCheckBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorCheckBox() override;

    bool IsPressed() const { return mPressed != 0; }

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoKeyUp(WORD virtualKey);
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    WORD Draw(const cRect& area) override;

    const cRect& GetLabelRect() const { return mLabel; }
    const cRect& GetBoxRect() const { return mBox; }
    const cButtonColors& GetColors() const { return mColors; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOut();
    void DrawLabel(WORD state);
    void DrawFocus(WORD state);
    void DrawBox(WORD state);
    void DrawCheckMark();

    cControlBuildFlag mBuildFlag;
    WORD mPressed = 0;
    cButtonColors mColors;
    cRect mLabel;
    cRect mBox;
};

class cVantorRadioButton : public cRadioButton {
public:
    cVantorRadioButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                       cDialogItemBlock* block);
    ~cVantorRadioButton() override;

    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD Draw(const cRect& area) override;

    const cRect& GetCircleRect() const { return mCircle; }
    const cRect& GetDotRect() const { return mDot; }

private:
    void LayOut();
    void DrawCircle(WORD state);
    void DrawDot();

    cControlBuildFlag mBuildFlag;
    cButtonColors mColors;
    cRect mLabel;
    cRect mCircle;
    cRect mDot;
};
