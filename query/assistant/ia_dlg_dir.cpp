/*
 * Leads the user through the engine's questions and records the text of what is chosen, so that
 * the same question can be replayed later without the user. In the live dialogue DoCommand records
 * a choice in mCurrentStep, TakeStep sends it to the engine, and ShowState shows the state that
 * comes back; Done moves the finished step into mScript. In a replay ReplayStep looks up the
 * recorded texts among the choices the engine offers, and RunStepToSpec makes a record of the
 * outcome. Both ways share mState, mTypedText and one engine run, so a replay must begin at the
 * engine's first question.
 */
#include "query/assistant/ia_dlg_dir.h"

#include "query/assistant/ia_script_task.h"
#include "query/owner_draw_ia_list_box.h"
#include "query/query_ids.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "entry/access/edit_access_document.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/user.h"

#include <cstring>
#include <vector>

OSTREL_DEFINE_CLASS(cIADlgDir, cBaseDialog)

namespace {

// What a field token's text holds: its two marks and the 16-bit value.
constexpr std::size_t kFieldTokenBytes = 4;
// The room a field's label takes with its zero.
constexpr std::size_t kLabelRoom = DB_MAXLABEL + 1;
// The page without a window.
constexpr WORD kWindowlessPage = 12;

cString GroupText(long text) {
    return AppResourceModule().LoadGroupString(kScriptMessageGroup, text);
}

// The length is tested first, so the marks and both value bytes can be read without running past
// the end.
bool IsFieldToken(const cString& text) {
    const std::string& s = text.Str();
    return s.size() >= kFieldTokenBytes && static_cast<BYTE>(s[0]) == kFieldTokenFirst &&
           static_cast<BYTE>(s[1]) == kFieldTokenSecond;
}

} // namespace

cIADlgDir::cIADlgDir(cDatabaseDoc* owner, cDbSession* session)
    : cBaseDialog(owner, 1), mDocument(owner), mSession(session),
      mScriptTask(std::make_unique<cIAScriptTask>(session)),
      mScriptTaskMgr(std::make_unique<cIAScriptTaskMgr>(owner, session, mScriptTask.get())) {}

cIADlgDir::~cIADlgDir() {
    // The manager was given a plain pointer to the task, so it goes first.
    mScriptTaskMgr.reset();
    mScriptTask.reset();
    mCurrentStep.reset();
}

// Starts the engine and leaves its first question in mState; false when the language data can't be
// loaded or is too long, there is no session, or the engine refuses to start.
bool cIADlgDir::StartEngine(WORD pageSize) {
    std::string language;
    try {
        language = AppResourceModule().LoadCustom(MAKEINTRESOURCE(kAssistantLanguageType),
                                                  kAssistantLanguageId);
    } catch (const cException&) {
        return false;
    }
    // The length goes to the engine as a WORD; a longer text would be cut without notice.
    if (!mSession || language.size() > 0xFFFF)
        return false;
    DBASSISTANTSTART start{};
    start.size = static_cast<WORD>(language.size());
    start.data = language.data();
    const cVantorApp* app = cVantorApp::Current();
    const cPreferences* preferences = app ? app->GetPreferences() : nullptr;
    // 1 just when the preferences are there and mFieldSortOrder is 0; without preferences it is 0.
    const WORD flag = preferences && preferences->mFieldSortOrder == 0 ? 1 : 0;
    if (DbAssistantStart(0, &start, mSession->GetSessionNumber(), flag) != 0)
        return false;
    // What the engine reports about the language data, kept for LanguageMatches to hold against a
    // stored script.
    mStartVersion = start.version;
    mStartEdition = start.edition;
    DbAssistantSetLimits(0, DB_ASSISTANTLIMIT, pageSize);
    mState = DBASSISTANTSTATE{};
    DbAssistantStep(0, &mState, DBASSIST_FIRST, 0, "");
    return true;
}

// Returns 0 on success, the reverse of StartEngine. The engine is given the number of lines the
// choice list can show, or 12 when there is no list or it shows none.
WORD cIADlgDir::StartSession() {
    WORD page = kWindowlessPage;
    if (auto* list = ObjectCast<cOwnerDrawIAListBox>(GetItem(kAssistantChoices)))
        page = list->GetVisibleLines() ? list->GetVisibleLines() : kWindowlessPage;
    if (StartEngine(page))
        return 0;
    MessageBox(nullptr, "Error initializing Ferrix", nullptr, MB_ICONHAND);
    return 1;
}

