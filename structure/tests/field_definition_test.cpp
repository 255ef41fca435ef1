// The field definition dialog on an existing database, driven headless:
// type changes of one field (31320) read back as the records hold them,
// the refusals of a type change, deletions and their question, and one OK
// of the defining dialog (31300) kept whole or refused whole.

#include "structure/fields/field_list.h"
#include "structure/pages/field_definition_dialog.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/status_dialog.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using structtest::GroupText;
using structtest::Probe;
using structtest::SelectLine;

namespace {

// What the user does in the dialog; message boxes are recorded and answered
// with `answer`.
using Actions = std::function<void(testkit::Modal&)>;

class FieldDefinition : public ::testing::Test {
protected:
    // A database of `spec` (dbprobe create) holding the records of `tsv`.
    void Make(const std::string& spec, const std::string& tsv) {
        ASSERT_EQ(Probe({"create", file, spec}).code, 0);
        if (!tsv.empty()) {
            structtest::ProbeResult added = Probe({"add", file}, tsv);
            ASSERT_EQ(added.code, 0) << added.err;
        }
    }
    // A database of one text field holding `values`, added in one bulk
    // update.
    void MakeMany(const char* label, const std::vector<std::string>& values) {
        ASSERT_EQ(Probe({"create", file, std::string(label) + ":text"}).code, 0);
        cDbSession session(file.c_str());
        session.OpenDatabase();
        const WORD n = session.GetSessionNumber();
        WORD id = 0;
        ASSERT_EQ(DbGetFieldIdByIndex(n, 0, &id), 0);
        ASSERT_EQ(DbBeginBulkUpdate(n), 0);
        for (const std::string& value : values) {
            WORD record = 0;
            ASSERT_EQ(DbCreateHandle(n, &record, DBHANDLE_RECORD), 0);
            ASSERT_EQ(DbPutFieldText(n, record, id, value.c_str(), static_cast<WORD>(value.size())),
                      0);
            ASSERT_EQ(DbAddRecord(n, record), 0);
            DbFreeHandle(n, record);
        }
        ASSERT_EQ(DbEndBulkUpdate(n), 0);
        session.CloseDatabase();
    }
    // Opens the database, runs the dialog (`templateId`) for the field
    // labelled `field` (none when empty) with the user's actions, and
    // closes the database; 1 when the dialog ended with OK.
    WORD Run(WORD templateId, const std::string& field, const Actions& act, int answer = IDOK) {
        WORD result = 0;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(answer);
                return;
            }
            act(modal);
        });
        cDatabaseDoc doc(&app.app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        {
            cStructureFieldList fields(&AppResourceModule(), doc.GetSession());
            fields.Load();
            const WORD id = field.empty() ? 0 : fields.FindField(field.c_str());
            cFieldDefinitionDialog dialog(&app.app(), fields, 0, templateId);
            try {
                result = dialog.Run(id);
            } catch (const cException& e) {
                ReportException(e);
            }
        }
        doc.Close(0, 0);
        return result;
    }
    // Chooses the type and presses OK.
    static Actions ChangeType(WORD type) {
        return [type](testkit::Modal& modal) {
            modal.press(kFieldTypeButtonBase + type);
            modal.press(kCommandOK);
            if (!modal.ended())
                modal.press(kCommandCancel);
        };
    }
    std::string Dump() {
        structtest::ProbeResult dump = Probe({"dump", file});
        EXPECT_EQ(dump.code, 0) << dump.err;
        return dump.out;
    }
    std::string Fields() {
        structtest::ProbeResult fields = Probe({"fields", file});
        EXPECT_EQ(fields.code, 0) << fields.err;
        std::string out;
        for (std::size_t at = 0; at < fields.out.size();) {
            const std::size_t end = fields.out.find('\n', at);
            const std::string line = fields.out.substr(at, end - at);
            const std::size_t a = line.find('\t'), b = line.find('\t', a + 1),
                              c = line.find('\t', b + 1);
            out += (out.empty() ? "" : " ") + line.substr(a + 1, b - a - 1) + ":" +
                   line.substr(b + 1, c - b - 1);
            at = end == std::string::npos ? end : end + 1;
        }
        return out;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("change.zdb");
    std::vector<std::string> boxes;
};

