#pragma once
// The query assistant's language data: the words its questions are made of,
// the prompts above its choices, its messages and the names of the field
// types, as the front end hands them over (a custom resource of the resource
// library, made from resources/assistant_language.txt). The bytes come from
// outside the engine, so every length and name is checked before anything is
// taken.
//
// The bytes, little-endian:
//   "ZVAL", form (1 byte, 1), version (1 byte, 1 to 255), edition (1 byte,
//   1 to 255), 0, entry count (16-bit);
//   per entry: kind (1 byte: 1 start, 2 word, 3 prompt, 4 message, 5 type),
//   name length (1 byte), the name (lower-case ASCII), key character (1 byte,
//   a start's, else 0), text length (1 byte, 1 to 255), the text (code page
//   1252, no control characters, words separated by single blanks).
// Every name the engine knows must be given: each element and start at
// least once, each prompt, message and type exactly once.

#include "platform/win/wintypes.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbeng::assistant {

// Damaged language data: what is wrong and where.
class LanguageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The elements of the grammar a word or phrase can stand for. The starts
// come first, in the order their list shows them.
enum class Word : unsigned char {
    Show,
    Sort,
    GoTo,
    Add,
    Delete,
    Change,
    Print,
    Run,
    Preview,
    Records,
    Filler,
    Where,
    In,
    And,
    Or,
    Is,
    Not,
    Empty,
    Contains,
    Starts,
    Ends,
    Over,
    After,
    Under,
    Before,
    AtLeast,
    AtMost,
    Between,
    Yes,
    No,
    Sorted,
    Then,
    Descending,
    Ascending,
    Form,
    First,
    Last,
    Next,
    Previous,
    Record,
    Field,
    With,
    This,
    To,
    For,
    Report,
    Labels,
    Retrieve,
    Update,
    Export,
    Script,
    End,
    Count_
};
inline constexpr std::size_t kWordCount = static_cast<std::size_t>(Word::Count_);
inline constexpr std::size_t kStartCount = static_cast<std::size_t>(Word::Records);
inline bool IsStart(Word w) {
    return static_cast<std::size_t>(w) < kStartCount;
}

enum class Prompt : unsigned char {
    Question,
    Start,
    Words,
    More,
    Records,
    Field,
    Comparison,
    Value,
    Text,
    Number,
    Date,
    Time,
    Name,
    TypedName,
    Pick,
    Complete,
    Count_
};
inline constexpr std::size_t kPromptCount = static_cast<std::size_t>(Prompt::Count_);

enum class Message : unsigned char { Stopped, Count_ };
inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(Message::Count_);

// A word or phrase: its text and its words' keys in the collation, so that
// typed words match it whatever their case.
struct Phrase {
    std::string text; // code page 1252
    std::vector<std::string> keys;
    char key = 0; // a start's key character
};

struct Language {
    BYTE version = 0;
    BYTE edition = 0;
    // By element, in the order given; the first is the one choices offer.
    std::array<std::vector<Phrase>, kWordCount> words;
    // The starts in the order given, each with its element.
    std::vector<std::pair<Word, Phrase>> starts;
    std::array<std::string, kPromptCount> prompts;
    std::array<std::string, kMessageCount> messages;
    // By field type: number, money, date, time, text, keyword, yes/no.
    std::array<std::string, 7> types;

    const std::vector<Phrase>& of(Word w) const { return words[static_cast<std::size_t>(w)]; }
    // The element's text that choices offer.
    const std::string& text(Word w) const { return of(w).front().text; }
    const std::string& prompt(Prompt p) const { return prompts[static_cast<std::size_t>(p)]; }
    const std::string& message(Message m) const { return messages[static_cast<std::size_t>(m)]; }
    // The name of a field type (DBTYPE_...), empty for a picture field.
    const std::string& typeName(WORD type) const;
};

// The longest language data read, in bytes.
inline constexpr std::size_t kMaxLanguageBytes = 65535;

// Reads language data; throws LanguageError naming the fault.
Language ReadLanguage(std::string_view bytes);

// A word's key in the collation, as typed words and phrases are matched.
std::string WordKey(std::string_view word);

} // namespace dbeng::assistant
