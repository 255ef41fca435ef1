#pragma once
// cProgHelperDialog: a text box for a program or an expression with two
// pick lists beside it, from which words of the language and field names
// are put in at the caret. OK hands the text to the engine's check and
// keeps the dialog open, the caret at the fault, until the text passes.
// The words come from the resource library's lists, one per category
// (list 219 names the categories); the field names from the caller.
// cRetrieveProgHelper is the helper for the criteria of one field: its
// label shown, at most 240 characters, fewer words, the criteria check.

#include "query/query_ids.h"

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <vector>

class cDbSession;
class cListBox;
class cOrderedCollection;

class cProgHelperDialog : public cBaseDialog {
public:
    // The field names (cString objects) and the session are borrowed.
    cProgHelperDialog(cObject* owner, cDbSession* session, const cOrderedCollection* fields);
    ~cProgHelperDialog() override;

    // Shows `text`, runs the dialog and, on OK, gives `text` the edit
    // box's text. Answers 2 OK or 3 Cancel.
    WORD EditProgramText(cString& text);
    // The window title; "%%1" is replaced by the label of `fieldId` (0:
    // none).
    void SetCaption(const cString& caption, WORD fieldId);
    void SetFieldList(const cOrderedCollection* fields) { mFields = fields; }

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    // The category of entry `index` of the category list; 0 for none.
    static WORD CategoryIdOfIndex(int index);

protected:
    cProgHelperDialog(cObject* owner, cDbSession* session, const cOrderedCollection* fields,
                      WORD templateId);

    virtual void FillChoicesForCategory(WORD category);
    // Adds the words of `category` to `words`.
    virtual void FillChoiceList(WORD category, std::vector<cString>& words);
    virtual void ShowFieldChoices();
    virtual void SelectChoiceMode(WORD mode);
    virtual void InsertChoice();
    virtual void ResetChoices();
    // 0 when the text passes (an empty text without asking), else the
    // fault's 1-based position, which has been shown.
    virtual WORD CheckText();
    // The engine's program check; a failing engine is reported and counts
    // as a fault at 1.
    virtual WORD CheckProgram(const cString& text);
    // Tells the user of the fault and puts the caret before its character.
    void ShowTextError(WORD position);
    virtual void OnChoiceChanged() {}

    cListBox* Choices() const;
    cString EditText() const;

    cDbSession* mSession;
    const cOrderedCollection* mFields;
    cString mCaption;
    WORD mChoiceMode = kHelperFieldsButton;
};

class cRetrieveProgHelper : public cProgHelperDialog {
public:
    cRetrieveProgHelper(cObject* owner, const cOrderedCollection* fields, cDbSession* session,
                        WORD fieldId);
    ~cRetrieveProgHelper() override;

protected:
    void ResetChoices() override;
    void FillChoiceList(WORD category, std::vector<cString>& words) override;
    WORD CheckText() override;

private:
    WORD mFieldId;
};
