// PrintDlg: the print dialog and the print set-up dialog over the platform's
// printers, as modal dialogs of the layer built from templates, their
// results in the print-dialog record and its device-names and device-mode
// blocks; and PD_RETURNDEFAULT.

#include "platform/win/gdi/printer_list.h"
#include "platform/win/user/user_internal.h"

#include "platform/win/dialog_template.h"
#include "platform/win/print.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace win {

using gdi::DefaultDevMode;
using gdi::DescribePrinter;
using gdi::PrinterDescription;

namespace {

// The ceiling TakePrintValues sets on edt3. 9999 fits both a WORD and a SHORT, so the casts into
// the run's copies and into dmCopies lose nothing. Raising it past 32767 would break the second.
constexpr WORD kMostCopies = 9999;
constexpr char kPrintCaption[] = "Print";
// The print quality a resolution is shown as.
std::string QualityText(int dpi) {
    return std::to_string(dpi) + " dpi";
}

// ---- the device-names and device-mode blocks -----------------------------------------

struct DeviceNames {
    std::string driver;
    std::string device;
    std::string port;
    WORD flags = 0;
};

// Reads a device-names block, every offset and name checked against the
// block's size; false for a block that cannot be read so.
bool ReadDeviceNames(HGLOBAL block, DeviceNames* names) {
    // The size is that of the allocation, which may be larger than the text in it. It bounds each
    // read below, so a missing terminator is found instead of being read past.
    const DWORD size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return false;
    bool ok = size >= sizeof(DEVNAMES);
    DEVNAMES header{};
    // The header is copied only when the block can hold one. Otherwise it stays zeroed, and the
    // flags taken from it further down are 0.
    if (ok)
        std::memcpy(&header, bytes, sizeof header);
    // Takes one name. An offset must lie past the header and inside the block, and the name must
    // end in a NUL before the block does. In a 24-byte block an offset of 18 leaves 6 bytes to
    // search, enough for five characters and the terminator.
    const auto text = [&](WORD offset, std::string* out) {
        if (offset < sizeof(DEVNAMES) || offset >= size)
            return false;
        const void* end = std::memchr(bytes + offset, '\0', size - offset);
        if (!end)
            return false;
        out->assign(bytes + offset, static_cast<const char*>(end));
        return true;
    };
    // Stops at the first name that fails, so the names before it may already be filled in when the
    // answer is false. Callers must drop the result then.
    ok = ok && text(header.wDriverOffset, &names->driver) &&
         text(header.wDeviceOffset, &names->device) && text(header.wOutputOffset, &names->port);
    names->flags = header.wDefault;
    GlobalUnlock(block);
    return ok;
}

// A new device-names block; null when no memory is left.
HGLOBAL MakeDeviceNames(const DeviceNames& names) {
    // The 3 is one terminator for each name. With a driver of 3 characters, a device of 5 and a
    // port of 5, the size is 8 + 3 + 5 + 5 + 3 = 24 bytes.
    const std::size_t size =
        sizeof(DEVNAMES) + names.driver.size() + names.device.size() + names.port.size() + 3;
    // The offsets in DEVNAMES are WORDs, so a larger block could hold names that its header cannot
    // point to. The caller sees this as a failure to allocate.
    if (size > 0xFFFF)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    DEVNAMES header{};
    header.wDriverOffset = sizeof(DEVNAMES);
    // Each offset is the one before it plus that name's length and its terminator. For a
    // 3-character driver the device starts at 8 + 3 + 1 = 12, and with a 5-character device the
    // port starts at 12 + 5 + 1 = 18.
    header.wDeviceOffset = static_cast<WORD>(header.wDriverOffset + names.driver.size() + 1);
    header.wOutputOffset = static_cast<WORD>(header.wDeviceOffset + names.device.size() + 1);
    header.wDefault = names.flags;
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + header.wDriverOffset, names.driver.c_str(), names.driver.size() + 1);
    std::memcpy(bytes + header.wDeviceOffset, names.device.c_str(), names.device.size() + 1);
    std::memcpy(bytes + header.wOutputOffset, names.port.c_str(), names.port.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The device-mode block's record, when it holds one of this platform's size.
std::optional<DEVMODE> ReadDeviceMode(HGLOBAL block) {
    // A block larger than DEVMODE is accepted, but just the leading record is read. A smaller one
    // is refused, since the copy below would run past its end.
    if (GlobalSize(block) < sizeof(DEVMODE))
        return std::nullopt;
    const void* bytes = GlobalLock(block);
    if (!bytes)
        return std::nullopt;
    DEVMODE mode{};
    std::memcpy(&mode, bytes, sizeof mode);
    GlobalUnlock(block);
    return mode;
}

// Overwrites the leading DEVMODE of an existing block and leaves bytes after it as they were.
// False means that nothing was written, which lets StoreChoice fall back to a new block.
bool WriteDeviceMode(HGLOBAL block, const DEVMODE& mode) {
    if (GlobalSize(block) < sizeof(DEVMODE))
        return false;
    void* bytes = GlobalLock(block);
    if (!bytes)
        return false;
    std::memcpy(bytes, &mode, sizeof mode);
    GlobalUnlock(block);
    return true;
}

// Returns a new block that belongs to the caller, or null. A block that cannot be written is freed
// here, so no half-made handle gets out.
HGLOBAL MakeDeviceMode(const DEVMODE& mode) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODE));
    if (!WriteDeviceMode(block, mode)) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Compares without regard to case, so a caller's block that spells a printer's name in other
