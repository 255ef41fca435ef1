/*
 * Compiles the text of a column or cross-tab specification into a list of 16-bit codes, and reads
 * the lengths and widths that headings may start with. Compile matches the text against the
 * dialect's keyword table, emits codes while following the attribute markers embedded in the text,
 * and passes text items, scales and format groups to their own readers. Text items are first
 * written with their markers; FinalPass then rewrites the complete list in place, so it runs last
 * and only when everything fitted. The decoded tables are shared, while each compilation tracks
 * which entries it has used.
 */
#include "reports/colspec/column_spec.h"

#include "reports/reports_ids.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The keyword and format tables of the two dialects. Entries "KEY|NN"
// follow each other; NN gives the code as (first - '0') * 10 + (second -
// '0'); a "/" opens a group and the next one closes it, and of a group at
// most one member matches in one specification. Longer keys stand before
// their prefixes: the first entry that matches wins.
constexpr const char kColumnKeywords[] =
    "DL|97AB|03DB|62MB|63YB|64MSTDL|80YSTDL|87/AS|01DS|02D|02MS|65YS|66/STL|67SAL|68SCL|69SMAXL|"
    "70SMINL|71SVARL|72SSTDL|73MTL|74MAL|75MCL|76MMAXL|77MMINL|78MVARL|79YTL|81YAL|82YCL|83YMAXL|"
    "84YMINL|85YVARL|86TL|88AL|89CL|90MAXL|91MINL|92VARL|93STDL|94HS|95SL|96/F(|x9FORMAT(|x9//"
    "H(|x8HEADING(|x8H|98/SVAR|99SSTD|:0VAR|:1STD|:2R|05SMIN|06SMAX|07MIN|08MAX|09ST|10SA|11SC|"
    "12CS|13T|14A|15C|16P|17I|18K|04";
// The order matters: D20 to D10 stand before D2 and D1, and D stands last. With D1 in front, "D15"
// would match as D1 and leave a stray 5.
constexpr const char kColumnFormats[] =
    ")|x0/JL|19JR|20JC|21/U|22TR|25/WC|23C|24//N0|27N1|28N2|29N3|30N4|31N5|32N6|33N7|34N|26M|"
    "35H1|58H2|59H3|60H|57T|61D20|56D19|55D18|54D17|53D16|52D15|51D14|50D13|49D12|48D11|47D10|"
    "46D9|45D8|44D7|43D6|42D5|41D4|40D3|39D2|38D1|37D|36/";
// The dialects have separate tables because the same key can mean different codes: MIN is 8 for a
// column and 11 for a cross-tab.
constexpr const char kCrossTabKeywords[] =
    "/ROW|70R|70/DL|97/AS|01DS|02D|02/NS|18K|04SL|96SH|71/SCALE(|03S(|03/TL|88AL|89CL|90MAXL|"
    "92MINL|91/VARL|93VL|93/STDL|94T|14A|15MIN|11MAX|12STD|13/VAR|16V|16//SUMMARY|72SUM|72S|72/"
    "COL|17C|05HS|95/F(|x9FORMAT(|x9//H(|x8HEADING(|x8H|98/";
constexpr const char kCrossTabFormats[] =
    ")|x0/JL|19JR|20JC|21/U|22/WC|23C|24//N0|27N1|28N2|29N3|30N4|31N5|32N6|33N7|34N|26M|35H1|"
    "58H2|59H3|60H|57T|61D20|56D19|55D18|54D17|53D16|52D15|51D14|50D13|49D12|48D11|47D10|46D9|"
    "45D8|44D7|43D6|42D5|41D4|40D3|39D2|38D1|37D|36/";

// The key is a view into the table literal, which lives as long as the program, so no text is
// copied.
struct Keyword {
    std::string_view key;
    int code;
    int group; // -1 outside a group
};

struct KeywordTable {
    std::vector<Keyword> entries;
    int groups = 0;
};

