// The reader of a picture field's picture over any bytes, as the object data
// a record keeps for the field: its header's part sizes taken from the
// bytes, part 1 read as one picture. What it accepts is a picture; a refusal
// is a stream exception and leaves the data as it was.

#include "fuzz/fuzz_support.h"
#include "entry/mode/field_picture.h"
#include "engine/session/db_object_data_stream.h"
#include "zvwin/module_table.h"

#include "platform/ostrel/stream_exception.h"
#include "platform/ostrel/visual/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RunModuleStartups(ProgramStartupTable());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cDbObjectDataStream stream(nullptr);
    stream.GetStream().SetLength(0);
    stream.GetStream().SetPosition(0);
    stream.GetStream().WriteBytes(data, static_cast<DWORD>(size));
    const std::string before = stream.GetStream().Bytes();
    try {
        std::unique_ptr<cPicture> picture = ReadFieldPicture(stream);
        (void)picture;
    } catch (const cStreamException&) {
    }
    fuzz::Check(stream.GetStream().Bytes() == before);
    return 0;
}
