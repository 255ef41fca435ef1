/*
 * Edits a script of several questions in the assistant's window, while the engine holds only one
 * question at a time. The recorded texts are therefore the truth: each change is made to the step
 * at mIndex, and ShowCurrentQuestion then replays the texts to bring the engine, mState, the
 * display and the buttons into line. Replay codes run through all of this: 1 complete, 0 go on, -1
 * ended, -2 does not fit. mSaved tells whether changes would be lost, and is asked before a script
 * is replaced by another.
 */
#include "query/assistant/ia_script_dlg_dir.h"

#include "query/assistant/ia_script_task.h"
#include "query/assistant/script_preference.h"
#include "query/owner_draw_ia_list_box.h"
#include "query/query_ids.h"

#include "engine/document/database_doc.h"
#include "engine/session/db_session.h"
#include "entry/access/edit_access_document.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/win/user.h"

#include <algorithm>
#include <vector>

OSTREL_DEFINE_CLASS(cIAScriptDlgDir, cIADlgDir)

namespace {

// The constructor fills its two chooser entries through this, so a text that cannot be loaded is
// reported and replaced by a space instead of stopping the dialog from being built.
cString ScriptText(long text) {
    try {
        return AppResourceModule().LoadGroupString(kScriptMessageGroup, text);
    } catch (const cException& e) {
        ReportException(e);
        return cString(" ");
    }
}

// Between two questions of the display.
constexpr const char* kQuestionGap = "\r\n\r\n";

} // namespace

cIAScriptDlgDir::cIAScriptDlgDir(cDatabaseDoc* owner, cDbSession* session)
    : cIADlgDir(owner, session), mNewEntry(ScriptText(kTextChooserNew)),
      mLastEntry(ScriptText(kTextChooserLast)) {
    const cIAScriptList* last = LastQuestion();
    mLastAvailable = last && last->Count() > 0 ? 1 : 0;
}

cIAScriptDlgDir::~cIAScriptDlgDir() = default;

// The script being edited belongs to the script task, not to the base class's mScript, so the task
// must exist before this is called.
cIAScriptList& cIAScriptDlgDir::GetScript() {
    return mScriptTask->GetScript();
}

// Makes sure there is a question to work on: an empty script gets one, and an index past the end
// is drawn back to the last. With three questions and mIndex 3, it answers the question at 2.
// Calling it may thus change both the script and mIndex.
cIAScriptStep& cIAScriptDlgDir::Current() {
    cIAScriptList& script = GetScript();
    if (script.Count() == 0)
        script.AddStep(std::make_unique<cIAScriptStep>());
    mIndex = std::min(mIndex, script.Count() - 1);
    return script.StepAt(mIndex);
}

void cIAScriptDlgDir::RunModal() {
    SetTemplate(this, kTemplateScriptAssistant);
    if (StartSession() != 0)
        return;
    for (WORD id :
         {kAssistantDone, kScriptInsert, kScriptDeleteQuestion, kScriptSave, kScriptSaveAs,
          kScriptDelete, kAssistantStartOver, kAssistantRepeat, kAssistantSwitch})
        EnableButton(id, false);
    mMayGoNext = mMayGoPrevious = 0;
    // Even a new script holds one question, still without texts, for ShowCurrentQuestion to ask.
    GetScript().AddStep(std::make_unique<cIAScriptStep>());
    mIndex = 0;
    FillScriptChooser();
    ShowChooserEntries(1);
    ShowCurrentQuestion(true);
    cBaseDialog::RunModal();
}

// ---- the chooser ---------------------------------------------------------------------------

void cIAScriptDlgDir::FillScriptChooser() {
    auto* chooser = ObjectCast<cComboBox>(GetItem(kScriptChooser));
    if (!chooser)
        return;
    try {
        chooser->Clear();
        std::vector<cString> names;
        if (std::unique_ptr<cOrderedCollection> listed =
                GetSession()->ListStoredItems(kItemKindScript, 0))
            for (std::size_t i = 0; i < listed->Count(); ++i)
                if (const cString* name = listed->AtAs<cString>(i))
                    names.push_back(*name);
        std::sort(names.begin(), names.end(),
                  [](const cString& a, const cString& b) { return a.CompareText(b, 0) < 0; });
        for (const cString& name : names)
            chooser->AddString(name);
    } catch (const cException& e) {
        ReportException(e);
    }
}

