// The column-code interpreter (cColumnRecord::ReadCodes) over any words:
// the bytes two to a word, little-endian. It reads nothing past the list;
// every text it keeps came out of the list, so none is longer than it.

#include "fuzz/fuzz_support.h"
#include "reports/columnar/column_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void CheckText(const cString& text, std::size_t size) {
    fuzz::Check(text.Length() <= size);
    volatile char sink = 0;
    for (std::size_t i = 0; i < text.Length(); ++i)
        sink = static_cast<char>(sink ^ text.Buffer()[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<WORD> codes(size / 2);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<WORD>(data[2 * i] | (data[2 * i + 1] << 8));
    cColumnRecord record(0, 1);
    record.ReadCodes(codes);
    fuzz::Check(record.columnPosition >= 0);
    fuzz::Check(record.sortKind >= 0 && record.sortKind <= 8);
    fuzz::Check(record.justification >= 0 && record.justification <= 3);
    for (const cColumnRecord::LabelGroup* group : {&record.subsummaryLabels, &record.monthLabels,
                                                   &record.yearLabels, &record.grandSummaryLabels})
        for (const cString& text : *group)
            CheckText(text, size);
    for (const cString* text : {&record.slText, &record.dlText, &record.hsText, &record.heading})
        CheckText(*text, size);
    return 0;
}
