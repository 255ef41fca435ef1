#pragma once
// The object-stream reader over outside bytes, as the load of one stored
// object runs it: one record with its object's data, read whole, every
// reference found. A fuzz target is this call on the fuzzer's bytes, after
// the program's module start-up routines have registered its classes.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>

// Reads one object's record from the `size` bytes at `data` and finishes the
// read; whatever was made is destroyed again. Answers true when the bytes
// held such a record (bytes after it are not read), false with the reason in
// `error` (may be null) when they were refused. Never throws a cException;
// only running out of memory escapes.
bool ReadObjectStreamBytes(const BYTE* data, std::size_t size, std::string* error);
