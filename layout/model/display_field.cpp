/*
 * Draws, measures, hit-tests and stores a field object whose text is fetched on demand. GetText
 * picks the text from the display mode and the identity and writes it into the inherited mText;
 * DrawShape and GetContentRect both work from that result. Drawing goes from the background to the
 * picture or text, then the outline, then the tab-order tag, and HitTabTag repeats the tag's
 * conditions so that hits agree with the drawing. A change of id, kind or number rebuilds the
 * whole identity. Write and Read must handle the values in the same order.
 */
#include "layout/model/display_field.h"

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"
#include "layout/model/text_shape.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/object_stream.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/region.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <cstdlib>
#include <string>

namespace {

constexpr long kLayoutTextGroup = 3603;
constexpr long kDerivedLabelText = 201;
constexpr long kUnboundFieldText = 204;
constexpr DWORD kSystemColour0 = StandardColor(0);
constexpr DWORD kSystemColour4 = StandardColor(4);
constexpr DWORD kSystemColour8 = StandardColor(8);
// The tag's corner and size inside the outer rectangle's top-right corner.
constexpr LONG kTagRight = 2;
constexpr LONG kTagWidth = 42;
constexpr LONG kTagTop = 2;
constexpr LONG kTagHeight = 20;
// The dotted outline of fields in the designer: the dotted dash style
// (pattern 19 of the designer's palette draws dots).
constexpr WORD kDottedPen = 1002;
constexpr UINT kTagFormat = 0x05; // centred both ways

// Gives an empty text when there is no resource module, so callers can append or show the result
// without a check.
cString LayoutText(long index) {
    const cResourceModule* module = GetAppResourceModule();
    return module ? module->LoadGroupString(kLayoutTextGroup, index) : cString();
}

// The copy is made before the old text is freed, so `text` may be the variable's own string. Null
// leaves the variable null.
void ReplaceText(std::unique_ptr<cPersistentString>& variable, const cString* text) {
    variable = text ? std::make_unique<cPersistentString>(*text) : nullptr;
}

} // namespace

// ---- construction ---------------------------------------------------------------------

cDisplayField::cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes,
                             const cRect& frame, WORD fieldId)
    : cDisplayText(owner, attributes, frame), mIdentity(fieldId, kFieldKindDatabase, 0) {
    // Runs after the cDisplayText constructor has set the text, its format and its colour. This
    // version leaves those alone, and it does not touch the identity initialised just above.
    cDisplayField::InitTextDefaults();
}

cDisplayField::cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes,
                             const cRect& frame)
    : cDisplayField(owner, attributes, frame, 0) {}

cDisplayField::cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes,
                             const cRect& frame, WORD fieldId, WORD kind, DWORD summaryFunctions,
                             WORD number, BYTE extraByte, const cString* definingText)
    : cDisplayField(owner, attributes, frame, fieldId) {
    // The delegated constructor has ended with InitTextDefaults, which zeroes the summary
    // functions and the extra byte and drops the defining text. The arguments can therefore be
    // stored only now, and the kind 0 identity is replaced.
    mIdentity = cFieldIdentity(fieldId, kind, number);
    mSummaryFunctions = summaryFunctions;
    mExtraByte = extraByte;
    if (kind == kFieldKindDerived && definingText)
        mDefiningText = std::make_unique<cPersistentString>(*definingText);
}

cDisplayField::cDisplayField(cStreamInit marker) : cDisplayText(marker) {}

cDisplayField::~cDisplayField() = default;

void cDisplayField::InitTextDefaults() {
    mExtraWord = mFormatWord = mTabOrder = 0;
    mSummaryFunctions = 0;
    mExtraByte = 0;
    mWorkWordA = mWorkWordB = 0;
    mRuntimeValue = 0;
    mFieldSource = 0;
    mDefiningText.reset();
    mProgramText0.reset();
    mProgramText1.reset();
    mProgramText2.reset();
    // Colour kSystemColour8 with style 0 and width 0 is the combination that DrawOutline takes as
    // "follow the document's outline mode". Change these three values and that test together.
    SetPenColour(kSystemColour8);
    SetPenStyle(0);
    SetPenWidth(0);
    // Has to follow SetPenWidth, which sets the four margins itself: width 0 gives 0 / 2 + 3 = 3.
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = kDefaultTextMargin;
}

