#include "route.h"

#include "hooksend.h"

namespace wordcapture {

Route ChooseRoute(RouteFacts const& facts)
{
    if (facts.ownThread) return Route::kInProcess;
    // Another thread of this program reads its windows from outside: its code is ours, and a
    // hook there would wait on a thread that may be waiting on us.
    int const targetBits = ReaderBits(facts.targetMachine);
    if (facts.ownProcess || targetBits == 0) return Route::kOutside;
    if (targetBits == kOwnBits) return facts.readerHere ? Route::kHook : Route::kOutside;
    return facts.helperHere ? Route::kHelper : Route::kOutside;
}

int ReaderBits(USHORT machine)
{
    switch (machine) {
    case IMAGE_FILE_MACHINE_I386:
        return 32;
    case IMAGE_FILE_MACHINE_AMD64:
        return 64;
    default:
        return 0;
    }
}

}  // namespace wordcapture
