// A writer for the crash test: adds records "rec-0", "rec-1", ... to DB one
// call at a time and prints the number of each finished call, until killed.
//   dbeng_test_writer DB COUNT

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/writer_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    WORD s = 0;
    if (dbtest::OpenForWriting(argv[1], s))
        return 3;
    WORD field = 0;
    if (DbGetFieldIdByIndex(s, 0, &field))
        return 4;
    long count = std::atol(argv[2]);
    for (long i = 0; i < count; ++i) {
        WORD h = 0;
        std::string text = "rec-" + std::to_string(i);
        if (DbCreateHandle(s, &h, DBHANDLE_RECORD) ||
            DbPutFieldText(s, h, field, text.c_str(), static_cast<WORD>(text.size())) ||
            DbAddRecord(s, h) || DbFreeHandle(s, h))
            return 5;
        std::printf("%ld\n", i + 1);
        std::fflush(stdout);
    }
    DbCloseDatabase(s);
    DbEndSession(s);
    return 0;
}
