#pragma once
// cEditText: the edit control of the class library.

#include "platform/ostrel/visual/control.h"

class cEditText : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cEditText(cVisual* parent, const cRect& frame, WORD id,
              DWORD style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
              const cString& text = cString());
    cEditText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block);
    ~cEditText() override;

    // Limits the text to `length` characters (0: no limit of its own).
    void SetLimit(WORD length);
    // Selects the characters from `first` up to `last` (-1: to the end).
    void Select(int first, int last);
    bool IsModified() const;
    // Draws and writes its text in `font` (borrowed: it must outlive the
    // control or be replaced first); null for the font it was made with.
    void SetTextFont(cFont* font);
};
