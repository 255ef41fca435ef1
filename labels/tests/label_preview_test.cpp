// The label sheet previews as the label dialogs build them from template
// items through the program's control factory: the paper fitted into the
// control, the labels counted and laid out between the margins, the label
// size and the gaps dragged with the mouse, and the options preview's
// numbering, start label and print order.

#include "labels/label_preview_area.h"
#include "labels/label_sheet_pane.h"
#include "labels/labels_ids.h"
#include "labels/options_label_preview_area.h"
#include "labels/options_label_sheet_pane.h"
#include "labels/registration.h"

#include "foundation/units/length_units.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The preview's command id, as the dialogs give it, and its template
// item's read-only word.
constexpr WORD kPreviewId = 100;
constexpr WORD kReadOnly = 1;

// The dialog that holds a preview: it keeps the commands the preview sends.
class LabelDialog : public cDirector {
public:
    using cDirector::cDirector;
    WORD DoCommand(WORD command, WORD, WORD, WORD) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<WORD> commands;
};

// A length of `pixels` of a sheet whose scale is `unitsPerPixel` layout
// units to the pixel, on `axis`.
cLength Pixels(LONG pixels, LONG unitsPerPixel, WORD axis) {
    return cLength(static_cast<double>(pixels * unitsPerPixel) /
                       (kLayoutUnitsPerPixel * kReferencePixelsPerInch),
                   axis);
}

class LabelPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mApp.InitInstance();
        RegisterLabels(mApp.GetRegistry());
        mFrame = std::make_unique<cWindow>(&mDialog, cString("Labels"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 300, 300});
        mFrame->SetBackColor(0x00C0C0C0);
    }
    void TearDown() override {
        mControls.clear();
        mFrame.reset();
    }
    // The preview the factory builds for `className` over `frame` of the
    // dialog's window.
    template <class T> T* Make(const char* className, const cRect& frame, WORD readOnly = 0) {
        cDialogItemBlock block;
        block.rect = frame;
        block.id = kPreviewId;
        block.style = WS_CHILD | WS_VISIBLE;
        block.params.previewReadOnly = readOnly;
        block.className = cString(className);
        cDialogTemplateItem item(mFrame.get(), &mDialog, &mResources, block);
        mControls.emplace_back(mApp.CreateControl(item, kProviderControls));
        auto* preview = dynamic_cast<T*>(mControls.back().get());
        if (preview) {
            EXPECT_EQ(preview->InitSheet(), 1);
        }
        return preview;
    }
    // A sheet of 100 by 100 pixels at 32 layout units to the pixel (a
    // paper of 100/96 inches square in a control of 104 by 104), its
    // margins 10 pixels, its labels 30 pixels square 5 apart: two across,
    // two down.
    cLabelPreviewArea* SquareSheet(WORD readOnly = 0) {
        auto* preview =
            Make<cLabelPreviewArea>("cLabelPreviewArea", cRect{10, 10, 114, 114}, readOnly);
        if (!preview)
            return nullptr;
        const cLength side(100.0 / 96.0, kAxisHorizontal);
        preview->SetSheetSize(side, side);
        preview->SetMargins(Pixels(10, 32, 0), Pixels(10, 32, 0), Pixels(10, 32, 1),
                            Pixels(10, 32, 1));
        preview->SetLabelWidth(Pixels(30, 32, 0));
        preview->SetLabelHeight(Pixels(30, 32, 1));
        preview->SetHorizontalGap(Pixels(5, 32, 0));
        preview->SetVerticalGap(Pixels(5, 32, 1));
        testkit::Pump();
        return preview;
    }

    cObject mStartup;
    cResourceModule mResources{cString("ZVWinRes.dll")};
    cVantorApp mApp{&mStartup, &mResources};
    LabelDialog mDialog{nullptr};
    std::unique_ptr<cWindow> mFrame;
    std::vector<std::unique_ptr<cVisual>> mControls;
};

} // namespace

