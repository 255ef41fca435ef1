/*
 * Draws, edits, fits and stores a text inside a frame. During an edit a cTextEditor holds the
 * working text; EndEdit and ApplyEdit bring it back through SetText and SetBounds. Setting the
 * text, font, pen width or bounds runs the virtual FitHeight, which may change the frame's height,
 * but only if FittingView returns a view. The font is a reference into a registry that belongs to
 * the text itself and takes its default from the owning list. Placeholders are replaced in a
 * temporary copy while drawing, so the stored text keeps them.
 */
#include "layout/model/display_text.h"

#include "layout/model/text_editor.h"

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/label_marker.h"
#include "layout/model/layout_view.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/registered_font.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The marker image of a text sits this far inside its frame's bottom-right
// corner.
constexpr LONG kTextMarkerInset = 17;

} // namespace

void DrawCaption(cPane& pane, const cString& text, UINT format, const cRect& rect) {
    constexpr LONG kCaptionCell = 20;
    constexpr LONG kScreenPerInch = 96;
    // A resolution of zero or less falls back to 96, which also avoids a division by zero. The
    // 20-unit cell then gives 20 * 72 / 96 = 15 for the font size; at 120 per inch it gives 12.
    const LONG perInch = DisplayResolution().y > 0 ? DisplayResolution().y : kScreenPerInch;
    cFont font(0, static_cast<WORD>(kCaptionCell * 72 / perInch), 0);
    cToolSelection useFont(pane, font);
    // The pane's text colour is put back at the end, so the caption does not change how later text
    // is drawn.
    const DWORD colour = pane.GetTextColor();
    pane.SetTextColor(kColorWindowText);
    pane.DrawText(text, format, rect);
    pane.SetTextColor(colour);
}

LONG WholeLinesHeight(LONG height, LONG line, LONG marginTop, LONG marginBottom) {
    // Guards the division below against a line height of zero.
    line = std::max<LONG>(1, line);
    const LONG numerator = height + line / 2 - marginTop;
    const LONG lines = numerator < line ? 1 : numerator / line;
    return lines * line + marginTop + marginBottom;
}

// ---- placeholders -----------------------------------------------------------------

bool SubstitutePlaceholders(cString& text, const cString& dateText, const cString& timeText,
                            LONG pageNumber) {
    // Shared text 0 serves as a quick test: a text without it is left alone. The searches below
    // start at its first occurrence, so a placeholder is found only from there on.
    const cString* marker = GetSharedText(0);
    if (!marker || marker->IsEmpty() || text.IsEmpty())
        return false;
    std::string s(text.View());
    const std::size_t first = s.find(marker->Str());
    if (first == std::string::npos)
        return false;
    const std::string page = std::to_string(pageNumber);
    // The order must match shared texts 1 to 3: date, time, page number.
    const std::string* values[3] = {&dateText.Str(), &timeText.Str(), &page};
    bool replaced = false;
    for (WORD which = 1; which <= 3; ++which) {
        const cString* placeholder = GetSharedText(which);
        // An empty placeholder has to be skipped, because find would match it at each position and
        // the loop could go on inserting without end.
        if (!placeholder || placeholder->IsEmpty())
            continue;
        const std::string& value = *values[which - 1];
        // Each search starts after the text put in last, so a value that
        // holds a placeholder is not replaced again.
        std::size_t at = first;
        while ((at = s.find(placeholder->Str(), at)) != std::string::npos) {
            s.replace(at, placeholder->Length(), value);
            at += value.size();
            replaced = true;
        }
    }
    if (replaced)
        text.Assign(s);
    return replaced;
}