// Puts the fixed entries before the stored names and selects one: the new-script entry for flag 1,
// otherwise the name in the task's record, or the first entry when it is not found.
void cIAScriptDlgDir::ShowChooserEntries(WORD flag) {
    auto* chooser = ObjectCast<cComboBox>(GetItem(kScriptChooser));
    if (!chooser)
        return;
    // The chooser holds the stored names; the two entries go before them.
    std::vector<cString> names;
    for (int i = 0; i < chooser->GetCount(); ++i) {
        const cString text = chooser->GetItemText(i);
        // The fixed entries of an earlier call are left out here and added again below, so calling
        // this twice does not double them.
        if (text != mNewEntry && text != mLastEntry)
            names.push_back(text);
    }
    chooser->Clear();
    chooser->AddString(mNewEntry);
    if (mLastAvailable)
        chooser->AddString(mLastEntry);
    for (const cString& name : names)
        chooser->AddString(name);
    int select = 0;
    if (flag != 1) {
        const int found = chooser->FindString(-1, cString(mScriptTask->GetRecord().name));
        select = found >= 0 ? found : 0;
    }
    chooser->SetSelection(select);
}

// Replaces the script by the chooser's entry: the document's last question, an empty script, or a
// stored one. Whichever it is, editing starts at the first question. A stored script that does not
// load ends up as a new one, with the chooser filled afresh.
void cIAScriptDlgDir::ChooseScript() {
    auto* chooser = ObjectCast<cComboBox>(GetItem(kScriptChooser));
    if (!chooser)
        return;
    const int chosen = chooser->GetSelection();
    if (chosen < 0)
        return;
    const cString text = chooser->GetItemText(chosen);
    if (!ConfirmDiscard()) {
        // Everything stays: the chooser too.
        const int was = chooser->FindString(-1, cString(mScriptTask->GetRecord().name));
        chooser->SetSelection(mScriptTask->GetRecord().name[0] && was >= 0 ? was : 0);
        return;
    }
    bool isNew = false;
    if (text == mLastEntry) {
        GetScript().DeleteSteps();
        mIndex = 0;
        const cIAScriptList* last = LastQuestion();
        // Only the first step of the last question is taken, as a copy, so editing it here leaves
        // the document's own record alone.
        if (last && last->Count() > 0)
            GetScript().AddStep(std::make_unique<cIAScriptStep>(last->StepAt(0)));
        std::size_t used = 0;
        // Both 0 and 1 count as success, since an unfinished question can be carried on. The entry
        // then leaves the chooser; when the replay fails, an empty script takes its place and the
        // entry stays.
        if (GetScript().Count() > 0 && ReplayQuestion(GetScript().StepAt(0), &used) >= 0)
            mLastAvailable = 0;
        else
            NewScript();
        ShowChooserEntries(1);
        mSaved = 0;
    } else if (text == mNewEntry) {
        NewScript();
        FillScriptChooser();
        ShowChooserEntries(1);
        isNew = true;
    } else if (mScriptTaskMgr->LoadNamed(text, 0) != 1) {
        NewScript();
        FillScriptChooser();
        ShowChooserEntries(1);
        isNew = true;
    }
    mIndex = 0;
    // Called for its effect: a loaded script without steps gets its one question here.
    Current();
    EnableButton(kScriptSave, true);
    EnableButton(kScriptSaveAs, true);
    EnableButton(kScriptDelete, !isNew && mScriptTask->GetRecord().name[0] != 0);
    ShowCurrentQuestion(false);
    if (cVisual* item = GetItem(kScriptChooser))
        item->SetFocus();
}

