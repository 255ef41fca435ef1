/*
 * Wraps the caller's bytes in a memory stream, has the object stream read one object from them and
 * turns a cException into a false answer. The object dies with the try block, leaving only the
 * verdict.
 */
#include "foundation/persist/object_stream_bytes.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/memory_stream.h"

#include <memory>
#include <string_view>

bool ReadObjectStreamBytes(const BYTE* data, std::size_t size, std::string* error) {
    try {
        cMemoryStream bytes =
            cMemoryStream::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        cObjectStream stream(&bytes);
        std::unique_ptr<cPersistent> object;
        stream.ReadObject(object);
        stream.FinishReading();
        return true;
    } catch (const cException& e) {
        if (error)
            *error = e.Reason();
        return false;
    }
}
