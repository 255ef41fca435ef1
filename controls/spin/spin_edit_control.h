#pragma once
// cSpinEditControl: what every spin edit shares. A spin edit is a one-line
// edit for a number with a small up/down button (cSpinButton) at its right
// edge; typing is limited to the characters of numbers (others beep), and
// the derived classes keep the range and step, check the text and put a bad
// value right when the field is left or the button is used. The button is a
// control of the same dialog (the dialog destroys it); the edit lets it go
// when the edit goes first.
//
// The template item gives five 16-bit words: the button's control id, its
// bitmap id (0: none) and three words the derived classes read (format
// values, or minimum, maximum and step).

#include "controls/spin/spin_client.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/edit_text.h"

#include <array>

class cSpinEditControl : public cEditText, public cSpinClient {
public:
    // The template item's five words.
    using TemplateWords = std::array<WORD, 5>;
    static TemplateWords WordsOf(const cDialogItemBlock* block);

    cSpinEditControl(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block);
    ~cSpinEditControl() override;

    cSpinButton* GetSpinButton() const;

    // Runs LayoutSpinButton once the derived class has set its fields.
    virtual void LayoutAfterCreate();
    void LayoutSpinButton() override;
    // The edit takes the focus with the caret after its text.
    void SpinEnded() override;

    // Tab is not typed; Backspace and the characters of numbers are; every
    // other character beeps.
    WORD DoChar(const cKeyEvent& event) override;
    // The field is left; answers 1 when it may be.
    virtual WORD ResignFocus() = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    const TemplateWords& Words() const { return mWords; }
    // Puts the caret after the text.
    void CaretToEnd();
    // The resource module the template came from (null without one).
    const cResourceModule* GetResources() const { return mResources; }

private:
    TemplateWords mWords;
    const cResourceModule* mResources;
    cHandlerRef mButton;
};