KeywordTable DecodeTable(const char* table) {
    KeywordTable decoded;
    bool inGroup = false;
    const char* p = table;
    while (*p != '\0') {
        // A "//" closes one group and opens the next at once. In "/ROW|70R|70/" both entries land
        // in the same group, so after ROW has matched, R no longer can.
        if (*p == '/') {
            inGroup = !inGroup;
            if (inGroup)
                ++decoded.groups;
            ++p;
            continue;
        }
        const char* bar = std::strchr(p + 1, '|');
        // The first code character may lie beyond '9' to reach codes above 99: ":2" gives 10 * 10
        // + 2 = 102. Table entries must be complete, as nothing here checks for a missing bar or
        // digit.
        const int code = (bar[1] - '0') * 10 + (bar[2] - '0');
        decoded.entries.push_back({std::string_view(p, static_cast<std::size_t>(bar - p)), code,
                                   inGroup ? decoded.groups - 1 : -1});
        p = bar + 3;
    }
    return decoded;
}

// Each table is decoded on the first call and only read afterwards, so compilations can share it;
// what has been used is kept in TableUse.
const KeywordTable& Keywords(bool crossTab) {
    static const KeywordTable column = DecodeTable(kColumnKeywords);
    static const KeywordTable crossTabTable = DecodeTable(kCrossTabKeywords);
    return crossTab ? crossTabTable : column;
}

const KeywordTable& Formats(bool crossTab) {
    static const KeywordTable column = DecodeTable(kColumnFormats);
    static const KeywordTable crossTabTable = DecodeTable(kCrossTabFormats);
    return crossTab ? crossTabTable : column;
}

// One compilation's copy of a table: which entries and groups were used.
struct TableUse {
    explicit TableUse(const KeywordTable& table)
        : table(table), entryUsed(table.entries.size()), groupUsed(table.groups) {}
    const KeywordTable& table;
    std::vector<bool> entryUsed;
    std::vector<bool> groupUsed;
};

// The second byte is looked at only after the first has matched, so a text that ends in a lone
// marker byte is read no further than its terminator. Such a byte counts as an ordinary character.
bool IsMarker(const BYTE* p) {
    return p[0] == kAttributeMarker && p[1] >= kAttributeOn && p[1] < kAttributeOff + 16;
}

bool IsDigit(BYTE c) {
    return c >= '0' && c <= '9';
}

// A text split into plain characters and one attribute word per character.
struct MarkedText {
    std::string chars;
    std::vector<WORD> attributes;
};

MarkedText SplitMarkedText(const BYTE* begin, const BYTE* end) {
    MarkedText split;
    WORD state = 0;
    for (const BYTE* p = begin; p < end;) {
        // The range need not end in a zero, so the second marker byte is checked to lie inside it
        // first. A marker only changes the state and adds no character.
        if (p + 1 < end && IsMarker(p)) {
            const WORD bit = static_cast<WORD>(1u << (p[1] & 0x0F));
            if (p[1] < kAttributeOff)
                state |= bit;
            else
                state &= static_cast<WORD>(~bit);
            p += 2;
            continue;
        }
        split.chars.push_back(static_cast<char>(*p++));
        split.attributes.push_back(state);
    }
    return split;
}

// Writes markers only where the attributes change. "On" goes from the lowest bit up and "off" from
// the highest down, so pairs nest: a character with bits 0 and 1 becomes on 0, on 1, character,
// off 1, off 0. Whatever is still on at the end is switched off.
std::string RenderMarkedText(const MarkedText& text) {
    std::string out;
    WORD before = 0;
    auto offs = [&out](WORD bits) {
        for (int b = 15; b >= 0; --b)
            if (bits & (1u << b)) {
                out.push_back(static_cast<char>(kAttributeMarker));
                out.push_back(static_cast<char>(kAttributeOff + b));
            }
    };
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        const WORD now = text.attributes[i];
        offs(static_cast<WORD>(before & ~now));
        const WORD on = static_cast<WORD>(now & ~before);
        for (int b = 0; b < 16; ++b)
            if (on & (1u << b)) {
                out.push_back(static_cast<char>(kAttributeMarker));
                out.push_back(static_cast<char>(kAttributeOn + b));
            }
        out.push_back(text.chars[i]);
        before = now;
    }
    offs(before);
    return out;
}

