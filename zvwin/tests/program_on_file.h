#pragma once
// What the tests of the running program on a database file share: the
// database tool run beside it, and the program closed as the user closes it.

#include "zvwin/front_end_program.h"

#include "query/add_edit_doc_mgr.h"

#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"

#include "engine/document/database_doc.h"
#include "engine/session/db_database.h"

#include "engine/engine_ids.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace programtest {

// Runs the database tool with `arguments`, `input` (printf's escapes
// understood) on its standard input, expecting it to succeed; its output.
inline std::string Probe(const std::string& arguments, const std::string& input = "") {
    const std::string probe = (testkit::BinDir() / "dbprobe").string() + " " + arguments;
    const testkit::CommandResult result =
        testkit::RunCommand(input.empty() ? probe : "printf '" + input + "' | " + probe);
    EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.output;
    return result.output;
}

// Lets the program handle what its last step queued: its own loop's
// messages, then the window system's.
inline void Settle(cVantorApp& app) {
    for (int round = 0; round < 4; ++round)
        app.ProcessMessages();
    testkit::Pump();
}

// Closes the main frame as the user does; the program's loop ends with 0.
// A program that refuses to close (a question nobody answered) fails the
// test and is ended all the same, so that no test waits for ever.
inline void CloseProgram(std::unique_ptr<cFrontEndProgram>& program) {
    const HWND frame = program->GetApplication()->GetMainFrame()->GetHandle();
    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    testkit::Pump();
    if (IsWindow(frame)) {
        ADD_FAILURE() << "the program refused to close";
        PostQuitMessage(0);
    }
    EXPECT_EQ(program->Run(), 0);
    program.reset();
}

// Clicks `item` of the menu `title` of the frame's menu bar, as the user
// does, when it is there and enabled; the menus are closed after. Whether
// it was clicked.
inline bool ChooseFromMenuBar(HWND frame, const std::string& title, const std::string& item) {
    if (!testkit::OpenMenu(frame, title))
        return false;
    bool enabled = false;
    for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
        if (shown.text == item)
            enabled = shown.enabled;
    if (enabled)
        testkit::ClickMenuItem(item);
    testkit::CloseMenus();
    return enabled;
}

// The lines of a text, without their line feeds.
using testkit::Lines;

// The add/edit mode of the program's database, or null when it is in
// another mode.
inline cAddEditDocMgr* AddEditManager(cFrontEndProgram& program) {
    auto* database = dynamic_cast<cDatabaseDoc*>(program.GetApplication()->GetActiveDocument());
    return database ? dynamic_cast<cAddEditDocMgr*>(database->GetModeDocument()) : nullptr;
}

// Starts the program on `file` into `program`; the work document of its
// add/edit mode (the records and their two views), or null when the
// program did not open the database in it.
inline cAddEditModeDoc* OpenInAddEditMode(std::unique_ptr<cFrontEndProgram>& program,
                                          const std::string& file) {
    program = std::make_unique<cFrontEndProgram>(std::vector<std::string>{file});
    EXPECT_TRUE(program->Start());
    testkit::Pump();
    cAddEditDocMgr* manager = AddEditManager(*program);
    return manager ? manager->GetWorkDocument() : nullptr;
}

// The view of the mode's records shown now, its form view and its table
// view.
inline cAddEditDocument& View(cAddEditModeDoc& mode) {
    return *mode.GetActiveView();
}
inline cAddEditFormDoc& Form(cAddEditModeDoc& mode) {
    return *mode.GetFormDoc();
}
inline cAddEditTableDoc& Table(cAddEditModeDoc& mode) {
    return *mode.GetTableDoc();
}
// The record table while the table view is shown, else null.
inline cAddEditTableView* ShownTable(cAddEditModeDoc& mode) {
    return mode.GetTableViewFlag() ? mode.GetTableDoc()->GetTableView() : nullptr;
}

// A test of the running program on database files of its own: the window
// system there, the database tool at hand, the program (when one was
// started) closed at the end.
class ProgramOnFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    void TearDown() override {
        if (mProgram)
            CloseProgram(mProgram);
    }
    std::string Probe(const std::string& arguments, const std::string& input = "") {
        return programtest::Probe(arguments, input);
    }
    WORD FieldId(cAddEditModeDoc& mode, const char* label) {
        return mode.GetContext()->GetDatabase()->FindField(label);
    }

    std::unique_ptr<cFrontEndProgram> mProgram;
};

// A blue square, 40 by 40, as a metafile picture on the clipboard.
inline void PutPictureOnClipboard() {
    cPictureRecorder recorder(cRect{0, 0, 40, 40});
    recorder.FillRect(cRect{0, 0, 40, 40}, RGB(0, 0, 255));
    const METAFILEPICT picture{MM_ANISOTROPIC, 1058, 1058, recorder.TakeMetaFile()};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof picture);
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();
}

// Logs in to the program as `user` with `password` at its first login; a
// login asked again (for a right the user lacks) is given up. Message boxes
// are answered (Yes to a question, else OK) and their texts kept.
class LoginAs {
public:
    LoginAs(std::string user, std::string password)
        : mUser(std::move(user)), mPassword(std::move(password)),
          mDriver([this](testkit::Modal& m) { Answer(m); }) {}
    LoginAs(const LoginAs&) = delete;
    LoginAs& operator=(const LoginAs&) = delete;

    int logins = 0;
    std::vector<std::string> boxes;

private:
    void Answer(testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press((m.style() & MB_YESNO) ? IDYES : IDOK);
        } else if (logins++ == 0) {
            m.setItemText(kLoginUserId, mUser);
            m.setItemText(kLoginPassword, mPassword);
            m.press(2);
        } else {
            m.press(3);
        }
    }

    std::string mUser;
    std::string mPassword;
    testkit::ModalDriver mDriver;
};

} // namespace programtest