TEST_F(FieldDefinition, TypeChangesCarryTheValuesOver) {
    struct Case {
        const char* spec;
        const char* value;
        WORD to;
        const char* dumped;
    } cases[] = {
        {"F:text", "12.50", kFieldTypeNumber, "F\n12.5\n"},
        {"F:number", "12.5", kFieldTypeText, "F\n12.5\n"},
        {"F:date", "12/27/2026", kFieldTypeText, "F\n12/27/2026\n"},
        {"F:text", "12/27/2026", kFieldTypeDate, "F\n12/27/2026\n"},
        {"F:text", "yes", kFieldTypeYesNo, "F\nYes\n"},
        {"F:keyword", "red", kFieldTypeText, "F\nred\n"},
        {"F:text", "red", kFieldTypeKeyword, "F\nred\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        std::filesystem::remove(std::filesystem::path(file).replace_extension(DB_INDEX_EXTENSION));
        Make(c.spec, std::string(c.value) + "\n");
        EXPECT_EQ(Run(kTemplateEditField, "F", ChangeType(c.to)), 1) << c.spec << " " << c.value;
        EXPECT_EQ(Dump(), c.dumped) << c.spec << " " << c.value;
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
}

TEST_F(FieldDefinition, OneValueTheTypeCannotTakeRefusesTheChangeWhole) {
    std::vector<std::string> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(i == 617 ? std::string("abc") : std::to_string(i * 3));
    MakeMany("Amount", values);
    const std::string before = Dump();
    // The dialog closes; the change it asked for is refused with the
    // engine's message, which names the value.
    EXPECT_EQ(Run(kTemplateEditField, "Amount", ChangeType(kFieldTypeNumber)), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("abc"), std::string::npos) << boxes[0];
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Fields(), "Amount:text");
}

TEST_F(FieldDefinition, PictureAndIndexedFieldsRefuseTheirTypeChanges) {
    Make("Photo:picture,Name:text", "");
    struct Case {
        const char* field;
        WORD to;
        long group, text;
    } cases[] = {
        {"Photo", kFieldTypeText, kGroupTypeChange, kTextFromPicture},
        {"Name", kFieldTypePicture, kGroupTypeChange, kTextToPicture},
    };
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(Run(kTemplateEditField, c.field, ChangeType(c.to)), 0) << c.field;
        EXPECT_EQ(boxes, std::vector<std::string>{GroupText(c.group, c.text)}) << c.field;
    }
    EXPECT_EQ(Fields(), "Photo:picture Name:text");
}

TEST_F(FieldDefinition, AnIndexedFieldBecomesOnlyTextOrKeyword) {
    Make("Name:text", "Ann\n");
    {
        // The index is the engine's: made with a field of its own.
        cDbSession session(file.c_str());
        session.OpenDatabase();
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        format.indexed = 1;
        WORD id = 0;
        ASSERT_EQ(DbGetFieldList(session.GetSessionNumber(), "Code", &format, &id), 0);
        session.CloseDatabase();
    }
    EXPECT_EQ(Run(kTemplateEditField, "Code", ChangeType(kFieldTypeNumber)), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupTypeChange, kTextIndexedType)});
    boxes.clear();
    EXPECT_EQ(Run(kTemplateEditField, "Code", ChangeType(kFieldTypeKeyword)), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Fields(), "Name:text Code:keyword");
}

// Renames A to A2, deletes B, adds C and changes D to a number, then OK.
void CombinedChange(testkit::Modal& modal) {
    SelectLine(modal, "A");
    modal.setItemText(kFieldNameEdit, "A2");
    modal.press(kChangeButton);
    SelectLine(modal, "B");
    modal.press(kDeleteButton);
    modal.setItemText(kFieldNameEdit, "C");
    modal.press(kFieldTypeButtonBase + kFieldTypeText);
    modal.press(kAddButton);
    SelectLine(modal, "D");
    modal.press(kFieldTypeButtonBase + kFieldTypeNumber);
    modal.press(kChangeButton);
    modal.press(kCommandOK);
}

