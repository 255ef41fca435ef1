#pragma once
// cCursor: a mouse cursor of the class library (a standard cursor by its
// IDC_ name or by the library's number, or a module's cursor resource); Set
// shows it over the program.
//
// The standard cursors by number: 1 the arrow, 2 the cross, 3 the text
// beam, 4 the wait cursor, 5 the diagonal double arrow from bottom left to
// top right, 6 the vertical double arrow, 7 the diagonal double arrow from
// top left to bottom right, 8 the horizontal double arrow, 9 the four-way
// arrow, 10 the up arrow.

#include "platform/ostrel/object.h"

#include "platform/win/windows.h"

class cCursor : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kFirstStandard = 1;
    static constexpr WORD kLastStandard = 10;

    explicit cCursor(LPCSTR standard);
    // Standard cursor `number` (1 to 10); any other number gives the arrow.
    static cCursor Standard(WORD number);
    // The IDC_ name of standard cursor `number`, the arrow's for any other.
    static LPCSTR StandardName(WORD number);
    cCursor(HINSTANCE instance, LPCSTR name);
    ~cCursor() override;

    HCURSOR GetHandle() const { return mCursor; }
    // Shows this cursor; answers the one shown before.
    HCURSOR Set() const;

private:
    HCURSOR mCursor;
};
