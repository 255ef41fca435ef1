/*
 * Keeps the characters typed into an input mask apart from its fixed text and edits them by
 * numbered commands. SetTemplate parses the mask into cells, one for each shown column, and lists
 * the cells that are placeholders. The cursor is a placeholder number and also an index into the
 * data; ShownColumn and TemplateIndex convert it to the other two counts. Execute changes data and
 * cursor, then Rebuild derives the shown text and caret column. SetTemplate, SetData and SetCursor
 * do not rebuild, so a command, Reset or Rebuild must follow before the shown text is read.
 */
#include "controls/edit/mask_edit_buffer.h"

#include <algorithm>

cMaskEditBuffer::cMaskEditBuffer() = default;

cMaskEditBuffer::~cMaskEditBuffer() = default;

WORD cMaskEditBuffer::KindOf(char c) {
    switch (c) {
    case '9':
    case '#':
        return kDigit;
    case '$':
        return kAny;
    case '@':
        return kLetter;
    case '\\':
        return kEscape;
    default:
        return kLiteral;
    }
}

bool cMaskEditBuffer::CharFits(WORD kind, char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (kind) {
    case kDigit:
        return u >= '0' && u <= '9';
    case kLetter:
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    default:
        return true;
    }
}

WORD cMaskEditBuffer::LastIndex(std::string_view text) {
    return text.empty() ? 0 : static_cast<WORD>(text.size() - 1);
}

std::string_view cMaskEditBuffer::SkipSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool cMaskEditBuffer::SetTemplate(std::string_view text) {
    if (!text.empty() && text.front() == '!')
        text.remove_prefix(1);
    if (text.size() > kMaxTemplate)
        return false;
    mTemplate.assign(text);
    Parse();
    return true;
}

// A cell's index is its shown column and its position the template index. For "\99" the cells are
// a literal at 0 and a digit at 2, so the placeholder is shown in column 1 but stands at template
// index 2.
void cMaskEditBuffer::Parse() {
    mCells.clear();
    mPlaceholders.clear();
    for (std::size_t p = 0; p < mTemplate.size(); ++p) {
        const WORD kind = KindOf(mTemplate[p]);
        if (kind == kEscape) {
            // The escape and the character after it are one literal; a
            // final escape is a literal by itself.
            mCells.push_back({static_cast<WORD>(p), kLiteral});
            if (p + 1 < mTemplate.size())
                ++p;
            continue;
        }
        if (kind != kLiteral)
            mPlaceholders.push_back(static_cast<WORD>(mCells.size()));
        mCells.push_back({static_cast<WORD>(p), kind});
    }
}

int cMaskEditBuffer::PlaceholderCount() const {
    return static_cast<int>(mPlaceholders.size());
}

int cMaskEditBuffer::LastPlaceholder() const {
    return PlaceholderCount() - 1;
}

WORD cMaskEditBuffer::TemplateIndex(int n) const {
    if (n < 0 || n >= PlaceholderCount())
        return static_cast<WORD>(mTemplate.size());
    return mCells[mPlaceholders[static_cast<std::size_t>(n)]].position;
}

WORD cMaskEditBuffer::ShownColumn(int n) const {
    if (n < 0 || n >= PlaceholderCount())
        return static_cast<WORD>(mShown.size());
    return mPlaceholders[static_cast<std::size_t>(n)];
}

// In "99/99" the placeholders stand at 0, 1, 3 and 4, so p = 3 gives 2. A p of 5 is taken as 4 and
// gives 3, the last placeholder's number and not one past it.
WORD cMaskEditBuffer::PlaceholdersBefore(WORD p) const {
    if (mTemplate.empty())
        return 0;
    if (p >= mTemplate.size())
        p = static_cast<WORD>(mTemplate.size() - 1);
    WORD count = 0;
    for (WORD cell : mPlaceholders)
        if (mCells[cell].position < p)
            ++count;
    return count;
}

WORD cMaskEditBuffer::TemplatePosition(WORD column) const {
    if (column >= mCells.size())
        return static_cast<WORD>(mTemplate.size());
    return mCells[column].position;
}

bool cMaskEditBuffer::SetData(std::string_view data) {
    if (data.size() > kMaxData)
        return false;
    mData.assign(data);
    // Shorter data may leave the cursor past its end, so it is pulled back.
    mCursor = std::min<WORD>(mCursor, static_cast<WORD>(mData.size()));
    return true;
}

