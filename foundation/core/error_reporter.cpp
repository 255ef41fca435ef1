/*
 * Turns caught exceptions into message boxes and decides whether the program goes on, with one
 * shared state behind all functions. ReportException picks a message by class and passes it to
 * ShowErrorMessage, which frees a reserve block, builds and shows the text, then takes the block
 * again. If that throws, a box with preloaded text appears and TerminateProgram throws.
 * InitErrorReporter has to run first: without a resource module each message ends in that
 * last-resort box.
 */
#include "foundation/core/error_reporter.h"

#include "foundation/core/buffer_guard.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/message_exception.h"
#include "foundation/core/terminate_exception.h"
#include "foundation/foundation_ids.h"

#include "platform/dbeng/dbstatus.h"
#include "platform/gkr/counted_text.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/library_errors.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/string.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <vector>

cAppWindows::~cAppWindows() = default;
cPurgeable::~cPurgeable() = default;

namespace {

constexpr DWORD kLargeReserveBytes = 32768;
constexpr DWORD kLowMemoryBlockBytes = 16384;
constexpr int kLowMemoryBlocks = 4;
constexpr WORD kTextBufferBytes = 4096;

// The module, the window hook and the tracked entries are borrowed and must outlive their use
// here; the global blocks are owned and freed through FreeBlock.
struct ReporterState {
    const cResourceModule* resources = nullptr;
    cAppWindows* windows = nullptr;
    cShortString caption;
    cLongString fallbackText;
    HGLOBAL fallbackBlock = nullptr;
    HGLOBAL displayBlock = nullptr;
    HGLOBAL lowMemoryBlocks[kLowMemoryBlocks] = {};
    // Both the count of blocks given up and the index of the next to free. FreeWholeReserve leaves
    // it alone; only InitErrorReporter sets it back to 0.
    int lowMemoryReleased = 0;
    std::vector<cTrackedEntry*> purgeList;
    const cClassDesc* engineErrorClass = nullptr;
    EngineErrorDetail engineErrorDetail = nullptr;
    LibraryClassLookup lookup = nullptr;
};

ReporterState& State() {
    static ReporterState state;
    return state;
}

// Nulls the caller's handle as well, so freeing the same block twice does nothing.
void FreeBlock(HGLOBAL& block) {
    if (block)
        GlobalFree(block);
    block = nullptr;
}

HGLOBAL TakeLargeBlock() {
    return GlobalAlloc(GMEM_MOVEABLE, kLargeReserveBytes);
}

void FreeWholeReserve() {
    ReporterState& s = State();
    FreeBlock(s.fallbackBlock);
    FreeBlock(s.displayBlock);
    for (HGLOBAL& block : s.lowMemoryBlocks)
        FreeBlock(block);
}

void DisableAppWindows() {
    try {
        if (State().windows)
            State().windows->DisableWindows();
    } catch (...) {
        // A window that cannot be disabled must not stop the message.
    }
}

void EnableAppWindows(WORD redraw) {
    try {
        if (State().windows)
            State().windows->EnableWindows(redraw);
    } catch (...) {
        // Likewise: the message has been shown; go on.
    }
}

// Throws instead of answering null: within ShowErrorMessage that leads to the last-resort box,
// within InitErrorReporter it reaches the caller.
const cResourceModule& Resources() {
    const cResourceModule* module = State().resources;
    if (!module)
        throw cResourceException(cResourceException::Cause::LibraryMissing,
                                 "the error reporter has no resource module");
    return *module;
}

// Builds the text of message `index` (and its note, and a line of detail)
// and shows it.
void ShowErrorBox(WORD index, WORD note, const cString& detail) {
    // The text is put together in a buffer taken before anything else, so
    // that a shortage of memory shows here, where the last-resort box can
    // still be reached.
    char* buffer = nullptr;
    cBufferGuard bufferGuard(buffer, kTextBufferBytes);

    cLongString message;
    // A throw from this load is not caught here and goes to ShowErrorMessage; a throw from the
    // note's load only costs the note.
    Resources().LoadGroupString(kErrorMessageGroup, index, message);
    if (note != 0) {
        cLongString noteText;
        try {
            Resources().LoadGroupString(kErrorNoteGroup, note, noteText);
        } catch (...) {
            // Clears whatever a failed load may have left, so the note is dropped whole.
            noteText.Assign("");
        }
        if (!noteText.IsEmpty()) {
            message.Append('\n');
            message.Append(noteText.View());
        }
    }
    if (!detail.IsEmpty()) {
        message.Append('\n');
        message.Append(detail.View());
    }
    // Our own texts fit the buffer; one that does not is shown whole from
    // the string rather than cut.
    const char* text =
        gkr::StrCopy(buffer, kTextBufferBytes, message.Buffer()) ? buffer : message.Buffer();

    // The box has no owner to block, so the windows are disabled by hand, and only once the text
    // is complete: a failed load leaves them untouched.
    DisableAppWindows();
    MessageBox(nullptr, text, State().caption.Buffer(), MB_ICONERROR);
    EnableAppWindows(1);
}

// Answers null for the quiet class and for variants 1 to 4 of message 10, so ReportException skips
// those rows unless another lookup is installed.
const cClassDesc* DefaultLibraryClass(int message, int variant) {
    if (message == 0 || variant != 0)
        return nullptr;
    return LibraryExceptionClass(message);
}

const cClassDesc* LibraryClass(int message, int variant) {
    LibraryClassLookup lookup = State().lookup ? State().lookup : DefaultLibraryClass;
    return lookup(message, variant);
}

// What follows the message: a plain return, TerminateProgram with the message number, or a
// cFatalException that leaves the reserve held until an outer handler reports it.
enum class After { Nothing, Terminate, Fatal };

struct LibraryRow {
    int message; // 0: the quiet class, which shows nothing
    int variant;
    After after;
};

// The class library's rows of the table, in the order they are tested.
const std::vector<LibraryRow>& LibraryRows() {
    static const std::vector<LibraryRow> rows = [] {
        std::vector<LibraryRow> r;
        // Both ends count: 1054 to 1056 adds three rows, 1057 to 1057 adds one.
        auto range = [&r](int first, int last, After after) {
            for (int m = first; m <= last; ++m)
                r.push_back({m, 0, after});
        };
        for (int v = 0; v < 5; ++v)
            r.push_back({kMsgLowMemory10, v, After::Nothing});
        range(1000, 1008, After::Nothing);
        range(1010, 1032, After::Nothing);
        range(1033, 1046, After::Terminate);
        range(1047, 1052, After::Nothing);
        range(1054, 1056, After::Nothing);
        range(1058, 1063, After::Nothing);
        r.push_back({0, 0, After::Nothing});
        // The first matching row wins, so order matters: an exception that is also of the quiet
        // class stops at the row above and never shows 1057 or 1071 to 1076.
        range(1057, 1057, After::Nothing);
        range(1071, 1076, After::Nothing);
        // Two messages end the program through the next outer handler.
        for (LibraryRow& row : r)
            if (row.message == 1007 || row.message == 1023)
                row.after = After::Fatal;
        return r;
    }();
    return rows;
}

} // namespace

