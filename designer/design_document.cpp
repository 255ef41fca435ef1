/*
 * Runs form design for one document: presses and keys from the view, and commands through
 * DoCommand, become changes to the graphic list of the current form. A change sets mChanged and
 * usually ends in EndStep or RecordUndo, which commit the pending undo state and take a new one.
 * Showing another form goes through SetLayout and ResetUndo, so that view and undo history match
 * it. CreateViews makes the tool pane and rulers, ArrangeViews places them and DestroyViews takes
 * them down. The form owns its layout, so the layout is looked up anew for each operation.
 */
#include "designer/design_document.h"

#include "designer/design_frame.h"
#include "designer/design_panorama.h"
#include "designer/design_tracker.h"
#include "designer/designer_ids.h"
#include "designer/designer_settings.h"
#include "designer/field_list_dialog.h"
#include "designer/horizontal_ruler.h"
#include "designer/new_layout_dialog.h"
#include "designer/on_record_entry_dialog.h"
#include "designer/rulers_and_grids_dialog.h"
#include "designer/undo_holder.h"
#include "designer/vertical_ruler.h"

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/text_shape.h"

#include "query/ia_attach.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"

#include "controls/controls_ids.h"
#include "controls/tools/tool_pane_director.h"
#include "controls/tools/tool_selector.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/menu.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbstatus.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/windows.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The menu groups of form design: the form, arrange and format groups and
// the editing groups.
constexpr WORD kFormGroup = 0x2200;
constexpr WORD kEditGroup = 0x2100;
constexpr WORD kArrangeGroup = 0x5000;
constexpr WORD kArrangeMoreGroup = 0x5100;
constexpr WORD kOptionsGroup = 0x2400;
constexpr WORD kFormatGroup = 0x5200;
constexpr WORD kFormatTextGroup = 0x5250;
constexpr WORD kFormatFontGroup = 0x5300;
constexpr WORD kViewGroup = 0x2C00;
constexpr WORD kToolGroup = 0x5900;

// The holder's name in the question about a form another user designs.
constexpr const char* kUnknownHolder = "UNKNOWN";

cString LayoutText(long index) {
    return AppResourceModule().LoadGroupString(kLayoutMessageGroup, index);
}

} // namespace

cDesignDocument::cDesignDocument(cDatabaseDocBase* owner, cDbAppSession* session)
    : cModeDocument(owner, session, kModeFormDesign,
                    {kFormGroup, kEditGroup, kArrangeGroup, kArrangeMoreGroup, kOptionsGroup,
                     kFormatGroup, kFormatTextGroup, kFormatFontGroup, kViewGroup, kToolGroup},
                    {}),
      mToolCode(kToolSelection) {
    // New objects: white fill, black hairline, black text.
    mAttributes.lineWidth = 0;
}

cDesignDocument::~cDesignDocument() {
    // No panorama is passed, so the rulers are deleted without a call into a view.
    DropRulers(nullptr);
}

// Looks the control up by its dialog id each time instead of keeping a pointer. The result is null
// while the pane, its window handle or the control is not there, so callers have to test it.
cToolSelector* cDesignDocument::ToolSelector() const {
    cVisual* window = mToolPane ? mToolPane->GetToolPaneWindow() : nullptr;
    const HWND handle = window ? window->GetHandle() : nullptr;
    const HWND selector = handle ? GetDlgItem(handle, kToolSelectorControl) : nullptr;
    return selector ? ObjectCast<cToolSelector>(cVisual::FromHandle(selector)) : nullptr;
}

// mToolCode is set first because SelectToolByCode reports the tool as a command, which comes back
// through DoCommand to this method. Once the selector has taken the tool, the index test ends the
// round.
void cDesignDocument::SetTool(WORD toolCode) {
    mToolCode = toolCode;
    if (cToolSelector* tools = ToolSelector();
        tools && tools->GetSelectedIndex() != tools->FindCellByCode(toolCode))
        tools->SelectToolByCode(toolCode);
}

std::unique_ptr<cGraphicObject> cDesignDocument::MakeShape(cGraphicList& layout, cPoint start,
                                                           cPoint end, const cRect& frame) const {
    if (mToolCode == kToolLine) {
        // Only a line without length is refused. A level or upright line has a frame with no
        // height or width and is still wanted, so this test comes before the one on the frame.
        if (start == end)
            return nullptr;
        return std::make_unique<cLineShape>(&layout, mAttributes, start, end);
    }
    // The other shapes need both dimensions: a drag 40 wide and 0 high makes a line but no
    // rectangle.
    if (frame.Width() == 0 || frame.Height() == 0)
        return nullptr;
    switch (mToolCode) {
    case kToolRect:
        return std::make_unique<cRectShape>(&layout, mAttributes, frame);
    case kToolEllipse:
        return std::make_unique<cEllipseShape>(&layout, mAttributes, frame);
    case kToolRoundRect:
        return std::make_unique<cRoundRectShape>(&layout, mAttributes, frame);
    // Field, button and text tools do not get here from CompleteAction, which handles them first.
    default:
        return nullptr;
    }
}

