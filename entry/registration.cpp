#include "entry/registration.h"

#include "entry/mode/add_edit_doc_mgr.h"
#include "entry/table/table_view_services.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include <memory>

namespace {

// Add/edit mode needs no right of its own.
class AddEditModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return 0; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cAddEditDocMgr>(&database, &session, database.GetAddEditViewKind());
    }
};

} // namespace

void RegisterEntry(cFrontEndRegistry& registry) {
    registry.SetService<cTableViewServices>(std::make_unique<cEntryTableViewServices>());
    registry.SetModeManager(kModeAddEdit, std::make_unique<AddEditModeManager>());
}
