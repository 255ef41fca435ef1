/*
 * Makes a tool's GDI object on first request, keeps it for later requests and deletes it on Reset
 * or destruction.
 */
#include "platform/ostrel/visual/draw_tool.h"

#include "platform/ostrel/coded_exception.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cDrawTool, cObject)

cDrawTool::~cDrawTool() {
    if (mObject)
        DeleteObject(mObject);
}

void* cDrawTool::GetObjectHandle() const {
    if (!mObject) {
        mObject = MakeObject();
        // After a refusal mObject stays null, so the next call tries again.
        if (!mObject)
            throw cCodedException(0, kCodedKindRefused, "GDI refused a drawing tool");
    }
    return mObject;
}

void cDrawTool::Reset() {
    if (mObject)
        DeleteObject(mObject);
    mObject = nullptr;
}
