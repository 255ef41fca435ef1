#pragma once
// cDbLayoutBuilder: makes a database's input form from the character screens
// the engine keeps for it, and brings a form up to date with the database's
// fields.
//
// A screen is 21 rows of 80 character cells. Its stored form, as the engine
// answers it: a 26-byte header the front end does not read, then entries
// one after the other until a byte 0xFF (b0, b1, ... the entry's bytes;
// lengths and columns are signed bytes):
//   text run    b0 has bit 0x80: row b0 & 0x7F, column b1, length b2, text
//               from byte 3; 3 + b2 bytes
//   label       b0 <= 0x0F, b4 without bit 0x80: row b4 & 0x7F, column b5,
//               length b9, text from byte 10; 10 + b9 bytes
//   field area  b0 <= 0x0F, b4 with bit 0x80: as a label, group b2
//   field part  0x10 <= b0 <= 0x7F: row b4, column b5, length b3, group b2;
//               18 bytes
// Text runs become display texts, with their box-drawing characters (code
// page 437) turned into horizontal and vertical lines; labels become field
// labels linked to the field area that follows them; field areas become
// display fields of the database's fields in index order, consecutive field
// parts of one group one field spanning their rows. Screens are stacked:
// page P starts 21 × P lines down. Entries reaching outside the screen are
// clipped to it and negative lengths taken as no text, so nothing is written
// outside the screen's cells.
//
// The builder decides what is made and where (a cFormPlan); the layout
// model makes the objects (cFormLayoutServices).

#include "engine/session/form_services.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <array>
#include <cstddef>
#include <memory>

class cDbDatabase;
class cDbSession;
class cFont;

inline constexpr int kScreenRows = 21;
inline constexpr int kScreenColumns = 80;
inline constexpr std::size_t kScreenHeaderBytes = 26;

// One decoded entry of a screen.
struct cScreenEntry {
    enum Kind : WORD { Text = 0, Label = 1, FieldArea = 2, FieldPart = 3 };
    SHORT row = 0;
    SHORT column = 0;
    SHORT length = 0;
    WORD kind = Text;
    // Kinds 0 and 1: at most `length` bytes of the entry's text (what the
    // entry holds of it); empty for a negative length and for fields.
    cString text;
    SHORT group = 0;
};

// Walks the entries of one screen, never past the bytes it was given.
class cDbScreenReader : public cObject {
public:
    cDbScreenReader() = default;
    ~cDbScreenReader() override;
    // Starts at the first entry of the screen's `size` bytes.
    void Start(const BYTE* screen, std::size_t size);
    // The next entry, with the reader moved past it: false at the end byte,
    // and at an entry that would run past the bytes (the screen's end).
    bool Next(cScreenEntry& entry);
    // Goes back to the entry Next gave last (once).
    void PushBack();

private:
    const BYTE* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mCurrent = 0;
    std::size_t mPrevious = 0;
    bool mHasPrevious = false;
};

class cDbLayoutBuilder : public cObject {
public:
    explicit cDbLayoutBuilder(cDbSession* session);
    ~cDbLayoutBuilder() override;

    // The character width (the width of "M") and the line height (plus 6)
    // of `font`, which every object made receives; the font is the caller's
    // and must live as long as the builder.
    void Measure(const cFont& font);
    WORD GetCharWidth() const { return mCharWidth; }
    WORD GetLineHeight() const { return mLineHeight; }

    // The form of the database's stored screens: a new layout (the
    // caller's), empty when the engine gives no list of screens; a screen
    // the engine does not give is skipped. Null without the layout model.
    // The field calls' failures are thrown (cEngineError); a field area
    // beyond the database's fields ends the conversion with it.
    std::unique_ptr<cPersistent> BuildFromStoredForm();
    // The objects of one screen, at page `page`, added to `plan` (which
    // then asks for objects without side margins, each frame being as wide
    // as its text); field areas take the database's fields from the field
    // counter on.
    void ConvertScreen(const BYTE* screen, std::size_t size, WORD page, cFormPlan& plan);
    // Adds to `layout` every database field it does not show, with its
    // label, below what it holds; with a flag bit other than 0x0002, under
    // the heading of text 80 of group 4520.
    void AddMissingFields(WORD flags, cPersistent& layout);

    WORD GetFieldCounter() const { return mFieldCounter; }

private:
    using Grid = std::array<BYTE, kScreenRows * kScreenColumns>;

    cRect EntryRect(SHORT row, SHORT column, SHORT length) const;
    void AddTextLine(const cScreenEntry& entry, cFormPlan& plan);
    void AddField(const cScreenEntry& first, const cScreenEntry& last, cFormPlan& plan,
                  int& pendingLabel);
    void AddGridLines(cFormPlan& plan) const;

    cDbSession* mSession;
    cDbDatabase* mDatabase;
    WORD mCharWidth = 8;
    WORD mLineHeight = 20;
    const cFont* mFont = nullptr;
    cDbScreenReader mReader;
    WORD mPage = 0;
    WORD mFieldCounter = 0;
    std::unique_ptr<Grid> mGrid;
};
