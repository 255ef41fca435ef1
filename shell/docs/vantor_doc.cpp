/*
 * Common behaviour of documents that work on a database, whether they hang directly under the
 * database document or under another document. Commands enter through DoCommand; the printing ones
 * go to hooks registered with the application, so this code has no direct dependency on the
 * printing part. Questions about the database go through GetDatabase, which climbs the owner chain
 * when the document was built without one. Menu and activation calls climb through GetParentDoc
 * instead, until a document without a parent is reached.
 */
#include "shell/docs/vantor_doc.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/print_hooks.h"
#include "shell/menus/menu_table.h"

#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/collection.h"
#include "platform/ostrel/visual/menu.h"

#include <new>

OSTREL_DEFINE_CLASS(cVantorDoc, cDocument)

namespace {

// The print hooks registered with the application; none without one.
const cPrintHooks& GetPrintHooks() {
    // Static because a reference is returned: a local set of empty hooks would be gone before the
    // caller could read it.
    static const cPrintHooks none;
    const cVantorApp* app = cVantorApp::Current();
    return app ? app->GetRegistry().GetPrintHooks() : none;
}

// Without a run hook the user gets a message box and the action is dropped, so callers need no
// check of their own.
void RunPrint(cVantorDoc& document, PrintAction action, WORD flag1 = 0, WORD flag2 = 0) {
    const cPrintHooks& hooks = GetPrintHooks();
    if (!hooks.run) {
        cInfoMessage box(&document, cString("Printing is not available in this version yet."),
                         cString(kProgramTitle), MB_OK);
        box.Execute();
        return;
    }
    hooks.run(document, action, flag1, flag2);
}

} // namespace

cVantorDoc::cVantorDoc(cDatabaseDocBase* owner, cDbAppSession* context)
    : cDocument(owner), mDatabase(owner), mContext(context) {}

// Leaves mDatabase null, which makes GetDatabase search the owners and lets GetParentDoc answer a
// parent.
cVantorDoc::cVantorDoc(cDocument* owner, cDbAppSession* context, NoDatabase)
    : cDocument(owner), mDatabase(nullptr), mContext(context) {}

cVantorDoc::~cVantorDoc() {
    // Destroying the views may run the loop: no posted command may find the
    // document meanwhile.
    Retire();
    // mPrintInfo holds only what GetPrintInfo made, which is ours to delete.
}

cDatabaseDocBase* cVantorDoc::GetDatabase() const {
    if (mDatabase)
        return mDatabase;
    // Up the owner chain: a sub-document's owner knows the database document.
    for (cEventHandler* owner = GetOwner(); owner; owner = owner->GetNextHandler()) {
        if (auto* database = dynamic_cast<cDatabaseDocBase*>(owner))
            return database;
        // The first document of this class settles the search: its own answer is returned, even
        // when that is null.
        if (auto* document = ObjectCast<cVantorDoc>(owner))
            return document->GetDatabase();
        // An owner that is not a document ends the climb, so handlers beyond it are not searched.
        if (!ObjectCast<cDocument>(owner))
            break;
    }
    return nullptr;
}

WORD cVantorDoc::ActivateInDatabase() {
    cDatabaseDocBase* database = GetDatabase();
    return database ? database->ActivateCurrentMode(GetViewDocument()) : 0;
}

WORD cVantorDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCmdPrintPreview:
        PrintPreview();
        return 1;
    case kCmdPageSetup:
        PageSetup();
        return 1;
    case kCmdPrint:
        Print(1, 1);
        return 1;
    case kCmdPrinterSetup:
        PrinterSetup();
        return 1;
    case kCmdClose: {
        // Close goes straight to the application, past any owner between.
        cEventHandler* app = GetApplication();
        return app ? app->DoCommand(command, a, b, c) : 0;
    }
    default:
        return cDocument::DoCommand(command, a, b, c);
    }
}

// With ask at 0 the answer is 1 at once and nothing is offered for saving; otherwise the save
// question decides.
WORD cVantorDoc::Close(WORD a, WORD ask) {
    return ask ? QuerySaveOrDiscard(a) : 1;
}

// May create the print information as a side effect, since GetPrintInfo makes it on first use.
// Null when there is no information or no printerOf hook.
cObject* cVantorDoc::GetPrinterInfo() {
    cObject* info = GetPrintInfo();
    const cPrintHooks& hooks = GetPrintHooks();
    return info && hooks.printerOf ? hooks.printerOf(*info) : nullptr;
}

