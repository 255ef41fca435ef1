// fuzz_seeds OUT CORPUS RES...: writes the generated seeds of the fuzz
// targets into OUT/<target>/: each compiled resource image of the build as
// it stands, its dialog templates and menu definitions as resources of their
// own, a few profiles, the delimited-text files of the shared corpus
// (CORPUS/csv, if it is there) behind the option bytes of the text target,
// its dBASE and Paradox tables (with their memo files) and worksheets behind
// the format bytes of the table and sheet targets, metafiles recorded by the
// metafile DC and a few made by hand, layout blocks the layout clipboard
// format writes of the program's stored value classes (each one record of
// the object stream, so the object stream's seeds too), and the engine's
// stored objects and character screens.
// Nothing here is kept in the repository: the seeds live in the build.

#include "controls/clipboard/clip_data.h"
#include "foundation/persist/font_ref.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "fuzz/fuzz_support.h"
#include "labels/label_size_info.h"
#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/text_shape.h"
#include "layout/stored/stored_layout.h"
#include "print/page_setup_info.h"
#include "print/printer_info.h"
#include "reports/colspec/column_spec.h"
#include "reports/columnar/columnar_column.h"
#include "reports/report_options.h"
#include "reports/report_parts_and_sort.h"

#include "foundation/persist/object_stream.h"
#include "platform/ostrel/memory_stream.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "platform/ostrel/visual/font.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/resource_image.h"
#include "platform/win/windows.h"
#include "tools/common/probe_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int gWritten = 0;

void Put(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    ++gWritten;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text target's first byte: bit 0 format 101, bits 1 to 3 the
// delimiter, bit 4 quotes.
constexpr unsigned char kTextOptions[] = {
    0x12, // comma, quotes, CR LF lines
    0x14, // tab, quotes
    0x13, // comma, quotes, LF lines
    0x0A, // the Return delimiter
    0x02, // comma, no quotes
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Le16(std::size_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string Le32(std::size_t v) {
    return Le16(v & 0xFFFF) + Le16((v >> 16) & 0xFFFF);
}

// The memo file beside a dBASE table: its base name, ".dbt" in any case.
std::string MemoBeside(const fs::path& table) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(table.parent_path(), error))
        if (entry.path().stem() == table.stem() &&
            Lower(entry.path().extension().string()) == ".dbt")
            return Read(entry.path());
    return {};
}

// The table target's input: the format byte, the table's length, the table
// and the memo file, each cut to the 64 KB the length can say.
void PutTables(const fs::path& out, const fs::path& corpus) {
    constexpr std::size_t kLongest = 0xFFFF;
    for (const char* kind : {"dbase", "paradox"}) {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(corpus / kind, error)) {
            const std::string extension = Lower(entry.path().extension().string());
            const bool paradox = extension == ".db";
            if (!entry.is_regular_file() || (!paradox && extension != ".dbf"))
                continue;
            const std::string table = Read(entry.path()).substr(0, kLongest);
            const std::string memo = paradox ? "" : MemoBeside(entry.path()).substr(0, kLongest);
            const std::vector<int> formats =
                paradox ? std::vector<int>{7, 8} : std::vector<int>{4, 5, 6};
            for (int format : formats)
                Put(out / "table_import",
                    entry.path().filename().string() + "_" + std::to_string(format),
                    std::string(1, static_cast<char>(format - 4)) + Le16(table.size()) + table +
                        memo);
        }
    }
}

// The sheet target's input: the format byte (10 + it), then the file. A file
// of a kind's folder gets that kind; a refused one every kind.
void PutSheets(const fs::path& out, const fs::path& corpus) {
    const std::map<std::string, int> kinds = {{"wks", 10},   {"wk1", 10},   {"wk3", 11},
                                              {"biff2", 12}, {"biff3", 13}, {"biff4", 14}};
    for (const char* kind : {"lotus", "excel"}) {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(corpus / kind, error)) {
            if (!entry.is_regular_file())
                continue;
            const std::string bytes = Read(entry.path());
            const auto own = kinds.find(entry.path().parent_path().filename().string());
            for (int format = 10; format <= 14; ++format)
                if (own == kinds.end() || own->second == format)
                    Put(out / "sheet_import",
                        entry.path().filename().string() + "_" + std::to_string(format),
                        std::string(1, static_cast<char>(format - 10)) + bytes);
        }
    }
}

