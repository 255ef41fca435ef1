// The reader of a stored character screen over any bytes: the screen it
// finds lies inside them and ends with its end byte.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/object_data.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::size_t length = dbeng::ScreenLength(data, size);
        fuzz::Check(length <= size && length > dbeng::kScreenHeaderSize &&
                    data[length - 1] == 0xFF);
    } catch (const dbeng::DamagedData&) {
    }
    return 0;
}
