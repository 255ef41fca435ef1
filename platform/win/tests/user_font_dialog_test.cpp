// ChooseFont driven headless: the choice reaches the caller's LOGFONT and
// colour on OK, and Cancel changes nothing.
#include <gtest/gtest.h>

#include "platform/testkit/display.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <cstring>
#include <string>

namespace {

// Runs ChooseFont with a scripted user and checks what comes back in the caller's structures. A
// test builds a LOGFONT, points a CHOOSEFONT at it, and sets up a ModalDriver whose handler reads
// and fills the dialog's controls before pressing a button. The driver must exist before
// ChooseFont is called, because the call is modal and returns only once the dialog has been
// answered. The results are then read from both structures.
LOGFONT Arial12() {
    LOGFONT font{};
    font.lfHeight = -16; // 12 points at 96 pixels an inch
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    return font;
}

// The result keeps a pointer to font, which must therefore outlive it and is where ChooseFont
// writes the choice. CF_INITTOLOGFONTSTRUCT makes the dialog start from that font, and CF_EFFECTS
// brings in the underline and colour controls.
CHOOSEFONT ChoiceFor(LOGFONT& font) {
    CHOOSEFONT choice{};
    choice.lStructSize = sizeof choice;
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choice.rgbColors = RGB(0, 0, 0);
    return choice;
}

TEST(FontDialog, TheChoiceReachesTheCallerOnOK) {
    LOGFONT font = Arial12();
    CHOOSEFONT choice = ChoiceFor(font);
    std::string startFace, startSize, startStyle, startColour;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        // A failed ASSERT leaves only this lambda, not the test around it.
        ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FontDialog);
        // The starting texts are copied out before anything is set, so they show what the LOGFONT
        // and colour produced and can be compared after the dialog has closed.
        startFace = modal.itemText(cmb1);
        startSize = modal.itemText(cmb3);
        startStyle = modal.itemText(cmb2);
        startColour = modal.itemText(cmb4);
        modal.setItemText(cmb1, "DejaVu Serif");
        modal.setItemText(cmb2, "Bold Italic");
        modal.setItemText(cmb3, "18");
        modal.setItemText(cmb4, "Red");
        modal.setChecked(chx2, true);
        modal.press(IDOK);
    });
    ASSERT_TRUE(ChooseFont(&choice));
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(startFace, "DejaVu Sans");
    EXPECT_EQ(startSize, "12");
    EXPECT_EQ(startStyle, "Regular");
    EXPECT_EQ(startColour, "Black");
    EXPECT_STREQ(font.lfFaceName, "DejaVu Serif");
    // 18 points at 96 pixels an inch is 18 * 96 / 72 = 24, negative because it is a character
    // height. iPointSize counts tenths of a point, hence 180 below.
    EXPECT_EQ(font.lfHeight, -24);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(choice.iPointSize, 180);
    EXPECT_EQ(choice.rgbColors, RGB(255, 0, 0));
}

// A face the system does not have starts the dialog on the pinned face in
// the style asked, so a choice of another size keeps that style.
TEST(FontDialog, AFaceNotInstalledStartsOnThePinnedFaceInTheStyleAsked) {
    for (const LONG weight : {LONG{FW_NORMAL}, LONG{FW_BOLD}}) {
        LOGFONT font = Arial12();
        std::strcpy(font.lfFaceName, "No Such Face");
        font.lfWeight = weight;
        CHOOSEFONT choice = ChoiceFor(font);
        std::string face, style;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            face = modal.itemText(cmb1);
            style = modal.itemText(cmb2);
            // Only the size is touched, so the weight and italic checked below must come from the
            // style the dialog started with.
            modal.setItemText(cmb3, "24");
            modal.press(IDOK);
        });
        ASSERT_TRUE(ChooseFont(&choice));
        EXPECT_EQ(face, "DejaVu Sans");
        EXPECT_EQ(style, weight == FW_BOLD ? "Bold" : "Regular");
        EXPECT_EQ(font.lfItalic, 0) << weight;
        EXPECT_EQ(font.lfWeight, weight) << weight;
        EXPECT_EQ(choice.iPointSize, 240);
    }
}

TEST(FontDialog, CancelChangesNothing) {
    LOGFONT font = Arial12();
    const LOGFONT before = font;
    CHOOSEFONT choice = ChoiceFor(font);
    choice.rgbColors = RGB(1, 2, 3); // a colour of the caller's own
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        // RGB(1, 2, 3) matches none of the named colours, so the list shows an entry for the
        // caller's own.
        EXPECT_EQ(modal.itemText(cmb4), "Custom");
        modal.setItemText(cmb3, "30");
        modal.press(IDCANCEL);
    });
    EXPECT_FALSE(ChooseFont(&choice));
    // ChooseFont returns FALSE for both Cancel and failure; an extended error of zero is what
    // marks a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The comparison is byte for byte, so even the unused tail of lfFaceName must stay as it was.
    EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0);
    EXPECT_EQ(choice.rgbColors, RGB(1, 2, 3));
}

TEST(FontDialog, HeightFollowsTheLogicalResolution) {
    testkit::ScopedLogicalResolution resolution(120, 120);
    LOGFONT font = Arial12();
    font.lfHeight = -20; // 12 points at 120
    CHOOSEFONT choice = ChoiceFor(font);
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        // 20 * 72 / 120 = 12 points; a dialog that assumed 96 pixels an inch would show 15.
        EXPECT_EQ(modal.itemText(cmb3), "12");
        modal.press(IDOK);
    });
    ASSERT_TRUE(ChooseFont(&choice));
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(choice.iPointSize, 120);
}

TEST(FontDialog, RefusesABadStructureAndAnUnattendedRun) {
    CHOOSEFONT choice{};
    // The zeroed structure has lStructSize 0, which must be refused.
    EXPECT_FALSE(ChooseFont(&choice));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    LOGFONT font = Arial12();
    choice = ChoiceFor(font);
    // This structure is valid, so the failure comes from having no driver to answer: the call
    // returns an error instead of waiting for a user.
    EXPECT_FALSE(ChooseFont(&choice)) << "no driver on the offscreen platform";
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));
}

} // namespace
