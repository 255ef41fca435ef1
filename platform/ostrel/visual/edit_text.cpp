#include "platform/ostrel/visual/edit_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"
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
