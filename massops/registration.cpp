#include "massops/registration.h"

#include "massops/massdelete/mass_delete_doc_mgr.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include <memory>

namespace {

// Mass delete needs the right to delete many records.
class MassDeleteModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return kRightMassDelete; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cMassDeleteDocMgr>(&database, &session);
    }
};

} // namespace

void RegisterMassOps(cFrontEndRegistry& registry) {
    registry.SetModeManager(kModeMassDelete, std::make_unique<MassDeleteModeManager>());
}
