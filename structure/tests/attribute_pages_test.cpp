// The option pages of single attributes on a real database, driven
// headless: what each page loads and stores, its refusals, clear all and
// Cancel, and the attribute written to the engine after OK.

#include "structure/fields/field_list.h"
#include "structure/pages/attribute_pages.h"
#include "structure/pages/field_page.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using structtest::GroupText;
using structtest::Probe;
using structtest::SelectLine;

namespace {

using Actions = std::function<void(testkit::Modal&)>;

// Gives each test a database file of its own. A test creates it with Make, drives a page with Run
// and then reads with Column what was really stored, through the probe and not through the list
// the page worked on. The texts of message boxes gather in boxes over several runs until a test
// clears them, while after is overwritten by each run that gets as far as reading it.
class AttributePages : public ::testing::Test {
protected:
    // A fatal assertion returns from the function it stands in, so this helper has to be void.
    void Make(const std::string& spec) { ASSERT_EQ(Probe({"create", file, spec}).code, 0); }
    // Opens the database, runs the page `T` for the field `field` with the
    // user's actions and, after OK, `store`; closes the database. 1 on OK.
    template <class T>
    WORD Run(const std::string& field, const Actions& act,
             const std::function<void(cStructureFieldList&)>& store,
             const std::function<void(cStructureFieldList&)>& prepare = {}, int answer = IDOK) {
        WORD result = 0;
        // Set up before the page runs, because page.Run is modal and comes back only when the page
        // has ended. A message box raised by the page arrives here too. It is sorted out first,
        // noted and answered, so that the test's actions see only the page.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(answer);
                return;
            }
            act(modal);
            // Actions that leave the page open have it cancelled, so Run gives 0 and store is not
            // called. Tests that only want to look at a page rely on this.
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        cDatabaseDoc doc(&app.app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        {
            // The field list and the page live in this inner block so that both are gone before
            // the document closes the session they work on.
            cStructureFieldList fields(&AppResourceModule(), doc.GetSession());
            fields.Load();
            // Runs after Load and before the page is built, so the page finds these changes as if
            // they had been loaded, while the database itself stays untouched.
            if (prepare)
                prepare(fields);
            T page(&app.app(), fields);
            // An empty name starts the page with field id 0 and skips the lookup.
            result = page.Run(field.empty() ? 0 : fields.FindField(field.c_str()));
            if (result)
                store(fields);
            // Taken from the list, not from the engine, and after the store, so a test can see
            // whether storing changed the list's own text. It is read after Cancel as well.
            after = fields.GetCurrentText(fields.FindField("Name"), eFieldText::FreeText).Str();
        }
        doc.Close(0, 0);
        return result;
    }
    // The cells of column `column` of dbprobe fields, one per field.
    std::vector<std::string> Column(int column) {
        // Cuts the probe's output into lines and each line at its tabs. For column 1 the line "7,
        // tab, Qty, tab, x" loses everything up to its first tab, and what remains is cut at the
        // next one, giving "Qty".
        structtest::ProbeResult fields = Probe({"fields", file});
        EXPECT_EQ(fields.code, 0) << fields.err;
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < fields.out.size()) {
            const std::size_t end = fields.out.find('\n', at);
            std::string line = fields.out.substr(at, end - at);
            // Without a tab, find gives npos, and npos + 1 wraps to 0, so nothing is erased. A
            // line with too few cells therefore yields its last cell.
            for (int i = 0; i < column; ++i)
                line.erase(0, line.find('\t') + 1);
            out.push_back(line.substr(0, line.find('\t')));
            // A last line without a line break has end at npos, which moves at past the size and
            // ends the loop.
            at = end == std::string::npos ? end : end + 1;
        }
        return out;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    // Built from dir, which must stay declared above it, since members are initialized in the
    // order of their declaration.
    std::string file = dir.file("pages.zdb");
    std::vector<std::string> boxes;
    std::string after;
};

// The store step for runs of the text page. Run calls it only after OK, so texts changed on a
// cancelled page do not get to the engine.
auto StoreTexts = [](cStructureFieldList& fields) {
    cStoreStatus status;
    fields.StoreFreeTexts(status);
};

TEST_F(AttributePages, TheFreeTextIsStoredAsTypedWithTheEnginesLineBreaks) {
    Make("Name:text,Photo:picture");
    // Two characters short of the limit, so that with the CR LF added below the typed text is
    // exactly DB_MAXFREETEXT characters long.
    const std::string longest(DB_MAXFREETEXT - 2, 'x');
    struct Case {
        const char* why;
        std::string typed;
        const char* line;   // the list's line of the field after the change
        std::string stored; // as dbprobe fields shows it
    } cases[] = {
        {"three lines", "one\r\ntwo\r\nthree", "Name:one", "one\\ntwo\\nthree"},
        {"blanks kept", "  padded  ", "Name:  padded  ", "  padded  "},
        {"the longest", longest + "\r\n", nullptr, longest + "\\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        EXPECT_EQ(Run<cFieldTextPage>(
                      "Name",
                      [&](testkit::Modal& modal) {
                          modal.setItemText(200, c.typed);
                          SelectLine(modal, "Photo"); // stores Name's text
                          // Read after the selection has moved to Photo, because the line is
                          // expected to show the text just typed. Name was created first, so its
                          // line has index 0.
                          line = structtest::ListLines(modal.window())[0];
                          modal.press(kCommandOK);
                      },
                      StoreTexts),
                  1)
            << c.why;
        if (c.line) {
            EXPECT_EQ(line, c.line) << c.why;
        }
        // The probe writes a line break as a backslash and an n, hence the doubled backslash in
        // the expected texts. Each typed CR LF must show up as one such pair.
        EXPECT_EQ(Column(9)[0], c.stored) << c.why;
        EXPECT_EQ(after, c.typed) << c.why << ": the list keeps CR LF after the store";
    }
}

