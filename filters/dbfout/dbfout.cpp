// DBFOUT, the export filter for dBASE and Paradox tables: the exports of the
// filter interface over the export run.

#include "filters/common/engine_record_source.h"
#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/dbfout/table_export.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

using namespace dbfout;

IE_EXPORT int WEP(int) {
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(filters::LibraryInstance(), filters::kTableFormats,
                                   filters::kTableFormatCount, formats);
}

IE_EXPORT SHORT IEPROMPTUSER(void*) {
    filters::ClearFilterMessage();
    return 0;
}

IE_EXPORT SHORT EXFILTERFILE(EXCONTROLBLOCK* block) {
    // The source and the block are used by reference, so everything that touches them runs inside
    // this lambda. The source lives only until the run returns.
    return filters::GuardedExport(IEERR_NO_MEMORY, IEERR_CANNOT_OPEN, [&]() -> SHORT {
        // A null block must be refused here, since the next lines read its session and record set
        // and hand it on as a reference. The caller gets IEERR_CANNOT_OPEN, and no record source
        // is built.
        if (block == nullptr)
            return IEERR_CANNOT_OPEN;
        filters::cEngineRecordSource source(block->session, block->recordSet);
        return RunTableExport(*block, source);
    });
}
