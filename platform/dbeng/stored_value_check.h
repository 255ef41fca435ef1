#pragma once
// Whether a value read from a database file has the kind its field's type
// keeps (value_format.h lists the kept forms). A value of another kind can
// come only from a damaged file or another program's writing; it is reported
// as damage, never formatted as if it were of its field's kind.

#include "platform/dbeng/value_format.h"

namespace dbeng {

// `storageClass` is SQLite's class of the column (SQLITE_INTEGER ...), which
// tells a text from the bytes of an attached object where the value does not.
bool StoredValueFits(WORD type, int storageClass, ValueView value);
inline bool StoredValueFits(WORD type, int storageClass, const Value& value) {
    return StoredValueFits(type, storageClass, ViewOf(value));
}

} // namespace dbeng
