/*
 * Turns stored character screens into a plan of labels, fields, texts and lines, and hands that
 * plan to the layout services. A reader decodes one entry at a time, and the conversion loop
 * places it on a page of character cells. Text runs also note their box-drawing cells in a shared
 * grid, from which the lines are made once the entries have ended. The field counter runs on from
 * screen to screen, so database fields are dealt out in the order the field entries are met.
 * Measure has to come first, because its cell size and font go into what is made.
 */
#include "engine/session/db_layout_builder.h"

#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"
#include "platform/win/gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// The directions a line leaves a cell's centre in.
constexpr BYTE kUp = 0x1;
constexpr BYTE kRight = 0x2;
constexpr BYTE kDown = 0x4;
constexpr BYTE kLeft = 0x8;

// The box-drawing characters of code page 437 (single and double lines
// alike) as the directions of their lines; every other character is 0.
BYTE LineMask(BYTE c) {
    struct Entry {
        BYTE mask;
        std::initializer_list<BYTE> characters;
    };
    // Each mask is the sum of the direction bits above. 0xBF, for example, is a corner with lines
    // going down and left, so it stands under 0x4 + 0x8 = 0xC.
    static const Entry kMasks[] = {
        {0x5, {0xB3, 0xBA}},
        {0xD, {0xB4, 0xB5, 0xB6, 0xB9}},
        {0xC, {0xB7, 0xB8, 0xBB, 0xBF}},
        {0x9, {0xBC, 0xBD, 0xBE, 0xD9}},
        {0x3, {0xC0, 0xC8, 0xD3, 0xD4}},
        {0xB, {0xC1, 0xCA, 0xCF, 0xD0}},
        {0xE, {0xC2, 0xCB, 0xD1, 0xD2}},
        {0x7, {0xC3, 0xC6, 0xC7, 0xCC}},
        {0xA, {0xC4, 0xCD}},
        {0xF, {0xC5, 0xCE, 0xD7, 0xD8}},
        {0x6, {0xC9, 0xD5, 0xD6, 0xDA}},
    };
    for (const Entry& entry : kMasks)
        if (std::find(entry.characters.begin(), entry.characters.end(), c) !=
            entry.characters.end())
            return entry.mask;
    return 0;
}

// The text-format bits of a field's alignment (its format record's word
// at offset 2: 2 centred, 3 right, anything else left).
WORD AlignmentBits(WORD alignment) {
    // 0x10 is part of each answer and only the low bits vary, so a format record left zeroed gives
    // plain left alignment.
    switch (alignment) {
    case 2:
        return 0x11;
    case 3:
        return 0x12;
    default:
        return 0x10;
    }
}

// Going through signed char makes 0xFF come out as -1 and 0x80 as -128; a direct cast would give
// 255 and 128.
SHORT Signed(BYTE b) {
    return static_cast<SHORT>(static_cast<signed char>(b));
}

// The columns of an entry that lie on the screen: [first, end).
void VisibleColumns(SHORT column, SHORT length, int& first, int& end) {
    // The end is clamped to no less than first, so a run wholly off the screen comes out empty,
    // never reversed. Column -3 with length 10 gives [0, 7), column 75 with length 10 gives [75,
    // 80), and column 90 gives [80, 80).
    first = std::clamp<int>(column, 0, kScreenColumns);
    end = std::clamp<int>(column + std::max<SHORT>(length, 0), first, kScreenColumns);
}

} // namespace

// ---- the screen reader -------------------------------------------------------------

cDbScreenReader::~cDbScreenReader() = default;

// Only the pointer is kept, so the bytes must stay in place while entries are read. A size of 26
// or less leaves no entry, and the first Next answers false.
void cDbScreenReader::Start(const BYTE* screen, std::size_t size) {
    mData = screen;
    mSize = size;
    mCurrent = kScreenHeaderBytes;
    mHasPrevious = false;
}