// capitals still counts as naming the same printer.
bool SameName(const std::string& a, const std::string& b) {
    return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

// ---- one run of the dialogs -----------------------------------------------------------

// A printer chosen, with its settings and its port.
struct PrinterChoice {
    PrinterDescription printer;
    DEVMODE mode{};
    bool asDefault = false;
    std::string port;
};

// The choice of a listed printer, its settings carried over where it takes
// them.
std::optional<PrinterChoice> ChoosePrinter(const std::string& device, const DEVMODE* settings,
                                           bool asDefault) {
    // Looks the printer up anew each time, so one removed while a dialog is open gives nullopt.
    // SwitchPrinter and PrintDlg each turn that into their own error.
    std::optional<PrinterDescription> printer = DescribePrinter(device);
    if (!printer)
        return std::nullopt;
    PrinterChoice choice;
    choice.mode = gdi::MergeDevMode(*printer, DefaultDevMode(*printer), settings);
    // The port and the merged mode must be taken before the description is moved into the choice
    // below, since the move leaves *printer without its contents.
    choice.port = printer->port;
    choice.asDefault = asDefault;
    choice.printer = std::move(*printer);
    return choice;
}

std::string PrinterLine(const std::string& device, const std::string& port) {
    return device + " on " + port;
}

// The state of one PrintDlg call, living on its stack while the modal dialogs run. The dialogs put
// their results here, and PrintDlg copies them into the caller's record after OK, so a cancelled
// dialog leaves the record's fields as they were. The set-up dialog shares this object through
// SetupRun::run.
struct DialogRun {
    PRINTDLG* record = nullptr;
    PrinterChoice choice;
    DWORD flags = 0;
    WORD from = 1;
    WORD to = 1;
    WORD copies = 1;
    // Setting an edit control's text sends EN_CHANGE straight back to the dialog procedure, which
    // drops commands while this is set. Without it, filling in the page numbers would select the
    // page range. Both dialogs use the same flag, so each stretch of filling must clear it at its
    // end.
    bool filling = false; // the dialog is setting its own controls
    bool hooked = false;  // the print hook has had WM_INITDIALOG
};

// Null until WM_INITDIALOG has stored the pointer. Messages such as WM_SETFONT can arrive before
// that, so the dialog procedure has to test the result.
DialogRun* RunOf(HWND dialog) {
    return reinterpret_cast<DialogRun*>(GetWindowLongPtr(dialog, DWL_USER));
}

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, id, message, wParam, lParam);
}

// Replaces the whole list. The entries keep the order of the vector, because the callers later use
// the selected index to look up the matching paper, source, resolution or printer. A selected
// value of -1 leaves nothing chosen.
void FillList(HWND dialog, int id, const std::vector<std::string>& texts, int selected) {
    Send(dialog, id, CB_RESETCONTENT);
    for (const std::string& text : texts)
        Send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

// Gives CB_ERR, which is -1, when nothing is selected or the control does not exist. Callers check
// both ends of the range before they index with it.
int Selected(HWND dialog, int id) {
    return static_cast<int>(Send(dialog, id, CB_GETCURSEL));
}

// The caller may supply its own template, which need not contain each standard control. A missing
// one is skipped here, as it is in Show.
void Enable(HWND dialog, int id, bool on) {
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, on ? TRUE : FALSE);
}

void Show(HWND dialog, int id, bool on) {
    if (HWND item = GetDlgItem(dialog, id))
        ShowWindow(item, on ? SW_SHOW : SW_HIDE);
}

// The hook's view of a message: TRUE when the hook took it.
UINT CallHook(LPPRINTHOOKPROC hook, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return hook ? hook(dialog, message, wParam, lParam) : 0;
}

// The hook counts only when its flag is set; a pointer left in the record without the flag is
// ignored. PrintDlg has already refused the opposite case, a flag without a pointer.
LPPRINTHOOKPROC PrintHook(const PRINTDLG& record) {
    return (record.Flags & PD_ENABLEPRINTHOOK) ? record.lpfnPrintHook : nullptr;
}

LPSETUPHOOKPROC SetupHook(const PRINTDLG& record) {
    return (record.Flags & PD_ENABLESETUPHOOK) ? record.lpfnSetupHook : nullptr;
}

void TellHelp(HWND dialog, const PRINTDLG& record) {
    // The registered message number stays the same for the session, so it is asked for once and
    // kept.
    static const UINT help = RegisterWindowMessage(HELPMSGSTRING);
    if (record.hwndOwner)
        SendMessage(record.hwndOwner, help, reinterpret_cast<WPARAM>(dialog),
                    reinterpret_cast<LPARAM>(&record));
}

