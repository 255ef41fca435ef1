/*
 * Hands a failed target's reason to the filter message and answers a fixed status.
 */
#include "filters/common/target_file.h"

#include "filters/common/filter_message.h"
#include "platform/iexdb/filter_blocks.h"

namespace filters {

SHORT CannotWrite(const cTargetFile& file) {
    SetFilterMessage(file.failure());
    return IEERR_CANNOT_OPEN;
}

} // namespace filters
