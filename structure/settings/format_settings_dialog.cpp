/*
 * Shows the database's date, time and currency formats, its sort order and its help display, and
 * writes them back after OK. Run reads the settings, fills the controls and executes the dialog;
 * Validate asks before a changed sort order is let through. After OK, TakeControls puts the
 * controls into the same settings structure, which is written as a whole, while help display and
 * sort order are written separately and only when changed. Settings and sort order count from 1
 * where the lists count from 0.
 */
#include "structure/settings/format_settings_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/settings/settings_controls.h"
#include "structure/structure_ids.h"

#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD kFirstCurrencyPosition = 1;
constexpr WORD kLastCurrencyPosition = 2;
constexpr WORD kFirstDateOrder = 1;
constexpr WORD kLastDateOrder = 3;
// The byte has two explicit values, 1 with a blank and 2 without; it is not a 0 or 1 flag.
constexpr BYTE kWithBlank = 1;
constexpr BYTE kWithoutBlank = 2;
constexpr WORD kHelpChoices = 2;

cListBox* ListOf(const cDialog& dialog, WORD id) {
    return ObjectCast<cListBox>(dialog.GetItem(id));
}

// Selects entry `index` of the list when it has one, else none.
void SelectEntry(cListBox* list, int index) {
    // The range check lets callers pass a stored number less one unchecked: a stored 0 becomes -1
    // and selects nothing.
    if (list && index >= 0 && index < list->GetCount())
        list->SetSelection(index);
}

} // namespace

cFormatSettingsDialog::cFormatSettingsDialog(cObject* owner, cStructureFieldList& fields)
    : cStructureDialog(owner, &fields, kTemplateFormatSettings) {}

cFormatSettingsDialog::~cFormatSettingsDialog() = default;

void cFormatSettingsDialog::ShowSettings(const DBINTLSETTINGS& settings) {
    const cResourceModule& resources = AppResourceModule();
    // A value outside 1 to 3 checks no button, since the sum would name some other control.
    // TakeControls then leaves the byte as it was.
    if (settings.dateOrder >= kFirstDateOrder && settings.dateOrder <= kLastDateOrder)
        CheckItem(static_cast<WORD>(kDateOrderBase + settings.dateOrder));
    if (settings.currencyPosition >= kFirstCurrencyPosition &&
        settings.currencyPosition <= kLastCurrencyPosition)
        CheckItem(static_cast<WORD>(kCurrencyPositionBase + settings.currencyPosition));
    SetItemCheck(kCurrencySpaceBox, settings.currencySpace == kWithBlank ? 1 : 0);
    if (auto* edit = ObjectCast<cEditText>(GetItem(kSettingsEdit)))
        edit->SetLimit(kMostCurrencyChars);
    // The length is bounded because a symbol that fills its field need not end in a zero.
    SetItemText(kSettingsEdit,
                cString(std::string(settings.currencySymbol,
                                    strnlen(settings.currencySymbol, kMostCurrencyChars))));
    // Entry i of the places is i places: the places plus one less one.
    if (cListBox* places = ListOf(*this, kCurrencyPlacesList)) {
        for (WORD i = 1; i < kDecimalEntries; ++i)
            places->AddString(resources.LoadGroupString(kGroupDecimals, i));
        // A stored 3 selects entry 2; TakeControls adds the one again.
        SelectEntry(places, settings.currencyDecimals - 1);
    }
    if (cListBox* dates = ListOf(*this, kDateFormatList)) {
        FillListFromGroup(*dates, kGroupDateFormats);
        SelectEntry(dates, settings.dateFormat - 1);
    }
    if (cListBox* times = ListOf(*this, kTimeFormatList)) {
        FillListFromGroup(*times, kGroupTimeFormats);
        SelectEntry(times, settings.timeFormat - 1);
    }
}

int cFormatSettingsDialog::CollationChoice() const {
    const cListBox* list = ListOf(*this, kCollationList);
    return list ? list->GetSelection() : -1;
}