// ---- the templates ------------------------------------------------------------------

// The dialog's template, or the CDERR_ code of why there is none.
DWORD LoadDialog(const PRINTDLG& record, bool setup, DialogTemplate* out, HINSTANCE* instance) {
    const DWORD byHandle = setup ? PD_ENABLESETUPTEMPLATEHANDLE : PD_ENABLEPRINTTEMPLATEHANDLE;
    const DWORD byName = setup ? PD_ENABLESETUPTEMPLATE : PD_ENABLEPRINTTEMPLATE;
    *instance = record.hInstance ? record.hInstance : ThisModule();
    const void* bytes = nullptr;
    DWORD size = 0;
    HGLOBAL locked = nullptr;
    // A template given by handle wins over one given by name when both flags are set. With neither
    // flag, the built-in template from this module is used.
    if (record.Flags & byHandle) {
        HGLOBAL handle = setup ? record.hSetupTemplate : record.hPrintTemplate;
        if (!handle)
            return CDERR_NOTEMPLATE;
        // A loaded resource's handle is its bytes' address; a global block
        // is locked.
        if ((size = ResourceSizeAt(handle)) != 0) {
            bytes = handle;
        } else if ((bytes = GlobalLock(handle)) != nullptr) {
            locked = handle;
            size = GlobalSize(handle);
        } else {
            return CDERR_LOADRESFAILURE;
        }
    } else {
        HINSTANCE module = ThisModule();
        LPCSTR name = MAKEINTRESOURCE(setup ? PRNSETUPDLGORD : PRINTDLGORD);
        if (record.Flags & byName) {
            // A name means something only within a module, so the caller's instance is required
            // here. The instance handed back above falls back to this module, but the template
            // search must not.
            if (!record.hInstance)
                return CDERR_NOHINSTANCE;
            module = record.hInstance;
            name = setup ? record.lpSetupTemplateName : record.lpPrintTemplateName;
            if (!name)
                return CDERR_NOTEMPLATE;
        }
        HRSRC found = FindResource(module, name, RT_DIALOG);
        if (!found)
            return CDERR_FINDRESFAILURE;
        HGLOBAL loaded = LoadResource(module, found);
        bytes = loaded ? LockResource(loaded) : nullptr;
        size = SizeofResource(module, found);
        if (!bytes)
            return CDERR_LOADRESFAILURE;
    }
    // The parse error is kept in a variable and not returned from the catch block, so that a
    // locked global block is unlocked on both paths.
    DWORD error = 0;
    try {
        *out = ParseDialogTemplate(bytes, size);
    } catch (const DialogTemplateError& failure) {
        SetLastErrorText(std::string("damaged print dialog template: ") + failure.what());
        error = CDERR_LOADRESFAILURE;
    }
    if (locked)
        GlobalUnlock(locked);
    return error;
}

// ---- the set-up dialog ------------------------------------------------------------------

// What the set-up dialog works on: a copy of the run's choice, taken back
// on OK.
struct SetupRun {
    // Borrowed from RunSetup's caller. It gives access to the record and to the shared filling
    // flag, and its choice is written only when the user presses OK.
    DialogRun* run;
    PrinterChoice choice;
    std::vector<std::string> devices; // cmb1's printers, in order
    std::string defaultDevice;
    bool hooked = false; // the set-up hook has had WM_INITDIALOG
};

// Null before WM_INITDIALOG, like RunOf. Here the window data holds a SetupRun and not a
// DialogRun, so the two accessors must not be swapped between the dialogs.
SetupRun* SetupOf(HWND dialog) {
    return reinterpret_cast<SetupRun*>(GetWindowLongPtr(dialog, DWL_USER));
}

// Lists the names of a printer's papers or sources, the one of `code`
// chosen (the first when none is); answers how many there are.
template <typename Kinds> std::size_t ListKinds(HWND dialog, int id, const Kinds& kinds, int code) {
    std::vector<std::string> names;
    // An empty list gets -1, for no selection. Otherwise index 0 stands until a code matches: for
    // codes 1, 5, 9 and a wanted 9 the answer is 2, while a wanted 7 leaves 0. If a code occurs
    // twice, the later entry is chosen.
    int chosen = kinds.empty() ? -1 : 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        names.push_back(kinds[i].name);
        if (kinds[i].code == code)
            chosen = static_cast<int>(i);
    }
    FillList(dialog, id, names, chosen);
    return kinds.size();
}