TEST_F(FieldDefinition, OneOkIsKeptWholeOrRefusedWhole) {
    Make("A:text,B:text,D:text", "a\tb\t1\na\tb\tabc\n");
    const std::string before = Dump();
    // D holds "abc": the type change fails, and with it everything.
    EXPECT_EQ(Run(kTemplateDefineFields, "", CombinedChange, IDYES), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], GroupText(kGroupStructure, kTextConfirmDelete));
    EXPECT_EQ(Fields(), "A:text B:text D:text");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Probe({"check", file}).code, 0);

    // Without it the same OK is kept, all of it.
    std::filesystem::remove(file);
    std::filesystem::remove(std::filesystem::path(file).replace_extension(DB_INDEX_EXTENSION));
    Make("A:text,B:text,D:text", "a\tb\t1\na\tb\t2\n");
    boxes.clear();
    EXPECT_EQ(Run(kTemplateDefineFields, "", CombinedChange, IDYES), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextConfirmDelete)});
    EXPECT_EQ(Fields(), "A2:text D:number C:text");
    EXPECT_EQ(Dump(), "A2\tD\tC\na\t1\t\na\t2\t\n");
}

TEST_F(FieldDefinition, DeletingAStoredFieldAsksFirst) {
    Make("Name:text,Note:text", "Ann\tkept\n");
    auto deleteNote = [](testkit::Modal& modal) {
        SelectLine(modal, "Note");
        modal.press(kDeleteButton);
        modal.press(kCommandOK);
        if (!modal.ended())
            modal.press(kCommandCancel);
    };
    // No keeps the dialog open; Cancel then keeps the field.
    EXPECT_EQ(Run(kTemplateDefineFields, "", deleteNote, IDNO), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextConfirmDelete)});
    EXPECT_EQ(Dump(), "Name\tNote\nAnn\tkept\n");
    // Yes removes it with its values; a new field of that name starts empty.
    EXPECT_EQ(Run(kTemplateDefineFields, "", deleteNote, IDYES), 1);
    EXPECT_EQ(Fields(), "Name:text");
    EXPECT_EQ(Run(kTemplateDefineFields, "",
                  [](testkit::Modal& modal) {
                      modal.setItemText(kFieldNameEdit, "Note");
                      modal.press(kAddButton);
                      modal.press(kCommandOK);
                  }),
              1);
    EXPECT_EQ(Dump(), "Name\tNote\nAnn\t\n");
}

TEST_F(FieldDefinition, AFieldAddedAndDeletedInOneRunNeverReachesTheEngine) {
    Make("Name:text", "Ann\n");
    EXPECT_EQ(Run(kTemplateDefineFields, "",
                  [](testkit::Modal& modal) {
                      modal.setItemText(kFieldNameEdit, "Passing");
                      modal.press(kAddButton);
                      SelectLine(modal, "Passing");
                      modal.press(kDeleteButton);
                      modal.press(kCommandOK);
                  }),
              1);
    EXPECT_TRUE(boxes.empty()) << boxes.front(); // no question for a field never made
    EXPECT_EQ(Fields(), "Name:text");
}

} // namespace

