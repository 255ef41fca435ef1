#pragma once
// Printers on this platform: the device-mode and device-names records, the
// printers' own answers (DeviceCapabilities, ExtDeviceMode), printer device
// contexts (CreateDC, CreateIC, the document calls in gdi.h, SetAbortProc)
// and the common print dialogs (PrintDlg).
//
// The printers are the system's: each CUPS queue Qt lists, and a printer of
// the platform's own that is always there and writes PDF files, the device
// "PDF" on the port "FILE:". Driver names are "CUPS" for the queues and
// "PDF" for the PDF printer; no driver is ever loaded, whatever a caller
// names. WIN.INI's [devices] section ("device=driver,port") is answered from
// this list and never read from or written to the file.
//
// A document printed on a printer DC reaches its printer only at EndDoc:
// the pages are kept as they are drawn (texts as texts, lines, figures and
// pictures at the printer's resolution) and written as one PDF document,
// into a file (DOCINFO's lpszOutput, or the port "FILE:", which asks for the
// file's name with the common save dialog when the document starts) or into
// the CUPS queue. A file is written beside its name and put in its place
// when it is whole (win::TargetFile); a document that is aborted (AbortDoc,
// or the abort procedure answering FALSE) or fails writes no file and sends
// nothing. A queue that is removed while a document prints ends the
// document at the next page, naming the printer in win::LastErrorText.
//
// Texts are code page 1252; device names are those of the list.

#include "platform/win/wintypes.h"

struct DOCINFO;

// ---- the device-mode record -------------------------------------------------------
// In global memory as Windows publishes it, 68 bytes: the 16-bit fields of
// Windows 3.1 at their documented offsets, and no driver bytes after it
// (dmDriverExtra 0). The field flags name the fields a record sets.
#define CCHDEVICENAME 32
#define DM_SPECVERSION 0x030A

#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// Paper codes: the standard papers; a printer's papers without a standard
// code are numbered from DMPAPER_USER.
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B5 13
#define DMPAPER_ENV_10 20
#define DMPAPER_ENV_DL 27
#define DMPAPER_USER 256

// Paper sources (bins); a printer's sources without a standard code are
// numbered from DMBIN_USER.
#define DMBIN_UPPER 1
#define DMBIN_ONLYONE 1
#define DMBIN_LOWER 2
#define DMBIN_MIDDLE 3
#define DMBIN_MANUAL 4
#define DMBIN_ENVELOPE 5
#define DMBIN_ENVMANUAL 6
#define DMBIN_AUTO 7
#define DMBIN_TRACTOR 8
#define DMBIN_SMALLFMT 9
#define DMBIN_LARGEFMT 10
#define DMBIN_LARGECAPACITY 11
#define DMBIN_CASSETTE 14
#define DMBIN_USER 256

// Print qualities other than a resolution in dots per inch.
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMDUP_SIMPLEX 1

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME]; // 0
    WORD dmSpecVersion;               // 32
    WORD dmDriverVersion;             // 34
    WORD dmSize;                      // 36
    WORD dmDriverExtra;               // 38
    DWORD dmFields;                   // 40
    SHORT dmOrientation;              // 44
    SHORT dmPaperSize;                // 46
    SHORT dmPaperLength;              // 48, tenths of a millimetre
    SHORT dmPaperWidth;               // 50
    SHORT dmScale;                    // 52
    SHORT dmCopies;                   // 54
    SHORT dmDefaultSource;            // 56
    SHORT dmPrintQuality;             // 58, dots per inch, or a DMRES_ code
    SHORT dmColor;                    // 60
    SHORT dmDuplex;                   // 62
    SHORT dmYResolution;              // 64
    SHORT dmTTOption;                 // 66
};
static_assert(sizeof(DEVMODE) == 68, "the device-mode record of Windows 3.1");
using LPDEVMODE = DEVMODE*;

