#pragma once
// cPrintInfo: a document's print information: the printer it is set up for
// (a cPrinterInfo, or none when it was set up while no printer was
// installed) and its page set-up (a cPageSetupInfo, always there), owned
// both. It answers the page's geometry in display pixels (the paper, the
// printer's unprintable border, the effective margins, the printable
// rectangle) and runs the printer check every print command starts with.

#include "foundation/units/lengths.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <memory>

class cPageSetupInfo;
class cPrinterInfo;

class cPrintInfo : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // The default page set-up and the default printer; without any printer
    // the printer description stays null (nothing is said then).
    cPrintInfo();
    // A copy of both parts; a printer that cannot be copied for want of a
    // printer leaves the copy without one.
    cPrintInfo(const cPrintInfo& source);
    ~cPrintInfo() override;
    cPrintInfo& operator=(const cPrintInfo&) = delete;
    void Assign(const cPrintInfo& source);

    cPrinterInfo* GetPrinterInfo() const { return mPrinter.get(); }
    cPageSetupInfo& GetPageSetupInfo() const { return *mPageSetup; }
    void SetPrinterInfo(std::unique_ptr<cPrinterInfo> printer);
    // Null is refused (the page set-up is always there).
    void SetPageSetupInfo(std::unique_ptr<cPageSetupInfo> pageSetup);

    void GetMargins(cLength& left, cLength& right, cLength& top, cLength& bottom) const;
    void SetMargins(const cLength& left, const cLength& right, const cLength& top,
                    const cLength& bottom);
    // The printer's orientation (0 portrait, 1 landscape), else the stored one.
    WORD GetOrientation() const;
    // The printer's job fields: copies (1), collate (0), the page range (1
    // to 65,535) without a printer.
    WORD GetCopies() const;
    WORD GetCollate() const;
    void GetPageRange(WORD& from, WORD& to) const;
    void ResetJobFields();

    // (width, height) of the printer's paper in display pixels; the stored
    // paper (to 1/3072 inch) without a printer or when it tells none.
    cPoint GetPaperSize() const;
    // The printer's unprintable border (left, top, right, bottom widths) in
    // display pixels; empty without a printer.
    cRect GetUnprintableMargins() const;
    // The larger of the stored margin and the unprintable border on each side.
    cRect GetMarginRect() const;
    // The paper less the effective margins, from the paper's top-left corner.
    cRect GetPrintableRect() const;
    // The printer's orientation and paper become the stored ones (a printer
    // that tells no paper leaves the stored paper).
    void TakePaperFromPrinter();

    // 1 when printing may go on with a printer: the description's own check,
    // or without one, the user takes the default printer. 0 stops the
    // command (the user was told why).
    WORD CheckPrinter(cObject* owner);

private:
    // A device-unit rectangle or point of the printer in display pixels.
    cRect FromDevice(const cRect& rect) const;

    std::unique_ptr<cPrinterInfo> mPrinter;
    std::unique_ptr<cPageSetupInfo> mPageSetup;
};

// Files the print information's persistable classes (0xD120, 0xD11F).
void PrintInfoStartup();
