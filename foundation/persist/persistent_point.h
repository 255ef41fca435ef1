#pragma once
// cPersistentPoint: the class library's point with a stored form: version 1,
// then x and y, 32-bit signed each.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/visual/rect.h"

class cPersistentPoint : public cPoint, public cPersistent {
public:
    cPersistentPoint() = default;
    cPersistentPoint(LONG x, LONG y) : cPoint{x, y} {}
    explicit cPersistentPoint(const cPoint& point) : cPoint(point) {}
    explicit cPersistentPoint(cStreamInit) {}
    ~cPersistentPoint() override;

    WORD GetClassID() const override { return kClassIdPersistentPoint; }
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
};