void cIADlgDir::RunModal() {
    // The template comes first because StartSession measures the choice list and ShowState fills
    // the items. If the engine doesn't start, the dialog is not run at all.
    SetTemplate(this, kTemplateAssistant);
    if (StartSession() != 0)
        return;
    EnableButton(kAssistantDone, false);
    EnableButton(kAssistantStartOver, false);
    ShowState(mState);
    mCurrentStep = std::make_unique<cIAScriptStep>();
    cBaseDialog::RunModal();
}

void cIADlgDir::EnableButton(WORD id, bool enable) {
    if (cVisual* item = GetItem(id))
        item->Enable(enable ? 1 : 0);
}

void cIADlgDir::ShowQuestion(const cString& text) {
    SetItemText(kAssistantQuestion, text);
    if (cVisual* field = GetItem(kAssistantQuestion))
        if (HWND edit = field->GetHandle()) {
            // Scrolling down by the full line count is more than enough, and the edit control
            // stops at its last line, so the end of a long question is in view.
            const LRESULT lines = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
            SendMessage(edit, EM_LINESCROLL, 0, lines);
        }
}

// Any index outside the state's labels gives an empty text, so the key search in OnChoiceChar can
// ask without checking first.
std::string cIADlgDir::LabelAt(SHORT index) const {
    if (!mState.labels || index < 0 || index >= mState.count || !mState.labels[index])
        return {};
    return mState.labels[index];
}

// Sets the dialog to the given state: a count of 0 or less asks for typed text and hides the list,
// a positive one shows the list and hides the text field. mChoiceListActive remembers which, and
// DoCommand goes by it when Next is pressed.
void cIADlgDir::ShowState(const DBASSISTANTSTATE& state) {
    ShowQuestion(cString(state.question ? state.question : ""));
    SetItemText(kAssistantPrompt, cString(state.prompt ? state.prompt : ""));
    const bool first = state.position == 1;
    EnableButton(kAssistantStartOver, !first);
    EnableButton(kAssistantBack, !first);
    // Repeat offers the document's last question again, at the first one.
    const cIAScriptList* last = LastQuestion();
    EnableButton(kAssistantRepeat, first && last && last->Count() > 0);
    EnableButton(kAssistantSwitch, true);
    mDefaultChoice = 0;
    // Tells RecordChoice whether the texts chosen from this state may be field labels.
    mFieldChoices = state.fieldChoices;
    auto* list = ObjectCast<cOwnerDrawIAListBox>(GetItem(kAssistantChoices));
    cVisual* typed = GetItem(kAssistantTyped);
    if (list) {
        list->Hide();
        list->Clear();
    }
    if (state.count <= 0) {
        if (typed) {
            SetItemText(kAssistantTyped, cString());
            typed->Show();
            typed->SetFocus();
        }
        mChoiceListActive = 0;
        return;
    }
    const SHORT n = state.labels ? state.count : 0;
    // A default choice lets the question be finished from here. It counts from 1, with 0 for none,
    // and is kept for Done to take.
    if (n > 0 && state.defaultChoice != 0) {
        EnableButton(kAssistantDone, true);
        mDefaultChoice = state.defaultChoice;
    }
    if (list) {
        for (SHORT i = 0; i < n; ++i) {
            const char* label = state.labels[i] ? state.labels[i] : "";
            const char* second = state.seconds && state.seconds[i] ? state.seconds[i] : "";
            // In a state with keys the first character of a label is its key and is not part of
            // the text shown: "xList" appears as "List" with x as its key.
            if (state.keys && *label)
                list->AddItem(cString(label + 1), cString(second), label[0]);
            else
                list->AddItem(cString(label), cString(second), 0);
        }
        if (HWND h = list->GetHandle())
            SendMessage(h, LB_SETTOPINDEX, static_cast<WPARAM>(state.top), 0);
        // The selection counts from 1 within the page and the top line from 0, so select 3 with
        // top 10 gives item 12.
        if (n > 0)
            list->SetSelection(state.select + state.top - 1);
    }
    if (typed)
        typed->Hide();
    if (list) {
        list->Show();
        list->SetFocus();
    }
    mChoiceListActive = 1;
}

