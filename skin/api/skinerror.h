// The toolkit's per-thread error codes. The entry points write them; nothing in the program reads
// them, the tests do.
#ifndef SORVO_SKIN_API_SKINERROR_H
#define SORVO_SKIN_API_SKINERROR_H

#include <cstdint>

enum SkinError : std::uint32_t {
    kSkinErrorNone = 0,
    kSkinErrorClass = 1,         // a toolkit window class could not be registered
    kSkinErrorHook = 2,          // the creation hook could not be installed
    // 4 to 7: the skin data manager's load errors (SkinLoadError)
    kSkinErrorObject = 8,        // no such object, or the control could not be skinned
    kSkinErrorScrollBars = 14,   // the window's scroll bars could not be replaced
    kSkinErrorResourceLoad = 15,
    kSkinErrorResourceFind = 16,
    kSkinErrorNotInitialised = 19,
};

// The calling thread's last code (0 for a thread that never got one).
std::uint32_t SkinThreadError();
void SkinSetThreadError(std::uint32_t code);

#endif
