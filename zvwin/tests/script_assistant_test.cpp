// The query assistant with scripts as the user works it: reached from the
// plain assistant's Switch, three questions asked one after another, moved
// between with the Up and Down keys, saved under a name through Save As,
// and carried out by Done one after another; a stored script opened from
// the chooser shows its questions; one recorded with other language data
// is refused when run but opens for editing.

#include "zvwin/front_end_program.h"
#include "zvwin/tests/assistant_on_file.h"
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_doc_mgr.h"
#include "query/assistant/ia_script_task.h"
#include "query/assistant/script_preference.h"
#include "query/query_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "foundation/core/preferences.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using assistanttest::Text;

// The question display's selected text.
std::string Selected(HWND dialog) {
    const HWND edit = GetDlgItem(dialog, kAssistantQuestion);
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return Text(dialog, kAssistantQuestion).substr(start, end - start);
}

void Ask(HWND dialog, const std::string& question) {
    const HWND edit = GetDlgItem(dialog, kAssistantTyped);
    ASSERT_TRUE(IsWindowVisible(edit)) << "no field to type into";
    testkit::Click(edit, 4, 4);
    testkit::TypeText(edit, question);
    testkit::Pump();
    testkit::ClickItem(dialog, kAssistantNext);
}

// The next (`down`) or previous question: the Down or Up key in the
// typed-text field, or, while the list offers choices (where the keys move
// the selection), the button.
void Move(HWND dialog, bool down) {
    const HWND edit = GetDlgItem(dialog, kAssistantTyped);
    if (IsWindowVisible(edit))
        testkit::PressKey(edit, down ? VK_DOWN : VK_UP);
    else
        testkit::ClickItem(dialog, down ? kScriptNextQuestion : kScriptPrevious);
    testkit::Pump();
}

class ScriptAssistant : public assistanttest::AssistantOnFile {
protected:
    void SetUp() override {
        MakeAndStart("Name:text,City:text,Office:text,Amount:money",
                     "Ada Smith\\tBoston\\tBoston\\t120\\n"
                     "Bob Stone\\tSalem\\tBoston\\t80\\n"
                     "Cy Smythe\\tBoston\\tBoston\\t45.50\\n"
                     "Dee Park\\tPortland\\tPortland\\t300\\n"
                     "Eve Lund\\tSalem\\tPortland\\t\\n");
    }
};

