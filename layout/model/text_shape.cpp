/*
 * Ties a display text to a field object by stored identity, not by pointer. Linking copies the
 * field's three identity words, and every lookup searches the owning list afresh, so a link
 * outlives storage and copying and simply finds nothing once no field matches. Assign, Write and
 * Read handle the display text part first and the identity after it.
 */
#include "layout/model/text_shape.h"

#include "layout/model/display_field.h"
#include "layout/model/list_walk.h"

#include "foundation/persist/object_stream.h"

cTextShape::cTextShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                       const cRect& frame)
    : cDisplayText(owner, attributes, frame) {}

cTextShape::cTextShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                       const cRect& frame, const cString& text)
    : cDisplayText(owner, attributes, frame, text) {}

cTextShape::cTextShape(cStreamInit marker) : cDisplayText(marker) {}

cTextShape::~cTextShape() = default;

void cTextShape::Assign(const cTextShape& source) {
    cDisplayText::Assign(source);
    mLinkedIdentity = source.mLinkedIdentity;
}

std::unique_ptr<cGraphicObject> cTextShape::Clone() const {
    // The copy names the same owner but is not put into its list; Assign then carries over the
    // link, which the constructor leaves at its default.
    auto clone = std::make_unique<cTextShape>(mOwner, DefaultDrawingAttributes(), mFrame,
                                              mText ? cString(*mText) : cString());
    clone->Assign(*this);
    return clone;
}

cDisplayField* cTextShape::FindLinkedField() const {
    if (!mOwner)
        return nullptr;
    cDisplayField* found = nullptr;
    ForEachObjectDeep(*mOwner, [&](cGraphicObject& o) {
        // The callback returns nothing that could stop the walk, so the test of found keeps the
        // first match when several fields share an identity.
        if (!found && o.IsFieldObject()) {
            auto* field = static_cast<cDisplayField*>(&o);
            if (field->GetIdentity() == mLinkedIdentity)
                found = field;
        }
    });
    return found;
}

void cTextShape::LinkToField(const cDisplayField* field) {
    mLinkedIdentity =
        field ? cFieldIdentity(field->GetFieldId(), field->GetFieldKind(), field->GetFieldNumber())
              : cFieldIdentity();
}

WORD cTextShape::GetClassID() const {
    return kClassIdTextShape;
}

WORD cTextShape::GetObjectType() const {
    return kTypeText;
}

bool cTextShape::HasText() const {
    return true;
}

bool cTextShape::IsType(WORD typeCode) const {
    return typeCode == kTypeText || cDisplayText::IsType(typeCode);
}

bool cTextShape::HitTest(const cRect& rect) const {
    return !IsHidden() && cDisplayText::HitTest(rect);
}

void cTextShape::Write(cObjectStream& stream) const {
    stream.WriteByte(kTextShapeVersion);
    cDisplayText::Write(stream);
    stream.WriteWord(mLinkedIdentity.GetId());
    stream.WriteWord(mLinkedIdentity.GetKind());
    stream.WriteWord(mLinkedIdentity.GetAltId());
}

void cTextShape::Read(cObjectStream& stream) {
    stream.ReadByte();
    cDisplayText::Read(stream);
    // Read into locals because C++ leaves the order of evaluating arguments open, and reads inside
    // the call could swap the words.
    const WORD id = stream.ReadWord();
    const WORD kind = stream.ReadWord();
    const WORD altId = stream.ReadWord();
    mLinkedIdentity = cFieldIdentity(id, kind, altId);
}