// The heading's width prefix and its first two "!" never carry attributes.
void NormalizeHeading(MarkedText& text, bool widthPrefix) {
    if (widthPrefix) {
        const char* position = text.chars.c_str();
        LONG second = 0;
        // Used here only to find how far the prefix reaches: for "2in:3in:Name" the position moves
        // by 8 characters, and without a width it stays put and nothing is cleared.
        ReadHeadingWidth(&position, 0, &second);
        const std::size_t prefix = static_cast<std::size_t>(position - text.chars.c_str());
        for (std::size_t i = 0; i < prefix; ++i)
            text.attributes[i] = 0;
    }
    int bangs = 0;
    for (std::size_t i = 0; i < text.chars.size() && bangs < 2; ++i)
        if (text.chars[i] == '!') {
            text.attributes[i] = 0;
            ++bangs;
        }
}

// Serves one compilation: mInput moves forward through the text and mPosition through the output,
// and neither is rewound, so Compile is to be called once per object.
class cColumnSpecCompiler {
public:
    // The capacity counts 16-bit words and is doubled into a byte limit; a negative one is taken
    // as 0, which makes any output an overflow.
    cColumnSpecCompiler(int capacity, bool crossTab, WORD* output, const char* text)
        : mCrossTab(crossTab), mInput(reinterpret_cast<const BYTE*>(text)),
          mOutput(reinterpret_cast<BYTE*>(output)),
          mLimit(static_cast<std::size_t>(capacity > 0 ? capacity : 0) * 2) {}

    int Compile();

private:
    // Looks past markers without applying them. Only AdvanceChar changes the attribute state, so
    // peeking and failed matches have no effect on it.
    const BYTE* SkipMarkers(const BYTE* p) const {
        while (IsMarker(p))
            p += 2;
        return p;
    }
    BYTE PeekChar() const { return *SkipMarkers(mInput); }
    void ApplyMarker(BYTE marker);
    void AdvanceChar();
    bool SkipSeparators();
    void SkipWord();
    // An "off" marker takes effect only here, after the code or character before it has been dealt
    // with; applied at once, it would strip the attribute from the very item it closes.
    void ApplyPendingOffs() {
        mAttributes &= static_cast<WORD>(~mPendingOffs);
        mPendingOffs = 0;
    }
    bool TakesAttributes(int code) const;
    bool IsLabelCode(int code) const;

    void PutByte(BYTE b);
    void PutWord(WORD w);
    void PatchWord(std::size_t at, WORD w);
    void EmitCode(int code);
    int MatchKeyword(TableUse& use);
    int ReadColumnNumber();
    void ReadTextItem(int code);
    void ReadScale();
    void ReadFormatGroup();
    int FinalPass();

    bool mCrossTab;
    const BYTE* mInput;
    BYTE* mOutput;
    std::size_t mLimit;        // bytes
    std::size_t mPosition = 0; // bytes
    bool mOverflow = false;
    WORD mAttributes = 0;
    WORD mPendingOffs = 0;
    // Holds kColumnCodeTextBit while a label with its own text is emitted, and 0 otherwise.
    WORD mLabelFlag = 0;
};

void cColumnSpecCompiler::ApplyMarker(BYTE marker) {
    const WORD bit = static_cast<WORD>(1u << (marker & 0x0F));
    if (marker < kAttributeOff) {
        // An "on" cancels a pending "off" of the same attribute, so off directly followed by on
        // leaves the attribute running.
        mAttributes |= bit;
        mPendingOffs &= static_cast<WORD>(~bit);
    } else {
        mPendingOffs |= bit;
    }
}

