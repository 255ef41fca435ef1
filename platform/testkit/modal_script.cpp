/*
 * Answers each modal loop inside the driver's handler, noting it in `seen` before its step runs,
 * so an outer loop is listed ahead of the loops its step starts.
 */
#include "platform/testkit/modal_script.h"

namespace testkit {

namespace {

// The class library's Cancel, which its dialogs take from a press.
constexpr int kClassCancel = 3;

} // namespace

ModalScript::ModalScript(std::vector<ModalStep> steps)
    : mSteps(steps.begin(), steps.end()), mDriver([this](Modal& m) {
          const bool box = m.kind() == Modal::Kind::MessageBox;
          seen.push_back(box ? "box " + m.text() : "dialog " + m.caption());
          if (mSteps.empty()) {
              seen.back() += " (not expected)";
              m.press(box ? IDCANCEL : kClassCancel);
              return;
          }
          // Taken off the queue before it runs: a loop started within this step must get the
          // following one.
          ModalStep step = std::move(mSteps.front());
          mSteps.pop_front();
          step(m);
      }) {}

ModalScript::~ModalScript() = default;

} // namespace testkit
