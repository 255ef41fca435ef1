#pragma once
// The target file of an export, written under a temporary name beside it and
// moved into place by Commit; removed when the run ends otherwise, so that a
// failed or cancelled export leaves no half-written file and an earlier file
// of that name as it was.

#include "platform/win/kernel.h"

#include <string>
#include <string_view>

namespace filters {

class cTargetFile {
public:
    // `target` is the path in code page 1252, as the control block holds it.
    explicit cTargetFile(std::string target) : mTarget(std::move(target)) {}
    ~cTargetFile();
    cTargetFile(const cTargetFile&) = delete;
    cTargetFile& operator=(const cTargetFile&) = delete;

    // Creates the temporary file beside the target.
    bool Create();
    // Appends bytes; false when not all of them reached the file.
    bool Write(std::string_view bytes);
    // Closes the temporary file and puts it in the target's place.
    bool Commit();

    const std::string& target() const { return mTarget; }

private:
    std::string mTarget;
    std::string mTemporary;
    HFILE mFile = HFILE_ERROR;
    bool mCommitted = false;
};

} // namespace filters