// "On" markers bind to the character after them, "off" markers to the one
// before: the markers in front are applied, the character is stepped over,
// then the "off" markers right behind it.
void cColumnSpecCompiler::AdvanceChar() {
    while (IsMarker(mInput)) {
        ApplyMarker(mInput[1]);
        mInput += 2;
    }
    // The terminator is not stepped over, so a call at the end of the text leaves mInput in
    // bounds.
    if (*mInput == 0)
        return;
    ++mInput;
    while (IsMarker(mInput) && mInput[1] >= kAttributeOff) {
        ApplyMarker(mInput[1]);
        mInput += 2;
    }
}

bool cColumnSpecCompiler::SkipSeparators() {
    for (;;) {
        const BYTE c = PeekChar();
        if (c != ' ' && c != ',')
            return c != 0;
        AdvanceChar();
    }
}

void cColumnSpecCompiler::SkipWord() {
    for (BYTE c = PeekChar(); c != 0 && c != ' ' && c != ','; c = PeekChar())
        AdvanceChar();
}

bool cColumnSpecCompiler::TakesAttributes(int code) const {
    if (mCrossTab)
        return code == 5 || (code >= 11 && code <= 17) || (code >= 70 && code <= 72) ||
               (code >= 88 && code <= 98);
    // Negative codes are column numbers, which can carry attributes like a keyword.
    // ReadColumnNumber negates them to keep them apart from keyword codes here.
    return code < 0 || (code >= 6 && code <= 12) || (code >= 14 && code <= 16) ||
           (code >= 67 && code <= 102);
}

bool cColumnSpecCompiler::IsLabelCode(int code) const {
    return mCrossTab ? code >= kCrossTabLabelFirst && code <= kCrossTabLabelLast
                     : code >= kColumnLabelFirst && code <= kColumnLabelLast;
}

// Past the limit nothing more is written: the result is then -1.
void cColumnSpecCompiler::PutByte(BYTE b) {
    // The overflow flag stays set once raised, so a later, smaller item is not written either. The
    // position goes on counting, and PatchWord checks the flag before using a position.
    if (mPosition + 1 > mLimit)
        mOverflow = true;
    if (!mOverflow)
        mOutput[mPosition] = b;
    ++mPosition;
}

void cColumnSpecCompiler::PutWord(WORD w) {
    if (mPosition + 2 > mLimit)
        mOverflow = true;
    if (!mOverflow) {
        mOutput[mPosition] = static_cast<BYTE>(w & 0xFF);
        mOutput[mPosition + 1] = static_cast<BYTE>(w >> 8);
    }
    mPosition += 2;
}

void cColumnSpecCompiler::PatchWord(std::size_t at, WORD w) {
    if (mOverflow)
        return;
    mOutput[at] = static_cast<BYTE>(w & 0xFF);
    mOutput[at + 1] = static_cast<BYTE>(w >> 8);
}

void cColumnSpecCompiler::EmitCode(int code) {
    // Codes from this limit up mark keys that are recognized and consumed but leave no word in the
    // list.
    if (code >= kColumnCodeNotWritten)
        return;
    const WORD word = static_cast<WORD>(std::abs(code)) | mLabelFlag;
    const std::size_t at = mPosition;
    PutWord(word);
    // A label with text is left out here, since its attributes belong to the characters that
    // follow and ReadTextItem needs them still in force.
    if (mAttributes != 0 && mLabelFlag == 0) {
        if (TakesAttributes(code)) {
            // The code word is already written, so the bit that announces an attribute word is
            // patched in. Code 14 with attributes 0x0002 becomes 14 with the bit set, then 0x0002.
            PatchWord(at, word | kColumnCodeAttributeBit);
            PutWord(mAttributes);
        }
        ApplyPendingOffs();
    }
}

