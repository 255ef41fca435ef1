/*
 * Copies the start-up values into members, lets the user edit them in a pane and writes them to
 * the preferences. The members carry the values between these stages: ShowPage fills the controls
 * from them and HidePage reads the controls back. StorePrefs uses the members alone, so what is
 * typed in the controls counts only after HidePage.
 */
#include "shell/app/startup_prefs_page.h"

#include "foundation/core/preferences.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/file_path.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/edit_text.h"

OSTREL_DEFINE_CLASS(cStartupPrefsPage, cPrefsPage)

cStartupPrefsPage::cStartupPrefsPage(cPrefsDlg* owner, cPreferences* preferences, WORD templateId)
    : cPrefsPage(owner, templateId), mMaximizeOnStartup(preferences->mMaximizeOnStartup),
      mShowStatusBar(preferences->mShowStatusBar) {
    preferences->GetNetworkID(mNetworkID);
    cFilePath path;
    preferences->GetDefaultPath(path);
    mPathText = path.GetFullPath();
    // The empty test comes first because an empty text has no last character to read. "/data"
    // becomes "/data/", while "/" stays as it is.
    if (mPathText.IsEmpty() || mPathText.View().back() != '/')
        mPathText.Append('/');
}

cStartupPrefsPage::~cStartupPrefsPage() = default;

void cStartupPrefsPage::ShowPage() {
    CreatePane();
    auto& networkId = Item<cEditText>(kIdNetworkIdEdit);
    auto& path = Item<cEditText>(kIdDefaultPathEdit);
    networkId.SetLimit(kNetworkIdLength);
    path.SetLimit(kDefaultPathLength);
    networkId.SetText(mNetworkID);
    path.SetText(mPathText);
    Item<cCheckBox>(kIdMaximizeCheck).SetCheck(mMaximizeOnStartup != 0);
    Item<cCheckBox>(kIdStatusBarCheck).SetCheck(mShowStatusBar != 0);
}

void cStartupPrefsPage::HidePage() {
    // Without a pane Item would throw; returning here keeps the values already held.
    if (!GetPane())
        return;
    mNetworkID = Item<cEditText>(kIdNetworkIdEdit).GetText();
    mPathText = Item<cEditText>(kIdDefaultPathEdit).GetText();
    mMaximizeOnStartup = Item<cCheckBox>(kIdMaximizeCheck).IsChecked() ? 1 : 0;
    mShowStatusBar = Item<cCheckBox>(kIdStatusBarCheck).IsChecked() ? 1 : 0;
    DestroyPane();
}

void cStartupPrefsPage::StorePrefs(cPreferences& preferences) {
    preferences.SetNetworkID(mNetworkID);
    // One trailing "/" comes off (never the root's); the page keeps its text
    // as typed, so a second OK after a failure takes off no more.
    cString text = mPathText;
    if (text.Length() > 1 && text.View().back() == '/')
        text.SetLength(text.Length() - 1);
    // A throw here leaves the two flags below unwritten.
    preferences.SetDefaultPath(cFilePath(text));
    preferences.mMaximizeOnStartup = mMaximizeOnStartup;
    preferences.mShowStatusBar = mShowStatusBar;
}
