// The database's stored settings in its meta table: the international
// settings that every value is read and shown by, and the whole-number
// settings the front end keeps in the database.

#include "platform/dbeng/database_file_internal.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <cstring>

namespace dbeng {

using namespace detail;

// Keeps single values as rows of the meta table, read and written by key as whole numbers, as raw
// bytes, or as the group of intl.* rows. The readers treat a missing row and a NULL value alike,
// giving the fallback or no value. The writers work inside a Transaction and commit as their last
// step. The intl.* group is also held in mSettings: loadSettings fills that copy from the table,
// and setSettings checks new settings, writes them and only then replaces the copy, so table and
// memory change in that order.
std::int64_t DatabaseFile::storedSetting(const std::string& key, std::int64_t fallback) {
    return Guarded("reading a setting", [&] {
        Statement get(*mDb, "SELECT value FROM meta WHERE key = ?1");
        get.bind(1, std::string_view(key));
        return get.step() && !get.columnIsNull(0) ? get.columnInt(0) : fallback;
    });
}

// Replaces the row of an existing key rather than adding a second one, which rests on key being
// unique in meta.
void DatabaseFile::storeSetting(const std::string& key, std::int64_t value) {
    Guarded("storing a setting", [&] {
        Transaction t(*mDb);
        Statement put(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
        put.bind(1, std::string_view(key)).bind(2, value).run();
        t.commit();
    });
}

// Each word falls back to 0 when it was never stored. The cast keeps the low 16 bits, which loses
// nothing for values written by storeRecordStepWords, since those began as WORDs.
std::pair<WORD, WORD> DatabaseFile::recordStepWords() {
    return {static_cast<WORD>(storedSetting("entry.record_steps_1", 0)),
            static_cast<WORD>(storedSetting("entry.record_steps_2", 0))};
}

void DatabaseFile::storeRecordStepWords(WORD first, WORD second) {
    Guarded("storing the record-program settings", [&] {
        // storeSetting opens a Transaction of its own inside this one, so the pair relies on
        // Transaction being nestable. The outer one is what holds the two words together.
        Transaction t(*mDb);
        storeSetting("entry.record_steps_1", first);
        storeSetting("entry.record_steps_2", second);
        t.commit();
    });
}

std::optional<std::string> DatabaseFile::storedBytes(const std::string& key) {
    return Guarded("reading a setting", [&]() -> std::optional<std::string> {
        Statement get(*mDb, "SELECT value FROM meta WHERE key = ?1");
        get.bind(1, std::string_view(key));
        // The step has to come first, because a column can be read only while the statement stands
        // on a row.
        if (!get.step() || get.columnIsNull(0))
            return std::nullopt;
        return get.columnBlob(0);
    });
}

void DatabaseFile::storeBytes(const std::string& key, const std::optional<std::string>& bytes) {
    Guarded("storing a setting", [&] {
        Transaction t(*mDb);
        // Having no bytes is stored as having no row, so storedBytes gives nullopt again
        // afterwards. Deleting a key that is not there changes nothing and is no error.
        if (bytes) {
            Statement put(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
            put.bind(1, std::string_view(key)).bindBlob(2, *bytes).run();
        } else {
            Statement drop(*mDb, "DELETE FROM meta WHERE key = ?1");
            drop.bind(1, std::string_view(key)).run();
        }
        t.commit();
    });
}

void DatabaseFile::loadSettings() {
    // Starting from the defaults lets a database that holds only some of the intl.* rows keep a
    // usable value for the rest.
    DBINTLSETTINGS s = ValueFormat::DefaultSettings();
    // The percent sign matches any ending, so keys that no branch below knows may come up too;
    // they are passed over.
    Statement get(*mDb, "SELECT key, value FROM meta WHERE key LIKE 'intl.%'");
    while (get.step()) {
        std::string key = get.columnText(0);
        std::string text = get.columnText(1);
        std::int64_t n = get.columnInt(1);
        auto ch = [&] { return text.empty() ? '\0' : text[0]; };
        if (key == "intl.currency_symbol") {
            // The table holds the symbol as UTF-8, while the settings record holds it in code page
            // 1252, so it is converted before its length is measured.
            std::string sym = win::Utf8ToCp1252(text);
            // Clearing the whole field and copying at most its size less one leaves a closing zero
            // even when a long symbol is cut.
            std::memset(s.currencySymbol, 0, sizeof s.currencySymbol);
            std::memcpy(s.currencySymbol, sym.data(),
                        std::min(sym.size(), sizeof s.currencySymbol - 1));
        } else if (key == "intl.currency_position")
            s.currencyPosition = static_cast<BYTE>(n);
        else if (key == "intl.currency_space")
            s.currencySpace = static_cast<BYTE>(n);
        else if (key == "intl.currency_decimals")
            s.currencyDecimals = static_cast<BYTE>(n);
        else if (key == "intl.decimal_separator")
            s.decimalSeparator = ch();
        else if (key == "intl.thousands_separator")
            s.thousandsSeparator = ch();
        else if (key == "intl.date_separator")
            s.dateSeparator = ch();
        else if (key == "intl.date_order")
            s.dateOrder = static_cast<BYTE>(n);
        else if (key == "intl.full_year")
            s.fullYear = static_cast<BYTE>(n);
        else if (key == "intl.clock24")
            s.clock24 = static_cast<BYTE>(n);
        else if (key == "intl.time_separator")
            s.timeSeparator = ch();
        else if (key == "intl.date_format")
            s.dateFormat = static_cast<BYTE>(n);
        else if (key == "intl.time_format")
            s.timeFormat = static_cast<BYTE>(n);
    }
    // Assigned only after the last row was read, so a failure on the way leaves the former
    // settings in force.
    mSettings = s;
}

void DatabaseFile::setSettings(const DBINTLSETTINGS& in) {
    DBINTLSETTINGS s = in;
    // The symbol is later read up to its zero, so a caller's field without one is closed here, in
    // the copy.
    s.currencySymbol[sizeof s.currencySymbol - 1] = 0;
    // Separators must stay printable and distinct, or no number could be read back.
    auto printable = [](char c) {
        // The cast makes bytes above 0x7F count as large values instead of negative ones. A '.'
        // (46) passes, a space (32) fails the first test, and a '5' fails the second because it
        // would look like part of a number.
        return static_cast<unsigned char>(c) > ' ' && !(c >= '0' && c <= '9');
    };
    // The thousands separator alone may be a space. It must differ from the decimal separator: ','
    // for both is refused. The date and time separators are not compared with the others, so '.'
    // may serve as both date and decimal separator.
    if (!printable(s.decimalSeparator) || !printable(s.dateSeparator) ||
        !printable(s.timeSeparator) || s.decimalSeparator == s.thousandsSeparator ||
        (s.thousandsSeparator != ' ' && !printable(s.thousandsSeparator)))
        throw EngineError(DBERR_BADARGUMENT, "The separators of the settings are not usable.");
    Guarded("storing the settings", [&] {
        Transaction t(*mDb);
        Statement put(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
        auto text = [&](const char* key, std::string value) {
            // The one prepared statement serves all the rows, and SQLite takes new bindings only
            // after a statement that has run is reset.
            put.reset();
            put.bind(1, std::string_view(key)).bind(2, std::string_view(value)).run();
        };
        auto number = [&](const char* key, int value) {
            put.reset();
            put.bind(1, std::string_view(key)).bind(2, std::int64_t{value}).run();
        };
        text("intl.currency_symbol", win::Cp1252ToUtf8(s.currencySymbol));
        number("intl.currency_position", s.currencyPosition);
        number("intl.currency_space", s.currencySpace);
        number("intl.currency_decimals", s.currencyDecimals);
        text("intl.decimal_separator", win::Cp1252ToUtf8(std::string(1, s.decimalSeparator)));
        text("intl.thousands_separator", win::Cp1252ToUtf8(std::string(1, s.thousandsSeparator)));
        text("intl.date_separator", win::Cp1252ToUtf8(std::string(1, s.dateSeparator)));
        number("intl.date_order", s.dateOrder);
        number("intl.full_year", s.fullYear);
        number("intl.clock24", s.clock24);
        text("intl.time_separator", win::Cp1252ToUtf8(std::string(1, s.timeSeparator)));
        number("intl.date_format", s.dateFormat);
        number("intl.time_format", s.timeFormat);
        t.commit();
    });
    // Reached only when the commit went through; after a failure the values are still shown by the
    // settings that the table holds.
    mSettings = s;
}

} // namespace dbeng
