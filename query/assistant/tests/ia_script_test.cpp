// Query-assistant scripts: their stored form byte for byte, steps without
// texts left out, a version-1 script keeping its options, damaged bytes
// refused whole; and a script kept as a stored task of kind 25 in a real
// database, read back after the database was closed and opened, a body of
// another class refused with nothing run.

#include "query/assistant/ia_script.h"
#include "query/assistant/ia_script_task.h"
#include "query/query_ids.h"
#include "query/tests/query_fixture.h"

#include "engine/engine_ids.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_stored_object.h"

#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A field token for field id n.
std::string Token(WORD n) {
    const WORD value = static_cast<WORD>(2 * n + 257);
    return std::string{'\xFF', '\xFD', static_cast<char>(value & 0xFF),
                       static_cast<char>(value >> 8)};
}

// The classes a script is read with, filed as the program's start-up does.
void FileClasses() {
    ValueTypesStartup();
    AssistantScriptStartup();
}

std::unique_ptr<cIAScriptStep> Step(std::initializer_list<std::string> texts) {
    auto step = std::make_unique<cIAScriptStep>();
    for (const std::string& t : texts)
        step->AddText(cString(t.c_str()));
    return step;
}

std::string Bytes(const cIAScriptList& list) {
    cMemoryStream bytes;
    cObjectStream stream(&bytes);
    stream.WriteObject(&list, true);
    return bytes.Bytes();
}

std::unique_ptr<cIAScriptList> Read(const std::string& data) {
    cMemoryStream bytes = cMemoryStream::FromBytes(data);
    cObjectStream stream(&bytes);
    stream.SetClassFilter(&IsScriptClass);
    std::unique_ptr<cIAScriptList> list;
    stream.ReadObject(list);
    stream.FinishReading();
    return list;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02X ", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

std::string Texts(const cIAScriptList& list) {
    std::string out;
    for (std::size_t s = 0; s < list.Count(); ++s) {
        out += s ? " / " : "";
        for (std::size_t t = 0; t < list.StepAt(s).Count(); ++t)
            out += (t ? "|" : "") + list.StepAt(s).TextAt(t).Str();
    }
    return out;
}

TEST(IAScript, TheStoredFormByteForByte) {
    FileClasses();
    cIAScriptList list;
    list.SetOptionA(1);
    list.SetOptionB(3);
    list.AddStep(Step({"show", Token(2)}));
    list.AddStep(Step({}));
    const std::string bytes = Bytes(list);
    // The script's record: version 2, options 1 and 3, one step (the empty
    // one left out); the step: version 1, two texts, each a string record.
    const std::string head = Hex(bytes.substr(0, 1)) + Hex(bytes.substr(1, 2));
    EXPECT_EQ(head, "AE CD 37 ");
    const std::size_t data = bytes.find('\x02');
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(Hex(bytes.substr(data, 14)), "02 01 00 03 00 01 00 00 00 01 02 00 00 00 ");
    EXPECT_NE(bytes.find("show"), std::string::npos);
    EXPECT_NE(bytes.find(Token(2)), std::string::npos) << "a field token is kept as it is";
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0xAF);

    const std::unique_ptr<cIAScriptList> back = Read(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 1u);
    EXPECT_EQ(Texts(*back), "show|" + Token(2));
    EXPECT_EQ(back->GetOptionA(), 1);
    EXPECT_EQ(back->GetOptionB(), 3);
    EXPECT_EQ(Bytes(*back), bytes);
}

TEST(IAScript, StepsAndListsEditAsTheyShould) {
    cIAScriptStep step;
    step.RemoveLastText();
    EXPECT_EQ(step.Count(), 0u);
    step.AddText(cString("a"));
    const std::unique_ptr<cIAScriptStep> other = Step({"b", "c"});
    step.AppendFrom(*other);
    step.RemoveLastText();
    cIAScriptList list;
    list.AddStep(std::make_unique<cIAScriptStep>(step));
    list.AddStep(Step({"z"}));
    list.InsertStep(1, Step({"m"}));
    EXPECT_EQ(Texts(list), "a|b / m / z");
    list.RemoveStepAt(0);
    EXPECT_EQ(Texts(list), "m / z");
    cIAScriptList copy;
    copy.SetOptionA(7);
    copy.AddStep(Step({"gone"}));
    copy.CopyFrom(list);
    EXPECT_EQ(Texts(copy), "m / z");
    EXPECT_EQ(copy.GetOptionA(), 7) << "the options are not copied";
}