// Sends one choice to the engine and shows what follows. A choice counts from 1; Back, Start Over
// and typed text have codes of their own. The text of a choice must already be in mCurrentStep,
// since a refused one is taken off again here.
void cIADlgDir::TakeStep(SHORT choice) {
    SHORT top = 0;
    if (auto* list = ObjectCast<cOwnerDrawIAListBox>(GetItem(kAssistantChoices)))
        if (HWND h = list->GetHandle())
            top = static_cast<SHORT>(SendMessage(h, LB_GETTOPINDEX, 0, 0));
    // A state of its own, so that a refused or stopped step leaves mState, and with it the
    // question on the screen, as it was.
    DBASSISTANTSTATE local{};
    const SHORT code = DbAssistantStep(0, &local, choice, top, mTypedText.Buffer());
    // As many texts go from the end of the step as the engine says it dropped, so that a replay
    // follows the path the engine now has.
    if (mCurrentStep)
        for (WORD i = 0; i < local.dropped; ++i)
            mCurrentStep->RemoveLastText();
    if (code == DBASSIST_ENDED) {
        SetResult(kAssistantClose);
        DoCommand(kAssistantCloseBox, 0, 0, 0);
        return;
    }
    if (code == DBASSIST_REFUSED) {
        if (mCurrentStep)
            mCurrentStep->RemoveLastText();
        ShowRefusal(local);
        return;
    }
    if (code == DBASSIST_STOPPED) {
        // The state stays; the message says why.
        if (mCurrentStep)
            mCurrentStep->RemoveLastText();
        if (local.message && *local.message)
            MessageBox(nullptr, local.message, nullptr, MB_ICONHAND);
        return;
    }
    mState = local;
    if (code == DBASSIST_COMPLETE) {
        EnableButton(kAssistantDone, true);
        EnableButton(kAssistantNext, false);
        EnableButton(kAssistantBack, true);
    } else {
        EnableButton(kAssistantNext, true);
        EnableButton(kAssistantDone, false);
    }
    if (mState.message && *mState.message)
        MessageBox(nullptr, mState.message, nullptr, MB_ICONHAND);
    // These codes ask for typed text. A count of 0 makes ShowState offer the text field and
    // FindRecordedChoice hand over the recorded text as it stands.
    if (code >= DBASSIST_QUESTION && code <= DBASSIST_NAME + 1)
        mState.count = 0;
    ShowState(mState);
}

// Null when there is no document, no last question, or one that is not a cIAScriptList.
const cIAScriptList* cIADlgDir::LastQuestion() const {
    return mDocument ? dynamic_cast<const cIAScriptList*>(mDocument->GetLastQuestion()) : nullptr;
}

void cIADlgDir::ShowUnmatchedStep(const cIAScriptStep& step) {
    std::string text;
    for (std::size_t i = 0; i < step.Count(); ++i)
        text += (i ? "  " : "") + GetDisplayText(step.TextAt(i)).Str();
    cString caption(" ");
    try {
        caption = GroupText(kTextStepCaption);
    } catch (const cException& e) {
        ReportException(e);
    }
    cWarningMessage(this, cString(text.c_str()), caption, MB_OK).Execute();
}

void cIADlgDir::Repeat() {
    const cIAScriptList* last = LastQuestion();
    if (!last || last->Count() == 0)
        return;
    // Just the first step of the last question is repeated. The copy becomes the current step, so
    // a Done that follows adds its texts to the script as if they had been chosen by hand.
    mCurrentStep = std::make_unique<cIAScriptStep>(last->StepAt(0));
    if (ReplayStep(*mCurrentStep) != 0) {
        // The question no longer reads: the dialogue starts again.
        ShowUnmatchedStep(*mCurrentStep);
        mCurrentStep->ClearTexts();
        // A failed replay leaves the engine ended, so it must be started again before a question
        // can be shown.
        if (StartSession() != 0) {
            Finish();
            cBaseDialog::DoCommand(kAssistantClose, 0, 0, 0);
            return;
        }
        ShowState(mState);
        return;
    }
    ShowState(mState);
    // These follow ShowState, which turns Done on for a default choice but doesn't know that the
    // question is complete.
    EnableButton(kAssistantDone, true);
    EnableButton(kAssistantNext, false);
    // Enter now presses Done.
    if (cWindow* window = GetWindow())
        SendMessage(window->GetHandle(), DM_SETDEFID, kAssistantDone, 0);
}