// Handles a press from start to release: it ends an edit in place, settles the selection and picks
// an action from the tool and what was hit, paints, runs the tracker, and lets CompleteAction
// apply the result. The undo step is recorded last, when the layout has its final state.
WORD cDesignDocument::PressInView(const cMouseEvent& event) {
    cGraphicList* layout = GetGraphicList();
    cDesignPanorama* view = GetDesignPanorama();
    // A second press while an action runs is not another action.
    if (!layout || !view || view->GetTracker())
        return 1;
    const bool shift = (event.modifiers & kModShift) != 0;
    // A press outside the text typed in place ends its edit: the text
    // becomes the object's, a change of the form.
    const bool edited = layout->GetEditObject() != nullptr;
    if (edited) {
        layout->SetEditObject(nullptr);
        mChanged = 1;
    }
    WORD action = kActionCreate;
    WORD hitPart = kHandleNone;
    cGraphicObject* hit = nullptr;
    if (mToolCode == kToolText) {
        hit = layout->HitTest(hitPart, event.where);
        if (hit && hit->HasText() && !hit->IsLocked()) {
            // The text tool on a text types it in place.
            layout->DeselectAll();
            // Update paints at once, so the view already shows nothing selected when the editor
            // opens over it.
            view->Invalidate();
            view->Update();
            layout->SetEditObject(hit);
            mChanged = 1;
            RecordUndo(true);
            return 1;
        }
        // There is no text to type into here, or it is locked: the action stays kActionCreate and
        // a new text is drawn.
        layout->DeselectAll();
    } else if (mToolCode == kToolSelection) {
        // Hit where the user pressed: a handle of an object off the grid is
        // still found.
        hit = layout->HitTest(hitPart, event.where);
        if (!hit) {
            // With Shift the present selection is kept and the band toggles objects within it.
            action = shift ? kActionBandToggle : kActionBand;
            if (!shift)
                layout->DeselectAll();
        } else if (hit->IsLocked()) {
            // A locked object can be selected, but no tracker is started for it, so the mouse
            // neither moves nor resizes it.
            action = kActionLocked;
            if (shift)
                hit->ToggleSelected();
            else if (!hit->IsSelected()) {
                layout->DeselectAll();
                hit->Select();
            }
        } else if (hitPart != kHandleNone) {
            // A handle is tested before the body of the object, so pressing one resizes the
            // selection instead of moving it.
            action = kActionResize;
        } else {
            // An object not yet selected replaces the selection, while one already in it leaves
            // the others selected, so that several can be dragged together.
            action = kActionSelect;
            if (shift) {
                hit->ToggleSelected();
                // Taken away from the selection, it does not move.
                if (!hit->IsSelected())
                    action = kActionNone;
            } else if (!hit->IsSelected()) {
                layout->DeselectAll();
                hit->Select();
            }
        }
    } else {
        layout->DeselectAll();
    }
    // The selection as it now stands is on the screen before any inverted
    // feedback is drawn over it.
    view->Invalidate();
    view->Update();
    // Ending an edit in place is a change by itself, so its step is recorded even when the press
    // leads to no action.
    bool record = action != kActionNone || edited;
    if (action != kActionNone && action != kActionLocked) {
        // The last argument says whether a line is being tracked: for a new object the tool
        // decides, otherwise the object hit, and a band over empty ground is none.
        cDesignTracker tracker(*view, *layout, action, hit, hitPart,
                               action == kActionCreate ? mToolCode == kToolLine
                               : hit                   ? hit->IsType(kTypeLine)
                                                       : false);
        // Takes the tracker from the view even when Run throws. The tracker lives on the stack, so
        // the view would otherwise keep a dangling pointer, and the test at the top would turn
        // away later presses.
        struct Attached {
            cDesignPanorama& view;
            ~Attached() { view.SetTracker(nullptr); }
        } attached{*view};
        view->SetTracker(&tracker);
        tracker.Run(event.where, shift ? MK_SHIFT : 0);
        // Tracking has to be over before CompleteAction, which may open a dialog or repaint the
        // view.
        view->SetTracker(nullptr);
        // CompleteAction stands on the left so that it runs in either case; with the operands the
        // other way round, an ended edit would skip it.
        record = CompleteAction(tracker, *layout, tracker.GetCurrent()) || edited;
    }
    view->Invalidate();
    if (record)
        RecordUndo(true);
    return 1;
}

