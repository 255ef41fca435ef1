#pragma once
// cRetSortDoc: the retrieve-spec document. It shows the current form, and
// the user types the criteria of each field into it. As a field is left the
// engine checks its text: a fault beeps, says where it is (1500/65) and
// keeps the field open with the caret before the faulty character; a sound
// text becomes the field's criteria in the document's spec. Run, cancel and
// the other phase commands go to the owning manager.

#include "entry/access/edit_access_document.h"

#include <memory>

class cDbRetrieveSpec;
class cRetrieveMgr;

class cRetSortDoc : public cEditAccessDocument {
public:
    cRetSortDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session);
    ~cRetSortDoc() override;

    // Run (0x4303, 0x4306): the open field's text is checked first, a
    // refused text stopping the run; then the manager runs. Cancel (0x0003,
    // 0x4307) closes the field and goes to the manager. Clear (0x4308)
    // empties the spec; Sort (0x4302) runs the manager's sort dialog; the
    // retrieve options (0x430D) are set in their
    // dialog. The rest as the edit-access document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Shows the form again, the spec's title (its options) in the status
    // bar.
    void Refresh() override;
    void UpdateTitle();

    // The spec's criteria of the field.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    WORD GetFieldDisplayMode() override { return 1; }
    // The engine's check of the text as the field's criteria: 0 with the
    // text kept; the engine's status (reported) or 1 for a fault in the
    // text (shown, the caret put before it), nothing kept.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // The 1-based position of the last criteria fault found, 0 for none.
    WORD GetCriteriaErrorPos() const { return mErrorPosition; }

    // The spec typed, after the open field's text is taken; null when the
    // text is refused.
    cDbRetrieveSpec* GetCommittedSpec();
    cDbRetrieveSpec* GetSpec() const { return mSpec.get(); }
    // Shows a copy of `spec` in place of what was typed.
    void LoadSpec(cDbRetrieveSpec& spec);
    // 1 once the spec was changed, loaded or cleared since it was last
    // shown; the manager accepts it on Run only then.
    WORD GetSpecAccepted() const { return mSpecAccepted; }
    void ClearSpecAccepted() { mSpecAccepted = 0; }

private:
    // The form shows the spec again, no field open.
    void Redraw();

    cRetrieveMgr* mManager;
    std::unique_ptr<cDbRetrieveSpec> mSpec;
    WORD mErrorPosition = 0;
    WORD mSpecAccepted = 0;
};
