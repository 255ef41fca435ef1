#pragma once
// cPrinterInfo: the printer a document is set up for (driver, device and
// port, the printer's device mode, the print dialog's job fields), over the
// class library's printer settings, with a stored form so that it travels in
// stored tasks (class 0xD11F: the version byte 1, then the settings' own
// form). It holds every question put to the printers: their papers, bins
// and orientation, the printer list, the default printer, and the messages
// for a document set up for a printer that is gone.
//
// The names are data: nothing is loaded by them. A printer's lists come from
// the printer of that device name among the system's printers; a device mode
// read from a stream is checked against that printer field by field and
// replaced by its defaults when it does not fit.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/print_settings.h"

#include "platform/win/wintypes.h"

#include <string>
#include <vector>

class cCollection;
class cObject;

class cPrinterInfo : public cPrintSettings, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr BYTE kVersion = 1;

    // The default printer's settings, the job fields reset and the names no
    // longer marked as the default printer's. Without any printer it throws
    // cPrinterException (NoPrinter).
    cPrinterInfo();
    // Settings without a printer, for Read to fill.
    explicit cPrinterInfo(cStreamInit);
    // A copy with blocks of its own.
    cPrinterInfo(const cPrinterInfo& source);
    ~cPrinterInfo() override;
    // Becomes a copy of `source`, with blocks of its own (the old ones freed).
    void Assign(const cPrinterInfo& source);

    // The three names (".DRV" after the driver's with `withExtension`): 0
    // when the names cannot be had, else 1.
    using cPrintSettings::GetNames;
    WORD GetNames(std::string& driver, std::string& device, std::string& port,
                  WORD withExtension) const;

    // dmDefaultSource and dmPaperSize; 0 without a device mode. The setters
    // change only that field (and its flag).
    WORD GetPaperSource() const;
    WORD GetPaperSize() const;
    void SetPaperSource(WORD code);
    void SetPaperSize(WORD code);
    // 1 with `landscape` set (0 portrait, 1 any other orientation), or 0
    // without a device mode, `landscape` unchanged.
    WORD GetOrientation(WORD& landscape) const;
    // dmOrientation portrait for 0, landscape otherwise: 1, or 0 without a
    // device mode.
    WORD SetOrientation(WORD landscape);

    // Appends the names of the printer's bins or papers (cString elements
    // of the owning `list`), in the printer's order, so an entry's index is
    // its code's; a code the program's table does not name gets the
    // printer's own name. Nothing without a device mode or a listed printer.
    void FillPaperSources(cCollection& list) const;
    void FillPaperSizes(cCollection& list) const;
    // The codes of the printer's bins or papers, in its order.
    std::vector<WORD> GetPaperSourceCodes() const;
    std::vector<WORD> GetPaperSizeCodes() const;
    // 1 when the printer prints landscape pages.
    WORD CanChangeOrientation() const;
    // The device mode becomes the printer's current settings.
    void RefreshFromDriver();
    // Takes the default printer's names and device mode: 0, or
    // CommDlgExtendedError's answer (the blocks are then gone).
    DWORD TakeDefaultPrinter();
    // The print dialog's job fields as a new description has them: no
    // flags, pages 1 to 65,535 from 1, one copy.
    void ResetJobFields();
    // Clears DN_DEFAULTPRN in the device names.
    void ClearDefaultFlag();

    // Whether the printer is among `installed` (cString device names, the
    // printer list): its device and driver match a listed one's; a listed
    // port that differs becomes the description's. 1 or 0.
    WORD IsInstalled(const cCollection& installed);
    // Whether printing may go on with this printer: 1 when it is listed;
    // when it is not, the user is asked (owner: `owner`) whether to take the
    // default printer, or told there is none: 1 once the default is taken,
    // else 0. The device mode of a listed printer is fitted to it.
    WORD CheckInstalled(cObject* owner);

    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override;

private:
    void CopyFrom(const cPrinterInfo& source);
    void FillNames(cCollection& list, WORD capability, WORD nameCapability, std::size_t nameSize,
                   WORD table) const;
    std::vector<WORD> CodesOf(WORD capability) const;
};

// 1 when a default printer is installed (PrintDlg finds one), else 0.
WORD IsDefaultPrinterInstalled();
// Empties `list` (an owning collection) and fills it with the device names
// of the system's printers, the keys of WIN.INI's [devices] section.
void ListInstalledPrinters(cCollection& list);
// `before` the text up to its first comma, `after` everything behind it;
// without a comma, all of it before and nothing after.
void SplitAtComma(const cString& text, cString& before, cString& after);
