// QWWinListBox: the result list's drawing operations in GDI, and its spoken words.
#include "qwwinlistbox.h"

#include "classlib/strings.h"
#include "classlib/window.h"
#include "qwlocalized.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

std::atomic<long> gLiveObjects{0};

// The owner window's DC: the paint DC lent while a WM_PAINT draws, else the window's own for one
// operation; none without a window (GetDC of no window would be the screen's).
class OwnerDC {
public:
    OwnerDC(HWND window, HDC lent) : mLent(window ? lent : nullptr)
    {
        if (window && !mLent) mDC.emplace(window);
    }
    HDC Get() const { return mLent ? mLent : mDC ? mDC->Get() : nullptr; }

private:
    HDC mLent;
    std::optional<classlib::WindowDC> mDC;
};

constexpr UINT kTTSFolderString = 8011;  // "tts": the cache folder under the program folder

// A GDI object made by a list, counted while it lives.
template <class Handle>
classlib::GdiObject<Handle> Counted(Handle handle)
{
    if (handle) ++gLiveObjects;
    return classlib::GdiObject<Handle>(handle);
}

template <class Handle>
void Free(classlib::GdiObject<Handle>& object)
{
    if (object) --gLiveObjects;
    object.Reset();
}

// The text of a run as UTF-16: code points above U+FFFF as their surrogate pairs.
void AppendUtf16(unsigned long codePoint, std::wstring& out)
{
    if (codePoint > 0xFFFF && codePoint <= 0x10FFFF) {
        unsigned long const v = codePoint - 0x10000;
        out += static_cast<wchar_t>(0xD800 + (v >> 10));
        out += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<wchar_t>(codePoint > 0x10FFFF ? 0xFFFD : codePoint);
    }
}

int ScreenPixelsPerInchY()
{
    static int const dpi = [] {
        classlib::WindowDC screen(nullptr);
        return screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    }();
    return dpi;
}

LOGFONTW PointLogFont(wchar_t const* face, long tenths, unsigned long style)
{
    LOGFONTW logFont{};
    // The face is a user's setting: at most what the field holds, with its terminating zero.
    std::wstring const name(face ? face : L"");
    size_t const length = std::min<size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.c_str(), length, logFont.lfFaceName);
    logFont.lfFaceName[length] = 0;
    if (style & kQWLBold) logFont.lfWeight = FW_BOLD;
    if (style & kQWLItalic) logFont.lfItalic = TRUE;
    if (style & kQWLUnderline) logFont.lfUnderline = TRUE;
    logFont.lfHeight = classlib::PointFontHeight(static_cast<int>(tenths), ScreenPixelsPerInchY());
    return logFont;
}

}  // namespace

long QWResultListGdiObjects()
{
    return gLiveObjects;
}

wchar_t const QWWinListBox::kUnicodeFace[] = L"Lucida Sans Unicode";

QWWinListBox::QWWinListBox(classlib::Window* owner, QWDataManager* dataManager, QWLRectangle const& rect)
    : QWListBox(dataManager, rect), mOwner(owner), mPlayer(std::make_unique<QWMediaWindowPlayer>())
{
    mIcon = static_cast<HICON>(LoadImageW(classlib::ResourceModule(), MAKEINTRESOURCEW(kSpeakerIconId), IMAGE_ICON,
                                          kIconSize, kIconSize, 0));
    if (mIcon) ++gLiveObjects;
    setFont(0);
    setColor(kQWLTextColor);
}

QWWinListBox::~QWWinListBox()
{
    if (mPlayer) mPlayer->Close();
    for (auto& entry : mFonts) Free(entry.second.font);
    if (mIcon) {
        DestroyIcon(mIcon);
        --gLiveObjects;
    }
}

HWND QWWinListBox::OwnerWindow() const
{
    return mOwner ? mOwner->Handle() : nullptr;
}

COLORREF QWWinListBox::ColorOf(QWLColor index, HDC dc)
{
    switch (static_cast<int>(index)) {
    case kQWLBackgroundColor: return dc ? GetBkColor(dc) : RGB(255, 255, 255);
    case 2: return 0xFF0000;
    case 3: return 0x400080;
    case 4: return 0x4000C0;
    case 5: return 0x828282;
    case 6: return 0x961E96;
    case 7: return 0x1EE61E;
    case 8: return 0xC8C8C8;
    default: return 0x000000;
    }
}

