#pragma once
// The structure editor's part in making a new database, and structure mode.
//
// StartNewDatabase runs the field definition dialog for the new database's
// first fields. On OK the fields are made, the currency settings are taken
// from the program's WIN.INI, the default input form is stored and the
// editor's view settings are stored as "default" (sort order 1, by name,
// when the preference FieldSortOrder is 0, else 0); it answers 1. On Cancel
// or a failure (reported) it answers 0 and the database document gives the
// new database up, both files.

#include "platform/win/wintypes.h"

#include <memory>

class cDatabaseDoc;
class cObject;
class cDbAppSession;
class cModeManager;
class cStructureFieldList;

WORD StartNewDatabase(cDatabaseDoc& document, cDbAppSession& session);

// The currency part of the database's settings from WIN.INI [intl]:
// sCurrency (at most 5 characters), iCurrDigits (0 to 9 places) and
// iCurrency (0 symbol before, 1 after, 2 before with a blank, 3 after with
// a blank). A key WIN.INI does not hold, or holds a value outside those,
// keeps the database's fixed default.
void TakeCurrencyFromWindows(cStructureFieldList& fields);

// Runs the field definition dialog (31300) for defining fields; the number
// of fields after an OK, else 0.
WORD RunFieldDefinition(cStructureFieldList& fields, cObject* owner, WORD newDatabase);

// The manager of structure mode (mode 4).
std::unique_ptr<cModeManager> MakeStructureModeManager();
