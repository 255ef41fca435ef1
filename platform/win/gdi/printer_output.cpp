// A listed printer's documents: kept page by page, then written as PDF into
// their file or sent to their CUPS queue at the end.

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/win/gdi/printer_output.h"

#include "platform/win/codepage.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <cups/cups.h>

#include <vector>

namespace win::gdi {

namespace {

constexpr char kCreator[] = "Zevra";
// Room for the file name the dialog edits and hands back, its closing zero included.
constexpr DWORD kFileNameRoom = 4096;

// The document's title as a file name to start the save dialog with.
std::string SuggestedFileName(const std::string& title) {
    // Slashes would read as folders and control characters do not belong in a name, so both become
    // underscores: "Q1/Q2" gives "Q1_Q2.pdf". The cast matters, since a code page 1252 letter
    // above 0x7F can be negative as a plain char and would then count as below 0x20.
    std::string name;
    for (char c : title)
        name += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return name.empty() ? std::string() : name + ".pdf";
}

} // namespace

PrinterOutput::PrinterOutput(PrinterDescription printer, PrinterSettings settings, QSize paper,
                             QPoint printableAt, bool toFile, bool informationOnly)
    : mPrinter(std::move(printer)), mSettings(std::move(settings)), mPaper(paper),
      mPrintableAt(printableAt), mToFile(toFile), mInformationOnly(informationOnly) {}

PrinterOutput::~PrinterOutput() = default;

std::string PrinterOutput::Named() const {
    return "the printer \"" + mPrinter.device + "\"";
}

// Takes the reason by value because Finish passes mFile->failure(), and Abort destroys that file
// before the text is stored. Answers false so that callers can return it directly.
bool PrinterOutput::Fail(std::string why) {
    Abort();
    win::SetLastErrorText(std::move(why));
    return false;
}

int PrinterOutput::Start(const DOCINFO& info) {
    if (mInformationOnly) {
        win::SetLastErrorText("An information context of " + Named() + " prints nothing.");
        return SP_ERROR;
    }
    // A document that was begun and not finished is dropped here, so its pages and file do not run
    // into the new one.
    Abort();
    mTitle = info.lpszDocName ? info.lpszDocName : "";
    std::string target = info.lpszOutput ? info.lpszOutput : "";
    // A name in lpszOutput wins over the dialog, even on a printer set to print to a file.
    if (target.empty() && mToFile) {
        std::vector<char> name(kFileNameRoom, '\0');
        const std::string suggested = SuggestedFileName(mTitle);
        // Cuts a long title to the buffer and still ends it with a zero, so the dialog starts from
        // a valid string.
        lstrcpyn(name.data(), suggested.c_str(), static_cast<int>(name.size()));
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        // Pairs of label and pattern, each ended by a zero; the literal's own closing zero makes
        // the double zero that ends the list.
        ofn.lpstrFilter = "PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = kFileNameRoom;
        ofn.lpstrTitle = "Print to File";
        ofn.lpstrDefExt = "pdf";
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                    OFN_NOREADONLYRETURN | OFN_NOCHANGEDIR;
        // A refused dialog has two meanings: error 0 is the user's cancel and answers
        // SP_USERABORT, and any other code is a failure of the dialog itself.
        if (!GetSaveFileName(&ofn)) {
            const DWORD error = CommDlgExtendedError();
            if (error == 0) {
                win::SetLastErrorText("Printing to a file was cancelled.");
                return SP_USERABORT;
            }
            win::SetLastErrorText("The name of the file to print to could not be asked for "
                                  "(common dialog error " +
                                  std::to_string(error) + ").");
            return SP_ERROR;
        }
        target = name.data();
    }
    if (!target.empty()) {
        // Held locally until Create succeeds, so a failed start leaves mFile empty. From here on a
        // set mFile is what tells EndPage and Finish that the document goes to a file and not to a
        // queue.
        auto file = std::make_unique<win::TargetFile>(target, "the printout");
        if (!file->Create()) {
            win::SetLastErrorText(file->failure());
            return SP_ERROR;
        }
        mFile = std::move(file);
    } else if (!PrinterStillListed(mPrinter)) {
        win::SetLastErrorText("The document cannot be printed: " + Named() +
                              " is no longer installed.");
        return SP_ERROR;
    }
    return 1;
}

PrintPage* PrinterOutput::BeginPage() {
    // Replaces a page that was begun and not ended. The pointer handed out stays good until the
    // page is ended, begun again or aborted.
    mPage.emplace();
    return &*mPage;
}

bool PrinterOutput::EndPage() {
    // Without an open page nothing is added, but the queue is still checked.
    if (mPage) {
        mPages.push_back(std::move(*mPage));
        mPage.reset();
    }
    // A queue removed while the document prints ends it at the next page.
    if (!mFile && !PrinterStillListed(mPrinter))
        return Fail("The document was not printed: " + Named() +
                    " was removed while it printed, and nothing was sent to it.");
    return true;
}

bool PrinterOutput::Render(std::string* pdf) {
    // The writer and the buffer live in the inner block, so both are closed before the finished
    // bytes are copied out.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Makes one painter unit one device pixel, so the kept drawing replays unscaled: at 300
        // dots per inch, 300 units are an inch.
        writer.setResolution(mSettings.resolution);
        writer.setTitle(QString::fromStdU16String(win::Cp1252ToUtf16(mTitle)));
        writer.setCreator(QString::fromLatin1(kCreator));
        // The margins are zero so that the painter starts at the paper's corner; the offset to the
        // printable area is added once, by the translate below.
        writer.setPageLayout(QPageLayout(
            mSettings.paper.size,
            mSettings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (std::size_t i = 0; i < mPages.size(); ++i) {
            // Beginning the painter opens the first page, so three kept pages need two calls of
            // newPage.
            if (i > 0 && !writer.newPage())
                return false;
            // The page's pixels are those of the printable area.
            painter.save();
            painter.translate(mPrintableAt);
            mPages[i].Replay(painter);
            painter.restore();
        }
        // Ending the painter completes the PDF, so a failure here spoils the document as much as
        // one on a page.
        if (!painter.end())
            return false;
    }
    pdf->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

bool PrinterOutput::Send(const std::string& pdf) {
    const QByteArray queue = mPrinter.queue.toUtf8();
    const std::string title = win::Cp1252ToUtf8(mTitle.empty() ? "Document" : mTitle);
    // CUPS allocates and grows this list. Each cupsAddOption takes the count so far and returns
    // the new one, which must be carried on to the next call and to cupsFreeOptions.
    cups_option_t* options = nullptr;
    int count = 0;
    count =
        cupsAddOption("media", mSettings.paper.size.key().toUtf8().constData(), count, &options);
    if (mSettings.bin)
        count = cupsAddOption("media-source", mSettings.bin->keyword.c_str(), count, &options);
    if (mSettings.copies > 1)
        count = cupsAddOption("copies", std::to_string(mSettings.copies).c_str(), count, &options);
    const std::string resolution = std::to_string(mSettings.resolution) + "dpi";
    count = cupsAddOption("printer-resolution", resolution.c_str(), count, &options);
    const auto reason = [] { return win::Utf8ToCp1252(cupsLastErrorString()); };
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.c_str(), count, options);
    // The options travel with the job's creation, so they can be freed before the job number is
    // looked at.
    cupsFreeOptions(count, options);
    if (job == 0)
        return Fail("The document could not be sent to " + Named() + ": " + reason() + ".");
    // The closing 1 marks this as the job's last document. If the start is refused, the data is
    // not written.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, title.c_str(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent &&
           cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones, including those where the
    // server ignored or replaced an option.
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        // The reason is read before the cancel, as that request sets CUPS's last error anew. The
        // job already exists at this point and would otherwise stay in the queue without its
        // document.
        const std::string why = reason();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return Fail("The document could not be sent to " + Named() + ": " + why + ".");
    }
    return true;
}

bool PrinterOutput::Finish() {
    // A page still open at the end of the document is kept like the others.
    if (mPage)
        EndPage();
    if (mPages.empty()) {
        // Nothing was printed: no file is made and no job sent.
        Abort();
        return true;
    }
    std::string pdf;
    if (!Render(&pdf))
        return Fail("The document for " + Named() + " could not be made.");
    if (mFile) {
        // Commit comes after the whole document has been written, so a failed write does not put a
        // partial file under the chosen name.
        if (!mFile->Write(pdf) || !mFile->Commit())
            return Fail(mFile->failure());
        mFile.reset();
        mPages.clear();
        return true;
    }
    // Asked again because the queue may have gone since the last page ended.
    if (!PrinterStillListed(mPrinter))
        return Fail("The document was not printed: " + Named() +
                    " was removed while it printed, and nothing was sent to it.");
    const bool sent = Send(pdf);
    mPages.clear();
    return sent;
}

void PrinterOutput::Abort() {
    // Harmless when no document is open, which lets Start, Fail and Finish call it without
    // checking.
    mPage.reset();
    mPages.clear();
    // An uncommitted file takes its temporary file with it.
    mFile.reset();
}

} // namespace win::gdi
