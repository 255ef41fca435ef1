/*
 * Turns Windows timers into calls of Fire: the constructor files the object under the id Windows
 * gave it, Tick finds it by that id, and the destructor takes it out.
 */
#include "platform/ostrel/visual/timer.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/visual/application.h"

#include <unordered_map>

OSTREL_DEFINE_CLASS(cTimer, cObject)

namespace {

std::unordered_map<UINT_PTR, cTimer*>& Timers() {
    // Never freed, so timers destroyed during static destruction still find the map.
    static auto* timers = new std::unordered_map<UINT_PTR, cTimer*>;
    return *timers;
}

} // namespace

cTimer::cTimer(cEventHandler* owner, UINT interval) : mOwner(owner), mInterval(interval) {
    mId = SetTimer(nullptr, 0, interval, &cTimer::Tick);
    if (!mId)
        throw cCodedException(0, kCodedKindRefused, "Windows gave no timer");
    Timers()[mId] = this;
}

cTimer::~cTimer() {
    Timers().erase(mId);
    KillTimer(nullptr, mId);
}

void cTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // A tick already queued when its timer was killed finds no entry and is dropped.
    auto found = Timers().find(id);
    if (found == Timers().end())
        return;
    try {
        found->second->Fire();
    } catch (...) {
        // An exception must not unwind through the Windows code that called Tick.
        cApplication::ReportCurrentException();
    }
}
