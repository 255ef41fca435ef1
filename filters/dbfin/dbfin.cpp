// DBFIN, the import filter for dBASE and Paradox tables: the exports of the
// filter interface over the table readers.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/library_instance.h"
#include "filters/common/option_string.h"
#include "filters/dbfin/table_import.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <new>

namespace dbfin {

namespace {

std::unique_ptr<cTableReader> gReader;

const filters::FormatTemplate kFormats[] = {
    {IE_FORMAT_DBASE2, 1, 0, "dBase II   (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_DBASE3, 1, 0, "dBase III  (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_DBASE4, 1, 0, "dBase IV   (*.dbf)", {"DBF", nullptr, nullptr, nullptr}},
    {IE_FORMAT_PARADOX2, 1, 0, "Paradox 2  (*.db)", {"DB", nullptr, nullptr, nullptr}},
    {IE_FORMAT_PARADOX3, 1, 0, "Paradox 3/3.5 (*.db)", {"DB", nullptr, nullptr, nullptr}},
};

} // namespace

} // namespace dbfin

using namespace dbfin;

IE_EXPORT int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
    filters::SetLibraryInstance(instance);
    return 1;
}

IE_EXPORT int WEP(int) {
    gReader.reset();
    return 1;
}

IE_EXPORT SHORT IEGETMESSAGE(char* buffer, SHORT size) {
    return filters::CopyFilterMessage(buffer, size);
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
        return RecognizeTable(*block) ? static_cast<SHORT>(-1) : 0;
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
        return OpenTable(*block, gReader);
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
        return DeliverRecord(*block, gReader.get());
    } catch (const std::bad_alloc&) {
        return IE_NO_RECORD_BUFFER;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}
