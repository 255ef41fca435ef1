// The heap kit: variable-size pools carved from pages with first-fit, split
// and coalescing; fixed-size pools of equal slots; every block behind a
// sealed header and followed by a guard, so that bad, freed and overrun
// pointers are found before they are used.

#include "platform/smartheap/smrtheap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SMRTHEAP_ASAN 1
#else
#define SMRTHEAP_ASAN 0
#endif

#ifndef ZV_POISON_FREED
#define ZV_POISON_FREED 0
#endif

namespace {

// Freed bytes are handed to the address sanitizer when it runs and the
// poisoning preset asks for it; a caller that keeps a dead address is then
// caught at its first use, and the kit's own pattern checks stand aside.
constexpr bool kAsanPoison = SMRTHEAP_ASAN && ZV_POISON_FREED;
// Without the sanitizer's poisoning, this makes ShouldFill answer true at each safety level, not
// just at MEM_SAFETY_FULL.
constexpr bool kFillFreed = ZV_POISON_FREED != 0;

constexpr std::uint32_t kLiveMagic = 0x4B4C4956; // "VILK"
constexpr std::uint32_t kFreeMagic = 0x4B455246; // "FREK"
// Blocks start at multiples of 16 from a page's base and the header takes 48 bytes, so the
// caller's address is a multiple of 16 too.
constexpr std::size_t kAlign = 16;
constexpr std::size_t kGuard = 8;
constexpr std::uint8_t kGuardByte = 0xFD;
constexpr std::uint8_t kFreeByte = 0xDD;
constexpr std::size_t kPageBytes = 64 * 1024;
constexpr std::size_t kFixedPageBytes = 16 * 1024;
constexpr std::size_t kMaxPools = 4096;
// Bounds the addresses queued in freedOrder. Once the oldest is dropped, a second free of it is
// reported as MEM_BAD_POINTER instead of MEM_DOUBLE_FREE.
constexpr std::size_t kFreedMemory = 65536;
// Bounds the retries an error handler may ask for, so that one which keeps answering nonzero
// cannot hold an allocation in its loop for ever.
constexpr int kMaxRetries = 1000;

// Stays set on a slot whether it is live or free; MEMFREEPTR and MEMREALLOCPTR tell the kind of
// block by it.
constexpr std::uint16_t kFlagFixed = 1;
// Kept per block, as the safety level can change between a free and the next allocation: only a
// block that was really filled has its pattern checked.
constexpr std::uint16_t kFlagFilled = 2;

struct Page;

// Stands directly before the caller's bytes. Blocks of a variable-size page lie end to end, so
// adding span leads to the next header and subtracting prevSpan to the one before. A block that
// stays live or on the free list must be sealed again after a change to any field but the two
// links, or it counts as damaged.
struct Header {
    std::uint32_t magic;
    std::uint16_t pool;
    std::uint16_t flags;
    std::uint32_t span;     // the whole block with its header (a slot in a fixed-size pool)
    std::uint32_t prevSpan; // span of the block before it in the page; 0 for the first
    std::uint64_t size;     // the size asked for
    Header* nextFree;
    Header* prevFree;
    std::uint64_t seal;
};
static_assert(sizeof(Header) == 48 && sizeof(Header) % kAlign == 0);
constexpr std::size_t kHeader = sizeof(Header);
// 96 bytes, the smallest block of a variable-size pool. A rest below that is not split off but
// stays with the block handed out.
constexpr std::size_t kMinSplit = kHeader + 48;

// One allocation from the system, owned by the kit: NewPage enters it in Kit::pages, its pool
// lists it, and ReleasePage frees it. inUse counts the live blocks, and MEMPOOLSHRINK gives back
// only pages where it is 0.
struct Page {
    std::uint8_t* base = nullptr;
    std::size_t bytes = 0;
    MEM_POOL pool = 0;
    std::size_t inUse = 0;
};

// An entry of Kit::pools whose index is the handle. One free list runs through the headers of all
// the pool's pages. bytesInUse adds up the sizes asked for, without headers, guards and rounding.
struct Pool {
    bool used = false;
    bool fixed = false;
    WORD flags = 0;
    std::uint32_t blockSize = 0; // fixed-size pools
    std::uint32_t slotSize = 0;
    std::uint32_t slotsPerPage = 0;
    std::vector<Page*> pages;
    Header* freeHead = nullptr;
    std::size_t blocksInUse = 0;
    std::size_t bytesInUse = 0;
};

// live and freed hold the callers' addresses, not those of the headers. An address leaves live
// when it is freed and leaves freed when it is handed out again, so between calls it is in one of
// them at most.
struct Kit {
    Pool pools[kMaxPools];
    std::map<std::uintptr_t, Page*> pages; // by base address
    std::unordered_set<std::uintptr_t> live;
    std::set<std::uintptr_t> freed; // recently freed addresses, to tell a double free
    std::deque<std::uintptr_t> freedOrder;
    std::uint64_t totalBytes = 0;
    std::uint64_t limit = 0;
    WORD safety = MEM_SAFETY_SOME;
    MEM_ERROR_FN handler = nullptr;
};

Kit* gKit = nullptr;

Kit& TheKit() {
    // Made on first use and kept while any page is held: blocks may still be
    // freed while the program exits.
    if (gKit == nullptr)
        gKit = new Kit;
    return *gKit;
}

// When the kit is unloaded with no page left, its bookkeeping goes with it.
__attribute__((destructor)) void DropKitAtUnload() {
    if (gKit != nullptr && gKit->pages.empty()) {
        delete gKit;
        gKit = nullptr;
    }
}

// Mixes the header's own address with its fields, so a header copied to another place does not
// match there. nextFree and prevFree are left out: PushFree and UnlinkFree may change the links of
// other blocks without sealing them again.
std::uint64_t SealOf(const Header* h) {
    std::uint64_t v = reinterpret_cast<std::uintptr_t>(h) * 0x9E3779B97F4A7C15ull;
    v ^= (std::uint64_t(h->magic) << 32) | h->span;
    v ^= (std::uint64_t(h->prevSpan) << 16) ^ (std::uint64_t(h->pool) << 48) ^ h->flags;
    v ^= h->size * 0xC2B2AE3D27D4EB4Full;
    return v;
}
void Seal(Header* h) {
    h->seal = SealOf(h);
}
bool Sealed(const Header* h) {
    return h->seal == SealOf(h);
}

std::uint8_t* UserOf(Header* h) {
    return reinterpret_cast<std::uint8_t*>(h) + kHeader;
}
// Plain arithmetic that proves nothing about p, which is why Validate looks the address up before
// it reads through the result.
Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<std::uint8_t*>(p) - kHeader);
}

