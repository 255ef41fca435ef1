// The layout collections over a real database: the stored forms listed in
// name order, the entries the program adds itself kept through a reload,
// the new entry at the top, and the identity of an entry being its name,
// kind and subkind.

#include "layout/collections/layout_collection.h"
#include "layout/model/tests/layout_fixture.h"

#include "engine/document/chooser_dialog.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"

#include "shell/app/vantor_app.h"
#include "shell/registration.h"

#include "platform/testkit/modal_driver.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using layouttest::LayoutFixture;

namespace {

// Adds two helpers to the database fixture: one stores an empty layout as a named form, the other
// reads a collection back as plain strings, so that a whole order can be compared in one
// expectation.
class LayoutCollections : public LayoutFixture {
protected:
    // Status 0 means stored. The ASSERT leaves only this helper when it fails, so the calling test
    // runs on and its later list comparisons fail too.
    void StoreForm(const char* name) {
        cDbFormTask form(mSession.get());
        form.SetLayout(std::make_unique<cGraphicList>(nullptr));
        ASSERT_EQ(form.StoreEntry(name, 0, 0), 0) << name;
    }
    // Reads through Count and At, hence in the collection's own order; no list box is needed.
    static std::vector<std::string> Names(const cLayoutCollection& list) {
        std::vector<std::string> names;
        for (WORD i = 0; i < list.Count(); ++i)
            names.push_back(list.At(i)->GetText().Str());
        return names;
    }
};

} // namespace

TEST_F(LayoutCollections, FormsAreReadInNameOrderAndTheProgramsEntriesSurviveAReload) {
    // Stored out of alphabetical order, so the sorted list expected below is not simply the order
    // of storing.
    for (const char* name : {"Orders", "Addresses", "Mail"})
        StoreForm(name);
    // The constructor reads nothing, as the count of 0 shows; it is PurgeUnused that first brings
    // in the stored forms. The null list box is allowed and leaves the collection working alone.
    cFormCollection forms(mSession.get(), nullptr);
    EXPECT_EQ(forms.Count(), 0);
    forms.PurgeUnused();
    EXPECT_EQ(Names(forms), (std::vector<std::string>{"Addresses", "Mail", "Orders"}));
    EXPECT_EQ(forms.First(), nullptr) << "no new entry";

    // The new entry stands at the top through a reload; an earlier new
    // entry is kept and sorted among the stored ones; a form stored since
    // shows at once.
    forms.AddNewForm(cString("Draft"));
    // The second new entry takes position 0 and pushes Draft to position 1. The mark covers only
    // position 0, so the next sort treats Draft like any other name and puts it between Billing
    // and Mail.
    forms.AddNewForm(cString("Untitled"));
    StoreForm("Billing");
    forms.PurgeUnused();
    EXPECT_EQ(Names(forms), (std::vector<std::string>{"Untitled", "Addresses", "Billing", "Draft",
                                                      "Mail", "Orders"}));
    ASSERT_NE(forms.First(), nullptr);
    EXPECT_EQ(forms.First()->GetText().Str(), "Untitled");
    // 0x02 is the high byte of kLayoutItemNew (0x0201), the flags of an entry made by AddNewForm.
    EXPECT_EQ(forms.First()->GetFontStyle(), 0x02) << "the new entry is drawn in italics";

    // Only the entries the program added itself go.
    forms.RemoveUnused();
    // Untitled and Draft are both not reloadable, so both go, wherever they stand. The mark must
    // fall to 0 with them, or First would pass off Addresses as the new entry.
    EXPECT_EQ(Names(forms), (std::vector<std::string>{"Addresses", "Billing", "Mail", "Orders"}));
    EXPECT_EQ(forms.GetNewEntryMark(), 0);
    EXPECT_EQ(forms.First(), nullptr);

    // A form entry the program adds is one the database has: read again,
    // not kept.
    forms.AddForm(cString("Kept"));
    // Sorted in between Billing (1) and Mail, which moves to 3. After the reload Kept is gone,
    // since no such form was stored, and Mail is back at 2.
    EXPECT_EQ(forms.IndexOf(cString("Kept"), kLayoutKindForm, 0), 2);
    forms.PurgeUnused();
    EXPECT_EQ(forms.FindForm(cString("Kept")), nullptr);
    EXPECT_EQ(forms.IndexOf(cString("Mail"), kLayoutKindForm, 0), 2);
}

