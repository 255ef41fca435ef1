/*
 * Ties the label code to the two places that build things by key. The registry gets the label
 * task's maker under its kind; the two preview makers go under class names, which a dialog
 * template item must carry exactly to get its control.
 */
#include "labels/registration.h"

#include "labels/label_preview_area.h"
#include "labels/label_task.h"
#include "labels/options_label_preview_area.h"

#include "engine/session/task_kinds.h"

#include "shell/app/control_factory.h"

#include "platform/ostrel/visual/dialog_template_item.h"

namespace {

// Hands over a bare pointer and keeps no hold on the control.
cVisual* MakeSheetPreview(cDialogTemplateItem& item) {
    return new cLabelPreviewArea(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                 item.GetParam4());
}

cVisual* MakeOptionsPreview(cDialogTemplateItem& item) {
    return new cOptionsLabelPreviewArea(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                        item.GetParam4());
}

} // namespace

void RegisterLabels(cFrontEndRegistry& registry) {
    TaskKindsOf(registry).Set(
        kTaskLabel, [](cDbSession* session) { return std::make_unique<cLabelTask>(session); });
    // The label sheet previews of the label dialogs.
    SetProgramControlMaker("cLabelPreviewArea", &MakeSheetPreview);
    SetProgramControlMaker("cOptionsLabelPreviewArea", &MakeOptionsPreview);
}
