/*
 * Turns questions put to the query assistant into answers that the database document carries out.
 * A question comes from one of the two dialogs or from a stored script, found by its name, its
 * place in the menu or a choice in a dialog. All these ways end in RunAssistantScript, which has
 * the dialog replay the steps in order and hands the resulting answers to the document. Carrying
 * out an answer can start another script, so mRunning and mStopAll are shared by the nested runs:
 * a refusal deep inside sets the flag, and the loops around it end when control comes back to
 * them.
 */
#include "query/assistant/assistant_runner.h"

#include "query/assistant/ia_dlg_dir.h"
#include "query/assistant/ia_pref.h"
#include "query/assistant/ia_script_dlg_dir.h"
#include "query/assistant/script_preference.h"
#include "query/ia_attach.h"
#include "query/query_ids.h"
#include "query/spec_answer.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "entry/access/edit_access_document.h"
#include "query/assistant/ia_script_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <string>

namespace {

// A key pressed since the last look: Space or Ctrl+Break.
constexpr int kKeyStop = 0x20;
// The high bit says the key is down now, the low bit that it was pressed after the previous
// GetAsyncKeyState call. Either one counts, so a short tap during a long step is still noticed
// when the step ends.
constexpr SHORT kPressedSinceLook = static_cast<SHORT>(0x8001);

// A text that can't be loaded is reported and replaced by a single space, so the message or status
// line that needs it can still be shown.
cString AssistantText(long text) {
    try {
        return AppResourceModule().LoadGroupString(kScriptMessageGroup, text);
    } catch (const cException& e) {
        ReportException(e);
        return cString(" ");
    }
}

void ShowStatus(const cString& text) {
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(text);
}

// The key under which two stored names are the same: A to Z folded.
std::string NameKey(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// Looking also uses up the pressed-since mark, so a result thrown away clears an earlier key
// press.
bool StopPressed() {
    return (GetAsyncKeyState(kKeyStop) & kPressedSinceLook) != 0 ||
           (GetAsyncKeyState(VK_CANCEL) & kPressedSinceLook) != 0;
}

} // namespace

WORD cAssistantRunner::RunAssistant(cDatabaseDoc& database) {
    WORD result = 0;
    try {
        // The Assistant preference opens the assistant with scripts at
        // once; the plain one can switch to it.
        const cVantorApp* app = cVantorApp::Current();
        const cPreferences* preferences = app ? app->GetPreferences() : nullptr;
        bool scripts = preferences && preferences->mAssistant != 0;
        if (!scripts) {
            cIADlgDir dialog(&database, database.GetSession());
            dialog.RunModal();
            if (dialog.GetResult() == kAssistantDone)
                return CarryOut(database, dialog);
            // The switch button closes the plain dialog with the result of a cancel, so the wish
            // to go on with scripts has to be read separately.
            scripts = dialog.GetSwitchRequest() != 0;
        }
        if (scripts && database.HasRight(kRightAssistant)) {
            cIAScriptDlgDir dialog(&database, database.GetSession());
            dialog.RunModal();
            if (dialog.GetResult() == kAssistantDone)
                result = CarryOut(database, dialog);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    return result;
}

WORD cAssistantRunner::CarryOut(cDatabaseDoc& database, cIADlgDir& dialog) {
    // The question asked is the one Repeat offers next time.
    auto last = std::make_unique<cIAScriptList>();
    // A list of its own, because the document takes it over while the dialog's script is still
    // needed for the replay below. An empty script leaves the earlier last question in place.
    last->CopyFrom(dialog.GetScript());
    if (last->Count() > 0)
        database.SetLastQuestion(std::move(last));
    return RunAssistantScript(database, dialog);
}

WORD cAssistantRunner::RunScript(cDatabaseDoc& database, const cString& name) {
    cDbAppSession* session = database.GetSession();
    if (!session || !session->IsOpen() || !database.HasRight(kRightAssistant))
        return 0;
    // Inside itself, or too deep: every script running stops.
    const std::string key = NameKey(name.Str());
    bool inside = false;
    for (const std::string& running : mRunning)
        inside = inside || running == key;
    // With eight names in mRunning a ninth script is refused, and so is one already there: A
    // starting B starting A stops at the second A. Names are compared as folded keys, so "abc" and
    // "ABC" count as the same script.
    if (inside || mRunning.size() >= kMostNested) {
        cString text = AssistantText(kTextScriptTooDeep);
        text.Substitute(name, 1);
        cStopMessage(&database, text, AssistantText(kTextAssistantCaption), MB_OK).Execute();
        mStopAll = true;
        return 0;
    }
    WORD result = 0;
    try {
        // This dialog is not shown; it lends its script list and its replay to the stored script.
        cIADlgDir dialog(&database, session);
        cIAScriptTask task(session);
        if (task.FindByName(name, 0) != 0) {
            cString text = AssistantText(kTextNoSuchScript);
            text.Substitute(name, 1);
            ShowStatus(text);
            return 0;
        }
        if (!dialog.LanguageMatches(task.GetScript())) {
            cStopMessage(&database, kTextOtherEdition, kScriptMessageGroup, kTextAssistantCaption,
                         kScriptMessageGroup, MB_OK)
                .Execute();
            return 0;
        }
        dialog.GetScript().CopyFrom(task.GetScript());
        // The name stays in mRunning just while its steps run. The catch below takes it off before
        // throwing on, since a name left behind would make the next run of that script look like
        // one nested in itself.
        mRunning.push_back(key);
        try {
            result = RunAssistantScript(database, dialog);
        } catch (...) {
            mRunning.pop_back();
            throw;
        }
        mRunning.pop_back();
    } catch (const cException& e) {
        ReportException(e);
    }
    // The outermost run clears the flag; an inner one must leave it set for the loops around it. A
    // refusal needs at least one name in mRunning, so there is an outer run to do this.
    if (mRunning.empty())
        mStopAll = false;
    return result;
}

void cAssistantRunner::EditScriptPreferences(cDatabaseDoc& database) {
    cDbAppSession* session = database.GetSession();
    if (!session || !session->IsOpen())
        return;
    cIApref preferences(cVantorApp::Current(), &database, session);
    preferences.RunPreferencesDialog();
    // Done however the dialog was closed; its result is not looked at.
    preferences.RefreshScriptMenu();
}

WORD cAssistantRunner::RunMenuScript(cDatabaseDoc& database, WORD index) {
    cDbAppSession* session = database.GetSession();
    if (!session || !session->IsOpen())
        return 0;
    const std::vector<cString> names = cScriptPreference(cVantorApp::Current(), session).Load();
    // The index counts from 0 in the list as loaded now, so a menu entry past the end of a
    // shortened list does nothing.
    if (index >= names.size())
        return 0;
    return RunScript(database, names[index]);
}

WORD cAssistantRunner::RunChosenScript(cDatabaseDoc& database) {
    cDbAppSession* session = database.GetSession();
    if (!session || !session->IsOpen())
        return 0;
    cString name;
    try {
        cIAAttach dialog(&database, session, cString());
        if (dialog.Execute() != kCommandOK)
            return 0;
        name = dialog.GetScriptName();
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
    // The name was copied out so that the dialog is gone before the script starts.
    return name.IsEmpty() ? 0 : RunScript(database, name);
}

WORD cAssistantRunner::RunAssistantScript(cDatabaseDoc& database, cIADlgDir& dialog) {
    StopPressed(); // only a later press counts
    const cIAScriptList& script = dialog.GetScript();
    WORD result = 0;
    bool stopped = false;
    for (std::size_t i = 0; i < script.Count() && !stopped; ++i) {
        if (script.Count() > 1)
            ShowStatus(
                cString((AssistantText(kTextRunningStep).Str() + std::to_string(i + 1)).c_str()));
        const cIAScriptStep& step = script.StepAt(i);
        std::unique_ptr<cSpecRecord> record = dialog.RunStepToSpec(step);
        if (!record) {
            // The stopping step is shown with one recorded text to a line, field tokens turned
            // back into labels.
            std::string lines;
            for (std::size_t t = 0; t < step.Count(); ++t)
                lines += dialog.GetDisplayText(step.TextAt(t)).Str() + "\r\n";
            cWarningMessage(&database, cString(lines.c_str()), AssistantText(kTextStepCaption),
                            MB_OK)
                .Execute();
            DbAssistantEnd(0);
            stopped = true;
            break;
        }
        const cSpecAnswer answer(*record);
        // The answer's own steps may start the assistant again.
        DbAssistantEnd(0);
        result = database.CarryOutAnswer(answer);
        // Looked at after the answer is carried out, so a step under way is completed first. A key
        // pressed during the last step still gives the stopped message at the end.
        if (StopPressed() || mStopAll)
            stopped = true;
    }
    DbAssistantEnd(0);
    ShowStatus(AssistantText(stopped ? kTextScriptStopped : kTextScriptDone));
    return result;
}
