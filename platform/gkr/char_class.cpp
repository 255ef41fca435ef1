/*
 * Classifies and case-maps single bytes of code page 1252 by fixed ranges, without consulting the
 * locale. The upper and lower case tests add the letters above 0x7F through two helpers, and the
 * wider letter tests build on them. Case mapping repeats the ranges in its own code, so a change
 * to the letter sets has to be made in both places.
 */
#include "platform/gkr/char_class.h"

namespace gkr {

namespace {

bool IsAccentedUpper(unsigned char c) {
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// 0x83, 0xAA, 0xB5, 0xBA and 0xDF count as lower case although CharUpper returns them unchanged,
// so a lower-case byte need not have a capital.
bool IsAccentedLower(unsigned char c) {
    return c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xAA || c == 0xB5 ||
           c == 0xBA || (c >= 0xDF && c != 0xF7);
}

} // namespace

bool CharIsUpper(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || IsAccentedUpper(c);
}

bool CharIsLower(unsigned char c) {
    return (c >= 'a' && c <= 'z') || IsAccentedLower(c);
}

bool CharIsAlpha(unsigned char c) {
    // 0x88, the modifier circumflex, is a letter without case.
    return CharIsUpper(c) || CharIsLower(c) || c == 0x88;
}

bool CharIsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool CharIsAlnum(unsigned char c) {
    return CharIsAlpha(c) || CharIsDigit(c);
}

bool CharIsSpace(unsigned char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// Gives one class at most: 'e' is a number mark here, while CharIsAlpha still calls it a letter.
unsigned CharClassesOf(unsigned char c) {
    if (CharIsDigit(c))
        return kCharClassDigit;
    if (c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')
        return kCharClassNumberMark;
    return 0;
}

bool CharIsInClasses(unsigned char c, unsigned mask) {
    return (CharClassesOf(c) & mask) != 0;
}

unsigned char CharUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return static_cast<unsigned char>(c - 0x10);
    // Handled before the range below, which would turn 0xFF into 0xDF, the sharp s.
    case 0xFF:
        return 0x9F;
    default:
        break;
    }
    // 0xDF (sharp s) has no capital in 1252, 0xF7 is the division sign.
    if (c >= 0xE0 && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

unsigned char CharLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F:
        return 0xFF;
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

// Converts exactly `count` bytes in place; a zero byte does not end the run.
void StrUpper(char* text, std::size_t count) {
    if (text == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(CharUpper(static_cast<unsigned char>(text[i])));
}

void StrLower(char* text, std::size_t count) {
    if (text == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(CharLower(static_cast<unsigned char>(text[i])));
}

// A character is one byte, so a step is one byte, held at `end`.
const char* CharNext(const char* pos, const char* end) {
    return pos < end ? pos + 1 : end;
}

const char* CharPrev(const char* start, const char* pos) {
    return pos > start ? pos - 1 : start;
}

} // namespace gkr
