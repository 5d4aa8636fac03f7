#include "redirect/inlineredirect.h"

#include "redirect/instructioncopier.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <vector>

namespace {

#if defined(_WIN64)
constexpr InstructionCopier::Mode kMode = InstructionCopier::k64;
#else
constexpr InstructionCopier::Mode kMode = InstructionCopier::k32;
#endif

std::uint64_t Address(void const* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }

// ---- Executable blocks ------------------------------------------------------------------------
// Regions of 64 KB (the allocation granularity), carved into 64-byte blocks; a fixed table, so
// handing out a block never allocates from the heap.
struct Region {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
};
Region gRegions[64];
CRITICAL_SECTION* BlockLock()
{
    static CRITICAL_SECTION lock;
    static bool const ready = (InitializeCriticalSection(&lock), true);
    (void)ready;
    return &lock;
}

bool WithinJump(std::uint64_t from, std::uint64_t to)
{
    std::int64_t const d = static_cast<std::int64_t>(to - from);
    // A margin for the block's own offset inside its region and the jump's length.
    return d > INT32_MIN + 0x20000 && d < INT32_MAX - 0x20000;
}

std::uint8_t* NewRegionNear(void const* target, std::size_t size)
{
#if defined(_WIN64)
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    std::uint64_t const granularity = si.dwAllocationGranularity;
    std::uint64_t const t = Address(target);
    std::uint64_t const low = Address(si.lpMinimumApplicationAddress);
    std::uint64_t const high = Address(si.lpMaximumApplicationAddress);
    // Walk free regions outwards from the target, below it and above it, within reach of a jump.
    for (int direction = 0; direction < 2; ++direction) {
        std::uint64_t at = (t / granularity) * granularity;
        for (int step = 0; step < 40000; ++step) {
            if (!WithinJump(t, at) || at < low || at > high) break;
            MEMORY_BASIC_INFORMATION mbi{};
            if (!VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof mbi)) break;
            if (mbi.State == MEM_FREE) {
                std::uint64_t const start = ((Address(mbi.BaseAddress) + granularity - 1) / granularity) * granularity;
                std::uint64_t const end = Address(mbi.BaseAddress) + mbi.RegionSize;
                std::uint64_t const candidate = direction == 0 ? ((end - size) / granularity) * granularity : start;
                if (candidate >= start && candidate + size <= end && WithinJump(t, candidate)) {
                    void* p = VirtualAlloc(reinterpret_cast<void*>(candidate), size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
                    if (p) return static_cast<std::uint8_t*>(p);
                }
            }
            if (direction == 0) {
                if (Address(mbi.BaseAddress) < granularity) break;
                at = ((Address(mbi.BaseAddress) - 1) / granularity) * granularity;
            } else {
                at = Address(mbi.BaseAddress) + mbi.RegionSize;
            }
        }
    }
    return nullptr;
#else
    (void)target;
    return static_cast<std::uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
#endif
}

std::uint8_t* AllocateBlock(void const* target)
{
    std::size_t const regionSize = 0x10000;
    EnterCriticalSection(BlockLock());
    std::uint8_t* block = nullptr;
    for (Region& r : gRegions) {
        if (!r.base) {
            r.base = NewRegionNear(target, regionSize);
            if (!r.base) break;
            r.size = regionSize;
        }
        if (r.used + SkinInlineRedirect::kBlockSize <= r.size && WithinJump(Address(target), Address(r.base)) &&
            WithinJump(Address(target), Address(r.base + r.size))) {
            block = r.base + r.used;
            r.used += SkinInlineRedirect::kBlockSize;
            break;
        }
    }
    LeaveCriticalSection(BlockLock());
    return block;
}

// ---- Other threads ----------------------------------------------------------------------------
// Every other thread of the process, suspended for the life of the object. The handle list is made
// before the first thread stops: a suspended thread may hold the heap's lock.
class OtherThreadsSuspended {
public:
    OtherThreadsSuspended()
    {
        if (!OpenByWalking()) OpenFromSnapshot();
        for (HANDLE thread : mOpened) {
            if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
                CloseHandle(thread);
                continue;
            }
            mThreads.push_back(thread);  // within the capacity reserved: no allocation
        }
    }
    ~OtherThreadsSuspended()
    {
        for (HANDLE thread : mThreads) {
            ResumeThread(thread);
            CloseHandle(thread);
        }
    }
    OtherThreadsSuspended(OtherThreadsSuspended const&) = delete;
    OtherThreadsSuspended& operator=(OtherThreadsSuspended const&) = delete;

