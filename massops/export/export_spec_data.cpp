/*
 * Packs an export format's id and option text into the bytes of a stored block, reads them back,
 * and turns stored field positions into an order of field ids. Encode and Decode are inverses as
 * long as the options hold no NUL. The functions share no state.
 */
#include "massops/export/export_spec_data.h"

#include "platform/iexdb/filter_blocks.h"

#include <algorithm>
#include <cstring>

namespace {

// A position from 1 to the most fields an export takes, written in decimal
// digits only; 0 for anything else.
std::size_t PositionOf(std::string_view text) {
    // Five digits at most keep the value far from overflow. Leading zeros are accepted: "00012"
    // gives 12.
    if (text.empty() || text.size() > 5)
        return 0;
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value <= IE_MAX_FIELDS ? value : 0;
}

} // namespace

cExportSpecData::cExportSpecData(WORD formatId, std::string_view options) {
    SetBytes(Encode(formatId, options));
}

cExportSpecData::~cExportSpecData() = default;

std::string cExportSpecData::Encode(WORD formatId, std::string_view options) {
    std::string bytes;
    bytes.reserve(2 + options.size());
    // Low byte first: id 0x0102 is stored as 02 01.
    bytes.push_back(static_cast<char>(formatId & 0xFF));
    bytes.push_back(static_cast<char>(formatId >> 8));
    bytes.append(options);
    return bytes;
}

bool cExportSpecData::Decode(std::string_view bytes, Contents& contents) {
    contents = Contents{};
    if (bytes.size() < 2)
        return false;
    const std::string_view text = bytes.substr(2);
    if (text.find('\0') != std::string_view::npos)
        return false;
    // Without the unsigned casts, a byte from 0x80 up could be sign-extended and spoil the other
    // half.
    contents.formatId = static_cast<WORD>(static_cast<unsigned char>(bytes[0]) |
                                          (static_cast<unsigned char>(bytes[1]) << 8));
    contents.options.assign(text);
    return true;
}

std::vector<WORD>
cExportSpecData::OrderByPosition(const std::vector<std::pair<WORD, std::string>>& values,
                                 bool& closedUp) {
    closedUp = false;
    // (position, database index) of each field with a value.
    std::vector<std::pair<std::size_t, std::size_t>> placed;
    // Ids 11, 12, 13, 14 with values "3", "1", "", "3" give the order 12, 11, 14. closedUp is set
    // because position 3 stands in second place. A field with an unusable position is left out and
    // sets it too.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& [id, text] = values[i];
        if (text.empty() || id == 0)
            continue;
        const std::size_t position = PositionOf(text);
        if (position == 0) {
            closedUp = true;
            continue;
        }
        placed.emplace_back(position, i);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WORD> order;
    order.reserve(placed.size());
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (placed[k].first != k + 1)
            closedUp = true;
        order.push_back(values[placed[k].second].first);
    }
    return order;
}
