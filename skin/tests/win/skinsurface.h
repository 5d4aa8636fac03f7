// What the GDI tests of the toolkit draw on and with: a memory context over a top-down 24-bit
// DIB section whose pixels are read back directly, 24-bit images made pixel by pixel, and a skin
// that holds one such image under the name "pic".
#ifndef SORVO_SKIN_TESTS_WIN_SKINSURFACE_H
#define SORVO_SKIN_TESTS_WIN_SKINSURFACE_H

#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skinrecords.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

class Surface {
public:
    Surface(int w, int h, COLORREF fill) : width(w), height(h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        Fill(RECT{0, 0, w, h}, fill);
    }
    ~Surface()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Surface(Surface const&) = delete;
    Surface& operator=(Surface const&) = delete;
    void Fill(RECT const& r, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        GdiFlush();
    }
    // 0x00RRGGBB at (x, y) from the top.
    std::uint32_t At(int x, int y)
    {
        GdiFlush();
        std::uint8_t const* p = bits + static_cast<std::size_t>(y) * (((width * 3) + 3) & ~3) + x * 3;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    std::uint8_t* bits = nullptr;
};

// A 24-bit image whose pixel (x, y from the top) is colour(x, y), 0x00RRGGBB.
template <class F>
DibImage Image(int w, int h, F colour)
{
    DibImage img(w, h, 24, kDibBmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t const c = colour(x, y);
            img.SetPixelColor(x, h - 1 - y, SkinRgbQuad{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                                        static_cast<std::uint8_t>(c >> 16), 0});
        }
    return img;
}

// A skin holding one image named "pic".
inline std::unique_ptr<SkinDataManager> SkinWith(DibImage const& img)
{
    auto skin = std::make_unique<SkinDataManager>();
    auto record = std::make_unique<SkinImageObject>();
    record->SetName("pic");
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(const_cast<DibImage&>(img).Encode(&data, &size, kDibBmp));
    record->mData.assign(data, data + size);
    std::free(data);
    EXPECT_TRUE(record->Decode());
    skin->AddImage(std::move(record));
    return skin;
}

inline SkinImageRef Ref(SkinRect source, std::uint32_t mode)
{
    SkinImageRef r;
    std::strcpy(r.name, "pic");
    r.source = source;
    r.mode = mode;
    return r;
}

#endif