// Returns the code of the first unused entry that fits, or 0 both at the end of the text and when
// nothing matches. Keys need no separator after them: in a column specification "TA" gives 14 for
// T and, on the next call, 15 for A. Letter case must match.
int cColumnSpecCompiler::MatchKeyword(TableUse& use) {
    if (!SkipSeparators())
        return 0;
    const std::vector<Keyword>& entries = use.table.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Keyword& entry = entries[i];
        // A key counts once per specification, and a group once for all its members. A repeated
        // key can therefore fall through to a shorter entry or match nothing.
        if (use.entryUsed[i] || (entry.group >= 0 && use.groupUsed[entry.group]))
            continue;
        const BYTE* p = mInput;
        bool matches = true;
        for (char k : entry.key) {
            p = SkipMarkers(p);
            if (*p != static_cast<BYTE>(k)) {
                matches = false;
                break;
            }
            ++p;
        }
        if (!matches)
            continue;
        // The comparison ran on a copy of the pointer. Only a full match consumes input, character
        // by character, so that the markers inside the key are applied.
        for (std::size_t n = 0; n < entry.key.size(); ++n)
            AdvanceChar();
        use.entryUsed[i] = true;
        if (entry.group >= 0)
            use.groupUsed[entry.group] = true;
        return entry.code;
    }
    return 0;
}

