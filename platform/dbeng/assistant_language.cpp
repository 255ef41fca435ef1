/*
 * Turns the front end's language bytes into a Language, or throws a LanguageError. ReadLanguage
 * pulls the bytes through a Reader, which checks every length against what is left, finds each
 * entry's name in the tables below and files its text under that index. Phrases are split into
 * collation keys by the same WordKey that callers have for typed words. Gaps are looked for only
 * after the last entry, so a returned Language has a text for every element, prompt, message and
 * type.
 */
#include "platform/dbeng/assistant_language.h"

#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"

#include <algorithm>
#include <cstring>

namespace dbeng::assistant {

namespace {

// The names of the elements, prompts, messages and types in the order of
// their enumerations (resources/gen_assistant_language.py holds the same).
constexpr const char* kWordNames[kWordCount] = {
    "show",       "sort",      "goto",     "add",     "delete", "change", "print",    "run",
    "preview",    "records",   "filler",   "where",   "in",     "and",    "or",       "is",
    "not",        "empty",     "contains", "starts",  "ends",   "over",   "after",    "under",
    "before",     "atleast",   "atmost",   "between", "yes",    "no",     "sorted",   "then",
    "descending", "ascending", "form",     "first",   "last",   "next",   "previous", "record",
    "field",      "with",      "this",     "to",      "for",    "report", "labels",   "retrieve",
    "update",     "export",    "script",   "end"};
constexpr const char* kPromptNames[kPromptCount] = {
    "question", "start",  "words", "more", "records", "field",     "comparison", "value",
    "text",     "number", "date",  "time", "name",    "typedname", "pick",       "complete"};
constexpr const char* kMessageNames[kMessageCount] = {"stopped"};
constexpr const char* kTypeNames[7] = {"number", "money",   "date", "time",
                                       "text",   "keyword", "yesno"};
// Runs parallel to kTypeNames and Language::types: an index must mean the same type in all three,
// or typeName returns another type's text.
constexpr WORD kTypeCodes[7] = {DBTYPE_NUMBER, DBTYPE_MONEY,   DBTYPE_DATE, DBTYPE_TIME,
                                DBTYPE_TEXT,   DBTYPE_KEYWORD, DBTYPE_YESNO};

constexpr BYTE kForm = 1;
constexpr std::size_t kMostEntries = 4000;

// The values are those in the data and run without a gap, so ReadLanguage can test a kind with one
// range check from kStart to kType.
enum EntryKind : BYTE { kStart = 1, kWordEntry = 2, kPrompt = 3, kMessage = 4, kType = 5 };

template <std::size_t N> int IndexOf(const char* const (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

// Keeps mAt at or below the size of the bytes, which the subtraction in take relies on. It only
// views the caller's bytes, so they must outlive it and the views it hands out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : mBytes(bytes) {}

    BYTE byte(const char* what) {
        if (mAt >= mBytes.size())
            fail(std::string("the data ends before ") + what);
        return static_cast<BYTE>(mBytes[mAt++]);
    }
    std::string_view take(std::size_t n, const char* what) {
        // With 10 bytes and mAt at 7, 3 may be taken and 4 fails; 0 gives an empty view.
        if (n > mBytes.size() - mAt)
            fail(std::string("the data ends inside ") + what);
        const std::string_view out = mBytes.substr(mAt, n);
        mAt += n;
        return out;
    }
    bool atEnd() const { return mAt == mBytes.size(); }
    std::size_t at() const { return mAt; }

    // The position is where reading had got to, so for a fault found after an entry was read it is
    // the entry's end, not the faulty byte.
    [[noreturn]] void fail(const std::string& what) const {
        throw LanguageError("The language data is damaged: " + what + " (at byte " +
                            std::to_string(mAt) + ").");
    }

private:
    std::string_view mBytes;
    std::size_t mAt = 0;
};

// A text of the data: not empty, no control characters, words separated by
// single blanks.
bool SoundText(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ' ||
        text.find("  ") != std::string_view::npos)
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, code page 1252 letters from 0x80 up would be negative and count as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Relies on SoundText having passed the text, as a double or trailing blank would add a key for an
// empty word. For "go to" it finds the blank at 2 and takes "go", goes on at 3, finds no further
// blank, takes "to" and stops.
Phrase MakePhrase(std::string_view text) {
    Phrase p;
    p.text = std::string(text);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        p.keys.push_back(WordKey(text.substr(start, end - start)));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    return p;
}

} // namespace

std::string WordKey(std::string_view word) {
    return Collation::Key(word);
}

const std::string& Language::typeName(WORD type) const {
    // Static, so that the reference returned for an unlisted type stays valid after the call.
    static const std::string none;
    for (std::size_t i = 0; i < 7; ++i)
        if (kTypeCodes[i] == type)
            return types[i];
    return none;
}

Language ReadLanguage(std::string_view bytes) {
    if (bytes.size() > kMaxLanguageBytes)
        throw LanguageError("The language data is damaged: it is longer than " +
                            std::to_string(kMaxLanguageBytes) + " bytes.");
    Reader in(bytes);
    if (in.take(4, "its tag") != "ZVAL")
        in.fail("it does not begin with the tag ZVAL");
    if (in.byte("its form") != kForm)
        in.fail("its form is not 1");
    Language out;
    out.version = in.byte("its version");
    out.edition = in.byte("its edition");
    if (out.version == 0 || out.edition == 0)
        in.fail("its version and edition must be from 1 to 255");
    if (in.byte("its head") != 0)
        in.fail("the byte after the edition is not 0");
    // The low byte is read in a statement of its own because the operands of | have no fixed order
    // of evaluation. Bytes 0x34 0x01 give 0x134, or 308 entries.
    const std::size_t low = in.byte("its entry count");
    const std::size_t count = low | (std::size_t{in.byte("its entry count")} << 8);
    if (count > kMostEntries)
        in.fail("it has more than " + std::to_string(kMostEntries) + " entries");

    // These mark what has been given, to refuse repeats and find gaps. Elements need no flags,
    // since they may have several phrases and an empty list shows a gap.
    std::array<bool, kPromptCount> prompts{};
    std::array<bool, kMessageCount> messages{};
    std::array<bool, 7> types{};
    for (std::size_t n = 1; n <= count; ++n) {
        const std::string entry = "entry " + std::to_string(n);
        const BYTE kind = in.byte("an entry's kind");
        const std::string_view name = in.take(in.byte("an entry's name length"), "a name");
        const BYTE key = in.byte("an entry's key character");
        const std::string_view text = in.take(in.byte("an entry's text length"), "a text");
        if (kind < kStart || kind > kType)
            in.fail(entry + " is of no kind the engine knows");
        if (!SoundText(text))
            in.fail(entry + " has an empty text, a control character or stray blanks");
        if (kind != kStart && key != 0)
            in.fail(entry + " has a key character but is no start");
        switch (kind) {
        case kStart:
        case kWordEntry: {
            const int w = IndexOf(kWordNames, name);
            // The kind must agree with the element: "records" has index 9, the first past the
            // starts, so it is refused as a start and accepted as a word.
            if (w < 0 || (kind == kStart) != IsStart(static_cast<Word>(w)))
                in.fail(entry + " names no " + (kind == kStart ? "start" : "element") + " \"" +
                        std::string(name) + "\"");
            Phrase p = MakePhrase(text);
            if (kind == kStart) {
                if (key <= 0x20 || key == 0x7F)
                    in.fail(entry + " has no key character");
                // Keys are compared by their place in the collation, not byte for byte. A start
                // given again with another phrase needs another key as well.
                for (const auto& [other, phrase] : out.starts)
                    if (Collation::Place(static_cast<unsigned char>(phrase.key)) ==
                        Collation::Place(key))
                        in.fail(entry + " takes a key character another start has");
                p.key = static_cast<char>(key);
                // The key is set before this copy is made and the phrase is moved into words only
                // afterwards, so both lists hold it whole.
                out.starts.emplace_back(static_cast<Word>(w), p);
            }
            out.words[static_cast<std::size_t>(w)].push_back(std::move(p));
            break;
        }
        case kPrompt: {
            const int p = IndexOf(kPromptNames, name);
            if (p < 0 || prompts[static_cast<std::size_t>(p)])
                in.fail(entry + " names an unknown prompt, or one given before");
            prompts[static_cast<std::size_t>(p)] = true;
            out.prompts[static_cast<std::size_t>(p)] = std::string(text);
            break;
        }
        case kMessage: {
            const int m = IndexOf(kMessageNames, name);
            if (m < 0 || messages[static_cast<std::size_t>(m)])
                in.fail(entry + " names an unknown message, or one given before");
            messages[static_cast<std::size_t>(m)] = true;
            out.messages[static_cast<std::size_t>(m)] = std::string(text);
            break;
        }
        case kType: {
            const int t = IndexOf(kTypeNames, name);
            if (t < 0 || types[static_cast<std::size_t>(t)])
                in.fail(entry + " names an unknown type, or one given before");
            types[static_cast<std::size_t>(t)] = true;
            out.types[static_cast<std::size_t>(t)] = std::string(text);
            break;
        }
        default:
            in.fail(entry + " is of no kind the engine knows");
        }
    }
    if (!in.atEnd())
        in.fail("bytes follow the last entry");
    // Language::text takes the front of an element's list, which is undefined for an empty one;
    // this check makes it valid for every element.
    for (std::size_t w = 0; w < kWordCount; ++w)
        if (out.words[w].empty())
            in.fail(std::string("it gives no words for \"") + kWordNames[w] + "\"");
    for (std::size_t p = 0; p < kPromptCount; ++p)
        if (!prompts[p])
            in.fail(std::string("it gives no prompt \"") + kPromptNames[p] + "\"");
    for (std::size_t m = 0; m < kMessageCount; ++m)
        if (!messages[m])
            in.fail(std::string("it gives no message \"") + kMessageNames[m] + "\"");
    for (std::size_t t = 0; t < 7; ++t)
        if (!types[t])
            in.fail(std::string("it gives no name of the type \"") + kTypeNames[t] + "\"");
    return out;
}

} // namespace dbeng::assistant
