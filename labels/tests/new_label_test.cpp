// A new label layout as a user starts one: the new-label dialog's type list
// and the type it remembers, the label task manager's flow through it and
// the label size dialog, and the fields placed on the new layout.

#include "labels/label_task_mgr.h"
#include "labels/labels_ids.h"
#include "labels/new_label_dialog.h"
#include "labels/tests/label_dialogs.h"

#include "print/print_info.h"

#include "designer/designer_ids.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/text_shape.h"

#include "engine/session/db_database.h"

#include "foundation/core/ini_file.h"
#include "foundation/units/length_units.h"

#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

using labeltest::LabelDialogs;
using labeltest::LetterType;
using labeltest::Selected;
using labeltest::Texts;

namespace {

constexpr const char* kCustom = "(Custom size)";
// The INI entry under which the new-label dialog keeps the name last confirmed with OK.
constexpr const char* kKey = "DefaultLabelType";

// A type whose left margin, top margin and horizontal gap are set apart from the LetterType
// defaults, so a test can see whether these reach the layout along with the label size.
cLabelTypeInfo Wide() {
    cLabelTypeInfo type = LetterType(8, 1.5);
    type.SetLeftMargin(cLength(0.1875, kAxisHorizontal));
    type.SetTopMargin(cLength(0.75, kAxisVertical));
    type.SetHorizontalGap(cLength(0.125, kAxisHorizontal));
    return type;
}

// Adds access to the remembered type in the INI file and a common answer for message boxes. Tests
// write the entry directly, to set up states that the dialog itself would not leave behind.
class NewLabel : public LabelDialogs {
protected:
    cIniFile& Ini() { return *mApp->GetIniFile(); }
    std::string Remembered() {
        cString value;
        // A missing entry gets a text of its own, so it can be told from one that is present but
        // empty.
        if (!Ini().GetString(cString(kIniSection), cString(kKey), value))
            return "(none)";
        return value.Str();
    }
    void Remember(const std::string& text) {
        Ini().WriteString(cString(kIniSection), cString(kKey), cString(text));
    }
    std::vector<std::string> messages;
    // Answers the message boxes with OK, keeping their texts.
    bool Message(testkit::Modal& modal) {
        // False means the loop is a dialog that the caller still has to handle; true means the box
        // is answered and the caller should return at once.
        if (modal.kind() != testkit::Modal::Kind::MessageBox)
            return false;
        messages.push_back(modal.text());
        modal.press(IDOK);
        return true;
    }
};

// The remembered name decides the selection, but only if it is still in the list: Gone falls back
// to the first name, while the custom placeholder counts as a proper choice.
TEST_F(NewLabel, TheTypeListOffersTheStoredTypesAndTheCustomSize) {
    const struct {
        const char* what;
        bool plant;
        const char* remembered; // null: nothing in the INI file
        std::vector<std::string> list;
        const char* selected;
        WORD custom;
    } cases[] = {
        {"no stored types: the custom size alone", false, nullptr, {kCustom}, kCustom, 1},
        {"a remembered type that was deleted: the first name",
         true,
         "Gone",
         {"Address", "Wide", kCustom},
         "Address",
         0},
        {"the remembered placeholder", true, kCustom, {"Address", "Wide", kCustom}, kCustom, 1},
        {"a remembered stored type", true, "Wide", {"Address", "Wide", kCustom}, "Wide", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plant)
            Plant({{"Wide", Wide()}, {"Address", LetterType(4, 2)}});
        else
            Plant({});
        // The first case writes nothing, so it has to stay first: any later one would find the
        // entry of the case before it.
        if (c.remembered)
            Remember(c.remembered);
        // Read back after the setup, so the comparison after Cancel also covers the case with no
        // entry, where both sides are \"(none)\".
        const std::string before = Remembered();
        cNewLabelDlg dialog(mApp.get(), mSession.get());
        std::vector<testkit::ListEntry> entries;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (Message(modal))
                return;
            entries = modal.listEntries(kNewLabelTypeList);
            EXPECT_FALSE(modal.isChecked(kChooserOption)) << "the field labels start unchecked";
            testkit::ClickItem(modal.window(), kCommandCancel);
        });
        EXPECT_EQ(dialog.Execute(), kCommandCancel);
        EXPECT_EQ(Texts(entries), c.list);
        EXPECT_EQ(Selected(entries), c.selected);
        // Asked after the dialog has closed with Cancel, so the choice has to outlive the window.
        EXPECT_EQ(dialog.IsCustomChosen(), c.custom);
        EXPECT_EQ(Remembered(), before) << "Cancel writes nothing";
    }
    EXPECT_TRUE(messages.empty());
}

