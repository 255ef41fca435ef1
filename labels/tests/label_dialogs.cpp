/*
 * Sets up what the label dialogs' tests run on and helps them compare the label-type file with
 * what a dialog did to it. SetUp goes from the resources through the start-up calls and the
 * application to the session and the task, each needing those before it, and TearDown goes back
 * the other way. Plant writes the file at the path SetUp worked out, so it can run only after
 * SetUp. StoredNames reads the names back through a separate tool.
 */
#include "labels/tests/label_dialogs.h"

#include "labels/registration.h"

#include "print/page_setup_info.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "layout/stored/stored_layout.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/units/length_units.h"

#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <fstream>

namespace labeltest {

std::vector<std::string> Texts(const std::vector<testkit::ListEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.text);
    return out;
}

// The first selected entry counts. An empty result means either that nothing is selected or that
// the selected text is itself empty.
std::string Selected(const std::vector<testkit::ListEntry>& entries) {
    for (const auto& e : entries)
        if (e.selected)
            return e.text;
    return "";
}

void LabelDialogs::SetUp() {
    ASSERT_TRUE(win::EnsureWindowSystem());
    // Made before everything that takes its bare pointer, and released last in TearDown.
    mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
    SetAppResourceModule(mResources.get());
    InitErrorReporter(mResources.get());
    InitLengthUnits(kUnitInches);
    StartStoredLayoutClasses();
    StoredObjectsStartup();
    LabelsStartup();
    PrintInfoStartup();
    mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
    mApp->InitInstance();
    SetLengthUnit(kUnitInches);
    RegisterLabels(mApp->GetRegistry());
    mFile = mDir.file("labels.zdb");
    mSession = std::make_unique<cDbSession>(mFile.c_str());
    mSession->CreateDatabase();
    for (const char* label : {"Name", "Street", "City"}) {
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        WORD id = 0;
        ASSERT_EQ(mSession->GetDatabase()->GetFieldList(label, &format, &id), 0) << label;
    }
    mTask = std::make_unique<cLabelTask>(mSession.get());
    SetTaskLabel(4.0, 2.0);
    mTypesPath = cLabelTypeFile::UserFilePath(*mResources);
}

void LabelDialogs::TearDown() {
    mTask.reset();
    // TearDown also runs when an ASSERT has ended SetUp early, and then there may be no session.
    if (mSession)
        mSession->CloseDatabase();
    mSession.reset();
    mApp.reset();
    SetAppResourceModule(nullptr);
    mResources.reset();
}

void LabelDialogs::SetTaskLabel(double width, double height) {
    cPrintInfo& info = mTask->GetPrintInfo();
    info.SetPrinterInfo(nullptr);
    info.GetPageSetupInfo().SetPaperSize(cPoint{InchesToScreen(8.5, kAxisHorizontal).GetValue(),
                                                InchesToScreen(11.0, kAxisVertical).GetValue()});
    info.SetMargins(cLength(0.25, kAxisHorizontal), cLength(0.25, kAxisHorizontal),
                    cLength(0.5, kAxisVertical), cLength(0.5, kAxisVertical));
    cLabelSizeInfo& size = mTask->GetLabelSize();
    // Starts again from a default record, so that gaps, copies or print order from an earlier use
    // do not stay behind the new size.
    size = cLabelSizeInfo();
    size.SetLabelWidth(cLength(width, kAxisHorizontal));
    size.SetLabelHeight(cLength(height, kAxisVertical));
}

void LabelDialogs::Plant(const std::vector<NamedType>& types) {
    // Cuts the file down to eight bytes and so drops the types of an earlier call. The length is
    // given because the bytes include zeros, where a plain C string would end. The temporary
    // stream closes with the statement, before the file is used below.
    std::ofstream(mTypesPath.Str(), std::ios::binary | std::ios::trunc)
        << std::string("\x1A\x5A\x56\x4D\x4C\x00\x00\x00", 8);
    cLabelTypeFile file(mTypesPath, *mResources);
    // A failed ASSERT leaves only Plant, not the test that called it.
    for (const NamedType& t : types)
        ASSERT_EQ(file.PutType(cString(t.first), t.second, 0), 1) << file.GetFailure();
}

std::string LabelDialogs::Probe(const std::string& arguments) const {
    const testkit::ToolResult result = testkit::RunTool("labelprobe", arguments);
    EXPECT_EQ(result.code, 0) << arguments << ": " << result.err;
    return result.out;
}

std::vector<std::string> LabelDialogs::StoredNames() const {
    std::vector<std::string> out;
    const std::string listed = Probe("types");
    // Cuts the output at newlines: "A\nB\n" gives A and B, with no empty name after the last
    // newline. A last line without a newline is still taken, since substr stops at the end of the
    // text.
    std::size_t at = 0;
    while (at < listed.size()) {
        const std::size_t end = listed.find('\n', at);
        out.push_back(listed.substr(at, end - at));
        at = end == std::string::npos ? listed.size() : end + 1;
    }
    return out;
}

std::string LabelDialogs::FileBytes() const {
    return testkit::ReadFileBytes(mTypesPath.Str());
}

void LabelDialogs::Retype(HWND dialog, int id, const std::string& text) {
    const HWND field = GetDlgItem(dialog, id);
    testkit::Click(field, 3, 3);
    // Home, then End with Shift, selects the whole line wherever the click put the caret.
    testkit::PressKey(field, VK_HOME);
    testkit::PressKey(field, VK_END, testkit::kShift);
    testkit::PressKey(field, VK_DELETE);
    testkit::TypeText(field, text);
    testkit::PressKey(field, VK_TAB);
}

} // namespace labeltest
