#pragma once
// Where the documents of a listed printer's DC go (print.h): the pages as
// they were drawn, kept until EndDoc, then written as one PDF document into
// the document's file or sent to the printer's CUPS queue. Nothing reaches
// the file or the queue before EndDoc, and an aborted or failed document
// leaves nothing behind. Private to platform/win/gdi.

#include <QPoint>
#include <QSize>

#include "platform/win/gdi/print_page.h"
#include "platform/win/gdi/printer_list.h"
#include "platform/win/target_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DOCINFO;

namespace win::gdi {

class PrinterOutput {
public:
    // A printer set up as `settings` say, its pages `paper` device pixels
    // with the printable area at `printableAt`; `toFile` prints to a file
    // (the port "FILE:"); an information context prints nothing.
    PrinterOutput(PrinterDescription printer, PrinterSettings settings, QSize paper,
                  QPoint printableAt, bool toFile, bool informationOnly);
    ~PrinterOutput();
    PrinterOutput(const PrinterOutput&) = delete;
    PrinterOutput& operator=(const PrinterOutput&) = delete;

    bool InformationOnly() const { return mInformationOnly; }

    // The document starts: its title, and its file, which DOCINFO's
    // lpszOutput names or, printing to a file, the user chooses in the
    // common save dialog; the file is checked and made (under a temporary
    // name) at once. Answers 1, SP_USERABORT when the user cancelled the
    // dialog, or SP_ERROR with the reason in win::LastErrorText.
    int Start(const DOCINFO& info);
    // A page starts: the drawing its drawing calls keep.
    PrintPage* BeginPage();
    // The page ended; false, with the reason, when its queue has gone (the
    // document is then dropped).
    bool EndPage();
    // Writes the file or sends the document to the queue; false, with the
    // reason, when that failed (nothing is then left or sent).
    bool Finish();
    // Drops the document: no file is left and nothing is sent.
    void Abort();

private:
    bool Fail(std::string why);
    bool Render(std::string* pdf);
    bool Send(const std::string& pdf);
    std::string Named() const;

    PrinterDescription mPrinter;
    PrinterSettings mSettings;
    QSize mPaper;
    QPoint mPrintableAt;
    bool mToFile;
    bool mInformationOnly;
    std::string mTitle;
    std::unique_ptr<win::TargetFile> mFile;
    std::vector<PrintPage> mPages;
    std::optional<PrintPage> mPage;
};

} // namespace win::gdi