// Applies what the tracker found and returns whether an undo step is to be committed. Selecting
// alone returns false. True does not prove a change: a resize released where it began returns it
// as well.
bool cDesignDocument::CompleteAction(cDesignTracker& tracker, cGraphicList& layout,
                                     cPoint released) {
    // The action is read back from the tracker because it can differ from the one it was given:
    // PressInView itself never starts kActionMove.
    switch (tracker.GetAction()) {
    case kActionSelect:
        return false;
    // Both bands toggle. Without Shift the selection was emptied at the press, so toggling then
    // amounts to selecting what the band holds.
    case kActionBand:
    case kActionBandToggle:
        layout.ToggleInRect(tracker.GetFrame());
        return false;
    case kActionMove:
        if (mUndo)
            mUndo->CopySelectionState(layout);
        if (const cPoint offset = tracker.GetOffset(); offset != cPoint{}) {
            layout.MoveSelectionBy(offset);
            mChanged = 1;
        }
        return true;
    case kActionResize:
        // A handle released where it was pressed leaves the objects and mChanged alone.
        if (released != tracker.GetOrigin()) {
            double x = 1.0;
            double y = 1.0;
            tracker.GetScaleFactors(x, y);
            layout.ResizeSelectionFromSaved(x, y, tracker.GetHitPart());
            mChanged = 1;
        }
        return true;
    case kActionCreate:
        if (mToolCode == kToolField) {
            PlaceField(layout, tracker.GetFrame());
        } else if (mToolCode == kToolButton) {
            PlaceButton(layout, tracker.GetFrame());
        } else if (mToolCode == kToolText) {
            // The text tool stays: typing starts at once in the new text.
            PlaceText(layout, tracker.GetFrame());
            return true;
        } else if (std::unique_ptr<cGraphicObject> shape = MakeShape(
                       layout, tracker.GetStart(), tracker.GetEnd(), tracker.GetFrame())) {
            // The pointer is taken before the move, which leaves shape empty; the list owns the
            // object from then on.
            cGraphicObject* made = shape.get();
            layout.Append(std::move(shape));
            made->Select();
            mChanged = 1;
        }
        // Unless the tool is kept, it is good for one attempt: the selection tool comes back even
        // when a dialog was cancelled and nothing was placed.
        if (!mKeepTool)
            SetTool(kToolSelection);
        return true;
    default:
        return true;
    }
}

// True while the form in use is a stored one with the input form's number; DoCommand refuses the
// field tool then.
bool cDesignDocument::HoldsFieldRestriction() const {
    const cDbFormTask* form = CurrentFormTask();
    return form && form->HasStoredEntry() && form->GetRecord().number == kInputFormNumber;
}

// Returns 0 for a key it does not use, and 1 once the key has been dealt with.
WORD cDesignDocument::KeyInView(const cKeyEvent& event) {
    cGraphicList* layout = GetGraphicList();
    if (!layout)
        return 0;
    bool commit = true;
    switch (event.key) {
    case VK_LEFT:
        // An arrow key moves the selection by one unit of the layout, and each press ends an undo
        // step of its own.
        layout->MoveSelectionBy(cPoint{-1, 0});
        break;
    case VK_RIGHT:
        layout->MoveSelectionBy(cPoint{1, 0});
        break;
    case VK_UP:
        layout->MoveSelectionBy(cPoint{0, -1});
        break;
    case VK_DOWN:
        layout->MoveSelectionBy(cPoint{0, 1});
        break;
    case VK_DELETE:
    case VK_BACK:
        layout->DeleteSelection();
        break;
    case VK_ESCAPE:
        layout->DeselectAll();
        // Changing the selection is no change of the form and commits nothing, but EndStep still
        // repaints and renews the pending undo state.
        commit = false;
        break;
    case VK_TAB:
        if (event.modifiers & kModShift)
            layout->SelectPrevious();
        else
            layout->SelectNext();
        commit = false;
        break;
    default:
        return 0;
    }
    EndStep(commit, commit);
    return 1;
}

// The common end of a command: mark the form, repaint, record. The two flags are separate because
// EditCommand commits a step even for a command that leaves the form unchanged.
void cDesignDocument::EndStep(bool changed, bool commit) {
    if (changed)
        mChanged = 1;
    if (cDesignPanorama* view = GetDesignPanorama())
        view->Invalidate();
    RecordUndo(commit);
}

// The frame comes by value, since a click's frame is replaced here. The field is made only after
// the dialog has given a field id, so cancelling leaves the layout as it was.
bool cDesignDocument::PlaceField(cGraphicList& layout, cRect frame) {
    // A click, or a drag too narrow to show a field, gets the default frame.
    if (frame.right - frame.left < kFieldClickWidth) {
        // Only the width is tested, but both dimensions are replaced. If kFieldClickWidth were 8,
        // a drag 3 wide and 80 high would get the default width and height at the same top left
        // corner.
        frame.right = frame.left + kDefaultFieldWidth;
        frame.bottom = frame.top + kDefaultFieldHeight;
    }
    cFieldListDialog dialog(this, GetContext(), &layout, kTemplateFieldListNew, 1, 0);
    dialog.SetItemCheck(kFieldListLabel, mFieldLabelChoice);
    if (dialog.Execute() != kCommandOK)
        return false;
    // A name that names no field now binds nothing.
    const WORD fieldId = dialog.GetSelectedField();
    if (fieldId == 0)
        return false;
    // Remembered as the preset for the next field, and only when the dialog was confirmed with a
    // field.
    mFieldLabelChoice = dialog.IsItemChecked(kFieldListLabel) ? 1 : 0;
    auto field = std::make_unique<cDisplayField>(&layout, mAttributes, frame, fieldId);
    cGraphicObject* made = field.get();
    layout.Append(std::move(field));
    // The label is made from the field, which is in the list by now, and only the field is then
    // selected explicitly.
    if (mFieldLabelChoice)
        layout.AddFieldLabel(*made);
    made->Select();
    mChanged = 1;
    return true;
}