QWWinListBox::CachedFont* QWWinListBox::FontFor(unsigned long style, HDC dc)
{
    auto found = mFonts.find(style);
    if (found != mFonts.end()) return &found->second;

    long size = mFontSize;
    if ((style & kQWLSmaller) && mFontSize > 10)
        size = mFontSize - 10;
    else if ((style & kQWLSmallest) && mFontSize > 20)
        size = mFontSize - 20;
    LOGFONTW const logFont = PointLogFont((style & kQWLUnicodeFace) ? kUnicodeFace : mFaceName.c_str(), size, style);
    CachedFont made;
    made.font = Counted(CreateFontIndirectW(&logFont));
    if (!made.font) return nullptr;
    classlib::SelectScope select(dc, made.font.Get());
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) made.ascent = metrics.tmAscent;
    return &mFonts.emplace(style, std::move(made)).first->second;
}

void QWWinListBox::getScrollBar(long& position, long& min, long& max, long& page)
{
    position = min = max = page = 0;
    HWND const window = OwnerWindow();
    if (!window) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, SB_VERT, &info)) return;
    position = info.nPos;
    min = info.nMin;
    max = info.nMax;
    page = static_cast<long>(info.nPage);
}

void QWWinListBox::setFont(unsigned long style)
{
    mStyle = style;
}

void QWWinListBox::setColor(QWLColor color)
{
    mColorIndex = color;
    OwnerDC dc(OwnerWindow(), mPaintDC);
    mColorValue = ColorOf(color, dc.Get());
    if (dc.Get()) SetTextColor(dc.Get(), mColorValue);
}

void QWWinListBox::setScrollBar(long position, long min, long max, long)
{
    HWND const window = OwnerWindow();
    if (!window) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, SB_VERT, &info)) return;
    // The same values again (a resize that keeps the line count) would only redraw the bar.
    if (info.nPos == position && info.nMin == min && info.nMax == max && info.nPage == 1) return;
    info.fMask = SIF_POS | SIF_RANGE | SIF_PAGE;
    info.nPos = static_cast<int>(position);
    info.nMin = static_cast<int>(min);
    info.nMax = static_cast<int>(max);
    info.nPage = 1;  // the engine scrolls by lines and pages itself; the thumb stays small
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void QWWinListBox::FillWith(QWLRectangle const& rect, QWLColor color, bool frame)
{
    OwnerDC dc(OwnerWindow(), mPaintDC);
    if (!dc.Get()) return;
    RECT const area{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    classlib::Brush brush = Counted(CreateSolidBrush(ColorOf(color, dc.Get())));
    if (!brush) return;
    if (frame)
        FrameRect(dc.Get(), &area, brush.Get());
    else
        FillRect(dc.Get(), &area, brush.Get());
    Free(brush);
}

void QWWinListBox::eraseBackground()
{
    FillWith(getRect(), kQWLBackgroundColor, false);
}

void QWWinListBox::fillRect(QWLRectangle const& rect, QWLColor color)
{
    FillWith(rect, color, false);
}

void QWWinListBox::frameRect(QWLRectangle const& rect, QWLColor color)
{
    FillWith(rect, color, true);
}

long QWWinListBox::getCharWidth(unsigned long codePoint)
{
    HWND const window = OwnerWindow();
    if (!window) return 0;
    std::uint64_t const key = (static_cast<std::uint64_t>(mStyle) << 32) | (codePoint & 0xFFFFFFFFu);
    auto const known = mWidths.find(key);
    if (known != mWidths.end()) return known->second;

    OwnerDC dc(window, mPaintDC);
    if (!dc.Get()) return 0;
    CachedFont* const font = FontFor(mStyle, dc.Get());
    classlib::SelectScope select(dc.Get(), font ? font->font.Get() : nullptr);
    std::wstring units;
    AppendUtf16(codePoint, units);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.Get(), units.c_str(), static_cast<int>(units.size()), &size)) return 0;
    mWidths.emplace(key, size.cx);
    return size.cx;
}

void QWWinListBox::drawString(qwstring const& text, long x, long y, QWLColor background)
{
    if (text.empty()) return;
    OwnerDC dc(OwnerWindow(), mPaintDC);
    if (!dc.Get()) return;
    HDC const hdc = dc.Get();

    COLORREF const oldBackground = GetBkColor(hdc);
    if (background != kQWLBackgroundColor) SetBkColor(hdc, ColorOf(background, hdc));
    CachedFont* const font = FontFor(mStyle, hdc);
    classlib::SelectScope select(hdc, font ? font->font.Get() : nullptr);
    SetTextColor(hdc, mColorValue);
    // Runs in different fonts share the line's baseline.
    long const top = y + mBaseline - (font ? font->ascent : 0);

    std::wstring units;
    units.reserve(static_cast<size_t>(text.length()));
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) AppendUtf16(*it, units);
    RECT area{x, top, x + 10000, top + 10000};
    // DT_NOPREFIX: "&" is a character here, never a mnemonic mark.
    DrawTextW(hdc, units.c_str(), static_cast<int>(units.size()), &area, DT_NOCLIP | DT_NOPREFIX);
    if (background != kQWLBackgroundColor) SetBkColor(hdc, oldBackground);
}

