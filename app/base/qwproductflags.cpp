#include "qwproductflags.h"

namespace {

uint32_t& Word()
{
    // Built on first use, so readers in other static initialisers see the edition's value.
    static uint32_t word = kQWBuildProductFlags;
    return word;
}

}  // namespace

namespace QWProductFlags {

uint32_t Get()
{
    return Word();
}

void Set(uint32_t flags)
{
    Word() = flags;
}

void Assign(uint32_t mask, bool on)
{
    Word() = on ? (Word() | mask) : (Word() & ~mask);
}

uint32_t* Address()
{
    return &Word();
}

}  // namespace QWProductFlags