bool cDesignDocument::PlaceText(cGraphicList& layout, const cRect& frame) {
    // Only a plain click is refused. A drag with one dimension at zero still makes a text, unlike
    // the shapes in MakeShape, which need both.
    if (frame.Width() == 0 && frame.Height() == 0)
        return false;
    auto text = std::make_unique<cTextShape>(&layout, mAttributes, frame);
    text->SetTextFormat(kTextWordBreak);
    cGraphicObject* made = text.get();
    layout.Append(std::move(text));
    layout.DeselectAll();
    mChanged = 1;
    // The new text and the empty selection are painted before the editor opens.
    if (cDesignPanorama* view = GetDesignPanorama()) {
        view->Invalidate();
        view->Update();
    }
    // The list owns the text by now; made is a borrowed pointer to it, valid as long as the object
    // stays in the list.
    layout.SetEditObject(made);
    return true;
}

bool cDesignDocument::PlaceButton(cGraphicList& layout, const cRect& frame) {
    // As with a text, only a plain click makes no button.
    if (frame.Width() == 0 && frame.Height() == 0)
        return false;
    cIAAttach dialog(this, GetContext(), cString());
    if (dialog.Execute() != kCommandOK)
        return false;
    // Made only after a script was chosen, so a cancelled dialog leaves no button behind.
    auto button = std::make_unique<cButtonShape>(&layout, mAttributes, frame);
    const cString name = dialog.GetScriptName();
    button->SetAttachment(&name);
    cGraphicObject* made = button.get();
    layout.Append(std::move(button));
    made->Select();
    mChanged = 1;
    return true;
}

// Takes the layout out of the form, lets the undo holder swap it, and gives the form whatever it
// then has. The conditions are tested before TakeLayout, so an undo that is not possible leaves
// the form untouched.
WORD cDesignDocument::Undo() {
    cDbFormTask* form = CurrentFormTask();
    if (!mUndo || !form || !mUndo->GetCurrent() || !GetGraphicList())
        return 0;
    std::unique_ptr<cPersistent> taken = form->TakeLayout();
    // The plain cast relies on GetGraphicList above, which has just found the form's layout to be
    // a cGraphicList.
    std::unique_ptr<cGraphicList> shown(static_cast<cGraphicList*>(taken.release()));
    if (!shown)
        return 0;
    bool swapped = false;
    try {
        swapped = mUndo->Undo(shown);
    } catch (const std::bad_alloc&) {
        // The exception has to end here: the code below still must give the layout back to the
        // form, which is without one at this point.
        mUndo->Clear(1);
        mUndoLost = true;
    }
    // The form owns what it shows, before and after.
    shown->SetGridSettings(CurrentSettings());
    form->SetLayout(std::move(shown));
    // The layout may be another object now, so it has to be connected with the view again.
    SetLayout(form);
    // Comes after the form has its layout back, because the view can be painted while the message
    // is open.
    ReportUndoLost();
    if (!swapped)
        return 0;
    mChanged = 1;
    return 1;
}

// With commit, the pending state becomes a finished step. Either way a new pending state is then
// taken from the layout as it stands, which is the state before the next change; it must therefore
// be called after a change, not ahead of it.
void cDesignDocument::RecordUndo(bool commit) {
    cGraphicList* layout = GetGraphicList();
    if (!mUndo || !layout)
        return;
    if (commit)
        mUndo->Commit();
    try {
        mUndo->SetPending(*layout);
    } catch (const std::bad_alloc&) {
        // When memory runs out the undo history is given up, while the layout itself stays in use.
        mUndo->Clear(1);
        mUndoLost = true;
    }
    ReportUndoLost();
}

// Used when another form is shown, since the steps kept so far belong to the former layout. The
// call without commit takes the first pending state, so that the first change has one to commit.
void cDesignDocument::ResetUndo() {
    if (!mUndo)
        mUndo = std::make_unique<cUndoHolder>();
    mUndo->Clear(1);
    RecordUndo(false);
}

// Gives up the undo history and returns 1 if there was any, or 0 when there was nothing to free.
// It only sets the flag; the message comes with the next Undo or RecordUndo.
WORD cDesignDocument::HandleOutOfMemory() {
    if (!mUndo || (!mUndo->GetCurrent() && !mUndo->GetPending()))
        return 0;
    mUndo->Clear(1);
    mUndoLost = true;
    return 1;
}

void cDesignDocument::ReportUndoLost() {
    if (!mUndoLost)
        return;
    // Cleared before the message runs, so that a call made while it is open does not show it
    // again.
    mUndoLost = false;
    cInfoMessage lost(this, cString("Out of memory, undo buffer has been lost."),
                      LayoutText(kLayoutMessageCaption), MB_ICONQUESTION);
    lost.Execute();
}

WORD cDesignDocument::Setup() {
    if (!cModeDocument::Setup())
        return 0;
    cDbFormTask* current = CurrentFormTask();
    const cString name = current ? cString(current->GetRecord().name) : cString();
    // OpenLayout returns a status, with 0 for success, while Setup returns nonzero for success, so
    // the result is turned round.
    return OpenLayout(name) == 0 ? 1 : 0;
}

