#include "layout/model/pasted_objects.h"

#include "platform/ostrel/object.h"

void BindCopiedFields(cGraphicList&, const cGraphicObjectArray&) {}

void ForgetFieldInformation(const cGraphicObjectArray&) {}

std::unique_ptr<cGraphicObject> MakePastedObject(cGraphicList&, UINT, std::unique_ptr<cObject>) {
    return nullptr;
}
