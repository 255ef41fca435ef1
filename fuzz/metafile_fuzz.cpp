// The metafile reader over any bytes. What it accepts must hold together as
// it promises: the header's size is the number of bytes, the records follow
// one another from the header's end, each of at least 3 words and no longer
// than the header's largest, and the end record is last, ending exactly at
// the end. A refusal names its reason.

#include "fuzz/fuzz_support.h"
#include "platform/win/metafile_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    win::MetafileLayout layout;
    std::string error;
    if (!win::ReadMetafileBytes(data, size, &layout, &error)) {
        fuzz::Check(!error.empty());
        fuzz::Check(layout.records.empty());
        return 0;
    }
    fuzz::Check(static_cast<unsigned long long>(layout.header.sizeWords) * 2 == size);
    fuzz::Check(!layout.records.empty());
    std::size_t at = win::kMetafileHeaderBytes;
    for (std::size_t i = 0; i < layout.records.size(); ++i) {
        const win::MetafileRecord& r = layout.records[i];
        fuzz::Check(r.offset == at);
        fuzz::Check(r.sizeWords >= 3 && r.sizeWords <= layout.header.maxRecordWords);
        fuzz::Check(static_cast<unsigned long long>(r.sizeWords) * 2 <= size - at);
        // The record's words as the reader saw them.
        fuzz::Check((data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                     static_cast<DWORD>(data[at + 3]) << 24) == r.sizeWords);
        fuzz::Check((data[at + 4] | data[at + 5] << 8) == r.function);
        fuzz::Check((r.function == win::kMetaEndOfFile) == (i + 1 == layout.records.size()));
        at += static_cast<std::size_t>(r.sizeWords) * 2;
    }
    fuzz::Check(at == size);
    return 0;
}
