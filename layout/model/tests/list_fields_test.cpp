// Field objects on a layout of a real database: placing fields with their
// labels, the default form, labels of single fields, the tab order,
// reconciling with the database's fields, the field collection and the
// field texts that travel through the engine.

#include "layout/model/display_field.h"
#include "layout/model/field_collection.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/text_shape.h"

#include "layout/model/tests/layout_fixture.h"

#include "platform/dbeng/dbstatus.h"
#include "platform/ostrel/visual/region.h"
#include "platform/testkit/png.h"

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace layouttest;

namespace {

// Filter and cast in one: a label or other object that is no field gives null, so callers can test
// the result before using it.
cDisplayField* Field(cGraphicObject* o) {
    return o->IsFieldObject() ? static_cast<cDisplayField*>(o) : nullptr;
}

class ListFields : public LayoutFixture {};

TEST_F(ListFields, PlaceFieldsPutsLabelsAndFieldsInRowsOfTwo) {
    const std::vector<cString> names = {"Name", "Amount", "City", "Born", "Photo"};
    mList->PlaceFields(FieldIds(), names);
    const auto objects = Objects();
    // Each field is appended right after its label, so label i is object 2 * i and its field
    // object 2 * i + 1. The assertion stops the test before a short list would be indexed past its
    // end.
    ASSERT_EQ(objects.size(), 10u) << "a label and a field for each";
    struct Place {
        LONG x, y;
    };
    // Columns start at 50 and 400 and rows are 29 apart, so the fifth field opens a third row at
    // 44 + 2 * 29 = 102.
    const Place places[] = {{50, 44}, {400, 44}, {50, 73}, {400, 73}, {50, 102}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* label = dynamic_cast<cTextShape*>(objects[2 * i]);
        cDisplayField* field = Field(objects[2 * i + 1]);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(field, nullptr);
        const LONG x = places[i].x, y = places[i].y;
        EXPECT_EQ(label->GetFrameRect(), (cRect{x, y, x + 100, y + 25}));
        EXPECT_EQ(std::string(label->GetText()->View()), names[i].Str());
        // The label takes the first 100 units, a gap of 2 follows, and the field fills the rest up
        // to 200.
        EXPECT_EQ(field->GetFrameRect(), (cRect{x + 102, y, x + 200, y + 25}));
        EXPECT_EQ(field->GetFieldId(), FieldIds()[i]);
        // The link is checked from both ends, since other operations start from either the label
        // or the field.
        EXPECT_EQ(label->FindLinkedField(), field);
        EXPECT_EQ(field->FindLabel(), label);
    }
}

TEST_F(ListFields, PlacingInAnAreaFollowsItsWidth) {
    struct Case {
        const char* what;
        cRect area;
        bool withNames;
        std::vector<cRect> fields;
    };
    // One unit of width decides: 611 - 10 = 601 leaves a single place, while 612 - 10 = 602 gives
    // columns at 10 + 50 = 60 and 60 + 350 = 410. The first row lies 15 below the area's top in
    // the narrow case and 44 below it in the wide ones. With names, the field starts 102 further
    // right, at 152. The bottom is 0 throughout, so the area's height sets no limit.
    const Case cases[] = {
        {"a narrow area puts every field at one place",
         cRect{10, 20, 611, 0},
         false,
         {{60, 35, 160, 60}, {60, 35, 160, 60}, {60, 35, 160, 60}}},
        {"an area 602 wide has two columns",
         cRect{10, 20, 612, 0},
         false,
         {{60, 64, 160, 89}, {410, 64, 510, 89}, {60, 93, 160, 118}}},
        {"names make labels beside the fields",
         cRect{0, 0, 1000, 0},
         true,
         {{152, 44, 250, 69}, {502, 44, 600, 69}, {152, 73, 250, 98}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case keeps the fields of the case before out of the collected
        // frames.
        cGraphicList list(mView.get());
        std::vector<cString> names;
        if (c.withNames)
            names = {"A", "B", "C"};
        list.PlaceFieldsInArea({mName, mAmount, mCity}, names, c.area);
        std::vector<cRect> frames;
        // The collection leaves the labels out, so the case with names also gives three frames and
        // not six.
        for (cGraphicObject* o : list.CollectFieldObjects(1, 1))
            frames.push_back(o->GetFrameRect());
        EXPECT_EQ(frames, c.fields);
    }
}

TEST_F(ListFields, ALabelStandsLeftOfItsFieldAndStopsAtTheEdge) {
    struct Case {
        LONG x;
        LONG left, right;
    };
    // The right edge is the field's left edge minus 4, and the left edge lies 135 before that: 300
    // gives 296 and 161. At 139 the left edge falls exactly on 0. At 100 it would be -39 and is
    // held at 0, with the right edge still at 96. At 5 the right edge would be 1 and becomes 10,
    // so the label keeps some width.
    const Case cases[] = {{300, 161, 296}, {100, 0, 96}, {5, 0, 10}, {139, 0, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        cGraphicList list(mView.get());
        cDrawingAttributes attributes;
        // A colour set on purpose, so that the check below can tell attributes taken from the
        // field from default ones.
        attributes.textColor = StandardColor(13);
        auto owned = std::make_unique<cDisplayField>(&list, attributes,
                                                     cRect{c.x, 40, c.x + 120, 65}, mCity);
        // The raw pointer is taken before the move, after which the list owns the field and owned
        // is null.
        cDisplayField* field = owned.get();
        list.Append(std::move(owned));
        list.AddFieldLabelText(cString("City"), *field);
        auto* label = dynamic_cast<cTextShape*>(list.Last());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetFrameRect(), (cRect{c.left, 40, c.right, 65}));
        // The mask picks the alignment out of the text format, so other format bits do not disturb
        // the comparison.
        EXPECT_EQ(label->GetTextFormat() & kTextAlignMask, kTextRight);
        EXPECT_TRUE(label->IsSelected());
        EXPECT_EQ(label->GetTextColour(), StandardColor(13)) << "the field's attributes";
        EXPECT_EQ(field->FindLabel(), label);
    }
    // The label's text is the name the showing document gives the field.
    auto owned = std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{},
                                                 cRect{200, 40, 300, 65}, mAmount);
    cDisplayField* field = owned.get();
    mList->Append(std::move(owned));
    mList->AddFieldLabel(*field);
    EXPECT_EQ(std::string(static_cast<cTextShape*>(mList->Last())->GetText()->View()), "Amount");
}

TEST_F(ListFields, TheTabOrderStepsUpWrapsAndStopsAtAnUnorderedField) {
    struct Case {
        const char* what;
        // A position of 0 means that the field has no place in the tab order.
        std::vector<WORD> tabs; // one field each, in list order
        int current;            // index of the current field, -1 for none
        int answer;             // index of the field answered, -1 for 0
    };
    // From 5 in {5, 9, 3} the next higher position is 9. From 9 nothing is higher, so the search
    // wraps to the lowest, 3. Adding a field with position 0 turns that wrap into an answer of 0,
    // yet from 3 the step up to 5 still works, because a higher position is found without
    // wrapping.
    const Case cases[] = {
        {"the next higher position", {5, 9, 3}, 0, 1},
        {"from the highest back to the lowest", {5, 9, 3}, 1, 2},
        {"no current field: the lowest", {5, 9, 3}, -1, 2},
        {"a field without a position stops the wrap", {5, 9, 3, 0}, 1, -1},
        {"but not the way up", {5, 9, 3, 0}, 2, 0},
        {"the current field has no position", {5, 0}, 1, -1},
        {"the first found wins a tie", {4, 7, 7}, 0, 1},
    };
    // Each field of a case gets a different id, so the answer tells which object was chosen even
    // when two share a tab position.
    const WORD ids[] = {mName, mAmount, mCity, mBorn, mPhoto};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cGraphicList list(mView.get());
        std::vector<cDisplayField*> fields;
        for (std::size_t i = 0; i < c.tabs.size(); ++i) {
            auto field = std::make_unique<cDisplayField>(
                &list, cDrawingAttributes{}, cRect{0, LONG(30 * i), 100, LONG(30 * i + 25)},
                ids[i]);
            field->SetTabOrder(c.tabs[i]);
            fields.push_back(field.get());
            list.Append(std::move(field));
        }
        // The answer is the id of a field and not its tab position or its index, with 0 for no
        // field.
        const WORD answer =
            list.NextFieldInTabOrder(c.current < 0 ? nullptr : fields[std::size_t(c.current)]);
        EXPECT_EQ(answer, c.answer < 0 ? 0 : ids[c.answer]);
    }
    cGraphicList empty(mView.get());
    EXPECT_EQ(empty.NextFieldInTabOrder(nullptr), 0);
}

TEST_F(ListFields, TheDefaultFormPlacesLabelledFieldsInTwoColumns) {
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), 10u);
    // Starting at 0 also requires the first row to lie below the top edge of the layout.
    LONG lastY = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* label = dynamic_cast<cTextShape*>(objects[2 * i]);
        cDisplayField* field = Field(objects[2 * i + 1]);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(field, nullptr);
        const cRect f = field->GetFrameRect();
        // Columns at 140 and 420, snapped to the grid of 12 units (96 units
        // to the inch in 8 divisions).
        EXPECT_EQ(f.left, i % 2 == 0 ? 144 : 420);
        EXPECT_EQ(f.Width(), 135);
        // The gap of 5 is measured from the snapped field, so the labels end at 139 and 415.
        EXPECT_EQ(label->GetFrameRect().right, f.left - 5);
        EXPECT_EQ(label->GetFrameRect().top, f.top);
        EXPECT_LE(label->GetFrameRect().Width(), 135 + 20) << "at most 135 before snapping";
        EXPECT_EQ(label->FindLinkedField(), field);
        if (i % 2 == 0) {
            EXPECT_GT(f.top, lastY) << "a new row";
            lastY = f.top;
        } else {
            EXPECT_EQ(f.top, lastY) << "beside the one before";
        }
    }
    // The number field is right-aligned, the text field is not.
    EXPECT_EQ(Field(objects[3])->GetTextFormat() & kTextAlignMask, kTextRight);
    // Objects 1 and 3 are the fields of the first two ids, Name and Amount, with their labels at 0
    // and 2.
    EXPECT_EQ(Field(objects[1])->GetTextFormat() & kTextAlignMask, 0);

    // A fixed position puts every field at the first column's place.
    cGraphicList fixed(mView.get());
    fixed.BuildDefaultForm({mName, mCity}, nullptr, mSession.get(), 0, 1);
    const cGraphicObjectArray fields = fixed.CollectFieldObjects(1, 1);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->GetFrameRect(), fields[1]->GetFrameRect());
    // Building into another list has added nothing to the fixture's own list.
    EXPECT_EQ(Objects().size(), 10u);
}

