/*
 * Fills the front-end registry with a manager for each of the database document's six modes. A
 * manager answers two questions: which right the mode needs, and how to make its document from the
 * database document and the session. The managers keep no document themselves; MakeDocument hands
 * a new one to the caller on each call. RegisterStandInModes is the entry point, and
 * FormDesignRight works out the one right that depends on the session.
 */
#include "engine/document/stand_in_modes.h"

#include "engine/document/database_doc.h"
#include "engine/document/mode_add_edit.h"
#include "engine/document/mode_form_design.h"
#include "engine/document/mode_mass_delete.h"
#include "engine/document/mode_mass_update.h"
#include "engine/document/mode_report_manager.h"
#include "engine/document/mode_structure.h"
#include "engine/engine_ids.h"

#include "shell/app/front_end_registry.h"

#include "platform/dbeng/dbeng.h"

#include <memory>

namespace {

// A stand-in made with the database document and its session alone, after
// a fixed right.
template <class Mode> class StandIn : public cModeManager {
public:
    // The right is fixed at registration; the session is not consulted for it later.
    explicit StandIn(WORD right) : mRight(right) {}
    WORD GetRight(cDbAppSession&) const override { return mRight; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<Mode>(&database, &session);
    }

private:
    WORD mRight;
};

// Add/edit mode needs no right and shows the view kind it showed last.
class StandInAddEdit : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return 0; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        // The view kind is read when the document is made, not at registration, so each new
        // document gets the kind the database document holds at that moment.
        return std::make_unique<cAddEditStandIn>(&database, &session,
                                                 database.GetAddEditViewKind());
    }
};

class StandInFormDesign : public cModeManager {
public:
    WORD GetRight(cDbAppSession& session) const override { return FormDesignRight(session); }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cFormDesignStandIn>(&database, &session);
    }
};

// The structure editor as a mode, not for a new database.
class StandInStructure : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return kRightStructure; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cDatabaseStructureDoc>(&database, &session, 0);
    }
};

} // namespace

// Chooses the right from the session's restriction mask: the protected-design right when
// DB_RESTRICTIONPROTECTED is set, otherwise the plain design right. The text is not used here. The
// mask starts at 0, so if the call leaves it alone the answer is kRightDesign.
WORD FormDesignRight(cDbAppSession& session) {
    cString text;
    DWORD mask = 0;
    session.Op1113(text, &mask);
    return (mask & DB_RESTRICTIONPROTECTED) ? kRightProtectedDesign : kRightDesign;
}

void RegisterStandInModes(cFrontEndRegistry& registry) {
    registry.SetModeManager(kModeAddEdit, std::make_unique<StandInAddEdit>());
    registry.SetModeManager(kModeFormDesign, std::make_unique<StandInFormDesign>());
    // Modes with a constant right, whose document takes just the two pointers, share the StandIn
    // template; the others need a class of their own.
    registry.SetModeManager(kModeReportManager,
                            std::make_unique<StandIn<cDesignReportMgrDoc>>(kRightDesign));
    registry.SetModeManager(kModeStructure, std::make_unique<StandInStructure>());
    registry.SetModeManager(kModeMassUpdate,
                            std::make_unique<StandIn<cMassUpdateDocMgr>>(kRightMassUpdate));
    registry.SetModeManager(kModeMassDelete,
                            std::make_unique<StandIn<cMassDeleteDocMgr>>(kRightMassDelete));
}