// Loads the named form, takes the hold on it and shows it. Returns 0 when a form is on the screen,
// which may also be a new one made in place of a form that is held; otherwise the database status.
WORD cDesignDocument::OpenLayout(const cString& name) {
    std::unique_ptr<cDbFormTask> form;
    // A fresh lookup, never the form in use: the hold is this document's.
    WORD status = LoadStoredItem(form, name, 0, 0);
    // Loading alone does not reserve the form. This call can fail because another user has it, and
    // the status then leads to the question below.
    if (status == 0 && form)
        status = form->StoreEntry(name.Str().c_str(), 1, 1);
    if (status == 0 && form) {
        ShowForm(std::move(form));
        return 0;
    }
    if (status == DBERR_LOCKED) {
        // Without a session, or with an empty answer, the question names the holder as UNKNOWN.
        cString holder = GetContext() ? GetContext()->Op1122() : cString();
        if (holder.IsEmpty())
            holder = cString(kUnknownHolder);
        cString text("This form is already being edited by user %%1, do you want to create a new "
                     "form?");
        text.Substitute(holder, 1);
        cQuestionMessage question(this, text, LayoutText(kLayoutMessageCaption), MB_YESNO);
        // If the user declines, or cancels the new form, the locked status goes back to the caller
        // and Setup fails.
        if (question.Execute() == IDYES && NewLayout())
            return 0;
        return status;
    }
    if (status == DBERR_NOFORM) {
        cInfoMessage gone(this,
                          cString("This form is no longer exists, it probably has been deleted by "
                                  "another user"),
                          LayoutText(kLayoutMessageCaption), MB_OK);
        gone.Execute();
    }
    return status;
}

WORD cDesignDocument::NewLayout() {
    cDbAppSession* session = GetContext();
    cNewLayoutDlg dialog(this, session, kTemplateNewForm, 1);
    if (dialog.Execute() != kCommandOK)
        return 0;
    auto form = std::make_unique<cDbFormTask>(session);
    const cString name = AppResourceModule().LoadGroupString(kGroupTaskTexts, kTextReservedDesign);
    std::strncpy(form->GetRecord().name, name.Buffer(), sizeof form->GetRecord().name - 1);
    // Made without a view; SetLayout attaches it when ShowForm shows the form.
    auto layout = std::make_unique<cGraphicList>(nullptr);
    layout->SetGridSettings(DesignerSettings());
    std::vector<WORD> fields;
    // A name that names no field now is left out.
    for (DWORD id : dialog.GetSelectedNames())
        if (id != 0)
            fields.push_back(static_cast<WORD>(id));
    layout->BuildDefaultForm(fields, nullptr, session, dialog.GetChoice() == kChoiceChecked ? 1 : 0,
                             0);
    form->SetLayout(std::move(layout));
    ShowForm(std::move(form));
    // The new form is not stored yet, so it counts as changed from the start. This comes after
    // ShowForm, when the document already has it.
    mChanged = 1;
    return 1;
}

// DesignerSettings gives access to the shared settings, so the unit of measure is put into a copy
// and the shared ones stay as they are.
cGridSettings cDesignDocument::CurrentSettings() const {
    cGridSettings settings = DesignerSettings();
    settings.metricUnits = GetMetricUnits();
    return settings;
}

// Makes a form the one being designed and passes its ownership to the database document. The
// former form's hold is given back first, while it is still the current one, and the undo history
// starts again last, from the new layout.
void cDesignDocument::ShowForm(std::unique_ptr<cDbFormTask> form) {
    if (auto* layout = dynamic_cast<cGraphicList*>(form->GetLayout()))
        layout->SetGridSettings(CurrentSettings());
    if (cDbFormTask* before = CurrentFormTask(); before && before != form.get())
        before->ReleaseEntry();
    // The plain pointer is used before the move below, which leaves form empty.
    SetLayout(form.get());
    if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
        database->SetCurrentForm(std::move(form));
    ResetUndo();
}

// Commands of the tool pane and the menus arrive here. What has no case is offered to EditCommand,
// and goes to the base class only if that does not know it either.
WORD cDesignDocument::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kToolField:
        if (HoldsFieldRestriction()) {
            cWarningMessage refused(this, kLayoutTextNoFieldTool, kLayoutMessageGroup,
                                    kLayoutMessageCaption, kLayoutMessageGroup, MB_OK);
            refused.Execute();
            // The tool pane shows the tool still current.
            if (cToolSelector* tools = ToolSelector())
                tools->SelectToolByCode(mToolCode);
            return 0;
        }
        SetTool(command);
        return 1;
    case kToolSelection:
        SetTool(command);
        return 1;
    case kToolText:
    case kToolButton:
    case kToolLine:
    case kToolRect:
    case kToolEllipse:
    case kToolRoundRect:
        // A drawing tool starts with nothing selected.
        if (cGraphicList* layout = GetGraphicList(); layout && layout->CountSelected()) {
            layout->DeselectAll();
            if (cDesignPanorama* view = GetDesignPanorama())
                view->Invalidate();
        }
        SetTool(command);
        return 1;
    case kCmdKeepTool:
        mKeepTool = mKeepTool ? 0 : 1;
        return 1;
    case kCmdStylePlain:
    case kCmdStyleBold:
    case kCmdStyleItalic:
    case kCmdStyleUnderline:
        // With a text typed in place, its editor's font changes; else the
        // selected texts take the style.
        if (cGraphicList* layout = GetGraphicList()) {
            // The editor gets the command and no undo step is made here; the press that ends the
            // edit records it.
            if (cGraphicObject* edited = layout->GetEditObject())
                return edited->ForwardCommand(command, a, b, c) ? 1 : 0;
            // Plain is passed as 0, with no style flag set.
            layout->SetFontStyleOfSelection(command == kCmdStyleBold        ? kFontBold
                                            : command == kCmdStyleItalic    ? kFontItalic
                                            : command == kCmdStyleUnderline ? kFontUnderline
                                                                            : WORD{0});
            EndStep(true, true);
            return 1;
        }
        return cModeDocument::DoCommand(command, a, b, c);
    case kEditUndo:
        Undo();
        if (cDesignPanorama* view = GetDesignPanorama())
            view->Invalidate();
        return 1;
    case kCmdNewForm:
        NewLayout();
        return 1;
    case kCmdSaveForm:
        SaveLayout();
        return 1;
    case kCmdSaveFormAs:
        SaveLayoutAs();
        return 1;
    case kCmdRulersAndGrids:
        RunRulersAndGridsDialog();
        return 1;
    case kCmdOnRecordEntry:
        RunOnRecordEntryDialog();
        return 1;
    case kCmdAttachScript:
        AttachScript();
        return 1;
    default:
        if (EditCommand(command))
            return 1;
        return cModeDocument::DoCommand(command, a, b, c);
    }
}

