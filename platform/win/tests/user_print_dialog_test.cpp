// PrintDlg driven headless through the modal driver by the standard control
// ids: the default printer without a dialog, the print dialog's range,
// copies, collation, quality and printing to a file, the set-up dialog's
// orientation, paper and printer, the hooks and the templates a caller
// gives (the program's own, from the resource library), and the failures
// CommDlgExtendedError names.

#include <gtest/gtest.h>

#include "platform/testkit/cups_server.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/printers.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The program's print dialog adds these.
constexpr int kChoiceList = 1145;
constexpr int kChoiceLabel = 1097;
constexpr int kPreviewButton = 1033;

// A print-dialog record that frees the blocks PrintDlg gave it.
struct PrintRecord {
    // Defaults for a plain request: the document has pages 1 to 10, page 1 is chosen and one copy
    // is wanted. Cases change just the fields they are about, and the range messages expect these
    // limits.
    PrintRecord() {
        record.lStructSize = sizeof record;
        record.nFromPage = 1;
        record.nToPage = 1;
        record.nMinPage = 1;
        record.nMaxPage = 10;
        record.nCopies = 1;
    }
    // The blocks and the DC belong to the caller once PrintDlg returns. Blocks that a test
    // allocated itself as input are freed here too, also when the call failed.
    ~PrintRecord() {
        if (record.hDevNames)
            GlobalFree(record.hDevNames);
        if (record.hDevMode)
            GlobalFree(record.hDevMode);
        if (record.hDC)
            DeleteDC(record.hDC);
    }
    PrintRecord(const PrintRecord&) = delete;
    PrintRecord& operator=(const PrintRecord&) = delete;

    struct Names {
        std::string driver, device, port;
        WORD flags = 0;
    };
    // The offsets in DEVNAMES count characters from the start of the block, and a character is one
    // byte here, so they are added to the byte pointer directly. The strings are copied out before
    // the unlock, after which the pointer must not be used. Without a block the lock gives null
    // and the result stays empty.
    Names names() const {
        Names out;
        const auto* bytes = static_cast<const char*>(GlobalLock(record.hDevNames));
        if (!bytes)
            return out;
        DEVNAMES header{};
        std::memcpy(&header, bytes, sizeof header);
        out.driver = bytes + header.wDriverOffset;
        out.device = bytes + header.wDeviceOffset;
        out.port = bytes + header.wOutputOffset;
        out.flags = header.wDefault;
        GlobalUnlock(record.hDevNames);
        return out;
    }
    // Gives a zeroed DEVMODE when there is no block, so a check for a real setting fails instead
    // of crashing. A block has to hold at least sizeof(DEVMODE) bytes, since that many are copied.
    DEVMODE mode() const {
        DEVMODE out{};
        if (const void* bytes = GlobalLock(record.hDevMode)) {
            std::memcpy(&out, bytes, sizeof out);
            GlobalUnlock(record.hDevMode);
        }
        return out;
    }

    // Zeroed before the constructor body runs, so the handles a test leaves alone are null and the
    // destructor passes over them.
    PRINTDLG record{};
};

// The program's resource library, for its templates.
struct ResourceLibrary {
    // A failed load leaves module null, and the tests assert on it before they ask for a template.
    // The library has to outlive the dialogs that use its templates, so it is declared ahead of
    // the records.
    ResourceLibrary() : module(LoadLibrary("ZVWinRes.dll")) {}
    ~ResourceLibrary() {
        if (module)
            FreeLibrary(module);
    }
    // Null when the module has no dialog of that id. The handle stays the module's: it is not
    // freed by the caller and is good while the library is loaded.
    HGLOBAL Template(int id) const {
        HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_DIALOG);
        return found ? LoadResource(module, found) : nullptr;
    }
    HINSTANCE module;
};

} // namespace

