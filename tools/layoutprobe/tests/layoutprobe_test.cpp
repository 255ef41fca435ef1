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

// Runs layoutprobe with the arguments (already quoted for the shell).
testkit::ToolResult Probe(const std::string& args) {
    return testkit::RunTool("layoutprobe", args);
}

// The bytes both tests start from: a rectangle first, then a line, an order the expected dump and
// the patches below rely on. The classes are started here as well because printprobe's sibling
// tool runs as a separate process.
std::string TwoObjects() {
    StartStoredLayoutClasses();
    cGraphicList layout(nullptr);
    layout.Append(
        std::make_unique<cRectShape>(&layout, DefaultDrawingAttributes(), cRect{10, 20, 110, 70}));
    layout.Append(std::make_unique<cLineShape>(&layout, DefaultDrawingAttributes(), cPoint{0, 5},
                                               cPoint{40, 5}));
    // Only the rectangle is locked, so the two expected flag words differ: 0x0120 for it, 0x0100
    // for the line.
    layout.First()->Lock();
    return WriteStoredLayout(layout);
}

} // namespace

TEST(LayoutProbe, PrintsAStoredLayoutsObjects) {
    testkit::TempDir dir;
    const testkit::ToolResult r = Probe("dump '" + dir.write("form", TwoObjects()) + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1 cRectShape 0xFC14 type 0 frame (10, 20, 110, 70) flags 0x0120\n"
                     "2 cLineShape 0xFC11 type 3 frame (0, 5, 40, 5) flags 0x0100\n");
}

// The bytes with the first `from` replaced by `to`.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    // The expectation above doesn't stop the test, and replace() throws when given npos, so a
    // missing pattern hands the bytes back unchanged.
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(LayoutProbe, RefusesDamagedLayoutsWithTheReadersReason) {
    testkit::TempDir dir;
    const std::string good = TwoObjects();
    // The record heads of the layout's own reference (index 1), of the
    // rectangle and of the count of two objects before it.
    const std::string listRef("\xAE\xFB\xB3\x01\x00\x00\xAF", 7);
    const std::string rect("\xAE\xFC\x14", 3);
    // The explicit length keeps the three zero bytes; built from the literal alone, the string
    // would end at the first one.
    const std::string two("\x02\x00\x00\x00", 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each patch is as long as what it replaces, so no later byte moves. The count is searched for
    // together with the rectangle's head, since its four bytes alone could match earlier; it goes
    // from 2 to 0xFFFF, 65535 objects.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"a wrong class behind a reference",
         Patched(good, listRef, std::string("\xAE\xFC\x14\x01\x00\x00\xAF", 7))},
        {"a count larger than the bytes",
         Patched(good, two + rect, std::string("\xFF\xFF\x00\x00", 4) + rect)},
        {"a class a layout may not hold", Patched(good, rect, std::string("\xAE\xFC\x17", 3))},
        {"not an object stream", "layout"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const testkit::ToolResult r = Probe("dump '" + dir.write("form", c.bytes) + "'");
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find("the layout is damaged: "), std::string::npos) << c.name << r.err;
    }
    // A file that cannot be opened shares exit code 1 with a damaged one.
    EXPECT_EQ(Probe("dump '" + dir.file("missing") + "'").code, 1);
    EXPECT_EQ(Probe("print x").code, 2);
}
