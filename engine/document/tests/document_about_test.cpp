// The About box, run as the application runs it and driven headless: what
// its lines say of this machine, each line whole, and OK or Escape ending it
// as the user gives them.
#include "engine/document/about_box.h"
#include "engine/document/tests/document_env.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/shown_text.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

const int kTextIds[] = {kAboutMemoryId, kAboutResourcesId, kAboutVersionsId, kAboutHelpersId,
                        kAboutSystemId};

// Runs the box as the application does; `user` answers it, which must end
// it in the pass of the box's loop that takes the answer.
int RunAboutBox(const std::function<void(testkit::Modal&)>& user) {
    doctest::UseResources();
    const HINSTANCE instance = AppResourceModule().GetInstance();
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        EXPECT_EQ(modal.kind(), testkit::Modal::Kind::DialogBox);
        user(modal);
    });
    const int result =
        DialogBoxParam(instance, "ABOUTBOX", nullptr, ABOUTDLGPROC,
                       static_cast<LPARAM>(reinterpret_cast<std::intptr_t>(instance)));
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(driver.waitsAfterEnd(), 0);
    return result;
}

// The processor's name as /proc/cpuinfo gives it, or "" when it gives none.
std::string CpuinfoModelName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos)
            return line.substr(line.find_first_not_of(" \t", line.find(':') + 1));
    return {};
}

} // namespace

TEST(AboutBox, ItsLinesSayWhatIsTrueOfThisMachineAndEachShowsWhole) {
    std::map<int, std::string> texts;
    std::map<int, bool> whole;
    const int result = RunAboutBox([&](testkit::Modal& modal) {
        for (int id : kTextIds) {
            texts[id] = modal.itemText(id);
            whole[id] = testkit::ShowsWholeText(GetDlgItem(modal.window(), id));
        }
        modal.press(IDOK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(texts[kAboutMemoryId].rfind("Free memory: ", 0), 0u) << texts[kAboutMemoryId];
    EXPECT_NE(texts[kAboutMemoryId].find(" KB"), std::string::npos);
    // The figure is the machine's, not held to what 31 bits can count.
    const unsigned long long shownKb = std::stoull(texts[kAboutMemoryId].substr(13));
    const unsigned long long freeKb = win::AvailableMemory() >> 10;
    EXPECT_GT(shownKb, 0u);
    EXPECT_LT(shownKb > freeKb ? shownKb - freeKb : freeKb - shownKb, freeKb / 4 + 1024)
        << "shown " << shownKb << " KB, free " << freeKb << " KB";
    EXPECT_EQ(texts[kAboutResourcesId].rfind("Free resources (percent): memory ", 0), 0u)
        << texts[kAboutResourcesId];
    EXPECT_NE(texts[kAboutResourcesId].find(", file handles "), std::string::npos);
    EXPECT_EQ(texts[kAboutResourcesId].find("GDI"), std::string::npos);
    EXPECT_EQ(texts[kAboutVersionsId], "Versions: program 10, engine 10, resources 10");
    EXPECT_EQ(texts[kAboutHelpersId],
              "Debug window not running, heap checks off, memory glue running");
    const std::string model = CpuinfoModelName();
    if (!model.empty()) {
        EXPECT_EQ(texts[kAboutSystemId], "Processor " + model + ", 64-bit mode");
    }
    EXPECT_EQ(texts[kAboutSystemId].find("i486"), std::string::npos);
    EXPECT_EQ(texts[kAboutSystemId].find("Enhanced"), std::string::npos);
    for (int id : kTextIds)
        EXPECT_TRUE(whole[id]) << "line " << id << " is cut off: " << texts[id];
}

TEST(AboutBox, OkOrEscapeAsTheUserGivesThemEndsIt) {
    struct Case {
        const char* what;
        std::function<void(HWND)> give;
    };
    const Case cases[] = {
        {"a click on OK", [](HWND box) { testkit::ClickItem(box, IDOK); }},
        {"Escape", [](HWND box) { testkit::PressKey(box, VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int result = RunAboutBox([&](testkit::Modal& modal) {
            modal.whenWaiting([&](testkit::Modal& waiting) { c.give(waiting.window()); });
        });
        EXPECT_EQ(result, 0);
    }
}
