#include "registry/skinnedwindow.h"

#include "skinobject.h"

SkinnedWindow::~SkinnedWindow() = default;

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
