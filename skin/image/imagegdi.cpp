#include "imagegdi.h"

#include <atomic>

namespace {
std::atomic<long> gLive{0};
}

long SkinGdiLiveObjects()
{
    return gLive.load();
}

namespace skingdi {

void NoteCreated(void const* handle)
{
    if (handle) ++gLive;
}

void NoteGone(void const* handle)
{
    if (handle) --gLive;
}

}  // namespace skingdi
