#include "shell/docs/deferred_app_command.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/document.h"

#include <cstdint>
#include <unordered_set>

namespace {
// The documents with a close request waiting, by serial number.
std::unordered_set<std::uint64_t>& pendingCloses() {
    static std::unordered_set<std::uint64_t> set;
    return set;
}
} // namespace

cDeferredAppCommand::cDeferredAppCommand(cVantorApp* application, cDocument* document)
    : cAppCommand(application), mDocument(document) {
    if (!document)
        return;
    if (!pendingCloses().insert(mDocument.GetSerial()).second)
        mCoalesced = true;
    else
        mPending = true;
}

cDeferredAppCommand::~cDeferredAppCommand() {
    ReleasePending();
}

void cDeferredAppCommand::ReleasePending() noexcept {
    if (mPending) {
        pendingCloses().erase(mDocument.GetSerial());
        mPending = false;
    }
}

WORD cDeferredAppCommand::Execute() {
    // From here on a new request is a new question for the user.
    ReleasePending();
    if (mCoalesced)
        return 0;
    cVantorApp* app = GetApp();
    auto* document = ObjectCast<cDocument>(mDocument.Get());
    if (!app || !document)
        return 0;
    return app->CloseDocument(document) ? 1 : 0;
}
