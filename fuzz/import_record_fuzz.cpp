// The import's splitting of a record text into fields, over any bytes as a
// filter's record buffer holds them (cut at the buffer's size, a zero at the
// end). Every field must lie inside the record, hold no line feed and no
// leading blank, and keep no pair of carriage returns; the fields are never
// more than the record's line feeds and one.

#include "massops/import/import_mgr.h"

#include "platform/iexdb/filter_blocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string record(reinterpret_cast<const char*>(data),
                       std::min(size, IE_RECORD_BUFFER_SIZE - 1));
    record.resize(std::strlen(record.c_str()));
    std::size_t feeds = 0;
    for (char c : record)
        feeds += c == '\n' ? 1 : 0;
    std::string buffer = record;
    char* position = buffer.data();
    const char* begin = buffer.data();
    const char* end = begin + buffer.size();
    std::string_view field;
    std::size_t fields = 0;
    while (cImportMgr::NextField(position, field)) {
        ++fields;
        if (field.data() < begin || field.data() + field.size() > end)
            std::abort();
        if (field.find('\n') != std::string_view::npos || (!field.empty() && field[0] == ' '))
            std::abort();
        if (field.find("\r\r") != std::string_view::npos)
            std::abort();
        if (position < begin || position > end)
            std::abort();
    }
    if (fields > feeds + 1)
        std::abort();
    return 0;
}
