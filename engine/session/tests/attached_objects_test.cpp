// Attached objects of picture fields on the real engine: the two-part data
// stream, kept with its record across close and open, loaded whole or as a
// window of its header and first part, and removed with its record.

#include "engine/session/db_object_data_stream.h"
#include "engine/session/db_record_set.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using enginetest::AddField;
using enginetest::EngineFixture;

// Adds a picture field to the fixture's database. The helpers build a stream, fetch a stored
// record through a handle of its own and reopen the file, so a test can tell stored data from data
// that is only in memory.
class FieldObjects : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mPhoto = AddField(*mSession->GetDatabase(), "Photo", DBTYPE_PICTURE);
    }

    // A stream whose parts hold `first` and `second`.
    std::unique_ptr<cDbObjectDataStream> Picture(const std::string& first,
                                                 const std::string& second) {
        auto data = std::make_unique<cDbObjectDataStream>(mSession.get());
        data->SeekPart(0);
        // The parts lie back to back in one stream, and only the sizes set below say where part 1
        // begins, so they must equal the bytes written. For "head" and "tail" both sizes are 4 and
        // part 1 starts 4 bytes after the header.
        data->GetStream().WriteBytes(first.data(), static_cast<DWORD>(first.size()));
        data->GetStream().WriteBytes(second.data(), static_cast<DWORD>(second.size()));
        data->SetPartSize(0, static_cast<DWORD>(first.size()));
        data->SetPartSize(1, static_cast<DWORD>(second.size()));
        data->SetPartValue(1, 1);
        return data;
    }

    // Positions count from 0. Each call opens a new record set and answers a new handle, which
    // outlives the set.
    std::unique_ptr<cDbHandle> Record(LONG position) {
        auto set = mSession->OpenAllRecords();
        return set->GotoRecord(position);
    }

    void Reopen() {
        // Closed explicitly, because the new session object is constructed before the assignment
        // destroys the old one. Handles and streams made with the old session must be released
        // before this call.
        mSession->CloseDatabase();
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        ASSERT_EQ(mSession->OpenDatabase(), 0);
    }

    // The whole stream with its header, not the parts alone.
    static std::string Bytes(cDbObjectDataStream& data) { return data.GetStream().Bytes(); }

    WORD mPhoto = 0;
};

TEST_F(FieldObjects, APictureStaysWithItsRecordAcrossCloseAndOpen) {
    // Different sizes and fill letters make a mixed-up or wrongly cut part show in the comparison.
    const std::string first(5000, 'h');
    const std::string second(9000, 'p');
    auto record = mSession->NewRecordHandle();
    ASSERT_EQ(record->PutFieldText(mName, "Ann"), 0);
    auto picture = Picture(first, second);
    // Taken now, because the stream's ownership passes to the record in the next step.
    const std::string written = Bytes(*picture);
    ASSERT_EQ(record->SetObjectData(mPhoto, std::move(picture)), 0);
    EXPECT_EQ(record->HasObjectData(mPhoto), 1) << "attached, not yet stored";
    record->AddRecord();
    record.reset();
    Reopen();

    auto stored = Record(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->HasObjectData(mPhoto), 1);
    cDbObjectDataStream* whole = nullptr;
    // The last argument chooses how much is loaded: 0 the whole stream, 1 the header and part 0.
    // The handle keeps the object; the caller gets a plain pointer.
    ASSERT_EQ(stored->LoadObjectData(mPhoto, whole, 0), 0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(Bytes(*whole), written);
    EXPECT_EQ(whole->GetPartSize(1), second.size());
    EXPECT_EQ(whole->GetPartValue(1), 1u);
    cDbObjectDataStream* again = nullptr;
    ASSERT_EQ(stored->LoadObjectData(mPhoto, again, 0), 0);
    EXPECT_EQ(again, whole) << "loaded once";

    // A window: the header and part 0, nothing of part 1.
    auto windowed = Record(0);
    // A fresh handle is needed here: the one above already holds the whole stream in memory.
    cDbObjectDataStream* window = nullptr;
    ASSERT_EQ(windowed->LoadObjectData(mPhoto, window, 1), 0);
    ASSERT_TRUE(window);
    // The header's 74 bytes and the 5000 of part 0 make 5074 bytes.
    EXPECT_EQ(Bytes(*window), written.substr(0, kObjectHeaderSize + first.size()));
    cDbObjectDataStream* full = nullptr;
    // The windowed object cannot answer a request for the whole, so this load must fetch all 14074
    // bytes. The window pointer is not used after it.
    ASSERT_EQ(windowed->LoadObjectData(mPhoto, full, 0), 0);
    EXPECT_EQ(Bytes(*full), written) << "the whole is loaded again";
}

TEST_F(FieldObjects, AFieldWithoutDataAndAChangedFieldWithNone) {
    auto record = mSession->NewRecordHandle();
    ASSERT_EQ(record->PutFieldText(mName, "Bob"), 0);
    EXPECT_EQ(record->HasObjectData(mPhoto), 0);
    // A non-null start value, never dereferenced, so that the null found below proves the call
    // wrote its answer. A field without a picture is no failure: the status is 0.
    cDbObjectDataStream* none = reinterpret_cast<cDbObjectDataStream*>(1);
    EXPECT_EQ(record->LoadObjectData(mPhoto, none, 0), 0);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(record->SetObjectData(mPhoto, nullptr), 0);
    record->AddRecord();
    auto stored = Record(0);
    EXPECT_EQ(stored->HasObjectData(mPhoto), 0) << "nothing stored for a null object";

    // Detached data is the caller's; the field then holds none in memory.
    auto other = mSession->NewRecordHandle();
    ASSERT_EQ(other->SetObjectData(mPhoto, Picture("a", "b")), 0);
    // Ownership comes back to the caller, so the stream can still be read although the record no
    // longer has it.
    auto taken = other->DetachObjectData(mPhoto);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetPartSize(0), 1u);
    EXPECT_EQ(other->HasObjectData(mPhoto), 0);
}

