// Helpers of the renderer's GDI tests: a 32-bit DIB-section canvas in a memory device context,
// fonts named by the test sheets, and the GDI object count that must balance after each case.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "htmlgdiobjects.h"
#include "htmlpng.h"

// The sheet every GDI test starts from: only DejaVu faces, which the Wine setup installs.
extern wchar_t const kTestSheet[];

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(Canvas const&) = delete;
    Canvas& operator=(Canvas const&) = delete;

    HDC dc() const { return mDC; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The pixel as a COLORREF.
    COLORREF pixel(int x, int y) const;
    HtmlPicture picture() const;

private:
    HDC mDC = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOld = nullptr;
    std::uint32_t* mBits = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

// Every test checks that the renderer freed what it created.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { mLiveAtStart = htmlGdiLiveObjects(); }
    void TearDown() override { EXPECT_EQ(htmlGdiLiveObjects(), mLiveAtStart) << "GDI objects leaked"; }

private:
    long mLiveAtStart = 0;
};

// Extent of text in the given font, straight from GDI.
SIZE gdiExtent(wchar_t const* face, int height, int weight, std::wstring const& text);
