/*
 * Connects the layout designer to the form design mode. RegisterDesigner hands the registry a
 * manager, which answers the right for that mode and makes a cDesignDocument for the database and
 * session it is given.
 */
#include "designer/registration.h"

#include "designer/design_document.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/mode_form_design.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include <memory>

namespace {

// Holds no state: database and session come with each call, so the one registered object serves
// them all. The caller owns each document made.
class DesignModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession& session) const override { return FormDesignRight(session); }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cDesignDocument>(&database, &session);
    }
};

} // namespace

void RegisterDesigner(cFrontEndRegistry& registry) {
    registry.SetModeManager(kModeFormDesign, std::make_unique<DesignModeManager>());
}
