#pragma once
// cIADlgDir: the query assistant's dialogue (template 32000). It starts the
// engine's assistant on the database document's session with the language
// data of the resource library, shows each state (the question so far, the
// prompt, the choices or the field to type into), sends each choice or
// typed text to the engine and records it into the question being built;
// Done ends with result 2 and the questions in the dialog's script, which
// the database document then carries out step by step (RunStepToSpec
// replays a recorded question without the window). Close ends with 3;
// Switch asks for the script assistant when the user holds right 16.

#include "query/assistant/ia_script.h"
#include "query/assistant_control_owner.h"
#include "query/spec_record.h"

#include "foundation/core/base_dialog.h"

#include "platform/dbeng/dbeng.h"

#include <memory>

class cDatabaseDoc;
class cDbSession;
class cIAScriptTask;
class cIAScriptTaskMgr;

class cIADlgDir : public cBaseDialog, public cAssistantControlOwner {
    OSTREL_DECLARE_CLASS()
public:
    // The owner and the session are borrowed.
    cIADlgDir(cDatabaseDoc* owner, cDbSession* session);
    ~cIADlgDir() override;

    // Starts the assistant, then runs the dialog; nothing is shown when the
    // start fails ("Error initializing Ferrix"; the result stays 0).
    void RunModal() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // A double click on a choice takes it, as Next does.
    void ItemDoubleClicked(WORD id, WORD code) override;

    // One step: an entry from 1, 1 with typed text, DBASSIST_BACK or
    // DBASSIST_RESTART.
    virtual void TakeStep(SHORT choice);
    virtual void ShowState(const DBASSISTANTSTATE& state);
    virtual void ShowQuestion(const cString& text);
    WORD IsChoiceListActive() const { return mChoiceListActive; }
    // Letter matching in the choice list.
    WORD OnChoiceChar(cOwnerDrawIAListBox& list, char character) override;
    void OnPreviousKey() override {}
    void OnNextKey() override {}

    // A recorded question as an answer, without the window; null when the
    // assistant cannot start or the question does not replay.
    virtual std::unique_ptr<cSpecRecord> RunStepToSpec(const cIAScriptStep& step);
    // 0 replayed to its end, -1 failed (the assistant ended).
    virtual SHORT ReplayStep(const cIAScriptStep& step);
    // 1 complete, 0 go on, -1 stopped.
    virtual SHORT ReplayChoice(SHORT choice);
    // The offered choice a recorded text names, from 1; 0 for none.
    virtual SHORT FindRecordedChoice(const cString& text);
    // 0 started, 1 failed (told).
    virtual WORD StartSession();
    WORD GetSwitchRequest() const { return mSwitchRequest; }
    // The questions Done leaves to be carried out.
    virtual cIAScriptList& GetScript() { return mScript; }
    // Records a choice: a field chosen as its field token.
    void RecordChoice(cIAScriptStep& step, const cString& text);
    // A recorded text as shown: a field token as the field's current label
    // (8500/111 for a field that is gone).
    cString GetDisplayText(const cString& text) const;
    // The bytes the engine gave the start: the language's version and
    // edition.
    BYTE GetStartVersion() const { return mStartVersion; }
    // Whether the script was recorded with the language data the resource
    // library holds (options 0 compare with any); the assistant is ended
    // again.
    bool LanguageMatches(const cIAScriptList& script);
    BYTE GetStartEdition() const { return mStartEdition; }

protected:
    // Starts the engine's assistant with the language data; false when it
    // cannot (nothing told).
    bool StartEngine(WORD pageSize);
    cDbSession* GetSession() const { return mSession; }
    const DBASSISTANTSTATE& GetState() const { return mState; }

    // Tells which recorded question no longer replays (caption 8500/103).
    void ShowUnmatchedStep(const cIAScriptStep& step);

protected:
    // 8500/101 for a refused step, the typed text selected from the word
    // refused on.
    void ShowRefusal(const DBASSISTANTSTATE& refused);
    // A choice taken by its key character (from 0): recorded and stepped.
    virtual void TakeKeyChoice(SHORT index);
    // The document's last question, or null.
    const cIAScriptList* LastQuestion() const;
    // The last question replayed into the dialogue, for Done.
    void Repeat();
    void EnableButton(WORD id, bool enable);
    void Finish();
    void Done();
    void ReadTypedText();
    std::string LabelAt(SHORT index) const;

    cString mTypedText;
    WORD mChoiceListActive = 0;
    WORD mFieldChoices = 0;
    DBASSISTANTSTATE mState{};
    WORD mDefaultChoice = 0;
    WORD mSwitchRequest = 0;
    cDatabaseDoc* mDocument;
    cDbSession* mSession;
    WORD mFinished = 0;
    BYTE mStartVersion = 0;
    BYTE mStartEdition = 0;
    cIAScriptList mScript;
    std::unique_ptr<cIAScriptStep> mCurrentStep;
    std::unique_ptr<cIAScriptTask> mScriptTask;
    std::unique_ptr<cIAScriptTaskMgr> mScriptTaskMgr;
};
