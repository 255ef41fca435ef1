#pragma once
// cExportService: File > Export of the open database's records, as the mass
// operations register it (the registry's service of this type).

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

class cDatabaseDoc;
class cDbAppSession;

class cExportService {
public:
    virtual ~cExportService() = default;
    // The export the user chooses in the export dialog, or, for a
    // non-empty `name`, the stored export specification of that name run
    // without the dialog (the target file still asked for). What went wrong
    // is said. Answers 1 when a file was written, else 0.
    virtual WORD RunExport(cDatabaseDoc& database, cDbAppSession& session, const cString& name) = 0;
};
