// The dBASE and Paradox import over any bytes: the first byte chooses the
// format (4 to 8), the next two the length of the table (little-endian); the
// table's bytes follow, and whatever is left is the memo file beside it. The
// table is read as an import reads it: record 0, then every record, the
// Paradox numbers and dates through one engine session on a database of the
// run's own. The reader's answer must be one of its statuses.

#include "filters/dbfin/table_import.h"
#include "fuzz/fuzz_support.h"
#include "tools/common/probe_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// Made once and never destroyed: the run ends with the engine's own statics
// gone, after which the session could not be closed.
probe::cProbeSession& gSession = *new probe::cProbeSession;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzz::RunFolder("table");
    // The reader writes each table into a folder of its own below TMPDIR.
    setenv("TMPDIR", folder.c_str(), 1);
    fuzz::Check(gSession.Start(folder + "/fuzz.zdb") == 0);
    fuzz::Check(DbCreateDatabase(gSession.n()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const WORD format = static_cast<WORD>(4 + data[0] % 5);
    const std::size_t declared = data[1] | (static_cast<std::size_t>(data[2]) << 8);
    const std::span<const BYTE> rest(data + 3, size - 3);
    const std::size_t tableSize = declared < rest.size() ? declared : rest.size();
    const WORD status =
        dbfin::ReadTableBytes(format, rest.first(tableSize), rest.subspan(tableSize), gSession.n());
    fuzz::Check(status == dbfin::READER_OK || status == dbfin::READER_CANNOT_OPEN ||
                status == dbfin::READER_BAD_FORMAT || status == dbfin::READER_NO_MEMORY ||
                status == dbfin::READER_UNSUPPORTED);
    return 0;
}