void ErrorSupportStartup() {
    ExcRegisterClass(cException::Type(), sizeof(cMessageException), cMessageException::Type());
    ExcRegisterClass(cException::Type(), sizeof(cFatalException), cFatalException::Type());
    ExcRegisterClass(cException::Type(), sizeof(cTerminateException), cTerminateException::Type());
    // Called only to build the static state now rather than at the first error.
    State();
}

// The global blocks are not touched here; FreeErrorReserves gives them back.
void ErrorSupportExit() {
    ReporterState& s = State();
    s.caption.Assign("");
    s.fallbackText.Assign("");
    s.purgeList.clear();
}

void InitErrorReporter(const cResourceModule* resources, cAppWindows* windows) {
    ErrorSupportStartup();
    ReporterState& s = State();
    // A second start (a new application object) takes a fresh reserve.
    FreeWholeReserve();
    s.lowMemoryReleased = 0;
    // Stored before the loads below, because Resources() reads the module from the state.
    s.resources = resources;
    s.windows = windows;
    Resources().LoadGroupString(kErrorNoteGroup, kErrorCaptionIndex, s.caption);
    Resources().LoadGroupString(kErrorNoteGroup, kErrorFallbackIndex, s.fallbackText);
    s.fallbackBlock = TakeLargeBlock();
    s.displayBlock = TakeLargeBlock();
    // On a refusal the blocks already taken stay in the state, where FreeErrorReserves or another
    // start can free them.
    for (HGLOBAL& block : s.lowMemoryBlocks) {
        block = GlobalAlloc(GMEM_MOVEABLE, kLowMemoryBlockBytes);
        if (!block)
            throw cCodedException::NoMemory(kLowMemoryBlockBytes);
    }
}