TEST_F(ListFields, ADefaultFormOfFiveFieldsDrawnInAView) {
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    mDoc->mode = 2; // names with their tab tags
    cGraphicObjectArray fields = mList->CollectFieldObjects(1, 1);
    // Positions start at 1, since 0 would leave the first field without one.
    for (std::size_t i = 0; i < fields.size(); ++i)
        Field(fields[i])->SetTabOrder(static_cast<WORD>(i + 1));
    // The pixels below are read from the window, so the form has to be painted first.
    Paint();
    const std::filesystem::path png =
        testkit::SaveWindowPng(mFrame->GetHandle(), "layout_default_form");
    EXPECT_FALSE(png.empty());
    // The first field's dotted outline and its tag were drawn.
    const cRect first = fields[0]->GetFrameRect();
    // Counts black pixels along the top edge of the field, which is 135 wide. More than 10 shows
    // that an outline was drawn, and fewer than the width shows gaps in it.
    int dark = 0;
    for (LONG x = first.left; x < first.right; ++x)
        dark += testkit::WindowPixel(mView->GetHandle(), x, first.top) == RGB(0, 0, 0);
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, first.Width()) << "dotted, not solid";
    const cRect tag = Field(fields[0])->GetTabTagRect();
    // The sample lies 3 units inside the tag's corner. It is compared with a system colour, so the
    // check holds whatever colours the machine is set to.
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), tag.left + 3, tag.top + 3), GetSysColor(4));
}

