// Reading dialog templates.
#include "platform/win/dialog_template.h"

#include "platform/win/codepage.h"

#include <cstdio>

namespace win {

namespace {

constexpr DWORD kSetFont = 0x40; // DS_SETFONT

// Reads little-endian fields in order and throws DialogTemplateError rather than pass the end.
// Each read checks before it moves, so mPos stays within mSize and the parser needs no checks of
// its own.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : mData(data), mSize(size) {}

    // `what` names the field being read, and the offset is the position reached at that moment.
    [[noreturn]] void fail(const char* what) const {
        char text[160];
        std::snprintf(text, sizeof text, "damaged dialog template at offset %zu: %s", mPos, what);
        throw DialogTemplateError(text);
    }
    void need(std::size_t bytes, const char* what) const {
        // Written as a subtraction, which can't wrap while mPos is within mSize.
        if (bytes > mSize - mPos)
            fail(what);
    }
    BYTE byte(const char* what) {
        need(1, what);
        return mData[mPos++];
    }
    WORD word(const char* what) {
        need(2, what);
        const WORD v = static_cast<WORD>(mData[mPos] | (mData[mPos + 1] << 8));
        mPos += 2;
        return v;
    }
    SHORT shortValue(const char* what) { return static_cast<SHORT>(word(what)); }
    DWORD dword(const char* what) {
        const DWORD low = word(what);
        const DWORD high = word(what);
        return low | (high << 16);
    }
    std::string text(const char* what) {
        std::u16string wide;
        // Every unit is checked against the end, so a string without its closing zero ends in an
        // exception. Characters outside 1252 come out as '?'.
        for (WORD c = word(what); c != 0; c = word(what))
            wide += static_cast<char16_t>(c);
        return Utf16ToCp1252(wide);
    }
    NameOrOrdinal nameOrOrdinal(const char* what) {
        NameOrOrdinal result;
        need(2, what);
        // Looked at without moving on: if it is neither 0 nor 0xFFFF it is the first character of
        // a string, and text() has to read it again.
        const WORD first = static_cast<WORD>(mData[mPos] | (mData[mPos + 1] << 8));
        if (first == 0) {
            mPos += 2;
            return result;
        }
        // This mark is followed by a number: FF FF 80 00 is ordinal 0x80.
        if (first == 0xFFFF) {
            mPos += 2;
            result.kind = NameOrOrdinal::Kind::Ordinal;
            result.ordinal = word(what);
            return result;
        }
        result.kind = NameOrOrdinal::Kind::Text;
        result.text = text(what);
        return result;
    }
    void alignDword(const char* what) {
        // Rounds up to a multiple of four counted from the start of the data: 18 becomes 20, and
        // 20 stays.
        const std::size_t aligned = (mPos + 3) & ~static_cast<std::size_t>(3);
        if (aligned > mSize)
            fail(what);
        mPos = aligned;
    }
    std::vector<BYTE> bytes(std::size_t count, const char* what) {
        need(count, what);
        std::vector<BYTE> out(mData + mPos, mData + mPos + count);
        mPos += count;
        return out;
    }
    bool atEnd() const { return mPos >= mSize; }

private:
    const BYTE* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// Changes only ASCII letters, so the result doesn't depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Turns the six known class names into their ordinals, whatever their case, so that a class given
// by name and one given by number come out alike. Other names keep their text and its spelling.
void NormalizeClass(NameOrOrdinal& cls) {
    if (!cls.isText())
        return;
    static const struct {
        const char* name;
        WORD atom;
    } kClasses[] = {{"button", kButtonAtom},       {"edit", kEditAtom},
                    {"static", kStaticAtom},       {"listbox", kListBoxAtom},
                    {"scrollbar", kScrollBarAtom}, {"combobox", kComboBoxAtom}};
    std::string lower;
    for (char c : cls.text)
        lower += Lower(c);
    for (const auto& known : kClasses) {
        if (lower == known.name) {
            cls.kind = NameOrOrdinal::Kind::Ordinal;
            cls.ordinal = known.atom;
            cls.text.clear();
            return;
        }
    }
}

} // namespace

// Reads the header, the optional font and then each item, in stored order. Null or damaged data
// throws, so no partly filled dialog is returned.
DialogTemplate ParseDialogTemplate(const void* data, std::size_t size) {
    if (data == nullptr)
        throw DialogTemplateError("damaged dialog template: no data");
    Reader r(static_cast<const BYTE*>(data), size);
    DialogTemplate dialog;

    WORD count = 0;
    // The four bytes are looked at directly below, past the reader's own checks, so their presence
    // has to be settled first.
    r.need(4, "header");
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The words 1 and 0xFFFF mark the extended format. In the old format these same bytes are the
    // style, so the reader has not moved past them yet.
    dialog.extended = bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    if (dialog.extended) {
        r.word("version");
        r.word("signature");
        dialog.helpId = r.dword("help id");
        dialog.exStyle = r.dword("extended style");
        dialog.style = r.dword("style");
    } else {
        // The old format puts the style before the extended style and the new one after it; the
        // items below differ in the same way.
        dialog.style = r.dword("style");
        dialog.exStyle = r.dword("extended style");
    }
    count = r.word("item count");
    dialog.x = r.shortValue("x");
    dialog.y = r.shortValue("y");
    dialog.cx = r.shortValue("width");
    dialog.cy = r.shortValue("height");
    dialog.menu = r.nameOrOrdinal("menu");
    dialog.windowClass = r.nameOrOrdinal("class");
    dialog.caption = r.text("caption");
    // The font fields are present only with this style bit. Reading them without it, or skipping
    // them with it, would shift everything that follows.
    if (dialog.style & kSetFont) {
        dialog.hasFont = true;
        dialog.pointSize = r.word("font size");
        if (dialog.extended) {
            dialog.weight = r.word("font weight");
            dialog.italic = r.byte("font italic") != 0;
            dialog.charSet = r.byte("font character set");
        }
        dialog.faceName = r.text("font face");
    }

    // The count is a 16-bit word, so even a damaged one asks for room for at most 65535 items.
    dialog.items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        // Done before each item rather than after it, so the data may end right behind the last
        // item without padding.
        r.alignDword("item alignment");
        DialogItemTemplate item;
        if (dialog.extended) {
            item.helpId = r.dword("item help id");
            item.exStyle = r.dword("item extended style");
            item.style = r.dword("item style");
        } else {
            item.style = r.dword("item style");
            item.exStyle = r.dword("item extended style");
        }
        item.x = r.shortValue("item x");
        item.y = r.shortValue("item y");
        item.cx = r.shortValue("item width");
        item.cy = r.shortValue("item height");
        // Four bytes in the extended format, two in the old.
        item.id = dialog.extended ? r.dword("item id") : r.word("item id");
        item.windowClass = r.nameOrOrdinal("item class");
        // A control can't do without a class, so an empty one is treated as damage.
        if (item.windowClass.isNone())
            r.fail("item without a class");
        // Only the items' classes are normalised; the dialog's own class stays as it was read.
        NormalizeClass(item.windowClass);
        item.title = r.nameOrOrdinal("item title");
        const WORD extra = r.word("item creation data size");
        if (extra > 0) {
            // The size word of the old format counts itself; the new one does not.
            const std::size_t dataBytes = dialog.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
            // A size of 6 means six bytes in the new format but four in the old. An old size of 1
            // gives no bytes instead of wrapping below zero.
            item.creationData = r.bytes(dataBytes, "item creation data");
        }
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

} // namespace win
