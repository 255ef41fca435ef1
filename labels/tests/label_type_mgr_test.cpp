// The label-type manager as a user works it: opened on a layout, the types
// stored, listed and deleted through its buttons and its Save As dialog,
// the questions and refusals it asks and shows, and a failure of the file
// told, naming it.

#include "labels/label_preview_area.h"
#include "labels/label_sheet_pane.h"
#include "labels/label_type_mgr_dialog.h"
#include "labels/labels_ids.h"
#include "labels/tests/label_dialogs.h"

#include "print/page_setup_info.h"
#include "print/print_info.h"

#include "foundation/units/length_units.h"

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

using labeltest::LabelDialogs;
using labeltest::LetterType;
using labeltest::Selected;
using labeltest::Texts;
using labeltest::WithGaps;

namespace {

// The manager lists this entry by itself when no types are stored, and refuses it as a name to
// save under, so the tests use it both as a selection and as bad input.
constexpr const char* kNewType = "(New label type)";
constexpr const char* kSaveAsCaption = "Save Label Type As";

// Fixture that drives the real dialog through a modal driver. Texts of message boxes gather in
// `messages` for the whole test, so a test that calls Run more than once has to clear them between
// runs.
class LabelTypeManager : public LabelDialogs {
protected:
    // Runs the manager on the task. `work` acts as the user in it; every
    // other loop (the Save As dialog, the message boxes) goes to `nested`,
    // which answers it; message boxes nobody answers are answered with
    // their first button. Answers the manager's result.
    WORD Run(const std::function<void(testkit::Modal&, cLabelTypeMgrDlg&)>& work,
             const std::function<void(testkit::Modal&)>& nested = nullptr) {
        cLabelTypeMgrDlg dialog(mApp.get(), *mTask);
        // Counts the loops that are not message boxes. It only goes up, so the manager is the loop
        // that finds 0 and any dialog opened later counts as nested, even after an earlier one has
        // closed.
        int depth = 0;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                // The text is kept before `nested` gets the box, so it is recorded however the box
                // is answered.
                messages.push_back(modal.text());
                if (nested)
                    nested(modal);
                // If `nested` has pressed a button already, the box has ended and must not be
                // pressed a second time.
                if (!modal.ended())
                    modal.press(IDOK);
                return;
            }
            // The post-increment lets the manager's own loop through with the value 0; a Save As
            // dialog opened from it finds 1 and goes to `nested`.
            if (depth++ > 0) {
                if (nested)
                    nested(modal);
                // A dialog that `nested` leaves open is cancelled here, otherwise its modal loop
                // would keep the test waiting.
                if (!modal.ended())
                    modal.press(kCommandCancel);
                return;
            }
            work(modal, dialog);
            // The same way out for the manager: it also covers a `work` that returns early from a
            // failed ASSERT, which leaves the lambda but not the test.
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        return static_cast<WORD>(dialog.Execute());
    }
    static HWND List(testkit::Modal& modal) { return GetDlgItem(modal.window(), kTypeList); }
    std::vector<std::string> messages;
};

