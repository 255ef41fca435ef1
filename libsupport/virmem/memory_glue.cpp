// The memory glue's allocation half: start and exit, handles with lock
// counts, pointer blocks, fixed-size pools, the kit's error callback, the
// out-of-memory chain with its reserve, and task registration.

#include "libsupport/virmem/memory_glue.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "libsupport/virmem/report_format.h"

namespace virmem {
namespace {

constexpr WORD kDefaultHeapSize = 8192;
// These lengths leave out the terminator, for which LoadText adds a character.
constexpr int kCaptionMax = 24;
constexpr int kMessageMax = 150;
constexpr int kFunctionNameMax = 32;
constexpr std::size_t kOutputMax = 300;

// Handles outside 1 ... 8000 are no handles.
HandleEntry* EntryOf(VYHANDLE handle) {
    // Handle 0 is never given out, so 0 can mean both failure and the end of the free list.
    if (handle < 1 || handle > VY_MAX_HANDLES)
        return nullptr;
    return &TheState().handles[handle];
}

// Wraps the body of an exported call: starts the glue when needed and turns a failed start or an
// exception into the given failure value. Nothing may be thrown out of it, since it is noexcept.
template <typename T, typename F> T Guarded(T failed, F body) noexcept {
    try {
        if (!EnsureStarted())
            return failed;
        return body();
    } catch (...) {
        return failed;
    }
}
template <typename F> void GuardedVoid(F body) noexcept {
    try {
        if (EnsureStarted())
            body();
    } catch (...) {
    }
}

// The kit's size for a block of `size` bytes with its origin record, kept
// within 32 bits so that a huge size reaches the kit as too large.
DWORD WithOrigin(DWORD size) {
    // Added in 64 bits and then capped. In 32 bits, 0xFFFFFFFF plus the record would wrap to a
    // small number and the kit would hand out a block far too short.
    return static_cast<DWORD>(
        std::min<std::uint64_t>(std::uint64_t(size) + kOriginSize, 0xFFFFFFFFu));
}

// Frees every pool and then clears the pointers into them. The reserve and the handle blocks lie
// in these pools, so they are gone without being freed one by one.
void FreePools() {
    State& s = TheState();
    for (MEM_POOL& pool : s.fixedPools) {
        if (pool != 0)
            s.kit.poolFree(pool);
        pool = 0;
    }
    for (MEM_POOL* pool : {&s.noRelPool, &s.handlePool, &s.generalPool}) {
        if (*pool != 0)
            s.kit.poolFree(*pool);
        *pool = 0;
    }
    s.reserve = nullptr;
    for (HandleEntry& e : s.handles)
        e.block = nullptr;
}

// Looks up one of the kit's functions by name and keeps its address; false when the library does
// not export it.
template <typename P> bool Take(P& out, const char* name) {
    out = reinterpret_cast<P>(GetProcAddress(TheState().kitModule, name));
    return out != nullptr;
}

bool LoadKit() {
    KitCalls& k = TheState().kit;
    // The chain stops at the first missing name, so after a failure later entries are still unset.
    return Take(k.poolInit, "MEMPOOLINIT") && Take(k.poolInitFS, "MEMPOOLINITFS") &&
           Take(k.poolFree, "MEMPOOLFREE") && Take(k.poolShrink, "MEMPOOLSHRINK") &&
           Take(k.allocPtr, "MEMALLOCPTR") && Take(k.allocFS, "MEMALLOCFS") &&
           Take(k.reallocPtr, "MEMREALLOCPTR") && Take(k.freePtr, "MEMFREEPTR") &&
           Take(k.sizePtr, "MEMSIZEPTR") && Take(k.checkPtr, "MEMCHECKPTR") &&
           Take(k.setErrorHandler, "MEMSETERRORHANDLER") &&
           Take(k.removeErrorHandler, "MEMREMOVEERRORHANDLER") &&
           Take(k.defaultErrorHandler, "MEMDEFAULTERRORHANDLER") &&
           Take(k.setSafetyLevel, "MEMSETSAFETYLEVEL") && Take(k.poolInfo, "MEMPOOLINFO") &&
           Take(k.poolCheck, "MEMPOOLCHECK") && Take(k.poolWalk, "MEMPOOLWALK");
}

// Brings the glue up in a fixed order: the kit's library, its functions, the three standing pools,
// the free list, then the error handler. A failure part way undoes what was done. A second call
// changes nothing and answers true.
bool Start(HINSTANCE instance, WORD heapSize) {
    State& s = TheState();
    if (s.started)
        return true;
    // The heap size is only tested for 0; the pools do not use it.
    if (heapSize == 0)
        return false;
    // A fresh state: after a full terminator nothing of the last run is left.
    s = State{};
    s.instance = instance;
    OFSTRUCT of{};
    // Looks for the file without keeping it open, so a missing kit is noticed before a load is
    // tried.
    if (OpenFile("smrtheap.dll", &of, OF_EXIST) == HFILE_ERROR)
        return false;
    s.kitModule = LoadLibrary("smrtheap.dll");
    // LoadLibrary answers an error code below 32 in place of a module. It is set to null so that
    // nobody frees it as one.
    if (reinterpret_cast<std::uintptr_t>(s.kitModule) < 32) {
        s.kitModule = nullptr;
        return false;
    }
    auto refuse = [&] {
        // Pools made so far go before the module, because freeing them runs the kit's code.
        // Without poolFree no pool can have been made.
        if (s.kit.poolFree)
            FreePools();
        FreeLibrary(s.kitModule);
        s.kitModule = nullptr;
        return false;
    };
    if (!LoadKit())
        return refuse();
    s.handlePool = s.kit.poolInit(1);
    s.generalPool = s.kit.poolInit(1);
    s.noRelPool = s.kit.poolInit(1);
    if (s.handlePool == 0 || s.generalPool == 0 || s.noRelPool == 0)
        return refuse();

    // Links the free handles in order, 1 to 2 to 3 and so on; 0 ends the list.
    for (WORD i = 1; i < VY_MAX_HANDLES; ++i)
        s.handles[i].nextFree = static_cast<WORD>(i + 1);
    s.handles[VY_MAX_HANDLES].nextFree = 0;
    s.freeHead = 1;
    s.freeTail = VY_MAX_HANDLES;

    // The pointer is kept because the terminator must hand this same one back to the kit and to
    // FreeProcInstance.
    s.errorCallback = reinterpret_cast<MEM_ERROR_FN>(
        MakeProcInstance(reinterpret_cast<FARPROC>(&VYERRORHANDLER), instance));
    s.kit.setErrorHandler(s.errorCallback, 1);
    s.kit.setSafetyLevel(s.reportLevel != 0 ? MEM_SAFETY_FULL : MEM_SAFETY_SOME, 1);
    // Set last: until then VYERRORHANDLER answers 0 and touches nothing.
    s.started = true;
    return true;
}

// Writes a text to the log in lines the log keeps (at most 128 characters),
// broken after a blank where it can be: a long report is never dropped.
void WriteWrapped(const std::string& text) {
    const std::size_t lineMax = DisplayLineMax();
    // With nothing registered the pieces would have length 0 and the loop would never advance.
    if (lineMax == 0)
        return;
    std::size_t at = 0;
    // The body runs at least once, so an empty text still gives one empty line.
    do {
        std::size_t length = std::min<std::size_t>(lineMax, text.size() - at);
        if (at + length < text.size()) {
            std::size_t blank = text.rfind(' ', at + length);
            if (blank != std::string::npos && blank > at)
                length = blank - at + 1;
        }
        DisplayLine(text.substr(at, length).c_str());
        at += length;
    } while (at < text.size());
}

// Writes the lines of one report to the debug-output window.
void WriteReport(const std::string& first, const std::string& second) {
    WriteWrapped(first);
    if (!second.empty())
        WriteWrapped(second);
    DisplayLine(" ");
    DisplayLine(" ");
    DisplayWindow();
}

// The glue's own report: message with the value's low word (then its high
// word) and the function name.
void OwnReport(UINT message, UINT function, DWORD value) {
    // The text needs a debug level other than 0, while the break depends on its own switch and can
    // happen without any text.
    State& s = TheState();
    if (s.reportLevel != 0) {
        std::string text =
            FormatReport(LoadText(message, kMessageMax),
                         {ReportArg::Number(LOWORD(value)), ReportArg::Number(HIWORD(value))});
        std::string name = LoadText(function, kFunctionNameMax);
        WriteReport(text.substr(0, kOutputMax - 1),
                    FormatReport("Virmem function %s", {ReportArg::Text(name)}));
    }
    if (s.breakFlag != 0)
        DebugBreak();
}

// Asks the kit to shrink each pool that exists.
void ShrinkAll() {
    State& s = TheState();
    for (MEM_POOL pool : s.fixedPools)
        if (pool != 0)
            s.kit.poolShrink(pool);
    for (MEM_POOL pool : {s.noRelPool, s.handlePool, s.generalPool})
        if (pool != 0)
            s.kit.poolShrink(pool);
}

// Decides whether the kit should try a failed allocation again: 1 for yes, 0 for no. The reserve
// is given up first, then the installed handlers are asked, and only then the user. The handlers
// are not called in the round that spends the reserve.
WORD OutOfMemory(DWORD size) {
    State& s = TheState();
    WORD answer = 0;
    if (s.reserve != nullptr) {
        void* reserve = s.reserve;
        // Forgotten before it is freed, so a call that comes back in during the free finds no
        // reserve and cannot free it twice.
        s.reserve = nullptr;
        s.kit.freePtr(reserve);
        answer = 1;
    } else {
        // Handlers are asked in slot order, and the first that answers 1 ends the search.
        for (VYOOMHANDLER handler : s.oomHandlers) {
            if (handler != nullptr && handler(size) == 1) {
                answer = 1;
                break;
            }
        }
    }
    // Done whatever the answer, and before the user is asked.
    ShrinkAll();
    if (answer == 1)
        return 1;
    std::string caption = LoadText(kStrCaption, kCaptionMax);
    std::string text = FormatReport(LoadText(kMsgOutOfMemory, kOutputMax),
                                    {ReportArg::Number(static_cast<LONG>(size))});
    DisplayBeep();
    int button =
        DisplayBox(text.c_str(), caption.c_str(), MB_RETRYCANCEL | MB_ICONSTOP | MB_TASKMODAL);
    if (button == IDRETRY)
        return 1;
    // An answer of 0 means that the box could not be shown. The plainer system-modal box then only
    // informs, and the allocation still fails.
    if (button == 0)
        DisplayBox(text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
    return 0;
}

// Codes the glue reports with texts of its own. VYERRORHANDLER sends the others to the kit's
// default handler, except out of memory, which has its own path.
bool IsReportedCode(WORD code) {
    switch (code) {
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 16:
        return true;
    default:
        return false;
    }
}

// Takes the record by value, because the size in it may be rewritten and the kit's own record must
// stay as it was.
void KitErrorReport(MEM_ERROR_INFO info) {
    // A size the kit names is the caller's, without the origin record.
    State& s = TheState();
    if (info.errorCode == MEM_BLOCK_TOO_BIG && s.requestKitSize != 0 &&
        info.value == s.requestKitSize)
        info.value = s.requestSize;
    UINT message = info.errorCode;
    // For codes 6 and 7 a value that does not fit in 16 bits selects another text: 0x12345 shifted
    // right by 16 gives 1, so it does so.
    if ((message == 6 || message == 7) && (info.value >> 16) != 0)
        message = message == 6 ? kMsgFixedBlockInVarCall : kMsgVarBlockInFixedCall;
    std::string name = LoadText(info.function, kFunctionNameMax);
    std::string format = LoadText(message, kMessageMax);
    std::vector<ReportArg> args;
    // The loaded text decides how the value is passed, so the arguments must be built to fit its
    // first placeholder. The function name follows as the last one.
    switch (ShapeOfFirstValue(format)) {
    case ValueShape::Long:
        args.push_back(ReportArg::Number(static_cast<LONG>(info.value & 0xFFFFFFFFu)));
        break;
    case ValueShape::SegmentPair:
        // Upper and lower 32 bits become two numbers: 0x0000000500001234 is passed as 5 and
        // 0x1234.
        args.push_back(ReportArg::Number(static_cast<long long>(info.value >> 32)));
        args.push_back(ReportArg::Number(static_cast<long long>(info.value & 0xFFFFFFFFu)));
        break;
    case ValueShape::Word:
        args.push_back(ReportArg::Number(static_cast<long long>(info.value & 0xFFFF)));
        break;
    }
    args.push_back(ReportArg::Text(name));
    std::string text = FormatReport(format, args);
    WriteReport(text.substr(0, kOutputMax - 1), "");
}

std::map<HTASK, WORD>& TaskWords() {
    // Held apart from State, so a task keeps its number when a new start resets the state. It is
    // never freed, as blocks may still be allocated during exit.
    static auto* words = new std::map<HTASK, WORD>;
    return *words;
}

void StoreLE16(std::uint8_t* at, WORD value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

State& TheState() {
    static State* state = new State; // kept for the run: blocks may be freed during exit
    return *state;
}

bool EnsureStarted() {
    State& s = TheState();
    // The instance is passed by value, so it survives the reset inside Start. A failed start is
    // tried again on the next call.
    return s.started || Start(s.instance ? s.instance : win::ThisModule(), kDefaultHeapSize);
}

std::string LoadText(UINT id, int maximum) {
    std::vector<char> buffer(static_cast<std::size_t>(maximum) + 1, '\0');
    int n = LoadString(TheState().instance, id, buffer.data(), maximum + 1);
    // A text that cannot be loaded gives an empty string, and a negative length is treated as
    // none.
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
}

WORD TaskWord(HTASK task) {
    if (task == nullptr)
        return 0;
    auto& words = TaskWords();
    auto it = words.find(task);
    if (it != words.end())
        return it->second;
    // Numbers run from 1, so 0 is left for no task. The 65536th task gets 1 again, since 65535 %
    // 65535 + 1 is 1.
    WORD word = static_cast<WORD>(words.size() % 0xFFFF + 1);
    words.emplace(task, word);
    return word;
}

int SlotOf(HTASK task) {
    State& s = TheState();
    // A null task marks a free slot, so asking for null finds nothing and gives -1.
    for (int i = 0; i < VY_MAX_TASKS; ++i)
        if (s.tasks[i].task != nullptr && s.tasks[i].task == task)
            return i;
    return -1;
}

// Writes a new record at the end of a block, with the calling task and its current area. The
// source is "unknown" until VYDBGSETPTRINFO or VYDBGSETHNDLINFO names it.
void WriteOrigin(void* block, DWORD kitSize) {
    if (block == nullptr || kitSize < kOriginSize)
        return;
    auto* record = static_cast<std::uint8_t*>(block) + (kitSize - kOriginSize);
    std::memset(record, 0, kOriginSize);
    // Eight bytes are the seven letters and the terminator.
    std::memcpy(record, "unknown", 8);
    HTASK task = GetCurrentTask();
    int slot = SlotOf(task);
    StoreLE16(record + kOriginAreaAt, slot >= 0 ? TheState().tasks[slot].area : 0);
    StoreLE16(record + kOriginTaskAt, TaskWord(task));
}

} // namespace virmem

using namespace virmem;

namespace {

// While the kit works on a request, the size its caller asked for: the kit
// sees the origin record added, the out-of-memory report names the request.
struct PendingRequest {
    DWORD savedSize, savedKitSize;
    PendingRequest(DWORD size, DWORD kitSize)
        : savedSize(TheState().requestSize), savedKitSize(TheState().requestKitSize) {
        TheState().requestSize = size;
        TheState().requestKitSize = kitSize;
    }
    // The earlier sizes come back, not zeros, so an out-of-memory handler that allocates does not
    // disturb the request it was called for.
    ~PendingRequest() {
        TheState().requestSize = savedSize;
        TheState().requestKitSize = savedKitSize;
    }
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
};

// Allocates `size` bytes with their origin record from a variable-size pool.
void* AllocWithOrigin(MEM_POOL pool, DWORD size, WORD flags) {
    State& s = TheState();
    const DWORD kitSize = WithOrigin(size);
    PendingRequest pending(size, kitSize);
    void* p = s.kit.allocPtr(pool, kitSize, flags);
    // A failed allocation gives null here, which WriteOrigin ignores.
    WriteOrigin(p, kitSize);
    return p;
}

// Resizes a block with an origin record; the record moves to the new end and
// the bytes it held become zeros of the block.
void* ReallocWithOrigin(void* block, DWORD size) {
    State& s = TheState();
    // Asked quietly: for a bad pointer the kit's resize below names the fault.
    s.quiet++;
    const DWORD oldKit = s.kit.sizePtr(block);
    s.quiet--;
    if (oldKit == 0)
        return s.kit.reallocPtr(block, WithOrigin(size), 0);
    // Too short to hold a record, so the block was not allocated with one and is left alone.
    if (oldKit < kOriginSize)
        return nullptr;
    std::uint8_t record[kOriginSize];
    // Saved before the resize, because shrinking cuts off the end where the record lies.
    std::memcpy(record, static_cast<std::uint8_t*>(block) + oldKit - kOriginSize, kOriginSize);
    const DWORD newKit = WithOrigin(size);
    PendingRequest pending(size, newKit);
    auto* p = static_cast<std::uint8_t*>(s.kit.reallocPtr(block, newKit, 0));
    if (p == nullptr)
        return nullptr;
    const DWORD oldUser = oldKit - kOriginSize;
    // Taken from the kit's size and not from the request, so that the record stays inside the
    // block even when WithOrigin has capped the sum.
    const DWORD newUser = newKit - kOriginSize;
    // Growing from 100 to 5000 bytes clears the old record at offset 100. Growing by only 4 clears
    // 4 bytes, as the record written next covers the rest.
    if (newUser > oldUser)
        std::memset(p + oldUser, 0, std::min<DWORD>(kOriginSize, newUser - oldUser));
    std::memcpy(p + newUser, record, kOriginSize);
    return p;
}

DWORD UserSize(void* block) {
    DWORD kitSize = TheState().kit.sizePtr(block);
    // A block shorter than a record counts as 0 bytes, where the subtraction would wrap.
    return kitSize >= kOriginSize ? kitSize - kOriginSize : 0;
}

} // namespace

// The start the module loader runs when the library is loaded by name.
extern "C" __attribute__((visibility("default"))) int LibMain(HINSTANCE instance, WORD,
                                                              WORD heapSize, LPSTR) {
    try {
        return Start(instance, heapSize) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VIRMEM_API WORD WEP(WORD) {
    return 1;
}

VIRMEM_API WORD VYTASKREGISTER() {
    return Guarded<WORD>(0, []() -> WORD {
        State& s = TheState();
        if (s.taskCount + 1 >= VY_MAX_TASKS)
            return 0;
        // Every registration takes a slot of its own, so a task that registers twice must also
        // unregister twice.
        for (TaskSlot& slot : s.tasks) {
            if (slot.task == nullptr) {
                slot.task = GetCurrentTask();
                slot.area = 0;
                s.taskCount++;
                return 1;
            }
        }
        return 0;
    });
}

VIRMEM_API WORD VYTASKUNREGISTER() {
    return Guarded<WORD>(0, []() -> WORD {
        State& s = TheState();
        HTASK task = GetCurrentTask();
        int slot = SlotOf(task);
        if (s.taskCount == 0 || slot < 0)
            return 0;
        s.taskCount--;
        // The last task gets no report here; _VYTERMINATOR lists all remaining blocks once the
        // count is 0.
        if (s.taskCount != 0)
            LeakReport(0, task);
        s.tasks[slot].task = nullptr;
        return 1;
    });
}

VIRMEM_API VYHANDLE VYALLOC(DWORD size) {
    return Guarded<VYHANDLE>(0, [&]() -> VYHANDLE {
        State& s = TheState();
        if (s.freeHead == 0) {
            // The report names the number of handles there are.
            OwnReport(kMsgHandlesExhausted, kFnVYAlloc, VY_MAX_HANDLES);
            return 0;
        }
        // The handle leaves the free list only when its block exists, so a failed allocation
        // leaves the list as it was.
        WORD h = s.freeHead;
        void* block = AllocWithOrigin(s.handlePool, size, 1);
        if (block == nullptr)
            return 0;
        HandleEntry& e = s.handles[h];
        e.block = block;
        e.lockCount = 0;
        s.freeHead = e.nextFree;
        // The last free handle was taken, so the tail must not go on naming it.
        if (s.freeHead == 0)
            s.freeTail = 0;
        e.nextFree = 0;
        return h;
    });
}

VIRMEM_API void* VYALLOCFSPTR(DWORD size) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        State& s = TheState();
        if (size >= VY_FIXED_SIZE_LIMIT)
            return AllocWithOrigin(s.generalPool, size, s.pointerFlags);
        // One pool for each exact size below the limit, made on first use. If it cannot be made
        // the slot stays 0 and the next call tries again.
        MEM_POOL& pool = s.fixedPools[size];
        if (pool == 0) {
            pool = s.kit.poolInitFS(static_cast<WORD>(size + kOriginSize), 5, 1);
            if (pool == 0)
                return nullptr;
        }
        void* p = s.kit.allocFS(pool);
        if (p != nullptr) {
            // allocFS takes no flags to ask for zeros, so the caller's bytes are cleared here. The
            // record behind them is written separately.
            std::memset(p, 0, size);
            WriteOrigin(p, size + kOriginSize);
        }
        return p;
    });
}

VIRMEM_API void* VYALLOCNORELPTR(DWORD size) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        return AllocWithOrigin(TheState().noRelPool, size, TheState().pointerFlags);
    });
}

