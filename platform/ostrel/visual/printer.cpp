#include "platform/ostrel/visual/printer.h"

cPrinter::cPrinter(HDC dc) : mDC(dc) {}

cPrinter::~cPrinter() {
    if (mDC)
        DeleteDC(mDC);
}

cRect cPrinter::GetPageRect() const {
    if (!mDC)
        return cRect{};
    return cRect{0, 0, GetDeviceCaps(mDC, HORZRES), GetDeviceCaps(mDC, VERTRES)};
}

WORD cPrinter::BeginDocument(const cString& name) {
    const DOCINFO info{sizeof(DOCINFO), name.Buffer(), nullptr};
    return mDC && StartDoc(mDC, &info) > 0 ? 1 : 0;
}

WORD cPrinter::BeginPage(LONG) {
    if (!mDC || StartPage(mDC) <= 0)
        return 0;
    mInPage = true;
    return 1;
}

WORD cPrinter::EndPage() {
    if (!mDC || !mInPage)
        return 0;
    mInPage = false;
    return ::EndPage(mDC) > 0 ? 1 : 0;
}

WORD cPrinter::EndDocument(WORD flag) {
    if (!mDC)
        return 0;
    mInPage = false;
    return (flag ? EndDoc(mDC) : AbortDoc(mDC)) > 0 ? 1 : 0;
}
