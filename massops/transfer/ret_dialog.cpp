/*
 * Offers a list of retrieve specs and writes the one chosen into the caller's spec. Execute fills
 * the list through InitDialog before the dialog runs; OK, by button or double-click, goes through
 * DoCommand to OnOK, which turns the selected position back into a choice with ChoiceAt. Entries
 * carry nothing but their text, so the order in which InitDialog adds them and the positions
 * ChoiceAt expects must be changed together.
 */
#include "massops/transfer/ret_dialog.h"

#include "massops/massops_ids.h"

#include "query/query_ids.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"
#include "foundation/core/app_resources.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"

#include <memory>

OSTREL_DEFINE_CLASS(cRetDlg, cBaseDialog)

cRetDlg::cRetDlg(cObject* owner, cDatabaseDoc* database, cDbRetrieveSpec* spec, WORD inEffect)
    : cBaseDialog(owner, 1), mDatabase(database), mSpec(spec), mInEffect(inEffect) {
    SetTemplate(this, kTemplateRetrieveChoice);
}

cRetDlg::~cRetDlg() = default;

int cRetDlg::Execute() {
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(1);
    InitDialog();
    return cBaseDialog::Execute();
}

void cRetDlg::InitDialog() {
    auto* list = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kRetChoiceList));
    if (!list)
        throw cException("the retrieve choice's template lacks its list");
    // Emptied first, so that filling the list again does not double its entries.
    list->DeleteAllItems();
    std::vector<cString> names;
    if (mDatabase && mDatabase->GetSession()) {
        const std::unique_ptr<cOrderedCollection> stored =
            mDatabase->GetSession()->ListStoredItems(kTaskRetrieve, 0);
        if (stored) {
            // The stored names alone are sorted; the fixed texts keep their places above them.
            stored->Sort();
            for (std::size_t i = 0; i < stored->Count(); ++i)
                if (const cString* name = stored->AtAs<cString>(i))
                    names.push_back(*name);
        }
    }
    // Without a session the names stay empty and the fixed choices are still offered.
    const cResourceModule& module = AppResourceModule();
    std::vector<cString> fixed;
    if (mInEffect)
        fixed.push_back(module.LoadGroupString(kGroupTaskTexts, kTextSpecInEffect));
    fixed.push_back(module.LoadGroupString(kGroupTaskTexts, kTextCurrentSpec));
    fixed.push_back(module.LoadGroupString(kGroupQueryTexts, kTextEveryRecord));
    for (const std::vector<cString>* texts : {&fixed, &names})
        for (const cString& text : *texts) {
            // The list owns an entry once AddItem answers a position; if it answers a negative
            // number, the unique_ptr still holds the entry and frees it.
            auto entry = std::make_unique<cOwnerDrawStrObject>(text, cOwnerDrawStrObject::kOwnCopy);
            if (list->AddItem(entry.get()) >= 0)
                entry.release();
        }
    list->SetSelection(0);
}

// With mInEffect set, positions 0, 1 and 2 are InEffect, Current and Every, and stored names start
// at 3. Without it first is 0, so Current is 0, Every is 1 and stored names start at 2.
cRetDlg::Choice cRetDlg::ChoiceAt(int position) const {
    const int first = mInEffect ? 1 : 0;
    if (mInEffect && position == 0)
        return Choice::InEffect;
    if (position == first)
        return Choice::Current;
    if (position == first + 1)
        return Choice::Every;
    return Choice::Stored;
}

// Without a list, a spec or a selection the caller's spec stays as it was, though DoCommand still
// closes the dialog with OK.
void cRetDlg::OnOK() {
    auto* list = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kRetChoiceList));
    if (!list || !mSpec)
        return;
    const int position = list->GetSelection();
    if (position < 0)
        return;
    switch (ChoiceAt(position)) {
    case Choice::InEffect:
        // The caller's spec is the one in effect: it stays.
        return;
    case Choice::Current:
        // A database without a current spec gives an empty one, the same result as choosing every
        // record.
        if (mDatabase && mDatabase->GetRetrieveSpec())
            mSpec->CopySpecFrom(*mDatabase->GetRetrieveSpec());
        else
            mSpec->Clear();
        return;
    case Choice::Every:
        mSpec->Clear();
        return;
    case Choice::Stored: {
        const auto* entry = ObjectCast<cOwnerDrawStrObject>(list->GetEntryAt(position));
        if (!entry || !mDatabase || !mDatabase->GetSession())
            return;
        // A stored spec is looked up by the entry's text, which is the stored name itself; 0 from
        // FindByName means found.
        cDbRetrieveTask task(mDatabase->GetSession());
        if (task.FindByName(entry->GetText().Str().c_str()) == 0)
            mSpec->CopySpecFrom(task.GetRetrieveSpec());
        else
            mSpec->Clear();
        return;
    }
    }
}

WORD cRetDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandOK) {
        // The spec is written before the dialog ends, while the list can still be asked for its
        // selection.
        OnOK();
        SetResult(kCommandOK);
        EndDialog(kCommandOK);
        return 1;
    }
    if (command == kCommandCancel) {
        SetResult(kCommandCancel);
        EndDialog(kCommandCancel);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cRetDlg::ItemSelected(WORD id, WORD) {
    if (id == kRetChoiceList)
        if (cVisual* ok = GetItem(kCommandOK))
            ok->Enable(1);
}

void cRetDlg::ItemDoubleClicked(WORD id, WORD) {
    // Takes the same way as the button, so the spec is filled and the result set exactly as for
    // OK.
    if (id == kRetChoiceList)
        DoCommand(kCommandOK, 0, 0, 0);
}