TEST_F(ScriptAssistant, ThreeQuestionsRecordedSavedAndCarriedOut) {
    std::vector<std::string> captions, displays, selections, boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.caption() + ": " + m.text());
            m.press(IDOK);
            return;
        }
        captions.push_back(m.caption());
        if (captions.size() == 1) {
            // The plain assistant: Switch.
            m.whenWaiting([&](testkit::Modal& w) {
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w.window(), kAssistantSwitch)));
                testkit::ClickItem(w.window(), kAssistantSwitch);
            });
            return;
        }
        if (m.caption() != "Query Assistant with Scripts") {
            // The save-as dialog: the name typed, OK.
            const HWND edit = GetDlgItem(m.window(), kTaskNameEdit);
            SetFocus(edit);
            testkit::TypeText(edit, "Monthly");
            testkit::Pump();
            m.press(kCommandOK);
            return;
        }
        m.whenWaiting([&](testkit::Modal& w) {
            const HWND d = w.window();
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kAssistantDone)));
            Ask(d, "show the customers in Salem");
            // "(end)" taken: the question is complete, and the next one is
            // asked at once.
            const HWND list = GetDlgItem(d, kAssistantChoices);
            testkit::PressKey(list, VK_END);
            testkit::Pump();
            const int last = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
            ASSERT_EQ(assistanttest::Lines(list).at(static_cast<std::size_t>(last)), "(end)");
            testkit::ClickItem(d, kAssistantNext);
            Ask(d, "sort by name");
            // A double click on "(end)" completes the second question too.
            {
                const std::vector<std::string> lines = assistanttest::Lines(list);
                const auto end = std::find(lines.begin(), lines.end(), "(end)");
                ASSERT_NE(end, lines.end());
                RECT r{};
                SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(end - lines.begin()),
                            reinterpret_cast<LPARAM>(&r));
                testkit::DoubleClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                testkit::Pump();
            }
            Ask(d, "find records whose amount is over 100");
            displays.push_back(Text(d, kAssistantQuestion));
            selections.push_back(Selected(d));
            testkit::SaveWindowPng(d, "script_assistant_dialog");
            // Up twice: the first question is the current one again.
            Move(d, false);
            Move(d, false);
            selections.push_back(Selected(d));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kScriptDelete)));
            testkit::ClickItem(d, kScriptSaveAs);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kScriptDelete)));
            displays.push_back(Text(d, kScriptChooser));
            testkit::ClickItem(d, kAssistantDone);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Query Assistant");
    EXPECT_EQ(captions[1], "Query Assistant with Scripts");
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_NE(displays[0].find("in Salem"), std::string::npos) << displays[0];
    EXPECT_NE(displays[0].find("\r\n\r\n"), std::string::npos) << displays[0];
    EXPECT_NE(displays[0].find("sort by name"), std::string::npos) << displays[0];
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_NE(selections[0].find("over 100"), std::string::npos) << selections[0];
    EXPECT_NE(selections[1].find("Salem"), std::string::npos) << selections[1];
    EXPECT_EQ(displays[1], "Monthly") << "the chooser shows the name saved";
    // Done carried out the three in turn: the last one's records show.
    EXPECT_EQ(Records(), 2);
    EXPECT_EQ(Status(), "The script has finished.");
    cIAScriptTask task(Database()->GetSession());
    ASSERT_EQ(task.FindByName(cString("Monthly"), 0), 0);
    EXPECT_EQ(task.GetScript().Count(), 3u);
    EXPECT_NE(task.GetScript().GetOptionA(), 0);
    EXPECT_EQ(programtest::Probe("items '" + mFile + "' 25").find("Monthly") != std::string::npos,
              true);
}

// A script recorded with other language data is refused when run; the
// chooser opens it for editing all the same.
TEST_F(ScriptAssistant, AnotherEditionsScriptIsRefusedWhenRunAndOpensForEditing) {
    {
        cIAScriptTask task(Database()->GetSession());
        auto step = std::make_unique<cIAScriptStep>();
        step->AddText(cString("show the customers in Salem"));
        step->AddText(cString("(end)"));
        task.GetScript().AddStep(std::move(step));
        task.GetScript().SetOptionA(0xEE);
        task.GetScript().SetOptionB(0xEE);
        ASSERT_EQ(task.StoreEntry("Old", 0, 0), 0);
    }
    std::vector<std::string> boxes;
    std::string shown, kept;
    int discardAnswer = IDNO;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(m.text().find("Discard") != std::string::npos ? discardAnswer : IDOK);
            return;
        }
        if (m.caption() == "Query Assistant") {
            m.whenWaiting([&](testkit::Modal& w) {
                if (boxes.empty()) {
                    Ask(w.window(), "run the script Old");
                    testkit::ClickItem(w.window(), kAssistantDone);
                } else {
                    testkit::ClickItem(w.window(), kAssistantSwitch);
                }
            });
            return;
        }
        m.whenWaiting([&](testkit::Modal& w) {
            // A question not saved: choosing another script asks first, and
            // No keeps it.
            Ask(w.window(), "sort by name");
            // The chooser: the new script, then the last question, then Old.
            const HWND chooser = GetDlgItem(w.window(), kScriptChooser);
            SetFocus(chooser);
            testkit::PressKey(chooser, VK_END);
            testkit::Pump();
            kept = Text(w.window(), kAssistantQuestion);
            discardAnswer = IDYES;
            SetFocus(chooser);
            testkit::PressKey(chooser, VK_END);
            testkit::Pump();
            shown = Text(w.window(), kAssistantQuestion);
            testkit::ClickItem(w.window(), kAssistantClose);
        });
    });
    ChooseAssistant();
    const int before = Records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("another edition"), std::string::npos) << boxes[0];
    EXPECT_EQ(Records(), before);
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(boxes.size(), 3u) << "asked twice whether to discard the question";
    EXPECT_EQ(kept, "sort by name");
    EXPECT_NE(shown.find("Salem"), std::string::npos) << shown;
}