// Whether bytes may be read without the sanitizer's objection.
bool Readable(const void* p, std::size_t n) {
#if SMRTHEAP_ASAN
    // The sanitizer answers the first poisoned address in the range, or null when there is none.
    return __asan_region_is_poisoned(const_cast<void*>(p), n) == nullptr;
#else
    (void)p;
    (void)n;
    return true;
#endif
}
void Poison(void* p, std::size_t n) {
#if SMRTHEAP_ASAN
    if (kAsanPoison)
        __asan_poison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}
void Unpoison(void* p, std::size_t n) {
#if SMRTHEAP_ASAN
    __asan_unpoison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

std::size_t RoundUp(std::size_t n, std::size_t to) {
    // For 156 and 16 the sum is 171, which divides to 10 and gives 160; 160 itself stays 160.
    return (n + to - 1) / to * to;
}

// Calls the installed handler (or the default) and answers its answer.
MEM_BOOL Report(WORD code, WORD function, std::uint64_t value, MEM_POOL pool = 0) {
    MEM_ERROR_INFO info{code, function, value, pool};
    MEM_ERROR_FN handler = TheKit().handler;
    // The answer matters only to the two allocators when memory runs out, where nonzero asks for
    // another attempt.
    return handler ? handler(&info) : MEMDEFAULTERRORHANDLER(&info);
}

Pool* PoolOf(MEM_POOL handle) {
    // Handle 0 stands for no pool. The used test refuses the handle of a freed pool until
    // MEMPOOLINIT gives the index out again.
    if (handle == 0 || handle >= kMaxPools || !TheKit().pools[handle].used)
        return nullptr;
    return &TheKit().pools[handle];
}

Page* PageAt(const void* p) {
    auto& pages = TheKit().pages;
    auto a = reinterpret_cast<std::uintptr_t>(p);
    // upper_bound finds the first page above the address, so the one before it is the only
    // candidate. With 64 KiB pages at 0x10000 and 0x30000, address 0x2FFFF steps back to the first
    // page, which ends at 0x20000, and the answer is null.
    auto it = pages.upper_bound(a);
    if (it == pages.begin())
        return nullptr;
    --it;
    Page* page = it->second;
    return a < it->first + page->bytes ? page : nullptr;
}

// Puts the block at the head, so the one freed last is tried first. A null prevFree marks the
// head, and UnlinkFree relies on that.
void PushFree(Pool& pool, Header* h) {
    h->prevFree = nullptr;
    h->nextFree = pool.freeHead;
    if (pool.freeHead)
        pool.freeHead->prevFree = h;
    pool.freeHead = h;
}
void UnlinkFree(Pool& pool, Header* h) {
    if (h->prevFree)
        h->prevFree->nextFree = h->nextFree;
    else
        pool.freeHead = h->nextFree;
    if (h->nextFree)
        h->nextFree->prevFree = h->prevFree;
    h->nextFree = h->prevFree = nullptr;
}

void RememberFreed(std::uintptr_t a) {
    Kit& kit = TheKit();
    kit.freed.insert(a);
    kit.freedOrder.push_back(a);
    if (kit.freedOrder.size() > kFreedMemory) {
        kit.freed.erase(kit.freedOrder.front());
        kit.freedOrder.pop_front();
    }
}

// The guard starts right after the bytes asked for, not at the end of the span: for a size of 100
// in a span of 160 it covers bytes 100 to 107, so one changed byte past the end already shows.
bool GuardIntact(Header* h) {
    const std::uint8_t* g = UserOf(h) + h->size;
    for (std::size_t i = 0; i < kGuard; ++i)
        if (g[i] != kGuardByte)
            return false;
    return true;
}
void WriteGuard(Header* h) {
    std::memset(UserOf(h) + h->size, kGuardByte, kGuard);
}

// The bytes of a free block after its header, as its pattern covers them.
std::size_t FreeArea(const Header* h) {
    return h->span - kHeader;
}
bool ShouldFill() {
    return !kAsanPoison && (kFillFreed || TheKit().safety >= MEM_SAFETY_FULL);
}
bool PatternIntact(Header* h) {
    // A block that was not filled passes: a fresh page, or one freed at a lower safety level,
    // holds no pattern to compare with.
    if (!(h->flags & kFlagFilled) || kAsanPoison)
        return true;
    const std::uint8_t* p = UserOf(h);
    for (std::size_t i = 0, n = FreeArea(h); i < n; ++i)
        if (p[i] != kFreeByte)
            return false;
    return true;
}
// Marks a free block's area dead: filled with the pattern or poisoned.
void KillArea(Header* h) {
    // This changes flags, which the seal covers, so callers seal the block afterwards. The header
    // itself is not poisoned, because the free list and neighbouring blocks read it while the
    // block is free.
    h->flags &= ~kFlagFilled;
    if (ShouldFill()) {
        std::memset(UserOf(h), kFreeByte, FreeArea(h));
        h->flags |= kFlagFilled;
    }
    Poison(UserOf(h), FreeArea(h));
}

// Enters the page in the kit; adding it to the pool is left to the caller. The limit counts whole
// pages: with a limit of 100000 and one page of 65536 held, a second would make 131072 and is
// refused, however empty the first one is.
Page* NewPage(MEM_POOL poolHandle, std::size_t bytes) {
    Kit& kit = TheKit();
    if (kit.limit != 0 && kit.totalBytes + bytes > kit.limit)
        return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment; the callers pass multiples
    // of 4096 or whole slots, which are multiples of 16.
    auto* base = static_cast<std::uint8_t*>(std::aligned_alloc(kAlign, bytes));
    if (!base)
        return nullptr;
    auto* page = new Page{base, bytes, poolHandle, 0};
    kit.pages.emplace(reinterpret_cast<std::uintptr_t>(base), page);
    kit.totalBytes += bytes;
    return page;
}

// Live addresses and the free list are the caller's concern: MEMPOOLSHRINK unlinks the page's
// blocks beforehand, and DropPages clears live first and resets the whole list at the end.
void ReleasePage(Page* page) {
    Kit& kit = TheKit();
    auto a = reinterpret_cast<std::uintptr_t>(page->base);
    // The set is ordered, so the page's range goes in one step. An address left behind could be
    // called a double free later, if a new page were given the same memory.
    kit.freed.erase(kit.freed.lower_bound(a), kit.freed.lower_bound(a + page->bytes));
    kit.pages.erase(a);
    kit.totalBytes -= page->bytes;
    Unpoison(page->base, page->bytes);
    std::free(page->base);
    delete page;
}

// ---- variable-size pools --------------------------------------------------

Header* NextInPage(Page* page, Header* h) {
    auto* next = reinterpret_cast<std::uint8_t*>(h) + h->span;
    return next < page->base + page->bytes ? reinterpret_cast<Header*>(next) : nullptr;
}

// Takes a free block of at least `need` bytes, splitting off the rest.
// Answers null when no free block fits. Reports a damaged free block and
// leaves it out of use.
Header* TakeFree(MEM_POOL poolHandle, Pool& pool, std::size_t need) {
    // First fit from the head of the list. The block answered is off the list but still carries
    // kFreeMagic and, after a split, an outdated seal; the caller fills in the header and seals
    // it.
    for (Header* h = pool.freeHead; h;) {
        Header* next = h->nextFree;
        if (h->span >= need) {
            UnlinkFree(pool, h);
            // The area must be open before PatternIntact reads it and before the header of the
            // rest is written into it.
            Unpoison(UserOf(h), FreeArea(h));
            if (!Sealed(h) || h->magic != kFreeMagic || !PatternIntact(h)) {
                // Written into after it was freed: keep it out of use for good.
                h->magic = 0;
                // Magic 0 keeps FreeVariable from joining the block to a neighbour, and StepBlock
                // answers MEM_POOL_CORRUPT when it comes to it.
                Report(MEM_FREE_BLOCK_WRITE, MEM_FN_ALLOCPTR,
                       reinterpret_cast<std::uintptr_t>(UserOf(h)), poolHandle);
                h = next;
                continue;
            }
            Page* page = PageAt(h);
            // For a need of 160, a free block of 65536 leaves a rest of 65376. One of 240 would
            // leave 80, below 96, so it is handed out whole and keeps its span of 240.
            if (h->span - need >= kMinSplit) {
                auto* rest = reinterpret_cast<Header*>(reinterpret_cast<std::uint8_t*>(h) + need);
                *rest = Header{kFreeMagic,
                               poolHandle,
                               0,
                               static_cast<std::uint32_t>(h->span - need),
                               static_cast<std::uint32_t>(need),
                               0,
                               nullptr,
                               nullptr,
                               0};
                h->span = static_cast<std::uint32_t>(need);
                // The block behind must now point back to the rest, not to the whole. prevSpan is
                // under the seal, so that block is sealed anew.
                if (Header* after = NextInPage(page, rest)) {
                    after->prevSpan = rest->span;
                    Seal(after);
                }
                // The rest keeps the pattern it had; only the poisoning is redone.
                rest->flags = h->flags & kFlagFilled;
                Poison(UserOf(rest), FreeArea(rest));
                Seal(rest);
                PushFree(pool, rest);
            }
            return h;
        }
        h = next;
    }
    return nullptr;
}

void* AllocVariable(MEM_POOL poolHandle, DWORD size, WORD flags, WORD function) {
    if (size == 0) {
        Report(MEM_ALLOC_ZERO, function, 0, poolHandle);
        return nullptr;
    }
    if (size > MEM_MAX_BLOCK_SIZE) {
        Report(MEM_BLOCK_TOO_BIG, function, size, poolHandle);
        return nullptr;
    }
    // Size 100 needs 48 + 100 + 8 = 156, rounded up to 160. Size 1 needs 57, which is rounded to
    // 64 and then raised to 96.
    const std::size_t need = std::max(RoundUp(kHeader + size + kGuard, kAlign), kMinSplit);
    for (int attempt = 0;; ++attempt) {
        // Looked up again on each turn, because the error handler called below may have freed the
        // pool.
        Pool* pool = PoolOf(poolHandle);
        if (!pool) {
            Report(MEM_BAD_POOL, function, poolHandle, poolHandle);
            return nullptr;
        }
        Header* h = TakeFree(poolHandle, *pool, need);
        if (!h) {
            // A large request gets a page cut to its size: 100000 bytes need 100064, which rounds
            // up to 102400. Smaller ones share a page of 64 KiB.
            Page* page = NewPage(poolHandle, std::max(kPageBytes, RoundUp(need, 4096)));
            if (page) {
                pool->pages.push_back(page);
                // The whole page starts as one free block with nothing before it. Its flags are 0
                // since its bytes hold no pattern, and TakeFree then splits it like any other free
                // block.
                h = reinterpret_cast<Header*>(page->base);
                *h =
                    Header{kFreeMagic, poolHandle, 0, static_cast<std::uint32_t>(page->bytes), 0, 0,
                           nullptr,    nullptr,    0};
                Seal(h);
                PushFree(*pool, h);
                h = TakeFree(poolHandle, *pool, need);
            }
        }
        if (h) {
            // The size must be in place before Seal takes it in and before WriteGuard uses it to
            // find where the guard goes.
            h->magic = kLiveMagic;
            h->flags = 0;
            h->size = size;
            Seal(h);
            if (flags != 0)
                std::memset(UserOf(h), 0, size);
            WriteGuard(h);
            PageAt(h)->inUse++;
            pool->blocksInUse++;
            pool->bytesInUse += size;
            auto a = reinterpret_cast<std::uintptr_t>(UserOf(h));
            TheKit().live.insert(a);
            TheKit().freed.erase(a);
            return UserOf(h);
        }
        // A handler that answers nonzero, having freed some memory for instance, gets another
        // attempt. The default handler answers 0, which makes the first failure final. At attempt
        // 1000 the request fails without a further report.
        if (attempt >= kMaxRetries || !Report(MEM_OUT_OF_MEMORY, function, size, poolHandle))
            return nullptr;
    }
}

// Expects a header that Validate accepted and an address already taken out of live. Free
// neighbours on both sides are swallowed and the result is listed once. With 160 free before a
// block of 160 and 65216 free behind it, the first join makes 65376 and the second 65536, a whole
// page again.
void FreeVariable(Pool& pool, Header* h) {
    Page* page = PageAt(h);
    page->inUse--;
    pool.blocksInUse--;
    pool.bytesInUse -= h->size;
    h->magic = kFreeMagic;
    h->size = 0;
    // Join the free neighbours so the page does not crumble.
    if (Header* next = NextInPage(page, h); next && next->magic == kFreeMagic && Sealed(next)) {
        // The neighbour's list entry and magic both go, as its header becomes plain bytes inside
        // the larger block.
        UnlinkFree(pool, next);
        Unpoison(next, next->span);
        next->magic = 0;
        h->span += next->span;
    }
    if (h->prevSpan != 0) {
        auto* prev = reinterpret_cast<Header*>(reinterpret_cast<std::uint8_t*>(h) - h->prevSpan);
        // A neighbour with a broken seal is left alone, so that a damaged span is not added in.
        if (prev->magic == kFreeMagic && Sealed(prev)) {
            UnlinkFree(pool, prev);
            Unpoison(UserOf(prev), FreeArea(prev));
            h->magic = 0;
            prev->span += h->span;
            h = prev;
        }
    }
    // Whichever header now starts the free area, the block behind must point back over all of it;
    // otherwise its own free would later step into the middle.
    if (Header* next = NextInPage(page, h)) {
        next->prevSpan = h->span;
        Seal(next);
    }
    KillArea(h);
    Seal(h);
    PushFree(pool, h);
}

// ---- fixed-size pools -----------------------------------------------------

bool AddFixedPage(MEM_POOL poolHandle, Pool& pool) {
    Page* page = NewPage(poolHandle, std::size_t(pool.slotSize) * pool.slotsPerPage);
    if (!page)
        return false;
    pool.pages.push_back(page);
    // Runs from the last slot to the first because PushFree adds at the head: slot 0 ends up
    // there, and a fresh page's slots go out in rising address order. prevSpan stays 0, as slots
    // are not joined.
    for (std::uint32_t i = pool.slotsPerPage; i-- > 0;) {
        auto* h = reinterpret_cast<Header*>(page->base + std::size_t(i) * pool.slotSize);
        *h = Header{kFreeMagic, poolHandle, kFlagFixed, pool.slotSize, 0, 0, nullptr, nullptr, 0};
        KillArea(h);
        Seal(h);
        PushFree(pool, h);
    }
    return true;
}

void* AllocFixed(MEM_POOL poolHandle) {
    for (int attempt = 0;; ++attempt) {
        Pool* pool = PoolOf(poolHandle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_ALLOCFS, poolHandle, poolHandle);
            return nullptr;
        }
        if (!pool->fixed) {
            Report(MEM_WRONG_TASK_VAR, MEM_FN_ALLOCFS, poolHandle, poolHandle);
            return nullptr;
        }
        // Damaged slots are dropped from the list one by one until a good one turns up or the list
        // is empty.
        while (pool->freeHead) {
            Header* h = pool->freeHead;
            UnlinkFree(*pool, h);
            Unpoison(UserOf(h), FreeArea(h));
            if (!Sealed(h) || h->magic != kFreeMagic || !PatternIntact(h)) {
                h->magic = 0;
                Report(MEM_FREE_BLOCK_WRITE, MEM_FN_ALLOCFS,
                       reinterpret_cast<std::uintptr_t>(UserOf(h)), poolHandle);
                continue;
            }
            h->magic = kLiveMagic;
            h->flags = kFlagFixed;
            h->size = pool->blockSize;
            Seal(h);
            WriteGuard(h);
            PageAt(h)->inUse++;
            pool->blocksInUse++;
            pool->bytesInUse += pool->blockSize;
            auto a = reinterpret_cast<std::uintptr_t>(UserOf(h));
            TheKit().live.insert(a);
            TheKit().freed.erase(a);
            return UserOf(h);
        }
        // A new page refills the empty list and the loop starts over at the lookup; only a refused
        // page leads to the report.
        if (AddFixedPage(poolHandle, *pool))
            continue;
        if (attempt >= kMaxRetries ||
            !Report(MEM_OUT_OF_MEMORY, MEM_FN_ALLOCFS, pool->blockSize, poolHandle))
            return nullptr;
    }
}

