// A stored task's body over any bytes, read as a lookup reads it: the first
// byte chooses the task's kind (8, 9, 11, 17, 18, 19, a form, 20, with
// every class the program files at start-up, the structure editor's view
// settings, 32, a query-assistant script, 25, read with the task's own
// filter of classes, a label layout, 21, or a columnar report, 23), the
// rest is the body, whose objects the stored-item stream makes through the
// class registry and hands to the task. Damage is a cStreamException or a
// cEngineError; a task that took the objects writes a body again.

#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"
#include "fuzz/fuzz_support.h"
#include "labels/label_task.h"
#include "query/assistant/ia_script_task.h"
#include "reports/report_tasks.h"
#include "structure/document/view_settings.h"
#include "zvwin/module_table.h"

#include "platform/ostrel/stream_exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Made once and never destroyed: the run ends with the engine's own statics
// gone, after which the session could not be closed.
cDbSession* gSession = nullptr;

constexpr std::array<WORD, 11> kKinds = {
    8, 9, 11, 17, 18, 19, kTaskForm, kTaskStructureSettings, kItemKindScript, kTaskLabel,
    kTaskColumnarReport};

std::unique_ptr<cDbTask> MakeTask(WORD kind) {
    if (kind == kTaskForm)
        return std::make_unique<cDbFormTask>(gSession);
    if (kind == kTaskStructureSettings)
        return std::make_unique<cStructureSettingsTask>(gSession);
    if (kind == kItemKindScript)
        return std::make_unique<cIAScriptTask>(gSession);
    if (kind == kTaskLabel)
        return std::make_unique<cLabelTask>(gSession);
    if (kind == kTaskColumnarReport)
        return std::make_unique<cColumnarReportTask>(gSession);
    return CreateTaskByKind(kind, gSession);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzz::RunFolder("task");
    RunModuleStartups(ProgramStartupTable());
    gSession = new cDbSession((folder + "/fuzz.zdb").c_str());
    gSession->CreateDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const WORD kind = kKinds[data[0] % kKinds.size()];
    std::unique_ptr<cDbTask> task = MakeTask(kind);
    fuzz::Check(task != nullptr);
    cDbItemData body(gSession);
    body.GetStream().WriteBytes(data + 1, static_cast<DWORD>(size - 1));
    body.GetStream().SetPosition(0);
    try {
        cDbStoredItemStream stream(body, gSession);
        stream.SetClassFilter(task->GetClassFilter());
        task->ReadObjects(stream);
    } catch (const cStreamException&) {
        return 0;
    } catch (const cEngineError&) {
        gSession->ForgetCallbackFailure();
        return 0;
    }
    cDbItemData again(gSession);
    cDbStoredItemStream writer(again, gSession);
    task->WriteData(writer);
    fuzz::Check(again.GetStream().GetLength() > 0);
    return 0;
}