TEST_F(ListFields, ReconcilingRemovesFieldsTheDatabaseLostWithTheirLabels) {
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    // A field bound to no field of the database goes too; a report's
    // derived value is not the database's to check.
    mList->Append(std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{},
                                                  cRect{0, 200, 100, 225}, kNoFieldId));
    // Field id 999 is not one of the form's ids. The object survives because of its kind, which
    // keeps it out of the check against the database.
    auto derived =
        std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{}, cRect{0, 230, 100, 255},
                                        999, kFieldKindDerived, 0, 10, 0, nullptr);
    cDisplayField* stays = derived.get();
    mList->Append(std::move(derived));
    ASSERT_EQ(Objects().size(), 12u);
    EXPECT_NE(mList->FindUnboundFieldObject(), nullptr);
    cDbDatabase& db = *mSession->GetDatabase();
    // Takes the City field out of the database, so the form now holds a field that its database
    // lacks.
    ASSERT_EQ(db.FieldAttrOp1096(mCity), 0);

    mList->ReconcileFields(db);
    // The objects are collected afresh, because pointers to the removed ones must not be used
    // after reconciling.
    const auto objects = Objects();
    // Of the 12 objects, two go with City and one is the unbound field: 12 - 2 - 1 = 9.
    EXPECT_EQ(objects.size(), 9u) << "the City field with its label and the unbound field went";
    EXPECT_EQ(objects.back(), stays);
    for (cGraphicObject* o : objects) {
        if (cDisplayField* f = Field(o)) {
            EXPECT_NE(f->GetFieldId(), mCity);
        }
        if (auto* label = dynamic_cast<cTextShape*>(o)) {
            EXPECT_NE(std::string(label->GetText()->View()), "City");
            // A label that had lost its field but stayed behind would show up here without a link.
            EXPECT_NE(label->FindLinkedField(), nullptr);
        }
        EXPECT_FALSE(o->IsHidden()) << "the database restricts no field";
    }
    EXPECT_EQ(mList->FindUnboundFieldObject(), nullptr);
    // Four fields of the database and the derived value are left.
    EXPECT_EQ(mList->CollectFieldObjects(1, 1).size(), 5u);
}

