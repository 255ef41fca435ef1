#pragma once
// cDisplayText: a static text placed on a layout (the captions and labels
// of a form, the headings and free texts of a report or a label): a
// rectangle that also holds a text, a text colour, a font, four inner
// margins and a text-format word, and draws the text inside its frame. It
// is the base of the field object (cDisplayField) and of the field label
// (cTextShape).
//
// While a text is drawn, the placeholders of the date, the time and the
// page number are replaced in a copy of it (cTextDrawGuard); the stored text
// keeps them. While the layout's fitTextHeights word is set, the frame's
// height follows the text and resizing snaps to whole lines.
//
// Stored record (the data of its record, class 0xFC0A), little-endian:
//   version 1; the graphic object's record; the text's record (0xF82D) or
//   the null record; textColour (4); the font: version 2 and the font's
//   record; textFormat (2); the four margins (1 byte each, signed);
//   alignmentChoice (2).

#include "layout/model/rect_shape.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/persistent_string.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/handler_ref.h"

#include <memory>

class cFontRegistry;
class cTextEditor;
class cVantorViewDoc;

// Text-format bits (the text-drawing flags of the view).
inline constexpr WORD kTextAlignMask = 0x0003;
inline constexpr WORD kTextCentred = 0x0001;
inline constexpr WORD kTextRight = 0x0002;
inline constexpr WORD kTextVerticalCentre = 0x0004;
inline constexpr WORD kTextWordBreak = 0x0010;
inline constexpr WORD kTextSingleLine = 0x0020;
inline constexpr BYTE kDisplayTextVersion = 1;
inline constexpr BYTE kTextFontVersion = 2;
inline constexpr signed char kDefaultTextMargin = 3;

class cDisplayText : public cRectShape {
public:
    // An empty text in the layout's default font.
    cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    // The same with a copy of `text`.
    cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame,
                 const cString& text);
    // The same in `font` (found or registered for the text) with the format.
    cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame,
                 const cString& text, const cFont& font, WORD format);
    explicit cDisplayText(cStreamInit);
    ~cDisplayText() override;

    // Copies the rectangle part, the margins, the text, the colour, the
    // font, the format and the kept selection; not the alignment choice.
    void Assign(const cDisplayText& source);

    // ---- the text's own operations --------------------------------------------------
    // The text shown, or null (nothing is drawn or measured).
    virtual cPersistentString* GetText();
    virtual WORD GetTextFormat() const;
    // No text, format 0x10, no kept selection, no outline, margins 3.
    virtual void InitTextDefaults();
    // A copy of `text` becomes the text; then FitHeight(0).
    virtual void SetText(const cString& text);
    // Sets (on nonzero) or clears the bits; 1 when any was set before.
    virtual WORD SetTextFormatBits(WORD bits, WORD on);
    virtual void SetSideMargins(LONG value);
    // Fits the frame's height to the text while the layout asks for it:
    // handles 1 and 2 keep the bottom edge, any other the top.
    virtual void FitHeight(WORD handle);

    // ---- overrides ---------------------------------------------------------------------
    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    void DrawShape(cPane& pane) override;
    // The slide marker sits 17 units inside the frame's bottom-right corner.
    void DrawMarker(cPane& pane) override;
    const cFontRef* GetFontRef() const override;
    WORD GetTextOption() const override;
    DWORD GetTextColour() const override;
    cRect GetMargins() const override;
    WORD GetObjectType() const override;
    bool HasText() const override;
    bool IsType(WORD typeCode) const override;
    // Fill and pen from the record, the text colour too.
    void SetDrawingAttributes(cDrawingAttributes attributes) override;
    // The font follows the object into the new layout.
    void SetOwner(cGraphicList* owner) override;
    // The bottom-right corner follows the point; with fitTextHeights set the
    // frame holds the nearest whole number of lines.
    void ResizeTo(cPoint point) override;
    void SetFont(const cFont& font) override;
    void SetFontFace(const cString& face) override;
    void SetFontSize(WORD size) override;
    void SetFontStyle(WORD style) override;
    // Margins := width / 2 + 3; then the height and the outer rectangle.
    void SetPenWidth(WORD width) override;
    void SetTextOption(WORD option) override;
    void SetTextColour(DWORD colour) override;
    void SetTextFormat(WORD format) override;
    // Side 0 left, 1 top, 2 right, 3 bottom; others are ignored.
    void SetMargin(WORD side, LONG value) override;
    void SetBounds(WORD handle, const cRect& rect) override;

    // ---- typing the text in place -----------------------------------------------------
    // An editor laid over the frame in the layout's view, with the text, the
    // font and the alignment; the caret at the selection kept by the last
    // EndEdit(1), else at the start; it takes the focus. Nothing more
    // without a view.
    void BeginEdit() override;
    // The editor's font, text and rectangle become the object's (the height
    // fitted, the top kept) and the editor goes; `keepSelection` keeps its
    // selection for the next edit, 0 forgets it.
    void EndEdit(WORD keepSelection) override;
    // The editor's text and rectangle become the object's; it stays open.
    void ApplyEdit() override;
    // An open editor's command's answer, else 0.
    WORD ForwardCommand(WORD command, WORD value1, WORD value2, WORD value3) override;
    // The editor while the text is typed in place, else null.
    cTextEditor* GetEditor() const;

    WORD GetSavedSelStart() const { return mSavedSelStart; }
    WORD GetSavedSelEnd() const { return mSavedSelEnd; }
    void SetSavedSelection(WORD start, WORD end) {
        mSavedSelStart = start;
        mSavedSelEnd = end;
    }

