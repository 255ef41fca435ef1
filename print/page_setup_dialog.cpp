/*
 * Lets the user edit margins, paper size, paper source and orientation, and writes them back only
 * when they fit together. LoadValues fills the controls from the print info and its printer,
 * DoCommand keeps the orientation picture in step with the buttons, and Validate reads everything
 * back. Whether a control is enabled is shared state: loading disables what the printer does not
 * offer, and validation leaves the settings of disabled controls alone. Margins are compared with
 * the paper in inches.
 */
#include "print/page_setup_dialog.h"

#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "controls/spin/double_spin_edit_control.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/units/length_units.h"

#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/resource_string.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/list_box_loader.h"

#include <string>
#include <vector>

namespace {

// A paper's measures come in tenths of a millimetre.
constexpr double kTenthsOfMillimetrePerInch = 254.0;
// Margins that fill the paper to within this much (a tenth of a millimetre's
// rounding of the paper's measures) fit.
constexpr double kPaperTolerance = 0.004;

template <class T> T* Item(const cDialog& dialog, WORD id) {
    return dynamic_cast<T*>(dialog.GetItem(id));
}

// Loads the names into the combo box and chooses the one of `code`; a list
// without names disables the box.
void LoadList(cComboBox& list, const cCollection& names, WORD table, WORD code) {
    // Without a printer the collections stay empty, so this also disables both lists then.
    // Validate and ChosenPaper skip a disabled list.
    if (names.IsEmpty()) {
        list.Enable(0);
        return;
    }
    cListBoxLoader(list, names).Fill();
    cString name;
    const cResourceString codes(AppResourceModule(), table);
    if (codes.CodeToText(code, name))
        list.SetSelection(list.FindString(0, name));
}

// The code of the entry chosen: by its name in the table, else by its place
// among the printer's codes.
bool ChosenCode(const cComboBox& list, WORD table, const std::vector<WORD>& printerCodes,
                WORD& code) {
    const int chosen = list.GetSelection();
    if (chosen < 0)
        return false;
    const cResourceString codes(AppResourceModule(), table);
    const int entry = codes.FindText(list.GetItemText(chosen));
    // A name missing from the table falls through to the row number, which is right only while the
    // rows stand in the same order as `printerCodes`.
    if (entry >= 0) {
        code = codes.GetCode(entry);
        return true;
    }
    if (static_cast<std::size_t>(chosen) >= printerCodes.size())
        return false;
    code = printerCodes[static_cast<std::size_t>(chosen)];
    return true;
}

} // namespace

cPageSetupDlg::cPageSetupDlg(cVantorDoc* document, cPrintInfo& printInfo)
    : cBaseDialog(document, 1), mPrintInfo(printInfo) {
    SetTemplate(this, kPageSetupTemplate);
    mFrame = GetItem(kPageSampleFrame);
    mOrientation = GetItem(kOrientationGroup);
    mPapers = Item<cComboBox>(*this, kPaperSizeList);
    mSources = Item<cComboBox>(*this, kPaperSourceList);
    mLeft = Item<cDoubleSpinEditControl>(*this, kLeftMarginEdit);
    mRight = Item<cDoubleSpinEditControl>(*this, kRightMarginEdit);
    mTop = Item<cDoubleSpinEditControl>(*this, kTopMarginEdit);
    mBottom = Item<cDoubleSpinEditControl>(*this, kBottomMarginEdit);
    // The other methods use these pointers without checking them, so a missing control has to stop
    // construction here.
    if (!mFrame || !mOrientation || !mPapers || !mSources || !mLeft || !mRight || !mTop || !mBottom)
        throw std::runtime_error("the page set-up dialog's template lacks a control");
    mFrame->Hide();
    mPortrait = std::make_unique<cPageSample>(*mFrame, kPortraitIcon);
    mLandscape = std::make_unique<cPageSample>(*mFrame, kLandscapeIcon);
}

cPageSetupDlg::~cPageSetupDlg() = default;

WORD cPageSetupDlg::LoadValues() {
    const cPoint paper = mPrintInfo.GetPaperSize();
    const cLength width = ScreenToInches(paper.x, kAxisHorizontal);
    const cLength height = ScreenToInches(paper.y, kAxisVertical);
    cLength left, right, top, bottom;
    mPrintInfo.GetMargins(left, right, top, bottom);
    const auto setUp = [this](cDoubleSpinEditControl& field, const cLength& most,
                              const cLength& value) {
        field.SetMinimum(0.0);
        // Each margin may be as large as the whole paper side, so two opposite ones can still
        // overlap. On paper 8.5 inches wide, 5 and 5 both pass here, and Validate refuses their
        // sum of 10.
        field.SetMaximum(LengthToUnitValue(most));
        ShowMargin(field, value);
    };
    setUp(*mLeft, width, left);
    setUp(*mRight, width, right);
    setUp(*mTop, height, top);
    setUp(*mBottom, height, bottom);

    cPrinterInfo* printer = mPrintInfo.GetPrinterInfo();
    cCollection sources(cCollection::Ownership::Owns, 1);
    cCollection papers(cCollection::Ownership::Owns, 1);
    if (printer) {
        printer->FillPaperSources(sources);
        printer->FillPaperSizes(papers);
    }
    LoadList(*mSources, sources, kBinNames, printer ? printer->GetPaperSource() : 0);
    LoadList(*mPapers, papers, kPaperNames, printer ? printer->GetPaperSize() : 0);

    auto* group = dynamic_cast<cButtonGroup*>(mOrientation);
    const WORD landscape = mPrintInfo.GetOrientation();
    // Without a printer, or with one that cannot turn the page, portrait is shown and the group
    // disabled, so Validate does not set the printer's orientation.
    if (printer && printer->CanChangeOrientation()) {
        if (group)
            group->SetCurrentById(landscape ? kLandscapeButton : kPortraitButton);
        ShowOrientation(landscape);
    } else {
        if (group)
            group->SetCurrentById(kPortraitButton);
        mOrientation->Enable(0);
        ShowOrientation(0);
    }
    return 1;
}

