// Closing a database document with its arguments: while a view is shown for
// a while (the print preview) nothing closes and the view is told what was
// asked; and the preferences applied again reach the current mode's fonts.
#include "engine/document/database_doc.h"
#include "engine/document/mode_add_edit.h"
#include "engine/document/tests/document_env.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/visual.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A view shown for a while, as the print preview is.
class PreviewView : public cVantorViewDoc {
public:
    explicit PreviewView(cDatabaseDocBase* owner) : cVantorViewDoc(owner, nullptr) {}
    ~PreviewView() override { DestroyViews(); }
    cVisual* CreateViews(WORD, WORD, WORD) override { return new cVisual(nullptr); }
    WORD GetViewId() const override { return 0; }
};

// Add/edit mode that counts its font refreshes.
class FontCountingAddEdit : public cAddEditStandIn {
public:
    FontCountingAddEdit(cDatabaseDocBase* owner, cDbAppSession* session, int& refreshes)
        : cAddEditStandIn(owner, session, 0), mRefreshes(refreshes) {}
    void RefreshFonts() override { ++mRefreshes; }

private:
    int& mRefreshes;
};

class CountingDoc : public cDatabaseDoc {
public:
    using cDatabaseDoc::cDatabaseDoc;
    std::unique_ptr<cModeDocument> MakeModeDocument(WORD mode) override {
        if (mode == kModeAddEdit)
            return std::make_unique<FontCountingAddEdit>(this, GetSession(), refreshes);
        return cDatabaseDoc::MakeModeDocument(mode);
    }
    int refreshes = 0;
};

class DocumentClose : public ::testing::Test {
protected:
    void SetUp() override {
        mProgram = std::make_unique<doctest::ProgramApp>();
        mDoc = std::make_unique<CountingDoc>(&mProgram->app());
        const cString name((mDir.path() / "Shop.zdb").string());
        ASSERT_EQ(mDoc->CreateNew(&name), 1);
    }
    void TearDown() override {
        mDoc.reset();
        testkit::Pump();
        mProgram.reset();
    }
    testkit::TempDir mDir;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    std::unique_ptr<CountingDoc> mDoc;
};

} // namespace

TEST_F(DocumentClose, WhileAViewIsShownForAWhileTheCloseIsOnlyNoted) {
    PreviewView preview(mDoc.get());
    cVantorViewDoc* before = mDoc->GetActiveView();
    ASSERT_EQ(mDoc->BeginTemporaryView(&preview), 1);
    EXPECT_EQ(mDoc->GetActiveView(), &preview);
    struct Case {
        WORD closeKind;
        WORD query;
        WORD pending;
    } cases[] = {
        {0, 1, kPendingCloseDatabase}, // the database is to close
        {1, 1, kPendingCloseProgram},  // the program is to end
        {0, 0, kPendingCloseDatabase},
    };
    for (const Case& c : cases) {
        preview.SetPendingClose(kPendingCloseNone);
        EXPECT_EQ(mDoc->Close(c.closeKind, c.query), 0);
        EXPECT_EQ(preview.GetPendingClose(), c.pending) << c.closeKind;
        ASSERT_NE(mDoc->GetSession(), nullptr);
        EXPECT_TRUE(mDoc->GetSession()->IsOpen());
        EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    }
    // Once the view has ended, closing closes.
    mDoc->EndTemporaryView();
    EXPECT_EQ(mDoc->GetActiveView(), before);
    EXPECT_EQ(mDoc->Close(1, 1), 1);
    EXPECT_FALSE(mDoc->GetSession()->IsOpen());
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeNone);
}

TEST_F(DocumentClose, ApplyingTheNetworkIdRefreshesTheCurrentModesFonts) {
    EXPECT_EQ(mDoc->refreshes, 0);
    mDoc->ApplyNetworkID();
    EXPECT_EQ(mDoc->refreshes, 1);
    // Without a mode nothing is refreshed, and nothing fails.
    ASSERT_EQ(mDoc->CloseCurrentMode(), 1);
    mDoc->ApplyNetworkID();
    EXPECT_EQ(mDoc->refreshes, 1);
}

namespace {

// A database document that notes how it is asked to close and may refuse.
class NotingDoc : public cDatabaseDoc {
public:
    NotingDoc(cEventHandler* application, std::vector<std::pair<WORD, WORD>>& asked, bool refuse)
        : cDatabaseDoc(application), mAsked(asked), mRefuse(refuse) {}
    WORD Close(WORD closeKind, WORD query) override {
        mAsked.emplace_back(closeKind, query);
        return mRefuse ? 0 : cDatabaseDoc::Close(closeKind, query);
    }

private:
    std::vector<std::pair<WORD, WORD>>& mAsked;
    bool mRefuse;
};

} // namespace

TEST(ApplicationCloseAll, EveryDatabaseIsAskedAsTheProgramEndsAndARefusalKeepsItRunning) {
    doctest::ProgramApp program;
    cVantorApp& app = program.app();
    testkit::TempDir dir;
    struct Case {
        std::vector<bool> refusals; // one document each, in the order they were opened
        WORD answer;
        std::size_t asked;
        bool preferencesWritten;
    } cases[] = {
        {{false}, 1, 1, true},
        {{false, false}, 1, 2, true},
        {{false, true}, 0, 2, false}, // the first closed, the second refused
        {{true}, 0, 1, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        std::vector<std::pair<WORD, WORD>> asked;
        std::vector<NotingDoc*> documents;
        for (bool refuse : c.refusals) {
            // Listed with the application, which deletes them as they close.
            auto* document = new NotingDoc(&app, asked, refuse);
            const cString name((dir.path() / ("db" + std::to_string(++made) + ".zdb")).string());
            ASSERT_EQ(document->CreateNew(&name), 1);
            documents.push_back(document);
        }
        app.GetPreferences()->mShowStatusBar = static_cast<SHORT>(made);
        EXPECT_EQ(app.CloseAll(), c.answer);
        ASSERT_EQ(asked.size(), c.asked);
        for (const auto& [closeKind, query] : asked) {
            EXPECT_EQ(closeKind, 1); // the program is ending
            EXPECT_EQ(query, 1);
        }
        cString value;
        app.GetIniFile()->GetString(cString("Zevra"), cString("ShowStatusBar"), value);
        EXPECT_EQ(value.Str() == std::to_string(made), c.preferencesWritten) << value.Str();
        // What refused is still open; it is let go without asking.
        for (NotingDoc* document : documents)
            if (app.IsDocumentListed(document))
                delete document;
    }
}
