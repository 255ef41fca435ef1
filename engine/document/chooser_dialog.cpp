/*
 * Runs dialogs in which a stored layout is picked from a list box whose rows are borrowed entries
 * of a cLayoutList. RunModal calls Prepare, where a derived dialog picks the kind to show, has
 * Fill rebuild the rows and ends with UpdateButtons; later selections return to UpdateButtons
 * through ItemSelected. The caller reads the outcome from the dialog object after the loop,
 * through GetSelection or GetChoice, so the entry list must outlive the dialog.
 */
#include "engine/document/chooser_dialog.h"

#include "engine/document/layout_list.h"
#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/list_box.h"

#include <iterator>

// The rows are not filled here, because a virtual call from a constructor would reach the empty
// Prepare of this class and not the derived one. Until RunModal fills them no row can be selected,
// so Choose starts disabled.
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

// The id is tested because a derived dialog may hold a second list, and the selection because a
// double click can land where there is no row.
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
    // Kind 0 means no filter when the subkind is 0 too; kind 0 with subkind 2 would still compare
    // both.
    const bool all = kind == 0 && subKind == 0;
    // A list with the new-entry mark keeps that entry at index 0, so the walk begins at 1.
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

namespace {

// The kinds a report chooser shows, each by its text of group 4500.
struct cKindText {
    WORD kind;
    WORD text;
};
// Prepare selects the filter's row by its index in this table, so the filter must be filled in
// this order.
constexpr cKindText kKindTexts[] = {{0, 10},
                                    {kLayoutKindFreeForm, 20},
                                    {kLayoutKindColumnar, 30},
                                    {kLayoutKindLabel, 40},
                                    {kLayoutKindColumnSpec, 50}};

cString KindText(WORD text) {
    return AppResourceModule().LoadGroupString(kGroupChooserKinds, text);
}

} // namespace

cChooserDialog3::cChooserDialog3(cObject* owner, cLayoutList& entries, WORD templateId, WORD kind)
    : cChooserDialog(owner, entries, templateId), mKind(kind) {
    if (auto* filter = ObjectCast<cComboBox>(GetItem(kChooserFilter)))
        for (const cKindText& each : kKindTexts)
            filter->AddString(KindText(each.text));
}

cChooserDialog3::~cChooserDialog3() = default;

void cChooserDialog3::Prepare() {
    auto* filter = ObjectCast<cComboBox>(GetItem(kChooserFilter));
    for (int i = 0; filter && i < static_cast<int>(std::size(kKindTexts)); ++i)
        if (kKindTexts[i].kind == mKind)
            filter->SetSelection(i);
    Fill(mKind, 0);
    UpdateButtons();
}

// The choice is matched by its text, not its row. The rows are rebuilt before the base call, which
// then sets Choose by the selection left after Fill.
void cChooserDialog3::ItemSelected(WORD id, WORD code) {
    auto* filter = ObjectCast<cComboBox>(GetItem(kChooserFilter));
    if (id == kChooserFilter && filter && filter->GetSelection() >= 0) {
        const cString chosen = filter->GetItemText(filter->GetSelection());
        for (const cKindText& each : kKindTexts)
            if (KindText(each.text) == chosen) {
                mKind = each.kind;
                Fill(mKind, 0);
                break;
            }
    }
    cChooserDialog::ItemSelected(id, code);
}

// GetChoice tells the two fixed rows from the stored names by row number, so the fixed texts must
// be added first.
cChooserDialog5::cChooserDialog5(cObject* owner, cLayoutList& entries, WORD templateId,
                                 const std::vector<cString>& recordNames)
    : cChooserDialog3(owner, entries, templateId, 0) {
    auto* records = ObjectCast<cListBox>(GetItem(kChooserRecords));
    if (!records)
        return;
    for (WORD text : {kTextSpecInEffect, kTextCurrentSpec})
        records->AddString(AppResourceModule().LoadGroupString(kGroupTaskTexts, text));
    for (const cString& name : recordNames)
        records->AddString(name);
    records->SetSelection(0);
}

cChooserDialog5::~cChooserDialog5() = default;

// With the names A and B, row 3 gives B and both flags 0. No selection, or no list, counts as row
// -1 and gives an empty name with both flags 0.
void cChooserDialog5::GetChoice(cString& name, WORD& first, WORD& second) const {
    const auto* records = ObjectCast<cListBox>(GetItem(kChooserRecords));
    const int row = records ? records->GetSelection() : -1;
    first = row == 0 ? 1 : 0;
    second = row == 1 ? 1 : 0;
    name = row > 1 ? records->GetItemText(row) : cString();
}

void cChooserDialog2::Prepare() {
    Fill(kLayoutKindForm, 0);
    if (cListBox* list = GetList()) {
        // Clearing the selection first leaves Choose disabled when the named form is not among the
        // rows.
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