// A standard metafile of the records given (each its function and parameter
// words), in memory or on disk.
std::string Metafile(WORD type, WORD version, const std::vector<std::vector<WORD>>& records) {
    std::string body;
    std::size_t largest = 3;
    for (const std::vector<WORD>& r : records) {
        const std::size_t words = 2 + r.size();
        largest = std::max(largest, words);
        body += Le32(words);
        for (WORD w : r)
            body += Le16(w);
    }
    body += Le32(3) + Le16(0); // the end record
    const std::size_t words = 9 + body.size() / 2;
    return Le16(type) + Le16(9) + Le16(version) + Le32(words) + Le16(0) + Le32(largest) + Le16(0) +
           body;
}

std::vector<std::string> Metafiles() {
    return {
        Metafile(1, 0x0300, {}),
        // Window origin and extent, a rectangle, a line.
        Metafile(1, 0x0300,
                 {{0x020B, 0, 0}, {0x020C, 200, 100}, {0x041B, 80, 60, 10, 5}, {0x0213, 32, 16}}),
        // A pen made and chosen, a polyline, on disk.
        Metafile(2, 0x0100,
                 {{0x02FA, 0, 1, 0, 0xFF, 0}, {0x012D, 0}, {0x0325, 3, 0, 0, 10, 10, 20, 0}}),
    };
}

std::string BlockBytes(HGLOBAL block) {
    std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
}

// A metafile of each kind of drawing record the metafile DC writes.
HMETAFILE RecordDrawing(int kind) {
    HDC dc = CreateMetaFile(nullptr);
    switch (kind) {
    case 0: { // lines and figures with a pen and a brush of their own
        HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
        HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 200));
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        MoveToEx(dc, 1, 2, nullptr);
        LineTo(dc, 40, 30);
        Rectangle(dc, 2, 2, 20, 10);
        Ellipse(dc, 5, 5, 30, 25);
        RoundRect(dc, 0, 0, 30, 20, 4, 4);
        Arc(dc, 0, 0, 20, 20, 0, 10, 10, 0);
        Pie(dc, 0, 0, 20, 20, 0, 10, 10, 0);
        const POINT points[] = {{0, 0}, {10, 3}, {4, 9}, {1, 8}};
        Polygon(dc, points, 4);
        Polyline(dc, points, 3);
        DeleteObject(pen);
        DeleteObject(brush);
        break;
    }
    case 1: { // text in a font, with its colours and alignment
        LOGFONT font{};
        font.lfHeight = -11;
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, "Arial");
        HFONT handle = CreateFontIndirect(&font);
        SelectObject(dc, handle);
        SetTextColor(dc, RGB(0, 128, 0));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_CENTER);
        TextOut(dc, 30, 4, "Zevra", 5);
        RECT box{0, 0, 60, 30};
        ExtTextOut(dc, 2, 14, ETO_CLIPPED, &box, "clip", 4, nullptr);
        DeleteObject(handle);
        break;
    }
    case 2: { // mapping, saved state, clipping and fills
        SaveDC(dc);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, 100, 50, nullptr);
        IntersectClipRect(dc, 0, 0, 50, 25);
        PatBlt(dc, 0, 0, 100, 50, BLACKNESS);
        SetPixel(dc, 3, 3, RGB(255, 255, 0));
        RestoreDC(dc, -1);
        break;
    }
    default: { // a bitmap transfer from a memory DC
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(6, 4, 1, 24, nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, 6, 4, WHITENESS);
        SetPixel(memory, 1, 1, RGB(10, 20, 30));
        BitBlt(dc, 2, 2, 6, 4, memory, 0, 0, SRCCOPY);
        StretchBlt(dc, 0, 0, 12, 8, memory, 0, 0, 6, 4, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        break;
    }
    }
    return CloseMetaFile(dc);
}

void PutMetafiles(const fs::path& out) {
    for (int kind = 0; kind < 4; ++kind) {
        HMETAFILE metafile = RecordDrawing(kind);
        if (metafile) {
            const std::string bytes = BlockBytes(GetMetaFileBits(metafile));
            Put(out / "metafile_playback", "recorded_" + std::to_string(kind), bytes);
            Put(out / "metafile", "recorded_" + std::to_string(kind), bytes);
        }
    }
}