void cDisplayField::Assign(const cDisplayField& source) {
    cDisplayText::Assign(source);
    mExtraByte = source.mExtraByte;
    mExtraWord = source.mExtraWord;
    mFormatWord = source.mFormatWord;
    mTabOrder = source.mTabOrder;
    mSummaryFunctions = source.mSummaryFunctions;
    mFieldSource = source.mFieldSource;
    mIdentity = source.mIdentity;
    // The source's texts are copied, not shared, so either object can change or drop its own
    // later.
    ReplaceText(mDefiningText, source.mDefiningText.get());
    ReplaceText(mProgramText0, source.mProgramText0.get());
    ReplaceText(mProgramText1, source.mProgramText1.get());
    ReplaceText(mProgramText2, source.mProgramText2.get());
    mRuntimeValue = 0;
    mPictureFit = source.mPictureFit;
    mWorkWordA = source.mWorkWordA;
    mWorkWordB = source.mWorkWordB;
}

// Assign is picked by static type, so the class needs a Clone of its own; the inherited one would
// produce a plain cDisplayText without the identity and the format word.
std::unique_ptr<cGraphicObject> cDisplayField::Clone() const {
    auto clone = std::make_unique<cDisplayField>(mOwner, DefaultDrawingAttributes(), mFrame);
    clone->Assign(*this);
    return clone;
}

// ---- own operations -------------------------------------------------------------------

void cDisplayField::SetFieldNumber(WORD number) {
    // The identity is replaced as a whole, in the order id, kind, number, with the other two parts
    // carried over. FindLabel compares whole identities, so a label linked under the old one may
    // no longer be found.
    mIdentity = cFieldIdentity(mIdentity.GetId(), mIdentity.GetKind(), number);
}

void cDisplayField::SetFieldId(WORD id) {
    mIdentity = cFieldIdentity(id, mIdentity.GetKind(), mIdentity.GetAltId());
}

void cDisplayField::SetFieldKind(WORD kind) {
    mIdentity = cFieldIdentity(mIdentity.GetId(), kind, mIdentity.GetAltId());
}

void cDisplayField::SetProgramText2(const cString* text) {
    ReplaceText(mProgramText2, text);
}

void cDisplayField::SetProgramText1(const cString* text) {
    ReplaceText(mProgramText1, text);
}

void cDisplayField::SetProgramText0(const cString* text) {
    ReplaceText(mProgramText0, text);
}

// An existing string is overwritten in place, so a pointer from GetDefiningText stays valid across
// a change of text. Null destroys the string and ends that pointer.
void cDisplayField::SetDefiningText(const cString* text) {
    if (!text)
        mDefiningText.reset();
    else if (mDefiningText)
        mDefiningText->Assign(*text);
    else
        mDefiningText = std::make_unique<cPersistentString>(*text);
}

void cDisplayField::SetFlag80(WORD on) {
    // The format word packs several values: bits 0 to 4 hold the code, 0x0800 a flag, bits 12 and
    // 13 the sub-code, 0x4000 an inverted flag and 0x8000 this flag. The setters mask out their
    // own bits and keep the rest.
    mFormatWord = static_cast<WORD>(on ? mFormatWord | 0x8000 : mFormatWord & ~0x8000);
}

void cDisplayField::SetFormatCode(WORD code) {
    // Larger codes lose their upper bits: 35 (0x23) is stored as 3.
    mFormatWord = static_cast<WORD>((mFormatWord & ~0x1F) | (code & 0x1F));
}

void cDisplayField::SetFormatSubCode(WORD code) {
    // Sub-code 2 becomes 0x2000; 5 is cut to 1 and becomes 0x1000.
    mFormatWord = static_cast<WORD>((mFormatWord & ~0x3000) | ((code & 0x3) << 12));
}

void cDisplayField::SetFlag8(WORD on) {
    mFormatWord = static_cast<WORD>(on ? mFormatWord | 0x0800 : mFormatWord & ~0x0800);
}

void cDisplayField::SetFlag40Inverted(WORD on) {
    mFormatWord = static_cast<WORD>(on ? mFormatWord & ~0x4000 : mFormatWord | 0x4000);
}

void cDisplayField::BuildDerivedLabel(cString& text) const {
    // The number is held unsigned but shown as a signed value, so 0xFFFF is passed on as -1.
    text.SetInt(static_cast<SHORT>(mIdentity.GetAltId()));
    text.Append(LayoutText(kDerivedLabelText).View());
    if (mDefiningText)
        text.Append(mDefiningText->View());
}

