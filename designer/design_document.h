#pragma once
// cDesignDocument: form design, the database's mode 2. It opens the
// database's current form held for this user (another user's form design
// is refused with that user's name until the hold is given back), shows it
// in the design view with rulers beside it and the grid the designer's
// settings ask for, and gives the hold back when the mode is left. A form
// another user holds can be left alone or replaced by a new form, whose
// fields the new-form dialog chooses.

#include "designer/ruler_scale.h"

#include "engine/document/mode_document.h"

#include "controls/tools/drawing_attributes.h"

#include "platform/ostrel/out_of_memory.h"
#include "platform/ostrel/visual/handler_ref.h"

#include <memory>

class cDbFormTask;
class cGraphicObject;
class cToolPaneDirector;
class cToolSelector;
class cDesignTaskManager;
class cTaskManager;
class cDesignPanorama;
class cDesignTracker;
class cGraphicList;
class cUndoHolder;
struct cGridSettings;

class cDesignDocument : public cModeDocument, public cRulerScale, public cOutOfMemoryHandler {
public:
    cDesignDocument(cDatabaseDocBase* owner, cDbAppSession* session);
    ~cDesignDocument() override;

    // Opens the database's current form for design; 0 (the mode is not
    // entered) when it cannot be opened or the user left it.
    WORD Setup() override;
    // A form changed since it was opened or saved: closing asks whether to
    // save it (Save Form), throw the changes away (the stored form is read
    // again) or stay.
    bool HoldsChanges() const override { return mChanged != 0; }
    bool SaveChanges() override;
    void DiscardChanges() override;
    // The base's close; a closed design gives the form's hold back.
    WORD Close(WORD a, WORD ask) override;
    // New Form (0x2201), Save Form (0x2202), Save Form As (0x2203), Rulers
    // and Grids (0x2C10) and On Record Entry (0x2C18); the rest as the base
    // does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The base's states, and the commands this document carries out.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Stores the form shown under its name, held: a new form (of the
    // reserved name) is named in the save-as dialog first. 1 when stored.
    WORD SaveLayout();
    // The save-as dialog for the form shown; 1 when stored.
    WORD SaveLayoutAs();
    // The rulers-and-grids dialog over the designer's settings; after OK
    // the settings are the layout's, the rulers are shown or taken away as
    // they say and drawn again with the view. 1 after OK, else 0.
    WORD RunRulersAndGridsDialog();
    // The on-record-entry value of the form, changed after OK; 1 after OK.
    WORD RunOnRecordEntryDialog();
    // The form shown, as the base shows it, drawn on the design view and
    // given its grid.
    void SetLayout(cDbFormTask* form) override;
    // The design view, then the rulers when the settings show them.
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    void DestroyViews() override;

    // Opens stored form `name` held for this user and shows it; answers the
    // engine's status. Another user's form (0x7400) asks whether to make a
    // new form instead (0 when one was made); a form gone (0x7602) is said.
    WORD OpenLayout(const cString& name);
    // The new-form dialog, then a new form of the fields chosen, in their
    // order, named as a new form is; 0 when the dialog was cancelled.
    WORD NewLayout();

    // A press in the design view, in its content coordinates, followed to
    // its release. A press outside a text typed in place first ends its
    // edit. The selection tool: on an object it selects it alone (Shift
    // adds it or takes it away) and a drag moves the selection; on a
    // selected object's handle a drag resizes the selection; over nothing a
    // band selects what it holds (Shift: toggles it). The text tool types a
    // text it is pressed on in place, else makes a text over the frame
    // dragged and types it at once (PlaceText). A shape tool draws its
    // object over the frame dragged, with the document's attributes; the
    // field tool places a field object (PlaceField), the button tool a
    // script button (PlaceButton); a plain click makes nothing but a field.
    // Then, but after a text, the selection tool is current again unless
    // Keep Tool is on. Every action but a selection and a band ends an undo
    // step. Answers 1.
    WORD PressInView(const cMouseEvent& event);
    // A key in the design view: the arrows move the selection by one layout
    // unit (not snapped), Delete and Backspace delete it, each ending an
    // undo step; Escape selects nothing and Tab the next object (Shift+Tab
    // the one before, both wrapping). 1 when the key was one of these.
    WORD KeyInView(const cKeyEvent& event);
    // Cut, Copy, Paste, Clear, Select All and Duplicate, the drawing order,
    // Snap to Grid, Group, Ungroup, Lock, Unlock and the text alignments,
    // on the selection; each but Copy and Select All a
    // change, each ending an undo step. 0 for any other command.
    WORD EditCommand(WORD command);
    // The objects just pasted (selected) moved to their place: the first
    // paste centred in the visible area, each later one 10 right and down
    // of the one before (back at the visible area's edge when it would
    // leave it), always inside the page.
    void PlacePasted(cGraphicList& layout);
    // Undo (0x200): the form shown and the undo snapshot change places; a
    // second undo changes them back. 1 when they did.
    WORD Undo();
    // The end of an undo step: with `commit` the snapshot taken after the
    // change before becomes the one Undo brings back; then a snapshot of
    // the layout as it is now is taken.
    void RecordUndo(bool commit);
    const cUndoHolder* GetUndoHolder() const { return mUndo.get(); }
    // Memory ran out: the undo snapshots are given up (1 when there were
    // any), and the loss is said once the failing step is over.
    WORD HandleOutOfMemory() override;
    // Whether the form shown is the database's input form, whose field
    // objects are not deleted, duplicated or pasted and to which the field
    // tool adds none.
    bool HoldsFieldRestriction() const;
    // The tool the next press uses (0x5401 selection, 0x5402 text, 0x5403
    // button, 0x5404 field, 0x5405 line, 0x5406 rectangle, 0x5407 ellipse,
    // 0x5408 rounded rectangle).
    WORD GetToolCode() const { return mToolCode; }
    WORD GetKeepTool() const { return mKeepTool; }
    const cDrawingAttributes& GetDrawingAttributes() const { return mAttributes; }
    cToolPaneDirector* GetToolPaneDirector() const { return mToolPane.get(); }

