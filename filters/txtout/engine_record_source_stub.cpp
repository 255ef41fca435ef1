// Stand-in while the build has no database engine: TXTOUT cannot read
// records, and says so. Replaced by engine_record_source.cpp with the engine.

#include "filters/common/filter_message.h"
#include "filters/txtout/export_run.h"

#include <memory>

namespace txtout {

std::unique_ptr<cRecordSource> MakeEngineRecordSource(WORD, WORD) {
    filters::SetFilterMessage("This build has no database engine to read the records from.");
    return nullptr;
}

} // namespace txtout