    // Each thread whose next instruction lies in a range [from, from + count) of `moves`
    // continues at the same offset from that range's `to`. Each thread's context is read once.
    struct Move {
        std::uint8_t const* from;
        std::size_t count;
        std::uint8_t const* to;
    };
    void MoveInstructionPointers(Move const* moves, int count)
    {
        for (HANDLE thread : mThreads) {
            CONTEXT context{};
            context.ContextFlags = CONTEXT_CONTROL;
            if (!GetThreadContext(thread, &context)) continue;
#if defined(_WIN64)
            DWORD64& ip = context.Rip;
            using Ip = DWORD64;
#else
            DWORD& ip = context.Eip;
            using Ip = DWORD;
#endif
            std::uint64_t const at = ip;
            for (int i = 0; i < count; ++i) {
                Move const& m = moves[i];
                if (at < Address(m.from) || at >= Address(m.from) + m.count) continue;
                ip = static_cast<Ip>(Address(m.to) + (at - Address(m.from)));
                SetThreadContext(thread, &context);
                break;
            }
        }
    }

private:
    static constexpr DWORD kAccess = THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT;

    // The process's own threads, handle after handle (NtGetNextThread, where the system has it):
    // a system-wide thread snapshot costs tens of milliseconds under Wine, this a fraction of one.
    bool OpenByWalking()
    {
        using NextThread = LONG(WINAPI*)(HANDLE, HANDLE, ACCESS_MASK, ULONG, ULONG, HANDLE*);
        using ThreadId = DWORD(WINAPI*)(HANDLE);
        auto const next = reinterpret_cast<NextThread>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtGetNextThread")));
        auto const idOf = reinterpret_cast<ThreadId>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadId")));
        if (!next || !idOf) return false;
        DWORD const self = GetCurrentThreadId();
        HANDLE thread = nullptr;
        for (;;) {
            HANDLE following = nullptr;
            if (next(GetCurrentProcess(), thread, kAccess | THREAD_QUERY_LIMITED_INFORMATION, 0, 0, &following) != 0) break;
            if (thread && idOf(thread) == self) CloseHandle(thread);
            else if (thread) mOpened.push_back(thread);
            thread = following;
        }
        if (thread && idOf(thread) == self) CloseHandle(thread);
        else if (thread) mOpened.push_back(thread);
        mThreads.reserve(mOpened.size());
        return true;
    }

    void OpenFromSnapshot()
    {
        DWORD const self = GetCurrentThreadId(), process = GetCurrentProcessId();
        std::vector<DWORD> ids;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot != INVALID_HANDLE_VALUE) {
            THREADENTRY32 entry{};
            entry.dwSize = sizeof entry;
            for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry))
                if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) ids.push_back(entry.th32ThreadID);
            CloseHandle(snapshot);
        }
        for (DWORD id : ids)
            if (HANDLE const thread = OpenThread(kAccess, FALSE, id)) mOpened.push_back(thread);
        mThreads.reserve(mOpened.size());
    }

    std::vector<HANDLE> mOpened;
    std::vector<HANDLE> mThreads;
};

std::uint8_t const* JumpDestination(std::uint8_t const* at)
{
    std::int32_t rel;
    std::memcpy(&rel, at + 1, 4);
    return reinterpret_cast<std::uint8_t const*>(Address(at) + 5 + static_cast<std::uint64_t>(static_cast<std::int64_t>(rel)));
}

