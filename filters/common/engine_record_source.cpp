/*
 * Feeds an export from the database engine, holding one current record handle at a time.
 * MoveRecord fetches the handle, FieldValue and TextLength read through it, and FreeRecord or the
 * destructor gives it back, so a move has to come before the value reads. Engine statuses are
 * narrowed to SHORT and handed on, while the session and record set are borrowed and not closed
 * here.
 */
#include "filters/common/engine_record_source.h"

#include "platform/dbeng/dbeng.h"

#include <memory>

namespace filters {

// The release goes through mSession, so this object has to be destroyed while that session is
// still open.
cEngineRecordSource::~cEngineRecordSource() {
    FreeRecord();
}

SHORT cEngineRecordSource::RecordCount(LONG& count) {
    DWORD n = 0;
    const DBSTATUS status = DbGetRecordCount(mSession, mRecordSet, &n);
    // A count beyond LONG is held at the top: 3,000,000,000 becomes 2,147,483,647 instead of a
    // negative number.
    count = n > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<LONG>(n);
    return static_cast<SHORT>(status);
}

SHORT cEngineRecordSource::FieldClass(WORD fieldId, WORD& classWord) {
    return static_cast<SHORT>(DbGetFieldInfo(mSession, fieldId, &classWord));
}

SHORT cEngineRecordSource::FirstRecord(bool& any) {
    WORD record = 0;
    const DBSTATUS status = DbFirstRecord(mSession, mRecordSet, &record);
    any = status == 0 && record != 0;
    // An empty set is an answer, not a failure: `any` is false and the status is 0.
    if (status == DBERR_NORECORD)
        return 0;
    // Only a probe: the handle is released at once and mRecord stays untouched, so MoveRecord must
    // still be called before reading.
    if (record != 0)
        DbFreeHandle(mSession, record);
    return static_cast<SHORT>(status);
}

SHORT cEngineRecordSource::MoveRecord(LONG step) {
    // The old handle goes first, because the engine's answer overwrites mRecord.
    FreeRecord();
    return static_cast<SHORT>(DbMoveRecord(mSession, mRecordSet, step, &mRecord));
}

SHORT cEngineRecordSource::FieldValue(WORD fieldId, bool plainText, char* buffer, std::size_t size,
                                      bool& empty) {
    empty = false;
    // With a size of 0, size - 1 would wrap round and the zero below would land outside the
    // buffer.
    if (size == 0)
        return static_cast<SHORT>(DBERR_BUFFERTOOSMALL);
    // Up to the longest value the engine can hand out (its sizes are words),
    // with a byte kept back for the zero: a value that fills the room exactly
    // is written without one.
    const WORD room = static_cast<WORD>(size - 1 > 0xFFFF ? 0xFFFF : size - 1);
    // For a 256-byte buffer the room is 255 and this zero sits at index 255, beyond what the
    // engine is told it may fill.
    buffer[room] = '\0';
    DBSTATUS status;
    if (plainText) {
        status = DbGetFieldText(mSession, mRecord, fieldId, buffer, room);
        if (status == 0) {
            // The length the engine gives may be that of the longer display
            // form; the text in the buffer is what is written.
            WORD length = 0;
            DbListItem(mSession, mRecord, fieldId, &length);
        }
    } else {
        status = DbGetFieldDisplayText(mSession, mRecord, fieldId, buffer, room);
    }
    // An empty value becomes a success with `empty` set, so the caller can tell it from a failed
    // read.
    if (status == DBERR_EMPTYVALUE) {
        empty = true;
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<SHORT>(status);
}

SHORT cEngineRecordSource::TextLength(WORD fieldId, std::size_t& length) {
    WORD n = 0;
    const DBSTATUS status = DbListItem(mSession, mRecord, fieldId, &n);
    length = n;
    return static_cast<SHORT>(status);
}

std::string cEngineRecordSource::FailureText(SHORT status) {
    DBSTATUSRECORD record{};
    std::string text = cRecordSource::FailureText(status);
    // The engine's detail is added only when the session's status is the one asked about; the cast
    // to WORD undoes the narrowing to SHORT, which turns codes from 0x8000 up negative.
    if (DbGetSessionStatus(mSession, &record) == 0 && record.status == static_cast<WORD>(status) &&
        record.text[0] != '\0') {
        record.text[sizeof record.text - 1] = '\0';
        text.pop_back(); // the full stop
        text += ": " + std::string(record.text);
    }
    return text;
}

SHORT cEngineRecordSource::FieldLabel(WORD fieldId, std::string& label) {
    char buffer[DB_MAXLABEL + 1] = {};
    const DBSTATUS status = DbGetFieldLabel(mSession, fieldId, buffer);
    buffer[DB_MAXLABEL] = '\0';
    label = status == 0 ? buffer : "";
    return static_cast<SHORT>(status);
}

SHORT cEngineRecordSource::FieldDecimals(WORD fieldId, int& decimals) {
    DBFIELDFORMAT format{};
    const DBSTATUS status = DbGetFieldFormat(mSession, fieldId, &format);
    // On failure this is -1, which also means "as many as the value has", so only the status tells
    // the two apart.
    decimals = status == 0 ? format.decimals : -1;
    return static_cast<SHORT>(status);
}

SHORT cEngineRecordSource::TextToNumber(WORD fieldId, const char* text, double& value) {
    return static_cast<SHORT>(DbTextToNumber(mSession, fieldId, text, &value));
}

SHORT cEngineRecordSource::FreeRecord() {
    if (mRecord == 0)
        return 0;
    const DBSTATUS status = DbFreeHandle(mSession, mRecord);
    // Cleared even when the engine reports an error, so a later MoveRecord or the destructor does
    // not free the same handle twice.
    mRecord = 0;
    return static_cast<SHORT>(status);
}

std::unique_ptr<cRecordSource> MakeEngineRecordSource(WORD session, WORD recordSet) {
    return std::make_unique<cEngineRecordSource>(session, recordSet);
}

} // namespace filters
