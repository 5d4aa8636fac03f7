#include "target_painted.h"

#include <string>

namespace wordcapture_test {
namespace {

wchar_t const kPartClass[] = L"WordCapturePaintedPart";

wchar_t const kAdvancesText[] = L"spaced letters here";
int const kAdvance = 11;  // wider than any letter of the font: the cells are the call's, not the font's
POINT const kAdvancesAt{4, 6};
wchar_t const kRightText[] = L"right aligned words";
int const kRightMargin = 6;
int const kRightTop = 6;
wchar_t const kCentredText[] = L"centred viewport text";
POINT const kViewportOrigin{30, 8};
int const kCentreX = 100;  // logical, under the moved origin
wchar_t const kParagraphText[] = L"alpha beta gamma delta";
POINT const kParagraphAt{4, 2};
wchar_t const kBufferedText[] = L"buffered copy text";
POINT const kBufferedAt{30, 3};      // in the bitmap
POINT const kCopyFrom{20, 0};        // the bitmap's area copied ...
POINT const kCopyTo{60, 4};          // ... to here in the part
SIZE const kCopySize{180, 28};
POINT const kCurrentStart{6, 8};

struct PartPlace {
    int id;
    RECT rect;  // in the painted window's client area
};
PartPlace const kParts[] = {
    {kAdvancesPart, {10, 10, 270, 46}},   {kRightPart, {290, 10, 550, 46}},
    {kCentredPart, {10, 56, 270, 92}},    {kParagraphPart, {290, 56, 550, 100}},
    {kBufferedPart, {10, 106, 270, 140}}, {kCurrentPositionPart, {290, 106, 550, 140}},
};

// Widths in the stock GUI font every part draws with.
class FontMeasure {
public:
    FontMeasure() : mDc(CreateCompatibleDC(nullptr)), mOld(SelectObject(mDc, GetStockObject(DEFAULT_GUI_FONT)))
    {
        GetTextMetricsW(mDc, &mMetrics);
    }
    ~FontMeasure()
    {
        SelectObject(mDc, mOld);
        DeleteDC(mDc);
    }
    FontMeasure(FontMeasure const&) = delete;
    FontMeasure& operator=(FontMeasure const&) = delete;