cTextShape* cDisplayField::FindLabel() const {
    if (!mOwner)
        return nullptr;
    cTextShape* found = nullptr;
    ForEachObjectDeep(*mOwner, [&](cGraphicObject& o) {
        // The callback returns nothing and cannot ask the walk to stop, so the test of `found` is
        // what keeps the first match when several labels carry this identity. The type test must
        // come before the cast below.
        if (!found && o.GetObjectType() == kTypeText) {
            auto* label = static_cast<cTextShape*>(&o);
            if (label->GetLinkedIdentity() == mIdentity)
                found = label;
        }
    });
    return found;
}

// ---- what the field shows --------------------------------------------------------------

WORD cDisplayField::DisplayMode() const {
    cVantorViewDoc* document = ShowingDocument();
    return document ? document->GetFieldDisplayMode() : 0;
}

cPersistentString* cDisplayField::GetText() {
    // mText is the buffer for the answer. It can be null here, for instance after Assign from a
    // source without a text.
    if (!mText)
        mText = std::make_unique<cPersistentString>(cString());
    cVantorViewDoc* document = ShowingDocument();
    const WORD mode = DisplayMode();
    cString shown;
    if (mode == 1 || mode == 5) {
        // In the value modes a missing document or a nonzero result gives null, and mText keeps
        // what an earlier call left in it. Callers have to test for null.
        if (!document || document->GetFieldValueTextFor(mIdentity.GetId(), this, shown) != 0)
            return nullptr;
    } else if (mIdentity.GetKind() == kFieldKindDerived) {
        BuildDerivedLabel(shown);
    } else if (mIdentity.GetKind() == kFieldKindDatabase && mIdentity.GetId() == kNoFieldId) {
        shown = LayoutText(kUnboundFieldText);
    } else if (document) {
        // Reached by summary fields and by database fields with an id. Without a document `shown`
        // stays empty, and the caller gets an empty text instead of null.
        document->GetFieldLabelTextFor(mIdentity.GetId(), this, shown);
    }
    mText->Assign(shown);
    return mText.get();
}

bool cDisplayField::ShowsPicture() const {
    if (mIdentity.GetKind() != kFieldKindDatabase || mIdentity.GetId() == kNoFieldId)
        return false;
    cVantorViewDoc* document = ShowingDocument();
    if (!document || document->GetFieldDisplayMode() != 1)
        return false;
    // The information word comes from the document's session, else from its
    // database document.
    const WORD id = mIdentity.GetId();
    // Stays 0 when neither a session database nor a database document is there, and the field is
    // then drawn as text.
    WORD info = 0;
    if (cDbAppSession* session = document->GetContext(); session && session->GetDatabase())
        info = session->GetDatabase()->GetFieldInfo(id);
    else if (cDatabaseDocBase* database = document->GetDatabase())
        info = database->GetFieldInfo(id);
    return info == kFieldInfoPicture;
}

// ---- drawing ------------------------------------------------------------------------------

void cDisplayField::DrawPicture(cPane& pane) {
    // The document is used without a test, so call this only after ShowsPicture has returned true,
    // which requires one.
    std::unique_ptr<cPicture> picture = ShowingDocument()->GetFieldPicture(mIdentity.GetId());
    if (!picture)
        return;
    // Keeps the picture inside the frame whatever rectangle FitPictureRect gives. The region is
    // declared before the selection so that it outlives it.
    cRectRegion clip(mFrame);
    cClipSelection clipped(pane, clip);
    pane.DrawPicture(*picture, FitPictureRect(mPictureFit, mFrame, picture->GetFrame()));
}

void cDisplayField::DrawOutline(cPane& pane) {
    std::unique_ptr<cPen> pen;
    // Three cases: the untouched default pen follows the document's outline mode, another pen with
    // style 0 draws no line, and the rest use their own pen. Style 0 with width 2, for example,
    // gives no outline. A missing document counts as mode 0.
    if (mPenStyle == 0 && mPenWidth == 0 && mPenColour == kSystemColour8) {
        cVantorViewDoc* document = ShowingDocument();
        switch (document ? document->GetFieldOutlineMode() : 0) {
        case 0:
        case 1:
            pen = std::make_unique<cPen>(0, kColorNone, kColorNone, kPenNone);
            break;
        case 2:
            pen = std::make_unique<cPen>(0, kSystemColour8, kColorNone, kPenSolid);
            break;
        case 3:
            pen = std::make_unique<cPen>(0, kSystemColour8, kColorNone, kDottedPen);
            break;
        default:
            pen = std::make_unique<cPen>();
            break;
        }
    } else if (mPenStyle == 0) {
        pen = std::make_unique<cPen>(0, kColorNone, kColorNone, kPenNone);
    } else {
        pen = std::make_unique<cPen>(mPenWidth, mPenColour, kSystemColour0, mPenStyle);
    }
    // Both selections end before `pen` is destroyed, because `pen` is declared first.
    cToolSelection usePen(pane, *pen);
    cToolSelection useBrush(pane, OutlineBrush());
    pane.DrawRect(mFrame);
}