void SetErrorReporterWindows(cAppWindows* windows) {
    State().windows = windows;
}

void FreeErrorReserves() {
    FreeWholeReserve();
}

void TerminateProgram(WORD code) {
    FreeWholeReserve();
    throw cTerminateException(code);
}

void ShowErrorMessage(WORD index, WORD note) {
    ShowErrorMessage(index, note, cString());
}

void ShowErrorMessage(WORD index, WORD note, const cString& detail) {
    ReporterState& s = State();
    if (index == kMsgLowMemory10 || index == kMsgLowMemory11)
        ReleaseReserveBlock();
    try {
        // Gives back 32 KB for building the text and showing the box.
        FreeBlock(s.displayBlock);
        ShowErrorBox(index, note, detail);
        // If this is refused the handle stays null, and the next message simply has no block to
        // free.
        s.displayBlock = TakeLargeBlock();
    } catch (...) {
        // The message cannot be shown (no memory, no text): the last-resort
        // box, with the text loaded at start-up, then the program ends. Nothing
        // here reports again.
        FreeBlock(s.fallbackBlock);
        // No matching enable follows, because TerminateProgram below always throws.
        DisableAppWindows();
        MessageBox(nullptr, s.fallbackText.Buffer(), s.caption.Buffer(),
                   MB_SYSTEMMODAL | MB_ICONERROR);
        // The message index becomes the code: a message 14 that cannot be shown ends in
        // cTerminateException (14).
        TerminateProgram(index);
    }
}

void ShowErrorById(WORD index) {
    ShowErrorMessage(index, 0);
}

void ShowError10() {
    ShowErrorById(kMsgLowMemory10);
}

void ShowError11() {
    ShowErrorById(kMsgLowMemory11);
}

void ShowError12() {
    ShowErrorById(kMsgGeneral12);
}

int ShowEngineError() {
    ShowErrorById(kMsgEngineFailure);
    return 1;
}

// The tests run in a fixed order and the first match decides. After a successful cast the code is
// read from the object; a null cast falls back to a default instead of being followed.
void ReportException(const cException& exception) {
    ReporterState& s = State();
    if (exception.IsKindOf(cTerminateException::Type())) {
        const auto* terminate = dynamic_cast<const cTerminateException*>(&exception);
        // Passed outward without a message; an outer handler that reports it here passes it on
        // again.
        throw cTerminateException(terminate ? terminate->GetCode() : 0);
    }
    if (exception.IsKindOf(cFatalException::Type())) {
        const auto* fatal = dynamic_cast<const cFatalException*>(&exception);
        // Second stage of a fatal row: 1007 shows its message and throws cFatalException (1007),
        // and the outer handler's report then arrives here and leaves with cTerminateException
        // (1007).
        TerminateProgram(fatal ? fatal->GetCode() : 0);
    }
    // The engine's class derives from cMessageException, so it is tested
    // first: its code is an engine status, not a message index.
    if (s.engineErrorClass && exception.IsKindOf(s.engineErrorClass)) {
        const auto* engine = dynamic_cast<const cMessageException*>(&exception);
        if (engine && engine->GetCode() == DBERR_USERABORT)
            return;
        // The engine's words for what went wrong follow the general message;
        // a failure to find them leaves the general message alone.
        cString detail;
        if (s.engineErrorDetail) {
            try {
                detail = s.engineErrorDetail(exception);
            } catch (...) {
                detail = cString();
            }
        }
        ShowErrorMessage(kMsgEngineFailure, 0, detail);
        return;
    }
    if (exception.IsKindOf(cMessageException::Type())) {
        const auto* message = dynamic_cast<const cMessageException*>(&exception);
        // The code is used as a message index as it stands, so 10 or 11 also releases a reserve
        // block.
        ShowErrorById(message ? message->GetCode() : kMsgUnknownException);
        return;
    }
    if (exception.IsKindOf(cCodedException::Type())) {
        ShowErrorById(kMsgCodedException);
        return;
    }
    for (const LibraryRow& row : LibraryRows()) {
        const cClassDesc* desc = LibraryClass(row.message, row.variant);
        // A row for which the lookup has no class is passed over.
        if (!desc || !exception.IsKindOf(desc))
            continue;
        if (row.message == 0)
            return;
        // Row numbers end at 1076, so narrowing to 16 bits loses nothing.
        const WORD message = static_cast<WORD>(row.message);
        // If the box cannot be shown, this throws cTerminateException itself and the row's own
        // ending is not reached.
        ShowErrorById(message);
        if (row.after == After::Terminate)
            TerminateProgram(message);
        if (row.after == After::Fatal)
            throw cFatalException(message);
        return;
    }
    ShowErrorById(kMsgUnknownException);
    TerminateProgram(kMsgUnknownException);
}

