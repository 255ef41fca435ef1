#pragma once
// cVantorKeyText: the edit field in which the user presses the key
// combination of a menu command. Every key pressed is recorded as modifier
// keys and one key, and the field shows the combination as text (for
// example "Ctrl+" and the key's name); typing never edits the text. Tab and
// Shift+Tab move the focus as in any field and are never recorded.

#include "controls/plain/vantor_edit_text.h"

class cVantorKeyText : public cVantorEditText {
public:
    // From a dialog template item; the menu-key dialog sets the key next.
    cVantorKeyText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block);
    ~cVantorKeyText() override;

    // Stores the combination (Space without modifiers as no key) and shows it.
    void SetKey(WORD modifiers, WORD key);
    void GetKey(WORD& modifiers, WORD& key) const;
    // The field shows the combination's text.
    void Redisplay();

    WORD DoChar(const cKeyEvent& event) override;
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoKeyUp(WORD virtualKey);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WORD mModifiers = 0;
    WORD mKey = 0;
    WORD mKeyComplete = 0; // 1 once a key other than a modifier was pressed
};