// A session of the database logged in as a user of its own.
class UserSession : public cDbSession {
public:
    UserSession(const char* file, const char* user, const char* password)
        : cDbSession(file), mUser(user), mPassword(password) {}
    // Answers the engine's request for a login with the fixed user and password, so the database
    // opens without anybody being asked.
    WORD GetPassword(LPSTR user, LPSTR password, WORD, WORD*) override {
        std::strcpy(user, mUser);
        std::strcpy(password, mPassword);
        return 0;
    }

private:
    // Both members point to the caller's strings and are not copies, so those strings have to live
    // as long as the session. The one use here passes literals.
    const char* mUser;
    const char* mPassword;
};

TEST_F(ListFields, ReconcilingHidesTheFieldsTheUserMayNotSee) {
    // Group 1 may not see the city; its user Ann.
    cDbDatabase& db = *mSession->GetDatabase();
    ASSERT_EQ(db.RequestBegin(), 0);
    ASSERT_EQ(db.Request8(cString("Sales")), 0);
    // A user's entry has 20 bytes: the password from byte 0, a privilege flag at byte 12, and the
    // number of the user's group in the last byte. The initialiser sets the rest to 0.
    BYTE boss[20] = {};
    std::memcpy(boss, "TOPSECRET", 9);
    boss[12] = 1; // privilege flag A
    db.Request2(cString("BOSS"), boss);
    BYTE entry[20] = {};
    std::memcpy(entry, "SECRET", 6);
    entry[19] = 1;
    db.Request2(cString("ANN"), entry);
    // Gives group 1 the level 3 for the city, the level that hides the field from its members. The
    // requests since RequestBegin are carried out together by RunSessionRequest.
    db.Request13(mCity, 1, 3);
    ASSERT_EQ(db.RunSessionRequest(), 0);

    UserSession ann(mFile.c_str(), "ANN", "SECRET");
    ann.OpenDatabase();
    // The form is built through the fixture's session, which sees all five fields, and then
    // reconciled with Ann's view of the database. Built through her session, it might never have
    // held the city.
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    // Everything is selected first, since otherwise nothing would show that hiding an object also
    // takes its selection away.
    mList->SelectAll();
    mList->ReconcileFields(*ann.GetDatabase());
    for (cGraphicObject* o : Objects()) {
        auto* label = dynamic_cast<cTextShape*>(o);
        // A label is judged by the field it belongs to, so one comparison serves both kinds of
        // object.
        cDisplayField* field = label ? label->FindLinkedField() : Field(o);
        ASSERT_NE(field, nullptr);
        const bool city = field->GetFieldId() == mCity;
        EXPECT_EQ(o->IsHidden(), city);
        EXPECT_EQ(o->IsSelected(), !city) << "a hidden object is deselected";
    }
    // With both arguments 0 hidden fields are left out: five fields less the city.
    EXPECT_EQ(mList->CollectFieldObjects(0, 0).size(), 4u);
    // The maker of the database sees every field again.
    mList->ReconcileFields(db);
    // The same list is reconciled a second time, which shows that hiding is undone from the
    // database's answer and the field was never removed.
    EXPECT_EQ(mList->CollectFieldObjects(0, 0).size(), 5u);
    ann.CloseDatabase();
}