// ---- the device-names record ---------------------------------------------------------
// In global memory: four words, then the driver, device and output port
// names (each ended by a zero) at the offsets the words give from the start
// of the block.
#define DN_DEFAULTPRN 0x0001
struct DEVNAMES {
    WORD wDriverOffset; // 0
    WORD wDeviceOffset; // 2
    WORD wOutputOffset; // 4
    WORD wDefault;      // 6
};
static_assert(sizeof(DEVNAMES) == 8, "the device-names record");
using LPDEVNAMES = DEVNAMES*;

// ---- the printers' own answers ---------------------------------------------------------
#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_BINS 6
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_BINNAMES 12
#define DC_ENUMRESOLUTIONS 13
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18

// What the printer `device` offers (the port is not looked at), from the
// printer's own lists: DC_PAPERS its paper codes (WORDs), DC_PAPERNAMES
// their names (64 bytes each), DC_PAPERSIZE their sizes (POINTs, tenths of
// a millimetre, portrait), DC_BINS its paper sources (WORDs), DC_BINNAMES
// their names (24 bytes each), DC_ENUMRESOLUTIONS its resolutions (pairs
// of LONGs, dots per inch), DC_ORIENTATION 90 when it prints landscape
// pages (0 when it cannot), DC_COPIES the most copies it makes of a
// document, DC_FIELDS the device-mode fields it uses, DC_SIZE, DC_EXTRA,
// DC_VERSION and DC_DRIVER its device-mode record's size, driver bytes and
// versions, DC_DUPLEX 0. The lists answer their count, and with `output`
// also write that many entries there. An unknown device or index answers
// (DWORD)-1.
DWORD DeviceCapabilities(LPCSTR device, LPCSTR port, WORD index, LPSTR output,
                         const DEVMODE* devMode);

#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// The printer `device`'s settings: with mode 0 the size of its device-mode
// record; with DM_COPY its current settings (its defaults; with DM_MODIFY
// changed by the valid fields of `input`) written to `output`, answering
// IDOK. The printers keep no settings of their own and have no set-up
// dialog: DM_UPDATE and DM_PROMPT, like an unknown device, answer -1 (the
// reason in win::LastErrorText). The window, driver and profile are not
// used.
int ExtDeviceMode(HWND window, HANDLE driver, DEVMODE* output, LPCSTR device, LPCSTR port,
                  const DEVMODE* input, LPCSTR profile, WORD mode);

// ---- printer device contexts ---------------------------------------------------------------
// A printer DC for the printer `device` (the driver is not looked at; the
// port "FILE:" prints to a file whatever the printer, as a printer set up to
// print to a file does), set up by the valid fields of `devMode` (null: the
// printer's defaults; a record of another size, version or driver-byte count
// is not looked at; a field that does not fit the printer takes its
// default). Its device units are dots at the resolution chosen; HORZRES and
// VERTRES are the printable area, whose top-left corner is the DC's (0,0),
// PHYSICALWIDTH and PHYSICALHEIGHT the paper, PHYSICALOFFSETX and
// PHYSICALOFFSETY the unprintable border at the left and the top (gdi.h).
// Null for a printer that is not listed, with the reason, naming the
// printer, in win::LastErrorText. CreateIC gives an information context:
// it answers the same questions but prints nothing.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);

// StartDoc, StartPage, EndPage, EndDoc and AbortDoc are in gdi.h; beside
// SP_ERROR they answer these.
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)

// The abort procedure: called with the DC and 0 after every EndPage, between
// the pages of a document, so that it can let messages through (a Cancel
// button); FALSE aborts the document: that EndPage answers SP_APPABORT and
// nothing is printed. SetAbortProc answers a positive number, or SP_ERROR
// for a DC that is no printer's.
using ABORTPROC = BOOL (*)(HDC, int);
int SetAbortProc(HDC dc, ABORTPROC proc);

