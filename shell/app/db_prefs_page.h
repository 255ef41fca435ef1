#pragma once
// cDbPrefsPage: the database page of the preferences dialog: the default
// user ID and password of the login, and, while a database is open, the
// form the database shows first for that user, kept in the user's per-user
// settings record in the database. Without a database the form list is
// disabled and empty and no record is written.
//
// The password is typed into a password edit; it goes only to the
// preferences (which keep it in the credential store). The page's clear
// copy is wiped when it is replaced and when the page goes.

#include "shell/app/prefs_page.h"

#include "platform/ostrel/string.h"

class cUserFormSettings;

class cDbPrefsPage : public cPrefsPage {
    OSTREL_DECLARE_CLASS()
public:
    // `settings` (borrowed; null without a database) are the open
    // database's. The user's first form is read from the settings record
    // here; a failure of the engine passes on.
    cDbPrefsPage(cPrefsDlg* owner, cPreferences* preferences, cUserFormSettings* settings,
                 WORD templateId);
    ~cDbPrefsPage() override;

    // The user ID and password into the preferences, then, with a
    // database, the first form into the settings record of the user ID as
    // typed. Failures pass on.
    void StorePrefs(cPreferences& preferences) override;
    // The settings record as it was before StorePrefs wrote it.
    void PutBackStored() override;
    void ShowPage() override;
    void HidePage() override;

    // The form list's selection: the chosen form becomes the first form.
    void ItemSelected(WORD id, WORD code) override;
    void OnListSelect();
    // flag 1: the list is filled; 0: disabled and empty.
    void EnableFormList(WORD flag);
    // The forms the user may see, the first form's name selected (the first
    // name when the record names none, nothing when its form is not listed).
    void FillFormList();

    WORD GetFormNumber() const { return mFormNumber; }
    const cString& GetUserID() const { return mDefaultUserID; }

private:
    cUserFormSettings* mSettings;
    cString mDefaultUserID;
    cString mDefaultPassword;
    WORD mFormNumber = 0;
};