// Slots keep their span and are not joined to neighbours. The freed one goes to the head, so it is
// the first to be tried by the next allocation.
void FreeFixed(Pool& pool, Header* h) {
    PageAt(h)->inUse--;
    pool.blocksInUse--;
    pool.bytesInUse -= h->size;
    h->magic = kFreeMagic;
    h->size = 0;
    KillArea(h);
    Seal(h);
    PushFree(pool, h);
}

// ---- validation -----------------------------------------------------------

// The header of a live block, or null after reporting what is wrong with p.
Header* Validate(void* p, WORD function, bool checkGuard) {
    Kit& kit = TheKit();
    auto a = reinterpret_cast<std::uintptr_t>(p);
    // The address is looked up before the header is touched, so a stray pointer is refused without
    // reading the memory in front of it. A freed address counts as a double free while it is
    // remembered and its page is held; null and other unknown addresses are bad pointers.
    if (!p || !kit.live.count(a)) {
        WORD code = (p && kit.freed.count(a) && PageAt(p)) ? MEM_DOUBLE_FREE : MEM_BAD_POINTER;
        Report(code, function, a);
        return nullptr;
    }
    Header* h = HeaderOf(p);
    // The guard is tested last, because GuardIntact finds it through h->size and the seal has to
    // vouch for that field first.
    if (h->magic != kLiveMagic || !Sealed(h) || !PoolOf(h->pool) ||
        (checkGuard && !GuardIntact(h))) {
        Report(MEM_OVERWRITE, function, a, h->pool);
        return nullptr;
    }
    return h;
}

