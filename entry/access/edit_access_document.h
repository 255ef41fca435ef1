#pragma once
// cEditAccessDocument: the base of the mode documents in which the user
// types into the fields of a form (record entry's views, the search and
// sort forms, the mass operations). It applies the Edit menu's
// text commands to the field being edited (Cut 0x201, Copy 0x202, Paste
// 0x203, Clear 0x204, Select All 0x2110, today's date 0x210E and the time
// now 0x210F) through the program's clipboard, keeps their menu states,
// passes Tab to its panorama and runs a stored script by its name.
//
// Its panorama is a cEditAccessPanorama. The layout it shows belongs to the
// current form, never to the document.

#include "engine/document/mode_document.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/string.h"

class cClipboardDocument;
class cFieldEditControl;
class cEditAccessPanorama;

// The Edit menu's insertions into the edited field (its other commands are
// the field edit control's, controls/controls_ids.h).
inline constexpr WORD kCmdInsertDate = 0x210E;
inline constexpr WORD kCmdInsertTime = 0x210F;
// The status text of a script name with no stored script: 8500/110.
inline constexpr WORD kScriptMessageGroup = 8500;
inline constexpr WORD kTextNoSuchScript = 110;

class cEditAccessDocument : public cModeDocument {
public:
    cEditAccessDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                        std::initializer_list<WORD> groups,
                        std::initializer_list<WORD> commandsOff);
    // The same as a sub-document of `owner`.
    cEditAccessDocument(cDocument* owner, cDbAppSession* session, WORD mode,
                        std::initializer_list<WORD> groups, std::initializer_list<WORD> commandsOff,
                        NoDatabase);
    ~cEditAccessDocument() override;

    // The commands above, each answering 1 (a failure is reported and ends
    // the command); every other goes to the mode document.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The mode document's states, then the editing groups (0x2100, 0x5000,
    // 0x5100) on and 0x2111 off.
    cMenuTable* SetMenuStates(cMenuTable* table) override;
    // The mode document's items, then: with no text being edited the
    // editing commands greyed; else Paste as the clipboard holds text, Cut,
    // Copy and Clear as a selection exists, Select All as there is text,
    // Undo as the editor can, and the date and time insertions.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Tab goes to the panorama, when there is one; other keys as usual.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // Repaints, then shows the current form's layout again.
    void Refresh() override;
    WORD Close(WORD a, WORD ask) override;
    // The layout of `form`; when the panorama shows another layout than
    // before, its extent becomes the layout's bounds from (0, 0) with 50
    // more below, and its field cursor is made again.
    void SetLayout(cDbFormTask* form) override;
    // The mode document's views; the panorama fitted to the layout shown,
    // its field cursor made, as SetLayout does.
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    // No edit field is printed: the panorama closes it, unless it keeps it.
    WORD SetPrintArea(WORD flag, const cRect& page) override;
    // Gives the field that was edited before printing its edit field back.
    void AfterPrint() override;
    // 1 while no field is being edited, else 0.
    WORD GetViewFlag() const override;
    // The engine's texts of today's date and of the time now.
    void GetDateText(cString& text) override;
    void GetTimeText(cString& text) override;

    // Runs the stored script named `name`. An empty name does nothing; a
    // name without a stored script shows 8500/110 with the name in the
    // status bar. Every failure is reported; none escapes.
    virtual void RunScriptByName(DWORD value, const cString& name);
    // The edited field's selection onto the clipboard as text (nothing
    // without a selection).
    virtual void CopyFieldText(cClipboardDocument* clipboard);
    // The clipboard's text in place of the edited field's selection.
    virtual void PasteFieldText(cClipboardDocument* clipboard);
    // Removes the edited field's selection.
    virtual void ClearFieldText();

    cEditAccessPanorama* GetEditPanorama() const;
    // The editor the Edit menu's text commands work on: the panorama's open
    // edit field, null while none is open or the open editor takes no text.
    virtual cFieldEditControl* GetTextEditor() const;
    // The text the user typed into the field, given as they leave it. The
    // base keeps nothing; the derived documents store it where they keep
    // their values. Answers 0, or nonzero when the text was refused.
    virtual WORD StoreFieldText(WORD fieldId, const cString& text);
    // Called as the user enters the field `fieldId`, before its edit field
    // opens: 0 lets it open; nonzero (the refusal already told) keeps the
    // field closed. The base lets every field open.
    virtual WORD BeginFieldEdit(WORD fieldId);
    // Called as the user leaves the field `fieldId`, its typed text stored:
    // 0 lets it be left, nonzero (told already) keeps it open. `named` may
    // receive the field to enter next instead of the entry order's (0 for
    // none). The base lets every field go.
    virtual WORD LeaveField(WORD fieldId, WORD& named);
    // Whether Tab and Enter stop at the field (a click enters any field).
    // The base: every field.
    virtual bool AcceptsEntry(WORD fieldId);
    // Tab (`forward`) or Shift+Tab found no other field that takes entry.
    // The base says nothing.
    virtual void OnNoOtherField(bool forward);

protected:
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;
    // The panorama's open edit field, or null.
    cFieldEditControl* GetEditField() const;
    // The panorama's extent the layout's bounds from (0, 0) with 50 more
    // below, no edit field open, a new field cursor (none without a
    // panorama).
    void FitPanoramaToLayout(cEditAccessPanorama* panorama);
    // Whether the database holds a stored script (an item of kind 25) of
    // that name.
    virtual bool FindStoredScript(const cString& name);
    // Carries out the stored script found: the query assistant plays it.
    virtual void RunStoredScript(DWORD value, const cString& name);
    // The clipboard of the running program, or null.
    static cClipboardDocument* ProgramClipboard();
};