TEST_F(AttributePages, CancelAndClearAllKeepOrDropEverything) {
    Make("Name:text,Note:text");
    // Stores known texts first, so that the cancelled runs below have something they could wrongly
    // change. It must succeed, as the later comparisons build on it.
    ASSERT_EQ(Run<cFieldTextPage>(
                  "Name",
                  [](testkit::Modal& modal) {
                      modal.setItemText(200, "kept");
                      SelectLine(modal, "Note");
                      modal.setItemText(200, "also kept");
                      modal.press(kCommandOK);
                  },
                  StoreTexts),
              1);
    const std::vector<std::string> stored = {"kept", "also kept"};
    // Cancel after changes of both keeps neither.
    EXPECT_EQ(Run<cFieldTextPage>(
                  "Name",
                  [](testkit::Modal& modal) {
                      modal.setItemText(200, "dropped");
                      SelectLine(modal, "Note");
                      modal.setItemText(200, "dropped too");
                      modal.press(kCommandCancel);
                  },
                  StoreTexts),
              0);
    EXPECT_EQ(Column(9), stored);
    // Clear all answered No changes nothing; Yes empties every field, and
    // Cancel then still keeps the old texts.
    for (int answer : {IDNO, IDYES}) {
        // The boxes of the round before must go, or the count of one below would fail for the
        // second answer.
        boxes.clear();
        EXPECT_EQ(Run<cFieldTextPage>(
                      "Name",
                      [&](testkit::Modal& modal) {
                          modal.press(kClearAllButton);
                          // The box has been answered by the time press returns, so the edit
                          // already shows the outcome: still "kept" after No, empty after Yes.
                          EXPECT_EQ(modal.itemText(200), answer == IDYES ? "" : "kept");
                          modal.press(kCommandCancel);
                      },
                      StoreTexts, {}, answer),
                  0);
        // Fatal, since the next check reads the first element and must not do so on an empty
        // vector.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Warning!  This will clear all fields in this specification.  Are "
                            "you sure you want to continue?");
        EXPECT_EQ(Column(9), stored);
    }
}