TEST_F(ListFields, ReconcilingShowsAFieldTheDatabaseNoLongerRestricts) {
    mList->BuildDefaultForm({mName}, nullptr, mSession.get(), 1, 0);
    const auto objects = Objects();
    // Label and field are hidden by hand. The database has no part in it, so reconciling has to
    // clear the flag from both.
    for (cGraphicObject* o : objects)
        o->SetHidden();
    mList->ReconcileFields(*mSession->GetDatabase());
    for (cGraphicObject* o : objects)
        EXPECT_FALSE(o->IsHidden());
    EXPECT_EQ(mList->CollectFieldObjects(0, 0).size(), 1u);
    // Object 1 is the field, as its label comes first in the list.
    objects[1]->SetHidden();
    EXPECT_EQ(mList->CollectFieldObjects(0, 0).size(), 0u) << "hidden left out";
}

TEST_F(ListFields, FieldTextsTravelThroughAStoredObjectOfTheEngine) {
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 0, 0);
    auto unbound = std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{},
                                                   cRect{0, 200, 100, 225}, kNoFieldId);
    mList->Append(std::move(unbound));
    cFieldCollection fields(mList->CollectFieldObjects(1, 1));
    // Five fields of the form and the unbound one.
    ASSERT_EQ(fields.GetCount(), 6u);
    const cString amount("Amount * 2"), city("Upper(City)"), loose("not stored");
    fields.FindByFieldId(mAmount)->SetProgramText1(&amount);
    fields.FindByFieldId(mCity)->SetProgramText1(&city);
    // The unbound field gets a text too, so that the later null shows it was passed over and not
    // merely empty.
    fields.FindByFieldId(kNoFieldId)->SetProgramText1(&loose);

    // The number picks the set of texts: 1 stores what SetProgramText1 set, and the 2 given to
    // LoadFieldTexts below fills the texts read by GetProgramText2. Using different sets shows
    // that the texts really came back through the stored object.
    std::unique_ptr<cFieldInfoList> object = fields.BuildFieldTextObject(mSession.get(), 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), DBHANDLE_OBJECT);
    EXPECT_EQ(std::string(object->GetFieldText(mAmount).View()), "Amount * 2");
    // A field without a text answers an empty string in the object.
    EXPECT_EQ(std::string(object->GetFieldText(mName).View()), "");

    // Cleared before loading, so nothing left in the field objects can pass for a loaded text.
    fields.ClearProgramTexts();
    EXPECT_EQ(fields.FindByFieldId(mAmount)->GetProgramText1(), nullptr);
    fields.LoadFieldTexts(*object, 2);
    EXPECT_EQ(std::string(fields.FindByFieldId(mAmount)->GetProgramText2()->View()), "Amount * 2");
    EXPECT_EQ(std::string(fields.FindByFieldId(mCity)->GetProgramText2()->View()), "Upper(City)");
    // A bound field whose stored text is empty gets an empty string, not null. The unbound field
    // below stays at null.
    EXPECT_EQ(std::string(fields.FindByFieldId(mName)->GetProgramText2()->View()), "");
    EXPECT_EQ(fields.FindByFieldId(kNoFieldId)->GetProgramText2(), nullptr)
        << "an unbound field takes nothing";

    // The engine's column text of a text is the text itself.
    fields.DeriveProgramTexts(*mSession);
    EXPECT_EQ(std::string(fields.FindByFieldId(mName)->GetProgramText0()->View()), "");
}

