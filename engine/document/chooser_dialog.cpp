#include "engine/document/chooser_dialog.h"

#include "engine/document/layout_list.h"
#include "engine/engine_ids.h"

#include "shell/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/list_box.h"

cChooserDialog::cChooserDialog(cObject* owner, cLayoutList& entries, WORD templateId)
    : cBaseDialog(owner, 1), mEntries(entries) {
    SetTemplate(this, templateId);
    if (cVisual* choose = GetItem(kChooserChoose))
        choose->Enable(0);
}

cChooserDialog::~cChooserDialog() {
    // The rows are the list's entries: taken out, not deleted.
    if (cListBox* list = GetList())
        list->Clear();
}

cListBox* cChooserDialog::GetList() const {
    return ObjectCast<cListBox>(GetItem(kChooserList));
}

void cChooserDialog::RunModal() {
    Prepare();
    cBaseDialog::RunModal();
}

WORD cChooserDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        if (command == kChooserChoose || command == kCommandCancel) {
            SetResult(command);
            EndDialog(command);
            return 1;
        }
        return cBaseDialog::DoCommand(command, a, b, c);
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cChooserDialog::ItemSelected(WORD, WORD) {
    UpdateButtons();
}

void cChooserDialog::ItemDoubleClicked(WORD id, WORD) {
    if (id == kChooserList && GetSelection())
        DoCommand(kChooserChoose, 0, 1, 0);
}

cLayoutListEntry* cChooserDialog::GetSelection() const {
    cListBox* list = GetList();
    if (!list || list->GetSelection() < 0)
        return nullptr;
    return dynamic_cast<cLayoutListEntry*>(list->GetItemAt(list->GetSelection()));
}

void cChooserDialog::Fill(WORD kind, WORD subKind) {
    cListBox* list = GetList();
    if (!list)
        return;
    list->Clear();
    const bool all = kind == 0 && subKind == 0;
    for (WORD i = mEntries.GetNewEntryMark() ? 1 : 0; i < mEntries.Count(); ++i) {
        cLayoutListEntry* entry = mEntries.At(i);
        if (entry && (all || (entry->GetKind() == kind && entry->GetSubKind() == subKind)))
            list->AddItem(entry);
    }
}

void cChooserDialog::UpdateButtons() {
    if (cVisual* choose = GetItem(kChooserChoose))
        choose->Enable(GetSelection() ? 1 : 0);
}

cChooserDialog2::cChooserDialog2(cObject* owner, cLayoutList& entries, WORD templateId,
                                 const cString& name)
    : cChooserDialog(owner, entries, templateId), mName(name) {}

cChooserDialog2::~cChooserDialog2() = default;

void cChooserDialog2::Prepare() {
    Fill(kLayoutKindForm, 0);
    if (cListBox* list = GetList()) {
        list->SetSelection(-1);
        for (int row = 0; row < list->GetCount(); ++row) {
            const auto* entry = dynamic_cast<const cLayoutListEntry*>(list->GetItemAt(row));
            if (entry && entry->GetText() == mName && entry->GetKind() == kLayoutKindForm &&
                entry->GetSubKind() == 0) {
                list->SetSelection(row);
                break;
            }
        }
    }
    UpdateButtons();
}
