// The front-end session's answers to the engine: progress dialogs and
// Cancel, the recovery dialog, alerts, fatal errors, and the messages of the
// engine's statuses; the progress dialog base itself.
#include "engine/document/app_session.h"
#include "engine/document/recovery_dialog.h"
#include "engine/document/status_message.h"
#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"
#include "engine/session/engine_callbacks.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/status_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/window.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The session is built on a path but not opened, and no file is made there: the tests call its
// answers directly, as the engine would. Only the resources are set up; a test that needs the
// status bar makes its own ProgramApp.
class SessionAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        doctest::UseResources();
        mSession = std::make_unique<cDbAppSession>(mDir.file("a.zdb").c_str(), nullptr);
    }
    testkit::TempDir mDir;
    std::unique_ptr<cDbAppSession> mSession;
};

std::string GroupText(long group, long index) {
    return AppResourceModule().LoadGroupString(group, index).Str();
}

} // namespace

TEST(StatusMessage, GivesEachStatusTheFrontEndsText) {
    doctest::UseResources();
    const cString path("/data/people.zdb");
    const std::string program = AppResourceModule().LoadString(kStrProgramCaption).Str();
    const std::string reporter = GroupText(kErrorNoteGroup, kErrorCaptionIndex);
    // The expected text and caption for one status. The path, the holder and, but for the made-up
    // status, the engine's words are the same for each case, so the differences come from the
    // status alone.
    struct Case {
        WORD status;
        std::string text;
        std::string caption;
    } cases[] = {
        {DBERR_NOINDEX, "Can't open the index file for /data/people.zdb.", "Error"},
        {DBERR_LOCKED,
         "/data/people.zdb is in use by ann on box1. Try again when it has been closed there.",
         program},
        {DBERR_DAMAGED, "/data/people.zdb is damaged and cannot be used.", program},
        {DBERR_LOGIN, "/data/people.zdb was not opened: the login was refused.", "Error"},
        {kStatusNoAccess, GroupText(kGroupOpenMessages, 7), program},
        // Everything else is the reporter's engine failure with the words
        // for this one: the engine's own, or the front end's for the
        // engine's own statuses.
        {DBERR_CANTOPEN,
         GroupText(kErrorMessageGroup, kMsgEngineFailure) +
             "\n/data/people.zdb is not a database of this program.",
         reporter},
        {DBERR_STORAGE,
         GroupText(kErrorMessageGroup, kMsgEngineFailure) +
             "\n/data/people.zdb could not be read or written.\n"
             "/data/people.zdb is not a database of this program.",
         reporter},
        {DBERR_BUSY,
         GroupText(kErrorMessageGroup, kMsgEngineFailure) +
             "\n/data/people.zdb is kept busy by another program. Try again when that program "
             "has finished its work.",
         reporter},
        {0x7123, GroupText(kErrorMessageGroup, kMsgEngineFailure) + "\n7123", reporter},
        // Nothing at all.
        {DBERR_USERABORT, "", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        // What the engine said of the failure; nothing for the made-up status.
        const cString engineText(
            c.status == 0x7123 ? "" : "/data/people.zdb is not a database of this program.");
        const cEngineMessage m =
            EngineStatusMessage(AppResourceModule(), c.status, path, "ann on box1", engineText);
        // Printed in hexadecimal, so a failing status reads as it does in the table.
        EXPECT_EQ(m.text.Str(), c.text) << std::hex << c.status;
        EXPECT_EQ(m.caption.Str(), c.caption) << std::hex << c.status;
    }
}

TEST_F(SessionAnswers, ProgressStartsHiddenKeepsTheFirstDialogAndEndsWithMinusOne) {
    // Progress calls carry a signal or a percentage: -2 starts, -1 ends, and other values go to
    // the dialog as the percentage done.
    EXPECT_EQ(mSession->OnPercentIndex(-2), 0);
    cStatusDlg* dialog = mSession->GetStatusDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTemplateId(), kTemplateIndexing);
    EXPECT_EQ(dialog->GetShownFlag(), 0); // delayed by two seconds
    EXPECT_EQ(dialog->GetDelay(), cStatusDlg::kDefaultDelay);

    // A sort starting meanwhile keeps the index dialog.
    EXPECT_EQ(mSession->OnPercentSort(-2), 0);
    EXPECT_EQ(mSession->GetStatusDialog(), dialog);
    EXPECT_EQ(dialog->GetTemplateId(), kTemplateIndexing);

    // The percentage goes to whichever dialog is there, so the sort's 40 shows in the index
    // dialog. It does not bring the dialog up before its delay is over.
    EXPECT_EQ(mSession->OnPercentSort(40), 0);
    EXPECT_EQ(dialog->GetPercent(), 40);
    EXPECT_EQ(dialog->GetShownFlag(), 0);
    // Starts are not counted: one end removes the dialog, though both an index and a sort had
    // begun.
    EXPECT_EQ(mSession->OnPercentSort(-1), 0);
    EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
    // A percentage without a dialog is dropped.
    EXPECT_EQ(mSession->OnPercentSearch(10), 0);
    EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
}

