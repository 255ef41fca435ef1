// The reader of a stored object's texts in the engine's form, over any
// bytes: the first two are the owner kind the reader is asked for. What it
// takes lies inside the bytes, and written again it gives the same bytes.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/object_data.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const WORD owner = static_cast<WORD>(data[0] | (data[1] << 8));
    const unsigned char* form = data + 2;
    const std::size_t length = size - 2;
    try {
        const dbeng::ObjectDataRead read = dbeng::ReadObjectData(form, length, owner);
        fuzz::Check(read.used <= length);
        const std::string again = dbeng::WriteObjectData(owner, read.texts);
        fuzz::Check(
            again.size() == read.used &&
            again.compare(0, again.size(), reinterpret_cast<const char*>(form), read.used) == 0);
    } catch (const dbeng::DamagedData&) {
    }
    return 0;
}
