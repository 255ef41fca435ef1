#pragma once
// Whether a step that a test gave a waiting modal loop runs now
// (Modal::whenWaiting): the input it gives is left for that loop to take,
// as the window system's input is, instead of being drained by the kit.

namespace testkit {

bool InLoopStep();

} // namespace testkit
