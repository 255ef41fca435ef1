#pragma once
// cAssistantAnswer: one answer of the query assistant, as the database
// document and its modes read it. The assistant's answer records live in the
// subsystem that reads them; it hands the document this view of one record.
//
// The action code says what to do with the answer (show records, report,
// mass update or delete, run a stored task); the task's kind and name say
// which stored task a code-12 answer names; the mark says that a delete
// answer only shows the records it would delete. The modes that show the
// answer's records take its search and sort order from it, and
// the form, the values or the view action it names.

#include "engine/session/db_handle.h"

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <memory>

class cDbRetrieveSpec;
class cDbSortSpec;
class cDbStoredKind4;

class cAssistantAnswer {
public:
    virtual ~cAssistantAnswer() = default;
    // The action code (only its low byte counts).
    virtual WORD GetActionCode() const = 0;
    // The kind of the stored task the answer names, 0 when it names none.
    virtual SHORT GetTaskKind() const = 0;
    // The name of that task, empty when it names none.
    virtual cString GetTaskName() const = 0;
    // 1 when the answer carries the mark.
    virtual WORD HasMark() const = 0;
    // New criteria for the records the answer chooses, with their order
    // (null when the answer gives none). Damaged or refused criteria throw.
    virtual std::unique_ptr<cDbRetrieveSpec> MakeRetrieveSpec() const = 0;
    virtual std::unique_ptr<cDbSortSpec> MakeSortSpec() const = 0;
    // The second code of the stored task the answer names (with the kind,
    // the view action of a code-10 answer), 0 when it names none.
    virtual SHORT GetTaskSecondCode() const { return 0; }
    // The name of the form the answer shows its records in, empty for none.
    virtual cString GetFormName() const { return cString(); }
    // The field values a code-5 answer gives the record it adds, as a record
    // of values (null when the answer gives none). Damage throws.
    virtual std::unique_ptr<cDbHandle> MakeFieldValues() const { return nullptr; }
    // The update programs and options a mass-update answer (6) gives, as a
    // mass update's settings (null when the answer gives none). Damage throws.
    virtual std::unique_ptr<cDbStoredKind4> MakeUpdateSpec() const { return nullptr; }
    // The field of the answer's first column (the field a code-10 answer
    // of kind 5 enters), 0 when it gives none. Damage throws.
    virtual WORD GetColumnFieldNumber() const { return 0; }
};
