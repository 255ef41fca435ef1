// The label size dialog as a user works it: the stored type that matches
// the layout chosen on opening, the placeholder when none does, typed
// sizes within the paper's limits, a chosen type bringing its margins,
// round labels, and OK and Cancel deciding what the layout keeps.

#include "labels/label_preview_area.h"
#include "labels/label_sheet_pane.h"
#include "labels/label_size_dialog.h"
#include "labels/labels_ids.h"
#include "labels/tests/label_dialogs.h"

#include "print/print_info.h"

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <fstream>
#include <functional>

using labeltest::LabelDialogs;
using labeltest::LetterType;
using labeltest::Selected;
using labeltest::Texts;
using labeltest::WithGaps;

namespace {

// These tests plant label types in the user's file, set the layout's label size and then run the
// real dialog through Run, which hands each test the open window. A test reads lists, fields and
// digests into locals while the dialog stands, and compares most of them after it has closed. What
// the user's OK or Cancel did is then read from the task, which outlives the dialog. Rows planted
// by name and the placeholder row are told apart by their text alone.
constexpr const char* kCustom = "(Custom size)";

// Takes the type by value, so the caller's type stays as it was. One figure serves both sides and
// one serves top and bottom.
cLabelTypeInfo WithMargins(cLabelTypeInfo type, double side, double top) {
    type.SetLeftMargin(cLength(side, kAxisHorizontal));
    type.SetRightMargin(cLength(side, kAxisHorizontal));
    type.SetTopMargin(cLength(top, kAxisVertical));
    type.SetBottomMargin(cLength(top, kAxisVertical));
    return type;
}

class LabelSizeDialog : public LabelDialogs {
protected:
    // Runs the dialog on the task; `work` acts as the user in it (the
    // dialog is still open when it returns, and then cancelled unless it
    // ended). Message boxes are answered OK and kept.
    WORD Run(const std::function<void(testkit::Modal&, cLabelSizeDlg&)>& work) {
        // The dialog is made before the driver because the driver's handler hands it to `work`.
        // Both must exist before Execute, which returns only once the dialog has ended.
        cLabelSizeDlg dialog(mApp.get(), *mTask);
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // The same handler meets message boxes as well as the dialog. They are answered and
            // left here, so `work` runs for the dialog alone and a warning can't hold up the run.
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                messages.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            work(modal, dialog);
            // Most tests click OK or Cancel themselves, and a second press would then go to a
            // dialog that has ended. Where `work` returns early, as after a failed ASSERT inside
            // it, this press is what lets Execute return.
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        return static_cast<WORD>(dialog.Execute());
    }
    std::vector<std::string> messages;
};

TEST_F(LabelSizeDialog, OpeningChoosesTheStoredTypeTheLayoutMatches) {
    // Big is planted first but Address is expected first in the list, so the test also pins the
    // order of the rows.
    Plant({{"Big", LetterType(4, 3)}, {"Address", WithGaps(LetterType(4, 2), 0.125, 0.0625)}});
    const struct {
        const char* what;
        double width, height;
        std::vector<std::string> list;
        const char* selected;
        const char* typePaper;
        double hGap, vGap; // the size taken on OK
    } cases[] = {
        {"the match's gaps replace the layout's",
         4,
         2,
         {"Address", "Big"},
         "Address",
         "8.50\" X 11.00\"",
         0.125,
         0.0625},
        {"no match: the placeholder on top, the printer's paper",
         3,
         1,
         {kCustom, "Address", "Big"},
         kCustom,
         "8.50\" X 11.00\"",
         0.0,
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTaskLabel(c.width, c.height);
        // The layout's gap of 0.5 differs from Address's 0.125, yet the first case still expects
        // Address to be chosen: a differing gap does not prevent a match.
        mTask->GetLabelSize().SetHorizontalGap(cLength(0.5, kAxisHorizontal));
        std::vector<testkit::ListEntry> entries;
        std::string typePaper;
        EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg&) {
                      // Read before the click on OK, since the rows go with the window.
                      entries = modal.listEntries(kSizeTypeList);
                      typePaper = modal.itemText(kSizeTypePaperText);
                      testkit::ClickItem(modal.window(), kCommandOK);
                  }),
                  kCommandOK);
        EXPECT_EQ(Texts(entries), c.list);
        EXPECT_EQ(Selected(entries), c.selected);
        EXPECT_EQ(typePaper, c.typePaper);
        const cLabelSizeInfo& size = mTask->GetLabelSize();
        // A zero in the table means that the layout's own gap stays. With Address chosen, 0.5
        // becomes 0.125; with no match, hGap is 0 and 0.5 is expected back.
        EXPECT_EQ(size.GetHorizontalGap().GetValue(), c.hGap == 0 ? 0.5 : c.hGap);
        EXPECT_EQ(size.GetVerticalGap().GetValue(), c.vGap);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(LabelSizeDialog, TypingPutsThePlaceholderOnTopAndAChosenTypeTakesItAway) {
    // Wide has a top margin of 0.75 where LetterType gives 0.5, so the margin shown later can only
    // have come from the chosen type. Its width of 8 just fits: 8.5 less 0.25 at each side.
    Plant({{"Address", LetterType(4, 2)}, {"Wide", WithMargins(LetterType(8, 2), 0.25, 0.75)}});
    std::vector<std::string> afterTyping, afterChoice;
    std::string selectedAfterTyping, selectedAfterChoice, leftMargin, topMargin;
    // Neither 0 nor 1, so the check below fails if the lambda stopped before it read the dialog's
    // answer.
    WORD customAfterChoice = 9;
    EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg& dialog) {
                  // No planted type is 3 inches wide, so the typed size matches none and the
                  // placeholder must appear.
                  Retype(modal.window(), kSizeWidthItem, "3");
                  auto entries = modal.listEntries(kSizeTypeList);
                  afterTyping = Texts(entries);
                  selectedAfterTyping = Selected(entries);
                  // A failed ASSERT leaves only the lambda. Run then cancels the dialog and the
                  // checks after it still run on whatever was gathered.
                  ASSERT_TRUE(
                      testkit::ClickListRow(GetDlgItem(modal.window(), kSizeTypeList), "Wide"));
                  entries = modal.listEntries(kSizeTypeList);
                  afterChoice = Texts(entries);
                  selectedAfterChoice = Selected(entries);
                  customAfterChoice = dialog.IsCustom();
                  leftMargin = modal.itemText(kSizeLeftMarginText);
                  topMargin = modal.itemText(kSizeTopMarginText);
                  testkit::ClickItem(modal.window(), kCommandCancel);
              }),
              kCommandCancel);
    EXPECT_EQ(afterTyping, (std::vector<std::string>{kCustom, "Address", "Wide"}));
    EXPECT_EQ(selectedAfterTyping, kCustom);
    EXPECT_EQ(afterChoice, (std::vector<std::string>{"Address", "Wide"}));
    EXPECT_EQ(selectedAfterChoice, "Wide");
    EXPECT_EQ(customAfterChoice, 0);
    EXPECT_EQ(leftMargin, "0.25\"");
    EXPECT_EQ(topMargin, "0.75\"") << "the chosen type's margins are shown";
    // Cancel: the layout keeps its size and its margins.
    cLength l, r, t, b;
    // The dialog showed a top margin of 0.75 and widths of 3 and 8 before Cancel. The layout must
    // still have 0.5 and 4.0.
    mTask->GetPrintInfo().GetMargins(l, r, t, b);
    EXPECT_EQ(t.GetValue(), 0.5);
    EXPECT_EQ(mTask->GetLabelSize().GetLabelWidth().GetValue(), 4.0);
}

