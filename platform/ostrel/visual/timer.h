#pragma once
// cTimer: calls its Fire operation every interval (milliseconds) while the
// message loop runs, until the timer is destroyed. An exception from Fire is
// reported through the application and the timer goes on.

#include "platform/ostrel/object.h"

#include "platform/win/windows.h"

class cEventHandler;

class cTimer : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is borrowed. Throws cCodedException (0, 0) when Windows gives
    // no timer.
    cTimer(cEventHandler* owner, UINT interval);
    cTimer(const cTimer&) = delete;
    cTimer& operator=(const cTimer&) = delete;
    ~cTimer() override;

    virtual void Fire() {}
    cEventHandler* GetOwner() const { return mOwner; }
    UINT GetInterval() const { return mInterval; }

private:
    static void Tick(HWND, UINT, UINT_PTR id, DWORD);

    cEventHandler* mOwner;
    UINT mInterval;
    UINT_PTR mId = 0;
};
