#pragma once
// cSpecAnswer: an answer record as the database document carries it out,
// each piece read through the record's own readers.

#include "query/spec_record.h"

#include "engine/document/assistant_answer.h"

class cSpecAnswer : public cAssistantAnswer {
public:
    // Borrows `record`, which outlives the answer.
    explicit cSpecAnswer(const cSpecRecord& record) : mRecord(record) {}

    WORD GetActionCode() const override;
    SHORT GetTaskKind() const override;
    cString GetTaskName() const override;
    WORD HasMark() const override;
    std::unique_ptr<cDbRetrieveSpec> MakeRetrieveSpec() const override;
    std::unique_ptr<cDbSortSpec> MakeSortSpec() const override;
    SHORT GetTaskSecondCode() const override;
    cString GetFormName() const override;
    std::unique_ptr<cDbHandle> MakeFieldValues() const override;
    std::unique_ptr<cDbStoredKind4> MakeUpdateSpec() const override;
    WORD GetColumnFieldNumber() const override;

private:
    const cSpecRecord& mRecord;
};
