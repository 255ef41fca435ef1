#pragma once
// The page loop of a print job, for the print views' tests: one document,
// the pages of each row of pages left to right, row after row.

#include "platform/ostrel/visual/printer.h"

#include <functional>

namespace gridtest {

inline void PrintPages(cPrinter& printer, LONG across, LONG down,
                       const std::function<void(LONG across, LONG down)>& printPage) {
    printer.BeginDocument(cString("Table"));
    for (LONG d = 1; d <= down; ++d)
        for (LONG a = 1; a <= across; ++a) {
            printer.BeginPage(d);
            printPage(a, d);
            printer.EndPage();
        }
    printer.EndDocument(1);
}

} // namespace gridtest
