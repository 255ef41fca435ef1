/*
 * Applies the Edit menu, Tab, printing and layout changes to the field editor open in the
 * document's panorama. The editor is fetched anew for each call through GetTextEditor, so every
 * user of it has to cope with null; without one, an editor of another kind in the panorama gets
 * the first chance at commands and menu states. A change of layout ends in FitPanoramaToLayout,
 * which closes the open editor. The field hooks near the top let everything through, and derived
 * documents override them to store or refuse input. Scripts are first looked up by name, then
 * handed to the assistant service.
 */
#include "entry/access/edit_access_document.h"

#include "entry/access/edit_access_panorama.h"

#include "layout/model/graphic_list.h"

#include "engine/document/app_session.h"
#include "engine/document/assistant_service.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"

#include "foundation/core/error_reporter.h"
#include "shell/app/front_end_registry.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "controls/clipboard/clipboard.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/menu.h"

namespace {

constexpr WORD kEditingGroups[] = {0x2100, 0x5000, 0x5100};
constexpr WORD kCmdHiddenEditing = 0x2111;
// The room the panorama keeps below a layout.
constexpr LONG kExtentBelowLayout = 50;

} // namespace

cEditAccessDocument::cEditAccessDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                                         std::initializer_list<WORD> groups,
                                         std::initializer_list<WORD> commandsOff)
    : cModeDocument(owner, session, mode, groups, commandsOff) {}

// The tag selects the base constructor that takes a plain document as owner.
cEditAccessDocument::cEditAccessDocument(cDocument* owner, cDbAppSession* session, WORD mode,
                                         std::initializer_list<WORD> groups,
                                         std::initializer_list<WORD> commandsOff, NoDatabase tag)
    : cModeDocument(owner, session, mode, groups, commandsOff, tag) {}

cEditAccessDocument::~cEditAccessDocument() = default;

// GetEditPanorama casts to this type. A derived document that makes another kind of panorama gets
// null there and loses the field editing.
cModePanorama* cEditAccessDocument::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cEditAccessPanorama(parent, frame, this);
}

WORD cEditAccessDocument::StoreFieldText(WORD, const cString&) {
    return 0;
}

WORD cEditAccessDocument::BeginFieldEdit(WORD) {
    return 0;
}

WORD cEditAccessDocument::LeaveField(WORD, WORD& named) {
    // Written even though the base names no field, so that a value left in the caller's variable
    // is not taken for the next field.
    named = 0;
    return 0;
}

bool cEditAccessDocument::AcceptsEntry(WORD) {
    return true;
}

void cEditAccessDocument::OnNoOtherField(bool) {}

cEditAccessPanorama* cEditAccessDocument::GetEditPanorama() const {
    // Null both without a panorama and with one of another type; callers test for it once and
    // cover both cases.
    return dynamic_cast<cEditAccessPanorama*>(GetPanorama());
}

cFieldEditControl* cEditAccessDocument::GetEditField() const {
    cEditAccessPanorama* panorama = GetEditPanorama();
    return panorama ? panorama->GetEditField() : nullptr;
}

// Cut, Copy, Paste, Clear and the menu states all go through this virtual method, so overriding it
// moves them together to another editor.
cFieldEditControl* cEditAccessDocument::GetTextEditor() const {
    return GetEditField();
}

cClipboardDocument* cEditAccessDocument::ProgramClipboard() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetClipboard() : nullptr;
}

WORD cEditAccessDocument::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    cFieldEditControl* field = GetTextEditor();
    // An editor of another kind (a picture's) takes the Edit menu itself.
    if (cEditAccessPanorama* panorama = GetEditPanorama(); panorama && !field)
        if (panorama->DoEditorCommand(command))
            return 1;
    try {
        switch (command) {
        case kEditCut:
            // The copy comes first because clearing removes the selection it reads. If the copy
            // throws, the clear is skipped and the text stays in the field.
            CopyFieldText(ProgramClipboard());
            ClearFieldText();
            return 1;
        case kEditCopy:
            CopyFieldText(ProgramClipboard());
            return 1;
        case kEditPaste:
            PasteFieldText(ProgramClipboard());
            return 1;
        case kEditClear:
            ClearFieldText();
            return 1;
        case kEditUndo:
            // Without a text editor Undo falls through to the mode document, unlike the other
            // commands here, which answer 1 even when there is nothing to work on.
            if (!field)
                break;
            field->Undo();
            return 1;
        case kEditSelectAll:
            // The low word 0 is the start and the high word 0x7FFF the end, so the selection
            // reaches over a text of up to 32767 characters.
            if (field)
                field->SetSelection(MAKELONG(0, 0x7FFF));
            return 1;
        case kCmdInsertDate:
        case kCmdInsertTime: {
            cString text;
            if (command == kCmdInsertDate)
                GetDateText(text);
            else
                GetTimeText(text);
            if (field)
                field->ReplaceSelection(text);
            return 1;
        }
        default:
            break;
        }
    } catch (const cException& failure) {
        ReportException(failure);
        // The command counts as handled after a failure, so it is not tried a second time by the
        // mode document.
        return 1;
    }
    return cModeDocument::DoCommand(command, a, b, c);
}