void PutLayoutBlocks(const fs::path& out) {
    ValueTypesStartup();
    PictureFitStartup();
    FontRegistryStartup();
    cLayoutClipData kind(RegisterClipboardFormat(kLayoutClipboardFormat));
    // A block is exactly one record of the object stream.
    auto put = [&](const std::string& name, const cObject* object) {
        const std::string bytes = BlockBytes(kind.MakeClipboardData(object));
        Put(out / "layout_clip", name, bytes);
        Put(out / "object_stream", name, bytes);
        // The same record as a form's body (kind index 6), closed by its zero.
        Put(out / "stored_task", "form_" + name,
            std::string(1, '\6') + bytes + std::string(1, '\0'));
    };
    put("null", nullptr);
    cPictureFit fit;
    fit.mFitMode = kFitKeepRatio;
    fit.mVerticalAlign = kAlignCentre;
    put("picture_fit", &fit);
    const cPersistentString text("a layout's text");
    put("string", &text);
    cPersistentMetafile picture(RecordDrawing(0), cRect{0, 0, 40, 30});
    put("metafile", &picture);
    cPersistentBitmap bitmap(6, 3);
    put("bitmap", &bitmap);
    cFontRegistry registry;
    cFontRef ref(&registry, cFont(cString("Times New Roman"), 14, 1));
    put("font_registry", &registry);
}

// One object's record as the object stream writes it.
std::string RecordOf(const cPersistent& part) {
    cMemoryStream memory;
    cObjectStream stream(&memory);
    stream.WriteObject(&part, true);
    return memory.Bytes();
}

// The print information's records as its writers make them: the page
// set-up, and the printer of the PDF printer with its device mode.
void PutPrintInfo(const fs::path& out) {
    cPageSetupInfo setup;
    setup.SetOrientation(1);
    Put(out / "print_info", "page_setup", std::string(1, '\0') + RecordOf(setup));
    cPrinterInfo printer{cStreamInit{}};
    printer.SetNames("PDF", "PDF", "FILE:");
    printer.FitDevModeToPrinter();
    Put(out / "print_info", "printer", std::string(1, '\1') + RecordOf(printer));
}

// A label layout's body (kind index 9) as its task writes it: the label
// size, the layout, the page set-up and the closing zero.
void PutLabelTask(const fs::path& out) {
    LabelsStartup();
    cMemoryStream memory;
    {
        cObjectStream stream(&memory);
        cLabelSizeInfo size;
        size.SetLabelWidth(cLength(2.625, kAxisHorizontal));
        size.mShape = kLabelShapeRound;
        stream.WriteObject(&size, true);
        cGraphicList layout(nullptr);
        layout.Append(
            std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(), cRect{4, 4, 60, 20}));
        stream.WriteObject(&layout, true);
        cPageSetupInfo setup;
        stream.WriteObject(&setup, true);
    }
    Put(out / "stored_task", "label",
        std::string(1, '\x09') + memory.Bytes() + std::string(1, '\0'));
}

// The free-form reports' records as their writers make them: a part with a
// break, a sort entry, the options, and the parts and sort entries of a
// report in their holder.
void PutReportRecords(const fs::path& out) {
    FreeFormReportsStartup();
    cReportPartList parts;
    parts.Append(std::make_unique<cReportPart>(kPartPageHeader, cRect{0, 0, 3672, 50}));
    parts.Append(std::make_unique<cReportPart>(
        cReportPartRecord{kPartLeadingSub, kBreakOnField, 2, 0, 1, 1, 1}, cRect{0, 50, 3672, 90}));
    parts.Append(std::make_unique<cReportPart>(kPartBody, cRect{0, 90, 3672, 200}));
    parts.Append(std::make_unique<cReportPart>(
        cReportPartRecord{kPartTrailingSub, kBreakOnColumn, 0, 30, 0, 4, 0},
        cRect{0, 200, 3672, 240}));
    cReportSortList sorts;
    sorts.Append(std::make_unique<cReportSortEntry>(2, 10, 1, kSortOrderPlain));
    sorts.Append(std::make_unique<cReportSortEntry>(0, 30, 0, kSortOrderYear));
    cReportOptions options;
    options.mBlankAsZero = 1;
    Put(out / "object_stream", "report_part", RecordOf(*parts.At(1)));
    Put(out / "object_stream", "report_sort_entry", RecordOf(*sorts.At(1)));
    Put(out / "object_stream", "report_options", RecordOf(options));
    Put(out / "object_stream", "report_parts_and_sort", RecordOf(cReportPartsAndSort(&parts, &sorts)));
}

