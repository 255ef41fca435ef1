#pragma once
// cRegisteredFont: a font kept once in a font registry. Stored form:
// version 1, the face name's length n (32-bit), the n characters, the size
// (16-bit) and the style byte (16-bit, high byte 0). The face name is kept as
// it is stored, whether or not the machine has that face.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/visual/font.h"

class cRegisteredFont : public cFont, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    explicit cRegisteredFont(cStreamInit);
    // Face, size and style of `font`.
    explicit cRegisteredFont(const cFont& font);
    cRegisteredFont(const cRegisteredFont& other);
    cRegisteredFont& operator=(const cRegisteredFont&) = delete;
    ~cRegisteredFont() override;

    // Equal when CompareFont answers 0, ordered by it.
    bool IsEqual(const cObject& other) const override;
    int Compare(const cObject& other) const override;
    std::uint32_t Hash() const override;

    WORD GetClassID() const override { return kClassIdRegisteredFont; }
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;
    // By size first (-1 when this one is smaller, 1 when larger), then by
    // style (1 when the style bytes differ), then by face name without regard
    // to letter case; nothing else of the font counts.
    int CompareFont(const cFont& other) const;
};
