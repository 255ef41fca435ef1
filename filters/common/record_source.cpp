/*
 * Gives the default wording for a failure status, which a derived source may override.
 */
#include "filters/common/record_source.h"

#include <cstdio>

namespace filters {

std::string cRecordSource::FailureText(SHORT status) {
    char text[64];
    // The cast to WORD stops sign extension: status -1 prints as 0xFFFF.
    std::snprintf(text, sizeof text, "The database engine answered status 0x%04X.",
                  static_cast<unsigned>(static_cast<WORD>(status)));
    return text;
}

} // namespace filters
