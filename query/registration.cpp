#include "query/registration.h"

#include "query/owner_draw_sort_list_box.h"

#include "shell/app/control_factory.h"
#include "shell/app/front_end_registry.h"

#include "platform/ostrel/visual/dialog_template_item.h"

namespace {

cVisual* MakeSortListBox(cDialogTemplateItem& item) {
    return new cOwnerDrawSortListBox(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                     item.GetParam4());
}

} // namespace

void RegisterQuery(cFrontEndRegistry&) {
    // The sort dialogs' key list is built from their templates as the
    // program's own list.
    SetProgramControlMaker("cOwnerDrawSortListBox", &MakeSortListBox);
}
