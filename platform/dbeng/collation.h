#pragma once
// The engine's one collation of texts. Every character of code page 1252 has
// a place in one alphabet: control characters, then blanks, punctuation and
// symbols by their byte values, then the digits, then the letters; a capital
// and its small letter share a place, and an accented letter follows its
// plain letter (a, à, á, â, ã, ä, å, æ, b, c, ç, ...). Texts compare place by
// place, a text before every longer text it begins. Sorting, comparing in
// criteria and the index file's keys all use it; it is registered with
// SQLite as the collation "zvtext".

#include <string>
#include <string_view>

namespace dbeng {

class Collation {
public:
    // The place of a code page 1252 character: kFirstPlace and up, equal for
    // the two cases of a letter.
    static unsigned char Place(unsigned char c);
    // Below 0, 0 or above 0 as `a` sorts before, alike or after `b` (both
    // code page 1252).
    static int Compare(std::string_view a, std::string_view b);
    // The key of a code page 1252 text: its places as bytes, so that keys
    // compared byte by byte sort as the texts do and are equal when they are.
    static std::string Key(std::string_view cp1252);
    // The same for a text as it is kept (UTF-8, "\n" for a line break).
    static std::string KeyOfKept(std::string_view utf8);

    // Bytes below kFirstPlace never stand for a character in a key, so a
    // pattern may use them for its wildcards.
    static constexpr unsigned char kAnyRun = 1; // "*": any run of characters
    static constexpr unsigned char kAnyOne = 2; // "?": any one character
    static constexpr unsigned char kFirstPlace = 3;
    // Whether a key matches a pattern of places and the two wildcards.
    static bool Matches(std::string_view key, std::string_view pattern);
};

} // namespace dbeng
