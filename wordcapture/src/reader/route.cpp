#include "route.h"

#include "hooksend.h"

namespace wordcapture {

Route ChooseRoute(RouteFacts const& facts)
{
    if (facts.ownThread) return Route::kInProcess;
    // Another thread of this program reads its windows from outside: its code is ours, and a
    // hook there would wait on a thread that may be waiting on us.
    if (facts.ownProcess || facts.targetBits == 0) return Route::kOutside;
    if (facts.targetBits == kOwnBits) return facts.readerHere ? Route::kHook : Route::kOutside;
    return facts.helperHere ? Route::kHelper : Route::kOutside;
}

}  // namespace wordcapture