void cIAScriptDlgDir::ItemSelected(WORD id, WORD code) {
    try {
        if (id == kScriptChooser)
            ChooseScript();
        else
            cBaseDialog::ItemSelected(id, code);
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cIAScriptDlgDir::ItemDoubleClicked(WORD id, WORD code) {
    if (id == kAssistantChoices && mChoiceListActive)
        DoCommand(kAssistantNext, 0, 0, 0);
    else
        cBaseDialog::ItemDoubleClicked(id, code);
}

// ---- the script ----------------------------------------------------------------------------

bool cIAScriptDlgDir::ConfirmDiscard() {
    if (mSaved)
        return true;
    cQuestionMessage ask(this, kTextDiscardChanges, kScriptMessageGroup, kTextAssistantCaption,
                         kScriptMessageGroup, MB_YESNO);
    if (ask.Execute() != IDYES)
        return false;
    // The user has given the changes up, so they count as settled and a further check does not ask
    // again.
    mSaved = 1;
    return true;
}

// Leaves one question without texts at index 0. mSaved is not touched here; the callers settle it,
// through ConfirmDiscard or by themselves.
void cIAScriptDlgDir::NewScript() {
    mScriptTask->Reset();
    GetScript().AddStep(std::make_unique<cIAScriptStep>());
    mIndex = 0;
    mFinished = 0;
}

// Takes a pending default choice as if the user had picked it, so that the question can be left or
// stored. It writes to Current(), so it must run before mIndex moves. The default counts from 1: a
// value of 2 records canonicals[1] and steps with entry 2. Setting it to 0 afterwards keeps a
// second call from recording it twice.
void cIAScriptDlgDir::FinishCurrentQuestion() {
    const WORD d = mDefaultChoice;
    if (d != 0 && mState.canonicals && d <= mState.count) {
        RecordChoice(Current(), cString(mState.canonicals[d - 1]));
        DBASSISTANTSTATE local{};
        if (DbAssistantStep(0, &local, static_cast<SHORT>(d), 0, "") != DBASSIST_ENDED)
            mState = local;
        mDefaultChoice = 0;
    }
    mFinished = 1;
}

// A deleted script must not stay in the user's menu list. The list is written back only when the
// name was in it.
void cIAScriptDlgDir::RemoveFromScriptMenu(const cString& name) {
    cScriptPreference preference(cVantorApp::Current(), GetSession());
    std::vector<cString> names = preference.Load();
    const auto at = std::find_if(names.begin(), names.end(),
                                 [&](const cString& n) { return n.CompareText(name, 0) == 0; });
    if (at == names.end())
        return;
    names.erase(at);
    preference.SaveScripts(names);
}

void cIAScriptDlgDir::Save(bool asNew) {
    FinishCurrentQuestion();
    try {
        // The two bytes from the engine's start go into the script, so that a later run can
        // compare them with its own language data.
        GetScript().SetOptionA(GetStartVersion());
        GetScript().SetOptionB(GetStartEdition());
        const WORD stored = asNew ? mScriptTaskMgr->SaveTaskAs() : mScriptTaskMgr->Save();
        if (stored == 1) {
            // Once a script is stored, the entry for the last question is no longer offered.
            // Filling the chooser again brings in the new name, and flag 0 selects it.
            mLastAvailable = 0;
            FillScriptChooser();
            ShowChooserEntries(0);
            EnableButton(kScriptSave, true);
            EnableButton(kScriptDelete, true);
            if (mDocument)
                mDocument->RecountStoredScripts();
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    mSaved = 1;
}

void cIAScriptDlgDir::DeleteScript() {
    // Copied before the deletion, because the name is still needed afterwards to take the script
    // out of the menu. Any answer but 1 from DeleteTask leaves the dialog as it was.
    const cString name(mScriptTask->GetRecord().name);
    if (mScriptTaskMgr->DeleteTask() != 1)
        return;
    RemoveFromScriptMenu(name);
    FillScriptChooser();
    ShowChooserEntries(1);
    EnableButton(kScriptSave, false);
    EnableButton(kScriptDelete, false);
    mSaved = 1;
    NewScript();
    if (mDocument)
        mDocument->RecountStoredScripts();
}

// ---- the engine ----------------------------------------------------------------------------

SHORT cIAScriptDlgDir::Replay(SHORT choice) {
    DBASSISTANTSTATE local{};
    const SHORT code = DbAssistantStep(0, &local, choice, 0, mTypedText.Buffer());
    if (code == DBASSIST_ENDED)
        return -1;
    if (code == DBASSIST_REFUSED || code < 0 || code > DBASSIST_NAME + 1) {
        mState.message = local.message;
        return -2;
    }
    mState = local;
    if (code == DBASSIST_COMPLETE)
        return 1;
    if (mState.message && *mState.message)
        return -2;
    if (code >= DBASSIST_QUESTION && code <= DBASSIST_NAME + 1)
        mState.count = 0;
    return 0;
}

// Starts the engine afresh and feeds it the step's texts in order, each looked up among what is
// offered after the one before. `used` counts the leading texts that went through: if the third of
// four is not found, it is 2 and the answer -2. A question complete before its texts run out
// answers 1 at once.
SHORT cIAScriptDlgDir::ReplayQuestion(const cIAScriptStep& step, std::size_t* used) {
    *used = 0;
    SHORT reply = Replay(DBASSIST_RESTART);
    if (reply != 0)
        return reply;
    for (std::size_t i = 0; i < step.Count(); ++i) {
        const SHORT choice = FindRecordedChoice(step.TextAt(i));
        if (choice == 0)
            return -2;
        reply = Replay(choice);
        if (reply < 0)
            return reply;
        *used = i + 1;
        if (reply == 1)
            return 1;
    }
    return 0;
}

void cIAScriptDlgDir::SetQuestionDisplay(const std::string& text, std::size_t start,
                                         std::size_t end) {
    SetItemText(kAssistantQuestion, cString(text.c_str()));
    // The selection is set after the text, since setting an edit control's text resets its
    // selection. `start` and `end` are character offsets, the end not included.
    if (cVisual* display = GetItem(kAssistantQuestion))
        if (HWND h = display->GetHandle())
            SendMessage(h, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Rebuilds the whole view from the recorded texts. The engine is used in turn for each question to
// get its wording, so the current question has to be replayed last: only then do the engine and
// mState stand where the next choice will be made. Each change to the script or to mIndex has to
// be followed by this call.
void cIAScriptDlgDir::ShowCurrentQuestion(bool) {
    cIAScriptList& script = GetScript();
    Current();
    // Every question as it reads, the current one marked.
    std::string display;
    std::size_t start = 0, end = 0;
    bool marked = false;
    for (std::size_t i = 0; i < script.Count(); ++i) {
        const cIAScriptStep& step = script.StepAt(i);
        if (step.Count() == 0)
            continue;
        std::size_t used = 0;
        ReplayQuestion(step, &used);
        if (!display.empty())
            display += kQuestionGap;
        // The offsets are taken after the gap is added. If the first question has 20 characters
        // and the second, current one 10, the four of the gap put its start at 24 and its end at
        // 34.
        if (i == mIndex) {
            start = display.size();
            marked = true;
        }
        display += mState.question ? mState.question : "";
        if (i == mIndex)
            end = display.size();
    }
    // A current question without texts was skipped above, so nothing is marked and the caret goes
    // to the end of the display. At index 0 both offsets stay 0.
    if (!marked && mIndex != 0)
        start = end = display.size();
    // The current question replayed, its choices offered.
    cIAScriptStep& current = Current();
    std::size_t used = 0;
    const SHORT reply = ReplayQuestion(current, &used);
    if (reply == -2) {
        if (mState.message && *mState.message)
            MessageBox(nullptr, mState.message, nullptr, MB_ICONHAND);
        // What no longer replays is dropped from the question.
        while (current.Count() > used)
            current.RemoveLastText();
        std::size_t again = 0;
        // The failed attempt stopped partway, so the shortened question is replayed to bring the
        // engine to the end of the texts that remain.
        ReplayQuestion(current, &again);
    } else if (reply == -1) {
        // The engine has ended, so there is no state left to show. The base dialog is called
        // directly, past this class's own DoCommand.
        Finish();
        cBaseDialog::DoCommand(kAssistantClose, 0, 0, 0);
        return;
    }
    mComplete = reply == 1 ? 1 : 0;
    ShowState(mState);
    SetQuestionDisplay(display, start, end);
    const bool atStart = mState.position == 1;
    const bool offered = !mComplete && mState.count > 0 && mState.labels;
    const bool d = offered && mState.defaultChoice != 0;
    const bool complete = mComplete != 0;
    const std::size_t n = script.Count();
    // At the start of a question Done needs a second question in the script, because Done drops
    // those without texts. With a default or a complete question, even a single one will do.
    const bool may = (atStart && n > 1) || d || complete;
    EnableButton(kAssistantDone, may);
    EnableButton(kScriptSaveAs, may);
    EnableButton(kScriptSave, may && mScriptTask->GetRecord().name[0] != 0);
    EnableButton(kAssistantBack, !atStart);
    EnableButton(kAssistantNext, !complete);
    EnableButton(kAssistantRepeat, false);
    EnableButton(kAssistantSwitch, false);
    mMayGoNext = d || complete;
    // Going back is also possible from a question not yet begun, which OnPreviousKey removes.
    // Going on needs a default or a complete question, as it would otherwise leave an unfinished
    // one behind.
    mMayGoPrevious = (atStart || d || complete) && mIndex != 0;
    EnableButton(kScriptPrevious, mMayGoPrevious != 0);
    EnableButton(kScriptNextQuestion, mMayGoNext != 0);
    // Offered: choices, or the complete question's answer.
    EnableButton(kScriptInsert, mState.count != 0 && (d || complete));
    // A single question not yet begun has nothing to delete or start over.
    const bool alone = mIndex == 0 && atStart && n <= 1;
    EnableButton(kScriptDeleteQuestion, !alone);
    EnableButton(kAssistantStartOver, !alone);
}

// The caller records the text before this call, because ShowCurrentQuestion rebuilds everything
// from the recorded texts. That is why a refused or stopped step takes the last text off again,
// and why `local` is not copied into mState when the step succeeds.
void cIAScriptDlgDir::Step(SHORT choice) {
    DBASSISTANTSTATE local{};
    const SHORT code = DbAssistantStep(0, &local, choice, 0, mTypedText.Buffer());
    if (code == DBASSIST_ENDED) {
        Finish();
        cBaseDialog::DoCommand(kAssistantClose, 0, 0, 0);
        return;
    }
    if (code == DBASSIST_REFUSED) {
        Current().RemoveLastText();
        ShowRefusal(local);
        return;
    }
    if (code == DBASSIST_STOPPED) {
        Current().RemoveLastText();
        if (local.message && *local.message)
            MessageBox(nullptr, local.message, nullptr, MB_ICONHAND);
        return;
    }
    mSaved = 0;
    ShowCurrentQuestion(true);
    // A question complete: the next one is asked.
    if (code == DBASSIST_COMPLETE)
        AdvanceWhenComplete();
}

// Reads mState.position, so it has to follow ShowCurrentQuestion, which sets it. OnNextKey still
// checks mMayGoNext for itself.
void cIAScriptDlgDir::AdvanceWhenComplete() {
    if (mState.position == kAssistantPositionComplete)
        OnNextKey();
}

void cIAScriptDlgDir::TakeNext() {
    if (mChoiceListActive) {
        auto* list = ObjectCast<cOwnerDrawIAListBox>(GetItem(kAssistantChoices));
        const int s = list ? list->GetSelection() : -1;
        if (s < 0 || !mState.canonicals || s >= mState.count)
            return;
        RecordChoice(Current(), cString(mState.canonicals[s]));
        // Rows count from 0 and the engine's entries from 1, so the first row is sent as 1.
        Step(static_cast<SHORT>(s + 1));
        return;
    }
    // Kept in the member because Step passes mTypedText to the engine along with DBASSIST_TYPED.
    mTypedText = GetItemText(kAssistantTyped);
    RecordChoice(Current(), mTypedText);
    Step(DBASSIST_TYPED);
}

void cIAScriptDlgDir::TakeKeyChoice(SHORT index) {
    if (!mState.canonicals || index >= mState.count)
        return;
    RecordChoice(Current(), cString(mState.canonicals[index]));
    Step(static_cast<SHORT>(index + 1));
}

WORD cIAScriptDlgDir::OnChoiceChar(cOwnerDrawIAListBox& list, char character) {
    // A finished question in a saved script takes no letters. In other cases mFinished reads 0
    // while the base class matches the letter, and then gets its value back.
    if (mFinished && mSaved)
        return 1;
    const WORD finished = mFinished;
    mFinished = 0;
    const WORD answer = cIADlgDir::OnChoiceChar(list, character);
    mFinished = finished;
    return answer;
}

void cIAScriptDlgDir::OnPreviousKey() {
    if (!mMayGoPrevious || mIndex == 0)
        return;
    // A question without texts is removed instead of being left empty in the script. At index 2 of
    // three, the third goes and mIndex becomes 1, now the last.
    if (Current().Count() == 0)
        GetScript().RemoveStepAt(mIndex);
    else
        FinishCurrentQuestion();
    --mIndex;
    ShowCurrentQuestion(true);
}

void cIAScriptDlgDir::OnNextKey() {
    if (!mMayGoNext)
        return;
    FinishCurrentQuestion();
    ++mIndex;
    // Stepping past the last question appends an empty one to ask; otherwise the question that
    // follows is shown.
    if (mIndex >= GetScript().Count())
        GetScript().AddStep(std::make_unique<cIAScriptStep>());
    ShowCurrentQuestion(true);
}

void cIAScriptDlgDir::Done() {
    FinishCurrentQuestion();
    SetResult(kAssistantDone);
    cIAScriptList& script = GetScript();
    // Goes from the end so that a removal does not shift the steps still to be looked at.
    // FinishCurrentQuestion has to come earlier, as it may still step the engine that is ended
    // below.
    for (std::size_t i = script.Count(); i-- > 0;)
        if (script.StepAt(i).Count() == 0)
            script.RemoveStepAt(i);
    DbAssistantEnd(0);
    cBaseDialog::DoCommand(kAssistantDone, 0, 0, 0);
}

// Commands that change the script and break out of the switch share the redraw at the end. Those
// that return have redrawn for themselves, closed the dialog or changed nothing that shows.
WORD cIAScriptDlgDir::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kAssistantStartOver:
            if (!ConfirmDiscard())
                return 1;
            NewScript();
            EnableButton(kAssistantStartOver, false);
            break;
        case kAssistantBack:
            // No step back is sent to the engine: the redraw replays the texts that are left,
            // which brings it to the same place.
            Current().RemoveLastText();
            mSaved = 0;
            break;
        case kAssistantNext:
            TakeNext();
            return 1;
        case kScriptNew:
            if (!ConfirmDiscard())
                return 1;
            NewScript();
            FillScriptChooser();
            ShowChooserEntries(1);
            EnableButton(kScriptSave, false);
            EnableButton(kScriptDelete, false);
            break;
        case kScriptSave:
        case kScriptSaveAs:
            Save(command == kScriptSaveAs);
            ShowCurrentQuestion(true);
            // Saving may have taken a default that completed the question, so the next one is
            // asked, as after a step.
            AdvanceWhenComplete();
            return 1;
        case kScriptDelete:
            DeleteScript();
            break;
        case kAssistantDone:
            Done();
            return 1;
        case kScriptInsert:
            FinishCurrentQuestion();
            // The new question takes the current index and pushes the current one back: inserting
            // at index 1 of three makes the old second question the third, and the empty one is
            // asked.
            GetScript().InsertStep(mIndex, std::make_unique<cIAScriptStep>());
            mSaved = 0;
            break;
        case kScriptDeleteQuestion:
            GetScript().RemoveStepAt(mIndex);
            // Deleting at index 2 shows the question at 1; deleting at 0 shows the one that
            // followed. When none is left, NewScript supplies an empty one.
            if (mIndex != 0)
                --mIndex;
            else if (GetScript().Count() == 0)
                NewScript();
            mSaved = 0;
            break;
        case kScriptPrevious:
            OnPreviousKey();
            return 1;
        case kScriptNextQuestion:
            OnNextKey();
            return 1;
        case kAssistantRepeat:
        case kAssistantSwitch:
            // Both commands are swallowed, so that the base class does not act on them; their
            // buttons are kept disabled in this dialog.
            return 1;
        default:
            return cIADlgDir::DoCommand(command, a, b, c);
        }
        ShowCurrentQuestion(true);
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}
