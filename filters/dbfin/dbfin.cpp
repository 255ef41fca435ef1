// DBFIN, the import filter for dBASE and Paradox tables: the exports of the
// filter interface over the table readers.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/dbfin/table_import.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

namespace dbfin {

namespace {

// The one open table, shared by the exports below and null when none is open, so only one import
// can run at a time.
std::unique_ptr<cTableReader> gReader;

} // namespace

} // namespace dbfin

using namespace dbfin;

// Releases a reader left open before the library is unloaded.
IE_EXPORT int WEP(int) {
    gReader.reset();
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(filters::LibraryInstance(), filters::kTableFormats,
                                   filters::kTableFormatCount, formats);
}

// Shows no dialog and answers 1 at once.
IE_EXPORT SHORT IEPROMPTUSER(void*) {
    filters::ClearFilterMessage();
    return 1;
}

// Only recognises the file: gReader is left alone, and a null block counts as not recognised.
IE_EXPORT SHORT IMHANDLESOURCEFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(0, 0, [&]() -> SHORT {
        return block != nullptr && RecognizeTable(*block) ? static_cast<SHORT>(-1) : 0;
    });
}

// The old reader goes first, so a failed open or a null block also leaves the previous table
// closed.
IE_EXPORT SHORT IMOPENIMPFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(IEERR_NO_MEMORY, IEERR_CANNOT_OPEN, [&]() -> SHORT {
        gReader.reset();
        return block == nullptr ? IEERR_CANNOT_OPEN : OpenTable(*block, gReader);
    });
}

// Harmless to repeat, as resetting an empty gReader does nothing.
IE_EXPORT SHORT IMCLOSEIMPFILE(IMCONTROLBLOCK*) {
    return filters::GuardedExport(0, 0, []() -> SHORT {
        gReader.reset();
        return 0;
    });
}

// Lends the reader without giving up ownership; the pointer is null when no table is open.
IE_EXPORT SHORT IMFILTERFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(IE_NO_RECORD_BUFFER, IEERR_CANNOT_OPEN, [&]() -> SHORT {
        return block == nullptr ? IEERR_CANNOT_OPEN : DeliverRecord(*block, gReader.get());
    });
}
