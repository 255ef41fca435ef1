// Add/edit mode's table view over a million records beside raw SQLite on the
// same cells, in the same run:
//   table_bench [RECORDS] [DIRECTORY] [REPAINTS]
//       (defaults: 1000000, $TMPDIR, 1000)
// The program itself is started on the database, headless, as its tests
// start it, and its mode shows the records as a table: REPAINTS full
// repaints of 40 rows by 10 columns at random positions through the grid,
// then a thumb drag from top to bottom in 100 steps. The cell reads of a
// repaint are timed apart, as a paint makes them: the table view's own cell
// reads of the 40 rows and 10 columns between the paint's begin and end of
// reads. The reference fetches the same 40 rows at each position with a
// keyed query, right after the table's reads, so that both run under the
// same load. Printed: the cell reads of a repaint beside the raw fetch,
// the mean and slowest repaints and thumb steps with their drawing, and the
// growth of the peak resident size while the table is scrolled (the
// reference's page cache, at most SQLite's default 2 MB, counted in it).

#include "entry/entry_ids.h"
#include "entry/grid/table.h"
#include "entry/grid/tests/record_set_view.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/table/column.h"
#include "zvwin/front_end_program.h"

#include "platform/ostrel/visual/visual.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

constexpr int kRows = 40;
constexpr int kColumns = 10;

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
        for (int k = 0; k < kColumns; ++k)
            sqlite3_bind_text(ins, k + 2, gridtest::FieldText(i, k).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(ins);
    sqlite3_close(db);
}

// The raw keyed fetch of the same cells at a position, each text copied out
// as the table copies a cell's text.
class RawFetch {
public:
    explicit RawFetch(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(mDb, "SELECT * FROM t WHERE rowid >= ? ORDER BY rowid LIMIT 40", -1,
                           &mStatement, nullptr);
    }
    ~RawFetch() {
        sqlite3_finalize(mStatement);
        sqlite3_close(mDb);
    }
    RawFetch(const RawFetch&) = delete;
    RawFetch& operator=(const RawFetch&) = delete;

    // The seconds the fetch at `position` took.
    double At(long position) {
        const auto t = Clock::now();
        sqlite3_bind_int64(mStatement, 1, position);
        while (sqlite3_step(mStatement) == SQLITE_ROW)
            for (int k = 1; k <= kColumns; ++k) {
                const unsigned char* text = sqlite3_column_text(mStatement, k);
                std::snprintf(mBuffer, sizeof mBuffer, "%s", reinterpret_cast<const char*>(text));
            }
        sqlite3_reset(mStatement);
        return Seconds(t);
    }

private:
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mStatement = nullptr;
    char mBuffer[128] = {};
};

// A size in KB from /proc/self/status ("VmHWM", the peak resident size
// since the last ResetPeak; "VmRSS", the resident size now); -1 where the
// system does not tell it.
long StatusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

// The peak counted from now on (the databases were filled in this process):
// false when the system cannot restart it.
bool ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long peak = StatusKb("VmHWM");
    return peak >= 0 && peak <= StatusKb("VmRSS") + 1024;
}

// The table view among the windows inside `window`, or null.
cAddEditTableView* FindTable(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (auto* table = dynamic_cast<cAddEditTableView*>(cVisual::FromHandle(child)))
            return table;
        if (cAddEditTableView* table = FindTable(child))
            return table;
    }
    return nullptr;
}

