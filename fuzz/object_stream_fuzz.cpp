// The object-stream reader over any bytes, as the load of one stored object
// runs it, with every class the program registers at start-up (its module
// start-up table run first, as the program runs it). A refusal names its
// reason; whatever a read made is destroyed again by the reader.

#include "foundation/persist/object_stream_bytes.h"
#include "fuzz/fuzz_support.h"
#include "zvwin/module_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RunModuleStartups(ProgramStartupTable());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (!ReadObjectStreamBytes(data, size, &error))
        fuzz::Check(!error.empty());
    return 0;
}