TEST_F(LabelPreview, ThePaperFitsTheControlInItsProportions) {
    const struct {
        const char* what;
        double width, height; // inches
        cRect frame;          // the sheet in the control
    } cases[] = {
        // The area is 200 by 150 (the control less 2 pixels a side): a
        // square of 150 holds the paper.
        {"letter, portrait", 8.5, 11.0, cRect{42, 0, 157, 150}},
        {"a square paper stands as a portrait one", 4.0, 4.0, cRect{25, 0, 175, 150}},
        {"landscape: as wide as the area is high", 11.0, 8.5, cRect{25, 17, 175, 132}},
    };
    for (const auto& c : cases) {
        auto* preview = Make<cLabelPreviewArea>("cLabelPreviewArea", cRect{0, 0, 204, 154});
        ASSERT_NE(preview, nullptr) << "the program's own class";
        preview->SetSheetSize(cLength(c.width, kAxisHorizontal), cLength(c.height, kAxisVertical));
        cLabelSheetPane* sheet = preview->GetSheetPane();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetFrame(), c.frame) << c.what;
        EXPECT_EQ(sheet->GetCommandId(), kPreviewId);
        // The scales: internal lengths to the pixel of each axis.
        EXPECT_FLOAT_EQ(preview->GetHorizontalScale(),
                        static_cast<float>(ToInternalLength(cLength(c.width, 0)).GetValue()) /
                            static_cast<float>(c.frame.Width()))
            << c.what;
    }
    // The preview took its owner's background.
    EXPECT_EQ(mControls.back()->GetBackColor(), 0x00C0C0C0u);
    // A paper without a side is not placed.
    auto* preview = Make<cLabelPreviewArea>("cLabelPreviewArea", cRect{0, 0, 204, 154});
    preview->SetSheetSize(cLength(4.0, 0), cLength(0.0, 1));
    EXPECT_EQ(preview->GetSheetPane()->GetFrame().Width(), 0);
}

TEST_F(LabelPreview, LabelsAreCountedAndLaidOutWholeBetweenTheMargins) {
    cLabelPreviewArea* preview = SquareSheet();
    ASSERT_NE(preview, nullptr);
    cLabelSheetPane* sheet = preview->GetSheetPane();
    EXPECT_EQ(sheet->GetBounds(), (cRect{0, 0, 100, 100}));
    WORD across = 0;
    WORD down = 0;
    preview->CountLabels(across, down);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(down, 2);
    EXPECT_EQ(sheet->LabelRect(1, 1), (cRect{10, 10, 40, 40}));
    EXPECT_EQ(sheet->LabelRect(2, 2), (cRect{45, 45, 75, 75}));
    EXPECT_EQ(sheet->GetLastLabelRect(), sheet->LabelRect(2, 2)) << "where it was drawn last";
    EXPECT_FALSE(testkit::SaveWindowPng(mFrame->GetHandle(), "label_sheet_preview").empty());

    // A label wider than the room between the margins: none across.
    preview->SetLabelWidth(Pixels(81, 32, 0));
    preview->CountLabels(across, down);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 2);
    // A label of no size fits nowhere (the count ends).
    preview->SetLabelWidth(cLength(0.0, 0));
    preview->CountLabels(across, down);
    EXPECT_EQ(across, 0);
}

TEST_F(LabelPreview, ALengthSetIsReadBackFromItsFractionOfAPixel) {
    auto* preview = Make<cLabelPreviewArea>("cLabelPreviewArea", cRect{0, 0, 204, 154});
    ASSERT_NE(preview, nullptr);
    preview->SetSheetSize(cLength(8.5, kAxisHorizontal), cLength(11.0, kAxisVertical));
    preview->SetLabelWidth(cLength(1.25, kAxisHorizontal));
    preview->SetVerticalGap(cLength(0.125, kAxisVertical));
    const LONG width = ToInternalLength(preview->GetLabelWidth()).GetValue();
    EXPECT_GE(width, 3839);
    EXPECT_LE(width, 3840);
    EXPECT_EQ(preview->GetLabelWidth().GetAxis(), kAxisHorizontal);
    const LONG gap = ToInternalLength(preview->GetVerticalGap()).GetValue();
    EXPECT_GE(gap, 383);
    EXPECT_LE(gap, 384);
    EXPECT_EQ(preview->GetVerticalGap().GetAxis(), kAxisVertical);
    // Whole pixels alone would have given a visibly different length.
    const float pixels = preview->GetSheetPane()->GetExactLabelWidth();
    EXPECT_NE(pixels, static_cast<float>(static_cast<LONG>(pixels)));
}

