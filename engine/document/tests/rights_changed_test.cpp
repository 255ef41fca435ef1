// The database document when the user's rights change under it, on the
// real engine: another program gives the user's group no access to a field,
// and at the document's next engine call the current search and sort that
// name the field are dropped, while those that do not are kept.
#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/document/tests/document_env.h"
#include "engine/session/db_database.h"

#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {

class RightsChanged : public ::testing::Test {
protected:
    void SetUp() override { mProgram = std::make_unique<doctest::ProgramApp>(); }
    // A database of a name and a salary, its administrator and a clerk in
    // the group Sales.
    void MakeStaff(const std::string& file) {
        mFile = file;
        cDbAppSession maker(mFile.c_str(), &mProgram->app());
        maker.CreateDatabase();
        cDbDatabase& db = *maker.GetDatabase();
        DBFIELDFORMAT format{};
        format.decimals = -1;
        for (auto [label, type, id] : {std::tuple{"Name", DBTYPE_TEXT, &mName},
                                       std::tuple{"Salary", DBTYPE_NUMBER, &mSalary}}) {
            format.type = type;
            ASSERT_EQ(db.GetFieldList(label, &format, id), 0);
        }
        ASSERT_EQ(db.RequestBegin(), 0);
        ASSERT_EQ(db.Request8(cString("Sales")), 0);
        for (auto [name, password, flag, group] :
             {std::tuple{"ADMIN", "secret", 12, 0}, std::tuple{"CLERK", "tiger7", 14, 1}}) {
            BYTE entry[20] = {};
            std::memcpy(entry, password, std::strlen(password));
            entry[flag] = 1;
            entry[19] = static_cast<BYTE>(group);
            db.Request2(cString(name), entry);
        }
        db.RunSessionRequest();
        maker.CloseDatabase();
    }
    // Another program, logged in as the administrator, gives the clerk's
    // group no access to `field`.
    void HideFromSales(WORD field) {
        Preferences().SetDefaultUserID(cString("admin"));
        Preferences().SetDefaultPassword(cString("secret"));
        cDbAppSession admin(mFile.c_str(), &mProgram->app());
        ASSERT_EQ(admin.OpenDatabase(), 0);
        cDbDatabase& db = *admin.GetDatabase();
        ASSERT_EQ(db.RequestBegin(), 0);
        db.Request13(field, 1, 3);
        db.RunSessionRequest();
        admin.CloseDatabase();
    }
    cPreferences& Preferences() { return *(*mProgram)->GetPreferences(); }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    WORD mName = 0, mSalary = 0;
};

} // namespace

TEST_F(RightsChanged, ASearchOrSortOnAFieldTheUserMayNoLongerUseIsDropped) {
    struct Case {
        const char* what;
        bool searchOnSalary, sortOnSalary;
    } cases[] = {
        {"both on the field hidden", true, true},
        {"the search only", true, false},
        {"neither", false, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeStaff(mDir.file("staff" + std::to_string(++made) + ".zdb"));
        Preferences().SetDefaultUserID(cString("clerk"));
        Preferences().SetDefaultPassword(cString("tiger7"));
        cDatabaseDoc doc(&mProgram->app());
        const cString name(mFile);
        ASSERT_EQ(doc.Open(&name), 1);
        cDocRetrieveSpec& search = *doc.GetRetrieveSpec();
        cDocSortSpec& sort = *doc.GetSortSpec();
        ASSERT_EQ(search.PutFieldText(c.searchOnSalary ? mSalary : mName, ">10"), 0);
        sort.PutSortEntry(c.sortOnSalary ? mSalary : mName, 1, true);
        EXPECT_EQ(search.CheckValidity(), 0);
        EXPECT_EQ(sort.CheckValidity(), 0);

        HideFromSales(mSalary);
        // The document's next call finds the change.
        EXPECT_EQ(doc.GetSession()->CheckRight(6), 0);
        EXPECT_EQ(search.IsEmpty() != 0, c.searchOnSalary);
        EXPECT_EQ(sort.IsEmpty() != 0, c.sortOnSalary);
        doc.Close(0, 0);
    }
}
