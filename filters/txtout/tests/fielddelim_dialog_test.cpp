// TXTOUT's options prompt with its FIELDDELIM dialog driven headless, through
// the import/export engine as the export manager asks for the options.

#include "platform/iexdb/iexdb.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Answers the text filter's options prompt from a callback and checks what each way of closing it
// leaves in the option string and in the export block. Each test builds a block with Block,
// creates a modal driver, then calls IexOpenExportFilter, which runs the dialog before it returns;
// the driver therefore has to exist first. OptionText copies the string out while its global
// handle is locked. The handle outlives the call, so the tests free it themselves.
std::unique_ptr<EXCONTROLBLOCK> Block() {
    auto block = std::make_unique<EXCONTROLBLOCK>();
    block->formatId = IE_FORMAT_TEXT;
    std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(), IE_PATH_SIZE - 1);
    return block;
}

std::string OptionText(const EXCONTROLBLOCK& block) {
    std::string text = static_cast<const char*>(GlobalLock(block.optionString));
    GlobalUnlock(block.optionString);
    return text;
}

TEST(ExportFieldDelimDialog, ChoicesReachTheOptionStringAndTheBlock) {
    auto block = Block();
    testkit::ModalDriver driver([](testkit::Modal& m) {
        EXPECT_EQ(m.caption(), "Text Export Options");
        EXPECT_TRUE(m.isChecked(103)) << "comma is the default";
        EXPECT_TRUE(m.isChecked(101));
        EXPECT_FALSE(m.isChecked(102));
        // Pressing 104 takes the choice away from 103, while 101 and 102 flip from their starting
        // states to off and on. Read in the order button, quotes, templates, that gives "104,0,1".
        m.press(104);
        m.press(101);
        m.press(102);
        EXPECT_TRUE(m.isChecked(104));
        EXPECT_FALSE(m.isChecked(103));
        m.press(IDOK);
    });
    ASSERT_EQ(IexOpenExportFilter(block.get()), 0) << iexdb::LastMessage();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(OptionText(*block), "104,0,1");
    EXPECT_EQ(block->delimiter, IE_DELIM_TAB);
    EXPECT_EQ(block->quotes, 0);
    EXPECT_EQ(block->fieldTemplates, 1);
    EXPECT_EQ(block->recordEnd, 1);
    EXPECT_EQ(block->optionText, nullptr) << "the string is unlocked again";
    GlobalFree(block->optionString);
}

TEST(ExportFieldDelimDialog, CancelKeepsOrWritesTheDefaults) {
    struct Case {
        const char* before; // nullptr: no option string yet
        const char* after;
        WORD delimiter;
    } cases[] = {
        {nullptr, "103,1,0", IE_DELIM_COMMA},
        {"105,0,1", "105,0,1", IE_DELIM_RETURN},
        {"1", "1", IE_DELIM_COMMA}, // too short: the defaults stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "none");
        auto block = Block();
        if (c.before != nullptr) {
            block->optionString = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
            std::strcpy(static_cast<char*>(GlobalLock(block->optionString)), c.before);
            GlobalUnlock(block->optionString);
        }
        testkit::ModalDriver driver([](testkit::Modal& m) {
            // IDOK is not pressed here, so nothing is accepted. An existing string has to come
            // back byte for byte, even the short "1", and a block without one gets the defaults
            // written out.
            m.press(107);
            m.press(112);
        });
        ASSERT_EQ(IexOpenExportFilter(block.get()), 0);
        EXPECT_EQ(OptionText(*block), c.after);
        EXPECT_EQ(block->delimiter, c.delimiter);
        GlobalFree(block->optionString);
    }
}

} // namespace
