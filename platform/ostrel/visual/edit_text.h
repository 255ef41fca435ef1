#pragma once
// cEditText: the edit control of the class library.

#include "platform/ostrel/visual/control.h"

// The edit options (SetEditOption).
// Bit 0: a text the user changed is committed when the field is left or
// Enter is pressed in it: its director hears of it in OnFieldCommitted.
inline constexpr WORD kEditReportCommitted = 0x0001;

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

    // The edit options (kEditReportCommitted); 0 at the start.
    void SetEditOption(WORD options) { mOptions = options; }
    WORD GetEditOption() const { return mOptions; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The field is left (or Enter pressed in it) before the director hears
    // of a commit: a derived field puts its text right here. The base does
    // nothing.
    virtual void FinishEdit() {}
    // The text is committed: when the options ask for it, the director
    // hears of it and the text counts as unchanged after it (a derived
    // field that changes its text by its own means, a spin step, calls it
    // too); without them nothing happens.
    void ReportCommitted();

private:
    // FinishEdit, then the commit when the user changed the text.
    void CommitEdit();

    WORD mOptions = 0;
};