TEST_F(LayoutCollections, AnEntryIsItsNameKindAndSubkind) {
    cReportCollection reports(mSession.get(), nullptr);
    // The arguments after the flags are subkind 0, reloadable 1 and extra word 0. The label is
    // added before the columnar report, so the order checked below comes from the sort and not
    // from the adding.
    reports.AddSorted(std::make_unique<cReportItem>(cString("Sales"), kLayoutKindLabel,
                                                    kLayoutItemPlain, 0, 1, 0));
    reports.AddSorted(std::make_unique<cReportItem>(cString("Sales"), kLayoutKindColumnar,
                                                    kLayoutItemPlain, 0, 1, 0));
    reports.AddSorted(std::make_unique<cReportItem>(cString("Area"), kLayoutKindFreeForm,
                                                    kLayoutItemPlain, 0, 1, 0));
    // Of two equal names the larger kind comes first.
    ASSERT_EQ(reports.Count(), 3);
    // Area takes position 0. The two named Sales follow by falling kind: columnar is 23 and label
    // 21, as the cells of ImageIndexForKind show, so columnar stands at 1 and label at 2.
    EXPECT_EQ(reports.At(1)->GetKind(), kLayoutKindColumnar);
    EXPECT_EQ(reports.At(2)->GetKind(), kLayoutKindLabel);
    EXPECT_EQ(reports.IndexOf(cString("Sales"), kLayoutKindLabel, 0), 2);
    // The name alone does not match: there are two entries named Sales, but neither is free form,
    // so the answer is -1.
    EXPECT_EQ(reports.IndexOf(cString("Sales"), kLayoutKindFreeForm, 0), -1);
    EXPECT_EQ(reports.FindForm(cString("Sales")), nullptr) << "a report is not a form";
    EXPECT_NE(reports.FindItem(cString("Area"), kLayoutKindFreeForm, 0), nullptr);

    // The last two rows, the form kind and the unknown 99, have no cell of their own and fall back
    // to cell 0, which they share with free form.
    struct Case {
        WORD kind;
        WORD cell;
    } cases[] = {{kLayoutKindFreeForm, 0},   {kLayoutKindColumnar, 1}, {kLayoutKindLabel, 2},
                 {kLayoutKindColumnSpec, 3}, {kLayoutKindForm, 0},     {99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cReportItem::ImageIndexForKind(c.kind), c.cell) << c.kind;
}

TEST_F(LayoutCollections, TheReportChooserShowsTheKindChosenAndNeverTheNewEntry) {
    cReportCollection reports(mSession.get(), nullptr);
    const struct {
        const char* name;
        WORD kind;
    } stored[] = {{"Area", kLayoutKindFreeForm},
                  {"Cities", kLayoutKindColumnar},
                  {"Mail", kLayoutKindLabel},
                  {"Totals", kLayoutKindColumnSpec}};
    for (const auto& each : stored)
        reports.AddSorted(std::make_unique<cReportItem>(cString(each.name), each.kind,
                                                        kLayoutItemPlain, 0, 1, 0));
    // Makes a fifth entry at position 0, with the mark set. It is free form, so it would show
    // under the first two filter lines if the chooser did not skip it.
    reports.AddReport(cString("Untitled"), kLayoutKindFreeForm, 0);
    ASSERT_NE(reports.GetNewEntryMark(), 0);

    // Each filter line in turn, and the rows it leaves.
    const std::vector<std::vector<std::string>> expected = {
        {"Area", "Cities", "Mail", "Totals"}, {"Area"}, {"Cities"}, {"Mail"}, {"Totals"}};
    std::vector<std::vector<std::string>> rows;
    std::vector<BOOL> chooseEnabled;
    // Neither a line number nor CB_ERR (-1), so a driver that never ran cannot be mistaken for a
    // combo box without a selection.
    int opened = -2;
    // The driver has to exist before Execute, which returns only when the dialog closes; the
    // lambda works the dialog's controls meanwhile. It fills locals by reference, and they are
    // checked after Execute.
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        const HWND filter = GetDlgItem(modal.window(), 140);
        const HWND list = GetDlgItem(modal.window(), 100);
        opened = static_cast<int>(SendMessage(filter, CB_GETCURSEL, 0, 0));
        for (int line = 0; line < static_cast<int>(expected.size()); ++line) {
            SendMessage(filter, CB_SETCURSEL, line, 0);
            // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
            // cause is sent by hand; without it the list would keep its former rows.
            SendMessage(modal.window(), WM_COMMAND, MAKEWPARAM(140, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(filter));
            std::vector<std::string> shown;
            for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
                // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes. The string's
                // buffer has room for it behind its last character, so the text keeps its exact
                // length.
                std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)),
                                 '\0');
                SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
                shown.push_back(text);
            }
            rows.push_back(shown);
            chooseEnabled.push_back(IsWindowEnabled(GetDlgItem(modal.window(), 120)));
        }
        modal.press(3);
    });
    cVantorApp app(nullptr, &mResources);
    RegisterShell(app.GetRegistry());
    cChooserDialog3 dialog(&app, reports, kTemplateChooseReport, kLayoutKindColumnar);
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_EQ(opened, 2) << "the line of the kind asked for";
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(chooseEnabled, std::vector<BOOL>(expected.size(), FALSE))
        << "no row is chosen after a refill";
    // The dialog was opened for columnar, but the driver's last filter line was 4, so the kind
    // answered is the one last chosen.
    EXPECT_EQ(dialog.GetCurrentKind(), kLayoutKindColumnSpec);
    // Four stored reports and the new entry, which was hidden from the rows but not removed.
    EXPECT_EQ(reports.Count(), 5) << "the chooser never changes the list";
}