TEST_F(AttributePages, PatternsAreForTextFieldsOnly) {
    Make("Name:text,Amount:number");
    // The ready pattern's text has the same number in the text group as its button on the page.
    // Taking it from there keeps the test in step with the resource.
    const std::string phone = GroupText(kGroupStructure, 251);
    struct Case {
        const char* why;
        WORD button;
        const char* typed;
        std::string stored;
        WORD loads; // the button the pattern stored by the case before loads as
    } cases[] = {
        {"a ready pattern", 251, "", phone, 250},
        {"an own pattern, trimmed", 254, "  AA-99  ", "AA-99", 251},
        {"none", 250, "", "", 254},
    };
    for (const Case& c : cases) {
        bool amountDisabled = false;
        WORD loaded = 0;
        EXPECT_EQ(Run<cFieldPatternPage>(
                      "Name",
                      [&](testkit::Modal& modal) {
                          // Looks for the chosen button before anything is changed, so it sees
                          // what the page loaded. The result stays 0 if none of the five is
                          // checked.
                          for (WORD b = 250; b <= 254; ++b)
                              if (modal.isChecked(b))
                                  loaded = b;
                          // Only the case with an own pattern types one, and it does so before
                          // pressing 254, the button for it.
                          if (*c.typed)
                              modal.setItemText(200, c.typed);
                          modal.press(c.button);
                          // Moving to the number field shows its edit disabled, and OK is then
                          // pressed from there. Name's pattern must be stored although Name is no
                          // longer the selected field.
                          SelectLine(modal, "Amount");
                          amountDisabled = !IsWindowEnabled(GetDlgItem(modal.window(), 200));
                          modal.press(kCommandOK);
                      },
                      [](cStructureFieldList& fields) {
                          cStoreStatus status;
                          fields.StorePatterns(status);
                      }),
                  1)
            << c.why;
        EXPECT_TRUE(amountDisabled) << c.why << ": a number field takes no pattern";
        EXPECT_EQ(Column(8)[0], c.stored) << c.why;
        EXPECT_EQ(loaded, c.loads) << c.why;
    }
    // A stored pattern equal to a ready one loads as its button.
    WORD loaded = 0;
    // The last case left the stored pattern empty, so button 251 can only come from the text that
    // the prepare step sets. The actions press nothing, so the run ends in Cancel.
    Run<cFieldPatternPage>(
        "Name",
        [&](testkit::Modal& modal) {
            for (WORD b = 250; b <= 254; ++b)
                if (modal.isChecked(b))
                    loaded = b;
        },
        [](cStructureFieldList&) {},
        [&](cStructureFieldList& fields) {
            fields.SetFieldText(fields.FindField("Name"), eFieldText::Pattern, cString(phone));
        });
    EXPECT_EQ(loaded, 251);
}

TEST_F(AttributePages, NoMoreThan115FieldsHaveAChoice) {
    std::string spec;
    // Builds "F1,F2,F3" and so on up to F116, one field more than may have a choice.
    for (int i = 1; i <= 116; ++i)
        spec += (i > 1 ? "," : "") + std::string("F") + std::to_string(i);
    Make(spec);
    // Every field but F116 has a choice already; giving F116 one is refused
    // on OK, and taking F1's away lets OK pass.
    auto allButLast = [](cStructureFieldList& fields) {
        // With 116 entries i runs from 0 to 114, which gives 115 fields a choice and leaves out
        // the last. The choices are set in the loaded list only and get to the engine when
        // StoreChoices runs after OK.
        for (WORD i = 0; i + 1 < fields.GetEntryCount(); ++i)
            fields.Lookup(fields.GetFieldIdByIndex(i))->choice = 1;
    };
    EXPECT_EQ(Run<cFieldChoicePage>(
                  "F116",
                  [&](testkit::Modal& modal) {
                      // Makes F116 the 116th field with a choice, so the OK that follows must be
                      // refused and the page must stay open.
                      modal.press(102);
                      modal.press(kCommandOK);
                      EXPECT_FALSE(modal.ended()) << "116 choices passed";
                      SelectLine(modal, "F1");
                      // Takes the choice of F1 away, which brings the count back from 116 to 115,
                      // and the next OK passes.
                      modal.press(100);
                      modal.press(kCommandOK);
                  },
                  [](cStructureFieldList& fields) {
                      cStoreStatus status;
                      fields.StoreChoices(status);
                  },
                  allButLast),
              1);
    // Exactly one box: the first OK raised it, and the second must not raise another.
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextTooManyChoices)});
    const std::vector<std::string> choices = Column(4);
    ASSERT_EQ(choices.size(), 116u);
    // The three values come from three places: F1 was reset to 0 by button 100, F2 has the 1 set
    // by the prepare step, and F116 has the 2 of button 102.
    EXPECT_EQ(choices[0], "0");
    EXPECT_EQ(choices[1], "1");
    EXPECT_EQ(choices[115], "2");
}

