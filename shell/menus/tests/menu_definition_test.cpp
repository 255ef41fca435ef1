// The menu definition of the resource library, read by the menu table: the
// menu bar with no database open and in each mode, as the modes switch their
// command groups, and the shortcuts that follow the mode.
#include <gtest/gtest.h>

#include "shell/menus/menu_table.h"
#include "shell/menus/tests/menu_dump.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Modifier bits of a shortcut, joined with | for a combination: Ctrl+Shift+N is looked up as 2 | 4
// = 6 with key 'N'.
constexpr WORD kCtrl = 2;
constexpr WORD kShift = 4;

// The module is built on the first call and lives until the program ends. Each Fixture hands its
// address to a table, so it has to outlast them, and the library is opened once for the whole run.
const cResourceModule& Resources() {
    static const cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

// What the documents do to the table when their view becomes active, each
// mode's set of groups as its documents switch them on. No recent files and
// no script commands are in use.
void NoDatabase(cMenuTable& t) {
    // Clearing the table first makes a mode independent of the one before it, which lets one
    // fixture go through several modes in turn.
    t.SetAllStates(0);
    t.SetStateByGroup(0x2000, 1);
    // The recent-file entries are switched off after the group, because a group call sets the
    // state of each entry in the group and would overrule an earlier switch by command.
    for (WORD c = 0x2020; c <= 0x2022; ++c)
        t.SetStateByCommand(c, 0);
}
// The common base of the modes with an open database. The other mode functions call it first and
// then add or remove groups, so its clearing of the table must stay at the start.
void ViewDocument(cMenuTable& t) {
    t.SetAllStates(0);
    for (WORD g : {0x2000, 0x2100, 0x3200})
        t.SetStateByGroup(g, 1);
    for (WORD c = 0x2020; c <= 0x2022; ++c)
        t.SetStateByCommand(c, 0);
    // The ten script commands, 17952 to 17961, are 0x4620 to 0x4629 in the hexadecimal form the
    // written-out menus use.
    for (WORD c = 17952; c <= 17961; ++c)
        t.SetStateByCommand(c, 0);
}
// Shared by the modes in which the user types into records or fields; AddEdit, MassUpdate and
// MassDelete each add one group of their own to it.
void EditAccess(cMenuTable& t) {
    ViewDocument(t);
    for (WORD g : {0x2100, 0x5000, 0x5100})
        t.SetStateByGroup(g, 1);
    // Duplicate comes on with the editing group, so it has to be switched off after the groups.
    // This is also why Ctrl+D finds nothing in add/edit.
    t.SetStateByCommand(0x2111, 0);
}
void AddEdit(cMenuTable& t) {
    EditAccess(t);
    t.SetStateByGroup(0x2900, 1);
}
// Unlike EditAccess, this leaves command 0x2111 on, so Duplicate stands in the Edit menu and
// Ctrl+D finds it.
void FormDesign(cMenuTable& t) {
    ViewDocument(t);
    for (WORD g : {0x2200, 0x2100, 0x5000, 0x5100, 0x2400, 0x5200, 0x5250, 0x5300, 0x2C00, 0x5900})
        t.SetStateByGroup(g, 1);
}
void ReportManager(cMenuTable& t) {
    ViewDocument(t);
    t.SetStateByGroup(0x4200, 1);
    // Takes "Choose Form..." out of the Mode menu; it has to follow ViewDocument, which switches
    // on group 0x3200.
    t.SetStateByCommand(0x3209, 0);
}
// Differs from Labels in a single group: 0x3900 here brings the Layout menu, 0x2300 there brings
// the Labels menu. Group 0x4200, common to both and to ReportManager, brings the Report menu.
void FreeFormReport(cMenuTable& t) {
    ViewDocument(t);
    for (WORD g : {0x4200, 0x3900, 0x2100, 0x5000, 0x5100, 0x2400, 0x5200, 0x5250, 0x5300, 0x2C00})
        t.SetStateByGroup(g, 1);
}
void Labels(cMenuTable& t) {
    ViewDocument(t);
    for (WORD g : {0x4200, 0x2300, 0x2100, 0x5000, 0x5100, 0x2400, 0x5200, 0x5250, 0x5300, 0x2C00})
        t.SetStateByGroup(g, 1);
}
void Structure(cMenuTable& t) {
    ViewDocument(t);
    for (WORD g : {0x2700, 0x3100, 0x2100, 0x5000, 0x5100})
        t.SetStateByGroup(g, 1);
    t.SetStateByCommand(0x2111, 0);
}
// Starts from EditAccess and not from AddEdit, so group 0x2900 stays off and the bar has no
// Records menu.
void MassUpdate(cMenuTable& t) {
    EditAccess(t);
    t.SetStateByGroup(0x3400, 1);
}
void MassDelete(cMenuTable& t) {
    EditAccess(t);
    t.SetStateByGroup(0x4400, 1);
}
void Preview(cMenuTable& t) {
    ViewDocument(t);
    t.SetStateByGroup(0x4100, 1);
    // Preview takes away two groups that ViewDocument has just switched on. Without these two
    // calls the Edit and Mode menus would stay in the bar and Ctrl+C would still find Copy.
    t.SetStateByGroup(0x2100, 0);
    t.SetStateByGroup(0x3200, 0);
}

// A target whose chain handles every command of the table.
class EveryCommand : public cEventHandler {
public:
    // Holds a reference to the table, so the table must outlive the target; in the test the
    // fixture is declared before it.
    explicit EveryCommand(const cMenuTable& table) : mTable(table) {}
    // FindCommandByKey asks its target through this method which commands are enabled. Since the
    // answer here is yes for each entry, a key that finds nothing does so because of the entries'
    // states or the definition.
    void UpdateMenus(cMenu* menu, WORD) override {
        for (std::size_t i = 0; i < mTable.EntryCount(); ++i)
            menu->SetEnabled(mTable.EntryAt(i).command, 1);
    }

private:
    const cMenuTable& mTable;
};

struct Fixture {
    // Loads the real definition from the resource library. If the library or the resource can't be
    // read, the exception leaves the constructor and the test fails before its first check.
    Fixture() : table(nullptr, &Resources(), cString("vantor.mnu"), cMenuTable::kDefinitionId) {
        table.Load();
    }
    // The states must be set before Rebuild, which builds the bar from the entries switched on at
    // that moment. The text leaves out grey and checked marks, as no target has enabled anything
    // here. Tests that need just the rebuilt table ignore the result.
    std::string Bar(const std::function<void(cMenuTable&)>& mode) {
        mode(table);
        table.Rebuild();
        return menutest::Layout(table.GetHandle());
    }
    // The titles of the menu bar, one line each.
    std::string Titles(const std::function<void(cMenuTable&)>& mode) {
        mode(table);
        table.Rebuild();
        std::string out;
        // Items are addressed by position, since a drop-down head has no command to find it by.
        for (int i = 0; i < GetMenuItemCount(table.GetHandle()); ++i) {
            // Starts out empty so that a failed read adds an empty title. GetMenuString cuts a
            // text to the size of the buffer, here 99 characters and the end mark.
            char text[100] = "";
            GetMenuString(table.GetHandle(), static_cast<UINT>(i), text, sizeof text,
                          MF_BYPOSITION);
            // A space goes before each title but the first, so the result is a single line such as
            // "&File &Help".
            out += std::string(out.empty() ? "" : " ") + text;
        }
        return out;
    }
    cMenuTable table;
};

// The form that DumpInto writes: two spaces for each level, the command in four hexadecimal
// digits, and a tab in the item's text shown as a backslash and a t.
const char* const kFileMenu = "&File >\n"
                              "  &New...\\tCtrl+N [0100]\n"
                              "  &Open...\\tCtrl+O [0101]\n"
                              "  &Close [0102]\n"
                              "  -\n"
                              "  &Import... [200B]\n"
                              "  &Export... [200C]\n"
                              "  Cop&y Database... [200E]\n"
                              "  File &Utility... [201F]\n"
                              "  -\n"
                              "  Page Set&up... [2011]\n"
                              "  Printer Se&tup... [2013]\n"
                              "  Print Pre&view [2010]\n"
                              "  &Print...\\tCtrl+P [2012]\n"
                              "  -\n"
                              "  P&references... [2014]\n"
                              "  -\n"
                              "  E&xit [01F0]\n";
const char* const kHelpMenu = "&Help >\n"
                              "  &About Zevra for Windows... [2E04]\n";

// The two texts joined are the whole bar, so an additional menu, or an item that should have been
// left out, fails the comparison too.
TEST(MenuDefinition, BarWithNoDatabaseHoldsTheFileAndHelpMenus) {
    Fixture f;
    // The recent-file entries are switched off while the list is empty; the
    // separators around them make one.
    EXPECT_EQ(f.Bar(NoDatabase), std::string(kFileMenu) + kHelpMenu);
}

// One fixture goes through the modes in this order, so the test also shows that a mode leaves no
// menu behind for the next: after form design, for example, the report manager's bar has no
// Arrange menu.
TEST(MenuDefinition, EachModeShowsTheMenusOfItsGroups) {
    struct Case {
        const char* mode;
        // A plain function pointer, which turns into the std::function that Bar and Titles take.
        void (*states)(cMenuTable&);
        const char* titles;
    };
    const Case cases[] = {
        {"no database", NoDatabase, "&File &Help"},
        {"add/edit", AddEdit, "&File &Edit &Mode &Records &Help"},
        {"form design", FormDesign, "&File &Edit &Mode F&orm &Arrange Fo&rmat &Help"},
        {"report manager", ReportManager, "&File &Edit &Mode Re&port &Help"},
        {"free-form report", FreeFormReport,
         "&File &Edit &Mode Re&port &Layout &Arrange Fo&rmat &Help"},
        {"labels", Labels, "&File &Edit &Mode Re&port La&bels &Arrange Fo&rmat &Help"},
        {"structure", Structure, "&File &Edit &Mode &Structure &Help"},
        {"mass update", MassUpdate, "&File &Edit &Mode &Update &Help"},
        {"mass delete", MassDelete, "&File &Edit &Mode &Delete &Help"},
        {"print preview", Preview, "&File Pre&view &Help"},
    };
    Fixture f;
    for (const Case& c : cases)
        EXPECT_EQ(f.Titles(c.states), c.titles) << c.mode;
}

// The n-th drop-down menu of the bar, written out.
std::string MenuAt(cMenuTable& table, int position) {
    // The position counts from 0 in the bar as it was last built, so it depends on the mode: 1 is
    // Edit in the editing modes but Preview in print preview.
    HMENU bar = table.GetHandle();
    char title[100] = "";
    GetMenuString(bar, static_cast<UINT>(position), title, sizeof title, MF_BYPOSITION);
    // The items are written at depth 1 to stand under the title as they do in Layout. For a
    // position without a drop-down menu GetSubMenu gives null, no items are written, and the
    // comparison fails on the nearly empty text.
    return std::string(title) + " >\n" + [&] {
        std::string items;
        menutest::DumpInto(GetSubMenu(bar, position), 1, items, false);
        return items;
    }();
}

TEST(MenuDefinition, EditMenuFollowsTheMode) {
    Fixture f;
    f.Bar(AddEdit);
    // Duplicate is switched off for typing into forms; no layout texts.
    EXPECT_EQ(MenuAt(f.table, 1), "&Edit >\n"
                                  "  &Undo\\tCtrl+Z [0200]\n"
                                  "  -\n"
                                  "  Cu&t\\tCtrl+X [0201]\n"
                                  "  &Copy\\tCtrl+C [0202]\n"
                                  "  &Paste\\tCtrl+V [0203]\n"
                                  "  Cl&ear [0204]\n"
                                  "  Select &All\\tCtrl+A [2110]\n"
                                  "  -\n"
                                  "  Insert Current &Date [210E]\n"
                                  "  Insert Current &Time [210F]\n");
    // Form design adds Duplicate and the three placeholder items, 210B to 210D, to what add/edit
    // shows.
    f.Bar(FormDesign);
    EXPECT_EQ(MenuAt(f.table, 1), "&Edit >\n"
                                  "  &Undo\\tCtrl+Z [0200]\n"
                                  "  -\n"
                                  "  Cu&t\\tCtrl+X [0201]\n"
                                  "  &Copy\\tCtrl+C [0202]\n"
                                  "  &Paste\\tCtrl+V [0203]\n"
                                  "  Cl&ear [0204]\n"
                                  "  &Duplicate\\tCtrl+D [2111]\n"
                                  "  Select &All\\tCtrl+A [2110]\n"
                                  "  -\n"
                                  "  Insert Current &Date [210E]\n"
                                  "  Insert Current &Time [210F]\n"
                                  "  Insert Date Placeholder [210B]\n"
                                  "  Insert Time Placeholder [210C]\n"
                                  "  Insert Page Number Placeholder [210D]\n");
    // The report manager has no editing groups of its own: only what the
    // editing group holds without them is left.
    f.Bar(ReportManager);
    // The separator at the top is expected: one that comes before the first item stays, while
    // those after the last item are dropped.
    EXPECT_EQ(MenuAt(f.table, 1), "&Edit >\n"
                                  "  -\n"
                                  "  &Duplicate\\tCtrl+D [2111]\n"
                                  "  Select &All\\tCtrl+A [2110]\n");
}

TEST(MenuDefinition, ModeMenuListsTheModesAndTheScriptsInUse) {
    Fixture f;
    f.Bar(AddEdit);
    // With the script entries off, the Scripts submenu ends at "Choose Script...": the separator
    // that follows it in the definition has no item after it and is dropped.
    const std::string withoutScripts = MenuAt(f.table, 2);
    EXPECT_EQ(withoutScripts, "&Mode >\n"
                              "  &Add and Edit Records [3201]\n"
                              "  Design &Forms [3202]\n"
                              "  Design &Reports [3203]\n"
                              "  Change &Structure [3204]\n"
                              "  Mass &Update [3205]\n"
                              "  Mass &Delete [3206]\n"
                              "  -\n"
                              "  C&hoose Form... [3209]\n"
                              "  &Print Report... [3207]\n"
                              "  -\n"
                              "  &Query Assistant... [3208]\n"
                              "  Scri&pts >\n"
                              "    Script &Menu... [4602]\n"
                              "    &Choose Script... [4605]\n");
    // Two script commands in use, their texts filled from the templates.
    for (WORD i = 0; i < 2; ++i) {
        // Entries that are switched off are still found, which is how the texts can be filled
        // before the entries are shown. The two commands are 17952 (0x4620) and 17953 (0x4621).
        cMenuEntry* entry = f.table.FindEntry(static_cast<WORD>(17952 + i));
        ASSERT_NE(entry, nullptr);
        cString text = entry->text;
        // The name takes the place of %%1 in the template; the "&1 " and "&2 " before the names in
        // the built menu come from the templates.
        text.Substitute(i == 0 ? "Boston customers" : "Late orders", 1);
        entry->text = text;
        entry->state = 1;
    }
    // The new texts and states are in the entries alone until the bar is built again.
    f.table.Rebuild();
    // Looks for the end of the submenu only, as the rest was compared above. The separator now
    // appears because items follow it.
    EXPECT_NE(MenuAt(f.table, 2)
                  .find("    &Choose Script... [4605]\n"
                        "    -\n"
                        "    &1 Boston customers [4620]\n"
                        "    &2 Late orders [4621]\n"),
              std::string::npos)
        << MenuAt(f.table, 2);
}

TEST(MenuDefinition, PreviewMenuAndItsKeys) {
    Fixture f;
    // Preview has no Edit menu, so its own menu moves up to position 1.
    f.Bar(Preview);
    EXPECT_EQ(MenuAt(f.table, 1), "Pre&view >\n"
                                  "  &Previous Page\\tPage Up [4101]\n"
                                  "  &Next Page\\tPage Down [4102]\n"
                                  "  -\n"
                                  "  &One Page [4103]\n"
                                  "  &Two Pages [4104]\n"
                                  "  -\n"
                                  "  Zoom &In [4105]\n"
                                  "  Zoom O&ut [4106]\n"
                                  "  &Fit in Window [4107]\n"
                                  "  -\n"
                                  "  &Close Preview\\tEsc [4108]\n");
}

TEST(MenuDefinition, ShortcutsFollowTheMode) {
    struct Case {
        const char* mode;
        void (*states)(cMenuTable&);
        WORD modifiers;
        WORD key;
        // The command the key should find in this mode; 0 stands for none.
        WORD command;
    };
    // Rows with a command are set against rows with 0 to show that a key belongs to its mode:
    // Ctrl+S is 0x2202 in form design, 0x430A in a free-form report and nothing in add/edit.
    // Letter keys are given as capitals, which are their virtual key codes.
    const Case cases[] = {
        {"no database", NoDatabase, kCtrl, 'O', 0x0101},
        {"no database", NoDatabase, kCtrl, 'C', 0},
        {"no database", NoDatabase, kCtrl, VK_NEXT, 0},
        {"add/edit", AddEdit, kCtrl, 'O', 0x0101},
        {"add/edit", AddEdit, kCtrl, 'C', 0x0202},
        {"add/edit", AddEdit, kCtrl, VK_NEXT, 0x290B},
        {"add/edit", AddEdit, kCtrl | kShift, 'N', 0x2901},
        {"add/edit", AddEdit, kCtrl, 'D', 0},
        {"add/edit", AddEdit, kCtrl, 'S', 0},
        {"form design", FormDesign, kCtrl, 'S', 0x2202},
        {"form design", FormDesign, kCtrl, 'D', 0x2111},
        {"form design", FormDesign, kCtrl, 'B', 0x634B},
        {"form design", FormDesign, kCtrl, VK_NEXT, 0},
        {"free-form report", FreeFormReport, kCtrl, 'S', 0x430A},
        {"free-form report", FreeFormReport, kCtrl, 'B', 0},
        {"print preview", Preview, 0, VK_NEXT, 0x4102},
        {"print preview", Preview, 0, VK_ESCAPE, 0x4108},
        {"print preview", Preview, kCtrl, 'C', 0},
        {"add/edit", AddEdit, 0, VK_ESCAPE, 0},
        // A key without a virtual key is no entry's "no shortcut".
        {"add/edit", AddEdit, 0, 0, 0},
        {"add/edit", AddEdit, kCtrl, 0, 0},
        {"form design", FormDesign, 0, 0, 0},
    };
    Fixture f;
    // Each mode's documents handle every command of their menus.
    EveryCommand handlers(f.table);
    for (const Case& c : cases) {
        f.Bar(c.states);
        EXPECT_EQ(f.table.FindCommandByKey(&handlers, c.modifiers, c.key), c.command)
            << c.mode << " " << c.modifiers << "+" << c.key;
    }
}

TEST(MenuDefinition, TemplatesAndAlternativeTextsAreWhereTheProgramLooks) {
    Fixture f;
    // All three recent-file entries, and the first, one middle and the last of the ten script
    // entries.
    for (WORD c : {0x2020, 0x2021, 0x2022, 17952, 17955, 17961}) {
        const cMenuEntry* entry = f.table.FindEntry(c);
        ASSERT_NE(entry, nullptr) << c;
        // Both percent signs are part of the text searched for; this is no format string, so they
        // don't stand for a single one.
        EXPECT_NE(entry->text.Str().find("%%1"), std::string::npos) << c;
    }
    // The commands whose item switches to the text of the entry after it.
    for (WORD c : {0x3208, 0x2915, 0x2B0F, 0x2C12, 0x2C15, 0x2720}) {
        // An index is needed here, not the pointer FindEntry gives, because the next entry is
        // checked as well.
        std::size_t i = 0;
        while (i < f.table.EntryCount() && f.table.EntryAt(i).command != c)
            ++i;
        // Covers two failures at once: a command that is not in the table leaves i at
        // EntryCount(), and one in the last entry has nothing after it.
        ASSERT_LT(i + 1, f.table.EntryCount()) << c;
        // SetItemText with offset 1 takes its text from the entry after the command's own. That
        // entry must be hidden, or it would show up as an item of its own.
        EXPECT_EQ(f.table.EntryAt(i + 1).command, cMenuEntry::kHidden) << c;
        EXPECT_FALSE(f.table.EntryAt(i + 1).text.IsEmpty()) << c;
    }
}

TEST(MenuDefinition, EveryCommandTheMenusOfferHasAnEntry) {
    Fixture f;
    // Decimal and hexadecimal values are mixed; 12801 to 12809 are 0x3201 to 0x3209, for example.
    // The test asks only whether an entry exists, in whatever mode it would be shown, so no mode
    // is set.
    const WORD commands[] = {
        // the application and its file commands
        0x0100,
        0x0101,
        0x0102,
        0x200B,
        0x200C,
        0x200E,
        0x201F,
        0x2014,
        0x2E04,
        0x01F0,
        // printing
        0x2010,
        0x2011,
        0x2012,
        0x2013,
        // editing
        0x0200,
        0x0201,
        0x0202,
        0x0203,
        0x0204,
        0x2110,
        0x2111,
        0x210E,
        0x210F,
        // the modes and the assistant
        12801,
        12802,
        12803,
        12804,
        12805,
        12806,
        12807,
        12808,
        12809,
        17922,
        17925,
        // record entry
        0x2901,
        0x2902,
        0x290B,
        0x290C,
        0x290D,
        0x290E,
        0x291F,
        0x4301,
        0x4302,
        0x290A,
        // mass update and delete
        0x4304,
        0x4305,
        0x4308,
        0x4309,
        0x430A,
        0x430B,
        0x430C,
        0x430D,
        0x430E,
        // reports, labels, structure, preview
        16898,
        16899,
        16900,
        0x3905,
        0x3906,
        11023,
        11024,
        11025,
        11026,
        11027,
        0x2301,
        0x2302,
        0x2303,
        9995,
        10005,
        9749,
        10011,
        9998,
        10002,
        10012,
        10015,
        10030,
        10019,
        10027,
        0x4101,
        0x4107,
        0x4108,
        // form design
        0x2201,
        0x2202,
        0x2203,
        0x2204,
        0x2401,
        0x240B,
        0x2C0B,
        0x2C1A,
        0x6000,
        0x634B,
        17924,
    };
    // EXPECT and not ASSERT, so that one run names each missing command.
    for (WORD c : commands)
        EXPECT_NE(f.table.FindEntry(c), nullptr) << c;
}

} // namespace