// The rows the grid shows whole.
LONG RowsShown(cTable& grid) {
    const cRect visible = grid.GetVisibleRect();
    return grid.RowAt(visible.bottom) - grid.RowAt(visible.top);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    const long repaints = argc > 3 ? std::max(1L, std::atol(argv[3])) : 1000;
    dir /= "table_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // The program keeps its settings and its window's place under the run's
    // own directory, never the user's.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const std::filesystem::path own = dir / variable;
        std::filesystem::create_directories(own);
        std::filesystem::permissions(own, std::filesystem::perms::owner_all);
        setenv(variable, own.c_str(), 1);
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-bench-no-bus", 1);
    const std::string file = (dir / "Records.zdb").string();
    const std::string rawFile = (dir / "raw.sqlite").string();

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pick(0, std::max(records - kRows, 0L));
    std::vector<long> positions(static_cast<std::size_t>(repaints));
    for (long& p : positions)
        p = pick(random);

    std::printf("%ld records of ten fields\n", records);
    gridtest::FillDatabase(file, records);
    RawTable(rawFile, records);

    double worst = 0;
    double worstStep = 0;
    double steps = 0;
    double total = 0;
    double reading = 0;
    double rawSeconds = 0;
    long cells = 0;
    long growth = 0;
    {
        auto program = std::make_unique<cFrontEndProgram>(std::vector<std::string>{file});
        if (!program->Start())
            return 1;
        testkit::Pump();
        // The records shown as a table, as the user shows them: the view
        // command sent to the main window.
        const HWND frame = GetActiveWindow();
        SendMessage(frame, WM_COMMAND, kCmdFormViewOptions, 0);
        testkit::Pump();
        cAddEditTableView* shown = FindTable(frame);
        if (!shown) {
            std::fprintf(stderr, "the program did not show the records as a table\n");
            return 1;
        }
        cAddEditTableView& table = *shown;
        cTable& grid = *table.GetGrid();
        // The main window grown until the grid shows forty whole rows and
        // the ten columns.
        RECT outer{};
        GetWindowRect(frame, &outer);
        const LONG wide = 80 * kColumns + 200;
        for (int tries = 0; tries < 4 && RowsShown(grid) != kRows; ++tries) {
            GetWindowRect(frame, &outer);
            const LONG high =
                outer.bottom - outer.top + (kRows - RowsShown(grid)) * table.GetRowHeight();
            MoveWindow(frame, outer.left, outer.top, wide, high, TRUE);
            testkit::Pump();
        }
        if (RowsShown(grid) != kRows || table.GetColumns()->Count() != kColumns) {
            std::fprintf(stderr, "the grid shows %ld rows of %zu columns\n",
                         static_cast<long>(RowsShown(grid)), table.GetColumns()->Count());
            return 1;
        }
        std::vector<LONG> ids;
        for (LONG c = 0; c < kColumns; ++c) {
            LONG id = 0;
            table.GetColumns()->GetColumnId(c, id);
            ids.push_back(id);
        }
        if (!ResetPeak()) {
            std::fprintf(stderr, "the peak resident size cannot be restarted here\n");
            return 1;
        }
        RawFetch raw(rawFile);
        const long before = StatusKb("VmHWM");
        cString text;
        for (long p : positions) {
            // The cells a paint at `p` reads, read as the paint reads them.
            auto t = Clock::now();
            table.BeginCellReads();
            for (LONG row = p; row < p + kRows; ++row)
                for (const LONG id : ids) {
                    table.GetCellText(row, id, text);
                    ++cells;
                }
            table.EndCellReads();
            reading += Seconds(t);
            // Raw SQLite's fetch of the same cells, beside it under the same
            // load.
            rawSeconds += raw.At(p);
            // The repaint itself, its drawing and its cell reads.
            t = Clock::now();
            grid.ScrollToUnits(0, p);
            grid.Invalidate();
            grid.Update();
            const double took = Seconds(t);
            total += took;
            worst = std::max(worst, took);
        }
        int low = 0;
        int high = 0;
        GetScrollRange(table.GetHandle(), SB_VERT, &low, &high);
        for (int step = 0; step <= 100; ++step) {
            const auto t = Clock::now();
            testkit::DragScrollThumb(table.GetHandle(), SB_VERT, high / 100 * step);
            grid.Update();
            worstStep = std::max(worstStep, Seconds(t));
            steps += Seconds(t);
        }
        growth = StatusKb("VmHWM") - before;
        PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        program->Run();
    }

    const double n = static_cast<double>(repaints);
    std::printf("cells read per repaint %ld\n", cells / repaints);
    std::printf("%-38s %12s %12s %8s\n", "", "table (ms)", "raw (ms)", "ratio");
    std::printf("%-38s %12.3f %12.3f %8.2f\n", "cell reads of a repaint (mean)", reading / n * 1000,
                rawSeconds / n * 1000, reading / rawSeconds);
    std::printf("%-38s %12.3f\n", "mean repaint, drawing included", total / n * 1000);
    std::printf("%-38s %12.3f\n", "slowest repaint", worst * 1000);
    std::printf("%-38s %12.3f\n", "mean thumb step, drawing included", steps / 101 * 1000);
    std::printf("%-38s %12.3f\n", "slowest thumb step", worstStep * 1000);
    std::printf("%-38s %12ld KB\n", "peak resident growth", growth);
    std::filesystem::remove_all(dir);
    return 0;
}