TEST(PrintDialog, TheDefaultPrinterComesWithoutADialog) {
    PrintRecord r;
    r.record.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
    testkit::ModalDriver driver([](testkit::Modal&) { ADD_FAILURE() << "no dialog is shown"; });
    ASSERT_TRUE(PrintDlg(&r.record)) << CommDlgExtendedError();
    const PrintRecord::Names names = r.names();
    EXPECT_EQ(names.device, "PDF");
    EXPECT_EQ(names.driver, "PDF");
    EXPECT_EQ(names.port, "FILE:");
    EXPECT_EQ(names.flags, DN_DEFAULTPRN);
    const DEVMODE mode = r.mode();
    EXPECT_STREQ(mode.dmDeviceName, "PDF");
    EXPECT_EQ(mode.dmSize, sizeof(DEVMODE));
    EXPECT_EQ(GlobalSize(r.record.hDevMode), sizeof(DEVMODE));
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    ASSERT_TRUE(r.record.hDC) << "PD_RETURNIC";
    // A positive dmPrintQuality is a resolution in dots per inch, so it can be held against the
    // context's own.
    EXPECT_EQ(GetDeviceCaps(r.record.hDC, LOGPIXELSX), mode.dmPrintQuality);
    EXPECT_EQ(driver.count(), 0);
}

