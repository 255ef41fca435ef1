#pragma once
// cPageSetupDlg: the Page Setup command's dialog (template 33010): the four
// margins, the orientation with its picture, and the paper and paper source
// among those the printer has. OK checks that the margins fit on the paper
// chosen in the dialog and stores the margins in the page set-up, the
// orientation, paper and source in the printer's device mode.

#include "print/page_sample.h"

#include "foundation/core/base_dialog.h"
#include "foundation/units/lengths.h"

#include <memory>

class cComboBox;
class cDoubleSpinEditControl;
class cPrintInfo;
class cVantorDoc;

class cPageSetupDlg : public cBaseDialog {
public:
    cPageSetupDlg(cVantorDoc* document, cPrintInfo& printInfo);
    ~cPageSetupDlg() override;

    // The controls filled from the print information; 1.
    WORD LoadValues();
    // 110 and 120 show their orientation's picture; the rest as the base.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Checks and stores the values: 0 keeps the dialog open.
    WORD Validate() override;
    void ShowOrientation(WORD landscape);
    // 1 with the length the text gives; 0 for an empty field, `length` kept.
    WORD ReadMargin(cDoubleSpinEditControl& control, cLength& length) const;
    void ShowMargin(cDoubleSpinEditControl& control, const cLength& length) const;

    cPageSample& GetPortrait() const { return *mPortrait; }
    cPageSample& GetLandscape() const { return *mLandscape; }

private:
    // The paper the dialog has chosen, in inches (width, height), as the
    // orientation chosen turns it.
    void ChosenPaper(double& width, double& height) const;

    cPrintInfo& mPrintInfo;
    std::unique_ptr<cPageSample> mPortrait;
    std::unique_ptr<cPageSample> mLandscape;
    cVisual* mFrame = nullptr;
    cVisual* mOrientation = nullptr;
    cComboBox* mPapers = nullptr;
    cComboBox* mSources = nullptr;
    cDoubleSpinEditControl* mLeft = nullptr;
    cDoubleSpinEditControl* mRight = nullptr;
    cDoubleSpinEditControl* mTop = nullptr;
    cDoubleSpinEditControl* mBottom = nullptr;
};
