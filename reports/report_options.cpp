/*
 * Writes the options as a version byte and two words and reads them back in the same order.
 */
#include "reports/report_options.h"

#include "foundation/persist/object_stream.h"

cReportOptions::~cReportOptions() = default;

void cReportOptions::Write(cObjectStream& stream) const {
    stream.WriteByte(kReportOptionsVersion);
    stream.WriteWord(mBlankAsZero);
    stream.WriteWord(mReserved);
}

void cReportOptions::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    const WORD blankAsZero = stream.ReadWord();
    const WORD reserved = stream.ReadWord();
    // Checked before the members are set, so a refused stream leaves the options unchanged.
    if (blankAsZero > 1)
        stream.Refuse("the report options' blank-as-zero word is not 0 or 1");
    mBlankAsZero = blankAsZero;
    mReserved = reserved;
}
