#pragma once
// cPersistentRect: the class library's rectangle with a stored form:
// version 1, then left, top, right and bottom, 32-bit signed each.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/visual/rect.h"

class cPersistentRect : public cRect, public cPersistent {
public:
    cPersistentRect() = default;
    cPersistentRect(LONG left, LONG top, LONG right, LONG bottom)
        : cRect{left, top, right, bottom} {}
    cPersistentRect(const cPoint& topLeft, const cPoint& bottomRight)
        : cRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
    explicit cPersistentRect(const cRect& rect) : cRect(rect) {}
    explicit cPersistentRect(cStreamInit) {}
    ~cPersistentRect() override;

    WORD GetClassID() const override { return kClassIdPersistentRect; }
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
};

// A rectangle's four fields in the stream, in field order.
void WriteRectFields(cObjectStream& stream, const cRect& rect);
cRect ReadRectFields(cObjectStream& stream);
