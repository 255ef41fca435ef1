// The query assistant as the user works it in the running program: chosen
// from the Mode menu (enabled), a question typed into its field with key
// presses and Next clicked, a choice taken from its list with a click, Done
// clicked; add/edit mode then shows the records the answer chooses. A
// refusal shows 8500/101 and selects from the word it stopped at; Close
// ends it with nothing carried out.

#include "zvwin/front_end_program.h"
#include "zvwin/tests/assistant_on_file.h"
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_doc_mgr.h"
#include "query/assistant/ia_script_task.h"
#include "query/query_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using assistanttest::Item;
using assistanttest::Lines;
using assistanttest::StoreScript;
using assistanttest::Text;
using assistanttest::TypeInto;

// The line must match in full, and the first match wins if two lines read the same. LB_GETITEMRECT
// answers in the list's client coordinates for the present scroll position, and nothing scrolls
// here, so the line has to be in view. A missing line is a non-fatal failure: the caller's step
// goes on and its later clicks still close the dialog.
void ClickLine(HWND list, const std::string& text) {
    const std::vector<std::string> lines = Lines(list);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != text)
            continue;
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        testkit::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return;
    }
    ADD_FAILURE() << "no line " << text;
}

// The five records are laid out so that counts tell answers apart. Boston is the City of two
// customers (Ada, Cy) but the Office of three (Ada, Bob, Cy); Salem is a City twice and never an
// Office; Paid is no for three (Bob, Cy, Eve). Changing a value here shifts the counts expected in
// the tests below.
class AssistantDialog : public assistanttest::AssistantOnFile {
protected:
    void SetUp() override {
        // The doubled backslashes hand the escapes on as text, for the database tool to turn into
        // tabs and line ends. Eve's two tabs in a row leave her Amount empty while keeping Paid in
        // its own column.
        MakeAndStart("Name:text,City:text,Office:text,Amount:money,Paid:yesno",
                     "Ada Smith\\tBoston\\tBoston\\t120\\tyes\\n"
                     "Bob Stone\\tSalem\\tBoston\\t80\\tno\\n"
                     "Cy Smythe\\tBoston\\tBoston\\t45.50\\tno\\n"
                     "Dee Park\\tPortland\\tPortland\\t300\\tyes\\n"
                     "Eve Lund\\tSalem\\tPortland\\t\\tno\\n");
    }
};

// Boston is a value of two fields, so the typed question cannot be finished by Next alone: the
// dialog has to ask which field is meant before Done can be used.
TEST_F(AssistantDialog, ATypedQuestionAndAClickedChoiceShowTheirRecords) {
    int dialogs = 0;
    std::vector<std::string> seen;
    // The driver has to exist before the menu item is chosen, because ChooseAssistant does not
    // come back until the modal dialog has closed. The whenWaiting steps are then taken in the
    // order they were queued, one for each time the dialog waits for the user.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        // An unexpected box is still answered after the failure is noted; left open, it would keep
        // the modal loop running and the test would never end.
        if (m.kind() != testkit::Modal::Kind::ClassDialog) {
            ADD_FAILURE() << "unexpected " << m.caption() << ": " << m.text();
            m.press(IDOK);
            return;
        }
        ++dialogs;
        EXPECT_EQ(m.caption(), "Query Assistant");
        m.whenWaiting([&](testkit::Modal& w) {
            EXPECT_NE(Text(w.window(), kAssistantPrompt).find("Type your question"),
                      std::string::npos);
            EXPECT_TRUE(IsWindowVisible(Item(w.window(), kAssistantTyped)));
            EXPECT_FALSE(IsWindowEnabled(Item(w.window(), kAssistantDone)));
            TypeInto(w.window(), kAssistantTyped, "show customers in Boston");
            EXPECT_EQ(Text(w.window(), kAssistantTyped), "show customers in Boston");
            testkit::ClickItem(w.window(), kAssistantNext);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            // Two fields hold Boston: the list offers them, and a double
            // click takes one.
            const HWND list = Item(w.window(), kAssistantChoices);
            // Copied out while the dialog is still up, since the comparison is made after it has
            // closed and its list is gone.
            seen = Lines(list);
            testkit::SaveWindowPng(w.window(), "assistant_dialog");
            EXPECT_TRUE(IsWindowVisible(list));
            RECT r{};
            // Index 0 is City. The middle of its rectangle is used so that the double click lands
            // on that line whatever the font height.
            SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
            testkit::DoubleClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            // No Next is clicked between the double click and this step, so Done being enabled
            // shows that the double click alone took the choice.
            EXPECT_TRUE(IsWindowEnabled(Item(w.window(), kAssistantDone)))
                << "(end) is the default";
            testkit::ClickItem(w.window(), kAssistantDone);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"City", "Office"}));
    cAddEditDocMgr* mode = AddEdit();
    ASSERT_NE(mode, nullptr);
    // Two records means City was used; had the choice gone to Office, the count would be three.
    EXPECT_EQ(mode->GetWorkDocument()->GetRecordCount(), 2);
    EXPECT_EQ(mode->GetWorkDocument()->PositionText().Str(), "Record: 1 of 2");
}

