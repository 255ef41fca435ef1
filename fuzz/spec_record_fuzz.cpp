// An answer record of the query assistant over any bytes, read by every
// reader the operations that carry answers out use. Damage is a
// cStreamException or a cEngineError; an item that a reader finds starts
// inside the block with its own number, and the texts it gives lie in it.

#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"
#include "fuzz/fuzz_support.h"
#include "query/spec_record.h"
#include "zvwin/module_table.h"

#include "platform/ostrel/stream_exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Made once and never destroyed: the run ends with the engine's own statics
// gone, after which the session could not be closed.
cDbSession* gSession = nullptr;

void CheckInside(const std::string& text, std::size_t size) {
    fuzz::Check(text.size() < size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzz::RunFolder("answer");
    RunModuleStartups(ProgramStartupTable());
    gSession = new cDbSession((folder + "/fuzz.zdb").c_str());
    gSession->CreateDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const cSpecRecord record(gSession, data, static_cast<DWORD>(size));
        for (WORD n = 1; n <= kSpecItemCount; ++n) {
            const std::span<const BYTE> item = GetSpecItem(record, n);
            if (item.empty())
                continue;
            fuzz::Check(item.data() >= record.Bytes().data() + kSpecHeadSize);
            fuzz::Check(item.data() + item.size() == record.Bytes().data() + size);
            fuzz::Check(item[0] == n);
        }
        GetSpecRecordHeaderWord(record);
        HasSpecItem8(record);
        GetSpecItem9Char1(record);
        GetSpecItem9Char2(record);
        if (const auto text = GetSpecItem7Text(record))
            CheckInside(text->Str(), size);
        if (const auto name = GetSpecItem9Text(record))
            CheckInside(name->Str(), size);
        if (const auto columns = ParseColumnSpecCodes(record))
            for (std::size_t i = 0; i < columns->Count(); ++i)
                CheckInside(columns->AtAs<cColumnSpecEntry>(i)->mColumnText.Str(), size);
        BuildSpecList1(record);
        BuildSpecList3(record);
        BuildSpecList4(record);
    } catch (const cStreamException&) {
        return 0;
    } catch (const cEngineError&) {
        gSession->ForgetCallbackFailure();
        return 0;
    }
    return 0;
}
