/*
 * Lets the user gather database fields from one list into another and returns the ids of those
 * gathered. The lists are tied by position: each chosen entry keeps the line of its counterpart in
 * the list offered, so removing it can enable that counterpart again. Every move changes three
 * things together: the chosen list, the greying of the entries offered and mChosenCount. FillList
 * then derives the button states from them, so each move ends by calling it.
 */
#include "designer/new_layout_dialog.h"

#include "designer/designer_ids.h"
#include "designer/field_choice_item.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "controls/lists/owner_draw_list_box.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"

#include <memory>

namespace {

// The selected lines of a list of several choices, in ascending order.
std::vector<int> SelectedLines(const cBaseOwnerDrawListBox& list) {
    // The lines are collected before anything is changed, so callers can alter the selection or
    // delete lines while they walk the result. LB_GETSEL answers a negative value on error, hence
    // the test for more than 0.
    std::vector<int> lines;
    const HWND handle = list.GetHandle();
    const int count = list.GetCount();
    for (int line = 0; line < count; ++line)
        if (SendMessage(handle, LB_GETSEL, static_cast<WPARAM>(line), 0) > 0)
            lines.push_back(line);
    return lines;
}

// LB_SETSEL takes a line of -1 to mean every line, so the callers here pass only real lines.
void SelectLine(cBaseOwnerDrawListBox& list, int line, bool selected) {
    SendMessage(list.GetHandle(), LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(line));
}

// Keeps the lists from redrawing while their lines move, and repaints them
// completely after.
class StillLists {
public:
    // Holds for the scope of the object, so the lists redraw again even when a move ends with an
    // exception.
    explicit StillLists(std::initializer_list<cBaseOwnerDrawListBox*> lists) : mLists(lists) {
        for (cBaseOwnerDrawListBox* list : mLists)
            SendMessage(list->GetHandle(), WM_SETREDRAW, FALSE, 0);
    }
    ~StillLists() {
        for (cBaseOwnerDrawListBox* list : mLists) {
            SendMessage(list->GetHandle(), WM_SETREDRAW, TRUE, 0);
            // Turning WM_SETREDRAW on does not repaint what changed meanwhile, so the whole list
            // is invalidated.
            list->Invalidate();
        }
    }
    // A copy would turn redrawing on again at its own end, while the first object still needs it
    // off.
    StillLists(const StillLists&) = delete;
    StillLists& operator=(const StillLists&) = delete;

private:
    std::vector<cBaseOwnerDrawListBox*> mLists;
};

} // namespace

cNewLayoutDlg::cNewLayoutDlg(cObject* owner, cDbSession* session, WORD templateId, WORD option)
    : cBaseDialog(owner, 1), mSession(session) {
    SetTemplate(this, templateId);
    mFieldList = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kChooserFieldList));
    mChosenList = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kChooserChosenList));
    if (!mFieldList || !mChosenList)
        throw cException("the template lacks the lists of the field chooser");
    if (mSession && mSession->GetDatabase()) {
        const std::unique_ptr<cOrderedCollection> names =
            mSession->GetDatabase()->ListFieldLabels(GetFieldMask());
        mFieldTotal = static_cast<WORD>(names->Count());
        for (WORD i = 0; i < mFieldTotal; ++i) {
            const cString* name = names->AtAs<cString>(i);
            // The index i becomes the entry's position, which removal later uses as a line number
            // in this list. The entries must therefore stay in the order of the names.
            auto entry = std::make_unique<cFieldChoiceItem>(name ? *name : cString(), i);
            // The list takes ownership only when the add succeeds; otherwise the unique_ptr
            // deletes the entry.
            if (mFieldList->AddItem(entry.get()) >= 0)
                entry.release();
        }
    }
    if (mFieldList->GetCount() > 0)
        SelectLine(*mFieldList, 0, true);
    if (HasItem(kChooserOption))
        SetItemCheck(kChooserOption, option != 0 ? 1 : 0);
}

cNewLayoutDlg::~cNewLayoutDlg() = default;

bool cNewLayoutDlg::HasItem(WORD id) const {
    return GetItem(id) != nullptr;
}

WORD cNewLayoutDlg::GetFieldMask() {
    return kEveryFieldMask;
}

void cNewLayoutDlg::RunModal() {
    // Brings the buttons in line with the constructor's selection before the dialog is shown. The
    // object is complete by now, so a derived dialog's FillList is the one that runs.
    FillList();
    cBaseDialog::RunModal();
}

WORD cNewLayoutDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kChooserAdd:
        return AddSelectedFields();
    case kChooserRemove:
        return RemoveSelectedFields();
    case kChooserAddAll:
        return AddAllFields();
    case kChooserRemoveAll:
        return RemoveAllFields();
    case kCommandOK:
    case kCommandCancel:
        SetResult(command);
        EndDialog(command);
        return 1;
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}

void cNewLayoutDlg::ItemSelected(WORD id, WORD) {
    if (id == kChooserFieldList || id == kChooserChosenList)
        FillList();
}

void cNewLayoutDlg::ItemDoubleClicked(WORD id, WORD) {
    if (id == kChooserChosenList)
        RemoveSelectedFields();
    else if (id == kChooserFieldList)
        AddSelectedFields();
}

void cNewLayoutDlg::EnableButton(WORD id, bool enabled) {
    if (cVisual* button = GetItem(id))
        button->Enable(enabled ? 1 : 0);
}

