#pragma once
// cReleasablePtrGuard: owns the object a caller's pointer variable points to
// until the caller hands it to its new owner with Release(). A guard that was
// not released destroys the object when the block ends (normally or by an
// exception) and sets the variable to null; a released guard leaves the
// variable alone.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

template <class T> class cReleasablePtrGuard : public cObject {
public:
    // Starts with the variable set to null.
    explicit cReleasablePtrGuard(T*& variable) : mVariable(&variable) { variable = nullptr; }
    // Keeps the object the variable already holds.
    struct KeepValue {};
    cReleasablePtrGuard(T*& variable, KeepValue) : mVariable(&variable) {}
    cReleasablePtrGuard(const cReleasablePtrGuard&) = delete;
    cReleasablePtrGuard& operator=(const cReleasablePtrGuard&) = delete;
    ~cReleasablePtrGuard() override {
        if (mReleased)
            return;
        T* object = *mVariable;
        *mVariable = nullptr;
        delete object;
    }

    // Sets the released flag: from now on the object belongs to someone else.
    void Release() { mReleased = 1; }
    bool IsReleased() const { return mReleased != 0; }

private:
    T** mVariable;
    WORD mReleased = 0;
};
