// The label task on the real engine: stored as kind 21 with its label size,
// layout and print information and read back equal, whatever the order its
// object records come in; a body the stream refuses keeps nothing.

#include "labels/label_task.h"
#include "labels/registration.h"

#include "print/page_setup_info.h"
#include "print/print_info.h"

#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"
#include "layout/model/rect_shape.h"
#include "layout/stored/stored_layout.h"

#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// These tests store label tasks in a real database, made anew in a temporary folder for each test.
// Fill gives a task values that differ from a new one's, Body turns a task into its stored bytes,
// Objects splits such bytes into records, and StoreBody puts chosen bytes under a name. Tasks are
// mostly compared by writing them again and comparing the bytes, which covers parts without a
// check of their own. The classes are registered before the session opens, and the session must be
// open before any helper is used.
class LabelTasks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mApp.InitInstance();
        // The registrations come before the session and the tests' first reads, so that records of
        // these classes can be made when a body is read.
        RegisterLabels(mApp.GetRegistry());
        StartStoredLayoutClasses();
        StoredObjectsStartup();
        LabelsStartup();
        PrintInfoStartup();
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        mSession->CreateDatabase();
    }
    void TearDown() override { mSession->CloseDatabase(); }

    // A task unlike a new one in every part it holds.
    void Fill(cLabelTask& task) {
        cLabelSizeInfo& size = task.GetLabelSize();
        // These measures are exact binary fractions, so the tests can compare them with == after
        // the round trip.
        size.SetLabelWidth(cLength(2.625, kAxisHorizontal));
        size.SetLabelHeight(cLength(1.0, kAxisVertical));
        size.SetHorizontalGap(cLength(0.125, kAxisHorizontal));
        size.SetVerticalGap(cLength(0.0625, kAxisVertical));
        size.mShape = kLabelShapeRound;
        size.mPrintOrder = kPrintDownFirst;
        size.mCopies = 3;
        cGraphicList& layout = task.GetLayout();
        // The shape is given the layout's address and then handed over to it; the layout owns it
        // from here on.
        layout.Append(std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(),
                                                   cRect{10, 20, 110, 70}));
        // Four different margins, so that two swapped on the way through the file would show.
        task.GetPrintInfo().SetMargins(cLength(0.1875, kAxisHorizontal),
                                       cLength(0.25, kAxisHorizontal), cLength(0.5, kAxisVertical),
                                       cLength(0.75, kAxisVertical));
    }
    // The body the task writes.
    std::string Body(cLabelTask& task) {
        cDbItemData data(mSession.get());
        {
            // The inner block ends the stream before the bytes are taken, so that anything it
            // still writes on ending is in them.
            cDbStoredItemStream stream(data, mSession.get());
            task.WriteData(stream);
        }
        return data.GetStream().Bytes();
    }
    // The objects a body holds, in their order.
    std::vector<std::unique_ptr<cPersistent>> Objects(const std::string& body) {
        cDbItemData data(mSession.get());
        data.GetStream().WriteBytes(body.data(), static_cast<DWORD>(body.size()));
        // Writing leaves the position at the end; reading has to begin at the first byte.
        data.GetStream().SetPosition(0);
        cDbStoredItemStream stream(data, mSession.get());
        std::vector<std::unique_ptr<cPersistent>> objects;
        // A null object marks the end of the records and stops the loop.
        while (std::unique_ptr<cPersistent> object = stream.ReadObject())
            objects.push_back(std::move(object));
        return objects;
    }
    // Goes round the task's own writing, so the bytes may be ones no task would write. The body is
    // saved first, because the item's record is stored with the reference that this returns; 0
    // means it was not saved. The name must fit the record's field together with its closing zero.
    void StoreBody(const char* name, const std::string& bytes) {
        cDbItemData data(mSession.get());
        data.GetStream().WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
        const DWORD reference = data.SaveBody(kTaskLabel);
        ASSERT_NE(reference, 0u);
        DBITEMRECORD record{};
        record.kind = kTaskLabel;
        std::strcpy(record.name, name);
        ASSERT_EQ(DbStoreItem(mSession->GetSessionNumber(), &record, reference, 1), 0);
    }

    // The order matters: mApp takes the addresses of the two members above it, and mFile is built
    // from mDir. The session comes last and so is destroyed first, while the folder still exists.
    cObject mStartup;
    cResourceModule mResources{cString("ZVWinRes.dll")};
    cVantorApp mApp{&mStartup, &mResources};
    testkit::TempDir mDir;
    std::string mFile = mDir.file("labels.zdb");
    std::unique_ptr<cDbSession> mSession;
};

TEST_F(LabelTasks, TheFactoryMakesKind21) {
    std::unique_ptr<cDbTask> task = CreateTaskByKind(kTaskLabel, mSession.get());
    // The cast checks the class that was really made, not just the kind number in its record.
    auto* label = dynamic_cast<cLabelTask*>(task.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRecord().kind, kTaskLabel);
    EXPECT_EQ(label->GetLabelSize().GetLabelWidth().GetValue(), 4.0);
    EXPECT_EQ(label->GetLayout().Count(), 0u);
}

