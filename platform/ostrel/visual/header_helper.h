#pragma once
// cHeaderHelper: a cursor of a module's resources (a cursor resource by its
// number), which a pane shows over itself while the helper is set on it
// (cPane::SetHelper).

#include "platform/ostrel/visual/cursor.h"

class cResourceModule;

class cHeaderHelper : public cCursor {
    OSTREL_DECLARE_CLASS()
public:
    // Cursor `id` of the module.
    cHeaderHelper(const cResourceModule& module, WORD id);
    ~cHeaderHelper() override;

    WORD GetId() const { return mId; }

private:
    WORD mId;
};
