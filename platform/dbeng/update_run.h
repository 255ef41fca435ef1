#pragma once
// The update run of a mass update (DbBeginUpdateRun ... DbNavStep1088 with
// run 1): the update program of each field, bound once for the run, and what
// the record steps mean while it lasts. Outside a run the steps keep their
// meaning of record entry (record_steps.cpp).

#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/program_interpreter.h"

#include <utility>
#include <vector>

namespace dbeng {

struct UpdateRun {
    // The update program of each field that has one, in the database's
    // order of fields.
    std::vector<std::pair<WORD, BoundProgram>> programs;
};

// Starts the run from a stored object of one update program per field
// (DBHANDLE_OBJECT): every text is bound now, and one in error, for a
// picture field or naming a field hidden from the user refuses the run
// (DBERR_BADPROGRAM, DBERR_BADARGUMENT, DBERR_SECURITY, naming the field).
// Needs right 6. A run already started is replaced.
void BeginUpdateRun(EngineSession& s, WORD spec);

// The steps of a record while the session has a run (see dbeng.h):
// start values (the start step), the update programs (the end of the
// record's steps), the programs of the fields changed (the closing step) and
// the entry rules (the edit step). A step that fails leaves the record as it
// was before the step.
void UpdateRunStartValues(EngineSession& s, RecordObject& r);
void UpdateRunPrograms(EngineSession& s, RecordObject& r);
void UpdateRunFieldPrograms(EngineSession& s, RecordObject& r);
void UpdateRunEntryRules(EngineSession& s, RecordObject& r);

} // namespace dbeng