// The paper, source and orientation controls for the chosen printer.
void ShowPrinterSettings(HWND dialog, const PrinterChoice& choice) {
    const PrinterDescription& printer = choice.printer;
    ListKinds(dialog, cmb2, printer.papers, choice.mode.dmPaperSize);
    // A printer that lists no sources gets its source list and label greyed. TakePrinterSettings
    // then finds no selection and leaves dmDefaultSource alone.
    const bool sources = ListKinds(dialog, cmb3, printer.bins, choice.mode.dmDefaultSource) > 0;
    Enable(dialog, cmb3, sources);
    Enable(dialog, stc3, sources);
    // A landscape setting carried over from another printer is shown as portrait when this one
    // cannot do landscape, and the button is disabled to match.
    const bool landscape = printer.landscape && choice.mode.dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dialog, rad1, rad2, landscape ? rad2 : rad1);
    Enable(dialog, rad2, printer.landscape);
}

// Takes the controls' orientation, paper and source into the choice.
void TakePrinterSettings(HWND dialog, PrinterChoice& choice) {
    const PrinterDescription& printer = choice.printer;
    choice.mode.dmOrientation = IsDlgButtonChecked(dialog, rad2) && printer.landscape
                                    ? DMORIENT_LANDSCAPE
                                    : DMORIENT_PORTRAIT;
    const int paper = Selected(dialog, cmb2);
    if (paper >= 0 && paper < static_cast<int>(printer.papers.size())) {
        // The paper goes through the merge as a change whose dmFields names the paper size alone,
        // with the current mode as the base. The merged result replaces the whole mode, so the
        // orientation set above has to be in choice.mode beforehand.
        DEVMODE change = choice.mode;
        change.dmFields = DM_PAPERSIZE;
        change.dmPaperSize =
            static_cast<SHORT>(printer.papers[static_cast<std::size_t>(paper)].code);
        choice.mode = gdi::MergeDevMode(printer, choice.mode, &change);
    }
    const int bin = Selected(dialog, cmb3);
    if (bin >= 0 && bin < static_cast<int>(printer.bins.size()))
        choice.mode.dmDefaultSource =
            static_cast<SHORT>(printer.bins[static_cast<std::size_t>(bin)].code);
}

// Makes another printer the set-up dialog's choice, keeping what of the
// settings it takes.
void SwitchPrinter(HWND dialog, SetupRun& setup, const std::string& device, bool asDefault) {
    // Returns early when neither the printer nor the default mark changes. When just the mark
    // changes, the printer is not looked up again and its settings stay; only asDefault is
    // updated.
    if (SameName(device, setup.choice.printer.device) && asDefault == setup.choice.asDefault)
        return;
    // Takes what the user has set so far, so that the new printer starts from those values and not
    // from the ones the dialog opened with.
    TakePrinterSettings(dialog, setup.choice);
    if (!SameName(device, setup.choice.printer.device)) {
        std::optional<PrinterChoice> next = ChoosePrinter(device, &setup.choice.mode, asDefault);
        // The printer can vanish between filling the list and choosing from it. The previous
        // printer then remains the choice.
        if (!next) {
            MessageBox(dialog, ("The printer \"" + device + "\" is no longer installed.").c_str(),
                       "Print Setup", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        setup.choice = std::move(*next);
    }
    setup.choice.asDefault = asDefault;
    setup.run->filling = true;
    ShowPrinterSettings(dialog, setup.choice);
    setup.run->filling = false;
}

// The dialog procedure of the set-up dialog. It edits only the SetupRun's own copy of the choice:
// SwitchPrinter changes the copy as printers are picked, and IDOK takes the last control values
// and hands it back. Cancelling simply drops the copy.
BOOL SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* setup = reinterpret_cast<SetupRun*>(lParam);
        // Stored before any control is touched, because the messages which the filling causes come
        // back through this procedure and need SetupOf to find the run.
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        setup->run->filling = true;
        setup->defaultDevice = gdi::DefaultPrinterName();
        std::string defaultLine = "(none)";
        std::vector<std::string> lines;
        // If the current printer is not in the list, the first entry is shown as selected, though
        // the choice itself stays what it was.
        int current = 0;
        setup->devices = gdi::ListedPrinterNames();
        for (std::size_t i = 0; i < setup->devices.size(); ++i) {
            const std::string& device = setup->devices[i];
            const std::string port =
                SameName(device, gdi::kPdfDevice) ? gdi::kFilePort : gdi::kCupsPort;
            lines.push_back(PrinterLine(device, port));
            if (SameName(device, setup->choice.printer.device))
                current = static_cast<int>(i);
            if (SameName(device, setup->defaultDevice))
                defaultLine = "(currently " + lines.back() + ")";
        }
        SetDlgItemText(dialog, stc1, defaultLine.c_str());
        FillList(dialog, cmb1, lines, current);
        // The default button can be checked only when a default printer exists; without one it is
        // also disabled, and the specific-printer button is checked instead.
        const bool asDefault = setup->choice.asDefault && !setup->defaultDevice.empty();
        CheckRadioButton(dialog, rad3, rad4, asDefault ? rad3 : rad4);
        Enable(dialog, rad3, !setup->defaultDevice.empty());
        ShowPrinterSettings(dialog, setup->choice);
        Show(dialog, pshHelp, (setup->run->record->Flags & PD_SHOWHELP) != 0);
        setup->run->filling = false;
        // Set before the hook's own WM_INITDIALOG call, so messages caused by what the hook does
        // there already reach it.
        setup->hooked = true;
        // The hook receives the caller's record as lParam, not the internal SetupRun. Its answer
        // becomes the procedure's: for WM_INITDIALOG, TRUE lets the system set the focus and FALSE
        // leaves it where the hook put it.
        if (LPSETUPHOOKPROC hook = SetupHook(*setup->run->record))
            return static_cast<BOOL>(
                hook(dialog, message, wParam, reinterpret_cast<LPARAM>(setup->run->record)));
        return TRUE;
    }
    SetupRun* setup = SetupOf(dialog);
    if (!setup)
        return FALSE;
    // The hook sees the messages from its WM_INITDIALOG on.
    if (setup->hooked && CallHook(SetupHook(*setup->run->record), dialog, message, wParam, lParam))
        return TRUE;
    if (message != WM_COMMAND || setup->run->filling)
        return FALSE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case rad3:
        if (code == BN_CLICKED && !setup->defaultDevice.empty())
            SwitchPrinter(dialog, *setup, setup->defaultDevice, true);
        return TRUE;
    case rad4:
    // Both controls lead to the printer that cmb1 shows. Choosing the default through rad3 does
    // not move cmb1's selection, so clicking rad4 afterwards returns to the printer listed there.
    case cmb1: {
        if ((id == rad4 && code != BN_CLICKED) || (id == cmb1 && code != CBN_SELCHANGE))
            return FALSE;
        const int chosen = Selected(dialog, cmb1);
        if (chosen < 0 || chosen >= static_cast<int>(setup->devices.size()))
            return TRUE;
        // Picking from the list means a specific printer, so the radio button follows even when
        // the picked printer happens to be the default.
        if (id == cmb1)
            CheckRadioButton(dialog, rad3, rad4, rad4);
        SwitchPrinter(dialog, *setup, setup->devices[static_cast<std::size_t>(chosen)], false);
        return TRUE;
    }
    case IDOK:
        TakePrinterSettings(dialog, setup->choice);
        // The only place where the set-up dialog changes the run. The controls must be read first,
        // as the paper, source and orientation are not tracked while the user changes them.
        setup->run->choice = setup->choice;
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case pshHelp:
        TellHelp(dialog, *setup->run->record);
        return TRUE;
    default:
        return FALSE;
    }
}