// The first byte, and for labels byte 4 too, decides the entry's form and so its size. The
// position moves only on success: after a false answer at the end, another call stops at the same
// place, which the nested loop in ConvertScreen relies on.
bool cDbScreenReader::Next(cScreenEntry& entry) {
    if (!mData || mCurrent >= mSize)
        return false;
    const BYTE* e = mData + mCurrent;
    const std::size_t left = mSize - mCurrent;
    const BYTE b0 = e[0];
    // This test must come before the one for bit 0x80, which 0xFF also has; the end byte would
    // otherwise be read as a text run on row 127.
    if (b0 == 0xFF)
        return false;
    std::size_t size = 0;
    std::size_t textAt = 0;
    entry = cScreenEntry{};
    if (b0 & 0x80) {
        if (left < 3)
            return false;
        // The size takes the length byte as unsigned while entry.length takes it as signed. A byte
        // of 200 therefore makes an entry of 203 bytes with length -56: it is stepped over whole
        // and yields no text.
        size = 3 + e[2];
        entry.kind = cScreenEntry::Text;
        entry.row = static_cast<SHORT>(b0 & 0x7F);
        entry.column = Signed(e[1]);
        entry.length = Signed(e[2]);
        textAt = 3;
    } else if (b0 <= 0x0F) {
        if (left < 10)
            return false;
        size = 10 + e[9];
        entry.kind = (e[4] & 0x80) ? cScreenEntry::FieldArea : cScreenEntry::Label;
        entry.row = static_cast<SHORT>(e[4] & 0x7F);
        entry.column = Signed(e[5]);
        entry.length = Signed(e[9]);
        entry.group = entry.kind == cScreenEntry::FieldArea ? Signed(e[2]) : 0;
        textAt = 10;
    } else {
        size = 18;
        if (left < size)
            return false;
        entry.kind = cScreenEntry::FieldPart;
        entry.row = Signed(e[4]);
        entry.column = Signed(e[5]);
        entry.length = Signed(e[3]);
        entry.group = Signed(e[2]);
    }
    // Checked before the text is copied, so a text length that reaches past the buffer ends the
    // screen here instead of being read.
    if (size > left)
        return false;
    if ((entry.kind == cScreenEntry::Text || entry.kind == cScreenEntry::Label) &&
        entry.length > 0) {
        // As many characters as the length gives, of those the entry holds.
        const std::size_t n = std::min<std::size_t>(entry.length, size - textAt);
        entry.text = cString(std::string(reinterpret_cast<const char*>(e + textAt), n));
    }
    mPrevious = mCurrent;
    mHasPrevious = true;
    mCurrent += size;
    return true;
}

// Clearing the flag limits this to one step: a second call without a Next between them does
// nothing.
void cDbScreenReader::PushBack() {
    if (mHasPrevious) {
        mCurrent = mPrevious;
        mHasPrevious = false;
    }
}

// ---- the builder -----------------------------------------------------------------

cDbLayoutBuilder::cDbLayoutBuilder(cDbSession* session)
    : mSession(session), mDatabase(session ? session->GetDatabase() : nullptr) {}

cDbLayoutBuilder::~cDbLayoutBuilder() = default;

// Uses a memory device context for the measuring only. Without this call the font stays null and
// the cells keep their default 8 by 20.
void cDbLayoutBuilder::Measure(const cFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(font.GetObjectHandle()));
    SIZE size{};
    GetTextExtentPoint(dc, "M", 1, &size);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // A font must not stay selected in a device context that is being deleted, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    mCharWidth = static_cast<WORD>(std::max<LONG>(size.cx, 1));
    mLineHeight = static_cast<WORD>(metrics.tmHeight + metrics.tmExternalLeading + 6);
    mFont = &font;
}

cRect cDbLayoutBuilder::EntryRect(SHORT row, SHORT column, SHORT length) const {
    // Cells start 10 units from the left, and pages follow each other downwards without a gap.
    // With cells of 8 by 20, page 1, row 2, column 5 and length 4 give top (21 + 2) * 20 = 460,
    // left 50, right 82 and bottom 480.
    const LONG top = (LONG{mPage} * kScreenRows + row) * mLineHeight;
    return cRect{10 + LONG{column} * mCharWidth, top, 10 + LONG{column + length} * mCharWidth,
                 top + mLineHeight};
}