VIRMEM_API void* VYALLOCPTR(DWORD size) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        return AllocWithOrigin(TheState().generalPool, size, TheState().pointerFlags);
    });
}

VIRMEM_API WORD VYFREE(VYHANDLE handle) {
    return Guarded<WORD>(0, [&]() -> WORD {
        State& s = TheState();
        HandleEntry* e = EntryOf(handle);
        // A free handle is refused: freeing it again would put it on the free
        // list twice and hand it out to two owners.
        if (e == nullptr || e->block == nullptr)
            return 0;
        // A locked block is in use through a pointer, so it is reported and kept.
        if (e->lockCount != 0) {
            OwnReport(kMsgHandleLocked, kFnVYFree, handle);
            return 0;
        }
        WORD r = s.kit.freePtr(e->block);
        // When the kit refuses, the entry stays as it was and the handle remains valid.
        if (r == 0)
            return 0;
        e->block = nullptr;
        e->nextFree = 0;
        // Freed handles join at the tail, so a number is reused as late as possible. With an empty
        // list, freeing 5 and then 9 makes 5 the head and 9 the tail, and the next VYALLOC gives
        // 5.
        if (s.freeHead == 0) {
            s.freeHead = static_cast<WORD>(handle);
        } else {
            s.handles[s.freeTail].nextFree = static_cast<WORD>(handle);
        }
        s.freeTail = static_cast<WORD>(handle);
        return r;
    });
}