// No field is called colour, so reading stops there. The test follows the refusal from its message
// box back to the still open dialog, where the selection is read before Close.
TEST_F(AssistantDialog, ARefusalSaysSoAndSelectsFromTheWordItStoppedAt) {
    std::vector<std::string> boxes;
    DWORD selection = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        // The handler is called for the refusal's box as well as for the dialog, so the kind has
        // to be checked first; otherwise the dialog's steps would be queued on the box.
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.caption() + ": " + m.text());
            m.press(IDOK);
            return;
        }
        m.whenWaiting([&](testkit::Modal& w) {
            TypeInto(w.window(), kAssistantTyped, "show customers whose colour is red");
            testkit::ClickItem(w.window(), kAssistantNext);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            // EM_GETSEL writes the start of the selection through wParam; the null lParam says the
            // end is not wanted.
            SendMessage(Item(w.window(), kAssistantTyped), EM_GETSEL,
                        reinterpret_cast<WPARAM>(&selection), 0);
            testkit::ClickItem(w.window(), kAssistantClose);
        });
    });
    const int before = AddEdit() ? AddEdit()->GetWorkDocument()->GetRecordCount() : -1;
    ChooseAssistant();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Query Assistant: The question is not understood from the selected word "
                        "on. Change it and choose Next again.");
    // The offset counts from zero: "show " is 5 characters, "customers " 10 and "whose " 6, so
    // "colour" begins at 21.
    EXPECT_EQ(selection, 21u);
    ASSERT_NE(AddEdit(), nullptr);
    EXPECT_EQ(AddEdit()->GetWorkDocument()->GetRecordCount(), before)
        << "Close carried nothing out";
}

// Built from the lists with clicks: Back goes back one choice exactly,
// Start over to the typed question; Close carries nothing out.
TEST_F(AssistantDialog, BackAndStartOverGoBackExactly) {
    std::vector<std::vector<std::string>> lists;
    std::vector<bool> backEnabled;
    // Takes the offered list and the state of Back (0x203C) together, before the step clicks
    // anything, so both describe the same moment.
    auto keep = [&](testkit::Modal& w) {
        lists.push_back(Lines(Item(w.window(), kAssistantChoices)));
        backEnabled.push_back(IsWindowEnabled(Item(w.window(), 0x203C)) != 0);
    };
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        m.whenWaiting([&](testkit::Modal& w) {
            // At the typed question there is no list to keep, so just the state of Back is noted.
            // This is why backEnabled ends with four entries and lists with three.
            backEnabled.push_back(IsWindowEnabled(Item(w.window(), 0x203C)) != 0);
            testkit::ClickItem(w.window(), kAssistantNext); // an empty question: the starts
        });
        m.whenWaiting([&](testkit::Modal& w) {
            keep(w);
            ClickLine(Item(w.window(), kAssistantChoices), "find");
            testkit::ClickItem(w.window(), kAssistantNext);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            keep(w);
            testkit::ClickItem(w.window(), 0x203C);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            keep(w);
            // 0x2037 is Start over. It is clicked from the list of starts, which already counts as
            // past the typed question.
            testkit::ClickItem(w.window(), 0x2037);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            EXPECT_TRUE(IsWindowVisible(Item(w.window(), kAssistantTyped)))
                << "the typed question again";
            EXPECT_FALSE(IsWindowEnabled(Item(w.window(), 0x2037)));
            testkit::ClickItem(w.window(), kAssistantClose);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].front(), "show");
    EXPECT_EQ(lists[1], (std::vector<std::string>{"records", "Customers"}));
    EXPECT_EQ(lists[2], lists[0]) << "Back gave the starts again";
    // In order: off at the typed question, on at the starts, on after "find", and still on at the
    // starts after going back.
    EXPECT_EQ(backEnabled, (std::vector<bool>{false, true, true, true}));
}

