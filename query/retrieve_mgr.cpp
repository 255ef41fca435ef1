/*
 * Switches a mode between its search phase (0) and its work phase (1), with each command setting
 * the phase before the matching document is shown. Run passes the typed search to the derived mode
 * through SetRetrieveSpec, while Cancel leaves the search in force untouched and asks for it to be
 * loaded at the next show.
 */
#include "query/retrieve_mgr.h"

#include "query/ret_sort_doc.h"

#include "engine/session/db_stored_object.h"

#include "controls/tools/tool_director.h"

#include "foundation/core/error_reporter.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"

// Defined here because the unique_ptr needs the complete cRetSortDoc to delete it.
cRetrieveMgr::~cRetrieveMgr() = default;

void cRetrieveMgr::SetSpecDocument(std::unique_ptr<cRetSortDoc> document) {
    mSpecDocument = std::move(document);
}

void cRetrieveMgr::MarkSpecShown(cRetSortDoc& document) {
    // A refused text gives null, and the search in force then stays as it was.
    if (cDbRetrieveSpec* spec = document.GetCommittedSpec())
        SetRetrieveSpec(*spec);
}

bool cRetrieveMgr::CancelOffered() {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    const cVisual* cancel = tools ? tools->GetControl(kCmdCancelSpec) : nullptr;
    return !cancel || cancel->IsEnabled();
}

WORD cRetrieveMgr::DoRetrieveCommand(WORD command) {
    try {
        switch (command) {
        case kCmdShowRetrieveSpec:
            mPhase = 0;
            if (mReloadSpec && mSpecDocument)
                if (cDbRetrieveSpec* spec = GetRetrieveSpec())
                    mSpecDocument->LoadSpec(*spec);
            // Must follow LoadSpec, since loading counts as a change; cleared here, the mark
            // reflects only later changes.
            if (mSpecDocument)
                mSpecDocument->ClearSpecAccepted();
            ShowCurrentPhase();
            return 1;
        case kCmdRunSpec:
        case kCmdRunSpecTool:
            // Returns 1 although nothing runs, so the command still counts as handled.
            if (mPhase != 0)
                return 1;
            mPhase = 1;
            if (mSpecDocument && mSpecDocument->GetSpecAccepted())
                MarkSpecShown(*mSpecDocument);
            ShowCurrentPhase();
            OnSpecRun();
            return 1;
        case kCmdCancelSpec:
        case kCmdCancelDialog:
            if (mPhase != 0 || !CancelOffered())
                return 1;
            mPhase = 1;
            ReloadSpecWhenShown();
            OnSpecCancelled();
            ShowCurrentPhase();
            return 1;
        default:
            return 0;
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}
