// The open and save dialogs, driven headless through the modal driver: a
// name typed into edt1 and the Open/Save button pressed, with the checks and
// messages a user would meet.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/file_names.h"
#include "platform/win/windows.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each entry is a display name followed by its pattern, both ended by a NUL, and an empty string
// closes the list. nFilterIndex counts these pairs from 1, so 1 is "Databases" and 2 is "Text
// files". A semicolon joins several patterns of one type.
const char kFilter[] = "Databases\0*.zdb\0Text files\0*.txt;*.csv\0\0";

// An OPENFILENAME over its own buffer, starting in a directory.
struct FileRequest {
    // ofn holds raw pointers into buffer and initialDir, so a request must stay where it was
    // built: the ofn of a copy would still point into the first object. The buffer starts as all
    // NULs, which means no starting name, and size counts the terminator too.
    explicit FileRequest(const std::string& dir, DWORD size = 512) : buffer(size, '\0') {
        std::memset(&ofn, 0, sizeof ofn);
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = size;
        // The tests pass temporaries such as dir.path().string(), so the request keeps its own
        // string. The assignment has to come before c_str() is taken, since it can move the
        // characters.
        initialDir = dir;
        ofn.lpstrInitialDir = initialDir.c_str();
        ofn.lpstrDefExt = "zdb";
        ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    // Copies up to the first NUL, so an untouched buffer gives "" and a later change to the buffer
    // does not show in a string already taken.
    std::string file() const { return buffer.data(); }

    std::vector<char> buffer;
    std::string initialDir;
    OPENFILENAME ofn;
};

// In a Typist's names: press Cancel.
const std::string kCancel = "<cancel>";

// A handler that types one name after another and presses OK after each,
// answering every message box with `boxAnswer`; it records the box texts.
struct Typist {
    explicit Typist(std::vector<std::string> typed) : names(std::move(typed)) {}
    std::vector<std::string> names;
    int boxAnswer = IDOK;
    std::vector<std::string> boxTexts;
    std::string caption, type, directory;

    // Runs once for each modal window. A message box raised by a press in the loop below arrives
    // here as a Modal of its own, while the loop of the file dialog is still under way. That is
    // how one Typist serves both and why boxTexts fills up between two names.
    void operator()(testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            boxTexts.push_back(modal.text());
            // The mask leaves just the button set of the style, without icon bits. Only a Yes/No
            // box gets boxAnswer; other boxes, such as a "cannot be found" message, are closed
            // with OK.
            modal.press((modal.style() & MB_TYPEMASK) == MB_YESNO ? boxAnswer : IDOK);
            return;
        }
        // A failed ASSERT returns from this operator alone; the test body goes on and fails on its
        // own checks.
        ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FileDialog);
        // The labels are read before a name is typed, because an accepted name ends the dialog.
        caption = modal.caption();
        type = modal.itemText(cmb1);
        directory = modal.itemText(stc1);
        for (const std::string& name : names) {
            // An accepted name ends the dialog, so names after it are not typed. A refused name
            // leaves it open and the next one is tried.
            if (modal.ended())
                break;
            if (name == kCancel) {
                modal.press(IDCANCEL);
                break;
            }
            modal.setItemText(edt1, name);
            modal.press(IDOK);
        }
    }
};

