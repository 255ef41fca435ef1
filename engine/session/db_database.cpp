/*
 * Wraps the engine's field, program and settings calls for one session, which is held by plain
 * pointer and not owned. A typical wrapper gives the engine local variables for its answers,
 * passes the status to the session's Check, and only then hands the answers on. Where a status is
 * itself an answer, ThrowIfFailed runs instead and the status is returned or turned into a flag.
 * Lists arrive as engine handles that are put into cDbHandle holders bound to the session, and the
 * Put methods pass such a holder's handle back.
 */
#include "engine/session/db_database.h"

#include "platform/dbeng/dbeng.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"

#include <algorithm>
#include <cstring>

// Null equals only null, not the empty string. Texts of different length part at the shorter one's
// zero: for "ab" and "abc" the third step compares 0 with 'c' and answers false, so neither text
// is read beyond its end.
bool EngineTextEqual(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    // Taking unsigned char keeps bytes above 127 out of the A to Z range, so 0xC4 and 0xE4 stay
    // different while 'N' (78) becomes 'n' (110).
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
        // Here both bytes are equal or fold to the same letter, so a zero in `a` means that `b`
        // ends too.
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

// The other label methods and FindField reach the engine through this virtual method, so an
// override changes what they see as well.
void cDbDatabase::GetFieldLabel(WORD fieldId, LPSTR buffer) {
    // The engine writes at most kFieldLabelBuffer bytes; the label is kept
    // here first so that a short caller buffer is never the engine's target.
    char label[kFieldLabelBuffer] = {};
    mSession->Check(DbGetFieldLabel(Number(mSession), fieldId, label), __LINE__);
    // Forced so that strlen stays inside the array even if the engine filled it completely.
    label[kFieldLabelBuffer - 1] = 0;
    // Only the text and its zero are copied, 4 bytes for "abc"; the rest of the caller's buffer
    // keeps its content.
    std::memcpy(buffer, label, std::strlen(label) + 1);
}

WORD cDbDatabase::GetFieldLabelText(WORD fieldId, cString& label) {
    char buffer[kFieldLabelBuffer] = {};
    GetFieldLabel(fieldId, buffer);
    label = buffer;
    // The 0 carries no news: a failed lookup leaves GetFieldLabel as an exception, before `label`
    // is touched.
    return 0;
}

cString cDbDatabase::GetFieldLabelString(WORD fieldId) {
    char buffer[kFieldLabelBuffer] = {};
    GetFieldLabel(fieldId, buffer);
    return cString(buffer);
}

// One shared bit is enough: with mask 6 a field of information word 4 is listed and one of word 1
// is not. A mask of 0 gives an empty list. Fields with equal labels each get an entry.
std::unique_ptr<cOrderedCollection> cDbDatabase::ListFieldLabels(WORD mask) {
    const WORD count = GetFieldCount();
    auto labels = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    for (WORD index = 0; index < count; ++index) {
        const WORD id = GetFieldIdByIndex(index);
        // The hidden test comes first, so the information word of a hidden field is not asked for.
        if (GetAttr1116(id) != 0 || (GetFieldInfo(id) & mask) == 0)
            continue;
        labels->Add(std::make_unique<cString>(GetFieldLabelString(id)));
    }
    return labels;
}

// Indexes start at 0 and run to GetFieldCount() - 1, as the loops in ListFieldLabels and FindField
// use them.
WORD cDbDatabase::GetFieldIdByIndex(WORD index) {
    WORD id = 0;
    mSession->Check(DbGetFieldIdByIndex(Number(mSession), index, &id), __LINE__);
    return id;
}

WORD cDbDatabase::FindField(const char* name) {
    // A null name gets the same 0 as a name that no field carries.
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
    // Any nonzero status counts as "no such field", whatever its cause.
    return status == 0 ? 1 : 0;
}

WORD cDbDatabase::GetAttr1116(WORD fieldId) {
    // The engine answers a single byte here, so the variable is a BYTE and is widened to WORD only
    // on return.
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

// The caller's pointers go straight to the engine. The answered length may exceed `size`, so it
// must be limited before it is used as an index, as TakeEngineHelpText does.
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
    // Local words let either pointer be null, and they leave the caller's variables unchanged when
    // Check throws.
    WORD a = 0, b = 0;
    mSession->Check(DbRecordOp1081(Number(mSession), &a, &b), __LINE__);
    if (first)
        *first = a;
    if (second)
        *second = b;
}

// Fetches both words and drops one; a caller that needs the pair gets it from a single
// RecordOp1081 call.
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

// Both words are sent together, so changing one means reading the other first with RecordOp1081.
void cDbDatabase::RecordOp1082(WORD first, WORD second) {
    mSession->Check(DbRecordOp1082(Number(mSession), first, second), __LINE__);
}

std::unique_ptr<cOrderedCollection> cDbDatabase::GetFieldValueList(WORD fieldId) {
    EngineBlock block(256);
    WORD count = 0;
    mSession->Check(DbRecordOp1101(Number(mSession), fieldId, &count, block.Value()), __LINE__);
    // Without this correction CountedList would be asked for no strings and the single text would
    // be lost.
    if (count == 0 && !block.Text().IsEmpty())
        count = 1;
    return block.CountedList(count);
}

void TakeEngineHelpText(char* buffer, std::size_t size, std::size_t length, cString& text) {
    // Handled apart because size - 1 would wrap to a huge number and there is no byte for the
    // zero.
    if (size == 0) {
        text = "";
        return;
    }
    // One byte is kept for the zero: size 560 with length 600 gives n = 559, and the zero goes
    // into the last byte. A length of 5 is kept as 5.
    const std::size_t n = std::min(length, size - 1);
    buffer[n] = 0;
    // Testing i + 1 < n keeps the pair inside the text and also holds for n = 0, where n - 1 would
    // wrap. A 0xFF that is the text's last byte has no partner and stays.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (static_cast<unsigned char>(buffer[i]) == 0xFF) {
            buffer[i] = '\r';
            // The second byte is overwritten whatever it was, so the next step finds a line feed
            // there: FF FF 41 becomes CR LF 'A', with one line break and not two.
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

// The format goes to the engine whole. To change one member, read the record with GetFieldFormat
// first, so that the others are sent back as they were.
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

template <class Get> std::unique_ptr<cDbHandle> cDbDatabase::TakeList(Get&& get, WORD* status) {
    // `get` makes the engine call and fills the handle through its reference. Check runs before a
    // holder is made, so a failing call throws with `status` still unwritten.
    WORD handle = 0;
    const WORD result = get(handle);
    mSession->Check(result, __LINE__);
    if (status)
        *status = result;
    try {
        return std::make_unique<cDbHandle>(handle, mSession);
    } catch (...) {
        // The engine's handle must not be lost with the holder.
        DbFreeHandle(Number(mSession), handle);
        throw;
    }
}

std::unique_ptr<cDbHandle> cDbDatabase::GetFieldSpec20(WORD* status) {
    return TakeList([&](WORD& h) { return DbGetFieldSpec20(Number(mSession), &h); }, status);
}

// Only the handle's number is passed on, here and in the other Put methods; the caller keeps the
// holder.
void cDbDatabase::PutFieldSpec20(cDbHandle& list) {
    mSession->Check(DbPutFieldSpec20(Number(mSession), list.GetHandle()), __LINE__);
}

// Nothing in this class records that the change was begun, so the order of this call and the other
// structure calls is the caller's to keep.
void cDbDatabase::BeginDesignChange() {
    mSession->Check(DbBeginDesignChange(Number(mSession)), __LINE__);
}

WORD cDbDatabase::GetFieldList(const char* label, const DBFIELDFORMAT* format, WORD* fieldId) {
    WORD id = 0;
    const WORD status = DbGetFieldList(Number(mSession), label, format, &id);
    mSession->ThrowIfFailed();
    // Tested before Check, which would throw it. `fieldId` is not written in this case, so the
    // caller must look at the status before using the id.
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

// ---- attributes of fields ----------------------------------------------------------------

std::unique_ptr<cDbHandle> cDbDatabase::GetFieldSpec24(WORD* status) {
    return TakeList([&](WORD& h) { return DbGetFieldSpec24(Number(mSession), &h); }, status);
}

std::unique_ptr<cDbHandle> cDbDatabase::GetFieldSpec28(WORD* status) {
    return TakeList([&](WORD& h) { return DbGetFieldSpec28(Number(mSession), &h); }, status);
}

std::unique_ptr<cDbHandle> cDbDatabase::GetFieldSpec40(WORD* status) {
    return TakeList([&](WORD& h) { return DbGetFieldSpec40(Number(mSession), &h); }, status);
}

void cDbDatabase::PutFieldSpec24(cDbHandle& list) {
    mSession->Check(DbPutFieldSpec24(Number(mSession), list.GetHandle()), __LINE__);
}

void cDbDatabase::PutFieldSpec28(cDbHandle& list) {
    mSession->Check(DbPutFieldSpec28(Number(mSession), list.GetHandle()), __LINE__);
}

void cDbDatabase::PutFieldSpec40(cDbHandle& list) {
    mSession->Check(DbPutFieldSpec40(Number(mSession), list.GetHandle()), __LINE__);
}

void cDbDatabase::FieldAttrOp1056(WORD fieldId, LPCSTR text, WORD* position) {
    WORD at = 0;
    const WORD status = DbFieldAttrOp1056(Number(mSession), fieldId, text, &at);
    // The position is stored before Check, so a caller that catches the error can still point at
    // the faulty place in the text.
    if (position)
        *position = at;
    mSession->Check(status, __LINE__);
}

void cDbDatabase::SetFieldAttr1066(WORD fieldId, LPCSTR text, WORD length, WORD size) {
    mSession->Check(DbSetFieldAttr1066(Number(mSession), fieldId, text, length, size), __LINE__);
}

WORD cDbDatabase::GetFieldAttr1067(WORD fieldId) {
    WORD choice = 0;
    mSession->Check(DbGetFieldAttr1067(Number(mSession), fieldId, &choice), __LINE__);
    return choice;
}

void cDbDatabase::SetFieldAttr1068(WORD fieldId, WORD choice) {
    mSession->Check(DbSetFieldAttr1068(Number(mSession), fieldId, choice), __LINE__);
}

void cDbDatabase::SetFieldAttr1073(WORD fieldId, WORD flag) {
    mSession->Check(DbSetFieldAttr1073(Number(mSession), fieldId, flag), __LINE__);
}

// ---- programs ----------------------------------------------------------------------------

std::unique_ptr<cDbHandle> cDbDatabase::GetProgramSpec(WORD* first, WORD* second, WORD* status) {
    WORD a = 0, b = 0;
    // The lambda fills `a` and `b` during TakeList, so they may be read only after it returns; if
    // it throws, the caller's words stay as they were.
    auto list =
        TakeList([&](WORD& h) { return DbGetProgramSpec(Number(mSession), &h, &a, &b); }, status);
    if (first)
        *first = a;
    if (second)
        *second = b;
    return list;
}

void cDbDatabase::GetProgramSpecWords(WORD* first, WORD* second) {
    // The returned list is dropped at once: the whole program list is fetched just for the two
    // words.
    GetProgramSpec(first, second, nullptr);
}

WORD cDbDatabase::PutProgramSpec(cDbHandle& list, WORD kind, WORD& result, WORD* fieldId,
                                 WORD* position, WORD first, WORD second,
                                 std::unique_ptr<cDbHandle>* made, cString* message) {
    if (made)
        made->reset();
    WORD handle = 0;
    char text[DB_PROGRAMTEXTSIZE] = {};
    // `result`, `fieldId` and `position` are the caller's own variables, so the engine's answers
    // are already in them when Check throws.
    const WORD status = DbPutProgramSpec(Number(mSession), list.GetHandle(), kind, &result, fieldId,
                                         position, first, second, &handle, text);
    mSession->Check(status, __LINE__);
    // A handle that is not passed on must be freed here, because nobody else knows its number.
    // That covers another kind that answers a handle, and kind 3 with a null `made`.
    if (kind == 3 && handle != 0 && made)
        *made = std::make_unique<cDbHandle>(handle, mSession);
    else if (handle != 0)
        DbFreeHandle(Number(mSession), handle);
    // strnlen limits the length to the buffer, so a text that fills it without a zero is still
    // taken correctly.
    if (message)
        *message = cString(std::string_view(text, strnlen(text, sizeof text)));
    return status;
}

// The two ignored words stand before `first` and `second`, so the arguments do not line up with
// those of PutProgramSpec.
WORD cDbDatabase::PutProgramSpecEx(cDbHandle& list, WORD kind, WORD& result, WORD* fieldId,
                                   WORD* position, WORD, WORD, WORD first, WORD second,
                                   std::unique_ptr<cDbHandle>* made, cString* message) {
    return PutProgramSpec(list, kind, result, fieldId, position, first, second, made, message);
}

void cDbDatabase::CheckProgram(const cString& program, WORD kind, WORD* position) {
    WORD at = 0;
    const WORD status = DbCheckProgram(Number(mSession), program.Buffer(), kind, &at);
    // Stored ahead of Check for the same reason as in FieldAttrOp1056: the place of the error
    // outlives the exception.
    if (position)
        *position = at;
    mSession->Check(status, __LINE__);
}

// ---- the structure table and the remaining settings ------------------------------------------

std::unique_ptr<cDbHandle> cDbDatabase::StructureOp1076() {
    WORD handle = 0;
    BYTE flag = 0;
    // The flag decides whether the handle may be wrapped at all, so no holder is made until it has
    // been read; an earlier one would take over a handle the engine keeps.
    mSession->Check(DbStructureOp1076(Number(mSession), &handle, &flag), __LINE__);
    // No table: the engine keeps whatever handle it answered.
    if (flag == 0)
        return nullptr;
    return std::make_unique<cDbHandle>(handle, mSession);
}

void cDbDatabase::StructureOp1077(cDbHandle& table) {
    mSession->Check(DbStructureOp1077(Number(mSession), table.GetHandle()), __LINE__);
}

void cDbDatabase::Op1132(cDbHandle& record, WORD value) {
    mSession->Check(DbOp1132(Number(mSession), record.GetHandle(), value), __LINE__);
}

void cDbDatabase::Op1097() {
    DbOp1097(Number(mSession));
    // Dropping the status does not make this a call that cannot throw: the session's own check
    // still runs.
    mSession->ThrowIfFailed();
}

// No range is tested here; a value other than 0 or 1 reaches the engine as it is.
void cDbDatabase::Op1156(WORD value) {
    mSession->Check(DbOp1156(Number(mSession), value), __LINE__);
}
