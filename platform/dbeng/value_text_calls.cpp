// Values as output shows them: a record's field, a real or a text of a kind,
// formatted by a field's format and the database's settings for reports and
// tables; and a record's value as a report column reads it.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/number_text.h"
#include "platform/dbeng/security.h"

using namespace dbeng;

namespace {

constexpr const char* kLaterFormats =
    "The formats of reports and tables (their modes, styles and the codes of dates, times "
    "and money) come with reports and the table view, which this version does not have yet.";

// The format a value of `kind` is shown with: the field's own, or a plain
// one of that kind for field 0; `code` and `flags` as the header gives them.
DBFIELDFORMAT OutputFormat(EngineSession& s, WORD fieldId, WORD kind, WORD code, WORD flags) {
    if (!IsFieldType(kind))
        throw EngineError(DBERR_BADARGUMENT,
                          "The kind " + std::to_string(kind) + " is not a field type.");
    DBFIELDFORMAT format{};
    format.type = kind;
    format.decimals = -1;
    if (fieldId)
        format = FieldOf(s, fieldId).format;
    const WORD mode = flags & 3;
    const WORD style = flags >> 3;
    if (mode != 0 || style != 0)
        throw EngineError(DBERR_NOTYET, kLaterFormats);
    if (code != 0) {
        if (kind != DBTYPE_NUMBER)
            throw EngineError(DBERR_NOTYET, kLaterFormats);
        if (code > 16)
            throw EngineError(DBERR_BADARGUMENT,
                              "A number shows at most 15 decimal places (code 16).");
        format.decimals = static_cast<signed char>(code - 1);
    }
    return format;
}

// The text of `value`, an empty number or amount shown as 0 when flag B asks.
std::string OutputText(EngineSession& s, WORD kind, const DBFIELDFORMAT& format, Value value,
                       WORD flags) {
    const bool blankAsZero = (flags >> 2) & 1;
    if (blankAsZero && IsEmpty(value)) {
        if (kind == DBTYPE_NUMBER)
            value = 0.0;
        else if (kind == DBTYPE_MONEY)
            value = std::int64_t{0};
    }
    return ValueFormat::DisplayText(kind, format, value, s.database().settings());
}

} // namespace

extern "C" {

DBSTATUS DbRecordOp1164(WORD session, WORD record, WORD fieldId, LPSTR buffer, WORD size, WORD kind,
                        WORD code, WORD flags) {
    if (buffer && size)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        const FieldDef& f = FieldOf(s, fieldId);
        if (kind != f.format.type)
            throw EngineError(DBERR_BADARGUMENT, "The kind " + std::to_string(kind) +
                                                     " is not the type of the field " + f.label +
                                                     ".");
        const DBFIELDFORMAT format = OutputFormat(s, fieldId, kind, code, flags);
        const Value* v = FieldHidden(s, fieldId) ? nullptr : r.find(fieldId);
        CopyOut(buffer, size, OutputText(s, kind, format, v ? *v : Value{}, flags));
    });
}

DBSTATUS DbOp1165(WORD session, WORD fieldId, double value, LPSTR buffer, WORD size, WORD kind,
                  WORD code, WORD flags) {
    if (buffer && size)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        const DBFIELDFORMAT format = OutputFormat(s, fieldId, kind, code, flags);
        const DBINTLSETTINGS& settings = s.database().settings();
        // The real becomes the text a field of its kind reads, and that text
        // the kept value; text kinds show the number itself.
        Value kept;
        std::string text, why;
        switch (kind) {
        case DBTYPE_YESNO:
            kept = std::int64_t{value != 0.0 ? 1 : 0};
            break;
        case DBTYPE_PICTURE:
            throw EngineError(DBERR_BADARGUMENT, "A picture has no value as a number.");
        default: {
            const WORD as = (kind == DBTYPE_TEXT || kind == DBTYPE_KEYWORD) ? DBTYPE_NUMBER : kind;
            if (DBSTATUS st = NumberText::Format(as, value, -1, settings, text, why))
                throw EngineError(st, why);
            if (DBSTATUS st =
                    ValueFormat::Parse(as == kind ? kind : DBTYPE_TEXT, text, settings, kept, why))
                throw EngineError(st, why);
        }
        }
        CopyOut(buffer, size, OutputText(s, kind, format, kept, flags));
    });
}

DBSTATUS DbOp1166(WORD session, WORD fieldId, LPCSTR text, LPSTR buffer, WORD size, WORD kind,
                  WORD code, WORD flags) {
    if (buffer && size)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(text != nullptr, "No text was given.");
        const DBFIELDFORMAT format = OutputFormat(s, fieldId, kind, code, flags);
        Value kept;
        std::string why;
        if (DBSTATUS st = ValueFormat::Parse(kind, text, s.database().settings(), kept, why))
            throw EngineError(st, "\"" + std::string(text) + "\" is " + why + ".", fieldId);
        CopyOut(buffer, size, OutputText(s, kind, format, kept, flags));
    });
}

DBSTATUS DbOp1167(WORD session, WORD record, LPSTR buffer, WORD size, WORD fieldId) {
    if (buffer && size)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, record);
        const FieldDef& f = FieldOf(s, fieldId);
        const Value* v = FieldHidden(s, fieldId) ? nullptr : r.find(fieldId);
        CopyOut(buffer, size,
                v ? ValueFormat::PlainText(f.format.type, f.format, *v, s.database().settings())
                  : std::string());
    });
}

} // extern "C"