TEST(PrintDialog, FailuresAnswerFalseWithTheirReason) {
    ResourceLibrary library;
    ASSERT_TRUE(library.module) << win::LastErrorText();
    struct Case {
        const char* what;
        std::function<void(PRINTDLG&)> set;
        DWORD error;
    } const cases[] = {
        {"a record of another size", [](PRINTDLG& p) { p.lStructSize = 52; }, CDERR_STRUCTSIZE},
        {"the default with blocks given",
         [](PRINTDLG& p) {
             p.Flags = PD_RETURNDEFAULT;
             p.hDevNames = GlobalAlloc(GHND, 16);
         },
         PDERR_RETDEFFAILURE},
        {"a hook asked for and not given", [](PRINTDLG& p) { p.Flags = PD_ENABLEPRINTHOOK; },
         CDERR_NOHOOK},
        {"a template handle asked for and not given",
         [](PRINTDLG& p) { p.Flags = PD_ENABLEPRINTTEMPLATEHANDLE; }, CDERR_NOTEMPLATE},
        {"a template name without its module",
         [](PRINTDLG& p) {
             p.Flags = PD_ENABLEPRINTTEMPLATE;
             p.lpPrintTemplateName = MAKEINTRESOURCE(PRINTDLGORD);
         },
         CDERR_NOHINSTANCE},
        {"a template its module lacks",
         [&](PRINTDLG& p) {
             p.Flags = PD_ENABLEPRINTTEMPLATE;
             // The module is a loaded one, so it is the search for the template in it that fails,
             // not the check for a module.
             p.hInstance = library.module;
             p.lpPrintTemplateName = MAKEINTRESOURCE(1537);
         },
         CDERR_FINDRESFAILURE},
        {"a printer that is not installed",
         [](PRINTDLG& p) {
             const char names[] = "\x08\x00\x0D\x00\x19\x00\x00\x00"
                                  "CUPS\0Old Printer\0LPT1:";
             // sizeof counts the literal's closing null, so the last name is ended inside the
             // block. GHND memory is movable, so it has to be locked to be written, and it is
             // unlocked again before PrintDlg gets it.
             p.hDevNames = GlobalAlloc(GHND, sizeof names);
             std::memcpy(GlobalLock(p.hDevNames), names, sizeof names);
             GlobalUnlock(p.hDevNames);
         },
         PDERR_PRINTERNOTFOUND},
        {"a device-names block that does not hold its names",
         [](PRINTDLG& p) {
             const char names[] = "\x08\x00\xF0\x00\x14\x00\x00\x00";
             p.hDevNames = GlobalAlloc(GHND, sizeof names);
             std::memcpy(GlobalLock(p.hDevNames), names, sizeof names);
             GlobalUnlock(p.hDevNames);
         },
         PDERR_PARSEFAILURE},
    };
    // Were a dialog to open by mistake, Cancel would end it and PrintDlg would answer FALSE all
    // the same. The error code and the driver's count tell that apart from a refusal.
    testkit::ModalDriver driver([](testkit::Modal& modal) { modal.press(IDCANCEL); });
    for (const Case& c : cases) {
        PrintRecord r;
        c.set(r.record);
        EXPECT_FALSE(PrintDlg(&r.record)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    EXPECT_EQ(driver.count(), 0) << "none of them showed a dialog";
    {
        // Both ways in fail without a printer: asking for the default, and opening the dialog,
        // which starts from the default printer.
        testkit::ScopedPrinterList none(testkit::ScopedPrinterList::Empty{});
        PrintRecord r;
        r.record.Flags = PD_RETURNDEFAULT;
        EXPECT_FALSE(PrintDlg(&r.record));
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
        PrintRecord shown;
        EXPECT_FALSE(PrintDlg(&shown.record));
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
    }
}

TEST(PrintDialog, TheUsersChoicesFillTheRecordAndItsBlocks) {
    struct Case {
        const char* what;
        DWORD flags;
        std::function<void(testkit::Modal&)> choose;
        DWORD flagsAfter; // of PD_PAGENUMS, PD_SELECTION, PD_COLLATE, PD_PRINTTOFILE
        WORD from, to, copies;
        // nCopies is the program's count and dmCopies the printer's. Three copies give 3 and 1:
        // were both 3, a program that repeats its job three times on a printer that triples it
        // would put out nine.
        SHORT deviceCopies, quality;
    } const cases[] = {
        {"OK as it opens", 0, [](testkit::Modal&) {}, 0, 1, 1, 1, 1, 300},
        {"three copies, collated", 0,
         [](testkit::Modal& m) {
             m.setItemText(edt3, "3");
             m.setChecked(chx2, true);
         },
         PD_COLLATE, 1, 1, 3, 1, 300},
        {"the collate box as the caller checks it", PD_COLLATE,
         [](testkit::Modal& m) { EXPECT_TRUE(m.isChecked(chx2)); }, PD_COLLATE, 1, 1, 1, 1, 300},
        {"pages 2 to 5", 0,
         [](testkit::Modal& m) {
             // In the print dialog rad1 is all pages, rad2 the selection and rad3 the page range,
             // with its ends in edt1 and edt2.
             m.setChecked(rad3, true);
             m.setItemText(edt1, "2");
             m.setItemText(edt2, "5");
         },
         PD_PAGENUMS, 2, 5, 1, 1, 300},
        {"typing a page chooses the pages", 0,
         [](testkit::Modal& m) {
             // rad3 is left alone here: writing a page number has to move the choice to the range
             // by itself.
             m.setItemText(edt1, "4");
             m.setItemText(edt2, "4");
             EXPECT_TRUE(m.isChecked(rad3));
         },
         PD_PAGENUMS, 4, 4, 1, 1, 300},
        {"the pages as the caller gives them, all chosen again", PD_PAGENUMS,
         [](testkit::Modal& m) {
             EXPECT_TRUE(m.isChecked(rad3));
             EXPECT_EQ(m.itemText(edt1), "1");
             m.setChecked(rad1, true);
         },
         0, 1, 1, 1, 1, 300},
        {"a lower print quality", 0, [](testkit::Modal& m) { m.setItemText(cmb1, "150 dpi"); }, 0,
         1, 1, 1, 1, 150},
        {"copies the printer cannot make stay the caller's", PD_USEDEVMODECOPIES,
         [](testkit::Modal& m) { m.setItemText(edt3, "2"); }, 0, 1, 1, 2, 1, 300},
        {"printing to a file", 0, [](testkit::Modal& m) { m.setChecked(chx1, true); },
         PD_PRINTTOFILE, 1, 1, 1, 1, 300},
    };
    for (const Case& c : cases) {
        PrintRecord r;
        r.record.Flags = c.flags;
        std::string caption, printer;
        bool selection = true;
        // The handler runs while PrintDlg is still waiting, so it can look at the live controls;
        // they are gone once the call returns. It keeps what it saw in the locals for the checks
        // below.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            caption = modal.caption();
            printer = modal.itemText(stc1);
            selection = IsWindowEnabled(GetDlgItem(modal.window(), rad2));
            c.choose(modal);
            modal.press(IDOK);
        });
        ASSERT_TRUE(PrintDlg(&r.record)) << c.what << ": " << CommDlgExtendedError();
        EXPECT_EQ(caption, "Print") << c.what;
        EXPECT_EQ(printer, "Default Printer (PDF on FILE:)") << c.what;
        EXPECT_TRUE(selection) << c.what;
        EXPECT_EQ(r.record.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE),
                  c.flagsAfter)
            << c.what;
        EXPECT_EQ(r.record.nFromPage, c.from) << c.what;
        EXPECT_EQ(r.record.nToPage, c.to) << c.what;
        EXPECT_EQ(r.record.nCopies, c.copies) << c.what;
        EXPECT_EQ(r.mode().dmCopies, c.deviceCopies) << c.what;
        EXPECT_EQ(r.mode().dmPrintQuality, c.quality) << c.what;
        EXPECT_EQ(r.names().device, "PDF") << c.what;
        EXPECT_EQ(r.names().flags, DN_DEFAULTPRN) << c.what;
    }
}

