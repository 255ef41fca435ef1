// The menu table: reading the definition, building the bar from the entries
// switched on, texts with shortcuts, key lookup.
#include <gtest/gtest.h>

#include "shell/menus/menu_table.h"
#include "shell/menus/tests/menu_dump.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"

#include <string>
#include <vector>

namespace {

using menutest::Definition;
using menutest::Dump;
using menutest::Record;

// The Ctrl bit of a record's modifiers. The item texts below show the other two bits in use: 1 is
// written as Alt and 4 as Shift.
constexpr WORD kCtrl = 2;

// The four entries of one drop-down menu: T2 with Ctrl+O, a separator, T3.
std::vector<Record> FourEntries() {
    // Fields are level, group, command, modifiers, key and text. Level 1 stands in the bar and
    // level 2 in the drop-down menu of the level 1 entry before it. An entry with command 0 is a
    // head if it has a text and a separator if it has none.
    return {
        {1, 0x2000, 0, 0, 0, "T1"},
        {2, 0x2000, 0x2001, kCtrl, 'O', "T2"},
        {2, 0x2000, 0, 0, 0, ""},
        {2, 0x2000, 0x2002, 0, 0, "T3"},
    };
}

// A table filled from records in memory, so these tests need no resource library. Without
// `terminate` the bytes stop after the last record.
struct Table {
    explicit Table(const std::vector<Record>& records, bool terminate = true)
        : table(nullptr, nullptr, cString("vantor.mnu"), cMenuTable::kDefinitionId) {
        table.LoadDefinition(Definition(records, terminate));
    }
    // The bar's items as Rebuild builds them (their states aside).
    std::string Rebuilt() {
        // Builds the bar anew each time, which drops the grey and checked states of the items.
        // Tests that look at those states call Dump on the handle instead.
        table.Rebuild();
        return menutest::Layout(table.GetHandle());
    }
    cMenuTable table;
};

TEST(MenuTable, BuildsTheDropDownMenuOfTheDefinition) {
    Table t(FourEntries());
    // Four records give four entries: the 0 level at the end is not counted as one.
    ASSERT_EQ(t.table.EntryCount(), 4u);
    // Entries are switched on when they are loaded, so a test can build a bar without setting any
    // state.
    EXPECT_EQ(t.table.EntryAt(1).state, 1);
    EXPECT_EQ(t.Rebuilt(), "T1 >\n"
                           "  T2\\tCtrl+O [2001]\n"
                           "  -\n"
                           "  T3 [2002]\n");
}

TEST(MenuTable, EntryInStateZeroLeavesOutItselfAndItsChildren) {
    {
        Table t(FourEntries());
        // Only the head is switched off. Its three children keep state 1 and still disappear,
        // since they have no menu to stand in.
        t.table.EntryAt(0).state = 0;
        EXPECT_EQ(t.Rebuilt(), "");
    }
    {
        Table t(FourEntries());
        t.table.EntryAt(1).state = 0;
        // The separator is now the first thing in the menu, and it stays there.
        EXPECT_EQ(t.Rebuilt(), "T1 >\n"
                               "  -\n"
                               "  T3 [2002]\n");
    }
}

TEST(MenuTable, SeparatorsFollowTheRules) {
    Table t({
        {1, 1, 0, 0, 0, "Menu"},
        {2, 1, 0, 0, 0, ""}, // before the first item: stays
        {2, 1, 0x10, 0, 0, "A"},
        {2, 1, 0, 0, 0, ""}, // two in a row: one
        {2, 1, 0, 0, 0, ""},
        {2, 1, 0x11, 0, 0, "B"},
        {2, 1, 0, 0, 0, ""}, // pending across a drop-down menu
        {2, 1, 0, 0, 0, "Sub"},
        {3, 1, 0x12, 0, 0, "C"},
        {2, 1, 0x13, 0, 0, "D"},
        {2, 1, 0x14, 0, 0, "Gone"}, // switched off below
        {2, 1, 0, 0, 0, ""},        // after the last item: dropped
        {1, 1, 0, 0, 0, "Other"},
        {2, 1, 0x15, 0, 0, "E"},
    });
    // With "Gone" off, the last separator of the menu has only D before it and nothing after it.
    // It is dropped at the end of the menu and does not carry over into "Other".
    t.table.SetStateByCommand(0x14, 0);
    // The separator between B and "Sub" is not written before the submenu but held back until D,
    // the next plain item on its level.
    EXPECT_EQ(t.Rebuilt(), "Menu >\n"
                           "  -\n"
                           "  A [0010]\n"
                           "  -\n"
                           "  B [0011]\n"
                           "  Sub >\n"
                           "    C [0012]\n"
                           "  -\n"
                           "  D [0013]\n"
                           "Other >\n"
                           "  E [0015]\n");
}

TEST(MenuTable, HiddenEntriesStayOutOfTheMenu) {
    Table t({
        {1, 1, 0, 0, 0, "Menu"},
        {2, 1, 0x10, 0, 0, "Show"},
        {2, 1, cMenuEntry::kHidden, 0, 0, "Hide"},
        {2, 1, 0x11, 0, 0, "Next"},
    });
    // The hidden entry is missing although its state is 1: its command value keeps it out, not its
    // state.
    EXPECT_EQ(t.Rebuilt(), "Menu >\n"
                           "  Show [0010]\n"
                           "  Next [0011]\n");
}

TEST(MenuTable, ItemTextsCarryTheirShortcuts) {
    Table t({
        {1, 1, 0x30, kCtrl | 4, VK_F5, "Top"},
        {1, 1, 0x31, 0, 0, "Plain"},
        {1, 1, 0, 0, 0, "Menu"},
        {2, 1, 0x32, 1, VK_DOWN, "Deep"},
        {2, 1, 0x33, 0, VK_DELETE, "Del"},
    });
    // The shortcut follows "=" for an item standing in the bar itself and a tab for one in a
    // drop-down menu. Modifiers are written in the order Ctrl, Shift: 2 | 4 with VK_F5 gives
    // "Ctrl+Shift+F5".
    EXPECT_EQ(t.Rebuilt(), "Top=Ctrl+Shift+F5 [0030]\n"
                           "Plain [0031]\n"
                           "Menu >\n"
                           "  Deep\\tAlt+Down Arrow [0032]\n"
                           "  Del\\tDelete [0033]\n");
}

TEST(MenuTable, DefinitionWithoutEndMarkIsReadToItsEnd) {
    // Bytes that run out exactly between two records are a valid end. Bytes that run out inside a
    // record are refused, as the damaged cases below show.
    Table t(FourEntries(), false);
    EXPECT_EQ(t.table.EntryCount(), 4u);
    EXPECT_EQ(t.table.EntryAt(3).text.Str(), "T3");
}

TEST(MenuTable, NothingAfterTheEndMarkIsRead) {
    std::string bytes = Definition(FourEntries());
    // This record is well formed and has its own end mark, so it is missing from the table only
    // because reading stops at the first 0 level.
    bytes += Definition({{1, 1, 0x40, 0, 0, "After"}});
    cMenuTable table(nullptr, nullptr, cString("vantor.mnu"), 10000);
    table.LoadDefinition(bytes);
    EXPECT_EQ(table.EntryCount(), 4u);
    EXPECT_EQ(table.FindEntry(0x40), nullptr);
}

TEST(MenuTable, LongTextIsReadWhole) {
    // 255 is the largest length that fits the single length byte of a record. Read as a signed
    // char, that byte would be -1. The 300 characters DumpInto reads into are enough for the text.
    const std::string text(255, 'x');
    Table t({{1, 1, 0, 0, 0, "Menu"}, {2, 1, 0x10, 0, 0, text}});
    EXPECT_EQ(t.table.EntryAt(1).text.Length(), 255u);
    EXPECT_EQ(t.Rebuilt(), "Menu >\n  " + text + " [0010]\n");
}

TEST(MenuTable, DamagedDefinitionIsRefusedAndKeepsWhatCameBefore) {
    // Written without an end mark so that each damaged tail is read as the next record. It is 15
    // bytes long: five words, the length byte and four letters.
    const std::string good = Definition({{1, 1, 0, 0, 0, "Menu"}}, false);
    struct Case {
        const char* what;
        std::string tail;
    };
    // Also 15 bytes. Cut to 7 it ends in the middle of the modifiers; cut to 14 its length byte
    // promises four letters and three are left.
    const std::string record = Definition({{2, 1, 0x10, 0, 0, "Item"}}, false);
    const Case cases[] = {
        {"one byte of a level", std::string(1, '\x02')},
        {"a record cut in its numbers", record.substr(0, 7)},
        {"a text running past the end", record.substr(0, record.size() - 1)},
        {"a negative level", Definition({{-1, 1, 0x10, 0, 0, "Item"}})},
    };
    for (const Case& c : cases) {
        cMenuTable table(nullptr, nullptr, cString("vantor.mnu"), 10000);
        try {
            table.LoadDefinition(good + c.tail);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const cResourceException& e) {
            EXPECT_EQ(e.GetCause(), cResourceException::Cause::Damaged) << c.what;
            // The message must name the place where the damaged record starts, byte 15 in each
            // case, not the byte at which reading failed.
            EXPECT_NE(std::string(e.what()).find("at byte " + std::to_string(good.size())),
                      std::string::npos)
                << c.what << ": " << e.what();
        }
        // The entry read before the damage stays in the table; a failed load does not empty it.
        ASSERT_EQ(table.EntryCount(), 1u) << c.what;
        EXPECT_EQ(table.EntryAt(0).text.Str(), "Menu");
    }
}

TEST(MenuTable, LoadingAgainReplacesTheEntries) {
    Table t(FourEntries());
    // The second load is not added to the first: one entry is left, not five.
    t.table.LoadDefinition(Definition({{1, 1, 0x50, 0, 0, "Only"}}));
    ASSERT_EQ(t.table.EntryCount(), 1u);
    EXPECT_EQ(t.table.EntryAt(0).state, 1);
}

TEST(MenuTable, StatesAreSetByGroupByCommandAndForAll) {
    Table t({
        {1, 0x2000, 0, 0, 0, "A"},
        {2, 0x2000, 0x10, 0, 0, "a1"},
        {2, 0x2100, 0x11, 0, 0, "a2"},
        {1, 0x2100, 0, 0, 0, "B"},
        {2, 0x2100, 0x11, 0, 0, "b1"},
    });
    t.table.SetAllStates(0);
    EXPECT_EQ(t.Rebuilt(), "");
    // a2 stands under A but belongs to group 0x2100, so it stays off: the group of an entry
    // counts, not its parent.
    t.table.SetStateByGroup(0x2000, 1);
    EXPECT_EQ(t.Rebuilt(), "A >\n  a1 [0010]\n");
    t.table.SetStateByCommand(0x11, 1); // both entries of the command
    t.table.SetStateByCommand(0, 1);    // the heads of B
    // b1 was switched on together with a2 but needs its head as well. Command 0 reaches the heads,
    // which is what brings B into the bar.
    EXPECT_EQ(t.Rebuilt(), "A >\n  a1 [0010]\n  a2 [0011]\nB >\n  b1 [0011]\n");
}

TEST(MenuTable, RebuildReplacesTheWholeBar) {
    Table t(FourEntries());
    t.Rebuilt();
    // Kept to show that Rebuild destroys the old drop-down menu and does not merely take it out of
    // the bar, which would leak a menu with each change of mode.
    HMENU oldDropDown = GetSubMenu(t.table.GetHandle(), 0);
    ASSERT_TRUE(IsMenu(oldDropDown));
    const std::string again = t.Rebuilt();
    // Still one item: the new menu replaces the old one and is not put beside it.
    EXPECT_EQ(GetMenuItemCount(t.table.GetHandle()), 1);
    EXPECT_FALSE(IsMenu(oldDropDown));
    EXPECT_EQ(again, "T1 >\n  T2\\tCtrl+O [2001]\n  -\n  T3 [2002]\n");
}

TEST(MenuTable, ApplyGroupGreysAndEnablesWithoutRebuilding) {
    Table t({
        {1, 1, 0, 0, 0, "Menu"},
        {2, 0x5000, 0x10, 0, 0, "A"},
        {2, 0x5100, 0x11, 0, 0, "B"},
        {2, 0x5100, 0, 0, 0, ""},
        {2, 0x5100, 0x12, 0, 0, "C"},
    });
    // Items are grey when they have just been built, so both groups are enabled first to make the
    // later greying visible.
    t.Rebuilt();
    t.table.ApplyGroup(0x5000, 1);
    t.table.ApplyGroup(0x5100, 1);
    EXPECT_EQ(Dump(t.table.GetHandle()), "Menu >\n  A [0010]\n  B [0011]\n  -\n  C [0012]\n");
    // Reaches B and C in the menu as it stands. The separator is in the same group but keeps its
    // look, and A in group 0x5000 is untouched.
    t.table.ApplyGroup(0x5100, 0);
    EXPECT_EQ(Dump(t.table.GetHandle()),
              "Menu >\n  A [0010]\n  B [0011] grey\n  -\n  C [0012] grey\n");
}

TEST(MenuTable, FirstEntryOfACommandServesFindEntryAndSetItemText) {
    // The hidden entries hold the other texts. Offsets count from the first entry of the command,
    // which has index 1, so SetItemText(0x10, 1) takes the text at index 2.
    Table t({
        {1, 1, 0, 0, 0, "Menu"},
        {2, 1, 0x10, 0, 0, "First"},
        {2, 1, cMenuEntry::kHidden, 0, 0, "First, other text"},
        {2, 1, 0x10, kCtrl, 'K', "Second"},
        {2, 1, cMenuEntry::kHidden, 0, 0, "Second, other text"},
    });
    ASSERT_NE(t.table.FindEntry(0x10), nullptr);
    EXPECT_EQ(t.table.FindEntry(0x10)->text.Str(), "First");
    EXPECT_EQ(t.table.FindEntry(0x99), nullptr);
    t.Rebuilt();
    t.table.ApplyGroup(1, 1);
    t.table.SetEnabled(0x10, 0);
    t.table.SetChecked(0x10, 1);
    t.table.SetItemText(0x10, 1);
    // The item keeps its grey and checked states with the new text; the
    // second item of the same command is never reached by it (it stays as
    // built).
    EXPECT_EQ(Dump(t.table.GetHandle()), "Menu >\n"
                                         "  First, other text [0010] grey checked\n"
                                         "  Second\\tCtrl+K [0010] grey\n");
    EXPECT_EQ(t.table.IsChecked(0x10), 1);
    t.table.SetItemText(0x10, 0);
    EXPECT_EQ(Dump(t.table.GetHandle()),
              "Menu >\n  First [0010] grey checked\n  Second\\tCtrl+K [0010] grey\n");
    // Unknown commands and offsets outside the table change nothing.
    t.table.SetItemText(0x99, 0);
    // The first entry of 0x10 has index 1, so the offsets 40 and -5 point to 41 and -4, past
    // either end of the five entries.
    t.table.SetItemText(0x10, 40);
    t.table.SetItemText(0x10, -5);
    EXPECT_EQ(Dump(t.table.GetHandle()),
              "Menu >\n  First [0010] grey checked\n  Second\\tCtrl+K [0010] grey\n");
    EXPECT_EQ(t.table.IsChecked(0x99), 0);
}

// A target that enables the commands it handles whenever the menus are
// brought up to date, and checks one of them.
class EnablingTarget : public cEventHandler {
public:
    explicit EnablingTarget(std::vector<WORD> commands, WORD checked = 0)
        : mCommands(std::move(commands)), mChecked(checked) {}
    // Only switches on and never greys anything, so a grey item in the tests below comes from the
    // table's own reset before the target is asked.
    void UpdateMenus(cMenu* menu, WORD word) override {
        ++calls;
        lastWord = word;
        for (WORD command : mCommands)
            menu->SetEnabled(command, 1);
        if (mChecked)
            menu->SetChecked(mChecked, 1);
    }
    // Shows how often the table asked the target, and the field below it which word came with the
    // last call.
    int calls = 0;
    WORD lastWord = 0;
    std::vector<WORD> mCommands;
    // 0 means that no command is checked.
    WORD mChecked;
};

TEST(MenuTable, AnItemIsGreyedUnlessTheTargetEnablesIt) {
    Table t(FourEntries());
    t.Rebuilt();
    // As built, before anyone brought the states up to date.
    EXPECT_EQ(Dump(t.table.GetHandle()), "T1 >\n"
                                         "  T2\\tCtrl+O [2001] grey\n"
                                         "  -\n"
                                         "  T3 [2002] grey\n");
    EnablingTarget target({0x2002}, 0x2002);
    t.table.UpdateItems(&target);
    EXPECT_EQ(target.calls, 1);
    // UpdateItems passes 1 as the word; FindCommandByKey is shown to do the same in the next test.
    EXPECT_EQ(target.lastWord, 1);
    EXPECT_EQ(Dump(t.table.GetHandle()), "T1 >\n"
                                         "  T2\\tCtrl+O [2001] grey\n"
                                         "  -\n"
                                         "  T3 [2002] checked\n");
    // What one target enabled and checked does not stay for the next.
    EnablingTarget other({0x2001});
    t.table.UpdateItems(&other);
    EXPECT_EQ(Dump(t.table.GetHandle()), "T1 >\n"
                                         "  T2\\tCtrl+O [2001]\n"
                                         "  -\n"
                                         "  T3 [2002] grey\n");
    // Without a target nobody enables anything, so 0x2001, enabled a moment ago, goes back to
    // grey.
    t.table.UpdateItems(nullptr);
    EXPECT_FALSE(t.table.IsEnabled(0x2001));
}

TEST(MenuTable, FindCommandByKeyFollowsStatesAndEnabledCommands) {
    Table t(FourEntries());
    t.Rebuilt();
    EnablingTarget target({0x2001, 0x2002});
    // No UpdateItems is needed before the lookup: it asks the target itself, once, as the call
    // count shows.
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'O'), 0x2001);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.lastWord, 1);
    // The modifiers must match exactly. Ctrl+O is found neither by O alone nor by Ctrl+Shift+O.
    EXPECT_EQ(t.table.FindCommandByKey(&target, 0, 'O'), 0);
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl | 4, 'O'), 0);

    // A command the target does not enable gives nothing, nor does one
    // without a target.
    EnablingTarget greying({0x2002});
    EXPECT_EQ(t.table.FindCommandByKey(&greying, kCtrl, 'O'), 0);
    EXPECT_EQ(t.table.FindCommandByKey(nullptr, kCtrl, 'O'), 0);

    // Repeated so that the 0 after the next step can only come from the group's state, as the
    // target still enables the command.
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'O'), 0x2001);
    // Takes effect without a Rebuild, since the lookup goes by the states of the entries and not
    // by the items in the built bar.
    t.table.SetStateByGroup(0x2000, 0);
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'O'), 0);
}