// Unlike cDisplayText::DrawShape, this one uses no cTextDrawGuard: a field value that happens to
// contain a placeholder is drawn as it stands.
void cDisplayField::DrawShape(cPane& pane) {
    if (IsFrameOnly()) {
        pane.DrawRect(mFrame);
        return;
    }
    {
        // Fills the background with the pane's current brush and no border. The border comes from
        // DrawOutline after the content, so the content cannot cover it.
        cToolSelection noPen(pane, NullPen());
        pane.DrawRect(mFrame);
    }
    if (ShowsPicture()) {
        // A picture field shows its picture or nothing, never text.
        DrawPicture(pane);
    } else if (cPersistentString* text = GetText()) {
        // A value longer than the box says it is cut.
        DrawTextInFrame(pane, *text, DT_END_ELLIPSIS);
    }
    DrawOutline(pane);
    // The tag comes last so that it lies over the outline and the text.
    const WORD mode = DisplayMode();
    if (mode == 2 || mode == 4)
        DrawTabTag(pane);
}

cRect cDisplayField::GetTabTagRect() const {
    const cRect outer = GetOuterRect();
    // An outer rectangle with right 200 and top 50 gives the tag 156, 52, 198, 72.
    return cRect{outer.right - kTagRight - kTagWidth, outer.top + kTagTop, outer.right - kTagRight,
                 outer.top + kTagTop + kTagHeight};
}

void cDisplayField::DrawTabTag(cPane& pane) {
    // A field without an id gets no tag; HitTabTag makes the same test.
    if (mIdentity.GetId() == kNoFieldId)
        return;
    const cRect tag = GetTabTagRect();
    cPenModeSelection copy(pane, kDrawModeCopy);
    {
        cBrush face(kSystemColour4);
        cToolSelection noPen(pane, NullPen());
        cToolSelection useFace(pane, face);
        pane.DrawRect(tag);
    }
    // Tab order 0 means no position yet shown: the tag is drawn blank.
    if (mTabOrder != 0) {
        cString number;
        number.SetUnsigned(mTabOrder);
        DrawCaption(pane, number, kTagFormat, tag);
    }
    cPen outline(1, kSystemColour8, kColorNone, kPenSolid);
    cToolSelection usePen(pane, outline);
    cToolSelection useBrush(pane, OutlineBrush());
    pane.DrawRect(tag);
}

WORD cDisplayField::HitTabTag(const cRect& rect) const {
    // The modes and the id test must match those in DrawShape and DrawTabTag, or clicks would land
    // on a tag that is not drawn.
    const WORD mode = DisplayMode();
    return mIdentity.GetId() != kNoFieldId && (mode == 2 || mode == 4) &&
                   RectsIntersect(rect, GetTabTagRect())
               ? 1
               : 0;
}

cRect cDisplayField::GetContentRect() const {
    // GetText writes its answer into mText and so is not const, though this measurement is.
    auto* self = const_cast<cDisplayField*>(this);
    const cRect inner = InnerFrame();
    const LONG width = static_cast<SHORT>(inner.right - inner.left);
    cLayoutView* view = GetView();
    cPersistentString* text = self->GetText();
    cPoint size{0, 0};
    LONG line = 0;
    // An empty text covers nothing (measuring it would give a line).
    if (view && text && !text->IsEmpty()) {
        std::unique_ptr<cFont> font = CreateTextFont();
        cToolSelection use(*view, *font);
        size = view->MeasureText(*text, width, 1);
        line = view->GetLineHeight();
    }
    // No view, no text or an empty one: the result has the frame's height but zero width.
    if (size.y == 0)
        return cRect{mFrame.left, mFrame.top, mFrame.left, mFrame.bottom};
    LONG h = size.y;
    // When less than half a line is left below the text, the full inner height is taken. With
    // inner height 50 and line height 24, a text of 40 leaves 10, under 12, and gives 50; a text
    // of 30 leaves 20 and stays 30. A text taller than the frame is cut to the inner height the
    // same way.
    if ((inner.bottom - inner.top) - h < line / 2)
        h = inner.bottom - inner.top;
    // Takes in the half of the outline that lies outside the frame. The division drops the
    // remainder, so a pen of width 1 adds nothing.
    const LONG p = mPenWidth / 2;
    return cRect{mFrame.left - p, mFrame.top - p, inner.left + size.x + mMarginRight + p,
                 inner.top + h + mMarginBottom + p};
}

