#pragma once
// cAddEditRecordSource: where add/edit mode's document takes its records
// from. The mode's manager answers it: the records its search and sort in
// force choose and order.

#include <memory>

class cDbAppSession;
class cDbRecordSet;

class cAddEditRecordSource {
public:
    virtual ~cAddEditRecordSource() = default;
    // The records to show now. A failure is thrown; the records shown
    // before it then stay.
    virtual std::unique_ptr<cDbRecordSet> MakeRecordSet(cDbAppSession* session) = 0;
};