// Runs the set-up dialog over the run's choice: IDOK, IDCANCEL, or a
// CDERR_ code (negative) when it could not be shown.
int RunSetup(HWND owner, DialogRun& run) {
    DialogTemplate dialog;
    HINSTANCE instance = nullptr;
    // Error codes come back negated so that they cannot be confused with the positive IDOK and
    // IDCANCEL. Callers test for a value below zero and negate it again to get the code.
    if (const DWORD error = LoadDialog(*run.record, true, &dialog, &instance))
        return -static_cast<int>(error);
    SetupRun setup{&run, run.choice, {}, {}};
    const int result = DialogBoxIndirectParam(instance, dialog, owner, SetupDialogProc,
                                              reinterpret_cast<LPARAM>(&setup));
    return result < 0 ? -static_cast<int>(CDERR_DIALOGFAILURE) : result;
}

// ---- the print dialog --------------------------------------------------------------------

void ShowPrinterLine(HWND dialog, const PrinterChoice& choice) {
    const std::string line = PrinterLine(choice.printer.device, choice.port);
    SetDlgItemText(dialog, stc1,
                   (choice.asDefault ? "Default Printer (" + line + ")" : line).c_str());
}

void ShowQualities(HWND dialog, const PrinterChoice& choice) {
    std::vector<std::string> qualities;
    // A quality that is not among the listed resolutions, such as the negative DMRES_HIGH, shows
    // the first entry. Pressing OK then stores that entry's dpi in the mode.
    int selected = 0;
    for (std::size_t i = 0; i < choice.printer.resolutions.size(); ++i) {
        qualities.push_back(QualityText(choice.printer.resolutions[i]));
        if (choice.printer.resolutions[i] == choice.mode.dmPrintQuality)
            selected = static_cast<int>(i);
    }
    FillList(dialog, cmb1, qualities, selected);
}

// Moves the focus to the offending control after the message is closed, so that the user can
// correct it at once.
void Complain(HWND dialog, int focus, const std::string& text) {
    MessageBox(dialog, text.c_str(), kPrintCaption, MB_OK | MB_ICONEXCLAMATION);
    if (HWND item = GetDlgItem(dialog, focus))
        SetFocus(item);
}