// Redirects the caller's pointer to a substituted copy for as long as the guard lives. The pointer
// variable must outlive the guard, and code that should see the substituted text must read it
// through that variable.
cTextDrawGuard::cTextDrawGuard(cPersistentString*& variable, cVantorViewDoc* document)
    : mVariable(variable), mOwn(variable) {
    if (!mOwn || !document)
        return;
    try {
        auto copy = std::make_unique<cPersistentString>(static_cast<const cString&>(*mOwn));
        cString date, time;
        document->GetDateText(date);
        document->GetTimeText(time);
        if (SubstitutePlaceholders(*copy, date, time, document->GetPageNumber())) {
            // The copy is kept only if something was replaced; otherwise it is dropped here and
            // the caller's pointer stays on the original text.
            mCopy = std::move(copy);
            mVariable = mCopy.get();
        }
    } catch (const cException&) {
        // The text is drawn as it stands.
        mVariable = mOwn;
        mCopy.reset();
    }
}

cTextDrawGuard::~cTextDrawGuard() {
    // Puts the original pointer back before the members, and with them the copy, are destroyed.
    mVariable = mOwn;
}

// ---- construction ---------------------------------------------------------------------

cDisplayText::cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes,
                           const cRect& frame)
    : cRectShape(owner, attributes, frame), mFonts(std::make_unique<cFontRegistry>()),
      mFont(std::make_unique<cFontRef>(mFonts.get())) {
    // Done before anything asks for the font, so a text without a font of its own starts in the
    // owning list's default.
    BindFontToOwner();
    cDisplayText::InitTextDefaults();
    mTextColour = attributes.textColor;
    // InitTextDefaults has dropped the text, so the empty one is made after it. The colour
    // likewise comes from the attributes, not from the defaults.
    mText = std::make_unique<cPersistentString>(cString());
}

cDisplayText::cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes,
                           const cRect& frame, const cString& text)
    : cDisplayText(owner, attributes, frame) {
    // Set directly and not through SetText, so the frame given by the caller is not refitted to
    // this text.
    mText = std::make_unique<cPersistentString>(text);
}

cDisplayText::cDisplayText(cGraphicList* owner, const cDrawingAttributes& attributes,
                           const cRect& frame, const cString& text, const cFont& font, WORD format)
    : cDisplayText(owner, attributes, frame, text) {
    // Bypasses ChangeFont for the same reason: no FitHeight runs during construction with a given
    // font.
    mFont->SetFont(font);
    mTextFormat = format;
}

cDisplayText::cDisplayText(cStreamInit marker)
    : cRectShape(marker), mFonts(std::make_unique<cFontRegistry>()),
      mFont(std::make_unique<cFontRef>(mFonts.get())) {}

cDisplayText::~cDisplayText() {
    // The editor is held through mEditor after BeginEdit released it, so it must be deleted by
    // hand when the object goes during an edit. Without an editor this deletes null, which does
    // nothing.
    delete GetEditor();
}

cTextEditor* cDisplayText::GetEditor() const {
    return dynamic_cast<cTextEditor*>(mEditor.Get());
}

void cDisplayText::BeginEdit() {
    cRectShape::BeginEdit();
    cLayoutView* view = GetView();
    // One editor at a time: a second BeginEdit leaves the running one and its text alone.
    if (!view || GetEditor())
        return;
    const cPoint scroll = view->GetScrollPos();
    cRect place = mFrame;
    // The frame may have been dragged to the left or upwards; the editor gets ordered corners.
    if (place.left > place.right)
        std::swap(place.left, place.right);
    if (place.top > place.bottom)
        std::swap(place.top, place.bottom);
    // Turns layout coordinates into view coordinates: left 500 with scroll 200 places the editor
    // at 300. EndEdit and ApplyEdit add the scroll position back.
    place.Offset(-scroll.x, -scroll.y);
    std::unique_ptr<cFont> font = CreateTextFont();
    auto editor = std::make_unique<cTextEditor>(view, place, mTextFormat, *font,
                                                mText ? cString(*mText) : cString());
    // A selection saved by EndEdit is used once; clearing the mark makes the next edit start at
    // the beginning again.
    if (GetRestoreSelection()) {
        editor->SetSelectionRange(mSavedSelStart, mSavedSelEnd);
        SetRestoreSelection(0);
    } else {
        editor->SetSelectionRange(0, 0);
    }
    editor->SetFocus();
    // From here on the editor is reached through mEditor and is freed by EndEdit or the
    // destructor.
    mEditor = cHandlerRef(editor.release());
}