TEST_F(SessionAnswers, EachKindOfProgressHasItsTemplate) {
    struct Case {
        // A pointer to a member function, so one loop can run the five calls through the same
        // steps.
        WORD (cDbAppSession::*call)(SHORT);
        WORD templateId;
    } cases[] = {
        {&cDbAppSession::OnPercentIndex, kTemplateIndexing},
        {&cDbAppSession::OnPercentSearch, kTemplateSearching},
        {&cDbAppSession::OnPercentSort, kTemplateSorting},
        {&cDbAppSession::OnPercentLex, kTemplateLexicon},
        {&cDbAppSession::OnPercentRecovery, kTemplateRecovery},
    };
    for (const Case& c : cases) {
        (mSession.get()->*c.call)(-2);
        // Each round ends its progress with -1. Without that the first dialog would be kept and
        // each later case would find the indexing template.
        ASSERT_NE(mSession->GetStatusDialog(), nullptr);
        EXPECT_EQ(mSession->GetStatusDialog()->GetTemplateId(), c.templateId);
        (mSession.get()->*c.call)(-1);
    }
    // The spare progress makes nothing.
    EXPECT_EQ(mSession->OnPercentSpare(-2), 0);
    EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
}

TEST_F(SessionAnswers, CancelMakesTheNextAbortTestStopAndRemovesTheDialog) {
    // With no dialog there is nothing to cancel, so the engine is told to go on.
    EXPECT_EQ(mSession->CheckForUserAbort(), 0); // no dialog
    mSession->OnPercentSearch(-2);
    EXPECT_EQ(mSession->CheckForUserAbort(), 0);
    // The command answers 1 and sets a flag, nothing more. Deleting the dialog here would take it
    // away while its own command is still running.
    EXPECT_EQ(mSession->GetStatusDialog()->DoCommand(cStatusDlg::kCancelCommand, 0, 0, 0), 1);
    // The dialog stays until the session sees the flag.
    ASSERT_NE(mSession->GetStatusDialog(), nullptr);
    // This test for an abort uses the cancel up: it answers stop and removes the dialog together.
    EXPECT_EQ(mSession->CheckForUserAbort(), cDbSession::kCallbackStop);
    EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
    // A late percentage must not bring the dialog back, and the next test for an abort answers 0
    // again, so one Cancel stops one operation.
    EXPECT_EQ(mSession->OnPercentSearch(50), 0);
    EXPECT_EQ(mSession->CheckForUserAbort(), 0);
}

TEST_F(SessionAnswers, RecoveryQuestionMakesTheRecoveryDialogOnlyOnYes) {
    {
        doctest::BoxRecorder no(IDNO);
        // The argument is the number of records to recover. A No stops the engine before any
        // dialog is made.
        EXPECT_EQ(mSession->OnRecoverWarning(250), cDbSession::kCallbackStop);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text, GroupText(kGroupSessionQuestions, kTextRecoverQuestion));
        EXPECT_EQ(no.boxes[0].caption, AppResourceModule().LoadString(kStringWarningCaption).Str());
        // The style holds the icon and the buttons in separate bits: exclamation 30 and yes-no 4,
        // both hexadecimal, make 34, and the masks F0 and 0F take them apart again.
        EXPECT_EQ(no.boxes[0].style & 0xF0u, unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(no.boxes[0].style & 0x0Fu, unsigned(MB_YESNO));
        EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
    }
    doctest::BoxRecorder yes(IDYES);
    EXPECT_EQ(mSession->OnRecoverWarning(250), 0);
    // The cast tells the recovery dialog, which counts records, from the plain progress dialog
    // that the other kinds of progress make.
    auto* recovery = dynamic_cast<cRecoverDialog*>(mSession->GetStatusDialog());
    ASSERT_NE(recovery, nullptr);
    EXPECT_EQ(recovery->GetCountText().Str(), "0 of 250 records");
    // The start of the recovery's progress keeps it and shows it at once.
    mSession->OnPercentRecovery(-2);
    EXPECT_EQ(mSession->GetStatusDialog(), recovery);
    // Other progress starts hidden and waits for its delay. Here the user has just said Yes, and
    // the dialog is there from the start.
    EXPECT_EQ(recovery->GetShownFlag(), 1);
    // The phase is the number of records done so far, not a step to add: 0 becomes 120 of 250.
    mSession->OnRecoverPhase(120);
    EXPECT_EQ(recovery->GetCountText().Str(), "120 of 250 records");
    // Deletes the dialog, so `recovery` must not be used from here on.
    mSession->OnPercentRecovery(-1);
    EXPECT_EQ(mSession->GetStatusDialog(), nullptr);
    EXPECT_EQ(mSession->OnRecoverPhase(130), 0); // no dialog: dropped
}