    int Width(std::wstring const& text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(mDc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // The middle of character `index` of `text` drawn from x.
    int Middle(std::wstring const& text, size_t index, int x) const
    {
        return x + (Width(text.substr(0, index)) + Width(text.substr(0, index + 1))) / 2;
    }
    TEXTMETRICW const& Metrics() const { return mMetrics; }

private:
    HDC mDc;
    HGDIOBJ mOld;
    TEXTMETRICW mMetrics{};
};

int WrapWidth(FontMeasure const& font) { return font.Width(L"alpha beta") + font.Width(L"ga") / 2; }

void PaintPart(HWND part, HDC dc)
{
    RECT client{};
    GetClientRect(part, &client);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    FontMeasure const font;
    switch (GetDlgCtrlID(part)) {
    case kAdvancesPart: {
        int const count = lstrlenW(kAdvancesText);
        INT advances[64];
        for (int i = 0; i < count; ++i) advances[i] = kAdvance;
        ExtTextOutW(dc, kAdvancesAt.x, kAdvancesAt.y, 0, nullptr, kAdvancesText, count, advances);
        break;
    }
    case kRightPart:
        SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
        ExtTextOutW(dc, client.right - kRightMargin, kRightTop + font.Metrics().tmAscent, ETO_CLIPPED, &client, kRightText,
                    lstrlenW(kRightText), nullptr);
        break;
    case kCentredPart:
        SetViewportOrgEx(dc, kViewportOrigin.x, kViewportOrigin.y, nullptr);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        ExtTextOutW(dc, kCentreX, 0, 0, nullptr, kCentredText, lstrlenW(kCentredText), nullptr);
        break;
    case kParagraphPart: {
        RECT box{kParagraphAt.x, kParagraphAt.y, kParagraphAt.x + WrapWidth(font), client.bottom};
        DrawTextW(dc, kParagraphText, -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        break;
    }
    case kBufferedPart: {
        HDC const memory = CreateCompatibleDC(dc);
        HBITMAP const bitmap = CreateCompatibleBitmap(dc, 240, 32);
        HGDIOBJ const oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ const oldFont = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
        RECT all{0, 0, 240, 32};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutW(memory, kBufferedAt.x, kBufferedAt.y, kBufferedText, lstrlenW(kBufferedText));
        BitBlt(dc, kCopyTo.x, kCopyTo.y, kCopySize.cx, kCopySize.cy, memory, kCopyFrom.x, kCopyFrom.y, SRCCOPY);
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
        break;
    }
    case kCurrentPositionPart:
        SetTextAlign(dc, TA_UPDATECP);
        MoveToEx(dc, kCurrentStart.x, kCurrentStart.y, nullptr);
        TextOutW(dc, 0, 0, L"foot", 4);
        TextOutW(dc, 0, 0, L"ball game", 9);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK PartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC const dc = BeginPaint(window, &paint);
        int const saved = SaveDC(dc);
        PaintPart(window, dc);
        RestoreDC(dc, saved);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Register(wchar_t const* name, WNDPROC proc)
{
    WNDCLASSW windowClass{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), name, &windowClass)) return;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

POINT OnScreen(HWND part, int x, int y)
{
    POINT at{x, y};
    ClientToScreen(part, &at);
    return at;
}

}  // namespace

HWND CreatePaintedWindow(HWND owner, int x, int y)
{
    Register(kPaintedClass, DefWindowProcW);
    Register(kPartClass, PartProc);
    HWND const window = CreateWindowExW(WS_EX_TOPMOST, kPaintedClass, L"Word capture painted text", WS_POPUP | WS_BORDER, x,
                                        y, 560, 150, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    for (PartPlace const& part : kParts)
        CreateWindowExW(0, kPartClass, L"", WS_CHILD | WS_VISIBLE, part.rect.left, part.rect.top,
                        part.rect.right - part.rect.left, part.rect.bottom - part.rect.top, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return window;
}

HWND FindPaintedWindow(HWND owner)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, kPaintedClass, nullptr); window;
         window = FindWindowExW(nullptr, window, kPaintedClass, nullptr))
        if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window)) return window;
    return nullptr;
}

std::vector<CaptureCase> PaintedCases(HWND painted)
{
    FontMeasure const font;
    int const height = font.Metrics().tmHeight;
    std::vector<CaptureCase> cases;
    auto add = [&](wchar_t const* what, int id, int x, int y, wchar_t const* word) {
        HWND const part = GetDlgItem(painted, id);
        cases.push_back(CaptureCase{what, part, OnScreen(part, x, y), word, false});
    };
    int const advancesRow = kAdvancesAt.y + height / 2;
    add(L"advances given per character", kAdvancesPart, kAdvancesAt.x + kAdvance * 9 + kAdvance / 2, advancesRow, L"letters");
    add(L"the cell of a space", kAdvancesPart, kAdvancesAt.x + kAdvance * 6 + kAdvance / 2, advancesRow, L"");
    add(L"below the text", kAdvancesPart, kAdvancesAt.x + kAdvance * 9, kAdvancesAt.y + height + 6, L"");

    RECT part{};
    GetClientRect(GetDlgItem(painted, kRightPart), &part);
    std::wstring const right = kRightText;
    int const rightStart = part.right - kRightMargin - font.Width(right);
    add(L"right aligned on the baseline", kRightPart, font.Middle(right, 8, rightStart), kRightTop + height / 2, L"aligned");

    std::wstring const centred = kCentredText;
    int const centredStart = kViewportOrigin.x + kCentreX - font.Width(centred) / 2;
    add(L"centred under a viewport origin", kCentredPart, font.Middle(centred, 10, centredStart), kViewportOrigin.y + height / 2,
        L"viewport");

    std::wstring const paragraph = kParagraphText;
    add(L"wrapped paragraph, first line", kParagraphPart, font.Middle(paragraph, 7, kParagraphAt.x), kParagraphAt.y + height / 2,
        L"beta");
    add(L"wrapped paragraph, second line", kParagraphPart, font.Middle(L"gamma", 2, kParagraphAt.x),
        kParagraphAt.y + height + height / 2, L"gamma");

    std::wstring const buffered = kBufferedText;
    int const bufferedStart = kCopyTo.x + kBufferedAt.x - kCopyFrom.x;
    add(L"drawn off screen and copied in", kBufferedPart, font.Middle(buffered, 10, bufferedStart),
        kCopyTo.y + kBufferedAt.y - kCopyFrom.y + height / 2, L"copy");

    std::wstring const joined = L"football game";
    add(L"two calls at the current position", kCurrentPositionPart, font.Middle(joined, 5, kCurrentStart.x),
        kCurrentStart.y + height / 2, L"football");
    return cases;
}

}  // namespace wordcapture_test