// A leading number of 1 to 4 digits, negated; 0 (nothing consumed) else.
int cColumnSpecCompiler::ReadColumnNumber() {
    if (!SkipSeparators())
        return 0;
    const BYTE* p = mInput;
    int digits = 0;
    int value = 0;
    // The lookahead has to exceed kMaxColumnNumberDigits: only then is a longer number noticed and
    // refused whole, and not cut off after its fourth digit.
    while (digits < kColumnNumberLookahead) {
        p = SkipMarkers(p);
        if (!IsDigit(*p))
            break;
        value = value * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    if (digits < 1 || digits > kMaxColumnNumberDigits)
        return 0;
    for (int n = 0; n < digits; ++n)
        AdvanceChar();
    return -value;
}

void cColumnSpecCompiler::ReadTextItem(int code) {
    const BYTE* begin = mInput;
    // SplitMarkedText starts with no attributes, so those already in force at the opening are
    // remembered and added to each character afterwards.
    const WORD remembered = mAttributes;
    const std::size_t lengthAt = mPosition;
    // The length is known only once the text has been rendered again, so its word is reserved here
    // and patched below.
    PutWord(0);
    // The text runs to the first ")", which cannot be part of it, or to the end of the
    // specification, which closes it as well.
    for (BYTE c = PeekChar(); c != ')' && c != 0; c = PeekChar()) {
        AdvanceChar();
        ApplyPendingOffs();
    }
    MarkedText text = SplitMarkedText(begin, mInput);
    for (WORD& attributes : text.attributes)
        attributes |= remembered;
    if (code == kColumnCodeHeading)
        NormalizeHeading(text, !mCrossTab);
    const std::string marked = RenderMarkedText(text);
    // A length its word cannot hold is a list that does not fit.
    if (marked.size() > 0xFFFF)
        mOverflow = true;
    PatchWord(lengthAt, static_cast<WORD>(marked.size()));
    for (char c : marked)
        PutByte(static_cast<BYTE>(c));
    // Padding keeps the next code on a word boundary, while the length word holds the unpadded
    // size. "Abc" with one attribute takes 3 + 2 + 2 = 7 bytes, so the length is 7 and 8 bytes are
    // written.
    if (marked.size() % 2 != 0)
        PutByte('Q');
    if (PeekChar() == ')')
        AdvanceChar();
}

// The cross-tab scale: digits and "." up to the next other character, which
// is the ")" and is skipped; written as an 8-byte double.
void cColumnSpecCompiler::ReadScale() {
    std::string number;
    for (BYTE c = PeekChar(); IsDigit(c) || c == '.'; c = PeekChar()) {
        number.push_back(static_cast<char>(c));
        AdvanceChar();
    }
    if (PeekChar() != 0)
        AdvanceChar();
    double value = 0.0;
    // The value stays 0.0 when no number can be read, and parsing stops at a second dot: "1.2.3"
    // gives 1.2. Unlike strtod, from_chars does not depend on the locale.
    std::from_chars(number.data(), number.data() + number.size(), value);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // The double goes out as four words, lowest first. With its code that makes the five words
    // FinalPass copies as a block.
    for (int i = 0; i < 4; ++i)
        PutWord(static_cast<WORD>(bits >> (16 * i)));
}

// A group that ends without its ")" (a word no format matches, or the end
// of the text) is closed all the same, so that the codes after it are read
// as codes, not as formats.
void cColumnSpecCompiler::ReadFormatGroup() {
    // The record of used formats is fresh for each group and separate from the keywords, so a key
    // used outside does not block one in here.
    TableUse formats(Formats(mCrossTab));
    for (;;) {
        const int code = MatchKeyword(formats);
        if (code == 0)
            break;
        EmitCode(code);
        if (code == kColumnCodeFormatEnd)
            return;
    }
    EmitCode(kColumnCodeFormatEnd);
}

// Rewrites the list in place: each text item's marked text becomes its
// plain text, with the OR of its characters' attributes as the item's
// attribute word. The rewritten list is never longer.
int cColumnSpecCompiler::FinalPass() {
    // Reading goes through this copy, because the writes below land in the same buffer the list
    // came from.
    const std::vector<BYTE> compiled(mOutput, mOutput + mPosition);
    const std::size_t words = compiled.size() / 2;
    auto wordAt = [&compiled](std::size_t i) {
        return static_cast<WORD>(compiled[2 * i] | (compiled[2 * i + 1] << 8));
    };
    std::size_t out = 0;
    auto put = [this, &out](WORD w) {
        mOutput[2 * out] = static_cast<BYTE>(w & 0xFF);
        mOutput[2 * out + 1] = static_cast<BYTE>(w >> 8);
        ++out;
    };
    std::size_t i = 0;
    // The start is a number, never a code: 500 and the number, or the
    // column number with its attribute word.
    if (mCrossTab && words >= 2 && wordAt(0) == kCrossTabCodeNumberStart) {
        put(wordAt(0));
        put(wordAt(1));
        i = 2;
    } else if (!mCrossTab && words >= 1) {
        put(wordAt(0));
        i = 1;
        // The attribute word after the number is copied along with it; left to the loop, it would
        // be taken for a code.
        if ((wordAt(0) & kColumnCodeAttributeBit) && i < words)
            put(wordAt(i++));
    }
    while (i < words) {
        const WORD word = wordAt(i);
        // The code and its attribute word move as a pair for the same reason: an attribute word
        // can have the value of any code.
        if (word & kColumnCodeAttributeBit) {
            put(word);
            if (i + 1 < words)
                put(wordAt(i + 1));
            i += 2;
        } else if (word == kColumnCodeHeading || (word & kColumnCodeTextBit)) {
            if (i + 1 >= words)
                break;
            const std::size_t length = wordAt(i + 1);
            const std::size_t textAt = 2 * (i + 2);
            // A text that claims more bytes than the list holds ends the rewrite; what has been
            // put out so far is the result.
            if (textAt + length > compiled.size())
                break;
            const MarkedText text =
                SplitMarkedText(compiled.data() + textAt, compiled.data() + textAt + length);
            WORD all = 0;
            for (WORD a : text.attributes)
                all |= a;
            const WORD code = word | kColumnCodeTextBit;
            put(all != 0 ? static_cast<WORD>(code | kColumnCodeAttributeBit) : code);
            // The extra word always finds room: an attribute that is on needs at least an "on" and
            // an "off" marker, so the marked text was at least 4 bytes longer than the plain one.
            if (all != 0)
                put(all);
            // The length now counts plain characters. "Abc" with one attribute shrinks from code,
            // 7 and four words to code, attributes, 3 and two words: five words in place of six.
            put(static_cast<WORD>(text.chars.size()));
            std::string plain = text.chars;
            if (plain.size() % 2 != 0)
                plain.push_back('Q');
            for (std::size_t c = 0; c < plain.size(); c += 2)
                put(static_cast<WORD>(static_cast<BYTE>(plain[c]) |
                                      (static_cast<BYTE>(plain[c + 1]) << 8)));
            // Skips code, length and padded text by the old, marked length: for 7 bytes that is 2
            // + 4 = 6 words.
            i += 2 + (length + 1) / 2;
        } else if (mCrossTab && word == kCrossTabCodeScale) {
            // The words of the double are copied unseen, since their bits could look like a code
            // or carry the attribute or text bit.
            for (std::size_t n = 0; n < 5 && i < words; ++n)
                put(wordAt(i++));
        } else {
            put(word);
            ++i;
        }
    }
    return static_cast<int>(out);
}

int cColumnSpecCompiler::Compile() {
    TableUse keywords(Keywords(mCrossTab));
    bool ended = false;
    if (!mCrossTab) {
        // A word is written even without a leading number, namely 0, because FinalPass takes the
        // first word of a column list to be the number.
        EmitCode(ReadColumnNumber());
    } else if (SkipSeparators() && (PeekChar() == '#' || IsDigit(PeekChar()))) {
        if (PeekChar() == '#')
            AdvanceChar();
        PutWord(kCrossTabCodeNumberStart);
        // ReadColumnNumber returns the number negated, so the sign is turned back. A "#" with no
        // usable number behind it gives 0.
        PutWord(static_cast<WORD>(-ReadColumnNumber()));
        if (!SkipSeparators()) {
            PutWord(kColumnCodeEnd);
            ended = true;
        }
    }
    while (!ended && SkipSeparators()) {
        const int code = MatchKeyword(keywords);
        // An unknown word is dropped up to the next separator without an error. SkipWord consumes
        // at least one character here, so the loop moves on.
        if (code == 0) {
            SkipWord();
            continue;
        }
        // A label takes its own text only when "(" comes right after the key; otherwise its code
        // stands alone as a plain word.
        if (IsLabelCode(code) && PeekChar() == '(') {
            AdvanceChar();
            mLabelFlag = kColumnCodeTextBit;
        }
        EmitCode(code);
        if (code == kColumnCodeHeading || mLabelFlag != 0)
            ReadTextItem(code);
        // Cleared before the next code, which would otherwise be written as a text item too.
        mLabelFlag = 0;
        if (mCrossTab && code == kCrossTabCodeScale)
            ReadScale();
        if (code == kColumnCodeFormatGroup)
            ReadFormatGroup();
    }
    EmitCode(kColumnCodeEnd);
    // Checked before FinalPass, which reads mPosition bytes from the buffer; after an overflow
    // that count can exceed what was written.
    if (mOverflow)
        return -1;
    return FinalPass();
}

void SkipBlanks(const char*& p) {
    while (*p == ' ')
        ++p;
}

// One width: a length of at most 8 inches (negated) or a count of 1 to 80
// characters, with the spaces after it; 0 with the position unchanged.
LONG ReadWidthValue(const char*& position) {
    const char* p = position;
    SkipBlanks(p);
    LONG length = 0;
    const int consumed = ReadLength(p, &length);
    if (consumed > 0 && length <= kMaxHeadingLength && length > 0) {
        position = p + consumed;
        SkipBlanks(position);
        // The sign tells the two kinds of width apart: "2in" gives -7200, while "12" gives 12
        // characters.
        return -length;
    }
    int digits = 0;
    // Up to three digits are looked at so that "123" is refused and not read as 12.
    while (digits < 3 && IsDigit(static_cast<BYTE>(p[digits])))
        ++digits;
    if (digits == 1 || digits == 2) {
        const LONG count = digits == 1 ? p[0] - '0' : (p[0] - '0') * 10 + (p[1] - '0');
        if (count >= 1 && count <= kMaxHeadingCharacters) {
            position = p + digits;
            SkipBlanks(position);
            return count;
        }
    }
    return 0;
}

} // namespace