TEST_F(SessionAnswers, AlertsShowTheirTextsAndKeepTheirCode) {
    doctest::ProgramApp program;
    // The alerts that go to the status line need the main window's status bar, which is why this
    // test builds the whole application.
    cVantorStatusBar& status = *program->GetStatusBar();
    // Emptied first, so that the check at the end shows that none of these codes wrote to the
    // status line.
    status.SetMessage(cString());
    const std::string path = mDir.file("a.zdb");
    // Loads a text and puts the database's path in its place number 1, as the session does for its
    // alerts.
    auto with = [&](long group, long index) {
        cString t = AppResourceModule().LoadGroupString(group, index);
        t.Substitute(cString(path), 1);
        return t.Str();
    };
    // Codes with an empty text show no box, but they are still kept for TakeLastAlert.
    struct Case {
        WORD code;
        std::string box; // empty: no box
    } cases[] = {
        {0, with(kGroupStatusLine, 10010)},
        {2, with(kGroupOpenMessages, 100)},
        {3, with(kGroupOpenMessages, 30)},
        {4, with(kGroupOpenMessages, 70)},
        {5, with(kGroupOpenMessages, 80)},
        {6, with(kGroupOpenMessages, 40)},
        {7, ""},
        {8, with(kGroupOpenMessages, 90)},
        {9, with(kGroupOpenMessages, 7)},
        {10, with(kGroupOpenMessages, 1)},
        {13, with(kGroupOpenMessages, 25)},
        {14, ""},
        {200, ""},
    };
    for (const Case& c : cases) {
        // A new recorder for each code, so the count of boxes starts from nothing each time.
        doctest::BoxRecorder boxes;
        EXPECT_EQ(mSession->AlertMessage(c.code), 0);
        EXPECT_EQ(mSession->TakeLastAlert(), c.code);
        // Taking the code also clears it. The caller sees an alert once, and an old code cannot be
        // mistaken for a new one.
        EXPECT_EQ(mSession->TakeLastAlert(), 0); // taken
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.boxes.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.code;
        EXPECT_EQ(boxes.boxes[0].text, c.box);
        EXPECT_EQ(boxes.boxes[0].caption, AppResourceModule().LoadString(kStrProgramCaption).Str());
        EXPECT_EQ(boxes.boxes[0].style & 0xF0u, unsigned(MB_ICONEXCLAMATION));
    }
    EXPECT_TRUE(status.GetMessage().IsEmpty());
}

TEST_F(SessionAnswers, StatusLineAlertIsUndoneByCodeTwelve) {
    doctest::ProgramApp program;
    cVantorStatusBar& status = *program->GetStatusBar();
    // A known text to find again: code 1 must remember it before writing its own over it.
    status.SetMessage(cString("Ready"));
    doctest::BoxRecorder boxes;
    mSession->AlertMessage(1);
    cString checking = AppResourceModule().LoadGroupString(kGroupStatusLine, 10020);
    checking.Substitute(cString(mDir.file("a.zdb")), 1);
    EXPECT_EQ(status.GetMessage().Str(), checking.Str());
    // Code 12 puts the remembered text back instead of clearing the line.
    mSession->AlertMessage(12);
    EXPECT_EQ(status.GetMessage().Str(), "Ready");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SessionAnswers, FatalErrorShowsItsCodeAndStopsAtTheCallbackBoundary) {
    doctest::BoxRecorder boxes;
    // Through the exported callback, as the engine calls it: the exception
    // is kept, the engine is told to stop, and the wrapper rethrows it.
    EXPECT_EQ(_FATALERROR(mSession->GetSessionNumber(), 61234), cDbSession::kCallbackStop);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("61234"), std::string::npos);
    EXPECT_EQ(boxes.boxes[0].caption, AppResourceModule().LoadString(kStringFatalCaption).Str());
    EXPECT_EQ(boxes.boxes[0].style & 0xF0u, unsigned(MB_ICONSTOP));
    try {
        // The held exception comes out here, on the caller's side of the engine, with its code
        // unchanged. If it does not, FAIL ends the test.
        mSession->ThrowIfFailed();
        FAIL() << "the fatal error was lost";
    } catch (const cFatalException& e) {
        EXPECT_EQ(e.GetCode(), 61234);
    }
}