// Both cases give the task the same 4 x 2 label and differ only in what is stored. The name has to
// come from the match with Address, while the paper and gap shown have to stay the layout's own.
TEST_F(LabelTypeManager, ItOpensOnTheLayoutNamedAfterTheTypeItMatches) {
    const struct {
        const char* what;
        bool plant;
        std::vector<std::string> list;
        const char* selected;
        bool deleteEnabled;
    } cases[] = {
        {"a matching type names the layout's geometry", true, {"Address", "Big"}, "Address", true},
        {"no types: the new type alone, Delete greyed", false, {kNewType}, kNewType, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Big is planted ahead of Address and expected behind it, which shows that the list is
        // sorted and not in the order of the file.
        if (c.plant)
            Plant({{"Big", LetterType(4, 3)}, {"Address", WithGaps(LetterType(4, 2), 0.1, 0.2)}});
        else
            Plant({});
        // The layout's own paper (A4) and gaps differ from the stored type's.
        SetTaskLabel(4.0, 2.0);
        // The paper becomes 8.25 x 11.75 inches, given in screen units for each axis, so the 8.25
        // checked below can't have come from the stored Letter type.
        mTask->GetPrintInfo().GetPageSetupInfo().SetPaperSize(
            cPoint{InchesToScreen(8.25, kAxisHorizontal).GetValue(),
                   InchesToScreen(11.75, kAxisVertical).GetValue()});
        mTask->GetLabelSize().SetHorizontalGap(cLength(0.375, kAxisHorizontal));
        // Taken after planting and just before the manager opens, so a later difference could only
        // come from the run itself.
        const std::string before = FileBytes();
        std::vector<testkit::ListEntry> entries;
        std::string paperWidth, hGap;
        // Starts as the opposite of the expected answer, so the check fails if the lambda never
        // reaches the button.
        bool deleteEnabled = !c.deleteEnabled;
        EXPECT_EQ(Run([&](testkit::Modal& modal, cLabelTypeMgrDlg&) {
                      entries = modal.listEntries(kTypeList);
                      paperWidth = modal.itemText(kTypePaperWidthItem);
                      hGap = modal.itemText(kTypeHGapItem);
                      deleteEnabled = modal.isEnabled(kTypeDeleteButton);
                      if (c.plant)
                          testkit::SaveWindowPng(modal.window(), "label_type_manager");
                      // Leaves with OK and not with Run's fallback Cancel, which is why kCommandOK
                      // is the expected result.
                      testkit::ClickItem(modal.window(), kCommandOK);
                  }),
                  kCommandOK);
        EXPECT_EQ(Texts(entries), c.list);
        EXPECT_EQ(Selected(entries), c.selected);
        EXPECT_EQ(paperWidth, "8.25\"") << "the layout's own paper";
        EXPECT_EQ(hGap, "0.375\"") << "the layout's own gap";
        EXPECT_EQ(deleteEnabled, c.deleteEnabled);
        EXPECT_EQ(FileBytes(), before) << "closing without Save changes nothing";
    }
    // Neither case may have raised a message box; Run would have answered one silently but kept
    // its text.
    EXPECT_TRUE(messages.empty());
}

// One visit to the Save As dialog goes through four names: a stored one whose replacement is
// declined, two placeholders that are refused, and a free one that is stored and closes the
// dialog.
TEST_F(LabelTypeManager, SaveAsAsksBeforeReplacingAndRefusesThePlaceholders) {
    Plant({{"Address", LetterType(4, 2)}});
    // A 3 x 1 label differs from the planted 4 x 2, so the geometry stored under Shipping can be
    // told from that of Address.
    SetTaskLabel(3.0, 1.0);
    // What the user types in the Save As dialog, one try after the other,
    // and how each question is answered.
    const std::vector<std::string> tries = {"Address", kNewType, "(Custom size)", "Shipping"};
    // Lives outside the lambdas because the `nested` callback is entered again for each message
    // box while the Save As loop is still running.
    std::size_t next = 0;
    std::vector<std::string> openAfter;
    int saveAsRuns = 0;
    std::vector<std::string> list;
    // Starts at a value that is neither 0 nor 1, so the final check proves that the dialog was
    // asked.
    WORD custom = 9;
    Run(
        [&](testkit::Modal& modal, cLabelTypeMgrDlg& dialog) {
            testkit::ClickItem(modal.window(), kTypeSaveAsButton);
            list = Texts(modal.listEntries(kTypeList));
            custom = dialog.IsCustom();
        },
        [&](testkit::Modal& nested) {
            // Boxes raised by the Save As dialog arrive here too, while that dialog waits for the
            // answer. The style tells a question from a plain notice: with the MB_YESNO bit set
            // the answer is No, otherwise OK.
            if (nested.kind() == testkit::Modal::Kind::MessageBox) {
                // "No" to the replace question.
                nested.press(nested.style() & MB_YESNO ? IDNO : IDOK);
                return;
            }
            EXPECT_EQ(nested.caption(), kSaveAsCaption);
            ++saveAsRuns;
            EXPECT_FALSE(nested.isEnabled(kCommandOK)) << "OK waits for a name";
            // Stops when the names run out or the dialog closes, so a name accepted too early
            // shows as a short `openAfter` list and not as input sent to a closed window.
            while (next < tries.size() && !nested.ended()) {
                const HWND field = GetDlgItem(nested.window(), kTypeEditNameField);
                testkit::Click(field, 3, 3);
                // Home followed by Shift+End selects the whole text left from the last try, so
                // typing replaces it instead of adding to it.
                testkit::PressKey(field, VK_HOME);
                testkit::PressKey(field, VK_END, testkit::kShift);
                testkit::TypeText(field, tries[next++]);
                testkit::ClickItem(nested.window(), kCommandOK);
                // Only a try that left the dialog open is noted, with the text still in the field.
                // The fourth, Shipping, closes it and adds nothing.
                if (!nested.ended())
                    openAfter.push_back(nested.itemText(kTypeEditNameField));
            }
        });
    // Three rejected names must not make the manager open the dialog anew: all four tries happen
    // in a single run.
    EXPECT_EQ(saveAsRuns, 1);
    EXPECT_EQ(openAfter, (std::vector<std::string>{"Address", kNewType, "(Custom size)"}))
        << "No and the refusals keep the dialog open with the name typed";
    // One question for Address and one refusal for each placeholder; Shipping is stored without a
    // word. The ASSERT also guards the indexing that follows.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "A label type of that name is stored already. Replace it?");
    EXPECT_EQ(messages[1], std::string(kNewType) +
                               " is a name the program keeps for itself. Choose another name.");
    // Address appears once and Shipping follows it, so the declined replacement added no second
    // entry and the refused names were not written.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Address", "Shipping"}));
    EXPECT_EQ(Probe("show Shipping"), "label 3 x 1, gaps 0 0, margins 0.25 0.25 0.5 0.5, paper "
                                      "8.5 x 11, rectangle\n")
        << "the layout's geometry, stored";
    EXPECT_EQ(list, (std::vector<std::string>{"Address", "Shipping"}));
    // Once saved, the manager shows a stored type, so it no longer counts as custom.
    EXPECT_EQ(custom, 0);
}

// After a deletion the manager moves to the following type in sorted order, to the one before if
// there is none, and to a new type if the list is empty. Types deleted by another program while it
// was open have to be passed over.
TEST_F(LabelTypeManager, DeletingShowsTheNextTypeAndTheLastStartsANewOne) {
    // Planted out of order on purpose. The list shows Address, Big, Cards, while the file keeps
    // Cards, Address, Big, so each case states the expected list and the expected file separately.
    const std::vector<labeltest::NamedType> three = {
        {"Cards", LetterType(3, 2)}, {"Address", LetterType(4, 2)}, {"Big", LetterType(4, 3)}};
    const struct {
        const char* what;
        std::vector<labeltest::NamedType> types;
        const char* shown; // the type chosen in the list before Delete
        const char* gone;  // deleted by another program meanwhile (null: none)
        const char* after; // the name shown after it
        std::vector<std::string> list;
        std::vector<std::string> stored;
        // In the last case the deleted type is 3.5 wide and the layout 1.0, yet 4.0 is expected:
        // the new type takes its width from neither of them.
        double width; // the width shown after it
    } cases[] = {
        {"the first of three: the new first",
         three,
         "Address",
         nullptr,
         "Big",
         {"Big", "Cards"},
         {"Cards", "Big"},
         4.0},
        {"the last of three: the one before",
         three,
         "Cards",
         nullptr,
         "Big",
         {"Address", "Big"},
         {"Address", "Big"},
         4.0},
        {"the next one gone meanwhile: the one after it",
         three,
         "Address",
         "Big",
         "Cards",
         {"Cards"},
         {"Cards"},
         3.0},
        {"every other one gone meanwhile: a new one",
         {{"Address", LetterType(4, 2)}, {"Big", LetterType(4, 3)}},
         "Address",
         "Big",
         kNewType,
         {kNewType},
         {},
         4.0},
        {"the only type: a new one",
         {{"Address", LetterType(3.5, 2)}},
         "Address",
         nullptr,
         kNewType,
         {kNewType},
         {},
         4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Plant(c.types);
        // A 1 x 1 label matches none of the planted types, so the one to delete must be chosen by
        // clicking its row.
        SetTaskLabel(1.0, 1.0);
        std::vector<testkit::ListEntry> entries;
        std::string width;
        bool deleteEnabled = false;
        Run(
            [&](testkit::Modal& modal, cLabelTypeMgrDlg&) {
                ASSERT_TRUE(testkit::ClickListRow(List(modal), c.shown));
                // Done after the row is chosen and before Delete is clicked, so the manager still
                // lists a type that has left the file.
                if (c.gone)
                    Probe(std::string("delete ") + c.gone);
                testkit::ClickItem(modal.window(), kTypeDeleteButton);
                entries = modal.listEntries(kTypeList);
                width = modal.itemText(kTypeWidthItem);
                deleteEnabled = modal.isEnabled(kTypeDeleteButton);
            },
            [&](testkit::Modal& box) { box.press(IDYES); });
        // Exactly one box, the question itself. In the cases with a type gone meanwhile, its
        // absence must be handled without a further message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.back(), "Delete the label type " + std::string(c.shown) + "?");
        // The fixture lives through all the cases, so without clearing, the count of one would
        // fail from the second case on.
        messages.clear();
        EXPECT_EQ(Texts(entries), c.list);
        EXPECT_EQ(Selected(entries), c.after);
        EXPECT_EQ(StoredNames(), c.stored);
        cString expected;
        // The expected text is made by the program's own formatter, so the comparison tests the
        // width and not the way it is written.
        LengthToText(cLength(c.width, kAxisHorizontal), true, 2, 5, expected);
        EXPECT_EQ(width, expected.Str());
        // The comparison goes through std::string so that it looks at the characters and not at
        // the pointers. Delete has to be greyed when only the new type is left.
        EXPECT_EQ(deleteEnabled, std::string(c.after) != kNewType);
    }
}

TEST_F(LabelTypeManager, AFailedSaveSaysWhyNamingTheFile) {
    Plant({{"Address", LetterType(4, 2)}});
    SetTaskLabel(4.0, 2.0);
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them.
    const std::string damaged = std::string("\x1A\x5A\x56\x4D\x4C\x00\x02\x00", 8);
    Run([&](testkit::Modal& modal, cLabelTypeMgrDlg&) {
        // Another program damages the file while the manager is open.
        std::ofstream(mTypesPath.Str(), std::ios::binary | std::ios::trunc) << damaged;
        // Changing the width gives the manager something to save, in a file that was sound when it
        // opened.
        Retype(modal.window(), kTypeWidthItem, "3");
        testkit::ClickItem(modal.window(), kTypeSaveButton);
    });
    ASSERT_EQ(messages.size(), 1u);
    // The path is searched for instead of comparing the whole text, so the wording may change but
    // the file must be named.
    EXPECT_NE(messages[0].find(mTypesPath.Str()), std::string::npos) << messages[0];
    EXPECT_EQ(FileBytes(), damaged) << "a damaged file is never written";
}

// Values out of range are corrected when entered, and the second limit depends on the first: the
// paper is brought down to its minimum before the left margin is tried.
TEST_F(LabelTypeManager, TypedValuesChangeTheSheetAndTheLimits) {
    Plant({});
    SetTaskLabel(4.0, 2.0);
    std::string paper, left;
    Run([&](testkit::Modal& modal, cLabelTypeMgrDlg& dialog) {
        // The paper may not be narrower than the label and its margins.
        Retype(modal.window(), kTypePaperWidthItem, "3");
        paper = modal.itemText(kTypePaperWidthItem);
        Retype(modal.window(), kTypeLeftItem, "7");
        left = modal.itemText(kTypeLeftItem);
        // The type behind the dialog must hold the corrected width as well, not just the text in
        // the field.
        EXPECT_EQ(dialog.GetType().GetPaperWidth().GetValue(), 4.5);
    });
    // The smallest paper is the 4 inch label plus left and right margins of 0.25 each, so the 3
    // typed becomes 4.5.
    EXPECT_EQ(paper, "4.50\"");
    // With that paper, 4.5 less the right margin of 0.25 and the label of 4 leaves 0.25, so the 7
    // typed is cut back to it.
    EXPECT_EQ(left, "0.25\"") << "at most the paper less the right margin and the label";
}

// Reads the gap fields after each step of the drag and not just at its end, so a field that is
// updated only on release would fail.
TEST_F(LabelTypeManager, DraggingTheLastLabelShowsTheGapsAtEveryStep) {
    Plant({});
    SetTaskLabel(1.0, 1.0);
    struct Shown {
        std::string across, down;
    };
    std::vector<Shown> shown;
    // Negative starting values fail the closing checks if the lambda stops before it reads the
    // gaps.
    double across = -1, down = -1;
    Run([&](testkit::Modal& modal, cLabelTypeMgrDlg& dialog) {
        auto& preview = dynamic_cast<cLabelPreviewArea&>(*dialog.GetItem(kLabelPreviewItem));
        cLabelSheetPane& sheet = *preview.GetSheetPane();
        // Lets waiting window messages run before the sheet is asked where its last label lies.
        testkit::Pump();
        const cRect last = sheet.GetLastLabelRect();
        // An empty rectangle would put the drag on no label at all, so the test stops here.
        ASSERT_GT(last.Width(), 0);
        const int x = int(last.left + last.Width() / 2);
        const int y = int(last.top + last.Height() / 2);
        // The four points are the press at the label's centre, 2 pixels right, 3 pixels down, and
        // then back to the first column 20 pixels above the start. The callback runs once for
        // each, hence four entries in `shown`.
        testkit::DragStepwise(
            sheet.GetHandle(), {{x, y}, {x + 2, y}, {x + 2, y + 3}, {x, y - 20}}, [&](std::size_t) {
                shown.push_back({modal.itemText(kTypeHGapItem), modal.itemText(kTypeVGapItem)});
            });
        across = dialog.GetType().GetHorizontalGap().GetValue();
        down = dialog.GetType().GetVerticalGap().GetValue();
    });
    ASSERT_EQ(shown.size(), 4u);
    // The press alone moves nothing, so both gaps still read zero.
    EXPECT_EQ(shown[0].across, "0.00\"");
    EXPECT_EQ(shown[0].down, "0.00\"");
    EXPECT_NE(shown[1].across, "0.00\"") << "the gap across follows the drag";
    EXPECT_EQ(shown[1].down, "0.00\"");
    EXPECT_NE(shown[2].down, "0.00\"") << "the gap down follows the drag";
    // The last step would bring the gap across back to 0 and make the gap down negative. Neither
    // is taken: both keep the values of the third step, though the one across would have been
    // allowed.
    EXPECT_EQ(shown[3].across, shown[2].across) << "a step to a negative gap is refused whole";
    EXPECT_EQ(shown[3].down, shown[2].down);
    // When the drag is over, the type itself holds the gaps last accepted.
    EXPECT_GT(across, 0.0);
    EXPECT_GT(down, 0.0);
}

// A new user's first look: the file made from the catalogue, its types in
// each dialog, and the 3 x 10 Letter sheet shown as stored.
TEST_F(LabelTypeManager, ANewUserFindsTheCatalogueInTheDialogs) {
    // Without a file the program has to make one from the catalogue, which the StoredNames call
    // further down then reads.
    std::remove(mTypesPath.Str().c_str());
    SetTaskLabel(2.625, 1.0);
    cLength l, r, t, b;
    // Fetched first so that the top and bottom margins can be handed back unchanged when the side
    // margins are set.
    mTask->GetPrintInfo().GetMargins(l, r, t, b);
    mTask->GetPrintInfo().SetMargins(cLength(0.1875, kAxisHorizontal),
                                     cLength(0.1875, kAxisHorizontal), t, b);
    // These sizes fill a sheet 8.5 inches wide exactly: three labels of 2.625 make 7.875, two gaps
    // of 0.125 add 0.25, and two margins of 0.1875 add 0.375.
    mTask->GetLabelSize().SetHorizontalGap(cLength(0.125, kAxisHorizontal));
    std::vector<std::string> list;
    std::string selected;
    WORD across = 0, down = 0;
    Run([&](testkit::Modal& modal, cLabelTypeMgrDlg& dialog) {
        const auto entries = modal.listEntries(kTypeList);
        list = Texts(entries);
        selected = Selected(entries);
        // The preview gets its messages before its labels are counted and the picture is saved.
        testkit::Pump();
        dynamic_cast<cLabelPreviewArea&>(*dialog.GetItem(kLabelPreviewItem))
            .CountLabels(across, down);
        testkit::SaveWindowPng(modal.window(), "label_type_manager_catalogue");
        testkit::ClickItem(modal.window(), kCommandOK);
    });
    // Stored names come in the order of the file, so they are sorted before being compared with
    // the list.
    std::vector<std::string> sorted = StoredNames();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list, sorted) << "every type of the catalogue, sorted";
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(selected, "Address 3 x 10 Letter");
    EXPECT_EQ(across, 3);
    EXPECT_EQ(down, 10);
    EXPECT_TRUE(messages.empty());
}

} // namespace
