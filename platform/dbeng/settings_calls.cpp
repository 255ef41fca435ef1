// The international settings of a database, and the numbers that the
// filters read and write by them.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/number_text.h"
#include "platform/dbeng/security.h"

#include <cstring>
#include <string>

using namespace dbeng;

extern "C" {

DBSTATUS DbGetIntlSettings(WORD session, DBINTLSETTINGS* settings) {
    return Call(session, [&](EngineSession& s) {
        Require(settings != nullptr, "No settings record was given.");
        *settings = s.database().settings();
    });
}

DBSTATUS DbSetIntlSettings(WORD session, const DBINTLSETTINGS* settings) {
    return Call(session, [&](EngineSession& s) {
        Require(settings != nullptr, "No settings record was given.");
        // Both rights are asked for before anything is stored, so a session that lacks either one
        // leaves the settings as they were.
        RequireRight(s, kRightStructure, "Changing the database's settings");
        RequireRight(s, kRightFormats, "Changing the database's settings");
        s.database().setSettings(*settings);
    });
}

DBSTATUS DbTextToNumber(WORD session, WORD fieldId, LPCSTR text, double* value) {
    // Cleared outside Call, so the caller finds 0 even when the session is refused and the lambda
    // never runs.
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(text != nullptr && value != nullptr, "No text or no place for the number.");
        const FieldDef& f = FieldOf(s, fieldId);
        std::string why;
        // A status other than 0 is raised as an error, with the reason from the parser and the
        // field's label added, and with the field's id kept for the caller.
        if (DBSTATUS st =
                NumberText::Parse(f.format.type, text, s.database().settings(), *value, why))
            throw EngineError(st, why + " (field " + f.label + ")", f.id);
    });
}

DBSTATUS DbFormatNumber(WORD session, WORD, double value, WORD decimals, WORD kind, WORD, WORD,
                        WORD option3, WORD, WORD, SHORT, LPSTR buffer) {
    if (buffer)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr, "No buffer was given.");
        // 0 or a negative word asks for the value as it stands.
        const int word = static_cast<SHORT>(decimals);
        // With option3 at 1 the count is one too high: 3 gives 2 places and 1 gives 0. Otherwise 3
        // stays 3. The word 65535 is -1 as a SHORT, so it gives -1, as 0 does.
        const int places = word <= 0 ? -1 : (option3 == 1 ? word - 1 : word);
        std::string text, why;
        if (DBSTATUS st =
                NumberText::Format(kind, value, places, s.database().settings(), text, why))
            throw EngineError(st, why);
        CopyOut(buffer, DB_NUMBERTEXTSIZE, text);
    });
}

// Needs no session, since the settings come with the call. Only the status goes back; the reason
// in `why` is dropped.
DBSTATUS DbFormatNumberBy(const DBINTLSETTINGS* settings, WORD kind, double value, SHORT places,
                          LPSTR buffer) {
    if (!buffer || !settings) {
        if (buffer)
            buffer[0] = 0;
        return DBERR_BADARGUMENT;
    }
    buffer[0] = 0;
    try {
        // Kept for their room: an import makes this call for every number.
        thread_local std::string text, why;
        text.clear();
        if (DBSTATUS st = NumberText::Format(kind, value, places, *settings, text, why))
            return st;
        // The closing zero needs a byte too, so the longest text that fits is DB_NUMBERTEXTSIZE -
        // 1 bytes.
        if (text.size() >= DB_NUMBERTEXTSIZE)
            return DBERR_BADVALUE;
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        return DB_OK;
    } catch (...) {
        // No exception may leave a function with C linkage, so whatever is thrown here becomes a
        // status.
        return DBERR_NOMEMORY;
    }
}

} // extern "C"