protected:
    // Draws `text` inside the frame shrunk by the margins, with `more`
    // drawing flags beside the object's format.
    void DrawTextInFrame(cPane& pane, const cString& text, UINT more = 0);
    // The frame shrunk by the four margins.
    cRect InnerFrame() const;
    // The object's font as a new class-library font.
    std::unique_ptr<cFont> CreateTextFont() const;
    // The document of the layout's view, or null.
    cVantorViewDoc* ShowingDocument() const;
    // Whether the layout fits text heights, and its view when so.
    cLayoutView* FittingView() const;
    // The frame becomes `height` high (negated for a frame upside down):
    // handles 1 and 2 keep the bottom edge, any other the top.
    void SetFittedHeight(LONG height, WORD handle);
    // One line of the text's font in the view.
    LONG FontLineHeight(cLayoutView& view) const;

    signed char mMarginLeft = kDefaultTextMargin;
    signed char mMarginTop = kDefaultTextMargin;
    signed char mMarginRight = kDefaultTextMargin;
    signed char mMarginBottom = kDefaultTextMargin;
    std::unique_ptr<cPersistentString> mText;
    DWORD mTextColour = kColorWindowText;
    WORD mTextFormat = kTextWordBreak;
    WORD mSavedSelStart = 0;
    WORD mSavedSelEnd = 0;
    WORD mAlignmentChoice = 0;

private:
    void BindFontToOwner();
    void ChangeFont(const cFont& font);

    // The text's own font registry: its default is the layout's default
    // font, so a text in that font follows the layout's.
    std::unique_ptr<cFontRegistry> mFonts;
    std::unique_ptr<cFontRef> mFont;
    // The editor, a child window of the view (which may destroy it first).
    cHandlerRef mEditor;
};

// Draws a tab-order tag's number or a button's caption: in the default
// face with a character cell 20 units high, in the window-text colour.
void DrawCaption(cPane& pane, const cString& text, UINT format, const cRect& rect);

// The height of the whole number of `line`-unit lines nearest to `height`
// less the top margin (at least one line), with both margins.
LONG WholeLinesHeight(LONG height, LONG line, LONG marginTop, LONG marginBottom);

// Replaces the placeholders of `text` for drawing: when the text holds the
// placeholder marker, from the marker's first place on every date, time
// and page-number placeholder gives way to the document's date text, time
// text and page number. The search goes on after each inserted text, so a
// text that holds a placeholder itself is inserted once. Answers whether
// anything was replaced; the placeholder texts are the application's.
bool SubstitutePlaceholders(cString& text, const cString& dateText, const cString& timeText,
                            LONG pageNumber);

// A scoped substitution of placeholders in the text that `variable` points
// to: while it lives the variable points to a substituted copy (when there
// was anything to substitute); when it ends, the variable gets its own
// text back. A failure while substituting leaves the text as it is.
class cTextDrawGuard {
public:
    cTextDrawGuard(cPersistentString*& variable, cVantorViewDoc* document);
    cTextDrawGuard(const cTextDrawGuard&) = delete;
    cTextDrawGuard& operator=(const cTextDrawGuard&) = delete;
    ~cTextDrawGuard();

private:
    cPersistentString*& mVariable;
    cPersistentString* mOwn;
    std::unique_ptr<cPersistentString> mCopy;
};