cMenuTable* cEditAccessDocument::SetMenuStates(cMenuTable* table) {
    cModeDocument::SetMenuStates(table);
    if (!table)
        return table;
    // The groups are set after the base has set its states, and the single command after the
    // groups, so the later setting wins wherever they overlap.
    for (WORD group : kEditingGroups)
        table->SetStateByGroup(group, 1);
    table->SetStateByCommand(kCmdHiddenEditing, 0);
    return table;
}

void cEditAccessDocument::UpdateMenus(cMenu* menu, WORD word) {
    cModeDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    cFieldEditControl* field = GetTextEditor();
    if (cEditAccessPanorama* panorama = GetEditPanorama(); panorama && !field)
        if (panorama->SetEditorMenuStates(*menu))
            return;
    // Undo is not in this list: without a text editor DoCommand passes it to the mode document, so
    // its item keeps the state the base gave it.
    if (!field) {
        for (WORD command : {kEditPaste, kEditCopy, kEditCut, kEditClear, kEditSelectAll,
                             kCmdInsertDate, kCmdInsertTime})
            menu->SetEnabled(command, 0);
        return;
    }
    menu->SetEnabled(kEditPaste, IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0);
    menu->SetEnabled(kEditUndo, field->CanUndo());
    menu->SetEnabled(kCmdInsertDate, 1);
    menu->SetEnabled(kCmdInsertTime, 1);
    // Equal ends mean a bare caret: 3 and 3 select nothing and grey Copy, Cut and Clear, while 3
    // and 5 select two characters and enable them.
    WORD start = 0, end = 0;
    field->GetSelection(start, end);
    const bool selected = start != end;
    for (WORD command : {kEditCopy, kEditCut, kEditClear})
        menu->SetEnabled(command, selected ? 1 : 0);
    menu->SetEnabled(kEditSelectAll, field->GetText().IsEmpty() ? 0 : 1);
}

WORD cEditAccessDocument::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (virtualKey == VK_TAB)
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            return panorama->DoKeyDown(event, virtualKey);
    return cModeDocument::DoKeyDown(event, virtualKey);
}

void cEditAccessDocument::Refresh() {
    cModeDocument::Refresh();
    // The cast gives null when the current form is no form task, and SetLayout passes that null on
    // to the base.
    SetLayout(dynamic_cast<cDbFormTask*>(GetCurrentForm()));
}

WORD cEditAccessDocument::Close(WORD a, WORD ask) {
    return cModeDocument::Close(a, ask) ? 1 : 0;
}

void cEditAccessDocument::SetLayout(cDbFormTask* form) {
    // The old pointer is compared and not dereferenced, so it does no harm if that layout is gone
    // by then. When the layout stays the same, as on a plain Refresh, the open edit field and its
    // typed text are left alone.
    cPersistent* before = GetLayout();
    cModeDocument::SetLayout(form);
    if (GetLayout() != before)
        FitPanoramaToLayout(GetEditPanorama());
}

cVisual* cEditAccessDocument::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* view = cModeDocument::CreateViews(value1, value2, show);
    // The layout was chosen before the view became the document's.
    FitPanoramaToLayout(dynamic_cast<cEditAccessPanorama*>(view));
    return view;
}