// Whatever a record holder attached goes when its fields are cleared (and
// so when it goes), also on a handle the engine made for the holder, which
// is known to hold nothing until then.
TEST_F(FieldObjects, ObjectsAHolderAttachedGoWithItsClearedFields) {
    {
        // The scope releases the writing handle before the cases fetch the record through their
        // own.
        auto stored = mSession->NewRecordHandle();
        ASSERT_EQ(stored->SetObjectData(mPhoto, Picture("head", "tail")), 0);
        stored->AddRecord();
    }
    const struct {
        const char* what;
        // A function rather than a handle, so each case gets its record only when its turn comes
        // and nothing attached in one case is seen by the next.
        std::function<std::unique_ptr<cDbHandle>()> holder;
        bool load;
    } cases[] = {
        {"a new record, a picture attached", [&] { return mSession->NewRecordHandle(); }, false},
        {"a stored record, a picture attached", [&] { return Record(0); }, false},
        {"a stored record, its picture loaded", [&] { return Record(0); }, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<cDbHandle> record = c.holder();
        ASSERT_TRUE(record) << c.what;
        cDbObjectDataStream* data = nullptr;
        if (c.load)
            ASSERT_EQ(record->LoadObjectData(mPhoto, data, 0), 0) << c.what;
        else
            ASSERT_EQ(record->SetObjectData(mPhoto, Picture("a", "b")), 0) << c.what;
        // Asks the engine directly instead of the record handle, to see the object pointer the
        // engine itself keeps for the field.
        DBOBJECTRECORD object{};
        ASSERT_EQ(
            DbGetObjectData(mSession->GetSessionNumber(), record->GetHandle(), mPhoto, &object), 0);
        // Without an object here, the null expected after ClearFields would prove nothing.
        ASSERT_NE(object.object, nullptr) << c.what;
        record->ClearFields();
        ASSERT_EQ(
            DbGetObjectData(mSession->GetSessionNumber(), record->GetHandle(), mPhoto, &object), 0);
        EXPECT_EQ(object.object, nullptr) << c.what << ": the object is dropped";
    }
}

// A record whose only content is a picture is not empty, its picture in
// memory or stored; copies of a record take its picture as a copy of their
// own, stored with them, and a copy from a record without one gives its
// own up.
TEST_F(FieldObjects, CopiesKeepThePictureAndAPictureAloneIsContent) {
    auto record = mSession->NewRecordHandle();
    EXPECT_EQ(record->IsEmpty(), 1);
    ASSERT_EQ(record->SetObjectData(mPhoto, nullptr), 0);
    EXPECT_EQ(record->IsEmpty(), 1) << "a field given no picture holds nothing";
    ASSERT_EQ(record->SetObjectData(mPhoto, Picture("head", "tail")), 0);
    EXPECT_EQ(record->IsEmpty(), 0) << "a picture in memory";
    // The first picture now belongs to the record, so an equal one is built just to learn the
    // expected bytes.
    const std::string written = Bytes(*Picture("head", "tail"));
    record->AddRecord();
    record.reset();
    auto stored = Record(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->IsEmpty(), 0) << "a stored picture";

    // Each round stores one more record: position 0 is the original, 1 the copy made by
    // CopyValuesFrom and 2 the one made by CopyFieldsFrom.
    for (const bool fieldsOnly : {false, true}) {
        SCOPED_TRACE(fieldsOnly ? "CopyFieldsFrom" : "CopyValuesFrom");
        auto copy = mSession->NewRecordHandle();
        if (fieldsOnly)
            copy->CopyFieldsFrom(*stored);
        else
            copy->CopyValuesFrom(*stored);
        EXPECT_EQ(copy->IsEmpty(), 0);
        cDbObjectDataStream* data = nullptr;
        ASSERT_EQ(copy->LoadObjectData(mPhoto, data, 0), 0);
        ASSERT_TRUE(data);
        EXPECT_EQ(Bytes(*data), written);
        cDbObjectDataStream* original = nullptr;
        ASSERT_EQ(stored->LoadObjectData(mPhoto, original, 0), 0);
        // Equal bytes are not enough: a shared object would have two owners, so the pointers must
        // differ too.
        EXPECT_NE(data, original) << "the copy's own";
        copy->AddRecord();
    }
    // Each copy stored its own body: the first record's picture stays when
    // a copy goes.
    ASSERT_EQ(Record(1)->DeleteRecord(), 0);
    auto first = Record(0);
    cDbObjectDataStream* kept = nullptr;
    ASSERT_EQ(first->LoadObjectData(mPhoto, kept, 0), 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Bytes(*kept), written);
    // With the middle record deleted, the copy that was at position 2 is now at 1.
    auto last = Record(1);
    cDbObjectDataStream* copied = nullptr;
    ASSERT_EQ(last->LoadObjectData(mPhoto, copied, 0), 0);
    ASSERT_TRUE(copied);
    EXPECT_EQ(Bytes(*copied), written);

    // From a record without a picture, the copy has none either.
    auto plain = mSession->NewRecordHandle();
    ASSERT_EQ(plain->PutFieldText(mName, "Cy"), 0);
    ASSERT_EQ(last->Lock(), 0);
    // The target has its picture loaded from the check above, so the copy must drop an object in
    // memory as well as the stored one. The source record is never stored.
    last->CopyValuesFrom(*plain);
    EXPECT_EQ(last->HasObjectData(mPhoto), 0);
    EXPECT_EQ(last->UpdateRecord(), 0);
    // Read through new handles, so the answers come from what UpdateRecord stored and not from the
    // memory of the handle that was changed.
    EXPECT_EQ(Record(1)->HasObjectData(mPhoto), 0);
    EXPECT_EQ(Record(1)->GetFieldText(mName).Str(), "Cy");
}

TEST_F(FieldObjects, DeletingTheRecordRemovesItsBody) {
    auto record = mSession->NewRecordHandle();
    ASSERT_EQ(record->SetObjectData(mPhoto, Picture("head", "tail")), 0);
    record->AddRecord();
    auto stored = Record(0);
    DBOBJECTRECORD object{};
    ASSERT_EQ(DbGetObjectData(mSession->GetSessionNumber(), stored->GetHandle(), mPhoto, &object),
              0);
    // The reference must be noted while the record still exists; afterwards it is the only way to
    // ask for the body.
    const DWORD reference = object.reference;
    ASSERT_NE(reference, 0u);
    ASSERT_EQ(stored->Lock(), 0);
    ASSERT_EQ(stored->DeleteRecord(), 0);
    cDbItemData body(mSession.get());
    // Loads the body by its reference, past the record, since a missing record alone would not
    // show that its body went too.
    EXPECT_EQ(body.LoadBody(DBITEM_OBJECTBODY, &reference, 0), DBERR_NOFORM);
}

TEST_F(FieldObjects, TheHeaderDividesTheStreamInTwo) {
    cDbObjectDataStream data(mSession.get());
    EXPECT_EQ(data.GetStream().GetLength(), kObjectHeaderSize);
    // A new stream stands just behind its header, where part 0 begins.
    EXPECT_EQ(data.GetStream().GetPosition(), kObjectHeaderSize);
    EXPECT_EQ(data.ReadHeader()[0], 2);
    data.SetPartSize(0, 100);
    data.GetStream().SetLength(600);
    data.SeekPart(1);
    // Part 1 starts after the 74 header bytes and the 100 of part 0: 74 + 100 = 174, well inside
    // the length of 600 set above.
    EXPECT_EQ(data.GetStream().GetPosition(), 174u);
    // A position inside the header, different from both the start and the end, so that a copy
    // which moved the source's position would be noticed.
    data.GetStream().SetPosition(10);
    auto copy = data.CopyData();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Bytes(*copy), Bytes(data));
    EXPECT_EQ(copy->GetStream().GetPosition(), 0u);
    EXPECT_EQ(data.GetStream().GetPosition(), 10u) << "the source is left as it was";
}

} // namespace