TEST(PrintDialog, CancelLeavesTheRecordAsItWas) {
    PrintRecord r;
    r.record.Flags = PD_NOSELECTION;
    r.record.nCopies = 2;
    // Starts as true, so the false expected below has to come from reading a greyed control.
    bool selection = true;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        selection = IsWindowEnabled(GetDlgItem(modal.window(), rad2));
        modal.setItemText(edt3, "7");
        modal.press(IDCANCEL);
    });
    EXPECT_FALSE(PrintDlg(&r.record));
    // FALSE alone does not tell a cancel from a failure. An error of 0 does.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(selection) << "PD_NOSELECTION greys the selection";
    EXPECT_EQ(r.record.nCopies, 2);
    EXPECT_EQ(r.record.Flags, static_cast<DWORD>(PD_NOSELECTION));
    EXPECT_EQ(r.record.hDevNames, nullptr);
    EXPECT_EQ(r.record.hDevMode, nullptr);
}

TEST(PrintDialog, AWrongRangeOrCountIsRefusedAndTheDialogStays) {
    // The first two rows part the checks: 2 to 11 breaks the limit of 10 from PrintRecord, while 5
    // and 3 both lie within 1 to 10 and fail on their order alone.
    struct Case {
        const char* what;
        const char *from, *to, *copies;
        const char* message; // a part of it
    } const cases[] = {
        {"a page past the last", "2", "11", "1", "between 1 and 10"},
        {"the first after the last", "5", "3", "1", "comes after"},
        {"no page number", "", "3", "1", "between 1 and 10"},
        {"no copies", "1", "1", "0", "copies"},
        {"copies that are no number", "1", "1", "many", "copies"},
    };
    for (const Case& c : cases) {
        PrintRecord r;
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // The first press of OK opens a message box inside the press, so the handler is
            // entered again for the box before that press returns. The box is closed here, and the
            // outer run goes on with the dialog still open.
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            modal.setChecked(rad3, true);
            modal.setItemText(edt1, c.from);
            modal.setItemText(edt2, c.to);
            modal.setItemText(edt3, c.copies);
            modal.press(IDOK);
            EXPECT_FALSE(modal.ended()) << c.what << ": the dialog stays";
            modal.setItemText(edt1, "1");
            modal.setItemText(edt2, "1");
            modal.setItemText(edt3, "1");
            modal.press(IDOK);
        });
        ASSERT_TRUE(PrintDlg(&r.record)) << c.what;
        // One box means that the first OK was refused and the second was not. It has to be
        // asserted, as boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_NE(boxes[0].find(c.message), std::string::npos) << c.what << ": " << boxes[0];
    }
}

TEST(PrintDialog, TheSetupDialogSetsOrientationAndPaper) {
    PrintRecord r;
    // A record already set up for the printer: its blocks are changed in place.
    r.record.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&r.record));
    const HGLOBAL devMode = r.record.hDevMode;
    // The filled blocks now go back in as input, and the flags are replaced, not added to, because
    // PD_RETURNDEFAULT refuses blocks.
    r.record.Flags = PD_PRINTSETUP;
    std::string caption, defaultLine;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        caption = modal.caption();
        defaultLine = modal.itemText(stc1);
        // The radio ids mean other things in this dialog: rad1 is portrait, rad2 landscape, rad3
        // the default printer and rad4 a specific one.
        EXPECT_TRUE(modal.isChecked(rad3)) << "the default printer";
        EXPECT_TRUE(modal.isChecked(rad1)) << "portrait";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal.window(), cmb3))) << "a file has no sources";
        modal.setChecked(rad2, true);
        modal.setItemText(cmb2, "Legal");
        modal.press(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&r.record)) << CommDlgExtendedError();
    EXPECT_EQ(caption, "Print Setup");
    EXPECT_EQ(defaultLine, "(currently PDF on FILE:)");
    const DEVMODE mode = r.mode();
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
    // Tenths of a millimetre: Legal is 14 inches long and 14 x 254 = 3556. The length is that of
    // the upright sheet, landscape or not.
    EXPECT_EQ(mode.dmPaperLength, 3556);
    EXPECT_EQ(r.record.hDevMode, devMode) << "the same printer keeps its block";
    EXPECT_EQ(r.names().flags, DN_DEFAULTPRN);
    // The DC it sets up.
    HDC dc = CreateDC(nullptr, "PDF", nullptr, &mode);
    ASSERT_TRUE(dc);
    EXPECT_GT(GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT));
    DeleteDC(dc);
}

