#pragma once
// cPrintSettings: the class library's settings of one printer: the print
// dialog's record (PRINTDLG) with its device-names and device-mode blocks,
// which the settings own, and three values they keep for their caller (a
// block of four numbers and two words). The geometry of the page (the paper,
// the border the printer cannot print on, its resolution) is asked of the
// printer itself through an information context; a printer that is no
// longer listed answers with the default printer's geometry, and with none
// at all when there is no printer.
//
// The stored form (Save, Load) is the settings' own, versioned:
//   byte    version, 1
//   3 texts the driver, device and output port names: a word length, then
//           that many bytes (code page 1252, no zero; at most 255)
//   word    the device names' wDefault flags
//   byte    1 when a device-mode record follows, else 0
//   68      the device-mode record, field by field, little-endian
//   4 longs the value block; word A; word B
// Load reads it bounded by the bytes there are and refuses, with
// cStreamException (Damaged), a version it does not know, a length past the
// data or past 255, a name holding a zero byte, and a device-mode flag other
// than 0 or 1. A device-mode record whose size, driver bytes or version are
// not this platform's is not taken: the settings are then without one
// (FitDevModeToPrinter gives them the printer's defaults).
//
// Nothing here loads code by a stored name: the names are data, looked up
// among the system's printers.

#include "platform/ostrel/object.h"
#include "platform/ostrel/printer_exception.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

#include <array>
#include <string>

class cStream;

// A new movable block holding a copy of `block`'s bytes (null for null). No
// memory, or a block that cannot be locked, throws cCodedException (0, 0).
HGLOBAL DuplicateGlobalBlock(HGLOBAL block);

class cPrintSettings : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr BYTE kStoredVersion = 1;
    static constexpr std::size_t kMaxNameLength = 255;

    // The settings of the default printer (its names and defaults, as
    // PrintDlg answers them with PD_RETURNDEFAULT). Without any printer it
    // throws cPrinterException (NoPrinter).
    cPrintSettings();
    // Settings without a printer (no blocks), to be filled by Load or by a
    // copy.
    struct Empty {};
    explicit cPrintSettings(Empty);
    // Frees the device-names and device-mode blocks.
    ~cPrintSettings() override;
    cPrintSettings(const cPrintSettings&) = delete;
    cPrintSettings& operator=(const cPrintSettings&) = delete;

    // The print dialog's record, whose device-names and device-mode handles
    // the settings own (a handle replaced there passes to the settings; the
    // one replaced is the replacer's to free).
    PRINTDLG& GetPrintDlg() { return mPrintDlg; }
    const PRINTDLG& GetPrintDlg() const { return mPrintDlg; }
    // The device-mode record, locked; null when there is none (or it cannot
    // be locked). Each lock is paired with UnlockDevMode.
    DEVMODE* LockDevMode() const;
    void UnlockDevMode() const;

    // The job's copies, collation and page range as the dialog left them:
    // all pages is 1 to 65,535.
    virtual WORD GetCopies() const;
    virtual WORD GetCollate() const;
    virtual void GetPageRange(WORD& from, WORD& to) const;
    virtual void GetValueBlock(std::array<LONG, 4>& values) const { values = mValues; }
    virtual void SetValueBlock(const std::array<LONG, 4>& values) { mValues = values; }
    // The border the printer cannot print on at the left, top, right and
    // bottom, in its device units (the flag 1 asks for device units, the
    // only form there is); empty without a printer.
    virtual cRect GetUnprintableMargins(WORD flag) const;
    virtual void SetWordA(WORD value) { mWordA = value; }
    virtual WORD GetWordA() const { return mWordA; }
    virtual void SetWordB(WORD value) { mWordB = value; }
    virtual WORD GetWordB() const { return mWordB; }
    // The paper, (0, 0, width, height) in the printer's device units (flag 1
    // as above); empty without a printer.
    virtual cRect GetPaperRect(WORD flag) const;
    // The printer's dots per inch on each axis; (0, 0) without a printer.
    virtual cPoint GetResolution() const;
    virtual void Load(cStream& stream);
    virtual void Save(cStream& stream) const;

    // The three names of the device-names block: false, leaving them
    // unchanged, when there is no block or it cannot be locked.
    bool GetNames(std::string& driver, std::string& device, std::string& port) const;
    // Replaces the device-names block by one naming the three (wDefault 0);
    // a block that cannot be had throws cCodedException (0, 0) and the old
    // block stays.
    void SetNames(const std::string& driver, const std::string& device, const std::string& port);
    // Frees both blocks and clears the handles.
    void FreeBlocks();

    // Checks the device-mode record against the printer it names: its size,
    // driver bytes and version, its orientation, and its paper and paper
    // source among the printer's own; when one does not fit, or there is no
    // record, the record becomes the printer's defaults. Answers false when
    // the printer is not listed (nothing changed).
    bool FitDevModeToPrinter();

    // A printer DC for the settings' printer set up by its device mode (the
    // caller deletes it); null with the platform's reason when it cannot be
    // made.
    HDC CreatePrinterDC() const;
    // An information context of the settings' printer, or of the default
    // printer when that one is not listed; null without any printer.
    HDC CreateInformationContext() const;

private:
    PRINTDLG mPrintDlg{};
    std::array<LONG, 4> mValues{};
    WORD mWordA = 0;
    WORD mWordB = 0;
};
