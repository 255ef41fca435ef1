// File > New through the structure editor, driven headless as a user would:
// the field definition dialog gives the new database its fields, OK makes
// them with the default form and the editor's view settings and opens
// add/edit mode, Cancel leaves no file.

#include "structure/document/view_settings.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/form_services.h"

#include "shell/app/front_end_registry.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using structtest::GroupText;
using structtest::Probe;

namespace {

// One thing the user does in the field definition dialog: types a name,
// chooses a type and presses a button.
struct Step {
    std::string name;
    WORD type;
    WORD button;
};

class NewDatabase : public ::testing::Test {
protected:
    // Runs File > New for `file`; the dialog gets the steps, then `finish`
    // (OK or Cancel). Message boxes are recorded and answered with OK.
    WORD Create(const std::string& file, const std::vector<Step>& steps, WORD finish) {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            if (modal.kind() != testkit::Modal::Kind::ClassDialog)
                return;
            for (const Step& step : steps) {
                modal.setItemText(kFieldNameEdit, step.name);
                modal.press(kFieldTypeButtonBase + step.type);
                modal.press(step.button);
                // What the user reads after each step: the list's lines.
                lines = structtest::ListLines(modal.window());
            }
            if (!steps.empty())
                testkit::SaveWindowPng(modal.window(), "structure_define_fields");
            modal.press(finish);
        });
        doc = std::make_unique<cDatabaseDoc>(&app.app());
        const cString name(file);
        const WORD answer = doc->CreateNew(&name);
        if (answer)
            app.app().SetActiveDocument(doc.get());
        return answer;
    }
    // The label and type of every field, from dbprobe fields.
    static std::vector<std::string> LabelsAndTypes(const std::string& file) {
        structtest::ProbeResult fields = Probe({"fields", file});
        EXPECT_EQ(fields.code, 0) << fields.err;
        std::vector<std::string> out;
        std::istringstream in(fields.out);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::istringstream cellsIn(line);
            for (std::string cell; std::getline(cellsIn, cell, '\t');)
                cells.push_back(cell);
            out.push_back(cells.size() > 2 ? cells[1] + ":" + cells[2] : line);
        }
        return out;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::unique_ptr<cDatabaseDoc> doc;
    std::vector<std::string> boxes;
    std::vector<std::string> lines;
};

TEST_F(NewDatabase, OkMakesTheFieldsTheDefaultFormAndTheSettings) {
    const std::string file = dir.file("shop.zdb");
    const std::vector<Step> steps = {
        {"  First   Name ", kFieldTypeText, kAddButton},
        {"Amount", kFieldTypeNumber, kAddButton},
        {"Price", kFieldTypeMoney, kAddButton},
        {"Born", kFieldTypeDate, kAddButton},
        {"Opens", kFieldTypeTime, kAddButton},
        {"Code", kFieldTypeKeyword, kAddButton},
        {"Member", kFieldTypeYesNo, kAddButton},
        {"Photo", kFieldTypePicture, kAddButton},
        // The name in use, typed otherwise: Add stays greyed, and a change
        // of the selected field to it is refused.
        {"first name", kFieldTypeText, kAddButton},
        {"first name", kFieldTypeText, kChangeButton},
        // Blanks are no name.
        {"   ", kFieldTypeText, kChangeButton},
    };
    ASSERT_EQ(Create(file, steps, kCommandOK), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{GroupText(kGroupStructure, kTextDuplicateName),
                                               GroupText(kGroupStructure, kTextEmptyName)}));
    EXPECT_EQ(lines, (std::vector<std::string>{"First Name:Text", "Amount:Number", "Price:Money",
                                               "Born:Date", "Opens:Time", "Code:Keyword",
                                               "Member:Yes/No", "Photo:Picture"}));
    EXPECT_EQ(doc->GetCurrentMode(), kModeAddEdit);

    // The form add/edit mode shows is the default form, with every field.
    ASSERT_NE(doc->GetFormTask(), nullptr);
    ASSERT_NE(doc->GetFormTask()->GetLayout(), nullptr);
    auto* layouts = app.app().GetRegistry().GetService<cFormLayoutServices>();
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->FieldIds(*doc->GetFormTask()->GetLayout()).size(), 8u);
    cStructureSettingsTask settings(doc->GetSession());
    settings.LoadSettings();
    EXPECT_EQ(settings.GetSettings().sortOrder, 1); // FieldSortOrder is 0
    doc->Close(0, 0);
    doc.reset();

    EXPECT_EQ(
        LabelsAndTypes(file),
        (std::vector<std::string>{"First Name:text", "Amount:number", "Price:money", "Born:date",
                                  "Opens:time", "Code:keyword", "Member:yesno", "Photo:picture"}));
    structtest::ProbeResult items = Probe({"items", file, "32"});
    EXPECT_NE(items.out.find("\tdefault\t"), std::string::npos) << items.out;
    structtest::ProbeResult forms = Probe({"items", file, "20"});
    EXPECT_NE(forms.out.find("Standard Form"), std::string::npos) << forms.out;
    // The default form holds every field.
    structtest::ProbeResult form = Probe({"form", file, "Standard Form"});
    EXPECT_EQ(form.code, 0) << form.err;
    for (const char* label :
         {"First Name", "Amount", "Price", "Born", "Opens", "Code", "Member", "Photo"})
        EXPECT_NE(form.out.find(label), std::string::npos) << label << "\n" << form.out;
    EXPECT_EQ(Probe({"check", file}).code, 0);
}

