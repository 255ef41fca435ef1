#pragma once
// The option string of the text filters: a short decimal text ("103,1" or
// "103,1,0") in a 20-byte moveable global block whose handle lies in the
// control block, and the ids of the delimiter radio buttons it stores.

#include "platform/win/wintypes.h"

#include <initializer_list>

#include <cstddef>

namespace filters {

constexpr int IDC_DELIM_COMMA = 103;
constexpr int IDC_DELIM_TAB = 104;
constexpr int IDC_DELIM_RETURN = 105;
constexpr int IDC_DELIM_SEMICOLON = 106;
constexpr int IDC_DELIM_SPACE = 107;
constexpr int DEFAULT_DELIMITER_BUTTON = IDC_DELIM_COMMA;

// The delimiter code of a radio button id (103 comma 1, 104 tab 2, 105 return
// 5, 106 semicolon 3, 107 space 4); 0 for any other id.
WORD DelimiterCodeOfButton(int button);
// The radio button of a delimiter code; 0 for a code without a button.
int ButtonOfDelimiterCode(WORD code);

// Reads up to `count` comma-separated decimal numbers from `text`, looking at
// no more than `textSize` bytes (the block may lack its NUL). Answers how many
// were read; reading stops at the first item that is not a number.
int ParseOptionValues(const char* text, std::size_t textSize, int* values, int count);

// Writes the values as "%d,%d[,%d]" into `dest` of `destSize` bytes, always
// NUL-terminated (cut if it would not fit).
void FormatOptionValues(char* dest, std::size_t destSize, const int* values, int count);

// The length of the NUL-terminated text in a block of `size` bytes (size when
// the block holds no NUL).
std::size_t BoundedLength(const char* text, std::size_t size);

// The option string of a control block, locked for one options prompt.
class cOptionString {
public:
    // Locks the block whose handle lies at `handle` and puts its address in
    // `address` (the control block's two fields). When `handle` is 0, and
    // also when the block cannot be locked and `replaceUnlockable` is set, a
    // new 20-byte moveable, zero-filled block is allocated, locked and its
    // handle stored at `handle`. ok() is false when no block could be had.
    cOptionString(HGLOBAL& handle, char*& address, bool replaceUnlockable);
    // Unlocks the block and clears the address field; the block stays the
    // control block's.
    ~cOptionString();
    cOptionString(const cOptionString&) = delete;
    cOptionString& operator=(const cOptionString&) = delete;

    bool ok() const { return mText != nullptr; }
    // The block was allocated here.
    bool fresh() const { return mFresh; }
    // The text's length within the block.
    std::size_t length() const;
    // Reads up to `count` values (ParseOptionValues); answers how many.
    int Read(int* values, int count) const;
    // Writes the values as "%d,%d[,%d]".
    void Write(std::initializer_list<int> values);
    // Replaces the text, cut to the block.
    void Assign(const char* text);

private:
    HGLOBAL& mHandle;
    char*& mAddress;
    char* mText = nullptr;
    std::size_t mSize = 0;
    bool mFresh = false;
};

} // namespace filters