// Letters typed into the choice list: with key characters the key takes
// its choice at once; without them a letter selects the first entry it
// begins, the next one that begins with it on the next press.
TEST_F(AssistantDialog, LettersTypedIntoTheListChooseAsTheyShould) {
    std::vector<std::string> questions;
    std::vector<int> selections;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        m.whenWaiting([&](testkit::Modal& w) { testkit::ClickItem(w.window(), kAssistantNext); });
        m.whenWaiting([&](testkit::Modal& w) {
            // The starts with their key characters: F is "find".
            const HWND list = Item(w.window(), kAssistantChoices);
            // The click gives the list the keyboard focus. It lands near the top, on the first
            // line, which is "show", so a question reading "find" afterwards can have come from
            // the key alone.
            testkit::Click(list, 10, 5);
            testkit::TypeText(list, "f");
            testkit::Pump();
        });
        m.whenWaiting([&](testkit::Modal& w) {
            // 0x201E shows the question as built so far. No Next was clicked after the letter, so
            // "find" here proves the key took its choice.
            questions.push_back(Text(w.window(), 0x201E));
            const HWND list = Item(w.window(), kAssistantChoices);
            // "records", "Customers": c selects Customers, r records.
            testkit::TypeText(list, "c");
            testkit::Pump();
            // From c the selection is 1. The following r has to search on from there and wrap
            // round to reach 0. The list being the same after both letters also shows that neither
            // was taken as a choice.
            selections.push_back(static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)));
            testkit::TypeText(list, "r");
            testkit::Pump();
            selections.push_back(static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)));
            testkit::ClickItem(w.window(), kAssistantClose);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(questions, (std::vector<std::string>{"find"}));
    EXPECT_EQ(selections, (std::vector<int>{1, 0}));
}

// Done on a question that deletes records asks first (8500/112): No keeps
// the dialogue open as it was; Yes carries it out, and the mass delete then
// asks its own question, whose No leaves the records as they are.
TEST_F(AssistantDialog, DoneOnAMassDeleteAsksFirst) {
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() != testkit::Modal::Kind::ClassDialog) {
            boxes.push_back(m.caption() + ": " + m.text());
            // The box is stored before it is answered, so size() is its number counting from one:
            // No to the first question, Yes to the second, No to the mass delete's own.
            m.press(boxes.size() == 2 ? IDYES : IDNO);
            return;
        }
        m.whenWaiting([&](testkit::Modal& w) {
            TypeInto(w.window(), kAssistantTyped, "delete the customers whose paid is no");
            testkit::ClickItem(w.window(), kAssistantNext);
        });
        // This Done brings up the first box, which is answered No. The dialog then waits again,
        // and that is what lets the next step run.
        m.whenWaiting([&](testkit::Modal& w) { testkit::ClickItem(w.window(), kAssistantDone); });
        m.whenWaiting([&](testkit::Modal& w) {
            EXPECT_NE(Text(w.window(), 0x201E).find("delete the customers"), std::string::npos)
                << "No kept the question";
            EXPECT_TRUE(IsWindowEnabled(Item(w.window(), kAssistantDone)));
            testkit::ClickItem(w.window(), kAssistantDone);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Query Assistant: This question changes or deletes records. Do you want to "
                        "carry it out?");
    EXPECT_EQ(boxes[1], boxes[0]);
    // Bob, Cy and Eve are the three whose Paid is no.
    EXPECT_EQ(boxes[2],
              "Mass Delete: 3 records match the retrieve spec. Do you want to delete them?");
    EXPECT_EQ(App().GetStatusBar()->GetMessage().Str(), "The script has finished.");
    ASSERT_NE(Database(), nullptr);
    // The total is asked of the engine, not of add/edit mode, whose count depends on the records a
    // question chose. A return of 0 is success.
    DWORD total = 0;
    EXPECT_EQ(DbGetDatabaseTotal(Database()->GetSession()->GetSessionNumber(), &total), 0);
    EXPECT_EQ(total, 5u) << "No to the mass delete's question deleted records";
}

