#pragma once
// The formats the filter libraries offer for an import or an export: the
// libraries lie in the resource library's directory, or in its
// subdirectory 5000/29 when none is found there.

#include "platform/iexdb/filter_blocks.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

// Fills `table` (room for IE_MAX_FORMATS) with the formats of `kind`
// (IE_KIND_IMPORT, IE_KIND_EXPORT) and `directory` with the directory they
// were found in; answers how many, 0 when none (or when the resource
// library's directory cannot be had).
WORD LoadFilterFormats(WORD kind, cString& directory, IEFORMATINFO* table);
