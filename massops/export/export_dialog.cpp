/*
 * Lets the user put together an export, store it under a name, load it again and run it. While the
 * user edits, the export list box holds the fields and their order and the manager holds the
 * format's option string. StoreSpec copies both into the task before a save or a run, and
 * LoadSpecFields brings them back from a loaded task. An exported field stays in the field list
 * but disabled, so code that changes one list has to update the other. Execute fills the lists
 * before the dialog runs, and the handlers rely on that.
 */
#include "massops/export/export_dialog.h"

#include "massops/export/export_mgr.h"
#include "massops/export/export_spec_data.h"
#include "massops/massops_ids.h"
#include "massops/transfer/ret_dialog.h"

#include "query/query_ids.h"
#include "query/sort_spec_dialog.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_task.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <string>

OSTREL_DEFINE_CLASS(cExportDlg, cBaseDialog)

namespace {

cString DefaultSpecName() {
    return AppResourceModule().LoadGroupString(kGroupTaskTexts, kTextReservedAll);
}

// The length is bounded by the array's size, so a name that fills the whole array needs no
// terminating zero.
cString FormatName(const IEFORMATINFO& format) {
    return cString(std::string(format.name, strnlen(format.name, sizeof format.name)));
}

std::unique_ptr<cOwnerDrawStrObject> Entry(const cString& text) {
    return std::make_unique<cOwnerDrawStrObject>(text, cOwnerDrawStrObject::kOwnCopy);
}

// Switches a list's drawing off while it lives.
class cNoRedraw {
public:
    // A null list is accepted and makes the guard do nothing.
    explicit cNoRedraw(cBaseOwnerDrawListBox* list) : mList(list) {
        if (mList)
            SendMessage(mList->GetHandle(), WM_SETREDRAW, FALSE, 0);
    }
    ~cNoRedraw() {
        if (mList) {
            SendMessage(mList->GetHandle(), WM_SETREDRAW, TRUE, 0);
            // What changed while drawing was off has not been painted, so the whole list is
            // invalidated once drawing is on again.
            InvalidateRect(mList->GetHandle(), nullptr, TRUE);
        }
    }
    // A copy would switch drawing back on at its own end, while the first guard is still meant to
    // hold it off.
    cNoRedraw(const cNoRedraw&) = delete;
    cNoRedraw& operator=(const cNoRedraw&) = delete;

private:
    cBaseOwnerDrawListBox* mList;
};

} // namespace

cExportDlg::cExportDlg(cVantorApp* owner, cExportMgr* manager, cDatabaseDoc* database)
    : cBaseDialog(owner, 1), mDatabase(database),
      mTask(std::make_unique<cDbTaskKind17>(manager->GetSession())), mManager(manager) {
    // The task manager gets the task as a plain pointer. mTask is declared before mTaskManager and
    // so is destroyed after it; keep that order in the class.
    mTaskManager = std::make_unique<cExportTaskManager>(this, manager->GetSession(), mTask.get());
    SetTemplate(this, kTemplateExport);
}

cExportDlg::~cExportDlg() = default;

cBaseOwnerDrawListBox* cExportDlg::List(WORD id) const {
    return ObjectCast<cBaseOwnerDrawListBox>(GetItem(id));
}

cComboBox* cExportDlg::Combo(WORD id) const {
    return ObjectCast<cComboBox>(GetItem(id));
}

void cExportDlg::EnableControl(WORD id, bool on) {
    if (cVisual* control = GetItem(id))
        control->Enable(on ? 1 : 0);
}

void cExportDlg::FocusControl(WORD id) {
    if (cVisual* control = GetItem(id))
        control->SetFocus();
}

// ---- running ---------------------------------------------------------------------------------

bool cExportDlg::Prepare() {
    // The other methods use these four controls without a null check, so a template that lacks one
    // is refused here. Execute catches the exception and returns Cancel.
    if (!List(kExportList) || !List(kExportFieldList) || !Combo(kExportSpecBox) ||
        !Combo(kExportFormatList))
        throw cException("the export dialog's template lacks its lists");
    FillFieldList();
    FillSpecList();
    if (!FillFormatList())
        return false;
    for (WORD id : {kExportClear, kCommandOK, kExportRemove, kExportSave, kExportSaveAs})
        EnableControl(id, false);
    return true;
}

