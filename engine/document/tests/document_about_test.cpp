// The About box, run as the application runs it and driven headless.
#include "engine/document/about_box.h"
#include "engine/document/tests/document_env.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

TEST(AboutBox, ShowsItsFiveTextsAndEndsWithOk) {
    doctest::UseResources();
    const HINSTANCE instance = AppResourceModule().GetInstance();
    std::map<int, std::string> texts;
    int boxes = 0;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        ++boxes;
        EXPECT_EQ(modal.kind(), testkit::Modal::Kind::DialogBox);
        for (int id :
             {kAboutMemoryId, kAboutResourcesId, kAboutVersionsId, kAboutHelpersId, kAboutSystemId})
            texts[id] = modal.itemText(id);
        modal.press(IDOK);
    });
    const int result =
        DialogBoxParam(instance, "ABOUTBOX", nullptr, ABOUTDLGPROC,
                       static_cast<LPARAM>(reinterpret_cast<std::intptr_t>(instance)));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(texts[kAboutMemoryId].rfind("Free memory: ", 0), 0u) << texts[kAboutMemoryId];
    EXPECT_NE(texts[kAboutMemoryId].find(" KB"), std::string::npos);
    EXPECT_EQ(texts[kAboutResourcesId], "Free resources (percent): GDI 100, USER 100, system 100");
    EXPECT_EQ(texts[kAboutVersionsId], "Versions: program 10, engine 10, resources 10");
    EXPECT_EQ(texts[kAboutHelpersId],
              "Debug window not running, heap checks off, memory glue running");
    EXPECT_EQ(texts[kAboutSystemId], "Processor i486, Enhanced mode");
}

TEST(AboutBox, NamesTheProcessorFromTheSystemFlags) {
    struct Case {
        DWORD flags;
        const char* name;
    } cases[] = {
        {kWinFlagCpu286, "80286"},
        {kWinFlagCpu386, "80386"},
        {kWinFlagCpu486, "i486"},
        {kWinFlagCpu286 | kWinFlagCpu486, "80286"}, // the first known kind wins
        {0, "80x86"},
        {kWinFlagEnhanced, "80x86"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AboutProcessorName(c.flags), c.name) << c.flags;
}
