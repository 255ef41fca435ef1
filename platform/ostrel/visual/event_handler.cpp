/*
 * Passes commands, keys and menu updates along a chain of handlers and keeps a table of the live
 * ones by serial number. The constructor enters a handler in the table and Retire or the
 * destructor takes it out, so FromSerial finds only handlers still entered. Posted commands go to
 * the application's queue instead of along the chain.
 */
#include "platform/ostrel/visual/event_handler.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/command.h"

#include "platform/win/windows.h"

#include <unordered_map>

OSTREL_DEFINE_CLASS(cEventHandler, cObject)

namespace {

// The handlers alive, by serial number. Never destroyed: a handler with
// static storage may leave it after every other static has gone.
struct HandlerTable {
    std::unordered_map<std::uint64_t, cEventHandler*> handlers;
    // Numbering starts at 1, which leaves 0 free to mean no handler.
    std::uint64_t next = 1;
};

HandlerTable& Table() {
    static auto* table = new HandlerTable;
    return *table;
}

} // namespace

WORD GetModifierState() {
    WORD state = 0;
    // GetKeyState sets the high bit of its signed result while a key is down, hence the test for a
    // negative value.
    if (GetKeyState(VK_MENU) < 0)
        state |= kModAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= kModControl;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= kModShift;
    return state;
}

cEventHandler::cEventHandler(cEventHandler* next) : mNext(next) {
    HandlerTable& table = Table();
    mSerial = table.next++;
    table.handlers.emplace(mSerial, this);
}

cEventHandler::~cEventHandler() {
    Retire();
}

void cEventHandler::Retire() noexcept {
    // Erasing a number that is no longer there does nothing, so the destructor may follow an
    // earlier Retire.
    Table().handlers.erase(mSerial);
}

cEventHandler* cEventHandler::FromSerial(std::uint64_t serial) {
    const HandlerTable& table = Table();
    auto found = table.handlers.find(serial);
    return found != table.handlers.end() ? found->second : nullptr;
}

WORD cEventHandler::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    cEventHandler* next = GetNextHandler();
    return next ? next->DoCommand(command, a, b, c) : 0;
}

WORD cEventHandler::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    cEventHandler* next = GetNextHandler();
    return next ? next->DoKeyDown(event, virtualKey) : 0;
}

WORD cEventHandler::DoChar(const cKeyEvent& event) {
    cEventHandler* next = GetNextHandler();
    return next ? next->DoChar(event) : 0;
}

void cEventHandler::UpdateMenus(cMenu* menu, WORD word) {
    if (cEventHandler* next = GetNextHandler())
        next->UpdateMenus(menu, word);
}

cApplication* cEventHandler::GetApplication() const {
    return cApplication::Current();
}

cObject* cEventHandler::GetProvider(WORD number) {
    cApplication* app = GetApplication();
    // Without the test against this, the application asking itself would call this function
    // without end.
    return app && app != this ? app->GetProvider(number) : nullptr;
}

void cEventHandler::PostCommand(cCommand* command, cEventHandler* handler) {
    // The raw pointer is wrapped at once, so the command is freed even if the other overload
    // throws.
    PostCommand(std::unique_ptr<cCommand>(command), handler);
}

void cEventHandler::PostCommand(std::unique_ptr<cCommand> command, cEventHandler* handler) {
    if (!command)
        return;
    // A null handler means the current application.
    cApplication* app = handler ? handler->GetApplication() : cApplication::Current();
    if (!app)
        throw cException("a command was posted while no application runs");
    app->QueueCommand(std::move(command));
}
