// The parts of the administration of users and groups that its dialogs
// cannot show: the access levels' states, the user record's password bytes,
// a group the engine refuses, and the administration refused while another
// program holds the users.

#include "structure/document/structure_mode.h"
#include "structure/fields/field_list.h"
#include "structure/security/field_right_object.h"
#include "structure/security/group_dialog.h"
#include "structure/security/user_record.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/engine_error.h"

#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using structtest::Probe;

namespace {

// Reading and writing are not mirror images: levels 2 and 3 both read as state 2, but state 2 is
// written as level 3. An entry read at level 2 and written back from its state would therefore
// come out as 3.
TEST(FieldRightObject, TheEnginesLevelsAndTheDialogsStates) {
    struct Case {
        BYTE level;
        WORD state;
    } reads[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const Case& c : reads)
        EXPECT_EQ(cFieldRightObject::LevelToState(c.level), c.state) << int{c.level};
    struct Write {
        WORD state;
        BYTE level;
    } writes[] = {{0, 0}, {1, 1}, {2, 3}};
    for (const Write& w : writes)
        EXPECT_EQ(cFieldRightObject::StateToLevel(w.state), w.level) << w.state;
    cFieldRightObject entry(7, cString("Salary"), nullptr, 1);
    EXPECT_EQ(entry.GetText().Str(), "Salary");
    EXPECT_EQ(entry.GetFieldId(), 7);
    // The entry is built with 1, which is the same number as a level and as a state, so three
    // steps must give 2, then wrap to 0, and end at 1 where they began.
    for (WORD next : {2, 0, 1}) {
        entry.NextDirection();
        EXPECT_EQ(entry.GetState(), next) << "three states, the last followed by the first";
    }
}

// One record is carried through all the steps, so each expectation depends on the calls before it.
// A new record already counts as carrying a password, an empty one; only KeepPassword turns that
// off.
TEST(UserRecord, PasswordBytes) {
    cUserRecord record;
    EXPECT_TRUE(record.CarriesPassword());
    EXPECT_TRUE(record.HasEmptyPassword());
    EXPECT_FALSE(record.SetPassword(cString("elevenchars"))) << "at most 10 characters";
    EXPECT_TRUE(record.HasEmptyPassword()) << "a refused password changes nothing";
    ASSERT_TRUE(record.SetPassword(cString("ten chars!")));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.Bytes())), "ten chars!");
    // The ten characters fill bytes 0 to 9, so the longest password still leaves byte 10 as the
    // zero that ends the string compared above.
    EXPECT_EQ(record.Byte(10), 0);
    record.KeepPassword();
    EXPECT_FALSE(record.CarriesPassword());
    // KeepPassword also wipes the bytes, so the password set earlier does not linger in a record
    // that no longer carries one.
    for (std::size_t at = 0; at < cUserRecord::kPasswordRoom; ++at)
        EXPECT_EQ(record.Byte(at), 0) << at;
    record.SetGroup(3);
    EXPECT_EQ(record.Category(), 3);
    // The privileged category takes the place of group 3 in what Category() returns; the two are
    // not combined.
    record.SetPrivileged(true);
    EXPECT_EQ(record.Category(), kCategoryPrivileged);
}

// Member order matters here: file is built from dir, and doc takes the application inside app, so
// both must be declared after what they use. Destruction runs the other way, and doc goes before
// app.
class Administration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Probe({"create", file, "Name:text,Salary:number"}).code, 0);
        // Eight groups are as many as the engine takes, so a test that adds one more meets the
        // refusal.
        for (int g = 1; g <= 8; ++g)
            ASSERT_EQ(Probe({"groups", file, "add", "G" + std::to_string(g)}).code, 0);
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The result is null if the mode document is of another type, so callers check it before use.
    cStructureModeDoc* Enter() {
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        EXPECT_EQ(doc.EnterMode(kModeStructure, 1), 1);
        testkit::Pump();
        return dynamic_cast<cStructureModeDoc*>(doc.GetModeDocument());
    }
    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("security.zdb");
    cDatabaseDoc doc{static_cast<cEventHandler*>(&app.app())};
};

TEST_F(Administration, AGroupTheEngineRefusesIsAFailureAndGetsNoLevels) {
    cStructureModeDoc* mode = Enter();
    ASSERT_NE(mode, nullptr);
    cStructureFieldList& fields = mode->GetFields();
    ASSERT_EQ(fields.RequestBegin(), 0);
    // The driver must exist before Run, which does not return until its dialog has been answered.
    testkit::ModalDriver driver([](testkit::Modal& m) {
        m.setItemText(kGroupNameEdit, "Ninth");
        m.press(kCommandOK);
    });
    cNewGroupDlg ninth(mode, fields);
    cString name;
    // Starting from 0 makes a Run that throws nothing fail the comparison below.
    WORD status = 0;
    try {
        ninth.Run(name, 0);
    } catch (const cEngineError& e) {
        status = e.GetStatus();
    }
    EXPECT_EQ(status, DBERR_TOOMANYGROUPS) << "the engine's refusal is not taken for a group";
    EXPECT_EQ(ninth.GetGroupNumber(), 0);
    EXPECT_EQ(fields.Request7Count(), 8);
    EXPECT_EQ(fields.RequestEnd(), 0);
    doc.Close(0, 0);
}

TEST_F(Administration, NeedsTheRightToChangeUsers) {
    ASSERT_EQ(Probe({"users", file, "add", "ADMIN", "A"}, "secret\n").code, 0);
    ASSERT_EQ(
        Probe({"--user", "ADMIN", "users", file, "add", "DESIGNER", "B"}, "secret\nowl4\n").code,
        0);
    std::vector<std::string> shown;
    int logins = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        // Message boxes are recorded by their text and other dialogs by their caption, all in one
        // list that keeps the order in which they appeared.
        shown.push_back(m.kind() == testkit::Modal::Kind::MessageBox ? m.text() : m.caption());
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            // MB_TYPEMASK strips the icon and default-button bits, leaving the button set. Yes/No
            // questions get No and every other box gets OK; logins is only counted for dialogs
            // that are not message boxes.
            m.press((m.style() & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK);
        } else if (logins++ == 0) {
            // The open's login; the second asks for a user who holds the right.
            m.setItemText(kLoginUserId, "DESIGNER");
            m.setItemText(kLoginPassword, "owl4");
            m.press(kCommandOK);
        } else {
            m.press(kCommandCancel);
        }
    });
    cStructureModeDoc* mode = Enter();
    ASSERT_NE(mode, nullptr) << "flag B holds the structure's right";
    // Opening the database has already recorded its login dialog, so the list is emptied to hold
    // only what the command brings up.
    shown.clear();
    EXPECT_EQ(mode->DoCommand(kCmdUsersAndGroups, 0, 0, 0), 1);
    // The engine offers a login of a user who holds the right; declined, the
    // missing right is said and no administration opens.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], structtest::GroupText(kGroupLoginMessages, kTextLoginQuestion));
    EXPECT_EQ(shown[1], structtest::GroupText(kGroupOpenMessages, kTextSecurityLocked));
    doc.Close(0, 0);
}

} // namespace
