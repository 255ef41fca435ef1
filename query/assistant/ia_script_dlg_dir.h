#pragma once
// cIAScriptDlgDir: the query assistant with scripts (template 32010). The
// user asks several questions one after another, moves between them
// (Previous, Next question, the Up and Down keys in the typed-text field),
// inserts and deletes them, and saves them as a stored script (kind 25)
// under a name; the chooser opens a stored script, the document's last
// question or a new script. Every question of the script is shown, the
// current one selected, each replayed through the engine as it was
// recorded. Done leaves the script to be carried out.

#include "query/assistant/ia_dlg_dir.h"

#include <cstddef>
#include <string>

class cIAScriptDlgDir : public cIADlgDir {
    OSTREL_DECLARE_CLASS()
public:
    // The owner and the session are borrowed.
    cIAScriptDlgDir(cDatabaseDoc* owner, cDbSession* session);
    ~cIAScriptDlgDir() override;

    void RunModal() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    // A double click on a choice takes it into the current question.
    void ItemDoubleClicked(WORD id, WORD code) override;
    WORD OnChoiceChar(cOwnerDrawIAListBox& list, char character) override;
    void OnPreviousKey() override;
    void OnNextKey() override;
    // The script edited: the script task's.
    cIAScriptList& GetScript() override;
    std::size_t GetIndex() const { return mIndex; }
    bool IsSaved() const { return mSaved != 0; }

    virtual void FillScriptChooser();
    // A default choice pending ("(end)") is taken into the current question.
    virtual void FinishCurrentQuestion();
    virtual void NewScript();
    // The name leaves the user's script menu.
    virtual void RemoveFromScriptMenu(const cString& name);
    // The new-script entry first, the last question's next when there is
    // one; the new-script entry selected with `flag` 1, else the script's.
    virtual void ShowChooserEntries(WORD flag);

protected:
    void TakeKeyChoice(SHORT index) override;

private:
    cIAScriptStep& Current();
    // 1 when nothing is lost: no changes, or the user lets them go.
    bool ConfirmDiscard();
    void ShowCurrentQuestion(bool focus);
    void SetQuestionDisplay(const std::string& text, std::size_t start, std::size_t end);
    // One step of the engine: 1 complete, 0 going on, -1 the database
    // closed, -2 refused or stopped (the state as it was).
    SHORT Replay(SHORT choice);
    // The question replayed from its start: 1 complete, 0 going on, else
    // the failing reply; `used` the texts replayed.
    SHORT ReplayQuestion(const cIAScriptStep& step, std::size_t* used);
    void Step(SHORT choice);
    void TakeNext();
    // On to the next question once the current one is complete.
    void AdvanceWhenComplete();
    void Save(bool asNew);
    void DeleteScript();
    void ChooseScript();
    void Done();

    std::size_t mIndex = 0;
    WORD mSaved = 1;
    WORD mMayGoNext = 0;
    WORD mMayGoPrevious = 0;
    WORD mLastAvailable = 0;
    WORD mComplete = 0;
    cString mNewEntry;
    cString mLastEntry;
};