VIRMEM_API WORD VYFREEPTR(void* block) {
    return Guarded<WORD>(
        0, [&]() -> WORD { return block == nullptr ? 0 : TheState().kit.freePtr(block); });
}

VIRMEM_API WORD VYFREENORELPTR(void* block) {
    return VYFREEPTR(block);
}

VIRMEM_API VYHANDLE VYREALLOC(VYHANDLE handle, DWORD size) {
    return Guarded<VYHANDLE>(0, [&]() -> VYHANDLE {
        HandleEntry* e = EntryOf(handle);
        if (e == nullptr || e->block == nullptr)
            return 0;
        // The handle stays the same but the block may move, so a pointer from an earlier VYLOCK
        // must be fetched again. On failure the entry keeps its old pointer.
        void* p = ReallocWithOrigin(e->block, size);
        if (p == nullptr)
            return 0;
        e->block = p;
        return handle;
    });
}

VIRMEM_API void* VYREALLOCPTR(void* block, DWORD size) {
    return Guarded<void*>(nullptr, [&]() -> void* { return ReallocWithOrigin(block, size); });
}

VIRMEM_API void* VYLOCK(VYHANDLE handle) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        HandleEntry* e = EntryOf(handle);
        if (e == nullptr || e->block == nullptr)
            return nullptr;
        // The count stops at VY_MAX_LOCKS, and the pointer is answered even then.
        if (e->lockCount + 1 < VY_MAX_LOCKS + 1)
            e->lockCount++;
        return e->block;
    });
}

