// Which way a capture takes to the window's text.
#pragma once

#include <windows.h>

namespace wordcapture {

enum class Route {
    kInProcess,  // a window of the calling thread: read right here
    kHook,       // another program of this size: the reader enters it through a hook
    kHelper,     // another program of the other size: the helper of that size sets the hook
    kOutside,    // no way in: read with messages from outside, as far as they reach
};

struct RouteFacts {
    bool ownThread;     // the window belongs to the calling thread
    bool ownProcess;    // ... to this process
    USHORT targetMachine;  // the processor the target program is built for (IMAGE_FILE_MACHINE_*);
                           // 0 when it cannot be told
    bool readerHere;    // the reader of this process's size lies beside the server
    bool helperHere;    // the helper (and its reader) of the other size lie beside the server
};

Route ChooseRoute(RouteFacts const& facts);

// The pointer size of the readers made for a program of `machine`: 32 (x86), 64 (x86-64), or 0
// for every other processor, whose programs no reader of ours can enter.
int ReaderBits(USHORT machine);

}  // namespace wordcapture
