/*
 * Runs the mass delete mode as a thin layer over one search document, to which views, closing, the
 * retrieve spec and the deletion are passed on. Setup has to come first because it creates that
 * document, and the other methods test for its absence. For an assistant answer, TakeAnswer puts
 * the criteria into the search form and StartOperation then deletes by them.
 */
#include "massops/massdelete/mass_delete_doc_mgr.h"

#include "massops/massdelete/mass_delete_spec_doc.h"
#include "massops/massops_ids.h"

#include "engine/document/assistant_answer.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_stored_object.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"

cMassDeleteDocMgr::cMassDeleteDocMgr(cDatabaseDocBase* owner, cDbAppSession* session)
    : cModeDocument(owner, session, kModeMassDelete, {0x2100, 0x5000, 0x5100, kMenuMassDelete},
                    {0x2111}) {}

cMassDeleteDocMgr::~cMassDeleteDocMgr() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
}

cMassDeleteSpecDoc* cMassDeleteDocMgr::GetDeleteDocument() const {
    // The cast holds because Setup installs a cMassDeleteSpecDoc; with no document yet, null
    // passes through and callers must test for it.
    return static_cast<cMassDeleteSpecDoc*>(GetSpecDocument());
}

WORD cMassDeleteDocMgr::Setup() {
    try {
        SetSpecDocument(std::make_unique<cMassDeleteSpecDoc>(this, GetDatabase(), GetContext()));
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    SetPhase(0);
    // A 0 from here means the hold on the database was not obtained, although the search document
    // already exists by then.
    return GetSpecDocument()->Setup();
}

cVantorDoc* cMassDeleteDocMgr::GetViewDocument() {
    if (cRetSortDoc* spec = GetSpecDocument())
        return spec;
    return this;
}

void cMassDeleteDocMgr::DestroyViews() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    cModeDocument::DestroyViews();
}

WORD cMassDeleteDocMgr::Close(WORD a, WORD ask) {
    // The search document closes first because it can refuse: on 0 the base class's close does not
    // run.
    if (cRetSortDoc* spec = GetSpecDocument())
        if (spec->Close(a, ask) == 0)
            return 0;
    return cModeDocument::Close(a, ask);
}

cDbRetrieveSpec* cMassDeleteDocMgr::GetRetrieveSpec() {
    cRetSortDoc* spec = GetSpecDocument();
    return spec ? spec->GetSpec() : nullptr;
}

void cMassDeleteDocMgr::SetRetrieveSpec(cDbRetrieveSpec& spec) {
    if (cRetSortDoc* document = GetSpecDocument())
        document->ShowNewSpec(spec);
}

void cMassDeleteDocMgr::ShowCurrentPhase() {
    if (cRetSortDoc* spec = GetSpecDocument()) {
        spec->SetLayout(CurrentFormTask());
        ActivateInDatabase();
    }
}

WORD cMassDeleteDocMgr::TakeAnswer(const cAssistantAnswer& answer) {
    cRetSortDoc* spec = GetSpecDocument();
    // Settles the criteria now in the form before they are replaced; IDCANCEL keeps them and
    // declines the answer.
    if (!spec || spec->ApplySpecChange(1) == IDCANCEL)
        return 1;
    try {
        // An answer without criteria deletes every record, after the
        // question that names them all.
        if (const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec())
            spec->ShowNewSpec(*retrieve);
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
    return 0;
}

void cMassDeleteDocMgr::StartOperation() {
    if (cMassDeleteSpecDoc* spec = GetDeleteDocument())
        spec->StartOperation();
}