TEST_F(AttributePages, TheCheckPageKeepsTheRequiredMarkAndRefusesAnUnreadableCheck) {
    Make("Name:text,Qty:number,Photo:picture");
    auto storeChecks = [](cStructureFieldList& fields) {
        cStoreStatus status;
        fields.StoreChecks(status);
    };
    // A leading "!" in the stored check is the required mark, which the page shows as the box and
    // not in the edit. Thus "!1..5" typed with the box off is stored as it stands, but opens again
    // as "1..5" with the box on.
    struct Case {
        const char* why;
        const char* typed;
        bool box;
        std::string stored; // dbprobe's check of Qty
        std::string loads;  // what the edit shows when the page opens again
        bool boxLoads;
    } cases[] = {
        {"a criterion", " >10 ", false, ">10", ">10", false},
        {"the box alone", "", true, "!", "", true},
        {"a criterion and the box", "<5", true, "!<5", "<5", true},
        {"a typed mark stays without the box", "!1..5", false, "!1..5", "1..5", true},
        {"nothing", "", false, "", "", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run<cFieldCheckPage>(
                      "Qty",
                      [&](testkit::Modal& modal) {
                          modal.setItemText(200, c.typed);
                          // Set in both directions, as the page opens with what the case before
                          // stored. The last case starts with the box on, from "!1..5", and must
                          // turn it off to store nothing.
                          modal.setChecked(100, c.box);
                          modal.press(kCommandOK);
                      },
                      storeChecks),
                  1)
            << c.why;
        EXPECT_EQ(Column(6)[1], c.stored) << c.why;
        std::string loaded;
        bool boxLoaded = false;
        // Opens the page again only to read it. Nothing is pressed, so Run cancels it and
        // storeChecks is not called.
        Run<cFieldCheckPage>(
            "Qty",
            [&](testkit::Modal& modal) {
                loaded = modal.itemText(200);
                boxLoaded = modal.isChecked(100);
            },
            storeChecks);
        EXPECT_EQ(loaded, c.loads) << c.why;
        EXPECT_EQ(boxLoaded, c.boxLoads) << c.why;
    }

    // A check the engine cannot read keeps the page open on the field, with
    // the caret where the error is; a picture field's controls are disabled.
    boxes.clear();
    bool photoDisabled = false, stayed = false;
    DWORD caret = 0;
    EXPECT_EQ(Run<cFieldCheckPage>(
                  "Qty",
                  [&](testkit::Modal& modal) {
                      modal.setItemText(200, ">abc");
                      modal.press(kCommandOK);
                      // Noted right after the refused OK, because the second OK further down does
                      // end the page.
                      stayed = !modal.ended();
                      // EM_GETSEL writes the start of the selection to the address in its first
                      // parameter. SendMessage returns only when that is done, so caret can be
                      // used afterwards. A caret still at 0 would mean it was not moved to the
                      // error.
                      SendMessage(GetDlgItem(modal.window(), 200), EM_GETSEL,
                                  reinterpret_cast<WPARAM>(&caret), 0);
                      EXPECT_EQ(structtest::ListLines(modal.window())[1].substr(0, 4), "Qty:");
                      // The unreadable check has to go first, so that the change to Photo and the
                      // last OK do not meet it again.
                      modal.setItemText(200, "");
                      SelectLine(modal, "Photo");
                      photoDisabled = !IsWindowEnabled(GetDlgItem(modal.window(), 200)) &&
                                      !IsWindowEnabled(GetDlgItem(modal.window(), 100));
                      testkit::SaveWindowPng(modal.window(), "structure_check_page");
                      modal.press(kCommandOK);
                  },
                  storeChecks),
              1);
    EXPECT_TRUE(stayed);
    EXPECT_NE(caret, 0u);
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextCheckInError)});
    EXPECT_TRUE(photoDisabled);
    EXPECT_EQ(Column(6), (std::vector<std::string>{"", "", ""}));
}

