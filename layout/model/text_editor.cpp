/*
 * A multi-line edit control for typing a text in place, which changes its own font on style
 * commands. It shows a private copy of the font it is given, and each change of style builds a new
 * font that SetEditFont swaps in. The control must never be left pointing at a destroyed font,
 * which sets the order of steps throughout.
 */
#include "layout/model/text_editor.h"

#include "layout/layout_ids.h"

#include "platform/ostrel/visual/font.h"
#include "platform/win/rc_styles.h"

namespace {

// The alignment bits a text format shares with an edit control's style.
constexpr WORD kAlignmentBits = 0x0003;

// Only the alignment bits pass: a format ending in binary 10 gives ES_RIGHT, and its higher bits
// are dropped.
DWORD EditorStyle(WORD textFormat) {
    return WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
           static_cast<DWORD>(textFormat & kAlignmentBits);
}

std::unique_ptr<cFont> CopyOf(const cFont& font) {
    auto copy = std::make_unique<cFont>(font.GetFamily(), font.GetSize(), font.GetStyle());
    copy->Assign(font);
    return copy;
}

} // namespace

cTextEditor::cTextEditor(cVisual* parent, const cRect& frame, WORD textFormat, const cFont& font,
                         const cString& text)
    : cFieldEditControl(parent, frame, 0, EditorStyle(textFormat), text), mFont(CopyOf(font)) {
    SetTextFont(mFont.get());
}

cTextEditor::~cTextEditor() {
    // The control lets the font go before the font goes.
    SetTextFont(nullptr);
}

void cTextEditor::SetEditFont(const cFont& font) {
    // Copied before the old font goes, so the argument may even be the editor's present font.
    std::unique_ptr<cFont> replacement = CopyOf(font);
    SetTextFont(replacement.get());
    mFont = std::move(replacement);
}

WORD cTextEditor::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    WORD style = mFont->GetStyle();
    switch (command) {
    case kCmdStylePlain:
        style = 0;
        break;
    case kCmdStyleBold:
        // Exclusive or toggles one bit and keeps the others: bold on an italic font gives both,
        // bold again leaves italic.
        style ^= kFontBold;
        break;
    case kCmdStyleItalic:
        style ^= kFontItalic;
        break;
    case kCmdStyleUnderline:
        style ^= kFontUnderline;
        break;
    default:
        return cFieldEditControl::DoCommand(command, a, b, c);
    }
    // The same face (or family), size and colour in the new style.
    std::unique_ptr<cFont> styled =
        mFont->GetFace().IsEmpty()
            ? std::make_unique<cFont>(mFont->GetFamily(), mFont->GetSize(), style)
            : std::make_unique<cFont>(mFont->GetFace(), mFont->GetSize(), style);
    // The constructors take no colour, so it is carried over here.
    styled->SetColor(mFont->GetColor());
    SetEditFont(*styled);
    return 1;
}