// A field chosen from the list is kept by its id: renamed since, the
// script still runs; deleted since, the step is told with "(deleted field)"
// in its place and the run ends there.
TEST_F(ScriptAssistant, AChosenFieldReplaysRenamedAndStopsTheRunDeleted) {
    cDbAppSession* session = Database()->GetSession();
    const WORD city = Database()->GetSession()->GetDatabase()->FindField("City");
    ASSERT_NE(city, 0);
    // The text a field chosen is recorded as: its two marks and 2n + 257.
    auto token = [](WORD field) {
        const WORD value = static_cast<WORD>(2 * field + 257);
        const char text[] = {'\xFF', '\xFD', static_cast<char>(value & 0xFF),
                             static_cast<char>(value >> 8), 0};
        return cString(text);
    };
    for (auto [name, field] : {std::pair<const char*, WORD>{"ByCity", city}, {"Gone", 99}}) {
        cIAScriptTask task(session);
        auto step = std::make_unique<cIAScriptStep>();
        step->AddText(cString("show customers in Boston"));
        step->AddText(token(field));
        step->AddText(cString("(end)"));
        task.GetScript().AddStep(std::move(step));
        ASSERT_EQ(task.StoreEntry(name, 0, 0), 0);
    }
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec20(session->GetSessionNumber(), &list), 0);
    ASSERT_EQ(DbPutFieldText(session->GetSessionNumber(), list, city, "Town", 4), 0);
    ASSERT_EQ(DbPutFieldSpec20(session->GetSessionNumber(), list), 0);
    DbFreeHandle(session->GetSessionNumber(), list);

    struct Case {
        const char* question;
        int records;
        const char* box;
    };
    const Case cases[] = {
        {"run the script ByCity", 2, nullptr},
        {"run the script Gone", 2,
         "Script Step Not Understood: show customers in Boston\r\n(deleted field)\r\n(end)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.caption() + ": " + m.text());
                m.press(IDOK);
                return;
            }
            m.whenWaiting([&](testkit::Modal& w) {
                Ask(w.window(), c.question);
                testkit::ClickItem(w.window(), kAssistantDone);
            });
        });
        ChooseAssistant();
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_EQ(Records(), c.records);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        }
    }
}