TEST_F(LabelPreview, TheHandleDragsTheLabelSizeAndTheLastLabelTheGaps) {
    cLabelPreviewArea* preview = SquareSheet();
    ASSERT_NE(preview, nullptr);
    cLabelSheetPane* sheet = preview->GetSheetPane();
    const HWND window = sheet->GetHandle();
    struct Step {
        const char* what;
        int x, y;
        WORD mode;        // the drag mode after the step
        cPoint size, gap; // the sheet's after the step
        std::size_t told; // the commands the dialog has had
    };
    auto drag = [&](const std::vector<Step>& steps) {
        std::vector<testkit::DragPoint> path;
        for (const Step& s : steps)
            path.push_back({s.x, s.y});
        mDialog.commands.clear();
        testkit::DragStepwise(window, path, [&](std::size_t i) {
            SCOPED_TRACE(steps[i].what);
            EXPECT_EQ(sheet->GetDragMode(), steps[i].mode);
            EXPECT_EQ(sheet->GetLabelSize(), steps[i].size);
            EXPECT_EQ(sheet->GetGap(), steps[i].gap);
            EXPECT_EQ(mDialog.commands.size(), steps[i].told);
        });
        EXPECT_EQ(sheet->GetDragMode(), cLabelSheetPane::kDragNone) << "released";
        for (WORD command : mDialog.commands)
            EXPECT_EQ(command, kPreviewId);
    };
    // The handle at the first label's bottom-right corner: every step tells
    // the dialog, a refused one too.
    drag({
        {"pressed on the handle", 40, 40, cLabelSheetPane::kDragSize, {30, 30}, {5, 5}, 0},
        {"dragged", 50, 45, cLabelSheetPane::kDragSize, {40, 35}, {5, 5}, 1},
        {"past the right margin: refused", 95, 45, cLabelSheetPane::kDragSize, {40, 35}, {5, 5}, 2},
        {"left of the label's corner: refused, and released",
         5,
         45,
         cLabelSheetPane::kDragNone,
         {40, 35},
         {5, 5},
         3},
    });
    EXPECT_FLOAT_EQ(sheet->GetExactLabelWidth(), 40.0f);
    // The dialog reads the dragged size as a length.
    EXPECT_EQ(ToInternalLength(preview->GetLabelWidth()).GetValue(), 40 * 32);

    // The last label dragged changes the gaps; a step that would make one
    // negative is refused whole.
    preview->SetLabelWidth(Pixels(30, 32, 0));
    preview->SetLabelHeight(Pixels(30, 32, 1));
    testkit::Pump();
    ASSERT_EQ(sheet->GetLastLabelRect(), (cRect{45, 45, 75, 75}));
    drag({
        {"pressed on the last label", 60, 60, cLabelSheetPane::kDragGap, {30, 30}, {5, 5}, 0},
        {"dragged", 62, 57, cLabelSheetPane::kDragGap, {30, 30}, {7, 2}, 1},
        {"the vertical gap would be -1, and released",
         62,
         54,
         cLabelSheetPane::kDragNone,
         {30, 30},
         {7, 2},
         2},
    });
    EXPECT_EQ(ToInternalLength(preview->GetHorizontalGap()).GetValue(), 7 * 32);
}

