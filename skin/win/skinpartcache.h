// The frame part images of a linked window record: each active and inactive part's image cut
// out of its Image record, with its size and, when the skin asks for window regions, the region
// of its pixels that differ from the skin's colour key. Built at link time, freed at the
// after-load notification and with the record.
#ifndef SORVO_SKIN_WIN_SKINPARTCACHE_H
#define SORVO_SKIN_WIN_SKINPARTCACHE_H

#include "image/dibimage.h"
#include "skinrecords.h"
#include "win/skingdi.h"

#include <memory>

struct SkinWindowObject::PartCache {
    struct Entry {
        int width = 0, height = 0;
        std::uint32_t value = 0;
        skingdi::Region region;  // in the cut image's coordinates, or none
        std::unique_ptr<DibImage> image;
    };
    Entry entries[18];
};

#endif