void cDesignDocument::UpdateMenus(cMenu* menu, WORD word) {
    // The base class goes first, so that the settings below have the last word on these items.
    cModeDocument::UpdateMenus(menu, word);
    if (!menu)
        return;
    menu->SetEnabled(kCmdNewForm, 1);
    menu->SetEnabled(kCmdKeepTool, 1);
    menu->SetEnabled(kEditUndo, mUndo && mUndo->HasUndo() ? 1 : 0);
    const cGraphicList* layout = GetGraphicList();
    // The same two cases in which DoCommand has something to give a style to: an open editor or a
    // selection.
    const WORD styles = layout && (layout->GetEditObject() || layout->CountSelected()) ? 1 : 0;
    for (WORD style : {kCmdStylePlain, kCmdStyleBold, kCmdStyleItalic, kCmdStyleUnderline})
        menu->SetEnabled(style, styles);
    UpdateEditMenus(*menu);
    menu->SetChecked(kCmdKeepTool, mKeepTool);
    menu->SetEnabled(kCmdSaveForm, CurrentFormTask() ? 1 : 0);
    menu->SetEnabled(kCmdSaveFormAs, CurrentFormTask() ? 1 : 0);
    menu->SetEnabled(kCmdRulersAndGrids, 1);
    menu->SetEnabled(kCmdOnRecordEntry, GetGraphicList() ? 1 : 0);
    menu->SetEnabled(kCmdAttachScript, ScriptButtonSelected() ? 1 : 0);
}

// Gives the selected button, or null unless exactly one object is selected, it is a button and the
// database has a stored script. It decides both whether the menu item is enabled and whether
// AttachScript runs.
cGraphicObject* cDesignDocument::ScriptButtonSelected() const {
    const cGraphicList* layout = GetGraphicList();
    if (!layout)
        return nullptr;
    const cGraphicObjectArray selection = layout->CollectSelection(0, 1);
    if (selection.size() != 1 || selection.front()->GetObjectType() != kTypeButton)
        return nullptr;
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database && database->CountStoredScripts() > 0 ? selection.front() : nullptr;
}

