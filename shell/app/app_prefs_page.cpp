/*
 * Keeps private copies of the application preferences and moves them between members and controls
 * as the page comes and goes. ShowPage creates the pane and then loads the controls, and HidePage
 * reads them back before the pane is destroyed. In between, each button command reads all the
 * controls again. StorePrefs writes the members alone, so it also works when no pane exists.
 */
#include "shell/app/app_prefs_page.h"

#include "shell/shell_ids.h"

#include "controls/fonts/font_chooser.h"

#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/font.h"

OSTREL_DEFINE_CLASS(cAppPrefsPage, cPrefsPage)

namespace {

// A group of two buttons and the values they stand for.
struct Choice {
    WORD group;
    WORD first;  // stands for 0
    WORD second; // stands for 1
};
// SetControls and ReadControls share these tables, so a button stands for the same value in both
// directions.
constexpr Choice kUnitsChoice{kIdUnitsGroup, kIdUnitsInches, kIdUnitsCentimetres};
constexpr Choice kSortOrderChoice{kIdSortOrderGroup, kIdSortOrder0, kIdSortOrder1};
constexpr Choice kAssistantChoice{kIdAssistantGroup, kIdAssistant0, kIdAssistant1};

} // namespace

cAppPrefsPage::cAppPrefsPage(cPrefsDlg* owner, cPreferences* preferences, WORD templateId)
    : cPrefsPage(owner, templateId), mFieldSortOrder(preferences->mFieldSortOrder),
      mUnits(preferences->mUnits), mAssistant(preferences->mAssistant),
      mDosAccelerators(preferences->mDosAccelerators) {
    preferences->GetDefaultFont(mDefaultFont);
}

cAppPrefsPage::~cAppPrefsPage() = default;

void cAppPrefsPage::ShowPage() {
    CreatePane();
    SetControls();
}

void cAppPrefsPage::HidePage() {
    if (!GetPane())
        return;
    // The controls go with the pane, so they must be read before DestroyPane.
    ReadControls();
    DestroyPane();
}

void cAppPrefsPage::SetControls() {
    // While the flag is 0, DoCommand does not read the controls. A command raised by setting the
    // units group would otherwise copy the sort order group, not yet set, over mFieldSortOrder.
    mControlsLoaded = 0;
    auto select = [&](const Choice& choice, SHORT value) {
        Item<cButtonGroup>(choice.group)
            .SetCurrentById(value == 0   ? choice.first
                            : value == 1 ? choice.second
                                         : 0);
    };
    select(kUnitsChoice, mUnits);
    select(kSortOrderChoice, mFieldSortOrder);
    select(kAssistantChoice, mAssistant);
    Item<cCheckBox>(kIdDosAcceleratorsCheck).SetCheck(mDosAccelerators != 0);
    mControlsLoaded = 1;
}

void cAppPrefsPage::ReadControls() {
    // Leaves the value as it is when no button, or an unknown one, is current. A stored 2 shows no
    // button in SetControls and so comes back as 2.
    auto read = [&](const Choice& choice, SHORT& value) {
        const cVisual* current = Item<cButtonGroup>(choice.group).GetCurrent();
        if (!current)
            return;
        if (current->GetId() == choice.first)
            value = 0;
        else if (current->GetId() == choice.second)
            value = 1;
    };
    read(kUnitsChoice, mUnits);
    read(kSortOrderChoice, mFieldSortOrder);
    read(kAssistantChoice, mAssistant);
    // Unlike the groups, the check box normalises: a stored 5 shows as checked and is read back as
    // 1.
    mDosAccelerators = Item<cCheckBox>(kIdDosAcceleratorsCheck).IsChecked() ? 1 : 0;
}

WORD cAppPrefsPage::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kIdUnitsInches:
    case kIdUnitsCentimetres:
    case kIdSortOrder0:
    case kIdSortOrder1:
    case kIdAssistant0:
    case kIdAssistant1:
    case kIdDosAcceleratorsCheck:
        if (mControlsLoaded && GetPane())
            ReadControls();
        return 1;
    case kIdDefaultFontButton:
        ChooseDefaultFont();
        return 1;
    default:
        return cPrefsPage::DoCommand(command, a, b, c);
    }
}

WORD cAppPrefsPage::ChooseDefaultFont() {
    // The chooser works on this local font, so leaving it with anything but kCommandOK has no
    // effect on mDefaultFont.
    cFont font(mDefaultFont.face, static_cast<WORD>(mDefaultFont.points), mDefaultFont.style);
    cFontChooser chooser(this);
    chooser.SetFont(&font);
    const WORD result = chooser.Run();
    if (result == kCommandOK) {
        mDefaultFont.face = font.GetFace();
        mDefaultFont.points = static_cast<SHORT>(font.GetSize());
        mDefaultFont.style = font.GetStyle();
    }
    return result;
}

void cAppPrefsPage::StorePrefs(cPreferences& preferences) {
    preferences.mUnits = mUnits;
    preferences.mFieldSortOrder = mFieldSortOrder;
    preferences.mAssistant = mAssistant;
    preferences.SetDefaultFont(mDefaultFont);
    preferences.mDosAccelerators = mDosAccelerators;
}
