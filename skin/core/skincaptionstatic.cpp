#include "core/skinframepart.h"

#include "core/skinwindowcore.h"
#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skingeometry.h"
#include "win/skindraw.h"
#include "win/skinregion.h"

namespace {

constexpr int kCaptionTitleLimit = 300;

}  // namespace

SkinCaptionStatic::SkinCaptionStatic(SkinWindowCore& owner) : SkinFramePart(owner) {}

SkinObject* SkinCaptionStatic::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinFramePart::SetSkinObject(record);
    BuildShape();
    return previous;
}

// The background image's shape by the skin's colour key, made once per record when the skin asks
// for window regions: hit tests run on every mouse move and only look points up in it.
void SkinCaptionStatic::BuildShape()
{
    mShape.Reset();
    mShapeWidth = mShapeHeight = 0;
    SkinDataManager const* skin = mOwner.Skin();
    if (!Text() || !skin || !mOwner.BuildsRegions()) return;
    SkinImageRef const& ref = Text()->mImage;
    DibImage* image = ref.IsEmpty() ? nullptr : skin->FindImage(ref.name);
    if (!image) return;
    DibImage cut;
    if (!image->Crop(ref.source.left, ref.source.top, ref.source.right, ref.source.bottom, &cut)) return;
    if (cut.Width() <= 0 || cut.Height() <= 0) return;
    skingdi::Bitmap bitmap(cut.MakeBitmap(nullptr));
    if (!bitmap) return;
    mShape.Reset(SkinRegionFromBitmap(bitmap.Get(), mOwner.ColorKey()));
    if (mShape) mShapeWidth = cut.Width(), mShapeHeight = cut.Height();
}

void SkinCaptionStatic::Layout(std::int32_t width, std::int32_t height)
{
    if (!Text()) return;
    SkinObject const* owner = mOwner.GetSkinObject();
    SkinRect r = Text()->mRect;
    if (owner && SkinIsWindowRecordType(owner->TypeId()))
        r = SkinLayoutCaptionText(Text()->mRect, SkinDecodeCaptionAnchors(Text()->mReserved), width, height);
    else
        r = SkinClampEmpty(r);
    mRect = RECT{r.left, r.top, r.right, r.bottom};
}

std::uint32_t SkinCaptionStatic::HitCode() const
{
    return SkinCaptionTextHitCode(Kind());
}

bool SkinCaptionStatic::HitTest(POINT pt)
{
    if (!Visible() || !PtInRect(&mRect, pt)) return false;
    if (!mShape) return true;
    // The point in the shape's own coordinates, by the way the image is put on the rectangle.
    // In 64 bits: a record's rectangle may span the whole coordinate range.
    std::int64_t x = std::int64_t{pt.x} - mRect.left, y = std::int64_t{pt.y} - mRect.top;
    std::uint32_t const mode = Text()->mImage.mode;
    if (mode == 1) {
        x %= mShapeWidth, y %= mShapeHeight;
    } else if (mode != 0) {
        x = x * mShapeWidth / (std::int64_t{mRect.right} - mRect.left);
        y = y * mShapeHeight / (std::int64_t{mRect.bottom} - mRect.top);
    }
    if (x >= mShapeWidth || y >= mShapeHeight) return false;
    return PtInRegion(mShape.Get(), static_cast<int>(x), static_cast<int>(y)) != 0;
}

HRGN SkinCaptionStatic::MakeRegion() const
{
    if (mShape) {
        std::int64_t const w = std::int64_t{mRect.right} - mRect.left, h = std::int64_t{mRect.bottom} - mRect.top;
        std::uint32_t const mode = Text()->mImage.mode;
        HRGN placed = nullptr;
        if (mode == 0) {
            skingdi::Region moved(SkinScaleRegion(mShape.Get(), 1.0f, 1.0f, mRect.left, mRect.top));
            // Unscaled images are clipped to the rectangle, and so is their shape.
            skingdi::Region clip(CreateRectRgnIndirect(&mRect));
            if (moved && clip && CombineRgn(moved.Get(), moved.Get(), clip.Get(), RGN_AND) != ERROR) placed = moved.Release();
        } else if (mode == 1) {
            placed = SkinTileRegion(mShape.Get(), mShapeWidth, mShapeHeight, mRect);
        } else {
            placed = SkinScaleRegion(mShape.Get(), static_cast<float>(w) / static_cast<float>(mShapeWidth),
                                     static_cast<float>(h) / static_cast<float>(mShapeHeight), mRect.left, mRect.top);
        }
        if (placed) return placed;
    }
    return CreateRectRgnIndirect(&mRect);
}

void SkinCaptionStatic::CombineInto(HRGN windowRegion) const
{
    if (!Text() || !Visible() || mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    skingdi::Region part(MakeRegion());
    if (part) SkinCombinePartRegion(windowRegion, part.Get(), mRect, Text()->mCombineMode);
}

void SkinCaptionStatic::DrawText(HDC dc, wchar_t const* text, int length)
{
    SkinCaptionStaticObject const* t = Text();
    static UINT const kHorizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static UINT const kVertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    UINT format = DT_SINGLELINE | (t->mHAlign < 3 ? kHorizontal[t->mHAlign] : DT_LEFT) |
                  (t->mVAlign < 3 ? kVertical[t->mVAlign] : DT_TOP);
    HWND const window = mOwner.Hwnd();
    if (window && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_RTLREADING)) format |= DT_RTLREADING;
    // The shadow flag is bit 0 of the style's effect flags.
    SkinTextStyle style = t->mText;
    style.shadow = static_cast<std::uint8_t>(style.shadow & 1);
    SkinDrawStyledText(dc, mRect, style, text, length, format);
}

void SkinCaptionStatic::Paint(HDC dc)
{
    SkinCaptionStaticObject const* t = Text();
    if (!t || mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    HWND const window = mOwner.Hwnd();
    std::uint32_t const kind = Kind();
    if (kind == 11 && window) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_STATIC;
        item.CtlID = PartId();
        item.itemID = 0xFFFFFFFF;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_DEFAULT;
        item.hwndItem = window;
        item.hDC = dc;
        item.rcItem = mRect;
        SendMessageW(window, WM_DRAWITEM, PartId(), reinterpret_cast<LPARAM>(&item));
        return;
    }
    skingdi::Object<HFONT> font(CreateSkinFont(t->mFont));
    skingdi::Select selected(dc, font.Get());
    DrawSkinImage(mOwner.Skin(), dc, mRect, t->mImage, t->mColor1, false, RightToLeft());
    if (kind == 1 && window) {
        wchar_t title[kCaptionTitleLimit + 1];
        int const length = GetWindowTextW(window, title, kCaptionTitleLimit + 1);
        if (length > 0) DrawText(dc, title, length > kCaptionTitleLimit ? kCaptionTitleLimit : length);
    } else if (kind == 11) {
        DrawText(dc, L"OD", 2);
    } else if (t->mFixedText[0]) {
        SkinTextHolder fixed(t->mFixedText);
        DrawText(dc, fixed.Wide(), static_cast<int>(fixed.Length()));
    }
}