// Gives the UTF-8 form of a 1252 string, to build the names found on disk. Bytes from 0xA0 up have
// the same number in Unicode and become two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
// 0xA9. The input must keep to ASCII, 0x80 and 0xA0 to 0xFF, since 1252 and Unicode part ways in
// the range 0x81 to 0x9F.
std::string Utf8Of(const std::string& cp1252) {
    std::string out;
    // The unsigned type matters: as a signed char 0xE9 would be negative and pass the ASCII test
    // below.
    for (unsigned char c : cp1252) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == 0x80) {
            out += "\xe2\x82\xac"; // the euro sign
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(FileDialog, OpensTheTypedNameInTheChosenType) {
    testkit::TempDir dir;
    dir.write("data.zdb", "x");
    FileRequest request(dir.path().string());
    request.ofn.Flags |= OFN_FILEMUSTEXIST;
    Typist typist({"data.zdb"});
    // std::ref makes the driver call this very typist, so what it records can be read after the
    // dialog; a copy would keep the records to itself.
    testkit::ModalDriver driver(std::ref(typist));
    ASSERT_TRUE(GetOpenFileName(&request.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(request.file(), dir.file("data.zdb"));
    // The offset is the index of the name's first character: the length of the directory plus one
    // for the separator.
    EXPECT_EQ(request.ofn.nFileOffset, dir.path().string().size() + 1);
    // nFileExtension points past the dot, at the extension itself.
    EXPECT_STREQ(request.file().c_str() + request.ofn.nFileExtension, "zdb");
    EXPECT_EQ(request.ofn.nFilterIndex, 1u);
    EXPECT_EQ(typist.caption, "Open");
    EXPECT_EQ(typist.type, "Databases");
    EXPECT_EQ(typist.directory, dir.path().string());
    // One modal in all means that no message box came up beside the dialog.
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(driver.unanswered(), 0);
}

TEST(FileDialog, StartsFromTheGivenNameTypeAndTitle) {
    testkit::TempDir dir;
    FileRequest request("");
    // With no initial directory, the folder shown must come from the full path placed in the name
    // buffer.
    request.ofn.lpstrInitialDir = nullptr;
    const std::string start = dir.file("start.txt");
    std::strcpy(request.buffer.data(), start.c_str());
    request.ofn.nFilterIndex = 2;
    request.ofn.lpstrTitle = "Export to";
    std::string name, type, directory, caption;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        name = modal.itemText(edt1);
        type = modal.itemText(cmb1);
        directory = modal.itemText(stc1);
        caption = modal.caption();
        // Only the type is changed and no name is typed, so the new extension in the result comes
        // from the type alone.
        modal.setItemText(cmb1, "Databases");
        modal.press(IDOK);
    });
    ASSERT_TRUE(GetSaveFileName(&request.ofn));
    EXPECT_EQ(name, "start.txt");
    EXPECT_EQ(type, "Text files");
    EXPECT_EQ(directory, dir.path().string());
    EXPECT_EQ(caption, "Export to");
    // Choosing another type in a save dialog gives the name that type's
    // extension.
    EXPECT_EQ(request.file(), dir.file("start.zdb"));
    EXPECT_EQ(request.ofn.nFilterIndex, 1u);
}

// One typed name, the name expected back within the test's directory, and whether
// OFN_EXTENSIONDIFFERENT must be set on return.
struct NameCase {
    const char* typed;
    const char* chosen;
    bool extensionDifferent;
};

TEST(FileDialog, AddsTheDefaultExtensionOnlyToANameWithout) {
    // The extension is what follows the last dot and is compared with "zdb" without regard to
    // case, so "new.ZDB" stays as typed and leaves the flag clear. A leading dot starts no
    // extension, hence ".hidden.zdb". Spaces around a name are dropped, those inside it stay.
    const NameCase cases[] = {
        {"new", "new.zdb", false},
        {"new.zdb", "new.zdb", false},
        {"new.ZDB", "new.ZDB", false},
        {"new.txt", "new.txt", true},
        {"My Data", "My Data.zdb", false},
        {"  Padded Name  ", "Padded Name.zdb", false},
        {"Archive.2024.Zdb", "Archive.2024.Zdb", false},
        {".hidden", ".hidden.zdb", false},
    };
    testkit::TempDir dir;
    for (const NameCase& c : cases) {
        FileRequest request(dir.path().string());
        Typist typist({c.typed});
        testkit::ModalDriver driver(std::ref(typist));
        ASSERT_TRUE(GetSaveFileName(&request.ofn)) << c.typed;
        EXPECT_EQ(request.file(), dir.file(c.chosen)) << c.typed;
        EXPECT_EQ((request.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent)
            << c.typed;
        EXPECT_EQ(typist.caption, "Save As");
    }
}

TEST(FileDialog, ExtensionCaseIsIgnoredButNotTheNamesCase) {
    testkit::TempDir dir;
    dir.write("Report.ZDB", "x");
    {
        FileRequest request(dir.path().string());
        request.ofn.Flags |= OFN_FILEMUSTEXIST;
        // The default extension makes this "Report.zdb", which matches the file but for the
        // extension's case; the answer carries the spelling on disk.
        Typist typist({"Report"});
        testkit::ModalDriver driver(std::ref(typist));
        ASSERT_TRUE(GetOpenFileName(&request.ofn));
        EXPECT_EQ(request.file(), dir.file("Report.ZDB"));
        EXPECT_TRUE(typist.boxTexts.empty());
    }
    {
        FileRequest request(dir.path().string());
        request.ofn.Flags |= OFN_FILEMUSTEXIST;
        // Here the name itself differs in case, so the file counts as missing. The refusal leaves
        // the dialog open, and the cancel is needed to end it.
        Typist typist({"report", kCancel});
        testkit::ModalDriver driver(std::ref(typist));
        EXPECT_FALSE(GetOpenFileName(&request.ofn));
        ASSERT_EQ(typist.boxTexts.size(), 1u);
        EXPECT_NE(typist.boxTexts[0].find(dir.file("report.zdb")), std::string::npos);
        EXPECT_NE(typist.boxTexts[0].find("cannot be found"), std::string::npos);
    }
}

TEST(FileDialog, MustExistRefusesAMissingFileAndStaysOpen) {
    testkit::TempDir dir;
    dir.write("there.zdb", "x");
    struct Case {
        DWORD flags;
        const char* missing;
        const char* message;
    };
    // The last case shows the order of the checks: OFN_FILEMUSTEXIST also looks at the folder, and
    // a missing folder is reported in place of the missing file, with a single box.
    const Case cases[] = {
        {OFN_FILEMUSTEXIST, "missing", "The file cannot be found"},
        {OFN_PATHMUSTEXIST, "no such folder/new", "The folder cannot be found"},
        {OFN_FILEMUSTEXIST, "no such folder/new", "The folder cannot be found"},
    };
    for (const Case& c : cases) {
        FileRequest request(dir.path().string());
        request.ofn.Flags |= c.flags;
        Typist typist({c.missing, "there"});
        testkit::ModalDriver driver(std::ref(typist));
        ASSERT_TRUE(GetOpenFileName(&request.ofn)) << c.missing;
        EXPECT_EQ(request.file(), dir.file("there.zdb"));
        ASSERT_EQ(typist.boxTexts.size(), 1u) << c.missing;
        EXPECT_NE(typist.boxTexts[0].find(c.message), std::string::npos) << typist.boxTexts[0];
        // One file dialog and one message box: the second name went into the same dialog, which
        // was not opened anew.
        EXPECT_EQ(driver.count(), 2);
    }
    // Without the flags a missing name is simply answered.
    FileRequest request(dir.path().string());
    Typist typist({"missing"});
    testkit::ModalDriver driver(std::ref(typist));
    ASSERT_TRUE(GetOpenFileName(&request.ofn));
    EXPECT_EQ(request.file(), dir.file("missing.zdb"));
}

TEST(FileDialog, OverwritePromptAnswersDecideTheSave) {
    testkit::TempDir dir;
    dir.write("old.zdb", "keep");
    for (const int answer : {IDYES, IDNO}) {
        FileRequest request(dir.path().string());
        // The text serves as a marker: after No and Cancel it must still be there, while Yes
        // replaces it with the full path.
        std::strcpy(request.buffer.data(), "before");
        request.ofn.Flags |= OFN_OVERWRITEPROMPT;
        Typist typist({"old"});
        typist.boxAnswer = answer;
        // No goes back to the open dialog, so a cancel has to follow to end it. Yes ends it at
        // once.
        if (answer == IDNO)
            typist.names.push_back(kCancel);
        testkit::ModalDriver driver(std::ref(typist));
        const BOOL chosen = GetSaveFileName(&request.ofn);
        ASSERT_EQ(typist.boxTexts.size(), 1u);
        EXPECT_NE(typist.boxTexts[0].find(dir.file("old.zdb") + " already exists"),
                  std::string::npos);
        if (answer == IDYES) {
            EXPECT_TRUE(chosen);
            EXPECT_EQ(request.file(), dir.file("old.zdb"));
        } else {
            EXPECT_FALSE(chosen);
            // Zero tells a cancel from a failure, as both return FALSE.
            EXPECT_EQ(CommDlgExtendedError(), 0u);
            EXPECT_EQ(request.file(), "before");
        }
    }
    // Without the flag an existing name is taken at once.
    FileRequest request(dir.path().string());
    Typist typist({"old"});
    testkit::ModalDriver driver(std::ref(typist));
    EXPECT_TRUE(GetSaveFileName(&request.ofn));
    EXPECT_TRUE(typist.boxTexts.empty());
    // The dialog hands back a name and leaves the file's contents alone, even when the name is
    // taken for saving.
    EXPECT_EQ(testkit::ReadFileBytes(dir.file("old.zdb")), "keep");
}

TEST(FileDialog, CancelAnswersFalseAndLeavesTheBuffer) {
    testkit::TempDir dir;
    for (const bool save : {false, true}) {
        FileRequest request(dir.path().string());
        std::strcpy(request.buffer.data(), "*.zdb");
        std::string shown;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            shown = modal.itemText(edt1);
            modal.setItemText(edt1, "typed but cancelled");
            modal.press(IDCANCEL);
        });
        EXPECT_FALSE(save ? GetSaveFileName(&request.ofn) : GetOpenFileName(&request.ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        // The pattern is the list's filter; the name field starts empty.
        EXPECT_EQ(shown, "");
        EXPECT_EQ(request.file(), "*.zdb");
        EXPECT_EQ(driver.unanswered(), 0);
    }
}

TEST(FileDialog, ANameLongerThanTheBufferFailsUncut) {
    testkit::TempDir dir;
    const std::string full = dir.file("long name.zdb");
    struct Case {
        DWORD size;
        bool fits;
    };
    // The first size holds the characters of the path but not its NUL, one byte too few; the
    // second has room for both.
    const Case cases[] = {{static_cast<DWORD>(full.size()), false},
                          {static_cast<DWORD>(full.size() + 1), true}};
    for (const Case& c : cases) {
        FileRequest request(dir.path().string(), c.size);
        Typist typist({"long name"});
        testkit::ModalDriver driver(std::ref(typist));
        EXPECT_EQ(GetSaveFileName(&request.ofn), c.fits ? TRUE : FALSE) << c.size;
        if (c.fits) {
            EXPECT_EQ(request.file(), full);
        } else {
            EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
            // On failure the buffer stays empty and gets no shortened path.
            EXPECT_EQ(request.file(), "");
        }
    }
    // The file title buffer is held to the same rule.
    FileRequest request(dir.path().string());
    // "long name.zdb" needs 13 characters and a NUL, more than the 8 bytes here, while the path
    // fits in its 512. The failure therefore comes from the title alone.
    char title[8] = "";
    request.ofn.lpstrFileTitle = title;
    request.ofn.nMaxFileTitle = sizeof title;
    Typist typist({"long name"});
    testkit::ModalDriver driver(std::ref(typist));
    EXPECT_FALSE(GetSaveFileName(&request.ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_STREQ(title, "");
}

TEST(FileDialog, NamesIn1252RoundTripThroughTheFileSystem) {
    testkit::TempDir dir;
    const std::string folder1252 = "R\xe9sum\xe9s";
    // The euro sign has a different number in 1252 than in Unicode, unlike the accented letters,
    // so a plain byte-for-byte widening would miss the file.
    const std::string name1252 = "Caf\xe9 \x80 \xdf\xfc";
    std::filesystem::create_directory(dir.path() / Utf8Of(folder1252));
    {
        std::FILE* f =
            std::fopen((dir.path() / Utf8Of(folder1252) / Utf8Of(name1252 + ".zdb")).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const std::string start = dir.path().string() + "/" + folder1252;
    FileRequest request(start);
    request.ofn.Flags |= OFN_FILEMUSTEXIST;
    Typist typist({name1252});
    testkit::ModalDriver driver(std::ref(typist));
    ASSERT_TRUE(GetOpenFileName(&request.ofn));
    EXPECT_EQ(typist.directory, start);
    EXPECT_EQ(request.file(), start + "/" + name1252 + ".zdb");
    EXPECT_TRUE(typist.boxTexts.empty());
}

// The file dialog's name field, reached the way a user's keyboard would.
QLineEdit* NameField() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto* edit = top->findChild<QLineEdit*>("fileNameEdit"))
                return edit;
    return nullptr;
}

// A folder and a name that code page 1252 cannot hold: the dialog starts in
// the folder its alias names, shows the real names, and hands back the alias
// of the typed name, which every file call takes for the real file.
TEST(FileDialog, ANameWithout1252FormArrivesAsItsAlias) {
    testkit::TempDir dir;
    const std::filesystem::path folder = dir.path() / "Dzia\xc5\x82";
    std::filesystem::create_directory(folder);
    FileRequest request(win::SystemFileName(folder.string()));
    std::vector<std::string> boxes;
    QString shownFolder;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(modal.text());
            modal.press(IDOK);
            return;
        }
        QLineEdit* edit = NameField();
        ASSERT_NE(edit, nullptr);
        if (QWidget* dialog = edit->window())
            if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                shownFolder = chooser->directory().absolutePath();
        // The literal is split because a hex escape takes in all hex digits that follow: "\xb3"
        // directly before "d", or "\x9f" before "e", would read as one longer escape.
        edit->setText(QString::fromUtf8("\xc5\x81\xc3\xb3"
                                        "d\xc5\xba Stra\xc3\x9f"
                                        "e"));
        modal.press(IDOK);
    });
    ASSERT_TRUE(GetSaveFileName(&request.ofn));
    // The streamed text is evaluated only when the check fails, and then boxes has a first
    // element.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(shownFolder.toStdString(), folder.string());
    const std::string real = (folder / "\xc5\x81\xc3\xb3"
                                       "d\xc5\xba Stra\xc3\x9f"
                                       "e.zdb")
                                 .string();
    EXPECT_EQ(request.file(), win::SystemFileName(real));
    EXPECT_NE(request.file().find('\x81'), std::string::npos);
    // The alias must lead back to the real UTF-8 path, and creating a file through it below must
    // make the file of that name.
    EXPECT_EQ(win::FileSystemName(request.file()), real);
    // The file name and extension offsets point into the alias as they
    // would into any name.
    EXPECT_EQ(request.file().substr(request.ofn.nFileExtension), "zdb");
    const HFILE file = _lcreat(request.file().c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_TRUE(std::filesystem::exists(real));
}

TEST(FileDialog, ATypedFolderIsEnteredNotChosen) {
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.path() / "Sub Folder");
    FileRequest request(dir.path().string());
    std::string inside, field;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        modal.setItemText(edt1, "Sub Folder");
        modal.press(IDOK);
        // Pressing the button on a folder's name moves the dialog into it and clears the name
        // field; the next name is then taken relative to that folder.
        EXPECT_FALSE(modal.ended());
        inside = modal.itemText(stc1);
        field = modal.itemText(edt1);
        modal.setItemText(edt1, "inner");
        modal.press(IDOK);
    });
    ASSERT_TRUE(GetSaveFileName(&request.ofn));
    EXPECT_EQ(inside, dir.file("Sub Folder"));
    EXPECT_EQ(field, "");
    EXPECT_EQ(request.file(), dir.file("Sub Folder") + "/inner.zdb");
}