// `output` must have room for `capacity` words. The result is the number of words used, or -1 when
// the list does not fit; the buffer then holds an unfinished list.
int CompileColumnSpec(int capacity, int crossTab, WORD* output, const char* text) {
    return cColumnSpecCompiler(capacity, crossTab != 0, output, text).Compile();
}

// Returns how many characters the length takes up, unit included, or 0 with `value` untouched when
// the text is not a length. "2.5 cm" consumes 6 characters and gives 25 * 3600 * 100 / (10 * 254),
// truncated to 3543.
int ReadLength(const char* text, LONG* value) {
    int numberEnd = -1; // where the number text ends: a space, a unit, the mark
    int numberChars = 0;
    bool centimetres = false;
    int consumed = 0;
    for (int i = 0;; ++i) {
        if (i >= kMaxLengthCharacters)
            return 0;
        const char c = text[i];
        if (c == '\0')
            return 0;
        if (IsDigit(static_cast<BYTE>(c)) || c == '.') {
            // A digit or dot after the number has ended, as in "1 2in", makes the text no length.
            if (numberEnd >= 0)
                return 0;
            ++numberChars;
            continue;
        }
        if (numberChars == 0)
            return 0;
        if (c == ' ') {
            // Only the first space marks the end of the number; further ones before the unit
            // change nothing.
            if (numberEnd < 0)
                numberEnd = i;
            continue;
        }
        if (numberEnd < 0)
            numberEnd = i;
        if (c == '"') {
            consumed = i + 1;
            break;
        }
        const char next = i + 1 < kMaxLengthCharacters ? text[i + 1] : '\0';
        if ((c == 'I' || c == 'i') && (next == 'N' || next == 'n')) {
            consumed = i + 2;
            break;
        }
        if ((c == 'C' || c == 'c') && (next == 'M' || next == 'm')) {
            centimetres = true;
            consumed = i + 2;
            break;
        }
        return 0;
    }
    const std::string_view number(text, static_cast<std::size_t>(numberEnd));
    const std::size_t dot = number.find('.');
    if (dot != std::string_view::npos && number.find('.', dot + 1) != std::string_view::npos)
        return 0;
    // A lone "." passes the count of number characters above, so a real digit is required here.
    if (number.find_first_of("0123456789") == std::string_view::npos)
        return 0;
    // Exact integer arithmetic, truncated: mantissa * 3,600 / 10^decimals,
    // and for centimetres * 100 / 254 as well. At most 15 digits fit the
    // 16 characters, so the product fits 128 bits.
    unsigned __int128 mantissa = 0;
    unsigned __int128 divisor = 1;
    bool fraction = false;
    for (char c : number) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        // Only digits after the dot raise the divisor: "2.5" gives mantissa 25 and divisor 10.
        if (fraction)
            divisor *= 10;
    }
    unsigned __int128 units = mantissa * kLengthUnitsPerInch;
    if (centimetres) {
        units *= 100;
        divisor *= 254;
    }
    units /= divisor;
    // Anything larger would not fit a LONG and is refused as no length at all.
    if (units > 0x7FFFFFFF)
        return 0;
    *value = static_cast<LONG>(units);
    return consumed;
}

// Reads "width", "width:" or, at level 0, "width:width:", and moves the position only when a first
// width was found. "20:30:Name" at level 0 gives 20 with 30 in `second` and stops at "Name"; at
// another level it stops at "30:Name".
LONG ReadHeadingWidth(const char** position, int level, LONG* second) {
    if (second != nullptr)
        *second = 0;
    const char* p = *position;
    const LONG first = ReadWidthValue(p);
    if (first == 0)
        return 0;
    bool colon = false;
    if (*p == ':') {
        ++p;
        colon = true;
        SkipBlanks(p);
    }
    if (level == 0 && colon) {
        const char* q = p;
        const LONG next = ReadWidthValue(q);
        // If no width follows the colon, the position stays right behind it and `second` stays 0,
        // so in "2in:Name" the text begins at "Name".
        if (next != 0) {
            if (*q == ':') {
                ++q;
                SkipBlanks(q);
            }
            p = q;
            if (second != nullptr)
                *second = next;
        }
    }
    *position = p;
    return first;
}

int CountBits(WORD word) {
    return std::popcount(word);
}
