// What a stored form asks of its layout, through the service the layout
// model registers: the fields its layout shows and bringing its field
// objects in line with the database.

#include "layout/model/display_field.h"
#include "layout/model/tests/layout_fixture.h"
#include "layout/registration.h"

#include "engine/session/form_services.h"

#include "controls/clipboard/clip_data.h"

#include "shell/app/front_end_registry.h"

#include <gtest/gtest.h>

using layouttest::LayoutFixture;

namespace {

class FormServices : public LayoutFixture {
protected:
    void TearDown() override {
        SetLayoutBlockReader(nullptr);
        LayoutFixture::TearDown();
    }
};

} // namespace

TEST_F(FormServices, TheLayoutsFieldsAndTheirCheck) {
    cFrontEndRegistry registry;
    RegisterLayout(registry);
    cFormLayoutServices* services = registry.GetService<cFormLayoutServices>();
    ASSERT_NE(services, nullptr);

    mList->BuildDefaultForm({mCity, mName, mAmount}, nullptr, mSession.get(), 1, 0);
    EXPECT_EQ(services->FieldIds(*mList), (std::vector<WORD>{mCity, mName, mAmount}));
    // A hidden field is not shown.
    cGraphicObjectArray fields = mList->CollectFieldObjects(0, 0);
    fields[1]->SetHidden();
    EXPECT_EQ(services->FieldIds(*mList), (std::vector<WORD>{mCity, mAmount}));

    // The check shows again what the database does not restrict, and takes
    // out the fields it lost.
    cDbDatabase& db = *mSession->GetDatabase();
    ASSERT_EQ(db.FieldAttrOp1096(mAmount), 0);
    services->CheckFields(*mList, *mSession);
    EXPECT_EQ(services->FieldIds(*mList), (std::vector<WORD>{mCity, mName}));

    // A new form's fields placed with their labels.
    const std::unique_ptr<cPersistent> placed =
        services->PlaceFieldsDefault({mName, mCity}, {cString("Name"), cString("City")});
    auto* form = dynamic_cast<cGraphicList*>(placed.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(services->FieldIds(*form), (std::vector<WORD>{mName, mCity}));
    EXPECT_EQ(form->Count(), 4u) << "two fields, each with its label";

    // Another object than a layout is left alone.
    cPersistentString text("not a layout");
    EXPECT_TRUE(services->FieldIds(text).empty());
    services->CheckFields(text, *mSession);
}