TEST_F(ListFields, StoringFieldProgramsAnswersTheEnginesStatus) {
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    mList->SetOnRecordEntryValue(2);
    EXPECT_EQ(mList->StoreFieldPrograms(*mSession->GetDatabase(), nullptr), 0)
        << "a form without programs is taken";
    // A database without users restricts none of the form's fields.
    const cString sum("Amount * 2");
    // From here two objects carry the id of Amount: the form's own field and this derived one with
    // its own text.
    mList->Append(std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{},
                                                  cRect{0, 200, 100, 225}, mAmount,
                                                  kFieldKindDerived, 0, 10, 0, &sum));
    EXPECT_EQ(mList->QueryFieldStates(*mSession), 0);
    cFieldCollection fields(mList->CollectFieldObjects(1, 0));
    const cString program("Amount := Amount + 1");
    cDisplayField* amount = fields.FindByFieldId(mAmount);
    // Text 1 is the program as entered, and text 2 is the program as the engine accepted it.
    // Storing goes from the first to the second.
    amount->SetProgramText1(&program);
    EXPECT_EQ(mList->StoreFieldPrograms(*mSession->GetDatabase(), nullptr), 0);
    ASSERT_NE(amount->GetProgramText2(), nullptr);
    EXPECT_EQ(std::string(amount->GetProgramText2()->View()), "Amount := Amount + 1")
        << "the field object gets the program as the engine keeps it";

    // Nothing follows the assignment sign, so the engine cannot take the program and the store
    // call answers its status.
    const cString wrong("Amount := ");
    amount->SetProgramText1(&wrong);
    EXPECT_EQ(mList->StoreFieldPrograms(*mSession->GetDatabase(), nullptr), DBERR_BADPROGRAM);
    EXPECT_EQ(std::string(amount->GetProgramText1()->View()), "Amount := ")
        << "a refused program is kept";
    // The refusal leaves the last accepted program in place, so the two texts now differ: the
    // entry to be corrected and the version still in force.
    EXPECT_EQ(std::string(amount->GetProgramText2()->View()), "Amount := Amount + 1");
}

