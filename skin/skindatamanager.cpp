#include "skindatamanager.h"

#include "image/dibimage.h"
#include "skinrecords.h"

#include <cstring>

SkinFileVersion skinFileVersion;

// Everything one parse produces; it becomes the manager's content only when the parse succeeded.
struct SkinDataManager::Content {
    std::array<std::uint8_t, kSkinHeaderSize> header{};
    std::uint8_t major = kSkinMajor, minor = kSkinMinor;
    std::vector<std::unique_ptr<SkinObject>> owned;
    std::map<std::string, SkinObject*> objects;
    std::map<std::string, SkinImageObject*> images;
    std::map<std::string, SkinVoiceObject*> voices;
    SkinSysColorTableObject* sysColorTable = nullptr;
};

SkinDataManager::SkinDataManager()
{
    SetAuthor("");
}

SkinDataManager::~SkinDataManager() = default;

bool SkinDataManager::LoadFromFile(char const* path)
{
    SkinMemoryStream file;
    if (!file.LoadFile(path)) {
        mError = kSkinErrorFile;
        return false;
    }
    return Load(file);
}

bool SkinDataManager::Load(SkinMemoryStream const& container)
{
    SkinMemoryStream payload;
    if (!SkinUnpack(container, payload)) {
        mError = kSkinErrorUnpack;
        return false;
    }
    return LoadPayload(payload);
}

bool SkinDataManager::LoadPayload(SkinMemoryStream& payload)
{
    auto content = std::make_unique<Content>();
    payload.Seek(0, 0);
    if (payload.Read(content->header.data(), kSkinHeaderSize) != kSkinHeaderSize) {
        mError = kSkinErrorHeader;
        return false;
    }
    std::uint8_t const* h = content->header.data();
    if (std::memcmp(h, kSkinMagic, 19) != 0 || h[20] != kSkinMajor || h[21] > kSkinMinor) {
        mError = kSkinErrorVersion;
        return false;
    }
    content->major = h[20];
    content->minor = h[21];
    auto const count = static_cast<std::int32_t>(h[176] | (h[177] << 8) | (h[178] << 16) |
                                                 (static_cast<std::uint32_t>(h[179]) << 24));

    SkinReadContext ctx{payload, content->minor};
    // Every count loop also ends with the data: past the end each id reads 0 and would only spin.
    for (std::int32_t i = 0; i < count && !payload.AtEnd(); ++i) {
        std::uint32_t const type = payload.ReadU32();
        if (!SkinIsTopLevelType(type)) continue;  // consumed alone, and counted
        std::unique_ptr<SkinObject> record = SkinCreateRecord(type);
        record->SetOwner(this);
        record->Load(ctx);
        content->objects[record->Name()] = record.get();
        if (type == 44) content->sysColorTable = static_cast<SkinSysColorTableObject*>(record.get());
        content->owned.push_back(std::move(record));
    }

    auto const images = static_cast<std::int32_t>(payload.ReadU32());
    for (std::int32_t i = 0; i < images && !payload.AtEnd(); ++i) {
        payload.ReadU32();  // written as 18; the section fixes the class
        auto image = std::make_unique<SkinImageObject>();
        image->SetOwner(this);
        image->Load(ctx);
        image->Decode();  // an image that does not decode stays without pixels
        content->images[image->Name()] = image.get();
        content->owned.push_back(std::move(image));
    }

    auto const voices = static_cast<std::int32_t>(payload.ReadU32());
    for (std::int32_t i = 0; i < voices && !payload.AtEnd(); ++i) {
        payload.ReadU32();  // written as 19
        auto voice = std::make_unique<SkinVoiceObject>();
        voice->SetOwner(this);
        voice->Load(ctx);
        content->voices[voice->Name()] = voice.get();
        content->owned.push_back(std::move(voice));
    }

    Adopt(std::move(content));
    Link();
    return true;
}

void SkinDataManager::Adopt(std::unique_ptr<Content> content)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mHeader = content->header;
    mMajor = content->major;
    mMinor = content->minor;
    mOwned = std::move(content->owned);
    mObjects = std::move(content->objects);
    mImages = std::move(content->images);
    mVoices = std::move(content->voices);
    mSysColorTable = content->sysColorTable;
    mSysColorTableUnused = 0;
    mError = kSkinOk;
}

void SkinDataManager::Link()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto& entry : mObjects) entry.second->Link();
}

