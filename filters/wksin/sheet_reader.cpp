/*
 * Reads a worksheet as a stream of records and gives out its rows as text, one field per column
 * with line ends between. Scan must come first: it finds the columns and the row count, and when
 * the cells are not in row and column order it builds a sorted index of them. GetRowText then
 * works from the index, or from the stream, where it stops at the next row's first cell so that
 * the following call can go on there. Cell values become text through the engine's settings, with
 * a plain number as the fallback.
 */
#include "filters/wksin/sheet_reader.h"

#include "filters/common/sheet_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wksin {

namespace {
// Stands for no prefix record waiting for its cell.
constexpr DWORD kNoStart = 0xFFFFFFFFu;
constexpr int kMaxWarnings = 20;
} // namespace

// mStream refers to the object mBytes owns, so mBytes must be declared before mStream in the
// class: members are initialised in that order, whatever this list says.
cSheetReader::cSheetReader(std::unique_ptr<cSheetBytes> bytes, WORD formatId, SheetKind kind)
    : mBytes(std::move(bytes)), mStream(*mBytes), mFormatId(formatId), mKind(kind) {}

std::string cSheetReader::TakeWarnings() {
    std::string w = std::move(mWarnings);
    // A moved-from string is valid but its content is not specified, so it is emptied explicitly.
    mWarnings.clear();
    return w;
}

// Twenty warnings are kept. They hold 19 line ends, so the next call writes the notice in place of
// its text; with 20 line ends everything later is dropped.
void cSheetReader::Warn(const std::string& text) {
    const auto lines = std::count(mWarnings.begin(), mWarnings.end(), '\n');
    if (lines >= kMaxWarnings)
        return;
    if (!mWarnings.empty())
        mWarnings += '\n';
    mWarnings += lines + 1 == kMaxWarnings ? "(more warnings are left out)" : text;
}

void cSheetReader::WarnCut(Place place) {
    Warn("The text of the cell in row " + std::to_string(place.row + 1) + ", column " +
         GetColumnName(place.column) + " runs past its record and was cut there.");
}

// An inverted range, or one beyond the last column, is ignored, and what was declared before
// stands. The range is just noted here; ScanPass decides whether it is used.
void cSheetReader::DeclareRange(DWORD firstRow, DWORD lastRow, WORD firstColumn, WORD lastColumn) {
    if (firstRow > lastRow || firstColumn > lastColumn || lastColumn > kLastColumn)
        return;
    mDeclared = true;
    mDeclaredFirstRow = firstRow;
    mDeclaredLastRow = lastRow;
    mDeclaredFirstColumn = firstColumn;
    mDeclaredLastColumn = lastColumn;
}

// The column is counted from 0 and shown from 1. Scan and FilterRecord catch this and turn it into
// a message.
void cSheetReader::ThrowBeyondColumns(const SheetRecord& record, DWORD column) {
    throw cSheetDamage("The cell " + RecordName(record.opcode, record.offset) + " names column " +
                       std::to_string(column + 1) + ", beyond the worksheet's 256 columns.");
}

// A first column above the last, as ScanPass sets it for a sheet without cells or range, means no
// columns.
WORD cSheetReader::columnCount() const {
    return mFirstColumn > mLastColumn ? 0 : static_cast<WORD>(mLastColumn - mFirstColumn + 1);
}

void cSheetReader::Scan() {
    mStatus = kReaderReady;
    mMessage.clear();
    mWarnings.clear();
    mDeclared = false;
    mIndexed = false;
    mIndex.clear();
    ResetTables();
    ClearPrefix();
    const SheetIdentity identity = IdentifySheet(*mBytes);
    if (identity.kind != mKind) {
        mStatus = kReaderNotItsFormat;
        mMessage = "The file is " + identity.name + ", not " + KindName(mKind) + ".";
        if (identity.kind == SheetKind::Refused)
            mMessage = "The file is " + identity.name + "; this import does not read it.";
        return;
    }
    try {
        bool inOrder = true;
        // The first pass measures the sheet and checks the order. The second runs just for a sheet
        // out of order and fills the index.
        ScanPass(true, inOrder);
        if (!inOrder) {
            mIndexed = true;
            ScanPass(false, inOrder);
            // Stable, so that a cell stored twice keeps its file order, by which IndexedRowText
            // takes the later one.
            std::stable_sort(mIndex.begin(), mIndex.end(),
                             [](const IndexedCell& a, const IndexedCell& b) {
                                 return a.row != b.row ? a.row < b.row : a.column < b.column;
                             });
        }
    } catch (const cSheetDamage& damage) {
        mStatus = kReaderNotItsFormat;
        mMessage = std::string("The file is damaged: ") + damage.what();
    }
    // Leaves the stream at the beginning, where GetRowText has to start for row 0.
    mStream.Seek(0);
    ClearPrefix();
}

