#include "platform/ostrel/visual/edit_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/font.h"

#include <vector>

OSTREL_DEFINE_CLASS(cEditText, cControl)

cEditText::cEditText(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "EDIT", frame, id, style, text) {}

cEditText::cEditText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "EDIT", block ? block->style : WS_VISIBLE) {}

cEditText::~cEditText() = default;

void cEditText::SetLimit(WORD length) {
    if (GetHandle())
        SendMessage(GetHandle(), EM_LIMITTEXT, length, 0);
}

void cEditText::Select(int first, int last) {
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETSEL, static_cast<WPARAM>(first), last);
}

bool cEditText::IsModified() const {
    return GetHandle() && SendMessage(GetHandle(), EM_GETMODIFY, 0, 0) != 0;
}

void cEditText::SetTextFont(cFont* font) {
    SetFont(font);
    // The edit control writes in the font its window is given.
    if (font && GetHandle())
        SendMessage(GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font->GetObjectHandle()),
                    TRUE);
}

void cEditText::ReportCommitted() {
    // Without the option the mark of a change is the owner's to read.
    if (!(mOptions & kEditReportCommitted))
        return;
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETMODIFY, FALSE, 0);
    if (cDirector* director = GetDirector())
        director->OnFieldCommitted(GetControlId());
}

void cEditText::CommitEdit() {
    // Putting the text right sets it anew, which clears the mark of a
    // change: whether the user changed it is asked first.
    const bool changed = IsModified();
    FinishEdit();
    if (changed)
        ReportCommitted();
}

LRESULT cEditText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KILLFOCUS) {
        const LRESULT result = cControl::WindowProc(message, wParam, lParam);
        CommitEdit();
        return result;
    }
    // Enter may close the dialog at once: the text is committed before.
    if (message == WM_KEYDOWN && wParam == VK_RETURN)
        CommitEdit();
    return cControl::WindowProc(message, wParam, lParam);
}