VIRMEM_API WORD VYUNLOCK(VYHANDLE handle) {
    return Guarded<WORD>(0, [&]() -> WORD {
        HandleEntry* e = EntryOf(handle);
        if (e == nullptr)
            return 0;
        // Never goes below 0, so an extra unlock does no harm and answers 1 like the last one.
        if (e->lockCount > 0)
            e->lockCount--;
        return e->lockCount == 0 ? 1 : 0;
    });
}

VIRMEM_API void VYCLRLOCKS(VYHANDLE handle) {
    GuardedVoid([&] {
        if (HandleEntry* e = EntryOf(handle))
            e->lockCount = 0;
    });
}

VIRMEM_API WORD VYGETLOCKCNT(VYHANDLE handle) {
    return Guarded<WORD>(0, [&]() -> WORD {
        HandleEntry* e = EntryOf(handle);
        return e ? e->lockCount : 0;
    });
}

VIRMEM_API DWORD VYSIZE(VYHANDLE handle) {
    return Guarded<DWORD>(0, [&]() -> DWORD {
        HandleEntry* e = EntryOf(handle);
        return e && e->block ? UserSize(e->block) : 0;
    });
}

VIRMEM_API DWORD VYSIZEPTR(void* block) {
    return Guarded<DWORD>(0, [&]() -> DWORD { return UserSize(block); });
}