// Checks the dialog's values and takes them into the run; false (the
// dialog stays) after telling the user what is wrong.
bool TakePrintValues(HWND dialog, DialogRun& run) {
    const PRINTDLG& record = *run.record;
    BOOL read = FALSE;
    const UINT copies = GetDlgItemInt(dialog, edt3, &read, FALSE);
    // GetDlgItemInt reports an empty, non-numeric or signed entry through read, as the last
    // argument asks for an unsigned number. The value 0 alone would not tell such text from a
    // typed zero.
    if (!read || copies < 1 || copies > kMostCopies) {
        Complain(dialog, edt3,
                 "The number of copies must be between 1 and " + std::to_string(kMostCopies) + ".");
        return false;
    }
    // The four flags that the controls decide are cleared and then set again from what is checked.
    // The caller's other flags pass through unchanged.
    DWORD flags = run.flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
    WORD from = record.nFromPage;
    WORD to = record.nToPage;
    if (IsDlgButtonChecked(dialog, rad3)) {
        BOOL fromRead = FALSE;
        BOOL toRead = FALSE;
        const UINT first = GetDlgItemInt(dialog, edt1, &fromRead, FALSE);
        const UINT last = GetDlgItemInt(dialog, edt2, &toRead, FALSE);
        const UINT low = record.nMinPage;
        // A maximum below the minimum is raised to it. With nMinPage 5 and nMaxPage 0, page 5 is
        // the only one accepted.
        const UINT high = std::max<UINT>(record.nMaxPage, low);
        const std::string range = std::to_string(low) + " and " + std::to_string(high);
        if (!fromRead || first < low || first > high) {
            Complain(dialog, edt1, "The first page to print must be between " + range + ".");
            return false;
        }
        if (!toRead || last < low || last > high) {
            Complain(dialog, edt2, "The last page to print must be between " + range + ".");
            return false;
        }
        if (first > last) {
            Complain(dialog, edt1, "The first page to print comes after the last one.");
            return false;
        }
        flags |= PD_PAGENUMS;
        from = static_cast<WORD>(first);
        to = static_cast<WORD>(last);
    } else if (IsDlgButtonChecked(dialog, rad2)) {
        flags |= PD_SELECTION;
    }
    if (IsDlgButtonChecked(dialog, chx2))
        flags |= PD_COLLATE;
    if (IsDlgButtonChecked(dialog, chx1))
        flags |= PD_PRINTTOFILE;
    const int quality = Selected(dialog, cmb1);
    // With no resolution selected, the mode keeps the quality it had. Otherwise the one dpi value
    // is used for both directions.
    if (quality >= 0 && quality < static_cast<int>(run.choice.printer.resolutions.size())) {
        const int dpi = run.choice.printer.resolutions[static_cast<std::size_t>(quality)];
        run.choice.mode.dmPrintQuality = static_cast<SHORT>(dpi);
        run.choice.mode.dmYResolution = static_cast<SHORT>(dpi);
    }
    // The printer makes the copies when the caller lets it and it can;
    // else the caller prints them.
    if ((record.Flags & PD_USEDEVMODECOPIES) &&
        static_cast<int>(copies) <= run.choice.printer.maxCopies) {
        run.choice.mode.dmCopies = static_cast<SHORT>(copies);
        run.copies = 1;
    } else {
        run.choice.mode.dmCopies = 1;
        run.copies = static_cast<WORD>(copies);
    }
    run.flags = flags;
    run.from = from;
    run.to = to;
    return true;
}