// How many bytes at p can be read (up to want).
std::size_t Readable(void const* p, std::size_t want)
{
    MEMORY_BASIC_INFORMATION mbi{};
    if (!VirtualQuery(p, &mbi, sizeof mbi) || mbi.State != MEM_COMMIT || (mbi.Protect & (PAGE_NOACCESS | PAGE_GUARD))) return 0;
    std::uint64_t const end = Address(mbi.BaseAddress) + mbi.RegionSize;
    std::size_t have = static_cast<std::size_t>(end - Address(p));
    if (have >= want) return want;
    // The rest may lie in the next region.
    return have + Readable(static_cast<std::uint8_t const*>(p) + have, want - have);
}

}  // namespace

void const* SkinFollowJumpThunks(void const* function)
{
    auto const* p = static_cast<std::uint8_t const*>(function);
    for (int hops = 0; p && hops < 8; ++hops) {
        std::size_t const prefix = (kMode == InstructionCopier::k64 && Readable(p, 1) == 1 && p[0] == 0x48) ? 1 : 0;
        if (Readable(p, prefix + 6) < prefix + 6 || p[prefix] != 0xFF || p[prefix + 1] != 0x25) break;
        std::int32_t disp;
        std::memcpy(&disp, p + prefix + 2, 4);
#if defined(_WIN64)
        auto const* slot = reinterpret_cast<void const* const*>(Address(p) + prefix + 6 + static_cast<std::uint64_t>(static_cast<std::int64_t>(disp)));
#else
        auto const* slot = reinterpret_cast<void const* const*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(disp)));
#endif
        if (Readable(slot, sizeof(void*)) < sizeof(void*)) break;
        p = static_cast<std::uint8_t const*>(*slot);
    }
    return p;
}

