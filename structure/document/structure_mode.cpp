/*
 * Runs the mode in which the fields of a database are edited as rows of a grid. The document owns
 * the field list and the view settings, while the grid shows them and the dialogs change them.
 * Setup takes the database lock and the destructor gives it back. Column order, widths and
 * visibility travel from the settings to the grid in BuildColumns and back in SaveColumnLayout.
 * For printing, a separate print view is made from the grid and takes over as the drawing pane
 * until EndPrinting drops it.
 */
#include "structure/document/structure_mode.h"

#include "structure/document/structure_start.h"
#include "structure/document/view_settings.h"
#include "structure/fields/field_list.h"
#include "structure/grid/field_grid.h"
#include "structure/grid/structure_print_view.h"
#include "structure/pages/field_page.h"
#include "structure/settings/engine_option_dialog.h"
#include "structure/settings/format_settings_dialog.h"
#include "structure/settings/restrictions_dialog.h"
#include "structure/settings/text_pair_dialog.h"
#include "structure/security/security_dialog.h"
#include "structure/structure_ids.h"
#include "structure/table/table_edit_dialog.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/engine_error.h"

#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "controls/controls_ids.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "platform/ostrel/visual/font.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"
#include "platform/ostrel/visual/menu.h"
#include "shell/app/front_end_registry.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <vector>

namespace {

// The rights of the commands that check one first.
constexpr WORD kRightFormatSettings = 1;
// Several commands share a number: 0 stands before three of them and 1 before two, so one answer
// of CheckRight decides for the whole set.
constexpr WORD kRightRestrictions = 0;
constexpr WORD kRightTextPair = 13;
constexpr WORD kRightEngineOption = 0;
constexpr WORD kRightStructureTable = 11;
constexpr WORD kRightUsersAndGroups = 0;
constexpr WORD kRightDefineFields = 1;
constexpr char kDocName[] = "Edit Database Structure";

// Holds no state: it names the right the mode asks for and makes a new document for each request,
// which the caller then owns.
class cStructureModeManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return kRightStructure; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        return std::make_unique<cStructureModeDoc>(&database, &session);
    }
};

// The field-order dialog: radio button 100 + order.
class cFieldOrderDialog : public cStructureDialog {
public:
    cFieldOrderDialog(cObject* owner, cStructureFieldList* fields)
        : cStructureDialog(owner, fields, kTemplateFieldOrder) {}
    WORD Edit(WORD& order) {
        // An order above 4 has no button and is shown as 0: order 3 checks button 103, order 7
        // checks button 100. The caller's value is changed only after OK.
        CheckItem(static_cast<WORD>(kOrderButtonBase + (order <= 4 ? order : 0)));
        if (Execute() != kCommandOK)
            return 0;
        for (WORD k = 0; k <= 4; ++k)
            if (IsItemChecked(static_cast<WORD>(kOrderButtonBase + k)))
                order = k;
        return 1;
    }
};

// The visible-columns dialog: box 100 + k for column kind k; kind 0 always
// shows.
class cVisibleColumnsDialog : public cStructureDialog {
public:
    cVisibleColumnsDialog(cObject* owner, cStructureFieldList* fields)
        : cStructureDialog(owner, fields, kTemplateVisibleColumns) {}
    WORD Edit(DWORD& mask) {
        // Not each of the 32 bits has a box in the template, so the item is looked up before it is
        // set.
        for (WORD k = 0; k < 32; ++k)
            if (GetItem(static_cast<WORD>(kColumnCheckBase + k)))
                SetItemCheck(static_cast<WORD>(kColumnCheckBase + k), (mask >> k) & 1u);
        if (Execute() != kCommandOK)
            return 0;
        // Bit 0 is set from the start because kind 0 cannot be hidden. With boxes 2 and 5 checked
        // the mask becomes 1 + 4 + 32 = 37. Bits of kinds without a box are dropped here.
        DWORD chosen = 1;
        for (WORD k = 1; k < 32; ++k)
            if (GetItem(static_cast<WORD>(kColumnCheckBase + k)) &&
                IsItemChecked(static_cast<WORD>(kColumnCheckBase + k)))
                chosen |= 1u << k;
        mask = chosen;
        return 1;
    }
};

} // namespace

