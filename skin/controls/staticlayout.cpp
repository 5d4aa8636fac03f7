#include "controls/staticlayout.h"

namespace {

// Static styles and DrawText flags (the system's values).
constexpr std::uint32_t kTypeMask = 0x1F;
constexpr std::uint32_t kCenter = 0x1, kRight = 0x2, kBlackRect = 0x4, kGrayRect = 0x5, kWhiteRect = 0x6;
constexpr std::uint32_t kBlackFrame = 0x7, kGrayFrame = 0x8, kWhiteFrame = 0x9, kSimple = 0xB, kLeftNoWordWrap = 0xC;
constexpr std::uint32_t kOwnerDraw = 0xD, kBitmap = 0xE, kEnhMetaFile = 0xF, kEtchedHorz = 0x10, kEtchedVert = 0x11;
constexpr std::uint32_t kEtchedFrame = 0x12;
constexpr std::uint32_t kNoPrefix = 0x80, kEditControl = 0x2000, kCenterImage = 0x200;
constexpr std::uint32_t kDtCenter = 0x1, kDtRight = 0x2, kDtVCenter = 0x4, kDtWordBreak = 0x10, kDtSingleLine = 0x20;
constexpr std::uint32_t kDtNoPrefix = 0x800, kDtEditControl = 0x2000, kDtRtlReading = 0x20000;

}  // namespace

SkinStaticPath SkinStaticPathOf(std::uint32_t style)
{
    std::uint32_t const type = style & kTypeMask;
    switch (type) {
    case kSimple: case kOwnerDraw: case kEnhMetaFile:
        return SkinStaticPath::Unskinned;
    case kBlackRect: case kGrayRect: case kWhiteRect: case kBlackFrame: case kGrayFrame: case kWhiteFrame:
    case kEtchedHorz: case kEtchedVert: case kEtchedFrame:
        // A text path would draw them as empty text: they would vanish.
        return SkinStaticPath::Native;
    case kBitmap:
        return SkinStaticPath::Bitmap;
    default:
        return (type & 3) == 3 ? SkinStaticPath::Icon : SkinStaticPath::Text;
    }
}

std::uint32_t SkinStaticTextFormat(std::uint32_t style, bool rightToLeft)
{
    std::uint32_t const type = style & kTypeMask;
    std::uint32_t format = 0;
    if (type == kCenter) format |= kDtCenter;
    else if (type == kRight) format |= kDtRight;
    format |= type == kLeftNoWordWrap ? kDtSingleLine : kDtWordBreak;
    if (style & kCenterImage) format |= kDtSingleLine | kDtVCenter;
    if (style & kNoPrefix) format |= kDtNoPrefix;
    if (style & kEditControl) format |= kDtEditControl | kDtWordBreak;
    if (rightToLeft) format |= kDtRtlReading;
    return format;
}
