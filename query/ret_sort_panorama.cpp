/*
 * Limits a search form to the fields that can hold criteria. Tab, the field-stepping commands and
 * a request for the first field end in Step, which walks the shared field cursor until
 * TakesCriteria accepts a field and then hands it to SelectObject. SelectObject tests again,
 * because it can also be called directly with a refused field. Opening itself is left to the base
 * panorama.
 */
#include "query/ret_sort_panorama.h"

#include "entry/access/edit_access_document.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"

#include "shell/docs/database_doc_base.h"
#include "shell/shell_ids.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/win/user.h"

cRetSortPanorama::cRetSortPanorama(cVisual* parent, const cRect& frame,
                                   cEditAccessDocument* document)
    : cEditAccessPanorama(parent, frame, document) {}

cRetSortPanorama::~cRetSortPanorama() = default;

bool cRetSortPanorama::TakesCriteria(const cDisplayField* field) const {
    if (!field)
        return false;
    // Without a database nothing can be looked up, so a non-null field is then accepted.
    cDatabaseDocBase* database = GetDocument() ? GetDocument()->GetDatabase() : nullptr;
    return !database ||
           (database->GetFieldInfo(field->GetFieldId()) & kFieldInfoAttachedObject) == 0;
}

void cRetSortPanorama::SelectObject(cPersistent* object) {
    // Null and objects that are not display fields skip this test and go to the base.
    if (auto* field = dynamic_cast<cDisplayField*>(object); field && !TakesCriteria(field)) {
        // The cursor stays on the field being typed into.
        if (GetEditedField() && GetFieldCursor())
            GetFieldCursor()->MoveTo(GetEditedField());
        return;
    }
    cEditAccessPanorama::SelectObject(object);
}

std::unique_ptr<cVisual> cRetSortPanorama::MakeEditor(cDisplayField& field, const cRect& frame,
                                                      const cString& text) {
    std::unique_ptr<cVisual> editor = cEditAccessPanorama::MakeEditor(field, frame, text);
    if (auto* edit = dynamic_cast<cEditText*>(editor.get()))
        edit->SetLimit(DB_MAXCRITERIA);
    return editor;
}

void cRetSortPanorama::Step(bool forward) {
    cFieldCursor* cursor = GetFieldCursor();
    if (!cursor)
        return;
    // The count bounds the walk, so a form with no acceptable field ends it with nothing opened.
    // With fields A, B, C and B refused, a forward step from A tries B, then opens C.
    for (std::size_t tried = 0; tried < cursor->Count(); ++tried) {
        cDisplayField* field = forward ? cursor->Next() : cursor->Previous();
        if (!field)
            field = forward ? cursor->First() : cursor->Last();
        if (TakesCriteria(field)) {
            SelectObject(field);
            return;
        }
    }
}

void cRetSortPanorama::NextField() {
    Step(true);
}

void cRetSortPanorama::PreviousField() {
    Step(false);
}

void cRetSortPanorama::OpenFirstField() {
    cFieldCursor* cursor = GetFieldCursor();
    if (GetEditField() || !cursor)
        return;
    cursor->Start();
    Step(true);
}

WORD cRetSortPanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Shift is not looked at here, so Shift+Tab also opens the first field when none is open.
    if (virtualKey == VK_TAB && !GetEditField() && GetFieldCursor()) {
        OpenFirstField();
        return 1;
    }
    return cEditAccessPanorama::DoKeyDown(event, virtualKey);
}
