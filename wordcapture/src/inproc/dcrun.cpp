#include "dcrun.h"

#include <algorithm>

namespace wordcapture {

bool SurfaceOf(HDC dc, std::uintptr_t& surface, POINT& origin)
{
    switch (GetObjectType(dc)) {
    case OBJ_MEMDC:
        surface = reinterpret_cast<std::uintptr_t>(GetCurrentObject(dc, OBJ_BITMAP));
        origin = POINT{0, 0};
        return surface != 0;
    case OBJ_DC:
        // A window's context (or the screen's): its origin on the screen. A printer's has none.
        if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY) return false;
        surface = 0;
        return GetDCOrgEx(dc, &origin) != FALSE;
    default:
        return false;
    }
}

namespace {

DcScale ScaleOfDc(HDC dc)
{
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    GetWindowExtEx(dc, &windowExt);
    GetViewportExtEx(dc, &viewportExt);
    double worldX = 1, worldY = 1;
    XFORM world{};
    if (GetGraphicsMode(dc) == GM_ADVANCED && GetWorldTransform(dc, &world)) {
        worldX = world.eM11;
        worldY = world.eM22;
    }
    return ScaleOf(windowExt.cx, windowExt.cy, viewportExt.cx, viewportExt.cy, worldX, worldY);
}

}  // namespace

bool LayOutTextCall(HDC dc, TextCall const& call, TextRun& run)
{
    if ((call.options & ETO_GLYPH_INDEX) || call.text.empty()) return false;
    int const count = static_cast<int>(call.text.size());
    RunPlacement p;
    POINT origin{};
    if (!SurfaceOf(dc, run.surface, origin)) return false;
    p.originX = origin.x;
    p.originY = origin.y;

    UINT const align = GetTextAlign(dc);
    if (align == GDI_ERROR) return false;
    POINT reference{call.x, call.y};
    if (call.usesCurrentPosition && (align & TA_UPDATECP)) GetCurrentPositionEx(dc, &reference);
    if (!LPtoDP(dc, &reference, 1)) return false;
    p.x = reference.x;
    p.y = reference.y;
    // A mirrored context keeps text reading left to right on the device, and its left is the
    // device's right: text aligned left there extends leftwards from its point.
    bool const mirrored = (GetLayout(dc) & LAYOUT_RTL) != 0;
    if ((align & TA_CENTER) == TA_CENTER) p.horizontal = HorizontalAlign::kCenter;
    else if (((align & TA_RIGHT) != 0) != mirrored) p.horizontal = HorizontalAlign::kRight;
    if ((align & TA_BASELINE) == TA_BASELINE) p.vertical = VerticalAlign::kBaseline;
    else if (align & TA_BOTTOM) p.vertical = VerticalAlign::kBottom;

    DcScale const scale = ScaleOfDc(dc);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics)) return false;
    p.ascent = metrics.tmAscent * scale.y;
    p.descent = metrics.tmDescent * scale.y;

    p.advanceX.resize(call.text.size());
    if (call.advances) {
        bool const pairs = (call.options & ETO_PDY) != 0;
        if (call.advances->size() < call.text.size() * (pairs ? 2 : 1)) return false;
        if (pairs) p.advanceY.resize(call.text.size());
        for (int i = 0; i < count; ++i) {
            p.advanceX[i] = (*call.advances)[pairs ? 2 * i : i] * scale.x;
            if (pairs) p.advanceY[i] = (*call.advances)[2 * i + 1] * scale.y;
        }
    } else {
        std::vector<int> ends(call.text.size());
        SIZE size{};
        if (!GetTextExtentExPointW(dc, call.text.data(), count, 0, nullptr, ends.data(), &size)) return false;
        for (int i = 0; i < count; ++i) p.advanceX[i] = (ends[i] - (i ? ends[i - 1] : 0)) * scale.x;
    }

    if ((call.options & ETO_CLIPPED) && call.rect) {
        POINT corners[2] = {{call.rect->left, call.rect->top}, {call.rect->right, call.rect->bottom}};
        if (!LPtoDP(dc, corners, 2)) return false;
        p.clipped = true;
        p.clip = CellRect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                          std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    }
    // The context's own clipping (a program's clip rectangle or region, in device units) hides
    // what is drawn beyond it as the call's rectangle does. A mirrored context gives its region
    // back mirrored against a width it does not tell: its cells stay unclipped there.
    if (HRGN const region = mirrored ? nullptr : CreateRectRgn(0, 0, 0, 0)) {
        RECT box{};
        bool const clips = GetClipRgn(dc, region) == 1 && GetRgnBox(region, &box) != ERROR;
        DeleteObject(region);
        if (clips) {
            CellRect const own{box.left, box.top, box.right, box.bottom};
            p.clip = p.clipped ? Intersect(p.clip, own) : own;
            p.clipped = true;
        }
    }
    run.text = call.text;
    run.cells = PlaceCells(p);
    return true;
}

std::wstring WidenForDc(HDC dc, char const* text, int count, int const* advances, UINT options,
                        std::vector<int>& wideAdvances)
{
    wideAdvances.clear();
    if (!text || count <= 0) return {};
    UINT codePage = CP_ACP;
    CHARSETINFO info{};
    int const charset = GetTextCharset(dc);
    if (charset != DEFAULT_CHARSET &&
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(charset)), &info, TCI_SRCCHARSET))
        codePage = info.ciACP;
    std::wstring wide;
    int const step = (options & ETO_PDY) ? 2 : 1;
    for (int i = 0; i < count;) {
        int const bytes = (i + 1 < count && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[i]))) ? 2 : 1;
        wchar_t out[2] = {};
        int const made = MultiByteToWideChar(codePage, 0, text + i, bytes, out, 2);
        if (made != 1) return {};  // one character per byte sequence, or the advances cannot be matched
        wide += out[0];
        if (advances) {
            int ax = 0, ay = 0;
            for (int b = 0; b < bytes; ++b) {
                ax += advances[(i + b) * step];
                if (step == 2) ay += advances[(i + b) * step + 1];
            }
            wideAdvances.push_back(ax);
            if (step == 2) wideAdvances.push_back(ay);
        }
        i += bytes;
    }
    return wide;
}

}  // namespace wordcapture
