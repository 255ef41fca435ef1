// WKSIN, the import filter for worksheets: Lotus 1-2-3 release 2 and 3, and
// Excel 2.1, 3 and 4. The exports of the filter interface over the sheet
// readers.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/common/option_string.h"
#include "filters/wksin/sheet_import.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <memory>
#include <new>
#include <string>

namespace wksin {

namespace {

std::unique_ptr<cSheetReader> gReader;

const filters::FormatTemplate kFormats[] = {
    {10, 1, 0, "Lotus123 2.1 (*.wks)", {"WKS", nullptr, nullptr, nullptr}},
    {11, 1, 0, "Lotus123 3.x (*.wk3)", {"WK3", nullptr, nullptr, nullptr}},
    {12, 1, 0, "Excel 2.1   (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {13, 1, 0, "Excel 3     (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
    {14, 1, 0, "Excel 4     (*.xls)", {"XLS", nullptr, nullptr, nullptr}},
};

bool SourcePath(const IMCONTROLBLOCK& block, std::string& path) {
    const std::size_t n = filters::BoundedLength(block.sourcePath, sizeof block.sourcePath);
    if (n == 0 || n == sizeof block.sourcePath)
        return false;
    path.assign(block.sourcePath, n);
    return true;
}

} // namespace

} // namespace wksin

using namespace wksin;

IE_EXPORT int WEP(int) {
    gReader.reset();
    return 1;
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(filters::LibraryInstance(), kFormats, 5, formats);
}

IE_EXPORT SHORT IEPROMPTUSER(void*) {
    filters::ClearFilterMessage();
    return 1;
}

IE_EXPORT SHORT IMHANDLESOURCEFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return 0;
    try {
        const SheetKind kind = KindOfFormat(block->formatId);
        std::string path;
        if (kind == SheetKind::Unknown || !SourcePath(*block, path))
            return 0;
        cFileBytes file(path);
        if (file.status() != 0)
            return 0;
        return IdentifySheet(file).kind == kind ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

IE_EXPORT SHORT IMOPENIMPFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        gReader.reset();
        if (KindOfFormat(block->formatId) == SheetKind::Unknown) {
            filters::SetFilterMessage("The worksheet import does not handle format " +
                                      std::to_string(block->formatId) + ".");
            return IEERR_CANNOT_OPEN;
        }
        std::string path;
        if (!SourcePath(*block, path)) {
            filters::SetFilterMessage("No source file is named.");
            return IEERR_CANNOT_OPEN;
        }
        auto file = std::make_unique<cFileBytes>(path);
        if (file->status() != 0) {
            filters::SetFilterMessage("Can't open \"" + path + "\" for reading.");
            return IEERR_CANNOT_OPEN;
        }
        auto reader = MakeSheetReader(block->formatId, std::move(file));
        if (reader->status() != 0) {
            filters::SetFilterMessage("\"" + path + "\": " + reader->message());
            return IEERR_CANNOT_OPEN;
        }
        reader->SetEngine(block->session, block->fieldMap);
        block->sourceRecords = static_cast<LONG>(reader->GetRowCount());
        const std::string warnings = reader->TakeWarnings();
        if (!warnings.empty())
            filters::SetFilterMessage(warnings);
        gReader = std::move(reader);
        return 0;
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}

IE_EXPORT SHORT IMCLOSEIMPFILE(IMCONTROLBLOCK*) {
    filters::ClearFilterMessage();
    gReader.reset();
    return 0;
}

IE_EXPORT SHORT IMFILTERFILE(IMCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        if (!gReader) {
            filters::SetFilterMessage("No source file is open.");
            return IEERR_CANNOT_OPEN;
        }
        gReader->SetEngine(block->session, block->fieldMap);
        return FilterRecord(*gReader, *block);
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}