// A stored script opened in the chooser: a question inserted before the
// current one and deleted again; the script deleted leaves the script menu,
// the scripts after it moving up.
TEST_F(ScriptAssistant, InsertDeleteAQuestionAndDeleteTheScriptFromTheMenu) {
    cDbAppSession* session = Database()->GetSession();
    for (const char* name : {"Rich", "Salem"}) {
        cIAScriptTask task(session);
        auto step = std::make_unique<cIAScriptStep>();
        step->AddText(cString(std::string(name) == "Rich" ? "find records whose amount is over 100"
                                                          : "show the customers in Salem"));
        step->AddText(cString("(end)"));
        task.GetScript().AddStep(std::move(step));
        ASSERT_EQ(task.StoreEntry(name, 0, 0), 0);
    }
    cScriptPreference(&App(), session).SaveScripts({cString("Rich"), cString("Salem")});
    Database()->RecountStoredScripts();
    std::vector<std::string> boxes;
    bool typedAfterInsert = false, listAfterDelete = false;
    std::string displayAfterInsert;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(IDYES);
            return;
        }
        if (m.caption() == "Query Assistant") {
            m.whenWaiting(
                [&](testkit::Modal& w) { testkit::ClickItem(w.window(), kAssistantSwitch); });
            return;
        }
        m.whenWaiting([&](testkit::Modal& w) {
            const HWND d = w.window();
            const HWND chooser = GetDlgItem(d, kScriptChooser);
            SetFocus(chooser);
            testkit::PressKey(chooser, VK_DOWN); // Rich, after the new script
            testkit::Pump();
            EXPECT_EQ(Text(d, kScriptChooser), "Rich");
            testkit::ClickItem(d, kScriptInsert);
            typedAfterInsert = IsWindowVisible(GetDlgItem(d, kAssistantTyped));
            displayAfterInsert = Text(d, kAssistantQuestion);
            testkit::ClickItem(d, kScriptDeleteQuestion);
            listAfterDelete = IsWindowVisible(GetDlgItem(d, kAssistantChoices));
            testkit::ClickItem(d, kScriptDelete);
            EXPECT_EQ(Text(d, kScriptChooser), "(New Script)");
            testkit::ClickItem(d, kAssistantClose);
        });
    });
    ChooseAssistant();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_TRUE(typedAfterInsert) << "the new question is typed";
    EXPECT_NE(displayAfterInsert.find("over 100"), std::string::npos) << displayAfterInsert;
    EXPECT_TRUE(listAfterDelete) << "Rich's question is the current one again";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Rich"), std::string::npos) << boxes[0];
    EXPECT_NE(session->StoredItemExists(kItemKindScript, "Rich", 0), 0);
    const std::vector<cString> menu = cScriptPreference(&App(), session).Load();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].Str(), "Salem");
}

// With the Assistant preference set, the Mode menu offers the assistant
// with scripts, which opens at once.
TEST_F(ScriptAssistant, TheAssistantPreferenceOpensTheAssistantWithScripts) {
    App().GetPreferences()->mAssistant = 1;
    std::vector<std::string> captions;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        captions.push_back(m.caption());
        m.whenWaiting([&](testkit::Modal& w) { testkit::ClickItem(w.window(), kAssistantClose); });
    });
    ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
    ASSERT_TRUE(testkit::ClickMenuItem("&Query Assistant with Scripts..."));
    testkit::CloseMenus();
    for (int round = 0; round < 4; ++round)
        App().ProcessMessages();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"Query Assistant with Scripts"}));
}

// A script run from the script menu: Space pressed while step 2 runs (here, to answer its question)
// stops the script after that step.
TEST_F(ScriptAssistant, SpaceDuringAStepStopsTheScriptAfterIt) {
    cDbAppSession* session = Database()->GetSession();
    assistanttest::StoreScript(session, "Three",
                               {{"show the customers in Salem", "(end)"},
                                {"delete the customers whose amount is under 50", "(end)"},
                                {"sort by name", "(end)"}});
    cScriptPreference(&App(), session).SaveScripts({cString("Three")});
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        boxes.push_back(m.text());
        // Space on the question's focused button answers it.
        testkit::PressKey(m.window(), VK_SPACE);
        testkit::Pump();
        if (!m.ended())
            m.press(IDNO);
    });
    ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
    ASSERT_TRUE(testkit::ClickMenuItem("Scri&pts"));
    ASSERT_TRUE(testkit::ClickMenuItem("&1 Three"));
    testkit::CloseMenus();
    for (int round = 0; round < 4; ++round)
        App().ProcessMessages();
    EXPECT_EQ(driver.unanswered(), 0);
    ASSERT_EQ(boxes.size(), 1u) << "the mass delete's question";
    EXPECT_EQ(Status(), "The script was stopped.");
    EXPECT_EQ(Database()->GetCurrentMode(), kModeMassDelete) << "step 3 did not run";
}

} // namespace