void cDisplayText::EndEdit(WORD keepSelection) {
    cRectShape::EndEdit(keepSelection);
    cTextEditor* editor = GetEditor();
    if (!editor)
        return;
    if (keepSelection) {
        editor->GetSelection(mSavedSelStart, mSavedSelEnd);
        SetRestoreSelection(1);
    } else {
        mSavedSelStart = mSavedSelEnd = 0;
        SetRestoreSelection(0);
    }
    // Font, text and frame must all be taken from the editor before it is deleted below.
    SetFont(editor->GetEditFont());
    const cString text = editor->GetText();
    cRect place = editor->GetFrame();
    if (cLayoutView* view = GetView()) {
        const cPoint scroll = view->GetScrollPos();
        place.Offset(scroll.x, scroll.y);
    }
    delete editor;
    // Cleared right after the delete, so that GetEditor gives null while SetText and SetBounds
    // run.
    mEditor = cHandlerRef();
    SetText(text);
    // Comes last because it fits the height to the new font and text, starting from the place the
    // editor had.
    SetBounds(kHandleNone, place);
}

// Takes over the text and place as EndEdit does, but keeps the editor open and does not fetch its
// font.
void cDisplayText::ApplyEdit() {
    cTextEditor* editor = GetEditor();
    if (!editor || !IsEditing())
        return;
    cRect place = editor->GetFrame();
    if (cLayoutView* view = GetView()) {
        const cPoint scroll = view->GetScrollPos();
        place.Offset(scroll.x, scroll.y);
    }
    SetText(editor->GetText());
    SetBounds(kHandleNone, place);
}

WORD cDisplayText::ForwardCommand(WORD command, WORD value1, WORD value2, WORD value3) {
    cTextEditor* editor = GetEditor();
    return editor ? editor->DoCommand(command, value1, value2, value3) : 0;
}

void cDisplayText::BindFontToOwner() {
    if (mOwner && mOwner->GetDefaultFont())
        mFonts->SetDefaultFont(*mOwner->GetDefaultFont());
}

void cDisplayText::Assign(const cDisplayText& source) {
    cGraphicObject::Assign(source);
    mMarginLeft = source.mMarginLeft;
    mMarginTop = source.mMarginTop;
    mMarginRight = source.mMarginRight;
    mMarginBottom = source.mMarginBottom;
    mText = source.mText ? std::make_unique<cPersistentString>(*source.mText) : nullptr;
    mTextColour = source.mTextColour;
    // The source's font, in this text's own registry: a text in its
    // layout's default font stays so.
    mFonts->SetDefaultFont(*source.mFonts->GetDefaultFont());
    if (const cRegisteredFont* font = source.mFont->GetFont())
        mFont->SetFont(*font);
    mTextFormat = source.mTextFormat;
    mSavedSelStart = source.mSavedSelStart;
    mSavedSelEnd = source.mSavedSelEnd;
}

std::unique_ptr<cGraphicObject> cDisplayText::Clone() const {
    auto clone = std::make_unique<cDisplayText>(mOwner, DefaultDrawingAttributes(), mFrame,
                                                mText ? cString(*mText) : cString());
    clone->Assign(*this);
    return clone;
}

// ---- the text's own operations ---------------------------------------------------------

cPersistentString* cDisplayText::GetText() {
    return mText.get();
}

WORD cDisplayText::GetTextFormat() const {
    return mTextFormat;
}

void cDisplayText::InitTextDefaults() {
    // Leaves the text null, and the constructors supply one afterwards. Until then the base
    // FitHeight returns without measuring.
    mText.reset();
    mTextFormat = kTextWordBreak;
    mSavedSelStart = 0;
    mSavedSelEnd = 0;
    SetPenStyle(0);
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = kDefaultTextMargin;
}