void cSheetReader::ScanPass(bool first, bool& inOrder) {
    mStream.Seek(0);
    ClearPrefix();
    bool any = false;
    DWORD minRow = 0, maxRow = 0;
    WORD minColumn = 0, maxColumn = 0;
    Place previous;
    DWORD groupStart = kNoStart;
    SheetRecord record;
    for (;;) {
        const DWORD at = mStream.Tell();
        if (!mStream.Next(record))
            break;
        Place place;
        const Role role = Classify(record, place);
        if (role == Role::End)
            break;
        // The second pass leaves this out, so the records between the cells are not taken in
        // twice.
        if (first && role != Role::Cell)
            ScanRecord(record);
        // Prefix records belong to the cell after them. The start of the first one is kept, since
        // reading that cell again has to begin there and not at the cell itself.
        if (role == Role::Prefix) {
            if (groupStart == kNoStart)
                groupStart = at;
            continue;
        }
        if (role != Role::Cell)
            continue;
        const DWORD start = groupStart != kNoStart ? groupStart : at;
        groupStart = kNoStart;
        if (!first) {
            mIndex.push_back({place.row, place.column, start});
            continue;
        }
        // The same cell twice also counts as out of order, because reading straight through would
        // give it two fields.
        if (any && (place.row < previous.row ||
                    (place.row == previous.row && place.column <= previous.column)))
            inOrder = false;
        if (!any) {
            minRow = maxRow = place.row;
            minColumn = maxColumn = place.column;
        }
        any = true;
        minRow = std::min(minRow, place.row);
        maxRow = std::max(maxRow, place.row);
        minColumn = std::min(minColumn, place.column);
        maxColumn = std::max(maxColumn, place.column);
        previous = place;
    }
    if (!first)
        return;
    // The declared range stands when it covers every cell; otherwise the
    // cells say where the sheet lies.
    const bool covers =
        mDeclared &&
        (!any || (mDeclaredFirstRow <= minRow && mDeclaredLastRow >= maxRow &&
                  mDeclaredFirstColumn <= minColumn && mDeclaredLastColumn >= maxColumn));
    // Rows are counted from row 0, not from the first used row: cells in rows 3 to 7 make 8 rows.
    // A declared range of rows 0 to 9 gives 10 rows, but if a cell lies in row 12 the declaration
    // is dropped and there are 13.
    if (covers) {
        mFirstColumn = mDeclaredFirstColumn;
        mLastColumn = mDeclaredLastColumn;
        mRowCount = mDeclaredLastRow + 1;
    } else if (any) {
        mFirstColumn = minColumn;
        mLastColumn = maxColumn;
        mRowCount = maxRow + 1;
    } else {
        mFirstColumn = 1;
        mLastColumn = 0;
        mRowCount = 0;
    }
}

void cSheetReader::Rewind() {
    mStream.Seek(0);
    ClearPrefix();
}

// Column 25 is Z and 26 is AA. Column 255 is 9 times 26 plus 21, which gives IV.
std::string cSheetReader::GetColumnName(WORD column) {
    std::string name;
    WORD q = column / 26;
    if (q >= 26)
        q %= 26;
    if (q != 0)
        name += static_cast<char>('A' + q - 1);
    name += static_cast<char>('A' + column % 26);
    return name;
}

