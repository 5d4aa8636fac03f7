#include "skinfields.h"

#include "skinsyscolor.h"

#include <cstring>

SkinTextStyle SkinTextStyle::Defaults()
{
    SkinTextStyle s;
    SkinColor const text = SkinGetSysColor(kSkinColorBtnText);
    SkinColor const shadow = SkinGetSysColor(kSkinColorBtnShadow);
    s.color[0] = SkinRed(text), s.color[1] = SkinGreen(text), s.color[2] = SkinBlue(text);
    s.flags = 255;
    s.shadowColor[0] = SkinRed(shadow), s.shadowColor[1] = SkinGreen(shadow), s.shadowColor[2] = SkinBlue(shadow);
    s.format = 0x8004;
    return s;
}

bool SkinReadsBeforeMinor9(SkinFieldVisitor const& v)
{
    int const minor = v.ReadingMinor();
    return minor >= 0 && minor < 9;
}

void SkinRebuildTextStyle(SkinTextStyle& s, int textColor)
{
    SkinColor const text = SkinGetSysColor(textColor);
    SkinColor const shadow = SkinGetSysColor(kSkinColorBtnShadow);
    s.color[0] = SkinRed(text), s.color[1] = SkinGreen(text), s.color[2] = SkinBlue(text);
    s.shadowColor[0] = SkinRed(shadow), s.shadowColor[1] = SkinGreen(shadow), s.shadowColor[2] = SkinBlue(shadow);
}

SkinFontBlock SkinFontBlock::Make(char const* face, std::int32_t height, std::int32_t weight)
{
    SkinFontBlock f;
    f.font.height = height;
    f.font.weight = weight;
    SkinCopyText(f.font.faceName, sizeof f.font.faceName, face);
    return f;
}

void VisitTextStyle(SkinFieldVisitor& v, char const* name, SkinTextStyle& s, int since)
{
    v.Enter(name);
    v.U32("Offset", s.offset, since);
    v.Rgb("Color", s.color, since);
    v.U8("Flags", s.flags, since);
    v.Rgb("ShadowColor", s.shadowColor, since);
    v.U8("Shadow", s.shadow, since);
    v.U32("Format", s.format, since);
    v.Leave();
}

void VisitImageSet(SkinFieldVisitor& v, char const* name, SkinImageSet& set, int since)
{
    v.Enter(name);
    v.FramedRef("Image", set.image, since);
    VisitTextStyle(v, "Text", set.text, since);
    v.Bytes("Reserved", set.reserved, sizeof set.reserved, since);
    v.Leave();
}

void VisitFont(SkinFieldVisitor& v, char const* name, SkinFontBlock& f, int since)
{
    v.Enter(name);
    v.I32("Height", f.font.height, since);
    v.I32("Width", f.font.width, since);
    v.I32("Escapement", f.font.escapement, since);
    v.I32("Orientation", f.font.orientation, since);
    v.I32("Weight", f.font.weight, since);
    v.U8("Italic", f.font.italic, since);
    v.U8("Underline", f.font.underline, since);
    v.U8("StrikeOut", f.font.strikeOut, since);
    v.U8("CharSet", f.font.charSet, since);
    v.U8("OutPrecision", f.font.outPrecision, since);
    v.U8("ClipPrecision", f.font.clipPrecision, since);
    v.U8("Quality", f.font.quality, since);
    v.U8("PitchAndFamily", f.font.pitchAndFamily, since);
    v.Text("Face", f.font.faceName, sizeof f.font.faceName, since);
    v.U32("Reserved", f.reserved, since);
    v.Leave();
}

void SkinCopyText(char* field, std::size_t size, char const* text)
{
    if (size == 0) return;
    std::memset(field, 0, size);
    if (!text) return;
    std::size_t const n = std::strlen(text);
    std::memcpy(field, text, n < size - 1 ? n : size - 1);
}