void cDisplayText::SetText(const cString& text) {
    // The old string is destroyed, so a pointer from an earlier GetText must not be used after
    // this.
    mText = std::make_unique<cPersistentString>(text);
    FitHeight(0);
}

// Returns 1 if at least one of the bits was set before the change, not only if all were. Format
// 0x10 with bits 0x11 switched on returns 1 and becomes 0x11.
WORD cDisplayText::SetTextFormatBits(WORD bits, WORD on) {
    const WORD before = (mTextFormat & bits) != 0 ? 1 : 0;
    mTextFormat = static_cast<WORD>(on ? mTextFormat | bits : mTextFormat & ~bits);
    return before;
}

void cDisplayText::SetSideMargins(LONG value) {
    // Margins are kept in a signed char, so pass values from -128 to 127.
    mMarginLeft = mMarginRight = static_cast<signed char>(value);
}

// Null tells callers not to fit: there is no owner, its setting is off, or it has no view to
// measure with.
cLayoutView* cDisplayText::FittingView() const {
    if (!mOwner || mOwner->GetGridSettings().fitTextHeights == 0)
        return nullptr;
    return mOwner->GetView();
}

std::unique_ptr<cFont> cDisplayText::CreateTextFont() const {
    return mFont->CreateFont();
}

void cDisplayText::FitHeight(WORD handle) {
    cLayoutView* view = FittingView();
    if (!view || !mText)
        return;
    // The inner block ends the font selection before the frame is changed.
    LONG measured = 0;
    {
        std::unique_ptr<cFont> font = CreateTextFont();
        cToolSelection use(*view, *font);
        measured = view->MeasureText(*mText, std::labs(mFrame.right - mFrame.left), 0).y;
    }
    SetFittedHeight(measured + mMarginTop + mMarginBottom, handle);
}

void cDisplayText::SetFittedHeight(LONG height, WORD handle) {
    // An upside-down frame keeps its direction through a negative height: top 100, bottom 60 and
    // height 46 put the bottom at 54. NormalizeFrame runs afterwards.
    if (mFrame.top > mFrame.bottom)
        height = -height;
    cRect frame = mFrame;
    // When a top corner is dragged, the bottom edge stays put and the top moves: bottom 50 with
    // height 46 gives top 4. With the other handles the top stays.
    if (handle == kHandleTopLeft || handle == kHandleTopRight)
        frame.top = frame.bottom - height;
    else
        frame.bottom = frame.top + height;
    SetFrameRect(frame);
    NormalizeFrame();
    UpdateOuterRect();
}

LONG cDisplayText::FontLineHeight(cLayoutView& view) const {
    std::unique_ptr<cFont> font = CreateTextFont();
    // The line height is read with this text's font selected in the view, not the font the view
    // had before.
    cToolSelection use(view, *font);
    return view.GetLineHeight();
}

// ---- drawing ------------------------------------------------------------------------------

cVantorViewDoc* cDisplayText::ShowingDocument() const {
    cLayoutView* view = GetView();
    return view ? view->GetLayoutDocument() : nullptr;
}

cRect cDisplayText::InnerFrame() const {
    // With margins of 3, the frame 10, 10, 110, 60 gives 13, 13, 107, 57.
    return cRect{mFrame.left + mMarginLeft, mFrame.top + mMarginTop, mFrame.right - mMarginRight,
                 mFrame.bottom - mMarginBottom};
}

void cDisplayText::DrawTextInFrame(cPane& pane, const cString& text, UINT more) {
    // `more` adds flags for this one call without changing the stored format; cDisplayField passes
    // DT_END_ELLIPSIS this way.
    pane.DrawText(text, mTextFormat | more, InnerFrame());
}

