// The session's and fields' texts: today's date and time in the database's
// settings, the stored and the shown form of a derived column's expression
// and the security flags of what a column names, a field's help text and
// program flag, how help is shown, and the record-program
// settings.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/local_clock.h"
#include "platform/dbeng/security.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <tuple>

using namespace dbeng;

namespace {

void CopyText(LPSTR buffer, std::size_t size, const std::string& text) {
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// Writes an expression's text (null: empty) with its zero into the block and
// answers its length without the zero.
WORD WriteExpression(EngineSession& s, LPCSTR expression, DWORD block) {
    s.database();
    std::string text = expression ? std::string(expression) : std::string();
    if (text.size() >= 0xFFFF)
        throw EngineError(DBERR_BADARGUMENT, "The expression is too long.");
    const auto length = static_cast<WORD>(text.size());
    text.push_back('\0');
    s.writeBlock(block, text);
    return length;
}

constexpr const char* kHelpDisplay = "entry.help_display";

// The security flags of a field for the session's user: none, read only, or
// no access (which cannot be written either).
BYTE FieldFlags(EngineSession& s, WORD fieldId) {
    const BYTE level = FieldLevel(s, fieldId);
    return level == kLevelNone       ? DBFIELD_NOACCESS | DBFIELD_READONLY
           : level == kLevelReadOnly ? DBFIELD_READONLY
                                     : 0;
}

// The security flags of an expression. Until the expression language tells
// which fields an expression names, any expression but an empty one may name
// every field, so it carries the flags of every field the user's access
// restricts: a column that might show a field the user may not read is never
// taken for one that does not.
BYTE ExpressionFlags(EngineSession& s, LPCSTR expression) {
    if (!expression || !*expression)
        return 0;
    BYTE flags = 0;
    for (const FieldDef& f : s.database().fields())
        flags |= FieldFlags(s, f.id);
    return flags;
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
        const std::tm local = LocalNow();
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
        const WORD written = WriteExpression(s, expression, block);
        *flag = ExpressionFlags(s, expression);
        *length = static_cast<WORD>(written + 1);
    });
}

DBSTATUS DbQueryColumns(WORD session, LPCSTR stored, DWORD block, WORD* consumed) {
    if (consumed)
        *consumed = 0;
    return Call(session, [&](EngineSession& s) {
        Require(consumed != nullptr, "No place for the number of characters read was given.");
        *consumed = WriteExpression(s, stored, block);
    });
}

DBSTATUS DbOp1160(WORD session, WORD fieldId, BYTE* flags) {
    if (flags)
        *flags = 0;
    return Call(session, [&](EngineSession& s) {
        Require(flags != nullptr, "No place for the flags was given.");
        FieldOf(s, fieldId);
        *flags = FieldFlags(s, fieldId);
    });
}

DBSTATUS DbGetFieldAttr1065(WORD session, WORD fieldId, LPSTR buffer, WORD size, WORD* length) {
    if (length)
        *length = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr && length != nullptr,
                "No buffer or no place for the length was given.");
        const std::string& text = FieldOf(s, fieldId).helpText;
        const std::size_t n = std::min<std::size_t>(text.size(), size);
        std::memcpy(buffer, text.data(), n);
        *length = static_cast<WORD>(n);
        if (text.size() > size)
            throw EngineError(DBERR_BUFFERTOOSMALL, "The field's free text is longer than the " +
                                                        std::to_string(size) + " bytes given.");
    });
}

DBSTATUS DbGetFieldAttr1072(WORD session, WORD fieldId, BYTE* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        *value = static_cast<BYTE>(FieldOf(s, fieldId).programFlag);
    });
}

DBSTATUS DbOp1155(WORD session, WORD* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        *value = static_cast<WORD>(s.database().storedSetting(kHelpDisplay, 0));
    });
}

DBSTATUS DbOp1156(WORD session, WORD value) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        RequireRight(s, kRightFormats, "Choosing how field help is shown");
        if (value > 1)
            throw EngineError(DBERR_BADARGUMENT,
                              "Field help is shown in a dialog (0) or a window (1), not " +
                                  std::to_string(value) + ".");
        s.database().storeSetting(kHelpDisplay, value);
    });
}

DBSTATUS DbRecordOp1081(WORD session, WORD* first, WORD* second) {
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    return Call(session, [&](EngineSession& s) {
        Require(first != nullptr && second != nullptr, "No place for the words was given.");
        std::tie(*first, *second) = s.database().recordStepWords();
    });
}

DBSTATUS DbRecordOp1082(WORD session, WORD first, WORD second) {
    return Call(session, [&](EngineSession& s) {
        RequireRight(s, kRightFormats, "Changing the record programs' settings");
        s.database().storeRecordStepWords(first, second);
    });
}

} // extern "C"
