#include "skinobject.h"

#include "skinrecordio.h"
#include "skinsyscolor.h"

#include <cstring>

SkinObject::SkinObject(std::uint32_t typeId)
    : mColor1(SkinGetSysColor(kSkinColorBtnFace)), mColor2(SkinGetSysColor(kSkinColorWindowText)), mTypeId(typeId)
{
}

SkinObject::~SkinObject() = default;

void SkinObject::AfterLoad()
{
    for (auto& child : mOwned) child->AfterLoad();
}

void SkinObject::Link()
{
    for (auto& entry : mChildren) entry.second->Link();
}

SkinProperty const* SkinObject::FindProperty(char const*) const
{
    return nullptr;
}

void SkinObject::SetOwner(SkinDataManager* owner)
{
    mOwner = owner;
    for (auto& child : mOwned) child->SetOwner(owner);
}

void SkinObject::VisitCommon(SkinFieldVisitor& v)
{
    v.Text("Name", mName, sizeof mName);
    v.Color("Color1", mColor1);
    v.Color("Color2", mColor2);
    v.U32("Value", mValue);
    v.Text("Name2", mName2, sizeof mName2);
    v.U32("Value2", mValue2);
    v.Rect("Rect", mRect, 8);
    v.U32("Value3", mValue3, 8);
}

void SkinObject::Load(SkinReadContext& ctx)
{
    SkinFieldReader reader(ctx);
    VisitCommon(reader);
    if (!ctx.stream.AtEnd()) {
        auto const count = static_cast<std::int32_t>(ctx.stream.ReadU32());
        if (count > 0 && ctx.depth >= kSkinMaxNesting) {
            // Deeper nesting is no skin anybody made: end the parse as the end of data does,
            // instead of recursing as deep as a hostile file asks.
            ctx.stream.Seek(0, 2);
        } else if (count > 0) {
            ++ctx.depth;
            // The loop also ends with the data: past the end every id reads 0 and is skipped.
            for (std::int32_t i = 0; i < count && !ctx.stream.AtEnd(); ++i) {
                std::uint32_t const type = ctx.stream.ReadU32();
                if (!SkinIsChildType(type)) continue;  // consumed alone, and counted
                std::unique_ptr<SkinObject> child = SkinCreateRecord(type);
                if (!child) continue;
                child->SetOwner(mOwner);
                child->Load(ctx);
                AddChild(std::move(child));
            }
            --ctx.depth;
        }
    }
    VisitFields(reader);
}

bool SkinObject::Save(SkinMemoryStream& out)
{
    SkinFieldWriter writer(out);
    VisitCommon(writer);
    bool ok = out.WriteU32(static_cast<std::uint32_t>(mChildren.size()));
    for (auto& entry : mChildren) ok = entry.second->SaveRecord(out) && ok;
    VisitFields(writer);
    return ok && writer.ok();
}

bool SkinObject::SaveRecord(SkinMemoryStream& out)
{
    return out.WriteU32(mTypeId) && Save(out);
}

void SkinObject::AddChild(std::unique_ptr<SkinObject> child)
{
    mChildren[child->Name()] = child.get();
    mOwned.push_back(std::move(child));
}

SkinObject* SkinObject::FindChild(char const* name) const
{
    if (!name) return nullptr;
    auto it = mChildren.find(name);
    if (it != mChildren.end()) return it->second;
    for (auto const& entry : mChildren) {
        if (SkinObject* found = entry.second->FindChild(name)) return found;
    }
    return nullptr;
}

bool SkinObject::QueryProperty(char const* name, std::uint32_t kind, void* buffer, std::uint32_t& size) const
{
    SkinProperty const* p = FindProperty(name);
    if (!p || p->kind != kind) return false;
    if (p->data.size() > size) {
        size = static_cast<std::uint32_t>(p->data.size());
        return false;
    }
    std::uint32_t const copied = static_cast<std::uint32_t>(p->data.size());
    if (copied) std::memcpy(buffer, p->data.data(), copied);
    if (kind == 1) return copied > 0;
    return copied == size;
}
