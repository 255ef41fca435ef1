#pragma once
// cImportService: File > Import into the open database, as the mass
// operations register it (the registry's service of this type).

#include "platform/win/wintypes.h"

class cDatabaseDoc;
class cDbAppSession;

class cImportService {
public:
    virtual ~cImportService() = default;
    // The import the user chooses into the database `session` has open;
    // `created` is non-zero when that database was made just now for it.
    // What went wrong is said. Answers 0 when nothing was imported (no
    // right, no format, the file dialog or the mapping cancelled), else the
    // mapping dialog's result.
    virtual WORD RunImport(cDatabaseDoc& database, cDbAppSession& session, WORD created) = 0;
};