TEST_F(ListFields, FieldNumbersAndThePlaceOrderOfACollection) {
    struct Spec {
        WORD kind;
        WORD number;
        cRect frame;
    };
    // Kind, field number and frame. The second and fourth share one frame to make a tie in the
    // place order, and the third has kind 2, a summary, whose number must not count.
    const Spec specs[] = {{0, 5, {200, 10, 300, 30}},
                          {0, 12, {10, 50, 100, 70}},
                          {2, 90, {10, 10, 100, 30}},
                          {1, 27, {10, 50, 100, 70}}};
    // All four are bound to the same field, so they are told apart by number and place and not by
    // id.
    for (const Spec& s : specs)
        mList->Append(std::make_unique<cDisplayField>(mList.get(), cDrawingAttributes{}, s.frame,
                                                      mName, s.kind, 0, s.number, 0, nullptr));
    cFieldCollection fields(mList->CollectFieldObjects(1, 1));
    // The numbers that count are 5, 12 and 27, and the next ten above 27 is 30. Were the summary's
    // 90 included, the answer would have to be higher.
    EXPECT_EQ(fields.NextFreeFieldNumber(), 30);
    EXPECT_EQ(fields.IsFieldNumberUsed(27), 1);
    EXPECT_EQ(fields.IsFieldNumberUsed(90), 0) << "summaries take no number";

    fields.BuildPositionOrder();
    std::vector<cDisplayField*> order;
    for (cDisplayField* f = fields.FirstInOrder(); f; f = fields.NextInOrder())
        order.push_back(f);
    // Members 2 and 0 both have their top at 10, and left 10 comes before left 200. Members 1 and
    // 3 are both at (10, 50) and keep the order of the collection.
    EXPECT_EQ(order, (std::vector<cDisplayField*>{fields.GetAt(2), fields.GetAt(0), fields.GetAt(1),
                                                  fields.GetAt(3)}))
        << "top first, then left; the first met of equal places first";
    EXPECT_EQ(fields.CurrentInOrder(), fields.GetAt(3)) << "the end keeps the place";
    EXPECT_EQ(fields.LastInOrder(), fields.GetAt(3));
    // The front behaves like the end: stepping back from the first field answers null and leaves
    // the current place where it was.
    fields.SetCurrentInOrder(fields.GetAt(2));
    EXPECT_EQ(fields.PreviousInOrder(), nullptr);
    EXPECT_EQ(fields.CurrentInOrder(), fields.GetAt(2));
    // Once the order is forgotten, asking for the first field gives null and not a field from the
    // old order.
    fields.ForgetOrder();
    EXPECT_FALSE(fields.HasOrder());
    EXPECT_EQ(fields.FirstInOrder(), nullptr);

    // Numbers are given in steps of 10 to the members that take one. The summary keeps its 90 and
    // uses up no step, so the last member gets 30 and not 40. No place order is needed, as it was
    // forgotten above.
    fields.RenumberFieldNumbers();
    EXPECT_EQ(fields.GetAt(0)->GetFieldNumber(), 10);
    EXPECT_EQ(fields.GetAt(1)->GetFieldNumber(), 20);
    EXPECT_EQ(fields.GetAt(2)->GetFieldNumber(), 90);
    EXPECT_EQ(fields.GetAt(3)->GetFieldNumber(), 30);

    // The operations over all members.
    const cGraphicObjectArray objects = mList->CollectFieldObjects(1, 1);
    std::unique_ptr<cRegion> region = CreateOuterRegion(objects);
    ASSERT_NE(region, nullptr);
    // (Each field's height became a whole line of its font when it was made.)
    const LONG bottom = objects[1]->GetFrameRect().bottom;
    EXPECT_EQ(region->GetBounds(), (cRect{10, 10, 300, bottom}));
    // This rectangle lies within the bounds checked above. That it misses shows the region to be
    // made of the single frames and not of one box around them.
    EXPECT_FALSE(region->MeetsRect(cRect{110, 35, 190, 45})) << "between the fields";
    // Objects 1 and 3 both cover this point. The later one in the array is the answer.
    EXPECT_EQ(FindAt(objects, cPoint{50, 60}), objects[3]) << "the last one hit";
    MoveAllBy(objects, cPoint{5, 0});
    EXPECT_EQ(objects[0]->GetFrameRect().left, 205);
    fields.BindFieldSource();
    EXPECT_EQ(fields.GetAt(0)->GetFieldSource(), mSession->GetOpenTime());

    // An empty collection has defined answers: numbering starts at 10, the order is empty and
    // there is no region at all.
    cFieldCollection none(cGraphicObjectArray{});
    EXPECT_EQ(none.NextFreeFieldNumber(), 10);
    none.BuildPositionOrder();
    EXPECT_EQ(none.FirstInOrder(), nullptr);
    EXPECT_EQ(none.LastInOrder(), nullptr);
    EXPECT_EQ(CreateOuterRegion(cGraphicObjectArray{}), nullptr);
}

TEST_F(ListFields, ButtonsWithAScriptAreTheLayoutsScriptObjects) {
    auto named =
        std::make_unique<cButtonShape>(mList.get(), cDrawingAttributes{}, cRect{0, 0, 80, 30});
    const cString script("Overdue");
    named->SetAttachment(&script);
    // Kept to compare by identity after the list has taken the button over.
    cGraphicObject* withScript = named.get();
    mList->Append(std::move(named));
    mList->Append(
        std::make_unique<cButtonShape>(mList.get(), cDrawingAttributes{}, cRect{0, 40, 80, 70}));
    // With an empty list of names the field is placed without a label. Neither this field nor the
    // button without a script may appear in the result.
    mList->PlaceFields({mName}, {});
    EXPECT_EQ(mList->CollectScriptObjects(), cGraphicObjectArray{withScript});
    // Taking the attachment away is enough to drop the button from the result, although it stays
    // in the list.
    withScript->SetAttachment(nullptr);
    EXPECT_TRUE(mList->CollectScriptObjects().empty());
}

TEST_F(ListFields, DescribingWritesOneRecordPerObject) {
    mList->PlaceFields({mName}, {cString("Name")});
    mList->First()->Select();
    cString buffer;
    mList->DescribeObjects(buffer);
    std::string expected;
    // Writes a word with its low byte first, as the description does.
    auto word = [&](WORD v) { expected += std::string{char(v & 0xFF), char(v >> 8)}; };
    // Writes the four edges as left, top, right, bottom, each as four bytes with the lowest first.
    auto rect = [&](const cRect& r) {
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            for (int s = 0; s < 32; s += 8)
                expected.push_back(char((DWORD(v) >> s) & 0xFF));
    };
    const auto objects = Objects();
    // A text's record has three words before its name and a field's has five. Both then hold the
    // name with its closing zero and the outer rectangle, not the frame. A word of 0xFFFF ends the
    // description.
    word(kTypeText), word(1), word(0);
    // The zero is added explicitly, because a std::string built from a literal stops before it.
    expected += std::string("Name") + '\0';
    rect(objects[0]->GetOuterRect());
    word(kTypeDisplayField), word(0), word(0), word(0), word(0);
    expected += std::string("Name") + '\0';
    rect(objects[1]->GetOuterRect());
    word(0xFFFF);
    EXPECT_EQ(buffer.Str(), expected);
}

