#pragma once
// cSpecDoc: what every document in which a specification is typed into the
// form shares (the search document, and the mass update's when it comes).
// The current form is shown, and each field holds the spec's text for that
// field instead of a record value. As a field is left the engine checks its
// text: a fault beeps, says where it is (1500/65) and keeps the field open
// with the caret before the faulty character; a sound text becomes the
// field's text in the spec.
//
// It also matches the spec against the form (the fields that have text
// but no field object on it), checks the whole spec's programs through the
// engine, prints the spec's title in a band below the form, and keeps the
// tool bar's list of stored specs (0x4847). What a spec means is the
// engine's: the document never reads the texts.

#include "entry/access/edit_access_document.h"

#include <memory>

class cDbFormTask;
class cDbStoredObject;
class cDbTask;
class cGraphicList;
class cGraphicObject;
class cOrderedCollection;
class cSpecListPane;

// What the engine's check of a whole spec found: nothing (passed), a fault
// at a field (its id), or a fault with no field to show (failed).
struct cSpecCheck {
    bool passed = true;
    WORD fieldId = 0;
};

class cSpecDoc : public cEditAccessDocument {
public:
    cSpecDoc(cDatabaseDocBase* owner, cDbAppSession* session, std::initializer_list<WORD> groups,
             std::initializer_list<WORD> commandsOff);
    ~cSpecDoc() override;

    // The stored task that holds the spec (its name is the spec's name),
    // and the spec: one text per field.
    virtual cDbTask* GetStoredTask() const = 0;
    virtual cDbStoredObject* GetSpec() const = 0;
    // The spec's title, printed below the form and shown in the status bar.
    virtual cString BuildTitle() = 0;
    // Stores the spec under its name (0x430A) or one asked for (0x430B),
    // after the open field and the whole spec pass their checks; 1 when
    // stored.
    virtual WORD SaveSpec(WORD command) = 0;

    // The spec's text of the field.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    WORD GetFieldDisplayMode() override { return 1; }
    // The engine's check of the text as the field's: 0 with the text kept
    // (the spec marked changed); the engine's status (reported) or 1 for a
    // fault in the text (shown, the caret put before it), nothing kept.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // The 1-based position of the last fault found in a field's text, 0
    // for none.
    WORD GetCriteriaErrorPos() const { return mErrorPosition; }

    // Closing asks whether to save a changed spec with a name of its own
    // (the document bases' save-or-discard query; the typed text of the open
    // field counts as a change); Cancel keeps it open (0). Closed after the
    // question, the tool bar's list of stored specs is emptied.
    WORD Close(WORD a, WORD ask) override;

    // 1 while the spec holds changes not saved.
    WORD IsModified() const { return mModified; }
    // Whether the spec, or the text typed into its open field, changed
    // since it was last saved, loaded or cleared.
    bool IsChanged() const;
    // Asks, when the spec has changed, whether to save it first: 6 (saved),
    // 7 (not: the changes dropped) or 2 (Cancel, or a save that did not
    // happen: keep the spec).
    WORD QuerySave();
    // Stores the spec under its name; true when stored.
    bool SaveChanges() override;
    void DiscardChanges() override;

    // The engine's check of the whole spec's programs, `kind` the spec's
    // kind for the engine (4 a retrieve spec): a fault is said in a warning
    // naming the spec's kind; a fault the engine could not tie to a field
    // fails the check without one.
    cSpecCheck CheckPrograms(WORD kind, cDbStoredObject& spec);
    // Checks each field's text in the database's order; the first fault is
    // shown at its field, the caret before it.
    void ValidateAllCriteria();

    // ---- the spec and the form ----------------------------------------------------------
    // Adds to `names` the label of each field, in the database's order,
    // that has text in the spec and no field object on `layout`: 1 when
    // none is missing (an empty spec never misses any), else 0.
    WORD CollectMissingFields(cOrderedCollection& names, const cPersistent* layout);
    // The form to show the spec on. With `chosen` 0 the form in use is
    // checked (`form` starts empty); with 1 the form the user chose, in
    // `form`. When it lacks fields that have text, a missing-fields dialog
    // says which: Keep Form (3) keeps the form in use; Spec's Form (5) takes
    // the form the spec was saved on, else the database's default form (the
    // form in use when it shows the spec, or is that form); any other
    // answer takes the form checked. `form` then holds the form to make
    // current, or nothing to keep the form in use: 1 or 0.
    WORD CheckFormForSpec(WORD chosen, std::unique_ptr<cDbFormTask>& form);
    // CheckFormForSpec of the form in use, the form it gives made the
    // current one: 1 then.
    WORD ReloadFormForSpec();
    // The form chosen in the tool bar or the form chooser, checked against
    // the spec first.
    WORD OpenStoredLayout(const cString& name, WORD number) override;

    // ---- printing ---------------------------------------------------------------------
    // The spec's title is printed in a band below the form, an object of
    // the form's layout for the job only; AfterPrint takes out exactly that
    // object. 1, or 0 when the band could not be added (reported).
    WORD SetPrintArea(WORD flag, const cRect& page) override;
    void AfterPrint() override;
    // The spec's title in the status bar.
    void UpdateTitle();

    // ---- the tool bar's list of stored specs ---------------------------------------
    // The list while it is shown for this document, else null.
    cSpecListPane* GetSpecList() const;
    // The names of the stored specs of the task's kind, sorted.
    virtual void FillStoredSpecList();
    // The default name (6000/45) at the top when it is not listed.
    void AddDefaultListEntry();
    // The spec's own name chosen; the default entry kept only while the
    // spec has the default name.
    void SyncSpecList();

protected:
    // The default name, 6000/45.
    static cString DefaultName();
    // Text `text` of the task managers' group 6000, and the caption of the
    // spec documents' boxes.
    static cString TaskText(long text);
    static cString Caption();
    // Whether two names are one without regard to case.
    static bool SameName(const cString& a, const cString& b);
    // The spec's name in its stored task.
    cString GetSpecName() const;
    void SetSpecName(const cString& name);
    void SetModified(WORD modified) { mModified = modified; }
    // Beeps, says that the text cannot be read from `position` on and puts
    // the open field's caret before that character.
    void ShowCriteriaError(WORD position);
    // The form shows the spec again, no field open.
    void Redraw();

private:
    void MakeFormCurrent(std::unique_ptr<cDbFormTask> form);
    // Takes the title band out of the layout it was added to.
    void RemovePrintTitle();

    WORD mErrorPosition = 0;
    WORD mModified = 0;
    // The title band while a print job runs, and the layout that holds it.
    cGraphicObject* mPrintTitle = nullptr;
    cGraphicList* mPrintTitleLayout = nullptr;
};
