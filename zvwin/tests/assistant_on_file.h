#pragma once
// What the tests of the query assistant in the running program share: a
// database made by the database tool (its fields and records each test's
// own), the program on it, the assistant chosen from the Mode menu, the
// dialogs' controls read and typed into, and stored scripts made.

#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_doc_mgr.h"
#include "query/assistant/ia_script_task.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace assistanttest {

// The customers the script tests ask about: their fields and records.
inline constexpr const char* kCustomerFields = "Name:text,City:text,Amount:money";
inline constexpr const char* kCustomerRecords = "Ada Smith\\tBoston\\t120\\n"
                                                "Bob Stone\\tSalem\\t80\\n"
                                                "Cy Smythe\\tBoston\\t45.50\\n"
                                                "Dee Park\\tPortland\\t300\\n"
                                                "Eve Lund\\tSalem\\t\\n";

// Control `id` anywhere in the dialog's window.
inline HWND Item(HWND window, int id) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
        if (const HWND inner = Item(child, id))
            return inner;
    }
    return nullptr;
}

inline std::string Text(HWND dialog, int id) {
    char text[2048] = {};
    GetWindowText(Item(dialog, id), text, sizeof text);
    return text;
}

// Clicked into, then typed, as the user does.
inline void TypeInto(HWND dialog, int id, const std::string& text) {
    const HWND edit = Item(dialog, id);
    ASSERT_NE(edit, nullptr);
    testkit::Click(edit, 4, 4);
    testkit::TypeText(edit, text);
    // The keys reach the field before the next click does.
    testkit::Pump();
}

inline std::vector<std::string> Lines(HWND list) {
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessage(list, LB_GETTEXTLEN, i, 0);
        std::string line(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(std::strlen(line.c_str()));
        out.push_back(line);
    }
    return out;
}

// A stored script of one step per question, each its choices as the
// dialogue records them (a typed text, "(end)" as Done takes it).
inline void StoreScript(cDbAppSession* session, const std::string& name,
                        std::initializer_list<std::vector<const char*>> questions) {
    cIAScriptTask task(session);
    for (const std::vector<const char*>& q : questions) {
        auto step = std::make_unique<cIAScriptStep>();
        for (const char* text : q)
            step->AddText(cString(text));
        task.GetScript().AddStep(std::move(step));
    }
    ASSERT_EQ(task.StoreEntry(name.c_str(), 0, 0), 0) << name;
}

class AssistantOnFile : public ::testing::Test {
protected:
    // The database of `fields` ("Name:text,..."), `records` one a line with
    // tabs between the values (printf's escapes), and the program on it.
    void MakeAndStart(const std::string& fields, const std::string& records) {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' " + fields);
        programtest::Probe("add '" + mFile + "'", records);
        Start();
    }
    void Start() {
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    void Restart() {
        programtest::CloseProgram(mProgram);
        Start();
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    cAddEditDocMgr* AddEdit() {
        return Database() ? dynamic_cast<cAddEditDocMgr*>(Database()->GetModeDocument()) : nullptr;
    }
    // The records add/edit mode shows, -1 outside it.
    int Records() {
        cAddEditDocMgr* mode = AddEdit();
        return mode ? static_cast<int>(mode->GetWorkDocument()->GetRecordCount()) : -1;
    }
    std::string Status() { return App().GetStatusBar()->GetMessage().Buffer(); }
    // The Mode menu's Query Assistant item: enabled, then clicked.
    void ChooseAssistant() {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
        bool enabled = false;
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.command == 12808)
                enabled = item.enabled;
        EXPECT_TRUE(enabled) << "the Query Assistant item is greyed";
        ASSERT_TRUE(testkit::ClickMenuItem("&Query Assistant..."));
        testkit::CloseMenus();
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("Customers.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

} // namespace assistanttest
