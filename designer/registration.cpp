#include "designer/registration.h"

#include "designer/design_document.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include "platform/dbeng/dbeng.h"

#include <memory>

namespace {

// Form design needs right 5, or 15 while the database's restriction
// protects its forms (bit 31 of the mask).
class DesignModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession& session) const override {
        cString text;
        DWORD mask = 0;
        session.Op1113(text, &mask);
        return (mask & DB_RESTRICTIONPROTECTED) ? kRightProtectedDesign : kRightDesign;
    }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cDesignDocument>(&database, &session);
    }
};

} // namespace

void RegisterDesigner(cFrontEndRegistry& registry) {
    registry.SetModeManager(kModeFormDesign, std::make_unique<DesignModeManager>());
}