TEST_F(NewDatabase, CancelLeavesNoFileAndTheNameCanBeMadeAgain) {
    const std::string file = dir.file("gone.zdb");
    EXPECT_EQ(Create(file, {{"Name", kFieldTypeText, kAddButton}}, kCommandCancel), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(file).replace_extension(DB_INDEX_EXTENSION)));
    EXPECT_EQ(doc->GetSession(), nullptr);
    ASSERT_EQ(Create(file, {{"Name", kFieldTypeText, kAddButton}}, kCommandOK), 1);
    doc->Close(0, 0);
    doc.reset();
    EXPECT_EQ(LabelsAndTypes(file), (std::vector<std::string>{"Name:text"}));
}

TEST_F(NewDatabase, OkStaysGreyedWhileNoFieldIsDefined) {
    const std::string file = dir.file("none.zdb");
    // OK does nothing with an empty list; the driver then cancels.
    EXPECT_EQ(Create(file, {}, kCommandOK), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace

namespace {

TEST_F(NewDatabase, TheCurrencyComesFromWinIniElseTheFixedDefaults) {
    struct Case {
        const char* why;
        const char* symbol;
        const char* digits;
        const char* position;
        const char* money; // as dbprobe settings shows it
    } cases[] = {
        {"nothing in WIN.INI", nullptr, nullptr, nullptr, "$1,234.50"},
        {"a symbol after, with a blank", "EUR", "2", "3", "1,234.50 EUR"},
        {"no places, before", "kr", "0", "0", "kr1,234"},
        {"a symbol too long and values out of range keep the defaults", "DOLLARS", "x", "7",
         "$1,234.50"},
    };
    int n = 0;
    for (const Case& c : cases) {
        WriteProfileString("intl", "sCurrency", c.symbol);
        WriteProfileString("intl", "iCurrDigits", c.digits);
        WriteProfileString("intl", "iCurrency", c.position);
        const std::string file = dir.file("money" + std::to_string(++n) + ".zdb");
        ASSERT_EQ(Create(file, {{"Price", kFieldTypeMoney, kAddButton}}, kCommandOK), 1) << c.why;
        doc->Close(0, 0);
        doc.reset();
        structtest::ProbeResult settings = Probe({"settings", file});
        EXPECT_NE(settings.out.find(std::string("money\t") + c.money + "\n"), std::string::npos)
            << c.why << "\n"
            << settings.out << settings.err;
    }
}

} // namespace
