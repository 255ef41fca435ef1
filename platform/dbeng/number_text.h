#pragma once
// Numbers, dates and times as the filter libraries exchange them with the
// engine: a value of a kind (number, money, date, time) as a real, and the
// text that a field of that kind parses.
//
// The real of a date is its day number, counted from 1 for 1 January of the
// year 1 in the Gregorian calendar carried back (1 January 1900 is 693,596);
// the real of a time is the number of minutes since midnight, seconds as the
// fraction. Texts are in the database's settings (code page 1252).

#include "platform/dbeng/dbeng.h"

#include <string>
#include <string_view>

namespace dbeng {

class NumberText {
public:
    // The text of `value` of `kind` (at most DB_NUMBERTEXTSIZE - 1 bytes) (DBTYPE_NUMBER,
    // DBTYPE_MONEY, DBTYPE_DATE, DBTYPE_TIME). Numbers and money take `places` decimals, or as many
    // as the value needs when `places` is negative; neither is grouped nor carries a currency
    // symbol. Dates are written in the settings' order and separator with a four-digit year, times
    // as 24-hour "HH:MM:SS". Answers DB_OK, DBERR_BADVALUE (with `error`) for a value that is not
    // finite or a day or time outside the calendar or the day, DBERR_BADARGUMENT for another kind.
    static DBSTATUS Format(WORD kind, double value, int places, const DBINTLSETTINGS& settings,
                           std::string& text, std::string& error);

    // The real that `text` stands for in a field of `type`: numbers and money
    // as their amount, dates as their day number, times as minutes, yes/no as
    // 1 or 0, and text or keyword fields the text read as a decimal number.
    // Empty or blank text is 0. Answers DB_OK or DBERR_BADVALUE (value 0, with
    // `error`); a picture field has no number (DBERR_BADVALUE).
    static DBSTATUS Parse(WORD type, std::string_view text, const DBINTLSETTINGS& settings,
                          double& value, std::string& error);

    // Day numbers of a calendar date and back (see above); DayToDate answers
    // false outside 1 January 1 to 31 December 9999.
    static long DayNumber(int year, int month, int day);
    static bool DayToDate(long dayNumber, int& year, int& month, int& day);
};

} // namespace dbeng
