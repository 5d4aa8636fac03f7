#include "registry/skinnedwindow.h"

#include "core/skinslots.h"
#include "skinobject.h"

SkinnedWindow::~SkinnedWindow()
{
    // The shared tooltip must not keep an ended object as its owner or source.
    SkinForgetTip(this);
}

SkinObject* SkinnedWindow::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = mRecord;
    mRecord = record;
    return previous;
}

char const* SkinnedWindow::RecordName() const
{
    return mRecord ? mRecord->Name() : "";
}

std::uint32_t SkinnedWindow::RecordType() const
{
    return mRecord ? mRecord->TypeId() : 0;
}