std::string cSheetReader::GetFieldNames() const {
    if (columnCount() == 0)
        return "empty";
    std::string text;
    for (WORD c = mFirstColumn; c <= mLastColumn; ++c) {
        if (c != mFirstColumn)
            text += '\n';
        text += GetColumnName(c);
    }
    return text;
}

// Begins the field of a cell and fills the columns skipped since the last one with a blank each.
// With the first column 0 and cells in columns 2 and 3, the row reads blank, blank, cell, cell.
// Columns after the last cell are not filled. Without text the blanks are not counted, which does
// no harm as the callers just ask whether fields is 0.
void cSheetReader::StartField(Place place, std::string* text, WORD& next, int& fields) {
    if (text != nullptr) {
        if (fields > 0)
            *text += '\n';
        while (next < place.column) {
            *text += " \n";
            ++fields;
            ++next;
        }
    }
    ++fields;
    next = static_cast<WORD>(place.column + 1);
}

// Without an index this goes forward from where the stream stands, so rows must be asked for in
// rising order, with Rewind before going back. Cells of earlier rows are passed over. Answers 1
// when the sheet has no cell in this row or after it.
int cSheetReader::GetRowText(DWORD row, std::string* text) {
    if (text != nullptr)
        text->clear();
    if (mIndexed)
        return IndexedRowText(row, text);
    WORD next = mFirstColumn;
    int fields = 0;
    bool end = false;
    DWORD groupStart = kNoStart;
    SheetRecord record;
    for (;;) {
        const DWORD at = mStream.Tell();
        if (!mStream.Next(record)) {
            end = true;
            break;
        }
        Place place;
        const Role role = Classify(record, place);
        if (role == Role::End) {
            // Whatever follows the end record is not read.
            mStream.Seek(at);
            // With the stream set back on the end record, a further call meets it again and
            // answers the same.
            end = true;
            break;
        }
        if (role == Role::Prefix) {
            if (groupStart == kNoStart)
                groupStart = at;
            continue;
        }
        if (role != Role::Cell)
            continue;
        const DWORD start = groupStart != kNoStart ? groupStart : at;
        groupStart = kNoStart;
        if (place.row < row)
            continue;
        if (place.row > row) {
            // The cell opens a later row: read again for that row.
            mStream.Seek(start);
            ClearPrefix();
            break;
        }
        StartField(place, text, next, fields);
        if (text != nullptr)
            DecodeCell(record, place, *text);
    }
    // A row without cells that has later ones after it is an empty text and 0. Of 10 declared rows
    // with the last cell in row 4, row 5 gives 1, and FilterRecord then corrects the count to 5.
    return end && fields == 0 ? 1 : 0;
}

int cSheetReader::IndexedRowText(DWORD row, std::string* text) {
    if (mIndex.empty() || row > mIndex.back().row)
        return 1;
    // The index is sorted by row first, so this finds the row's first cell, or a later row's when
    // it has none; the loop then does nothing and the text stays empty.
    auto it = std::lower_bound(mIndex.begin(), mIndex.end(), row,
                               [](const IndexedCell& c, DWORD r) { return c.row < r; });
    WORD next = mFirstColumn;
    int fields = 0;
    for (; it != mIndex.end() && it->row == row; ++it) {
        // Of a cell stored twice the last one stands.
        if (it + 1 != mIndex.end() && it[1].row == row && it[1].column == it->column)
            continue;
        const Place place{it->row, it->column};
        StartField(place, text, next, fields);
        if (text != nullptr) {
            // Reads from the start of the cell's prefix group, so the first cell met is the
            // indexed one with its prefixes seen before it.
            mStream.Seek(it->start);
            ClearPrefix();
            SheetRecord record;
            while (mStream.Next(record)) {
                Place found;
                const Role role = Classify(record, found);
                if (role == Role::Cell) {
                    DecodeCell(record, found, *text);
                    break;
                }
                if (role == Role::End)
                    break;
            }
        }
    }
    return 0;
}

