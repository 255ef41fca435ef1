#pragma once
// cVantorIAMultiEditText: the field in which the user types a request to
// the query assistant, a multi-line edit. Up and Down tell its dialog
// (cAssistantControlOwner), which moves between its questions, and then
// move the caret as in any edit.

#include "controls/plain/vantor_edit_text.h"

class cVantorIAMultiEditText : public cVantorEditText {
    OSTREL_DECLARE_CLASS()
public:
    // From a dialog-template item; multi-line whatever the template's style
    // says. Its dialog is the item's second value.
    cVantorIAMultiEditText(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block);
    ~cVantorIAMultiEditText() override;

    cDirector* GetOwnerDialog() const { return mOwner; }

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;

private:
    cDirector* mOwner;
};