TEST(FileDialog, ChangesTheWorkingDirectoryUnlessTold) {
    testkit::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    for (const bool keep : {true, false}) {
        FileRequest request(dir.path().string());
        // FileRequest sets OFN_NOCHANGEDIR itself, so the other case has to take it out.
        if (!keep)
            request.ofn.Flags &= ~static_cast<DWORD>(OFN_NOCHANGEDIR);
        Typist typist({"x"});
        testkit::ModalDriver driver(std::ref(typist));
        ASSERT_TRUE(GetSaveFileName(&request.ofn));
        EXPECT_EQ(std::filesystem::current_path() == dir.path(), !keep);
        // The working directory belongs to the whole process, so it is put back before the next
        // pass and before dir goes away.
        std::filesystem::current_path(before);
    }
}

// The hook is a plain function pointer and can capture nothing, so it reports through these
// globals.
int gHookCalls = 0;
std::string gHookSaw;

// FILEOKSTRING's message number is given out at run time, so it is looked up rather than used as a
// constant. Nonzero refuses the name and keeps the dialog open: the first call returns 1, later
// ones 0. By then lpstrFile already holds the full path with its extension.
UINT RefuseFirstName(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != RegisterWindowMessage(FILEOKSTRING))
        return 0;
    const auto* ofn = reinterpret_cast<const OPENFILENAME*>(lParam);
    gHookSaw = ofn->lpstrFile;
    return ++gHookCalls == 1 ? 1 : 0;
}