void cIADlgDir::ShowRefusal(const DBASSISTANTSTATE& refused) {
    cStopMessage(this, kTextNotUnderstood, kScriptMessageGroup, kTextAssistantCaption,
                 kScriptMessageGroup, MB_OK)
        .Execute();
    if (cVisual* typed = GetItem(kAssistantTyped)) {
        typed->SetFocus();
        // In a refusal count serves as the place where the selection starts: with 12 characters
        // typed and a count of 5, everything from offset 5 to the end is selected, ready to be
        // typed over.
        if (HWND h = typed->GetHandle())
            SendMessage(h, EM_SETSEL, static_cast<WPARAM>(refused.count),
                        static_cast<LPARAM>(mTypedText.Str().size()));
    }
}

void cIADlgDir::ReadTypedText() {
    mTypedText = GetItemText(kAssistantTyped);
}

// Adds a choice to the step, a field as a token with its number and anything else as plain text.
// The label is looked up again when the token is shown, so the step doesn't hold on to the wording
// of today.
void cIADlgDir::RecordChoice(cIAScriptStep& step, const cString& text) {
    if (mFieldChoices && mSession) {
        WORD field = 0;
        if (DbFindFieldByText(mSession->GetSessionNumber(), text.Buffer(), &field) == 0) {
            // The low byte is stored first. Field 5 gives the base plus 10, and GetDisplayText
            // takes the base off and halves the rest to get 5 again.
            const WORD value = static_cast<WORD>(2 * field + kFieldTokenBase);
            const char token[] = {
                static_cast<char>(kFieldTokenFirst), static_cast<char>(kFieldTokenSecond),
                static_cast<char>(value & 0xFF), static_cast<char>(value >> 8), 0};
            step.AddText(cString(token));
            return;
        }
    }
    step.AddText(text);
}

// Plain text comes back unchanged. A token gives the field's present label, or the deleted-field
// text when the number is not above 0 or the engine has no label for it.
cString cIADlgDir::GetDisplayText(const cString& text) const {
    if (!IsFieldToken(text))
        return text;
    const std::string& s = text.Str();
    const int value = static_cast<BYTE>(s[2]) | (static_cast<BYTE>(s[3]) << 8);
    const int field = (value - kFieldTokenBase) / 2;
    char label[kLabelRoom] = {};
    if (mSession && field > 0 &&
        DbGetFieldLabel(mSession->GetSessionNumber(), static_cast<WORD>(field), label) == 0)
        return cString(label);
    try {
        return GroupText(kTextDeletedField);
    } catch (const cException& e) {
        ReportException(e);
        return cString(" ");
    }
}

// Moves the selection to a choice beginning with the typed character, and takes it at once when
// the state has keys. 1 means the character is used up, even if nothing matched; 0 leaves control
// characters to the caller.
WORD cIADlgDir::OnChoiceChar(cOwnerDrawIAListBox& list, char character) {
    if (mFinished)
        return 1;
    const auto ch = static_cast<unsigned char>(character);
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    const int s = list.GetSelection();
    if (s < 0)
        return 1;
    const SHORT count = mState.labels ? mState.count : 0;
    auto matches = [&](int i) {
        const std::string label = LabelAt(static_cast<SHORT>(i));
        if (label.empty())
            return false;
        SHORT order = 1;
        // Equal means that the comparison worked and set order to 0; it starts at 1 so that an
        // untouched value is no match.
        return DbCompareChars(static_cast<BYTE>(label[0]), ch, &order) == 0 && order == 0;
    };
    auto after = [&](int i) {
        const std::string label = LabelAt(static_cast<SHORT>(i));
        SHORT order = 0;
        return !label.empty() && DbCompareChars(static_cast<BYTE>(label[0]), ch, &order) == 0 &&
               order > 0;
    };
    int taken = -1;
    if (matches(s)) {
        if (mState.cycle) {
            // Begins behind the selection and wraps around: with 5 choices and 3 selected it tries
            // 4, 0, 1, 2 and last 3 itself, so a sole match stays selected.
            for (int k = 1; k <= count; ++k)
                if (matches((s + k) % count)) {
                    taken = (s + k) % count;
                    break;
                }
        } else if (mState.keys) {
            taken = s;
        } else if (s + 1 < count && matches(s + 1)) {
            taken = s + 1;
        } else {
            // At the end of a run of matches the selection goes back to its start: with matches at
            // 4 to 6, repeated presses go 4, 5, 6, 4.
            taken = s;
            while (taken > 0 && matches(taken - 1))
                --taken;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            if (matches(i)) {
                taken = i;
                break;
            }
            // Without keys or cycling the labels are taken to be in order, so the first one past
            // the character ends the search and the selection stays.
            if (!mState.keys && !mState.cycle && after(i))
                return 1;
        }
        if (taken < 0)
            return 1;
    }
    list.SetSelection(taken);
    if (mState.keys)
        TakeKeyChoice(static_cast<SHORT>(taken));
    return 1;
}

