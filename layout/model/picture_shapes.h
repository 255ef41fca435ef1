#pragma once
// The picture and button objects of a layout, each a rectangle that owns
// one member:
// - cMetafileShape: a metafile picture fitted into its frame by the
//   picture's own fit settings (pasted pictures, pictures from record
//   entry);
// - cBitmapShape: a bitmap stretched over its frame (pasted bitmaps);
// - cButtonShape: a raised rounded box whose caption is the name of the
//   query-assistant script attached to it.
//
// Stored records (classes 0xFC0C, 0xFC08, 0xFC0B): version 1; the graphic
// object's record; the member's record (a picture 0xF82C, a bitmap 0xF82B,
// a script name 0xF82D) or the null record.

#include "layout/model/rect_shape.h"

#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_bitmap.h"
#include "foundation/persist/persistent_metafile.h"
#include "foundation/persist/persistent_string.h"

#include <memory>

class cObjectStream;

inline constexpr BYTE kPictureShapeVersion = 1;
// The corners of a button's rounded box.
inline constexpr LONG kButtonCorner = 5;

// Copies of the members (a picture with its rectangles and fit settings,
// a bitmap's pixels, a name).
std::unique_ptr<cPersistentMetafile> CopyMember(const cPersistentMetafile& source);
std::unique_ptr<cPersistentBitmap> CopyMember(const cPersistentBitmap& source);
std::unique_ptr<cPersistentString> CopyMember(const cPersistentString& source);

// A rectangle that owns one member, stored after the graphic object's
// record; the three classes below differ in the member and their drawing.
template <class Member, WORD ClassId, WORD TypeCode> class cMemberShape : public cRectShape {
public:
    cMemberShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame)
        : cRectShape(owner, attributes, frame) {}
    explicit cMemberShape(cStreamInit marker) : cRectShape(marker) {}

    // The rectangle's Assign, then a copy of the source's member (or none).
    void Assign(const cMemberShape& source) {
        cGraphicObject::Assign(source);
        mMember = source.mMember ? CopyMember(*source.mMember) : nullptr;
    }

    WORD GetClassID() const override { return ClassId; }
    WORD GetObjectType() const override { return TypeCode; }
    bool IsType(WORD typeCode) const override {
        return typeCode == TypeCode || cRectShape::IsType(typeCode);
    }
    void Write(cObjectStream& stream) const override {
        stream.WriteByte(kPictureShapeVersion);
        WriteBase(stream);
        stream.WriteObject(mMember.get(), true);
    }
    void Read(cObjectStream& stream) override {
        stream.ReadByte();
        ReadBase(stream);
        stream.ReadObject(mMember);
    }

protected:
    std::unique_ptr<Member> mMember;
};

class cMetafileShape
    : public cMemberShape<cPersistentMetafile, kClassIdMetafileShape, kTypeMetafile> {
public:
    using cMemberShape::cMemberShape;
    ~cMetafileShape() override;

    cPersistentMetafile* GetPicture() const { return mMember.get(); }
    // Takes the picture.
    void SetPicture(std::unique_ptr<cPersistentMetafile> picture) { mMember = std::move(picture); }

    std::unique_ptr<cGraphicObject> Clone() const override;
    // The picture fitted into the frame by its own fit settings.
    void DrawShape(cPane& pane) override;
};

class cBitmapShape : public cMemberShape<cPersistentBitmap, kClassIdBitmapShape, kTypeBitmap> {
public:
    using cMemberShape::cMemberShape;
    ~cBitmapShape() override;

    cPersistentBitmap* GetBitmap() const { return mMember.get(); }
    // Takes the bitmap.
    void SetBitmap(std::unique_ptr<cPersistentBitmap> bitmap) { mMember = std::move(bitmap); }

    std::unique_ptr<cGraphicObject> Clone() const override;
    // The whole bitmap stretched over the frame.
    void DrawShape(cPane& pane) override;
};

class cButtonShape : public cMemberShape<cPersistentString, kClassIdButtonShape, kTypeButton> {
public:
    using cMemberShape::cMemberShape;
    ~cButtonShape() override;

    std::unique_ptr<cGraphicObject> Clone() const override;
    // A raised rounded box with the script's name as its caption.
    void DrawShape(cPane& pane) override;
    // The attached script's name, or null.
    const cString* GetAttachment() const override;
    // Null takes the name away; otherwise the name becomes a copy.
    void SetAttachment(const cString* name) override;
};