void cMaskEditBuffer::SetCursor(WORD cursor) {
    mCursor = std::min<WORD>(cursor, static_cast<WORD>(mData.size()));
}

// Data fills the placeholders in order, with a space for each one left empty: "123" in "99/99"
// shows "12/3 ". The characters are not tested against the placeholder kinds here.
WORD cMaskEditBuffer::BuildShownText(std::string& out, std::string_view data,
                                     std::string_view mask) {
    mask = SkipSpaces(mask);
    data = SkipSpaces(data);
    std::string shown;
    std::size_t next = 0;
    for (std::size_t p = 0; p < mask.size(); ++p) {
        const WORD kind = KindOf(mask[p]);
        if (kind == kEscape) {
            if (p + 1 < mask.size())
                ++p;
            shown += mask[p];
        } else if (kind == kLiteral) {
            shown += mask[p];
        } else {
            shown += next < data.size() ? data[next++] : ' ';
        }
    }
    if (next < data.size()) {
        out.assign(data);
        return 1;
    }
    out = std::move(shown);
    return 0;
}

// Mask and text are walked together. A text that stops early still fits, so "12/" in "99/99" gives
// "12" and an empty text gives empty data.
WORD cMaskEditBuffer::ExtractData(std::string& out, std::string_view text, std::string_view mask) {
    const std::string_view original = text;
    mask = SkipSpaces(mask);
    text = SkipSpaces(text);
    std::string data;
    bool ended = false; // a space ended the data at a placeholder
    std::size_t t = 0;
    for (std::size_t p = 0; p < mask.size() && t < text.size(); ++p, ++t) {
        const WORD kind = KindOf(mask[p]);
        char expected = mask[p];
        if (kind == kEscape && p + 1 < mask.size())
            expected = mask[++p];
        if (kind == kEscape || kind == kLiteral) {
            if (text[t] != expected) {
                out.assign(original);
                return 1;
            }
            continue;
        }
        // After a gap a placeholder may hold only a space: "1 /2 " is refused, because its data
        // "12" would put the 2 in another placeholder.
        if (ended) {
            if (text[t] != ' ') {
                out.assign(original);
                return 1;
            }
        } else if (CharFits(kind, text[t])) {
            data += text[t];
        } else if (text[t] == ' ') {
            ended = true;
        } else {
            out.assign(original);
            return 1;
        }
    }
    if (t < text.size()) {
        // The template ended with text left over.
        out.assign(original);
        return 1;
    }
    out = std::move(data);
    return 0;
}

bool cMaskEditBuffer::FitsTemplate() const {
    std::string ignored;
    return ExtractData(ignored, mData, mTemplate) == 0;
}

WORD cMaskEditBuffer::KindAtCursor() const {
    if (mCursor >= mPlaceholders.size())
        return kLiteral;
    return mCells[mPlaceholders[mCursor]].kind;
}

void cMaskEditBuffer::Advance() {
    // The cursor never passes the last placeholder; moving past the end of
    // the data pads it with a space.
    if (LastIndex(mData) > mCursor || LastPlaceholder() > static_cast<int>(mCursor)) {
        if (mCursor == mData.size())
            mData += ' ';
        ++mCursor;
    }
}

void cMaskEditBuffer::Right(WORD kind) {
    // The end of the data fits only a placeholder that takes anything.
    const char under = mCursor < mData.size() ? mData[mCursor] : '\0';
    if (!CharFits(kind, under))
        return;
    if (static_cast<int>(mCursor) == LastPlaceholder())
        return;
    Advance();
}