std::unique_ptr<cPersistent> cDbLayoutBuilder::BuildFromStoredForm() {
    cFormLayoutServices* layouts = FormLayoutServices();
    if (!layouts || !mSession)
        return nullptr;
    std::unique_ptr<cPersistent> layout = layouts->NewLayout();
    mGrid = std::make_unique<Grid>();
    // Reset once for the whole form and not for each screen, so that the second screen goes on
    // with the field after the first screen's last one.
    mFieldCounter = 0;
    std::unique_ptr<cDbHandle> list = mSession->QueryStoredItems(DBITEM_SCREEN, 0, nullptr);
    if (!list)
        return layout;
    // The queries of the screens, in order: the first n 4-byte values of
    // the list's 6n bytes.
    std::vector<std::array<BYTE, 4>> queries;
    {
        cLockedHandleData data(*list);
        // For 12 bytes n is 2: the queries are bytes 0 to 3 and 4 to 7, and the last four bytes
        // are not used.
        const std::size_t n = data.Size() / 6;
        for (std::size_t i = 0; i < n; ++i) {
            std::array<BYTE, 4> query{};
            std::memcpy(query.data(), data.Data() + 4 * i, 4);
            queries.push_back(query);
        }
    }
    // The page number is the place in the list, so a screen that is skipped leaves its 21 lines
    // empty and the later ones keep their positions.
    for (std::size_t page = 0; page < queries.size(); ++page) {
        std::unique_ptr<cDbHandle> screen = mSession->QueryList(queries[page].data(), 4, nullptr);
        if (!screen)
            continue;
        cFormPlan plan;
        plan.font = mFont;
        {
            cLockedHandleData data(*screen);
            ConvertScreen(data.Data(), data.Size(), static_cast<WORD>(page), plan);
        }
        layouts->AddPlanned(*layout, plan);
    }
    mGrid.reset();
    return layout;
}

void cDbLayoutBuilder::ConvertScreen(const BYTE* screen, std::size_t size, WORD page,
                                     cFormPlan& plan) {
    if (!mGrid)
        mGrid = std::make_unique<Grid>();
    // The grid is shared by all screens; without clearing it, the lines of the screen before would
    // be made again on this page.
    mGrid->fill(0);
    mPage = page;
    // Each frame is as wide as its characters in the font: the objects
    // take no inner margins at their sides, which would cut the text.
    plan.noSideMargins = true;
    if (!screen || size < kScreenHeaderBytes)
        return;
    mReader.Start(screen, size);
    // Index in plan.objects of the label waiting for a field, or -1. An index stays right when the
    // vector grows, where a pointer would not. It is local, so a label never links to a field on
    // another screen.
    int pendingLabel = -1;
    cScreenEntry entry;
    while (mReader.Next(entry)) {
        switch (entry.kind) {
        case cScreenEntry::Text:
            AddTextLine(entry, plan);
            break;
        case cScreenEntry::Label: {
            cFormPlanObject label;
            label.kind = cFormPlanObject::Kind::Label;
            int first = 0, end = 0;
            VisibleColumns(entry.column, entry.length, first, end);
            label.frame = EntryRect(std::clamp<SHORT>(entry.row, 0, kScreenRows - 1),
                                    static_cast<SHORT>(first), static_cast<SHORT>(end - first));
            // Only the characters on the screen.
            const std::string& text = entry.text.Str();
            // The characters left of the screen are dropped: "ABCDEFGH" at column -3 gives from =
            // 3 and the text "DEFGH". For a column beyond 80 the difference is negative and
            // becomes a huge unsigned number, so the test below fails and the label stays without
            // text.
            const std::size_t from = static_cast<std::size_t>(first - entry.column);
            if (from < text.size())
                label.text = cString(text.substr(from, static_cast<std::size_t>(end - first)));
            pendingLabel = static_cast<int>(plan.objects.size());
            plan.objects.push_back(std::move(label));
            break;
        }
        case cScreenEntry::FieldArea:
            AddField(entry, entry, plan, pendingLabel);
            break;
        case cScreenEntry::FieldPart: {
            // Consecutive parts of one group are one field over their rows.
            const cScreenEntry first = entry;
            cScreenEntry last = entry;
            cScreenEntry next;
            while (mReader.Next(next)) {
                if (next.kind != cScreenEntry::FieldPart || next.group != first.group) {
                    // The entry that ended the group has already been read; the outer loop must
                    // get it again or it would be lost.
                    mReader.PushBack();
                    break;
                }
                last = next;
            }
            AddField(first, last, plan, pendingLabel);
            break;
        }
        }
    }
    // Lines come last because any text run may still change the grid. Appending them leaves the
    // label indices already stored in fields valid.
    AddGridLines(plan);
}

