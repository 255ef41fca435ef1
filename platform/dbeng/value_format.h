#pragma once
// Values of fields: how a text typed for a field becomes the typed value kept
// in SQLite, and how a kept value becomes text again, plain or formatted for
// output, by the field's format and the database's international settings.
//
// Kept forms: number REAL; money INTEGER in ten-thousandths; date TEXT
// "YYYY-MM-DD"; time TEXT "HH:MM:SS"; text and keyword TEXT in UTF-8 with "\n"
// for a line break; yes/no INTEGER 1 or 0; picture BLOB. An empty value is NULL.

#include "platform/dbeng/dbeng.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dbeng {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsEmpty(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// A value seen where it is kept (a record's stored bytes or a Value), read
// without a copy; valid while what it looks at stays unchanged.
using ValueView = std::variant<std::monostate, std::int64_t, double, std::string_view>;

inline ValueView ViewOf(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return std::string_view(*s);
    if (auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    return {};
}

class ValueFormat {
public:
    // The settings every new database gets.
    static DBINTLSETTINGS DefaultSettings();

    // Parses code-page-1252 text for a field of `type`. Answers DB_OK, or
    // DBERR_BADVALUE with `error` saying why. Empty or blank text gives NULL.
    static DBSTATUS Parse(WORD type, std::string_view text, const DBINTLSETTINGS& settings,
                          Value& out, std::string& error);

    // The value as text in code page 1252: plain (the form it is typed in) or
    // for display (grouping, currency, fixed decimals by the format, dates and
    // times in the settings' default formats).
    static std::string PlainText(WORD type, const DBFIELDFORMAT& format, ValueView value,
                                 const DBINTLSETTINGS& settings);
    static std::string DisplayText(WORD type, const DBFIELDFORMAT& format, ValueView value,
                                   const DBINTLSETTINGS& settings);
    static std::string PlainText(WORD type, const DBFIELDFORMAT& format, const Value& value,
                                 const DBINTLSETTINGS& settings) {
        return PlainText(type, format, ViewOf(value), settings);
    }
    static std::string DisplayText(WORD type, const DBFIELDFORMAT& format, const Value& value,
                                   const DBINTLSETTINGS& settings) {
        return DisplayText(type, format, ViewOf(value), settings);
    }

    // A calendar date for display: in the settings' order and separator, the
    // year of four digits or (unless the settings ask for the full year) two.
    static std::string DateText(int year, int month, int day, const DBINTLSETTINGS& settings);

    // Text across the interface (1252, 0xFF 0x01 for a line break) to the kept
    // UTF-8 form ("\n") and back.
    static std::string TextToUtf8(std::string_view cp1252);
    // TextToUtf8's text written over `out`, whose room serves it.
    static void TextToUtf8Into(std::string_view cp1252, std::string& out);
    static std::string TextFromUtf8(std::string_view utf8);
    // TextFromUtf8's text written straight into `out`, as many of its first
    // bytes as `room` holds; answers the whole text's length.
    static std::size_t TextFromUtf8Into(std::string_view utf8, char* out, std::size_t room);

    // The folded form of a text for index keys and label comparison: A to Z
    // become a to z, nothing else changes.
    static std::string FoldCase(std::string_view text);
};

} // namespace dbeng
