// WKSIN, the import filter for worksheets: Lotus 1-2-3 release 2 and 3, and
// Excel 2.1, 3 and 4. The exports of the filter interface over the sheet
// readers.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/wksin/sheet_import.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <memory>

namespace wksin {

namespace {

// The one open file of the library. IMOPENIMPFILE fills it, IMFILTERFILE reads from it, and
// IMCLOSEIMPFILE or WEP releases it; a second file cannot be open beside it.
std::unique_ptr<cSheetReader> gReader;

// The leading ids are those the readers are constructed with, so the two must change together.
const filters::FormatTemplate kFormats[] = {
    {10, 1, 0, "Lotus123 2.1 (*.wks)", {"WKS", nullptr, nullptr, nullptr}},
    {11, 1, 0, "Lotus123 3.x (*.wk3)", {"WK3", nullptr, nullptr, nullptr}},
    {12, 1, 0, "Excel 2.1   (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {13, 1, 0, "Excel 3     (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {14, 1, 0, "Excel 4     (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
};

} // namespace

} // namespace wksin

using namespace wksin;

// The exit procedure Windows calls on unloading a library; it releases a reader the host left
// open.
IE_EXPORT int WEP(int) {
    gReader.reset();
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    // The 5 is the number of rows in kFormats and has to follow any change there.
    return filters::FillFormatInfo(filters::LibraryInstance(), kFormats, 5, formats);
}

IE_EXPORT SHORT IEPROMPTUSER(void*) {
    filters::ClearFilterMessage();
    return 1;
}

IE_EXPORT SHORT IMHANDLESOURCEFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(0, 0, [&]() -> SHORT {
        // A null block gets the same answer as a sheet that is not recognized.
        return block != nullptr && RecognizeSheet(*block) ? 1 : 0;
    });
}

IE_EXPORT SHORT IMOPENIMPFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(IEERR_NO_MEMORY, IEERR_CANNOT_OPEN, [&]() -> SHORT {
        // Dropped before the block is looked at, so that even a call with a null block leaves no
        // reader of an earlier file for IMFILTERFILE.
        gReader.reset();
        return block == nullptr ? IEERR_CANNOT_OPEN : OpenSheet(*block, gReader);
    });
}

IE_EXPORT SHORT IMCLOSEIMPFILE(IMCONTROLBLOCK*) {
    return filters::GuardedExport(0, 0, []() -> SHORT {
        gReader.reset();
        return 0;
    });
}

IE_EXPORT SHORT IMFILTERFILE(IMCONTROLBLOCK* block) {
    return filters::GuardedExport(IEERR_NO_MEMORY, IEERR_CANNOT_OPEN, [&]() -> SHORT {
        if (block == nullptr)
            return IEERR_CANNOT_OPEN;
        if (!gReader) {
            filters::SetFilterMessage("No source file is open.");
            return IEERR_CANNOT_OPEN;
        }
        // The session comes with each call's block, so it is handed over again before each
        // FilterRecord.
        gReader->SetEngine(block->session);
        return FilterRecord(*gReader, *block);
    });
}
