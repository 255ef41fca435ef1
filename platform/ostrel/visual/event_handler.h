#pragma once
// cEventHandler: an object that takes commands, keys and menu updates. The
// handlers form a chain (a control, its pane, the window, the director, the
// document, the application): what one does not handle it hands to the next.
//
// Every handler has a serial number, given by its constructor and never
// given again while the program runs; the handlers alive are entered under
// their numbers in one table, which the destructor leaves. Work that runs
// later (a posted command) keeps the number, not the address (cHandlerRef):
// a handler that has gone is then not found, even when a new one was given
// its address.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <cstdint>
#include <memory>

class cApplication;
class cCommand;
class cMenu;

// Modifier bits of key and mouse events.
inline constexpr WORD kModAlt = 0x0001;
inline constexpr WORD kModControl = 0x0002;
inline constexpr WORD kModShift = 0x0004;

// A key as the handlers see it.
struct cKeyEvent {
    WORD key = 0;       // virtual-key code
    WORD modifiers = 0; // kModAlt, kModControl, kModShift held at the time
    WORD repeat = 1;
    char character = 0; // for DoChar
};

// A mouse event; the position is in the receiving visual's coordinates.
struct cMouseEvent {
    // The flag of the presses the grid panes and the program's buttons act on:
    // a press of the left button.
    static constexpr WORD kPrimaryPress = 0x1000;

    cPoint where;
    WORD flags = 0;  // kPrimaryPress for a left press
    WORD button = 1; // 1 left, 2 right, 3 middle
    WORD clicks = 1; // 2 for a double click
    WORD modifiers = 0;
};

// The modifier bits of the keys held down now (bit 0 Alt, 1 Ctrl, 2 Shift).
WORD GetModifierState();

class cEventHandler : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cEventHandler(cEventHandler* next = nullptr);
    cEventHandler(const cEventHandler&) = delete;
    cEventHandler& operator=(const cEventHandler&) = delete;
    ~cEventHandler() override;

    // A command (menu choice, button, posted command event). The three
    // further words carry what the sender adds (a control's notification
    // code, a window). Answers 1 when handled; the default hands the
    // command to the next handler and answers 0 at the end of the chain.
    virtual WORD DoCommand(WORD command, WORD a, WORD b, WORD c);
    // A key pressed: 1 when handled; the default asks the next handler.
    virtual WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey);
    // A character typed: 1 when handled; the default asks the next handler.
    virtual WORD DoChar(const cKeyEvent& event);
    // Sets the states of the commands this handler knows in `menu`; the
    // default lets the next handler do its part.
    virtual void UpdateMenus(cMenu* menu, WORD word);

    // The next handler of the chain (borrowed), or null.
    virtual cEventHandler* GetNextHandler() const { return mNext; }
    void SetNextHandler(cEventHandler* next) { mNext = next; }

    // The application of the program (null before one exists).
    cApplication* GetApplication() const;
    // The class library's service object `number` (see cApplication), or null.
    virtual cObject* GetProvider(WORD number);

    // Queues `command` on the application that `handler` belongs to; the
    // message loop runs its Execute later and then destroys it. Takes the
    // command in every case: without an application it is destroyed at once
    // and a cException is thrown, so that nothing is silently lost.
    static void PostCommand(cCommand* command, cEventHandler* handler);
    static void PostCommand(std::unique_ptr<cCommand> command, cEventHandler* handler);

    // The handler's serial number (never 0).
    std::uint64_t GetSerial() const { return mSerial; }
    // The live handler with the serial number `serial`, or null when it has
    // gone (or 0 is asked for).
    static cEventHandler* FromSerial(std::uint64_t serial);

protected:
    // Leaves the table before the destructor has finished: a handler whose
    // destructor may run the message loop (a box, an engine call with its
    // progress) calls it first, so that no posted command finds it half
    // destroyed. The destructor leaves the table in any case.
    void Retire() noexcept;

private:
    cEventHandler* mNext;
    std::uint64_t mSerial;
};