void QWWinListBox::drawIcon(long x, long y, QWLColor)
{
    if (!mIcon) return;
    OwnerDC dc(OwnerWindow(), mPaintDC);
    if (!dc.Get()) return;
    // C++ division: a line lower than the icon puts it above the line's top.
    DrawIconEx(dc.Get(), x, y + (mLineHeight - kIconSize) / 2, mIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void QWWinListBox::Relayout(long fontSize, wchar_t const* faceName)
{
    mFontSize = fontSize;
    mFaceName = faceName ? faceName : L"";
    for (auto& entry : mFonts) Free(entry.second.font);
    mFonts.clear();
    mWidths.clear();
    setFont(0);

    mLineHeight = 0;
    mBaseline = 0;
    OwnerDC dc(OwnerWindow(), mPaintDC);
    if (dc.Get()) {
        long height = 0;
        long ascent = 0;
        auto measure = [&](HFONT font) {
            classlib::SelectScope select(dc.Get(), font);
            TEXTMETRICW metrics{};
            if (!GetTextMetricsW(dc.Get(), &metrics)) return;
            height = std::max<long>(height, metrics.tmAscent + metrics.tmDescent);
            ascent = std::max<long>(ascent, metrics.tmAscent);
        };
        if (CachedFont* const plain = FontFor(0, dc.Get())) measure(plain->font.Get());
        LOGFONTW const wide = PointLogFont(kUnicodeFace, mFontSize, 0);
        classlib::Font wideFont = Counted(CreateFontIndirectW(&wide));
        if (wideFont) measure(wideFont.Get());
        Free(wideFont);
        mLineHeight = height + 2;
        mBaseline = ascent;
    }
    fillScreenBuffer();
    clearSelection();
    refresh();
}

HFONT QWWinListBox::PlainFont()
{
    setFont(0);
    return CurrentFont();
}

HFONT QWWinListBox::CurrentFont()
{
    OwnerDC dc(OwnerWindow(), mPaintDC);
    CachedFont* const font = dc.Get() ? FontFor(mStyle, dc.Get()) : nullptr;
    return font ? font->font.Get() : nullptr;
}

void QWWinListBox::SetPlayer(std::unique_ptr<QWSpokenWordPlayer> player)
{
    if (!player) return;
    if (mPlayer) mPlayer->Close();
    mPlayer = std::move(player);
}

void QWWinListBox::OwnerDestroyed()
{
    if (mPlayer) mPlayer->Forget();
    mSpokenWords.Supersede();
}

void QWWinListBox::PlayFile(std::wstring const& file)
{
    if (mPlayer) mPlayer->Play(OwnerWindow(), file);
}

void QWWinListBox::playTTS(qwstring const&, qwstring const& path)
{
    if (mPlayer) mPlayer->Close();
    HWND const window = OwnerWindow();
    if (!window) return;
    QWSpokenWordPlaces places;
    if (!QWSpokenWordPlacesFor(FromQWString(path), FromQWString(getTTSURL()), mProgramFolder,
                               classlib::LoadResourceString(kTTSFolderString), places)) {
        mSpokenWords.Supersede();
        return;
    }
    if (GetFileAttributesW(places.localFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
        mSpokenWords.Supersede();
        PlayFile(places.localFile);
        return;
    }
    if (places.url.empty() || !CreateFolderPath(mProgramFolder, places.folder)) {
        mSpokenWords.Supersede();
        return;
    }
    if (mSpokenWords.Start(window, places.url, places.localFile)) {
        // The wait cursor shows over the list until the answer comes (the owner's WM_SETCURSOR).
        POINT cursor{};
        if (GetCursorPos(&cursor) && WindowFromPoint(cursor) == window)
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    }
}

void QWWinListBox::SpokenWordDownloaded(WPARAM wParam, LPARAM lParam)
{
    std::wstring file;
    if (mSpokenWords.Finish(wParam, lParam, file)) PlayFile(file);
}