TEST(PrintDialog, SetupFromThePrintDialogChangesTheSameRecord) {
    PrintRecord r;
    std::vector<std::string> captions;
    // Pressing psh1 opens the set-up dialog within the press, so this handler runs inside itself:
    // the inner run answers the set-up and returns, and the outer one then finishes the print
    // dialog.
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        captions.push_back(modal.caption());
        if (modal.caption() == "Print Setup") {
            modal.setChecked(rad2, true);
            modal.press(IDOK);
            return;
        }
        modal.press(psh1);
        EXPECT_FALSE(modal.ended()) << "the print dialog stays after its set-up";
        modal.press(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&r.record)) << CommDlgExtendedError();
    EXPECT_EQ(captions, (std::vector<std::string>{"Print", "Print Setup"}));
    EXPECT_EQ(r.mode().dmOrientation, DMORIENT_LANDSCAPE);
}

TEST(PrintDialog, HooksSeeTheMessagesFirst) {
    // The hook is a plain function pointer, so its lambda can capture nothing and has to report
    // through statics. They outlive the test, so they are reset in case it is run again in the
    // same process.
    static std::vector<UINT> seen;
    static LPARAM initParam = 0;
    static int refusedOk = 0;
    seen.clear();
    initParam = 0;
    refusedOk = 0;
    PrintRecord r;
    r.record.Flags = PD_ENABLEPRINTHOOK;
    r.record.lCustData = 42;
    r.record.lpfnPrintHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> UINT {
        if (message == WM_INITDIALOG) {
            initParam = lParam;
            // What the hook does to the dialog stays: it hides the copies.
            ShowWindow(GetDlgItem(dialog, edt3), SW_HIDE);
        }
        if (message == WM_COMMAND)
            seen.push_back(LOWORD(wParam));
        // The first OK is the hook's own to refuse.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK && refusedOk++ == 0)
            return TRUE;
        // FALSE leaves the message to the dialog's own handling, TRUE above ends it there.
        // refusedOk goes up with each OK: 0 refuses the first, 1 lets the second through, and it
        // ends at 2.
        return FALSE;
    };
    bool copiesShown = true;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        copiesShown = IsWindowVisible(GetDlgItem(modal.window(), edt3));
        modal.press(IDOK);
        EXPECT_FALSE(modal.ended()) << "the hook took the first OK";
        modal.press(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&r.record));
    ASSERT_NE(initParam, 0);
    // The hook is given the caller's own record, not a copy, which is how it gets at lCustData.
    EXPECT_EQ(reinterpret_cast<PRINTDLG*>(initParam), &r.record);
    EXPECT_EQ(reinterpret_cast<PRINTDLG*>(initParam)->lCustData, 42);
    EXPECT_FALSE(copiesShown);
    EXPECT_EQ(refusedOk, 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(IDOK)), 2);
}

