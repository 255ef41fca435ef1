/*
 * Hands the front end's registry what it needs to start the mass operations: a mode manager for
 * each of the two modes, stored under its mode constant, and a runner for each of the three
 * services, stored under its service type. A manager tells which right its mode needs and builds
 * the mode's document when asked. The registry is given ownership of all five objects.
 */
#include "massops/registration.h"

#include "massops/copy/copy_db_command.h"
#include "massops/export/export_mgr.h"
#include "massops/import/import_mgr.h"
#include "massops/massdelete/mass_delete_doc_mgr.h"
#include "massops/massupdate/mass_update_doc_mgr.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include <memory>

namespace {

// Mass delete needs the right to delete many records.
class MassDeleteModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return kRightMassDelete; }
    // The manager keeps no state: each call makes a new document for the database and session
    // passed in, and the caller owns it.
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cMassDeleteDocMgr>(&database, &session);
    }
};

// Mass update needs the right to update many records.
class MassUpdateModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return kRightMassUpdate; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cMassUpdateDocMgr>(&database, &session);
    }
};

} // namespace

void RegisterMassOps(cFrontEndRegistry& registry) {
    registry.SetModeManager(kModeMassUpdate, std::make_unique<MassUpdateModeManager>());
    registry.SetModeManager(kModeMassDelete, std::make_unique<MassDeleteModeManager>());
    // The template argument is the service type, not the runner's, so a caller can ask for the
    // service without knowing the class behind it.
    registry.SetService<cCopyDatabaseService>(std::make_unique<cCopyDatabaseRunner>());
    registry.SetService<cImportService>(std::make_unique<cImportRunner>());
    registry.SetService<cExportService>(std::make_unique<cExportRunner>());
}