void cIADlgDir::TakeKeyChoice(SHORT index) {
    if (!mCurrentStep || !mState.canonicals)
        return;
    // The text must be taken before TakeStep, which replaces mState and the choices in it.
    RecordChoice(*mCurrentStep, cString(mState.canonicals[index]));
    TakeStep(static_cast<SHORT>(index + 1));
}

// Ends the engine and marks the dialogue over, but doesn't close the window: the callers pass the
// close command to the base class themselves. Once mFinished is set, typed characters and double
// clicks no longer take a choice.
void cIADlgDir::Finish() {
    SetResult(kAssistantClose);
    DbAssistantEnd(0);
    mFinished = 1;
}

void cIADlgDir::Done() {
    // The default choice ("(end)") is taken first; the question is checked
    // before anything is committed: No leaves everything as it was.
    const WORD taken = mDefaultChoice;
    // Copied now because taking the default replaces mState; it is recorded further down, once the
    // question is accepted.
    const cString canonical(taken != 0 && mState.canonicals && taken <= mState.count
                                ? mState.canonicals[taken - 1]
                                : "");
    if (taken != 0) {
        DBASSISTANTSTATE local{};
        if (DbAssistantStep(0, &local, static_cast<SHORT>(taken), 0, "") != DBASSIST_COMPLETE)
            return;
        mState = local;
    }
    // For a completed question count is the size of the engine's list in bytes. At least one byte
    // is reserved so that there is a buffer to point to. The contents are not used here; the call
    // is made for its result code.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<SHORT>(mState.count, 1)));
    const DBSTATUS code = DbAssistantGetList(0, buffer.data());
    if (code == DBASSIST_ASKS) {
        cQuestionMessage ask(this, kTextAsksFirst, kScriptMessageGroup, kTextAsksCaption,
                             kScriptMessageGroup, MB_YESNO);
        if (ask.Execute() != IDYES) {
            // The default choice was already taken in the engine, so it is stepped back there too
            // before the question is shown again.
            if (taken != 0) {
                DBASSISTANTSTATE local{};
                if (DbAssistantStep(0, &local, DBASSIST_BACK, 0, "") != DBASSIST_ENDED)
                    mState = local;
                ShowState(mState);
            }
            return;
        }
    }
    if (taken != 0 && mCurrentStep)
        RecordChoice(*mCurrentStep, canonical);
    SetResult(kAssistantDone);
    mFinished = 1;
    if (mCurrentStep) {
        // The step moves into the script, and a new empty one takes its place because the command
        // handlers need a current step.
        mScript.AddStep(std::move(mCurrentStep));
        mCurrentStep = std::make_unique<cIAScriptStep>();
    }
    cBaseDialog::DoCommand(kAssistantDone, 0, 0, 0);
}

// Button commands are handled here and the rest go to the base class. An engine or resource
// exception is reported and the command counts as handled, so the dialog stays usable.
WORD cIADlgDir::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kAssistantStartOver:
            if (mCurrentStep)
                mCurrentStep->ClearTexts();
            EnableButton(kAssistantStartOver, false);
            TakeStep(DBASSIST_RESTART);
            return 1;
        case kAssistantBack:
            // The text goes before the engine steps back, so that both stand at the same question.
            if (mCurrentStep)
                mCurrentStep->RemoveLastText();
            TakeStep(DBASSIST_BACK);
            return 1;
        case kAssistantNext:
            if (!mCurrentStep)
                return 1;
            if (mChoiceListActive) {
                auto* list = ObjectCast<cOwnerDrawIAListBox>(GetItem(kAssistantChoices));
                const int s = list ? list->GetSelection() : -1;
                if (s < 0 || !mState.canonicals)
                    return 1;
                RecordChoice(*mCurrentStep, cString(mState.canonicals[s]));
                TakeStep(static_cast<SHORT>(s + 1));
            } else {
                ReadTypedText();
                RecordChoice(*mCurrentStep, mTypedText);
                TakeStep(DBASSIST_TYPED);
            }
            return 1;
        case kAssistantDone:
            Done();
            return 1;
        case kAssistantRepeat:
            Repeat();
            return 1;
        case kAssistantSwitch:
            // Without the right to the assistant the button does nothing and the dialogue goes on.
            if (mSession && mSession->CheckRight(kRightAssistant) == DBERR_SECURITY)
                return 1;
            mSwitchRequest = 1;
            Finish();
            return cBaseDialog::DoCommand(kAssistantClose, a, b, c);
        case kAssistantClose:
        case kAssistantCloseBox:
            // Both ways of closing reach the base class as kAssistantClose.
            Finish();
            return cBaseDialog::DoCommand(kAssistantClose, a, b, c);
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cIADlgDir::ItemDoubleClicked(WORD id, WORD code) {
    if (id == kAssistantChoices && mChoiceListActive && !mFinished)
        DoCommand(kAssistantNext, 0, 0, 0);
    else
        cBaseDialog::ItemDoubleClicked(id, code);
}