// Fills no list: it only sets the four buttons. Add needs at least one selected entry that is not
// greyed, so a selection of greyed lines alone leaves it off. The two "all" buttons go by the
// counts: with 5 fields and 5 chosen, Add All is off and Remove All is on.
void cNewLayoutDlg::FillList() {
    bool addable = false;
    for (int line : SelectedLines(*mFieldList)) {
        const cOwnerDrawObject* entry = mFieldList->GetEntryAt(line);
        if (entry && entry->GetEnabled() != 0)
            addable = true;
    }
    EnableButton(kChooserAdd, addable);
    EnableButton(kChooserRemove, !SelectedLines(*mChosenList).empty());
    EnableButton(kChooserAddAll, mChosenCount < mFieldTotal);
    EnableButton(kChooserRemoveAll, mChosenCount > 0);
}

void cNewLayoutDlg::AddLines(const std::vector<int>& lines) {
    // The old selection is cleared first, so that afterwards exactly the lines just added are
    // selected and Remove would undo this step.
    for (int line : SelectedLines(*mChosenList))
        SelectLine(*mChosenList, line, false);
    for (int line : lines) {
        auto* offered = ObjectCast<cFieldChoiceItem>(mFieldList->GetEntryAt(line));
        // Greyed entries are chosen already; skipping them keeps a field from being added twice
        // and lets AddAllFields pass every line.
        if (!offered || offered->GetEnabled() == 0)
            continue;
        // Each list owns its entries, so the chosen list gets an object of its own with the same
        // name and position.
        auto entry = std::make_unique<cFieldChoiceItem>(offered->GetText(), offered->GetPosition());
        const int added = mChosenList->AddItem(entry.get());
        if (added < 0)
            continue;
        entry.release();
        SelectLine(*mChosenList, added, true);
        // Greying and counting come only after a successful add, so a field that could not be
        // added stays available.
        offered->SetEnabled(0);
        ++mChosenCount;
    }
}

WORD cNewLayoutDlg::AddSelectedFields() {
    {
        const StillLists still{mFieldList, mChosenList};
        AddLines(SelectedLines(*mFieldList));
        // The focus goes to a list before FillList, which may disable the button just pressed; a
        // disabled window that kept the focus would leave the keyboard without effect.
        mFieldList->SetFocus();
    }
    FillList();
    return 1;
}

WORD cNewLayoutDlg::AddAllFields() {
    {
        const StillLists still{mFieldList, mChosenList};
        std::vector<int> every;
        for (int line = 0; line < mFieldList->GetCount(); ++line)
            every.push_back(line);
        AddLines(every);
        mChosenList->SetFocus();
    }
    FillList();
    return 1;
}

WORD cNewLayoutDlg::RemoveSelectedFields() {
    {
        const StillLists still{mFieldList, mChosenList};
        const std::vector<int> lines = SelectedLines(*mChosenList);
        for (auto at = lines.rbegin(); at != lines.rend(); ++at) {
            // The position has to be read before DeleteItem, as the list owns the chosen entry.
            if (const auto* chosen = ObjectCast<cFieldChoiceItem>(mChosenList->GetEntryAt(*at)))
                if (cOwnerDrawObject* offered = mFieldList->GetEntryAt(chosen->GetPosition()))
                    offered->SetEnabled(1);
            mChosenList->DeleteItem(*at);
            --mChosenCount;
        }
        if (!lines.empty()) {
            if (lines.front() != 0)
                SelectLine(*mChosenList, lines.front() - 1, true);
            else if (mChosenList->GetCount() > 0)
                SelectLine(*mChosenList, 0, true);
        }
        if (mChosenList->GetCount() > 0)
            mChosenList->SetFocus();
        else
            mFieldList->SetFocus();
    }
    FillList();
    return 1;
}

WORD cNewLayoutDlg::RemoveAllFields() {
    // Every counterpart is enabled before the chosen entries are deleted, since only these hold
    // the positions.
    for (int line = 0; line < mChosenList->GetCount(); ++line)
        if (const auto* chosen = ObjectCast<cFieldChoiceItem>(mChosenList->GetEntryAt(line)))
            if (cOwnerDrawObject* offered = mFieldList->GetEntryAt(chosen->GetPosition()))
                offered->SetEnabled(1);
    mChosenList->DeleteAllItems();
    mChosenCount = 0;
    mFieldList->SetFocus();
    // No StillLists is used here, so the changed greying is repainted by this call.
    mFieldList->Invalidate();
    FillList();
    return 1;
}

WORD cNewLayoutDlg::GetChoice() const {
    if (!HasItem(kChooserOption))
        return kChoiceNone;
    return IsItemChecked(kChooserOption) ? kChoiceChecked : kChoiceUnchecked;
}

std::vector<DWORD> cNewLayoutDlg::GetSelectedNames() const {
    std::vector<DWORD> ids;
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    for (int line = 0; line < mChosenList->GetCount(); ++line) {
        const auto* chosen = ObjectCast<cFieldChoiceItem>(mChosenList->GetEntryAt(line));
        const WORD id = chosen && database ? database->FindField(chosen->GetText().Buffer()) : 0;
        // A chosen line without a field still adds a 0, so the result has one id per line and
        // index i belongs to line i.
        ids.push_back(id);
    }
    return ids;
}