bool GuardOnEveryCall() {
    return TheKit().safety >= MEM_SAFETY_SOME;
}

// Frees every block and page of a pool.
void DropPages(Pool& pool) {
    Kit& kit = TheKit();
    for (Page* page : pool.pages) {
        auto lo = reinterpret_cast<std::uintptr_t>(page->base);
        // live has no order, so the whole set is gone through for each page. An address left in it
        // would let Validate read a header in memory already released.
        for (auto it = kit.live.begin(); it != kit.live.end();) {
            if (*it >= lo && *it < lo + page->bytes)
                it = kit.live.erase(it);
            else
                ++it;
        }
        ReleasePage(page);
    }
    pool.pages.clear();
    pool.freeHead = nullptr;
}

// The block the walk stands on, checked; null when it is not a block of
// this pool's pages.
Header* BlockAt(MEM_POOL poolHandle, void* entry, Page** pageOut) {
    Page* page = PageAt(entry);
    if (!page || page->pool != poolHandle)
        return nullptr;
    auto* hp = static_cast<std::uint8_t*>(entry) - kHeader;
    // An address within the first 48 bytes of a page would put its header before the page. Blocks
    // start at multiples of 16 from the base, so no header lies at another offset.
    if (hp < page->base || (hp - page->base) % kAlign != 0)
        return nullptr;
    if (!Readable(hp, kHeader))
        return nullptr;
    auto* h = reinterpret_cast<Header*>(hp);
    if (!Sealed(h) || (h->magic != kLiveMagic && h->magic != kFreeMagic))
        return nullptr;
    *pageOut = page;
    return h;
}

