#pragma once
// A modal script: the modal loops that start while it lives are answered in
// turn by the steps it was given, as a user answers one box or dialog after
// another, and each is written down.

#include "platform/testkit/modal_driver.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

using ModalStep = std::function<void(Modal&)>;

class ModalScript {
public:
    // The steps in the order the loops come. A loop past the last step is
    // cancelled (IDCANCEL for a box, the class library's 3 for a dialog)
    // and written down as not expected.
    explicit ModalScript(std::vector<ModalStep> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // What each loop was, in order: "box <text>" for a message box, else
    // "dialog <caption>"; " (not expected)" after one past the last step.
    std::vector<std::string> seen;

private:
    std::deque<ModalStep> mSteps;
    ModalDriver mDriver;
};

} // namespace testkit
