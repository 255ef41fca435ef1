// WKSOUT, the export filter for worksheets: Lotus 1-2-3 release 2 and 3, and
// Excel 2.1, 3 and 4. The exports of the filter interface over the export run.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/common/record_source.h"
#include "filters/wksout/export_run.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <cstring>
#include <new>

namespace {

// The three Excel kinds share one extension, so only the id tells them apart. The count 5 and the
// array size in IEGETLOCALFORMATINFO must follow this table.
const filters::FormatTemplate kFormats[] = {
    {10, 0, 0, "Lotus123 2.1 (*.wks)", {"WKS", nullptr, nullptr, nullptr}},
    {11, 0, 0, "Lotus123 3.x (*.wk3)", {"WK3", nullptr, nullptr, nullptr}},
    {12, 0, 0, "Excel 2  (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {13, 0, 0, "Excel 3  (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {14, 0, 0, "Excel 4  (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
};

} // namespace

IE_EXPORT int WEP(int) {
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    if (formats == nullptr)
        return 0;
    // The caller's new-database word stays as it was.
    IEFORMATINFO filled[5];
    const SHORT n = filters::FillFormatInfo(filters::LibraryInstance(), kFormats, 5, filled);
    // Copying goes field by field because a whole-struct copy would overwrite the word that must
    // be kept. The caller's array needs room for n entries.
    for (int k = 0; k < n; ++k) {
        std::memcpy(formats[k].name, filled[k].name, sizeof formats[k].name);
        formats[k].formatId = filled[k].formatId;
        formats[k].hasOptions = filled[k].hasOptions;
        std::memcpy(formats[k].extensions, filled[k].extensions, sizeof formats[k].extensions);
    }
    return n;
}

IE_EXPORT SHORT IEPROMPTUSER(void*) {
    filters::ClearFilterMessage();
    return 0;
}

// No exception may cross the exported C-style boundary, so failures inside the try block become
// error codes.
IE_EXPORT SHORT EXFILTERFILE(EXCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        // The source is owned by this block and so outlives the whole run.
        const auto source = filters::MakeEngineRecordSource(block->session, block->recordSet);
        return wksout::RunExport(*block, *source);
    } catch (const std::bad_alloc&) {
        // The counter is cleared so that a partial count does not accompany the error code.
        block->recordCounter = 0;
        return IEERR_NO_MEMORY;
    } catch (...) {
        // The general handler has to come after bad_alloc, or memory failures would lose their own
        // code.
        block->recordCounter = 0;
        return IEERR_CANNOT_OPEN;
    }
}
