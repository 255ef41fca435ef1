#pragma once
// cPrintTemplate: a dialog template of the resource library held for the
// common print dialogs (PRINTDLG's template handles) while they run: the
// handle is null when the library has no such template, and the dialog
// then stands on its own template. Also the window the print dialogs are
// owned by.

#include "platform/win/windows.h"

class cPrintTemplate {
public:
    explicit cPrintTemplate(WORD id);
    ~cPrintTemplate();
    cPrintTemplate(const cPrintTemplate&) = delete;
    cPrintTemplate& operator=(const cPrintTemplate&) = delete;

    HGLOBAL Get() const { return mHandle; }

    // The application's main window, or null.
    static HWND Owner();

private:
    HGLOBAL mHandle = nullptr;
};
