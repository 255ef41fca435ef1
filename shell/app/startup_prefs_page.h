#pragma once
// cStartupPrefsPage: the start-up page of the preferences dialog: the
// NetworkID, the DefaultPath (where the file dialogs start), and whether
// the main window is maximised and the status bar shown at start. The path
// is shown as the directory's full path with one trailing "/"; on OK that
// one "/" comes off again (the root stays "/").

#include "shell/app/prefs_page.h"

#include "platform/ostrel/string.h"

class cStartupPrefsPage : public cPrefsPage {
    OSTREL_DECLARE_CLASS()
public:
    cStartupPrefsPage(cPrefsDlg* owner, cPreferences* preferences, WORD templateId);
    ~cStartupPrefsPage() override;

    // A path text the path parser refuses throws cFileException; the
    // values before the path are written by then.
    void StorePrefs(cPreferences& preferences) override;
    void ShowPage() override;
    void HidePage() override;

    const cString& GetPathText() const { return mPathText; }

private:
    cString mNetworkID;
    cString mPathText;
    SHORT mMaximizeOnStartup;
    SHORT mShowStatusBar;
};
