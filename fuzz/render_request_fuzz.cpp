// A render request as a view takes it from any sender: its lParam read into
// a kind and a block, and the file name a request of kind 3 reads from its
// block. The name ends inside the block, holds no zero and is never empty;
// a request's kind and handle read back as they were made.

#include "fuzz/fuzz_support.h"
#include "shell/docs/render_file_grant.h"
#include "shell/docs/vantor_view_doc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    cString name("kept");
    if (ReadRenderFileName(block, name)) {
        fuzz::Check(!name.IsEmpty());
        fuzz::Check(name.Length() < size);
        fuzz::Check(std::memchr(name.Buffer(), '\0', name.Length()) == nullptr);
        fuzz::Check(std::memcmp(name.Buffer(), data, name.Length()) == 0);
        fuzz::Check(data[name.Length()] == 0);
    } else {
        fuzz::Check(name.Str() == "kept");
    }

    // The first eight bytes as a request's lParam.
    std::uint64_t value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    WORD kind = 0;
    HGLOBAL handle = nullptr;
    ReadRenderRequest(static_cast<LPARAM>(value), kind, handle);
    // What a sender makes of them reads back the same, and is the lParam
    // again.
    const LPARAM made = MakeRenderRequest(kind, handle);
    WORD kindAgain = 0;
    HGLOBAL handleAgain = nullptr;
    ReadRenderRequest(made, kindAgain, handleAgain);
    fuzz::Check(kindAgain == kind && handleAgain == handle);
    fuzz::Check(static_cast<std::uint64_t>(made) == value);
    return 0;
}
