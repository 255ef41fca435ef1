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
    // The edit takes the focus with the caret after its text; the steps'
    // text is committed (SetEditOption).
    void SpinEnded() override;

    // Tab is not typed; Backspace and the characters of numbers (the
    // library's number classes) are; every other character beeps.
    WORD DoChar(const cKeyEvent& event) override;
    // Empty is valid; otherwise a number within the range.
    virtual bool IsValueValid() = 0;
    // Puts an invalid value right: a text that is no number beeps and
    // stays; a number out of range becomes the nearer bound, the caret
    // after it. An empty text stays.
    virtual void CorrectValue() = 0;
    // The field is left: an invalid value is put right. Answers 1 (it may be
    // left).
    virtual WORD ResignFocus();

protected:
    // The field is left: ResignFocus, before a commit is reported.
    void FinishEdit() override;
    // The text as a plain number for the checks.
    virtual cString NumberText() { return GetText(); }
    // Whether a step may be taken: not with an empty text, and not with an
    // invalid one, which is put right instead.
    bool ReadyToStep();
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