namespace {

// Presses Cancel in the progress dialog once `cancelAt` percent of the
// work is done (the first part of the values unless told), noting what it
// saw.
class CancellingSession : public cDbAppSession {
public:
    using cDbAppSession::cDbAppSession;
    WORD OnPercentIndex(SHORT value) override {
        cDbAppSession::OnPercentIndex(value);
        percents.push_back(value);
        if (value >= cancelAt && GetStatusDialog() && !shown) {
            shown = true;
            GetStatusDialog()->DoCommand(cStatusDlg::kCancelCommand, 0, 0, 0);
        }
        return 0;
    }
    std::vector<SHORT> percents;
    bool shown = false;
    SHORT cancelAt = 1;
};

TEST_F(FieldDefinition, ACancelledTypeChangeKeepsTheTypeAndEveryValue) {
    std::vector<std::string> values;
    for (int i = 0; i < 50000; ++i)
        values.push_back(std::to_string(i) + ".25");
    MakeMany("Amount", values);
    const std::string before = Dump();
    {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            ChangeType(kFieldTypeNumber)(modal);
        });
        CancellingSession session(file.c_str(), &app.app());
        ASSERT_EQ(session.OpenDatabase(), 0);
        cStructureFieldList fields(&AppResourceModule(), &session);
        fields.Load();
        cFieldDefinitionDialog dialog(&app.app(), fields, 0, kTemplateEditField);
        WORD status = 0;
        try {
            dialog.Run(fields.FindField("Amount"));
        } catch (const cEngineError& e) {
            status = e.GetStatus();
            ReportException(e);
        }
        EXPECT_EQ(status, DBERR_USERABORT);
        EXPECT_TRUE(session.shown) << "no progress dialog";
        ASSERT_FALSE(session.percents.empty());
        EXPECT_EQ(session.percents.front(), -2);
        EXPECT_EQ(session.percents.back(), -1);
        // The list shows the structure as it is.
        EXPECT_EQ(fields.GetCurrentType(fields.FindField("Amount")), kFieldTypeText);
        EXPECT_EQ(session.GetStatusDialog(), nullptr);
        session.CloseDatabase();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front(); // a Cancel is said nothing of
    EXPECT_EQ(Fields(), "Amount:text");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Probe({"check", file}).code, 0);
}

// An indexed field changed to a keyword field makes its index again after
// the values: the progress dialog stays up for it, and a Cancel there keeps
// the type, the values and the index as they were.
TEST_F(FieldDefinition, ReindexingShowsProgressAndCancelKeepsTheIndex) {
    std::vector<std::string> values;
    for (int i = 0; i < 50000; ++i)
        values.push_back("code " + std::to_string(i));
    MakeMany("Code", values);
    {
        cDbSession session(file.c_str());
        session.OpenDatabase();
        const WORD n = session.GetSessionNumber();
        DBFIELDFORMAT format{};
        ASSERT_EQ(DbGetFieldFormat(n, 1, &format), 0);
        format.indexed = 1;
        ASSERT_EQ(DbSetFieldFormat(n, 1, &format), 0);
        session.CloseDatabase();
    }
    const std::string before = Dump();
    for (const bool cancel : {true, false}) {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            ChangeType(kFieldTypeKeyword)(modal);
        });
        CancellingSession session(file.c_str(), &app.app());
        // Past every value: the Cancel falls in the making of the keys.
        session.cancelAt = cancel ? 100 : 1000;
        ASSERT_EQ(session.OpenDatabase(), 0);
        cStructureFieldList fields(&AppResourceModule(), &session);
        fields.Load();
        cFieldDefinitionDialog dialog(&app.app(), fields, 0, kTemplateEditField);
        WORD status = 0;
        try {
            dialog.Run(fields.FindField("Code"));
        } catch (const cEngineError& e) {
            status = e.GetStatus();
            ReportException(e);
        }
        EXPECT_EQ(status, cancel ? DBERR_USERABORT : 0);
        EXPECT_EQ(session.shown, cancel);
        ASSERT_FALSE(session.percents.empty());
        EXPECT_EQ(session.percents.front(), -2);
        EXPECT_EQ(session.percents.back(), -1);
        EXPECT_EQ(session.GetStatusDialog(), nullptr);
        session.CloseDatabase();
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(Fields(), cancel ? "Code:text" : "Code:keyword");
        if (cancel) {
            EXPECT_EQ(Dump(), before);
            EXPECT_NE(std::find(session.percents.begin(), session.percents.end(), 100),
                      session.percents.end())
                << "every value was carried over before the Cancel";
        }
        EXPECT_EQ(Probe({"check", file}).code, 0);
        structtest::ProbeResult found = Probe({"retrieve", file, "Code=code 4711"});
        EXPECT_EQ(found.out.substr(0, found.out.find('\n')), "1") << found.out << found.err;
    }
}

} // namespace