void SkinDataManager::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mObjects.clear();
    mImages.clear();
    mVoices.clear();
    mSysColorTable = nullptr;
    mOwned.clear();
    mMajor = kSkinMajor;
    mMinor = kSkinMinor;
    mSysColorTableUnused = 0;
}

std::string SkinDataManager::Author() const
{
    char const* text = reinterpret_cast<char const*>(mHeader.data() + 22);
    return std::string(text, strnlen(text, 154));
}

void SkinDataManager::SetAuthor(char const* author)
{
    std::memset(mHeader.data(), 0, kSkinHeaderSize);
    std::memcpy(mHeader.data(), kSkinMagic, sizeof kSkinMagic);
    mHeader[20] = kSkinMajor;
    mHeader[21] = kSkinMinor;
    SkinCopyText(reinterpret_cast<char*>(mHeader.data() + 22), 154, author);
}

SkinObject* SkinDataManager::FindObjectLocked(char const* name) const
{
    if (!name) return nullptr;
    auto it = mObjects.find(name);
    if (it != mObjects.end()) return it->second;
    for (auto const& entry : mObjects) {
        if (SkinObject* found = entry.second->FindChild(name)) return found;
    }
    auto image = mImages.find(name);
    if (image != mImages.end()) return image->second;
    auto voice = mVoices.find(name);
    if (voice != mVoices.end()) return voice->second;
    return nullptr;
}

SkinObject* SkinDataManager::FindObject(char const* name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return FindObjectLocked(name);
}

SkinObject* SkinDataManager::FindObjectByType(std::uint32_t type) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (type == 24) type = 23;
    if (type >= 1 && type <= 44) {
        if (SkinObject* named = FindObjectLocked(SkinTypeName(type))) return named;
    }
    for (auto const& entry : mObjects) {
        if (entry.second->TypeId() == type) return entry.second;
    }
    return nullptr;
}

SkinImageObject* SkinDataManager::FindImageRecord(char const* name) const
{
    if (!name) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mImages.find(name);
    return it == mImages.end() ? nullptr : it->second;
}

DibImage* SkinDataManager::FindImage(char const* name) const
{
    SkinImageObject* record = FindImageRecord(name);
    return record ? record->mImage.get() : nullptr;
}

void SkinDataManager::AddObject(std::unique_ptr<SkinObject> record)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    record->SetOwner(this);
    mObjects[record->Name()] = record.get();
    if (record->TypeId() == 44) mSysColorTable = static_cast<SkinSysColorTableObject*>(record.get());
    mOwned.push_back(std::move(record));
}

void SkinDataManager::AddImage(std::unique_ptr<SkinImageObject> image)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    image->SetOwner(this);
    mImages[image->Name()] = image.get();
    mOwned.push_back(std::move(image));
}

void SkinDataManager::AddVoice(std::unique_ptr<SkinVoiceObject> voice)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    voice->SetOwner(this);
    mVoices[voice->Name()] = voice.get();
    mOwned.push_back(std::move(voice));
}

bool SkinDataManager::SavePayload(SkinMemoryStream& out) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    std::array<std::uint8_t, kSkinHeaderSize> header = mHeader;
    std::memset(header.data(), 0, 22);
    std::memcpy(header.data(), kSkinMagic, sizeof kSkinMagic);
    header[20] = kSkinMajor;
    header[21] = kSkinMinor;
    auto const count = static_cast<std::uint32_t>(mObjects.size());
    header[176] = static_cast<std::uint8_t>(count);
    header[177] = static_cast<std::uint8_t>(count >> 8);
    header[178] = static_cast<std::uint8_t>(count >> 16);
    header[179] = static_cast<std::uint8_t>(count >> 24);
    std::memset(header.data() + 180, 0xCD, 8);
    bool ok = out.Write(header.data(), kSkinHeaderSize) == kSkinHeaderSize;
    for (auto const& entry : mObjects) ok = entry.second->SaveRecord(out) && ok;
    ok = out.WriteU32(static_cast<std::uint32_t>(mImages.size())) && ok;
    for (auto const& entry : mImages) ok = entry.second->SaveRecord(out) && ok;
    ok = out.WriteU32(static_cast<std::uint32_t>(mVoices.size())) && ok;
    for (auto const& entry : mVoices) ok = entry.second->SaveRecord(out) && ok;
    return ok;
}
