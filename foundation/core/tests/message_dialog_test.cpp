// The five message boxes, answered through the modal driver.
#include <gtest/gtest.h>

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/tests/foundation_test_env.h"
#include "foundation/foundation_ids.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Holds the latest box only, since each new box overwrites the texts and the style; count adds up
// over all of them.
struct Seen {
    std::string text;
    std::string caption;
    UINT style = 0;
    int count = 0;
};

// Answers every box with `press` and notes what it showed.
testkit::ModalDriver Answer(Seen& seen, int press) {
    // The driver keeps a reference to seen, so callers declare Seen first and it is destroyed
    // after the driver.
    return testkit::ModalDriver([&seen, press](testkit::Modal& box) {
        seen.text = box.text();
        seen.caption = box.caption();
        seen.style = box.style();
        ++seen.count;
        box.press(press);
    });
}

TEST(MessageBoxes, EachShowsItsIconAndAnswersTheButtonPressed) {
    using Make = std::function<std::unique_ptr<cMessageDialog>(WORD)>;
    // Turns a class into a factory for the table. The tag carries only the type, so no message box
    // has to be built to name it, and the inner function passes on the style chosen by the row.
    auto make = [](auto tag) -> Make {
        using Box = typename decltype(tag)::type;
        return [](WORD style) { return std::make_unique<Box>(nullptr, "Text", "Caption", style); };
    };
    struct Case {
        const char* name;
        Make make;
        WORD style;
        UINT icon;
        int press;
    };
    const Case cases[] = {
        {"question", make(std::type_identity<cQuestionMessage>{}), MB_YESNOCANCEL, MB_ICONQUESTION,
         IDCANCEL},
        {"info", make(std::type_identity<cInfoMessage>{}), MB_OK, MB_ICONINFORMATION, IDOK},
        {"warning yes", make(std::type_identity<cWarningMessage>{}), MB_YESNO, MB_ICONEXCLAMATION,
         IDYES},
        {"warning no", make(std::type_identity<cWarningMessage>{}), MB_YESNO, MB_ICONEXCLAMATION,
         IDNO},
        {"prompt", make(std::type_identity<cPromptMessage>{}), MB_OKCANCEL, MB_ICONQUESTION, IDOK},
        {"stop", make(std::type_identity<cStopMessage>{}), MB_OKCANCEL, MB_ICONSTOP, IDCANCEL},
    };
    for (const Case& c : cases) {
        Seen seen;
        // Must exist before Execute, which would otherwise wait for a user, and it lasts until the
        // end of the row.
        auto driver = Answer(seen, c.press);
        auto box = c.make(c.style);
        EXPECT_EQ(box->Execute(), c.press) << c.name;
        EXPECT_EQ(seen.count, 1) << c.name;
        // The caller supplies the buttons and the class adds its icon, so a question with
        // MB_YESNOCANCEL arrives as MB_YESNOCANCEL | MB_ICONQUESTION.
        EXPECT_EQ(seen.style, c.style | c.icon) << c.name;
        EXPECT_EQ(seen.text, "Text") << c.name;
        EXPECT_EQ(seen.caption, "Caption") << c.name;
        // A box has no controls: every command is taken and does nothing.
        EXPECT_EQ(box->DoCommand(2, 0, 0, 0), 1) << c.name;
        // A message box reports itself as a base dialog.
        EXPECT_NE(box->IsKindOf(cBaseDialog::Type()), nullptr) << c.name;
    }
}

// The same question is asked twice to show that GetResult holds the latest answer. Each round has
// its own block, so the first driver is gone before the second is installed.
TEST(MessageBoxes, OnlyTheQuestionKeepsItsAnswer) {
    cQuestionMessage question(nullptr, "Sure?", "Q", MB_YESNO);
    {
        Seen seen;
        auto driver = Answer(seen, IDYES);
        EXPECT_EQ(question.Execute(), IDYES);
    }
    {
        Seen seen;
        auto driver = Answer(seen, IDNO);
        EXPECT_EQ(question.Execute(), IDNO);
    }
    EXPECT_EQ(question.GetResult(), IDNO);

    cPromptMessage prompt(nullptr, "Sure?", "Q", MB_YESNO);
    Seen seen;
    auto driver = Answer(seen, IDYES);
    EXPECT_EQ(prompt.Execute(), IDYES);
    // The prompt returned IDYES from Execute, but its stored result stays 0. Callers of a prompt
    // must use the return value.
    EXPECT_EQ(prompt.GetResult(), 0);
}

TEST(MessageBoxes, ShowTheirTextUnchangedUntilTheCallerFillsIt) {
    // The marker %%1 stands for the first value to fill in. A box shown before that displays it
    // literally.
    cStopMessage box(nullptr, cString("Can't find %%1."), cString("Zevra for Windows"), MB_OK);
    Seen seen;
    auto driver = Answer(seen, IDOK);
    box.Execute();
    EXPECT_EQ(seen.text, "Can't find %%1.");

    // GetText gives access to the box's own text, so the replacement changes what the next Execute
    // shows. The whole marker disappears, both percent signs included.
    box.GetText().Substitute("/data/people.zdb", 1);
    box.Execute();
    EXPECT_EQ(seen.text, "Can't find /data/people.zdb.");

    box.SetText("Another text");
    box.SetCaption("Another caption");
    box.Execute();
    EXPECT_EQ(seen.text, "Another text");
    EXPECT_EQ(seen.caption, "Another caption");
    // One box object served all three calls, so it can be changed and shown again.
    EXPECT_EQ(seen.count, 3);
}

TEST(MessageBoxes, LoadTextsByStringIdOrByGroup) {
    // The constructors that take ids load their texts at once from this module, so it has to be
    // set before the first box is built.
    SetAppResourceModule(&foundationtest::Resources());
    const cResourceModule& resources = foundationtest::Resources();
    {
        // Group -1: plain string ids, here for both texts.
        cInfoMessage box(nullptr, kStrProgramCaption, -1, kStrProgramCaption, -1, MB_OK);
        EXPECT_EQ(box.GetText().Str(), "Zevra for Windows");
        EXPECT_EQ(box.GetCaption().Str(), "Zevra for Windows");
    }
    {
        // Text and caption choose their source separately: here the text comes from a message
        // group and the caption from a plain string id.
        cWarningMessage box(nullptr, kMsgEngineFailure, kErrorMessageGroup, kStrProgramCaption, -1,
                            MB_YESNO);
        EXPECT_EQ(box.GetText().Str(),
                  resources.LoadGroupString(kErrorMessageGroup, kMsgEngineFailure).Str());
        Seen seen;
        auto driver = Answer(seen, IDNO);
        EXPECT_EQ(box.Execute(), IDNO);
        EXPECT_EQ(seen.caption, "Zevra for Windows");
        EXPECT_EQ(seen.style, UINT(MB_YESNO | MB_ICONEXCLAMATION));
    }
    // A text that is not there is the resource module's failure.
    EXPECT_THROW(cInfoMessage(nullptr, 9999, kErrorMessageGroup, kStrProgramCaption, -1, MB_OK),
                 cResourceException);
    // Without a module even an id that loaded above fails with the same exception class. This also
    // leaves no module set for later tests.
    SetAppResourceModule(nullptr);
    EXPECT_THROW(cInfoMessage(nullptr, kStrProgramCaption, -1, kStrProgramCaption, -1, MB_OK),
                 cResourceException);
}

} // namespace
