/*
 * Turns a handler pointer into a reference that can be checked later. The constructor picks one
 * way of finding the handler again, and Get repeats only that check, so the kept pointer is
 * compared but not called through. Registered handlers go through a shared registry, which the
 * handlers must enter and leave themselves.
 */
#include "shell/docs/target_ref.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/document.h"
#include "platform/ostrel/visual/visual.h"

#include <unordered_map>

namespace {

// The two maps mirror each other and must change together. Serials count up from 1 and are not
// reused: if a handler with serial 2 goes and another appears at its address, the new one gets a
// higher serial, and old references still answer null.
struct Registry {
    std::unordered_map<const cEventHandler*, std::uint64_t> serialOf;
    std::unordered_map<std::uint64_t, cEventHandler*> handlerOf;
    std::uint64_t next = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void RegisterTarget(cEventHandler* handler) {
    if (!handler)
        return;
    Registry& r = registry();
    if (r.serialOf.count(handler))
        return;
    const std::uint64_t serial = r.next++;
    r.serialOf.emplace(handler, serial);
    r.handlerOf.emplace(serial, handler);
}

void UnregisterTarget(cEventHandler* handler) noexcept {
    Registry& r = registry();
    auto found = r.serialOf.find(handler);
    if (found == r.serialOf.end())
        return;
    r.handlerOf.erase(found->second);
    r.serialOf.erase(found);
}

cTargetRef::cTargetRef(cEventHandler* handler) : mHandler(handler) {
    if (!handler)
        return;
    Registry& r = registry();
    // Tried first, so a registered document that is also listed is kept by serial rather than by
    // its address.
    if (auto found = r.serialOf.find(handler); found != r.serialOf.end()) {
        mKind = Kind::Registered;
        mSerial = found->second;
        return;
    }
    if (handler == cApplication::Current()) {
        mKind = Kind::Application;
        return;
    }
    // The way is chosen once: a visual without a window now is not found by a handle it gets
    // later.
    if (auto* visual = ObjectCast<cVisual>(handler); visual && visual->GetHandle()) {
        mKind = Kind::Visual;
        mWindow = visual->GetHandle();
        return;
    }
    if (auto* document = ObjectCast<cDocument>(handler)) {
        if (cVantorApp* app = cVantorApp::Current(); app && app->IsDocumentListed(document)) {
            mKind = Kind::Listed;
            mDocument = document;
            return;
        }
    }
    mKind = Kind::None;
}

cEventHandler* cTargetRef::Get() const {
    switch (mKind) {
    case Kind::None:
        return nullptr;
    case Kind::Application:
        return mHandler == cApplication::Current() ? mHandler : nullptr;
    case Kind::Visual:
        // The handle must still name this very visual: a freed visual's
        // handle names no visual, or another one.
        return cVisual::FromHandle(mWindow) == mHandler ? mHandler : nullptr;
    case Kind::Registered: {
        const Registry& r = registry();
        auto found = r.handlerOf.find(mSerial);
        return found != r.handlerOf.end() ? found->second : nullptr;
    }
    case Kind::Listed: {
        // Only the pointer is compared; it is used once the list says it lives.
        cVantorApp* app = cVantorApp::Current();
        return app && app->IsDocumentListed(mDocument) ? mHandler : nullptr;
    }
    }
    return nullptr;
}
