#pragma once
// cTextShape: a field label: a display text that remembers the field
// object it labels, so that the label moves, hides and goes with its field.
//
// Stored record (class 0xFC0D): version 1; the display text's record; the
// linked identity: id, kind, altId (2 bytes each).

#include "layout/model/display_text.h"
#include "layout/model/field_identity.h"

class cDisplayField;

inline constexpr BYTE kTextShapeVersion = 1;

class cTextShape : public cDisplayText {
public:
    cTextShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    cTextShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame,
               const cString& text);
    explicit cTextShape(cStreamInit);
    ~cTextShape() override;

    // The display text's Assign, then the linked identity.
    void Assign(const cTextShape& source);

    // The field object of the same layout with the linked identity, found
    // depth first through groups; null when there is none.
    cDisplayField* FindLinkedField() const;
    const cFieldIdentity& GetLinkedIdentity() const { return mLinkedIdentity; }
    // Links the label to the field (null: to none).
    void LinkToField(const cDisplayField* field);

    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    WORD GetObjectType() const override;
    bool HasText() const override;
    bool IsType(WORD typeCode) const override;
    // A hidden label is never hit.
    bool HitTest(const cRect& rect) const override;

private:
    cFieldIdentity mLinkedIdentity;
};