TEST(StatusDialog, DelayedDialogAppearsOnlyOnAnUpdateAfterItsDelay) {
    doctest::UseResources();
    // The third argument asks for a delayed dialog. A delay of 0 with it does not mean at once but
    // the default of two seconds, as the next checks show.
    cStatusDlg quick(nullptr, kTemplateSearching, 1, 0);
    quick.Show();
    quick.Update(10);
    EXPECT_EQ(quick.GetShownFlag(), 0); // well within two seconds
    // Show has already made the window; the delay only keeps it from being visible.
    ASSERT_NE(quick.GetWindow(), nullptr);
    EXPECT_FALSE(quick.GetWindow()->IsVisible());

    // A delay of one millisecond, which the sleep of 20 is sure to outlast.
    cStatusDlg shortDelay(nullptr, kTemplateSearching, 1, 1);
    shortDelay.Show();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No timer brings the dialog up. An operation that sends no updates therefore shows nothing,
    // however long it takes.
    EXPECT_EQ(shortDelay.GetShownFlag(), 0); // only an update shows it
    shortDelay.Update(20);
    EXPECT_EQ(shortDelay.GetShownFlag(), 1);
    EXPECT_TRUE(shortDelay.GetWindow()->IsVisible());

    // Without the delayed flag Show itself makes the dialog visible, and no update is needed.
    cStatusDlg atOnce(nullptr, kTemplateSearching, 0, 0);
    atOnce.Show();
    EXPECT_EQ(atOnce.GetShownFlag(), 1);
}

TEST(StatusDialog, ShowsAtMostAHundredPercentAndKeepsCancel) {
    doctest::UseResources();
    cStatusDlg dialog(nullptr, kTemplateSorting, 0, 0);
    EXPECT_TRUE(dialog.HasItem(cStatusDlg::kThermometerId));
    dialog.Execute();
    // 150 is cut to 100, so a count that overshoots does not push the bar past its end.
    dialog.Update(150);
    EXPECT_EQ(dialog.GetPercent(), 100);
    EXPECT_EQ(dialog.GetCancelFlag(), 0);
    // Cancel through the dialog's own command chain, as the button sends it.
    dialog.DispatchCommand(cStatusDlg::kCancelCommand);
    EXPECT_EQ(dialog.GetCancelFlag(), 1);
    // An update after Cancel must not clear the flag, since the engine may send more progress
    // before the session next tests for an abort.
    dialog.Update(60);
    EXPECT_EQ(dialog.GetCancelFlag(), 1);
    EXPECT_TRUE(dialog.GetWindow()->IsVisible()); // stays until deleted
}

TEST(StatusDialog, MissingTemplateThrowsTheResourceError) {
    doctest::UseResources();
    // The throw comes from the constructor, so no half-made dialog is left to show or delete. The
    // check also accepts a class derived from cException.
    EXPECT_THROW(cStatusDlg(nullptr, 31999, 0, 0), cException);
}

TEST_F(SessionAnswers, UpgradeQuestionNamesTheFileAndCountsANoAsDeclined) {
    // The button pressed, the answer the engine receives, and whether the session remembers a
    // refusal: Yes gives 1 and 0, No gives 0 and 1.
    struct Case {
        int button;
        BYTE answer;
        WORD declined;
    } cases[] = {{IDYES, 1, 0}, {IDNO, 0, 1}};
    for (const Case& c : cases) {
        doctest::BoxRecorder boxes(c.button);
        // Neither 0 nor 1, so an answer the prompt failed to write would show.
        BYTE answer = 9;
        // The call returns 0 for Yes and No alike; a refusal travels through `answer` and the
        // prompt flag, not through the result.
        EXPECT_EQ(mSession->UpgradePrompt(&answer), 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(mSession->TakePromptFlag(), c.declined);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // Compares only the start of the text: the file's path and the first words after it.
        EXPECT_EQ(boxes.boxes[0].text.rfind(mDir.file("a.zdb") + " was made by an older", 0), 0u);
        EXPECT_EQ(boxes.boxes[0].caption,
                  AppResourceModule().LoadString(kStringWarningCaption).Str());
    }
}
