/*
 * Holds the program's start-up and exit routines in two fixed tables and runs whichever table it
 * is handed. Start-ups go from the last entry to the first and exits from first to last, so a
 * routine's place in its table decides when it runs.
 */
#include "zvwin/module_table.h"

#include "engine/session/db_stored_object.h"
#include "entry/table/table_view_info.h"
#include "labels/label_size_info.h"
#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"
#include "layout/model/link_list.h"
#include "print/print_info.h"
#include "query/assistant/ia_script.h"
#include "reports/columnar/columnar_column.h"
#include "reports/report_parts_and_sort.h"
#include "structure/document/view_settings.h"

#include "foundation/core/error_reporter.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"

#include <array>

namespace {

// One entry per module of the front end that has start-up work; the
// modules of the later subsystems join as they arrive.
const std::array<ModuleRoutine, 29> kStartupTable = {
    &ErrorSupportStartup, &ValueTypesStartup,  &PictureFitStartup,      &FontRegistryStartup,
    &LinkListStartup,     &GraphicListStartup, &GraphicObjectStartup,   &StoredObjectsStartup,
    &TableViewStartup,    &StructureStartup,   &AssistantScriptStartup, &LabelsStartup,
    &PrintInfoStartup,    &ColumnarStartup,    &FreeFormReportsStartup};
// Two of 13 slots are filled; the rest are null and skipped.
const std::array<ModuleRoutine, 13> kExitTable = {&ErrorSupportExit, &GraphicObjectExit};

} // namespace

void RunModuleStartups(std::span<const ModuleRoutine> table) {
    // Backwards: the 14 unfilled slots are passed over, then FreeFormReportsStartup runs first and
    // ErrorSupportStartup last.
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry)
        if (*entry)
            (*entry)();
}

void RunModuleExits(std::span<const ModuleRoutine> table) {
    for (ModuleRoutine routine : table)
        if (routine)
            routine();
}

// The span views a static array, so it stays valid after the return.
std::span<const ModuleRoutine> ProgramStartupTable() {
    return kStartupTable;
}

std::span<const ModuleRoutine> ProgramExitTable() {
    return kExitTable;
}
