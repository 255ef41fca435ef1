// The table view over a million records beside raw SQLite on the same
// cells, in the same run:
//   table_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
// The view is drawn offscreen through the real grid: 1,000 full repaints
// (40 rows of 10 columns) at random positions, then a thumb drag from top to
// bottom in 100 steps. The reference fetches the same 40 rows at each
// position with a keyed query. Printed: the cell reads of a repaint beside
// the raw fetch, the slowest repaint with its drawing, and the growth of the
// peak resident size.

#include "bench/bench_support.h"
#include "entry/grid/table.h"
#include "entry/grid/tests/record_set_view.h"

#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

constexpr int kRows = 40;

// Times the view's cell reads apart from its drawing.
class TimedView : public gridtest::RecordSetView {
public:
    using RecordSetView::RecordSetView;
    void GetCellText(LONG row, LONG columnId, cString& text) override {
        const auto t = Clock::now();
        RecordSetView::GetCellText(row, columnId, text);
        reading += Seconds(t);
        ++cells;
    }
    double reading = 0;
    long cells = 0;
};

void RawTable(const std::string& file, long records) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, a, b, c, d, e, f, g, h, i, j)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (long i = 0; i < records; ++i) {
        sqlite3_bind_int64(ins, 1, i);
        for (int k = 0; k < 10; ++k)
            sqlite3_bind_text(ins, k + 2, gridtest::FieldText(i, k).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(ins);
    sqlite3_close(db);
}

// The raw keyed fetch of the same cells at every position.
double RawFetch(const std::string& file, const std::vector<long>& positions) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM t WHERE rowid >= ? ORDER BY rowid LIMIT 40", -1, &st,
                       nullptr);
    const auto t = Clock::now();
    char buffer[128];
    for (long p : positions) {
        sqlite3_bind_int64(st, 1, p);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 1; k <= 10; ++k) {
                const unsigned char* text = sqlite3_column_text(st, k);
                std::snprintf(buffer, sizeof buffer, "%s", reinterpret_cast<const char*>(text));
            }
        sqlite3_reset(st);
    }
    const double seconds = Seconds(t);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    dir /= "table_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "records.zdb").string();
    const std::string raw = (dir / "raw.sqlite").string();

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pick(0, std::max(records - kRows, 0L));
    std::vector<long> positions(1000);
    for (long& p : positions)
        p = pick(random);

    std::printf("%ld records of ten fields\n", records);
    gridtest::FillDatabase(file, records);
    RawTable(raw, records);
    if (!win::EnsureWindowSystem())
        return 1;

    cDbSession session(file.c_str());
    if (session.OpenDatabase() != 0)
        return 1;
    double worst = 0;
    double total = 0;
    double reading = 0;
    long cells = 0;
    long before = 0;
    long growth = 0;
    {
        cWindow frame(nullptr, cString("Table"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      cRect{0, 0, 900, 60});
        auto info = gridtest::FieldColumns(session, 10);
        info->SetFonts(cFont(cString("DejaVu Sans"), 10, 0));
        TimedView view(&frame, cRect{0, 0, 900, 60}, session, session.OpenAllRecords(),
                       std::move(info));
        view.CreateParts();
        // Forty rows in the grid, the header and the bar besides.
        const LONG height = kRows * view.GetRowHeight() + view.GetHeaderHeight() + 1 + 20;
        frame.SetFrame(cRect{0, 0, 920, height + 40});
        view.SetFrame(cRect{0, 0, 900, height});
        testkit::Pump();
        cTable& grid = *view.GetGrid();
        before = bench::PeakRssKb();
        const auto repaint = [&](long row) {
            const auto t = Clock::now();
            grid.ScrollToUnits(0, row);
            grid.Invalidate();
            grid.Update();
            const double took = Seconds(t);
            total += took;
            worst = std::max(worst, took);
        };
        for (long p : positions)
            repaint(p);
        reading = view.reading;
        cells = view.cells;
        int low = 0;
        int high = 0;
        GetScrollRange(view.GetHandle(), SB_VERT, &low, &high);
        for (int step = 0; step <= 100; ++step) {
            const auto t = Clock::now();
            testkit::DragScrollThumb(view.GetHandle(), SB_VERT, high / 100 * step);
            grid.Update();
            worst = std::max(worst, Seconds(t));
        }
        growth = bench::PeakRssKb() - before;
    }
    session.CloseDatabase();
    const double rawSeconds = RawFetch(raw, positions);

    std::printf("cells read per repaint %ld\n", cells / 1000);
    std::printf("%-38s %12s %12s %8s\n", "", "grid (ms)", "raw (ms)", "ratio");
    std::printf("%-38s %12.3f %12.3f %8.2f\n", "cell reads of a repaint (mean)", reading,
                rawSeconds, reading / rawSeconds);
    // Totals over the 1,000 repaints in seconds are the means in ms.
    std::printf("%-38s %12.3f\n", "mean repaint, drawing included", total);
    std::printf("%-38s %12.3f\n", "slowest repaint or thumb step", worst * 1000);
    std::printf("%-38s %12ld KB\n", "peak resident growth", growth);
    std::filesystem::remove_all(dir);
    return 0;
}
