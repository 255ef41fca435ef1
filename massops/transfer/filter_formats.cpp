/*
 * Finds the directory of the resource library's own file and asks there for the formats of one
 * kind, trying one subdirectory more when the first place offers none. The caller's directory
 * string is built up along the way and names the place asked last.
 */
#include "massops/transfer/filter_formats.h"

#include "massops/massops_ids.h"

#include "foundation/core/app_resources.h"

#include "platform/iexdb/iexdb.h"
#include "platform/ostrel/file_path.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/kernel.h"

#include <algorithm>

namespace {

bool FindFilterDirectory(cString& directory) {
    const cResourceModule* module = GetAppResourceModule();
    if (!module)
        return false;
    char file[1024] = {};
    if (GetModuleFileName(module->GetInstance(), file, sizeof file) <= 0)
        return false;
    const cFilePath path{cString(file)};
    if (path.GetDirectory().IsEmpty())
        return false;
    directory = path.GetDrive();
    directory.Append(path.GetDirectory().View());
    return true;
}

WORD Formats(WORD kind, const cString& directory, IEFORMATINFO* table) {
    // A negative answer becomes 0; cast straight to WORD, -1 would read as 65535 formats.
    return static_cast<WORD>(std::max<SHORT>(0, IexGetFormats(kind, directory.Buffer(), table)));
}

} // namespace

WORD LoadFilterFormats(WORD kind, cString& directory, IEFORMATINFO* table) {
    // On this failure neither the directory nor the table has been touched.
    if (!FindFilterDirectory(directory))
        return 0;
    WORD count = Formats(kind, directory, table);
    if (count == 0) {
        directory.Append(
            AppResourceModule().LoadGroupString(kGroupImportTexts, kTextFilterSubdirectory).View());
        count = Formats(kind, directory, table);
    }
    return count;
}
