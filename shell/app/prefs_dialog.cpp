/*
 * Builds the pages of the modal preferences dialog, shows them one at a time and stores them
 * together. Each list entry carries a pointer to its page, and the current entry alone says which
 * page is shown, so a switch hides through it before showing the next. Run needs PreparePages
 * first, because building and selecting pages use the list and page area it fetches. Storing takes
 * a snapshot, lets the pages write into the shared preferences, then writes the file; an exception
 * on the way undoes these steps in reverse.
 */
#include "shell/app/prefs_dialog.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/preferences.h"
#include "shell/app/app_prefs_page.h"
#include "shell/app/db_prefs_page.h"
#include "shell/app/startup_prefs_page.h"
#include "shell/shell_ids.h"

#include "controls/lists/owner_draw_bitmap_list_box.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"

#include <string>

OSTREL_DEFINE_CLASS(cPrefsDlg, cBaseDialog)

namespace {

// The preferences as they stood before the pages were stored, to put back
// when storing fails. The password's clear copy is wiped when it goes.
class PreferenceValues {
public:
    // A preference that a page can change must be copied here and in PutBack; one left out would
    // keep its new value after a failed store.
    explicit PreferenceValues(const cPreferences& preferences)
        : mMaximizeOnStartup(preferences.mMaximizeOnStartup),
          mShowStatusBar(preferences.mShowStatusBar), mFieldSortOrder(preferences.mFieldSortOrder),
          mAssistant(preferences.mAssistant), mUnits(preferences.mUnits),
          mDosAccelerators(preferences.mDosAccelerators) {
        preferences.GetNetworkID(mNetworkID);
        preferences.GetDefaultPath(mDefaultPath);
        preferences.GetDefaultFont(mDefaultFont);
        preferences.GetDefaultUserID(mDefaultUserID);
        preferences.GetDefaultPassword(mDefaultPassword);
    }
    // A copy would be one more holder of the clear password.
    PreferenceValues(const PreferenceValues&) = delete;
    PreferenceValues& operator=(const PreferenceValues&) = delete;
    ~PreferenceValues() { mDefaultPassword.Wipe(); }

    void PutBack(cPreferences& preferences) const {
        preferences.SetNetworkID(mNetworkID);
        preferences.SetDefaultPath(mDefaultPath);
        preferences.SetDefaultFont(mDefaultFont);
        preferences.SetDefaultUserID(mDefaultUserID);
        preferences.SetDefaultPassword(mDefaultPassword);
        preferences.mMaximizeOnStartup = mMaximizeOnStartup;
        preferences.mShowStatusBar = mShowStatusBar;
        preferences.mFieldSortOrder = mFieldSortOrder;
        preferences.mAssistant = mAssistant;
        preferences.mUnits = mUnits;
        preferences.mDosAccelerators = mDosAccelerators;
    }

private:
    cString mNetworkID;
    cFilePath mDefaultPath;
    cFontSpec mDefaultFont;
    cString mDefaultUserID;
    cString mDefaultPassword;
    SHORT mMaximizeOnStartup;
    SHORT mShowStatusBar;
    SHORT mFieldSortOrder;
    SHORT mAssistant;
    SHORT mUnits;
    SHORT mDosAccelerators;
};

// The cast relies on BuildPages handing the entry a cPrefsPage pointer, not one to a derived page
// type. A null entry gives a null page, so callers test only the result.
cPrefsPage* PageOf(const cOwnerDrawBitmapStrObject* entry) {
    return entry ? static_cast<cPrefsPage*>(entry->GetUserData()) : nullptr;
}

} // namespace

cPrefsDlg::cPrefsDlg(cObject* owner, cPreferences* preferences, cUserFormSettings* settings)
    : cBaseDialog(owner, 1), mPreferences(preferences), mSettings(settings) {
    SetTemplate(this, kPrefsDialogTemplate);
}

cPrefsDlg::~cPrefsDlg() {
    // The pages' panes lie inside the page area, which goes with the
    // dialog's controls: the pages go first, and the entries (the list's)
    // are not asked for them again.
    mCurrentEntry = nullptr;
    mPages.clear();
}

