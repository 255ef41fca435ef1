/*
 * Fills a list with field names and runs the dialog around it. Both dialogs share this one body:
 * the derived class only passes another template id to the protected constructor. The collection
 * is kept as a pointer and read when Execute runs, not at construction, so it must still be alive
 * then.
 */
#include "query/missing_fields_dialog.h"

#include "query/query_ids.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/visual/list_box.h"

OSTREL_DEFINE_CLASS(cMissingFieldsDlg, cBaseDialog)
OSTREL_DEFINE_CLASS(cMissingFieldsFromFormDlg, cMissingFieldsDlg)

cMissingFieldsDlg::cMissingFieldsDlg(cObject* owner, const cOrderedCollection* names)
    : cMissingFieldsDlg(owner, names, kTemplateMissingFields) {}

cMissingFieldsDlg::cMissingFieldsDlg(cObject* owner, const cOrderedCollection* names,
                                     WORD templateId)
    : cBaseDialog(owner, 1), mNames(names) {
    SetTemplate(this, templateId);
}

cMissingFieldsDlg::~cMissingFieldsDlg() = default;

int cMissingFieldsDlg::Execute() {
    // A template without the list shows the dialog without the names.
    if (auto* list = ObjectCast<cListBox>(GetItem(kMissingFieldList))) {
        // Emptied first, so that running the same dialog again does not list the names twice.
        list->Clear();
        // Without a collection the list simply stays empty.
        if (mNames)
            for (std::size_t i = 0; i < mNames->Count(); ++i)
                if (const cString* name = mNames->AtAs<cString>(i))
                    list->AddString(*name);
    }
    return cBaseDialog::Execute();
}

cMissingFieldsFromFormDlg::cMissingFieldsFromFormDlg(cObject* owner,
                                                     const cOrderedCollection* names)
    : cMissingFieldsDlg(owner, names, kTemplateMissingFieldsFromForm) {}

cMissingFieldsFromFormDlg::~cMissingFieldsFromFormDlg() = default;