VIRMEM_API WORD VYVALIDATEPOINTER(void* block) {
    // The quiet count is not raised here, so an error the kit raises for a bad pointer can be
    // reported.
    return Guarded<WORD>(0,
                         [&]() -> WORD { return TheState().kit.checkPtr(0, block) == 1 ? 1 : 0; });
}

VIRMEM_API WORD VYINSTALLOOMHANDLER(VYOOMHANDLER handler) {
    return Guarded<WORD>(0, [&]() -> WORD {
        // Takes the first empty slot and answers 0 when there is none. A handler installed twice
        // holds two slots, and VYREMOVEOOMHANDLER clears both.
        for (VYOOMHANDLER& slot : TheState().oomHandlers) {
            if (slot == nullptr) {
                slot = handler;
                return 1;
            }
        }
        return 0;
    });
}

VIRMEM_API void VYREMOVEOOMHANDLER(VYOOMHANDLER handler) {
    GuardedVoid([&] {
        for (VYOOMHANDLER& slot : TheState().oomHandlers)
            if (slot == handler)
                slot = nullptr;
    });
}

VIRMEM_API WORD VYRESERVEMEM(DWORD size) {
    return Guarded<WORD>(0, [&]() -> WORD {
        State& s = TheState();
        // There is one reserve at a time; it has to be used up or given back before another can be
        // made.
        if (s.reserve != nullptr)
            return 0;
        // Allocated without an origin record, which is why the leak report and VYDBGSETPTRINFO
        // pass over it.
        s.reserve = s.kit.allocPtr(s.generalPool, size, 0);
        return s.reserve != nullptr ? 1 : 0;
    });
}