// Steps to the block after h (or the first block when h is null); answers
// MEM_POOL_OK with *out set, MEM_POOL_END, or MEM_POOL_CORRUPT.
WORD StepBlock(Pool& pool, MEM_POOL poolHandle, Page* page, Header* h, Header** out) {
    std::size_t pageIndex = 0;
    Header* next = nullptr;
    if (h) {
        // Pages are walked in the order of pool.pages. A block that ends exactly where its page
        // ends leads to the first block of the next page, and without h the walk begins at page 0.
        auto it = std::find(pool.pages.begin(), pool.pages.end(), page);
        pageIndex = std::size_t(it - pool.pages.begin());
        auto* n = reinterpret_cast<std::uint8_t*>(h) + h->span;
        if (n > page->base + page->bytes)
            return MEM_POOL_CORRUPT;
        if (n < page->base + page->bytes)
            next = reinterpret_cast<Header*>(n);
        else
            ++pageIndex;
    }
    if (!next) {
        if (pageIndex >= pool.pages.size())
            return MEM_POOL_END;
        next = reinterpret_cast<Header*>(pool.pages[pageIndex]->base);
    }
    // Even when it is damaged, the caller learns where the next block should be.
    *out = next;
    // The seal is tested before the other fields are relied on. A span of 0 would hold the walk on
    // one block for ever. prevSpan is compared only within a page: the first block of each page
    // has 0, and so have the slots of fixed-size pools.
    if (!Readable(next, kHeader) || !Sealed(next) ||
        (next->magic != kLiveMagic && next->magic != kFreeMagic) || next->pool != poolHandle ||
        next->span < kHeader ||
        (h && !pool.fixed && next->prevSpan != 0 && next->prevSpan != h->span))
        return MEM_POOL_CORRUPT;
    if (next->magic == kLiveMagic && !GuardIntact(next))
        return MEM_POOL_CORRUPT;
    return MEM_POOL_OK;
}