void cDbLayoutBuilder::AddTextLine(const cScreenEntry& entry, cFormPlan& plan) {
    // A run off the screen's rows writes no cell and makes no text.
    if (entry.row < 0 || entry.row >= kScreenRows)
        return;
    const std::string& text = entry.text.Str();
    const int length = static_cast<int>(text.size());
    int first = 0, end = 0;
    VisibleColumns(entry.column, static_cast<SHORT>(length), first, end);
    BYTE* cells = mGrid->data() + entry.row * kScreenColumns;
    int runStart = first;
    // Makes a text of the columns from runStart up to runEnd, unless they hold only spaces. "AB",
    // a vertical line and "CD" at column 10 give texts at columns 10 and 13 and a line cell at
    // column 12.
    auto endRun = [&](int runEnd) {
        if (runEnd > runStart) {
            const std::string run = text.substr(runStart - entry.column, runEnd - runStart);
            if (run.find_first_not_of(' ') != std::string::npos) {
                cFormPlanObject object;
                object.kind = cFormPlanObject::Kind::Text;
                object.frame = EntryRect(entry.row, static_cast<SHORT>(runStart),
                                         static_cast<SHORT>(runEnd - runStart));
                object.text = cString(run);
                plan.objects.push_back(std::move(object));
            }
        }
    };
    for (int column = first; column < end; ++column) {
        const BYTE c = static_cast<BYTE>(text[column - entry.column]);
        const BYTE mask = c >= 0x81 ? LineMask(c) : 0;
        // Written for plain characters too, so a later run that covers an earlier line character
        // removes its line.
        cells[column] = mask;
        if (mask != 0) {
            endRun(column);
            runStart = column + 1;
        }
    }
    endRun(end);
}

// Takes the next database field and frames it from the start of the first part to the end of the
// last; for a field area both are the same entry. The label is used up here, so a second field
// after one label gets none.
void cDbLayoutBuilder::AddField(const cScreenEntry& first, const cScreenEntry& last,
                                cFormPlan& plan, int& pendingLabel) {
    if (!mDatabase)
        throw cEngineError(mSession ? mSession->GetSessionNumber() : 0, DBERR_BADARGUMENT,
                           __LINE__);
    const WORD fieldId = mDatabase->GetFieldIdByIndex(mFieldCounter);
    // Counts field entries off the screen as well, since skipping one would give every later entry
    // the wrong field.
    ++mFieldCounter;
    DBFIELDFORMAT format{};
    mDatabase->GetFieldFormat(fieldId, &format);

    cFormPlanObject field;
    field.kind = cFormPlanObject::Kind::Field;
    field.fieldId = fieldId;
    field.alignment = AlignmentBits(format.alignment);
    int firstColumn = 0, firstEnd = 0, lastColumn = 0, lastEnd = 0;
    VisibleColumns(first.column, first.length, firstColumn, firstEnd);
    VisibleColumns(last.column, last.length, lastColumn, lastEnd);
    // Only the left and top of this rectangle count, and only the right and bottom of the next, so
    // both can have length 0. With 8 by 20 cells on page 0, parts from row 3, column 10 to row 5,
    // ending at column 30, give left 90, top 60, right 250 and bottom 120.
    const cRect top = EntryRect(std::clamp<SHORT>(first.row, 0, kScreenRows - 1),
                                static_cast<SHORT>(firstColumn), 0);
    const cRect bottom =
        EntryRect(std::clamp<SHORT>(last.row, 0, kScreenRows - 1), static_cast<SHORT>(lastEnd), 0);
    field.frame = cRect{top.left, top.top, bottom.right, bottom.bottom};
    field.label = pendingLabel;
    pendingLabel = -1;
    plan.objects.push_back(std::move(field));
}

