// TXTIN's options prompt with its FIELDDELIM dialog driven headless, and the
// choices reaching the import.

#include "platform/iexdb/iexdb.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Paths shorter than 255 characters are copied together with their NUL, since strncpy pads the
// rest of the 255 bytes with zeros.
std::unique_ptr<IMCONTROLBLOCK> Block(const std::string& file) {
    auto block = std::make_unique<IMCONTROLBLOCK>();
    std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(), 255);
    std::strncpy(block->sourcePath, file.c_str(), 255);
    block->formatId = IE_FORMAT_TEXT;
    return block;
}

// The text is copied into a std::string before the unlock, because the locked pointer may not be
// used afterwards.
std::string OptionText(const IMCONTROLBLOCK& block) {
    std::string text = static_cast<const char*>(GlobalLock(block.optionString));
    GlobalUnlock(block.optionString);
    return text;
}

TEST(FieldDelimDialog, ChoicesReachTheImport) {
    testkit::TempDir dir;
    auto block = Block(dir.write("in.txt", "a;\"b;c\"\r\n"));
    testkit::ModalDriver driver([](testkit::Modal& m) {
        EXPECT_EQ(m.caption(), "Text Import Options");
        EXPECT_TRUE(m.isChecked(103)) << "comma is the default";
        EXPECT_TRUE(m.isChecked(101));
        m.press(106);
        m.press(101); // a click turns the automatic check box off
        EXPECT_FALSE(m.isChecked(101));
        EXPECT_TRUE(m.isChecked(106));
        EXPECT_FALSE(m.isChecked(103));
        m.press(IDOK);
    });
    ASSERT_EQ(IexOpenSource(block.get()), 0) << iexdb::LastMessage();
    EXPECT_EQ(driver.unanswered(), 0);
    // The option string holds the id of the chosen delimiter button, then the quotes flag: 106 for
    // the semicolon and 0 because box 101 was cleared.
    EXPECT_EQ(OptionText(*block), "106,0");
    EXPECT_EQ(block->delimiter, IE_DELIM_SEMICOLON);
    EXPECT_EQ(block->quotes, 0);
    EXPECT_EQ(block->promptDone, 1);
    IexStartImport(block.get());
    ASSERT_EQ(IexImportNext(block.get()), 0);
    // With quotes off, the semicolon between the quote characters splits too, so a;"b;c" gives
    // three fields, a, "b and c", joined by line feeds in the record buffer.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block->recordBuffer)), "a\n\"b\nc\"");
    GlobalUnlock(block->recordBuffer);
    IexCloseSource(block.get());
    GlobalFree(block->recordBuffer);
    GlobalFree(block->optionString);
}

TEST(FieldDelimDialog, CancelKeepsTheEarlierOptions) {
    testkit::TempDir dir;
    auto block = Block(dir.write("in.txt", "x\r\n"));
    // GHND gives a zeroed, movable block, so it must be locked to be written. The preset text
    // makes the dialog open on button 104 instead of the default 103.
    block->optionString = GlobalAlloc(GHND, 20);
    std::strcpy(static_cast<char*>(GlobalLock(block->optionString)), "104,1");
    GlobalUnlock(block->optionString);
    testkit::ModalDriver driver([](testkit::Modal& m) {
        EXPECT_TRUE(m.isChecked(104));
        m.press(107);
        // Button 112 leaves the dialog without taking over the 107 just pressed. The open still
        // succeeds, and the delimiter comes from the earlier 104, the tab.
        m.press(112);
    });
    ASSERT_EQ(IexOpenSource(block.get()), 0);
    EXPECT_EQ(OptionText(*block), "104,1");
    EXPECT_EQ(block->delimiter, IE_DELIM_TAB);
    IexCloseSource(block.get());
    GlobalFree(block->optionString);
}

TEST(FieldDelimDialog, HelpSaysNoHelpFileIsInstalled) {
    testkit::TempDir dir;
    auto block = Block(dir.write("in.txt", "x\r\n"));
    std::string shown;
    // One handler answers both windows: the options dialog, where button 110 asks for help, and
    // the message box that follows. The kind is tested first because the box has no button 110 to
    // press.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            shown = m.text();
            m.press(IDOK);
            return;
        }
        m.press(110);
        m.press(IDOK);
    });
    ASSERT_EQ(IexOpenSource(block.get()), 0);
    EXPECT_NE(shown.find("No help file is installed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ZVWin.hlp"), std::string::npos) << "the library's string 134";
    IexCloseSource(block.get());
    GlobalFree(block->optionString);
}

} // namespace