void cDisplayText::DrawShape(cPane& pane) {
    if (!IsFrameOnly()) {
        {
            cToolSelection noPen(pane, NullPen());
            pane.DrawRect(mFrame);
        }
        if (cPersistentString* text = GetText()) {
            // The guard redirects this local pointer, not mText, so the placeholders survive in
            // the object. ShowingDocument may be null, and the text is then drawn unchanged.
            cPersistentString* shown = text;
            cTextDrawGuard substituted(shown, ShowingDocument());
            DrawTextInFrame(pane, *shown);
        }
    }
    // The outline goes over the text.
    cToolSelection outline(pane, OutlineBrush());
    pane.DrawRect(mFrame);
}

void cDisplayText::DrawMarker(cPane& pane) {
    const cBitmap* picture = LabelMarkerPicture();
    const WORD slides = mFlags & (kFlagSlide1 | kFlagSlide2);
    if (!mOwner || mOwner->GetShowSlideMarkers() == 0 || IsFrameOnly() || !picture || !slides)
        return;
    // Both slide flags choose image 0, kFlagSlide1 alone image 1 and kFlagSlide2 alone image 2.
    const int image = slides == (kFlagSlide1 | kFlagSlide2) ? 0 : slides == kFlagSlide1 ? 1 : 2;
    DrawMarkerImage(pane, *picture, image,
                    cPoint{mFrame.right - kTextMarkerInset, mFrame.bottom - kTextMarkerInset});
}

// ---- overrides ------------------------------------------------------------------------------

WORD cDisplayText::GetClassID() const {
    return kClassIdDisplayText;
}

const cFontRef* cDisplayText::GetFontRef() const {
    return mFont.get();
}

WORD cDisplayText::GetTextOption() const {
    return mAlignmentChoice;
}

DWORD cDisplayText::GetTextColour() const {
    return mTextColour;
}

cRect cDisplayText::GetMargins() const {
    return cRect{mMarginLeft, mMarginTop, mMarginRight, mMarginBottom};
}

WORD cDisplayText::GetObjectType() const {
    return kTypeDisplayText;
}

bool cDisplayText::HasText() const {
    return true;
}

bool cDisplayText::IsType(WORD typeCode) const {
    return typeCode == kTypeDisplayText || cRectShape::IsType(typeCode);
}

void cDisplayText::SetDrawingAttributes(cDrawingAttributes attributes) {
    cRectShape::SetDrawingAttributes(attributes);
    mTextColour = attributes.textColor;
}

void cDisplayText::SetOwner(cGraphicList* owner) {
    // A null owner, or one without a default font, leaves the registry's present default in place.
    if (owner && owner->GetDefaultFont())
        mFonts->SetDefaultFont(*owner->GetDefaultFont());
    cRectShape::SetOwner(owner);
}

void cDisplayText::ResizeTo(cPoint point) {
    // Without fitting, the corner follows the point exactly. With fitting but no view there is no
    // line height to round to, and the frame stays as it is.
    if (!mOwner || mOwner->GetGridSettings().fitTextHeights == 0) {
        mFrame.right = point.x;
        mFrame.bottom = point.y;
    } else if (cLayoutView* view = mOwner->GetView()) {
        const LONG line = FontLineHeight(*view);
        // The nearest whole number of lines to the dragged height, at least
        // one.
        LONG h = WholeLinesHeight(std::labs(point.y - mFrame.top), line, mMarginTop, mMarginBottom);
        if (mFrame.top > point.y)
            h = -h;
        mFrame.right = point.x;
        mFrame.bottom = mFrame.top + h;
    }
    UpdateOuterRect();
}

void cDisplayText::ChangeFont(const cFont& font) {
    mFont->SetFont(font);
    FitHeight(0);
}

void cDisplayText::SetFont(const cFont& font) {
    ChangeFont(font);
}

void cDisplayText::SetFontFace(const cString& face) {
    // The current font is read first so that its size and style carry over; SetFontSize and
    // SetFontStyle likewise replace a single property.
    std::unique_ptr<cFont> current = CreateTextFont();
    ChangeFont(cFont(face, current->GetSize(), current->GetStyle()));
}

void cDisplayText::SetFontSize(WORD size) {
    std::unique_ptr<cFont> current = CreateTextFont();
    ChangeFont(cFont(current->GetFace(), size, current->GetStyle()));
}

