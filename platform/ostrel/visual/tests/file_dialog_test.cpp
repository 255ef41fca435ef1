// The class library's file dialogs over the window layer's, answered through
// the modal driver: the Validate check while the dialog is up, the starting
// state the caller sets, and the file types.
#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/file_dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cFileFilter DatabaseFilter() {
    cFileFilter filter;
    filter.Append(cFileType("Databases", "*.zdb"));
    cFileType text("Text files", "*.txt");
    text.AddPattern("*.csv");
    filter.Append(text);
    return filter;
}

// A save dialog that refuses a name that exists, as the new-database
// dialog does, telling the user in a message box.
class NewFileDialog : public cFileDialog {
public:
    NewFileDialog(cFilePath& path, const cFileFilter& filter)
        : cFileDialog(nullptr, path, filter, Kind::Save, "zdb") {}
    SHORT Validate(const cFilePath& chosen) override {
        seen.push_back(chosen.GetFullPath().Str());
        if (throwOnce && seen.size() == 1)
            throw cException("check failed");
        if (chosen.Exists()) {
            MessageBox(nullptr, (chosen.GetFullPath().Str() + " exists.").c_str(), "New",
                       MB_OK | MB_ICONSTOP);
            return 0;
        }
        return 1;
    }
    std::vector<std::string> seen;
    bool throwOnce = false;
};

TEST(FileDialog, ValidateRefusalKeepsTheDialogUpUntilAcceptance) {
    testkit::TempDir dir;
    dir.write("taken.zdb", "x");
    cFilePath path{cString("*.zdb")};
    NewFileDialog dialog(path, DatabaseFilter());
    dialog.SetDirectory(cFilePath(cString(dir.path().string())));
    dialog.Prepare();
    std::vector<std::string> boxes;
    bool openAfterRefusal = false;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(modal.text());
            modal.press(IDOK);
            return;
        }
        ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FileDialog);
        modal.setItemText(edt1, "taken");
        modal.press(IDOK);
        openAfterRefusal = !modal.ended();
        modal.setItemText(edt1, "Fresh Start");
        modal.press(IDOK);
    });
    EXPECT_EQ(dialog.Open(), 2);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(dialog.seen.size(), 2u);
    EXPECT_EQ(dialog.seen[0], dir.file("taken.zdb"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], dir.file("taken.zdb") + " exists.");
    EXPECT_EQ(path.GetFullPath().Str(), dir.file("Fresh Start.zdb"));
    EXPECT_EQ(path.GetExtension().Str(), "zdb");
    EXPECT_EQ(driver.unanswered(), 0);
}

TEST(FileDialog, StartsWithTheCallersNameDirectoryTypeAndTitle) {
    testkit::TempDir dir;
    cFilePath path{cString("*.zdb")};
    cFileFilter filter = DatabaseFilter();
    filter.SetDefaultType(1);
    cFileDialog dialog(nullptr, path, filter);
    dialog.SetDefaultName("Open Database");
    dialog.SetDirectory(cFilePath(cString(dir.path().string())));
    dialog.SetFlags(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    std::string caption, name, type, directory;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        caption = modal.caption();
        name = modal.itemText(edt1);
        type = modal.itemText(cmb1);
        directory = modal.itemText(stc1);
        modal.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Open(), 3);
    EXPECT_EQ(caption, "Open Database");
    EXPECT_EQ(name, ""); // a pattern is no name: the field starts empty
    EXPECT_EQ(type, "Text files");
    EXPECT_EQ(directory, dir.path().string());
    // Cancel leaves the caller's path as it was.
    EXPECT_EQ(path.GetFullPath().Str(), "*.zdb");
}

TEST(FileDialog, MustExistIsCheckedBeforeValidate) {
    testkit::TempDir dir;
    dir.write("there.zdb", "x");
    cFilePath path;
    // An open dialog with the same check: it must not reach Validate for a
    // missing name.
    struct OpenDialog : cFileDialog {
        using cFileDialog::cFileDialog;
        SHORT Validate(const cFilePath& chosen) override {
            seen.push_back(chosen.GetFullPath().Str());
            return 1;
        }
        std::vector<std::string> seen;
    } open(nullptr, path, DatabaseFilter(), cFileDialog::Kind::Open, "zdb");
    open.SetDirectory(cFilePath(cString(dir.path().string())));
    open.SetFlags(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    int boxes = 0;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            ++boxes;
            modal.press(IDOK);
            return;
        }
        modal.setItemText(edt1, "missing");
        modal.press(IDOK);
        modal.setItemText(edt1, "there");
        modal.press(IDOK);
    });
    EXPECT_EQ(open.Open(), 2);
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(open.seen.size(), 1u);
    EXPECT_EQ(open.seen[0], dir.file("there.zdb"));
    EXPECT_EQ(path.GetFullPath().Str(), dir.file("there.zdb"));
}

TEST(FileDialog, AnExceptionFromValidateIsPassedOnAfterTheDialogCloses) {
    testkit::TempDir dir;
    cFilePath path;
    NewFileDialog dialog(path, DatabaseFilter());
    dialog.SetDirectory(cFilePath(cString(dir.path().string())));
    dialog.throwOnce = true;
    bool stayedOpen = false;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        modal.setItemText(edt1, "any");
        modal.press(IDOK);
        stayedOpen = !modal.ended();
        modal.press(IDCANCEL);
    });
    EXPECT_THROW(dialog.Open(), cException);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(path.IsEmpty());
}

TEST(FileDialog, AnswersCancelWhenNobodyCanAnswer) {
    cFilePath path;
    cFileDialog dialog(nullptr, path, DatabaseFilter());
    EXPECT_EQ(dialog.Open(), 3);
}

TEST(FileType, MatchesExtensionsInAnyCaseAndNamesExactly) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.zdb", "data.zdb", true},      {"*.zdb", "DATA.ZDB", true},
        {"*.zdb", "data.zdbx", false},    {"*.zdb", "data", false},
        {"Data*.zdb", "Data1.Zdb", true}, {"Data*.zdb", "data1.zdb", false},
        {"*.*", "README", true},          {"*", "any.thing", true},
        {"?.txt", "a.TXT", true},         {"?.txt", "ab.txt", false},
        {"*.caf\xe9", "x.CAF\xc9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cFileType("t", c.pattern).Matches(c.name), c.matches)
            << c.pattern << " " << c.name;
}

TEST(FileFilter, BuildsTheDoubleZeroListAndSortsKeepingTheDefault) {
    cFileFilter filter;
    filter.Append(cFileType("Worksheets", "*.wks"));
    cFileType all("All formats", "*.wks");
    all.AddPattern("*.txt");
    filter.Append(all);
    filter.Append(cFileType("Text", "*.txt"));
    filter.SetDefaultType(1);
    filter.Sort();
    EXPECT_EQ(filter.GetType(0).GetDescription().Str(), "All formats");
    EXPECT_EQ(filter.GetDefaultType(), 0u);
    // The closing zero of the literal is the list's second zero.
    static const char kList[] = "All formats\0*.wks;*.txt\0Text\0*.txt\0Worksheets\0*.wks\0";
    EXPECT_EQ(filter.BuildFilterList(), std::string(kList, sizeof kList));
    EXPECT_THROW(filter.GetType(3), cException);
    EXPECT_THROW(filter.SetDefaultType(3), cException);
}

} // namespace
