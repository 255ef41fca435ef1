/*
 * Wraps the engine's field and structure calls for one session, so that callers get values where
 * the engine gives a status and an output argument. The usual path passes the session number to
 * the engine and hands the status to the session's Check with the source line. Where a refusal is
 * an answer the caller must act on, the method calls ThrowIfFailed and returns the outcome
 * instead. Label lists and searches are built from the single-field calls, going from index to ID
 * to label. The session is borrowed and must outlive this object.
 */
#include "engine/db_database.h"

#include "engine/db_handle.h"
#include "engine/db_session.h"

#include <cstring>

// Compares without regard to the case of A to Z only; accented letters must match exactly. Two
// null pointers are equal, while a null and a text, even an empty one, are not.
bool EngineTextEqual(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    auto fold = [](unsigned char c) -> unsigned char {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
    };
    for (;; ++a, ++b) {
        // Unsigned, so that bytes from 128 up don't turn negative and fall under the limit of 64
        // below.
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) {
            // Differing bytes are worth folding only if both are above 64, where the letters
            // begin: 'A' (65) and 'a' (97) match, while a text that ends early has 0 here and
            // fails at once.
            if (x <= 64 || y <= 64 || fold(x) != fold(y))
                return false;
        }
        // Both bytes are 0 here, because a 0 against anything else has already returned false.
        if (x == 0)
            return true;
    }
}

cDbDatabase::cDbDatabase(cDbSession* session) : mSession(session) {}

cDbDatabase::~cDbDatabase() = default;

namespace {
WORD Number(const cDbSession* session) {
    return session ? session->GetSessionNumber() : 0xFFFF;
}
} // namespace

// ---- the field dictionary -------------------------------------------------------------

WORD cDbDatabase::GetFieldInfo(WORD fieldId) {
    WORD info = 0;
    mSession->Check(DbGetFieldInfo(Number(mSession), fieldId, &info), __LINE__);
    return info;
}

void cDbDatabase::GetFieldLabel(WORD fieldId, LPSTR buffer) {
    // The engine writes at most kFieldLabelBuffer bytes; the label is kept
    // here first so that a short caller buffer is never the engine's target.
    char label[kFieldLabelBuffer] = {};
    mSession->Check(DbGetFieldLabel(Number(mSession), fieldId, label), __LINE__);
    label[kFieldLabelBuffer - 1] = 0;
    // Copies only the label and its terminator. The caller's room can't be checked here;
    // kFieldLabelBuffer bytes are enough for any label.
    std::memcpy(buffer, label, std::strlen(label) + 1);
}

// The answer is 0 whenever it returns; a failure arrives as an exception, and label then keeps its
// old text.
WORD cDbDatabase::GetFieldLabelText(WORD fieldId, cString& label) {
    char buffer[kFieldLabelBuffer] = {};
    GetFieldLabel(fieldId, buffer);
    label = buffer;
    return 0;
}

cString cDbDatabase::GetFieldLabelString(WORD fieldId) {
    char buffer[kFieldLabelBuffer] = {};
    GetFieldLabel(fieldId, buffer);
    return cString(buffer);
}

std::unique_ptr<cOrderedCollection> cDbDatabase::ListFieldLabels(WORD mask) {
    const WORD count = GetFieldCount();
    auto labels = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    for (WORD index = 0; index < count; ++index) {
        const WORD id = GetFieldIdByIndex(index);
        // A field is listed if its GetAttr1116 value is 0 and its info shares at least one bit
        // with the mask: info 4 passes mask 6, and a mask of 0 lists nothing. The labels keep
        // index order.
        if (GetAttr1116(id) != 0 || (GetFieldInfo(id) & mask) == 0)
            continue;
        labels->Add(std::make_unique<cString>(GetFieldLabelString(id)));
    }
    return labels;
}

WORD cDbDatabase::GetFieldIdByIndex(WORD index) {
    WORD id = 0;
    mSession->Check(DbGetFieldIdByIndex(Number(mSession), index, &id), __LINE__);
    return id;
}

// Answers 0 both for a null name and for no match. The loop tests the index before lowering it, so
// a count of 3 visits 2, 1 and 0, and a count of 0 visits nothing; a test for index >= 0 would
// never end with an unsigned WORD.
WORD cDbDatabase::FindField(const char* name) {
    if (!name)
        return 0;
    // From the last field backwards: with several fields of one label, the
    // one with the highest index wins.
    for (WORD index = GetFieldCount(); index-- > 0;) {
        const WORD id = GetFieldIdByIndex(index);
        char label[kFieldLabelBuffer] = {};
        GetFieldLabel(id, label);
        if (EngineTextEqual(name, label))
            return id;
    }
    return 0;
}