// ---- overrides ------------------------------------------------------------------------------

WORD cDisplayField::GetClassID() const {
    return kClassIdDisplayField;
}

void cDisplayField::BeginEdit() {
    // Goes past cDisplayText::BeginEdit, which would open a text editor over the frame. With no
    // editor there, the inherited EndEdit and ApplyEdit return before they touch the text or the
    // frame.
    cGraphicObject::BeginEdit();
}

WORD cDisplayField::GetObjectType() const {
    return kTypeDisplayField;
}

bool cDisplayField::IsFieldObject() const {
    return true;
}

bool cDisplayField::HasText() const {
    return false;
}

bool cDisplayField::IsType(WORD typeCode) const {
    return typeCode == kTypeDisplayField || cDisplayText::IsType(typeCode);
}

bool cDisplayField::HitTest(const cRect& rect) const {
    if (IsHidden())
        return false;
    return HitTabTag(rect) == 1 || cDisplayText::HitTest(rect);
}

// The text is not consulted, so a call from SetPenWidth or SetBounds does not ask the document for
// a value, and a null mText does not matter. The absolute height is passed because the frame may
// be upside down; SetFittedHeight restores the direction.
void cDisplayField::FitHeight(WORD handle) {
    // The height is not measured: the frame keeps a whole number of lines.
    if (cLayoutView* view = FittingView())
        SetFittedHeight(WholeLinesHeight(std::labs(mFrame.bottom - mFrame.top),
                                         FontLineHeight(*view), mMarginTop, mMarginBottom),
                        handle);
}

// ---- stored form -----------------------------------------------------------------------------

void cDisplayField::Write(cObjectStream& stream) const {
    stream.WriteByte(kDisplayFieldVersion);
    // This record includes mText, so the text last fetched is stored with the field. It is only a
    // leftover: a successful GetText overwrites it.
    cDisplayText::Write(stream);
    stream.WriteWord(mIdentity.GetId());
    stream.WriteWord(mIdentity.GetKind());
    stream.WriteDword(mSummaryFunctions);
    stream.WriteWord(mIdentity.GetAltId());
    stream.WriteWord(mTabOrder);
    stream.WriteByte(mExtraByte);
    stream.WriteWord(mExtraWord);
    stream.WriteWord(mFormatWord);
    stream.WriteObject(mDefiningText.get(), true);
    stream.WriteObject(mProgramText2.get(), true);
    stream.WriteObject(mProgramText1.get(), true);
    // The field-source slot: bound at run time, never stored.
    stream.WriteDword(0);
}

void cDisplayField::Read(cObjectStream& stream) {
    mDefiningText.reset();
    mProgramText0.reset();
    mProgramText1.reset();
    mProgramText2.reset();
    mWorkWordA = mWorkWordB = 0;
    mRuntimeValue = 0;
    stream.ReadByte();
    cDisplayText::Read(stream);
    // The identity's parts are not adjacent in the record, since the summary functions lie between
    // kind and number. They are collected first and joined once all three are read.
    const WORD id = stream.ReadWord();
    const WORD kind = stream.ReadWord();
    mSummaryFunctions = stream.ReadDword();
    const WORD altId = stream.ReadWord();
    mIdentity = cFieldIdentity(id, kind, altId);
    mTabOrder = stream.ReadWord();
    mExtraByte = stream.ReadByte();
    mExtraWord = stream.ReadWord();
    mFormatWord = stream.ReadWord();
    stream.ReadObject(mDefiningText);
    stream.ReadObject(mProgramText2);
    stream.ReadObject(mProgramText1);
    // Skips the field-source slot so that the stream stands at the end of this record.
    stream.ReadDword();
    mFieldSource = 0;
}
