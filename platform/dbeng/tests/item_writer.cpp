// A writer for the crash tests of stored items: stores an item of KIND
// named NAME whose body is SIZE bytes of the byte FILL, one chunk at a time,
// saying "chunk N" after each and "taken" once the body is taken; then
// waits for a line on standard input before it stores the item, and says
// "stored". The test kills it somewhere on the way.
//   dbeng_test_item_writer DB KIND NAME SIZE FILL

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/writer_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 6)
        return 2;
    WORD s = 0;
    if (dbtest::OpenForWriting(argv[1], s))
        return 3;
    const WORD kind = static_cast<WORD>(std::atoi(argv[2]));
    const unsigned long size = std::strtoul(argv[4], nullptr, 10);
    DBBODYRECORD body{};
    body.total = static_cast<DWORD>(size);
    if (DbStoredItemOp1209(s, kind, &body))
        return 4;
    unsigned long written = 0, chunk = 0;
    for (;;) {
        const unsigned long n = std::min<unsigned long>(body.capacity, size - written);
        std::memset(body.chunk, argv[5][0], n);
        body.length = static_cast<DWORD>(n);
        written += n;
        if (DbStoredItemOp1210(s, &body))
            return 5;
        if (n == 0)
            break;
        std::printf("chunk %lu\n", ++chunk);
        std::fflush(stdout);
    }
    std::printf("taken\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    DBITEMRECORD record{};
    record.kind = kind;
    std::strncpy(record.name, argv[3], DB_MAXITEMNAME);
    if (DbStoreItem(s, &record, body.reference, 1))
        return 6;
    std::printf("stored\n");
    std::fflush(stdout);
    DbCloseDatabase(s);
    DbEndSession(s);
    return 0;
}