TEST(FileDialog, HookRefusalKeepsTheDialogOpen) {
    testkit::TempDir dir;
    FileRequest request(dir.path().string());
    request.ofn.Flags |= OFN_ENABLEHOOK;
    request.ofn.lpfnHook = RefuseFirstName;
    // The count decides which name is refused, so it must start at zero when the test is run again
    // in one process.
    gHookCalls = 0;
    bool openAfterRefusal = false;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        modal.setItemText(edt1, "first");
        modal.press(IDOK);
        openAfterRefusal = !modal.ended();
        modal.setItemText(edt1, "second");
        modal.press(IDOK);
    });
    ASSERT_TRUE(GetSaveFileName(&request.ofn));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(gHookCalls, 2);
    EXPECT_EQ(gHookSaw, dir.file("second.zdb"));
    EXPECT_EQ(request.file(), dir.file("second.zdb"));
}

TEST(FileDialog, RefusesToRunUnattendedAndBadRequests) {
    testkit::TempDir dir;
    FileRequest request(dir.path().string());
    // No driver exists yet, so there is nobody to answer; the call must fail with an error and not
    // wait. The order matters: the driver is made only after this check.
    EXPECT_FALSE(GetOpenFileName(&request.ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));

    testkit::ModalDriver driver([](testkit::Modal& modal) { modal.press(IDOK); });
    FileRequest badSize(dir.path().string());
    badSize.ofn.lStructSize = 4;
    EXPECT_FALSE(GetOpenFileName(&badSize.ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    FileRequest noBuffer(dir.path().string());
    noBuffer.ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileName(&noBuffer.ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    // Both bad requests were turned down before a dialog was shown, so the handler did not run.
    EXPECT_EQ(driver.count(), 0);
}

} // namespace
