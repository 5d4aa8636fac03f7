// Linking on Windows: control records make their fonts; window records cut their frame part
// images out of the skin's images and, when the Application record asks for regions, build the
// region of each cut image's pixels that differ from the skin's colour key.
#include "skinlink.h"

#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinpartcache.h"

#include <memory>

void SkinLinkControlFont(SkinControlObject& record)
{
    record.mFontHandle = CreateSkinFont(record.mFont);
    skingdi::NoteCreated(record.mFontHandle);
}

void SkinFreeControlFont(SkinControlObject& record)
{
    if (record.mFontHandle) DeleteObject(static_cast<HFONT>(record.mFontHandle));
    skingdi::NoteGone(record.mFontHandle);
    record.mFontHandle = nullptr;
}

void SkinLinkWindowParts(SkinWindowObject& record)
{
    SkinDataManager const* skin = record.Owner();
    if (!skin) return;
    auto cache = std::make_unique<SkinWindowObject::PartCache>();
    SkinObject const* app = skin->FindObjectByType(25);
    bool const regions = app && static_cast<SkinApplicationObject const*>(app)->mRegions == 1;
    COLORREF const key = app ? app->ColorKey() : 0xFF00FF;
    for (std::size_t i = 0; i < record.mParts.size(); ++i) {
        SkinImageRef const& ref = record.mParts[i];
        DibImage* image = ref.IsEmpty() ? nullptr : skin->FindImage(ref.name);
        if (!image) continue;
        auto cut = std::make_unique<DibImage>();
        if (!image->Crop(ref.source.left, ref.source.top, ref.source.right, ref.source.bottom, cut.get())) continue;
        auto& entry = cache->entries[i];
        entry.width = cut->Width();
        entry.height = cut->Height();
        if (regions) {
            skingdi::Bitmap bitmap(cut->MakeBitmap(nullptr));
            if (bitmap) entry.region.Reset(SkinRegionFromBitmap(bitmap.Get(), key));
        }
        entry.image = std::move(cut);
    }
    record.mCache = cache.release();
}

void SkinFreeWindowParts(SkinWindowObject& record)
{
    delete record.mCache;
    record.mCache = nullptr;
}
