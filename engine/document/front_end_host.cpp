/*
 * Keeps one program-wide pointer to the host, null until one is registered.
 */
#include "engine/document/front_end_host.h"

namespace {
cFrontEndHost* gHost = nullptr;
}

cFrontEndHost::~cFrontEndHost() = default;

void SetFrontEndHost(cFrontEndHost* host) {
    gHost = host;
}

cFrontEndHost* GetFrontEndHost() {
    return gHost;
}