// The dialog procedure of the print dialog. WM_INITDIALOG fills the controls from the record and
// the run's choice; after that the hook gets first sight of each message, and what it declines is
// handled here. Values are read from the controls only on IDOK, by TakePrintValues.
BOOL PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<DialogRun*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        const PRINTDLG& record = *run->record;
        run->filling = true;
        ShowPrinterLine(dialog, run->choice);
        // The page range wins if the caller sets both flags; with neither, all pages are chosen.
        const int range = (record.Flags & PD_PAGENUMS)    ? rad3
                          : (record.Flags & PD_SELECTION) ? rad2
                                                          : rad1;
        CheckRadioButton(dialog, rad1, rad3, range);
        Enable(dialog, rad2, !(record.Flags & PD_NOSELECTION));
        for (int id : {rad3, edt1, edt2, stc2, stc3})
            Enable(dialog, id, !(record.Flags & PD_NOPAGENUMS));
        SetDlgItemInt(dialog, edt1, record.nFromPage, FALSE);
        SetDlgItemInt(dialog, edt2, record.nToPage, FALSE);
        // The initial count comes from the place where the caller keeps it: the device mode when
        // the printer may make the copies, the record otherwise. A count of 0 is shown as 1, which
        // TakePrintValues accepts.
        const int copies =
            (record.Flags & PD_USEDEVMODECOPIES) ? run->choice.mode.dmCopies : record.nCopies;
        SetDlgItemInt(dialog, edt3, static_cast<UINT>(std::max(1, copies)), FALSE);
        CheckDlgButton(dialog, chx2, (record.Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, chx1, (record.Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
        Show(dialog, chx1, !(record.Flags & PD_HIDEPRINTTOFILE));
        Enable(dialog, chx1, !(record.Flags & PD_DISABLEPRINTTOFILE));
        ShowQualities(dialog, run->choice);
        Show(dialog, pshHelp, (record.Flags & PD_SHOWHELP) != 0);
        run->filling = false;
        run->hooked = true;
        if (LPPRINTHOOKPROC hook = PrintHook(record))
            return static_cast<BOOL>(
                hook(dialog, message, wParam, reinterpret_cast<LPARAM>(run->record)));
        return TRUE;
    }
    DialogRun* run = RunOf(dialog);
    if (!run)
        return FALSE;
    // The hook sees the messages from its WM_INITDIALOG on.
    if (run->hooked && CallHook(PrintHook(*run->record), dialog, message, wParam, lParam))
        return TRUE;
    // While the dialog fills its controls their notifications end here. The hook, once active, has
    // already been offered them above.
    if (message != WM_COMMAND || run->filling)
        return FALSE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case edt1:
    case edt2:
        // Typing a page number chooses the pages.
        if (code == EN_CHANGE)
            CheckRadioButton(dialog, rad1, rad3, rad3);
        return FALSE;
    case psh1: {
        // The set-up dialog runs modally on top of this one and works on the same run. After OK
        // the printer may be another one, so both the printer line and the list of resolutions
        // have to be rebuilt; the quality index would otherwise refer to the old printer's list.
        const int result = RunSetup(dialog, *run);
        if (result == IDOK) {
            run->filling = true;
            ShowPrinterLine(dialog, run->choice);
            ShowQualities(dialog, run->choice);
            run->filling = false;
        } else if (result < 0) {
            Complain(dialog, psh1,
                     "The print setup could not be shown (common dialog error " +
                         std::to_string(-result) + ").");
        }
        return TRUE;
    }
    case IDOK:
        // A refused value leaves the dialog open. EndDialog is called only once the run holds a
        // complete set of values.
        if (TakePrintValues(dialog, *run))
            EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case pshHelp:
        TellHelp(dialog, *run->record);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the record's results -----------------------------------------------------------------

BOOL Fail(DWORD error) {
    CommonDialogError() = error;
    return FALSE;
}

// The DC PD_RETURNDC or PD_RETURNIC asks for, into the record.
bool ReturnDc(PRINTDLG& record, const PrinterChoice& choice) {
    if (!(record.Flags & (PD_RETURNDC | PD_RETURNIC)))
        return true;
    // PD_RETURNDC wins when both flags are set. The handle is left in the record for the caller,
    // and nothing here deletes it.
    const bool information = !(record.Flags & PD_RETURNDC);
    record.hDC = (information ? CreateIC : CreateDC)(choice.printer.driver.c_str(),
                                                     choice.printer.device.c_str(),
                                                     choice.port.c_str(), &choice.mode);
    return record.hDC != nullptr;
}

// Puts the chosen printer and settings into the record's blocks: a block
// given is changed in place while the printer stays, replaced otherwise.
bool StoreChoice(PRINTDLG& record, const PrinterChoice& choice, const DeviceNames* given) {
    const DeviceNames names{choice.printer.driver, choice.printer.device, choice.port,
                            static_cast<WORD>(choice.asDefault ? DN_DEFAULTPRN : 0)};
    // Without a given names block there is nothing to compare with, so the printer counts as
    // changed and both blocks are made anew.
    const bool samePrinter = given && SameName(given->device, names.device);
    if (!given || !samePrinter || given->port != names.port || given->flags != names.flags ||
        given->driver != names.driver) {
        // The new block is made before the old one is freed, so the record keeps a valid handle if
        // memory runs out. The handle may change, and callers must read it from the record again
        // afterwards.
        HGLOBAL block = MakeDeviceNames(names);
        if (!block)
            return false;
        if (record.hDevNames)
            GlobalFree(record.hDevNames);
        record.hDevNames = block;
    }
    // Writing in place keeps the caller's handle and any bytes past the DEVMODE. That is done only
    // for the same printer, since such trailing data would belong to the old one.
    if (record.hDevMode && samePrinter && WriteDeviceMode(record.hDevMode, choice.mode))
        return true;
    HGLOBAL block = MakeDeviceMode(choice.mode);
    if (!block)
        return false;
    if (record.hDevMode)
        GlobalFree(record.hDevMode);
    record.hDevMode = block;
    return true;
}

BOOL ReturnDefault(PRINTDLG& record) {
    // Both handles must be null on entry. This path only creates blocks, so a handle already there
    // would be a contradictory request and is refused.
    if (record.hDevMode || record.hDevNames)
        return Fail(PDERR_RETDEFFAILURE);
    const std::string device = gdi::DefaultPrinterName();
    std::optional<PrinterChoice> choice =
        device.empty() ? std::nullopt : ChoosePrinter(device, nullptr, true);
    if (!choice)
        return Fail(PDERR_NODEFAULTPRN);
    // No given names are passed, so both blocks are newly made and then belong to the caller.
    if (!StoreChoice(record, *choice, nullptr))
        return Fail(CDERR_MEMALLOCFAILURE);
    if (!ReturnDc(record, *choice))
        return Fail(PDERR_CREATEICFAILURE);
    return TRUE;
}

} // namespace
} // namespace win

