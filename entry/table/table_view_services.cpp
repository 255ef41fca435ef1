/*
 * Makes table-view descriptions and matches their columns to a list of field ids, using the
 * session's database to do so.
 */
#include "entry/table/table_view_services.h"

#include "entry/table/table_view_info.h"

#include "engine/session/db_session.h"

std::unique_ptr<cPersistent> cEntryTableViewServices::NewTableViewInfo() {
    return std::make_unique<cTableViewInfo>();
}

void cEntryTableViewServices::SyncWithLayout(cPersistent& info, cDbSession& session,
                                             const std::vector<WORD>& fieldIds) {
    auto* description = dynamic_cast<cTableViewInfo*>(&info);
    // Without a database the description stays as it was.
    if (description && session.GetDatabase())
        description->SyncWithLayout(*session.GetDatabase(), fieldIds);
}