// Stops exceptions, such as bad_alloc from new or a container, at the kit's border: the caller
// gets the function's failure value instead.
template <typename T, typename F> T Guarded(T failed, F body) noexcept {
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

} // namespace

// Takes the lowest unused index. Starting at 1 keeps 0 for failure, so at most 4095 pools exist at
// a time. No page is taken until the first allocation.
SMRTHEAP_API MEM_POOL MEMPOOLINIT(WORD flags) {
    return Guarded<MEM_POOL>(0, [&]() -> MEM_POOL {
        Kit& kit = TheKit();
        for (std::size_t i = 1; i < kMaxPools; ++i) {
            if (!kit.pools[i].used) {
                kit.pools[i] = Pool{};
                kit.pools[i].used = true;
                kit.pools[i].flags = flags;
                return static_cast<MEM_POOL>(i);
            }
        }
        Report(MEM_OUT_OF_MEMORY, MEM_FN_POOLINIT, 0);
        return 0;
    });
}

SMRTHEAP_API MEM_POOL MEMPOOLINITFS(WORD blockSize, DWORD blockCount, WORD flags) {
    return Guarded<MEM_POOL>(0, [&]() -> MEM_POOL {
        MEM_POOL handle = MEMPOOLINIT(flags);
        if (!handle)
            return 0;
        Pool& pool = TheKit().pools[handle];
        pool.fixed = true;
        pool.blockSize = blockSize;
        pool.slotSize = static_cast<std::uint32_t>(RoundUp(kHeader + blockSize + kGuard, kAlign));
        // For a block size of 100 the slot is 160 bytes, and 16384 / 160 gives 102 slots. A
        // blockCount of 500 raises that to 500, and one of 9000 is cut to 4096. The 1 serves slots
        // above 16384 bytes when blockCount is 0.
        pool.slotsPerPage =
            std::max<std::uint32_t>({1u, std::min<std::uint32_t>(blockCount, 4096),
                                     static_cast<std::uint32_t>(kFixedPageBytes / pool.slotSize)});
        return handle;
    });
}

// Blocks still live go with the pool, without a report. The reset entry is unused again, so the
// next MEMPOOLINIT may give out the same handle.
SMRTHEAP_API MEM_BOOL MEMPOOLFREE(MEM_POOL handle) {
    return Guarded<MEM_BOOL>(0, [&]() -> MEM_BOOL {
        Pool* pool = PoolOf(handle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_POOLFREE, handle, handle);
            return 0;
        }
        DropPages(*pool);
        *pool = Pool{};
        return 1;
    });
}

SMRTHEAP_API DWORD MEMPOOLSHRINK(MEM_POOL handle) {
    return Guarded<DWORD>(0, [&]() -> DWORD {
        Pool* pool = PoolOf(handle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_POOLSHRINK, handle, handle);
            return 0;
        }
        DWORD released = 0;
        std::vector<Page*> keep;
        for (Page* page : pool->pages) {
            // A single live block keeps its whole page. Damaged blocks taken out of use are not
            // counted, so they do not hold a page back.
            if (page->inUse != 0) {
                keep.push_back(page);
                continue;
            }
            // Take the page's free blocks off the free list before it goes.
            for (Header* h = pool->freeHead; h;) {
                // Read first, because UnlinkFree clears the links of h.
                Header* next = h->nextFree;
                auto* hp = reinterpret_cast<std::uint8_t*>(h);
                if (hp >= page->base && hp < page->base + page->bytes)
                    UnlinkFree(*pool, h);
                h = next;
            }
            released += static_cast<DWORD>(page->bytes);
            ReleasePage(page);
        }
        pool->pages = std::move(keep);
        return released;
    });
}

SMRTHEAP_API void* MEMALLOCPTR(MEM_POOL handle, DWORD size, WORD flags) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        Pool* pool = PoolOf(handle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_ALLOCPTR, handle, handle);
            return nullptr;
        }
        // Fixed-size pools are refused because TakeFree could split a slot, while AllocFixed
        // counts on equal ones.
        if (pool->fixed) {
            Report(MEM_WRONG_TASK_FS, MEM_FN_ALLOCPTR, handle, handle);
            return nullptr;
        }
        return AllocVariable(handle, size, flags, MEM_FN_ALLOCPTR);
    });
}

SMRTHEAP_API void* MEMALLOCFS(MEM_POOL handle) {
    return Guarded<void*>(nullptr, [&]() -> void* { return AllocFixed(handle); });
}

