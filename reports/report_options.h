#pragma once
// cReportOptions: a free-form report's options: whether empty values count
// as 0 in summaries and formatting, and a reserved word kept as it is.
// Persistable, class ID 0xEC7C; its stored data is 5 bytes: the version
// byte 1, then blankAsZero and reserved as little-endian words.

#include "reports/reports_ids.h"

#include "foundation/persist/persistent.h"

class cReportOptions : public cPersistent {
public:
    cReportOptions() = default;
    explicit cReportOptions(cStreamInit) {}
    cReportOptions(const cReportOptions&) = default;
    cReportOptions& operator=(const cReportOptions&) = default;
    ~cReportOptions() override;

    // The stored form above. Read refuses, with a damaged-stream exception,
    // a blankAsZero other than 0 or 1; the version byte is not checked.
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    WORD GetClassID() const override { return kClassIdReportOptions; }

    WORD mBlankAsZero = 0;
    WORD mReserved = 0;
};
