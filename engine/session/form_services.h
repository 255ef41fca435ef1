#pragma once
// What a stored form needs of the subsystems above the engine: the form's
// layout belongs to the layout model, its table-view description to record
// entry. Each of them registers its part with the application's registry
// (cFrontEndRegistry::SetService); the stored form finds them there and
// works on the two objects only through these operations. Where a part is
// not registered, the form keeps its objects as they were read.

#include "shell/persist/persistent.h"

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cDbSession;

class cFormLayoutServices {
public:
    virtual ~cFormLayoutServices() = default;
    // Brings the layout's field objects in line with the session's database.
    virtual void CheckFields(cPersistent& layout, cDbSession& session) = 0;
    // The ids of the fields the layout shows, in the order of its field
    // objects.
    virtual std::vector<WORD> FieldIds(const cPersistent& layout) = 0;
    // A new layout holding the fields, each with its label, laid out in the
    // order given.
    virtual std::unique_ptr<cPersistent> PlaceFieldsDefault(const std::vector<WORD>& fieldIds,
                                                            const std::vector<cString>& labels) = 0;
};

class cTableViewServices {
public:
    virtual ~cTableViewServices() = default;
    // A new, empty table-view description.
    virtual std::unique_ptr<cPersistent> NewTableViewInfo() = 0;
    // Brings the description's columns in line with the fields a layout
    // shows and the session's database.
    virtual void SyncWithLayout(cPersistent& info, cDbSession& session,
                                const std::vector<WORD>& fieldIds) = 0;
};

// The parts the program registered, or null (no application, or nothing
// registered).
cFormLayoutServices* FormLayoutServices();
cTableViewServices* TableViewServices();
