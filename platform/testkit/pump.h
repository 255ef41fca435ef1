#pragma once
// Draining the window layer's queues: Qt's events, the posted messages
// (input included) and the paint and timer messages they cause, dispatched
// as a message loop would, until nothing is left.

namespace testkit {

// Runs until the queues are empty (at most `rounds` rounds, so a window that
// posts itself messages for ever cannot hang a test). Answers the number of
// messages dispatched.
int Pump(int rounds = 1000);

// Pumps for at least `milliseconds` (timers fire meanwhile).
void PumpFor(int milliseconds);

} // namespace testkit
