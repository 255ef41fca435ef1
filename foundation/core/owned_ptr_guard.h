#pragma once
// cOwnedPtrGuard: owns the object a caller's pointer variable points to for
// the length of a block. The guard sets the variable to null when it is
// built; whatever the caller then stores there is destroyed (through its
// virtual destructor) when the block ends, normally or by an exception, and
// the variable is set to null again. A variable still null at the end is
// left alone.

#include "platform/ostrel/object.h"

template <class T> class cOwnedPtrGuard : public cObject {
public:
    explicit cOwnedPtrGuard(T*& variable) : mVariable(&variable) { variable = nullptr; }
    cOwnedPtrGuard(const cOwnedPtrGuard&) = delete;
    cOwnedPtrGuard& operator=(const cOwnedPtrGuard&) = delete;
    ~cOwnedPtrGuard() override {
        T* object = *mVariable;
        *mVariable = nullptr;
        delete object;
    }

private:
    T** mVariable;
};
