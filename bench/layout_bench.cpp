// A layout's stored form: writing and reading layouts of many objects
// through the object stream, beside raw SQLite writing and reading the same
// objects' fields as rows of an in-memory table; and hit testing, cloning
// and drawing-order changes over the same layouts.

#include "layout/model/graphic_list.h"
#include "layout/model/line_shape.h"
#include "layout/model/rect_shape.h"
#include "layout/stored/stored_layout.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

// A layout of `n` boxes and lines in rows, every fourth one selected.
std::unique_ptr<cGraphicList> Layout(long n) {
    // Each benchmark that needs a layout gets it here, so the classes are started before any
    // layout is built, written or read, and started again for each further layout.
    StartStoredLayoutClasses();
    auto layout = std::make_unique<cGraphicList>(nullptr);
    const cDrawingAttributes a = DefaultDrawingAttributes();
    for (long i = 0; i < n; ++i) {
        // Forty objects to a row, 30 units apart, each 20 units wide and high, so neighbours never
        // touch: object 85 stands in column 5 of row 2, at x 150, y 60.
        const LONG x = static_cast<LONG>(i % 40) * 30;
        const LONG y = static_cast<LONG>(i / 40) * 30;
        if (i % 3 == 0)
            layout->Append(std::make_unique<cLineShape>(layout.get(), a, cPoint{x, y},
                                                        cPoint{x + 20, y + 20}));
        else
            layout->Append(
                std::make_unique<cRectShape>(layout.get(), a, cRect{x, y, x + 20, y + 20}));
        // Last() is the object just appended, so this must follow the append. Of each twelve
        // objects, numbers 0, 4 and 8 are selected: one line and two boxes.
        if (i % 4 == 0)
            layout->Last()->Select();
    }
    return layout;
}

void BM_LayoutWrite(benchmark::State& state) {
    const std::unique_ptr<cGraphicList> layout = Layout(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string stored = WriteStoredLayout(*layout);
        // The string ends with the iteration, so its size is kept outside for the byte count. The
        // layout does not change between iterations, so one size stands for each of them.
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LayoutRead(benchmark::State& state) {
    // The layout is a temporary that is gone after this statement; the loop reads from the stored
    // bytes alone.
    const std::string stored = WriteStoredLayout(*Layout(state.range(0)));
    for (auto _ : state) {
        // The layout read is destroyed at the end of each iteration, so the time includes freeing
        // its objects.
        std::unique_ptr<cGraphicList> read = ReadStoredLayout(stored);
        benchmark::DoNotOptimize(read.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stored.size()));
}

// The reference: the objects' stored fields (class, links, owner, pen, fill,
// frame, flags) as rows of an in-memory SQLite table, inserted in one
// transaction and read back.
struct Sqlite {
    sqlite3* db = nullptr;
    Sqlite() {
        // A memory database lives only as long as its connection, so each Sqlite starts with an
        // empty table.
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE TABLE o(id INTEGER PRIMARY KEY, cls, next, prev, owner, pc, ps, pw, "
                     "fc, fp, l, t, r, b, flags)",
                     nullptr, nullptr, nullptr);
    }
    ~Sqlite() { sqlite3_close(db); }
    void Write(long n) {
        // The old rows go in the same transaction. Without the delete, a second Write would meet
        // ids 1 to n again and the primary key would refuse them.
        sqlite3_exec(db, "BEGIN; DELETE FROM o", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO o VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                           nullptr);
        for (long i = 0; i < n; ++i) {
            // For i = 2 the row has id 3, links 4 and 2, and the rectangle 64, 64, 704, 704.
            const long values[15] = {
                i + 1, 0xFC14,     i + 2, i,      1,      0x01000008,   1000,
                1,     0x01000000, 2,     i * 32, i * 32, i * 32 + 640, i * 32 + 640,
                0x0100};
            // SQLite numbers parameters from 1 but, in Read, result columns from 0.
            for (int c = 0; c < 15; ++c)
                sqlite3_bind_int64(insert, c + 1, values[c]);
            sqlite3_step(insert);
            // A stepped statement must be reset before it takes new bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    long Read() {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM o ORDER BY id", -1, &select, nullptr);
        // Summing makes the loop fetch every column of every row, and gives the caller a result to
        // keep alive.
        long sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < 15; ++c)
                sum += sqlite3_column_int64(select, c);
        sqlite3_finalize(select);
        return sum;
    }
};

void BM_SqliteWriteObjects(benchmark::State& state) {
    Sqlite sqlite;
    for (auto _ : state)
        sqlite.Write(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SqliteReadObjects(benchmark::State& state) {
    Sqlite sqlite;
    sqlite.Write(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(sqlite.Read());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LayoutHitTest(benchmark::State& state) {
    const std::unique_ptr<cGraphicList> layout = Layout(state.range(0));
    WORD handle = 0;
    long at = 0;
    for (auto _ : state) {
        // The point moves 7 units right each time and wraps at 1200, the width of the grid; at =
        // 1400 gives x 200, y 35. With 100 objects the rows end at y 80, so most points lie below
        // them all.
        const cPoint p{static_cast<LONG>(at % 1200), static_cast<LONG>((at / 40) % 1200)};
        benchmark::DoNotOptimize(layout->HitTest(handle, p));
        at += 7;
    }
}

void BM_LayoutClone(benchmark::State& state) {
    const std::unique_ptr<cGraphicList> layout = Layout(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout->Clone().get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LayoutBringToFront(benchmark::State& state) {
    const std::unique_ptr<cGraphicList> layout = Layout(state.range(0));
    // The layout is not rebuilt, so each pass after the first starts from the order the last one
    // left.
    for (auto _ : state)
        layout->BringToFront();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Arg is the object count the functions read as range(0). Each layout benchmark is registered just
// before its SQLite counterpart, so their figures print together.
BENCHMARK(BM_LayoutWrite)->Arg(100)->Arg(10000);
BENCHMARK(BM_SqliteWriteObjects)->Arg(100)->Arg(10000);
BENCHMARK(BM_LayoutRead)->Arg(100)->Arg(10000);
BENCHMARK(BM_SqliteReadObjects)->Arg(100)->Arg(10000);
BENCHMARK(BM_LayoutHitTest)->Arg(100)->Arg(10000);
BENCHMARK(BM_LayoutClone)->Arg(10000);
BENCHMARK(BM_LayoutBringToFront)->Arg(10000);

BENCHMARK_MAIN();
