// The front end's exception classes and the guards that release a pointer, a
// buffer, global memory, a lock or a device context when their block ends.
#include <gtest/gtest.h>

#include "foundation/core/buffer_guard.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/global_block.h"
#include "foundation/core/global_lock.h"
#include "foundation/core/message_exception.h"
#include "foundation/core/owned_ptr_guard.h"
#include "foundation/core/releasable_ptr_guard.h"
#include "foundation/core/terminate_exception.h"
#include "foundation/core/window_dc.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/win/windows.h"

#include <stdexcept>

namespace {

// An object that counts its destruction.
class Counted : public cObject {
public:
    // Holds a reference, so the counter must outlive the object.
    explicit Counted(int& destroyed) : mDestroyed(destroyed) {}
    ~Counted() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

// A type of its own, so that EXPECT_THROW cannot mistake an exception thrown by a guard for the
// one that leaves the block.
struct Fail : std::runtime_error {
    Fail() : std::runtime_error("leave the block") {}
};

TEST(ExceptionClasses, AreRegisteredUnderTheBaseAndCarryTheirCode) {
    // The registry is asked only after the start-up call.
    ErrorSupportStartup();
    EXPECT_TRUE(ExcIsRegistered(cMessageException::Type()));
    EXPECT_TRUE(ExcIsRegistered(cFatalException::Type()));
    EXPECT_TRUE(ExcIsRegistered(cTerminateException::Type()));

    const cMessageException message(1053);
    const cFatalException fatal(1024);
    const cTerminateException terminate(13);
    EXPECT_EQ(message.GetCode(), 1053);
    EXPECT_EQ(fatal.GetCode(), 1024);
    EXPECT_EQ(terminate.GetCode(), 13);
    for (const cException* e :
         {static_cast<const cException*>(&message), static_cast<const cException*>(&fatal),
          static_cast<const cException*>(&terminate)})
        EXPECT_TRUE(ExcIsKindOf(cException::Type(), *e));
    // The three are siblings: none is a kind of another.
    EXPECT_FALSE(ExcIsKindOf(cMessageException::Type(), fatal));
    EXPECT_FALSE(ExcIsKindOf(cFatalException::Type(), terminate));
    EXPECT_FALSE(ExcIsKindOf(cTerminateException::Type(), message));
    // The object's class is the very descriptor that Type() returns, compared by address.
    EXPECT_EQ(message.GetExcClass(), cMessageException::Type());
}

TEST(OwnedPtrGuard, DestroysTheObjectOnBothPathsAndLeavesANullVariableAlone) {
    int destroyed = 0;
    // Not a real object. The guard must overwrite this value without deleting it; otherwise the
    // end of the block would call a destructor through address 1.
    Counted* object = reinterpret_cast<Counted*>(0x1); // set to null by the guard
    {
        cOwnedPtrGuard<Counted> guard(object);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(destroyed, 0);

    {
        cOwnedPtrGuard<Counted> guard(object);
        // Assigned after the guard was built. The guard watches the variable rather than a copy of
        // its value, so it still finds and destroys this object.
        object = new Counted(destroyed);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(object, nullptr);

    EXPECT_THROW(
        {
            cOwnedPtrGuard<Counted> guard(object);
            object = new Counted(destroyed);
            throw Fail();
        },
        Fail);
    // The count goes on from 1 in the block above, so 2 means exactly one more destruction during
    // unwinding.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(object, nullptr);
}

// Covers all eight combinations of the three flags. Only release decides the result: the object is
// destroyed once without it and not at all with it, however the block is left.
TEST(ReleasablePtrGuard, DestroysUnlessReleased) {
    struct Case {
        bool keepValue;
        bool release;
        bool leaveByException;
        int destroyed;
    };
    const Case cases[] = {
        {false, false, false, 1}, {false, false, true, 1}, {false, true, false, 0},
        {false, true, true, 0},   {true, false, false, 1}, {true, false, true, 1},
        {true, true, false, 0},   {true, true, true, 0},
    };
    for (const Case& c : cases) {
        int destroyed = 0;
        // With KeepValue the object exists before the guard and the guard must adopt it. Without
        // it the variable starts as null and is filled while the guard is active.
        Counted* object = c.keepValue ? new Counted(destroyed) : nullptr;
        Counted* kept = nullptr;
        try {
            // Takes the guard by reference so that it ends in the caller's block, after this
            // function has returned or thrown.
            auto run = [&](cReleasablePtrGuard<Counted>& guard) {
                if (!c.keepValue)
                    object = new Counted(destroyed);
                // Remembers the address, to show later that Release leaves the variable pointing
                // at the same object.
                kept = object;
                if (c.release)
                    guard.Release();
                if (c.leaveByException)
                    throw Fail();
            };
            if (c.keepValue) {
                cReleasablePtrGuard<Counted> guard(object,
                                                   cReleasablePtrGuard<Counted>::KeepValue{});
                run(guard);
            } else {
                cReleasablePtrGuard<Counted> guard(object);
                run(guard);
            }
        } catch (const Fail&) {
        }
        EXPECT_EQ(destroyed, c.destroyed) << c.keepValue << c.release << c.leaveByException;
        if (c.release) {
            // The new owner still has its object through the variable.
            EXPECT_EQ(object, kept);
            // A released guard no longer deletes, so the test has to.
            delete object;
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
}

TEST(BufferGuard, ThrowsTheSizeAskedForWhenNoMemoryIsLeft) {
    char* buffer = reinterpret_cast<char*>(0x1);
    FailBufferAllocationsForTesting(1);
    try {
        cBufferGuard guard(buffer, 4096);
        FAIL() << "the guard did not throw";
    } catch (const cCodedException& e) {
        EXPECT_EQ(e.GetValue(), 4096u);
        EXPECT_EQ(e.GetKind(), 1);
    }
    // The destructor of an object whose constructor threw does not run, so the null must have been
    // set by the constructor before it threw.
    EXPECT_EQ(buffer, nullptr);
}

// The variable is usable only inside the guard's block: zeroed memory there, null again
// afterwards.
TEST(BufferGuard, GivesAZeroedBufferAndClearsTheVariableAtTheEnd) {
    char* buffer = nullptr;
    {
        cBufferGuard guard(buffer, 64);
        ASSERT_NE(buffer, nullptr);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(buffer[i], 0);
    }
    EXPECT_EQ(buffer, nullptr);
    // Taking charge of nothing is allowed.
    { cBufferGuard guard(buffer); }
    EXPECT_EQ(buffer, nullptr);
}

TEST(GlobalBlock, FreesItsBlockAndThrowsWhenRefused) {
    // Kept outside the block so that the handle can still be questioned after the guard has freed
    // it.
    HGLOBAL handle = nullptr;
    {
        cGlobalBlock block(GMEM_MOVEABLE, 1000);
        handle = block.GetHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_GE(GlobalSize(handle), 1000u);
    }
    // A freed handle is stale: it answers nothing.
    EXPECT_EQ(GlobalSize(handle), 0u);

    win::SetGlobalMemoryLimitForTesting(4096);
    try {
        // One megabyte, 1048576 bytes, against a limit of 4096. Unlike the buffer guard, this one
        // reports value 0 and kind 0 instead of the size.
        cGlobalBlock block(GMEM_MOVEABLE, 1 << 20);
        ADD_FAILURE() << "the guard did not throw";
    } catch (const cCodedException& e) {
        EXPECT_EQ(e.GetValue(), 0u);
        EXPECT_EQ(e.GetKind(), 0);
    }
    // The limit is global and would starve later tests.
    win::SetGlobalMemoryLimitForTesting(0);
}

TEST(GlobalLock, LocksInPairsAndRefusesABadHandle) {
    cGlobalBlock block(GMEM_MOVEABLE, 16);
    {
        cGlobalLock outer(block.GetHandle());
        EXPECT_NE(outer.Get(), nullptr);
        {
            cGlobalLock inner(block.GetHandle());
            // Windows counts locks per block, so two guards on one handle give 2. Each guard takes
            // back only its own lock: 1 after the inner one, 0 after the outer one.
            EXPECT_EQ(GlobalFlags(block.GetHandle()) & GMEM_LOCKCOUNT, 2u);
        }
        EXPECT_EQ(GlobalFlags(block.GetHandle()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.GetHandle()) & GMEM_LOCKCOUNT, 0u);

    // Allocated and freed at once, to get a handle that was valid but cannot be locked any more.
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 16);
    GlobalFree(stale);
    try {
        cGlobalLock lock(stale);
        ADD_FAILURE() << "the guard did not throw";
    } catch (const cCodedException& e) {
        EXPECT_EQ(e.GetValue(), 0u);
        EXPECT_EQ(e.GetKind(), 0);
    }
}

TEST(WindowDC, TakesTheScreenForWindowZeroAndRefusesAGoneWindow) {
    {
        cWindowDC screen(nullptr);
        EXPECT_EQ(screen.GetWindow(), nullptr);
        ASSERT_NE(screen.GetDC(), nullptr);
        // A positive resolution shows that the device context really answers, not merely that it
        // is not null.
        EXPECT_GT(GetDeviceCaps(screen.GetDC(), LOGPIXELSX), 0);
    }
    HWND window = CreateWindow("STATIC", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    // The variable needs a name: cWindowDC(window); alone would declare a new variable called
    // window instead of using the handle.
    EXPECT_THROW(cWindowDC dc(window), cCodedException);
}

} // namespace
