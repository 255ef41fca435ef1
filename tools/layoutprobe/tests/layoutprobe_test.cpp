// layoutprobe run as the child process a developer starts.

#include "layout/model/graphic_list.h"
#include "layout/model/line_shape.h"
#include "layout/model/rect_shape.h"
#include "layout/stored/stored_layout.h"

#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs layoutprobe with the arguments (already quoted for the shell).
Result Probe(const std::string& args, const testkit::TempDir& dir) {
    const std::string errFile = dir.file("err");
    const testkit::CommandResult run = testkit::RunCommand(
        "'" + (testkit::BinDir() / "layoutprobe").string() + "' " + args + " 2>'" + errFile + "'");
    return Result{run.exitCode, run.output, testkit::ReadFileBytes(errFile)};
}

std::string TwoObjects() {
    StartStoredLayoutClasses();
    cGraphicList layout(nullptr);
    layout.Append(
        std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(), cRect{10, 20, 110, 70}));
    layout.Append(std::make_unique<cLineShape>(&layout, DefaultDrawingAttributes(), cPoint{0, 5},
                                               cPoint{40, 5}));
    layout.First()->Lock();
    return WriteStoredLayout(layout);
}

} // namespace

TEST(LayoutProbe, PrintsAStoredLayoutsObjects) {
    testkit::TempDir dir;
    const Result r = Probe("dump '" + dir.write("form", TwoObjects()) + "'", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1 cRectShape 0xFC14 type 0 frame (10, 20, 110, 70) flags 0x0120\n"
                     "2 cLineShape 0xFC11 type 3 frame (0, 5, 40, 5) flags 0x0100\n");
}

TEST(LayoutProbe, RefusesDamagedLayoutsWithTheReadersReason) {
    testkit::TempDir dir;
    const std::string good = TwoObjects();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not an object stream", "layout"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const Result r = Probe("dump '" + dir.write("form", c.bytes) + "'", dir);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find("the layout is damaged: "), std::string::npos) << c.name << r.err;
    }
    EXPECT_EQ(Probe("dump '" + dir.file("missing") + "'", dir).code, 1);
    EXPECT_EQ(Probe("print x", dir).code, 2);
}
