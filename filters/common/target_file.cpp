#include "filters/common/target_file.h"

#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace filters {

cTargetFile::~cTargetFile() {
    if (mFile != HFILE_ERROR)
        _lclose(mFile);
    if (!mCommitted && !mTemporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(win::FileSystemName(mTemporary), ignored);
    }
}

bool cTargetFile::Create() {
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%08x.tmp", static_cast<unsigned>(random()));
    mTemporary = mTarget + suffix;
    mFile = _lcreat(mTemporary.c_str(), 0);
    if (mFile == HFILE_ERROR)
        mTemporary.clear();
    return mFile != HFILE_ERROR;
}

bool cTargetFile::Write(std::string_view bytes) {
    return _lwrite(mFile, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
}

bool cTargetFile::Commit() {
    if (_lclose(mFile) == HFILE_ERROR) {
        mFile = HFILE_ERROR;
        return false;
    }
    mFile = HFILE_ERROR;
    std::error_code error;
    std::filesystem::rename(win::FileSystemName(mTemporary), win::FileSystemName(mTarget), error);
    mCommitted = !error;
    return mCommitted;
}

} // namespace filters