TEST_F(AttributePages, ChecksSetOnThePageHoldBackRecordsThatFailThem) {
    Make("Name:text,Qty:number");
    ASSERT_EQ(Run<cFieldCheckPage>(
                  "Qty",
                  [&](testkit::Modal& modal) {
                      modal.setItemText(200, ">10");
                      // Moving on to Name must keep the criterion typed for Qty, so that a single
                      // OK stores the checks of both fields.
                      SelectLine(modal, "Name");
                      modal.setChecked(100, true);
                      modal.press(kCommandOK);
                  },
                  [](cStructureFieldList& fields) {
                      cStoreStatus status;
                      fields.StoreChecks(status);
                  }),
              1);
    const std::vector<std::string> ids = Column(0);
    ASSERT_EQ(ids.size(), 2u);
    // The engine calls below take field ids, not names. The probe lists the ids as text in column
    // 0, in the order in which the fields were created.
    const WORD nameId = WORD(std::stoi(ids[0])), qtyId = WORD(std::stoi(ids[1]));
    cDatabaseDoc doc(&app.app());
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    {
        const WORD n = doc.GetSession()->GetSessionNumber();
        // The first record fails the criterion, as 5 is not above 10, and the second lacks the
        // required name. Both are refused with the same status. The third meets both checks and is
        // added.
        struct Case {
            const char* name;
            const char* qty;
            DBSTATUS status;
        } cases[] = {{"Ann", "5", DBERR_REQUIRED}, {"", "12", DBERR_REQUIRED}, {"Ann", "12", 0}};
        for (const Case& c : cases) {
            // A new handle for each record, so that no text of the case before is carried into the
            // next.
            WORD h = 0;
            ASSERT_EQ(DbCreateHandle(n, &h, DBHANDLE_RECORD), 0);
            DbPutFieldText(n, h, nameId, c.name, WORD(std::strlen(c.name)));
            DbPutFieldText(n, h, qtyId, c.qty, WORD(std::strlen(c.qty)));
            // Not fatal, so that a wrong status still lets the handle be freed and the remaining
            // cases run.
            EXPECT_EQ(DbAddRecord(n, h), c.status) << c.name << "/" << c.qty;
            DbFreeHandle(n, h);
        }
    }
    doc.Close(0, 0);
}

