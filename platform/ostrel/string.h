#pragma once
// cString, the class library's text: bytes of code page 1252, one byte a
// character, as every text of the system. Texts are converted only where they
// leave the system (ToUtf8, ToUtf16 and back, through platform/win/codepage.h),
// and every byte 0..255 survives a round trip.
//
// cShortString and cLongString are the two sizes of the system's string
// objects. Here both grow as needed: nothing is cut to a fixed capacity, so a
// text read from a file or a control is never shortened silently.
//
// Numbers are written and read with "." as the decimal separator, whatever
// the process's locale, so a number written by SetDouble reads back the same
// with GetDouble on every machine.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class cString : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cString() = default;
    cString(const char* text);
    cString(std::string_view text);
    cString(const std::string& text);
    cString(const cString& other) = default;
    cString(cString&& other) noexcept = default;
    cString& operator=(const cString& other) = default;
    cString& operator=(cString&& other) noexcept = default;
    cString& operator=(std::string_view text);
    cString& operator=(const char* text);
    cString& operator=(const std::string& text) { return *this = std::string_view(text); }
    ~cString() override;

    // Copy of any of the library's string classes.
    static cString cStringCopy(const cString& other) { return cString(other); }

    void Assign(std::string_view text);
    void Append(std::string_view text);
    void Append(char c);
    cString& operator+=(std::string_view text);

    std::size_t Length() const { return mText.size(); }
    bool IsEmpty() const { return mText.empty(); }
    // The characters, zero-terminated; valid until the text changes.
    const char* Buffer() const { return mText.c_str(); }
    std::string_view View() const { return mText; }
    const std::string& Str() const { return mText; }
    char operator[](std::size_t index) const { return mText[index]; }

    // Makes the text `size` bytes long (bytes beyond the old length are
    // zeros) and answers its writable buffer of `size` bytes, for a caller
    // that fills the text in place; follow with SetLength when the text is
    // shorter than the room.
    char* Allocate(std::size_t size);
    // Shortens the text to `length` bytes, or lengthens it with zeros.
    void SetLength(std::size_t length);
    // Empties a text that held a secret: every byte of its storage (what an
    // earlier, longer text left there too) is overwritten with zeros first.
    void Wipe() noexcept;

    // Replaces every placeholder "%%<number>" (the decimal number, not
    // followed by a further digit, so "%%1" never matches inside "%%12") by
    // `argument`. Inserted text is not searched again. Answers the number of
    // placeholders replaced; a text without the placeholder is unchanged.
    int Substitute(const cString& argument, int number);
    int Substitute(std::string_view argument, int number);
    int Substitute(const char* argument, int number) {
        return Substitute(std::string_view(argument ? argument : ""), number);
    }

    // Decimal text of a number: "-12", "4294967295".
    void SetInt(SHORT value);
    void SetLong(LONG value);
    void SetUnsigned(DWORD value);
    // Decimal text of a double, rounded to `maxDecimals` places with trailing
    // zeros dropped down to `minDecimals` places ("2.54", "5.08", "2.00" for
    // 2 and 5; with 0 decimals left no "." is written). A value that is not
    // finite (no number to show) leaves an empty text and answers false.
    bool SetDouble(double value, int minDecimals, int maxDecimals);
    bool SetDoubleFormat(double value, int minDecimals, int maxDecimals) {
        return SetDouble(value, minDecimals, maxDecimals);
    }

    // The leading integer of the text: blanks and tab to carriage return
    // skipped, an optional sign, then the digits up to the first other
    // character; 0 when there are none. A value beyond the type's range
    // gives the nearest end of the range, never a wrapped number.
    SHORT GetInt() const;
    LONG GetLong() const;
    // The leading number of the text, as GetLong reads it but with an
    // optional fraction and exponent; 0.0 when there is none.
    double GetDouble() const;
    // Whether the whole text, blanks around it aside, is a decimal number:
    // optional sign, digits with at most one ".", at least one digit, an
    // optional exponent ("e" or "E", optional sign, digits).
    bool IsValidNumber() const;
    // Whether the whole text, blanks around it aside, is a decimal integer:
    // optional sign and at least one digit.
    bool IsValidNumber2() const;

    // Compares with another text: negative, 0 or positive. Flag 0 compares
    // without regard to letter case (code page 1252 upper-casing), any other
    // flag byte by byte. Bytes compare as unsigned values.
    int CompareText(const cString& other, int flag) const;
    int CompareText(std::string_view other, int flag) const;

    // Upper-cases the text in place (code page 1252 letters).
    void ToUpper();

    std::string ToUtf8() const;
    std::u16string ToUtf16() const;
    static cString FromUtf8(std::string_view text);
    static cString FromUtf16(std::u16string_view text);

    // Equal bytes; ordering as CompareText with flag 0; a hash of the bytes.
    bool IsEqual(const cObject& other) const override;
    int Compare(const cObject& other) const override;
    std::uint32_t Hash() const override;

    friend bool operator==(const cString& a, const cString& b) { return a.mText == b.mText; }
    friend bool operator==(const cString& a, std::string_view b) { return a.mText == b; }

private:
    std::string mText;
};

class cShortString : public cString {
    OSTREL_DECLARE_CLASS()
public:
    using cString::cString;
    using cString::operator=;
    cShortString() = default;
    cShortString(const cString& other) : cString(other) {}
    ~cShortString() override;
};

class cLongString : public cString {
    OSTREL_DECLARE_CLASS()
public:
    using cString::cString;
    using cString::operator=;
    cLongString() = default;
    cLongString(const cString& other) : cString(other) {}
    ~cLongString() override;
};
