// Structure mode on a real database: the database taken to the user while
// the mode is current, given back when it is left, and the mode refused
// while another program has the database open; the commands that wait for
// their dialogs say so in the status bar.

#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/document/mode_document.h"
#include "engine/engine_ids.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/child_process.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using structtest::GroupText;
using structtest::Probe;

namespace {

class StructureMode : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Probe({"create", file, "Name:text"}).code, 0); }
    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("mode.zdb");
    std::vector<std::string> captions;
    // Every dialog is left with Cancel, every box with OK.
    testkit::ModalDriver driver{[this](testkit::Modal& modal) {
        captions.push_back(modal.caption());
        modal.press(modal.kind() == testkit::Modal::Kind::ClassDialog ? 3 : IDOK);
    }};
};

TEST_F(StructureMode, TheDatabaseIsTheUsersWhileTheModeIsCurrent) {
    cDatabaseDoc doc(&app.app());
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    {
        // Another program has it open: the lock dialog, and the mode stays.
        testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "open", file});
        ASSERT_EQ(holder.ReadLine(), "open");
        EXPECT_EQ(doc.EnterMode(kModeStructure, 1), 0);
        EXPECT_EQ(doc.GetCurrentMode(), kModeAddEdit);
        EXPECT_EQ(captions.size(), 1u);
    }
    ASSERT_EQ(doc.EnterMode(kModeStructure, 1), 1);
    EXPECT_EQ(doc.GetCurrentMode(), kModeStructure);
    EXPECT_NE(Probe({"dump", file}).code, 0) << "another program opened the user's database";

    // The commands whose dialogs are not there yet say so.
    cVantorStatusBar* bar = app.app().GetStatusBar();
    ASSERT_NE(bar, nullptr);
    for (WORD command : {kCmdFormatSettings, kCmdRestrictions, kCmdTextPair, kCmdEngineOption,
                         kCmdStructureTable}) {
        bar->ClearMessage();
        doc.GetModeDocument()->DoCommand(command, 0, 0, 0);
        EXPECT_EQ(bar->GetMessage().Str(), GroupText(kGroupStructure, kTextNotYet)) << command;
    }

    // Left, the mode gives the lock back: another program opens it again.
    ASSERT_EQ(doc.EnterMode(kModeAddEdit, 1), 1);
    structtest::ProbeResult dump = Probe({"dump", file});
    EXPECT_EQ(dump.code, 0) << dump.err;
    doc.Close(0, 0);
    structtest::ProbeResult lock = Probe({"lock", file});
    EXPECT_EQ(lock.code, 0) << lock.err;
}

} // namespace