// ---- the common print dialogs --------------------------------------------------------------
#define PD_ALLPAGES 0x00000000L
#define PD_SELECTION 0x00000001L
#define PD_PAGENUMS 0x00000002L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_COLLATE 0x00000010L
#define PD_PRINTTOFILE 0x00000020L
#define PD_PRINTSETUP 0x00000040L
#define PD_NOWARNING 0x00000080L
#define PD_RETURNDC 0x00000100L
#define PD_RETURNIC 0x00000200L
#define PD_RETURNDEFAULT 0x00000400L
#define PD_SHOWHELP 0x00000800L
#define PD_ENABLEPRINTHOOK 0x00001000L
#define PD_ENABLESETUPHOOK 0x00002000L
#define PD_ENABLEPRINTTEMPLATE 0x00004000L
#define PD_ENABLESETUPTEMPLATE 0x00008000L
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000L
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000L
#define PD_USEDEVMODECOPIES 0x00040000L
#define PD_DISABLEPRINTTOFILE 0x00080000L
#define PD_HIDEPRINTTOFILE 0x00100000L

// CommDlgExtendedError's answers after PrintDlg (user.h has the common ones).
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B

using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

// The print-dialog record, its fields in Windows' order; the page numbers
// and the copies are 16-bit as published, handles and pointers native.
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // a DEVMODE block, or null
    HGLOBAL hDevNames; // a DEVNAMES block, or null
    HDC hDC;           // out, with PD_RETURNDC or PD_RETURNIC
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance; // PD_ENABLE...TEMPLATE: the module holding the templates
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate; // PD_ENABLE...TEMPLATEHANDLE: the template's bytes
    HGLOBAL hSetupTemplate; // (a global block, or a resource LoadResource gave)
};
using LPPRINTDLG = PRINTDLG*;

// The print dialog, or with PD_PRINTSETUP the print set-up dialog, over the
// printer that hDevNames names (the default printer when it is null), set
// up as hDevMode says (the printer's defaults when it is null). The dialogs
// are modal dialogs of the layer built from a template: the caller's
// (PD_ENABLE...TEMPLATEHANDLE: the handle's bytes; PD_ENABLE...TEMPLATE:
// the name in hInstance), else the platform's own, PRINTDLGORD and
// PRNSETUPDLGORD, with the control ids of dialog_ids.h, so the test kit's
// modal driver works them as DialogBox loops. With PD_ENABLE...HOOK the hook
// sees each message first (WM_INITDIALOG once the dialog has set up its
// controls, its lParam the PRINTDLG); a non-zero answer keeps the dialog's
// own handling from the message. The print dialog's psh1 runs the set-up
// dialog (with the set-up template and hook) over the same record.
// OK answers TRUE: hDevNames and hDevMode hold the printer and its settings
// as chosen (blocks the caller frees with GlobalFree; a block given is
// changed in place while the printer stays, replaced when it changes),
// Flags the range (PD_PAGENUMS with nFromPage and nToPage, PD_SELECTION, or
// neither for all pages), PD_COLLATE and PD_PRINTTOFILE (the output port
// then "FILE:"), nCopies the copies (1 with PD_USEDEVMODECOPIES, the copies
// then in dmCopies), and with PD_RETURNDC or PD_RETURNIC hDC a new DC.
// Cancel answers FALSE with CommDlgExtendedError 0; a failure FALSE with its
// reason (CDERR_, PDERR_), the record unchanged. PD_RETURNDEFAULT shows no
// dialog: the default printer's names (wDefault DN_DEFAULTPRN) and defaults
// in new blocks, both handles having to be null (PDERR_RETDEFFAILURE).
// Without any printer: PDERR_NODEFAULTPRN.
BOOL PrintDlg(LPPRINTDLG printDialog);

namespace win {

// The printers' list for the length of a test (the test kit's
// ScopedPrinterList): all the system's printers but those named in
// `hidden` (device names), or none at all when `none`; restored with
// `none` false and `hidden` empty.
void NarrowPrinterListForTesting(bool none, const char* const* hidden, int count);

} // namespace win