// The custom size and a stored type are confirmed in turn. The second run starts with the first
// choice remembered, so it also proves that OK replaces an earlier entry.
TEST_F(NewLabel, OKRemembersTheChosenEntry) {
    Plant({{"Wide", Wide()}, {"Address", LetterType(4, 2)}});
    for (const char* choice : {kCustom, "Wide"}) {
        SCOPED_TRACE(choice);
        cNewLabelDlg dialog(mApp.get(), mSession.get());
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // A failed ASSERT leaves just this lambda, so OK is not clicked on a wrong row.
            ASSERT_TRUE(
                testkit::ClickListRow(GetDlgItem(modal.window(), kNewLabelTypeList), choice));
            testkit::SaveWindowPng(modal.window(), "new_label_dialog");
            testkit::ClickItem(modal.window(), kCommandOK);
        });
        EXPECT_EQ(dialog.Execute(), kCommandOK);
        EXPECT_EQ(Remembered(), choice);
    }
}

// A type file that can't be read must not block a new layout: the user is told once, and the
// dialog still opens and takes OK with the custom size.
TEST_F(NewLabel, ADamagedTypeFileIsNamedAndOnlyTheCustomSizeOffered) {
    std::string damaged("\x1A\x5A\x56\x4D\x4C\x00\x01\x00", 8); // one entry, none there
    // Written over whatever the fixture had prepared, and before the dialog is made, so the damage
    // is there from its first look at the file.
    std::ofstream(mTypesPath.Str(), std::ios::binary | std::ios::trunc) << damaged;
    cNewLabelDlg dialog(mApp.get(), mSession.get());
    std::vector<std::string> list;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        // The notice about the file comes through the same driver as the dialog, so it is taken
        // out here before the list is read.
        if (Message(modal))
            return;
        list = Texts(modal.listEntries(kNewLabelTypeList));
        testkit::ClickItem(modal.window(), kCommandOK);
    });
    EXPECT_EQ(dialog.Execute(), kCommandOK);
    EXPECT_EQ(list, std::vector<std::string>{kCustom});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(mTypesPath.Str()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("damaged"), std::string::npos) << messages[0];
    // OK has gone through by now, so confirming a choice must leave the damaged bytes as they were
    // too.
    EXPECT_EQ(FileBytes(), damaged) << "never written";
}

// ---- the task manager's new-label flow -----------------------------------------------