TEST_F(LabelSizeDialog, TypedSizesKeepWithinThePaper) {
    Plant({});
    const struct {
        const char* what;
        WORD field;
        const char* typed;
        // The upper limits follow from Letter paper: a typed 9 becomes 8.5 - 0.5 = 8.0 across, and
        // a typed 12 becomes 11 - 1 = 10.0 down. The other measure is listed too, since a change
        // to one must leave the other alone.
        double width, height; // taken on OK
        const char* shown;    // the field after it was left
    } cases[] = {
        {"a width that fits", kSizeWidthItem, "2.5", 2.5, 2.0, "2.50\""},
        {"at most the paper less its side margins", kSizeWidthItem, "9", 8.0, 2.0, "8.00\""},
        {"at most the paper less its top and bottom margins", kSizeHeightItem, "12", 4.0, 10.0,
         "10.00\""},
        {"at least a quarter inch", kSizeWidthItem, "0.1", 0.25, 2.0, "0.25\""},
        {"a text that is no number leaves the size", kSizeHeightItem, "1.2.3", 4.0, 2.0, "2.00\""},
        {"an emptied field shows the size again", kSizeWidthItem, "", 4.0, 2.0, "4.00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends with OK, which writes its size to the shared task, so the next one has to
        // start from 4 x 2 again.
        SetTaskLabel(4.0, 2.0);
        EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg&) {
                      Retype(modal.window(), c.field, c.typed);
                      // Checked before OK is clicked: the field must show the corrected size as
                      // soon as it is left, not only once the dialog closes.
                      EXPECT_EQ(modal.itemText(c.field), c.shown);
                      testkit::ClickItem(modal.window(), kCommandOK);
                  }),
                  kCommandOK);
        EXPECT_EQ(mTask->GetLabelSize().GetLabelWidth().GetValue(), c.width);
        EXPECT_EQ(mTask->GetLabelSize().GetLabelHeight().GetValue(), c.height);
    }
}