TEST_F(LabelPreview, AReadOnlySheetTakesNoDrag) {
    cLabelPreviewArea* preview = SquareSheet(kReadOnly);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->IsReadOnly(), 1);
    cLabelSheetPane* sheet = preview->GetSheetPane();
    testkit::DragStepwise(sheet->GetHandle(), {{40, 40}, {50, 50}},
                          [&](std::size_t) { EXPECT_EQ(sheet->GetDragMode(), 0); });
    EXPECT_EQ(sheet->GetLabelSize(), (cPoint{30, 30}));
    EXPECT_TRUE(mDialog.commands.empty());
    EXPECT_EQ(sheet->GetLastLabelRect(), (cRect{0, 0, 0, 0})) << "no label drawn as the last";
}

namespace {

// A sheet of 50 by 100 pixels at 64 units to the pixel (a paper of 100/96
// by 200/96 inches in a control of 104 by 204), no margins, labels 16 by 9
// pixels 1 apart: three across, ten down.
constexpr LONG kUnits = 64;

} // namespace

TEST_F(LabelPreview, TheOptionsSheetNumbersItsLabelsInPrintOrderAndChoosesTheStart) {
    auto* preview = Make<cOptionsLabelPreviewArea>("cOptionsLabelPreviewArea",
                                                   cRect{10, 10, 114, 214}, kReadOnly);
    ASSERT_NE(preview, nullptr) << "the program's own class";
    preview->SetSheetSize(cLength(100.0 / 96.0, 0), cLength(200.0 / 96.0, 1));
    preview->SetLabelWidth(Pixels(16, kUnits, 0));
    preview->SetLabelHeight(Pixels(9, kUnits, 1));
    preview->SetHorizontalGap(Pixels(1, kUnits, 0));
    preview->SetVerticalGap(Pixels(1, kUnits, 1));
    auto* sheet = dynamic_cast<cOptionsLabelSheetPane*>(preview->GetSheetPane());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetBounds(), (cRect{0, 0, 50, 100}));
    WORD across = 0;
    WORD down = 0;
    preview->CountLabels(across, down);
    ASSERT_EQ(across, 3);
    ASSERT_EQ(down, 10);
    EXPECT_EQ(preview->GetPrintOrder(), cOptionsLabelSheetPane::kAcrossFirst);
    EXPECT_EQ(sheet->LabelNumber(2, 1), 2);
    sheet->SetPrintOrder(cOptionsLabelSheetPane::kDownFirst);
    EXPECT_EQ(sheet->LabelNumber(2, 1), 11);

    // A press on a label makes it the start, in the order in force.
    preview->SetStartAndOrder(cOptionsLabelSheetPane::kAcrossFirst, 1);
    mDialog.commands.clear();
    const cRect second = sheet->LabelRect(2, 1);
    testkit::Click(sheet->GetHandle(), second.left + 3, second.top + 3);
    EXPECT_EQ(preview->GetStartLabel(), 2);
    EXPECT_EQ(sheet->GetStartLabelRect(), second);
    EXPECT_FALSE(mDialog.commands.empty());
    EXPECT_EQ(mDialog.commands.front(), kPreviewId);
    // A press on the start label turns the order round: the same label, its
    // number in the new order.
    testkit::Click(sheet->GetHandle(), second.left + 3, second.top + 3);
    EXPECT_EQ(preview->GetPrintOrder(), cOptionsLabelSheetPane::kDownFirst);
    EXPECT_EQ(preview->GetStartLabel(), 11);
    EXPECT_EQ(sheet->GetStartLabelRect(), second);
    // A start no label has is kept, and no label is marked.
    preview->SetStartLabel(31);
    EXPECT_EQ(preview->GetStartLabel(), 31);
    EXPECT_EQ(sheet->GetStartLabelRect(), (cRect{0, 0, 0, 0}));
    preview->SetStartLabel(12);
    EXPECT_EQ(sheet->GetStartLabelRect(), sheet->LabelRect(2, 2));
    preview->SetShowNumbers(1);
    EXPECT_EQ(sheet->GetShowNumbers(), 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(mFrame->GetHandle(), "label_options_preview").empty());
}