TEST(IAScript, DamagedBytesAreRefusedWhole) {
    FileClasses();
    cIAScriptList list;
    list.AddStep(Step({"show", "records"}));
    const std::string good = Bytes(list);
    const std::size_t data = good.find('\x02');
    struct Case {
        const char* name;
        std::string bytes;
    };
    auto with = [&](std::size_t at, std::string bytes) {
        std::string d = good;
        d.replace(at, bytes.size(), bytes);
        return d;
    };
    const Case cases[] = {
        {"a step count past the bytes", with(data + 5, std::string("\xFF\xFF\xFF\x7F", 4))},
        {"a text count past the bytes", with(data + 10, std::string("\xFF\xFF\x00\x00", 4))},
        {"cut inside a text", good.substr(0, good.size() - 6)},
        {"a text of another class", with(data + 15, std::string("\xCD\x37", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Read(c.bytes), cException);
    }
    // A version-1 script has no options and keeps those it had.
    std::string old = good;
    old.erase(data + 1, 4);
    old[data] = '\x01';
    cMemoryStream bytes = cMemoryStream::FromBytes(old);
    cObjectStream stream(&bytes);
    // The record's head names the list; its data is read into a list whose
    // options are set.
    cIAScriptList kept;
    kept.SetOptionA(4);
    kept.SetOptionB(5);
    bytes.SetPosition(static_cast<DWORD>(data));
    kept.Read(stream);
    EXPECT_EQ(kept.GetOptionA(), 4);
    EXPECT_EQ(kept.GetOptionB(), 5);
    EXPECT_EQ(Texts(kept), "show|records");
}

class ScriptTasks : public querytest::QueryFixture {};

TEST_F(ScriptTasks, AScriptIsKeptAsAStoredTaskOfKind25) {
    FileClasses();
    {
        cIAScriptTask task(mSession.get());
        EXPECT_EQ(task.GetTaskKind(), kItemKindScript);
        task.GetScript().SetOptionA(1);
        task.GetScript().SetOptionB(1);
        task.GetScript().AddStep(Step({"show the customers in Salem"}));
        task.GetScript().AddStep(Step({"sort by", Token(mCity)}));
        ASSERT_EQ(task.StoreEntry("Monthly", 0, 0), 0);
    }
    mSession->CloseDatabase();
    mSession = std::make_unique<cDbSession>(mFile.c_str());
    ASSERT_EQ(mSession->OpenDatabase(), 0);
    cIAScriptTask task(mSession.get());
    ASSERT_EQ(task.FindByName(cString("Monthly"), 0), 0);
    EXPECT_EQ(Texts(task.GetScript()), "show the customers in Salem / sort by|" + Token(mCity));
    EXPECT_EQ(task.GetScript().GetOptionA(), 1);
    task.Reset();
    EXPECT_EQ(task.GetScript().Count(), 0u);
}

TEST_F(ScriptTasks, ABodyOfAnotherClassIsRefusedWithNothingMade) {
    StoredObjectsStartup();
    FileClasses();
    // A search's task stored under kind 25, as a damaged or foreign file
    // might hold it.
    cDbRetrieveTask foreign(mSession.get());
    foreign.GetRecord().kind = kItemKindScript;
    ASSERT_EQ(foreign.GetRetrieveSpec().PutFieldText(mCity, "Salem"), 0);
    ASSERT_EQ(foreign.StoreEntry("Foreign", 0, 0), 0);
    cIAScriptTask task(mSession.get());
    EXPECT_THROW(task.FindByName(cString("Foreign"), 0), cException);
    EXPECT_EQ(task.GetScript().Count(), 0u);
}

} // namespace