WORD cDesignDocument::AttachScript() {
    try {
        cGraphicObject* button = ScriptButtonSelected();
        if (!button)
            return 0;
        const cString* attached = button->GetAttachment();
        cIAAttach dialog(this, GetContext(), attached ? *attached : cString());
        if (dialog.Execute() != kCommandOK)
            return 0;
        const cString name = dialog.GetScriptName();
        button->SetAttachment(&name);
        EndStep(true, true);
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

WORD cDesignDocument::SaveLayout() {
    return SaveThrough(&cTaskManager::Save);
}

WORD cDesignDocument::SaveLayoutAs() {
    return SaveThrough(&cTaskManager::SaveTaskAs);
}

// Saving and saving under another name differ only in the task manager's method, which is passed
// in as a member pointer.
WORD cDesignDocument::SaveThrough(WORD (cTaskManager::*save)()) {
    cDbFormTask* form = CurrentFormTask();
    if (!form)
        return 0;
    // The text typed in place is saved with the form.
    if (cGraphicList* layout = GetGraphicList())
        layout->ApplyEdit();
    if (!mTaskManager)
        mTaskManager = std::make_unique<cDesignTaskManager>(this, GetContext(), form);
    // The task manager is made once and kept, but the form can have been replaced since, so it
    // gets the present one before every save.
    mTaskManager->SetTask(form);
    const WORD saved = ((*mTaskManager).*save)();
    // A save that failed or was cancelled keeps the mark, and the form still counts as unsaved.
    if (saved)
        mChanged = 0;
    return saved;
}

bool cDesignDocument::SaveChanges() {
    return SaveLayout() != 0 && mChanged == 0;
}

void cDesignDocument::DiscardChanges() {
    cDbFormTask* current = CurrentFormTask();
    // A form that was never stored has no saved state to go back to.
    if (!current || !current->HasStoredEntry())
        return;
    // The form as it is stored, read again without the hold this document
    // gives back as it closes.
    const cString name(current->GetRecord().name);
    current->ReleaseEntry();
    std::unique_ptr<cDbFormTask> stored;
    if (LoadStoredItem(stored, name, 0, 0) == 0 && stored) {
        // The view is connected through the plain pointer before the move hands the form to the
        // database document.
        SetLayout(stored.get());
        if (auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase()))
            database->SetCurrentForm(std::move(stored));
    }
    ResetUndo();
    mChanged = 0;
}

WORD cDesignDocument::RunRulersAndGridsDialog() {
    // A reference to the shared settings: what the dialog returns is in force for the rulers and
    // the grid without being written back.
    cGridSettings& settings = DesignerSettings();
    cRulersAndGridsDialog dialog(this);
    dialog.SetValues(settings.showGrid, settings.snapToGrid, settings.showRulers,
                     settings.fitTextHeights, static_cast<SHORT>(settings.divisions));
    // Has to be copied now, because GetValues overwrites the settings and the comparison below
    // would otherwise find no difference.
    const WORD rulersBefore = settings.showRulers;
    if (dialog.Execute() != kCommandOK)
        return 0;
    SHORT divisions = 1;
    dialog.GetValues(settings.showGrid, settings.snapToGrid, settings.showRulers,
                     settings.fitTextHeights, divisions);
    settings.divisions = static_cast<WORD>(divisions);
    if (settings.showRulers != rulersBefore)
        RebuildRulers();
    // The rulers are fetched after RebuildRulers, which may just have deleted or created them; a
    // null one is passed over.
    for (cVisual* ruler : {GetVerticalRuler(), GetHorizontalRuler()})
        if (ruler)
            ruler->Invalidate();
    if (cGraphicList* layout = GetGraphicList())
        layout->SetGridSettings(CurrentSettings());
    if (cDesignPanorama* view = GetDesignPanorama())
        view->Invalidate();
    return 1;
}

WORD cDesignDocument::RunOnRecordEntryDialog() {
    cGraphicList* layout = GetGraphicList();
    if (!layout)
        return 0;
    cOnRecordEntryFieldDialog dialog(this);
    dialog.SetValue(layout->GetOnRecordEntryValue());
    if (dialog.Execute() != kCommandOK)
        return 0;
    WORD value = 0;
    dialog.GetValue(value);
    layout->SetOnRecordEntryValue(value);
    mChanged = 1;
    return 1;
}

WORD cDesignDocument::Close(WORD a, WORD ask) {
    const WORD closed = cModeDocument::Close(a, ask);
    // The hold is given back only once the document has really closed. If closing was refused, the
    // form is still being edited and must stay reserved.
    if (closed) {
        if (cDbFormTask* current = CurrentFormTask())
            current->ReleaseEntry();
    }
    return closed;
}

// Returns the frame, not the design panorama inside it. The panorama is a child of the frame, so
// its rectangle starts at 0, 0 whatever the position of the frame; GetDesignPanorama reaches it
// through its own reference.
cModePanorama* cDesignDocument::MakePanorama(cVisual* parent, const cRect& frame) {
    auto* holder = new cDesignFrame(parent, frame, *this);
    mFrame = cHandlerRef(holder);
    mDesignView =
        cHandlerRef(new cDesignPanorama(holder, cRect{0, 0, frame.Width(), frame.Height()}, *this));
    return holder;
}

void cDesignDocument::SetLayout(cDbFormTask* form) {
    cModeDocument::SetLayout(form);
    cGraphicList* layout = GetGraphicList();
    cDesignPanorama* view = GetDesignPanorama();
    if (!layout || !view)
        return;
    // While the views are being made the frame is not yet the document's
    // view, and the base could not give the layout its view.
    if (layout->GetView() != view)
        layout->SetView(view);
    view->Invalidate();
}

cVisual* cDesignDocument::GetFrame() const {
    return dynamic_cast<cVisual*>(mFrame.Get());
}

// The base class runs first, because the tool pane needs the frame as its parent.
cVisual* cDesignDocument::CreateViews(WORD value1, WORD value2, WORD show) {
    cVisual* view = cModeDocument::CreateViews(value1, value2, show);
    if (cVisual* holder = GetFrame()) {
        mToolPane = std::make_unique<cToolPaneDirector>(holder, this, &AppResourceModule(),
                                                        kTemplateToolPane);
        if (cVisual* pane = mToolPane->GetToolPaneWindow())
            ShowWindow(pane->GetHandle(), SW_SHOW);
        if (cToolSelector* tools = ToolSelector()) {
            // A new selector starts with its first tool, so it is given the document's current
            // one.
            tools->SelectToolByCode(mToolCode);
        }
    }
    // Called even when no rulers are wanted, since it ends in ArrangeViews, which also places the
    // tool pane and the panorama.
    BuildRulers(GetDesignPanorama());
    return view;
}

void cDesignDocument::DestroyViews() {
    // The editor goes with the view: its text is the object's first.
    if (cGraphicList* layout = GetGraphicList())
        layout->SuspendEdit(0);
    // The rulers and the tool pane sit in the frame, so they go before it does.
    DropRulers(GetDesignPanorama());
    mToolPane.reset();
    cModeDocument::DestroyViews();
    delete GetFrame();
    mFrame = cHandlerRef();
    mDesignView = cHandlerRef();
}

cGraphicList* cDesignDocument::GetGraphicList() const {
    // The form's own layout: what it holds is what is shown and saved.
    cDbFormTask* form = CurrentFormTask();
    return form ? dynamic_cast<cGraphicList*>(form->GetLayout()) : nullptr;
}

cDesignPanorama* cDesignDocument::GetDesignPanorama() const {
    return dynamic_cast<cDesignPanorama*>(mDesignView.Get());
}

cVisual* cDesignDocument::GetVerticalRuler() const {
    return dynamic_cast<cVisual*>(mVerticalRuler.Get());
}

cVisual* cDesignDocument::GetHorizontalRuler() const {
    return dynamic_cast<cVisual*>(mHorizontalRuler.Get());
}

cVisual* cDesignDocument::GetCornerRuler() const {
    return dynamic_cast<cVisual*>(mCornerRuler.Get());
}

// The panorama is made to forget the rulers before they are deleted, so that it does not keep
// pointers to them. The references are emptied as well, and a second call then deletes null, which
// does nothing.
void cDesignDocument::DropRulers(cDesignPanorama* panorama) {
    if (panorama)
        panorama->SetRulers(nullptr, nullptr);
    for (cHandlerRef* ruler : {&mVerticalRuler, &mHorizontalRuler, &mCornerRuler}) {
        delete dynamic_cast<cVisual*>(ruler->Get());
        *ruler = cHandlerRef();
    }
}

void cDesignDocument::RebuildRulers() {
    BuildRulers(GetDesignPanorama());
}

// Compares what is shown with the setting and creates or drops the rulers only when they differ.
// The three are made and dropped together, so the corner stands for all of them.
void cDesignDocument::BuildRulers(cDesignPanorama* panorama) {
    cVisual* holder = GetFrame();
    if (!panorama || !holder)
        return;
    const bool shown = GetCornerRuler() != nullptr;
    const bool wanted = DesignerSettings().showRulers != 0;
    if (!wanted && shown)
        DropRulers(panorama);
    if (wanted && !shown) {
        // Only a starting size; ArrangeViews gives the panes their real frames.
        const cRect none{0, 0, kRulerThickness, kRulerThickness};
        auto* corner = new cRulerPane(holder, none, nullptr);
        auto* vertical = new cVerticalRuler(holder, none, this);
        auto* horizontal = new cHorizontalRuler(holder, none, this);
        mCornerRuler = cHandlerRef(corner);
        mVerticalRuler = cHandlerRef(vertical);
        mHorizontalRuler = cHandlerRef(horizontal);
        panorama->SetRulers(vertical, horizontal);
    }
    ArrangeViews();
}

// Divides the frame from the left and the top: tool pane, rulers, then the panorama in what
// remains. With a frame of 800 by 600, a tool pane 60 wide and rulers 20 thick, the vertical ruler
// covers 60 to 80 across and 20 to 600 down, the horizontal one 80 to 800 across and 0 to 20 down,
// and the panorama begins at 80, 20.
void cDesignDocument::ArrangeViews() {
    cVisual* holder = GetFrame();
    cDesignPanorama* panorama = GetDesignPanorama();
    if (!holder)
        return;
    const cRect area = holder->GetBounds();
    LONG left = 0;
    if (cVisual* tools = mToolPane ? mToolPane->GetToolPaneWindow() : nullptr) {
        // The tool pane keeps its own width and only takes the height of the frame.
        left = tools->GetFrame().Width();
        tools->SetFrame(cRect{0, 0, left, area.Height()});
    }
    // Without rulers this is 0, and the panorama gets their space.
    const LONG t = GetCornerRuler() ? kRulerThickness : 0;
    if (cVisual* corner = GetCornerRuler())
        corner->SetFrame(cRect{left, 0, left + t, t});
    if (cVisual* vertical = GetVerticalRuler())
        vertical->SetFrame(cRect{left, t, left + t, area.Height()});
    if (cVisual* horizontal = GetHorizontalRuler())
        horizontal->SetFrame(cRect{left + t, 0, area.Width(), t});
    if (panorama)
        panorama->SetFrame(cRect{left + t, t, area.Width(), area.Height()});
}

// Gives the length of one ruler unit along the axis, an inch or a centimetre. At a resolution of
// 96 to the inch that is 96, or 96 / 2.54, about 37.8.
double cDesignDocument::ToLayoutPoint(WORD axis) const {
    const cPoint perInch = DisplayResolution();
    const double inch = axis == kAxisVertical ? perInch.y : perInch.x;
    return GetMetricUnits() ? inch / 2.54 : inch;
}

WORD cDesignDocument::GetMetricUnits() const {
    const cVantorApp* app = cVantorApp::Current();
    const cPreferences* preferences = app ? app->GetPreferences() : nullptr;
    // Only a stored value of 1 means metric; without an application or preferences the unit is the
    // inch.
    return preferences && preferences->mUnits == 1 ? 1 : 0;
}

WORD cDesignDocument::GetDivisions() const {
    const WORD divisions = DesignerSettings().divisions;
    // A setting of 0 counts as 1, so the result can be used as a divisor.
    return divisions ? divisions : 1;
}