void cEditAccessDocument::FitPanoramaToLayout(cEditAccessPanorama* panorama) {
    if (!panorama)
        return;
    // The extent is measured from (0, 0), so the left and top of the bounds play no part: a layout
    // ending at 600, 800 gives an extent of 600 by 850. If the layout is not a graphic list, the
    // extent stays as it was.
    if (auto* layout = dynamic_cast<cGraphicList*>(GetLayout())) {
        const cRect bounds = layout->GetBounds();
        panorama->SetExtent(cPoint{bounds.right, bounds.bottom + kExtentBelowLayout});
    }
    // Done with or without a graphic list, so that no editor stays open over a layout that is no
    // longer shown.
    panorama->CloseEditField();
    panorama->ResetFieldCursor();
}

WORD cEditAccessDocument::SetPrintArea(WORD flag, const cRect& page) {
    // The base's answer is kept and returned as it is; closing the edit field does not change it.
    const WORD stored = cModeDocument::SetPrintArea(flag, page);
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (!panorama->KeepEditFieldForPrint())
            panorama->CloseEditField();
    return stored;
}

void cEditAccessDocument::AfterPrint() {
    cModeDocument::AfterPrint();
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->SelectFieldFor(panorama->GetResumeObject());
}

WORD cEditAccessDocument::GetViewFlag() const {
    cEditAccessPanorama* panorama = GetEditPanorama();
    // The condition covers both parts, so a document without a panorama also answers 1.
    return panorama && panorama->HasEditField() ? 0 : 1;
}

void cEditAccessDocument::GetDateText(cString& text) {
    cString time;
    // Op1135 fills the date and the time in one call, and the half not wanted goes into a local.
    // Without a session the caller's text stays unchanged.
    if (cDbAppSession* session = GetContext())
        session->Op1135(text, time);
}

void cEditAccessDocument::GetTimeText(cString& text) {
    cString date;
    if (cDbAppSession* session = GetContext())
        session->Op1135(date, text);
}

bool cEditAccessDocument::FindStoredScript(const cString& name) {
    cDbAppSession* session = GetContext();
    // The lookup answers a status, so 0 means found. A missing or closed session counts as not
    // found and is not asked.
    return session && session->IsOpen() &&
           session->StoredItemExists(kItemKindScript, name.Buffer(), 0) == 0;
}

void cEditAccessDocument::RunStoredScript(DWORD, const cString& name) {
    const cFrontEndRegistry* registry = cVantorApp::Current() ? &cVantorApp::Current()->GetRegistry()
                                                              : nullptr;
    cAssistantService* assistant = registry ? registry->GetService<cAssistantService>() : nullptr;
    // Does nothing unless the program runs, offers the assistant service and the document belongs
    // to a cDatabaseDoc.
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()); database && assistant)
        assistant->RunScript(*database, name);
}

void cEditAccessDocument::RunScriptByName(DWORD value, const cString& name) {
    if (name.IsEmpty())
        return;
    try {
        if (FindStoredScript(name)) {
            RunStoredScript(value, name);
            return;
        }
        // A cException while showing the message is reported here by itself. Other exception
        // types, and failures of the lookup or of the script, go on to the outer handler.
        try {
            if (cVantorApp* app = cVantorApp::Current()) {
                cString text;
                app->LoadGroupText(text, kTextNoSuchScript, kScriptMessageGroup);
                text.Substitute(name, 1);
                app->ShowStatusText(text);
            }
        } catch (const cException& failure) {
            ReportException(failure);
        }
    } catch (...) {
        ShowError11();
    }
}

void cEditAccessDocument::CopyFieldText(cClipboardDocument* clipboard) {
    cFieldEditControl* field = GetTextEditor();
    cString text;
    // Leaving before Put keeps the clipboard's present contents when nothing is selected.
    if (!field || !clipboard || !field->GetSelectedText(text))
        return;
    const UINT formats[] = {CF_TEXT};
    clipboard->Put(&text, formats);
}

void cEditAccessDocument::PasteFieldText(cClipboardDocument* clipboard) {
    cFieldEditControl* field = GetTextEditor();
    if (!clipboard)
        return;
    // The unique_ptr owns the object until the method ends, and text merely points at it. Anything
    // but a string casts to null and leaves the field untouched.
    std::unique_ptr<cObject> pasted = clipboard->Get(CF_TEXT);
    auto* text = dynamic_cast<cString*>(pasted.get());
    if (text && field)
        field->ReplaceSelection(*text);
}

void cEditAccessDocument::ClearFieldText() {
    if (cFieldEditControl* field = GetTextEditor())
        field->ReplaceSelection(cString(""));
}