TEST(MenuTable, FindCommandByKeyTakesTheFirstUsableEntry) {
    // Two entries share Ctrl+S, each in its own group, as the form and report commands do in the
    // real definition.
    Table t({
        {1, 1, 0, 0, 0, "A"},
        {2, 0x2200, 0x2202, kCtrl, 'S', "Save form"},
        {1, 1, 0, 0, 0, "B"},
        {2, 0x4200, 0x430A, kCtrl, 'S', "Save report"},
        {2, 0x4200, 0x430B, kCtrl, 'T', "Head with key"},
        {3, 0x4200, 0x430C, 0, 0, "child"},
    });
    t.Rebuilt();
    EnablingTarget target({0x2202, 0x430A, 0x430B, 0x430C});
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'S'), 0x2202);
    // With the first entry off, the search goes on to the next one with the same key and does not
    // stop at the first match.
    t.table.SetStateByGroup(0x2200, 0);
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'S'), 0x430A);
    // A drop-down head is no command.
    EXPECT_EQ(t.table.FindCommandByKey(&target, kCtrl, 'T'), 0);
}

TEST(MenuTable, LoadNeedsTheResource) {
    const cResourceModule module(cString("ZVWinRes.dll"));
    // The library is there but holds no menu definition under 10001, so Load must throw and not
    // leave an empty table behind in silence.
    cMenuTable missing(nullptr, &module, cString("vantor.mnu"), 10001);
    try {
        missing.Load();
        ADD_FAILURE() << "no exception";
    } catch (const cResourceException& e) {
        EXPECT_EQ(e.GetCause(), cResourceException::Cause::NotFound);
    }
    cMenuTable table(nullptr, &module, cString("vantor.mnu"), cMenuTable::kDefinitionId);
    // Load returns 0 on success; failure is reported by exception, as above.
    EXPECT_EQ(table.Load(), 0);
    EXPECT_GT(table.EntryCount(), 0u);
    EXPECT_EQ(table.GetFileName().Str(), "vantor.mnu");
    EXPECT_EQ(table.GetResourceId(), cMenuTable::kDefinitionId);
}

} // namespace