// When the size is refused or no memory is found, the old block stays as it was. Unlike the C
// realloc, a null block is reported as a bad pointer and size 0 as an error; neither allocates nor
// frees.
SMRTHEAP_API void* MEMREALLOCPTR(void* block, DWORD size, WORD flags) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        Header* h = Validate(block, MEM_FN_REALLOCPTR, true);
        if (!h)
            return nullptr;
        auto address = reinterpret_cast<std::uintptr_t>(block);
        if (h->flags & kFlagFixed) {
            Report(MEM_WRONG_TASK_FS, MEM_FN_REALLOCPTR, address, h->pool);
            return nullptr;
        }
        if (size == 0) {
            Report(MEM_ALLOC_ZERO, MEM_FN_REALLOCPTR, 0, h->pool);
            return nullptr;
        }
        if (size > MEM_MAX_BLOCK_SIZE) {
            Report(MEM_BLOCK_TOO_BIG, MEM_FN_REALLOCPTR, size, h->pool);
            return nullptr;
        }
        Pool& pool = TheKit().pools[h->pool];
        const std::size_t oldSize = h->size;
        // A block with a span of 160 takes up to 104 bytes in place, since 48 + 104 + 8 = 160; 105
        // has to move. Shrinking keeps the span, so no room goes back to the pool.
        if (kHeader + size + kGuard <= h->span) {
            // In place: the bytes between the old and the new end are the old guard
            // and unused room; cleared when asked.
            if (size > oldSize && flags != 0)
                std::memset(UserOf(h) + oldSize, 0, size - oldSize);
            pool.bytesInUse = pool.bytesInUse - oldSize + size;
            h->size = size;
            Seal(h);
            WriteGuard(h);
            return block;
        }
        MEM_POOL poolHandle = h->pool;
        // Cleared bytes are not asked for, as the copy overwrites the front and the tail is
        // cleared below.
        void* moved = AllocVariable(poolHandle, size, 0, MEM_FN_REALLOCPTR);
        if (!moved)
            return nullptr;
        // The handler may have run during the allocation: look at the old block again.
        h = Validate(block, MEM_FN_REALLOCPTR, false);
        if (!h) {
            MEMFREEPTR(moved);
            return nullptr;
        }
        // Coming here means that the new size did not fit a span which held oldSize, so size is
        // the larger: the copy fits, and size - oldSize does not wrap.
        std::memcpy(moved, block, oldSize);
        if (flags != 0)
            std::memset(static_cast<std::uint8_t*>(moved) + oldSize, 0, size - oldSize);
        TheKit().live.erase(address);
        RememberFreed(address);
        FreeVariable(TheKit().pools[poolHandle], h);
        return moved;
    });
}

// Null is reported as a bad pointer and answers 0, where the C free would ignore it.
SMRTHEAP_API MEM_BOOL MEMFREEPTR(void* block) {
    return Guarded<MEM_BOOL>(0, [&]() -> MEM_BOOL {
        Header* h = Validate(block, MEM_FN_FREEPTR, GuardOnEveryCall());
        if (!h)
            return 0;
        auto a = reinterpret_cast<std::uintptr_t>(block);
        TheKit().live.erase(a);
        RememberFreed(a);
        // The pool is found through the header, so the caller needs no handle.
        Pool& pool = TheKit().pools[h->pool];
        if (h->flags & kFlagFixed)
            FreeFixed(pool, h);
        else
            FreeVariable(pool, h);
        return 1;
    });
}

// Answers the size asked for, not the room in the span; a refused pointer gives 0.
SMRTHEAP_API DWORD MEMSIZEPTR(void* block) {
    return Guarded<DWORD>(0, [&]() -> DWORD {
        Header* h = Validate(block, MEM_FN_SIZEPTR, GuardOnEveryCall());
        return h ? static_cast<DWORD>(h->size) : 0;
    });
}

SMRTHEAP_API MEM_BOOL MEMCHECKPTR(MEM_POOL pool, void* block) {
    return Guarded<MEM_BOOL>(0, [&]() -> MEM_BOOL {
        Header* h = Validate(block, MEM_FN_CHECKPTR, true);
        if (!h)
            return 0;
        // Pool 0 accepts a block of whichever pool.
        if (pool != 0 && h->pool != pool) {
            Report(MEM_BAD_POINTER, MEM_FN_CHECKPTR, reinterpret_cast<std::uintptr_t>(block), pool);
            return 0;
        }
        return 1;
    });
}

// Null brings the default handler back, as Report falls back to it.
SMRTHEAP_API MEM_ERROR_FN MEMSETERRORHANDLER(MEM_ERROR_FN handler, WORD /*flags*/) {
    MEM_ERROR_FN previous = TheKit().handler;
    TheKit().handler = handler;
    return previous;
}

SMRTHEAP_API MEM_BOOL MEMREMOVEERRORHANDLER(MEM_ERROR_FN handler, WORD /*flags*/) {
    // Only the handler installed at the moment can be removed, so a caller whose handler was
    // replaced meanwhile does not switch off its successor.
    if (TheKit().handler != handler || handler == nullptr)
        return 0;
    TheKit().handler = nullptr;
    return 1;
}

SMRTHEAP_API MEM_BOOL MEMDEFAULTERRORHANDLER(MEM_ERROR_INFO* info) {
    if (info)
        std::fprintf(stderr, "heap kit: error %u in function %u, value 0x%llX\n", info->errorCode,
                     info->function, static_cast<unsigned long long>(info->value));
    return 0;
}

