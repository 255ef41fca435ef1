/*
 * Ranks the bytes of a code page 1252 text by one table of places and sorts, keys and matches
 * texts by those ranks. The table is built from the letter groups on first use and then shared.
 * Compare reads two texts through it directly, while Key writes a text's places out as a string
 * that can be compared byte by byte or matched against a pattern. KeyOfKept brings UTF-8 text to
 * the code page first. The C functions at the end reduce a comparison to -1, 0 or 1.
 */
#include "platform/dbeng/collation.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/value_format.h"

#include <array>
#include <cstddef>

namespace dbeng {

namespace {

// The letters of code page 1252 in alphabet order: each group is a capital
// and its small letter (0 for a letter with only one case).
struct LetterCase {
    unsigned char capital;
    unsigned char small;
};

// The order of the groups is the sort order itself. Moving one changes the places of others, so
// keys built earlier would no longer agree with new ones.
constexpr LetterCase kLetters[] = {
    {'A', 'a'},   {0xC0, 0xE0}, {0xC1, 0xE1}, {0xC2, 0xE2}, {0xC3, 0xE3}, {0xC4, 0xE4},
    {0xC5, 0xE5}, {0xC6, 0xE6}, {'B', 'b'},   {'C', 'c'},   {0xC7, 0xE7}, {'D', 'd'},
    {0xD0, 0xF0}, {'E', 'e'},   {0xC8, 0xE8}, {0xC9, 0xE9}, {0xCA, 0xEA}, {0xCB, 0xEB},
    {'F', 'f'},   {0, 0x83},    {'G', 'g'},   {'H', 'h'},   {'I', 'i'},   {0xCC, 0xEC},
    {0xCD, 0xED}, {0xCE, 0xEE}, {0xCF, 0xEF}, {'J', 'j'},   {'K', 'k'},   {'L', 'l'},
    {'M', 'm'},   {'N', 'n'},   {0xD1, 0xF1}, {'O', 'o'},   {0xD2, 0xF2}, {0xD3, 0xF3},
    {0xD4, 0xF4}, {0xD5, 0xF5}, {0xD6, 0xF6}, {0xD8, 0xF8}, {0x8C, 0x9C}, {'P', 'p'},
    {'Q', 'q'},   {'R', 'r'},   {'S', 's'},   {0x8A, 0x9A}, {0, 0xDF},    {'T', 't'},
    {'U', 'u'},   {0xD9, 0xF9}, {0xDA, 0xFA}, {0xDB, 0xFB}, {0xDC, 0xFC}, {'V', 'v'},
    {'W', 'w'},   {'X', 'x'},   {'Y', 'y'},   {0xDD, 0xFD}, {0x9F, 0xFF}, {'Z', 'z'},
    {0x8E, 0x9E}, {0xDE, 0xFE},
};

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

std::array<unsigned char, 256> MakePlaces() {
    std::array<unsigned char, 256> places{};
    std::array<bool, 256> letter{};
    for (const LetterCase& l : kLetters) {
        letter[l.small] = true;
        if (l.capital)
            letter[l.capital] = true;
    }
    // The 123 bytes that are neither letters nor digits take places 3 to 125, the digits 126 to
    // 135 and the 62 letter groups 136 to 197, so a place fits in a byte.
    unsigned place = Collation::kFirstPlace;
    // Byte 0 ends a text and has no place of its own.
    for (unsigned c = 1; c < 256; ++c)
        if (!letter[c] && !IsDigit(static_cast<unsigned char>(c)))
            places[c] = static_cast<unsigned char>(place++);
    for (unsigned c = '0'; c <= '9'; ++c)
        places[c] = static_cast<unsigned char>(place++);
    for (const LetterCase& l : kLetters) {
        places[l.small] = static_cast<unsigned char>(place);
        // A capital of 0 marks a letter of one case; without this test byte 0 would be given that
        // letter's place.
        if (l.capital)
            places[l.capital] = static_cast<unsigned char>(place);
        ++place;
    }
    return places;
}

const std::array<unsigned char, 256>& Places() {
    static const std::array<unsigned char, 256> places = MakePlaces();
    return places;
}

} // namespace

unsigned char Collation::Place(unsigned char c) {
    return Places()[c];
}

int Collation::Compare(std::string_view a, std::string_view b) {
    const auto& places = Places();
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int pa = places[static_cast<unsigned char>(a[i])];
        const int pb = places[static_cast<unsigned char>(b[i])];
        if (pa != pb)
            return pa - pb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string Collation::Key(std::string_view cp1252) {
    const auto& places = Places();
    // The key has one byte for each character, so an index into the text is valid in the key too.
    std::string key(cp1252.size(), '\0');
    for (std::size_t i = 0; i < cp1252.size(); ++i)
        key[i] = static_cast<char>(places[static_cast<unsigned char>(cp1252[i])]);
    return key;
}

std::string Collation::KeyOfKept(std::string_view utf8) {
    // ASCII without line breaks is the same in UTF-8 and in the code page, so it skips the
    // conversion.
    bool plain = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\n') {
            plain = false;
            break;
        }
    return Key(plain ? std::string(utf8) : ValueFormat::TextFromUtf8(utf8));
}

bool Collation::Matches(std::string_view key, std::string_view pattern) {
    // Backtracking over the last run only: linear for a pattern of one run
    // and never worse than key length times pattern length.
    std::size_t k = 0, p = 0;
    std::size_t runP = std::string_view::npos, runK = 0;
    while (k < key.size()) {
        if (p < pattern.size() && static_cast<unsigned char>(pattern[p]) == kAnyRun) {
            runP = ++p;
            runK = k;
        } else if (p < pattern.size() &&
                   (static_cast<unsigned char>(pattern[p]) == kAnyOne || pattern[p] == key[k])) {
            ++p;
            ++k;
        } else if (runP != std::string_view::npos) {
            // A mismatch after a run goes back to just behind the wildcard and lets the run take
            // one more character. With key "aab" and pattern "*ab", "ab" fails at 0, is tried
            // again at 1 and matches.
            p = runP;
            k = ++runK;
        } else {
            return false;
        }
    }
    // Runs left over at the pattern's end match nothing at all, so "ab*" meets "ab".
    while (p < pattern.size() && static_cast<unsigned char>(pattern[p]) == kAnyRun)
        ++p;
    return p == pattern.size();
}

} // namespace dbeng

extern "C" {

DBSTATUS DbCompareChars(BYTE first, BYTE second, SHORT* order) {
    if (!order)
        return DBERR_BADARGUMENT;
    const int d = dbeng::Collation::Place(first) - dbeng::Collation::Place(second);
    *order = static_cast<SHORT>(d < 0 ? -1 : (d > 0 ? 1 : 0));
    return DB_OK;
}

DBSTATUS DbCompareText(LPCSTR first, LPCSTR second, SHORT* order) {
    if (!order)
        return DBERR_BADARGUMENT;
    // A null text compares as an empty one.
    const int d = dbeng::Collation::Compare(first ? first : "", second ? second : "");
    *order = static_cast<SHORT>(d < 0 ? -1 : (d > 0 ? 1 : 0));
    return DB_OK;
}

} // extern "C"
