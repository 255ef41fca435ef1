#pragma once
// The central error reporter. Every protected block that catches a
// cException it cannot mend itself hands it to ReportException, which decides
// from the exception's class what the user sees: nothing (a user abort, a
// quiet class), one message of message group 5500, or a message followed by
// cTerminateException, which ends the program. Each message is shown in a
// message box with the stop icon and no owner, while the application's
// windows are disabled.
//
// The reporter keeps an emergency reserve of movable global memory (two
// blocks of 32 KB and four of 16 KB) that it frees when memory is short, so a
// message can still be shown when memory has run out. When even that fails,
// a system-modal last-resort box with a text loaded at start-up is shown and
// the program ends (cTerminateException). Nothing in the reporter reports
// through the reporter again, so a failure while reporting never recurses.

#include "platform/ostrel/class_desc.h"

#include "platform/win/wintypes.h"

class cException;
class cString;
class cResourceModule;

// What the reporter asks of the application around each error box. The
// application installs it; without it the boxes are shown all the same.
class cAppWindows {
public:
    virtual ~cAppWindows();
    // Disables every enabled window of the application and remembers which.
    virtual void DisableWindows() = 0;
    // Enables the remembered windows again, redrawing them when asked.
    virtual void EnableWindows(WORD redraw) = 0;
};

// An object that can give memory back when memory is short. It registers an
// entry with TrackObject; the reporter does not own the entry.
class cPurgeable {
public:
    virtual ~cPurgeable();
    // Frees what memory it can; answers nonzero when it freed something.
    virtual int ReleaseMemory() = 0;
};

struct cTrackedEntry {
    WORD released = 0; // set to 1 once the object has released its memory
    cPurgeable* object = nullptr;
};

// Module start-up: registers the front end's three exception classes with
// the exception layer and builds the reporter's empty state. Safe to call
// more than once.
void ErrorSupportStartup();
// Module exit: forgets the texts and the purge list.
void ErrorSupportExit();

// Called once by the application's constructor. Keeps the resource module
// (the caller keeps it alive) and the window hook (may be null), loads the
// caption (text 1 of group 5510) and the last-resort text (text 2), and takes
// the reserve: the two 32 KB blocks (a refusal leaves that block unheld and
// is not reported), then the four 16 KB blocks, where the first refusal
// throws cCodedException (16384, 1).
void InitErrorReporter(const cResourceModule* resources, cAppWindows* windows = nullptr);
// Installs or removes (null) the application's window hook.
void SetErrorReporterWindows(cAppWindows* windows);
// Frees every block of the reserve still held; called by the application's
// destructor.
void FreeErrorReserves();

// Reports an exception just caught; see the table in the source. May throw
// cTerminateException (passed on, or after a message that ends the program)
// and cFatalException (after messages 1007 and 1023).
void ReportException(const cException& exception);
// For an exception that reached the message loop: message 24 for a
// terminating or fatal exception, 25 for any other cException; nothing for
// null (an exception that is no cException).
void ReportTopLevelException(const cException* exception);

// Shows message `index` of group 5500; when `note` is not 0, text `note` of
// group 5510 follows on a second line (dropped when it cannot be loaded or is
// empty). Messages 10 and 11 first release a low-memory reserve block. When
// the box cannot be shown, the last-resort box follows and
// cTerminateException (index) is thrown.
void ShowErrorMessage(WORD index, WORD note);
// The same with a line of detail (when not empty) after the message and note.
void ShowErrorMessage(WORD index, WORD note, const cString& detail);
void ShowErrorById(WORD index);
void ShowError10();
void ShowError11();
void ShowError12();
// Shows message 14 (engine failure) and answers 1.
int ShowEngineError();

// Frees the whole reserve and throws cTerminateException (code).
[[noreturn]] void TerminateProgram(WORD code);

// Sets the entry's released flag to 0, then adds it to the purge list (add
// nonzero) or removes it.
void TrackObject(cTrackedEntry* entry, int add);
// Asks the tracked objects to release memory, last first; an entry whose
// object freed something is marked released and leaves the list. Answers how
// many did.
int PurgeTrackedObjects();
// PurgeTrackedObjects, then releases the next low-memory block; answers 1
// when all four were released already, else 0.
int ReleaseReserveBlock();

// The engine's exception class, made known by the engine layer when it
// starts, so that the reporter can tell engine failures apart without
// depending on the layer above it. Its code is the engine status. `detail`
// (may be null) gives the line that follows message 14 for a caught engine
// error: what the engine said about this failure, so that every status
// reaches the user with words of its own.
using EngineErrorDetail = cString (*)(const cException& engineError);
void SetEngineErrorClass(const cClassDesc* engineErrorClass, EngineErrorDetail detail = nullptr);

// What the reserve holds now, for diagnostics and tests.
struct cErrorReserveState {
    bool fallbackHeld = false;
    bool displayHeld = false;
    int lowMemoryHeld = 0;     // 16 KB blocks still held
    int lowMemoryReleased = 0; // how many have been released (0 to 4)
};
cErrorReserveState GetErrorReserveState();

// Which class of the class library stands behind a row of the reporter's
// table: `message` is the row's message number and `variant` tells apart the
// five classes of message 10 (0 to 4); message 0 is the quiet class. The
// class library answers its own classes; tests may put classes of their own
// in place (null restores the library's).
using LibraryClassLookup = const cClassDesc* (*)(int message, int variant);
void SetLibraryClassLookupForTesting(LibraryClassLookup lookup);