void PutStoredLayouts(const fs::path& out) {
    StartStoredLayoutClasses();
    const cDrawingAttributes a = DefaultDrawingAttributes();
    cGraphicList empty(nullptr);
    Put(out / "stored_layout", "empty", WriteStoredLayout(empty));
    cGraphicList layout(nullptr);
    auto group = std::make_unique<cGroupShape>(&layout, a, cRect{0, 0, 100, 100});
    group->GetMembers()->Append(std::make_unique<cEllipseShape>(nullptr, a, cRect{0, 0, 40, 40}));
    group->GetMembers()->Append(
        std::make_unique<cLineShape>(nullptr, a, cPoint{60, 20}, cPoint{10, 50}));
    layout.Append(std::move(group));
    layout.Append(std::make_unique<cRectShape>(&layout, a, cRect{10, 20, 110, 70}));
    layout.Append(std::make_unique<cRoundRectShape>(&layout, a, cRect{5, 6, 70, 80}));
    layout.Append(std::make_unique<cGraphicObject>(&layout, a));
    const std::string bytes = WriteStoredLayout(layout);
    Put(out / "stored_layout", "shapes", bytes);
    Put(out / "object_stream", "stored_layout", bytes);
    Put(out / "layout_clip", "stored_layout", bytes);

    // A form: a caption, labelled fields of each kind, a button and a
    // bitmap, with their texts, fonts and program texts.
    cGraphicList form(nullptr);
    form.Append(std::make_unique<cDisplayText>(&form, a, cRect{10, 5, 300, 30},
                                               cString("Orders <<Page>>"),
                                               cFont(cString("Courier New"), 10, kFontBold), 0x11));
    const cString defining("Qty * Price"), program("Qty > 0");
    auto field = std::make_unique<cDisplayField>(&form, a, cRect{150, 40, 285, 65}, 3,
                                                 kFieldKindDerived, 0x5, 20, 1, &defining);
    field->SetProgramText1(&program);
    field->SetTabOrder(2);
    auto label = std::make_unique<cTextShape>(&form, a, cRect{10, 40, 145, 65}, cString("Total"));
    label->LinkToField(field.get());
    form.Append(std::move(label));
    form.Append(std::move(field));
    auto button = std::make_unique<cButtonShape>(&form, a, cRect{10, 80, 120, 110});
    const cString script("Overdue orders");
    button->SetAttachment(&script);
    form.Append(std::move(button));
    auto bitmap = std::make_unique<cBitmapShape>(&form, a, cRect{130, 80, 140, 90});
    bitmap->SetBitmap(std::make_unique<cPersistentBitmap>(2, 2));
    form.Append(std::move(bitmap));
    Put(out / "stored_layout", "form", WriteStoredLayout(form));
}

