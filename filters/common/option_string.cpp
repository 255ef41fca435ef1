/*
 * Turns the text filters' option string into numbers and back, and manages the global block that
 * holds it. cOptionString locks the block on construction, allocating one if needed, and unlocks
 * it on destruction; between the two, Read and Write go through the plain parsing and formatting
 * functions. All text access is limited by the block's size, so a missing NUL does not lead a read
 * past the end.
 */
#include "filters/common/option_string.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <string>

namespace filters {

// The codes do not follow the button order: 105 gives 5, while 106 and 107 give 3 and 4.
// ButtonOfDelimiterCode has to stay the exact inverse.
WORD DelimiterCodeOfButton(int button) {
    switch (button) {
    case IDC_DELIM_COMMA:
        return 1;
    case IDC_DELIM_TAB:
        return 2;
    case IDC_DELIM_RETURN:
        return 5;
    case IDC_DELIM_SEMICOLON:
        return 3;
    case IDC_DELIM_SPACE:
        return 4;
    default:
        return 0;
    }
}

int ButtonOfDelimiterCode(WORD code) {
    switch (code) {
    case 1:
        return IDC_DELIM_COMMA;
    case 2:
        return IDC_DELIM_TAB;
    case 3:
        return IDC_DELIM_SEMICOLON;
    case 4:
        return IDC_DELIM_SPACE;
    case 5:
        return IDC_DELIM_RETURN;
    default:
        return 0;
    }
}

std::size_t BoundedLength(const char* text, std::size_t size) {
    std::size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    return n;
}

// Blanks are allowed before a number and around its comma, but not between a sign and its digits.
// "103, 1" gives 103 and 1; "103,,1" gives only 103, because the empty item ends the reading.
// Values not reached keep what the caller put there.
int ParseOptionValues(const char* text, std::size_t textSize, int* values, int count) {
    const std::size_t length = BoundedLength(text, textSize);
    std::size_t i = 0;
    int got = 0;
    while (got < count) {
        while (i < length && text[i] == ' ')
            ++i;
        bool negative = false;
        if (i < length && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        if (i >= length || text[i] < '0' || text[i] > '9')
            break;
        long value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            // The values are button ids and flags; anything longer is damage,
            // held at a bound rather than overflowing.
            if (value < 1000000)
                value = value * 10 + (text[i] - '0');
            ++i;
        }
        values[got++] = static_cast<int>(negative ? -value : value);
        while (i < length && text[i] == ' ')
            ++i;
        if (i < length && text[i] == ',')
            ++i;
        else
            break;
    }
    return got;
}

void FormatOptionValues(char* dest, std::size_t destSize, const int* values, int count) {
    if (destSize == 0)
        return;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    // One byte is kept for the NUL: a 20-byte block takes at most 19 characters, and a longer text
    // loses its end.
    const std::size_t n = text.size() < destSize ? text.size() : destSize - 1;
    text.copy(dest, n);
    dest[n] = '\0';
}

// Both fields are held by reference, so a new handle and the locked address land directly in the
// control block, which must outlive this object.
cOptionString::cOptionString(HGLOBAL& handle, char*& address, bool replaceUnlockable)
    : mHandle(handle), mAddress(address) {
    if (mHandle != nullptr) {
        mText = static_cast<char*>(GlobalLock(mHandle));
        // Giving up here leaves the caller's handle and address as they were, with ok() false.
        if (mText == nullptr && !replaceUnlockable)
            return;
    }
    if (mText == nullptr) {
        HGLOBAL block = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
        if (block == nullptr)
            return;
        mText = static_cast<char*>(GlobalLock(block));
        if (mText == nullptr) {
            // Freed before the handle is stored, so the control block does not get a block that
            // could not be locked.
            GlobalFree(block);
            return;
        }
        mHandle = block;
        mFresh = true;
    }
    // The block's real size is asked for, since one passed in by the caller need not have the size
    // allocated here.
    mSize = GlobalSize(mHandle);
    mAddress = mText;
}

cOptionString::~cOptionString() {
    if (mText != nullptr) {
        // Unlocks through the control block's handle, so that field must not change while this
        // object lives. Clearing the address matters because a moveable block may move once
        // unlocked.
        GlobalUnlock(mHandle);
        mAddress = nullptr;
    }
}

std::size_t cOptionString::length() const {
    return mText == nullptr ? 0 : BoundedLength(mText, mSize);
}

int cOptionString::Read(int* values, int count) const {
    return mText == nullptr ? 0 : ParseOptionValues(mText, mSize, values, count);
}

void cOptionString::Write(std::initializer_list<int> values) {
    if (mText != nullptr)
        FormatOptionValues(mText, mSize, values.begin(), static_cast<int>(values.size()));
}

void cOptionString::Assign(const char* text) {
    if (mText == nullptr || mSize == 0)
        return;
    // The limit is mSize - 1, so the NUL written at index n stays inside the block even when the
    // text is cut.
    std::size_t n = BoundedLength(text, mSize - 1);
    for (std::size_t i = 0; i < n; ++i)
        mText[i] = text[i];
    mText[n] = '\0';
}

} // namespace filters