// Applies to later calls; blocks already free keep what their flags recorded. A level out of range
// is reported, changes nothing and answers 0.
SMRTHEAP_API WORD MEMSETSAFETYLEVEL(WORD level, WORD /*flags*/) {
    if (level < MEM_SAFETY_MINIMUM || level > MEM_SAFETY_FULL) {
        Report(MEM_BAD_ARGUMENT, MEM_FN_SETSAFETYLEVEL, level);
        return 0;
    }
    WORD previous = TheKit().safety;
    TheKit().safety = level;
    return previous;
}

SMRTHEAP_API MEM_BOOL MEMPOOLINFO(MEM_POOL handle, DWORD /*pointer*/, MEM_POOL_INFO* info) {
    return Guarded<MEM_BOOL>(0, [&]() -> MEM_BOOL {
        Pool* pool = PoolOf(handle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_POOLINFO, handle, handle);
            return 0;
        }
        // The caller sets structSize beforehand. Another value is refused, as the copy below
        // writes the full size of the structure.
        if (!info || info->structSize != sizeof(MEM_POOL_INFO)) {
            Report(MEM_BAD_BUFFER, MEM_FN_POOLINFO, reinterpret_cast<std::uintptr_t>(info), handle);
            return 0;
        }
        MEM_POOL_INFO out{};
        out.structSize = sizeof(MEM_POOL_INFO);
        out.pool = handle;
        out.isFixedSize = pool->fixed ? 1 : 0;
        out.isShared = (pool->flags & MEM_POOL_SHARED) ? 1 : 0;
        out.flags = pool->flags;
        out.blockSizeFS = pool->blockSize;
        out.pageCount = static_cast<DWORD>(pool->pages.size());
        out.blockCount = static_cast<DWORD>(pool->blocksInUse);
        // Capped rather than cut to 32 bits, so a very large pool shows 4294967295 and not a small
        // number.
        out.bytesInUse = static_cast<DWORD>(std::min<std::size_t>(pool->bytesInUse, 0xFFFFFFFFu));
        std::memcpy(info, &out, sizeof out);
        return 1;
    });
}

SMRTHEAP_API WORD MEMPOOLWALK(MEM_POOL handle, MEM_POOL_ENTRY* entry) {
    return Guarded<WORD>(MEM_POOL_CORRUPT, [&]() -> WORD {
        Pool* pool = PoolOf(handle);
        if (!pool || !entry)
            return MEM_POOL_BAD_ARGUMENT;
        Page* page = nullptr;
        Header* h = nullptr;
        // entry->entry is cursor and result in one: null starts the walk, and the address filled
        // in last time leads to the next block. If that block was meanwhile swallowed by a free
        // neighbour, BlockAt refuses it.
        if (entry->entry) {
            h = BlockAt(handle, entry->entry, &page);
            if (!h)
                return MEM_POOL_BAD_ARGUMENT;
        }
        Header* next = nullptr;
        WORD step = StepBlock(*pool, handle, page, h, &next);
        if (step != MEM_POOL_OK)
            return step;
        entry->entry = UserOf(next);
        entry->pool = handle;
        entry->isInUse = next->magic == kLiveMagic ? 1 : 0;
        // For a free block this is the largest size that would fit in it: a span of 160 gives 160
        // - 48 - 8 = 104. Variable blocks span at least 96, so the result is not below 40.
        entry->size = static_cast<DWORD>(
            entry->isInUse ? next->size
                           : (pool->fixed ? pool->blockSize : FreeArea(next) - kGuard));
        return MEM_POOL_OK;
    });
}

SMRTHEAP_API MEM_BOOL MEMPOOLCHECK(MEM_POOL handle) {
    return Guarded<MEM_BOOL>(0, [&]() -> MEM_BOOL {
        Pool* pool = PoolOf(handle);
        if (!pool) {
            Report(MEM_BAD_POOL, MEM_FN_POOLCHECK, handle, handle);
            return 0;
        }
        Page* page = nullptr;
        Header* h = nullptr;
        for (;;) {
            Header* next = nullptr;
            // StepBlock tests the headers and the guards of live blocks; the pattern of free ones
            // is left to the test below. The first damage ends the check, and a pool without pages
            // passes.
            WORD step = StepBlock(*pool, handle, page, h, &next);
            if (step == MEM_POOL_END)
                return 1;
            if (step != MEM_POOL_OK) {
                // Name the block whose header or guard is damaged.
                std::uint64_t at = next ? reinterpret_cast<std::uintptr_t>(UserOf(next)) : 0;
                // next is still null when the current block's span runs past its page, and the
                // report then carries 0.
                Report(MEM_OVERWRITE, MEM_FN_POOLCHECK, at, handle);
                return 0;
            }
            if (next->magic == kFreeMagic && !PatternIntact(next)) {
                Report(MEM_FREE_BLOCK_WRITE, MEM_FN_POOLCHECK,
                       reinterpret_cast<std::uintptr_t>(UserOf(next)), handle);
                return 0;
            }
            h = next;
            // The step may have crossed into another page, so the page is looked up anew.
            page = PageAt(h);
        }
    });
}

// 0 lifts the limit. One below what is already held releases nothing; it only makes NewPage refuse
// further pages.
SMRTHEAP_API std::uint64_t MemSetTotalLimit(std::uint64_t bytes) {
    std::uint64_t previous = TheKit().limit;
    TheKit().limit = bytes;
    return previous;
}

// Counts whole pages, with their headers, guards and free blocks, not the bytes callers asked for.
SMRTHEAP_API std::uint64_t MemTotalBytes() {
    return TheKit().totalBytes;
}

SMRTHEAP_API WORD MemSafetyLevel() {
    return TheKit().safety;
}