TEST_F(ListFields, ReconcilingHidesAFieldItsUserMayNotSeeWithItsLabel) {
    // The database gets a group whose members may not see the city, a
    // member and an administrator; the fixture's session made them and
    // keeps every right.
    cDbDatabase& owner = *mSession->GetDatabase();
    // Sets what group 1 may do with the city, as a request of its own. The assertion leaves the
    // lambda and not the test, which it can do because the lambda returns nothing.
    auto setCityLevel = [&](BYTE level) {
        ASSERT_EQ(owner.RequestBegin(), 0);
        owner.Request13(mCity, 1, level);
        owner.RunSessionRequest();
    };
    ASSERT_EQ(owner.RequestBegin(), 0);
    ASSERT_EQ(owner.Request8(cString("Sales")), 0);
    // The flag is the index of the byte to set in the entry and not a value: byte 12 for the
    // administrator, byte 14 for the member. The member belongs to group 1, the group that
    // setCityLevel restricts.
    for (const auto& [name, flag, group, password] :
         {std::tuple{"ADMIN", 12, 0, "secret"}, std::tuple{"CLERK", 14, 1, "tiger7"}}) {
        BYTE entry[20] = {};
        std::memcpy(entry, password, std::strlen(password));
        entry[flag] = 1;
        entry[19] = static_cast<BYTE>(group);
        owner.Request2(cString(name), entry);
    }
    owner.RunSessionRequest();
    setCityLevel(3);

    // The passwords were stored in small letters and are given here in capitals, and the login is
    // still accepted. The qualified name is needed because this file has a UserSession of its own
    // with other parameters.
    enginetest::UserSession clerk(mFile, "CLERK", "TIGER7");
    ASSERT_EQ(clerk.OpenDatabase(), 0);
    cDbDatabase& seen = *clerk.GetDatabase();
    mList->BuildDefaultForm(FieldIds(), nullptr, mSession.get(), 1, 0);
    // Gives the label texts of the hidden fields and checks on the way that each field and its
    // label are hidden or shown together.
    auto hiddenLabels = [&] {
        std::vector<std::string> hidden;
        for (cGraphicObject* o : Objects()) {
            cDisplayField* field = Field(o);
            if (!field)
                continue;
            cTextShape* label = field->FindLabel();
            if (!label) {
                // A fatal assertion cannot be used in a lambda that returns a value, so the
                // failure is recorded and the field skipped before its null label would be used.
                ADD_FAILURE() << "a field without its label";
                continue;
            }
            EXPECT_EQ(field->IsHidden(), label->IsHidden()) << "a field and its label together";
            if (field->IsHidden())
                hidden.emplace_back(label->GetText()->View());
        }
        return hidden;
    };
    mList->ReconcileFields(seen);
    EXPECT_EQ(hiddenLabels(), std::vector<std::string>{"City"});
    EXPECT_EQ(Objects().size(), 10u) << "hidden, not removed";
    // Set back to full access, the field and its label show again.
    setCityLevel(0);
    // The member's session was not reopened: it sees the change that the owner's session has just
    // made.
    mList->ReconcileFields(seen);
    EXPECT_EQ(hiddenLabels(), std::vector<std::string>{});
    // The administrator sees every field.
    setCityLevel(3);
    // The city is restricted again before the administrator logs in, so that the empty answer is
    // due to the user and not to the level.
    enginetest::UserSession admin(mFile, "ADMIN", "SECRET");
    ASSERT_EQ(admin.OpenDatabase(), 0);
    mList->ReconcileFields(*admin.GetDatabase());
    EXPECT_EQ(hiddenLabels(), std::vector<std::string>{});
    admin.CloseDatabase();
    clerk.CloseDatabase();
}

} // namespace