// A database the engine makes, with a field of each type, a few records
// and an indexed field: the database file behind the target's byte, as it
// stands and to be sealed again after a change.
void DatabaseSeeds(const fs::path& folder) {
    const fs::path work = fuzz::RunFolder("seed_db");
    const std::string file = (work / "seed.zdb").string();
    {
        probe::cProbeSession session;
        if (session.Start(file) != 0 || DbCreateDatabase(session.n()) != 0)
            return;
        const struct {
            const char* label;
            WORD type;
        } fields[] = {{"Name", DBTYPE_TEXT},   {"Born", DBTYPE_DATE}, {"At", DBTYPE_TIME},
                      {"Paid", DBTYPE_MONEY},  {"N", DBTYPE_NUMBER},  {"Ok", DBTYPE_YESNO},
                      {"Kind", DBTYPE_KEYWORD}};
        std::vector<WORD> ids;
        for (const auto& f : fields) {
            DBFIELDFORMAT format{};
            format.type = f.type;
            format.decimals = f.type == DBTYPE_NUMBER ? 2 : -1;
            format.commas = 1;
            format.indexed = f.type == DBTYPE_TEXT;
            WORD id = 0;
            DbGetFieldList(session.n(), f.label, &format, &id);
            ids.push_back(id);
        }
        const char* rows[][7] = {
            {"Smith", "3/4/1910", "7:30", "12.25", "1e63", "yes", "a"},
            {"Jones\xFF\x01second line", "12/31/1999", "23:59:59", "-899999999999999.99",
             "-0.000001", "no", "b"},
            {"", "", "", "", "", "", ""},
        };
        for (const auto& row : rows) {
            WORD record = 0;
            DbCreateHandle(session.n(), &record, DBHANDLE_RECORD);
            for (std::size_t i = 0; i < ids.size(); ++i)
                DbPutFieldText(session.n(), record, ids[i], row[i],
                               static_cast<WORD>(std::strlen(row[i])));
            DbAddRecord(session.n(), record);
            DbFreeHandle(session.n(), record);
        }
    }
    const std::string bytes = Read(file);
    Put(folder, "people", std::string(1, '\0') + bytes);
    Put(folder, "people_sealed", std::string(1, '\1') + bytes);
}

