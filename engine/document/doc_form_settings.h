#pragma once
// cDocFormSettings: the forms and the per-user settings records of a
// database document's session, as the preferences' database page uses them
// (cUserFormSettings). The settings block (kind 30) is read when the object
// is made and written back whenever a record is stored.

#include "shell/docs/user_form_settings.h"

#include <memory>
#include <vector>

class cDbItemArray;
class cDbSession;

class cDocFormSettings : public cUserFormSettings {
public:
    // `session` is borrowed and must outlive the object.
    explicit cDocFormSettings(cDbSession* session);
    ~cDocFormSettings() override;

    std::vector<cString> ListFormNames() override;
    WORD FindFormName(WORD number, cString& name) override;
    WORD FindFormByName(const cString& name) override;
    WORD FetchStartForm(const cString& user) override;
    void StoreStartForm(const cString& user, WORD form) override;
    // The whole settings block as the last store read it goes back, so that
    // a record the store made or pushed out is as it was too.
    void PutBackStartForm() override;

private:
    cDbSession* mSession;
    std::unique_ptr<cDbItemArray> mSettings;
    // The settings block as the last StoreStartForm found it; empty when
    // there is nothing to put back.
    std::vector<BYTE> mBefore;
};
