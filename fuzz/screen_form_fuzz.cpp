// The form builder's reading of a stored character screen over any bytes,
// without a database: whatever the entries say, every text and line it
// plans lies on the screen's cells and no text is longer than a row. A
// field area ends the conversion with the engine's error, as a database
// without fields does.

#include "engine/session/db_layout_builder.h"
#include "engine/session/engine_error.h"
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cDbLayoutBuilder builder(nullptr);
    cFormPlan plan;
    try {
        builder.ConvertScreen(data, size, 0, plan);
    } catch (const cEngineError&) {
    }
    const LONG right = 10 + LONG{kScreenColumns} * builder.GetCharWidth();
    const LONG bottom = LONG{kScreenRows} * builder.GetLineHeight();
    for (const cFormPlanObject& o : plan.objects) {
        if (o.kind == cFormPlanObject::Kind::Field)
            continue;
        fuzz::Check(o.frame.left >= 10 && o.frame.right <= right && o.frame.top >= 0 &&
                    o.frame.bottom <= bottom);
        fuzz::Check(o.text.Length() <= kScreenColumns);
    }
    return 0;
}