VIRMEM_API void VYENDPREFLIGHT() {
    GuardedVoid([] {
        State& s = TheState();
        if (s.reserve != nullptr) {
            void* reserve = s.reserve;
            // Cleared before the free, in the same order as in OutOfMemory.
            s.reserve = nullptr;
            s.kit.freePtr(reserve);
        }
    });
}

// The kit calls this for every error while the glue runs. An answer of 1 to an out-of-memory error
// asks it to try again. Exceptions stop here, because the kit's code is the caller.
VIRMEM_API WORD VYERRORHANDLER(MEM_ERROR_INFO* info) {
    try {
        State& s = TheState();
        if (info == nullptr || !s.started)
            return 0;
        WORD answer = 0;
        if (info->errorCode == MEM_OUT_OF_MEMORY) {
            DWORD size = static_cast<DWORD>(std::min<std::uint64_t>(info->value, 0xFFFFFFFFu));
            // For VYALLOCPTR(100) the kit names 100 plus the record; handlers and the message box
            // get 100.
            if (s.requestKitSize != 0 && size == s.requestKitSize)
                size = s.requestSize;
            answer = OutOfMemory(size);
        } else if (IsReportedCode(info->errorCode)) {
            if (s.reportLevel != 0 && s.quiet == 0)
                KitErrorReport(*info);
        } else {
            answer = s.kit.defaultErrorHandler(info);
        }
        if (s.breakFlag != 0)
            DebugBreak();
        return answer;
    } catch (...) {
        return 0;
    }
}