// Looks ahead for the string record that goes with the cell just read. Records of no concern are
// passed over, and anything else ends the search. The stream is put back in every case, so the
// caller's loop goes on as if nothing had been read.
bool cSheetReader::FollowingString(SheetRecord& string) {
    const DWORD back = mStream.Tell();
    bool found = false;
    for (;;) {
        const DWORD at = mStream.Tell();
        SheetRecord record;
        if (!mStream.Next(record))
            break;
        Place place;
        const Role role = Classify(record, place);
        if (role == Role::String) {
            string = record;
            found = true;
            break;
        }
        if (role != Role::Other) {
            mStream.Seek(at);
            break;
        }
    }
    mStream.Seek(back);
    ClearPrefix();
    return found;
}

// The settings are read at the first use and the outcome is remembered, a failure too, so a
// session without them is not asked again for each cell. On false, out is unchanged, which lets
// callers fall back to another form.
bool cSheetReader::EngineText(WORD kind, double value, int places, std::string& out) {
    if (mSettingsState == SettingsState::Unread)
        mSettingsState = DbGetIntlSettings(mSession, &mSettings) == DB_OK ? SettingsState::Read
                                                                          : SettingsState::Missing;
    if (mSettingsState != SettingsState::Read)
        return false;
    // What DbFormatNumber would refuse: a value the engine cannot write, or
    // a text longer than its buffer.
    char text[DB_NUMBERTEXTSIZE];
    if (DbFormatNumberBy(&mSettings, kind, value, static_cast<SHORT>(places), text) != DB_OK)
        return false;
    out += text;
    return true;
}

void cSheetReader::ValueText(ValueKind kind, double value, std::string& out, int decimals) {
    if (!std::isfinite(value)) {
        out += kNotANumber;
        return;
    }
    // The fallback when a kind cannot be written. Without the engine, 17 significant digits are
    // enough to read back the same double: 0.1 becomes 0.10000000000000001.
    auto plain = [&](double v) {
        if (!EngineText(DBTYPE_NUMBER, v, -1, out)) {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", v);
            out += text;
        }
    };
    switch (kind) {
    case ValueKind::Number:
    case ValueKind::Money:
        if (!EngineText(kind == ValueKind::Money ? DBTYPE_MONEY : DBTYPE_NUMBER, value,
                        decimals < 0 ? -1 : decimals, out))
            plain(value);
        return;
    case ValueKind::Fixed30: {
        char text[64];
        // snprintf answers the length needed, not the length written. 1.5 takes 30 characters, 22
        // of them blanks, while 1e60 would need 68 and goes to the plain form instead of being
        // cut.
        const int n = std::snprintf(text, sizeof text, "%30f", value);
        if (n > 0 && n < static_cast<int>(sizeof text))
            out += text;
        else
            plain(value);
        return;
    }
    case ValueKind::Date:
    case ValueKind::Time:
    case ValueKind::DateTime: {
        // Both parts or neither.
        const std::size_t before = out.size();
        bool ok = true;
        if (kind != ValueKind::Time)
            ok = EngineText(DBTYPE_DATE, filters::SerialToDayNumber(value), -1, out);
        if (ok && kind != ValueKind::Date) {
            // Minutes since midnight, half a second added so that the
            // engine's cut to whole seconds rounds.
            const double minutes = (value - std::trunc(value)) * 1440 + 1.0 / 120;
            if (kind == ValueKind::DateTime)
                out += "  ";
            ok = EngineText(DBTYPE_TIME, minutes, -1, out);
        }
        // The date may already be in out when the time fails. Cutting back to the old length
        // removes it and the two blanks before the number is written.
        if (!ok) {
            out.resize(before);
            plain(value);
        }
        return;
    }
    }
}

// Appends a cell's text with its line breaks replaced by the bytes FF 01, because a line end in a
// row's text separates fields and would shift the columns after it. CR LF counts as one break, a
// lone CR or LF as one each, and a zero byte becomes a blank. The stretches between are copied
// whole, with from marking the first character not yet copied.
void AppendCellText(std::string_view text, std::string& out) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n' && c != '\0')
            continue;
        out.append(text.data() + from, i - from);
        if (c == '\0') {
            out += ' ';
        } else {
            out += "\xFF\x01";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

} // namespace wksin