TEST_F(AttributePages, TheValuePageStoresCodesOrATypedValue) {
    Make("Name:text,Qty:number,Born:date");
    auto storeValues = [](cStructureFieldList& fields) {
        cStoreStatus status;
        fields.StoreValues(status);
    };
    struct Case {
        const char* why;
        const char* field;
        WORD button;        // pressed after typing, 0 for none
        const char* typed;  // typed into the edit first
        std::string stored; // dbprobe's value of the field
        WORD loads;         // the button chosen when the page opens again
        std::string shows;  // what the edit shows then
    } cases[] = {
        {"today's date", "Born", 101, "", "Today", 101, ""},
        {"the next number", "Qty", 103, "", "Next number", 103, ""},
        {"typing chooses the own value", "Name", 0, "Ann", "Ann", 104, "Ann"},
        {"clearing the edit chooses none", "Name", 0, "  ", "", 100, ""},
    };
    const std::vector<std::string> names = Column(1);
    for (const Case& c : cases) {
        ASSERT_EQ(Run<cFieldValuePage>(
                      c.field,
                      [&](testkit::Modal& modal) {
                          // Typing comes before the button because a change of the edit chooses a
                          // button by itself: 104 for a text, 100 for blanks. Pressed last, the
                          // button under test has the final word.
                          modal.setItemText(200, c.typed);
                          if (c.button)
                              modal.press(c.button);
                          modal.press(kCommandOK);
                      },
                      storeValues),
                  1)
            << c.why;
        // Column(7) has one entry for each field in the same order as the names, so the position
        // of the name finds the value: Name 0, Qty 1, Born 2.
        const std::size_t row = std::find(names.begin(), names.end(), c.field) - names.begin();
        EXPECT_EQ(Column(7)[row], c.stored) << c.why;
        WORD loaded = 0;
        std::string shown;
        Run<cFieldValuePage>(
            c.field,
            [&](testkit::Modal& modal) {
                for (WORD b = 100; b <= 104; ++b)
                    if (modal.isChecked(b))
                        loaded = b;
                shown = modal.itemText(200);
            },
            storeValues);
        EXPECT_EQ(loaded, c.loads) << c.why;
        EXPECT_EQ(shown, c.shows) << c.why;
    }

    // A value the field's type cannot take is refused by the engine whole,
    // naming the field: nothing of the list is stored.
    DBSTATUS refused = 0;
    // The page itself accepts "abc" for the number field, and the refusal comes only when the list
    // is stored. Name gets the valid value "Bob" in the same run, to show that it is not stored
    // either.
    Run<cFieldValuePage>(
        "Qty",
        [&](testkit::Modal& modal) {
            modal.setItemText(200, "abc");
            SelectLine(modal, "Name");
            modal.setItemText(200, "Bob");
            testkit::SaveWindowPng(modal.window(), "structure_value_page");
            modal.press(kCommandOK);
        },
        [&](cStructureFieldList& fields) {
            // Caught inside the store step, so that Run still goes on to close the document.
            try {
                storeValues(fields);
            } catch (const cEngineError& e) {
                refused = e.GetStatus();
            }
        });
    EXPECT_EQ(refused, DBERR_BADVALUE);
    // These are the values the cases above left behind: Name was cleared by the last case, and Qty
    // and Born still have their codes.
    EXPECT_EQ(Column(7), (std::vector<std::string>{"", "Next number", "Today"}));
}

