/*
 * Checks that an exception's class descriptor, not its C++ type, answers what kind it is. A
 * descriptor links to its base, and ExcIsKindOf follows those links, so a handler that holds only
 * a cException reference can still pick the most derived class it knows. Two nested fault classes
 * play the caller's own hierarchy, and a third stays out of the registry. The registry outlives a
 * single call, so the order of the registration calls matters: a base has to be entered before its
 * derived class.
 */
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/library_errors.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/stream_exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two levels of the front end's own classes, as a handler would see them.
class cMessageFault : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    explicit cMessageFault(WORD code) : mCode(code) {}
    WORD mCode;
};
OSTREL_DEFINE_EXCEPTION(cMessageFault, cException)

class cEngineFault : public cMessageFault {
    OSTREL_DECLARE_EXCEPTION()
public:
    using cMessageFault::cMessageFault;
};
OSTREL_DEFINE_EXCEPTION(cEngineFault, cMessageFault)

class cUnregisteredFault : public cException {
    OSTREL_DECLARE_EXCEPTION()
};
OSTREL_DEFINE_EXCEPTION(cUnregisteredFault, cException)

// What a reporter does: the first class in its fixed order that the
// exception is a kind of decides.
int FirstMatch(const cException& e, const std::vector<const cClassDesc*>& order) {
    // The lowest matching index wins, so a derived class has to stand before its base in the order
    // or the base would hide it. The result is -1 when nothing in the list is on the exception's
    // chain.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (ExcIsKindOf(order[i], e))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TEST(Exception, IsKindOfWalksUpTheBases) {
    const cEngineFault engine(0x7001);
    EXPECT_TRUE(ExcIsKindOf(cEngineFault::Type(), engine));
    EXPECT_TRUE(ExcIsKindOf(cMessageFault::Type(), engine));
    EXPECT_TRUE(ExcIsKindOf(cException::Type(), engine));
    // cCodedException shares only the root with the chain cEngineFault, cMessageFault, cException,
    // so it is not met on the way up.
    EXPECT_FALSE(ExcIsKindOf(cCodedException::Type(), engine));
    EXPECT_FALSE(ExcIsKindOf(nullptr, engine));

    const cMessageFault message(12);
    // The relation runs one way: a base object is not a kind of its derived class.
    EXPECT_FALSE(ExcIsKindOf(cEngineFault::Type(), message));

    // The reporter tests the derived class before its base.
    const std::vector<const cClassDesc*> order = {cEngineFault::Type(), cMessageFault::Type(),
                                                  cCodedException::Type(), cException::Type()};
    // The engine fault would also match at 1 and 3, but the walk stops at 0.
    EXPECT_EQ(FirstMatch(engine, order), 0);
    EXPECT_EQ(FirstMatch(message, order), 1);
    EXPECT_EQ(FirstMatch(cCodedException(4096, 1), order), 2);
    // cResourceException has no entry of its own in the order, so it falls through to cException
    // at index 3.
    EXPECT_EQ(FirstMatch(cResourceException(cResourceException::Cause::NotFound, "x"), order), 3);
}

TEST(Exception, ThrownAsCxxExceptionsAndCaughtByBase) {
    try {
        throw cEngineFault(0x7400);
    } catch (const cException& e) {
        EXPECT_EQ(e.GetExcClass(), cEngineFault::Type());
        // An ASSERT, because the static_cast below is valid only if the descriptor check has
        // passed.
        ASSERT_TRUE(e.IsKindOf(cMessageFault::Type()));
        EXPECT_EQ(static_cast<const cMessageFault&>(e).mCode, 0x7400);
    }
}

TEST(Exception, CodedExceptionCarriesValueAndKind) {
    const cCodedException noMemory = cCodedException::NoMemory(4096);
    EXPECT_EQ(noMemory.GetValue(), 4096u);
    EXPECT_EQ(noMemory.GetKind(), kCodedKindNoMemory);
    // The literal is checked beside the constant, so a changed constant value would be noticed.
    EXPECT_EQ(noMemory.GetKind(), 1);
    const cCodedException refused(0, kCodedKindRefused);
    EXPECT_EQ(refused.GetValue(), 0u);
    EXPECT_EQ(refused.GetKind(), 0);
    EXPECT_STRNE(refused.what(), "");
}

TEST(Exception, RegistrationChecksTheBase) {
    // The library's own classes are registered from the start.
    EXPECT_TRUE(ExcIsRegistered(cException::Type()));
    EXPECT_TRUE(ExcIsRegistered(cCodedException::Type()));
    EXPECT_TRUE(ExcIsRegistered(cResourceException::Type()));

    // Defining a class with the macro does not register it; that takes a call of ExcRegisterClass.
    EXPECT_FALSE(ExcIsRegistered(cUnregisteredFault::Type()));
    // An unregistered class is still told apart by its descriptor.
    EXPECT_TRUE(ExcIsKindOf(cException::Type(), cUnregisteredFault()));
    EXPECT_EQ(cUnregisteredFault().GetExcClass(), cUnregisteredFault::Type());
    // A derived class cannot be registered before its base, nor under a wrong base.
    EXPECT_FALSE(
        ExcRegisterClass(cMessageFault::Type(), sizeof(cEngineFault), cEngineFault::Type()));
    // The base given here is registered, but cMessageFault's descriptor names cException, so the
    // mismatch alone is enough to refuse it.
    EXPECT_FALSE(
        ExcRegisterClass(cCodedException::Type(), sizeof(cMessageFault), cMessageFault::Type()));
    EXPECT_FALSE(ExcRegisterClass(cException::Type(), 0, nullptr));

    // The same cEngineFault call that was refused above succeeds once its base is entered, so the
    // refusals have to be checked before this line.
    EXPECT_TRUE(ExcRegisterClass(cException::Type(), sizeof(cMessageFault), cMessageFault::Type()));
    EXPECT_TRUE(
        ExcRegisterClass(cMessageFault::Type(), sizeof(cEngineFault), cEngineFault::Type()));
    // Repeating an identical registration reports success instead of failure.
    EXPECT_TRUE(
        ExcRegisterClass(cMessageFault::Type(), sizeof(cEngineFault), cEngineFault::Type()));
    EXPECT_TRUE(ExcIsRegistered(cEngineFault::Type()));

    int seen = 0;
    for (const cExcClassRecord& r : ExcRegisteredClasses()) {
        if (r.desc == cEngineFault::Type()) {
            ++seen;
            EXPECT_EQ(r.base, cMessageFault::Type());
            EXPECT_EQ(r.objectSize, sizeof(cEngineFault));
        }
    }
    EXPECT_EQ(seen, 1); // registering again adds no second record
}

TEST(Exception, LibraryClassesStandBehindTheirMessages) {
    EXPECT_EQ(LibraryExceptionClass(kMsgResourceException), cResourceException::Type());
    EXPECT_EQ(LibraryExceptionClass(kMsgFileException), cFileException::Type());
    EXPECT_EQ(LibraryExceptionClass(kMsgStreamException), cStreamException::Type());
    EXPECT_EQ(LibraryExceptionClass(kMsgCodedException), cCodedException::Type());
    // A message number with no library class behind it gives null, not the root class.
    EXPECT_EQ(LibraryExceptionClass(1005), nullptr);
    // Descriptors are told apart by address, not by their text.
    const cClassDesc lookalike{"cResourceException", cException::Type()};
    EXPECT_FALSE(
        ExcIsKindOf(&lookalike, cResourceException(cResourceException::Cause::NotFound, "x")));
}