// Super-journals as a writer ended mid-commit leaves them: listing the two
// files' journals, or a rebuilt index file's journal that names it (its
// header synced whole) or not, behind the super-journal's length (0x01 is the
// run's folder).
void SuperJournalSeeds(const fs::path& folder) {
    auto seed = [&](const char* name, const std::string& list, const std::string& journal) {
        std::string bytes(2, '\0');
        bytes[0] = static_cast<char>(list.size() >> 8);
        bytes[1] = static_cast<char>(list.size());
        Put(folder, name, bytes + list + journal);
    };
    const std::string both = std::string("\x01" "fuzz.zdb-journal\0\x01" "fuzz.zdx-journal\0", 36);
    const std::string rebuilt =
        std::string("\x01" "fuzz.zdb-journal\0\x01" "fuzz.zdx.rebuild-journal\0", 44);
    const std::string header =
        std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + std::string(504, '\0');
    seed("both_gone", both, "");
    seed("rebuilt_naming", rebuilt, "\x01" + header);
    seed("rebuilt_unsynced", rebuilt, std::string(1, '\x01') + std::string(512, '\0'));
    seed("rebuilt_other", rebuilt, std::string(1, '\0') + header);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT CORPUS [IMAGE.res ...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path corpus = argv[2];
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // the recorder measures text

    for (int i = 3; i < argc; ++i) {
        const fs::path file = argv[i];
        const std::string bytes = Read(file);
        const std::string stem = file.stem().string();
        Put(out / "resource_image", stem + ".res", bytes);
        try {
            const win::ResourceImage image(bytes.data(), bytes.size());
            int n = 0;
            for (const win::ResourceEntry& e : image.entries()) {
                const std::string data(reinterpret_cast<const char*>(e.data), e.size);
                const std::string name = stem + "_" + std::to_string(n++);
                if (e.type.isOrdinal && e.type.ordinal == 5)
                    Put(out / "dialog_template", name, data);
                if (e.type.isOrdinal && e.type.ordinal == 300)
                    Put(out / "menu_definition", name, data);
                if (e.type.isOrdinal && e.type.ordinal == 400)
                    Put(out / "assistant_language", name, data);
                // The shipped label types are a label-type file's bytes.
                if (e.type.isOrdinal && e.type.ordinal == 310)
                    Put(out / "label_type_file", name, data);
            }
        } catch (const win::ResourceImageError& e) {
            std::fprintf(stderr, "fuzz_seeds: %s: %s\n", file.c_str(), e.what());
            return 1;
        }
    }

    PutPrintInfo(out);
    PutLabelTask(out);
    PutReportRecords(out);
    Put(out / "label_type_file", "empty", std::string("\x1AZVML\0\0\0", 8));

    const std::vector<std::string> profiles = {
        "[Preferences]\r\nUnits=inches\r\nRecent1=C:\\\\DATA\\\\ONE.ZDB\r\n\r\n[Window]\r\n"
        "x=10\r\ny=-20\r\n",
        "; a comment\n[a]\nk = \"quoted value\" \nk=second\n[A]\nk=third\n[b\nnot a key\n=no "
        "key\n",
        "no section=1\n[ spaced section ]\n  key  =  value  \n[]\n[x]y]\nz=1\n",
    };
    for (std::size_t i = 0; i < profiles.size(); ++i)
        Put(out / "profile", "profile_" + std::to_string(i), profiles[i]);

    // Render requests: a lParam's eight bytes, then a block holding a name.
    const std::vector<std::string> requests = {
        std::string("\x14\x00\x03\x00\x00\x00\x00\x00/tmp/records.txt\0", 25),
        std::string("\x04\x00\x01\x00\x01\x00\x00\x00no end", 14),
        std::string("\0\0\0\0\0\0\0\0", 8),
    };
    for (std::size_t i = 0; i < requests.size(); ++i)
        Put(out / "render_request", "request_" + std::to_string(i), requests[i]);

    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "csv", error)) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = Read(entry.path());
        for (unsigned char option : kTextOptions)
            Put(out / "text_import",
                entry.path().filename().string() + "_" + std::to_string(option),
                std::string(1, static_cast<char>(option)) + bytes);
    }
    const std::vector<std::string> texts = {
        "a,\"b,\"\"c\"\"\",d\r\nline\xFF\x01two,\"x\r\ny\"\r\n",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9,\xE2\x82\xAC\n",
        std::string("\xFF\xFE"
                    "a\0,\0b\0\r\0\n\0",
                    12),
        "f1\r\nf2\r\n\r\nf3\r\n\r\n",
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (unsigned char option : kTextOptions)
            Put(out / "text_import", "text_" + std::to_string(i) + "_" + std::to_string(option),
                std::string(1, static_cast<char>(option)) + texts[i]);
    // Record texts as the filters hand them to the import: fields on lines,
    // blanks before and after, carriage returns alone and in pairs.
    const std::vector<std::string> records = {" ab \nc\n", "a\r\rb\nc\rd", "\n\n  \nx", "   ",
                                              "a\r\r\r\n\r\rb"};
    for (std::size_t i = 0; i < records.size(); ++i)
        Put(out / "import_record", "record_" + std::to_string(i), records[i]);
    // Stored export specifications: the block's length, the block (format
    // id, option string), the fields' positions.
    const std::vector<std::string> exportSpecs = {
        std::string("\x09\x00\x01\x00"
                    "103,1,0"
                    "2\n1\n3",
                    16),
        std::string("\x02\x00\x05\x00"
                    "1\n\n3\n",
                    9),
        std::string("\x04\x00\x07\x00"
                    "1\x00"
                    "1\n1\nx\n2201",
                    16),
    };
    for (std::size_t i = 0; i < exportSpecs.size(); ++i)
        Put(out / "export_spec", "spec_" + std::to_string(i), exportSpecs[i]);

    PutTables(out, corpus);
    PutSheets(out, corpus);
    const std::vector<std::string> metafiles = Metafiles();
    for (std::size_t i = 0; i < metafiles.size(); ++i)
        Put(out / "metafile", "metafile_" + std::to_string(i), metafiles[i]);
    PutMetafiles(out);
    PutLayoutBlocks(out);
    PutStoredLayouts(out);

    // Stored objects as the engine writes them, behind their owner kind.
    const std::vector<std::pair<WORD, dbeng::ObjectTexts>> objects = {
        {9,
         {{1, std::string("\x01\x00"
                          "A\x00",
                          4)},
          {3, std::string("\x02\x00"
                          "D\x00",
                          4)}}},
        {8,
         {{2, "Boston"},
          {7, "a\xFF\x01"
              "b"}}},
        {11, {}},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const WORD owner = objects[i].first;
        std::string bytes{static_cast<char>(owner & 0xFF), static_cast<char>(owner >> 8)};
        bytes += dbeng::WriteObjectData(owner, objects[i].second);
        Put(out / "object_data", "object_" + std::to_string(i), bytes);
    }
    // The structure table: one empty row, rows of texts, a block that ends
    // inside a row, a last cell without its zero.
    const std::vector<std::string> tables = {
        std::string(5, '\0'),
        std::string("a\0b\0c\0d\0e\0"
                    "Caf\xE9\0\0\0\0long cell text\0",
                    33),
        std::string("x\0y\0", 4),
        std::string("x\0y\0z", 5),
    };
    for (std::size_t i = 0; i < tables.size(); ++i)
        Put(out / "table_rows", "table_" + std::to_string(i), tables[i]);
    // Criteria of each field type and programs, behind their choice byte.
    const std::vector<std::pair<unsigned char, std::string>> expressions = {
        {4, "Sm* or ?at or not \"a\"\"b\" or Bat..Cat"},
        {0, ">=5 or 1..10 or = or <>"},
        {2, "01/01/2024..12/31/2024"},
        {5, "blue* or >x"},
        {8, "if [First name] = \"x\" then Qty := ROUND(Qty * 1.5, 2); goto Day else "
            "confirm \"Sure?\" end"},
    };
    for (std::size_t i = 0; i < expressions.size(); ++i)
        Put(out / "expression", "expression_" + std::to_string(i),
            std::string(1, static_cast<char>(expressions[i].first)) + expressions[i].second);
    // Column specifications of both dialects, behind their capacity byte
    // (below 128: twice the text's length), with attribute markers.
    const std::vector<std::string> columnSpecs = {
        "3 AS T TL(Total) H(1.5IN:Name) F(JR N2)",
        "\xFF\x80" "12 DB MB STL(By day\xFF\x81!\xFF\x91) SSTD MAX F(D20 U C)",
        "H(20:1IN:Head!line) HS(x) K P I",
        "#12 ROW SCALE(0.5) S(2) SUMMARY HS(Sum) F(N2",
    };
    for (std::size_t i = 0; i < columnSpecs.size(); ++i)
        for (const char* target : {"column_spec", "column_spec_crosstab"})
            Put(out / target, "spec_" + std::to_string(i), std::string(1, '\0') + columnSpecs[i]);
    // A columnar report's column list: an object-stream record, and the body
    // of a columnar task (kind index 9) holding it.
    {
        FontRegistryStartup();
        PictureFitStartup();
        ColumnarStartup();
        cColumnarColumnList list;
        auto field = std::make_unique<cColumnarColumn>(list, 1);
        field->mHeading.AssignText("Name");
        field->mSummaryOn[7] = 1;
        list.Add(std::move(field));
        auto derived = std::make_unique<cColumnarColumn>(list, 0);
        derived->mFormula.AssignText("[Amount] * 2");
        list.Add(std::move(derived));
        cMemoryStream bytes;
        cObjectStream stream(&bytes);
        stream.WriteObject(&list, true);
        Put(out / "object_stream", "columnar_columns", bytes.Bytes());
        Put(out / "stored_task", "columnar_task",
            std::string(1, '\x09') + bytes.Bytes() + std::string(1, '\0'));
    }
    // The interpreter's seeds are the compiled lists of the same texts.
    for (std::size_t i = 0; i < columnSpecs.size(); ++i) {
        std::vector<WORD> codes(2 * columnSpecs[i].size() + 2);
        const int n = CompileColumnSpec(static_cast<int>(codes.size()), 0, codes.data(),
                                        columnSpecs[i].c_str());
        std::string bytes;
        for (int w = 0; w < n; ++w) {
            bytes.push_back(static_cast<char>(codes[w] & 0xFF));
            bytes.push_back(static_cast<char>(codes[w] >> 8));
        }
        Put(out / "column_codes", "codes_" + std::to_string(i), bytes);
    }
    // Questions for the query assistant: typed, with choices taken after.
    const std::vector<std::string> questions = {
        "show the customers in Boston\n#\x01",
        "find records whose amount is over 100 sorted by name descending",
        "list customers whose city is Boston or Salem and paid is no",
        "show customers whose joined is between 1/1/2020 and 12/31/2020",
        "change paid to yes for customers in Salem",
        "\n#\x01\n#\x01\n#\x03\n#\x01\n#\x01",
        "show customers whose name is \"Bob or \"\"Stone\"\"\"",
    };
    for (std::size_t i = 0; i < questions.size(); ++i)
        Put(out / "assistant_question", "question_" + std::to_string(i), questions[i]);
    // Character screens: a text run with line characters, a label and a
    // field area, field parts of one group, the end byte alone.
    const std::string header(dbeng::kScreenHeaderSize, '\0');
    const std::vector<std::string> screens = {
        header + std::string("\x81\x02\x09", 3) + "Name \xDA\xC4\xC4\xC4" + "\xFF",
        header + std::string("\x00\x00\x00\x00\x02\x03\x00\x00\x00\x05", 10) +
            "Name:" + std::string("\x00\x00\x01\x00\x82\x09\x00\x00\x00\x0A", 10) +
            std::string(10, ' ') + "\xFF",
        header + std::string("\x10\x00\x02\x0A\x04\x05", 6) + std::string(12, '\0') +
            std::string("\x10\x00\x02\x0A\x05\x05", 6) + std::string(12, '\0') + "\xFF",
        header + "\xFF",
    };
    for (std::size_t i = 0; i < screens.size(); ++i)
        for (const char* target : {"stored_screen", "screen_form"})
            Put(out / target, "screen_" + std::to_string(i), screens[i]);

    // Task bodies: the kind byte (an index into 8, 9, 11, 17, 18, 19), then
    // the objects with their tags and header bytes and the closing zero.
    const auto object = [](char tag, const std::string& header, WORD owner,
                           const dbeng::ObjectTexts& texts) {
        return std::string(1, tag) + header + dbeng::WriteObjectData(owner, texts);
    };
    const std::string retrieve = object('\x01', "\x01", 8, {{1, "B*"}});
    const std::string sort = object('\x03', "", 9,
                                    {{1, std::string("\x01\x00"
                                                     "D\x00",
                                                     4)}});
    const std::vector<std::string> tasks = {
        std::string(1, '\0') + retrieve + std::string(1, '\0'),
        std::string(1, '\1') + sort + std::string(1, '\0'),
        std::string(1, '\2') + object('\x04', "\x07", 11, {{2, "Amount + 1"}}) + retrieve + sort +
            std::string(1, '\0'),
        std::string(1, '\3') + object('\x11', "", 17, {}) +
            std::string("\x0C\x03\x00"
                        "tab",
                        6) +
            retrieve + sort + std::string(1, '\0'),
        std::string(1, '\4') + std::string(1, '\0'),
    };
    for (std::size_t i = 0; i < tasks.size(); ++i)
        Put(out / "stored_task", "task_" + std::to_string(i), tasks[i]);

    // Answers of the query assistant: the head of eleven index words and the
    // action code, then the items, each starting with its number (the stored
    // forms of the retrieve and kind-4 objects above start with theirs).
    const auto answer = [](WORD action, const std::vector<std::string>& items) {
        std::string block(24, '\0');
        const auto put = [&block](std::size_t at, WORD value) {
            block[at] = static_cast<char>(value & 0xFF);
            block[at + 1] = static_cast<char>(value >> 8);
        };
        put(22, action);
        for (const std::string& item : items) {
            const auto n = static_cast<unsigned char>(item[0]);
            put(2u * (n - 1u), static_cast<WORD>(block.size() + 1));
            block += item;
        }
        return block;
    };
    // Bytes with NULs in them, the literal's own NUL left off.
    const auto bytes = []<std::size_t N>(const char(&text)[N]) { return std::string(text, N - 1); };
    const std::string columns = bytes("\x02\x01\x00"
                                      "Name\0SAT\0\x03\x00"
                                      "Amount\0C\0\0\0");
    const std::string sorts = bytes("\x03\x01\x00"
                                    "A\0\x03\x00"
                                    "DK\0\0\0");
    const std::string seconds = bytes("\x05\x03\x00"
                                      "Total\0\0\0");
    const std::vector<std::string> answers = {
        answer(3, {retrieve, sorts}),
        answer(1, {retrieve, columns, sorts, seconds}),
        answer(6, {retrieve, sorts, object('\x04', "\x07", 11, {{2, "Amount + 1"}})}),
        answer(12, {bytes("\x07\x01\x02"
                          "Big orders\0"),
                    bytes("\x08"),
                    bytes("\x09\x08\x00"
                          "April\0")}),
    };
    for (std::size_t i = 0; i < answers.size(); ++i)
        Put(out / "spec_record", "answer_" + std::to_string(i), answers[i]);
    DatabaseSeeds(out / "database_file");
    SuperJournalSeeds(out / "super_journal");

    std::printf("fuzz_seeds: %d seeds in %s\n", gWritten, out.c_str());
    return 0;
}
