#include "engine/document/mode_document.h"

#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"

#include "shell/menus/menu_table.h"

#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/panorama.h"
#include "platform/ostrel/visual/visual.h"

cModeDocument::cModeDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                             std::initializer_list<WORD> groups,
                             std::initializer_list<WORD> commandsOff)
    : cVantorViewDoc(owner, session), mMode(mode), mGroups(groups), mCommandsOff(commandsOff) {}

cModeDocument::~cModeDocument() {
    DestroyViews();
}

cMenuTable* cModeDocument::SetMenuStates(cMenuTable* table) {
    cVantorViewDoc::SetMenuStates(table);
    if (!table)
        return table;
    for (WORD group : mGroups)
        table->SetStateByGroup(group, 1);
    for (WORD command : mCommandsOff)
        table->SetStateByCommand(command, 0);
    return table;
}

void cModeDocument::UpdateMenus(cMenu* menu, WORD word) {
    cVantorViewDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    for (WORD command : {kCmdPrintPreview, kCmdPrint, kCmdPrinterSetup, kCmdPageSetup})
        menu->SetEnabled(command, 1);
}

WORD cModeDocument::GetAcceleratorId() const {
    return mMode >= kModeAddEdit && mMode <= kModeMassDelete
               ? static_cast<WORD>(kFirstModeAccelerators + mMode - kModeAddEdit)
               : WORD{0};
}

cVisual* cModeDocument::CreateViews(WORD, WORD, WORD) {
    // No window yet: the mode's own view comes with the mode's own part.
    return new cVisual(nullptr);
}

void cModeDocument::SetLayout(cObject* form) {
    auto* task = dynamic_cast<cDbFormTask*>(form);
    cPersistent* layout = task ? task->GetLayout() : nullptr;
    if (layout != mLayout)
        mLayout = layout;
    if (mPanorama)
        mPanorama->Invalidate();
}