WORD cFormatSettingsDialog::Run() {
    cStructureFieldList& fields = *GetFields();
    cDbSession& session = *fields.GetSession();
    DBINTLSETTINGS settings{};
    fields.GetIntlSettings(&settings);
    ShowSettings(settings);

    // The collection may be null; the list then stays empty and no order can be chosen.
    mOrders = session.Op1159();
    if (cListBox* list = ListOf(*this, kCollationList)) {
        for (std::size_t i = 0; mOrders && i < mOrders->Count(); ++i)
            list->AddString(*mOrders->AtAs<cString>(i));
        SelectEntry(list, static_cast<int>(session.Op1216()) - 1);
    }
    // Taken from the list after the selection, not from the session. If the session's order is not
    // in the list both sides are -1, and Validate sees no change.
    mShownOrder = CollationChoice();
    const WORD help = fields.Op1155();
    if (help < kHelpChoices)
        CheckItem(static_cast<WORD>(kHelpDisplayBase + help));

    if (Execute() != kCommandOK)
        return 0;
    // The structure still holds what was read at the start, so a setting without a valid choice in
    // its control goes back unchanged.
    TakeControls(settings);
    fields.SetIntlSettings(&settings);
    // Compared with the value read at the start, so an unchanged choice causes no write.
    for (WORD k = 0; k < kHelpChoices; ++k)
        if (IsItemChecked(static_cast<WORD>(kHelpDisplayBase + k)) && k != help)
            fields.Op1156(k);
    // Validate has already had the change confirmed. Entry 4 is passed on as order 5, and a list
    // without a selection writes nothing.
    if (CollationChoice() != mShownOrder && CollationChoice() >= 0)
        session.Op1217(static_cast<WORD>(CollationChoice() + 1));
    return 1;
}

WORD cFormatSettingsDialog::Validate() {
    // An unchanged order passes without a question. Otherwise anything but Yes answers 0, and the
    // settings are not written.
    if (CollationChoice() == mShownOrder)
        return 1;
    cWarningMessage box(this,
                        AppResourceModule().LoadGroupString(kGroupStructure, kTextOrderChange),
                        AppResourceModule().LoadString(kStringCaption), MB_YESNO);
    return box.Execute() == IDYES ? 1 : 0;
}

void cFormatSettingsDialog::TakeControls(DBINTLSETTINGS& settings) const {
    for (WORD order = kFirstDateOrder; order <= kLastDateOrder; ++order)
        if (IsItemChecked(static_cast<WORD>(kDateOrderBase + order)))
            settings.dateOrder = static_cast<BYTE>(order);
    for (WORD position = kFirstCurrencyPosition; position <= kLastCurrencyPosition; ++position)
        if (IsItemChecked(static_cast<WORD>(kCurrencyPositionBase + position)))
            settings.currencyPosition = static_cast<BYTE>(position);
    // Unlike the buttons above, the box has no undecided state, so this byte is written on each OK
    // as 1 or 2.
    settings.currencySpace = IsItemChecked(kCurrencySpaceBox) ? kWithBlank : kWithoutBlank;
    cString symbol;
    GetItemText(kSettingsEdit, symbol);
    TrimText(symbol);
    // The whole field is cleared first, so a shorter symbol leaves no tail of the old one: three
    // characters replaced by one leave one. The copy is capped at the field's character limit.
    std::memset(settings.currencySymbol, 0, sizeof settings.currencySymbol);
    std::memcpy(settings.currencySymbol, symbol.Buffer(),
                std::min<std::size_t>(symbol.Length(), kMostCurrencyChars));
    // A list showing no choice leaves its byte as it was.
    const auto chosen = [this](WORD id) {
        const cListBox* list = ListOf(*this, id);
        return list ? list->GetSelection() : -1;
    };
    // The reverse of ShowSettings: entry 2 is stored as 3. The test for 0 or more keeps a missing
    // selection, -1, from being stored as 0.
    if (const int places = chosen(kCurrencyPlacesList); places >= 0)
        settings.currencyDecimals = static_cast<BYTE>(places + 1);
    if (const int date = chosen(kDateFormatList); date >= 0)
        settings.dateFormat = static_cast<BYTE>(date + 1);
    if (const int time = chosen(kTimeFormatList); time >= 0)
        settings.timeFormat = static_cast<BYTE>(time + 1);
}