// ---- further field wrappers -------------------------------------------------------------

WORD cDbDatabase::GetFieldCount() {
    WORD count = 0;
    mSession->Check(DbGetFieldCount(Number(mSession), &count), __LINE__);
    return count;
}

// The status goes past Check on purpose: a failed lookup is the answer 0 here, not an error. Only
// ThrowIfFailed can still throw.
WORD cDbDatabase::FieldExists(WORD fieldId) {
    WORD info = 0;
    const WORD status = DbGetFieldInfo(Number(mSession), fieldId, &info);
    mSession->ThrowIfFailed();
    return status == 0 ? 1 : 0;
}

WORD cDbDatabase::GetAttr1116(WORD fieldId) {
    BYTE value = 0;
    mSession->Check(DbGetAttr1116(Number(mSession), fieldId, &value), __LINE__);
    return value;
}

WORD cDbDatabase::GetAttr1118(WORD fieldId) {
    BYTE value = 0;
    mSession->Check(DbGetAttr1118(Number(mSession), fieldId, &value), __LINE__);
    return value;
}

void cDbDatabase::GetFieldFormat(WORD fieldId, DBFIELDFORMAT* format) {
    mSession->Check(DbGetFieldFormat(Number(mSession), fieldId, format), __LINE__);
}

void cDbDatabase::SetFieldFormat(WORD fieldId, const DBFIELDFORMAT* format) {
    mSession->Check(DbSetFieldFormat(Number(mSession), fieldId, format), __LINE__);
}

WORD cDbDatabase::GetFieldFormatByte8(WORD fieldId) {
    DBFIELDFORMAT format{};
    GetFieldFormat(fieldId, &format);
    return format.indexed;
}

void cDbDatabase::GetIntlSettings(DBINTLSETTINGS* settings) {
    mSession->Check(DbGetIntlSettings(Number(mSession), settings), __LINE__);
}

void cDbDatabase::SetIntlSettings(const DBINTLSETTINGS* settings) {
    mSession->Check(DbSetIntlSettings(Number(mSession), settings), __LINE__);
}

// ---- structure operations ------------------------------------------------------------------

std::unique_ptr<cDbHandle> cDbDatabase::GetFieldSpec20(WORD* status) {
    WORD handle = 0;
    const WORD result = DbGetFieldSpec20(Number(mSession), &handle);
    mSession->Check(result, __LINE__);
    if (status)
        *status = result;
    // Wrapped only after Check has passed the result, and owned by the caller from here on.
    return std::make_unique<cDbHandle>(handle, mSession);
}

void cDbDatabase::PutFieldSpec20(cDbHandle& list) {
    mSession->Check(DbPutFieldSpec20(Number(mSession), list.GetHandle()), __LINE__);
}

void cDbDatabase::BeginDesignChange() {
    mSession->Check(DbBeginDesignChange(Number(mSession)), __LINE__);
}

WORD cDbDatabase::GetFieldList(const char* label, const DBFIELDFORMAT* format, WORD* fieldId) {
    WORD id = 0;
    const WORD status = DbGetFieldList(Number(mSession), label, format, &id);
    mSession->ThrowIfFailed();
    // Returned before Check sees it, so the caller can handle a full field list itself; fieldId is
    // not written in that case.
    if (status == DBERR_TOOMANYFIELDS)
        return status;
    mSession->Check(status, __LINE__);
    if (fieldId)
        *fieldId = id;
    return status;
}

// A null list is passed to the engine as handle 0. The status comes back unjudged, so the caller
// has to test it.
WORD cDbDatabase::FieldAttrOp1064(cDbHandle* list, WORD fieldId, const char* label) {
    const WORD status =
        DbFieldAttrOp1064(Number(mSession), list ? list->GetHandle() : 0, fieldId, label);
    mSession->ThrowIfFailed();
    return status;
}

void cDbDatabase::FieldAttrOp1094() {
    mSession->Check(DbFieldAttrOp1094(Number(mSession)), __LINE__);
}

WORD cDbDatabase::FieldAttrOp1096(WORD fieldId) {
    // A refused deletion is handed back: the caller must not go on as if the
    // field and its values were gone.
    const WORD status = DbFieldAttrOp1096(Number(mSession), fieldId);
    mSession->ThrowIfFailed();
    return status;
}

// The engine fills a single byte, which is widened to the WORD returned.
WORD cDbDatabase::Op1153(WORD fieldId) {
    BYTE bound = 0;
    mSession->Check(DbOp1153(Number(mSession), fieldId, &bound), __LINE__);
    return bound;
}

WORD cDbDatabase::Op1163() {
    WORD left = 0;
    mSession->Check(DbOp1163(Number(mSession), &left), __LINE__);
    return left;
}
