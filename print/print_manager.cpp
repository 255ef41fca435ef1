/*
 * Gives the printer base class the job's geometry and remembers which column and row is being
 * printed; the parameters are read at each call, so later changes to them show.
 */
#include "print/print_manager.h"

cPrintManager::cPrintManager(cDocument* document, cPane* pane, cPrintSettings* settings,
                             const cPageParameters& parameters)
    : cPrinter(document, pane, settings), mParameters(parameters) {}

cPrintManager::~cPrintManager() = default;

cRect cPrintManager::GetPageRect() const {
    return cRect{0, 0, mParameters.printableSize.x, mParameters.printableSize.y};
}

// A left margin of 96 with an unprintable border of 24 gives 72.
cPoint cPrintManager::GetPageOffset() const {
    return cPoint{mParameters.margins.left - mParameters.unprintable.left,
                  mParameters.margins.top - mParameters.unprintable.top};
}

WORD cPrintManager::EndPage(WORD flag) {
    mColumn = 1;
    mRow = 1;
    return cPrinter::EndPage(flag);
}

WORD cPrintManager::StartPageAt(DWORD column, DWORD row) {
    mColumn = column;
    mRow = row;
    return BeginPage(static_cast<LONG>(row));
}
