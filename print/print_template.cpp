/*
 * Finds and loads a dialog template from the resource library and frees it on destruction, so the
 * object must live until the common dialog has returned.
 */
#include "print/print_template.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/window.h"

cPrintTemplate::cPrintTemplate(WORD id) {
    const cResourceModule* module = GetAppResourceModule();
    if (!module)
        return;
    // With no such resource the handle stays null, and the destructor frees nothing.
    if (HRSRC found = FindResource(module->GetInstance(), MAKEINTRESOURCE(id), RT_DIALOG))
        mHandle = LoadResource(module->GetInstance(), found);
}

cPrintTemplate::~cPrintTemplate() {
    if (mHandle)
        FreeResource(mHandle);
}

HWND cPrintTemplate::Owner() {
    const cApplication* app = cApplication::Current();
    return app && app->GetMainWindow() ? app->GetMainWindow()->GetHandle() : nullptr;
}
