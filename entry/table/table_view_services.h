#pragma once
// Record entry's part of a stored form: the table-view description a form
// keeps, made and brought in line with the form's layout for the engine's
// stored form, which knows it only as a persistable object.

#include "engine/session/form_services.h"

class cEntryTableViewServices : public cTableViewServices {
public:
    std::unique_ptr<cPersistent> NewTableViewInfo() override;
    // A description of another class is left alone.
    void SyncWithLayout(cPersistent& info, cDbSession& session,
                        const std::vector<WORD>& fieldIds) override;
};
