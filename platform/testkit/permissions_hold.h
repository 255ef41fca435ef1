#pragma once
// While it lives, root is held to the files' permissions as any user is
// (the effective set loses CAP_DAC_OVERRIDE), so that a directory made
// read-only refuses a new file to every test run.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testkit {

class PermissionsHold {
public:
    PermissionsHold() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, mData) != 0)
            return;
        __user_cap_data_struct lowered[2] = {mData[0], mData[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        mLowered = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionsHold() {
        if (!mLowered)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, mData);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    __user_cap_data_struct mData[2]{};
    bool mLowered = false;
};

} // namespace testkit