// Goes through ShowErrorMessage, so even here cTerminateException can come out when the box fails;
// the caller has to be ready for it.
void ReportTopLevelException(const cException* exception) {
    if (!exception)
        return;
    if (exception->IsKindOf(cTerminateException::Type()) ||
        exception->IsKindOf(cFatalException::Type()))
        ShowErrorMessage(kMsgTopLevelFatal, 0);
    else
        ShowErrorMessage(kMsgTopLevelOther, 0);
}

// The list keeps the bare pointer, so an entry must stay alive while it is listed. Adding it twice
// keeps one place, and removing an unlisted entry changes only its flag.
void TrackObject(cTrackedEntry* entry, int add) {
    if (!entry)
        return;
    entry->released = 0;
    auto& list = State().purgeList;
    if (add) {
        if (std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(entry);
    } else {
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    }
}

int PurgeTrackedObjects() {
    auto& list = State().purgeList;
    int count = 0;
    // Tests, then steps down: three entries give 2, 1, 0 and an empty list ends at once. Going
    // backwards, an erase moves only entries already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        cTrackedEntry* entry = list[i];
        int freed = 0;
        try {
            freed = entry->object ? entry->object->ReleaseMemory() : 0;
        } catch (...) {
            // An object that fails to give memory back keeps its place.
            freed = 0;
        }
        if (freed) {
            entry->released = 1;
            ++count;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return count;
}

int ReleaseReserveBlock() {
    ReporterState& s = State();
    // Runs even when all the blocks are gone, so tracked objects are asked each time.
    PurgeTrackedObjects();
    if (s.lowMemoryReleased >= kLowMemoryBlocks)
        return 1;
    // The first call frees block 0 and the counter becomes 1; the fifth finds 4 and answers 1
    // above.
    FreeBlock(s.lowMemoryBlocks[s.lowMemoryReleased]);
    ++s.lowMemoryReleased;
    return 0;
}

void SetEngineErrorClass(const cClassDesc* engineErrorClass, EngineErrorDetail detail) {
    State().engineErrorClass = engineErrorClass;
    State().engineErrorDetail = detail;
}

cErrorReserveState GetErrorReserveState() {
    const ReporterState& s = State();
    cErrorReserveState state;
    state.fallbackHeld = s.fallbackBlock != nullptr;
    state.displayHeld = s.displayBlock != nullptr;
    // Counted from the handles, not the counter: after FreeErrorReserves this gives 0 while
    // lowMemoryReleased keeps its value.
    for (HGLOBAL block : s.lowMemoryBlocks)
        if (block)
            ++state.lowMemoryHeld;
    state.lowMemoryReleased = s.lowMemoryReleased;
    return state;
}

void SetLibraryClassLookupForTesting(LibraryClassLookup lookup) {
    State().lookup = lookup;
}
