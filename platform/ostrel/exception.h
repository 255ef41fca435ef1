#pragma once
// The class library's exception layer, as C++ exceptions. cException is the
// root of every exception the class library and the front end throw; a
// protected block is a `try`, and objects "registered with the frame" are
// the block's automatic objects, destroyed by unwinding.
//
// Each exception class has one static descriptor (cClassDesc) naming its
// base. A handler asks ExcIsKindOf(descriptor, exception) in whatever order
// it needs; the central error reporter relies on that to test the classes in
// a fixed order. Exception classes are registered once at start-up with
// ExcRegisterClass, which checks that the descriptor names the base it is
// registered under, so that the hierarchy the handlers test is the one the
// classes were built with.

#include "platform/ostrel/class_desc.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

class cException : public std::exception {
public:
    cException() = default;
    // `reason` is a readable text for logs and tests (code page 1252); what
    // the user is told comes from the class (the error reporter's table).
    explicit cException(std::string reason);
    cException(const cException&) = default;
    cException& operator=(const cException&) = default;
    ~cException() override;

    // The class's own descriptor.
    virtual const cClassDesc* GetExcClass() const;
    static const cClassDesc* Type();

    // Whether this exception is of `desc`'s class or derives from it.
    bool IsKindOf(const cClassDesc* desc) const;

    const std::string& Reason() const { return mReason; }
    const char* what() const noexcept override;

private:
    std::string mReason;
};

// Declares an exception class's identity (static Type() and GetExcClass());
// pair with OSTREL_DEFINE_EXCEPTION in its source file.
#define OSTREL_DECLARE_EXCEPTION()                                                                 \
public:                                                                                            \
    static const ::cClassDesc* Type();                                                             \
    const ::cClassDesc* GetExcClass() const override;

#define OSTREL_DEFINE_EXCEPTION(cls, baseCls)                                                      \
    const ::cClassDesc* cls::Type() {                                                              \
        static const ::cClassDesc desc{#cls, baseCls::Type()};                                     \
        return &desc;                                                                              \
    }                                                                                              \
    const ::cClassDesc* cls::GetExcClass() const {                                                 \
        return Type();                                                                             \
    }

// One registered exception class.
struct cExcClassRecord {
    const cClassDesc* desc;
    const cClassDesc* base;
    std::size_t objectSize;
};

// Registers an exception class with its base and object size. Answers true;
// answers false (and registers nothing) when `desc` is null, when its own
// base is not `base`, or when `base` is neither cException nor a registered
// class. Registering a class a second time keeps the first record and
// answers true. The class library's own exception classes are registered
// before the first call answers.
bool ExcRegisterClass(const cClassDesc* base, std::size_t objectSize, const cClassDesc* desc);
// Whether `desc` has been registered (cException itself counts as registered).
bool ExcIsRegistered(const cClassDesc* desc);
// The registered classes in the order of registration.
std::vector<cExcClassRecord> ExcRegisteredClasses();

// Nonzero when the exception is of the class `desc` or a derived one.
inline bool ExcIsKindOf(const cClassDesc* desc, const cException& exception) {
    return exception.IsKindOf(desc);
}
