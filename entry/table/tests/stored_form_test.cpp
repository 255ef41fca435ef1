// A stored form with its table-view description on the real engine: the
// description written into the form's body and read back, the layout taken
// as any other object record, the columns brought in line with the fields a
// layout shows.

#include "entry/table/table_view_info.h"
#include "entry/table/table_view_services.h"

#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/value_types.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FormTask : public ::testing::Test {
protected:
    void SetUp() override {
        ValueTypesStartup();
        FontRegistryStartup();
        StoredObjectsStartup();
        TableViewStartup();
        mFile = mDir.file("forms.zdb");
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        mSession->CreateDatabase();
        for (const char* label : {"Name", "City", "Phone"}) {
            DBFIELDFORMAT format{};
            format.type = DBTYPE_TEXT;
            format.decimals = -1;
            WORD id = 0;
            ASSERT_EQ(mSession->GetDatabase()->GetFieldList(label, &format, &id), 0);
            mIds.push_back(id);
        }
    }
    void TearDown() override { mSession->CloseDatabase(); }

    std::vector<std::string> Titles(const cTableViewInfo& info) {
        std::vector<std::string> titles;
        for (std::size_t i = 0; info.GetColumns() && i < info.GetColumns()->Count(); ++i)
            titles.push_back(info.GetColumns()->ColumnAt(i)->GetName().Str());
        return titles;
    }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbSession> mSession;
    std::vector<WORD> mIds;
};

TEST_F(FormTask, TheDescriptionAndTheLayoutTravelWithTheForm) {
    cDbFormTask form(mSession.get());
    auto info = std::make_unique<cTableViewInfo>();
    info->SyncWithLayout(*mSession->GetDatabase(), {mIds[2], mIds[0]});
    info->GetColumns()->ColumnAt(0)->SetWidth(133);
    info->GetColumns()->RecalcPositions();
    form.SetTableViewInfo(std::move(info));
    form.SetLayout(std::make_unique<cPersistentString>("the layout"));
    ASSERT_EQ(form.StoreEntry("Entry", 0, 0), 0);

    cDbFormTask back(mSession.get());
    ASSERT_EQ(back.FindByName("entry"), 0);
    auto* read = dynamic_cast<cTableViewInfo*>(back.GetTableViewInfo());
    ASSERT_TRUE(read);
    EXPECT_EQ(Titles(*read), (std::vector<std::string>{"Phone", "Name"}));
    EXPECT_EQ(read->GetColumns()->ColumnAt(0)->GetWidth(), 133);
    EXPECT_EQ(read->GetColumns()->ColumnAt(1)->GetStart(), 133);
    auto* layout = dynamic_cast<cPersistentString*>(back.GetLayout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Str(), "the layout");

    // Written again, the body is the same.
    const auto body = [&](cDbFormTask& task) {
        cDbItemData data(mSession.get());
        cDbStoredItemStream stream(data, mSession.get());
        task.WriteData(stream);
        return data.GetStream().Bytes();
    };
    EXPECT_EQ(body(back), body(form));
}

TEST_F(FormTask, OfTwoLayoutObjectsTheSecondIsKept) {
    cDbFormTask form(mSession.get());
    form.AttachObject(0xF82D, std::make_unique<cPersistentString>("first"));
    form.AttachObject(0xF82D, std::make_unique<cPersistentString>("second"));
    EXPECT_EQ(dynamic_cast<cPersistentString*>(form.GetLayout())->Str(), "second");
    cPersistent* held = form.GetLayout();
    form.SetLayout(std::unique_ptr<cPersistent>(held));
    EXPECT_EQ(form.GetLayout(), held) << "the same layout again changes nothing";

    // A layout its caller keeps is not deleted with the form.
    // The layout it held before is left alive for whoever owns it too.
    cPersistentString kept("designer's");
    auto old = std::make_unique<cPersistentString>("old");
    {
        cDbFormTask borrowing(mSession.get());
        borrowing.SetLayout(std::unique_ptr<cPersistent>(old.get()));
        borrowing.AttachLayout(&kept);
        EXPECT_EQ(borrowing.GetLayout(), &kept);
    }
    EXPECT_EQ(kept.Str(), "designer's");
    EXPECT_EQ(old->Str(), "old");
    form.Reset();
    EXPECT_EQ(form.GetLayout(), nullptr);
    EXPECT_EQ(form.GetRecord().kind, kTaskForm);
}

TEST_F(FormTask, ColumnsFollowTheFieldsTheLayoutShows) {
    cTableViewInfo info;
    info.SyncWithLayout(*mSession->GetDatabase(), {mIds[0], mIds[1]});
    EXPECT_EQ(Titles(info), (std::vector<std::string>{"Name", "City"}));
    EXPECT_EQ(info.GetColumns()->ColumnAt(1)->GetWidth(), kNewColumnWidth);
    // City leaves the layout, Phone joins it, a field the database lacks
    // gets no column.
    info.GetColumns()->Add(std::make_unique<cColumn>(999, 50, 0, cString("Gone")));
    info.SyncWithLayout(*mSession->GetDatabase(), {mIds[0], mIds[2], 999, 998});
    EXPECT_EQ(Titles(info), (std::vector<std::string>{"Name", "Phone"}));
    EXPECT_EQ(info.GetColumns()->ColumnAt(1)->GetStart(), kNewColumnWidth);

    // Through the service record entry registers for the engine's forms.
    cEntryTableViewServices services;
    std::unique_ptr<cPersistent> made = services.NewTableViewInfo();
    services.SyncWithLayout(*made, *mSession, {mIds[1]});
    EXPECT_EQ(Titles(dynamic_cast<cTableViewInfo&>(*made)), std::vector<std::string>{"City"});
}

} // namespace
