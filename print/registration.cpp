/*
 * Gives the front end's registry its way into printing: three callbacks without captures, moved in
 * as one cPrintHooks. A print command builds its own cPrintJob on the stack, which ends with that
 * command.
 */
#include "print/registration.h"

#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "shell/app/front_end_registry.h"
#include "shell/docs/print_hooks.h"
#include "shell/docs/vantor_doc.h"

void RegisterPrint(cFrontEndRegistry& registry) {
    cPrintHooks hooks;
    hooks.makePrintInfo = []() -> std::unique_ptr<cObject> {
        return std::make_unique<cPrintInfo>();
    };
    // The two flags reach only Print; the other actions ignore them.
    hooks.run = [](cVantorDoc& document, PrintAction action, WORD flag1, WORD flag2) {
        cPrintJob job(document);
        switch (action) {
        case PrintAction::Print:
            job.Print(flag1, flag2);
            break;
        case PrintAction::Preview:
            job.Preview();
            break;
        case PrintAction::PageSetup:
            job.PageSetup();
            break;
        case PrintAction::PrinterSetup:
            job.PrinterSetup();
            break;
        }
    };
    // Answers null when the object is not a cPrintInfo, so the caller must check.
    hooks.printerOf = [](cObject& printInfo) -> cObject* {
        auto* info = ObjectCast<cPrintInfo>(&printInfo);
        return info ? info->GetPrinterInfo() : nullptr;
    };
    registry.SetPrintHooks(std::move(hooks));
}