    // The rulers shown beside the view or taken away, as the settings say.
    void RebuildRulers();
    // The frame's panes arranged: the tool pane at the left, the rulers
    // along the view's top and left edges, the view filling the rest.
    void ArrangeViews();
    // The pane holding the tool pane, the rulers and the view, or null.
    cVisual* GetFrame() const;
    cGraphicList* GetGraphicList() const;
    cDesignPanorama* GetDesignPanorama() const;
    // The rulers while they are shown, else null.
    cVisual* GetVerticalRuler() const;
    cVisual* GetHorizontalRuler() const;
    cVisual* GetCornerRuler() const;

    // ---- the scale of the rulers and the grid (cRulerScale)
    double ToLayoutPoint(WORD axis) const override;
    WORD GetMetricUnits() const override;
    WORD GetDivisions() const override;

protected:
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;

private:
    // The designer's settings, with the unit of the preferences.
    cGridSettings CurrentSettings() const;
    // The form becomes the database's current one and is shown, given the
    // designer's settings; the form shown before gives its hold back.
    void ShowForm(std::unique_ptr<cDbFormTask> form);
    // The rulers made beside the view, or taken away, as the settings say;
    // the view gives them its edges or takes them back.
    void BuildRulers(cDesignPanorama* panorama);
    // The rulers destroyed, and the view (null: none) told.
    void DropRulers(cDesignPanorama* panorama);

    // Saves the form shown through the task manager's `save`; the form is
    // unchanged after it saved.
    WORD SaveThrough(WORD (cTaskManager::*save)());
    // The tool pane's selector of the tools, or null.
    cToolSelector* ToolSelector() const;
    // The tool made current, shown in the tool pane's selector.
    void SetTool(WORD toolCode);
    // Makes the object of the current shape tool over `frame` (from `start`
    // to `end` for a line); null for a frame too small to show.
    std::unique_ptr<cGraphicObject> MakeShape(cGraphicList& layout, cPoint start, cPoint end,
                                              const cRect& frame) const;

    // Whether an editing or arranging command can act on the selection (and
    // Paste on the clipboard) now.
    bool EditCommandAllowed(WORD command) const;
    // The states of the editing and arranging commands for the selection.
    void UpdateEditMenus(cMenu& menu) const;
    // The one button selected, while the database holds a stored script to
    // attach to it; null otherwise.
    cGraphicObject* ScriptButtonSelected() const;
    // Attach Script: the attach dialog, starting at the selected button's
    // script, and on OK the name chosen there (none when its list's
    // selection was taken away) attached to it. 1 when attached.
    WORD AttachScript();
    // A command's or key's end: the form changed (when `changed`), the view
    // drawn again and the undo step recorded (committed with `commit`).
    void EndStep(bool changed, bool commit);
    // The undo snapshots dropped and a fresh one taken of the layout shown.
    void ResetUndo();
    // Says that the undo snapshots were given up, when they were.
    void ReportUndoLost();
    // Completes the mouse action `tracker` followed; whether the action
    // ends an undo step.
    bool CompleteAction(cDesignTracker& tracker, cGraphicList& layout, cPoint released);
    // The field tool's object over `frame` (a click, or a drag narrower
    // than 10, gets a frame 100 by 25 there), for the field chosen in the
    // field list, with its name as a label beside it when the user asks;
    // whether it was placed (not when the list was cancelled).
    bool PlaceField(cGraphicList& layout, cRect frame);
    // The button tool's object over `frame`, for the script chosen in the
    // attach-script dialog; a click, and any answer of the dialog but OK,
    // makes none.
    bool PlaceButton(cGraphicList& layout, const cRect& frame);
    // The text tool's object over `frame`, its editor open so that typing
    // starts at once; a click makes none.
    bool PlaceText(cGraphicList& layout, const cRect& frame);

    WORD mChanged = 0;
    WORD mToolCode;
    std::unique_ptr<cUndoHolder> mUndo;
    bool mUndoLost = false;
    // Where the last paste was placed; x below 0 before the first.
    cPoint mPastePoint{-1, -1};
    WORD mKeepTool = 0;
    // Whether the field tool's objects get a label: the user's last choice.
    WORD mFieldLabelChoice = 1;
    cDrawingAttributes mAttributes;
    std::unique_ptr<cToolPaneDirector> mToolPane;
    // The form task manager: saves the form shown (its target).
    std::unique_ptr<cDesignTaskManager> mTaskManager;
    cHandlerRef mFrame;
    // The design view, inside the frame.
    cHandlerRef mDesignView;
    cHandlerRef mVerticalRuler;
    cHandlerRef mHorizontalRuler;
    cHandlerRef mCornerRuler;
};