void cVantorDoc::PageSetup() {
    RunPrint(*this, PrintAction::PageSetup);
}

void cVantorDoc::PrintPreview() {
    RunPrint(*this, PrintAction::Preview);
}

void cVantorDoc::Print(WORD flag1, WORD flag2) {
    RunPrint(*this, PrintAction::Print, flag1, flag2);
}

void cVantorDoc::PrinterSetup() {
    RunPrint(*this, PrintAction::PrinterSetup);
}

void cVantorDoc::DisableMenuItems(cMenu* menu) {
    if (!menu || !menu->GetHandle())
        return;
    int count = GetMenuItemCount(menu->GetHandle());
    cDatabaseDocBase* database = GetDatabase();
    // The extra item is taken to be the last and stays as it is: with 5 items, positions 0 to 3
    // are greyed. A count of -1 from a failed GetMenuItemCount skips both this step and the loop.
    if (count > 0 && database && database->HasExtraMenuItem())
        --count;
    for (int item = 0; item < count; ++item)
        EnableMenuItem(menu->GetHandle(), static_cast<UINT>(item), MF_BYPOSITION | MF_GRAYED);
}

cObject* cVantorDoc::GetCurrentForm() {
    cDatabaseDocBase* database = GetDatabase();
    return database ? database->GetCurrentForm() : nullptr;
}

void cVantorDoc::CountPages(const cRect&, DWORD& columns, DWORD& rows) {
    columns = 0;
    rows = 0;
}

// Failures are reported here and answered with null, so callers must check the result.
std::unique_ptr<cOwnerDrawStrObject> cVantorDoc::CreateNameItem() {
    try {
        return std::make_unique<cOwnerDrawStrObject>(cString(), cOwnerDrawStrObject::kOwnCopy);
    } catch (const cException& exception) {
        ReportException(exception);
    } catch (const std::bad_alloc&) {
        ReportException(cCodedException(sizeof(cOwnerDrawStrObject), 1, "no memory for the name"));
    }
    return nullptr;
}

// Made on first demand and kept for later calls. After giving up, mPrintInfo is still null, so the
// next call starts a fresh round of attempts.
cObject* cVantorDoc::GetPrintInfo() {
    if (mPrintInfo)
        return mPrintInfo.get();
    const cPrintHooks& hooks = GetPrintHooks();
    if (!hooks.makePrintInfo)
        return nullptr; // no printing in this program
    // A failure is reported and tried again, but a failure that persists is
    // given up: asking again for ever would hang the program.
    for (int attempt = 0; attempt < kConstructionAttempts && !mPrintInfo; ++attempt) {
        // A null result is thrown inside this try so that it is reported and uses up an attempt,
        // just like a maker that throws a cException.
        try {
            mPrintInfo = hooks.makePrintInfo();
            // A maker that answers nothing had no memory for it.
            if (!mPrintInfo)
                throw cCodedException(0, 1, "no print information was made");
        } catch (const cException& exception) {
            ReportException(exception);
        }
    }
    if (mPrintInfo)
        mOwnsPrintInfo = true;
    return mPrintInfo.get();
}

// A document holding its own database pointer is the top of its chain, even though it has an
// owner.
cVantorDoc* cVantorDoc::GetParentDoc() const {
    if (mDatabase)
        return nullptr;
    return ObjectCast<cVantorDoc>(GetOwner());
}

// The call climbs first and only the topmost document clears the states, so an override that calls
// this before switching on its own groups starts from a cleared table. A null table is accepted
// and returned unchanged.
cMenuTable* cVantorDoc::SetMenuStates(cMenuTable* table) {
    if (cVantorDoc* parent = GetParentDoc())
        parent->SetMenuStates(table);
    else if (table)
        table->SetAllStates(0);
    return table;
}

void cVantorDoc::OnMenuObject(cObject* object) {
    if (cVantorDoc* parent = GetParentDoc())
        parent->OnMenuObject(object);
}

// Only passes the call upwards; at the topmost document it ends without effect.
void cVantorDoc::Activate(cToolDirector* tools) {
    if (cVantorDoc* parent = GetParentDoc())
        parent->Activate(tools);
}
