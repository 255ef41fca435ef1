// TXTOUT, the export filter for delimited text: the exports of the filter
// interface over the export run.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/common/option_string.h"
#include "filters/txtout/export_options.h"
#include "filters/txtout/export_run.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <cstring>
#include <new>

namespace txtout {

namespace {

// The entry count is passed as a literal 2 in IEGETLOCALFORMATINFO, so adding or removing a row
// means changing that number too.
const filters::FormatTemplate kFormats[] = {
    {IE_FORMAT_TEXT, 0, 1, "Text   (*.txt)", {"TXT", nullptr, nullptr, nullptr}},
    {IE_FORMAT_TEXT_LF, 0, 1, "Text ASCII  (*.asc)", {"ASC", nullptr, nullptr, nullptr}},
};

} // namespace

// One object for the whole library, built on first use. The values of one prompt therefore stay in
// it until the next prompt replaces them.
DialogOptions& Options() {
    static DialogOptions options;
    return options;
}

} // namespace txtout

using namespace txtout;

IE_EXPORT int WEP(int) {
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(filters::LibraryInstance(), kFormats, 2, formats);
}

// Settles the options in three steps: load them from the block's string or the defaults, let the
// dialog edit them, then store the outcome. The string and the block's own fields are written
// separately, by cOptionString and ApplyExportOptions. Exceptions are turned into a status here so
// that none crosses the exported interface.
IE_EXPORT SHORT IEPROMPTUSER(void* controlBlock) {
    filters::ClearFilterMessage();
    auto* block = static_cast<EXCONTROLBLOCK*>(controlBlock);
    if (block == nullptr)
        return IEERR_NO_MEMORY;
    try {
        DialogOptions& options = Options();
        ExportOptions& values = options.values;
        filters::cOptionString option(block->optionString, block->optionText, false);
        if (!option.ok())
            return IEERR_NO_MEMORY;
        // A text shorter than three characters counts as no options at all.
        const bool useDefaults = option.fresh() || option.length() < 3;
        char defaults[IE_OPTION_STRING_SIZE] = {};
        if (useDefaults) {
            values = ExportOptions{};
            // The order is button, quotes, templates, here and in each read and write below. The
            // defaults give "103,1,0".
            const int list[3] = {values.delimiterButton, values.quotes, values.fieldTemplates};
            filters::FormatOptionValues(defaults, sizeof defaults, list, 3);
        } else {
            int read[3] = {values.delimiterButton, values.quotes, values.fieldTemplates};
            option.Read(read, 3);
            values = {read[0], read[1], read[2]};
        }

        const HINSTANCE instance = filters::LibraryInstance();
        // The built-in names stand in when the resource string is missing or empty, so the dialog
        // gets a help file and a key either way.
        if (LoadString(instance, IDS_HELP_FILE, options.helpFile, sizeof options.helpFile) <= 0)
            std::strcpy(options.helpFile, "ZVWin.hlp");
        if (LoadString(instance, IDS_HELP_KEY, options.helpKey, sizeof options.helpKey) <= 0)
            std::strcpy(options.helpKey, "Export");

        filters::cFieldDelimDialog dialog(true, false);
        // The dialog edits values in place. It answers 1 when the choices are accepted and -1 when
        // it could not run; other results count as a cancel.
        const int result =
            dialog.Run(instance, block->parentWindow, values, options.helpFile, options.helpKey);
        SHORT answer = 0;
        if (result == -1) {
            answer = IEERR_NO_MEMORY;
        } else if (result == 1) {
            option.Write({values.delimiterButton, values.quotes, values.fieldTemplates});
        } else if (option.fresh()) {
            // Cancelled with no earlier string: the defaults are stored and read back, which also
            // drops changes the dialog may have made to values. A string that already existed is
            // left untouched, even one too short to be used.
            option.Assign(defaults);
            int read[3] = {103, 1, 0};
            option.Read(read, 3);
            values = {read[0], read[1], read[2]};
        }
        // Reached after a cancel or a failed dialog as well, so the block's fields are filled in
        // whatever the answer is.
        ApplyExportOptions(*block, values);
        return answer;
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_NO_MEMORY;
    }
}

IE_EXPORT SHORT EXFILTERFILE(EXCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        std::unique_ptr<cRecordSource> source;
        // Without a record set the source stays null and RunExport receives a null pointer. A set
        // that cannot be wrapped is an error instead, and the counter is cleared so that it does
        // not report records from an earlier run.
        if (block->recordSet != 0) {
            source = filters::MakeEngineRecordSource(block->session, block->recordSet);
            if (!source) {
                block->recordCounter = 0;
                return IEERR_CANNOT_OPEN;
            }
        }
        return RunExport(*block, source.get());
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}