TEST(PrintDialog, TheProgramsTemplatesShowItsOwnControlsBesideTheStandardOnes) {
    ResourceLibrary library;
    ASSERT_TRUE(library.module) << win::LastErrorText();
    struct Case {
        const char* what;
        bool byHandle;
    } const cases[] = {{"by handle", true}, {"by name", false}};
    for (const Case& c : cases) {
        PrintRecord r;
        // The template fields are filled the same way in both cases, so it is the flags that
        // decide whether the handles or the module and names are used.
        r.record.Flags = c.byHandle ? PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE
                                    : PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE;
        r.record.hPrintTemplate = library.Template(PRINTDLGORD);
        r.record.hSetupTemplate = library.Template(PRNSETUPDLGORD);
        r.record.hInstance = library.module;
        r.record.lpPrintTemplateName = MAKEINTRESOURCE(PRINTDLGORD);
        r.record.lpSetupTemplateName = MAKEINTRESOURCE(PRNSETUPDLGORD);
        ASSERT_TRUE(r.record.hPrintTemplate);
        std::vector<std::string> pictures;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            const std::string name = std::string(modal.caption() == "Print" ? "print" : "setup") +
                                     "_dialog_" + (c.byHandle ? "handle" : "name");
            pictures.push_back(testkit::SaveWindowPng(modal.window(), name).string());
            if (modal.caption() == "Print Setup") {
                EXPECT_TRUE(GetDlgItem(modal.window(), cmb2)) << c.what;
                modal.press(IDOK);
                return;
            }
            // The first three ids are the program's own controls, the last three standard ones:
            // copies, quality and the set-up button.
            for (int id : {kChoiceList, kChoiceLabel, kPreviewButton, edt3, cmb1, psh1})
                EXPECT_TRUE(GetDlgItem(modal.window(), id)) << c.what << ": control " << id;
            modal.press(psh1);
            modal.press(IDOK);
        });
        ASSERT_TRUE(PrintDlg(&r.record)) << c.what << ": " << CommDlgExtendedError();
        ASSERT_EQ(pictures.size(), 2u) << c.what;
        for (const std::string& picture : pictures)
            EXPECT_FALSE(picture.empty()) << c.what;
    }
}

TEST(PrintDialog, TheSetupDialogChoosesAmongThePrinters) {
    testkit::PrivateCupsServer cups;
    ZV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.AddQueue("zvtest")) << cups.Problem();
    PrintRecord r;
    // Starts the record on the PDF printer, so that choosing zvtest is a change of printer with
    // blocks already in place.
    r.record.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&r.record));
    const HGLOBAL pdfMode = r.record.hDevMode;
    r.record.Flags = PD_PRINTSETUP;
    std::vector<std::string> papers;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        // In the set-up dialog cmb1 lists the printers as device and port; in the print dialog the
        // same id is the print quality.
        modal.setItemText(cmb1, "zvtest on CUPS:");
        EXPECT_TRUE(modal.isChecked(rad4)) << "choosing a printer chooses a specific one";
        const HWND list = GetDlgItem(modal.window(), cmb2);
        // Read after the printer was chosen, as the papers have to be that printer's. CB_GETCOUNT
        // answers an error with -1, which ends the loop at once.
        for (int i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            papers.push_back(text);
        }
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal.window(), cmb3)));
        modal.setItemText(cmb2, "A4");
        modal.setItemText(cmb3, "Bottom");
        testkit::SaveWindowPng(modal.window(), "setup_dialog_printers");
        modal.press(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&r.record)) << CommDlgExtendedError();
    EXPECT_EQ(papers, (std::vector<std::string>{"US Letter", "US Legal", "A4"}))
        << "the chosen printer's own papers";
    const PrintRecord::Names names = r.names();
    EXPECT_EQ(names.device, "zvtest");
    EXPECT_EQ(names.driver, "CUPS");
    EXPECT_EQ(names.port, "CUPS:");
    EXPECT_EQ(names.flags, 0) << "a specific printer, not the default";
    const DEVMODE mode = r.mode();
    EXPECT_STREQ(mode.dmDeviceName, "zvtest");
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmDefaultSource, DMBIN_LOWER);
    // The old handle is compared as a value and not used, since its block may be gone by now.
    EXPECT_NE(r.record.hDevMode, pdfMode) << "another printer's settings are a block of their own";

    // Back to the default printer.
    testkit::ModalDriver back([&](testkit::Modal& modal) {
        modal.setChecked(rad3, true);
        modal.press(IDOK);
    });
    ASSERT_TRUE(PrintDlg(&r.record));
    EXPECT_EQ(r.names().device, "PDF");
    EXPECT_EQ(r.names().flags, DN_DEFAULTPRN);
    EXPECT_STREQ(r.mode().dmDeviceName, "PDF");
    // A4 was chosen for zvtest and the PDF printer has it too, so it is kept while the device name
    // is replaced.
    EXPECT_EQ(r.mode().dmPaperSize, DMPAPER_A4) << "the paper carried over where it can be";
}
