// SkinnedWindow: the root of every live skin object (frames, dialogs, controls, frame parts, the
// tooltip): a name and the skin record it draws from.
//
// The record belongs to the current skin (SkinWindowRegistry::CurrentSkin); the object never owns
// it. When a skin is replaced the registry gives every live object its record from the new skin,
// or none, before the old skin is deleted, so a record held here is always one of a live skin.
#ifndef SORVO_SKIN_REGISTRY_SKINNEDWINDOW_H
#define SORVO_SKIN_REGISTRY_SKINNEDWINDOW_H

#include <cstdint>
#include <string>

class SkinObject;

class SkinnedWindow {
public:
    SkinnedWindow() = default;
    virtual ~SkinnedWindow();
    SkinnedWindow(SkinnedWindow const&) = delete;
    SkinnedWindow& operator=(SkinnedWindow const&) = delete;

    // Takes a record (null: none) and answers the one held before. Derived classes rebuild what
    // they draw from it and call this first.
    virtual SkinObject* SetSkinObject(SkinObject* record);
    SkinObject* GetSkinObject() const { return mRecord; }
    // The record's name ("" without a record) and type id (0 without a record).
    char const* RecordName() const;
    std::uint32_t RecordType() const;

    std::wstring const& Name() const { return mName; }
    void SetName(std::wstring name) { mName = std::move(name); }

protected:
    std::wstring mName;
    SkinObject* mRecord = nullptr;
};

#endif