// Ends the glue once no task is registered. The leak report comes first because it reads the
// blocks, and the kit's module goes last because the steps before it still call into it.
VIRMEM_API void _VYTERMINATOR() {
    try {
        State& s = TheState();
        if (!s.started)
            return;
        if (s.taskCount != 0) {
            // Other tasks still use the heap, so only the window is closed.
            CloseDisplay(0);
            return;
        }
        LeakReport(0, nullptr);
        CloseDisplay(1);
        FreePools();
        if (s.errorCallback != nullptr) {
            s.kit.removeErrorHandler(s.errorCallback, 1);
            FreeProcInstance(reinterpret_cast<FARPROC>(s.errorCallback));
            s.errorCallback = nullptr;
        }
        if (s.kitModule != nullptr) {
            FreeLibrary(s.kitModule);
            s.kitModule = nullptr;
        }
        // A later call finds the glue stopped and starts it afresh through EnsureStarted.
        s.started = false;
    } catch (...) {
    }
}

// ---- global memory for the class library ---------------------------------

VIRMEM_API HGLOBAL OSTVMOSALLOC(DWORD size) {
    // GHND gives movable memory filled with zeros, so its address must be got through OSTVMOSLOCK.
    return GlobalAlloc(GHND, size);
}

VIRMEM_API WORD OSTVMOSFREE(HGLOBAL mem) {
    // No handle is not a block that was freed.
    return mem != nullptr && GlobalFree(mem) == nullptr ? 1 : 0;
}

VIRMEM_API HGLOBAL OSTVMOSRESIZE(HGLOBAL mem, DWORD size) {
    // Flag 0 asks for no zeroing, so bytes gained by growing are undefined, unlike those of a
    // first allocation.
    return mem == nullptr ? GlobalAlloc(GHND, size) : GlobalReAlloc(mem, size, 0);
}

VIRMEM_API void* OSTVMOSLOCK(HGLOBAL mem) {
    return GlobalLock(mem);
}

VIRMEM_API WORD OSTVMOSUNLOCK(HGLOBAL mem) {
    // GlobalUnlock answers 0 when no lock is left, so 1 here means that the memory is unlocked.
    return GlobalUnlock(mem) == 0 ? 1 : 0;
}

VIRMEM_API DWORD OSTVMOSGETSIZE(HGLOBAL mem) {
    return GlobalSize(mem);
}
