#pragma once
// The print services a document uses, which the printing part of the
// program registers with the front end's registry (it lives above the
// documents, so they reach it through these hooks): making a print
// information, running one step of a print job for a document, and the
// printer description of a print information. Without them a print command
// says printing is not available, and a print information cannot be made.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

#include <functional>
#include <memory>

class cVantorDoc;

enum class PrintAction { PageSetup, Preview, Print, PrinterSetup };

struct cPrintHooks {
    // A new print information; throws on failure.
    std::function<std::unique_ptr<cObject>()> makePrintInfo;
    // Makes a print job for the document, runs `action` (Print with the two
    // flags) and destroys the job.
    std::function<void(cVantorDoc& document, PrintAction action, WORD flag1, WORD flag2)> run;
    // The printer description held by a print information (borrowed), or null.
    std::function<cObject*(cObject& printInfo)> printerOf;
};