WORD cPrefsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandOK) {
        // Storing runs before the base dialog sees the command, so a failure can return while the
        // dialog has not yet acted on OK.
        try {
            StorePages();
        } catch (const cException& exception) {
            ReportException(exception);
            return 1;
        }
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cPrefsDlg::ItemSelected(WORD id, WORD code) {
    // The list pointer is null until PreparePages sets it; a notification arriving earlier goes to
    // the base.
    if (id != kPrefsPageList || !mPageList) {
        cBaseDialog::ItemSelected(id, code);
        return;
    }
    try {
        OnListSelect(*mPageList);
    } catch (const cException& exception) {
        ReportException(exception);
    }
}

WORD cPrefsDlg::Run() {
    PreparePages();
    RunModal();
    return GetResult();
}

void cPrefsDlg::PreparePages() {
    // The cast gives null for a missing control and for one of another kind, so a single test
    // below covers both.
    mPageList = dynamic_cast<cOwnerDrawBitmapListBox*>(GetItem(kPrefsPageList));
    mPageArea = GetItem(kPrefsPageArea);
    if (!mPageList || !mPageArea)
        throw cResourceException(cResourceException::Cause::Damaged,
                                 "the preferences dialog's template has no page list or page area");
    BuildPages();
    if (mPageList->GetCount() > 0) {
        mPageList->SetSelection(0);
        // Called directly, so the first page appears whether or not SetSelection sends a
        // notification.
        OnListSelect(*mPageList);
    }
}

void cPrefsDlg::BuildPages() {
    cApplication* app = GetApplication();
    const cResourceModule* module = app ? app->GetResourceModule() : nullptr;
    if (!module)
        throw cException("the preferences dialog's application has no resource module");
    // Loaded before a page exists, so a failure here leaves nothing to take down.
    cString titles[3];
    try {
        titles[0] = module->LoadGroupString(kGroupPrefsTitles, kTextStartupPageTitle);
        titles[1] = module->LoadGroupString(kGroupPrefsTitles, kTextAppPageTitle);
        titles[2] = module->LoadGroupString(kGroupPrefsTitles, kTextDbPageTitle);
    } catch (const cException&) {
        ShowError10();
        throw;
    }
    try {
        // Titles, pictures and the branches below share the index: for n = 1 they are titles[1],
        // kBmpAppPage and cAppPrefsPage. A change of order must be made in all three.
        const UINT pictures[3] = {kBmpStartupPage, kBmpAppPage, kBmpDbPage};
        for (int n = 0; n < 3; ++n) {
            std::unique_ptr<cPrefsPage> page;
            if (n == 0)
                page =
                    std::make_unique<cStartupPrefsPage>(this, mPreferences, kStartupPageTemplate);
            else if (n == 1)
                page = std::make_unique<cAppPrefsPage>(this, mPreferences, kAppPageTemplate);
            else
                page =
                    std::make_unique<cDbPrefsPage>(this, mPreferences, mSettings, kDbPageTemplate);
            auto entry = std::make_unique<cOwnerDrawBitmapStrObject>(
                page.get(), *mPageList, titles[n], *module, pictures[n]);
            mPages.push_back(std::move(page));
            // The entry is released only after AddItem returns; if that throws, the local pointer
            // still deletes it. Its page is already in mPages, so it outlives the entry.
            mPageList->AddItem(entry.get());
            static_cast<void>(entry.release()); // the list's from now on
        }
    } catch (...) {
        // The entries are the list's: it deletes them once, here.
        mPageList->DeleteAllItems();
        mPages.clear();
        throw;
    }
}

cPrefsPage* cPrefsDlg::GetCurrentPage() const {
    return PageOf(mCurrentEntry);
}

void cPrefsDlg::HideCurrent() {
    // If HidePage throws, the entry stays current, since it is cleared only afterwards.
    if (cPrefsPage* page = PageOf(mCurrentEntry))
        page->HidePage();
    mCurrentEntry = nullptr;
}

void cPrefsDlg::ShowEntry(cOwnerDrawBitmapStrObject* entry) {
    // Set before ShowPage, so a page that fails halfway through showing is still hidden at the
    // next switch.
    mCurrentEntry = entry;
    if (cPrefsPage* page = PageOf(entry))
        page->ShowPage();
}

void cPrefsDlg::OnListSelect(cOwnerDrawBitmapListBox& list) {
    HideCurrent();
    const int selection = list.GetSelection();
    if (selection < 0)
        return;
    ShowEntry(dynamic_cast<cOwnerDrawBitmapStrObject*>(list.GetEntryAt(selection)));
}

void cPrefsDlg::StorePages() {
    // Remembered first, because HideCurrent clears the current entry. Hiding stands outside the
    // try: if it throws, no page has stored anything and nothing needs undoing.
    cOwnerDrawBitmapStrObject* shown = mCurrentEntry;
    HideCurrent();
    const PreferenceValues before(*mPreferences);
    // Tells whether the file may have been touched. When a page fails to store, it stays false and
    // the file is not written again.
    bool writing = false;
    // Counts the pages that finished storing. If the third throws, it is 2, and the undo visits
    // mPages[1], then mPages[0].
    std::size_t stored = 0;
    try {
        for (const auto& page : mPages) {
            page->StorePrefs(*mPreferences);
            ++stored;
        }
        writing = true;
        mPreferences->Write();
    } catch (...) {
        // What the pages stored besides the preferences (the database's
        // settings record) goes back too, the last page first.
        while (stored > 0) {
            try {
                // The count drops before the call, so a page that throws here is passed over and
                // the loop still ends.
                mPages[--stored]->PutBackStored();
            } catch (const cException&) {
                // The failure to store is the one told.
            }
        }
        before.PutBack(*mPreferences);
        if (writing) {
            try {
                // Keys written before the failure get their old values
                // back; where the file cannot be written at all, nothing
                // was changed.
                mPreferences->Write();
            } catch (const cException&) {
            }
        }
        try {
            ShowEntry(shown);
        } catch (const cException&) {
            // The page area stays empty; the failure to store is the one told.
            mCurrentEntry = nullptr;
        }
        // The inner handlers have finished by now, so this passes on the original failure, not one
        // met while undoing.
        throw;
    }
}
