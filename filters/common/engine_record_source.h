#pragma once
// An export's records read through the database engine's calls, in the order the
// export run makes them: DbGetRecordCount, DbGetFieldInfo per field,
// DbFirstRecord and DbFreeHandle, then per record DbMoveRecord, the value
// reads (DbGetFieldText with DbListItem, or DbGetFieldDisplayText) and
// DbFreeHandle.

#include "filters/common/record_source.h"

#include <string>

namespace filters {

class cEngineRecordSource : public cRecordSource {
public:
    cEngineRecordSource(WORD session, WORD recordSet) : mSession(session), mRecordSet(recordSet) {}
    ~cEngineRecordSource() override;

    SHORT RecordCount(LONG& count) override;
    SHORT FieldClass(WORD fieldId, WORD& classWord) override;
    SHORT FirstRecord(bool& any) override;
    SHORT MoveRecord(LONG step) override;
    SHORT FieldValue(WORD fieldId, bool plainText, char* buffer, std::size_t size,
                     bool& empty) override;
    SHORT TextLength(WORD fieldId, std::size_t& length) override;
    SHORT FreeRecord() override;
    std::string FailureText(SHORT status) override;

    // What the table exports read besides: the field's name (its label), the
    // decimal places of its format (-1: as many as the value has), and the
    // number a text stands for in the field (a date's day number).
    SHORT FieldLabel(WORD fieldId, std::string& label);
    SHORT FieldDecimals(WORD fieldId, int& decimals);
    SHORT TextToNumber(WORD fieldId, const char* text, double& value);

private:
    WORD mSession;
    WORD mRecordSet;
    WORD mRecord = 0;
};

} // namespace filters