TEST_F(NewLabel, ANewLabelLayoutTakesTheDialogsAnswers) {
    Plant({{"Wide", Wide()}, {"Address", LetterType(4, 2)}});
    // The starting layout has a width of 3.0 and a top margin of 0.3. Cases that answer 0 must
    // keep both; the custom size must give 2.5 with a top margin of 0.5, and Wide must bring 8.0,
    // 0.75 and a gap of 0.125.
    const struct {
        const char* what;
        const char* type;  // chosen in the new-label dialog
        bool newLabelOK;   // OK in the new-label dialog
        const char* typed; // the width typed in the size dialog (null: not shown)
        bool sizeOK;       // OK in the size dialog
        WORD answer;
        double width, top; // the task's label width and top margin after
        double hGap;
    } cases[] = {
        {"Cancel in the new-label dialog", "Wide", false, nullptr, false, 0, 3.0, 0.3, 0.0},
        {"the custom size, then Cancel", kCustom, true, "2.5", false, 0, 3.0, 0.3, 0.0},
        {"the custom size taken", kCustom, true, "2.5", true, 1, 2.5, 0.5, 0.0},
        {"a stored type brings its size and margins", "Wide", true, nullptr, false, 1, 8.0, 0.75,
         0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A layout already being made: not the defaults.
        mTask->Reset();
        SetTaskLabel(3.0, 1.0);
        cLength l, r, t, b;
        mTask->GetPrintInfo().GetMargins(l, r, t, b);
        // A top margin of 0.3 is neither the 0.5 of a fresh custom layout nor the 0.75 of Wide, so
        // each outcome can be told apart.
        mTask->GetPrintInfo().SetMargins(l, r, cLength(0.3, kAxisVertical), b);
        // Marks the record: the name survives a cancelled flow and gives way to the untitled one
        // when the flow succeeds.
        std::strcpy(mTask->GetRecord().name, "Before");
        int sizeDialogs = 0;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (Message(modal))
                return;
            // One driver serves both dialogs of the flow, and the caption tells which is open. The
            // typed width is used just here, so it may be null in cases where the size dialog must
            // not appear.
            if (modal.caption() == "Label Size") {
                ++sizeDialogs;
                Retype(modal.window(), kSizeWidthItem, c.typed);
                testkit::ClickItem(modal.window(), c.sizeOK ? kCommandOK : kCommandCancel);
                return;
            }
            ASSERT_TRUE(
                testkit::ClickListRow(GetDlgItem(modal.window(), kNewLabelTypeList), c.type));
            testkit::ClickItem(modal.window(), kChooserAddAll);
            testkit::ClickItem(modal.window(), c.newLabelOK ? kCommandOK : kCommandCancel);
        });
        cLabelTaskMgr manager(mApp.get(), mSession.get(), mTask.get());
        // Answers 1 when a new layout was set up and 0 when the user backed out of either dialog.
        EXPECT_EQ(manager.ResetTask(), c.answer);
        // The size dialog is due once, and only after OK with the custom size; a stored type
        // already has its size.
        EXPECT_EQ(sizeDialogs, c.typed && c.newLabelOK ? 1 : 0);
        EXPECT_EQ(mTask->GetLabelSize().GetLabelWidth().GetValue(), c.width);
        EXPECT_EQ(mTask->GetLabelSize().GetHorizontalGap().GetValue(), c.hGap);
        mTask->GetPrintInfo().GetMargins(l, r, t, b);
        EXPECT_EQ(t.GetValue(), c.top);
        // Together with the sizes above, the name shows that cancelling at the second dialog
        // undoes nothing because nothing had yet been changed.
        EXPECT_EQ(std::string(mTask->GetRecord().name), c.answer ? "Untitled Label" : "Before");
        if (c.answer) {
            // The chosen fields are kept by the manager until the layout is built, so they can be
            // looked at between the two steps.
            ASSERT_NE(manager.GetFieldNames(), nullptr);
            EXPECT_EQ(manager.GetFieldNames()->size(), 3u);
            EXPECT_EQ(manager.GetWithLabels(), 0);
        }
        EXPECT_EQ(driver.unanswered(), 0);
    }
    EXPECT_TRUE(messages.empty());
    cLabelTaskMgr manager(mApp.get(), mSession.get(), mTask.get());
    // Asked in lower case to show that the reserved name is recognised whatever its case.
    EXPECT_EQ(manager.IsReservedName(cString("untitled label")), 1);
    cString title;
    manager.GetTitle(title);
    EXPECT_EQ(title.Str(), "Label");
}

// The frames of the layout's objects in inches (left, top, right, bottom),
// texts first marked "T:".
struct Placed {
    bool text;
    double left, top, right, bottom;
};

std::vector<Placed> PlacedObjects(const cGraphicList& layout) {
    std::vector<Placed> out;
    // Frames are in pixels, so dividing by the resolution gives inches. It has to be the
    // resolution under which the layout was built, or the results would be out of scale.
    const POINT dpi = GetDisplayResolution();
    // The list ends in an object that answers IsLast. It is the stop mark and is not recorded, so
    // an empty layout gives an empty vector.
    for (cGraphicObject* o = layout.First(); !o->IsLast(); o = o->NextObject()) {
        const cRect f = o->GetFrameRect();
        out.push_back({dynamic_cast<cTextShape*>(o) != nullptr, double(f.left) / dpi.x,
                       double(f.top) / dpi.y, double(f.right) / dpi.x, double(f.bottom) / dpi.y});
    }
    return out;
}