void cDbLayoutBuilder::AddGridLines(cFormPlan& plan) const {
    const LONG w = mCharWidth, l = mLineHeight;
    const LONG pageTop = LONG{mPage} * kScreenRows * l;
    const Grid& grid = *mGrid;
    // One row or column of cells: each cell's line starts at its near edge
    // when it leaves towards `back`, else at its centre when it leaves
    // towards `ahead`; a cell that starts where the open run ends extends
    // it. `line` makes the line of a run between two positions along it.
    auto walk = [&](int cells, auto maskAt, LONG first, LONG size, BYTE back, BYTE ahead,
                    auto line) {
        // Zero for both means that no run is open. An empty cell also gives 0 and 0, so it closes
        // an open run and otherwise changes nothing. A line starting at position 0 still works,
        // because runStart is already 0.
        LONG runStart = 0, runEnd = 0;
        for (int i = 0; i < cells; ++i) {
            const BYTE mask = maskAt(i);
            const LONG edge = first + i * size;
            // Take cells 8 wide from 10, holding a corner going right, a horizontal line and a
            // corner coming from the left. They give 14 to 18, 18 to 26 and 26 to 30, which join
            // into one line from 14 to 30, centre to centre.
            const LONG start = (mask & back) ? edge : (mask & ahead) ? edge + size / 2 : 0;
            const LONG end = (mask & ahead) ? edge + size : (mask & back) ? edge + size / 2 : 0;
            if (start == runEnd) {
                runEnd = end;
                continue;
            }
            if (runEnd != 0)
                line(runStart, runEnd);
            runStart = start;
            runEnd = end;
        }
        // A run that reaches the last cell has no later cell to close it.
        if (runEnd != 0)
            line(runStart, runEnd);
    };
    auto addLine = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        cFormPlanObject line;
        line.kind = cFormPlanObject::Kind::Line;
        line.frame = cRect{x1, y1, x2, y2};
        plan.objects.push_back(std::move(line));
    };
    for (int row = 0; row < kScreenRows; ++row) {
        // Horizontal lines run through the middle of their row, and the vertical ones below
        // through the middle of their column, so they meet at the cell centres.
        const LONG y = pageTop + row * l + l / 2;
        walk(
            kScreenColumns, [&](int column) { return grid[row * kScreenColumns + column]; }, 10, w,
            kLeft, kRight, [&](LONG from, LONG to) { addLine(from, y, to, y); });
    }
    for (int column = 0; column < kScreenColumns; ++column) {
        const LONG x = 10 + column * w + w / 2;
        walk(
            kScreenRows, [&](int row) { return grid[row * kScreenColumns + column]; }, pageTop, l,
            kUp, kDown, [&](LONG from, LONG to) { addLine(x, from, x, to); });
    }
}
void cDbLayoutBuilder::AddMissingFields(WORD flags, cPersistent& layout) {
    cFormLayoutServices* layouts = FormLayoutServices();
    if (!layouts || !mDatabase)
        return;
    const std::vector<WORD> shown = layouts->AllFieldIds(layout);
    cFormPlan plan;
    plan.font = mFont;
    const WORD count = mDatabase->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = mDatabase->GetFieldIdByIndex(index);
        if (std::find(shown.begin(), shown.end(), id) != shown.end())
            continue;
        // The two lists run in parallel: a label belongs to the id at the same index.
        plan.placeIds.push_back(id);
        plan.placeLabels.push_back(mDatabase->GetFieldLabelString(id));
    }
    // Leaving here keeps a heading from being added with no fields under it.
    if (plan.placeIds.empty())
        return;
    LONG top = layouts->GetBottom(layout);
    // Flags of 0 or 0x0002 give no heading; 0x0003 gives one, because bit 0x0001 remains.
    if ((flags & ~0x0002) != 0) {
        const cString heading =
            AppResourceModule().LoadGroupString(kGroupSessionQuestions, kTextAddedFieldsHeading);
        cFormPlanObject text;
        text.kind = cFormPlanObject::Kind::Text;
        text.frame = cRect{0, top + 50, static_cast<LONG>(heading.Length()) * mCharWidth + 10,
                           top + mLineHeight + 50};
        text.text = heading;
        plan.objects.push_back(std::move(text));
        top += mLineHeight + 50;
    }
    // The area starts below the heading, if there is one, and is left open to the right and
    // downwards.
    plan.placeArea = cRect{0, top, 0x7FFFFFFF, 0x7FFFFFFF};
    layouts->AddPlanned(layout, plan);
}
