/*
 * Shows who holds a database that the session wants to lock, and tries the lock again on request.
 * Run fills the list and enters the modal loop; OK empties the list, asks the session for the
 * lock, and either ends the dialog with the answer or fills the list again for another try. The
 * result starts as DBERR_LOCKED, so leaving without an answer counts as giving up. The query form
 * adds one command and reports exceptions that the base handling lets through.
 */
#include "engine/document/lock_dialog.h"

#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/pane.h"

#include "platform/win/windows.h"

// ---- the holders' lines ------------------------------------------------------------

cLockHolderItem::cLockHolderItem(const cString& text, WORD flags)
    : cOwnerDrawStrObject(text, flags) {}

cLockHolderItem::~cLockHolderItem() = default;

void cLockHolderItem::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    mItemRect = rect;
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    // The old background mode is put back after the text, so the change does not outlast this
    // line.
    const int mode = SetBkMode(dc, TRANSPARENT);
    pane.DrawTextAt(rect.left + indent, rect.top, GetText());
    SetBkMode(dc, mode);
}

// The background comes first because DrawItem writes transparently and would leave the earlier
// pixels showing. The selection state is ignored.
void cLockHolderItem::HighlightItem(cPane& pane, const cRect& rect, WORD indent, WORD) {
    pane.PaintBackground(rect);
    DrawItem(pane, rect, indent);
}

void cLockHolderItem::DrawItemFocus(cPane&, const cRect&, WORD) {}

// ---- the dialogs ---------------------------------------------------------------------

cLockDialog::cLockDialog(cObject* owner, cDbSession* session)
    : cBaseDialog(owner, 1), mSession(session) {}

cLockDialog::~cLockDialog() = default;

void cLockDialog::BindTemplate() {
    SetTemplate(this, kTemplateLock);
}

cListBox* cLockDialog::HolderList() const {
    return ObjectCast<cListBox>(GetItem(kLockHolderList));
}

WORD cLockDialog::Run() {
    Refresh();
    // Giving up is the answer of a run that ends without a command.
    SetResult(DBERR_LOCKED);
    RunModal();
    return GetResult();
}

void cLockDialog::Refresh() {
    cListBox* list = HolderList();
    if (!list || !mSession)
        return;
    // Set by GetLockHolders and read only when it names nobody: nonzero then picks the text for an
    // unnamed holder, 0 the text for no holders.
    WORD flag = 0;
    std::unique_ptr<cOrderedCollection> holders;
    try {
        holders = mSession->GetLockHolders(0, &flag);
    } catch (const cException& e) {
        ReportException(e);
        return;
    }
    try {
        if (!holders || holders->IsEmpty()) {
            const long text = flag ? kTextUnnamedHolder : kTextNoHolders;
            // The loaded text is a temporary, so the item has to keep its own copy.
            list->AddItem(new cOwnerDrawStrObject(
                AppResourceModule().LoadGroupString(kGroupSessionQuestions, text),
                cOwnerDrawStrObject::kOwnCopy));
            return;
        }
        // The names belong to `holders`, which is destroyed when this method returns, so each line
        // copies its text too.
        for (std::size_t i = 0; i < holders->Count(); ++i)
            if (const auto* name = holders->AtAs<cString>(i))
                list->AddItem(new cLockHolderItem(*name, cOwnerDrawStrObject::kOwnCopy));
    } catch (const cCodedException&) {
        // A line the list could not take is left out; the others stay.
    } catch (const cException& e) {
        ReportException(e);
    }
}

WORD cLockDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCommandCancel:
        SetResult(DBERR_LOCKED);
        EndDialog(command);
        return 1;
    case kCommandOK: {
        // The old lines go before the new attempt because Refresh only adds lines. Drawing is off
        // while they are removed, and one repaint follows.
        if (cListBox* list = HolderList()) {
            const HWND handle = list->GetHandle();
            SendMessage(handle, WM_SETREDRAW, FALSE, 0);
            list->DeleteAllItems();
            SendMessage(handle, WM_SETREDRAW, TRUE, 0);
            list->Invalidate(nullptr, true);
        }
        // LockDatabase can refuse by returning a status or by throwing cEngineError; both end up
        // in this variable. Without a session it stays DBERR_LOCKED.
        WORD status = DBERR_LOCKED;
        try {
            status = mSession ? mSession->LockDatabase() : DBERR_LOCKED;
        } catch (const cEngineError& e) {
            // Any other refusal ends the dialog with it, for the caller.
            status = e.GetStatus();
        }
        // Success ends the dialog as well: 0 differs from DBERR_LOCKED and becomes the result.
        // Only DBERR_LOCKED keeps the dialog open, with the holders asked for again.
        if (status != DBERR_LOCKED) {
            SetResult(status);
            EndDialog(command);
        } else {
            Refresh();
        }
        return 1;
    }
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}

void cLockDialog::ItemSelected(WORD id, WORD) {
    if (id == kLockHolderList)
        MakeItemCurrent(kCommandOK);
}

void cLockDialog::ItemDoubleClicked(WORD id, WORD) {
    if (id == kLockHolderList)
        MakeItemCurrent(kCommandOK);
}

cLockQueryDialog::~cLockQueryDialog() = default;

void cLockQueryDialog::BindTemplate() {
    SetTemplate(this, kTemplateLockQuery);
}

WORD cLockQueryDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // The base class catches only cEngineError around the lock; other library exceptions arrive
    // here, and as EndDialog has not run, the dialog stays open.
    try {
        if (command == kCmdLockGoOn) {
            SetResult(kCmdLockGoOn);
            EndDialog(command);
            return 1;
        }
        return cLockDialog::DoCommand(command, a, b, c);
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}