TEST_F(AttributePages, ValueCode1PresetsTodaysDate) {
    Make("Name:text,Born:date");
    ASSERT_EQ(Run<cFieldValuePage>(
                  "Born",
                  [&](testkit::Modal& modal) {
                      modal.press(101);
                      modal.press(kCommandOK);
                  },
                  [](cStructureFieldList& fields) {
                      cStoreStatus status;
                      fields.StoreValues(status);
                  }),
              1);
    // Born is the second field of the specification, hence row 1.
    const WORD born = WORD(std::stoi(Column(0)[1]));
    cDatabaseDoc doc(&app.app());
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    {
        const WORD n = doc.GetSession()->GetSessionNumber();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char today[32];
        // tm_mon counts from 0 and tm_year from 1900, so 0 is printed as month 1 and 100 as the
        // year 2000. The local day is used, not the UTC one.
        std::snprintf(today, sizeof today, "%d/%d/%d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900);
        auto textOf = [&](WORD h) {
            char buffer[64] = {};
            EXPECT_EQ(DbGetFieldText(n, h, born, buffer, sizeof buffer), 0);
            return std::string(buffer);
        };
        // One handle gets its values from DbRecordOp1089, the other gets today's date typed in.
        // Both are read back through the engine, so the comparison does not depend on the form in
        // which it writes dates.
        WORD entry = 0, typed = 0;
        ASSERT_EQ(DbCreateHandle(n, &entry, DBHANDLE_RECORD), 0);
        ASSERT_EQ(DbCreateHandle(n, &typed, DBHANDLE_RECORD), 0);
        ASSERT_EQ(DbRecordOp1089(n, entry), 0);
        ASSERT_EQ(DbPutFieldText(n, typed, born, today, WORD(std::strlen(today))), 0);
        // Checked on its own, because two empty texts would also pass as equal.
        EXPECT_FALSE(textOf(entry).empty());
        EXPECT_EQ(textOf(entry), textOf(typed));
        DbFreeHandle(n, entry);
        DbFreeHandle(n, typed);
    }
    doc.Close(0, 0);
}

// Each line of a page's list is the field's name and its value with the
// divider between; a field the page does not apply to is drawn grey.
TEST_F(AttributePages, TheListLinesShowNameAndValueAroundTheDivider) {
    Make("Name:text,Qty:number,Photo:picture");
    struct Line {
        std::string name, full;
        bool enabled;
    };
    std::vector<Line> lines;
    COLORREF divider = 0;
    Run<cFieldCheckPage>(
        "Name",
        [&](testkit::Modal& modal) {
            HWND list = GetDlgItem(modal.window(), kFieldList);
            for (int i = 0; i < 3; ++i) {
                // The list box keeps a pointer to each line's item as its item data, and the cast
                // gives null if that is not a cFieldPageItem. The assertion then leaves this
                // lambda, and Run cancels the page.
                auto* item = ObjectCast<cFieldPageItem>(reinterpret_cast<cObject*>(
                    SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
                ASSERT_NE(item, nullptr) << "line " << i;
                // Copied as strings and a flag, since the checks run after the page and its items
                // are gone.
                lines.push_back({item->GetText().Str(), structtest::ListLines(modal.window())[i],
                                 item->GetEnabled() != 0});
            }
            // The line of Qty drawn into a pane whose pixels can be read.
            cWindow frame(nullptr, cString("Line"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          cRect{0, 0, 300, 60});
            cPane pane(&frame, cRect{0, 0, 240, 20});
            // A white background, so that the grey of the divider cannot be mistaken for an
            // unpainted pane.
            pane.SetBackColor(RGB(255, 255, 255));
            auto* qty = ObjectCast<cFieldPageItem>(
                reinterpret_cast<cObject*>(SendMessage(list, LB_GETITEMDATA, 1, 0)));
            ASSERT_NE(qty, nullptr);
            qty->HighlightItem(pane, cRect{0, 0, 240, 16}, 2, 0);
            HDC dc = GetDC(pane.GetHandle());
            // The item is drawn 240 wide, so x = 120 is its middle, where the divider is expected.
            divider = GetPixel(dc, 120, 3);
            ReleaseDC(pane.GetHandle(), dc);
        },
        [](cStructureFieldList&) {},
        [](cStructureFieldList& fields) {
            // The value ends in a line break, and the line must still read "Qty:>10", without
            // anything of the break.
            fields.SetFieldText(fields.FindField("Qty"), eFieldText::Check, cString(">10\r\n"));
        });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "Name");
    EXPECT_EQ(lines[1].full, "Qty:>10") << "the value's first line";
    EXPECT_EQ(lines[2].full, "Photo:");
    EXPECT_TRUE(lines[0].enabled && lines[1].enabled);
    EXPECT_FALSE(lines[2].enabled) << "a picture field takes no check";
    EXPECT_EQ(divider, RGB(128, 128, 128)) << "the divider between the columns";
}

TEST_F(AttributePages, APictureOfTheTextPage) {
    Make("Name:text,Note:text");
    Run<cFieldTextPage>(
        "Name",
        [](testkit::Modal& modal) {
            // The text goes from the edit into the list when Note is selected and comes back when
            // Name is, so the picture shows a text that the page has loaded itself. Nothing is
            // stored, since the run ends in Cancel.
            modal.setItemText(200, "The name as the customer gives it.\r\nNo titles.");
            SelectLine(modal, "Note");
            SelectLine(modal, "Name");
            EXPECT_FALSE(testkit::SaveWindowPng(modal.window(), "structure_text_page").empty());
        },
        [](cStructureFieldList&) {});
}

} // namespace

namespace {

auto StoreFormats = [](cStructureFieldList& fields) {
    cStoreStatus status;
    fields.StoreFormats(status);
};

TEST_F(AttributePages, TheFormatPageShowsTheControlsOfTheFieldsType) {
    Make("Amount:number,Price:money,Name:text,Born:date");
    std::vector<std::string> lines;
    bool decimalsShown = false, stylesHiddenForNumber = false, settingsText = false;
    // Neither a list position nor LB_ERR, which is -1, so a value that was never read can be told
    // from a list without a selection.
    int loadedDecimals = -2;
    ASSERT_EQ(Run<cFieldFormatPage>(
                  "Amount",
                  [&](testkit::Modal& modal) {
                      HWND page = modal.window();
                      decimalsShown = IsWindowVisible(GetDlgItem(page, 160));
                      stylesHiddenForNumber = !IsWindowVisible(GetDlgItem(page, 101));
                      // No decimal choice shows the list's first entry.
                      loadedDecimals =
                          static_cast<int>(SendMessage(GetDlgItem(page, 160), LB_GETCURSEL, 0, 0));
                      // LB_SETCURSEL sends the page no notification, so the page has to read the
                      // list itself when the selection moves on to Price. Entry 3 is stored as 02,
                      // while entry 0, no choice, is stored as FF.
                      SendMessage(GetDlgItem(page, 160), LB_SETCURSEL, 3, 0); // 2 places
                      modal.setChecked(170, true);
                      SelectLine(modal, "Price");
                      modal.setChecked(170, true);
                      SelectLine(modal, "Name");
                      modal.press(101); // upper case
                      SelectLine(modal, "Born");
                      // The database's default form of dates, the first of the list.
                      settingsText = modal.itemText(200) == GroupText(kGroupDateFormats, 0) &&
                                     IsWindowVisible(GetDlgItem(page, 199));
                      // Taken while Born is selected, so the picture shows the controls of a date
                      // field.
                      testkit::SaveWindowPng(page, "structure_format_page");
                      lines = structtest::ListLines(page);
                      modal.press(kCommandOK);
                  },
                  StoreFormats),
              1);
    EXPECT_TRUE(decimalsShown);
    EXPECT_TRUE(stylesHiddenForNumber);
    EXPECT_TRUE(settingsText);
    EXPECT_EQ(loadedDecimals, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"Amount:2 Places,Commas", "Price:Commas",
                                               "Name:Upper Case", "Born:"}));
    // The nine bytes: type, alignment, style, decimals, commas, indexed.
    EXPECT_EQ(Column(3), (std::vector<std::string>{"010000000000020100", "020000000000FF0100",
                                                   "100000000100FF0000", "040000000000FF0000"}));

    // Clear all keeps each type and resets style, decimals and grouping.
    ASSERT_EQ(Run<cFieldFormatPage>(
                  "Amount",
                  [&](testkit::Modal& modal) {
                      // The page asks before it clears, and Run answers with the IDYES passed
                      // below. Unlike in the text page's test, OK follows, so the cleared formats
                      // are stored.
                      modal.press(kClearAllButton);
                      modal.press(kCommandOK);
                  },
                  StoreFormats, {}, IDYES),
              1);
    // Compared with the bytes before, Amount's 02 and 01 are back at FF and 00, the 01 of Price's
    // commas is 00, and so is the 01 of Name's style. The first bytes 01, 02, 10 and 04 are the
    // types and have not changed.
    EXPECT_EQ(Column(3), (std::vector<std::string>{"010000000000FF0000", "020000000000FF0000",
                                                   "100000000000FF0000", "040000000000FF0000"}));
}

} // namespace
