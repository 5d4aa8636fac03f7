#include "hooks/skincolors.h"

#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skingdi.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A sequence lock: the publisher makes the count odd while it writes; a reader that saw an odd
// count, or a different count after its copy, copies again. Readers take no lock at all, so a
// reader on any thread costs a few loads.
std::atomic<unsigned> gSequence{0};
std::atomic<bool> gPresent{false};
std::atomic<bool> gSwitchedOff{false};
std::atomic<COLORREF> gColors[kSkinSysColorCount];
std::mutex gPublishLock;

struct Served {
    bool serve = false;
    COLORREF colour = 0;
};

Served Read(int index)
{
    std::size_t const i = index >= 0 && index < kSkinSysColorCount ? static_cast<std::size_t>(index) : 0;
    for (;;) {
        unsigned const before = gSequence.load(std::memory_order_acquire);
        if (before & 1) continue;
        Served s;
        s.serve = gPresent.load(std::memory_order_relaxed) && !gSwitchedOff.load(std::memory_order_relaxed);
        s.colour = gColors[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (gSequence.load(std::memory_order_relaxed) == before) return s;
    }
}

// One brush per distinct colour, never deleted while redirection is installed.
std::mutex gBrushLock;
std::vector<std::pair<COLORREF, HBRUSH>> gBrushes;

}  // namespace

SkinSysColorSnapshot SkinSysColorSnapshotOf(SkinDataManager const* skin)
{
    SkinSysColorSnapshot s;
    SkinSysColorTableObject const* table = skin ? skin->SysColorTable() : nullptr;
    if (!table) return s;
    s.present = true;
    s.switchedOff = skin->mSysColorTableUnused != 0;
    for (int i = 0; i < kSkinSysColorCount; ++i) s.colors[i] = table->mColors[static_cast<std::size_t>(i)];
    return s;
}

void SkinPublishSysColors(SkinSysColorSnapshot const& snapshot)
{
    std::lock_guard<std::mutex> lock(gPublishLock);
    gSequence.fetch_add(1, std::memory_order_acq_rel);
    std::atomic_thread_fence(std::memory_order_release);
    gPresent.store(snapshot.present, std::memory_order_relaxed);
    gSwitchedOff.store(snapshot.switchedOff, std::memory_order_relaxed);
    for (int i = 0; i < kSkinSysColorCount; ++i) gColors[i].store(snapshot.colors[i], std::memory_order_relaxed);
    gSequence.fetch_add(1, std::memory_order_release);
}

void SkinPublishSysColors(SkinDataManager const* skin) { SkinPublishSysColors(SkinSysColorSnapshotOf(skin)); }

bool SkinServedSysColor(int index, COLORREF& colour)
{
    Served const s = Read(index);
    if (!s.serve) return false;
    colour = s.colour;
    return true;
}

HBRUSH SkinServedSysColorBrush(int index)
{
    Served const s = Read(index);
    if (!s.serve) return nullptr;
    std::lock_guard<std::mutex> lock(gBrushLock);
    for (auto const& b : gBrushes)
        if (b.first == s.colour) return b.second;
    HBRUSH const brush = CreateSolidBrush(s.colour);
    if (!brush) return nullptr;
    skingdi::NoteCreated(brush);
    gBrushes.emplace_back(s.colour, brush);
    return brush;
}

void SkinFreeSysColorBrushes()
{
    std::lock_guard<std::mutex> lock(gBrushLock);
    for (auto const& b : gBrushes) {
        DeleteObject(b.second);
        skingdi::NoteGone(b.second);
    }
    gBrushes.clear();
}