namespace {

// The most redirections one batch writes (more are left as they were).
constexpr int kMaxBatch = 16;

// One redirection built and checked, waiting for its jump to be written.
struct Pending {
    SkinInlineRedirect* redirect = nullptr;
    std::uint8_t* target = nullptr;
    std::uint8_t* block = nullptr;
    void const* replacement = nullptr;
    std::size_t count = 0;
    std::uint8_t patch[sizeof SkinInlineRedirect::saved] = {};
    std::uint8_t saved[sizeof SkinInlineRedirect::saved] = {};
};

// Everything but the write: the displaced bytes measured, the trampoline (and relay) built and
// checked in its block, the jump prepared. False leaves the function untouched.
bool Prepare(SkinInlineRedirect& redirect, void const* function, void const* replacement, Pending& out)
{
    if (redirect.installed || !function || !replacement) return false;
    auto* const target = const_cast<std::uint8_t*>(static_cast<std::uint8_t const*>(SkinFollowJumpThunks(function)));
    std::size_t const available = Readable(target, sizeof redirect.saved);
    if (available < InstructionCopier::kJumpSize) return false;
    InstructionCopier const copier(kMode);
    std::size_t const count = copier.Measure(target, available);
    if (count == 0) return false;

    // The trampoline of an earlier installation over the same bytes is still right: reuse it
    // rather than rewrite code a late caller may be running.
    bool const reuse = redirect.block && redirect.target == target && redirect.count == count && redirect.replacement == replacement &&
                       std::memcmp(redirect.saved, target, count) == 0;
    std::uint8_t* const block = reuse ? redirect.block : AllocateBlock(target);
    if (!block) return false;
    if (!reuse) {
        std::uint8_t code[SkinInlineRedirect::kBlockSize];
        std::memset(code, 0xCC, sizeof code);
        if (!copier.CopyRun(target, count, Address(target), code, SkinInlineRedirect::kRelayOffset - 5, Address(block))) return false;
        std::uint64_t const back = Address(target) + count;
        if (kMode == InstructionCopier::k64 && !WithinJump(Address(block) + count, back)) return false;
        // The jump back to the rest of the function.
        code[count] = 0xE9;
        std::int32_t const rel = static_cast<std::int32_t>(static_cast<std::int64_t>(back - (Address(block) + count + 5)));
        std::memcpy(code + count + 1, &rel, 4);
#if defined(_WIN64)
        std::uint8_t* relay = code + SkinInlineRedirect::kRelayOffset;
        relay[0] = 0xFF;
        relay[1] = 0x25;
        std::memset(relay + 2, 0, 4);
        std::uint64_t const to = Address(replacement);
        std::memcpy(relay + 6, &to, 8);
#endif
        std::memcpy(block, code, sizeof code);
        FlushInstructionCache(GetCurrentProcess(), block, SkinInlineRedirect::kBlockSize);
    }

    std::uint8_t const* jumpTo = static_cast<std::uint8_t const*>(replacement);
#if defined(_WIN64)
    jumpTo = block + SkinInlineRedirect::kRelayOffset;
#endif
    // E9 to the replacement (the relay at 64 bits); the rest of the displaced bytes are filler.
    std::memset(out.patch, 0xCC, sizeof out.patch);
    out.patch[0] = 0xE9;
    std::int32_t const rel = static_cast<std::int32_t>(static_cast<std::int64_t>(Address(jumpTo) - (Address(target) + 5)));
    std::memcpy(out.patch + 1, &rel, 4);
    std::memcpy(out.saved, target, count);
    out.redirect = &redirect;
    out.target = target;
    out.block = block;
    out.replacement = replacement;
    out.count = count;
    return true;
}

// A removal checked: last error 6, 9 or 12 and false when it cannot be done.
bool CheckRemoval(SkinInlineRedirect& redirect, Pending& out)
{
    if (!redirect.installed || !redirect.target || redirect.count < InstructionCopier::kJumpSize) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::uint8_t* const target = redirect.target;
    if (target[0] != 0xE9) {
        SetLastError(ERROR_INVALID_BLOCK);
        return false;
    }
    std::uint8_t const* expected = static_cast<std::uint8_t const*>(redirect.replacement);
#if defined(_WIN64)
    expected = redirect.block + SkinInlineRedirect::kRelayOffset;
#endif
    if (JumpDestination(target) != expected) {
        SetLastError(ERROR_INVALID_ACCESS);
        return false;
    }
    out.redirect = &redirect;
    out.target = target;
    out.block = redirect.block;
    out.count = redirect.count;
    std::memcpy(out.patch, redirect.saved, redirect.count);
    return true;
}

// The pages a batch writes to, each once with the protection it had before: patches may share a
// page (a module's small functions often do), and a page made writable for the first must not
// pass for the second's original. Two pages at most per patch.
class WritablePages {
public:
    // Makes the pages under [at, at + count) writable; false (nothing changed for this range's new
    // pages) when one of them cannot be.
    bool Add(std::uint8_t* at, std::size_t count)
    {
        std::uintptr_t const size = PageSize();
        std::uintptr_t const first = reinterpret_cast<std::uintptr_t>(at) & ~(size - 1);
        std::uintptr_t const last = (reinterpret_cast<std::uintptr_t>(at) + count - 1) & ~(size - 1);
        int const before = mCount;
        for (std::uintptr_t page = first; page <= last; page += size) {
            if (Holds(page)) continue;
            DWORD old = 0;
            if (mCount == kMaxPages || !VirtualProtect(reinterpret_cast<void*>(page), size, PAGE_EXECUTE_READWRITE, &old)) {
                while (mCount > before) Restore(--mCount);
                return false;
            }
            mPages[mCount] = page;
            mOld[mCount++] = old;
        }
        return true;
    }
    ~WritablePages()
    {
        while (mCount > 0) Restore(--mCount);
    }

private:
    static constexpr int kMaxPages = 32;
    static std::uintptr_t PageSize()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    bool Holds(std::uintptr_t page) const
    {
        for (int i = 0; i < mCount; ++i)
            if (mPages[i] == page) return true;
        return false;
    }
    void Restore(int i)
    {
        DWORD ignored = 0;
        VirtualProtect(reinterpret_cast<void*>(mPages[i]), PageSize(), mOld[i], &ignored);
    }