void cDisplayText::SetFontStyle(WORD style) {
    std::unique_ptr<cFont> current = CreateTextFont();
    ChangeFont(cFont(current->GetFace(), current->GetSize(), style));
}

void cDisplayText::SetPenWidth(WORD width) {
    // The margins grow with the pen so that the text keeps clear of the outline: width 0 gives 3,
    // width 5 gives 2 + 3 = 5. This replaces margins set earlier with SetMargin or SetSideMargins.
    const auto margin = static_cast<signed char>(static_cast<BYTE>(width / 2 + 3));
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = margin;
    mPenWidth = width;
    FitHeight(0);
    UpdateOuterRect();
}

void cDisplayText::SetTextOption(WORD option) {
    mAlignmentChoice = option;
}

void cDisplayText::SetTextColour(DWORD colour) {
    mTextColour = colour;
}

void cDisplayText::SetTextFormat(WORD format) {
    mTextFormat = format;
}

// Sides count 0 left, 1 top, 2 right, 3 bottom; other numbers change nothing. The height is not
// refitted here.
void cDisplayText::SetMargin(WORD side, LONG value) {
    const auto margin = static_cast<signed char>(value);
    switch (side) {
    case 0:
        mMarginLeft = margin;
        break;
    case 1:
        mMarginTop = margin;
        break;
    case 2:
        mMarginRight = margin;
        break;
    case 3:
        mMarginBottom = margin;
        break;
    default:
        break;
    }
}

void cDisplayText::SetBounds(WORD handle, const cRect& rect) {
    // Setting the same width again brings the margins back to the value derived from the pen, so
    // they are settled before the new frame is fitted. Margins of another size have to be set
    // after SetBounds.
    SetPenWidth(mPenWidth);
    SetFrameRect(rect);
    // Fits the new frame. The FitHeight inside SetPenWidth worked on the old one and knew nothing
    // of the handle.
    FitHeight(handle);
    NormalizeFrame();
    UpdateOuterRect();
}

// ---- stored form -----------------------------------------------------------------------------

void cDisplayText::Write(cObjectStream& stream) const {
    stream.WriteByte(kDisplayTextVersion);
    WriteBase(stream);
    stream.WriteObject(mText.get(), true);
    stream.WriteDword(mTextColour);
    stream.WriteByte(kTextFontVersion);
    stream.WriteObject(mFont->GetFont(), true);
    stream.WriteWord(mTextFormat);
    // Read takes the four margins in this same order, one byte each.
    for (signed char margin : {mMarginLeft, mMarginTop, mMarginRight, mMarginBottom})
        stream.WriteByte(static_cast<BYTE>(margin));
    stream.WriteWord(mAlignmentChoice);
}

void cDisplayText::Read(cObjectStream& stream) {
    stream.ReadByte();
    ReadBase(stream);
    stream.ReadObject(mText);
    mTextColour = stream.ReadDword();
    stream.ReadByte();
    std::unique_ptr<cRegisteredFont> font;
    stream.ReadObject(font);
    // A record without a font leaves mFont as the constructor made it.
    if (font) {
        // The stored font is the text's own, also when it equals a default
        // font: the layout's default is not known yet and may be another.
        mFonts->SetDefaultFont(cFont(cString(), 0, 0));
        mFont->SetFont(*font);
        // Puts a real default back in place of the empty one. SetOwner later replaces it with the
        // layout's default font, if the list has one.
        mFonts->SetDefaultFont(DefaultRegistryFont());
    }
    mTextFormat = stream.ReadWord();
    // The cast restores the sign: a margin of -3 is written as byte 0xFD and comes back as -3.
    mMarginLeft = static_cast<signed char>(stream.ReadByte());
    mMarginTop = static_cast<signed char>(stream.ReadByte());
    mMarginRight = static_cast<signed char>(stream.ReadByte());
    mMarginBottom = static_cast<signed char>(stream.ReadByte());
    mAlignmentChoice = stream.ReadWord();
}
