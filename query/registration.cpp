#include "query/registration.h"

#include "query/add_edit_doc_mgr.h"
#include "query/assistant/assistant_runner.h"
#include "query/assistant/ia_pref.h"
#include "query/assistant/ia_script_task.h"
#include "query/owner_draw_ia_list_box.h"
#include "query/owner_draw_sort_list_box.h"
#include "query/spec_list_pane.h"
#include "query/vantor_ia_multi_edit_text.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/task_kinds.h"

#include "shell/app/control_factory.h"
#include "shell/app/front_end_registry.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/dialog_template_item.h"

namespace {

cVisual* MakeSortListBox(cDialogTemplateItem& item) {
    return new cOwnerDrawSortListBox(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                     item.GetParam4());
}

// Add/edit mode shows the records its search chooses; it needs no right of
// its own.
class AddEditRetrieveModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return 0; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cAddEditDocMgr>(&database, &session, database.GetAddEditViewKind());
    }
};

cVisual* MakeSpecListPane(cDialogTemplateItem& item) {
    return new cSpecListPane(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                             item.GetParam4());
}

cVisual* MakeChoiceList(cDialogTemplateItem& item) {
    return new cOwnerDrawIAListBox(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                   item.GetParam4());
}

cVisual* MakeRequestField(cDialogTemplateItem& item) {
    return new cVantorIAMultiEditText(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                      item.GetParam4());
}

} // namespace

void RegisterQuery(cFrontEndRegistry& registry) {
    // Record entry runs through its search.
    registry.SetModeManager(kModeAddEdit, std::make_unique<AddEditRetrieveModeManager>());
    // The sort dialogs' key list is built from their templates as the
    // program's own list.
    SetProgramControlMaker("cOwnerDrawSortListBox", &MakeSortListBox);
    // The tool bar's list of stored searches.
    SetProgramControlMaker("cSpecListPane", &MakeSpecListPane);
    // The query assistant's choice list and the field a request is typed in.
    SetProgramControlMaker("cOwnerDrawIAListBox", &MakeChoiceList);
    SetProgramControlMaker("cVantorIAMultiEditText", &MakeRequestField);
    // The query assistant, and its stored scripts.
    registry.SetService<cAssistantService>(std::make_unique<cAssistantRunner>());
    // The script menu of the user the view's session is logged in as.
    registry.SetScriptMenuBuilder(
        [](cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& table) {
            if (!session || !session->IsOpen())
                return;
            cIApref(cVantorApp::Current(), dynamic_cast<cDatabaseDoc*>(database), session)
                .InstallScriptMenu(table);
        });
    TaskKindsOf(registry).Set(kItemKindScript, [](cDbSession* session) {
        return std::make_unique<cIAScriptTask>(session);
    });
}