// Gives the engine's number for a recorded text, counting from 1, or 0 when it is no longer
// offered. A field token is compared by its present label. Where typed text is asked for, the text
// goes into mTypedText, which ReplayChoice sends along, and the answer is 1.
SHORT cIADlgDir::FindRecordedChoice(const cString& text) {
    if (mState.count != 0 && mState.canonicals) {
        const cString shown = GetDisplayText(text);
        for (SHORT i = 0; i < mState.count; ++i)
            if (mState.canonicals[i] && shown.Str() == mState.canonicals[i])
                return static_cast<SHORT>(i + 1);
        return 0;
    }
    mTypedText = text;
    return 1;
}

// Gives 1 when the question is complete, 0 when the engine asks on, and -1 when the replay has
// failed and the engine is ended.
SHORT cIADlgDir::ReplayChoice(SHORT choice) {
    DBASSISTANTSTATE local{};
    const SHORT code = DbAssistantStep(0, &local, choice, 0, mTypedText.Buffer());
    if (code == DBASSIST_ENDED)
        return -1;
    if (code == DBASSIST_COMPLETE) {
        mState = local;
        return 1;
    }
    if (code == DBASSIST_REFUSED || code < 0 || code > DBASSIST_NAME + 1) {
        DbAssistantEnd(0);
        return -1;
    }
    mState = local;
    // TakeStep would show this message and go on; in a replay it counts as a failure.
    if (mState.message && *mState.message) {
        DbAssistantEnd(0);
        return -1;
    }
    if (code >= DBASSIST_QUESTION && code <= DBASSIST_NAME + 1)
        mState.count = 0;
    return 0;
}

// 0 when the recorded texts lead to a complete question, with the engine left running so that its
// list can be fetched; -1 otherwise. Texts left over after completion are not looked at.
SHORT cIADlgDir::ReplayStep(const cIAScriptStep& step) {
    if (step.Count() == 0) {
        DbAssistantEnd(0);
        return -1;
    }
    for (std::size_t i = 0; i < step.Count(); ++i) {
        const SHORT c = FindRecordedChoice(step.TextAt(i));
        if (c == 0) {
            DbAssistantEnd(0);
            return -1;
        }
        const SHORT r = ReplayChoice(c);
        if (r == -1)
            return -1;
        if (r == 1)
            return 0;
    }
    // The texts ran out while the engine was still asking.
    DbAssistantEnd(0);
    return -1;
}

// Starts the engine afresh for the step, so steps don't depend on one another. Null means that the
// step no longer replays or gives no list. The engine is still running after a success, and the
// caller has to end it.
std::unique_ptr<cSpecRecord> cIADlgDir::RunStepToSpec(const cIAScriptStep& step) {
    if (!StartEngine(kWindowlessPage) || ReplayStep(step) != 0)
        return nullptr;
    std::vector<char> buffer(static_cast<std::size_t>(std::max<SHORT>(mState.count, 1)));
    const DBSTATUS code = DbAssistantGetList(0, buffer.data());
    // DBASSIST_ASKS counts as success here: the question that Done puts to the user is not asked
    // in a replay.
    if (code != 0 && code != DBASSIST_ASKS)
        return nullptr;
    return std::make_unique<cSpecRecord>(mSession, buffer.data(), static_cast<DWORD>(mState.count));
}

bool cIADlgDir::LanguageMatches(const cIAScriptList& script) {
    // Two zeros match any edition, without the engine being started.
    if (script.GetOptionA() == 0 && script.GetOptionB() == 0)
        return true;
    if (!StartEngine(kWindowlessPage))
        return false;
    // The engine was started just to learn its version and edition, which stay in the members
    // after it ends.
    DbAssistantEnd(0);
    return script.GetOptionA() == mStartVersion && script.GetOptionB() == mStartEdition;
}