TEST_F(LabelSizeDialog, RoundLabelsAreDrawnAsEllipsesAndStoredAsShape2) {
    Plant({{"Address", LetterType(4, 2)}});
    // Equal sides make the round label a circle, and 2 x 2 matches no planted type, so the
    // placeholder heads the list.
    SetTaskLabel(2.0, 2.0);
    std::vector<std::string> list;
    WORD shapeShown = 9;
    std::size_t square = 0, round = 0;
    EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg& dialog) {
                  const HWND preview = GetDlgItem(modal.window(), kLabelPreviewItem);
                  square = testkit::PictureDigest(preview);
                  testkit::ClickItem(modal.window(), kSizeRoundItem);
                  // The click's redrawing gets its turn before the second digest is taken;
                  // otherwise the digest could still be that of the square labels.
                  testkit::Pump();
                  round = testkit::PictureDigest(preview);
                  list = Texts(modal.listEntries(kSizeTypeList));
                  // The cast to a reference throws if the item is of another class, so a wrong
                  // item can't be read as a shape. The preview's value is compared with 1, the
                  // layout's with kLabelShapeRound.
                  shapeShown = dynamic_cast<cLabelPreviewArea&>(*dialog.GetItem(kLabelPreviewItem))
                                   .GetLabelShape();
                  testkit::SaveWindowPng(modal.window(), "label_size_dialog");
                  testkit::ClickItem(modal.window(), kCommandOK);
              }),
              kCommandOK);
    EXPECT_NE(square, round) << "the labels are drawn anew";
    EXPECT_EQ(shapeShown, 1) << "ellipses";
    EXPECT_EQ(list.front(), kCustom);
    EXPECT_EQ(mTask->GetLabelSize().mShape, kLabelShapeRound);
}

TEST_F(LabelSizeDialog, DraggingTheHandleShowsTheSizeAtEveryStep) {
    Plant({{"Address", LetterType(4, 2)}});
    SetTaskLabel(4.0, 2.0);
    std::vector<std::string> widths;
    std::vector<bool> custom;
    double taken = 0;
    EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg& dialog) {
                  auto& preview =
                      dynamic_cast<cLabelPreviewArea&>(*dialog.GetItem(kLabelPreviewItem));
                  cLabelSheetPane& sheet = *preview.GetSheetPane();
                  // The handle sits at the label's lower right corner: the sheet's margins plus
                  // the label's size, in the pane's own coordinates.
                  const cPoint handle{sheet.GetMargins().left + sheet.GetLabelSize().x,
                                      sheet.GetMargins().top + sheet.GetLabelSize().y};
                  // The first point is the press, then come two steps to the left and one to x =
                  // -50, beyond the pane's left edge. The callback runs after each point, which
                  // gives four widths and four custom flags.
                  testkit::DragStepwise(sheet.GetHandle(),
                                        {{int(handle.x), int(handle.y)},
                                         {int(handle.x) - 10, int(handle.y)},
                                         {int(handle.x) - 20, int(handle.y) + 5},
                                         {-50, int(handle.y)}},
                                        [&](std::size_t) {
                                            widths.push_back(modal.itemText(kSizeWidthItem));
                                            custom.push_back(dialog.IsCustom() == 1);
                                        });
                  // Taken from the dialog before OK, so that the layout can be compared with the
                  // very value the dialog held and not with the field's rounded text.
                  taken = dialog.GetSize().GetLabelWidth().GetValue();
                  testkit::ClickItem(modal.window(), kCommandOK);
              }),
              kCommandOK);
    // An ASSERT, because the lines below index the list up to 3.
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[0], "4.00\"") << "the press changes nothing";
    EXPECT_NE(widths[1], widths[0]) << "the field follows the drag";
    EXPECT_NE(widths[2], widths[1]);
    EXPECT_EQ(widths[3], widths[2]) << "a step left of the label is refused";
    // At the press the size is still 4 x 2 and matches Address. From the first move on it matches
    // nothing, and the refused last step keeps that state.
    EXPECT_EQ(custom, (std::vector<bool>{false, true, true, true}));
    // The exact width depends on the scale the sheet is drawn at, so the test asks only that it
    // shrank.
    EXPECT_LT(taken, 4.0);
    EXPECT_EQ(mTask->GetLabelSize().GetLabelWidth().GetValue(), taken);
}

TEST_F(LabelSizeDialog, ADamagedTypeFileIsNamedOnceAndNeverWritten) {
    // The length is given because the text holds zero bytes: without it the string would end
    // before the first of them, after 5 bytes.
    const std::string damaged("\x1A\x5A\x56\x4D\x4C\x00\x03\x00", 8); // three entries, none
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the dialog opens.
    std::ofstream(mTypesPath.Str(), std::ios::binary | std::ios::trunc) << damaged;
    std::vector<std::string> list;
    EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelSizeDlg&) {
                  list = Texts(modal.listEntries(kSizeTypeList));
                  // Typing and OK give the dialog further occasions to read or write the file.
                  // There must still be one message only, and the bytes must be as planted.
                  Retype(modal.window(), kSizeWidthItem, "3");
                  testkit::ClickItem(modal.window(), kCommandOK);
              }),
              kCommandOK);
    EXPECT_EQ(list, std::vector<std::string>{kCustom});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(mTypesPath.Str()), std::string::npos) << messages[0];
    EXPECT_EQ(FileBytes(), damaged);
    EXPECT_EQ(mTask->GetLabelSize().GetLabelWidth().GetValue(), 3.0) << "the dialog works on";
}

} // namespace
