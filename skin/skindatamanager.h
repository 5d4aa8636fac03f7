// SkinDataManager: one loaded skin. It unpacks the container, checks the header, reads the object
// records, images and voices, owns every record it read and answers the name and type lookups of
// the skinned windows.
//
// A load either succeeds or leaves the manager exactly as it was (only the error code changes),
// so a damaged "skin.smf" can never disturb the skin in use. The minor version being read travels
// with the parse; nothing global changes while a skin is read.
#ifndef SORVO_SKIN_SKINDATAMANAGER_H
#define SORVO_SKIN_SKINDATAMANAGER_H

#include "skinmemorystream.h"
#include "skinobject.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DibImage;
class SkinImageObject;
class SkinSysColorTableObject;
class SkinVoiceObject;

constexpr std::size_t kSkinHeaderSize = 188;
constexpr char kSkinMagic[] = "VELLUMKIT_SKIN_FILE";  // 19 characters are compared
constexpr std::uint8_t kSkinMajor = 1;
constexpr std::uint8_t kSkinMinor = 18;

// The version of the skin in use (1.18 when none is). The window registry sets it when it makes a
// skin current; the reader never touches it.
struct SkinFileVersion {
    std::uint8_t major = kSkinMajor;
    std::uint8_t minor = kSkinMinor;
};
extern SkinFileVersion skinFileVersion;

enum SkinLoadError : std::uint32_t {
    kSkinOk = 0,
    kSkinErrorFile = 4,     // not opened or not read whole
    kSkinErrorUnpack = 5,   // not unpackable to its stated size
    kSkinErrorHeader = 6,   // fewer than 188 header bytes
    kSkinErrorVersion = 7,  // magic text or version not accepted
};

class SkinDataManager {
public:
    SkinDataManager();
    ~SkinDataManager();
    SkinDataManager(SkinDataManager const&) = delete;
    SkinDataManager& operator=(SkinDataManager const&) = delete;

    bool LoadFromFile(char const* path);
    // Parses a container (u32 size, LZO1X block) from its start.
    bool Load(SkinMemoryStream const& container);
    // Parses an unpacked payload (header, records, images, voices).
    bool LoadPayload(SkinMemoryStream& payload);
    void Clear();

    // By name: top-level records, then every top-level record's descendants (in index order),
    // then images, then voices. Null when nothing has that name.
    SkinObject* FindObject(char const* name) const;
    // "The" object of a type: the one named after the type, else the first of that type in
    // index order. Type 24 is looked up as 23.
    SkinObject* FindObjectByType(std::uint32_t type) const;
    DibImage* FindImage(char const* name) const;
    SkinImageObject* FindImageRecord(char const* name) const;

    std::uint32_t ErrorCode() const { return mError; }
    std::uint8_t Major() const { return mMajor; }
    std::uint8_t Minor() const { return mMinor; }
    std::string Author() const;
    void SetAuthor(char const* author);
    SkinSysColorTableObject* SysColorTable() const { return mSysColorTable; }
    std::uint32_t mSysColorTableUnused = 0;

    // The indexes, in name order (later namesakes won).
    std::map<std::string, SkinObject*> const& Objects() const { return mObjects; }
    std::map<std::string, SkinImageObject*> const& Images() const { return mImages; }
    std::map<std::string, SkinVoiceObject*> const& Voices() const { return mVoices; }

    // Adds records (the skin builder); a later namesake replaces an earlier one in the index.
    void AddObject(std::unique_ptr<SkinObject> record);
    void AddImage(std::unique_ptr<SkinImageObject> image);
    void AddVoice(std::unique_ptr<SkinVoiceObject> voice);
    // Writes the payload in the 1.18 layout: header, indexed records, images, voices.
    bool SavePayload(SkinMemoryStream& out) const;
    // Links every top-level record in index order (fonts, frame part images, regions).
    void Link();

private:
    struct Content;
    void Adopt(std::unique_ptr<Content> content);
    SkinObject* FindObjectLocked(char const* name) const;

    std::uint32_t mError = 0;
    std::uint8_t mMajor = kSkinMajor;
    std::uint8_t mMinor = kSkinMinor;
    std::array<std::uint8_t, kSkinHeaderSize> mHeader{};
    std::vector<std::unique_ptr<SkinObject>> mOwned;  // every record read, namesakes included
    std::map<std::string, SkinObject*> mObjects;
    std::map<std::string, SkinImageObject*> mImages;
    std::map<std::string, SkinVoiceObject*> mVoices;
    SkinSysColorTableObject* mSysColorTable = nullptr;
    mutable std::recursive_mutex mLock;
};

#endif
