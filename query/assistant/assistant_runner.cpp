#include "query/assistant/assistant_runner.h"

#include "query/assistant/ia_dlg_dir.h"
#include "query/query_ids.h"
#include "query/spec_answer.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <string>

namespace {

// A key pressed since the last look: Space or Ctrl+Break.
constexpr int kKeyStop = 0x20;
constexpr SHORT kPressedSinceLook = static_cast<SHORT>(0x8001);

cString AssistantText(long text) {
    try {
        return AppResourceModule().LoadGroupString(kGroupAssistant, text);
    } catch (const cException& e) {
        ReportException(e);
        return cString(" ");
    }
}

void ShowStatus(const cString& text) {
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(text);
}

bool StopPressed() {
    return (GetAsyncKeyState(kKeyStop) & kPressedSinceLook) != 0 ||
           (GetAsyncKeyState(VK_CANCEL) & kPressedSinceLook) != 0;
}

} // namespace

WORD cAssistantRunner::RunAssistant(cDatabaseDoc& database) {
    WORD result = 0;
    try {
        cIADlgDir dialog(&database, database.GetSession());
        dialog.RunModal();
        if (dialog.GetResult() == kAssistantDone)
            result = RunAssistantScript(database, dialog);
    } catch (const cException& e) {
        ReportException(e);
    }
    return result;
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
        result = database.CarryOutAnswer(answer);
        if (StopPressed())
            stopped = true;
    }
    DbAssistantEnd(0);
    ShowStatus(AssistantText(stopped ? kTextScriptStopped : kTextScriptDone));
    return result;
}