// Repeat, at the first question only, replays the last question carried
// out, and Done carries it out again; a last question that no longer
// replays is told (caption 8500/103) and the dialogue starts again.
TEST_F(AssistantDialog, RepeatOffersTheLastQuestionAgain) {
    // repeatLater starts as true and doneAfterRepeat as false, the opposite of what a good run
    // gives, so a step that never ran cannot pass for one that did.
    struct Run {
        bool repeatAtStart = false;
        bool repeatLater = true;
        bool doneAfterRepeat = false;
        std::vector<std::string> boxes;
    };
    // One run of the assistant: `question` typed, or Repeat clicked.
    auto run = [&](const char* question) {
        Run r;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() != testkit::Modal::Kind::ClassDialog) {
                r.boxes.push_back(m.caption() + ": " + m.text());
                m.press(IDOK);
                return;
            }
            // The whole run fits in one step because the buttons are read straight after the
            // clicks that change them. A typed question must therefore need no further choice:
            // Salem is found in City alone, so Done can follow Next directly.
            m.whenWaiting([&](testkit::Modal& w) {
                r.repeatAtStart = IsWindowEnabled(Item(w.window(), kAssistantRepeat));
                if (question) {
                    TypeInto(w.window(), kAssistantTyped, question);
                    testkit::ClickItem(w.window(), kAssistantNext);
                    r.repeatLater = IsWindowEnabled(Item(w.window(), kAssistantRepeat));
                    testkit::ClickItem(w.window(), kAssistantDone);
                    return;
                }
                testkit::ClickItem(w.window(), kAssistantRepeat);
                r.doneAfterRepeat = IsWindowEnabled(Item(w.window(), kAssistantDone));
                // With Done disabled the dialog would stay open, so Close ends it and lets the run
                // return.
                if (r.doneAfterRepeat)
                    testkit::ClickItem(w.window(), kAssistantDone);
                else
                    testkit::ClickItem(w.window(), kAssistantClose);
            });
        });
        ChooseAssistant();
        EXPECT_EQ(driver.unanswered(), 0);
        return r;
    };
    const Run first = run("show the customers in Salem");
    EXPECT_FALSE(first.repeatAtStart) << "no last question yet";
    EXPECT_FALSE(first.repeatLater) << "past the first question";
    ASSERT_NE(AddEdit(), nullptr);
    EXPECT_EQ(AddEdit()->GetWorkDocument()->GetRecordCount(), 2);
    const Run sorted = run("sort by name");
    EXPECT_TRUE(sorted.repeatAtStart);
    // The sort chooses all five records, replacing the two from Salem, so the count shows that the
    // second question was carried out.
    EXPECT_EQ(AddEdit()->GetWorkDocument()->GetRecordCount(), 5);

    // The sort is the last question now; then one that no longer reads.
    const Run again = run(nullptr);
    EXPECT_TRUE(again.doneAfterRepeat);
    EXPECT_TRUE(again.boxes.empty());
    EXPECT_EQ(AddEdit()->GetWorkDocument()->GetRecordCount(), 5);
    auto broken = std::make_unique<cIAScriptList>();
    auto step = std::make_unique<cIAScriptStep>();
    step->AddText(cString("show customers whose colour is red"));
    broken->AddStep(std::move(step));
    // Ownership of the list passes to the database, and it takes the place of the sort as the last
    // question. It is put in directly because the dialog would refuse such a question if it were
    // typed.
    Database()->SetLastQuestion(std::move(broken));
    const Run failed = run(nullptr);
    EXPECT_FALSE(failed.doneAfterRepeat);
    EXPECT_EQ(failed.boxes, (std::vector<std::string>{"Script Step Not Understood: "
                                                      "show customers whose colour is red"}));
}

// Scripts run from a question's answer: one that runs another runs both; a
// script that runs itself stops with 8500/114 naming it.
TEST_F(AssistantDialog, AScriptRunsTheScriptsItNamesAndNeverItself) {
    cDbAppSession* session = Database()->GetSession();
    StoreScript(session, "Monthly", {{"show the customers in Salem", "(end)"}});
    // The sort shows all five records and Monthly then narrows them to two, so a final count of
    // two proves that the inner script ran, and ran last.
    StoreScript(session, "Outer", {{"sort by name", "(end)"}, {"run the script Monthly"}});
    StoreScript(session, "Loop", {{"run the script Loop"}});
    // A records value of -1 means the count must be what it was before the case, and a null box
    // means no message may appear.
    struct Case {
        const char* question;
        int records;
        const char* box;
    };
    const Case cases[] = {
        {"run the script Outer", 2, nullptr},
        // Nothing is carried out: the records shown stay.
        {"run the script Loop", -1,
         "Query Assistant: The script Loop runs itself or runs scripts more than eight deep, "
         "and was stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_NE(AddEdit(), nullptr);
        // Read anew for each case, as the first leaves its result behind: Loop starts from the two
        // records that Outer showed.
        const int before = AddEdit()->GetWorkDocument()->GetRecordCount();
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() != testkit::Modal::Kind::ClassDialog) {
                boxes.push_back(m.caption() + ": " + m.text());
                m.press(IDOK);
                return;
            }
            m.whenWaiting([&](testkit::Modal& w) {
                TypeInto(w.window(), kAssistantTyped, c.question);
                testkit::ClickItem(w.window(), kAssistantNext);
            });
            m.whenWaiting(
                [&](testkit::Modal& w) { testkit::ClickItem(w.window(), kAssistantDone); });
        });
        ChooseAssistant();
        EXPECT_EQ(driver.unanswered(), 0);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        } else {
            // boxes.front() is evaluated when the expectation fails, and then the vector is not
            // empty; on success the streamed part is skipped.
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        }
        // The mode document is looked up again instead of being kept from before the run, since a
        // script's answer may have changed what is shown.
        ASSERT_NE(AddEdit(), nullptr);
        EXPECT_EQ(AddEdit()->GetWorkDocument()->GetRecordCount(),
                  c.records < 0 ? before : c.records);
    }
}

} // namespace
