/*
 * Shows a warning box over the dialog, with text and caption from the same resource group, and
 * then goes back to the refused control. The control is made current last, after the box has run.
 */
#include "designer/refusal.h"

#include "layout/layout_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/base_dialog.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/windows.h"

void RefuseItem(cBaseDialog& dialog, WORD id, WORD message) {
    const cResourceModule& resources = AppResourceModule();
    cWarningMessage box(&dialog, resources.LoadGroupString(kLayoutMessageGroup, message),
                        resources.LoadGroupString(kLayoutMessageGroup, kLayoutMessageCaption),
                        MB_OK);
    box.Execute();
    dialog.MakeItemCurrent(id);
}
