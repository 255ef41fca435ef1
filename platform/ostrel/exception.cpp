/*
 * Gives the root exception its descriptor and text, and keeps the one process-wide list of
 * exception classes. The public registry functions get that list from TheRegistry, lock its mutex
 * and then call the helpers ending in Locked, which take no lock themselves. A class is accepted
 * only when its base is already known, so bases have to be registered before the classes derived
 * from them.
 */
#include "platform/ostrel/exception.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/printer_exception.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/stream_exception.h"

#include <algorithm>
#include <mutex>
#include <utility>

cException::cException(std::string reason) : mReason(std::move(reason)) {}

cException::~cException() = default;

const cClassDesc* cException::Type() {
    static const cClassDesc desc{"cException", nullptr};
    return &desc;
}

const cClassDesc* cException::GetExcClass() const {
    return Type();
}

bool cException::IsKindOf(const cClassDesc* desc) const {
    // The virtual call supplies the descriptor of the object's own class, so a derived exception
    // caught as cException is still tested as what it is.
    return DescIsKindOf(GetExcClass(), desc);
}

const char* cException::what() const noexcept {
    // The pointer for a non-empty reason belongs to mReason, so it must not outlive this
    // exception.
    return mReason.empty() ? GetExcClass()->name : mReason.c_str();
}

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<cExcClassRecord> records;
};

bool KnownLocked(const Registry& registry, const cClassDesc* desc) {
    // The root is never stored as a record; this test is what lets the first classes register
    // under it.
    if (desc == cException::Type())
        return true;
    return std::any_of(registry.records.begin(), registry.records.end(),
                       [desc](const cExcClassRecord& r) { return r.desc == desc; });
}

bool RegisterLocked(Registry& registry, const cClassDesc* base, std::size_t size,
                    const cClassDesc* desc) {
    if (!desc || !base || desc->base != base || !KnownLocked(registry, base))
        return false;
    if (!KnownLocked(registry, desc))
        registry.records.push_back({desc, base, size});
    return true;
}

void RegisterLibraryClasses(Registry& registry) {
    // The class library's own classes, bases first.
    const cClassDesc* root = cException::Type();
    RegisterLocked(registry, root, sizeof(cCodedException), cCodedException::Type());
    RegisterLocked(registry, root, sizeof(cResourceException), cResourceException::Type());
    RegisterLocked(registry, root, sizeof(cFileException), cFileException::Type());
    RegisterLocked(registry, root, sizeof(cStreamException), cStreamException::Type());
    RegisterLocked(registry, root, sizeof(cPrinterException), cPrinterException::Type());
}

Registry& TheRegistry() {
    static Registry registry;
    // Runs the filling once, during the initialisation of a local static, which C++ serialises
    // between threads; that is why it needs no mutex.
    static const bool filled = (RegisterLibraryClasses(registry), true);
    (void)filled;
    return registry;
}

} // namespace

bool ExcRegisterClass(const cClassDesc* base, std::size_t objectSize, const cClassDesc* desc) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return RegisterLocked(registry, base, objectSize, desc);
}

bool ExcIsRegistered(const cClassDesc* desc) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return KnownLocked(registry, desc);
}

std::vector<cExcClassRecord> ExcRegisteredClasses() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The returned copy is made before the lock is released, so callers can walk it while others
    // register.
    return registry.records;
}
