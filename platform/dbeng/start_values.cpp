/*
 * Turns the text kept as a field's start value into the value a new record gets. StartValueOf
 * first has StartValueCode compare the text with the code texts, then has StartValueCodeFits match
 * the code to the field's type; only a text that is no code reaches ValueFormat::Parse. Text that
 * doesn't fit ends as an empty value, not as an error.
 */
#include "platform/dbeng/start_values.h"

#include "platform/dbeng/local_clock.h"

#include <cstdio>
#include <ctime>

namespace dbeng {

namespace {

// The texts of the codes, as the structure editor shows and stores them.
constexpr const char* kCodeTexts[] = {"Today", "Now", "Next number"};
constexpr WORD kCodes = 3;

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    // The last position counts from the start of the whole text, so `start` is taken off: "  Now "
    // has start 2 and last 4, which keeps 4 + 1 - 2 = 3 characters.
    return text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}

} // namespace

WORD StartValueCode(std::string_view text) {
    const std::string key = ValueFormat::FoldCase(Trimmed(text));
    for (WORD code = 1; code <= kCodes; ++code)
        if (key == ValueFormat::FoldCase(kCodeTexts[code - 1]))
            return code;
    return 0;
}

const char* StartValueCodeText(WORD code) {
    return code >= 1 && code <= kCodes ? kCodeTexts[code - 1] : nullptr;
}

bool StartValueCodeFits(WORD code, WORD type) {
    switch (code) {
    case 1:
        return type == DBTYPE_DATE;
    case 2:
        return type == DBTYPE_TIME;
    case 3:
        return type == DBTYPE_NUMBER;
    default:
        return false;
    }
}

Value StartValueOf(DatabaseFile& db, const FieldDef& f) {
    if (f.startValue.empty())
        return {};
    const WORD code = StartValueCode(f.startValue);
    if (code != 0 && !StartValueCodeFits(code, f.format.type))
        return {};
    char kept[32];
    switch (code) {
    case 1: {
        const std::tm t = LocalNow();
        std::snprintf(kept, sizeof kept, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday);
        return std::string(kept);
    }
    case 2: {
        const std::tm t = LocalNow();
        std::snprintf(kept, sizeof kept, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
        return std::string(kept);
    }
    case 3:
        // A field without a highest value counts as 0, so its first record starts with 1; a
        // highest of 41 gives 42.
        return db.highestValue(f.id).value_or(0.0) + 1.0;
    default: {
        Value v;
        std::string why;
        if (ValueFormat::Parse(f.format.type, f.startValue, db.settings(), v, why) != DB_OK)
            return {};
        return v;
    }
    }
}

} // namespace dbeng
