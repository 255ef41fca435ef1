#pragma once
// cMaskEditBuffer: the state of a masked edit field. A template (an input
// mask) fixes which positions take digits, letters or any character and
// which characters are fixed text between them; the buffer keeps the
// template, the characters typed into its placeholders (the data), the text
// the field shows (the template with the data filled in) and a cursor, the
// index of the placeholder being edited. All editing is done by numbered
// commands (Execute); a character code below 0x8000 is a typed character.
//
// Template characters: "9" and "#" take a digit, "@" a letter (the 7-bit
// ASCII ones), "$" any character, the space included; "\" makes the
// template character after it fixed text (a "\" at the very end is fixed
// text itself); every other character is fixed text. An escape and its
// character count as one character wherever the template is counted.
//
// Limits: a template of at most 79 characters; the data holds at most 255
// characters and never more than the template has placeholders.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

class cMaskEditBuffer : public cObject {
public:
    static constexpr std::size_t kMaxTemplate = 79;
    static constexpr std::size_t kMaxData = 255;

    // The buffer commands.
    static constexpr WORD kHome = 0x8001;
    static constexpr WORD kEnd = 0x8002;
    static constexpr WORD kClear = 0x8003;
    static constexpr WORD kClearToEnd = 0x8004;
    static constexpr WORD kLeft = 0x8005;
    static constexpr WORD kRight = 0x8006;
    static constexpr WORD kBackspace = 0x8007;
    static constexpr WORD kDelete = 0x8008;
    static constexpr WORD kGoToPosition = 0x800A;

    // The kinds of template characters.
    static constexpr WORD kLiteral = 0;
    static constexpr WORD kDigit = 1;
    static constexpr WORD kAny = 2;
    static constexpr WORD kLetter = 3;
    static constexpr WORD kEscape = 4;

    cMaskEditBuffer();
    ~cMaskEditBuffer() override;

    // Takes the template, without a leading "!". Answers false, and keeps
    // the template it had, when the rest is longer than 79 characters. The
    // data and the cursor are left as they are.
    bool SetTemplate(std::string_view text);

    // Carries out one command or typed character, then Rebuild. Commands
    // that are not known change nothing. Answers 0.
    WORD Execute(WORD command);
    // Puts the cursor on the nearest reachable placeholder at or before the
    // shown column (a click there).
    void GoToColumn(WORD column);
    // Deletes the data under the shown columns from `start` up to (not
    // including) `end`, a selection of the shown text.
    void DeleteColumns(WORD start, WORD end);
    // Puts the cursor on the first placeholder and, when the data is a
    // formatted text that fits the template, takes the data out of it.
    void Reset();
    // Drops the data's leading spaces (moving the cursor left with them),
    // builds the shown text and the caret column.
    void Rebuild();

    // The template filled with the data: 0, or 1 when data is left over
    // (the shown text is then the data itself).
    static WORD BuildShownText(std::string& out, std::string_view data, std::string_view mask);
    // The data of a formatted text: 0 and the data in `out` when the text
    // fits the template, else 1 and the text unchanged in `out`.
    static WORD ExtractData(std::string& out, std::string_view text, std::string_view mask);
    // Whether the data is a formatted text that fits the template.
    bool FitsTemplate() const;

    // The kind of a template character (kLiteral for every other one).
    static WORD KindOf(char c);
    // Whether the character fits a placeholder of the kind: digits and
    // letters are tested, every other kind takes anything.
    static bool CharFits(WORD kind, char c);
    // The length of the text less 1, at least 0.
    static WORD LastIndex(std::string_view text);
    // The number of placeholders less 1 (-1 without any).
    int LastPlaceholder() const;
    int PlaceholderCount() const;
    // The template index of placeholder n; the template's length when
    // there is no such placeholder.
    WORD TemplateIndex(int n) const;
    // The shown column of placeholder n; the shown text's length past the
    // last placeholder.
    WORD ShownColumn(int n) const;
    // The number of placeholders among the first p template characters
    // (p at or past the template's end counts as its last index).
    WORD PlaceholdersBefore(WORD p) const;
    // The template position shown in column `column` of the shown text;
    // the template's length past its end. Selection positions and clicks
    // are shown columns, which escapes make differ from template positions.
    WORD TemplatePosition(WORD column) const;
    static std::string_view SkipSpaces(std::string_view text);

    const std::string& GetTemplate() const { return mTemplate; }
    const std::string& GetData() const { return mData; }
    // Takes `data` as the data: false (nothing taken) when it is longer
    // than 255 characters.
    bool SetData(std::string_view data);
    const std::string& GetShownText() const { return mShown; }
    WORD GetCursor() const { return mCursor; }
    void SetCursor(WORD cursor);
    WORD GetCaretColumn() const { return mCaretColumn; }
    void SetTargetPosition(WORD position) { mTargetPosition = position; }

private:
    // One character of the template as it is shown: a literal, an escape
    // with its character, or a placeholder.
    struct Cell {
        WORD position; // template index of its first character
        WORD kind;     // kLiteral, kDigit, kAny or kLetter
    };
    void Parse();
    WORD KindAtCursor() const;
    void Right(WORD kind);
    void Advance();

    std::string mTemplate;
    std::vector<Cell> mCells;
    std::vector<WORD> mPlaceholders; // indices into mCells
    std::string mData;
    std::string mShown;
    WORD mCursor = 0;
    WORD mCaretColumn = 0;
    WORD mTargetPosition = 0;
};