TEST_F(LayoutCollections, ThePrintChooserNamesTheRecordsToPrintByItsRows) {
    cReportCollection reports(mSession.get(), nullptr);
    reports.AddSorted(std::make_unique<cReportItem>(cString("Area"), kLayoutKindFreeForm,
                                                    kLayoutItemPlain, 0, 1, 0));
    cVantorApp app(nullptr, &mResources);
    RegisterShell(app.GetRegistry());
    // The row to select in the records list and what GetChoice must then answer; -1 leaves the
    // selection as the dialog made it. Rows 0 and 1 are fixed lines, told apart by the two words;
    // from row 2 on the name alone tells the choice.
    const struct {
        int row;
        const char* name;
        WORD first;
        WORD second;
    } cases[] = {{-1, "", 1, 0}, // as it opens
                 {1, "", 0, 1},
                 {2, "Monthly", 0, 0},
                 {3, "Yearly", 0, 0}};
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            const HWND records = GetDlgItem(modal.window(), 200);
            for (int i = 0; i < static_cast<int>(SendMessage(records, LB_GETCOUNT, 0, 0)); ++i) {
                std::string text(
                    static_cast<std::size_t>(SendMessage(records, LB_GETTEXTLEN, i, 0)), '\0');
                SendMessage(records, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
                rows.push_back(text);
            }
            if (c.row >= 0)
                SendMessage(records, LB_SETCURSEL, c.row, 0);
            const HWND layouts = GetDlgItem(modal.window(), 100);
            SendMessage(layouts, LB_SETCURSEL, 0, 0);
            // LB_SETCURSEL sends no notification either, so the dialog is told of the chosen
            // layout by hand before the button 120 is pressed.
            SendMessage(modal.window(), WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(layouts));
            modal.press(120);
        });
        // The two names follow the two fixed lines, so Monthly becomes row 2 and Yearly row 3.
        cChooserDialog5 dialog(&app, reports, kTemplateChoosePrint,
                               {cString("Monthly"), cString("Yearly")});
        EXPECT_EQ(dialog.Execute(), 120) << c.row;
        EXPECT_EQ(rows, (std::vector<std::string>{"Spec in Effect", "Current Spec", "Monthly",
                                                  "Yearly"}));
        // Values that no case expects, so GetChoice must write all three results, the empty name
        // and the zeros included.
        cString name("unset");
        WORD first = 9;
        WORD second = 9;
        dialog.GetChoice(name, first, second);
        EXPECT_EQ(name.Str(), c.name) << c.row;
        EXPECT_EQ(first, c.first) << c.row;
        EXPECT_EQ(second, c.second) << c.row;
        ASSERT_NE(dialog.GetSelection(), nullptr);
        EXPECT_EQ(dialog.GetSelection()->GetText().Str(), "Area");
    }
}
