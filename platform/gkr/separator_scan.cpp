/*
 * Walks a text once from left to right and lists the separators it meets by kind, position and
 * length. The table is checked before the walk, since a separator of length 0 would match at any
 * position without moving the scan on. Characters that begin no separator are stepped over with
 * CharNext.
 */
#include "platform/gkr/separator_scan.h"

#include "platform/gkr/char_class.h"

#include <new>

namespace gkr {

int ScanSeparators(std::string_view text, std::span<const Separator> table,
                   std::vector<SeparatorHit>& hits) {
    hits.clear();
    if (text.data() == nullptr && !text.empty())
        return kScanBadArgument;
    for (const Separator& separator : table)
        if (separator.text == nullptr || separator.length == 0)
            return kScanBadArgument;
    try {
        const char* const start = text.data();
        const char* const end = start + text.size();
        const char* pos = start;
        while (pos < end) {
            const std::string_view rest(pos, static_cast<std::size_t>(end - pos));
            const Separator* found = nullptr;
            for (const Separator& separator : table) {
                // A separator cut short by the end of the text does not match.
                if (rest.starts_with(std::string_view(separator.text, separator.length))) {
                    found = &separator;
                    break;
                }
            }
            if (found == nullptr) {
                pos = CharNext(pos, end);
                continue;
            }
            hits.push_back({found->kind, static_cast<std::size_t>(pos - start), found->length});
            pos += found->length;
        }
    } catch (const std::bad_alloc&) {
        // A partly filled list is dropped, so `hits` holds entries only with kScanFound.
        hits.clear();
        return kScanNoMemory;
    }
    return hits.empty() ? kScanNone : kScanFound;
}

} // namespace gkr
