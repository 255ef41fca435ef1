// The rules record entry follows for each field (value lists, required
// fields, the entry attributes), the database's total and the session's
// record-settings value.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"

#include <cstring>

using namespace dbeng;

namespace {

// What a Set call of a rule word of a field checks: the field, right 1, a
// value of 0 or 1.
void CheckRule(EngineSession& s, WORD fieldId, WORD value, const char* what) {
    // The definition found is not used here; the lookup stands for the field check, which comes
    // before the checks of the right and the value.
    FieldOf(s, fieldId);
    RequireRight(s, kRightFormats, "Changing a field's entry rules");
    // WORD has no sign, so this one comparison covers the whole range: 0 and 1 pass, and 2 ends
    // the message with "is 0 or 1, not 2."
    if (value > 1)
        throw EngineError(DBERR_BADARGUMENT,
                          std::string("A field's ") + what + " is 0 or 1, not " +
                              std::to_string(value) + ".",
                          fieldId);
}

} // namespace

extern "C" {

DBSTATUS DbGetDatabaseTotal(WORD session, DWORD* total) {
    // The total is cleared before the call, so a caller that gave a place reads 0 when the call
    // ends before the count is stored.
    if (total)
        *total = 0;
    return Call(session, [&](EngineSession& s) {
        Require(total != nullptr, "No place for the total was given.");
        *total = static_cast<DWORD>(s.database().recordCount());
    });
}

DBSTATUS DbGetSessionSetting(WORD session, DWORD* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the value was given.");
        *value = s.entrySetting;
    });
}

// The value is stored as it comes, with no range or right checked, and DbGetSessionSetting hands
// back the same 32 bits.
DBSTATUS DbSetSessionSetting(WORD session, DWORD value) {
    return Call(session, [&](EngineSession& s) { s.entrySetting = value; });
}

// The block gets the values one after another, each ended by a zero byte, while their number goes
// to count. The values "A" and "BC" fill five bytes and give count 2.
DBSTATUS DbRecordOp1101(WORD session, WORD fieldId, WORD* count, DWORD block) {
    if (count)
        *count = 0;
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        const FieldDef& f = FieldOf(s, fieldId);
        std::string out;
        for (const std::string& value : f.valueList) {
            out += value;
            out += '\0';
        }
        // A field without values still writes one zero byte, so the block starts with an ended
        // text; count 0 tells this from a list.
        if (out.empty())
            out.push_back('\0');
        // The block is written before count is set, so count stays 0 if the write throws.
        s.writeBlock(block, out);
        *count = static_cast<WORD>(f.valueList.size());
    });
}

// The new list replaces the old one as a whole and is stored only after each value has passed, so
// one bad value leaves the field as it was. The texts come packed as DbRecordOp1101 writes them.
DBSTATUS DbSetFieldValueList(WORD session, WORD fieldId, WORD count, LPCSTR texts) {
    return Call(session, [&](EngineSession& s) {
        const FieldDef& f = FieldOf(s, fieldId);
        RequireRight(s, kRightFormats, "Changing a field's value list");
        Require(texts != nullptr || count == 0, "No values were given.");
        // A count of 0 passes even for a picture field.
        if (f.format.type == DBTYPE_PICTURE && count)
            throw EngineError(DBERR_BADARGUMENT, "A picture field takes no value list.", fieldId);
        if (count > DB_MAXVALUES)
            throw EngineError(DBERR_BADARGUMENT,
                              "A value list holds at most " + std::to_string(DB_MAXVALUES) +
                                  " values, not " + std::to_string(count) + ".",
                              fieldId);
        // Each value is ended by a line break, which no value can hold.
        std::string stored;
        const char* p = texts;
        for (WORD i = 0; i < count; ++i) {
            // Looking one character past the limit tells a value of exactly DB_MAXVALUETEXT
            // characters from a longer one, and bounds the scan when no zero byte follows.
            const std::size_t n = strnlen(p, DB_MAXVALUETEXT + 1);
            if (n == 0 || n > DB_MAXVALUETEXT)
                throw EngineError(
                    DBERR_BADARGUMENT,
                    "Value " + std::to_string(i + 1) + " of the list is " +
                        (n ? "longer than " + std::to_string(DB_MAXVALUETEXT) + " characters."
                           : "empty."),
                    fieldId);
            // Without the cast, characters from 0x80 up could be negative and count as control
            // characters. Refusing 0x01 also keeps the separator pair out of a value.
            for (std::size_t k = 0; k < n; ++k)
                if (static_cast<unsigned char>(p[k]) < 0x20)
                    throw EngineError(DBERR_BADARGUMENT,
                                      "Value " + std::to_string(i + 1) +
                                          " of the list holds a control character.",
                                      fieldId);
            stored.append(p, n);
            // The last value gets the separator too: "A" and "BC" are stored as A, FF 01, BC, FF
            // 01.
            stored += "\xFF\x01";
            p += n + 1;
        }
        s.database().setFieldAttributes(FieldAttribute::ValueList, {{fieldId, stored}}, {});
    });
}

DBSTATUS DbOp1140(WORD session, WORD fieldId, BYTE* value) {
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(value != nullptr, "No place for the answer was given.");
        *value = static_cast<BYTE>(FieldOf(s, fieldId).required);
    });
}

DBSTATUS DbSetFieldRequired(WORD session, WORD fieldId, WORD required) {
    return Call(session, [&](EngineSession& s) {
        CheckRule(s, fieldId, required, "required mark");
        s.database().setFieldAttributes(FieldAttribute::Required, {}, {{fieldId, required}});
    });
}

DBSTATUS DbGetFieldEntryAttributes(WORD session, WORD fieldId, BYTE* skipped, BYTE* protect) {
    if (skipped)
        *skipped = 0;
    // Each place is cleared by itself because either may be null; the call then requires both.
    if (protect)
        *protect = 0;
    return Call(session, [&](EngineSession& s) {
        Require(skipped != nullptr && protect != nullptr, "No place for the answers was given.");
        const FieldDef& f = FieldOf(s, fieldId);
        *skipped = static_cast<BYTE>(f.entrySkipped);
        *protect = static_cast<BYTE>(f.entryProtected);
    });
}

DBSTATUS DbSetFieldEntryAttributes(WORD session, WORD fieldId, WORD skipped, WORD protect) {
    return Call(session, [&](EngineSession& s) {
        CheckRule(s, fieldId, skipped, "entry attribute");
        // Both values are checked before anything is stored, so a wrong second value leaves the
        // first attribute unchanged too.
        CheckRule(s, fieldId, protect, "entry attribute");
        s.database().setFieldWords(fieldId, {{FieldAttribute::EntrySkipped, skipped},
                                             {FieldAttribute::EntryProtected, protect}});
    });
}

} // extern "C"
