// RAII holders for GDI objects and device contexts, a point-size font, the inverted drag
// rectangle and the wait cursor.
//
// Every holder owns exactly one handle and has copying deleted, so an early return can never
// leak a pen or leave the wrong object selected into a device context.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace classlib {

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(GdiObject const&) = delete;
    GdiObject& operator=(GdiObject const&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle Release() { return std::exchange(handle_, nullptr); }
    void Reset(Handle handle = nullptr)
    {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;

// Selects an object into a device context and selects the previous one back on destruction.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectScope()
    {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectScope(SelectScope const&) = delete;
    SelectScope& operator=(SelectScope const&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// GetDC / ReleaseDC of a window (null: the screen).
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(WindowDC const&) = delete;
    WindowDC& operator=(WindowDC const&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint for WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(PaintDC const&) = delete;
    PaintDC& operator=(PaintDC const&) = delete;
    HDC Get() const { return dc_; }
    RECT const& UpdateRect() const { return paint_.rcPaint; }

private:
    HWND window_;
    HDC dc_;
    PAINTSTRUCT paint_{};
};

// CreateCompatibleDC / DeleteDC.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDC()
    {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(MemoryDC const&) = delete;
    MemoryDC& operator=(MemoryDC const&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// The logical height of a font of `tenths` tenths of a point at `dpi` pixels per inch:
// -MulDiv(tenths, dpi, 720) (negative: the character height, without internal leading).
int PointFontHeight(int tenths, int dpi);
// A font of face `face` at `tenths` tenths of a point, for the vertical resolution of `dc`
// (the screen when null).
Font CreatePointFont(int tenths, std::wstring const& face, HDC dc = nullptr);

// Inverts `rect` on `dc` with a half-tone pattern (the drag feedback of a splitter); drawing the
// same rectangle twice restores the picture.
void DrawDragRect(HDC dc, RECT const& rect);

// The splitter cursors: 30980 moves a bar left and right, 30981 up and down. Taken from the
// resource module when it has them, else drawn by us (created once, never destroyed).
HCURSOR SplitterCursor(bool vertical);

// Shows the hourglass for its lifetime and puts the previous cursor back.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)))) {}  // IDC_WAIT
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(WaitCursor const&) = delete;
    WaitCursor& operator=(WaitCursor const&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace classlib
