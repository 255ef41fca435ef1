/*
 * Holds what the dBASE and Paradox readers share: opening the file, the status with its reason,
 * the warnings, and the choice of reader by format id. The base constructor runs before a derived
 * one, which can therefore find a refusal already set.
 */
#include "filters/dbfin/table_reader.h"

#include "filters/dbfin/dbf_memo_reader.h"
#include "filters/dbfin/dbf_reader.h"
#include "filters/dbfin/paradox_reader.h"
#include "platform/iexdb/filter_blocks.h"

namespace dbfin {

cTableReader::cTableReader(const std::string& path) : mPath(path), mFile(path) {
    if (mFile.status() != 0) {
        Refuse(READER_CANNOT_OPEN, "cannot be opened for reading");
        return;
    }
    mFileSize = mFile.Size();
}

void cTableReader::Refuse(WORD status, const std::string& why) {
    // The first refusal stays, so a failure that follows from it cannot hide the original reason.
    if (mStatus != READER_OK)
        return;
    mStatus = status;
    mProblem = "\"" + FileName() + "\" " + why;
}

std::vector<std::string> cTableReader::TakeWarnings() {
    std::vector<std::string> taken;
    // The swap leaves the member empty, so each warning is handed out once.
    taken.swap(mWarnings);
    return taken;
}

// The number comes from mNextRecord, so a warning names the right record only before that is
// advanced. An index past the fields gives the record alone.
std::string cTableReader::Where(std::size_t field) const {
    std::string where = "Record " + std::to_string(mNextRecord);
    if (field < mFields.size())
        where += ", field " + mFields[field].name;
    return where;
}

std::string cTableReader::FileName() const {
    const std::size_t slash = mPath.find_last_of('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

std::unique_ptr<cTableReader> MakeTableReader(WORD formatId, const std::string& path) {
    switch (formatId) {
    case IE_FORMAT_DBASE2:
        return std::make_unique<cDbf2Reader>(path);
    case IE_FORMAT_DBASE3:
        return std::make_unique<cDbf3Reader>(path);
    case IE_FORMAT_DBASE4:
        return std::make_unique<cDbf4Reader>(path);
    case IE_FORMAT_PARADOX2:
    case IE_FORMAT_PARADOX3:
        return std::make_unique<cParadoxReader>(path);
    default:
        return nullptr;
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only a to z are folded, so accented code page 1252 letters must match exactly.
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace dbfin
