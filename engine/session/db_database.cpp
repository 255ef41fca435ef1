#include "engine/session/db_database.h"

#include "platform/dbeng/dbeng.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"

#include <algorithm>
#include <cstring>

bool EngineTextEqual(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    auto fold = [](unsigned char c) -> unsigned char {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
    };
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) {
            if (x <= 64 || y <= 64 || fold(x) != fold(y))
                return false;
        }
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
    std::memcpy(buffer, label, std::strlen(label) + 1);
}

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

WORD cDbDatabase::Op1140(WORD fieldId) {
    BYTE value = 0;
    mSession->Check(DbOp1140(Number(mSession), fieldId, &value), __LINE__);
    return value;
}

void cDbDatabase::GetFieldAttr1065(WORD fieldId, LPSTR buffer, WORD size, WORD* length) {
    mSession->Check(DbGetFieldAttr1065(Number(mSession), fieldId, buffer, size, length), __LINE__);
}

WORD cDbDatabase::GetFieldAttr1072(WORD fieldId) {
    BYTE value = 0;
    mSession->Check(DbGetFieldAttr1072(Number(mSession), fieldId, &value), __LINE__);
    return value;
}

WORD cDbDatabase::Op1155() {
    WORD value = 0;
    mSession->Check(DbOp1155(Number(mSession), &value), __LINE__);
    return value;
}

void cDbDatabase::RecordOp1081(WORD* first, WORD* second) {
    WORD a = 0, b = 0;
    mSession->Check(DbRecordOp1081(Number(mSession), &a, &b), __LINE__);
    if (first)
        *first = a;
    if (second)
        *second = b;
}

WORD cDbDatabase::RecordOp1081First() {
    WORD a = 0;
    RecordOp1081(&a, nullptr);
    return a;
}

WORD cDbDatabase::RecordOp1081Second() {
    WORD b = 0;
    RecordOp1081(nullptr, &b);
    return b;
}

void cDbDatabase::RecordOp1082(WORD first, WORD second) {
    mSession->Check(DbRecordOp1082(Number(mSession), first, second), __LINE__);
}

std::unique_ptr<cOrderedCollection> cDbDatabase::GetFieldValueList(WORD fieldId) {
    EngineBlock block(256);
    WORD count = 0;
    mSession->Check(DbRecordOp1101(Number(mSession), fieldId, &count, block.Value()), __LINE__);
    if (count == 0 && !block.Text().IsEmpty())
        count = 1;
    return block.CountedList(count);
}

void TakeEngineHelpText(char* buffer, std::size_t size, std::size_t length, cString& text) {
    if (size == 0) {
        text = "";
        return;
    }
    const std::size_t n = std::min(length, size - 1);
    buffer[n] = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (static_cast<unsigned char>(buffer[i]) == 0xFF) {
            buffer[i] = '\r';
            buffer[i + 1] = '\n';
        }
    }
    text = buffer;
}

void cDbDatabase::GetFieldText560(WORD fieldId, cString& text) {
    constexpr WORD kHelpBuffer = 560;
    char buffer[kHelpBuffer] = {};
    WORD length = 0;
    GetFieldAttr1065(fieldId, buffer, kHelpBuffer, &length);
    TakeEngineHelpText(buffer, kHelpBuffer, length, text);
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
    if (status == DBERR_TOOMANYFIELDS)
        return status;
    mSession->Check(status, __LINE__);
    if (fieldId)
        *fieldId = id;
    return status;
}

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
