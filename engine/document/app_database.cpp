/*
 * Builds the field lists for menus and dialogs. Both list builders gather first and sort last,
 * asking SortsByLabel, which reads the preferences at each call, so a changed setting shows in the
 * next list made.
 */
#include "engine/document/app_database.h"

#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"

OSTREL_DEFINE_CLASS(cFieldMenuItem, cObject)

int cFieldMenuItem::Compare(const cObject& other) const {
    const auto* item = ObjectCast<cFieldMenuItem>(&other);
    return item ? mLabel.Compare(item->mLabel) : cObject::Compare(other);
}

cDbAppDatabase::cDbAppDatabase(cDbSession* session, cObject* application)
    : cDbDatabase(session), mApplication(application) {}

cDbAppDatabase::~cDbAppDatabase() = default;

bool cDbAppDatabase::SortsByLabel() const {
    // Without an application or its preferences the answer is false and the lists stay unsorted.
    const auto* app = dynamic_cast<const cVantorApp*>(mApplication);
    const cPreferences* preferences = app ? app->GetPreferences() : nullptr;
    return preferences && preferences->mFieldSortOrder == 0;
}

std::unique_ptr<cOrderedCollection> cDbAppDatabase::ListFieldLabels(WORD mask) {
    std::unique_ptr<cOrderedCollection> labels = cDbDatabase::ListFieldLabels(mask);
    if (SortsByLabel())
        labels->Sort();
    return labels;
}

std::unique_ptr<cFieldMenuList> cDbAppDatabase::BuildFieldMenu(WORD mask) {
    auto list = std::make_unique<cFieldMenuList>();
    const WORD count = GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = GetFieldIdByIndex(index);
        // One shared bit is enough: information 6 passes mask 2 but not mask 1, and mask 0 lets no
        // field in.
        if (GetAttr1116(id) != 0 || (GetFieldInfo(id) & mask) == 0)
            continue;
        list->Add(std::make_unique<cFieldMenuItem>(GetFieldLabelString(id), id));
    }
    if (SortsByLabel())
        list->Sort();
    return list;
}