// Fields fill a grid of two columns. Without labels they run left to right, then down; with labels
// each row holds the text on the left and its field on the right. The cases repeat this for other
// resolutions and units.
TEST_F(NewLabel, TheChosenFieldsArePlacedInRowsOnTheLabel) {
    Plant({{"Address", LetterType(4, 2)}});
    const struct {
        const char* what;
        int dpi;
        WORD unit;
        bool labels;
    } cases[] = {
        {"inches at 96 pixels an inch", 96, kUnitInches, false},
        {"inches at 120 pixels an inch", 120, kUnitInches, false},
        {"centimetres", 96, kUnitCentimetres, false},
        {"with field labels", 96, kUnitInches, true},
        {"with field labels at 120", 120, kUnitInches, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The resolution holds until the end of the loop's body, so it covers both the building of
        // the layout and the measuring.
        testkit::ScopedLogicalResolution resolution(c.dpi, c.dpi);
        // The unit is a global setting. It is set anew for each case and put back to inches after
        // the loop, so later tests are not affected.
        InitLengthUnits(c.unit);
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            ASSERT_TRUE(
                testkit::ClickListRow(GetDlgItem(modal.window(), kNewLabelTypeList), "Address"));
            testkit::ClickItem(modal.window(), kChooserAddAll);
            if (c.labels)
                testkit::ClickItem(modal.window(), kChooserOption);
            testkit::ClickItem(modal.window(), kCommandOK);
        });
        cLabelTaskMgr manager(mApp.get(), mSession.get(), mTask.get());
        ASSERT_EQ(manager.ResetTask(), 1);
        manager.BuildInitialLayout();
        EXPECT_EQ(manager.GetFieldNames(), nullptr) << "the choice is forgotten";
        const std::vector<Placed> placed = PlacedObjects(mTask->GetLayout());
        const double x0 = c.unit == kUnitInches ? 0.125 : 0.5;
        const double y0 = c.unit == kUnitInches ? 0.0625 : 0.25;
        // Two columns share the 4 inch label with three spaces of x0: at the left, between them
        // and at the right. With 0.125 that gives (4 - 0.375) / 2 = 1.8125, and with 0.5 it gives
        // 1.25.
        const double colW = (4.0 - 3 * x0) / 2;
        const double pixel = 1.0 / c.dpi;
        ASSERT_EQ(placed.size(), c.labels ? 6u : 3u);
        // The height depends on the font, so it is measured on the first object and then used to
        // predict the rows below it.
        const double lineH = placed[0].bottom - placed[0].top;
        // Guards the prediction: a collapsed first object would make all rows nearly coincide and
        // the later checks mean little.
        EXPECT_GT(lineH, 6 * pixel);
        // (left, top) of each object, texts and fields in order.
        std::vector<std::pair<double, double>> expected;
        if (c.labels) {
            for (int row = 0; row < 3; ++row) {
                // The second column begins after two spaces and one column: 2 x 0.125 + 1.8125 =
                // 2.0625 in inches. Each row lies one space and one line below the last.
                expected.push_back({x0, y0 + row * (y0 + lineH)});
                expected.push_back({2 * x0 + colW, y0 + row * (y0 + lineH)});
            }
        } else {
            // Three fields make one full row and a third field alone at the left of the second
            // row.
            expected = {{x0, y0}, {2 * x0 + colW, y0}, {x0, y0 + y0 + lineH}};
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            // With labels the objects alternate, text first, so the even places are texts; without
            // labels no object is one.
            EXPECT_EQ(placed[i].text, c.labels && i % 2 == 0);
            // Positions are whole pixels, so a margin of a pixel or so is allowed for rounding.
            // The tops get more, as their error grows with the rows and the measured line height.
            EXPECT_NEAR(placed[i].left, expected[i].first, 1.5 * pixel);
            EXPECT_NEAR(placed[i].top, expected[i].second, 2.5 * pixel);
            EXPECT_NEAR(placed[i].right - placed[i].left, colW, 1.5 * pixel);
        }
        // Empties the layout, so the next case doesn't find these objects among its own.
        mTask->Reset();
    }
    InitLengthUnits(kUnitInches);
}

TEST_F(NewLabel, AChosenFieldThatIsGoneIsLeftOut) {
    Plant({{"Address", LetterType(4, 2)}});
    // Starts as a value that is not success, so the check for 0 also proves that the lambda got as
    // far as the removal.
    WORD status = 0xFFFF;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        ASSERT_TRUE(
            testkit::ClickListRow(GetDlgItem(modal.window(), kNewLabelTypeList), "Address"));
        testkit::ClickItem(modal.window(), kChooserAddAll);
        // Another hand removes a chosen field before OK.
        cDbDatabase& database = *mSession->GetDatabase();
        // Street goes while the open dialog still has it among the chosen fields, so the loss can
        // be noticed only when OK is handled.
        status = database.FieldAttrOp1096(database.FindField("Street"));
        testkit::ClickItem(modal.window(), kCommandOK);
    });
    cLabelTaskMgr manager(mApp.get(), mSession.get(), mTask.get());
    ASSERT_EQ(manager.ResetTask(), 1);
    ASSERT_EQ(status, 0);
    ASSERT_NE(manager.GetFieldNames(), nullptr);
    // The missing field keeps its place as a 0 between the other two; the list is not closed up
    // here, and it is the building of the layout that passes over the 0.
    EXPECT_EQ(*manager.GetFieldNames(), (std::vector<DWORD>{1, 0, 3}));
    manager.BuildInitialLayout();
    const std::vector<Placed> placed = PlacedObjects(mTask->GetLayout());
    ASSERT_EQ(placed.size(), 2u) << "Name and City";
    // City moves up into the second column, so the removed field leaves no hole in the grid.
    EXPECT_LT(placed[0].left, placed[1].left) << "side by side in the first row";
    EXPECT_EQ(placed[0].top, placed[1].top);
}

} // namespace
