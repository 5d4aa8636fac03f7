// Inline redirection: the first instructions of a function are replaced by a jump to a
// replacement, and a trampoline keeps them so the real function can still be called.
//
// Each redirection owns a 64-byte block of executable memory: the displaced instructions (moved by
// InstructionCopier, relative operands re-targeted) and a jump back to the rest of the function;
// at 64 bits also a relay (FF 25 and the replacement's address), since a 5-byte jump reaches only
// 2 GB and the block is placed within that reach of the function. Blocks are never freed: a call
// that arrives after removal still finds a working trampoline.
//
// Installing builds and checks everything first and writes the function's jump last, with every
// other thread of the process suspended and any of them that stood inside the replaced bytes
// moved to the same offset in the trampoline; any failure leaves the function byte for byte as it
// was. While threads are suspended nothing is allocated and no lock is taken.
#ifndef SORVO_REDIRECT_INLINEREDIRECT_H
#define SORVO_REDIRECT_INLINEREDIRECT_H

#include <cstddef>
#include <cstdint>

struct SkinInlineRedirect {
    std::uint8_t* target = nullptr;  // the patched code (the function after jump thunks)
    std::uint8_t* block = nullptr;   // trampoline at 0, relay at kRelayOffset (64 bits)
    void const* replacement = nullptr;
    std::size_t count = 0;           // displaced bytes
    std::uint8_t saved[32] = {};
    bool installed = false;

    static constexpr std::size_t kBlockSize = 64;
    static constexpr std::size_t kRelayOffset = 48;
    // Calls the real function while installed (and after removal).
    void const* Trampoline() const { return block; }
};

// The function an address really starts: FF 25 jump thunks are followed through their slot (an
// absolute one at 32 bits, RIP-relative at 64).
void const* SkinFollowJumpThunks(void const* function);

// Redirects function to replacement; false (function untouched) when its first bytes cannot be
// moved, no block can be placed within reach, or it is already redirected.
bool SkinInstallInline(SkinInlineRedirect& redirect, void const* function, void const* replacement);
// Puts the displaced bytes back. False with the thread's last error 6 when it was never installed,
// 9 when the function no longer starts with a jump, 12 when its jump leads elsewhere.
bool SkinRemoveInline(SkinInlineRedirect& redirect);

// The same for several functions at once, with the other threads suspended only once; the
// number installed (or removed). Each one that fails is left as it was.
int SkinInstallInlineBatch(SkinInlineRedirect* const* redirects, void const* const* functions, void const* const* replacements,
                           int count);
int SkinRemoveInlineBatch(SkinInlineRedirect* const* redirects, int count);

#endif