    std::uintptr_t mPages[kMaxPages] = {};
    DWORD mOld[kMaxPages] = {};
    int mCount = 0;
};

// Writes every pending patch with the other threads suspended once. Installing, a thread inside
// the replaced bytes moves to the same offset of the trampoline; removing, one inside the
// trampoline's copy moves back to the function. Protection changes happen outside the
// suspension: they take the system's memory lock, which a suspended thread may hold.
void Commit(Pending* pending, int count, bool installing)
{
    if (count == 0) return;  // nothing to write: no thread is stopped, the last error stays
    WritablePages pages;
    for (int i = 0; i < count; ++i) {
        Pending& p = pending[i];
        if (!pages.Add(p.target, p.count)) p.count = 0;
    }
    // The trampoline is known before the jump to the replacement exists: a call that arrives the
    // moment the other threads resume (or one this very function makes) goes through it.
    for (int i = 0; installing && i < count; ++i) {
        Pending const& p = pending[i];
        if (p.count == 0) continue;
        SkinInlineRedirect& r = *p.redirect;
        r.target = p.target;
        r.block = p.block;
        r.replacement = p.replacement;
        r.count = p.count;
        std::memcpy(r.saved, p.saved, p.count);
    }
    OtherThreadsSuspended::Move moves[kMaxBatch];
    int moving = 0;
    for (int i = 0; i < count; ++i) {
        Pending const& p = pending[i];
        if (p.count == 0) continue;
        moves[moving++] = installing ? OtherThreadsSuspended::Move{p.target, p.count, p.block}
                                     : OtherThreadsSuspended::Move{p.block, p.count, p.target};
    }
    {
        OtherThreadsSuspended stopped;
        stopped.MoveInstructionPointers(moves, moving);
        for (int i = 0; i < count; ++i) {
            Pending const& p = pending[i];
            if (p.count == 0) continue;
            std::memcpy(p.target, p.patch, p.count);
            FlushInstructionCache(GetCurrentProcess(), p.target, p.count);
        }
    }
    for (int i = 0; i < count; ++i) {
        Pending const& p = pending[i];
        if (p.count != 0) p.redirect->installed = installing;
    }
}

}  // namespace

int SkinInstallInlineBatch(SkinInlineRedirect* const* redirects, void const* const* functions, void const* const* replacements,
                           int count)
{
    Pending pending[kMaxBatch];
    int ready = 0;
    for (int i = 0; i < count && ready < kMaxBatch; ++i)
        if (Prepare(*redirects[i], functions[i], replacements[i], pending[ready])) ++ready;
    Commit(pending, ready, true);
    int installed = 0;
    for (int i = 0; i < ready; ++i) installed += pending[i].redirect->installed ? 1 : 0;
    return installed;
}

int SkinRemoveInlineBatch(SkinInlineRedirect* const* redirects, int count)
{
    Pending pending[kMaxBatch];
    int ready = 0;
    for (int i = 0; i < count && ready < kMaxBatch; ++i)
        if (CheckRemoval(*redirects[i], pending[ready])) ++ready;
    Commit(pending, ready, false);
    int removed = 0;
    for (int i = 0; i < ready; ++i) removed += pending[i].redirect->installed ? 0 : 1;
    return removed;
}

bool SkinInstallInline(SkinInlineRedirect& redirect, void const* function, void const* replacement)
{
    SkinInlineRedirect* const r[1] = {&redirect};
    return SkinInstallInlineBatch(r, &function, &replacement, 1) == 1;
}

bool SkinRemoveInline(SkinInlineRedirect& redirect)
{
    SkinInlineRedirect* const r[1] = {&redirect};
    return SkinRemoveInlineBatch(r, 1) == 1;
}