TEST_F(LabelTasks, AStoredTaskComesBackAsItWasStored) {
    cLabelTask task(mSession.get());
    Fill(task);
    ASSERT_EQ(task.StoreEntry("Mail", 0, 0), 0);
    const std::string stored = Body(task);

    // A separate program reads the database while this session is still open, so the entry must
    // already be in the file and not only in the session's memory.
    const testkit::ToolResult items = testkit::RunTool("dbprobe", "items '" + mFile + "' 21");
    ASSERT_EQ(items.code, 0) << items.err;
    EXPECT_NE(items.out.find("Mail"), std::string::npos) << items.out;
    EXPECT_NE(items.out.find("21"), std::string::npos) << items.out;

    cLabelTask back(mSession.get());
    ASSERT_EQ(back.FindByName("Mail"), 0);
    const cLabelSizeInfo& size = back.GetLabelSize();
    EXPECT_EQ(size.GetLabelWidth().GetValue(), 2.625);
    EXPECT_EQ(size.GetLabelHeight().GetValue(), 1.0);
    EXPECT_EQ(size.GetHorizontalGap().GetValue(), 0.125);
    EXPECT_EQ(size.GetVerticalGap().GetValue(), 0.0625);
    EXPECT_EQ(size.mShape, kLabelShapeRound);
    EXPECT_EQ(size.mPrintOrder, kPrintDownFirst);
    EXPECT_EQ(size.mCopies, 3);
    EXPECT_EQ(back.GetLayout().Count(), 1u);
    cLength l, r, t, b;
    // Only the left and bottom margins are checked by value; the right and top ones are covered by
    // the comparison of the whole body below.
    back.GetPrintInfo().GetMargins(l, r, t, b);
    EXPECT_EQ(l.GetValue(), 0.1875);
    EXPECT_EQ(b.GetValue(), 0.75);
    EXPECT_EQ(Body(back), stored) << "every part comes back, byte for byte";
}

TEST_F(LabelTasks, ItsRecordsMayComeInAnyOrder) {
    cLabelTask task(mSession.get());
    Fill(task);
    const std::string body = Body(task);
    const std::size_t count = Objects(body).size();
    ASSERT_GE(count, 5u) << "label size, layout, page set-up, search, sort";
    std::vector<std::size_t> order(count);
    // next_permutation reaches every order only when it starts from the sorted one, here 0, 1, 2
    // and so on.
    std::iota(order.begin(), order.end(), 0);
    int permutations = 0;
    do {
        // Read again for each order, since the task takes the objects over. Five records give 120
        // orders, all of them tried; six would give 720, and the loop stops at 200.
        std::vector<std::unique_ptr<cPersistent>> objects = Objects(body);
        cLabelTask back(mSession.get());
        for (std::size_t at : order) {
            // Read in a statement of its own: the order in which arguments are evaluated is not
            // fixed, so inside the call the pointer might be moved away before its id was asked
            // for.
            const WORD id = objects[at]->GetClassID();
            back.AttachObject(id, std::move(objects[at]));
        }
        EXPECT_EQ(Body(back), body) << "permutation " << permutations;
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()) && permutations < 200);
}

TEST_F(LabelTasks, ADamagedBodyKeepsNothing) {
    cLabelTask task(mSession.get());
    Fill(task);
    const std::string body = Body(task);
    // The label width's double, as the label-size record holds it.
    const double width = 2.625;
    std::string widthBytes(sizeof width, '\0');
    std::memcpy(widthBytes.data(), &width, sizeof width);
    // The place is found by searching for the value Fill set, so the test needn't know the
    // record's offsets. The damage below is written at this place, hence the ASSERT.
    const std::size_t widthAt = body.find(widthBytes);
    ASSERT_NE(widthAt, std::string::npos);
    auto withWidth = [&](double value) {
        // Works on a copy, so each case has one fault in an otherwise good body.
        std::string damaged = body;
        std::memcpy(damaged.data() + widthAt, &value, sizeof value);
        return damaged;
    };
    // The first cut lies 60 bytes past the start of the width, so the width itself can still be
    // read; the second lacks only the last byte. Of the bad widths, 100.5 lies just over the
    // limit.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in the layout", body.substr(0, widthAt + 60)},
        {"cut before its end mark", body.substr(0, body.size() - 1)},
        {"a width that is no number", withWidth(std::numeric_limits<double>::quiet_NaN())},
        {"a negative width", withWidth(-1.0)},
        {"a width over 100 inches", withWidth(100.5)},
    };
    for (const auto& c : cases) {
        StoreBody(c.name, c.bytes);
        cLabelTask back(mSession.get());
        // The load must throw and leave the values of a new task: width 4.0, one copy, no shapes
        // and the default margin. Fill's 2.625, 3 copies, one shape and 0.1875 may not show
        // through, even where they came before the fault.
        EXPECT_ANY_THROW(back.FindByName(c.name)) << c.name;
        EXPECT_EQ(back.GetLabelSize().GetLabelWidth().GetValue(), 4.0) << c.name;
        EXPECT_EQ(back.GetLabelSize().mCopies, 1) << c.name;
        EXPECT_EQ(back.GetLayout().Count(), 0u) << c.name;
        cLength l, r, t, b;
        back.GetPrintInfo().GetMargins(l, r, t, b);
        EXPECT_EQ(l.GetValue(), cPageSetupInfo::kDefaultMargin) << c.name;
    }
}

} // namespace
