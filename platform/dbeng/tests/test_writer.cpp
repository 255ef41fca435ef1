// A writer for the crash tests: adds records "rec-0", "rec-1", ... to DB one
// call at a time and prints the number of each finished call, until killed.
// With "bulk" it adds them within one bulk update, each in one call from its
// field's text, as an import does; GROUP, when given, is the bulk update's
// group of records (ZV_BULK_GROUP) instead of its time.
//   dbeng_test_writer DB COUNT [bulk [GROUP]]

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/writer_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5 || (argc >= 4 && std::strcmp(argv[3], "bulk") != 0))
        return 2;
    const bool bulk = argc >= 4;
    if (argc == 5)
        setenv("ZV_BULK_GROUP", argv[4], 1);
    WORD s = 0;
    if (dbtest::OpenForWriting(argv[1], s))
        return 3;
    WORD field = 0;
    if (DbGetFieldIdByIndex(s, 0, &field))
        return 4;
    long count = std::atol(argv[2]);
    if (bulk && DbBeginBulkUpdate(s))
        return 4;
    for (long i = 0; i < count; ++i) {
        WORD h = 0;
        std::string text = "rec-" + std::to_string(i);
        const DBFIELDTEXT value{field, static_cast<WORD>(text.size()), text.c_str()};
        if (bulk) {
            if (DbAddRecordTexts(s, &value, 1))
                return 5;
        } else if (DbCreateHandle(s, &h, DBHANDLE_RECORD) ||
                   DbPutFieldText(s, h, field, text.c_str(), static_cast<WORD>(text.size())) ||
                   DbAddRecord(s, h) || DbFreeHandle(s, h))
            return 5;
        std::printf("%ld\n", i + 1);
        std::fflush(stdout);
    }
    if (bulk && DbEndBulkUpdate(s))
        return 6;
    DbCloseDatabase(s);
    DbEndSession(s);
    return 0;
}
