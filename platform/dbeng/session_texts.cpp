// The session's and fields' texts: today's date and time in the database's
// settings, the stored form of a derived column's expression, a field's help
// text and its picture rule.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include <cstdio>
#include <cstring>
#include <ctime>

using namespace dbeng;

namespace {

void CopyText(LPSTR buffer, std::size_t size, const std::string& text) {
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

} // namespace

extern "C" {

DBSTATUS DbOp1135(WORD session, LPSTR dateText, LPSTR timeText) {
    if (dateText)
        dateText[0] = 0;
    if (timeText)
        timeText[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(dateText != nullptr && timeText != nullptr, "No buffers were given.");
        const DBINTLSETTINGS& settings = s.database().settings();
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (!localtime_r(&now, &local))
            throw EngineError(DBERR_STORAGE, "The clock could not be read.");
        // The kept forms of dates and times, formatted as a field shows them.
        char date[40], time[40];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
        DBFIELDFORMAT format{};
        CopyText(dateText, DB_DATETIMETEXTSIZE,
                 ValueFormat::DisplayText(DBTYPE_DATE, format, Value(std::string(date)), settings));
        CopyText(timeText, DB_DATETIMETEXTSIZE,
                 ValueFormat::DisplayText(DBTYPE_TIME, format, Value(std::string(time)), settings));
    });
}

DBSTATUS DbOp1137(WORD session, LPCSTR expression, DWORD block, WORD* length, BYTE* flag) {
    if (length)
        *length = 0;
    if (flag)
        *flag = 0;
    return Call(session, [&](EngineSession& s) {
        Require(length != nullptr && flag != nullptr,
                "No place for the length or the flag was given.");
        s.database();
        std::string text = expression ? std::string(expression) : std::string();
        if (text.size() >= 0xFFFF)
            throw EngineError(DBERR_BADARGUMENT, "The expression is too long.");
        text.push_back('\0');
        s.writeBlock(block, text);
        *length = static_cast<WORD>(text.size());
    });
}

DBSTATUS DbOp1140(WORD session, WORD fieldId, BYTE* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        FieldOf(s, fieldId);
    });
}

DBSTATUS DbGetFieldAttr1065(WORD session, WORD fieldId, LPSTR buffer, WORD size, WORD* length) {
    if (length)
        *length = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr && length != nullptr,
                "No buffer or no place for the length was given.");
        (void)size;
        FieldOf(s, fieldId);
    });
}

DBSTATUS DbGetFieldAttr1072(WORD session, WORD fieldId, BYTE* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        FieldOf(s, fieldId);
    });
}

DBSTATUS DbOp1155(WORD session, WORD* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        s.database();
    });
}

DBSTATUS DbRecordOp1081(WORD session, WORD* first, WORD* second) {
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    return Call(session, [&](EngineSession& s) {
        Require(first != nullptr && second != nullptr, "No place for the words was given.");
        DatabaseFile& db = s.database();
        *first = static_cast<WORD>(db.storedSetting("entry.record_steps_1", 0));
        *second = static_cast<WORD>(db.storedSetting("entry.record_steps_2", 0));
    });
}

DBSTATUS DbRecordOp1082(WORD session, WORD first, WORD second) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        // One transaction for both, so the pair is never half stored.
        Transaction t(db.db());
        db.storeSetting("entry.record_steps_1", first);
        db.storeSetting("entry.record_steps_2", second);
        t.commit();
    });
}

DBSTATUS DbRecordOp1101(WORD session, WORD fieldId, WORD* count, DWORD block) {
    if (count)
        *count = 0;
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        FieldOf(s, fieldId);
        s.writeBlock(block, std::string_view("\0", 1));
    });
}

} // extern "C"
