#pragma once
// What the structure editor's option pages share. A page is a modal dialog
// that lists every field on one side (list 201) and shows one attribute of
// the selected field on the other; the user walks through the fields,
// changes any of them and closes with OK (every change kept in the field
// list, for its opener to write to the engine) or Cancel (none kept). The
// changes are pending values of the field list until OK.
//
// Each line of the list is the field's item text, ":" and its value text.
// A field the page does not apply to (its type is not in EligibleTypes) has
// its controls disabled while it is selected.
//
// cStructureDialog is the plain dialog of the editor's other dialogs.

#include "controls/lists/owner_draw_object.h"

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"
#include "platform/win/user.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cBitmap;
class cDbAppSession;
class cFieldPage;
class cListBox;
class cStructureFieldList;

// Leading and trailing blanks removed; blanks only become empty.
void TrimText(cString& text);
// Two adjacent spaces become one, until none are adjacent.
void CollapseSpaces(cString& text);

// One line of a page's field list: the field's name on the left, its value
// (the first line of it) on the right, the page's divider between them; a
// field the page does not apply to is drawn grey. Its text for the list is
// the name; its full text, as LB_GETTEXT answers it, "name:value".
class cFieldPageItem : public cOwnerDrawStrObject {
public:
    // `eligible` is the field's type and the page's types (0: greyed).
    cFieldPageItem(cFieldPage& page, WORD fieldId, WORD eligible);
    ~cFieldPageItem() override;

    WORD GetFieldId() const { return mFieldId; }
    const cString& GetText() const override;
    void GetDisplayText(cString& text) const override;
    void DrawItem(cPane& pane, const cRect& rect, WORD indent) override;

private:
    cString ValueText() const;

    cFieldPage& mPage;
    WORD mFieldId;
    mutable cString mName;
};

// cFieldPage is the page part of every page dialog: the field list, the
// current field, the twelve operations a page fills in, and the run, the
// OK and the clear-all that all pages share. It works on the dialog it is
// part of, which it borrows.
class cFieldPage {
public:
    cFieldPage(cBaseDialog& dialog, cStructureFieldList& fields);
    virtual ~cFieldPage();
    cFieldPage(const cFieldPage&) = delete;
    cFieldPage& operator=(const cFieldPage&) = delete;

    // ---- the page's operations
    virtual WORD IsFieldEligible();
    virtual void DisableEditing();
    virtual void EnableEditing();
    virtual WORD EligibleTypes() { return 0xFFFF; }
    virtual cString GetItemText(WORD fieldId);
    virtual WORD ValidateCurrent() { return 1; }
    virtual WORD ValidateAll() { return 1; }
    virtual void LoadField(WORD fieldId) = 0;
    virtual void StoreField(WORD fieldId) = 0;
    virtual cString GetValueText(WORD fieldId) = 0;
    virtual void CommitAll() = 0;
    virtual void ClearField(WORD fieldId) = 0;

    SHORT GetCurrentField() const { return mCurrent; }
    cStructureFieldList& GetFields() { return mFields; }
    // The lines of the field list, as shown.
    std::vector<std::string> ListLines() const;
    // The divider of the list's lines (bitmap 721) while the page runs, else
    // null.
    const cBitmap* GetDividerBitmap() const { return mDivider.get(); }

protected:
    // Keeps the divider bitmap for the list's lines.
    void AttachDividerBitmap(std::unique_ptr<cBitmap> bitmap);
    // Before the page runs: the divider made, every field listed, `fieldId` selected (0 or an
    // id not listed: none) and its value shown.
    void PreparePage(WORD fieldId);
    // After the run: the values committed when it closed with OK; every
    // pending value left is dropped either way.
    void FinishPage(bool ok);
    // OK: the current field checked and stored, then every field checked;
    // 1 when the page may close.
    WORD AcceptPage();

    cListBox* FieldListControl() const;
    void FillFieldList();
    // Selects the field's line and makes it current; nothing when not listed.
    void SelectField(WORD fieldId);
    // Selects the current field's line again (after a refused change).
    void ReselectCurrent();
    void SetCurrentField(SHORT fieldId) { mCurrent = fieldId; }
    // The line's text again, after the field's value changed.
    void RefreshLine(WORD fieldId);
    void RefreshList();
    void AddLine(WORD fieldId);
    void RemoveLine(WORD fieldId);
    WORD FieldAt(int index) const;
    int IndexOf(WORD fieldId) const;
    // The field's type and the page's types: 0 when the page does not apply.
    WORD EligibilityOf(WORD fieldId);
    // The field list's selection changed.
    virtual void OnFieldListSelect();
    // A selection notification of control `id`: the field list's goes to
    // OnFieldListSelect, whose failures are reported.
    void FieldListNotified(WORD id);
    // The warning of clear all; Yes clears every field.
    void ConfirmClearAll();
    // A warning box with the editor's caption: text `index` of `group`.
    int Warn(long group, long index, UINT buttons = MB_OK);
    void EnableControl(WORD id, bool on);

private:
    cBaseDialog& mDialog;
    cStructureFieldList& mFields;
    SHORT mCurrent = -1;
    std::vector<WORD> mLineIds;
    std::unique_ptr<cBitmap> mDivider;
};

// A page that is a plain dialog of the editor.
class cFieldPageDialog : public cBaseDialog, public cFieldPage {
public:
    cFieldPageDialog(cObject* owner, cStructureFieldList& fields, WORD templateId);
    ~cFieldPageDialog() override;

    // Runs the page for `fieldId` (0 or an id not listed: none); 1 when it
    // was closed with OK.
    virtual WORD Run(WORD fieldId);

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    using cFieldPage::GetItemText;
};

class cStructureDialog : public cBaseDialog {
public:
    cStructureDialog(cObject* owner, cStructureFieldList* fields, WORD templateId);
    // A dialog of the restriction, over the engine session rather than the
    // field list, bound to its template later (SetTemplate).
    cStructureDialog(cObject* owner, cDbAppSession* session);
    cStructureFieldList* GetFields() const { return mFields; }
    cDbAppSession* GetSession() const { return mSession; }

private:
    cStructureFieldList* mFields = nullptr;
    cDbAppSession* mSession = nullptr;
};