// The order is: check the record, find the printer and its settings, run one of the two dialogs on
// a DialogRun, then write the results back. The work on the record's blocks comes last, after OK,
// except with PD_RETURNDEFAULT, which shows no dialog.
BOOL PrintDlg(LPPRINTDLG record) {
    using namespace win;
    // Cleared first, so that a FALSE return with a code of 0 tells the caller that the user
    // cancelled, while any other code is an error.
    CommonDialogError() = 0;
    if (!record || record->lStructSize != sizeof(PRINTDLG))
        return Fail(CDERR_STRUCTSIZE);
    if (((record->Flags & PD_ENABLEPRINTHOOK) && !record->lpfnPrintHook) ||
        ((record->Flags & PD_ENABLESETUPHOOK) && !record->lpfnSetupHook))
        return Fail(CDERR_NOHOOK);
    if (!EnsureWindowSystem())
        return Fail(CDERR_DIALOGFAILURE);
    if (record->Flags & PD_RETURNDEFAULT)
        return ReturnDefault(*record);

    // The printer the record names, or the default one.
    std::optional<DeviceNames> given;
    if (record->hDevNames) {
        DeviceNames names;
        if (!ReadDeviceNames(record->hDevNames, &names))
            return Fail(PDERR_PARSEFAILURE);
        given = names;
    }
    std::optional<DEVMODE> settings;
    if (record->hDevMode) {
        settings = ReadDeviceMode(record->hDevMode);
        if (!settings)
            return Fail(PDERR_PARSEFAILURE);
    }
    const std::string device = given ? given->device : gdi::DefaultPrinterName();
    if (device.empty())
        return Fail(PDERR_NODEFAULTPRN);
    // The two blocks must name the same printer. dmDeviceName holds 32 bytes with its terminator,
    // so only the first 31 characters of the device are compared: a 40-character name matches a
    // mode that holds its first 31. strnlen covers a field filled to the end with no terminator.
    if (given && settings) {
        const std::string named(settings->dmDeviceName,
                                strnlen(settings->dmDeviceName, CCHDEVICENAME));
        if (lstrcmpi(named.c_str(), device.substr(0, CCHDEVICENAME - 1).c_str()) != 0)
            return Fail(PDERR_DNDMMISMATCH);
    }
    // With no names block the default printer was used, so the choice is marked as default. With
    // one, its DN_DEFAULTPRN flag decides.
    std::optional<PrinterChoice> choice =
        ChoosePrinter(device, settings ? &*settings : nullptr,
                      given ? (given->flags & DN_DEFAULTPRN) != 0 : true);
    if (!choice)
        return Fail(given ? PDERR_PRINTERNOTFOUND : PDERR_NODEFAULTPRN);
    // A port named by the caller replaces the printer's own for display and for the set-up
    // dialog's result. It must be set after ChoosePrinter, which fills in the printer's port.
    if (given && !given->port.empty())
        choice->port = given->port;

    DialogRun run;
    run.record = record;
    run.choice = std::move(*choice);
    run.flags = record->Flags;
    run.from = record->nFromPage;
    run.to = record->nToPage;
    run.copies = record->nCopies;
    int result = 0;
    // With PD_PRINTSETUP the set-up dialog is shown directly, and only the printer and its
    // settings come back; pages, copies and flags in the record stay untouched.
    if (record->Flags & PD_PRINTSETUP) {
        result = RunSetup(record->hwndOwner, run);
        if (result < 0)
            return Fail(static_cast<DWORD>(-result));
    } else {
        DialogTemplate dialog;
        HINSTANCE instance = nullptr;
        if (const DWORD error = LoadDialog(*record, false, &dialog, &instance))
            return Fail(error);
        result = DialogBoxIndirectParam(instance, dialog, record->hwndOwner, PrintDialogProc,
                                        reinterpret_cast<LPARAM>(&run));
        if (result < 0)
            return Fail(CDERR_DIALOGFAILURE);
    }
    // Cancelling leaves the record's blocks and fields unchanged by this function, and the error
    // code is still 0.
    if (result != IDOK)
        return FALSE;

    // This has to precede StoreChoice and ReturnDc, because both use the port set here: it goes
    // into the names block and into the DC. It also replaces a port the caller named on entry.
    if (!(record->Flags & PD_PRINTSETUP)) {
        // Printing to a file sends the document to the port "FILE:"; else
        // it goes to the printer's own.
        run.choice.port = (run.flags & PD_PRINTTOFILE) ? gdi::kFilePort : run.choice.printer.port;
        record->Flags = run.flags;
        record->nFromPage = run.from;
        record->nToPage = run.to;
        record->nCopies = run.copies;
    }
    if (!StoreChoice(*record, run.choice, given ? &*given : nullptr))
        return Fail(CDERR_MEMALLOCFAILURE);
    // Comes after the blocks are stored, so if no DC can be made the record already holds the
    // user's choices although the call fails.
    if (!ReturnDc(*record, run.choice))
        return Fail(PDERR_CREATEICFAILURE);
    return TRUE;
}
