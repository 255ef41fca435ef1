// The export's reading of a stored export specification: its data block
// (the format id and the option string) and the field positions of its
// record. Byte 0 and 1 give the number of bytes of the block; the block
// follows; the rest are field values, each ended by a line feed (a field
// of each id from 1, the empty line a field not exported). A block read
// encodes again into the same bytes; the order holds no field id 0, each
// field at most once, none but fields with a value, and a closed-up order
// is said whenever the positions are not 1, 2, 3...

#include "massops/export/export_spec_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t length =
        static_cast<unsigned char>(bytes[0]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8);
    const std::string_view rest = bytes.substr(2);
    const std::string_view block = rest.substr(0, std::min(length, rest.size()));
    cExportSpecData::Contents contents;
    if (cExportSpecData::Decode(block, contents)) {
        if (cExportSpecData::Encode(contents.formatId, contents.options) != block)
            std::abort();
    } else if (contents.formatId != 0 || !contents.options.empty()) {
        std::abort();
    }

    std::vector<std::pair<WORD, std::string>> values;
    std::string_view fields = rest.substr(block.size());
    WORD id = 1;
    while (!fields.empty() && values.size() < 4000) {
        const std::size_t end = fields.find('\n');
        values.emplace_back(id++, std::string(fields.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        fields.remove_prefix(end + 1);
    }
    bool closedUp = false;
    const std::vector<WORD> order = cExportSpecData::OrderByPosition(values, closedUp);
    std::set<WORD> seen;
    for (WORD field : order) {
        if (field == 0 || field > values.size() || !seen.insert(field).second ||
            values[field - 1].second.empty())
            std::abort();
    }
    // Positions 1, 2, 3... for the fields of the order, and nothing else
    // with a value: nothing was closed up.
    bool exact = true;
    std::size_t withValue = 0;
    for (const auto& [field, text] : values)
        withValue += text.empty() ? 0 : 1;
    if (withValue != order.size())
        exact = false;
    for (std::size_t k = 0; exact && k < order.size(); ++k) {
        const std::string& text = values[order[k] - 1].second;
        std::size_t number = 0;
        for (char c : text)
            number = number * 10 + static_cast<std::size_t>(c - '0');
        // The order holds only fields whose value is a number of digits.
        exact = number == k + 1;
    }
    if (exact == closedUp)
        std::abort();
    return 0;
}
