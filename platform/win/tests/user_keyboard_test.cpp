// Key names and key-code mapping.
#include <gtest/gtest.h>

#include "platform/win/keyboard.h"
#include "platform/win/windows.h"

#include <string>

namespace {

// Checks how virtual keys, scan codes, characters and key names map to each other. The tests get
// scan codes from MapVirtualKey and hand them to GetKeyNameText packed as in a key message's
// lParam, with the scan code from bit 16 and the extended flag in bit 24. NameOf does that packing
// and checks that the returned length leaves out the terminator.
std::string NameOf(UINT scan, bool extended) {
    char buffer[32] = "unchanged";
    const LONG lParam = static_cast<LONG>((scan << 16) | (extended ? 0x01000000u : 0u));
    const int length = GetKeyNameText(lParam, buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

TEST(Keyboard, NamesKeysThroughTheirScanCodes) {
    struct Case {
        UINT vk;
        bool extended;
        const char* name;
    };
    // A navigation key and its keypad twin share a scan code, so the extended flag decides the
    // name: Delete with it, Num Del without.
    const Case cases[] = {
        {'O', false, "O"},           {'7', false, "7"},
        {VK_F1, false, "F1"},        {VK_F12, false, "F12"},
        {VK_RETURN, false, "Enter"}, {VK_ESCAPE, false, "Esc"},
        {VK_DELETE, true, "Delete"}, {VK_DECIMAL, false, "Num Del"},
        {VK_INSERT, true, "Insert"}, {VK_NEXT, true, "Page Down"},
        {VK_OEM_PLUS, false, "="},   {VK_CONTROL, false, "Ctrl"},
        {VK_SPACE, false, "Space"},
    };
    for (const Case& c : cases) {
        const UINT scan = MapVirtualKey(c.vk, MAPVK_VK_TO_VSC);
        ASSERT_NE(scan, 0u) << c.name;
        EXPECT_EQ(NameOf(scan, c.extended), c.name);
    }
}

TEST(Keyboard, MapsBothWaysAndToCharacters) {
    EXPECT_EQ(MapVirtualKey(MapVirtualKey('A', MAPVK_VK_TO_VSC), MAPVK_VSC_TO_VK), UINT('A'));
    // The keypad twin of a navigation key maps back to the keypad key.
    EXPECT_EQ(MapVirtualKey(MapVirtualKey(VK_HOME, MAPVK_VK_TO_VSC), MAPVK_VSC_TO_VK),
              UINT(VK_NUMPAD0 + 7));
    EXPECT_EQ(MapVirtualKey('Q', MAPVK_VK_TO_CHAR), UINT('Q'));
    EXPECT_EQ(MapVirtualKey(VK_OEM_COMMA, MAPVK_VK_TO_CHAR), UINT(','));
    EXPECT_EQ(MapVirtualKey(VK_F5, MAPVK_VK_TO_CHAR), 0u);
    // Zero is the answer both for a key code with no scan code and, below, for an unknown mapping
    // type.
    EXPECT_EQ(MapVirtualKey(0xFF, MAPVK_VK_TO_VSC), 0u);
    EXPECT_EQ(MapVirtualKey('A', 7), 0u);
}

TEST(Keyboard, KeyNameTextKeepsToTheBuffer) {
    const LONG pageDown =
        static_cast<LONG>((MapVirtualKey(VK_NEXT, MAPVK_VK_TO_VSC) << 16) | 0x01000000);
    // Five bytes hold the first four letters of "Page Down" and the terminator.
    char small[5] = "xxxx";
    EXPECT_EQ(GetKeyNameText(pageDown, small, sizeof small), 4);
    EXPECT_STREQ(small, "Page");
    // One byte has room for the terminator alone, so the length is 0 but the buffer is still
    // written.
    char one[1] = {'x'};
    EXPECT_EQ(GetKeyNameText(pageDown, one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(GetKeyNameText(pageDown, small, 0), 0);
    // The buffer starts with text so that the check below proves an unknown key empties it.
    char unknown[8] = "abc";
    EXPECT_EQ(GetKeyNameText(0x7F << 16, unknown, sizeof unknown), 0);
    EXPECT_STREQ(unknown, "");
}

} // namespace
