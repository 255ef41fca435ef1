/*
 * Reads the CI variable: unset, empty, "0" and "false" mean no, anything else yes.
 */
#include "platform/testkit/requirement.h"

#include <cstdlib>
#include <string_view>

namespace testkit {

bool UnderContinuousIntegration() {
    const char* ci = std::getenv("CI");
    if (!ci)
        return false;
    const std::string_view value(ci);
    return !value.empty() && value != "0" && value != "false";
}

} // namespace testkit
