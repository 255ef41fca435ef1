// The worksheet import over any bytes: the first byte chooses the format
// (10 to 14: WKS/WK1, WK3, BIFF2, BIFF3, BIFF4), the rest is the file. Every
// record is read as an import reads it, the numbers and dates by the
// settings of one engine session on a database of the run's own; the answer
// is a whole sheet read, a refused open, a damaged file or a row too long,
// never anything else.

#include "filters/wksin/sheet_import.h"
#include "fuzz/fuzz_support.h"
#include "tools/common/probe_session.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// Made once and never destroyed: the run ends with the engine's own statics
// gone, after which the session could not be closed.
probe::cProbeSession& gSession = *new probe::cProbeSession;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzz::RunFolder("sheet");
    fuzz::Check(gSession.Start(folder + "/fuzz.zdb") == 0);
    fuzz::Check(DbCreateDatabase(gSession.n()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const WORD format = static_cast<WORD>(10 + data[0] % 5);
    const SHORT status =
        wksin::ReadSheetBytes(format, std::span<const BYTE>(data + 1, size - 1), gSession.n());
    fuzz::Check(status == 0 || status == IEERR_CANNOT_OPEN || status == wksin::kDamagedSource ||
                status == IEERR_RECORD_TOO_LONG || status == IEERR_NO_MEMORY);
    return 0;
}
