/*
 * Fills a list with the database's field names, greys those already used on the layout and hands
 * back the id of the one picked. The constructor does the building: it gathers the used names,
 * adds one entry per label and selects the current field's. From then on SelectionFlag is the one
 * test for an acceptable choice; the OK button's state, the OK command and the double-click all go
 * by it. Used fields and labels are matched by name, and GetSelectedField turns the selected name
 * back into an id.
 */
#include "designer/field_list_dialog.h"

#include "designer/designer_ids.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"

#include <memory>
#include <set>
#include <string>

cFieldListDialog::cFieldListDialog(cObject* owner, cDbSession* session, const cGraphicList* layout,
                                   WORD templateId, WORD markUsed, WORD currentField)
    : cBaseDialog(owner, 1), mSession(session) {
    SetTemplate(this, templateId);
    mList = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kFieldListNames));
    if (!mList)
        throw cException("the template lacks the field list");
    // Without a session or an open database the list stays empty, so SelectionFlag answers 0 and
    // OK is disabled.
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    int selection = 0;
    if (database) {
        const std::unique_ptr<cOrderedCollection> names =
            database->ListFieldLabels(kEveryFieldMask);
        std::set<std::string> used;
        std::string current;
        // The object showing currentField gives the name to select and is kept out of the used
        // names, so its entry is not greyed. With kNoCurrentField passed, the fields shown on the
        // layout go into the used names instead.
        if (layout && markUsed) {
            for (cGraphicObject* object : layout->CollectFieldObjects(0, 0)) {
                const auto* field = dynamic_cast<const cDisplayField*>(object);
                if (!field)
                    continue;
                const cString name = database->GetFieldLabelString(field->GetFieldId());
                if (field->GetFieldId() == currentField)
                    current = name.Buffer();
                else
                    used.insert(name.Buffer());
            }
        }
        // Reached when no object scanned shows the current field, as for a null layout or markUsed
        // 0. The name then comes straight from the database, provided the field still exists.
        if (current.empty() && currentField != 0 && currentField != kNoCurrentField &&
            database->FieldExists(currentField))
            current = database->GetFieldLabelString(currentField).Buffer();
        for (std::size_t i = 0; i < names->Count(); ++i) {
            const cString* name = names->AtAs<cString>(i);
            auto entry = std::make_unique<cOwnerDrawStrObject>(name ? *name : cString(),
                                                               cOwnerDrawStrObject::kOwnCopy);
            if (name && used.count(name->Buffer()))
                entry->SetEnabled(0);
            // A negative line means the entry was not added: the unique_ptr still holds it and
            // deletes it. After a successful add the list owns the entry, hence the release below.
            const int line = mList->AddItem(entry.get());
            if (line < 0)
                continue;
            entry.release();
            if (name && !current.empty() && current == name->Buffer())
                selection = line;
        }
    }
    if (mList->GetCount() > 0)
        mList->SetSelection(selection);
    ShowOkState();
}

cFieldListDialog::~cFieldListDialog() = default;

WORD cFieldListDialog::SelectionFlag() const {
    const int line = mList->GetSelection();
    const cOwnerDrawObject* entry = line >= 0 ? mList->GetEntryAt(line) : nullptr;
    return entry && entry->GetEnabled() != 0 ? 1 : 0;
}

WORD cFieldListDialog::GetSelectedField() const {
    const int line = mList->GetSelection();
    const auto* entry =
        line >= 0 ? ObjectCast<cOwnerDrawStrObject>(mList->GetEntryAt(line)) : nullptr;
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    if (!entry || !database)
        return 0;
    // The entries carry only text, so the id is looked up again by name at the time of the call.
    return database->FindField(entry->GetText().Buffer());
}

void cFieldListDialog::ShowOkState() {
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(SelectionFlag());
}

WORD cFieldListDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandOK) {
        // Enter reaches here with the button off: a greyed entry or none.
        if (SelectionFlag() != 1)
            return 1;
        SetResult(kCommandOK);
        EndDialog(kCommandOK);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cFieldListDialog::ItemSelected(WORD id, WORD) {
    if (id == kFieldListNames)
        ShowOkState();
}

void cFieldListDialog::ItemDoubleClicked(WORD id, WORD) {
    // Goes through DoCommand so that a double-click ends the dialog by the same path as the
    // button.
    if (id == kFieldListNames && SelectionFlag() == 1)
        DoCommand(kCommandOK, 0, 0, 0);
}
