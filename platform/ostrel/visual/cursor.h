#pragma once
// cCursor: a mouse cursor of the class library (a standard cursor by its
// IDC_ name, or a module's cursor resource); Set shows it over the program.

#include "platform/ostrel/object.h"

#include "platform/win/windows.h"

class cCursor : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cCursor(LPCSTR standard);
    cCursor(HINSTANCE instance, LPCSTR name);
    ~cCursor() override;

    HCURSOR GetHandle() const { return mCursor; }
    // Shows this cursor; answers the one shown before.
    HCURSOR Set() const;

private:
    HCURSOR mCursor;
};