WORD cMaskEditBuffer::Execute(WORD command) {
    const WORD kind = KindAtCursor();
    switch (command) {
    case kHome:
        mCursor = 0;
        break;
    case kEnd: {
        // The cursor lands after the last character that is not a space: data "12" in "99/99"
        // gives 1, then Advance makes it 2. On the template's last column nothing follows, so it
        // stays.
        mCursor = LastIndex(mData);
        while (mCursor > 0 && mCursor < mData.size() && mData[mCursor] == ' ')
            --mCursor;
        const bool onCharacter = mCursor < mData.size() && mData[mCursor] != ' ';
        if (onCharacter && ShownColumn(mCursor) < LastIndex(mTemplate))
            Advance();
        break;
    }
    case kClear:
        mCursor = 0;
        mData.clear();
        break;
    case kClearToEnd:
        if (mCursor < mData.size())
            mData.resize(mCursor);
        break;
    case kLeft:
        if (mCursor > 0)
            --mCursor;
        break;
    case kRight:
        Right(kind);
        break;
    case kBackspace:
        if (mCursor == 0)
            break;
        --mCursor;
        if (mCursor < mData.size())
            mData.erase(mCursor, 1);
        break;
    case kDelete:
        if (mCursor < mData.size())
            mData.erase(mCursor, 1);
        break;
    case kGoToPosition: {
        // The cursor steps from the start instead of jumping, so it cannot pass the end of the
        // digits typed. With "1" in "99/99", column 4 asks for three steps, but the second is
        // refused and the cursor stays at 1.
        mCursor = 0;
        const WORD steps = PlaceholdersBefore(mTargetPosition);
        for (WORD i = 0; i < steps; ++i) {
            const WORD before = mCursor;
            Right(KindAtCursor());
            if (mCursor == before)
                break;
        }
        break;
    }
    default:
        if (command >= 0x8000 || command > 0xFF)
            break;
        {
            const char c = static_cast<char>(command);
            // A space at the first placeholder is refused, since Rebuild would drop it as a
            // leading space.
            if (!CharFits(kind, c) || (mCursor == 0 && c == ' '))
                break;
            mData.insert(mData.begin() + std::min<std::size_t>(mCursor, mData.size()), c);
            // Typing inserts, and what is pushed past the last placeholder falls off: 9 typed at
            // cursor 1 of "1234" in "99/99" gives "1923".
            const std::size_t cap =
                std::min<std::size_t>(static_cast<std::size_t>(PlaceholderCount()), kMaxData);
            if (mData.size() > cap)
                mData.resize(cap);
            Advance();
        }
        break;
    }
    Rebuild();
    return 0;
}

void cMaskEditBuffer::Rebuild() {
    // When no character but spaces is found, the minimum turns the failed search into the whole
    // length, and everything is erased. Data "  56" with cursor 3 becomes "56" with cursor 1.
    const std::size_t spaces = std::min(mData.find_first_not_of(' '), mData.size());
    if (spaces > 0) {
        mData.erase(0, spaces);
        mCursor = mCursor > spaces ? static_cast<WORD>(mCursor - spaces) : 0;
    }
    // The shown text comes first, because ShownColumn falls back on its length when the cursor has
    // no placeholder.
    BuildShownText(mShown, mData, mTemplate);
    // This column counts from 1: cursor 2 in "99/99" is shown column 3 and caret column 4. Callers
    // subtract 1 for a window position.
    mCaretColumn = static_cast<WORD>(ShownColumn(mCursor) + 1);
}

void cMaskEditBuffer::Reset() {
    mCursor = 0;
    Execute(kHome);
    std::string extracted;
    // Formatted data such as "12/34" in "99/99" becomes "1234"; data that does not fit stays as
    // kHome left it.
    if (ExtractData(extracted, mData, mTemplate) == 0) {
        mData = std::move(extracted);
        BuildShownText(mShown, mData, mTemplate);
        mCaretColumn = static_cast<WORD>(ShownColumn(mCursor) + 1);
    }
}

void cMaskEditBuffer::GoToColumn(WORD column) {
    mTargetPosition = TemplatePosition(column);
    Execute(kGoToPosition);
}

void cMaskEditBuffer::DeleteColumns(WORD start, WORD end) {
    // The last column selected, then the first, each to the placeholder it
    // reaches; every placeholder from the first to the last loses its
    // character (each delete moves the later ones left).
    GoToColumn(end > 0 ? static_cast<WORD>(end - 1) : 0);
    // The end is read before the next GoToColumn moves the cursor. With "1234" in "99/99" and
    // columns 1 up to 4 selected, last is 2 and the cursor goes to 1, so two deletes leave "14".
    const WORD last = mCursor;
    GoToColumn(start);
    for (int n = mCursor; n <= static_cast<int>(last); ++n)
        Execute(kDelete);
}