cStructureModeDoc::cStructureModeDoc(cDatabaseDocBase* owner, cDbAppSession* session)
    : cDatabaseStructureDoc(owner, session, 0) {
    // The fields are loaded first and sorted last, as the sort order is known only once the
    // settings are loaded. The database is not locked yet; that is left to Setup.
    mFields = std::make_unique<cStructureFieldList>(&AppResourceModule(), session);
    mFields->Load();
    mSettings = std::make_unique<cStructureSettingsTask>(session);
    mSettings->LoadSettings();
    mFields->SortEntries(mSettings->GetSettings().sortOrder);
}

cStructureModeDoc::~cStructureModeDoc() {
    // A print view left over reads the field list: it goes before it.
    EndPrinting();
    // Only a lock that Setup has taken is given back. Exceptions are reported here because one
    // leaving a destructor would end the program.
    if (!mLocked)
        return;
    try {
        GetContext()->UnlockDatabase();
    } catch (const cException& e) {
        ReportException(e);
    }
}

// Answers 0 when the database is locked by another or the attempt throws. In both cases mLocked
// stays false, so the destructor does not release a lock this document never had.
WORD cStructureModeDoc::Setup() {
    try {
        if (GetContext()->ShowLockHolder(0) == DBERR_LOCKED)
            return 0;
        mLocked = true;
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

// CheckRight answers with a status, in which 0 means that the right is granted.
bool cStructureModeDoc::HasRight(WORD right) {
    return GetContext()->CheckRight(right) == 0;
}

// The dialog works on a copy of the order, so cancelling leaves settings and rows as they were.
WORD cStructureModeDoc::EditFieldOrder() {
    WORD order = mSettings->GetSettings().sortOrder;
    cFieldOrderDialog dialog(this, mFields.get());
    if (!dialog.Edit(order))
        return 0;
    mSettings->GetSettings().sortOrder = order;
    mFields->SortEntries(order);
    mSettings->SaveSettings();
    // The rows follow the new order, as the pages a row opens do.
    if (mGrid)
        mGrid->Redraw();
    return 1;
}

void cStructureModeDoc::EditFormatSettings() {
    cFormatSettingsDialog dialog(this, *mFields);
    if (dialog.Run() && mGrid)
        mGrid->Redraw();
}

void cStructureModeDoc::EditRestrictions() {
    {
        // The inner block destroys the dialog before the grid's columns are made anew.
        cRestrictionsDialog dialog(this, *GetContext());
        dialog.Run();
    }
    // The rights may have changed: the columns are made anew.
    if (mGrid) {
        mGrid->BuildColumnObjects();
        mGrid->Redraw();
    }
}

void cStructureModeDoc::EditTextPair() {
    cString first, second;
    // The pair is fetched before the dialog opens and handed back only if the dialog accepts it.
    GetContext()->Op1111(first, second);
    cTextPairDialog dialog(this, *mFields);
    if (dialog.Edit(first, second))
        GetContext()->Op1112(first, second);
}

void cStructureModeDoc::EditEngineOption() {
    cDbAppSession& session = *GetContext();
    WORD option = session.GetOptions1124();
    cEngineOptionDialog dialog(this, *mFields);
    if (!dialog.Edit(option))
        return;
    // A database open elsewhere is told by the status and not by an exception, so this case is
    // picked out to choose the warning over the plain message.
    const bool busy = session.SetOptions1125(option) == DBERR_OPENELSEWHERE;
    const cResourceModule& resources = AppResourceModule();
    const cString text =
        resources.LoadGroupString(kGroupStructure, busy ? kTextOptionBusy : kTextOptionChanged);
    const cString caption = resources.LoadString(kStringCaption);
    if (busy)
        cWarningMessage(this, text, caption, MB_OK).Execute();
    else
        cInfoMessage(this, text, caption, MB_OK).Execute();
}

void cStructureModeDoc::EditStructureTable() {
    cTableEditDialog dialog(this, *mFields);
    dialog.Run();
}

// Brings the form that is open beside the structure up to date after the fields changed. The
// session is updated first, so that what is read afterwards is the latest state.
void cStructureModeDoc::RefreshCurrentForm() {
    cDbAppSession& session = *GetContext();
    session.UpdateToLatest(0);
    cDbFormTask* current = CurrentFormTask();
    if (!current)
        return;
    // The default form, just brought up to date, is read again; another
    // form drops the objects of fields that went.
    cDbFormTask defaultForm(&session);
    // The second form task serves only to learn the record number of the default form, which is
    // compared with the current one. Its entry is released before the current task reads that form
    // again.
    const bool isDefault = defaultForm.FindByKey(kDefaultFormKey) == 0 &&
                           defaultForm.GetRecord().number == current->GetRecord().number;
    defaultForm.ReleaseEntry();
    if (isDefault)
        CheckEngineStatus(session.GetSessionNumber(), current->FindByKey(kDefaultFormKey), __LINE__,
                          0);
    else if (current->GetLayout())
        current->OnSaved();
}

// The form is refreshed only if the fields changed. A failure there is reported and does not keep
// the document from closing.
WORD cStructureModeDoc::Close(WORD closeKind, WORD query) {
    if (mFields && mFields->IsChanged()) {
        try {
            RefreshCurrentForm();
        } catch (const cException& e) {
            ReportException(e);
        }
    }
    cDatabaseStructureDoc::Close(closeKind, query);
    return 1;
}

void cStructureModeDoc::GetDocName(cString& name) {
    name = kDocName;
}

void cStructureModeDoc::Activate(cToolDirector* tools) {
    // Names cVantorViewDoc directly, so an Activate of cDatabaseStructureDoc's own would be passed
    // over.
    cVantorViewDoc::Activate(tools);
    if (!tools)
        return;
    tools->SetControlValue(kModeButtonGroup, 0);
    tools->EnableControl(kCmdAssistant, 1);
    if (cLayoutListPane* forms = tools->GetToolPane(kFormListPane))
        forms->ShowItem(nullptr);
}

WORD cStructureModeDoc::EditVisibleColumns() {
    DWORD mask = mSettings->GetSettings().visibleColumns;
    cVisibleColumnsDialog dialog(this, mFields.get());
    if (!dialog.Edit(mask))
        return 0;
    // This must come before the new mask is stored: SaveColumnLayout uses the old mask to tell
    // which places belong to hidden columns, and the grid still shows the old columns.
    SaveColumnLayout();
    mSettings->GetSettings().visibleColumns = mask;
    mSettings->SaveSettings();
    if (mGrid) {
        auto columns = std::make_unique<cColumnList>(10);
        BuildColumns(*columns);
        // The current column may be missing from the new list, so the current cell moves to the
        // first one before the lists are exchanged.
        mGrid->GoToCell(0, 0);
        // With release the document gives the list up and must not delete it.
        mGrid->SetColumnList(columns.release());
        mGrid->Redraw();
    }
    return 1;
}

WORD cStructureModeDoc::EditUsersAndGroups() {
    cSecurityDlg dialog(this, *mFields);
    return dialog.Run() == kCommandOK ? 1 : 0;
}

// RunFieldDefinition gives the new number of rows, or 0 when there is nothing to follow up. Going
// from 5 rows to 7 adds 2 and makes row 6 current, counted from 0. Going from 5 to 3 removes 2:
// current row 4 becomes row 2, while current row 1 stays.
WORD cStructureModeDoc::DefineFields() {
    const LONG before = mGrid ? mGrid->GetRowCount() : 0;
    const WORD after = RunFieldDefinition(*mFields, this, 0);
    if (!after || !mGrid)
        return after;
    if (after > before)
        mGrid->AddRows(after - before);
    else if (after < before)
        mGrid->RemoveRows(before - after);
    // The last row becomes current when rows came or the current one went.
    if (after >= before || mGrid->GetCurrentRow() >= after)
        mGrid->GoToCell(after - 1, mGrid->GetCurrentColumn());
    mGrid->Redraw();
    return after;
}

void cStructureModeDoc::EditCurrentCell(WORD column) {
    if (mGrid)
        mGrid->EditCell(column, mGrid->GetCurrentRow());
}

// The grid can exist while another view is on display. Methods that need it to be the view shown
// ask here, while others test mGrid alone.
cStructureFieldGrid* cStructureModeDoc::GetGrid() const {
    return mGrid && GetView() == mGrid ? mGrid : nullptr;
}

// Fills the list in the stored order, where columnOrder[i] is the kind at place i. The list ends
// up either complete or, after an exception, empty.
void cStructureModeDoc::BuildColumns(cColumnList& columns) {
    columns.DeleteAll();
    const cStructureViewSettings& settings = mSettings->GetSettings();
    const cResourceModule& resources = AppResourceModule();
    try {
        for (WORD i = 0; i < kGridColumns; ++i) {
            const WORD k = settings.columnOrder[i];
            // The range is tested before the shift, so a stored kind out of range is skipped and
            // never used as an index or a bit number.
            if (k >= kGridColumns || !((settings.visibleColumns >> k) & 1u))
                continue;
            // Adding 0.5 before the cast rounds to the nearest pixel: 80.4 gives 80 and 80.6 gives
            // 81. The result is held between 1 and 0x7FFF, so a stored width of nothing still
            // leaves a column that can be seen.
            const double pixels = settings.widths[k] * kPixelsPerWidthUnit + 0.5;
            const WORD width = static_cast<WORD>(pixels < 1        ? 1
                                                 : pixels > 0x7FFF ? 0x7FFF
                                                                   : pixels);
            columns.Add(std::make_unique<cColumn>(
                k, width, 0, resources.LoadGroupString(kGroupColumnTitles, k)));
        }
    } catch (...) {
        columns.DeleteAll();
        throw;
    }
    // Positions depend on the widths of the columns before them, so they are worked out once all
    // are in.
    columns.RecalcPositions();
}

// Copies widths and order from the grid on display into the settings in memory; writing them out
// is left to the caller's SaveSettings.
void cStructureModeDoc::SaveColumnLayout() {
    cStructureFieldGrid* grid = GetGrid();
    if (!grid || !grid->GetColumns())
        return;
    cStructureViewSettings& settings = mSettings->GetSettings();
    const cColumnList& columns = *grid->GetColumns();
    // Walks through the places of columnOrder while the loop walks through the shown columns. Take
    // the order 0, 1, 2, 3 with kind 1 hidden and the grid showing 3, 0, 2. Place 0 gets 3, place
    // 1 is passed over, place 2 gets 0 and place 3 gets 2, which leaves 3, 1, 0, 2. Kind 1 thus
    // comes back in its old place when it is shown again.
    WORD position = 0;
    for (std::size_t j = 0; j < columns.Count(); ++j) {
        const cColumn* column = columns.ColumnAt(j);
        const WORD k = column->GetId();
        if (k >= kGridColumns)
            continue;
        // The reverse of the conversion from stored units to pixels in BuildColumns.
        settings.widths[k] = column->GetWidth() / kPixelsPerWidthUnit;
        // Places of hidden columns stay as they are.
        while (position < kGridColumns && settings.columnOrder[position] < kGridColumns &&
               !((settings.visibleColumns >> settings.columnOrder[position]) & 1u))
            ++position;
        if (position < kGridColumns)
            settings.columnOrder[position++] = k;
    }
}

// Without a parent for the view the base class decides. Otherwise the column list is built first
// and passes through the view info to the grid.
cVisual* cStructureModeDoc::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* content = GetViewParent();
    if (!content)
        return cDatabaseStructureDoc::CreateViews(value1, value2, show);
    auto columns = std::make_unique<cColumnList>(10);
    BuildColumns(*columns);
    auto info = std::make_unique<cTableViewInfo>();
    info->SetColumns(std::move(columns));
    const cRect area = content->GetBounds();
    mGrid = new cStructureFieldGrid(content, cRect{0, 0, area.Width(), area.Height()}, this,
                                    *GetContext(), *mFields, std::move(info));
    // Columns of no stored width are widened to their titles, which then
    // show whole; none becomes narrower than its default.
    if (IsNewDatabase() || !mSettings->HasStoredEntry()) {
        // The widths are noted before AutoSizeColumns overwrites them, and the larger of the two
        // wins: a default of 60 stays 60 for a title that needs 45 and becomes 90 for one that
        // needs 90. Positions and scroll ranges follow from the widths and are renewed last.
        cColumnList& shown = *mGrid->GetColumns();
        std::vector<WORD> widths;
        for (std::size_t i = 0; i < shown.Count(); ++i)
            widths.push_back(shown.ColumnAt(i)->GetWidth());
        mGrid->AutoSizeColumns();
        for (std::size_t i = 0; i < shown.Count(); ++i)
            shown.ColumnAt(i)->SetWidth(std::max(widths[i], shown.ColumnAt(i)->GetWidth()));
        shown.RecalcPositions();
        mGrid->UpdateScrollRanges();
    }
    return mGrid;
}

void cStructureModeDoc::DestroyViews() {
    // The printed copy reads the grid's field list and lives in its parent.
    EndPrinting();
    // The layout can be read only while the grid is still the current view, so it is saved before
    // the base class takes the views down. A failed save is reported and does not stop that.
    if (GetGrid()) {
        try {
            SaveColumnLayout();
            mSettings->SaveSettings();
        } catch (const cException& e) {
            ReportException(e);
        }
    }
    mGrid = nullptr;
    cDatabaseStructureDoc::DestroyViews();
}

// ---- printing the grid ------------------------------------------------------------------

cVantorDoc* cStructureModeDoc::GetPrintDocument(WORD) {
    // A print view left from an earlier run is dropped first, so there is at most one.
    EndPrinting();
    cVisual* enclosure = GetViewParent();
    if (!GetGrid() || !enclosure)
        return nullptr;
    mPrintView = std::make_unique<cStructurePrintView>(enclosure, this);
    return this;
}

// The existence of the print view is the switch: while it is there, drawing goes to it instead of
// the grid.
cVisual* cStructureModeDoc::GetDrawingPane() const {
    return mPrintView ? mPrintView.get() : cDatabaseStructureDoc::GetDrawingPane();
}

WORD cStructureModeDoc::SetPrintArea(WORD, const cRect& page) {
    cStructureFieldGrid* grid = GetGrid();
    if (!mPrintView || !grid)
        return 0;
    // Kept because PrintPage leaves its own rectangle unused and prints with this one, so the
    // print area has to be set before the first page.
    mPrintPage = page;
    try {
        return mPrintView->BeginPrinting(*grid);
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
}

void cStructureModeDoc::CountPages(const cRect& page, DWORD& columns, DWORD& rows) {
    // Both counts start at 0, so without a print view the caller gets no pages rather than old
    // values.
    columns = 0;
    rows = 0;
    if (mPrintView)
        mPrintView->CountPages(page, columns, rows);
}

void cStructureModeDoc::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    // Without a print view there is nothing to print.
    if (!mPrintView) {
        pastColumn = 1;
        pastRow = 1;
        return;
    }
    mPrintView->OnPrintStep(column, row, pastColumn, pastRow);
}

void cStructureModeDoc::PrintPage(const cRect&, DWORD column, DWORD row) {
    if (mPrintView)
        mPrintView->PrintPage(mPrintPage, static_cast<LONG>(column), static_cast<LONG>(row));
}

void cStructureModeDoc::OnPrintEnd(WORD, cVantorDoc*) {
    EndPrinting();
}

// May be called at any time and more than once, as the destructor, DestroyViews, GetPrintDocument
// and OnPrintEnd do. The view is told of the end before it is destroyed.
void cStructureModeDoc::EndPrinting() {
    if (!mPrintView)
        return;
    mPrintView->EndPrinting();
    mPrintView.reset();
}

void cStructureModeDoc::RefreshFonts() {
    cStructureFieldGrid* grid = GetGrid();
    if (!grid)
        return;
    try {
        // The cast gives null for an application of another class. Then, or without preferences,
        // the grid keeps its fonts and is only redrawn.
        auto* app = dynamic_cast<cVantorApp*>(GetContext()->GetApplication());
        if (const cPreferences* preferences = app ? app->GetPreferences() : nullptr) {
            cFontSpec spec;
            preferences->GetDefaultFont(spec);
            const cFont font(spec.face, static_cast<WORD>(spec.points), spec.style);
            grid->ApplyFonts(&font, grid->GetDescription().GetTextColor());
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    grid->Redraw();
}

// Only the two kinds that concern the grid are taken here. They answer 0 while the grid is not on
// display and do not fall back to the base class.
WORD cStructureModeDoc::RenderData(WORD kind, HGLOBAL block) {
    if (kind != kRenderColumnList && kind != kRenderGoToCell)
        return cDatabaseStructureDoc::RenderData(kind, block);
    cStructureFieldGrid* grid = GetGrid();
    return grid ? grid->RenderData(kind, block) : 0;
}

// A command refused for want of a right still answers 1, so it ends here and is not offered to the
// base class. Field order and visible columns ask for no right, as they change only the view
// settings.
WORD cStructureModeDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdDefineFields:
            if (HasRight(kRightDefineFields))
                DefineFields();
            return 1;
        case kCmdFormatSettings:
            if (HasRight(kRightFormatSettings))
                EditFormatSettings();
            return 1;
        case kCmdRestrictions:
            if (HasRight(kRightRestrictions))
                EditRestrictions();
            return 1;
        case kCmdTextPair:
            if (HasRight(kRightTextPair))
                EditTextPair();
            return 1;
        case kCmdEngineOption:
            if (HasRight(kRightEngineOption))
                EditEngineOption();
            return 1;
        case kCmdStructureTable:
            if (HasRight(kRightStructureTable))
                EditStructureTable();
            return 1;
        case kCmdUsersAndGroups:
            if (HasRight(kRightUsersAndGroups))
                EditUsersAndGroups();
            return 1;
        case kCmdNothing:
            return 1;
        case kCmdFieldOrder:
            EditFieldOrder();
            return 1;
        case kCmdVisibleColumns:
            EditVisibleColumns();
            return 1;
        default:
            // The last commands form a range with one number for each entry of kEditColumnOrder:
            // the first number plus 2 edits the column in entry 2. The upper bound keeps the index
            // inside the array.
            if (command >= kCmdEditColumnFirst &&
                command < kCmdEditColumnFirst + std::size(kEditColumnOrder)) {
                EditCurrentCell(kEditColumnOrder[command - kCmdEditColumnFirst]);
                return 1;
            }
            break;
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
    return cDatabaseStructureDoc::DoCommand(command, a, b, c);
}

// The base class goes first, so the states set here are the ones that last. The entries are
// enabled without regard to rights, which DoCommand checks when the command arrives.
void cStructureModeDoc::UpdateMenus(cMenu* menu, WORD word) {
    cDatabaseStructureDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    for (WORD command :
         {kCmdDefineFields, kCmdFormatSettings, kCmdRestrictions, kCmdTextPair, kCmdEngineOption,
          kCmdStructureTable, kCmdUsersAndGroups, kCmdFieldOrder, kCmdVisibleColumns})
        menu->SetEnabled(command, 1);
    // Editing a cell needs a grid, the same condition EditCurrentCell tests.
    for (WORD i = 0; i < std::size(kEditColumnOrder); ++i)
        menu->SetEnabled(static_cast<WORD>(kCmdEditColumnFirst + i), mGrid ? 1 : 0);
}

std::unique_ptr<cModeManager> MakeStructureModeManager() {
    return std::make_unique<cStructureModeManager>();
}