int cExportDlg::Execute() {
    // The lists are filled once, so running the same dialog again keeps its choice. A failed
    // preparation leaves mPrepared false, and the next call tries again.
    if (!mPrepared) {
        try {
            if (!Prepare())
                return kCommandCancel;
        } catch (const cException&) {
            ShowError12();
            return kCommandCancel;
        }
        mPrepared = true;
    }
    return cBaseDialog::Execute();
}

WORD cExportDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // An exception from a button's handler is reported here and the command counts as handled, so
    // the dialog stays open. OK is handled here too and closes the dialog only through OnOK.
    try {
        switch (command) {
        case kExportAdd:
            AddField();
            FocusControl(kExportFieldList);
            return 1;
        case kExportAddAll:
            AddAllFields();
            FocusControl(kCommandOK);
            return 1;
        case kExportRemove:
            RemoveField();
            return 1;
        case kExportClear:
            ClearFields();
            FocusControl(kExportAdd);
            return 1;
        case kExportMoveUp:
            MoveFields(true);
            return 1;
        case kExportMoveDown:
            MoveFields(false);
            return 1;
        case kExportNew:
            OnNew();
            return 1;
        case kExportSave:
            OnSave();
            return 1;
        case kExportSaveAs:
            OnSaveAs();
            return 1;
        case kExportDelete:
            OnDelete();
            return 1;
        case kExportSort:
            OnSort();
            return 1;
        case kExportRetrieve:
            OnRetrieve();
            return 1;
        case kExportOptions:
            ChooseFormat(true);
            return 1;
        case kCommandOK:
            OnOK();
            return 1;
        default:
            break;
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cExportDlg::ItemSelected(WORD id, WORD code) {
    try {
        if (id == kExportFormatList)
            FormatChosen();
        else if (id == kExportSpecBox)
            SpecChosen();
        else if (id == kExportList || id == kExportFieldList)
            UpdateButtons();
    } catch (const cException& e) {
        ReportException(e);
    }
    cBaseDialog::ItemSelected(id, code);
}

void cExportDlg::ItemDoubleClicked(WORD id, WORD code) {
    // A double click goes through DoCommand and so gets the same focus change and exception report
    // as the button.
    if (id == kExportFieldList)
        DoCommand(kExportAdd, 0, 0, 0);
    else if (id == kExportList)
        DoCommand(kExportRemove, 0, 0, 0);
    else
        cBaseDialog::ItemDoubleClicked(id, code);
}

// ---- the formats -----------------------------------------------------------------------------

bool cExportDlg::FillFormatList() {
    mFormatCount = mManager->LoadFormatList(mFormats);
    if (mFormatCount == 0) {
        cWarningMessage box(
            this, AppResourceModule().LoadGroupString(kGroupImportTexts, kTextNoImportFormats),
            AppResourceModule().LoadString(kStrProgramCaption), MB_OK);
        box.Execute();
        return false;
    }
    std::vector<cString> names;
    for (WORD i = 0; i < mFormatCount; ++i)
        names.push_back(FormatName(mFormats[i]));
    // The box shows the names sorted while mFormats keeps its own order, so a line of the box is
    // no index into mFormats. Lookups go back through the name.
    std::sort(names.begin(), names.end(),
              [](const cString& x, const cString& y) { return x.CompareText(y, 0) < 0; });
    cComboBox* formats = Combo(kExportFormatList);
    formats->Clear();
    for (const cString& name : names)
        formats->AddString(name);
    SelectDefaultFormat();
    return true;
}

const IEFORMATINFO* cExportDlg::FindFormat(WORD formatId) const {
    for (WORD i = 0; i < mFormatCount; ++i)
        if (mFormats[i].formatId == formatId)
            return &mFormats[i];
    return nullptr;
}

const IEFORMATINFO* cExportDlg::FindFormat(const cString& name) const {
    for (WORD i = 0; i < mFormatCount; ++i)
        if (FormatName(mFormats[i]) == name)
            return &mFormats[i];
    return nullptr;
}

// Selects the format with this id, or the box's first line when the id is not offered; with an
// empty box the selection is -1 and the id 0. It sets mFormatId without FormatChosen's comparison,
// so the option string LoadSpecFormat has just set is kept.
void cExportDlg::SelectFormat(WORD formatId) {
    const IEFORMATINFO* format = FindFormat(formatId);
    cComboBox* formats = Combo(kExportFormatList);
    if (!format) {
        formats->SetSelection(formats->GetCount() > 0 ? 0 : -1);
        format = formats->GetCount() > 0 ? FindFormat(formats->GetItemText(0)) : nullptr;
    } else {
        formats->SetSelection(formats->FindString(0, FormatName(*format)));
    }
    mFormatId = format ? format->formatId : 0;
    EnableControl(kExportOptions, format && format->hasOptions != 0);
}

void cExportDlg::SelectDefaultFormat() {
    SelectFormat(IE_FORMAT_TEXT);
}

void cExportDlg::FormatChosen() {
    cComboBox* formats = Combo(kExportFormatList);
    const int line = formats->GetSelection();
    const IEFORMATINFO* format = line >= 0 ? FindFormat(formats->GetItemText(line)) : nullptr;
    const WORD id = format ? format->formatId : 0;
    // The option string belongs to one format, so it is dropped when the format really changes.
    // Choosing the same format again keeps both the string and the saved mark.
    if (id != mFormatId) {
        mManager->FreeOptionString();
        mSaved = 0;
    }
    mFormatId = id;
    EnableControl(kExportOptions, format && format->hasOptions != 0);
}

void cExportDlg::ChooseFormat(bool prompt) {
    // Run first so that mFormatId and the option string match the format now in the box before
    // they are packed into the task's block. With prompt false the block is rebuilt from the
    // current options without asking the user.
    FormatChosen();
    if (prompt) {
        mManager->OpenExportFilter(mFormatId, GetParent(List(kExportList)->GetHandle()));
        mSaved = 0;
    }
    mTask->SetBlock(
        std::make_unique<cExportSpecData>(mFormatId, mManager->GetOptionString().View()));
}

// ---- the field lists -------------------------------------------------------------------------

void cExportDlg::FillFieldList() {
    cBaseOwnerDrawListBox* fields = List(kExportFieldList);
    fields->DeleteAllItems();
    cDbDatabase* database = mManager->GetSession()->GetDatabase();
    const WORD count = database ? database->GetFieldCount() : 0;
    for (WORD index = 0; index < count; ++index) {
        auto entry = Entry(database->GetFieldLabelString(database->GetFieldIdByIndex(index)));
        // The list takes the entry over only when it accepts it. On a negative index the
        // unique_ptr still owns the entry and frees it.
        if (fields->AddItem(entry.get()) >= 0)
            entry.release();
    }
    fields->SetSelection(fields->GetCount() > 0 ? 0 : -1);
}

std::vector<int> cExportDlg::SelectedExportLines() const {
    cBaseOwnerDrawListBox* list = List(kExportList);
    std::vector<int> lines;
    // LB_GETSEL answers above 0 for a selected line, 0 for an unselected one and a negative value
    // on error, hence the comparison. The lines come out in ascending order, which the users of
    // front() and back() rely on.
    for (int i = 0; i < list->GetCount(); ++i)
        if (SendMessage(list->GetHandle(), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            lines.push_back(i);
    return lines;
}

void cExportDlg::InsertExported(const std::vector<cString>& names) {
    cBaseOwnerDrawListBox* exported = List(kExportList);
    cBaseOwnerDrawListBox* fields = List(kExportFieldList);
    const std::vector<int> selected = SelectedExportLines();
    int at = selected.empty() ? exported->GetCount() : selected.back() + 1;
    SendMessage(exported->GetHandle(), LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
    for (const cString& name : names) {
        auto entry = Entry(name);
        const int placed = exported->InsertItem(at, entry.get());
        // A name the list refuses is passed over: its entry is freed and its field stays
        // available.
        if (placed < 0)
            continue;
        entry.release();
        fields->SetEnabledByText(name, 0);
        at = placed + 1;
    }
    // The position is 0 only when the list was empty and took nothing, so there is no line to
    // select.
    if (at > 0)
        SendMessage(exported->GetHandle(), LB_SETSEL, TRUE, static_cast<LPARAM>(at - 1));
    fields->InvalidateItem(-1);
    InvalidateRect(fields->GetHandle(), nullptr, TRUE);
}

void cExportDlg::AddField() {
    cBaseOwnerDrawListBox* fields = List(kExportFieldList);
    const int line = fields->GetSelection();
    // A disabled field is already in the export list, so this check keeps a double click from
    // adding it twice.
    if (line < 0 || fields->IsCurrentEnabled() == 0)
        return;
    InsertExported({fields->GetItemText(line)});
    UpdateButtons();
}

void cExportDlg::AddAllFields() {
    cBaseOwnerDrawListBox* fields = List(kExportFieldList);
    std::vector<cString> names;
    // The names are gathered before anything is inserted, because InsertExported disables the very
    // entries this loop tests.
    for (int i = 0; i < fields->GetCount(); ++i)
        if (const cOwnerDrawObject* entry = fields->GetEntryAt(i); entry && entry->GetEnabled())
            names.push_back(fields->GetItemText(i));
    {
        cNoRedraw quiet(List(kExportList));
        InsertExported(names);
    }
    UpdateButtons();
}

void cExportDlg::RemoveField() {
    cBaseOwnerDrawListBox* exported = List(kExportList);
    const std::vector<int> selected = SelectedExportLines();
    if (selected.empty())
        return;
    // One press takes out one line, the topmost selected. Its text is read before the deletion,
    // since the text is what finds the field to enable again.
    const int line = selected.front();
    List(kExportFieldList)->SetEnabledByText(exported->GetItemText(line), 1);
    InvalidateRect(List(kExportFieldList)->GetHandle(), nullptr, TRUE);
    exported->DeleteItem(line);
    if (exported->GetCount() > 0)
        SendMessage(exported->GetHandle(), LB_SETSEL, TRUE,
                    static_cast<LPARAM>(line > 0 ? line - 1 : 0));
    else
        FocusControl(kExportFieldList);
    UpdateButtons();
}

void cExportDlg::ClearFields() {
    {
        cNoRedraw quiet(List(kExportList));
        List(kExportList)->DeleteAllItems();
    }
    List(kExportFieldList)->SetAllEnabled(1);
    InvalidateRect(List(kExportFieldList)->GetHandle(), nullptr, TRUE);
    UpdateButtons();
    // UpdateButtons does not touch Save, so its state is set by the methods that clear, load or
    // store a spec.
    EnableControl(kExportSave, false);
}

// Moves the selected lines one place up or down on copies of the texts and selection flags, then
// rebuilds the list from them. The field list needs no change, as the same fields stay exported.
void cExportDlg::MoveFields(bool up) {
    cBaseOwnerDrawListBox* exported = List(kExportList);
    const int count = exported->GetCount();
    std::vector<cString> names;
    std::vector<bool> selected(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i)
        names.push_back(exported->GetItemText(i));
    for (int i : SelectedExportLines())
        selected[static_cast<std::size_t>(i)] = true;
    bool moved = false;
    auto swap = [&](int i, int j) {
        std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
        // The elements of a std::vector<bool> are proxies rather than bool references, so the
        // flags are exchanged by hand.
        const bool keep = selected[static_cast<std::size_t>(i)];
        selected[static_cast<std::size_t>(i)] = selected[static_cast<std::size_t>(j)];
        selected[static_cast<std::size_t>(j)] = keep;
        moved = true;
    };
    // A line moves only past an unselected neighbour, so a selected block at the top stays put and
    // keeps its order. From A B C D with C and D selected, C passes B first and then D does,
    // giving A C D B.
    if (up) {
        for (int i = 1; i < count; ++i)
            if (selected[static_cast<std::size_t>(i)] && !selected[static_cast<std::size_t>(i - 1)])
                swap(i, i - 1);
    } else {
        // Moving down scans from the end. A forward scan would meet the line it had just moved
        // again and carry it to the bottom in one press.
        for (int i = count - 2; i >= 0; --i)
            if (selected[static_cast<std::size_t>(i)] && !selected[static_cast<std::size_t>(i + 1)])
                swap(i, i + 1);
    }
    // When nothing could move, the list is left alone and does not have to be rebuilt and redrawn.
    if (!moved)
        return;
    cNoRedraw quiet(exported);
    exported->DeleteAllItems();
    for (int i = 0; i < count; ++i) {
        auto entry = Entry(names[static_cast<std::size_t>(i)]);
        if (exported->AddItem(entry.get()) >= 0)
            entry.release();
        if (selected[static_cast<std::size_t>(i)])
            SendMessage(exported->GetHandle(), LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
}

void cExportDlg::UpdateButtons() {
    cBaseOwnerDrawListBox* exported = List(kExportList);
    cBaseOwnerDrawListBox* fields = List(kExportFieldList);
    const bool any = exported->GetCount() > 0;
    EnableControl(kExportRemove, any && !SelectedExportLines().empty());
    EnableControl(kCommandOK, any);
    EnableControl(kExportClear, any);
    EnableControl(kExportSaveAs, any);
    EnableControl(kExportAdd, fields->GetSelection() >= 0 && fields->IsCurrentEnabled() != 0);
    // Each export line stands for a disabled field, so with 12 fields the button is on up to 11
    // lines and off at 12.
    EnableControl(kExportAddAll, exported->GetCount() < fields->GetCount());
    const int count = exported->GetCount();
    EnableControl(kExportMoveUp, count > 1);
    EnableControl(kExportMoveDown, count > 1);
}

std::vector<WORD> cExportDlg::StoreSpec() {
    ChooseFormat(false);
    cDbStoredKind17& record = mTask->GetData();
    // Positions from an earlier choice are cleared first; otherwise a field since removed would
    // keep its old number in the record.
    record.ClearFields();
    cDbDatabase* database = mManager->GetSession()->GetDatabase();
    cBaseOwnerDrawListBox* exported = List(kExportList);
    std::vector<WORD> order;
    for (int i = 0; i < exported->GetCount(); ++i) {
        const WORD id = database->FindField(exported->GetItemText(i).Buffer());
        // A label the database does not know is left out and uses up no position: if the second of
        // three lines is unknown, the first gets 1 and the third gets 2. The record and the
        // returned order therefore agree.
        if (id == 0)
            continue;
        order.push_back(id);
        record.PutFieldText(id, std::to_string(order.size()).c_str());
    }
    return order;
}

// ---- the stored specs ------------------------------------------------------------------------

bool cExportDlg::TaskHasName() const {
    // An empty name marks a task that is not tied to a stored spec.
    return mTask->GetRecord().name[0] != '\0';
}

void cExportDlg::FillSpecList() {
    const std::unique_ptr<cOrderedCollection> stored =
        mManager->GetSession()->ListStoredItems(kTaskExport, 0);
    std::vector<cString> names;
    if (stored) {
        stored->Sort();
        for (std::size_t i = 0; i < stored->Count(); ++i)
            if (const cString* name = stored->AtAs<cString>(i))
                names.push_back(*name);
    }
    cComboBox* box = Combo(kExportSpecBox);
    box->Clear();
    for (const cString& name : names)
        box->AddString(name);
    EnableControl(kExportDelete, !names.empty());
    // The box holds only stored names at this point; ShowSpecName adds the standard entry if it is
    // due and sets the selection.
    ShowSpecName();
}

void cExportDlg::ShowSpecName() {
    cComboBox* box = Combo(kExportSpecBox);
    const cString standard = DefaultSpecName();
    std::vector<cString> names;
    for (int i = 0; i < box->GetCount(); ++i)
        if (!(box->GetItemText(i) == standard))
            names.push_back(box->GetItemText(i));
    box->Clear();
    if (!TaskHasName())
        box->AddString(standard);
    for (const cString& name : names)
        box->AddString(name);
    box->SetSelection(TaskHasName() ? box->FindString(0, cString(mTask->GetRecord().name)) : 0);
}

void cExportDlg::SpecChosen() {
    cComboBox* box = Combo(kExportSpecBox);
    const int line = box->GetSelection();
    if (line < 0)
        return;
    const cString name = box->GetItemText(line);
    if (name == DefaultSpecName())
        return;
    // LoadNamed returns 0 when nothing was loaded; the lists then stay as they are.
    if (mTaskManager->LoadNamed(name, 0) != 0) {
        {
            cNoRedraw quiet(List(kExportList));
            List(kExportList)->DeleteAllItems();
        }
        List(kExportFieldList)->SetAllEnabled(1);
        EnableControl(kExportSave, true);
        EnableControl(kExportSaveAs, true);
        LoadSpecFields();
        UpdateButtons();
        // Enabled once more because LoadSpecFields can end in ClearFields, which disables Save.
        EnableControl(kExportSave, true);
        mSaved = 1;
    }
    // Runs after a failed load too, so the box returns to the spec the task holds rather than the
    // line just picked.
    ShowSpecName();
}

bool cExportDlg::LoadSpecFormat() {
    cExportSpecData::Contents contents;
    const bool read = cExportSpecData::Decode(mTask->GetBlock().Bytes(), contents);
    // The options are set before the format is selected, and the path below frees them again if
    // that format is not offered.
    if (read)
        mManager->SetOptionString(cString(contents.options));
    if (read && FindFormat(contents.formatId)) {
        SelectFormat(contents.formatId);
        return true;
    }
    cWarningMessage box(
        this, AppResourceModule().LoadGroupString(kGroupImportTexts, kTextFormatNotOffered),
        AppResourceModule().LoadString(kStrProgramCaption), MB_OK);
    box.Execute();
    mManager->FreeOptionString();
    ClearFields();
    SelectDefaultFormat();
    // Writes the default format into the task's block, replacing the one that could not be used.
    ChooseFormat(false);
    return false;
}

bool cExportDlg::LoadSpecFields() {
    if (!LoadSpecFormat())
        return false;
    // The record holds a position for each field; the manager turns that into ids in export order,
    // the reverse of what StoreSpec writes.
    const std::vector<WORD> order = mManager->BuildFieldOrder(mTask->GetData());
    if (order.empty())
        return false;
    cDbDatabase* database = mManager->GetSession()->GetDatabase();
    std::vector<cString> names;
    for (WORD id : order)
        names.push_back(database->GetFieldLabelString(id));
    cNoRedraw quiet(List(kExportList));
    InsertExported(names);
    // InsertExported leaves its last line selected, while a freshly loaded spec should show no
    // selection.
    SendMessage(List(kExportList)->GetHandle(), LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
    return true;
}

// ---- the buttons -----------------------------------------------------------------------------

void cExportDlg::OnNew() {
    // The question comes only when there are lines to lose and they are not marked as saved.
    if (List(kExportList)->GetCount() > 0 && mSaved == 0) {
        cQuestionMessage ask(
            this, AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextNewExportQuestion),
            AppResourceModule().LoadGroupString(kGroupImportTexts, kTextExportCaption), MB_YESNO);
        if (ask.Execute() != IDYES)
            return;
    }
    // If the task was not reset, the lists are kept, so the dialog still shows what the task
    // holds.
    if (mTaskManager->ResetTask() == 0)
        return;
    ShowSpecName();
    ClearFields();
    EnableControl(kExportSave, false);
    EnableControl(kCommandOK, false);
    mSaved = 0;
    FocusControl(kExportFieldList);
}

void cExportDlg::OnSave() {
    // Save works on the task, so the lists have to be copied into it first.
    StoreSpec();
    if (mTaskManager->Save() != 0)
        mSaved = 1;
    FillSpecList();
}

void cExportDlg::OnSaveAs() {
    mSaved = 1;
    StoreSpec();
    if (mTaskManager->SaveTaskAs() != 0) {
        FillSpecList();
        EnableControl(kExportSave, true);
    }
}

void cExportDlg::OnDelete() {
    if (!TaskHasName()) {
        // Only a spec loaded can be deleted: the one chosen in the box.
        cComboBox* box = Combo(kExportSpecBox);
        const int line = box->GetSelection();
        if (line < 0 || box->GetItemText(line) == DefaultSpecName())
            return;
        // DeleteTask acts on the task held, so the chosen spec is loaded first; if that fails,
        // nothing is deleted.
        if (mTaskManager->LoadNamed(box->GetItemText(line), 0) == 0)
            return;
    }
    if (mTaskManager->DeleteTask() == 0)
        return;
    // Reset before FillSpecList, so that the task has no name by then and the box falls back to
    // the standard entry.
    mTaskManager->ResetTask();
    ClearFields();
    mManager->FreeOptionString();
    FillSpecList();
    EnableControl(kExportSave, false);
}

void cExportDlg::OnSort() {
    cSortSpecDlg dialog(this, mManager->GetSession(), mTask->GetSortSpec());
    dialog.SetItemText(kCommandOK,
                       AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextSortUse));
    // The task's sort order is replaced only when the dialog was not cancelled.
    if (dialog.Execute() != kCommandCancel)
        mTask->GetSortSpec().CopySpecFrom(dialog.GetSortSpec());
}

void cExportDlg::OnRetrieve() {
    // The dialog gets a pointer to the task's own retrieve spec, so nothing is copied back here
    // and its result is not looked at.
    cRetDlg dialog(this, mDatabase, &mTask->GetRetrieveSpec(), TaskHasName() ? 1 : 0);
    dialog.Execute();
}

void cExportDlg::OnOK() {
    const std::vector<WORD> order = StoreSpec();
    const WORD status = mManager->RunExport(mFormatId, order);
    // Both early returns leave the dialog open with its choice intact: this one without a message,
    // the next after showing the error. Only status 0 closes it.
    if (status == kExportNotWritten)
        return;
    if (status != 0) {
        mManager->ShowExportError(status);
        return;
    }
    SetResult(kCommandOK);
    EndDialog(kCommandOK);
}
