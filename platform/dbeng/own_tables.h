#pragma once
// The tables a part of the engine keeps in the database file beside the
// records: made at the first open of a file made before they existed.

#include "platform/dbeng/sqlite_db.h"

namespace dbeng {

// Whether the database file holds the table `name`.
bool HasTable(SqliteDb& db, const char* name);
// Runs `sql` (statements that make tables) in one transaction when the file
// has no table `probe` yet; a file that cannot be written is left without
// them (its readers then find none). Throws EngineError, `what` naming them.
void EnsureTables(SqliteDb& db, const char* probe, const char* sql, const char* what);

} // namespace dbeng