// A button changes only the choice and the picture; the printer hears of it in Validate.
WORD cPageSetupDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kPortraitButton || command == kLandscapeButton) {
        if (auto* group = dynamic_cast<cButtonGroup*>(mOrientation))
            group->SetCurrentById(command);
        ShowOrientation(command == kLandscapeButton ? 1 : 0);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

// Both pictures lie in the same place, so one is hidden before the other is shown.
void cPageSetupDlg::ShowOrientation(WORD landscape) {
    if (landscape) {
        mPortrait->Hide();
        mLandscape->Show();
    } else {
        mLandscape->Hide();
        mPortrait->Show();
    }
}

// `length` must come in with its axis set, as the text is converted along that axis. An empty
// field answers 0 and leaves the length as it was.
WORD cPageSetupDlg::ReadMargin(cDoubleSpinEditControl& control, cLength& length) const {
    const cString text = control.GetText();
    if (text.IsEmpty())
        return 0;
    length = LengthFromText(text, length.GetAxis());
    return 1;
}

void cPageSetupDlg::ShowMargin(cDoubleSpinEditControl& control, const cLength& length) const {
    control.SetValue(LengthToUnitValue(length));
}

// Starts from the print info's current size and keeps it when there is no printer, no enabled
// list, no selection or no usable answer from the driver.
void cPageSetupDlg::ChosenPaper(double& width, double& height) const {
    const cPoint paper = mPrintInfo.GetPaperSize();
    width = ScreenToInches(paper.x, kAxisHorizontal).GetValue();
    height = ScreenToInches(paper.y, kAxisVertical).GetValue();
    cPrinterInfo* printer = mPrintInfo.GetPrinterInfo();
    if (!printer || !mPapers->IsEnabled())
        return;
    // The paper chosen in the dialog, not the printer's current one, in the
    // orientation chosen.
    const int chosen = mPapers->GetSelection();
    std::string driver, device, port;
    printer->GetNames(driver, device, port, 0);
    // The first call, without a buffer, only counts the sizes; the second fills the vector made to
    // that count. A failure comes back as -1, compared here as a DWORD.
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, DC_PAPERSIZE, nullptr, nullptr);
    if (chosen < 0 || count == static_cast<DWORD>(-1) || static_cast<DWORD>(chosen) >= count)
        return;
    std::vector<POINT> sizes(count);
    DeviceCapabilities(device.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()),
                       nullptr);
    // The list row is used as the index into the driver's sizes, so both must be in the same
    // order. An A4 sheet of 2100 by 2970 becomes about 8.27 by 11.69 inches.
    width = sizes[static_cast<std::size_t>(chosen)].x / kTenthsOfMillimetrePerInch;
    height = sizes[static_cast<std::size_t>(chosen)].y / kTenthsOfMillimetrePerInch;
    const auto* group = dynamic_cast<const cButtonGroup*>(mOrientation);
    const cVisual* current = group ? group->GetCurrent() : nullptr;
    if (mOrientation->IsEnabled() && current && current->GetId() == kLandscapeButton)
        std::swap(width, height);
}

WORD cPageSetupDlg::Validate() {
    cLength left, right, top, bottom;
    // Loaded first so that each length has its axis and a value to fall back on: a field left
    // empty gets the current margin back.
    mPrintInfo.GetMargins(left, right, top, bottom);
    const struct {
        cDoubleSpinEditControl* field;
        cLength* length;
    } fields[] = {{mLeft, &left}, {mRight, &right}, {mTop, &top}, {mBottom, &bottom}};
    for (const auto& f : fields)
        if (!ReadMargin(*f.field, *f.length))
            ShowMargin(*f.field, *f.length);

    double width = 0, height = 0;
    ChosenPaper(width, height);
    // On paper 8.5 inches wide, 4.25 and 4.25 fit, while 4.3 and 4.25 make 8.55, above the limit
    // of 8.504, and are refused.
    if (left.GetValue() + right.GetValue() > width + kPaperTolerance ||
        top.GetValue() + bottom.GetValue() > height + kPaperTolerance) {
        cStopMessage(this, kMarginsTooWide, kPageSetupMessageGroup, 1000, -1, MB_OK).Execute();
        // Returns before anything is stored, so a refused entry leaves the margins and the printer
        // as they were.
        return 0;
    }
    mPrintInfo.SetMargins(left, right, top, bottom);

    cPrinterInfo* printer = mPrintInfo.GetPrinterInfo();
    if (!printer)
        return 1;
    if (mOrientation->IsEnabled()) {
        const auto* group = dynamic_cast<const cButtonGroup*>(mOrientation);
        const cVisual* current = group ? group->GetCurrent() : nullptr;
        printer->SetOrientation(current && current->GetId() == kLandscapeButton ? 1 : 0);
    }
    // The setters run only when ChosenCode has found a code, so this 0 is never passed on as a
    // default.
    WORD code = 0;
    if (mSources->IsEnabled() &&
        ChosenCode(*mSources, kBinNames, printer->GetPaperSourceCodes(), code))
        printer->SetPaperSource(code);
    if (mPapers->IsEnabled() &&
        ChosenCode(*mPapers, kPaperNames, printer->GetPaperSizeCodes(), code))
        printer->SetPaperSize(code);
    return 1;
}
