// The items' parameter blocks: filled by the dialog-template reader from the
// dialog's CTLPARAMS resource (generated from a readable source), and the
// resource's bytes refused when damaged.
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/control_params.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/dialog_template_item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class RecordingApp : public cApplication {
public:
    explicit RecordingApp(cResourceModule* module) : cApplication(nullptr, module) {}
    cVisual* CreateControl(cDialogTemplateItem& item, WORD number) override {
        params[item.GetBlock().id] = item.GetBlock().params;
        return cApplication::CreateControl(item, number);
    }
    std::map<WORD, cControlParams> params;
};

TEST(ControlParams, TheReaderGivesEveryItemItsBlock) {
    cResourceModule module(win::ThisModule(), cString("visual tests"));
    RecordingApp app(&module);
    cDialog dialog(&app);
    dialog.InitFromTemplate(module, 301);
    auto& p = app.params;
    ASSERT_EQ(p.size(), 11u);
    struct Case {
        WORD id;
        const char* field;
        DWORD got;
        DWORD wanted;
    };
    const Case cases[] = {
        {20, "boxFrameStyle", p[20].boxFrameStyle, 1},
        {20, "boxColor1", p[20].boxColor1, 0x11},
        {20, "boxColor2", p[20].boxColor2, 0x12},
        {20, "boxPenWidth", p[20].boxPenWidth, 3},
        {21, "frameColor1", p[21].frameColor1, 0x21},
        {21, "frameColor2", p[21].frameColor2, 0x22},
        {21, "frameStyle", p[21].frameStyle, 2},
        {22, "spinButtonId", p[22].spinButtonId, 5},
        {22, "spinBitmapId", p[22].spinBitmapId, 6},
        {22, "spinWord3", p[22].spinWord3, 7},
        {22, "spinWord4", p[22].spinWord4, 8},
        {22, "spinWord5", p[22].spinWord5, 9},
        // The preview's read-only word is the spin edit's first word.
        {22, "previewReadOnly", p[22].previewReadOnly, 5},
        {23, "gridColumns", p[23].gridColumns, 3},
        {23, "gridRows", p[23].gridRows, 5},
        {24, "barColor", p[24].barColor, 0x030201},
        {24, "barTextColor", p[24].barTextColor, 0x01000008},
        {25, "groupColor1", p[25].groupColor1, 0x51},
        {25, "groupColor2", p[25].groupColor2, 0x52},
        {25, "groupFrameStyle", p[25].groupFrameStyle, 4},
        {26, "textFrameColor1", p[26].textFrameColor1, 0x61},
        {26, "textFrameColor2", p[26].textFrameColor2, 0x62},
        {26, "textFrameStyle", p[26].textFrameStyle, 6},
        {27, "firstEdgeColor", p[27].firstEdgeColor, 0x71},
        {27, "secondEdgeColor", p[27].secondEdgeColor, 0x72},
        {27, "markColor", p[27].markColor, 0x73},
        {27, "pressedColor", p[27].pressedColor, 0x74},
        {27, "disabledTextColor", p[27].disabledTextColor, 0x02000000},
        {28, "bitmapId", p[28].bitmapId, 0x81},
        {29, "imageStripId", p[29].imageStripId, 0x91},
        {29, "paletteFirstCommand", p[29].paletteFirstCommand, 0x92},
        // The same bytes of the block: the static text's second frame colour
        // is the check box's first edge colour.
        {26, "firstEdgeColor", p[26].firstEdgeColor, 0x62},
        // An item the resource does not name keeps the defaults.
        {30, "firstEdgeColor", p[30].firstEdgeColor, 0x01000008},
        {30, "gridColumns", p[30].gridColumns, 4},
        {30, "bitmapId", p[30].bitmapId, 0},
    };
    std::vector<std::string> named;
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.wanted) << "control " << c.id << " " << c.field;
        named.push_back(c.field);
    }
    // Every place of the block the generator knows is read back here.
    for (const cControlParamPlace& place : ControlParamPlaces())
        EXPECT_NE(std::find(named.begin(), named.end(), place.name), named.end()) << place.name;
}

std::vector<BYTE> Bytes(std::initializer_list<int> values) {
    std::vector<BYTE> bytes;
    for (int v : values)
        bytes.push_back(static_cast<BYTE>(v));
    return bytes;
}

TEST(ControlParams, DamagedBytesAreRefused) {
    // version 1, one control (id 5) with one value: offset 0x46, width 4.
    const std::vector<BYTE> good =
        Bytes({1, 0, 1, 0, 5, 0, 1, 0, 0x46, 0, 4, 0x10, 0x20, 0x30, 0x40});
    const auto read = ReadControlParams(good, "dialog 9");
    ASSERT_EQ(read.count(5), 1u);
    EXPECT_EQ(read.at(5).barColor, 0x40302010u);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "the version ends early"},
        {"version 2", Bytes({2, 0, 0, 0}), "the version is not 1"},
        {"count past the end", Bytes({1, 0, 2, 0, 5, 0, 0, 0}), "a control's id ends early"},
        {"value cut", Bytes({1, 0, 1, 0, 5, 0, 1, 0, 0x46, 0, 4, 0x10, 0x20}),
         "a value ends early"},
        {"width 3", Bytes({1, 0, 1, 0, 5, 0, 1, 0, 0x46, 0, 3, 1, 2, 3}), "neither 2 nor 4"},
        {"no field there", Bytes({1, 0, 1, 0, 5, 0, 1, 0, 0x47, 0, 4, 1, 2, 3, 4}), "no field's"},
        {"the width of another field", Bytes({1, 0, 1, 0, 5, 0, 1, 0, 0x46, 0, 2, 1, 2}),
         "no field's"},
        {"control twice", Bytes({1, 0, 2, 0, 5, 0, 0, 0, 5, 0, 0, 0}), "named twice"},
        {"bytes left over", Bytes({1, 0, 0, 0, 7}), "bytes follow"},
    };
    for (const Case& c : cases) {
        try {
            ReadControlParams(c.bytes, "dialog 9");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const cResourceException& e) {
            EXPECT_EQ(e.GetCause(), cResourceException::Cause::Damaged) << c.name;
            const std::string text = e.what();
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
            EXPECT_NE(text.find("dialog 9"), std::string::npos) << c.name;
        }
    }
}

} // namespace
