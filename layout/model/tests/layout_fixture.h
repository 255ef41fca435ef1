/*
 * Builds a small but real environment for layout tests, and takes it down again after each one.
 * The startup calls and shared texts come first, then the database, the document on its session,
 * the window, the view and the list, each resting on the ones before it; teardown runs the other
 * way. Painting goes from Paint through the view's Draw to each object, and the document answers
 * from fields the test can set. The view borrows the list through a plain pointer, so a test that
 * replaces the list must update that pointer too.
 */
#pragma once
// A layout on a real database: a temporary database of five fields (Name,
// Amount, City, Born, Photo), a document that shows the layout and answers
// what its fields ask for, a layout view in a window, and the layout.

#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"
#include "engine/session/tests/engine_fixture.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace layouttest {

// The program's units of length, in inches, as the application starts them.
void InitUnits();

// The document a layout is shown for: its answers are the test's to set.
class ShowingDoc : public cVantorViewDoc {
public:
    explicit ShowingDoc(cDbAppSession* session) : cVantorViewDoc(nullptr, session, NoDatabase{}) {}
    WORD mode = 0;
    WORD outline = 3;
    // Texts by field id. A field without an entry here gets the sample text instead of an empty
    // one.
    std::map<WORD, std::string> values;
    // Any value but 0 makes GetFieldValueText return 1 and leave the caller's text as it was, even
    // for a field that has an entry in values.
    WORD refuseValues = 0;
    std::function<std::unique_ptr<cPicture>(WORD)> picture;
    std::string date = "12/27/26";
    std::string time = "9:05 PM";
    WORD page = 7;

    WORD GetFieldDisplayMode() override { return mode; }
    WORD GetFieldOutlineMode() override { return outline; }
    WORD GetFieldValueText(WORD fieldId, cString& text) override {
        if (refuseValues)
            return 1;
        auto found = values.find(fieldId);
        if (found == values.end())
            return GetSampleValueText(text);
        text = found->second;
        return 0;
    }
    WORD GetFieldLabelText(WORD fieldId, cString& text) override {
        // The label comes from the real database through the document's context, so the session
        // must have its database open when labels are asked for.
        text = GetContext()->GetDatabase()->GetFieldLabelString(fieldId);
        return 0;
    }
    std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId) override {
        // An empty function cannot be called, so without one every field simply has no picture.
        return picture ? picture(fieldId) : nullptr;
    }
    void GetDateText(cString& text) override { text = date; }
    void GetTimeText(cString& text) override { text = time; }
    WORD GetPageNumber() override { return page; }
    // The fixture makes the view itself, so the document has none to create.
    cVisual* CreateViews(WORD, WORD, WORD) override { return nullptr; }
    WORD GetViewId() const override { return 0; }
};

// A layout view that paints the objects of its layout, first to last.
class PaintedView : public cLayoutView {
public:
    using cLayoutView::cLayoutView;
    // Borrowed, not owned; null means there is nothing to paint.
    cGraphicList* layout = nullptr;
    // The rectangle passed in is ignored and the whole layout is drawn each time. Later objects
    // are painted over earlier ones.
    WORD Draw(const cRect&) override {
        if (layout)
            for (cGraphicObject* o = layout->First(); !o->IsLast(); o = o->NextObject())
                o->Draw(*this);
        return 1;
    }
};

class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp at once, with the pointers below still null. TearDown runs
        // all the same, which is why it checks the session before closing it.
        ASSERT_TRUE(win::EnsureWindowSystem());
        ValueTypesStartup();
        FontRegistryStartup();
        PictureFitStartup();
        GraphicObjectStartup();
        GraphicListStartup();
        InitUnits();
        // The resource module is set before the shared texts are loaded from it; TearDown lets go
        // of them in the opposite order.
        SetAppResourceModule(&mResources);
        LoadSharedTexts(&mResources);

        mFile = mDir.file("layout.zdb");
        mSession = std::make_unique<cDbAppSession>(mFile.c_str(), nullptr);
        mSession->CreateDatabase();
        cDbDatabase& db = *mSession->GetDatabase();
        mName = enginetest::AddField(db, "Name", DBTYPE_TEXT);
        mAmount = enginetest::AddField(db, "Amount", DBTYPE_NUMBER);
        mCity = enginetest::AddField(db, "City", DBTYPE_TEXT);
        mBorn = enginetest::AddField(db, "Born", DBTYPE_DATE);
        mPhoto = enginetest::AddField(db, "Photo", DBTYPE_PICTURE);

        mDoc = std::make_unique<ShowingDoc>(mSession.get());
        mFrame = std::make_unique<cWindow>(nullptr, cString("Layout"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 680, 320});
        mView = std::make_unique<PaintedView>(mFrame.get(), cRect{0, 0, 660, 280}, mDoc.get());
        // The drawing tests take any pixel that is not white as ink, so they depend on this
        // colour.
        mView->SetBackColor(RGB(255, 255, 255));
        mList = std::make_unique<cGraphicList>(mView.get());
        mView->layout = mList.get();
    }
    void TearDown() override {
        // Users go before what they use: the list was built on the view, the view on the window
        // and the document, and the document on the session. The database is closed before its
        // session is destroyed.
        mList.reset();
        mView.reset();
        mFrame.reset();
        mDoc.reset();
        if (mSession)
            mSession->CloseDatabase();
        mSession.reset();
        LoadSharedTexts(nullptr);
        SetAppResourceModule(nullptr);
    }

    // In the order the fields were added to the database, not by name or type.
    std::vector<WORD> FieldIds() const { return {mName, mAmount, mCity, mBorn, mPhoto}; }

    // The objects of the layout, top level, in order.
    std::vector<cGraphicObject*> Objects() const {
        std::vector<cGraphicObject*> out;
        // The walk stops at the object that answers IsLast and does not collect it. Members of a
        // group are not visited.
        for (cGraphicObject* o = mList->First(); !o->IsLast(); o = o->NextObject())
            out.push_back(o);
        return out;
    }

    // Paints the view now.
    void Paint() {
        // Invalidate marks the view as needing paint and Update has it painted at once, so pixels
        // can be read as soon as Paint returns.
        mView->Invalidate();
        mView->Update();
    }

    cResourceModule mResources{cString("ZVWinRes.dll")};
    // Declared before the session, so the folder with the database file is still there when the
    // session goes.
    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbAppSession> mSession;
    WORD mName = 0, mAmount = 0, mCity = 0, mBorn = 0, mPhoto = 0;
    std::unique_ptr<ShowingDoc> mDoc;
    std::unique_ptr<cWindow> mFrame;
    std::unique_ptr<PaintedView> mView;
    std::unique_ptr<cGraphicList> mList;
};

} // namespace layouttest
