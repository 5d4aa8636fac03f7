// SkinObject: the base of every skin record. It holds the common part that every record body
// begins with, the record's children (owned, found by name) and the load and save of a whole
// record; each class adds its own fields through VisitFields.
//
// File layout of a record body: common part (name, colours, values, from 1.8 a rectangle and a
// value), i32 child count, the children (each a u32 type id and a body), then the class's own
// fields. A short body leaves every field it could not fill at its constructor default.
#ifndef SORVO_SKIN_SKINOBJECT_H
#define SORVO_SKIN_SKINOBJECT_H

#include "skinfields.h"
#include "skinmemorystream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SkinDataManager;

// The state of one parse: the stream, the minor version of the file being read (it travels with
// the parse so that a failed load cannot disturb the version of the skin in use) and the depth.
struct SkinReadContext {
    SkinMemoryStream& stream;
    int minor;
    int depth = 0;
};

// Children deeper than this end the parse as the end of the data does.
constexpr int kSkinMaxNesting = 16;

class SkinObject {
public:
    explicit SkinObject(std::uint32_t typeId);
    virtual ~SkinObject();
    SkinObject(SkinObject const&) = delete;
    SkinObject& operator=(SkinObject const&) = delete;

    virtual SkinColor ColorKey() const { return 0xFF00FF; }
    // After-load notification and link: passed on to the children.
    virtual void AfterLoad();
    virtual void Link();
    // The class's own fields in file order (after the common part and the children).
    virtual void VisitFields(SkinFieldVisitor&) {}
    virtual void SetControlValue(std::uint32_t) {}
    virtual void SetRect(SkinRect const& rect) { mRect = rect; }
    // The named property, or null; only type-100 records have any.
    virtual SkinProperty const* FindProperty(char const* name) const;

    // The common part, field by field, in file order.
    void VisitCommon(SkinFieldVisitor& v);

    // Reads the body (common part, children, own fields) at ctx.minor.
    void Load(SkinReadContext& ctx);
    // Writes the body in the current (1.18) layout, without the type id.
    bool Save(SkinMemoryStream& out);
    // Writes the type id and the body.
    bool SaveRecord(SkinMemoryStream& out);

    // Copies a named property into buffer. Kind 1: succeeds when at least one byte was copied;
    // other kinds: when exactly `size` bytes were. A larger property copies nothing and leaves
    // the needed length in size.
    bool QueryProperty(char const* name, std::uint32_t kind, void* buffer, std::uint32_t& size) const;
    // The child of that name, else the first match among the children's descendants.
    SkinObject* FindChild(char const* name) const;
    // Takes a child; a later namesake replaces an earlier one in the index (both stay owned).
    void AddChild(std::unique_ptr<SkinObject> child);

    std::map<std::string, SkinObject*> const& Children() const { return mChildren; }
    char const* Name() const { return mName; }
    void SetName(char const* name) { SkinCopyText(mName, sizeof mName, name); }
    std::uint32_t TypeId() const { return mTypeId; }
    SkinDataManager* Owner() const { return mOwner; }
    void SetOwner(SkinDataManager* owner);

    // Common part (public: the live classes read their look from the records).
    char mName[51] = {};
    SkinColor mColor1;
    SkinColor mColor2;
    std::uint32_t mValue = 255;  // in the Application record: the skin's colour key
    char mName2[51] = {};
    std::uint32_t mValue2 = 0;
    SkinRect mRect{0, 0, 60, 30};
    std::uint32_t mValue3 = 0;

protected:
    std::uint32_t mTypeId;
    SkinDataManager* mOwner = nullptr;

private:
    std::vector<std::unique_ptr<SkinObject>> mOwned;  // every child read, namesakes included
    std::map<std::string, SkinObject*> mChildren;     // by name, in byte order of the names
};

// Which type ids have a record class: at the top level and as a child of a record.
bool SkinIsTopLevelType(std::uint32_t type);
bool SkinIsChildType(std::uint32_t type);
// A new record of the class of that type with its defaults; null for a type without a class.
std::unique_ptr<SkinObject> SkinCreateRecord(std::uint32_t type);
// The type-name table (index = type id 0..44); null for other ids.
char const* SkinTypeName(std::uint32_t type);

#endif
